#include "ovpro/core/modOV_Main.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsHookItem.h"
#include "ovdblib/clsMain.h"
#include "ovdblib/enuOVPrograms.h"
#include "ovlogon/clsLogonMain.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/DayLedger.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/clsShiftLog.h"
#include "platform/AppPaths.h"
#include "platform/InstanceLock.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFileInfo>

namespace ovpro {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

const common::Module kModule(common::Deliverable::OVPro, "modOV_Main");

} // namespace

modOV_Main::modOV_Main(ComponentRegistry &components, Setup setup)
    : m_components(components)
    , m_setup(std::move(setup))
{
    m_forms.make = m_setup.forms;
}

modOV_Main::~modOV_Main()
{
    common::ignoringErrors([&] {
        m_splash.reset();
        m_frmOneWin.reset();
        m_forms.logReport.reset();
        m_login.reset();
        m_objMain.reset();
    });
}

void modOV_Main::Sub_Main()
{
    auto proc = kModule.procedure("Sub_Main");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (!m_instanceLock)
            m_instanceLock
                = std::make_unique<platform::InstanceLock>(QStringLiteral("ovpro"), m_setup.instanceLockFolder);
        if (!m_instanceLock->tryLock()) {
            platform::MsgBox(QStringLiteral("You can only have one instance of the program running."),
                platform::vb::Exclamation | platform::vb::OKOnly, kModule.title());
            m_exitCode = FailedStart;
            mEnd();
            return;
        }

        proc.step("02");
        m_login.reset();
        m_objMain = std::make_unique<clsOV_Main>(m_components, m_setup.rootSetup);
        if (!m_signOnOffView && m_setup.createSignOnOffView)
            m_signOnOffView = m_setup.createSignOnOffView();
        if (m_signOnOffView)
            m_login = std::make_unique<modOV_Login>(*m_objMain, *m_signOnOffView);
        if (!m_reInitialising && mbRefuseUnwritableHall())
            return;

        proc.step("03");
        if (m_setup.createSplash) {
            m_splash = m_setup.createSplash();
            m_splash->Show();
        }
        mSetProgress(20);

        proc.step("04");
        mSetProgress(40);
        // The data service has said that another program holds the database: the staff
        // accounts, the settings strings and the log are all in it, so there is nothing to run
        // on, and nothing more to say.
        if (m_objMain->OV_Options()->DatabaseInUse()) {
            mEndFailedStart();
            return;
        }
        mInitLogons();
        if (const auto stored = m_objMain->OV_Options()->UnusableStationCount()) {
            mRefuseStationCount(*stored);
            return;
        }
        mSetProgress(60);

        proc.step("05");
        m_objMain->OV_RegSettings()->GetRegSettings(ovdblib::eOrvane);
        mSetProgress(80);

        proc.step("06");
        mInitLogFile();
        mSetProgress(100);

        proc.step("07");
        const bool loaded = mbLoadOWForm();
        platform::DoEvents();

        if (!loaded) {
            proc.step("08");
            platform::MsgBox(QStringLiteral("Fatal Error. Quitting"),
                platform::vb::Critical | platform::vb::OKOnly | platform::vb::HelpButton, kModule.title());
            m_splash.reset();
            m_exitCode = FailedStart;
            QuitProgram();
            return;
        }

        const auto settings = m_objMain->OV_RegSettings()->OVRegItem();
        // The window's first ping may have started the link already: its guards answer to that
        // one, so it stays (a second link would drop what they sent to the first).
        if (settings->UseWardenGeneral() && !m_objMain->GuardLinkStarted()) {
            proc.step("09");
            m_objMain->InitialiseWarden();
        }

        proc.step("10");
        m_frmOneWin->LoadGoMenu();

        proc.step("11");
        if (m_splash) {
            m_splash->Unload();
            m_splash.reset();
        }
        if (!m_reInitialising)
            m_objMain->OV_Options()->ReportUnusableSign();

        proc.step("12");
        if (settings->ForceSignOnOff() && m_login && !m_login->SignOnOff(SignOnMode)) {
            QuitProgram();
            return;
        }
        proc.step("13");
        m_frmOneWin->CheckSignOff();

        if (!m_reInitialising && m_setup.autoCheck) {
            proc.step("14");
            m_setup.autoCheck(*this);
        }
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

// The start ends here, before it has written anything: the day's log, the settings strings and
// the PC records stay as they are, so the hall's stations are all there once the count is put
// right.
void modOV_Main::mRefuseStationCount(const QString &sStored)
{
    constexpr int kShownLength = 40;
    const QString shown = sStored.size() > kShownLength ? sStored.left(kShownLength) + QStringLiteral("...") : sStored;
    QString database;
    common::ignoringErrors([&] { database = m_objMain->OV_RegSettings()->OVRegItem()->DBFilePath(); });
    m_splash.reset();
    platform::pointer().setScreen(platform::PointerDefault);
    platform::MsgBox(QStringLiteral("The number of PCs stored in the database is \"") + shown
            + QStringLiteral("\": it must be a whole number from %1 to %2.")
                  .arg(ovdblib::clsMain::MinStations)
                  .arg(ovdblib::clsMain::MaxStations)
            + kCrLf + QStringLiteral("Database: ") + database + kCrLf
            + QStringLiteral("The program ends without changing anything."),
        platform::vb::Critical, kModule.title());
    mEndFailedStart();
}

// Every sale is booked into the hall's folder (the daily log, the auto-recovery file) and the Dll
// folder (the shift log, the databases' journals), and the console keeps its settings strings in
// the main database: where the system takes no write into one of them (a read-only file system,
// a folder the program may not write), no Save could be booked, so the start ends before it has
// written anything, told once in words. Asked of the system alone, so a start that goes on finds
// everything as it was.
bool modOV_Main::mbRefuseUnwritableHall()
{
    QStringList places { platform::programFolder(), platform::dllFolder() };
    common::ignoringErrors([&] {
        const QFileInfo database(m_objMain->OV_RegSettings()->OVRegItem()->DBFilePath());
        if (database.exists())
            places << database.absolutePath() << database.absoluteFilePath();
    });
    places.removeDuplicates();
    for (const QString &place : std::as_const(places)) {
        // A place that is not there is for the steps that make it to tell.
        const int refused = platform::writeRefusal(place);
        if (refused != vbrt::errnum::ReadOnlyFileSystem && refused != vbrt::errnum::PermissionDenied)
            continue;
        m_splash.reset();
        platform::pointer().setScreen(platform::PointerDefault);
        platform::MsgBox(QDir::toNativeSeparators(place) + QStringLiteral(" cannot be written: ")
                + platform::writeFailureWords(refused) + QLatin1Char('.') + kCrLf
                + QStringLiteral("Every sale is booked into the hall's folder, its Dll folder and the main database, "
                                 "so none could be booked. Nothing has been changed.")
                + kCrLf + kModule.title() + QStringLiteral(" ends."),
            platform::vb::Critical, kModule.title());
        mEndFailedStart();
        return true;
    }
    return false;
}

void modOV_Main::mEndFailedStart()
{
    m_splash.reset();
    platform::pointer().setScreen(platform::PointerDefault);
    m_login.reset();
    m_objMain.reset();
    m_exitCode = FailedStart;
    mEnd();
}

void modOV_Main::mSetProgress(int16_t nPercent)
{
    if (m_splash)
        common::ignoringErrors([&] { m_splash->SetProgress(nPercent); });
}

void modOV_Main::mInitLogons()
{
    auto proc = kModule.procedure("mInitLogons");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const QString path = m_objMain->OV_RegSettings()->OVRegItem()->DBFilePath();
        proc.step("02");
        if (!m_objLogon)
            m_objLogon = ovlogon::clsLogonMain::create();
        if (m_login)
            m_login->setLogonMain(m_objLogon);
        proc.step("03");
        if (m_objLogon->DBConnect(path)) {
            if (m_objLogon->GetAllLogons())
                m_objLogon->GetPrograms();
            platform::pointer().setScreen(platform::PointerDefault);
        } else {
            proc.step("04");
            platform::MsgBox(QStringLiteral("Error gettting logon accounts.") + kCrLf
                    + QStringLiteral("Cannot connect to the database at: ") + kCrLf + path + kCrLf
                    + QStringLiteral("File is missing or invalid."),
                platform::vb::Critical, kModule.title());
        }
    });
}

