/*
 * Tests the console's start and end as run by Sub_Main and QuitProgram on the Console fixture. The
 * fixture records window, dialog and process steps as event text, counts the windows made and the
 * exit code, and fakes the clock and message boxes. A normal start creates one window and writes
 * the day's log in the program folder, with an optional copy in another folder. A broken or locked
 * database, a bad station count, a failed window set-up or a second copy each end the start, with
 * a failure code where the tests check for one. The exit tests cover the staff-still-on and
 * end-of-shift questions, forced sign-off, the closing hook's place in the end sequence, Refresh,
 * and locks left by a killed copy.
 */
#include "StartupFixture.h"

#include "ovdblib/MainDatabase.h"
#include "ovlogon/clsLogonMain.h"
#include "patronstore/MembersDatabase.h"
#include "platform/db/Connection.h"
#include "platform/InstanceLock.h"
#include "platform/db/Recordset.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

using namespace startuptest;

namespace {

// The title every start-up and exit box must carry.
const QString kTitle = QStringLiteral("Orvane Pro");
// The application key the console's settings are saved under. Tests write to it before Sub_Main so
// the start-up reads their values.
const QString kSettingsApp = QStringLiteral("Quenlaris\\Orvane\\P");

// Reads one StringData text by its StringID straight from the database file. It returns an empty
// string when no row has that ID.
QString stringData(const QString &dbPath, int id)
{
    db::Connection connection;
    connection.Open(dbPath);
    db::Recordset rs = connection.query(QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=?"), { id });
    return rs.Eof() ? QString() : rs.Fields(0).Value().toString();
}

// Collects the text of every message box shown, in the order shown, for comparing or searching.
QStringList boxTexts(const testsupport::FakeMessageBox &box)
{
    QStringList texts;
    for (const auto &call : box.calls)
        texts << call.text;
    return texts;
}

// A file that cannot be opened reads as empty bytes, so a missing file compares equal to an empty
// one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts appear in this order, whatever else comes between them.
bool inOrder(const QStringList &texts, const QStringList &wanted)
{
    // Walks the texts once and advances through wanted each time a text starts with the next
    // wanted entry. For texts {"A1", "x", "B2"} and wanted {"A", "B"}, at reaches 2 and the result
    // is true. Each text can satisfy at most one wanted entry.
    int at = 0;
    for (const QString &text : texts) {
        if (at < wanted.size() && text.startsWith(wanted.at(at)))
            ++at;
    }
    return at == wanted.size();
}

} // namespace

class tst_ovpro_startup : public QObject
{
    Q_OBJECT

private slots:
    void freshFolderStartsInOrder()
    {
        Console hall;
        QVERIFY(hall.installed);
        // The fixture installs the main and members databases into the library folder before any
        // start.
        const QString mainDb = platform::joinPath(hall.env.dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        QVERIFY(QFile::exists(mainDb));
        QVERIFY(QFile::exists(
            platform::joinPath(hall.env.dllFolder(), QLatin1String(patronstore::MembersDatabaseFileName))));

        hall.start().Sub_Main();

        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QCOMPARE(hall.windowsMade, 1);
        // The full start order: splash and its five progress steps, caption, window Initialise and
        // Show, menu load, closing of the splash, and only then the sign-off check and AutoCheck.
        QCOMPARE(hall.events.list,
            (QStringList { "splash", "progress 20", "progress 40", "progress 60", "progress 80", "progress 100",
                "caption Orvane Pro 3.8.4", "Initialise", "Show", "LoadGoMenu", "splash closed", "CheckSignOff",
                "AutoCheck" }));
        QVERIFY(!hall.start().Ended());
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);

        // The staff accounts are loaded; the administrator of a new hall has no password yet,
        // which is what puts the first logon into change-password mode.
        const auto logon = hall.start().LogonMain();
        QVERIFY(logon);
        QVERIFY(logon->Logons());
        QVERIFY(logon->Logons()->count() >= 1);
        // The first account's password is empty in a new hall.
        QVERIFY(logon->Logons()->item(1)->Password().isEmpty());

        // The day's log starts with the date line of this start.
        const QStringList lines = fileLines(hall.dailyLog());
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines.first().startsWith(QLatin1Char('#')));
        // The day's log is named from the clock's date in day-month-year order.
        QCOMPARE(hall.start().StartUpLogFileName(), QStringLiteral("14-12-2026.txt"));
    }

