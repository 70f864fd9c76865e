// A hall's first start, made by the console as the program makes it (the scripted console child):
// killed by SIGKILL at any change while it makes a database, run beside a second console, or
// on a disk that refuses the databases. Each database is at its path whole or not at all, the next
// start makes what is missing and clears away what the killed one left beside it, and a start that
// cannot make one says why in one box and ends. The programs of the suite themselves, started from
// their own executables on a new hall whose databases cannot be made, each say why in one box and
// end with status 1.

#include "ovdblib/MainDatabase.h"
#include "ovlogimp/ReportsDatabase.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "tests/ovpro/window/LedgerChild.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestMain.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <functional>

#include <sys/prctl.h>
#include <sys/resource.h>

namespace {

const QDateTime kStart(QDate(2026, 12, 16), QTime(9, 0));

// What is wrong with the hall's two databases: each must be at its path with its tables and the
// rows a new hall starts with.
QString databasesNotWhole(const testsupport::TestEnvironment &env)
{
    const QString dll = env.dllFolder();
    const QString members = platform::joinPath(dll, QString::fromLatin1(patronstore::MembersDatabaseFileName));
    const QString main = platform::joinPath(dll, QString::fromLatin1(ovdblib::MainDatabaseFileName));
    QStringList faults;
    try {
        if (testsupport::dbpeek::tables(members)
            != QStringList({ QStringLiteral("Accounts"), QStringLiteral("Members"), QStringLiteral("Transactions") }))
            faults << QStringLiteral("members tables: ") + testsupport::dbpeek::tables(members).join(QLatin1Char(' '));
        if (testsupport::dbpeek::value(main, QStringLiteral("SELECT COUNT(*) FROM CalcNames")).toInt() != 3
            || testsupport::dbpeek::value(main, QStringLiteral("SELECT COUNT(*) FROM ProgramOptions")).toInt() != 13)
            faults << QStringLiteral("the main database lacks its rows");
    } catch (const vbrt::VbError &e) {
        faults << e.description();
    }
    return faults.join(QStringLiteral("; "));
}

// A start of the console on the hall as it stands, left running: why it did not come up with
// no box, or nothing.
QString startsWithoutABox(testsupport::TestEnvironment &env)
{
    const ledgerchild::LedgerRun run = ledgerchild::runScript(env, kStart, QStringLiteral("free 1; kill"));
    if (!run.failure.isEmpty() || run.stop != QLatin1String("ready") || !ledgerchild::boxesShown(run).isEmpty())
        return QStringLiteral("%1 %2\n%3").arg(run.stop, run.failure, run.stderrText);
    return {};
}

// The changes the start makes to a database of the hall as it makes it ("kind<TAB>file"), in
// order, the syncs of their folder included.
QStringList changesMaking(const QString &database)
{
    testsupport::TestEnvironment env;
    const ledgerchild::LedgerRun run
        = ledgerchild::runScript(env, kStart, QStringLiteral("making trace; free 1; kill"));
    QStringList changes;
    for (const QString &event : run.events) {
        const QStringList fields = event.split(QLatin1Char('\t'));
        const QString file = fields.value(1);
        if (file.startsWith(QStringLiteral("Dll/") + database) || (file == QLatin1String("Dll") && !changes.isEmpty()))
            changes << fields.value(2) + QLatin1Char('\t') + file;
    }
    return changes;
}

// Where one kind of change ends and another begins on a file: the change of each such step
// (counted from 1), and the last one.
QList<int> stepsOf(const QStringList &changes)
{
    // A file made beside the path is named by the path and a suffix of its own; its journal by
    // that name and "-journal".
    const auto role = [](const QString &change) {
        QString file = change.section(QLatin1Char('\t'), 1);
        if (file.endsWith(QLatin1String("-journal")))
            return change.section(QLatin1Char('\t'), 0, 0) + QStringLiteral(" journal");
        return change.section(QLatin1Char('\t'), 0, 0) + QLatin1Char(' ')
            + (file.contains(QLatin1String(".mdb.")) ? QStringLiteral("beside") : file);
    };
    QList<int> steps;
    for (int i = 0; i < changes.size(); ++i) {
        if (i == 0 || role(changes.at(i)) != role(changes.at(i - 1)) || i == changes.size() - 1)
            steps << i + 1;
    }
    return steps;
}

// A row for each of the hall's databases, by its file name.
void eachDatabase()
{
    QTest::addColumn<QString>("database");
    QTest::newRow("the members database") << QString::fromLatin1(patronstore::MembersDatabaseFileName);
    QTest::newRow("the main database") << QString::fromLatin1(ovdblib::MainDatabaseFileName);
}

// What stands beside the hall's databases in the Dll folder: the files a start makes a database
// under before it puts it at its path, and their journals.
QStringList besideTheDatabases(const QString &dll)
{
    return QDir(dll).entryList({ QStringLiteral("*.mdb.*") }, QDir::Files | QDir::Hidden | QDir::System);
}

// A row the database at path holds that the hall wrote once it was made: a member, or goods.
void writeARow(const QString &path)
{
    if (path.endsWith(QString::fromLatin1(patronstore::MembersDatabaseFileName)))
        testsupport::dbpeek::exec(path, QStringLiteral("INSERT INTO Members (ID, FirstName) VALUES (?, ?)"),
            { QStringLiteral("1"), QStringLiteral("Ann") });
    else
        testsupport::dbpeek::exec(
            path, QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"), { 1, QStringLiteral("Coffee"), 1.2 });
}

int rowsWritten(const QString &path)
{
    return testsupport::dbpeek::value(path,
        path.endsWith(QString::fromLatin1(patronstore::MembersDatabaseFileName))
            ? QStringLiteral("SELECT COUNT(*) FROM Members WHERE FirstName='Ann'")
            : QStringLiteral("SELECT COUNT(*) FROM Goods WHERE Goods_Caption='Coffee'"))
        .toInt();
}

// How a program of the suite started from its own executable ended: the boxes it showed (each
// "icon | title | text"), and "ended with status N", or what kept it from ending.
struct ProgramEnd
{
    QStringList boxes;
    QString how;
    // All it said on its error output, for a failure's report.
    QString said;
};

// The boxes told on a program's error output by the recorder that answers them
// (tests/support/boxrecorder).
QStringList boxesOf(const QString &said)
{
    QStringList boxes;
    for (const QString &line : said.split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("orvane-box: ")))
            continue;
        const QJsonObject box = QJsonDocument::fromJson(line.mid(12).toUtf8()).object();
        boxes << QStringList { box.value(QStringLiteral("icon")).toString(),
            box.value(QStringLiteral("title")).toString(), box.value(QStringLiteral("text")).toString() }
                     .join(QStringLiteral(" | "));
    }
    return boxes;
}

