/*
 * Adapts the console's log report form and main window to the interfaces the start-up and shared
 * procedures call. Each callback handed to a form asks the start-up for its root object, logon or
 * login at call time. A refresh that replaces them is therefore seen, and a missing one gives an
 * empty or false result. Both adapters hold their form through QPointer, so once the form is
 * deleted or unloaded the forwarded calls do nothing or return empty or false.
 */
#include "ovpro/ConsoleWindows.h"

#include "ovpro/core/modOV_LiveUpdate.h"
#include "ovpro/core/modOV_Main.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "ovpro/window/frmOV_Report.h"

#include <QApplication>
#include <QTimer>

namespace ovpro {

LogReportWindow::LogReportWindow(modOV_Main &start)
{
    ReportHost host;
    host.GetLogFileName = [&start] { return start.Main() ? GetCurrentLogFileName(*start.Main()) : QString(); };
    host.LogonRoot = [&start] { return start.LogonMain(); };
    m_form = new frmOV_Report(std::move(host));
}

LogReportWindow::~LogReportWindow()
{
    if (m_form) {
        m_form->hide();
        // deleteLater leaves the deletion to the event loop, after any handler of the form on the
        // stack has returned.
        m_form->deleteLater();
    }
}

int16_t LogReportWindow::PROGRAM_ID() const
{
    return frmOV_Report::PROGRAM_ID;
}

bool LogReportWindow::Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID)
{
    return m_form && m_form->Initialise(sFilePath, bEndOfShift, lLogedOnID);
}

QString LogReportWindow::EndOfShiftRptFullPath() const
{
    return m_form ? m_form->EndOfShiftRptFullPath() : QString();
}

QString LogReportWindow::SaveFault() const
{
    return m_form ? m_form->SaveFault() : QString();
}

void LogReportWindow::Show()
{
    if (!m_form)
        return;
    m_form->show();
    m_form->raise();
    m_form->activateWindow();
}

OneWinWindow::OneWinWindow(modOV_Main &start, patronstore::HostPtr members, platform::INetworkState &network)
{
    frmOV_OneWin::Shared shared;
    shared.memberHost = std::move(members);
    auto &console = shared.calls;
    // start.Main() must be set when this is made: it is dereferenced here and again for the
    // window.
    console = OneWinConsoleCalls::over(*start.Main());
    modOV_Main *s = &start;
    // The exit runs at once: it comes back only when the operator declined it, or with the
    // console ended and this window on its way out.
    console.QuitProgram = [s] {
        // With the console already ended or without a root object, the exit counts as done.
        if (s->Ended() || !s->Main())
            return true;
        s->QuitProgram();
        return s->Ended();
    };
    // The refresh builds a new window; it runs once the menu command that asked for it is over.
    console.Re_Initialise = [s] {
        // Posted with qApp as context, so it still runs after this window is gone; the checks are
        // repeated because the console may have ended by then.
        QTimer::singleShot(0, qApp, [s] {
            if (!s->Ended() && s->Main())
                s->Re_Initialise();
        });
    };
    console.CreateDailyReport = [s] {
        if (s->Main() && s->Login())
            CreateDailyReport(*s->Main(), *s->Login(), s->Forms());
    };
    console.CreateEndOfShiftReport = [s] {
        if (s->Main())
            CreateEndOfShiftReport(*s->Main(), s->Forms());
    };
    console.SignOnOff = [s](int32_t nMode) { return s->Login() && s->Login()->SignOnOff(nMode); };
    console.Logon
        = [s](int16_t nProgramID, int &accountID) { return s->Login() && s->Login()->Logon(nProgramID, accountID); };
    console.ShowFormOptions
        = [s](int accountID) { return s->Main() && ShowFormOptions(*s->Main(), s->Forms(), accountID); };
    console.ShowWardenConfig = [s] { return ShowWardenConfig(s->Forms()); };
    console.LiveUPDService = [s, net = &network] {
        // Each check makes its own modOV_LiveUpdate over the current root object.
        return s->Main() && modOV_LiveUpdate(*s->Main(), *net, GetAppVersion()).LiveUPDService();
    };
    m_window = new frmOV_OneWin(*start.Main(), std::move(shared));
}

frmOV_OneWin *OneWinWindow::window() const
{
    return m_window.data();
}

OneWinWindow::~OneWinWindow()
{
    Unload();
}

void OneWinWindow::setCaption(const QString &sCaption)
{
    if (m_window)
        m_window->setWindowTitle(sCaption);
}

bool OneWinWindow::Initialise()
{
    return m_window && m_window->Initialise();
}

void OneWinWindow::Show()
{
    if (!m_window)
        return;
    m_window->show();
    m_window->repaint();
}

void OneWinWindow::CheckSignOff()
{
    if (m_window)
        m_window->CheckSignOff();
}

void OneWinWindow::LoadGoMenu()
{
    if (m_window)
        m_window->LoadGoMenu();
}

void OneWinWindow::Unload()
{
    if (!m_window)
        return;
    m_window->Unload();
    // Cleared so a second Unload, including the destructor's, does nothing.
    m_window = nullptr;
}

} // namespace ovpro
