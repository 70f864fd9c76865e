// The log viewer: started through its logon for the log viewer's own rights, the console's log
// report window around a real day's log, and the log name it gives that window.

#include "tests/ovpro/window/ReportFixture.h"
#include "tests/support/TestMain.h"
#include "tests/support/widgets/FileDialogs.h"
#include "tests/support/widgets/ModalDriver.h"

#include "common/ovComFuncs.h"
#include "ovlogon/ILogonDialog.h"
#include "ovlogview/modMain.h"
#include "ovlogview/widgets/LogViewWindow.h"
#include "ovpro/window/frmOV_Report.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrinter>
#include <QScreen>
#include <QTest>

#include <optional>

using consoletest::Console;
using ovlogview::modMain;
namespace vb = platform::vb;

namespace {

// A logon dialog that shows nothing. It records each program number Initialise is given and
// reports the fixed account as logged on only when valid is true, else 0.
class LogonAs : public ovlogon::ILogonDialog
{
public:
    LogonAs(int account, bool valid, QList<int> &programs)
        : m_account(account)
        , m_valid(valid)
        , m_programs(programs)
    { }
    bool Initialise(vbrt::CollectionPtr<ovlogon::clsLogonAccount>, int16_t program) override
    {
        // Records the program number, so tests can see which program's rights the logon was opened
        // for. The account collection is not used.
        m_programs.append(program);
        return true;
    }
    void ShowModal() override { }
    bool Valid() const override { return m_valid; }
    int LogedOnID() const override { return m_valid ? m_account : 0; }

private:
    int m_account;
    bool m_valid;
    // A reference to the list owned by the Viewer, which must outlive this dialog.
    QList<int> &m_programs;
};

// The log viewer started over a hall, with its real report window.
class Viewer
{
public:
    // start is declared after the members its callbacks reach through this, so they already exist
    // when setup() builds it.
    Viewer(Console &hall, int account = 1, bool logsOn = true)
        : hall(hall)
        , start(setup())
    {
        // Every logon dialog the program asks for becomes a LogonAs with this viewer's account and
        // outcome, appending to logons.
        ovlogon::setLogonDialogFactory(
            [this, account, logsOn] { return std::make_unique<LogonAs>(account, logsOn, logons); });
    }

    modMain::Setup setup()
    {
        modMain::Setup s;
        // Wraps the real report window in a LogViewWindow whose close hook ends the program
        // through start. When windowSystemPlace is set, the new window is moved there as soon as
        // it is made.
        s.createReportWindow = [this](ovpro::ReportHost host) {
            auto made = std::make_unique<ovlogview::LogViewWindow>(std::move(host), [this] { start.EndProgram(); });
            if (windowSystemPlace)
                made->window()->move(*windowSystemPlace);
            return made;
        };
        // endProgram only counts, so a test can see whether and how often the program ended.
        s.endProgram = [this] { ++ends; };
        return s;
    }

    ovpro::frmOV_Report *window() const
    {
        // Null until Main makes a window, and after the window is gone; dynamic_cast also gives
        // null for any other window type.
        const auto *holder = dynamic_cast<ovlogview::LogViewWindow *>(start.ReportWindow());
        return holder ? holder->window() : nullptr;
    }
    // Finds the action by its object name.
    QAction *menu(const char *name) const { return window()->findChild<QAction *>(QLatin1String(name)); }

    // Gives a staff account the log viewer with the rights of its three options.
    void grant(int account, const QList<bool> &rights) const
    {
        // Program 3 is the log viewer.
        hall.exec(QStringLiteral("INSERT INTO ProgramAccount (Program_ID,Account_ID) VALUES(3,?)"), { account });
        // Options come in Internal_ID order, so rights[i] goes to the i-th option, matching open,
        // save and print in the tests' columns.
        const auto options
            = hall.rows(QStringLiteral("SELECT Option_ID FROM ProgramOptions WHERE Program_ID=3 ORDER BY Internal_ID"));
        for (int i = 0; i < rights.size(); ++i) {
            // Each bool is written as 1 or 0 into AccessOK.
            hall.exec(QStringLiteral("INSERT INTO OptionAccess (Account_ID,Option_ID,AccessOK) VALUES(?,?,?)"),
                { account, options.at(i).at(0).toInt(), rights.at(i) ? 1 : 0 });
        }
    }

