#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovpro/window/OneWinConsoleCalls.h"
#include "panes/roles/MemberAccountPane.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QAction;

namespace platform {
class ISwitchDispatch;
}

namespace ovpro {

class OneWinMemberPane;
class OneWinPort;
class OneWinStations;
class clsOV_Main;
class clsOW_Member;

// The items of the station pop-up menu, which follow the selected station.
struct OneWinPopUpItems
{
    QAction *mnuPopUpSwitchMode = nullptr;
    QAction *mnuPopUpPing = nullptr;
    QAction *mnuPopUpStart = nullptr;
    QAction *mnuPopUpEnd = nullptr;
    QAction *mnuPopUpRestart = nullptr;
    QAction *mnuPopUpShutdown = nullptr;
};

// The main window's side of the guard traffic: what a guard reports is applied to its station,
// pings are answered, the operator's commands reach the checked stations, every guard is
// pinged, and the station pop-up menu follows the selected station.
class OneWinTraffic : public QObject
{
    Q_OBJECT

public:
    OneWinTraffic(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port, platform::ISwitchDispatch &ucSwitch,
        OneWinMemberPane &memberPane, OneWinPopUpItems mnuPopUp, OneWinConsoleCalls calls);
    // How a selection shows a station (its panel and its member): the selected station is shown
    // so again once a report has begun a session on it.
    void setShowStation(std::function<void(int16_t nStation)> showStation) { m_showStation = std::move(showStation); }

    // Every message the guard link delivers: the root object hands it on as it arrives. The
    // message is copied at once: the link refills its one object for every line, and events
    // run while this one is applied. Before the stations are made it has no station to go to.
    void ProcessWardenMsg(const guardlink::clsWardenMsg &objWM);
    // Lock (1), unlock (2), restart (3) or shut down (4) every checked station.
    void mDoWardenUpdateForCheckedSystems(guardlink::EWardenMsg eStatus);
    void mPingAll();
    void mSetPopUpState();

    // Gives why a report that would open a session cannot be taken, in words, having changed
    // nothing; empty when it was applied.
    QString mUpdateOWMemberFromWardenMsg(clsOW_Member &objMember, const guardlink::clsWardenMsg &objWM);
    void mAnswerWardenPing(int16_t nStation);

private:
    // What a lock (active) or unlock report means for a station the console knows; eCause says
    // whether a guard reported it or the operator commanded it.
    void mApplyWardenActive(clsOW_Member &station, panes::LookUpCause eCause);
    void mApplyWardenDeactive(clsOW_Member &station);

    clsOV_Main &m_objMain;
    OneWinStations &m_stations;
    OneWinPort &m_port;
    platform::ISwitchDispatch &m_ucSwitch;
    OneWinMemberPane &m_memberPane;
    OneWinPopUpItems m_mnuPopUp;
    OneWinConsoleCalls m_calls;
    std::function<void(int16_t)> m_showStation;
};

} // namespace ovpro
