// An import killed with SIGKILL, in a process of its own, leaves its day fully imported or
// absent: never a date row without its sessions, never half of a re-import.

#include "tests/ovlogimp/LogFixture.h"

#include "ovlogimp/ReportsDatabase.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace logfixture;

namespace {

// The categories carry the suffix, so a log with a new one adds category rows while it is read.
QStringList day(int sessions, const QString &suffix = {})
{
    // Each day opens with a date record and a sign-on, so a whole import gives one DateRange row
    // and one Shift row beside its sessions, and the closing End Total line gives the day its
    // total.
    QStringList records { date(QDateTime(QDate(2005, 10, 26), QTime(9, 0, 0))),
        text(QStringLiteral(">> 26/10/2005 09:00:10 Sign On: Ann >>")) };
    // PC numbers cycle from 1 to 20, and odd i takes Normal while even i takes Student, so a day
    // names two categories, which the suffix turns into new names.
    for (int i = 0; i < sessions; ++i) {
        records << text(session(i % 20 + 1, QStringLiteral("10:00"), QStringLiteral("11:00"), QStringLiteral("1:00"),
            QStringLiteral("1,2"), (i % 2 ? QStringLiteral("Normal") : QStringLiteral("Student")) + suffix,
            QStringLiteral("$1.00"), QStringLiteral("$4.00")));
    }
    records << text(QStringLiteral("End Total 12"));
    return records;
}

} // namespace

class TestImportKill : public QObject
{
    Q_OBJECT

private:
    // One temporary directory lasts for the whole class; init deletes the previous test's database
    // and creates it again at the same path.
    QTemporaryDir dir;
    QString database;
    QString log;

    // The child program is looked for beside this test's own executable.
    QString child() const { return QCoreApplication::applicationDirPath() + QStringLiteral("/logimport_child"); }

    // Runs the child until it reports that it has stopped, then kills it.
    void killAt(const QString &mode, int at)
    {
        QProcess process;
        process.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
        process.start(child(), { database, log, mode, QString::number(at) });
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));
        QByteArray out;
        // The loop ends on PAUSE, on DONE or when the child stops running; the one-second wait
        // keeps it checking the state when no output comes.
        while (!out.contains("PAUSE") && !out.contains("DONE") && process.state() == QProcess::Running) {
            process.waitForReadyRead(1000);
            out += process.readAllStandardOutput();
        }
        // The child is killed even after DONE so that it never outlives the test; the next check
        // then fails and prints what the child wrote.
        process.kill(); // SIGKILL
        QVERIFY2(out.contains("PAUSE"), out.constData());
        QVERIFY(process.waitForFinished());
        // CrashExit shows that the kill, not a normal return, ended the child.
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    }

    void runToEnd()
    {
        QProcess process;
        // Mode none runs the import to its end; the child must write DONE 1, and on failure its
        // error output becomes the message.
        process.start(child(), { database, log, QStringLiteral("none") });
        QVERIFY(process.waitForFinished(60000));
        QVERIFY2(process.readAllStandardOutput().contains("DONE 1"), process.readAllStandardError().constData());
    }

    // Rows stay grouped by table, and User is included, so categories added by a killed re-import
    // are caught too.
    QList<QList<QStringList>> everyRow() const
    {
        QList<QList<QStringList>> all;
        for (const char *table : { "DateRange", "Session", "Goods", "User", "Shift" })
            all << rows(database, QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        return all;
    }

private slots:
    void init()
    {
        database = dir.filePath(QStringLiteral("ovrpt.mdb"));
        log = dir.filePath(QStringLiteral("26-10-2005.txt"));
        QFile::remove(database);
        // The journal a killed child leaves beside the file is deleted with it, so the new
        // database starts without one.
        QFile::remove(database + QStringLiteral("-journal"));
        ovlogimp::CreateNewReportsDatabase(database);
    }

    void killedFirstImportLeavesTheDayAbsent_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("at");
        QTest::newRow("while reading, after the date row") << QStringLiteral("read") << 2;
        QTest::newRow("while writing the sessions") << QStringLiteral("update") << 1200;
    }
    void killedFirstImportLeavesTheDayAbsent()
    {
        QFETCH(QString, mode);
        QFETCH(int, at);
        writeLog(log, day(2000));
        killAt(mode, at);
        // Nothing of the killed import may remain: no date row, session, goods row or shift.
        for (const char *table : { "DateRange", "Session", "Goods", "Shift" })
            QCOMPARE(count(database, QLatin1String(table)), 0);

        // The file is usable again and the day imports whole.
        runToEnd();
        QCOMPARE(count(database, QStringLiteral("DateRange")), 1);
        // 2000 sessions each give one Session row and one Goods row; the single sign-on gives one
        // Shift row.
        QCOMPARE(count(database, QStringLiteral("Session")), 2000);
        QCOMPARE(count(database, QStringLiteral("Goods")), 2000);
        QCOMPARE(count(database, QStringLiteral("Shift")), 1);
    }

    // The re-import is killed at the same two points as the first import.
    void killedReImportKeepsTheEarlierDay_data() { killedFirstImportLeavesTheDayAbsent_data(); }
    void killedReImportKeepsTheEarlierDay()
    {
        QFETCH(QString, mode);
        QFETCH(int, at);
        writeLog(log, day(1000));
        // A complete import of 1000 sessions is the state the killed re-import must leave
        // untouched.
        runToEnd();
        const auto before = everyRow();
        // The grown log doubles the sessions and renames both categories with the suffix B, so the
        // re-import would also add User rows.
        writeLog(log, day(2000, QStringLiteral("B")));
        killAt(mode, at);
        QCOMPARE(everyRow(), before);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestImportKill)
#include "tst_importkill.moc"
