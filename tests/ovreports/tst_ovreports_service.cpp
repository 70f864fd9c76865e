// The reports program without its window: the service object (where the reports database is,
// imports, another database), and the decisions of the three tabs over real daily logs and a
// real reports database.

#include "tests/ovreports/ReportsHall.h"
#include "tests/support/TestMain.h"

#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsConnection.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovreports/LogImportTab.h"
#include "ovreports/MaintenanceTab.h"
#include "ovreports/ReportsTab.h"
#include "ovrptfct/OVReportTypes.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace reportshall;
using ovreports::clsRPTMain;
using ovreports::LogImportTab;
using ovreports::MaintenanceTab;
using ovreports::ReportsTab;
namespace vb = platform::vb;

namespace {

// Settings key shared by storedPath and storePath. Both use section "Settings", key "DBFilePath"
// beneath it, so the tests read and write the same entry the service is checked against.
const QString kApp = QStringLiteral("Quenlaris\\OVReports");

QString storedPath()
{
    return platform::GetSetting(
        kApp, QStringLiteral("Settings"), QStringLiteral("DBFilePath"), QStringLiteral("<none>"));
}

// Called before the service is constructed in databasePathAtStart, because the path under test is
// decided while the service is being made.
void storePath(const QString &path)
{
    platform::SaveSetting(kApp, QStringLiteral("Settings"), QStringLiteral("DBFilePath"), path);
}

// A service object whose reports are shown on the viewer.
clsRPTMain::Setup showingOn(sessionsfixture::RecordingViewer &viewer)
{
    // Only the viewer is set; every other Setup field keeps its default. Reports built by the
    // resulting service land in the RecordingViewer's shown list, which the tests inspect.
    clsRPTMain::Setup setup;
    setup.viewer = &viewer;
    return setup;
}

// The boxes shown, as "title|text".
QStringList boxes(const testsupport::FakeMessageBox &box)
{
    // Joining title and text with '|' lets each expected box in a data table be written as one
    // string. Order follows the calls, so a comparison checks sequence as well as wording.
    QStringList shown;
    for (const auto &call : box.calls)
        shown << call.title + QLatin1Char('|') + call.text;
    return shown;
}

} // namespace

// Each slot builds its own Hall or TestEnvironment, so stored settings, the clock and queued
// message box answers start fresh per test. Each data slot feeds the slot of the same name without
// the _data suffix.
class TestReportsService : public QObject
{
    Q_OBJECT

private slots:
    // --- the reports database path at start -------------------------------------------------

