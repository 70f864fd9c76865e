// A member's Save killed by SIGKILL between any two of its writes, the members database's
// included: the next start leaves the session's line and the member's debit once each, or
// neither with the station still in use.

#include "ovpro/core/clsItemSession.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/files/RecordReader.h"
#include "platform/settings/SettingsStore.h"
#include "tests/ovpro/window/LedgerChild.h"
#include "tests/ovpro/window/RecoveryHall.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/FileLines.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <optional>

namespace {

// The session lines of a file naming member 1.
QStringList memberLines(const QString &path)
{
    QStringList lines;
    for (const QString &line : testsupport::fileLines(path)) {
        const QString text = platform::RecordReader::unquoteLine(line);
        ovpro::clsItemSession session;
        if (session.SetUp(text) && text.section(QLatin1Char(','), -1) == QLatin1String("1"))
            lines << text;
    }
    return lines;
}

// The hall: four stations, a small bar, no hooks, printing or guards, auto-recovery on.
void prepareHall()
{
    recoveryhall::prepareDatabase(4);
    recoveryhall::stockGoods();
    const auto set = [](const char *key, const char *value) {
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"), QLatin1String(key),
            QLatin1String(value));
    };
    set("UseWardenGeneral", "False");
    set("UseHooks", "False");
    set("UsePrint", "False");
    set("Autorecovery", "5");
}

// What member 1's account holds: his balance, his transactions (the opening one included) and
// the minutes he used.
struct Account
{
    double balance = 0;
    int transactions = 0;
    int minutes = 0;
};

Account accountOfMemberOne(const QString &dllFolder)
{
    const QString members = platform::joinPath(dllFolder, QString::fromLatin1(patronstore::MembersDatabaseFileName));
    const QVariantList one { QStringLiteral("1") };
    Account account;
    account.balance
        = testsupport::dbpeek::value(members, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), one)
              .toDouble();
    account.transactions = testsupport::dbpeek::value(members,
        QStringLiteral(
            "SELECT COUNT(*) FROM Transactions WHERE AccountNo IN (SELECT AccountNo FROM Accounts WHERE Member_ID=?)"),
        one)
                               .toInt();
    account.minutes
        = testsupport::dbpeek::value(members, QStringLiteral("SELECT MinutesUsed FROM Members WHERE ID=?"), one)
              .toInt();
    return account;
}

} // namespace

