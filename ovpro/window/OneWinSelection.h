#pragma once

#include "ovpro/window/OneWinConsoleCalls.h"

#include <QObject>

#include <cstdint>
#include <functional>

namespace common {
class Procedure;
}
namespace platform {
class ISwitchDispatch;
}

namespace panes {
class IStationPanel;
}

namespace ovpro {

class OneWinMemberPane;
class clsOW_Member;

// Whether the panel shows the station's session, so that what it holds may be kept in the
// station's record. A running station goes free by its Save or Clear alone: a panel with no
// session in use (one the panel could not take up) does not show a running station's session,
// and a selection leaves the station as it is.
bool PanelShowsStation(const clsOW_Member &objMember, const panes::IStationPanel &panel);

class OneWinPort;
class OneWinStations;
class OneWinTraffic;
class clsOV_Main;

// The station grid's selection and the session transfer: a change of row stores the previous
// station's panel into its record and loads the new station into the panel of its kind; the
// transfer list moves a running session to a free station and tells both guards; the guards'
// addresses are read again after the connection and options dialogs. It follows the station
// grid's current cell itself, from the stations' start on.
class OneWinSelection : public QObject
{
    Q_OBJECT

public:
    OneWinSelection(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port,
        platform::ISwitchDispatch &ucSwitch, OneWinTraffic &traffic, OneWinMemberPane &memberPane,
        OneWinConsoleCalls calls);

    void fgSystems_AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    // Station nStation on the panel of its kind with its record, and its member in the member
    // pane, as a selection of it shows them; what fails is raised to the caller.
    void mShowStation(int16_t nStation);
    void cboTransfer_DropDown();
    void cboTransfer_Click();
    void mUpdatePCConnections();

private:
    // The grid's current cell moved (by the operator or by code).
    void fgSystems_RowColChange();
    // keepPrevious: what the selection keeps of the station it leaves, once the panel is shown
    // and before it takes the station's record; false stops there.
    void mShowStation(common::Procedure &proc, int16_t nStation, const std::function<bool()> &keepPrevious);

    clsOV_Main &m_objMain;
    OneWinStations &m_stations;
    OneWinPort &m_port;
    platform::ISwitchDispatch &m_ucSwitch;
    OneWinTraffic &m_traffic;
    OneWinMemberPane &m_memberPane;
    OneWinConsoleCalls m_calls;
    int m_lastRow = -1;
    int m_lastCol = -1;
};

} // namespace ovpro