    void databasePathAtStart_data()
    {
        QTest::addColumn<QString>("stored"); // "" blank; else a name in the temporary folder
        QTest::addColumn<QString>("onDisk"); // the file made there ("" none)
        QTest::addColumn<int>("answer"); // 0: no question expected
        // Chooses the expected path: clsRPTMain::DefaultDBPath() when true, otherwise the stored
        // full path.
        QTest::addColumn<bool>("usesDefault");

        // Nothing stored means the default is used silently, with no box.
        QTest::newRow("nothing stored: the default, no question") << ""
                                                                  << "" << 0 << true;
        // Blanks are stored exactly as written (see the storedFull line), so any trimming that
        // treats them as nothing must happen inside the service.
        QTest::newRow("blanks only count as nothing") << "   "
                                                      << "" << 0 << true;
        QTest::newRow("the stored file is there") << "elsewhere/ovrpt.mdb"
                                                  << "elsewhere/ovrpt.mdb" << 0 << false;
        // The file exists, but only as OVRPT.MDB. The service still asks, so its lookup
        // distinguishes letter case, and the Yes answer moves it to the default.
        QTest::newRow("the file is there in other letters: asked, Yes")
            << "elsewhere/ovrpt.mdb"
            << "elsewhere/OVRPT.MDB" << vb::ResultYes << true;
        // Answering No keeps the stored path both in DBPath and in the setting, even though no
        // file is there.
        QTest::newRow("missing: asked, No keeps the stored path") << "elsewhere/ovrpt.mdb"
                                                                  << "" << vb::ResultNo << false;
        // A real database stands at elsewhere/reports.mdb and the question is still asked. An
        // existing file under another name does not satisfy the check.
        QTest::newRow("another name is not the reports database: asked")
            << "elsewhere/reports.mdb"
            << "elsewhere/reports.mdb" << vb::ResultNo << false;
    }
    void databasePathAtStart()
    {
        QFETCH(QString, stored);
        QFETCH(QString, onDisk);
        QFETCH(int, answer);
        QFETCH(bool, usesDefault);
        Hall hall;
        // A blank or whitespace-only value is kept verbatim; any other name is resolved inside the
        // temporary folder through env.path.
        const QString storedFull = stored.trimmed().isEmpty() ? stored : hall.env.path(stored);
        if (!onDisk.isEmpty()) {
            // The folder is made first. A real reports database is then created under the onDisk
            // name, whose case may differ from the stored one.
            QDir().mkpath(QFileInfo(hall.env.path(onDisk)).absolutePath());
            ovlogimp::CreateNewReportsDatabase(hall.env.path(onDisk));
        }
        storePath(storedFull);
        // Queued before construction because the question is asked while clsRPTMain is being made.
        // The value 0 queues nothing, so an unexpected box shows up as an extra call.
        if (answer)
            hall.env.messageBox.expect(answer);

        clsRPTMain service;

        // The service's path and the stored setting must agree. After Yes the default is written
        // back; after No or no question, the stored full path stays.
        const QString expected = usesDefault ? clsRPTMain::DefaultDBPath() : storedFull;
        QCOMPARE(service.DBPath(), expected);
        QCOMPARE(storedPath(), expected);
        if (answer) {
            // Exactly one box, titled OVReports, with the stored path between two CRLF-separated
            // lines.
            QCOMPARE(boxes(hall.env.messageBox),
                QStringList { "OVReports|Reports database not be found at:\r\n" + storedFull
                    + "\r\nTry to connect to the database at default location?" });
            QCOMPARE(hall.env.messageBox.last().buttons(), vb::YesNo);
        } else {
            QVERIFY(hall.env.messageBox.calls.isEmpty());
        }
        // The pointer must be back to default afterwards, whether or not a box was shown.
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    void connectsToAnotherDatabaseAndStoresItOnlyWhenAsked()
    {
        Hall hall;
        hall.writeWeek();
        sessionsfixture::RecordingViewer viewer;
        clsRPTMain service(showingOn(viewer));
        // Day one goes into the default database first. That database then has a date, and the
        // other one, made next, has none.
        QVERIFY(service.OVLogImport()->ProcessLogFile(hall.logPath(kDay1)));
        const QString other = hall.env.path(QStringLiteral("other/ovrpt.mdb"));
        QDir().mkpath(QFileInfo(other).absolutePath());
        ovlogimp::CreateNewReportsDatabase(other);

        // Connecting switches DBPath and opens the new connection in one call.
        QVERIFY(service.ConnectToDatabase(other));
        QCOMPARE(service.DBPath(), other);
        QVERIFY(service.DBConnection()->IsConnected());
        // Both sides work on the other file now: it holds no dates, and the import writes there.
        QCOMPARE(service.OVLogImport()->HistoryLogDates().count(), 0);
        QVERIFY(service.OVLogImport()->ProcessLogFile(hall.logPath(kDay2)));
        // The second day's import adds exactly one DateRange row to the other file.
        QCOMPARE(logfixture::count(other, QStringLiteral("DateRange")), 1);
        // Whole December is requested. The two detail rows are the second day's two sessions
        // (deletingADate shows kDay2 has two), because day one stayed in the default database.
        ReportsTab(service).mViewReport(QStringLiteral("01/Dec/2026"), QStringLiteral("31/Dec/2026"),
            ovrptfct::enuRPT_UserSessions, QStringLiteral("PC Number"));
        QCOMPARE(viewer.shown.size(), 1);
        QCOMPARE(sessionsfixture::detailRows(viewer.shown.last()).size(), 2);
        // ConnectToDatabase alone does not store the path; only SaveDBPath writes it.
        QCOMPARE(storedPath(), clsRPTMain::DefaultDBPath());
        service.SaveDBPath();
        QCOMPARE(storedPath(), other);
    }

    // What became of one file: imported with its uncategorised lines; a re-import declined is
    // skipped quietly (the question was the only box); a file that could not be imported is an
    // error naming it.
    void importLogFileTellsWhatBecameOfTheFile_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("expected");
        // A first import returns Imported and shows no box.
        QTest::newRow("a first import gives its uncategorised lines")
            << "first" << int(clsRPTMain::ImportResult::Imported) << QStringList {};
        // The same file is imported twice. The second import asks about updating, and No returns
        // Skipped with that question as the only box.
        QTest::newRow("a re-import declined is skipped without an error")
            << "declined" << int(clsRPTMain::ImportResult::Skipped)
            << QStringList { "OV Log Process|Records are already imported.\r\nDo you wish to update?" };
        // The file is removed before importing, so the result is Failed and the error names the
        // file's path.
        QTest::newRow("a file gone is an error of this file")
            << "gone" << int(clsRPTMain::ImportResult::Failed)
            << QStringList { "OV Reports|Error importing log file <path>" };
    }
    void importLogFileTellsWhatBecameOfTheFile()
    {
        QFETCH(QString, situation);
        QFETCH(int, result);
        QFETCH(QStringList, expected);
        Hall hall;
        hall.writeWeek();
        clsRPTMain service;
        service.OVLogImport();
        // Uses the copy folder's log of kDay2, which holds the comment lines the import cannot
        // categorise.
        const QString path = hall.copyPath(kDay2);
        // Sentinel value: if it survives, ImportLogFile did not write to lines.
        QString lines = QStringLiteral("<unchanged>");
        if (situation == QLatin1String("declined")) {
            // The successful first import sets up the re-import. No is queued for the coming
            // question, and lines is reset because the first import filled it.
            QCOMPARE(service.ImportLogFile(path, lines), clsRPTMain::ImportResult::Imported);
            hall.env.messageBox.expect(vb::ResultNo);
            lines = QStringLiteral("<unchanged>");
        } else if (situation == QLatin1String("gone")) {
            LogImportTab::mDeleteLogFile(path);
        }
        QCOMPARE(int(service.ImportLogFile(path, lines)), result);
        // Paths are replaced with "<path>" so the expected rows need not know the temporary
        // folder.
        QCOMPARE(boxes(hall.env.messageBox).replaceInStrings(path, QStringLiteral("<path>")), expected);
        if (situation == QLatin1String("first")) {
            // The copy of the log holds the two comment lines the import has no kind for.
            QCOMPARE(lines.count(QStringLiteral("\r\n******")), 2);
        } else {
            // Skipped and failed imports leave the out-parameter untouched.
            QCOMPARE(lines, QStringLiteral("<unchanged>"));
        }
        if (situation == QLatin1String("gone"))
            QCOMPARE(hall.env.messageBox.last().icon(), vb::Critical);
        // One date remains after a declined re-import, since the earlier import stays. A gone file
        // leaves none.
        QCOMPARE(Hall::importedDates().size(), situation == QLatin1String("gone") ? 0 : 1);
    }

