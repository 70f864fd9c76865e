#pragma once

#include "ovpro/core/IOneWin.h"
#include "ovpro/core/ISplash.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/core/modOV_Login.h"

#include <QString>

#include <functional>
#include <memory>

namespace ovlogon {
class clsLogonMain;
}
namespace platform {
class InstanceLock;
}

namespace ovpro {

// The console's start-up and orderly exit. It holds what the console keeps for its whole run:
// the root object, the main window, the staff logon service and the name of the log file the
// run started with. The program builds one in main() and calls Sub_Main; the windows come from
// the factories in Setup, so the whole sequence also runs headless.
class modOV_Main
{
public:
    struct Setup
    {
        // Makes the main window; called once per start-up.
        std::function<std::unique_ptr<IOneWin>(modOV_Main &)> createMainWindow;
        // Makes the splash; empty: no splash.
        std::function<std::unique_ptr<ISplash>()> createSplash;
        // The staff sign-on and sign-off dialog.
        std::function<std::unique_ptr<ISignOnOffView>()> createSignOnOffView;
        // The update check at start (not after a refresh); empty: none.
        std::function<void(modOV_Main &)> autoCheck;
        // Closes whatever other windows are still open at the exit.
        std::function<void()> unloadOtherForms;
        // Ends the program (the event loop) with that exit code; called once, at the end of the
        // orderly exit or when the start-up gives up.
        std::function<void(int nExitCode)> endProgram;
        // What each root object is made with.
        clsOV_Main::Setup rootSetup;
        // Where the one-copy lock lives; empty: the per-user runtime folder.
        QString instanceLockFolder;
        // The report form and the configuration dialogs.
        FormFactories forms;
    };

    modOV_Main(ComponentRegistry &components, Setup setup);
    ~modOV_Main();
    modOV_Main(const modOV_Main &) = delete;
    modOV_Main &operator=(const modOV_Main &) = delete;

    void Sub_Main();
    // The File menu's Refresh: the stations in use were saved for recovery before.
    void Re_Initialise();
    bool mbUnload_Form();
    void QuitProgram();

    // The program-wide references (null while there is none).
    clsOV_Main *Main() const { return m_objMain.get(); }
    IOneWin *OneWin() const { return m_frmOneWin.get(); }
    modOV_Login *Login() const { return m_login.get(); }
    std::shared_ptr<ovlogon::clsLogonMain> LogonMain() const { return m_objLogon; }
    QString StartUpLogFileName() const { return m_startUpLogFileName; }
    bool IsReInitialising() const { return m_reInitialising; }
    ConsoleForms &Forms() { return m_forms; }
    // True once the program is to end (a refused second copy, or the orderly exit ran).
    bool Ended() const { return m_ended; }
    // What the program ends with: 0 after an orderly exit, FailedStart when the start-up gave up
    // ("Fatal Error. Quitting", a refused second copy, a station count it cannot run on, a hall
    // that takes no write).
    int ExitCode() const { return m_exitCode; }
    static constexpr int FailedStart = 1;

private:
    void mInitLogons();
    void mInitLogFile();
    bool mbLoadOWForm();
    void mSetProgress(int16_t nPercent);
    void mRefuseStationCount(const QString &sStored);
    // True when the system takes no write into the hall's folder, its Dll folder or the main
    // database: the start has said so and ends.
    bool mbRefuseUnwritableHall();
    // Ends a start that cannot go on, before it has written anything.
    void mEndFailedStart();
    void mEnd();

    ComponentRegistry &m_components;
    Setup m_setup;
    ConsoleForms m_forms;
    std::unique_ptr<platform::InstanceLock> m_instanceLock;
    std::unique_ptr<ISignOnOffView> m_signOnOffView;
    std::shared_ptr<ovlogon::clsLogonMain> m_objLogon;
    std::unique_ptr<clsOV_Main> m_objMain;
    std::unique_ptr<modOV_Login> m_login;
    std::unique_ptr<IOneWin> m_frmOneWin;
    std::unique_ptr<ISplash> m_splash;
    QString m_startUpLogFileName;
    bool m_reInitialising = false;
    bool m_ended = false;
    int m_exitCode = 0;
};

} // namespace ovpro