void modOV_Main::mInitLogFile()
{
    auto proc = kModule.procedure("mInitLogFile");
    // What the start cannot write into the books is told once, when it has tried every file.
    BookFaults faults;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const auto options = m_objMain->OV_Options();
        const auto strings = options->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const QString programFolder = platform::programFolder();
        if (strings->LogFileDefault() != programFolder) {
            strings->setLogFileDefault(programFolder);
            options->Update_Strings();
        }

        proc.step("02");
        const auto log = m_objMain->LogFile();
        m_startUpLogFileName = m_objMain->StartLogFile();
        // A Save the console died in is completed into its day before that day is closed.
        clsOneWindow::SettleNotedLine(*m_objMain);
        // A damaged shift log is kept beside with the sales the note gave it.
        clsShiftLog::KeepDamaged();
        proc.step("03");
        m_objMain->CloseEarlierDay();

        proc.step("04");
        const QString folder = strings->LogFileDefault();
        if (clsOV_Log::IsThere(folder, m_startUpLogFileName))
            log->SetFileAttribute(folder, 0, m_startUpLogFileName);
        else if (!log->CreateFile(folder, m_startUpLogFileName))
            NoteWriterFault(*log, BookFile::DayLog);

        proc.step("05");
        const QString copyFolder = m_objMain->LogCopyFolder();
        if (!copyFolder.isEmpty()
            && platform::Dir(platform::joinPath(copyFolder, m_startUpLogFileName), platform::vb::Normal).isEmpty()
            && !log->CreateFile(copyFolder, m_startUpLogFileName))
            NoteWriterFault(*log, BookFile::Copy);
        // An End Total line a hand left in today's books closes nothing, and is told here.
        QStringList today { platform::joinPath(folder, m_startUpLogFileName) };
        if (!copyFolder.isEmpty())
            today << platform::joinPath(copyFolder, m_startUpLogFileName);
        TellEndTotalsOfNoMoney(today);

        proc.step("06");
        AppendData(*m_objMain, QString(), 0);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

bool modOV_Main::mbLoadOWForm()
{
    auto proc = kModule.procedure("mbLoadOWForm");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        m_frmOneWin = m_setup.createMainWindow(*this);
        proc.step("02");
        m_frmOneWin->setCaption(kModule.title() + QLatin1Char(' ') + GetAppVersion());
        proc.step("03");
        if (!m_objMain->OV_Options()->IsConnected()) {
            platform::MsgBox(
                QStringLiteral("Error connecting to the database."), platform::vb::Critical, kModule.title());
            return;
        }
        proc.step("04");
        if (m_frmOneWin->Initialise()) {
            m_frmOneWin->Show();
            result = true;
        }
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void modOV_Main::QuitProgram()
{
    platform::pointer().setScreen(platform::PointerHourglass);
    // What the exit cannot write into the books (the shift log begun again by the report, the
    // End Total) is told once, when it has tried every file: each file lacks the End Total then.
    auto exiting = std::make_unique<BookFaults>(BookStep::Close);

    std::shared_ptr<ovdblib::clsOVRegItem> settings;
    common::ignoringErrors([&] { settings = m_objMain->OV_RegSettings()->OVRegItem(); });
    const auto shiftHasSessions = [&] {
        bool sessions = false;
        common::ignoringErrors([&] { sessions = !m_objMain->ShiftLogFile()->IsBlank(); });
        return sessions;
    };

    bool report = false;
    if (settings && settings->ForceSignOnOff()) {
        common::ignoringErrors([&] {
            while (m_login && !settings->SignOnStaff().isEmpty())
                m_login->SignOnOff(SignOffMode);
        });
        report = shiftHasSessions();
    } else {
        if (settings && !settings->SignOnStaff().isEmpty()
            && platform::MsgBox(QStringLiteral("Some members of staff are still signed on.") + kCrLf
                       + QStringLiteral("Are you sure you want to exit?"),
                   platform::vb::Question | platform::vb::YesNo, kModule.title())
                == platform::vb::ResultNo) {
            platform::pointer().setScreen(platform::PointerDefault);
            return;
        }
        report = shiftHasSessions()
            && platform::MsgBox(QStringLiteral("Would you like to create End Of Shift report?"),
                   platform::vb::Question | platform::vb::YesNo, kModule.title())
                == platform::vb::ResultYes;
    }

    // The End Total closes the shift the report is made of, before the report begins the next. A
    // shift the exit could not close stays open, and so has no report yet: one now would begin
    // the next shift over it.
    bool shiftClosed = false;
    common::ignoringErrors([&] {
        if (m_objMain)
            shiftClosed = m_objMain->WriteEndTotal(report);
    });
    if (report && shiftClosed)
        common::ignoringErrors([&] { CreateEndOfShiftReport(*m_objMain, m_forms); });
    exiting.reset();
    if (report && !shiftClosed)
        platform::MsgBox(QStringLiteral("No End of Shift report is made: the shift's End Total could not be written, "
                                        "so the shift stays open.")
                + kCrLf + QStringLiteral("Its report is made at the exit that closes it."),
            platform::vb::Exclamation, kModule.title());

    common::ignoringErrors([&] {
        if (m_frmOneWin)
            m_frmOneWin->Unload();
    });
    m_frmOneWin.reset();

    common::ignoringErrors([&] {
        m_splash.reset();
        m_forms.logReport.reset();
        if (m_setup.unloadOtherForms)
            m_setup.unloadOtherForms();
    });

    common::ignoringErrors([&] {
        if (m_objMain)
            m_objMain->setLiveUpdate(nullptr);
    });

    common::ignoringErrors([&] {
        if (!m_objMain)
            return;
        // A console that never reached its database has no hook list.
        if (const auto hooks = m_objMain->Hooks())
            hooks->ExecuteHook(ovdblib::hiBeforeOVEnd);
    });

    common::ignoringErrors([&] {
        m_login.reset();
        m_objMain.reset();
    });

    platform::pointer().setScreen(platform::PointerDefault);
    mEnd();
}

void modOV_Main::Re_Initialise()
{
    auto proc = kModule.procedure("Re_Initialise");
    proc.run([&] {
        proc.step("01");
        m_reInitialising = true;
        proc.step("02");
        if (mbUnload_Form()) {
            Sub_Main();
            m_reInitialising = false;
        }
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

bool modOV_Main::mbUnload_Form()
{
    auto proc = kModule.procedure("mbUnload_Form");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (m_frmOneWin)
            m_frmOneWin->Unload();
        m_frmOneWin.reset();
        proc.step("02");
        m_login.reset();
        m_objMain.reset();
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void modOV_Main::mEnd()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_setup.endProgram)
        m_setup.endProgram(m_exitCode);
}

} // namespace ovpro
