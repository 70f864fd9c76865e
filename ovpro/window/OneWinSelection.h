#pragma once

#include "ovpro/window/OneWinConsoleCalls.h"

namespace ovpro {

class OneWinMemberPane;
class OneWinPort;
class OneWinTraffic;
class clsOV_Main;

// The station grid's selection and the session transfer: a change of row stores the previous
// station's panel into its record and loads the new station into the panel of its kind; the
// transfer list moves a running session to a free station and tells both guards; the guards'
// addresses are read again after the connection and options dialogs.
class OneWinSelection
{
public:
    OneWinSelection(OneWinPort &port, clsOV_Main &objMain, OneWinTraffic &traffic, OneWinMemberPane &memberPane,
        OneWinConsoleCalls calls);

    void fgSystems_AfterRowColChange(int OldRow, int OldCol, int NewRow, int NewCol);
    void cboTransfer_DropDown();
    void cboTransfer_Click();
    void mUpdatePCConnections();

private:
    OneWinPort &m_port;
    clsOV_Main &m_objMain;
    OneWinTraffic &m_traffic;
    OneWinMemberPane &m_memberPane;
    OneWinConsoleCalls m_calls;
};

} // namespace ovpro
