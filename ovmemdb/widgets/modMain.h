#pragma once

#include "ovmemdb/clsConnector.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

namespace report {
class IReportViewer;
}

namespace ovmemdb {

class clsGlobals;
class frmMain;
class frmSearch;
class frmTurret;

// What the program hands the module at start.
struct ProgramSetup
{
    // Ends the run (the program leaves its event loop).
    std::function<void()> endProgram;
    // App.PrevInstance: True while another copy of the program runs for this user.
    std::function<bool()> anotherInstanceRunning;
    // Runs once the start knows it is the only copy (the program offers its connector then).
    std::function<void()> afterInstanceCheck;
    // Where member statements are previewed and printed.
    report::IReportViewer *viewer = nullptr;
};

// The program's shared module: the start-up, the opening of every window, the end of the run,
// and what the windows share (the service holder, the date pattern, printing, opening files).
// It owns the windows it makes; the program lives while one of them is loaded.
class modMain : public IConnectorHost
{
public:
    modMain(patronstore::HostPtr host, ProgramSetup setup);
    ~modMain() override;
    modMain(const modMain &) = delete;
    modMain &operator=(const modMain &) = delete;

    void Main();
    // Ends the program unless the main window is shown.
    void EndProgram() override;
    // Always True.
    bool Show_Turret() override;
    bool Show_Main(int eMode);
    void Show_MemberDetails(int eMode, const patronstore::MemberPtr &objMember);
    // True when the main lists must be reloaded.
    bool Show_Preferences();
    void ShowAbout(QWidget *owner);

    // The date text in the pattern of the stored date format; the pattern goes to sPattern.
    QString ConvertDate(const QString &sDate, QString &sPattern);
    // The pattern alone (ConvertDate of the current date and time).
    QString DatePattern();
    void PrintMember(const patronstore::MemberPtr &objMember, bool bModal, bool bToPrinter);
    // The shell's "Open" of a file; an empty name opens nothing.
    void ShowFile(const QString &sFile, const QString &sSecond = {});

    bool ConnectToMembers() override;
    bool QuickCheckShown() const override { return m_quickCheckShown; }

    // The service holder, made when there is none.
    clsGlobals &Globals();
    bool HasGlobals() const { return m_globals != nullptr; }

    bool MainWindowShown() const { return m_mainShown; }
    // The main window's unload: it is gone, a later Show_Main makes a new one.
    void MainWindowUnloaded();
    void TurretUnloaded();
    frmMain *MainWindow() const;
    frmTurret *Turret() const;
    // The main window's search window, made on first use and kept.
    frmSearch &DefaultSearch();
    // A new search window, owned by the program until it closes.
    frmSearch *NewSearchWindow();
    // The window the modal windows belong to: the active one of the program.
    QWidget *ActiveWindow() const;

    bool Ended() const { return m_ended; }

private:
    void keep(QWidget *window);

    patronstore::HostPtr m_host;
    ProgramSetup m_setup;
    std::unique_ptr<clsGlobals> m_globals;
    QPointer<frmMain> m_main;
    QPointer<frmTurret> m_turret;
    QPointer<frmSearch> m_defaultSearch;
    QList<QPointer<QWidget>> m_windows;
    bool m_mainShown = false;
    bool m_quickCheckShown = false;
    bool m_ending = false;
    bool m_ended = false;
};

} // namespace ovmemdb
