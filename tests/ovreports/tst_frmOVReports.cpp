// The reports program as its user meets it: started through its logon, its main window driven
// by its controls over a hall's real daily logs and reports database.

#include "tests/ovreports/ReportsHall.h"
#include "tests/support/TestMain.h"
#include "tests/platform/ReadBack.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/widgets/FileDialogs.h"
#include "tests/support/widgets/ModalDriver.h"

#include "ovreports/widgets/frmBadLines.h"
#include "ovreports/widgets/frmDateControl.h"
#include "ovreports/widgets/frmOVReports.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/InstanceLock.h"
#include "platform/report/BandLog.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Currency.h"
#include "tests/support/FullDisk.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <optional>

#include <cerrno>
#include <cstdarg>

#include <fcntl.h>

#include <dlfcn.h>
#include <unistd.h>

using namespace reportshall;
using ovreports::frmOVReports;
using ovreports::OVReportsWindow;
namespace vb = platform::vb;

namespace {

// The syncs the disk refuses, and the files it makes none of, seen where the program calls the
// system: this program defines fdatasync and open in front of the C library's, to which it passes
// every other call. While a test names a folder, every fdatasync of a file in it fails with the
// error given and puts nothing on the disk. The program's own thread only: the refusal lives in
// the test's context.
struct RefusedSyncs
{
    // Refused syncs apply to files under this folder, matched as text against the path the kernel
    // reports for the descriptor, so the folder must be spelled the way /proc shows it. An empty
    // folder turns the sync refusal off.
    QString folder;
    // The errno a refused call leaves. Zero turns the sync refusal off, and the same value is the
    // one a refused creating open leaves.
    int error = 0;
    // While set, the file whose new content the disk makes none of: an open that would make it
    // beside the file (a file without a name in its folder, or one named as the file and a
    // suffix) fails with the error given, as a disk that makes no file there, once the first
    // `spared` such files are made (a disk another program fills after the room was seen). Other
    // files of the folder are made.
    QString unmade;
    // This counts down by one for each matching creating open that is let through. With 1, the
    // first such open makes its file and every later one fails, which matches a disk that another
    // program fills after the room was checked.
    int spared = 0;
};

// This returns null when there is no application object or when the caller is not on the
// application's thread, so calls made before the application exists and calls from worker threads
// go straight to the C library. Otherwise it returns the current context's shared RefusedSyncs.
// The test writes through this same pointer, which is how the hooks see its settings.
RefusedSyncs *refusedSyncs()
{
    // The application check comes first because QCoreApplication::instance() is null during
    // start-up and teardown. Without it, the thread comparison would dereference null.
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread())
        return nullptr;
    // The address of the context's object is returned rather than a copy. Assigning through the
    // reference in a test therefore changes what the next fdatasync or open sees.
    return &platform::Context::current().shared<RefusedSyncs>();
}

} // namespace

// Defining fdatasync with C linkage in the program puts it ahead of the C library's in symbol
// lookup, so every fdatasync the program and its libraries make comes here first.
extern "C" int fdatasync(int fd)
{
    // This is resolved once, on the first call. RTLD_NEXT finds the next definition after this
    // program in lookup order, which is the C library's, and every call that is not refused goes
    // on to it.
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fdatasync"));
    // Both a non-zero error and a non-empty folder are needed. The default RefusedSyncs therefore
    // refuses nothing.
    if (const RefusedSyncs *refused = refusedSyncs(); refused && refused->error != 0 && !refused->folder.isEmpty()) {
        // readlink of /proc/self/fd/N gives the path the descriptor was opened on. It writes no
        // terminating zero, so only the returned size is used, and a path longer than the buffer
        // is compared by its first 4096 bytes.
        char target[4096];
        const ssize_t size
            = ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(fd)).constData(), target, sizeof target);
        if (size > 0 && QString::fromLocal8Bit(target, size).startsWith(refused->folder + QLatin1Char('/'))) {
            // The system call is never made, so nothing reaches the disk and the caller sees the
            // failure exactly as a refusing disk would report it.
            errno = refused->error;
            return -1;
        }
    }
    // Descriptors outside the folder, and every call made while no refusal is set, get the C
    // library's real sync.
    return next(fd);
}

namespace {

using OpenFunction = int (*)(const char *, int, ...);

// This is the body shared by the open and open64 replacements. It decides whether an open that
// would make the watched file's new content fails, and it always passes the mode on, which the C
// library ignores when no file is being made.
int openRefused(OpenFunction next, const char *path, int flags, mode_t mode)
{
    // An empty unmade path turns the open refusal off whatever the other fields hold.
    if (RefusedSyncs *refused = refusedSyncs(); refused && !refused->unmade.isEmpty()) {
        // The path is made absolute against the current folder but not canonical, so the suffix
        // test below compares text.
        const QString opened = QFileInfo(QString::fromLocal8Bit(path)).absoluteFilePath();
        // O_TMPFILE carries the O_DIRECTORY bit as well on Linux. Testing for all of its bits
        // keeps a plain directory open from being taken for an unnamed file.
        const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
        const QFileInfo unmade(refused->unmade);
        // There are two cases. An unnamed file is made in the watched file's folder, where the
        // opened path is that folder and both sides are canonical so a link still matches. Or a
        // creating open names the watched file plus a dot and more: for x.ini, both x.ini.lock and
        // x.ini.Ab12 match, but x.ini itself does not.
        if ((unnamed && QDir(opened).canonicalPath() == QDir(unmade.absolutePath()).canonicalPath())
            || ((flags & O_CREAT) && opened.startsWith(unmade.absoluteFilePath() + QLatin1Char('.')))) {
            // While spares remain, the matching open is made for real and one spare is used up.
            if (refused->spared > 0) {
                --refused->spared;
                return next(path, flags, mode);
            }
            // The file is never created. The caller gets -1 with the chosen error, such as ENOSPC
            // or EIO, as from a disk with no room for it.
            errno = refused->error;
            return -1;
        }
    }
    // Opens that make no file, and opens of other files or folders, always reach the C library.
    return next(path, flags, mode);
}

// open only passes a mode argument when a file may be made, meaning O_CREAT or O_TMPFILE. Reading
// it in any other case would take an argument that was never passed, so 0 is used instead. The
// value is read as an int and narrowed to mode_t.
mode_t modeOf(int flags, va_list arguments)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

} // namespace

// Named by their symbols: the C library's headers may make open64 a function of their own, or
// give a program's open that name.
extern "C" int openFile(const char *path, int flags, ...) __asm__("open");
// The asm labels give these two functions exactly the symbols open and open64. Programs built for
// large files call open64, so both entries are covered.
extern "C" int openFile64(const char *path, int flags, ...) __asm__("open64");

// This replaces open. The mode has to be taken out of the variable arguments here, because a
// va_list cannot be forwarded to another variadic function.
int openFile(const char *path, int flags, ...)
{
    // va_start and va_end bracket the single read of the optional mode. The list is not used after
    // this point.
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // This is resolved once, on the first call, to the C library's own open that follows this
    // program in lookup order.
    static const auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open"));
    // The mode is always passed as the third argument, so this call works the same for opens with
    // and without one.
    return openRefused(next, path, flags, mode);
}

// This is the open64 twin of openFile, with the same unpacking and refusal rules.
int openFile64(const char *path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = modeOf(flags, arguments);
    va_end(arguments);
    // The next "open64" is looked up by name so that large-file opens carry on to the C library's
    // own open64 rather than to open.
    static const auto next = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, "open64"));
    return openRefused(next, path, flags, mode);
}

namespace {

// A file that cannot be opened, including one that does not exist, reads as empty. A
// before-and-after comparison of a settings file that was never there therefore still holds.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each recorded box becomes "title|text", in the order shown, for example "OV Reports|Import of
// the log file(s) completed.". This is the form the tests' expected lists are written in.
QStringList boxes(const testsupport::FakeMessageBox &box)
{
    QStringList shown;
    for (const auto &call : box.calls)
        shown << call.title + QLatin1Char('|') + call.text;
    return shown;
}

// The reports program started over the hall with its real window.
class Running
{
public:
    // The logon accepts the account, or is given up.
    explicit Running(Hall &hall, int account = 1, bool logsOn = true)
        : hall(hall)
        , program(hall, [](ovreports::modRPTMain &start) { return std::make_unique<OVReportsWindow>(start); })
    {
        // The constructor runs after hall and program are built. The logon factory is installed
        // here, before start(), so the dialog made during Main answers with this account. It also
        // clears the record of program numbers left by any earlier test.
        logOnAs(account, logsOn);
    }