    // StringID 1 holds the log folder. A start rewrites it to the program folder, whatever it
    // held, and nothing is written to the folder it named before.
    void theLogFolderIsAlwaysTheProgramFolder()
    {
        Console hall;
        const QString mainDb = platform::joinPath(hall.env.dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        const QString elsewhere = hall.env.path(QStringLiteral("elsewhere"));
        QDir().mkpath(elsewhere);
        {
            db::Connection connection;
            connection.Open(mainDb);
            connection.Execute(QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=1"), { elsewhere });
        }
        hall.start().Sub_Main();
        QCOMPARE(stringData(mainDb, 1), hall.env.programFolder());
        QVERIFY(QFile::exists(hall.dailyLog()));
        QVERIFY(QDir(elsewhere).isEmpty());
    }

    // StringID 2 names the copy folder and StringID 3 turns the copy on ("1") or off ("0").
    // copyLines -1 stands for "no copy file".
    void dayFileInTheCopyFolder_data()
    {
        QTest::addColumn<QString>("copyOn");
        QTest::addColumn<int>("copyLines");
        QTest::newRow("copy on") << QStringLiteral("1") << 1;
        QTest::newRow("copy off") << QStringLiteral("0") << -1;
    }
    void dayFileInTheCopyFolder()
    {
        QFETCH(QString, copyOn);
        QFETCH(int, copyLines);
        Console hall;
        const QString mainDb = platform::joinPath(hall.env.dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        const QString copyFolder = hall.env.path(QStringLiteral("copy"));
        QDir().mkpath(copyFolder);
        {
            db::Connection connection;
            connection.Open(mainDb);
            connection.Execute(QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=2"), { copyFolder });
            connection.Execute(QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=3"), { copyOn });
        }
        hall.start().Sub_Main();
        const QString copy = platform::joinPath(copyFolder, QStringLiteral("14-12-2026.txt"));
        QCOMPARE(QFile::exists(copy), copyLines >= 0);
        if (copyLines >= 0) {
            QCOMPARE(fileLines(copy).size(), copyLines);
            QVERIFY(fileLines(copy).first().startsWith(QLatin1Char('#')));
        }
        // The main day's log gets its single date line whether or not a copy is made.
        QCOMPARE(fileLines(hall.dailyLog()).size(), 1);
    }

    void brokenDatabaseEndsInOrder_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("file missing") << QByteArray();
        // Twenty bytes of plain text, exactly the length of the literal, so the file exists but
        // cannot open as a database.
        QTest::newRow("not a database") << QByteArray("this is no database\n", 20);
    }
    void brokenDatabaseEndsInOrder()
    {
        QFETCH(QByteArray, content);
        Console hall;
        // The data service falls back to the library's own file, so that one is broken too.
        const QString path = platform::joinPath(hall.env.dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        QVERIFY(QFile::remove(path));
        // An empty content leaves the file removed, which covers the "file missing" row.
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        // Lets every error box be answered, so the start can run on to its orderly end.
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);

        hall.start().Sub_Main();

        const QStringList texts = boxTexts(hall.env.messageBox);
        // The three errors must appear in this order, though other boxes may come between them.
        // The third one names the failure as fatal.
        QVERIFY2(
            inOrder(texts,
                { QStringLiteral("Error gettting logon accounts.\r\nCannot connect to the database at: \r\n") + path
                        + QStringLiteral("\r\nFile is missing or invalid."),
                    QStringLiteral("Error connecting to the database."), QStringLiteral("Fatal Error. Quitting") }),
            qPrintable(texts.join(QStringLiteral(" | "))));
        // The search cannot miss, because inOrder has already found "Fatal Error. Quitting" among
        // the texts.
        const auto fatal = std::find_if(hall.env.messageBox.calls.cbegin(), hall.env.messageBox.calls.cend(),
            [](const auto &c) { return c.text == QStringLiteral("Fatal Error. Quitting"); });
        QCOMPARE(fatal->style, platform::vb::Critical | platform::vb::HelpButton);
        QCOMPARE(fatal->title, kTitle);

        // The window was made but never set up; the orderly exit ran to its end.
        QVERIFY(!hall.events.list.contains(QStringLiteral("Initialise")));
        QVERIFY(!hall.events.list.contains(QStringLiteral("LoadGoMenu")));
        // The window is unloaded before the other forms are closed.
        QVERIFY(hall.events.indexOf(QStringLiteral("Unload")) < hall.events.indexOf(QStringLiteral("other forms")));
        QCOMPARE(hall.events.list.constLast(), QStringLiteral("end"));
        QVERIFY(hall.start().Ended());
        // After the end, the start holds neither its root nor its window.
        QVERIFY(!hall.start().Main());
        QVERIFY(!hall.start().OneWin());
    }

    // A station count in the main database that the console cannot run on (not a whole number in
    // digits, fewer than the 2 or more than the 999 stations a hall may have, more than 16 bits
    // hold: a count the General tab refuses) is reported once and the console ends at once with
    // a failure code. Nothing is written: the station records keep their addresses, the
    // database, the settings and the day's log stay as they were.
    void unusableStationCountEndsWithoutWriting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("not a number") << "abc";
        QTest::newRow("no stations") << "0";
        QTest::newRow("one station, which would drop stations 2 to 4") << "1";
        QTest::newRow("a negative count") << "-4";
        QTest::newRow("one more than 999") << "1000";
        QTest::newRow("beyond 16 bits") << "100000";
        QTest::newRow("the largest 16-bit number") << "32767";
        QTest::newRow("an exponent beyond every integer") << "1e300";
        QTest::newRow("a fraction, which would drop stations 3 and 4 as 2") << "2.5";
        QTest::newRow("a number then letters") << "3abc";
    }
    void unusableStationCountEndsWithoutWriting()
    {
        QFETCH(QString, stored);
        Console hall;
        const QString mainDb = platform::joinPath(hall.env.dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        // A hall of four stations, each with its guard's address, whose count was spoilt since.
        QList<QStringList> stations;
        for (int n = 1; n <= 4; ++n) {
            stations << QStringList { QStringLiteral("PC %1").arg(n), QStringLiteral("192.168.5.%1").arg(10 + n) };
            testsupport::dbpeek::exec(mainDb, QStringLiteral("INSERT INTO PCItems VALUES (?, ?, 'C:\\', ' ')"),
                { stations.last().at(0), stations.last().at(1) });
        }
        // StringID 9 holds the station count under test.
        testsupport::dbpeek::exec(
            mainDb, QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=9"), { stored });
        // Snapshots of the database and settings bytes, taken after the set-up writes, to show the
        // failed start changed neither.
        const QByteArray database = fileBytes(mainDb);
        const QByteArray settings = fileBytes(hall.env.settingsFile());
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);

        hall.start().Sub_Main();

        // Exactly one box: the report. The start raises no further error on its way out.
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        const auto &report = hall.env.messageBox.calls.first();
        // The report quotes the stored text as it is and states the accepted range "2 to 999".
        QVERIFY2(report.text.contains(QLatin1Char('"') + stored + QLatin1Char('"'))
                && report.text.contains(QStringLiteral("2 to 999")),
            qPrintable(report.text));
        QCOMPARE(report.icon(), platform::vb::Critical);
        QCOMPARE(report.title, kTitle);
        QVERIFY(hall.start().Ended());
        QVERIFY(hall.exitCode != 0);
        QVERIFY(!hall.events.list.contains(QStringLiteral("Initialise")));
        QCOMPARE(hall.events.list.constLast(), QStringLiteral("end"));

        QCOMPARE(
            testsupport::dbpeek::rows(mainDb, QStringLiteral("SELECT PC_ID, IPAddress FROM PCItems ORDER BY PC_ID")),
            stations);
        QVERIFY(fileBytes(mainDb) == database);
        QVERIFY(fileBytes(hall.env.settingsFile()) == settings);
        // The start ends before the day's log is created.
        QVERIFY(!QFile::exists(hall.dailyLog()));
    }

    // Another program holds the main database locked in the middle of a write: the console says
    // so once, in the words the members and reports programs use, and ends with a failure code
    // before it has written anything. Once that program has finished, the console starts.
    void aDatabaseInUseEndsTheStartWithOneBox()
    {
        Console hall;
        const testsupport::dbpeek::ShortLockWaits shortWaits;
        const QString mainDb = platform::joinPath(hall.env.dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        testsupport::dbpeek::OtherProgram other(mainDb);
        // Another connection holds a write lock on the main database file for the whole first
        // start.
        QVERIFY(other.lockForWriting());
        const QByteArray settings = fileBytes(hall.env.settingsFile());
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);

        hall.start().Sub_Main();

        // Joining all box texts and comparing them with one message proves there was exactly one
        // box.
        QCOMPARE(boxTexts(hall.env.messageBox).join(QLatin1String(" | ")),
            QStringLiteral("The database is in use by another program.\r\n"
                           "Please try again when that program has finished with it."));
        QCOMPARE(hall.env.messageBox.last().icon(), platform::vb::Exclamation);
        QVERIFY(hall.start().Ended());
        // The exit code is the named FailedStart value, not just any non-zero code.
        QCOMPARE(hall.exitCode, int(ovpro::modOV_Main::FailedStart));
        QVERIFY(!hall.events.list.contains(QStringLiteral("Initialise")));
        QCOMPARE(hall.events.list.constLast(), QStringLiteral("end"));
        QVERIFY(!QFile::exists(hall.dailyLog()));
        QVERIFY(fileBytes(hall.env.settingsFile()) == settings);

        // Once the lock is released and the fixture's start is dropped, a fresh Sub_Main runs
        // through.
        other.letGo();
        hall.dropStart();
        hall.start().Sub_Main();
        QVERIFY(!hall.start().Ended());
        // Still one box in all: the second start raised none.
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
    }

    // A stored setting of the wrong type is reported once per start, though the start-up reads
    // the settings after the data service did; it takes its default and the rest still load.
    void wrongTypedSettingIsReportedOnce_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("a console position that is no number") << "Position"
                                                              << "OV_FormLeft"
                                                              << "abc";
        QTest::newRow("a 16-bit setting out of range") << "Settings"
                                                       << "ConnectionMode"
                                                       << "40000";
        QTest::newRow("a print setting that is no truth value") << "OVPrint"
                                                                << "IsVertical"
                                                                << "maybe";
    }
    void wrongTypedSettingIsReportedOnce()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        Console hall;
        // Writes the wrong-typed value under the section and key of the current row.
        platform::SaveSetting(kSettingsApp, section, key, value);
        // A later key of the same load still loads.
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("Settings"), QStringLiteral("HideTotal"), QStringLiteral("True"));
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);

        hall.start().Sub_Main();

        const QStringList texts = boxTexts(hall.env.messageBox);
        // The key is named in exactly one box, and that box is the only one: the data service's
        // reading and the start-up's reading do not both report it.
        QCOMPARE(texts.filter(key).size(), 1);
        QCOMPARE(texts.size(), 1);
        QVERIFY(!hall.start().Ended());
        // HideTotal, saved as "True" after the bad key, is still loaded.
        QVERIFY(hall.start().Main()->OV_RegSettings()->OVRegItem()->HideTotal());
    }