class TestMemberDebit : public QObject
{
    Q_OBJECT

private slots:
    void aMembersSaveIsBookedWithItsDebitWhateverInstantItDies_data()
    {
        QTest::addColumn<bool>("prePaid");
        // The step that kills the console in the Save; "%1" is the day's log.
        QTest::addColumn<QString>("kill");
        // Whether the Save went far enough to be booked.
        QTest::addColumn<bool>("booked");
        for (const bool prePaid : { false, true }) {
            const char *kind = prePaid ? "pre" : "post";
            QTest::addRow("%s-paid, killed before the note is in place", kind)
                << prePaid << "kill at rename arf.dat" << false;
            QTest::addRow("%s-paid, killed once the note is written", kind) << prePaid << "kill after arf.dat" << true;
            QTest::addRow("%s-paid, killed once the day's log took the line", kind)
                << prePaid << "kill after %1" << true;
            // The shift log's first write in the Save makes its file; the second is the line.
            QTest::addRow("%s-paid, killed once the shift log took it", kind)
                << prePaid << "kill after sft.tmp 2" << true;
            QTest::addRow("%s-paid, killed once the members database took the debit", kind)
                << prePaid << "kill after memdb.mdb" << true;
            QTest::addRow("%s-paid, killed once the recovery file let the note go", kind)
                << prePaid << "kill after arf.dat 2" << true;
        }
    }
    void aMembersSaveIsBookedWithItsDebitWhateverInstantItDies()
    {
        QFETCH(bool, prePaid);
        QFETCH(QString, kill);
        QFETCH(bool, booked);
        testsupport::TestEnvironment env;
        prepareHall();
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const QString dayLog = start.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt");
        const QString session = prePaid
            ? QStringLiteral("switch 2 pre; member 2 1; ready 2 0 30; sell 2 Cola 1; clock 14:20; %1; bill 2")
            : QStringLiteral("member 2 1; start 2; clock 14:20; %1; save 2");
        const ledgerchild::LedgerRun saved = ledgerchild::runScript(
            env, start, QStringLiteral("members; ") + session.arg(QString(kill).replace(QStringLiteral("%1"), dayLog)));
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure + saved.stderrText));
        QCOMPARE(saved.stop, QStringLiteral("ready"));
        QCOMPARE(saved.saved, 1);

        // The next start completes what the Save left; the station is free when it was booked.
        const ledgerchild::LedgerRun restarted = ledgerchild::runScript(
            env, saved.clock, QStringLiteral("members; %1 2; kill").arg(booked ? "free" : "busy"));
        QVERIFY2(restarted.failure.isEmpty(), qPrintable(restarted.failure + restarted.stderrText));
        QCOMPARE(restarted.stop, QStringLiteral("ready"));
        QVERIFY2(!restarted.stderrText.contains(QLatin1String("box: ")), qPrintable(restarted.stderrText));

        const QStringList lines = memberLines(platform::joinPath(env.programFolder(), dayLog));
        QCOMPARE(lines.size(), booked ? 1 : 0);
        QCOMPARE(memberLines(platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"))), lines);
        vbrt::Currency charged;
        // The minutes the line says the session used ("PC 2, 14:00,14:20,00:20|...").
        int32_t minutes = 0;
        if (booked) {
            const QStringList used = lines.constFirst()
                                         .section(QLatin1Char('|'), 0, 0)
                                         .section(QLatin1Char(','), 3, 3)
                                         .split(QLatin1Char(':'));
            minutes = used.value(0).toInt() * 60 + used.value(1).toInt();
            ovpro::clsItemSession sold;
            QVERIFY(sold.SetUp(lines.constFirst()));
            charged = sold.Total();
            QVERIFY(charged > vbrt::Currency());
        }
        const QString members
            = platform::joinPath(env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        const QVariantList one { QStringLiteral("1") };
        QCOMPARE(
            testsupport::dbpeek::value(members, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), one)
                .toDouble(),
            (vbrt::Currency::fromDouble(40) - charged).toDouble());
        QCOMPARE(testsupport::dbpeek::value(members,
                     QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE AccountNo IN (SELECT AccountNo FROM "
                                    "Accounts WHERE Member_ID=?)"),
                     one)
                     .toInt(),
            booked ? 2 : 1);
        QCOMPARE(testsupport::dbpeek::value(members, QStringLiteral("SELECT MinutesUsed FROM Members WHERE ID=?"), one)
                     .toInt(),
            minutes);
    }

    // A member's Save killed before its debit committed, or right after: the starts that follow,
    // each a second or more after the last, debit him once, at the first that can write his
    // account. One that cannot (another program holds the members database past the wait) keeps
    // the note through every rewrite of the recovery file, and through the operator's declining
    // it as too old; one killed right after it committed the debit leaves the next to find it
    // dated as noted. A debit of minutes alone (the operator kept the balance from going below
    // zero) is no note's: its minutes are added once. A row is the Save's steps ("%1" the day's
    // log), the account's balance before it, and each later start's steps, "held" first where
    // the database is held by another program for that whole start.
    void aNotedDebitIsTakenOnceAtTheStartThatCan_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QStringList>("starts");
        // Whether the amount is taken off his balance (else his minutes alone are added).
        QTest::addColumn<bool>("charged");
        const QString save = QStringLiteral("member 2 1; start 2; clock 14:20; kill after %1; save 2");
        QTest::newRow("completed by a start killed right after it, found by the next")
            << save << 40.0 << QStringList { "kill in start after memdb.mdb; kill", "kill" } << true;
        QTest::newRow("the database held at a start whose Save rewrites the recovery file")
            << save << 40.0 << QStringList { "held pay 3 10; kill", "kill" } << true;
        QTest::newRow("the database held at a start that declines the old recovery file")
            << save << 40.0 << QStringList { "held recovery no; clock 18:30; free 2; kill", "kill" } << true;
        QTest::newRow("minutes alone, killed once the database took them")
            << QStringLiteral("negative no; member 2 1; start 2; clock 14:20; kill after memdb.mdb; save 2") << 1.0
            << QStringList { "kill", "pay 3 10; kill", "kill" } << false;
    }
    void aNotedDebitIsTakenOnceAtTheStartThatCan()
    {
        QFETCH(QString, save);
        QFETCH(double, balance);
        QFETCH(QStringList, starts);
        QFETCH(bool, charged);
        testsupport::TestEnvironment env;
        prepareHall();
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const QString dayLog = start.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt");
        const QString members
            = platform::joinPath(env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        // The hall's members file with member 1, his account as the row has it.
        const ledgerchild::LedgerRun made = ledgerchild::runScript(env, start, QStringLiteral("members; kill"));
        QVERIFY2(made.failure.isEmpty(), qPrintable(made.failure + made.stderrText));
        testsupport::dbpeek::exec(
            members, QStringLiteral("UPDATE Accounts SET Ballance=? WHERE Member_ID=?"), { balance, "1" });

        ledgerchild::LedgerRun run = ledgerchild::runScript(
            env, start, QStringLiteral("members; ") + QString(save).replace(QStringLiteral("%1"), dayLog));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + run.stderrText));
        QCOMPARE(run.stop, QStringLiteral("ready"));
        for (QString steps : std::as_const(starts)) {
            std::optional<testsupport::dbpeek::OtherProgram> other;
            if (steps.startsWith(QLatin1String("held "))) {
                steps = steps.mid(5);
                other.emplace(members);
                QVERIFY(other->lockForWriting());
            }
            run = ledgerchild::runScript(env, run.clock.addSecs(2), QStringLiteral("members; ") + steps);
            QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + run.stderrText));
            QCOMPARE(run.stop, QStringLiteral("ready"));
            // While it cannot be written, the start says the recovery file keeps the debit.
            if (other)
                QVERIFY2(run.stderrText.contains(QLatin1String("The auto-recovery file keeps the debit")),
                    qPrintable(run.stderrText));
        }

        const QStringList lines = memberLines(platform::joinPath(env.programFolder(), dayLog));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(memberLines(platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"))), lines);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(lines.constFirst()));
        QVERIFY(sold.Total() > vbrt::Currency());
        const Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, charged ? (vbrt::Currency::fromDouble(balance) - sold.Total()).toDouble() : balance);
        QCOMPARE(account.transactions, charged ? 2 : 1);
        QCOMPARE(account.minutes, 20);
    }

    // A start that cannot complete a noted debit because another program holds the members
    // database says so once, in words, with that reason: no box of the members service besides it.
    // The note stays, and the next start with the database free debits the member once.
    void aStartMeetingTheMembersDatabaseHeldSaysSoOnce()
    {
        testsupport::TestEnvironment env;
        prepareHall();
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const QString dayLog = start.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt");
        const ledgerchild::LedgerRun saved = ledgerchild::runScript(
            env, start, QStringLiteral("members; member 2 1; start 2; clock 14:20; kill after %1; save 2").arg(dayLog));
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure + saved.stderrText));
        QCOMPARE(saved.stop, QStringLiteral("ready"));

        const ledgerchild::LedgerRun held
            = ledgerchild::runScript(env, saved.clock, QStringLiteral("members; members held; free 2; kill"));
        QVERIFY2(held.failure.isEmpty(), qPrintable(held.failure + held.stderrText));
        QCOMPARE(held.stop, QStringLiteral("ready"));
        QCOMPARE(held.stderrText.count(QLatin1String("box: ")), 1);
        QVERIFY2(held.stderrText.contains(QLatin1String("box: The account of member 1 cannot be debited "))
                && held.stderrText.contains(
                    QLatin1String(": the members database is held by another program (database is locked).")),
            qPrintable(held.stderrText));

        const ledgerchild::LedgerRun freed
            = ledgerchild::runScript(env, held.clock, QStringLiteral("members; free 2; kill"));
        QVERIFY2(freed.failure.isEmpty(), qPrintable(freed.failure + freed.stderrText));
        QVERIFY2(!freed.stderrText.contains(QLatin1String("box: ")), qPrintable(freed.stderrText));
        const QStringList lines = memberLines(platform::joinPath(env.programFolder(), dayLog));
        QCOMPARE(lines.size(), 1);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(lines.constFirst()));
        const QString members
            = platform::joinPath(env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        const QVariantList one { QStringLiteral("1") };
        QCOMPARE(
            testsupport::dbpeek::value(members, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), one)
                .toDouble(),
            (vbrt::Currency::fromDouble(40) - sold.Total()).toDouble());
    }

    // A debit whose journal the members database cannot make (the disk full, an I/O error: the
    // open that would create it fails) refuses the Save in words with what the system said to
    // that open, not to a later one. The station stays in use with its member; saved again once
    // the journal can be made, the sale is booked and debited once. A link in the journal's
    // place, which the database does not follow, is told by its own reason.
    void aDebitWhoseJournalCannotBeMadeIsToldWithTheSystemsReason_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("mend");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the disk full") << "fail make Dll/memdb.mdb-journal full"
                                       << "mend make Dll/memdb.mdb-journal"
                                       << "No space left on device";
        QTest::newRow("an I/O error") << "fail make Dll/memdb.mdb-journal io"
                                      << "mend make Dll/memdb.mdb-journal"
                                      << "Input/output error";
        QTest::newRow("a link to nothing in its place") << "put dangling link Dll/memdb.mdb-journal"
                                                        << "take Dll/memdb.mdb-journal"
                                                        << "Too many levels of symbolic links";
    }
    void aDebitWhoseJournalCannotBeMadeIsToldWithTheSystemsReason()
    {
        QFETCH(QString, fault);
        QFETCH(QString, mend);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareHall();
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const ledgerchild::LedgerRun run = ledgerchild::runScript(env, start,
            QStringLiteral("members; member 2 1; start 2; clock 14:20; %1; save refused 2; busy 2; %2; save as is 2; "
                           "free 2; kill")
                .arg(fault, mend));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + run.stderrText));
        QCOMPARE(run.stop, QStringLiteral("ready"));
        QCOMPARE(run.stderrText.count(QLatin1String("box: ")), 1);
        QVERIFY2(run.stderrText.contains(QLatin1String("box: The account of member 1 cannot be debited "))
                && run.stderrText.contains(
                    QStringLiteral(": the members database or its journal cannot be opened (unable to open database "
                                   "file: %1).\r\nPC 2 stays in use.")
                        .arg(reason)),
            qPrintable(run.stderrText));

        const QString dayLog = platform::joinPath(
            env.programFolder(), start.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt"));
        const QStringList lines = memberLines(dayLog);
        QCOMPARE(lines.size(), 1);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(lines.constFirst()));
        const Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, (vbrt::Currency::fromDouble(40) - sold.Total()).toDouble());
        QCOMPARE(account.transactions, 2);
    }
};

ORVANE_TEST_MAIN(TestMemberDebit)
#include "tst_ovpro_memberdebit.moc"