    // Main does the whole start-up. A main window exists afterwards only if start-up went on to
    // show it.
    void start() { program.start.Main(); }

    // This is null when start-up made no window, or made one that is not an OVReportsWindow, as
    // happens after a refused start.
    frmOVReports *window() const
    {
        const auto *holder = dynamic_cast<OVReportsWindow *>(program.start.MainWindow());
        return holder ? holder->window() : nullptr;
    }
    // It assumes start() made the window. A missing control ends the whole run through qFatal
    // instead of failing one test, because every later step would depend on it.
    template <typename T> T *find(const char *name) const
    {
        T *child = window()->findChild<T *>(QLatin1String(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }
    // QAbstractButton::click emits the button's usual signals and toggles radio buttons, but it
    // does nothing on a disabled button. A click on a greyed control therefore leaves the window
    // as it was.
    void click(const char *name) const { find<QAbstractButton>(name)->click(); }
    // The tab order is 0 for log import, 1 for reports and 2 for maintenance, as
    // tabsFollowTheAccountsRights checks. Changing the tab runs the window's own tab-change
    // handling.
    void showTab(int tab) const { find<QTabWidget>("SSTab1")->setCurrentIndex(tab); }

    // The list's rows as "name|status|imported".
    QStringList rows() const
    {
        // Each row is read as name, status and time of import, for example
        // "10-12-2026.txt|Ready|n/a".
        QStringList shown;
        const auto *list = find<QTreeWidget>("lstLogFiles");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = list->topLevelItem(i);
            shown << row->text(0) + '|' + row->text(1) + '|' + row->text(2);
        }
        return shown;
    }
    // Imports the three past days from the list; their boxes are let go of.
    void importWeek() const
    {
        // These are the three past days of writeWeek. Today's log is not in the list, so it cannot
        // be chosen.
        choose({ "10-12-2026.txt", "11-12-2026.txt", "12-12-2026.txt" });
        click("cmdImport");
        // The import's boxes are dropped here, so a test's later comparison of boxes sees only its
        // own.
        hall.env.messageBox.calls.clear();
    }
    // The selection is cleared first so that only the named files end up selected. Names that are
    // not in the list are passed over without error.
    void choose(const QStringList &names) const
    {
        auto *list = find<QTreeWidget>("lstLogFiles");
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            if (names.contains(list->topLevelItem(i)->text(0)))
                list->topLevelItem(i)->setSelected(true);
        }
    }

    // Shows the report of the three days on the report tab.
    void viewDays1To3() const
    {
        // This uses the default sort, gives From as kDay1 and To as kDay3, and views. The viewer
        // records the report that is shown.
        showTab(1);
        pickDate(0, kDay1);
        pickDate(1, kDay3);
        click("cmdOVReportView");
    }
    // Picks a date in the date window of a date button.
    void pickDate(int button, const QDate &date) const
    {
        // The handler is registered before the click that opens the modal date window. The guard
        // it returns, named pick, has to live until the click returns. The handler selects the
        // date and then emits activated, as a double-click in the calendar would.
        const auto pick = testsupport::whenModalShows<ovreports::frmDateControl>([date](ovreports::frmDateControl *w) {
            w->Calendar()->setSelectedDate(date);
            emit w->Calendar()->activated(date);
        });
        // Button 0 is From and button 1 is To. The chosen date shows in txtLogDate_0 or
        // txtLogDate_1 in the form "11/Dec/2026".
        click(button == 0 ? "cmdSelectDate_0" : "cmdSelectDate_1");
    }

    // These are the sort combo's entries in order. The first entry is always checked against
    // "Unspecified".
    QStringList sortList() const
    {
        QStringList entries;
        const auto *combo = find<QComboBox>("cmbSortOrder");
        for (int i = 0; i < combo->count(); ++i)
            entries << combo->itemText(i);
        return entries;
    }

    // hall is declared before program, so it is bound before program's constructor reads its
    // environment for the lock folder.
    Hall &hall;
    Program program;
};

} // namespace

// Each test builds its own Hall, with a fresh environment, fake clock, message and file boxes, and
// its own Running. Nothing is carried from one test to the next.
class TestReportsWindow : public QObject
{
    Q_OBJECT

private slots:
    // --- start-up -----------------------------------------------------------------------------

    void startUp_data()
    {
        // This names which start-up case the test body sets up. The empty string means nothing is
        // disturbed.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("lastBox"); // "title|text", "" for none
        // This is the icon of the last box. It is checked only when a box is expected.
        QTest::addColumn<int>("icon");
        // This says whether the main window ends up visible; a start that stops calls endProgram
        // once.
        QTest::addColumn<bool>("shown");
        // These are the program numbers the logon dialog was opened for. 2 is the reports program,
        // the Program_ID that grant uses.
        QTest::addColumn<QList<int>>("logons");

        // When nothing is disturbed, the logon is asked once for program 2, no box is shown and
        // the window opens.
        QTest::newRow("all well") << ""
                                  << "" << 0 << true << QList<int> { 2 };
        // When another holder has the instance lock, the program says so and stops before any
        // logon.
        QTest::newRow("a second copy is refused")
            << "second copy"
            << "OVReports|Another instance of the program is running." << vb::Information << false << QList<int> {};
        // When the logon is given up, the dialog is still opened once, but the program ends
        // silently.
        QTest::newRow("the logon is given up") << "logon given up"
                                               << "" << 0 << false << QList<int> { 2 };
        // These two cases fail before the logon, so no logon is recorded for either.
        QTest::newRow("the main database does not open")
            << "no main database"
            << "OVReports|Cannot connect to the database" << vb::Critical << false << QList<int> {};
        QTest::newRow("the staff accounts cannot be read")
            << "no accounts"
            << "OV Reports|Can not collect logon information" << vb::Critical << false << QList<int> {};
        // The path in the box is made fixed by the test, which writes <tmp>/gone in place of the
        // temporary folder. The logon has already happened when the reports database is looked
        // for.
        QTest::newRow("the reports database kept where it is not")
            << "reports database missing"
            << "DbGate|Could not find ovrpt.mdb file in: \r\n<tmp>/gone location." << vb::Critical << false
            << QList<int> { 2 };
    }
    // One case per row. The body sets up the disturbance, starts the program, and compares the
    // end, the window, the logons, the last box and the pointer.
    void startUp()
    {
        QFETCH(QString, situation);
        QFETCH(QString, lastBox);
        QFETCH(int, icon);
        QFETCH(bool, shown);
        QFETCH(QList<int>, logons);
        Hall hall;
        // Only the "logon given up" row makes the dialog report an invalid logon.
        Running running(hall, 1, situation != QLatin1String("logon given up"));
        // This is held until the test ends, so the lock stays taken all through the program's
        // start.
        std::unique_ptr<platform::InstanceLock> other;
        if (situation == QLatin1String("second copy")) {
            // The name "ovreports" and the folder "run" are the same as those the Program setup
            // gives the start, so the program's own lock attempt meets this holder.
            other = std::make_unique<platform::InstanceLock>(
                QStringLiteral("ovreports"), hall.env.path(QStringLiteral("run")));
            QVERIFY(other->tryLock());
        } else if (situation == QLatin1String("no main database")) {
            // Without its file the main database cannot open. Every box is answered OK so that
            // however many are shown, none blocks.
            QVERIFY(QFile::remove(hall.console.dbPath));
            hall.env.messageBox.answerAllWith(vb::ResultOK);
        } else if (situation == QLatin1String("no accounts")) {
            // Dropping the Account table makes reading the staff accounts fail while the database
            // itself still opens.
            hall.console.exec(QStringLiteral("DROP TABLE Account"));
            hall.env.messageBox.answerAllWith(vb::ResultOK);
        } else if (situation == QLatin1String("reports database missing")) {
            // The settings point the reports database at a folder that is never made.
            platform::SaveSetting(QStringLiteral("Quenlaris\\OVReports"), QStringLiteral("Settings"),
                QStringLiteral("DBFilePath"), hall.env.path(QStringLiteral("gone/ovrpt.mdb")));
            // The one question shown is answered No, so the start gives up rather than going on.
            hall.env.messageBox.expect(vb::ResultNo);
        }

        // Every setup step above must be done before this, since Main reads the lock, the
        // databases and the settings as it runs.
        running.start();

        // ends counts the endProgram callbacks. A start that stops must call it exactly once, and
        // a shown window must not call it at all.
        QCOMPARE(running.program.ends, shown ? 0 : 1);
        QCOMPARE(running.program.start.Ended(), !shown);
        QCOMPARE(running.window() != nullptr && running.window()->isVisible(), shown);
        QCOMPARE(LogonAs::programs(), logons);
        // The temporary path differs from run to run. Replacing it keeps the row's expected text
        // fixed.
        const QStringList seen
            = boxes(hall.env.messageBox).replaceInStrings(hall.env.path(QStringLiteral("gone")), "<tmp>/gone");
        // Only the last box is compared. A case with no boxes compares an empty string.
        QCOMPARE(seen.isEmpty() ? QString() : seen.last(), lastBox);
        if (!lastBox.isEmpty())
            QCOMPARE(hall.env.messageBox.last().icon(), icon);
        // Whichever way start-up ends, the pointer must be back to the default.
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
        if (shown)
            QCOMPARE(running.window()->windowTitle(), QStringLiteral("OV Reports"));
    }

