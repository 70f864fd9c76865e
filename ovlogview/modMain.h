#pragma once

#include "ovpro/window/frmOV_ReportForm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace ovlogon {
class clsLogonMain;
}

namespace ovlogview {

// The report window as the start-up sees it.
class ILogViewWindow
{
public:
    virtual ~ILogViewWindow() = default;
    // An empty daily report with the File menu open to the account's rights.
    virtual bool LoadBlank(int lLogedOnID) = 0;
    // Shows it, not modal.
    virtual void Show() = 0;
};

// The log viewer's start-up: the console's log report window, made first and shown once a
// member of staff has logged on to the log viewer. Closing the window ends the program. The
// program builds one in main() and calls Main; the window comes from the factory in Setup, so
// the sequence also runs headless.
class modMain
{
public:
    // The log viewer's staff program number; its rights open, save and print logs.
    static constexpr int16_t PROGRAM_ID = ovpro::frmOV_ReportForm::PROGRAM_ID;

    struct Setup
    {
        // Makes the report window for the host this program gives it.
        std::function<std::unique_ptr<ILogViewWindow>(ovpro::ReportHost)> createReportWindow;
        // Ends the program (the event loop); called once, by EndProgram.
        std::function<void()> endProgram;
    };

    explicit modMain(Setup setup);
    ~modMain();
    modMain(const modMain &) = delete;
    modMain &operator=(const modMain &) = delete;

    void Main();
    bool mbLogon();
    // Lets go of the report window and ends the program.
    void EndProgram();
    // Today's daily log file name, "DD-MM-YYYY.txt": the name the report window asks its host for.
    static QString GetLogFileName();

    // What the report window is given: the log name above, this program's logon object for the
    // rights, and the log viewer's title on its boxes.
    ovpro::ReportHost Host() const;

    std::shared_ptr<ovlogon::clsLogonMain> LogonMain() const { return m_logon; }
    int LogedOnID() const { return m_logedOnID; }
    ILogViewWindow *ReportWindow() const { return m_window.get(); }
    bool Ended() const { return m_ended; }

private:
    Setup m_setup;
    std::unique_ptr<ILogViewWindow> m_window;
    std::shared_ptr<ovlogon::clsLogonMain> m_logon;
    int m_logedOnID = 0;
    bool m_ended = false;
};

// The hall's folders and databases as every program of the suite makes them at a hall's first
// start (patronstore::InstallHallsDatabases; the staff logon reads the main database). False, told
// in one box, when one cannot be made: the program then ends.
bool InstallDefaults();

} // namespace ovlogview