// Starts the program of the suite named (its executable beside the tests) as the hall starts it,
// with its user's folders (data, settings, run) in home, and waits until it ends: each box it shows
// is answered with Return. With largest not negative, the disk takes no file of the program larger
// than that (the program's file size limit). With awaited, the wait ends as soon as that holds,
// and the program, still running, is killed ("awaited").
ProgramEnd runProgram(
    const QString &program, const QString &home, qint64 largest = -1, const std::function<bool()> &awaited = {})
{
    const QDir user(home);
    for (const char *folder : { "data", "config", "run" })
        user.mkpath(QLatin1String(folder));
    QFile::setPermissions(
        user.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), user.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), user.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), user.filePath(QStringLiteral("run")));
    // No desktop bus here: the members program offers its connector to nobody.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent"));
    environment.insert(QStringLiteral("QT_PLUGIN_PATH"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("testplugins")));
    environment.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("orvaneboxes"));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([largest] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (largest < 0)
            return;
        // A write the limit refuses fails with an error instead of ending the program.
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit {};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(largest);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(QDir(QCoreApplication::applicationDirPath()).filePath(program), {});
    ProgramEnd end;
    if (!process.waitForStarted(30000)) {
        end.how = QStringLiteral("did not start: ") + process.errorString();
        return end;
    }
    ledgerchild::ChildWatch watch(process);
    QDeadlineTimer deadline(180000);
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(200)) {
        if (awaited && awaited()) {
            end.how = QStringLiteral("awaited");
            break;
        }
        if (boxesOf(watch.errorText()).size() > 1) {
            end.how = QStringLiteral("still runs after a second box");
            break;
        }
        if (!watch.goesOn()) {
            end.how = ledgerchild::ChildWatch::stuck();
            break;
        }
        if (deadline.hasExpired()) {
            end.how = QStringLiteral("still runs");
            break;
        }
    }
    if (end.how.isEmpty())
        end.how = process.exitStatus() == QProcess::CrashExit
            ? QStringLiteral("ended by a signal")
            : QStringLiteral("ended with status %1").arg(process.exitCode());
    process.kill();
    process.waitForFinished(30000);
    end.said = watch.errorText();
    end.boxes = boxesOf(end.said);
    return end;
}

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    // A console killed by SIGKILL right after any step of the making of the members database or of
    // the main database (each run of one kind of change to one file, and its last change) leaves
    // the database at its path whole or not at all: the next start makes what is missing, with no
    // box, and runs, and nothing the killed one made beside the databases is left.
    void aFirstStartCutOffAnywhereLeavesTheNextToMakeWhatIsMissing_data() { eachDatabase(); }
    void aFirstStartCutOffAnywhereLeavesTheNextToMakeWhatIsMissing()
    {
        QFETCH(QString, database);
        const QStringList changes = changesMaking(database);
        QVERIFY2(changes.size() >= 5, qPrintable(changes.join(QLatin1Char('\n'))));
        for (const int kill : stepsOf(changes)) {
            const QString at = QStringLiteral("killed after change %1 of %2 (%3)")
                                   .arg(kill)
                                   .arg(changes.size())
                                   .arg(changes.at(kill - 1));
            testsupport::TestEnvironment env;
            const ledgerchild::LedgerRun killed = ledgerchild::runScript(
                env, kStart, QStringLiteral("making kill %1 %2; free 1; kill").arg(database).arg(kill));
            QVERIFY2(killed.failure.isEmpty() && killed.stop == QLatin1String("ready"),
                qPrintable(at + QLatin1Char('\n') + killed.failure + killed.stderrText));
            const QString why = startsWithoutABox(env);
            QVERIFY2(why.isEmpty(), qPrintable(at + QStringLiteral(": the next start: ") + why));
            const QString notWhole = databasesNotWhole(env);
            QVERIFY2(notWhole.isEmpty(), qPrintable(at + QStringLiteral(": ") + notWhole));
            const QStringList left = besideTheDatabases(env.dllFolder());
            QVERIFY2(left.isEmpty(),
                qPrintable(at + QStringLiteral(": left beside the databases: ") + left.join(QLatin1Char(' '))));
        }
    }

    // Two consoles started at once on a new hall: the second makes a database while the first is
    // in the middle of making it, and leaves the file the first makes it in alone. Each database is
    // made once and stands whole: the first finds it made and uses it, so what the hall wrote into
    // it meanwhile stays, and both come up with no box.
    void twoConsolesStartedAtOnceMakeEachDatabaseOnce_data() { eachDatabase(); }
    void twoConsolesStartedAtOnceMakeEachDatabaseOnce()
    {
        QFETCH(QString, database);
        // The first console waits once it has written into the database it makes.
        const QStringList changes = changesMaking(database);
        const qsizetype written = changes.indexOf(QRegularExpression(QStringLiteral("write\t.*")));
        QVERIFY2(written >= 0, qPrintable(changes.join(QLatin1Char('\n'))));
        testsupport::TestEnvironment env;
        const QString path = platform::joinPath(env.dllFolder(), database);
        QString second;
        QStringList besideBefore;
        QStringList besideAfter;
        const ledgerchild::LedgerRun first = ledgerchild::runScript(
            env, kStart, QStringLiteral("making pause %1 %2; free 1; kill").arg(database).arg(written + 1), [&] {
                besideBefore = besideTheDatabases(env.dllFolder());
                second = startsWithoutABox(env);
                besideAfter = besideTheDatabases(env.dllFolder());
                if (QFileInfo::exists(path))
                    writeARow(path);
            });
        QVERIFY2(second.isEmpty(), qPrintable(QStringLiteral("the second console: ") + second));
        // The file the first makes the database in, with its journal.
        QVERIFY2(!besideBefore.isEmpty()
                && besideBefore.filter(QRegularExpression(
                       QStringLiteral("^") + QRegularExpression::escape(database) + QStringLiteral("\\.")))
                    == besideBefore,
            qPrintable(besideBefore.join(QLatin1Char(' '))));
        QCOMPARE(besideAfter, besideBefore);
        QVERIFY2(
            first.failure.isEmpty() && first.stop == QLatin1String("ready") && ledgerchild::boxesShown(first).isEmpty(),
            qPrintable(
                QStringLiteral("the first console: %1 %2\n%3").arg(first.stop, first.failure, first.stderrText)));
        const QString notWhole = databasesNotWhole(env);
        QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
        QCOMPARE(rowsWritten(path), 1);
        QCOMPARE(besideTheDatabases(env.dllFolder()), QStringList());
        QVERIFY2(startsWithoutABox(env).isEmpty(), "a later start");
    }

    // A first start on a disk that refuses a database (full, an I/O error, a sync that fails, its
    // new name refused) says so in one box, in words with the system's reason and the path, and the
    // console ends; nothing stands at the path. A full disk and an I/O error are each worded one
    // way, whichever step met them. Once the disk takes it, the next start makes it.
    void aFirstStartThatCannotMakeADatabaseSaysWhyAndEnds_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("reason");
        const QString members = QString::fromLatin1(patronstore::MembersDatabaseFileName);
        const QString main = QString::fromLatin1(ovdblib::MainDatabaseFileName);
        const QString full = QStringLiteral("the disk is full");
        const QString io = QStringLiteral("the disk did not take what was written (a device I/O error)");
        QTest::newRow("members database, disk full") << "fail open new %1 full" << members << full;
        QTest::newRow("members database, sync fails") << "fail sync new %1" << members << io;
        QTest::newRow("main database, I/O error") << "fail open new %1 io" << main << io;
        QTest::newRow("main database, sync fails") << "fail sync new %1" << main << io;
        QTest::newRow("main database, its name refused, disk full") << "fail link new %1 full" << main << full;
    }
    void aFirstStartThatCannotMakeADatabaseSaysWhyAndEnds()
    {
        QFETCH(QString, step);
        QFETCH(QString, database);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        const ledgerchild::LedgerRun refused = ledgerchild::runScript(env, kStart,
            QStringLiteral("making ") + step.arg(QStringLiteral("Dll/") + database) + QStringLiteral("; free 1; kill"));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + refused.stderrText));
        QCOMPARE(refused.stop, QStringLiteral("ended"));
        const QStringList boxes = ledgerchild::boxesShown(refused);
        QCOMPARE(boxes.size(), 1);
        const QString path = platform::joinPath(env.dllFolder(), database);
        QCOMPARE(boxes.constFirst(),
            QStringLiteral("The hall's %1 database cannot be made at %2: %3.\r\nOrvane Pro ends.")
                .arg(database == QString::fromLatin1(patronstore::MembersDatabaseFileName) ? QStringLiteral("members")
                                                                                           : QStringLiteral("main"),
                    QDir::toNativeSeparators(path), reason));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(env.dllFolder()).entryList({ database + QLatin1Char('*') }, QDir::Files), QStringList());

        QVERIFY2(startsWithoutABox(env).isEmpty(), "the next start");
        const QString notWhole = databasesNotWhole(env);
        QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
    }

    // Each program of the suite, started from its own executable on a new hall whose databases
    // cannot be made (a file stands in the Dll folder's place, or the disk is full), says why in one
    // box in words, naming the database, its path and the reason, and ends with status 1: it shows
    // nothing more and does not go on as if the hall were there.
    void eachProgramThatCannotMakeTheHallsDatabasesSaysWhyOnceAndEnds_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("fileForFolder");
        const struct
        {
            const char *row;
            const char *program;
            const char *title;
        } programs[] = {
            { "the console", "ovpro", "Orvane Pro" },
            { "the members program", "ovmemdb", "OV Membership database" },
            { "the reports program", "ovreports", "OVReports" },
            { "the log viewer", "ovlogview", "OVLogView" },
        };
        for (const auto &program : programs) {
            QTest::addRow("%s with a file in the Dll folder's place", program.row)
                << program.program << program.title << true;
            QTest::addRow("%s on a full disk", program.row) << program.program << program.title << false;
        }
    }
    void eachProgramThatCannotMakeTheHallsDatabasesSaysWhyOnceAndEnds()
    {
        QFETCH(QString, program);
        QFETCH(QString, title);
        QFETCH(bool, fileForFolder);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString hall = home.filePath(QStringLiteral("data/Quenlaris/Orvane"));
        const QString dll = hall + QStringLiteral("/Dll");
        QString reason = QStringLiteral("the disk is full");
        if (fileForFolder) {
            QVERIFY(QDir().mkpath(hall));
            QFile file(dll);
            QVERIFY(file.open(QIODevice::WriteOnly));
            reason = QStringLiteral("the folder %1 cannot be made (a file stands in its place)")
                         .arg(QDir::toNativeSeparators(dll));
        }
        const ProgramEnd end = runProgram(program, home.path(), fileForFolder ? -1 : 0);
        const QString told = QStringLiteral("critical | %1 | The hall's members database cannot be made at %2: %3.\r\n"
                                            "%1 ends.")
                                 .arg(title, QDir::toNativeSeparators(dll + QStringLiteral("/memdb.mdb")), reason);
        QVERIFY2(end.boxes == QStringList { told } && end.how == QLatin1String("ended with status 1"),
            qPrintable(QStringLiteral("%1; its boxes:\n%2\nit said:\n%3")
                           .arg(end.how, end.boxes.join(QLatin1Char('\n')), end.said)));
        QVERIFY(!QFileInfo::exists(dll + QStringLiteral("/memdb.mdb")));
    }

    // What a making killed while another program finished the hall left beside a database (the
    // file it made the database in, and its journal) goes at the next start of any program of the
    // suite, though that start makes no database; what the reports program makes, at its start.
    // The databases stay as they were.
    void aSideFileAKilledMakingLeftGoesAtTheNextStartOfEachProgram_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("the console") << "ovpro";
        QTest::newRow("the members program") << "ovmemdb";
        QTest::newRow("the reports program") << "ovreports";
        QTest::newRow("the log viewer") << "ovlogview";
    }
    void aSideFileAKilledMakingLeftGoesAtTheNextStartOfEachProgram()
    {
        QFETCH(QString, program);
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString hall = home.filePath(QStringLiteral("data/Quenlaris/Orvane"));
        const QString dll = hall + QStringLiteral("/Dll");
        const QString reports = hall + QStringLiteral("/Reports");
        QVERIFY(QDir().mkpath(dll) && QDir().mkpath(reports));
        QStringList databases { dll + QLatin1Char('/') + QLatin1String(patronstore::MembersDatabaseFileName),
            dll + QLatin1Char('/') + QLatin1String(ovdblib::MainDatabaseFileName) };
        QVERIFY(patronstore::CreateNewMembersDatabase(databases.at(0)));
        QVERIFY(ovdblib::CreateNewMainDatabase(databases.at(1)));
        if (program == QLatin1String("ovreports")) {
            databases << reports + QLatin1Char('/') + QLatin1String(ovlogimp::ReportsDatabaseFileName);
            QVERIFY(ovlogimp::CreateNewReportsDatabase(databases.at(2)));
        }
        writeARow(databases.at(0));
        writeARow(databases.at(1));
        // A killed making leaves the database it made beside the path, whole or not, and its journal.
        for (const QString &database : std::as_const(databases)) {
            QVERIFY(QFile::copy(database, database + QStringLiteral(".~k2w9q")));
            QFile journal(database + QStringLiteral(".~k2w9q-journal"));
            QVERIFY(journal.open(QIODevice::WriteOnly) && journal.write(QByteArray(512, '\x5a')) == 512);
        }
        const auto left = [&] {
            return besideTheDatabases(dll) + QDir(reports).entryList({ QStringLiteral("*.mdb.*") }, QDir::Files);
        };

        const ProgramEnd end = runProgram(program, home.path(), -1, [&] { return left().isEmpty(); });
        QVERIFY2(left().isEmpty(),
            qPrintable(QStringLiteral("left: %1\n%2; its boxes:\n%3\nit said:\n%4")
                           .arg(left().join(QLatin1Char(' ')), end.how, end.boxes.join(QLatin1Char('\n')), end.said)));
        QCOMPARE(rowsWritten(databases.at(0)), 1);
        QCOMPARE(rowsWritten(databases.at(1)), 1);
        for (const QString &database : std::as_const(databases))
            QVERIFY2(QFileInfo(database).isFile(), qPrintable(database));
    }
};

ORVANE_TEST_MAIN(TestFirstStart)
#include "tst_ovpro_firststart.moc"
