/*
 * Runs the program's start-up, shutdown and window management. Main checks for another running
 * copy, connects to the member database, reads the settings, and then opens either the quick-check
 * window or the main window by the stored start-up view. It ends the run when no window is
 * visible. Every window it makes goes through keep() into a list of QPointers, which become null
 * once a window is destroyed; EndProgram closes and schedules the deletion of these windows, and
 * the destructor deletes any left. The service holder is made on first use and released at the
 * end. The Show_ methods set the hourglass pointer and restore the normal pointer after their
 * procedure runs.
 */
#include "ovmemdb/widgets/modMain.h"

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsGlobals.h"
#include "ovmemdb/widgets/frmAbout.h"
#include "ovmemdb/widgets/frmMain.h"
#include "ovmemdb/widgets/frmMemberDetails.h"
#include "ovmemdb/widgets/frmPreferences.h"
#include "ovmemdb/widgets/frmSearch.h"
#include "ovmemdb/widgets/frmTurret.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsRegistry.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"

#include <QApplication>

namespace ovmemdb {

modMain::modMain(patronstore::HostPtr host, ProgramSetup setup)
    : m_host(std::move(host))
    , m_setup(std::move(setup))
{ }

modMain::~modMain()
{
    // Walks a copy, so the member list is not changed while it is being iterated; deleting a null
    // entry does nothing.
    const QList<QPointer<QWidget>> windows = m_windows;
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
}

clsGlobals &modMain::Globals()
{
    // Also rebuilt on the next call after EndProgram has released it.
    if (!m_globals)
        m_globals = std::make_unique<clsGlobals>(m_host, m_setup.viewer);
    return *m_globals;
}

frmMain *modMain::MainWindow() const
{
    return m_main;
}

frmTurret *modMain::Turret() const
{
    return m_turret;
}

void modMain::keep(QWidget *window)
{
    // Drops entries whose windows are already destroyed, so the list does not keep growing with
    // each search window that closes.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
}

QWidget *modMain::ActiveWindow() const
{
    QWidget *active = QApplication::activeWindow();
    // Modal windows attach to the active window only when it is one of the program's own.
    // Otherwise they attach to a visible main window, then to the quick-check window, and failing
    // both they get no parent.
    for (const QPointer<QWidget> &window : m_windows) {
        if (window && window == active)
            return active;
    }
    if (m_main && m_main->isVisible())
        return m_main;
    if (m_turret && m_turret->isVisible())
        return m_turret;
    return nullptr;
}

void modMain::Main()
{
    bool another = false;
    common::ignoringErrors([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        // An unset check function counts as "no other copy"; on that path, EndProgram resets the
        // hourglass set here.
        another = m_setup.anotherInstanceRunning && m_setup.anotherInstanceRunning();
    });
    if (another) {
        platform::shell().beep();
        platform::shell().beep();
        EndProgram();
        return;
    }
    if (m_setup.afterInstanceCheck)
        m_setup.afterInstanceCheck();

    common::Procedure proc = ModMain.procedure("Main Method");
    proc.run([&] {
        proc.step("01");
        clsGlobals &globals = Globals();
        proc.step("02");
        // Without the database nothing can run, so the program ends before the settings are read.
        if (!globals.DBMember().ConnectTo()) {
            platform::MsgBox(QStringLiteral("Couldn't sign on database."), platform::vb::Critical, Title);
            EndProgram();
            return;
        }
        proc.step("03");
        // Settings are read before StartUpForm is asked, so that call returns the stored start-up
        // view.
        globals.Registry().ReadSettings();
        const int startUp = globals.Registry().StartUpForm();
        proc.step("04");
        switch (startUp) {
        case eQuickStart:
            if (!Show_Turret())
                EndProgram();
            break;
        case eShowAll:
        case eShowDue:
        case eNewMember:
            if (!Show_Main(startUp))
                EndProgram();
            break;
        default:
            break;
        }
    });
    platform::pointer().setScreen(platform::PointerDefault);
    // A start that opened no window (another start-up view, a failure) leaves nothing to run.
    const bool anyShown = (m_main && m_main->isVisible()) || (m_turret && m_turret->isVisible());
    if (!anyShown)
        EndProgram();
}

void modMain::EndProgram()
{
    // A shown main window keeps the run going. m_ending stops re-entry from windows closed below,
    // such as the quick-check window, whose close calls back in. m_ended makes the shutdown happen
    // only once.
    if (m_mainShown || m_ending || m_ended)
        return;
    m_ending = true;
    common::ignoringErrors([&] {
        platform::pointer().setScreen(platform::PointerDefault);
        m_quickCheckShown = false;
        const QList<QPointer<QWidget>> windows = m_windows;
        // Closes visible windows first so their close handlers run, then defers deletion, because
        // EndProgram may be called from inside one of those windows' own events.
        for (const QPointer<QWidget> &window : windows) {
            if (window && window->isVisible())
                window->close();
        }
        for (const QPointer<QWidget> &window : windows) {
            if (window)
                window->deleteLater();
        }
        m_globals.reset();
    });
    m_ending = false;
    m_ended = true;
    if (m_setup.endProgram)
        m_setup.endProgram();
}

bool modMain::Show_Turret()
{
    // After the end, nothing is shown but True is still returned, as the declaration promises.
    if (m_ended)
        return true;
    if (!m_turret) {
        // One quick-check window is reused across shows until TurretUnloaded clears the pointer.
        m_turret = new frmTurret(*this);
        keep(m_turret);
    }
    m_turret->show();
    m_quickCheckShown = true;
    return true;
}

bool modMain::Show_Main(int eMode)
{
    common::Procedure proc = ModMain.procedure("Show_Main Method");
    bool result = false;
    proc.run([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        proc.step("01");
        if (!m_main) {
            m_main = new frmMain(*this);
            keep(m_main);
        }
        proc.step("02");
        // If Initialise fails, the window stays made but hidden and m_mainShown stays false; the
        // next call reuses the same window.
        if (m_main->Initialise(eMode)) {
            proc.step("03");
            m_main->show();
            m_mainShown = true;
            result = true;
        }
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void modMain::MainWindowUnloaded()
{
    m_mainShown = false;
    m_main = nullptr;
}

void modMain::TurretUnloaded()
{
    m_turret = nullptr;
}

void modMain::Show_MemberDetails(int eMode, const patronstore::MemberPtr &objMember)
{
    common::Procedure proc = ModMain.procedure("Show_MemberDetails Method");
    // A QPointer becomes null if the dialog is deleted during exec, so the checks after exec and
    // the final delete see null.
    QPointer<frmMemberDetails> details;
    proc.run([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        proc.step("01");
        details = new frmMemberDetails(*this, ActiveWindow());
        bool shown = false;
        proc.step("02");
        switch (eMode) {
        case eCreate:
            shown = details->Initialise(eCreate, nullptr);
            break;
        case eUpdate:
        case eView:
            // Update and View need a member; without one, the message is shown and shown stays
            // false.
            if (!objMember) {
                platform::pointer().setScreen(platform::PointerDefault);
                platform::MsgBox(QStringLiteral("Please select member first."), platform::vb::Exclamation, Title);
                break;
            }
            shown = details->Initialise(eMode, objMember);
            break;
        default:
            break;
        }
        // This leaves only the procedure body; the dialog is still deleted below.
        if (!shown)
            return;
        proc.step("03");
        details->exec();
        // The main lists are reloaded only when the dialog asks for it and the main window is
        // shown.
        if (details && details->RefreshMain() && m_mainShown && m_main)
            m_main->UpdateClientView();
    });
    delete details.data();
    platform::pointer().setScreen(platform::PointerDefault);
}

bool modMain::Show_Preferences()
{
    common::Procedure proc = ModMain.procedure("Show_Preferences Method");
    bool result = false;
    QPointer<frmPreferences> preferences;
    proc.run([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        proc.step("01");
        preferences = new frmPreferences(*this, ActiveWindow());
        proc.step("02");
        if (!preferences->Initialise())
            return;
        proc.step("03");
        preferences->exec();
        // False if the dialog was deleted during exec or if it asks for no reload.
        result = preferences && preferences->RefreshMain();
    });
    // Cleanup errors are ignored, so the result is still returned.
    common::ignoringErrors([&] {
        platform::pointer().setScreen(platform::PointerDefault);
        delete preferences.data();
    });
    return result;
}

void modMain::ShowAbout(QWidget *owner)
{
    frmAbout about(owner);
    about.exec();
}

QString modMain::ConvertDate(const QString &sDate, QString &sPattern)
{
    return ovmemdb::ConvertDate(Globals().Registry(), sDate, sPattern);
}

QString modMain::DatePattern()
{
    QString pattern;
    // Only the pattern is wanted; the converted text of the current time is thrown away.
    ConvertDate(vbrt::GeneralDate(platform::clock().now()), pattern);
    return pattern;
}

void modMain::PrintMember(const patronstore::MemberPtr &objMember, bool bModal, bool bToPrinter)
{
    platform::pointer().setScreen(platform::PointerDefault);
    // With a null member nothing is printed, but the pointer has already been reset.
    if (objMember)
        Globals().PrintMember(objMember, bModal, bToPrinter);
}

void modMain::ShowFile(const QString &sFile, const QString &sSecond)
{
    Q_UNUSED(sSecond);
    // An empty name would have the shell open whatever it likes; it opens nothing.
    if (!sFile.isEmpty())
        platform::shell().openDocument(sFile);
    platform::pointer().setScreen(platform::PointerDefault);
}

bool modMain::ConnectToMembers()
{
    return Globals().DBMember().ConnectTo();
}

frmSearch &modMain::DefaultSearch()
{
    // This window is not deleted when it closes, so it is reused with whatever it last held.
    if (!m_defaultSearch) {
        m_defaultSearch = new frmSearch(*this);
        keep(m_defaultSearch);
    }
    return *m_defaultSearch;
}

frmSearch *modMain::NewSearchWindow()
{
    auto *search = new frmSearch(*this);
    // The window deletes itself when closed; its entry in m_windows then turns null and the next
    // keep() removes it.
    search->setAttribute(Qt::WA_DeleteOnClose);
    keep(search);
    return search;
}

} // namespace ovmemdb