    // The sign as the console uses it: a stored one the General tab would refuse (a digit, say)
    // is no sign, so that no amount reads with it.
    void readsTheCurrencySignFromTheSettingsStrings_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sign");
        // A non-ASCII sign is kept as stored.
        QTest::newRow("a euro sign") << "€"
                                     << "€";
        // Letters and a blank together are accepted.
        QTest::newRow("letters and a blank") << "US $"
                                             << "US $";
        QTest::newRow("a digit: no sign") << "1"
                                          << "";
        // A digit anywhere in the text refuses the whole sign, not just a leading one.
        QTest::newRow("a digit after letters: no sign") << "US1"
                                                        << "";
        QTest::newRow("a point: no sign") << "L."
                                          << "";
        // Nine characters are refused, whatever they are.
        QTest::newRow("nine characters: no sign") << "ABCDEFGHI"
                                                  << "";
    }
    void readsTheCurrencySignFromTheSettingsStrings()
    {
        QFETCH(QString, stored);
        QFETCH(QString, sign);
        Hall hall;
        hall.console.setString(8, stored);
        clsRPTMain service;
        // MoneySign is empty until GetOVDBLibSettings has read the console's strings.
        QCOMPARE(service.MoneySign(), QString());
        QVERIFY(service.GetOVDBLibSettings());
        QCOMPARE(service.MoneySign(), sign);
    }

    // --- import tab ---------------------------------------------------------------------------

    void offersDailyLogsOfPastDaysOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("offered");
        QTest::newRow("a past day") << "12-12-2026.txt" << true;
        // kToday is 14 Dec 2026; the import in listsTheFolderByView is stamped "14/12/2026
        // 11:30:00" with the clock set to kToday. Today's file is therefore refused.
        QTest::newRow("today is still being written") << "14-12-2026.txt" << false;
        // Dots are accepted as date separators, and the 13th is before kToday.
        QTest::newRow("yesterday, in dots") << "13.12.2026.txt" << true;
        QTest::newRow("no date") << "notes.txt" << false;
        // 31 February is not a calendar day, so the name is refused even though its shape fits.
        QTest::newRow("no day of the calendar") << "31-02-2026.txt" << false;
        // Only a name ending in .txt counts; a trailing .bak refuses it.
        QTest::newRow("a backup of a log is no log") << "12-12-2026.txt.bak" << false;
        QTest::newRow("only the extension") << ".txt" << false;
        // Blanks around the date inside the name are tolerated.
        QTest::newRow("blanks around the date") << " 12-12-2026 .txt" << true;
    }
    void offersDailyLogsOfPastDaysOnly()
    {
        QFETCH(QString, name);
        QFETCH(bool, offered);
        testsupport::TestEnvironment env;
        // Even at 23:59 today's log is refused, so the cut is by calendar day, not by hours
        // elapsed.
        env.clock.set(QDateTime(kToday, QTime(23, 59, 0)));
        QCOMPARE(LogImportTab::mbIsOVLogFile(name), offered);
    }

    void listsTheFolderByView_data()
    {
        QTest::addColumn<int>("view");
        QTest::addColumn<QStringList>("listed");
        // Day one (10 Dec) was imported and shows Done; the empty notes.txt never appears in
        // either view.
        QTest::newRow("all: imported and not")
            << int(LogImportTab::ShowAll)
            << QStringList { "10-12-2026.txt|Done", "11-12-2026.txt|Ready", "12-12-2026.txt|Ready" };
        QTest::newRow("not imported only")
            << int(LogImportTab::ShowNotImported) << QStringList { "11-12-2026.txt|Ready", "12-12-2026.txt|Ready" };
    }
    void listsTheFolderByView()
    {
        QFETCH(int, view);
        QFETCH(QStringList, listed);
        Hall hall;
        hall.writeWeek();
        // An empty file without a date in its name is placed among the logs so the listing must
        // skip it.
        QFile notes(hall.console.mainFile(QStringLiteral("notes.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        clsRPTMain service;
        // The clock is set before the import so the imported item's date reads "14/12/2026
        // 11:30:00".
        hall.env.clock.set(QDateTime(kToday, QTime(11, 30, 0)));
        QVERIFY(service.OVLogImport()->ProcessLogFile(hall.logPath(kDay1)));

        LogImportTab tab(service);
        // Folder and view must be set before mPopulateLogFilesList, which reads both.
        tab.setLogFolder(hall.console.logFolder);
        tab.setViewOption(LogImportTab::View(view));
        tab.mPopulateLogFilesList();
        QStringList shown;
        for (const auto &item : tab.LogFiles()) {
            shown << item->FileName() + (item->IsImported() ? "|Done" : "|Ready");
            // The first ten characters of each file name are read as a date and must give back
            // that day's log path.
            QCOMPARE(item->FullPath(), hall.logPath(vbrt::CDate(item->FileName().left(10)).date()));
            // Only imported items carry an import time; the others give an empty string.
            QCOMPARE(item->ImportedDate(), item->IsImported() ? QStringLiteral("14/12/2026 11:30:00") : QString());
        }
        QCOMPARE(shown, listed);
    }

    // Which files of a run are imported, which are deleted, and every box on the way.
    void importRun_data()
    {
        QTest::addColumn<QString>("before"); // imported before the run
        // "main:<day>", "copy:<day>" (copies have comment lines) or "gone:<day>" (a main log that goes
        // after the list is filled)
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("deleteAfter");
        // Message box answers, consumed in order by every question the run asks.
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("boxes");
        // Counts how many times the run hands uncategorised lines to the callback.
        QTest::addColumn<int>("badLinesShown");
        QTest::addColumn<QStringList>("deleted"); // not there after the run
        // Count of imported dates after the run, including any imported before it.
        QTest::addColumn<int>("imported");

        const QString done = QStringLiteral("OV Reports|Import of the log file(s) completed.");
        const QString bad = QStringLiteral(
            "Uncategorised lines.|Some lines from a log file have not ben imported.\r\nDo you wnat to see them?");
        // For example, deleteQuestion("10") gives the question naming '10-12-2026.txt'.
        const auto deleteQuestion = [](const char *day) {
            return QStringLiteral("Confirmation|Do you want to delete '%1-12-2026.txt' log file?").arg(day);
        };

        // Three clean logs: only the completion box, nothing deleted, three dates.
        QTest::newRow("three clean logs") << "" << QStringList { "main:10", "main:11", "main:12" } << false
                                          << QList<int> {} << QStringList { done } << 0 << QStringList {} << 3;
        // An empty choice still reaches the completion box, even with deletion on.
        QTest::newRow("nothing chosen still completes")
            << "" << QStringList {} << true << QList<int> {} << QStringList { done } << 0 << QStringList {} << 0;
        // With deletion on, clean logs are removed without any question.
        QTest::newRow("clean logs are deleted without a question")
            << "" << QStringList { "main:10", "main:11" } << true << QList<int> {} << QStringList { done } << 0
            << QStringList { "main:10", "main:11" } << 2;
        // The copy has comment lines. Yes to seeing them calls the callback once, then the
        // deletion question is asked, and Yes deletes it.
        QTest::newRow("lines left out: shown on Yes, deletion asked")
            << "" << QStringList { "copy:10" } << true << QList<int> { vb::ResultYes, vb::ResultYes }
            << QStringList { bad, deleteQuestion("10"), done } << 1 << QStringList { "copy:10" } << 1;
        // No to seeing the lines, and with deletion off there is no question about the file.
        QTest::newRow("lines left out, not deleting: nothing asked about files")
            << "" << QStringList { "copy:10" } << false << QList<int> { vb::ResultNo } << QStringList { bad, done } << 0
            << QStringList {} << 1;
        // The four answers run as No to day 10's lines, No to deleting it, No to day 11's lines,
        // Yes to deleting it. Only copy:11 is gone afterwards, and the callback never ran.
        QTest::newRow("once lines were left out, every later deletion is asked")
            << "" << QStringList { "copy:10", "copy:11" } << true
            << QList<int> { vb::ResultNo, vb::ResultNo, vb::ResultNo, vb::ResultYes }
            << QStringList { bad, deleteQuestion("10"), bad, deleteQuestion("11"), done } << 0
            << QStringList { "copy:11" } << 2;
        // Day 13's copy has no comment line, so no lines question is asked for it, but its
        // deletion is still asked. Answers: No to lines, Yes to delete day 10, No to delete day
        // 13.
        QTest::newRow("a clean log after one with lines left out is asked for too")
            << "" << QStringList { "copy:10", "copy:13" } << true
            << QList<int> { vb::ResultNo, vb::ResultYes, vb::ResultNo }
            << QStringList { bad, deleteQuestion("10"), deleteQuestion("13"), done } << 0 << QStringList { "copy:10" }
            << 2;
        // Day 11 was imported before the run. No skips it, so it is not deleted, while days 10 and
        // 12 are imported and deleted; three dates in all.
        QTest::newRow("a re-import declined skips that file, the others are imported and deleted")
            << "main:11" << QStringList { "main:10", "main:11", "main:12" } << true << QList<int> { vb::ResultNo }
            << QStringList { "OV Log Process|Records are already imported.\r\nDo you wish to update?", done } << 0
            << QStringList { "main:10", "main:12" } << 3;
        // Day 11 vanishes after listing. Its error stops the run before day 12 and before the
        // completion box; only day 10 is imported. gone:11 counts as deleted simply because it is
        // missing.
        QTest::newRow("a failing file stops the run, no completion")
            << "" << QStringList { "main:10", "gone:11", "main:12" } << false << QList<int> {}
            << QStringList { "OV Reports|Error importing log file <gone:11>" } << 0 << QStringList { "gone:11" } << 1;
    }
    void importRun()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, chosen);
        QFETCH(bool, deleteAfter);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, boxes);
        QFETCH(int, badLinesShown);
        QFETCH(QStringList, deleted);
        QFETCH(int, imported);
        Hall hall;
        hall.writeWeek();
        // The copy of the day before stands beside the main logs (another folder would do too).
        const auto pathOf = [&](const QString &code) {
            // The day comes from after the colon; month and year are fixed at December 2026.
            const QDate day(2026, 12, code.section(QLatin1Char(':'), 1).toInt());
            // Only "copy" codes use the copy folder; "main" and "gone" both use the main log
            // folder.
            return code.startsWith(QLatin1String("copy")) ? hall.copyPath(day) : hall.logPath(day);
        };
        // A log in the copy folder that holds no comment line.
        logfixture::writeLog(hall.copyPath(QDate(2026, 12, 13)),
            { logfixture::date(QDateTime(QDate(2026, 12, 13), QTime(9, 0, 0))),
                logfixture::text(QStringLiteral("PC 1, 09:10,10:10,1:00|,,|Standard:£2, £2,")),
                logfixture::text(QStringLiteral("End Total 2")) });
        clsRPTMain service;
        if (!before.isEmpty())
            QVERIFY(service.OVLogImport()->ProcessLogFile(pathOf(before)));
        // Answers are queued before the run. Boxes from the earlier import are cleared so only the
        // run's own boxes are compared.
        for (int answer : answers)
            hall.env.messageBox.expect(answer);
        hall.env.messageBox.calls.clear();

        LogImportTab tab(service);
        // The folder follows the first code. An empty list gives an empty value(0), which falls to
        // the main log folder.
        tab.setLogFolder(
            chosen.value(0).startsWith(QLatin1String("copy")) ? hall.console.copyFolder : hall.console.logFolder);
        // The list is filled before any "gone" file is removed, so the tab still holds an entry
        // for it.
        tab.mPopulateLogFilesList();
        for (const QString &code : chosen) {
            if (code.startsWith(QLatin1String("gone")))
                LogImportTab::mDeleteLogFile(pathOf(code));
        }
        QStringList names;
        for (const QString &code : chosen)
            names << QFileInfo(pathOf(code)).fileName();
        int shown = 0;
        // Every batch of lines handed over must contain "was started: ".
        tab.mImportLogFile(names, deleteAfter, [&](const QString &lines) {
            QVERIFY(lines.contains(QStringLiteral("was started: ")));
            ++shown;
        });

        // Each chosen file's path is replaced by its code in angle brackets, turning a failing day
        // 11's error into "<gone:11>".
        QStringList seen = ::boxes(hall.env.messageBox);
        for (const QString &code : chosen)
            seen.replaceInStrings(pathOf(code), '<' + code + '>');
        QCOMPARE(seen, boxes);
        QCOMPARE(shown, badLinesShown);
        // A file must be missing exactly when its code is listed as deleted.
        for (const QString &code : chosen)
            QCOMPARE(QFileInfo::exists(pathOf(code)), !deleted.contains(code));
        QCOMPARE(Hall::importedDates().size(), imported);
    }

    // --- reports tab --------------------------------------------------------------------------

    void sortListsOfTheReportTypes_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("sorts");
        const QStringList a { "Unspecified", "PC Number", "User Category", "Start time", "End time", "Time Spent",
            "Charge", "Total Paid", "Log Date" };
        const QStringList h { "Unspecified", "MemberID", "First Name", "Last Name", "Time Used" };
        // Options 0 to 8 map to types 3 to 11. Options 9 and 10 give types 1 and 2, and option 11
        // gives 12; for example, option 4, Goods Summary, is type 7 with only "Unspecified" to
        // sort by.
        QTest::newRow("Customers Sessions") << 0 << 3 << a;
        QTest::newRow("PC Summary") << 1 << 4
                                    << QStringList { "Unspecified", "PC Number", "Time Spent", "Charge", "Total Paid",
                                           "Productivity" };
        QTest::newRow("Customers Summary")
            << 2 << 5
            << QStringList { "Unspecified", "User Category", "Time Spent", "Charge", "Total Paid", "Productivity" };
        QTest::newRow("Staff Sign On/Off")
            << 3 << 6 << QStringList { "Unspecified", "Time Signed", "Sign On", "Sign Off", "Log Date" };
        QTest::newRow("Goods Summary") << 4 << 7 << QStringList { "Unspecified" };
        QTest::newRow("Income History") << 5 << 8
                                        << QStringList { "Unspecified", "Total Paid", "Log Date", "Time Spent" };
        QTest::newRow("Members Sessions")
            << 6 << 9 << QStringList { "Unspecified", "MemberID", "Time Spent", "Charge", "Total Paid", "Log Date" };
        QTest::newRow("Valid Memberships") << 7 << 10 << h;
        QTest::newRow("Expired Memberships") << 8 << 11 << h;
        // These two types have no sort list at all, not even "Unspecified".
        QTest::newRow("Billing Options") << 9 << 1 << QStringList {};
        QTest::newRow("Warden connections") << 10 << 2 << QStringList {};
        QTest::newRow("Members Statements") << 11 << 12 << h;
        // No option chosen, -1, maps to type 0, which shares list A with Customers Sessions.
        QTest::newRow("none chosen is type 0, with list A") << -1 << 0 << a;
    }
    void sortListsOfTheReportTypes()
    {
        QFETCH(int, option);
        QFETCH(int, type);
        QFETCH(QStringList, sorts);
        QCOMPARE(ReportsTab::mGetReportType(option), type);
        QCOMPARE(ReportsTab::SortList(type), sorts);
    }

    void sortOrderOfACaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("sort");
        // The sort number of a caption, taken from the shown cases; unmatched captions give 0, the
        // same as "Unspecified".
        QTest::newRow("Unspecified") << "Unspecified" << 0;
        QTest::newRow("PC Number") << "PC Number" << 1;
        QTest::newRow("Log Date") << "Log Date" << 8;
        QTest::newRow("Time Signed") << "Time Signed" << 9;
        QTest::newRow("Productivity") << "Productivity" << 12;
        QTest::newRow("MemberID") << "MemberID" << 13;
        QTest::newRow("Time Used") << "Time Used" << 16;
        // The match is case-sensitive: "start time" does not find "Start time".
        QTest::newRow("letters must match") << "start time" << 0;
        QTest::newRow("empty") << "" << 0;
    }
    void sortOrderOfACaption()
    {
        QFETCH(QString, caption);
        QFETCH(int, sort);
        QCOMPARE(ReportsTab::mGetSortType(caption), sort);
    }

    // The dates reach the report as dates: both end days whole, nothing else.
    void reportCoversTheChosenDays_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("pcs");
        QTest::addColumn<QStringList>("boxes");
        // Sorted by Log Date, five rows: 10 Dec gives PC 1 and PC 2, 11 Dec gives PC 3 and PC 4,
        // and 12 Dec gives PC 2. This matches the five sessions counted in deletingADate.
        QTest::newRow("all three days") << "10/Dec/2026"
                                        << "12/Dec/2026" << QStringList { "PC 1", "PC 2", "PC 3", "PC 4", "PC 2" }
                                        << QStringList {};
        QTest::newRow("one day, from its first second to its last")
            << "11/Dec/2026"
            << "11/Dec/2026" << QStringList { "PC 3", "PC 4" } << QStringList {};
        // Dots in the dates are read as slashes, giving day 12's single session.
        QTest::newRow("dots read as slashes") << "12.Dec.2026"
                                              << "12.Dec.2026" << QStringList { "PC 2" } << QStringList {};
        // A reversed range selects nothing, and the reports side shows the "No records found."
        // box.
        QTest::newRow("To before From: nothing, and the report says so")
            << "12/Dec/2026"
            << "10/Dec/2026" << QStringList {} << QStringList { "OV Reports Factory|No records found." };
        // A text that is no date reaches the tab's error handler, whose box carries an error
        // number, the procedure name and the message.
        QTest::newRow("a text that is no date")
            << "12/Dec/2026"
            << "someday" << QStringList {}
            << QStringList { "OV Reports|13\r\n01/frmOVReports:cmdOVReportView_Click\r\nType mismatch" };
    }
    void reportCoversTheChosenDays()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, pcs);
        QFETCH(QStringList, boxes);
        Hall hall;
        hall.writeWeek();
        sessionsfixture::RecordingViewer viewer;
        clsRPTMain service(showingOn(viewer));
        // All three days are imported, then the import boxes are cleared so only the report's
        // boxes are compared.
        for (const QDate &day : { kDay1, kDay2, kDay3 })
            QVERIFY(service.OVLogImport()->ProcessLogFile(hall.logPath(day)));
        hall.env.messageBox.calls.clear();

        ReportsTab tab(service);
        tab.mViewReport(from, to, ovrptfct::enuRPT_UserSessions, QStringLiteral("Log Date"));
        QCOMPARE(::boxes(hall.env.messageBox), boxes);
        QStringList shown;
        if (!viewer.shown.isEmpty()) {
            for (const QStringList &row : sessionsfixture::detailRows(viewer.shown.last()))
                shown << row.at(1);
        }
        QCOMPARE(shown, pcs);
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    // --- maintenance tab ----------------------------------------------------------------------

    void deletingADate_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QStringList>("left");
        const QStringList all { "10/Dec/2026", "11/Dec/2026", "12/Dec/2026" };
        // Removing an imported date reports it in an Information box.
        QTest::newRow("an imported date: every row of it goes")
            << "11/Dec/2026" << true
            << QStringList { "OV Reports|Information for Log Date:11/Dec/2026 was removed from database." }
            << QStringList { "10/Dec/2026", "12/Dec/2026" };
        // An empty choice returns false and shows no box.
        QTest::newRow("nothing chosen: nothing happens") << "" << false << QStringList {} << all;
        // The log import reports its own failure; the tab adds nothing and keeps its list.
        QTest::newRow("a date not imported")
            << "13/Dec/2026" << false
            << QStringList { "OV Log Process|5\r\n02/clsLogAnalysis:DeleteLogDate\r\nInvalid procedure call or "
                             "argument" }
            << all;
    }
    void deletingADate()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, removed);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, left);
        Hall hall;
        hall.writeWeek();
        clsRPTMain service;
        for (const QDate &day : { kDay1, kDay2, kDay3 })
            QVERIFY(service.OVLogImport()->ProcessLogFile(hall.logPath(day)));
        MaintenanceTab tab(service);
        // Argument 2 lists the three imported dates; argument 1 yields nothing in this setup.
        QCOMPARE(tab.mPopulateHistoryCombos(2), (QStringList { "10/Dec/2026", "11/Dec/2026", "12/Dec/2026" }));
        QCOMPARE(tab.mPopulateHistoryCombos(1), QStringList {});

        QCOMPARE(tab.mbDeleteLogDate(chosen), removed);
        QCOMPARE(::boxes(hall.env.messageBox), boxes);
        if (removed)
            QCOMPARE(hall.env.messageBox.last().icon(), vb::Information);
        QCOMPARE(tab.mPopulateHistoryCombos(2), left);
        // Removing 11 Dec drops kDay2's two sessions (5 becomes 3) and one shift (3 becomes 2);
        // any other row leaves all counts unchanged.
        QCOMPARE(Hall::sessionsOf(kDay2), removed ? 0 : 2);
        QCOMPARE(logfixture::count(Hall::reportsDatabase(), QStringLiteral("Session")), removed ? 3 : 5);
        QCOMPARE(logfixture::count(Hall::reportsDatabase(), QStringLiteral("Shift")), removed ? 2 : 3);
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    void browsingPicksTheFolderOfTheFileChosen_data()
    {
        QTest::addColumn<QString>("chosen"); // "" cancel
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("connected");
        // The chosen file need not exist. Only its folder is used, and the ovrpt.mdb there is
        // connected.
        QTest::newRow("a database of another name") << "other/copy of reports.mdb"
                                                    << "other/ovrpt.mdb" << true;
        QTest::newRow("the reports database itself") << "other/ovrpt.mdb"
                                                     << "other/ovrpt.mdb" << true;
        // Cancelling keeps the default database and returns false.
        QTest::newRow("cancelled") << ""
                                   << "<default>" << false;
        // The folder has no ovrpt.mdb, so the connection in use stays and false is returned.
        QTest::newRow("a folder without the database keeps the one in use") << "elsewhere/notes.txt"
                                                                            << "<default>" << false;
    }
    void browsingPicksTheFolderOfTheFileChosen()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, location);
        QFETCH(bool, connected);
        Hall hall;
        QDir().mkpath(hall.env.path(QStringLiteral("other")));
        QDir().mkpath(hall.env.path(QStringLiteral("elsewhere")));
        // Only "other" receives a reports database; "elsewhere" stays without one.
        ovlogimp::CreateNewReportsDatabase(hall.env.path(QStringLiteral("other/ovrpt.mdb")));
        clsRPTMain service;
        // An empty string stands for the user cancelling the dialog.
        hall.env.fileDialog.expect(chosen.isEmpty() ? QString() : hall.env.path(chosen));
        // The sign-on says why a database does not open.
        hall.env.messageBox.answerAllWith(vb::ResultOK);

        MaintenanceTab tab(service);
        // Passed by reference; the browse writes the resulting location back into it.
        QString shown = service.DBPath();
        QCOMPARE(tab.mbBrowseDatabase(shown), connected);
        const QString expected
            = location == QLatin1String("<default>") ? clsRPTMain::DefaultDBPath() : hall.env.path(location);
        QCOMPARE(shown, expected);
        QCOMPARE(service.DBPath(), expected);
        const auto &request = hall.env.fileDialog.requests.last();
        QCOMPARE(request.title, QStringLiteral("Select ovrpt.mdb file"));
        QCOMPARE(request.filter, QStringLiteral("Report database (*.mdb)|*.mdb"));
        // The dialog opens in the default database's folder, whichever row runs.
        QCOMPARE(request.initialDir, QFileInfo(clsRPTMain::DefaultDBPath()).absolutePath());
        // A connection is up in every row, so a failed browse leaves the previous connection open.
        QVERIFY(service.DBConnection()->IsConnected());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestReportsService)
#include "tst_ovreports_service.moc"