    // A first start whose settings the disk will not take (full, or an I/O error where the settings
    // file is put on the disk, or where its new content is made beside it once the program has
    // seen the room for it) says so in one box, in words: the settings file, the system's reason and what it
    // costs. The program goes on with the reports database it found, as the suite's other programs
    // go on without the settings they could not write; the settings file stays as it was.
    void aFirstStartWhoseSettingsCannotBeWrittenSaysWhyAndGoesOn_data()
    {
        // The disk column selects the failure: full, io, unmade full or unmade io.
        QTest::addColumn<QString>("disk");
        // This is the system's reason as the box must word it.
        QTest::addColumn<QString>("reason");
        QTest::newRow("the disk full") << "full"
                                       << "the disk is full";
        QTest::newRow("an I/O error") << "io"
                                      << "the disk did not take what was written (a device I/O error)";
        QTest::newRow("the disk full where the settings are made") << "unmade full"
                                                                   << "the disk is full";
        QTest::newRow("an I/O error where the settings are made")
            << "unmade io"
            << "the disk did not take what was written (a device I/O error)";
    }
    // Each row stops the settings from being written in a different place, and every row must end
    // in the same single warning, the window shown and the settings file unchanged.
    void aFirstStartWhoseSettingsCannotBeWrittenSaysWhyAndGoesOn()
    {
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        Hall hall;
        // The file is read before the program starts so its bytes can be compared after the
        // refused write.
        const QString settings = platform::settingsFile();
        const QByteArray before = fileBytes(settings);
        // Running is built outside the inner block. The refusals below therefore cover only
        // start(), not the window's construction.
        Running running(hall);
        {
            // The optional stays empty except for the full row. It is released at the end of the
            // block, so the checks after it run on a normal disk.
            std::optional<testsupport::FullDisk> full;
            // The test runs on the application's thread, so refusedSyncs() gives the shared object
            // here and never null.
            RefusedSyncs &refused = *refusedSyncs();
            // The disk takes the small file the start writes (its instance lock), not the room the
            // settings file needs.
            if (disk == QLatin1String("full")) {
                // The room is the old file's size plus 4096 bytes.
                full.emplace(before.size() + 4096);
                QVERIFY(full->isActive());
            } else if (disk.startsWith(QLatin1String("unmade "))) {
                // The room the program makes sure of first is made; what follows is not.
                refused = { {}, disk.endsWith(QLatin1String("full")) ? ENOSPC : EIO, settings, 1 };
            } else {
                // Every fdatasync of a file in the settings file's folder fails with EIO, while
                // opens go through untouched.
                refused = { QFileInfo(settings).absolutePath(), EIO, {}, 0 };
            }
            // The program writes its settings during Main. Each refusal set above has to be in
            // force for that write.
            running.start();
            // Clearing the refusals before the block ends keeps the test's own reads, and any
            // later write, on the real disk.
            refused = {};
        }

        // The program goes on: no end is called and the window is shown despite the failed write.
        QCOMPARE(running.program.ends, 0);
        QVERIFY(running.window() && running.window()->isVisible());
        // There is exactly one box. It names the settings file in native separators, gives the
        // reason and the reports database in use, and says that the next start does not find that
        // path.
        QCOMPARE(boxes(hall.env.messageBox),
            QStringList { QStringLiteral("OVReports|The settings cannot be written to ")
                + QDir::toNativeSeparators(settings) + QStringLiteral(": ") + reason
                + QStringLiteral(".\r\nOVReports goes on with the reports database at ")
                + QDir::toNativeSeparators(Hall::reportsDatabase())
                + QStringLiteral("; its next start does not find that path in the settings.") });
        // The warning shows the exclamation icon, not the critical one, since the program keeps
        // running.
        QCOMPARE(hall.env.messageBox.last().icon(), vb::Exclamation);
        // Whichever way the write failed, the settings file keeps the bytes it had before the
        // start.
        QCOMPARE(fileBytes(settings), before);
    }

