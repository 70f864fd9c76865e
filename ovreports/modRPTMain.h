#pragma once

#include "ovreports/clsRPTMain.h"

#include <QString>

#include <functional>
#include <memory>

namespace ovlogon {
class clsLogonMain;
}
namespace platform {
class InstanceLock;
}

namespace ovreports {

// The main window as the start-up sees it.
class IOVReportsWindow
{
public:
    virtual ~IOVReportsWindow() = default;
    // Loads the window; false when it unloaded itself (the reports database is not connected) and
    // ended the program.
    virtual bool Load() = 0;
    // Shows it, not modal.
    virtual void Show() = 0;
};

// The reports program's start-up: one copy per user, the service object, the staff logon for the
// reports program and the main window. It holds what the program keeps for its whole run. The
// program builds one in main() and calls Main; the window comes from the factory in Setup, so
// the sequence also runs headless.
class modRPTMain
{
public:
    // The reports program's staff program number.
    static constexpr int16_t PROGRAM_ID = 2;

    struct Setup
    {
        // Makes the main window once the logon succeeded.
        std::function<std::unique_ptr<IOVReportsWindow>(modRPTMain &)> createMainWindow;
        // Ends the program (the event loop); called once, by gEndProgram.
        std::function<void()> endProgram;
        // Where the one-copy lock lives; empty: the per-user runtime folder.
        QString instanceLockFolder;
        // What the service object is made with (its endProgram is this object's gEndProgram).
        clsRPTMain::Setup service;
    };

    explicit modRPTMain(Setup setup);
    ~modRPTMain();
    modRPTMain(const modRPTMain &) = delete;
    modRPTMain &operator=(const modRPTMain &) = delete;

    void Main();
    bool mbLogon();
    // Lets go of the window, the service object and the logon object and ends the program.
    void gEndProgram();

    // The program-wide references (null while there is none).
    clsRPTMain *RPTMain() const { return m_rptMain.get(); }
    std::shared_ptr<ovlogon::clsLogonMain> LogonMain() const { return m_logon; }
    int LogedOnID() const { return m_logedOnID; }
    IOVReportsWindow *MainWindow() const { return m_window.get(); }
    bool Ended() const { return m_ended; }

private:
    Setup m_setup;
    std::unique_ptr<platform::InstanceLock> m_instanceLock;
    std::unique_ptr<clsRPTMain> m_rptMain;
    std::shared_ptr<ovlogon::clsLogonMain> m_logon;
    int m_logedOnID = 0;
    std::unique_ptr<IOVReportsWindow> m_window;
    bool m_ended = false;
};

// What the installer left for the reports program on a hall's first machine, made by its first
// start where missing: the hall's folders and databases as every program of the suite makes them
// (patronstore::InstallHallsDatabases; the main database is the staff logon's) and the default
// reports database "Reports/ovrpt.mdb", each made whole or not at all. A database configured
// elsewhere is never made here. False, told in one box, when a folder or a database could not be
// made: the program then ends.
bool InstallDefaults();

} // namespace ovreports
