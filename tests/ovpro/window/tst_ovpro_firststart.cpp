// A hall's first start, made by the console as the program makes it (the scripted console child):
// killed by SIGKILL at any change while it makes a database, run beside a second console, or
// on a disk that refuses the databases. Each database is at its path whole or not at all, the next
// start makes what is missing, and a start that cannot make one says why in one box and ends.

#include "ovdblib/MainDatabase.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "tests/ovpro/window/LedgerChild.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

const QDateTime kStart(QDate(2026, 12, 16), QTime(9, 0));

// The boxes a run of the child showed.
QStringList boxesTold(const ledgerchild::LedgerRun &run)
{
    QStringList boxes = run.stderrText.split(QStringLiteral("box: ")).mid(1);
    for (QString &box : boxes)
        box = box.trimmed();
    return boxes;
}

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
    if (!run.failure.isEmpty() || run.stop != QLatin1String("ready") || !boxesTold(run).isEmpty())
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

} // namespace

class TestFirstStart : public QObject
{
    Q_OBJECT

private slots:
    // A console killed by SIGKILL right after any step of the making of the members database or of
    // the main database (each run of one kind of change to one file, and its last change) leaves
    // the database at its path whole or not at all: the next start makes what is missing, with no
    // box, and runs.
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
        }
    }

    // Two consoles started at once on a new hall: the second makes a database while the first is
    // in the middle of making it. Each database is made once and stands whole; the first finds it
    // made and uses it, and both come up with no box.
    void twoConsolesStartedAtOnceMakeEachDatabaseOnce_data() { eachDatabase(); }
    void twoConsolesStartedAtOnceMakeEachDatabaseOnce()
    {
        QFETCH(QString, database);
        // The first console waits once it has written into the database it makes.
        const QStringList changes = changesMaking(database);
        const qsizetype written = changes.indexOf(QRegularExpression(QStringLiteral("write\t.*")));
        QVERIFY2(written >= 0, qPrintable(changes.join(QLatin1Char('\n'))));
        testsupport::TestEnvironment env;
        QString second;
        const ledgerchild::LedgerRun first = ledgerchild::runScript(env, kStart,
            QStringLiteral("making pause %1 %2; free 1; kill").arg(database).arg(written + 1),
            [&] { second = startsWithoutABox(env); });
        QVERIFY2(second.isEmpty(), qPrintable(QStringLiteral("the second console: ") + second));
        QVERIFY2(first.failure.isEmpty() && first.stop == QLatin1String("ready") && boxesTold(first).isEmpty(),
            qPrintable(
                QStringLiteral("the first console: %1 %2\n%3").arg(first.stop, first.failure, first.stderrText)));
        const QString notWhole = databasesNotWhole(env);
        QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
        QVERIFY2(startsWithoutABox(env).isEmpty(), "a later start");
    }

    // A first start on a disk that refuses a database (full, an I/O error, a sync that fails, its
    // new name refused) says so in one box, in words with the system's reason and the path, and the
    // console ends; nothing stands at the path. Once the disk takes it, the next start makes it.
    void aFirstStartThatCannotMakeADatabaseSaysWhyAndEnds_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("reason");
        const QString members = QString::fromLatin1(patronstore::MembersDatabaseFileName);
        const QString main = QString::fromLatin1(ovdblib::MainDatabaseFileName);
        QTest::newRow("members database, disk full") << "fail open new %1 full" << members << "No space left on device";
        QTest::newRow("members database, sync fails") << "fail sync new %1" << members << "Input/output error";
        QTest::newRow("main database, I/O error") << "fail open new %1 io" << main << "Input/output error";
        QTest::newRow("main database, sync fails") << "fail sync new %1" << main << "Input/output error";
        QTest::newRow("main database, its name refused, disk full")
            << "fail link new %1 full" << main << "No space left on device";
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
        const QStringList boxes = boxesTold(refused);
        QCOMPARE(boxes.size(), 1);
        const QString path = platform::joinPath(env.dllFolder(), database);
        const QString told = boxes.constFirst();
        QVERIFY2(told.startsWith(QStringLiteral("The hall's %1 database cannot be made at %2: ")
                                     .arg(database == QString::fromLatin1(patronstore::MembersDatabaseFileName)
                                             ? QStringLiteral("members")
                                             : QStringLiteral("main"),
                                         QDir::toNativeSeparators(path)))
                && told.contains(reason) && told.endsWith(QStringLiteral("Orvane Pro ends.")),
            qPrintable(told));
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QDir(env.dllFolder()).entryList({ database + QLatin1Char('*') }, QDir::Files), QStringList());

        QVERIFY2(startsWithoutABox(env).isEmpty(), "the next start");
        const QString notWhole = databasesNotWhole(env);
        QVERIFY2(notWhole.isEmpty(), qPrintable(notWhole));
    }
};

ORVANE_TEST_MAIN(TestFirstStart)
#include "tst_ovpro_firststart.moc"
