#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovpro/window/OneWinConsoleCalls.h"

#include <QObject>

#include <cstdint>

namespace ovpro {

class OneWinPort;
class clsOV_Main;
class clsOW_Member;

// The main window's side of the guard traffic: what a guard reports is applied to its station,
// pings are answered, the operator's commands reach the checked stations, every guard is
// pinged, and the station pop-up menu follows the selected station.
class OneWinTraffic : public QObject
{
    Q_OBJECT

public:
    OneWinTraffic(OneWinPort &port, clsOV_Main &objMain, OneWinConsoleCalls calls);

    // Every message the guard link delivers: the root object hands it on as it arrives, once
    // the window has made the stations. The message is copied at once: the link refills
    // its one object for every line, and events run while this one is applied.
    void ProcessWardenMsg(const guardlink::clsWardenMsg &objWM);
    // Lock (1), unlock (2), restart (3) or shut down (4) every checked station.
    void mDoWardenUpdateForCheckedSystems(guardlink::EWardenMsg eStatus);
    void mPingAll();
    void mSetPopUpState();

    void mUpdateOWMemberFromWardenMsg(clsOW_Member &objMember, const guardlink::clsWardenMsg &objWM);
    void mAnswerWardenPing(int16_t nStation);
    void mApplyWardenActive(int16_t nStation);
    void mApplyWardenDeactive(int16_t nStation);

private:
    OneWinPort &m_port;
    clsOV_Main &m_objMain;
    OneWinConsoleCalls m_calls;
};

} // namespace ovpro