    Console &hall;
    QList<int> logons;
    int ends = 0;
    // Where the window system puts the new window, when a test says so.
    std::optional<QPoint> windowSystemPlace;
    modMain start;
};

} // namespace

class TestLogViewer : public QObject
{
    Q_OBJECT

private slots:
    void startUp_data()
    {
        // Each row gives which failure to set up, the title|text of the last box shown (empty when
        // none), whether the window ends up shown, and the programs the logon was opened for.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("lastBox");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QList<int>>("logons");
        QTest::newRow("all well") << ""
                                  << "" << true << QList<int> { 3 };
        // Giving up the logon still opened it for program 3, but the program ends with no window
        // and no box.
        QTest::newRow("the logon is given up") << "logon given up"
                                               << "" << false << QList<int> { 3 };
        // Both database failures end the program before any logon is opened.
        QTest::newRow("the main database does not open")
            << "no main database"
            << "OVLogView|Cannot connect to the database" << false << QList<int> {};
        QTest::newRow("the staff accounts cannot be read")
            << "no accounts"
            << "OVPro Log file viewer|Can not collect logon information" << false << QList<int> {};
    }
    void startUp()
    {
        QFETCH(QString, situation);
        QFETCH(QString, lastBox);
        QFETCH(bool, shown);
        QFETCH(QList<int>, logons);
        Console hall;
        // The logon is valid except in the given-up row.
        Viewer viewer(hall, 1, situation != QLatin1String("logon given up"));
        if (situation == QLatin1String("no main database"))
            QVERIFY(QFile::remove(hall.dbPath));
        else if (situation == QLatin1String("no accounts"))
            hall.exec(QStringLiteral("DROP TABLE Account"));
        // Every box is answered OK, so failure messages do not hold Main up.
        hall.env.messageBox.answerAllWith(vb::ResultOK);

        viewer.start.Main();

        // ends is 1 exactly when no window is shown.
        QCOMPARE(viewer.ends, shown ? 0 : 1);
        QCOMPARE(viewer.logons, logons);
        QCOMPARE(viewer.window() != nullptr && viewer.window()->isVisible(), shown);
        QString seen;
        if (!hall.env.messageBox.calls.isEmpty())
            seen = hall.env.messageBox.last().title + '|' + hall.env.messageBox.last().text;
        QCOMPARE(seen, lastBox);
        // Any box shown on a failure path must carry the critical icon.
        if (!lastBox.isEmpty())
            QCOMPARE(hall.env.messageBox.last().icon(), vb::Critical);
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
        if (shown) {
            QCOMPARE(viewer.window()->windowTitle(), QStringLiteral("Daily report"));
            QCOMPARE(common::TimeSeparator(), QStringLiteral(":"));
        }
    }

    void fileMenuFollowsTheLogViewersRights_data()
    {
        // rights is empty for the administrator, who needs no grants. enabled lists the five File
        // menu items in the order of menus below, and Exit stays enabled in every row.
        QTest::addColumn<int>("account");
        QTest::addColumn<QList<bool>>("rights"); // open, save, print
        QTest::addColumn<QList<bool>>("enabled"); // open, save as, print set-up, print, exit
        QTest::newRow("the administrator") << 1 << QList<bool> {} << QList<bool> { true, true, true, true, true };
        QTest::newRow("none of the three rights")
            << 2 << QList<bool> { false, false, false } << QList<bool> { false, false, false, false, true };
        QTest::newRow("open and print") << 3 << QList<bool> { true, false, true }
                                        << QList<bool> { true, false, true, true, true };
    }
    void fileMenuFollowsTheLogViewersRights()
    {
        QFETCH(int, account);
        QFETCH(QList<bool>, rights);
        QFETCH(QList<bool>, enabled);
        Console hall;
        Viewer viewer(hall, account);
        // Only accounts other than the administrator get grants written.
        if (!rights.isEmpty())
            viewer.grant(account, rights);
        viewer.start.Main();
        QVERIFY(viewer.window());
        // Object names in the same order as enabled.
        const char *menus[] = { "mnuFileOpenLog", "mnuFileSaveAs", "mnuFilePrintSetup", "mnuFilePrint", "mnuFileExit" };
        for (int i = 0; i < 5; ++i)
            QCOMPARE(viewer.menu(menus[i])->isEnabled(), enabled.at(i));
    }