    // Each row pairs an account and its granted rights with the tabs expected to be enabled.
    void tabsFollowTheAccountsRights_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<QList<bool>>("rights");
        QTest::addColumn<QList<bool>>("enabled");
        // Account 1 gets no grants and still has every tab enabled.
        QTest::newRow("the administrator has every tab") << 1 << QList<bool> {} << QList<bool> { true, true, true };
        // The rights are given in the order of the reports program's options by Internal_ID. Here
        // they map one to one onto the three tabs.
        QTest::newRow("no reports") << 2 << QList<bool> { true, false, true } << QList<bool> { true, false, true };
        QTest::newRow("reports only") << 3 << QList<bool> { false, true, false } << QList<bool> { false, true, false };
    }
    void tabsFollowTheAccountsRights()
    {
        QFETCH(int, account);
        QFETCH(QList<bool>, rights);
        QFETCH(QList<bool>, enabled);
        Hall hall;
        // An empty rights list means no grant at all, as for account 1.
        if (!rights.isEmpty())
            hall.grant(account, rights);
        Running running(hall, account);
        running.start();
        QVERIFY(running.window());
        const auto *tabs = running.find<QTabWidget>("SSTab1");
        // All three tabs always exist, with these texts. Rights only enable or disable them.
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("&Log files import"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("&Reports"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("&Maintenance"));
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tabs->isTabEnabled(i), enabled.at(i));
    }

    // --- log files import ---------------------------------------------------------------------

    void importsThreeDaysFromTheList()
    {
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        // Only the three past days are listed, each Ready and not yet imported. Today's log is
        // left out.
        QCOMPARE(running.rows(),
            (QStringList { "10-12-2026.txt|Ready|n/a", "11-12-2026.txt|Ready|n/a", "12-12-2026.txt|Ready|n/a" }));
        auto *import = running.find<QPushButton>("cmdImport");
        // Import stays disabled until a row is selected.
        QVERIFY(!import->isEnabled());
        auto *list = running.find<QTreeWidget>("lstLogFiles");
        // A real mouse press on the first row's centre selects it through the view, which is what
        // enables Import.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
        QVERIFY(import->isEnabled());

        running.choose({ "10-12-2026.txt", "11-12-2026.txt", "12-12-2026.txt" });
        // The clock's time at the import becomes each row's imported column, "14/12/2026
        // 11:05:00".
        hall.env.clock.set(QDateTime(kToday, QTime(11, 5, 0)));
        running.click("cmdImport");

        QCOMPARE(boxes(hall.env.messageBox), QStringList { "OV Reports|Import of the log file(s) completed." });
        QCOMPARE(hall.env.messageBox.last().icon(), vb::Information);
        // LogDate is read back in ISO form, oldest first.
        QCOMPARE(Hall::importedDates(), (QStringList { "2026-12-10", "2026-12-11", "2026-12-12" }));
        QCOMPARE(running.rows(),
            (QStringList { "10-12-2026.txt|Done|14/12/2026 11:05:00", "11-12-2026.txt|Done|14/12/2026 11:05:00",
                "12-12-2026.txt|Done|14/12/2026 11:05:00" }));
        // Import is off again after the run.
        QVERIFY(!import->isEnabled());
        // The console's logs stay where they are, hidden and read-only.
        QCOMPARE(platform::GetAttr(hall.logPath(kDay1)), platform::vb::ReadOnly | platform::vb::Hidden);

        // optView_1 lists none of the three once they are imported, and optView_0 lists all three
        // again.
        running.click("optView_1");
        QCOMPARE(running.rows(), QStringList {});
        running.click("optView_0");
        QCOMPARE(running.rows().size(), 3);
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    // A day imported before is asked about again: Yes replaces its rows, No leaves them and
    // skips that file without an error. Either way the other files chosen are imported and the
    // run completes.
    void reImportIsAskedAndTheRunGoesOn_data()
    {
        // This is the answer given to the re-import question.
        QTest::addColumn<int>("answer");
        // After the first import at 10:00, a Yes run stamps the row 16:00, while a No run leaves
        // it at 10:00.
        QTest::addColumn<QString>("importedAgain"); // the day's row after the run
        QTest::newRow("Yes replaces the day's rows") << int(vb::ResultYes) << "11-12-2026.txt|Done|14/12/2026 16:00:00";
        QTest::newRow("No skips the day, the other files are imported")
            << int(vb::ResultNo) << "11-12-2026.txt|Done|14/12/2026 10:00:00";
    }
    // The day is imported once alone at 10:00. Then all three are imported at 16:00, so only the
    // second day raises the question.
    void reImportIsAskedAndTheRunGoesOn()
    {
        QFETCH(int, answer);
        QFETCH(QString, importedAgain);
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        running.choose({ "11-12-2026.txt" });
        running.click("cmdImport");
        const QString daysSessions = QStringLiteral(
            "SELECT Session.Date_ID, PC_No, Total FROM Session JOIN DateRange ON Session.Date_ID=DateRange.Date_ID "
            "WHERE DateRange.LogDate=? ORDER BY Session_ID");
        // These are the day's sessions with their date row, recorded before the second run.
        const QList<QStringList> before = logfixture::rows(Hall::reportsDatabase(), daysSessions, { kDay2 });
        // kDay2 holds two sessions, PC 3 and PC 4.
        QCOMPARE(before.size(), 2);
        // The first run's completion box is dropped, so only the second run's boxes are compared.
        hall.env.messageBox.calls.clear();

        // Exactly one answer is queued, for the one question the second run asks.
        hall.env.messageBox.expect(answer);
        hall.env.clock.set(QDateTime(kToday, QTime(16, 0, 0)));
        running.choose({ "10-12-2026.txt", "11-12-2026.txt", "12-12-2026.txt" });
        running.click("cmdImport");

        // The question comes once, for the day already there, and then the single completion. The
        // other two files raise no question.
        QCOMPARE(boxes(hall.env.messageBox),
            (QStringList { "OV Log Process|Records are already imported.\r\nDo you wish to update?",
                "OV Reports|Import of the log file(s) completed." }));
        QCOMPARE(Hall::importedDates(), (QStringList { "2026-12-10", "2026-12-11", "2026-12-12" }));
        // The day asked about has its sessions once, under the same date row.
        QCOMPARE(logfixture::rows(Hall::reportsDatabase(), daysSessions, { kDay2 }), before);
        // The other two days are imported in the same run whatever the answer: 2 sessions for
        // kDay1 and 1 for kDay3.
        QCOMPARE(Hall::sessionsOf(kDay1), 2);
        QCOMPARE(Hall::sessionsOf(kDay3), 1);
        QCOMPARE(running.rows(),
            (QStringList {
                "10-12-2026.txt|Done|14/12/2026 16:00:00", importedAgain, "12-12-2026.txt|Done|14/12/2026 16:00:00" }));
    }

    // The test imports from the copy folder, which holds the comment line writeDay puts before
    // each session, and checks that the line is shown as left out.
    void aLogWithLinesLeftOutShowsThem()
    {
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        // The copy of the log is the file that holds the comment lines.
        hall.env.fileDialog.expect(hall.copyPath(kDay3));
        // The file dialog returns a file inside the copy folder. The window takes that file's
        // folder as the new log folder.
        running.click("cmdBrowse");
        QCOMPARE(running.window()->ImportTab().LogFolder(), hall.console.copyFolder);
        QCOMPARE(running.rows().size(), 3);
        // This checks the request the program made to the dialog: its title, its filter and the
        // main log folder as the starting folder.
        const auto &request = hall.env.fileDialog.requests.last();
        QCOMPARE(request.title, QStringLiteral("Select Log file or Orvane EXE"));
        QCOMPARE(request.filter, QStringLiteral("Log files (*.txt)|*.txt|Applications (*.exe)|*.exe"));
        QCOMPARE(request.initialDir, hall.console.logFolder);

        // kDay3 has one session, PC 2, with its comment line before it.
        running.choose({ "12-12-2026.txt" });
        // Yes answers the question about seeing the left-out lines. The window then opens modally,
        // and the handler reads it and closes it with OK.
        hall.env.messageBox.expect(vb::ResultYes);
        QString shownLines;
        const auto readLines = testsupport::whenModalShows<ovreports::frmBadLines>([&](ovreports::frmBadLines *w) {
            QCOMPARE(w->windowTitle(), QStringLiteral("Uncategorised lines"));
            shownLines = w->findChild<QPlainTextEdit *>(QStringLiteral("txtBadLines"))->toPlainText();
            QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        running.click("cmdImport");

        // The question comes before the completion box, with the texts exactly as the program
        // shows them.
        QCOMPARE(boxes(hall.env.messageBox),
            (QStringList {
                "Uncategorised lines.|Some lines from a log file have not ben imported.\r\nDo you wnat to see them?",
                "OV Reports|Import of the log file(s) completed." }));
        // writeDay wrote this line at 09:00, the first session's hour, as the comment entry for pc
        // "2". That comes from "PC 2, 14:00,..." taken before its first comma and cut after "PC ",
        // followed by the session text before its '|'.
        QCOMPARE(shownLines.trimmed(), QStringLiteral("****** 09:00 PC 2 was started: PC 2, 14:00,15:30,1:30"));
        // The comment line is not taken as a session; kDay3 still holds just one.
        QCOMPARE(Hall::sessionsOf(kDay3), 1);
    }

    // An empty path from the dialog stands for Cancel. The folder and the list stay as they were.
    void browseCancelledKeepsTheFolder()
    {
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        hall.env.fileDialog.expect(QString());
        running.click("cmdBrowse");
        QCOMPARE(running.window()->ImportTab().LogFolder(), hall.console.logFolder);
        QCOMPARE(running.rows().size(), 3);
    }

    // --- reports ------------------------------------------------------------------------------

    void optionsSetTheSortListAndTheRange_data()
    {
        // These are the report type options clicked in order, by their number in optReportType_N.
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("sorts");
        QTest::addColumn<bool>("sortEnabled");
        QTest::addColumn<bool>("rangeEnabled");
        QTest::addColumn<QString>("picture");

        // This list is shown for the PC Summary.
        const QStringList b { "Unspecified", "PC Number", "Time Spent", "Charge", "Total Paid", "Productivity" };
        // This list is shown for the membership reports.
        const QStringList h { "Unspecified", "MemberID", "First Name", "Last Name", "Time Used" };
        // PC Summary fills list b and leaves both the sort and the range enabled.
        QTest::newRow("PC Summary") << QList<int> { 1 } << b << true << true << "imgOV";
        // Billing Options keeps whatever list was there before, here b, but disables the sort and
        // the range.
        QTest::newRow("Billing Options after PC Summary keeps its list, closed")
            << QList<int> { 1, 9 } << b << false << false << "imgOV";
        // Valid Memberships gives list h, with the sort on and no date range.
        QTest::newRow("Valid Memberships: no range, list H") << QList<int> { 7 } << h << true << false << "imgMembers";
        // A members report followed by option 4 leaves only "Unspecified", with the range back on.
        QTest::newRow("back from the members to the goods")
            << QList<int> { 11, 4 } << QStringList { "Unspecified" } << true << true << "imgOV";
    }
    // Options are clicked with click(), which emits the usual signals even for a radio button that
    // is already on.
    void optionsSetTheSortListAndTheRange()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, sorts);
        QFETCH(bool, sortEnabled);
        QFETCH(bool, rangeEnabled);
        QFETCH(QString, picture);
        Hall hall;
        Running running(hall);
        running.start();
        running.showTab(1);
        for (int option : clicks)
            running.click(qPrintable(QStringLiteral("optReportType_%1").arg(option)));

        // Whatever the list, the first entry is selected after the options change.
        QCOMPARE(running.sortList(), sorts);
        QCOMPARE(running.find<QComboBox>("cmbSortOrder")->currentIndex(), 0);
        QCOMPARE(running.find<QComboBox>("cmbSortOrder")->isEnabled(), sortEnabled);
        QCOMPARE(running.find<QGroupBox>("fraReportRange")->isEnabled(), rangeEnabled);
        QCOMPARE(running.find<QPushButton>("cmdSelectDate_0")->isEnabled(), rangeEnabled);
        QCOMPARE(running.find<QPushButton>("cmdSelectDate_1")->isEnabled(), rangeEnabled);
        // The date boxes are only ever filled from the date window.
        QVERIFY(running.find<QLineEdit>("txtLogDate_0")->isReadOnly());
        QVERIFY(!running.find<QLineEdit>("txtLogDate_1")->isEnabled());
        // Only the label named in the row shows a picture; the other's pixmap is empty.
        QCOMPARE(running.find<QLabel>("imgOV")->pixmap().isNull(), picture != QLatin1String("imgOV"));
        QCOMPARE(running.find<QLabel>("imgMembers")->pixmap().isNull(), picture != QLatin1String("imgMembers"));

        // Coming back to the tab gives the customer sessions list, whatever is chosen.
        running.showTab(2);
        running.showTab(1);
        QCOMPARE(running.sortList().size(), 9);
        QCOMPARE(running.find<QComboBox>("cmbSortOrder")->currentText(), QStringLiteral("Unspecified"));
    }

    // The test imports the week, views the customer sessions from kDay2 to kDay3 sorted by PC,
    // saves them as a workbook and reads the workbook back.
    void customerSessionsForTheRangeExportToASpreadsheet()
    {
        // The workbook is read back by a python3 script. Without python3 the test is skipped, not
        // failed.
        if (!readback::have(readback::python()))
            QSKIP("python3 is needed to read the workbook back");
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        running.importWeek();

        running.showTab(1);
        auto *from = running.find<QLineEdit>("txtLogDate_0");
        auto *to = running.find<QLineEdit>("txtLogDate_1");
        auto *view = running.find<QPushButton>("cmdOVReportView");
        // From starts on the fake clock's today and To starts empty, so View is off until both are
        // given.
        QCOMPARE(from->text(), QStringLiteral("14/Dec/2026"));
        QCOMPARE(to->text(), QString());
        QVERIFY(!view->isEnabled());

        running.pickDate(0, kDay2);
        QCOMPARE(from->text(), QStringLiteral("11/Dec/2026"));
        QVERIFY(!view->isEnabled());
        // The date window hangs from the range frame, its right edge on the pressed button's.
        const ovreports::frmDateControl *dates = running.window()->DateWindow();
        QVERIFY(dates && !dates->isVisible());
        const auto *button = running.find<QPushButton>("cmdSelectDate_0");
        // frameGeometry().right() is the last pixel inside the window. Adding 1 gives the x just
        // past it, which must equal the pressed button's right edge in screen coordinates.
        QCOMPARE(dates->frameGeometry().right() + 1, button->mapToGlobal(QPoint(button->width(), 0)).x());
        QCOMPARE(
            dates->frameGeometry().top(), running.find<QGroupBox>("fraReportRange")->mapToGlobal(QPoint(0, 0)).y());
        // With both dates given, View is enabled.
        running.pickDate(1, kDay3);
        QCOMPARE(to->text(), QStringLiteral("12/Dec/2026"));
        QVERIFY(view->isEnabled());

        // Sorting by PC Number fixes the order of the rows compared below.
        running.find<QComboBox>("cmbSortOrder")->setCurrentText(QStringLiteral("PC Number"));
        running.click("cmdOVReportView");
        QCOMPARE(running.program.viewer.shown.size(), 1);
        QStringList pcs;
        // Column 1 is the PC and column 8 is the log date.
        for (const QStringList &row : sessionsfixture::detailRows(running.program.viewer.shown.last()))
            pcs << row.at(1) + ' ' + row.at(8);
        // kDay2 holds PC 3 and PC 4 and kDay3 holds PC 2. kDay1's PC 1 and PC 2 are outside the
        // range. Sorted by PC, the result is PC 2, PC 3, PC 4.
        QCOMPARE(pcs, (QStringList { "PC 2 12/Dec/2026", "PC 3 11/Dec/2026", "PC 4 11/Dec/2026" }));

        const QString file = hall.env.path(QStringLiteral("sessions.xls"));
        hall.env.fileDialog.expect(file);
        running.click("cmdSaveRPT");
        // The save dialog offers RTF, Excel and text, in that order. Type index 1 is the workbook.
        QCOMPARE(hall.env.fileDialog.requests.last().filter,
            QStringLiteral("Rich Text Format (*.rtf)|*.rtf |Excel Format (*.xls)|*.xls|Text Format (*.txt)|*.txt"));
        // The save dialog is opened with no file name filled in.
        QCOMPARE(hall.env.fileDialog.requests.last().fileName, QString());
        QVERIFY(QFileInfo::exists(file));
        QString error;
        // On failure the reader's error text is given as the reason.
        const QList<QStringList> sheet = readback::workbookRows(file, &error);
        QVERIFY2(!sheet.isEmpty(), qPrintable(error));
        // All cells are joined into one text so the PCs can be looked for wherever the workbook
        // puts them.
        const QString all = [&] {
            QStringList cells;
            for (const QStringList &row : sheet)
                cells << row.join(QLatin1Char('|'));
            return cells.join(QLatin1Char('\n'));
        }();
        for (const char *pc : { "PC 2", "PC 3", "PC 4" })
            QVERIFY2(all.contains(QLatin1String(pc)), qPrintable(all));
        // kDay1's PC 1 is outside the range and must not appear in the workbook.
        QVERIFY2(!all.contains(QLatin1String("PC 1")), qPrintable(all));
        QVERIFY(boxes(hall.env.messageBox).isEmpty());
    }

    // Goods a session kept while their line left the list are booked by the console in the goods
    // columns after the list's; the Goods Summary shows them on one line of their own, so its
    // lines add up to its total. The goods list is the one of the main database after the change.
    void goodsSummaryLinesAddUpToItsTotal_data()
    {
        // This is the goods list written into the main database, with IDs from 1 in this order.
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<QStringList>("day1");
        QTest::addColumn<QStringList>("day2");
        // Goods sold in columns past the list's length are expected on the line off.
        QTest::addColumn<QStringList>("lines"); // "number|name|total"
        QTest::addColumn<QString>("total");
        // The line for goods past the list has no number, only this name between its separators.
        const QString off = QStringLiteral("|Goods no longer on the list|");
        // Coffee 1.50, Cola 2, Tea 2, Sandwich 3.75: PC 1 sold before the Sandwich line went, PC 5
        // and PC 3 held Sandwiches while it went.
        QTest::newRow("Sandwich removed while sessions hold Sandwiches")
            << QStringList { "Coffee", "Cola", "Tea" }
            << QStringList { "PC 1, 08:10,09:10,1:00|3,,,7.5|Standard:£2, £12.5,",
                   "PC 5, 09:00,10:30,1:30|,,,7.5|Standard:£3, £10.5,",
                   "PC 3, 09:30,11:00,1:30|3,2,2,7.5|Standard:£3, £17.5," }
            << QStringList {} << QStringList { "1|Coffee|6.00", "2|Cola|2.00", "3|Tea|2.00", off + "22.50" } << "32.50";
        // PC 3 holds four Teas at 2 while the Tea line is renamed or re-priced.
        const QStringList teaHeld { "PC 2, 08:10,09:10,1:00|,2,,|Standard:£2, £4,",
            "PC 3, 09:00,10:30,1:30|,,,,8|Standard:£3, £11,", "PC 5, 09:30,11:00,1:30|,,,22.5|Standard:£3, £25.5," };
        // With four goods, PC 2 has Cola 2, PC 3's fifth column has 8 past the list, and PC 5's
        // fourth has Sandwich 22.5. That makes Coffee 0, Cola 2, Green Tea 0, Sandwich 22.5 and
        // past 8, for 32.50.
        QTest::newRow("Tea renamed Green Tea while PC 3 holds four")
            << QStringList { "Coffee", "Cola", "Green Tea", "Sandwich" } << teaHeld << QStringList {}
            << QStringList { "1|Coffee|0.00", "2|Cola|2.00", "3|Green Tea|0.00", "4|Sandwich|22.50", off + "8.00" }
            << "32.50";
        QTest::newRow("Tea priced 2.50 while PC 3 holds four at 2")
            << QStringList { "Coffee", "Cola", "Tea", "Sandwich" } << teaHeld << QStringList {}
            << QStringList { "1|Coffee|0.00", "2|Cola|2.00", "3|Tea|0.00", "4|Sandwich|22.50", off + "8.00" }
            << "32.50";
        // PC 4's session of the evening is saved after midnight into the next day's log.
        QTest::newRow("Tea priced 2.50, an evening across midnight")
            << QStringList { "Coffee", "Cola", "Tea", "Sandwich" }
            << QStringList { "PC 3, 21:00,22:30,1:30|,,,,4|Standard:£3, £7," }
            << QStringList { "PC 4, 23:10,00:40,1:30|,,,3.75,4|Standard:£3, £10.75,",
                   "PC 1, 00:10,01:00,0:50|1.5,,2.5,|Standard:£2, £6," }
            << QStringList { "1|Coffee|1.50", "2|Cola|0.00", "3|Tea|2.50", "4|Sandwich|3.75", off + "8.00" } << "15.75";
        // With three goods, columns four and five are both past the list, 2 + 3.75 = 5.75, and
        // Coffee 1.5 makes 7.25.
        QTest::newRow("a Sandwich held as Tea is renamed: two columns past the list")
            << QStringList { "Coffee", "Cola", "Green Tea" }
            << QStringList { "PC 3, 09:00,10:30,1:30|1.5,,,2,3.75|Standard:£3, £10.25," } << QStringList {}
            << QStringList { "1|Coffee|1.50", "2|Cola|0.00", "3|Green Tea|0.00", off + "5.75" } << "7.25";
        // Controls: no goods past the list, no line for them.
        QTest::newRow("nothing changed") << QStringList { "Coffee", "Cola", "Tea", "Sandwich" }
                                         << QStringList { "PC 1, 08:10,09:10,1:00|1.5,2,2,3.75|Standard:£2, £11.25,",
                                                "PC 2, 09:00,10:30,1:30|3,,,|Standard:£3, £6," }
                                         << QStringList { "PC 3, 23:10,00:40,1:30|,,,|Standard:£3, £3," }
                                         << QStringList { "1|Coffee|4.50", "2|Cola|2.00", "3|Tea|2.00",
                                                "4|Sandwich|3.75" }
                                         << "12.25";
        // With five goods, Crisps is column five and sits on the list: Tea 2, Sandwich 3.75 and
        // Crisps 0.9 make 6.65.
        QTest::newRow("Crisps added after the others")
            << QStringList { "Coffee", "Cola", "Tea", "Sandwich", "Crisps" }
            << QStringList { "PC 3, 09:00,10:30,1:30|,,2,|Standard:£3, £5,",
                   "PC 5, 09:30,11:00,1:30|,,,3.75,0.9|Standard:£3, £7.65," }
            << QStringList {}
            << QStringList { "1|Coffee|0.00", "2|Cola|0.00", "3|Tea|2.00", "4|Sandwich|3.75", "5|Crisps|0.90" }
            << "6.65";
    }
    // The goods are set up before the logs are written and imported, then the Goods Summary over
    // both days is compared line by line and against its footer total.
    void goodsSummaryLinesAddUpToItsTotal()
    {
        QFETCH(QStringList, goods);
        QFETCH(QStringList, day1);
        QFETCH(QStringList, day2);
        QFETCH(QStringList, lines);
        QFETCH(QString, total);
        Hall hall;
        // All goods are removed first, so the IDs are 1, 2, 3... in the order of the row's list.
        // The price of 2.0 is the same for all of them.
        hall.console.exec(QStringLiteral("DELETE FROM Goods"));
        for (int i = 0; i < goods.size(); ++i)
            hall.console.exec(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"), { i + 1, goods.at(i), 2.0 });
        // The end totals are given as "0" because the report's totals come from the goods columns
        // of the sessions.
        hall.writeDay(kDay1, day1, QStringLiteral("0"));
        hall.writeDay(kDay2, day2, QStringLiteral("0"));
        hall.env.clock.set(QDateTime(kToday, QTime(10, 0, 0)));
        Running running(hall);
        running.start();
        // Only the two written days are listed and both are imported in one run.
        running.choose({ logName(kDay1), logName(kDay2) });
        running.click("cmdImport");
        QCOMPARE(boxes(hall.env.messageBox), QStringList { "OV Reports|Import of the log file(s) completed." });

        running.showTab(1);
        // Option 4 is chosen with a real mouse click on the radio button.
        QTest::mouseClick(running.find<QRadioButton>("optReportType_4"), Qt::LeftButton);
        running.pickDate(0, kDay1);
        running.pickDate(1, kDay2);
        running.click("cmdOVReportView");
        QCOMPARE(running.program.viewer.shown.size(), 1);
        const report::Document &shown = running.program.viewer.shown.last();
        QStringList printed;
        vbrt::Currency sum;
        // Each Detail band is one printed line of the summary.
        for (const report::LoggedBand &band : report::bandLog(shown, QStringLiteral("Detail"))) {
            printed << band.field(QStringLiteral("fldID")) + '|' + band.field(QStringLiteral("fldGoodsName")) + '|'
                    + band.field(QStringLiteral("fldGoodsTotal"));
            // The sum is kept in Currency so that adding values such as 0.9 and 3.75 gives exactly
            // the footer's total.
            sum += vbrt::Currency::fromDouble(band.field(QStringLiteral("fldGoodsTotal")).toDouble());
        }
        QCOMPARE(printed, lines);
        // The summary has a single group footer holding the goods total.
        const QList<report::LoggedBand> footer = report::bandLog(shown, QStringLiteral("GroupFooter1"));
        QCOMPARE(footer.size(), 1);
        QCOMPARE(footer.first().field(QStringLiteral("fldE_TotalGoods")), total);
        // The lines' sum formatted like the footer, for example 32.5 as "32.50", must equal the
        // total. This is the rule the test is named for.
        QCOMPARE(vbrt::Format(sum.toDouble(), QStringLiteral("#,##0.00")), total);
        // The one box is the import's completion; viewing shows none.
        QCOMPARE(boxes(hall.env.messageBox).size(), 1);
    }

    // The type chosen in the Save As box gives a name typed without a report file's ending
    // that type's; a name that has one is written in its format.
    void saveAsWritesTheChosenType_data()
    {
        QTest::addColumn<QString>("typed");
        // This is the type index chosen in the dialog's filter.
        QTest::addColumn<int>("type"); // 0 RTF, 1 workbook, 2 text
        QTest::addColumn<QString>("written");
        // This is the first bytes the written file must have.
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("no extension, rich text") << "march" << 0 << "march.rtf" << QByteArray("{\\rtf1");
        // A workbook is written as a zip container, which starts with PK\x03\x04.
        QTest::newRow("no extension, workbook") << "march" << 1 << "march.xls" << QByteArray("PK\x03\x04");
        QTest::newRow("no extension, text") << "march" << 2 << "march.txt" << QByteArray("Customers Sessions");
        // .pdf is not a report ending, so the chosen type's ending is added after it.
        QTest::newRow("a .pdf name, rich text") << "march.pdf" << 0 << "march.pdf.rtf" << QByteArray("{\\rtf1");
        // A name that already has a report ending keeps it, whatever its case, and is written in
        // that format even with text chosen.
        QTest::newRow("a workbook name, text type chosen")
            << "MARCH.XLS" << 2 << "MARCH.XLS" << QByteArray("PK\x03\x04");
    }
    void saveAsWritesTheChosenType()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        running.importWeek();
        running.viewDays1To3();

        QVERIFY(QDir().mkpath(hall.env.path(QStringLiteral("saved"))));
        // The faked dialog returns this path and this chosen type index.
        hall.env.fileDialog.expect(hall.env.path(QStringLiteral("saved/") + typed), type);
        running.click("cmdSaveRPT");

        QVERIFY(boxes(hall.env.messageBox).isEmpty());
        // Exactly one file is written, under the expected name.
        QCOMPARE(QDir(hall.env.path(QStringLiteral("saved"))).entryList(QDir::Files), QStringList { written });
        QFile file(hall.env.path(QStringLiteral("saved/") + written));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the start of the file is read, as much as the expected signature.
        QVERIFY2(file.read(start.size()) == start, qPrintable(written));
    }

    // Save As onto a report file that is there asks once whether to replace it, whatever name
    // was typed into the real file dialog; nothing is asked when there is no such file.
    void saveAsOverAFileAsksFirst_data()
    {
        QTest::addColumn<QString>("typed");
        // 0 means no question is expected and no file is laid down beforehand.
        QTest::addColumn<int>("answer"); // 0: no question expected
        QTest::addColumn<bool>("replaced");
        // The name typed without .rtf still finds march.rtf and asks about it.
        QTest::newRow("a name without its extension, Yes replaces the file") << "march" << int(vb::ResultYes) << true;
        QTest::newRow("a name without its extension, No keeps the file") << "march" << int(vb::ResultNo) << false;
        QTest::newRow("the file's whole name, No keeps it") << "march.rtf" << int(vb::ResultNo) << false;
        // No april.rtf exists, so the report is written without a question.
        QTest::newRow("no such file: written without a question") << "april" << 0 << true;
    }
    void saveAsOverAFileAsksFirst()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        running.importWeek();
        running.viewDays1To3();
        const QString folder = hall.env.path(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(folder));
        // This is the file the program writes for this name in RTF: "march" and "march.rtf" both
        // become march.rtf, and "april" becomes april.rtf.
        const QString written = folder + '/' + QFileInfo(typed).completeBaseName() + QStringLiteral(".rtf");
        // The old file is there only in the rows that expect a question.
        if (answer != 0) {
            QFile old(written);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("kept\r\n");
        }

        // The real file dialog is used, so the test sees whether the dialog itself asks about
        // overwriting.
        testsupport::useRealFileDialog();
        if (answer != 0)
            hall.env.messageBox.expect(answer);
        QStringList dialogsOwnQuestions;
        // Any box of the dialog's own is recorded and answered Yes so the run does not hang. None
        // is allowed.
        const auto dialogAsks = testsupport::whenModalShows<QMessageBox>([&](QMessageBox *box) {
            dialogsOwnQuestions << box->text();
            box->button(QMessageBox::Yes)->click();
        });
        // The typed path and filter 0 (RTF) are entered into the real dialog when it shows.
        const auto typing = testsupport::typeIntoFileDialog(folder + '/' + typed, 0);
        running.click("cmdSaveRPT");

        // Only the program's own question may be asked, never the dialog's.
        QCOMPARE(dialogsOwnQuestions, QStringList {});
        QCOMPARE(boxes(hall.env.messageBox),
            answer != 0 ? QStringList { "OV Reports|File exist. Overwrite?" } : QStringList {});
        if (answer != 0)
            QCOMPARE(hall.env.messageBox.last().style, vb::YesNo | vb::Question);
        QFile file(written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray start = file.read(6);
        // Both "{\rtf1" and "kept\r\n" are six bytes long, so reading six bytes tells a new report
        // from the kept file.
        QCOMPARE(start, replaced ? QByteArray("{\\rtf1") : QByteArray("kept\r\n"));
    }

    // Save As with nothing to save says so plainly and writes nothing.
    void saveAsWithoutAReportSaysSo_data()
    {
        // This says whether a view that found nothing comes first.
        QTest::addColumn<bool>("viewed");
        QTest::newRow("before any report was viewed") << false;
        QTest::newRow("after a report that found no records") << true;
    }
    void saveAsWithoutAReportSaysSo()
    {
        QFETCH(bool, viewed);
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        running.showTab(1);
        // Nothing has been imported, so viewing kDay1 to kDay3 finds no sessions and shows one
        // box, answered OK.
        if (viewed) {
            // Nothing is imported yet: the range holds no sessions.
            running.pickDate(0, kDay1);
            running.pickDate(1, kDay3);
            hall.env.messageBox.expect(vb::ResultOK);
            running.click("cmdOVReportView");
            QCOMPARE(boxes(hall.env.messageBox), QStringList { "OV Reports Factory|No records found." });
            // That box is dropped so that only the save's box is compared.
            hall.env.messageBox.calls.clear();
        }

        // A file of the name is there: with nothing to write over it, nobody is asked about it.
        QVERIFY(QDir().mkpath(hall.env.path(QStringLiteral("saved"))));
        {
            QFile old(hall.env.path(QStringLiteral("saved/march.rtf")));
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("kept\r\n");
        }
        // A file name with no ending and type 0 would map onto the march.rtf already there.
        hall.env.fileDialog.expect(hall.env.path(QStringLiteral("saved/march")), 0);
        // One OK is queued, for the warning the save gives.
        hall.env.messageBox.expect(vb::ResultOK);
        running.click("cmdSaveRPT");

        // A single warning is shown, with no overwrite question, even though march.rtf exists.
        QCOMPARE(boxes(hall.env.messageBox),
            QStringList { "OV Reports Factory|There is no report to save. View a report first." });
        QCOMPARE(hall.env.messageBox.last().icon(), vb::Exclamation);
        // The folder holds only the old file and its contents are untouched.
        QCOMPARE(QDir(hall.env.path(QStringLiteral("saved"))).entryList(QDir::Files), QStringList { "march.rtf" });
        QCOMPARE(testsupport::fileLines(hall.env.path(QStringLiteral("saved/march.rtf"))), QStringList { "kept" });
    }

    // A report that takes no dates is viewed and saved with its range greyed, chosen first thing
    // in a fresh window, "To:" still empty; a report of a range of days waits for both dates.
    void viewAsksForDatesOnlyForAReportOfDays_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        // An empty title means View stays off and nothing is shown.
        QTest::addColumn<QString>("title"); // empty: View waits for the dates
        // This is a text the saved report must contain.
        QTest::addColumn<QString>("saved"); // a text the saved report holds
        // Cleo's due date of 2030 makes her membership valid.
        QTest::newRow("Valid Memberships first: viewed and saved") << QList<int> { 7 } << "OV Memberships"
                                                                   << "Cleo";
        // Bea's membership ran out in June 2026, before the clock's December.
        QTest::newRow("Expired Memberships first") << QList<int> { 8 } << "OV Memberships"
                                                   << "Bea";
        QTest::newRow("Members Statements first") << QList<int> { 11 } << "Member details"
                                                  << "Cleo";
        QTest::newRow("Billing Options first") << QList<int> { 9 } << "Billing and Service Options"
                                               << "Billing and Service Options";
        // Customers Sessions starts with From filled and To empty, so View waits.
        QTest::newRow("Customers Sessions without a To date waits") << QList<int> { 0 } << QString() << QString();
        // Moving to PC Summary after a members report needs both dates again.
        QTest::newRow("a membership report, then PC Summary waits") << QList<int> { 7, 1 } << QString() << QString();
    }
    // Each report type is chosen first thing in a fresh window. A report that takes no dates must
    // view and save at once, while one over days must wait.
    void viewAsksForDatesOnlyForAReportOfDays()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, title);
        QFETCH(QString, saved);
        Hall hall;
        // The members database is put in the Dll folder, where the membership reports look for it.
        const QString members
            = platform::joinPath(hall.env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        patronstore::CreateNewMembersDatabase(members);
        // The clock stands in December 2026: Bea's membership ran out in June.
        for (const QStringList &member :
            { QStringList { "1", "Cleo", "01/01/2030" }, QStringList { "3", "Bea", "01/06/2026" } }) {
            testsupport::dbpeek::exec(members,
                QStringLiteral("INSERT INTO Members (ID,FirstName,LastName,Address,CreatedDate,DueDate,"
                               "LastUpdateDate,Email,PhoneNo,Comments,MinutesUsed) VALUES (?,?,'Zane','',"
                               "'01/01/2005',?,'01/01/2005','','','',0)"),
                { member.at(0), member.at(1), member.at(2) });
            // Each member has an account with a balance of 10.
            testsupport::dbpeek::exec(members,
                QStringLiteral("INSERT INTO Accounts (AccountNo,Member_ID,Ballance,Comments) VALUES (?,?,10,'')"),
                { member.at(0).toInt(), member.at(0) });
        }
        Running running(hall);
        running.start();
        running.showTab(1);
        // The test confirms that To is empty, so any report that views here did not need dates.
        QCOMPARE(running.find<QLineEdit>("txtLogDate_1")->text(), QString());
        for (int option : clicks)
            QTest::mouseClick(
                running.find<QRadioButton>(qPrintable(QStringLiteral("optReportType_%1").arg(option))), Qt::LeftButton);

        auto *view = running.find<QPushButton>("cmdOVReportView");
        // View is enabled exactly when the row expects a report.
        QCOMPARE(view->isEnabled(), !title.isEmpty());
        // Clicking a disabled View shows nothing and no box.
        QTest::mouseClick(view, Qt::LeftButton);
        QCOMPARE(boxes(hall.env.messageBox), QStringList {});
        if (title.isEmpty()) {
            QCOMPARE(running.program.viewer.shown.size(), 0);
            return;
        }
        // A report without dates leaves the range greyed.
        QCOMPARE(running.find<QGroupBox>("fraReportRange")->isEnabled(), false);
        QCOMPARE(running.program.viewer.shown.size(), 1);
        QCOMPARE(running.program.viewer.shown.last().title, title);

        const QString file = hall.env.path(QStringLiteral("report.txt"));
        // Type 2 saves as text, so the saved report can be searched as lines.
        hall.env.fileDialog.expect(file, 2);
        running.click("cmdSaveRPT");
        QCOMPARE(boxes(hall.env.messageBox), QStringList {});
        const QStringList lines = testsupport::fileLines(file);
        QVERIFY2(lines.join(QLatin1Char('\n')).contains(saved), qPrintable(lines.join(QLatin1Char('\n'))));
    }

    // --- maintenance --------------------------------------------------------------------------

    void deletingADayTakesItOutOfTheReports()
    {
        // The test imports the week, deletes kDay2 on the maintenance tab, and checks that the
        // reports and the import list both lose that day.
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        running.importWeek();

        running.showTab(2);
        auto *dates = running.find<QComboBox>("cboDelLogDate");
        auto *remove = running.find<QPushButton>("cmdDeleteLogDate");
        // The combo lists the three imported dates with none chosen, so Delete starts disabled.
        QCOMPARE(dates->count(), 3);
        QCOMPARE(dates->currentIndex(), -1);
        QVERIFY(!remove->isEnabled());
        // Choosing a date is enough to enable Delete.
        dates->setCurrentIndex(dates->findText(QStringLiteral("11/Dec/2026")));
        QVERIFY(remove->isEnabled());
        running.click("cmdDeleteLogDate");

        QCOMPARE(boxes(hall.env.messageBox),
            QStringList { "OV Reports|Information for Log Date:11/Dec/2026 was removed from database." });
        // The deleted date leaves the combo and nothing is chosen again, so Delete goes back off.
        QCOMPARE(dates->count(), 2);
        QCOMPARE(dates->findText(QStringLiteral("11/Dec/2026")), -1);
        QVERIFY(!remove->isEnabled());

        running.viewDays1To3();
        QStringList days;
        for (const QStringList &row : sessionsfixture::detailRows(running.program.viewer.shown.last()))
            days << row.at(8);
        // Over kDay1 to kDay3, only kDay1's two sessions and kDay3's one remain.
        QCOMPARE(days, (QStringList { "10/Dec/2026", "10/Dec/2026", "12/Dec/2026" }));

        running.showTab(0);
        // The deleted day's log shows as Ready and not imported again.
        QCOMPARE(running.rows().at(1), QStringLiteral("11-12-2026.txt|Ready|n/a"));
    }

    void anotherDatabaseIsKeptOnlyAsTheDefaultWhenAsked()
    {
        Hall hall;
        // A second reports database is made under other/ovrpt.mdb.
        const QString other = hall.env.path(QStringLiteral("other/ovrpt.mdb"));
        QDir().mkpath(QFileInfo(other).absolutePath());
        ovlogimp::CreateNewReportsDatabase(other);
        Running running(hall);
        running.start();
        running.showTab(2);
        auto *location = running.find<QLabel>("lblDBLocation");
        auto *setDefault = running.find<QPushButton>("cmdSaveDBPath");
        // The label starts on the default path, and Set Default is off while that path is in use.
        QCOMPARE(location->text(), Hall::reportsDatabase());
        QVERIFY(!setDefault->isEnabled());

        // The dialog returns some file in the other folder. The program takes that folder's
        // ovrpt.mdb, whatever file was picked.
        hall.env.fileDialog.expect(hall.env.path(QStringLiteral("other/old reports.mdb")));
        running.click("cmdDBBrowse");
        QCOMPARE(location->text(), other);
        QVERIFY(setDefault->isEnabled());
        const auto stored = [] {
            return platform::GetSetting(
                QStringLiteral("Quenlaris\\OVReports"), QStringLiteral("Settings"), QStringLiteral("DBFilePath"));
        };
        // Browsing alone leaves the stored default unchanged.
        QCOMPARE(stored(), Hall::reportsDatabase());
        running.click("cmdSaveDBPath");
        // Only Set Default writes the new path to the settings, and after that the button turns
        // off.
        QCOMPARE(stored(), other);
        QVERIFY(!setDefault->isEnabled());
    }

    // A folder picked by Browse that holds no reports database: the sign-on says why, and the
    // program goes on with the database it had, the list of dates to delete empty.
    void browsingToAFolderWithoutADatabaseKeepsTheOneInUse_data()
    {
        QTest::addColumn<QString>("folder");
        // This is what is laid down as ovrpt.mdb in the folder, or nothing.
        QTest::addColumn<QByteArray>("fileThere"); // "ovrpt.mdb" in the folder; empty: none
        // The folder has no ovrpt.mdb at all.
        QTest::newRow("no ovrpt.mdb in the folder") << "elsewhere" << QByteArray();
        // A file of that name is there, but it does not open as a database.
        QTest::newRow("an ovrpt.mdb that is no database") << "broken" << QByteArray("not a database\r\n");
    }
    void browsingToAFolderWithoutADatabaseKeepsTheOneInUse()
    {
        QFETCH(QString, folder);
        QFETCH(QByteArray, fileThere);
        Hall hall;
        hall.writeWeek();
        Running running(hall);
        running.start();
        running.importWeek();
        // The folder is made after import, so the week is already in the default database.
        QVERIFY(QDir().mkpath(hall.env.path(folder)));
        if (!fileThere.isEmpty()) {
            QFile file(hall.env.path(folder + QStringLiteral("/ovrpt.mdb")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileThere);
        }
        running.showTab(2);
        auto *location = running.find<QLabel>("lblDBLocation");
        auto *dates = running.find<QComboBox>("cboDelLogDate");
        // The three imported dates are listed before the browse.
        QCOMPARE(dates->count(), 3);

        // Any file in the folder is picked, so the program looks for its own ovrpt.mdb there.
        hall.env.fileDialog.expect(hall.env.path(folder + QStringLiteral("/notes.txt")));
        // Every box is answered OK, however many the sign-on shows.
        hall.env.messageBox.answerAllWith(vb::ResultOK);
        running.click("cmdDBBrowse");

        // Only the sign-on's own explanation, nothing of the reports program.
        QVERIFY(!hall.env.messageBox.calls.isEmpty());
        // Each box must carry DbGate's title, so none comes from the reports program.
        for (const auto &box : hall.env.messageBox.calls)
            QCOMPARE(box.title, QStringLiteral("DbGate"));
        // The label, the program's database path and a disabled Set Default all show that the
        // database in use did not change.
        QCOMPARE(location->text(), Hall::reportsDatabase());
        QVERIFY(!running.find<QPushButton>("cmdSaveDBPath")->isEnabled());
        // The dates combo is emptied by the failed browse even though the database stayed.
        QCOMPARE(dates->count(), 0);
        QVERIFY(!running.find<QPushButton>("cmdDeleteLogDate")->isEnabled());
        QCOMPARE(running.program.start.RPTMain()->DBPath(), Hall::reportsDatabase());

        // The database in use is still the one the days were imported into.
        hall.env.messageBox.calls.clear();
        running.showTab(0);
        // The day was imported at 10:00, the clock writeWeek left, into the database still in use.
        QCOMPARE(running.rows().at(1), QStringLiteral("11-12-2026.txt|Done|14/12/2026 10:00:00"));
        running.viewDays1To3();
        // kDay1 to kDay3 hold 2 + 2 + 1 = 5 sessions.
        QCOMPARE(sessionsfixture::detailRows(running.program.viewer.shown.last()).size(), 5);
        running.showTab(2);
        // Coming back to the maintenance tab lists the three dates again.
        QCOMPARE(dates->count(), 3);
        QVERIFY(boxes(hall.env.messageBox).isEmpty());
    }

    void closingTheWindowEndsTheProgram()
    {
        Hall hall;
        Running running(hall);
        running.start();
        running.showTab(1);
        // Picking a To date makes the date window, so its deletion can be checked on close.
        running.pickDate(1, kDay1);
        // QPointer becomes null when the object is deleted, which shows whether the date window
        // went with the main window.
        QPointer<ovreports::frmDateControl> dates = running.window()->DateWindow();
        QVERIFY(dates);
        running.window()->close();
        // Closing the window ends the program once, and it drops its RPTMain.
        QCOMPARE(running.program.ends, 1);
        QVERIFY(running.program.start.Ended());
        QVERIFY(!running.program.start.RPTMain());
        // Deletions posted with deleteLater run only here, so the date window is checked after
        // they are processed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!dates);
    }
};

ORVANE_TEST_MAIN(TestReportsWindow)
#include "tst_frmOVReports.moc"