    // The program's exit code tells a start that failed from an orderly exit.
    void exitCodeTellsAFailedStart_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("failed");
        QTest::newRow("Fatal Error. Quitting: the window could not be set up") << "window fails" << true;
        QTest::newRow("Fatal Error. Quitting: no main database") << "no database" << true;
        QTest::newRow("a second copy is refused") << "second copy" << true;
        QTest::newRow("the forced sign-on is cancelled: an orderly exit") << "sign-on cancelled" << false;
        QTest::newRow("exit from the running console") << "exit" << false;
    }
    void exitCodeTellsAFailedStart()
    {
        QFETCH(QString, how);
        QFETCH(bool, failed);
        Console hall;
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);
        // Only the "window fails" row makes the window's Initialise return false.
        hall.initialiseResult = how != QLatin1String("window fails");
        if (how == QLatin1String("no database"))
            QVERIFY(
                QFile::remove(platform::joinPath(hall.env.dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName))));
        if (how == QLatin1String("sign-on cancelled"))
            platform::SaveSetting(
                kSettingsApp, QStringLiteral("SignOnOff"), QStringLiteral("ForceSignOnOff"), QStringLiteral("True"));
        // The test itself takes the instance lock the console uses, in the same folder, so
        // Sub_Main finds a copy already running.
        std::unique_ptr<platform::InstanceLock> running;
        if (how == QLatin1String("second copy")) {
            running = std::make_unique<platform::InstanceLock>(QStringLiteral("ovpro"), hall.setup.instanceLockFolder);
            QVERIFY(running->tryLock());
        }

        hall.start().Sub_Main();
        // Only the "exit" row starts without ending, so QuitProgram ends it. With no staff on and
        // nothing sold, no question is asked.
        if (how == QLatin1String("exit")) {
            QVERIFY(!hall.start().Ended());
            hall.start().QuitProgram();
        }

        QVERIFY(hall.start().Ended());
        QCOMPARE(hall.exitCode != 0, failed);
        // The start's own ExitCode agrees with the code the fixture received.
        QCOMPARE(hall.start().ExitCode(), hall.exitCode);
    }

    void windowThatFailsToInitialiseEndsTheConsole()
    {
        Console hall;
        hall.initialiseResult = false;
        // Exactly one OK answer is queued, for the single fatal box.
        hall.env.messageBox.expect(platform::vb::ResultOK);
        hall.start().Sub_Main();
        QCOMPARE(boxTexts(hall.env.messageBox), QStringList { "Fatal Error. Quitting" });
        QVERIFY(!hall.events.list.contains(QStringLiteral("Show")));
        QVERIFY(hall.start().Ended());
        // Even the failed start closes the day's log with its "End Total" line.
        QVERIFY(fileLines(hall.dailyLog()).constLast().startsWith(QStringLiteral("\"End Total ")));
    }

    void cancelledForcedSignOnEndsWithTheTotal()
    {
        Console hall;
        platform::SaveSetting(
            kSettingsApp, QStringLiteral("SignOnOff"), QStringLiteral("ForceSignOnOff"), QStringLiteral("True"));
        // ForceSignOnOff is on and the sign dialog gets no OK, so the forced sign-on fails.
        hall.start().Sub_Main();
        QVERIFY(hall.events.list.contains(QStringLiteral("sign dialog 2")));
        // The start ends before the sign-off check and AutoCheck.
        QVERIFY(!hall.events.list.contains(QStringLiteral("CheckSignOff")));
        QVERIFY(!hall.events.list.contains(QStringLiteral("AutoCheck")));
        QVERIFY(hall.start().Ended());
        // Nothing was taken, so the End Total carries the running total's empty text.
        QCOMPARE(fileLines(hall.dailyLog()).constLast(), QStringLiteral("\"End Total \""));
    }

    // Each row sets who is signed on and whether a session was sold, the answers queued for the
    // boxes, the questions expected, and whether the console ends and makes the end-of-shift
    // report.
    void exitQuestions_data()
    {
        QTest::addColumn<QString>("staff");
        QTest::addColumn<bool>("sessions");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("report");

        const QString staffQ
            = QStringLiteral("Some members of staff are still signed on.\r\nAre you sure you want to exit?");
        const QString eosQ = QStringLiteral("Would you like to create End Of Shift report?");
        QTest::newRow("nobody on, nothing sold: no question")
            << QString() << false << QList<int> {} << QStringList {} << true << false;
        // Answering No to the staff question keeps the console running, and the end-of-shift
        // question is never asked.
        QTest::newRow("staff on, No: the console keeps running")
            << "Ann" << true << QList<int> { platform::vb::ResultNo } << QStringList { staffQ } << false << false;
        QTest::newRow("staff on, Yes; sessions, No: no report")
            << "Ann" << true << QList<int> { platform::vb::ResultYes, platform::vb::ResultNo }
            << QStringList { staffQ, eosQ } << true << false;
        // With nobody on and sessions sold, Yes to the report brings a second box saying where it
        // was created, which is answered OK.
        QTest::newRow("nobody on; sessions, Yes: report")
            << QString() << true << QList<int> { platform::vb::ResultYes, platform::vb::ResultOK }
            << QStringList { eosQ, QStringLiteral("End of Shift report created in: ") } << true << true;
    }
    void exitQuestions()
    {
        QFETCH(QString, staff);
        QFETCH(bool, sessions);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, questions);
        QFETCH(bool, ended);
        QFETCH(bool, report);

        Console hall;
        hall.start().Sub_Main();
        auto *root = hall.start().Main();
        root->OV_RegSettings()->OVRegItem()->setSignOnStaff(staff);
        if (sessions) {
            // Adds one session line to the logs through AppendData, and the running total is set
            // to match.
            ovpro::AppendData(*root, QStringLiteral("PC 1, 10:00,10:30,0:30||Example1:\u00a32.5, \u00a32.5,"), 0);
            root->setTotal(QStringLiteral("2.5"));
        }
        // Answers are queued in the order the boxes will appear.
        for (int answer : answers)
            hall.env.messageBox.expect(answer);
        const int linesBefore = fileLines(hall.dailyLog()).size();
        // Clearing the events leaves only what QuitProgram does, for the report and Unload checks.
        hall.events.list.clear();

        hall.start().QuitProgram();

        QStringList asked = boxTexts(hall.env.messageBox);
        QCOMPARE(asked.size(), questions.size());
        for (int i = 0; i < questions.size(); ++i)
            QVERIFY2(asked.at(i).startsWith(questions.at(i)), qPrintable(asked.at(i)));
        for (const auto &call : hall.env.messageBox.calls)
            QCOMPARE(call.title, kTitle);
        QCOMPARE(hall.start().Ended(), ended);
        // The report event appears only when the end-of-shift report was made.
        QCOMPARE(hall.events.list.contains(QStringLiteral("report sft.tmp 1 -1")), report);
        const QStringList lines = fileLines(hall.dailyLog());
        if (ended) {
            // The day's takings are its session lines; a run that took nothing closes with the
            // running total's text as it stands.
            QCOMPARE(
                lines.constLast(), sessions ? QStringLiteral("\"End Total 2.5\"") : QStringLiteral("\"End Total \""));
        } else {
            // A refused exit writes nothing more to the day's log, and the window stays loaded.
            QCOMPARE(lines.size(), linesBefore);
            QVERIFY(hall.start().OneWin());
            QVERIFY(!hall.events.list.contains(QStringLiteral("Unload")));
        }
    }

    void forcedSignOffUntilNobodyIsLeft()
    {
        Console hall;
        hall.start().Sub_Main();
        auto *root = hall.start().Main();
        const auto settings = root->OV_RegSettings()->OVRegItem();
        settings->setForceSignOnOff(true);
        settings->setSignOnStaff(QStringLiteral("Ann,Bob"));
        ovpro::AppendData(*root, QStringLiteral("PC 2, 10:00,10:15,0:15||Example1:\u00a31, \u00a31,"), 0);
        // The first showing is cancelled: it comes back until both have signed off.
        hall.signOnOff->cancel();
        // The second and third showings each sign off one member, which empties the list.
        hall.signOnOff->ok(QStringLiteral("Ann"));
        hall.signOnOff->ok(QStringLiteral("Bob"));
        hall.env.messageBox.expect(platform::vb::ResultOK);
        hall.events.list.clear();

        hall.start().QuitProgram();

        // The sign-off dialog was shown three times: one cancel and two OKs.
        QCOMPARE(hall.events.list.count(QStringLiteral("sign dialog 3")), 3);
        QVERIFY(hall.events.list.contains(QStringLiteral("report sft.tmp 1 -1")));
        QCOMPARE(boxTexts(hall.env.messageBox).size(), 1); // only the report's own message, no question
        QVERIFY(hall.start().Ended());
    }

    void endHookRunsAfterTheFormsWhileTheRootLives()
    {
        Console hall;
        // Records every process run with a suffix telling whether the start still held its root
        // and its window at that moment.
        RecordingRunner runner(hall.events, [&] {
            return QString::fromLatin1(hall.start().Main() ? " (root held)" : " (root gone)")
                + QString::fromLatin1(hall.start().OneWin() ? " (window held)" : " (window gone)");
        });
        // Installs the runner as the process service, so a hook's run is recorded, not launched.
        platform::install(platform::Services { .processes = &runner });
        hall.start().Sub_Main();
        QVERIFY(hall.start().Main()->Hooks()->CreateHookItem(QStringLiteral("2,/opt/hooks/closing,0")));
        hall.events.list.clear();

        hall.start().QuitProgram();

        // The closing hook runs after the window and the other forms are unloaded, while the root
        // is still held, and before the end.
        QCOMPARE(hall.events.list,
            (QStringList { "Unload", "other forms", "run /opt/hooks/closing (root held) (window gone)", "end" }));
        // The root is released once the end has run.
        QVERIFY(!hall.start().Main());
    }

    void refreshStartsAgainWithoutTheUpdateCheck()
    {
        Console hall;
        hall.start().Sub_Main();
        const auto logon = hall.start().LogonMain();
        // Re_Initialise takes the console down and starts it again.
        hall.start().Re_Initialise();

        QCOMPARE(hall.windowsMade, 2);
        // Only the first start runs AutoCheck; the Refresh start skips it.
        QCOMPARE(hall.events.list.count(QStringLiteral("AutoCheck")), 1);
        QCOMPARE(hall.events.list.count(QStringLiteral("Show")), 2);
        // The first window is unloaded after the first start's AutoCheck, as part of the Refresh.
        QVERIFY(hall.events.indexOf(QStringLiteral("Unload")) > hall.events.indexOf(QStringLiteral("AutoCheck")));
        // The logon root survives the Refresh as the same object.
        QCOMPARE(hall.start().LogonMain(), logon);
        // The re-initialising flag is cleared once the Refresh has finished.
        QVERIFY(!hall.start().IsReInitialising());
        // Each start writes its date line.
        const QStringList lines = fileLines(hall.dailyLog());
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines.at(0).startsWith(QLatin1Char('#')) && lines.at(1).startsWith(QLatin1Char('#')));
    }

    void secondCopyIsRefused()
    {
        Console hall;
        hall.start().Sub_Main();
        QVERIFY(!hall.start().Ended());

        const QString otherFolder = hall.env.path(QStringLiteral("second"));
        QDir().mkpath(otherFolder);
        QProcess child;
        // The helper program is run in "start" mode with the running console's lock folder, its
        // own empty data folder and its own settings file path.
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ovpro_startup_child"),
            { QStringLiteral("start"), hall.setup.instanceLockFolder, otherFolder,
                hall.env.path(QStringLiteral("second.ini")) });
        QVERIFY(child.waitForFinished(20000));
        // The refused copy exits with code 3 and writes its refusal to standard error.
        QCOMPARE(child.exitCode(), 3);
        const QString said = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(said.contains(QStringLiteral("[Orvane Pro] You can only have one instance of the program running.")),
            qPrintable(said));
        // Nothing was written by the refused copy.
        QVERIFY(QDir(otherFolder).isEmpty());
        QVERIFY(!QFile::exists(hall.env.path(QStringLiteral("second.ini"))));
        // The running one is untouched.
        QVERIFY(hall.start().OneWin());
    }

    void aCrashedCopyDoesNotBlockTheNextStart()
    {
        Console hall;
        QProcess holder;
        holder.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ovpro_startup_child"),
            { QStringLiteral("hold"), hall.setup.instanceLockFolder });
        // The "hold" helper takes the instance lock and then prints "held", so the test waits for
        // that line before starting.
        QVERIFY(holder.waitForReadyRead(20000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

        hall.env.messageBox.expect(platform::vb::ResultOK);
        // While the helper holds the lock, this start is refused and ends after one box.
        hall.start().Sub_Main();
        QVERIFY(hall.start().Ended());
        hall.dropStart();

        // Killing the helper stands for a copy that crashed while holding the lock. The next start
        // runs and keeps its window.
        holder.kill();
        QVERIFY(holder.waitForFinished(10000));
        hall.start().Sub_Main();
        QVERIFY(!hall.start().Ended());
        QVERIFY(hall.start().OneWin());
    }
};

ORVANE_TEST_GUILESS_MAIN(tst_ovpro_startup)
#include "tst_ovpro_startup.moc"