    void getLogFileNameIsTodaysDailyLog_data()
    {
        // The name is day-month-year with a two-digit day and month and a .txt extension; the last
        // two rows check that it follows the clock across a year end.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("name");
        QTest::newRow("5 March 2005") << QDateTime(QDate(2005, 3, 5), QTime(12, 0)) << "05-03-2005.txt";
        QTest::newRow("the last second of a year")
            << QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)) << "31-12-2026.txt";
        QTest::newRow("the first of the next") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 1)) << "01-01-2027.txt";
    }
    void getLogFileNameIsTodaysDailyLog()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, name);
        Console hall;
        // GetLogFileName reads the environment's clock, which is set here first.
        hall.env.clock.set(now);
        Viewer viewer(hall);
        QCOMPARE(modMain::GetLogFileName(), name);
        // The report window gets this very function as its host's log name.
        QCOMPARE(viewer.start.Host().GetLogFileName(), name);
        // The host also marks its caller as the log viewer.
        QCOMPARE(viewer.start.Host().deliverable, common::Deliverable::OVLogView);
    }

    // A shift report of a file without a date line takes its name from the viewer's log name.
    void endOfShiftReportIsNamedByTheViewersLogName()
    {
        Console hall;
        Viewer viewer(hall);
        viewer.start.Main();
        const QString shift = hall.env.path(QStringLiteral("shift.tmp"));
        QFile file(shift);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // One quoted session line and no date line.
        file.write("\"PC 1, 08:10,09:40,1:30|1.5,,2|Standard:\xc2\xa3"
                   "3, \xc2\xa3"
                   "6.5,\"\r\n");
        file.close();

        // Opening the file makes the window write a shift report.
        QVERIFY(viewer.window()->Initialise(shift, true, 1));
        // The name is EOS_, then a date in day-month-year order and a time, then .sft, inside the
        // environment's folder.
        const QString expected = hall.env.path(QStringLiteral("EOS_14-12-2026_10h0m0s.sft"));
        QCOMPARE(viewer.window()->EndOfShiftRptFullPath(), expected);
        QVERIFY(QFileInfo::exists(expected));
    }

    void showsADaysLogOpenedFromTheFileMenu()
    {
        Console hall;
        // WorkedDay writes a day's log and returns its path; the clock is then set to the morning
        // after.
        const QString day = reporttest::WorkedDay::write(hall);
        hall.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(9, 0, 0)));
        Viewer viewer(hall);
        viewer.start.Main();
        // The file dialog answers with the day's path when Open asks for one.
        hall.env.fileDialog.expect(day);
        viewer.menu("mnuFileOpenLog")->trigger();

        const platform::FlexGridModel &grid = viewer.window()->fgReport().grid();
        QStringList pcs;
        // The session rows follow the column titles of row 5.
        for (int row = 6; row < grid.Rows(); ++row) {
            // Column 3 holds the PC name on session rows; the "PC " test skips every other row.
            if (grid.TextMatrix(row, 3).startsWith(QLatin1String("PC ")))
                pcs << grid.TextMatrix(row, 3);
        }
        QCOMPARE(pcs, (QStringList { "PC 1", "PC 2", "PC 3", "PC 4" }));
        // The log date comes from the file, the 13th, and not from the clock set to the 14th.
        QCOMPARE(viewer.window()->form().LogDate(), QStringLiteral("13-Dec-2026"));

        // Its boxes carry the log viewer's title.
        const QString target = hall.env.path(QStringLiteral("missing/DR_13-Dec-2026.csv"));
        hall.env.fileDialog.expect(target);
        viewer.menu("mnuFileSaveAs")->trigger();
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("OVPro Log file viewer"));
        QCOMPARE(hall.env.messageBox.last().text,
            QStringLiteral("The report is not saved: ") + QDir::toNativeSeparators(target)
                + QStringLiteral(" cannot be written: its folder is not there."));
    }

    // The type chosen in the Save As box decides the separator, and its extension goes to a
    // name typed without one.
    void saveAsWritesTheChosenType_data()
    {
        // typed is the name entered and type the index of the filter chosen.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("type"); // 0 comma, 1 tab
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("separator");
        QTest::newRow("comma type, no extension") << "DR_13-Dec-2026" << 0 << "DR_13-Dec-2026.csv"
                                                  << ",";
        QTest::newRow("tab type, no extension") << "DR_13-Dec-2026" << 1 << "DR_13-Dec-2026.txt"
                                                << "\t";
        // A name with its own extension keeps it even when the other type is chosen; only the
        // separator follows the type.
        QTest::newRow("comma type, a .txt name") << "day.txt" << 0 << "day.txt"
                                                 << ",";
        QTest::newRow("tab type, a .csv name") << "day.csv" << 1 << "day.csv"
                                               << "\t";
    }
    void saveAsWritesTheChosenType()
    {
        QFETCH(QString, typed);
        QFETCH(int, type);
        QFETCH(QString, written);
        QFETCH(QString, separator);
        Console hall;
        const QString day = reporttest::WorkedDay::write(hall);
        Viewer viewer(hall);
        viewer.start.Main();
        hall.env.fileDialog.expect(day);
        viewer.menu("mnuFileOpenLog")->trigger();

        const QString folder = hall.env.path(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(folder));
        // The answer gives both the path and the chosen filter index.
        hall.env.fileDialog.expect(folder + QLatin1Char('/') + typed, type);
        viewer.menu("mnuFileSaveAs")->trigger();

        // The filter pairs a label and a pattern for each type, separated by |, with the comma
        // type first at index 0.
        QCOMPARE(hall.env.fileDialog.requests.last().filter,
            QStringLiteral("CSV (Comma delimited) (*.csv)|*.csv|Text (Tab delimited) (*.txt)|*.txt|"));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        // Exactly one file is written, under the expected name.
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList { written });
        QFile file(folder + QLatin1Char('/') + written);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Split at CRLF, the line ending the file is written with.
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
        // Row 6 is the first session's: its PC, plan and times side by side.
        const platform::FlexGridModel &grid = viewer.window()->fgReport().grid();
        QStringList cells;
        for (int col = 0; col < grid.Cols(); ++col)
            cells << grid.TextDisplay(6, col);
        QCOMPARE(lines.value(6), cells.join(separator));
        QVERIFY(cells.contains(QStringLiteral("PC 1")));
    }

    // Save As onto a file that is there asks once, in the program's words, whatever name was
    // typed into the real file dialog; the answer decides whether the file is replaced.
    void saveAsOverAFileAsksOnce_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("answer");
        QTest::newRow("the file's whole name, Yes replaces it") << "DR_13-Dec-2026.csv" << int(vb::ResultYes);
        QTest::newRow("the file's whole name, No keeps it") << "DR_13-Dec-2026.csv" << int(vb::ResultNo);
        QTest::newRow("the name without its extension, Yes replaces it") << "DR_13-Dec-2026" << int(vb::ResultYes);
    }
    void saveAsOverAFileAsksOnce()
    {
        QFETCH(QString, typed);
        QFETCH(int, answer);
        Console hall;
        const QString day = reporttest::WorkedDay::write(hall);
        Viewer viewer(hall);
        viewer.start.Main();
        // Loads the day's log directly, not through the Open menu.
        QVERIFY(viewer.window()->Initialise(day, false, 1));
        // The existing file sits in the log's folder under the name the save offers.
        const QString existing = QFileInfo(day).absolutePath() + QStringLiteral("/DR_13-Dec-2026.csv");
        QFile old(existing);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("kept\r\n");
        old.close();

        // Brings up the real file dialog, so any overwrite question of its own could appear.
        testsupport::useRealFileDialog();
        hall.env.messageBox.expect(answer);
        QStringList dialogsOwnQuestions;
        // Any message box the dialog itself raises is recorded and answered Yes; the test requires
        // none, so only the program asks.
        const auto dialogAsks = testsupport::whenModalShows<QMessageBox>([&](QMessageBox *box) {
            dialogsOwnQuestions << box->text();
            box->button(QMessageBox::Yes)->click();
        });
        // Types the path into the dialog once it shows.
        const auto typing = testsupport::typeIntoFileDialog(QFileInfo(day).absolutePath() + '/' + typed);
        viewer.menu("mnuFileSaveAs")->trigger();

        QCOMPARE(dialogsOwnQuestions, QStringList {});
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("File exist. Overwrite?"));
        QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("OVPro Log file viewer"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray now = old.readAll();
        // Yes replaces the file with the report, which holds a PC 1 row; No leaves the old bytes
        // in place.
        if (answer == vb::ResultYes)
            QVERIFY2(now.contains("PC 1"), now.constData());
        else
            QCOMPARE(now, QByteArray("kept\r\n"));
    }

    // Wherever the window system would put it, the window opens whole on the screen.
    void opensOnTheScreen_data()
    {
        // Where the window system would put the window's top-left corner: near the top left, low
        // down, or off to the right.
        QTest::addColumn<QPoint>("placed");
        QTest::newRow("at the top left") << QPoint(0, 0);
        QTest::newRow("low on the screen") << QPoint(0, 479);
        QTest::newRow("off to the right") << QPoint(700, 100);
    }
    void opensOnTheScreen()
    {
        QFETCH(QPoint, placed);
        Console hall;
        Viewer viewer(hall);
        // Set before Main, so the callback moves the new window there.
        viewer.windowSystemPlace = placed;
        viewer.start.Main();
        ovpro::frmOV_Report *window = viewer.window();
        QVERIFY(window && window->isVisible());
        // Waits until the window is exposed, so frameGeometry includes the frame.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect screen = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        // The whole frame must lie inside the screen's available area; on failure the message
        // gives the frame's and the screen's sizes.
        QVERIFY2(screen.contains(frame),
            qPrintable(QStringLiteral("%1,%2 %3x%4 on %5x%6")
                           .arg(frame.x())
                           .arg(frame.y())
                           .arg(frame.width())
                           .arg(frame.height())
                           .arg(screen.width())
                           .arg(screen.height())));
    }

    // A machine without a printer gives the grid no device to print on: Print says so, once,
    // under the log viewer's title.
    void printWithoutAPrinterSaysSo()
    {
        Console hall;
        Viewer viewer(hall);
        viewer.start.Main();
        QPrinter &printer = viewer.window()->fgReport().printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        // A PDF printer with no file name gives the print nowhere to go, so Print fails.
        printer.setOutputFileName(QString());
        viewer.menu("mnuFilePrint")->trigger();
        // Exactly one box reports the failure.
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("The report could not be printed."));
        QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("OVPro Log file viewer"));
    }

    void closingTheWindowEndsTheProgram()
    {
        Console hall;
        Viewer viewer(hall);
        viewer.start.Main();
        QVERIFY(viewer.window());
        // Exit closes the window, whose close hook calls EndProgram.
        viewer.menu("mnuFileExit")->trigger();
        // The window is deleted later; sending the deferred-delete events lets ReportWindow()
        // become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(viewer.ends, 1);
        QVERIFY(viewer.start.Ended());
        QVERIFY(!viewer.start.ReportWindow());
    }
};

// A main with a GUI application, since these tests show real windows.
ORVANE_TEST_MAIN(TestLogViewer)
#include "tst_ovlogview.moc"
