#pragma once

#include "ovpro/core/ILogReport.h"
#include "ovpro/core/IOneWin.h"

#include "patronstore/PatronStoreHost.h"

#include <QPointer>

#include <memory>

namespace platform {
class INetworkState;
}

namespace ovpro {

class frmOV_OneWin;
class frmOV_Report;
class modOV_Main;

// The console's log report window as the shared procedures see it.
class LogReportWindow : public ILogReport
{
public:
    explicit LogReportWindow(modOV_Main &start);
    ~LogReportWindow() override;

    int16_t PROGRAM_ID() const override;
    bool Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID) override;
    QString EndOfShiftRptFullPath() const override;
    QString SaveFault() const override;
    void Show() override;

private:
    QPointer<frmOV_Report> m_form;
};

// The console's main window frmOV_OneWin as the start-up sees it. The window's commands reach
// the start-up's own procedures (the exit, the refresh, the reports, staff logons, the options
// and the update check) through this object.
class OneWinWindow : public IOneWin
{
public:
    // members: the console's members service (the window's member pane); network: the
    // connection state the update check asks.
    OneWinWindow(modOV_Main &start, patronstore::HostPtr members, platform::INetworkState &network);
    ~OneWinWindow() override;

    void setCaption(const QString &sCaption) override;
    bool Initialise() override;
    void Show() override;
    void CheckSignOff() override;
    void LoadGoMenu() override;
    void Unload() override;

    // Null once unloaded.
    frmOV_OneWin *window() const;

private:
    QPointer<frmOV_OneWin> m_window;
};

} // namespace ovpro
