// A member's Save killed by SIGKILL between any two of its writes, the members database's
// included: the next start leaves the session's line and the member's debit once each, or
// neither with the station still in use.

#include "common/LoggedMoney.h"
#include "ovpro/core/clsItemSession.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/files/RecordReader.h"
#include "platform/files/RecordWriter.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/FormatCurrency.h"
#include "tests/ovpro/window/LedgerChild.h"
#include "tests/ovpro/window/RecoveryHall.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/FileLines.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QTest>

#include <algorithm>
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

// The session lines of every daily log file of a folder naming member 1, in the files' order.
QStringList memberLinesOfDays(const QString &folder)
{
    QStringList lines;
    for (const QString &name :
        QDir(folder).entryList({ QStringLiteral("\?\?-\?\?-\?\?\?\?.txt") }, QDir::Files, QDir::Name))
        lines << memberLines(platform::joinPath(folder, name));
    return lines;
}

// The daily log files of a folder that do not add up, or do not end with their "End Total" line:
// what each says of itself.
QStringList daysNotClosed(const QString &folder)
{
    QStringList faults;
    for (const QString &name :
        QDir(folder).entryList({ QStringLiteral("\?\?-\?\?-\?\?\?\?.txt") }, QDir::Files, QDir::Name)) {
        const QString path = platform::joinPath(folder, name);
        vbrt::Currency endTotals;
        vbrt::Currency sessions;
        QString last;
        for (const QString &record : platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)) {
            ovpro::clsItemSession session;
            if (record.startsWith(QLatin1String("End Total")))
                endTotals += common::ValMoney(record.mid(9));
            else if (record.startsWith(QLatin1String("PC")) && session.SetUp(record))
                sessions += session.Total();
            if (!record.trimmed().isEmpty())
                last = record;
        }
        if (endTotals != sessions || !last.startsWith(QLatin1String("End Total")))
            faults << QStringLiteral("%1: End Total lines %2, session lines %3, last line %4")
                          .arg(path, vbrt::CStr(endTotals), vbrt::CStr(sessions), last);
    }
    return faults;
}

// The debit notes ("!!" records) of the recovery file at that path; none when it is not there.
QStringList debitNotesIn(const QString &recovery)
{
    return QFileInfo::exists(recovery) ? platform::RecordReader::readAll(recovery, platform::RecordReader::Mode::Line)
                                             .filter(QRegularExpression(QStringLiteral("^!!")))
                                       : QStringList();
}

// The amount of a session line.
vbrt::Currency amountOf(const QString &line)
{
    ovpro::clsItemSession sold;
    return sold.SetUp(line) ? sold.Total() : vbrt::Currency();
}

// The start after a member's refused Save was killed (its steps before Exit given) tells of
// nothing, and leaves his sale booked once in every day's log and its copy, each day ending with
// its End Total and adding up, and his account debited once for it.
void nextStartBooksHisSaleOnce(testsupport::TestEnvironment &env, const QDateTime &clock, const char *steps)
{
    const QString folder = env.programFolder();
    const ledgerchild::LedgerRun next
        = ledgerchild::runScript(env, clock, QStringLiteral("members; %1; exit").arg(QLatin1String(steps)));
    QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + next.stderrText));
    QVERIFY2(ledgerchild::boxesShown(next).isEmpty(), qPrintable(next.stderrText));
    const QStringList his = memberLinesOfDays(folder);
    QCOMPARE(his.size(), 1);
    QCOMPARE(memberLinesOfDays(platform::joinPath(folder, QStringLiteral("copy"))), his);
    QCOMPARE(daysNotClosed(folder), QStringList());
    QCOMPARE(daysNotClosed(platform::joinPath(folder, QStringLiteral("copy"))), QStringList());
    const Account account = accountOfMemberOne(env.dllFolder());
    QCOMPARE(account.balance, (vbrt::Currency::fromDouble(40) - amountOf(his.constFirst())).toDouble());
    QCOMPARE(account.transactions, 2);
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
        ledgerchild::LedgerRun run = ledgerchild::runScript(env, start,
            QStringLiteral("members; members balance %1; ").arg(balance)
                + QString(save).replace(QStringLiteral("%1"), dayLog));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + run.stderrText));
        QCOMPARE(run.stop, QStringLiteral("ready"));
        for (QString steps : std::as_const(starts)) {
            std::optional<testsupport::dbpeek::OtherProgram> other;
            if (steps.startsWith(QLatin1String("held "))) {
                steps = steps.mid(5);
                other.emplace(members);
                QVERIFY(other->lockForWriting());
            }
            run = ledgerchild::runScript(env, run.clock.addSecs(2),
                (other ? QStringLiteral("short lock waits; members; ") : QStringLiteral("members; ")) + steps);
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

    // A start completes a noted debit only together with its line. A note it cannot trust (the
    // noted place in the day's log at its beginning, in the middle of its first line, or at another
    // sale's line) writes no line and takes no debit: it is told with the other damaged records,
    // the debit named in words, and kept in "arf.bad". A note whose line the shift log cannot take
    // yet (a folder in its place) books the day's log and keeps the debit with the note, told in
    // words; the start once the folder has gone books the shift log and takes the debit, once. A
    // row is the noted place ("end": where the day's log ends), whether a folder stands in the
    // shift log's place at the first start, what that start tells, and whether the sale is booked
    // once the shift log is a file again.
    void aNotedDebitGoesOnlyWithItsLine_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("shiftFolder");
        QTest::addColumn<QStringList>("told");
        QTest::addColumn<bool>("booked");
        const QStringList damaged { "1 record(s) of the auto-recovery file could not be restored",
            "The account of member 1 cannot be debited \u00a35.00: the session of PC 7 has no line in the daily "
            "log to go with it.",
            "The file is kept as arf.bad." };
        QTest::newRow("nothing at the noted place: the line and the debit") << "end" << false << QStringList() << true;
        QTest::newRow("the place at the log's beginning: neither, told") << "0" << false << damaged << false;
        QTest::newRow("the place in the middle of the log's first line: neither, told")
            << "10" << false << damaged << false;
        QTest::newRow("another sale at the noted place: neither, told") << "other" << false << damaged << false;
        QTest::newRow("the shift log a folder: the debit waits with the note, told")
            << "end" << true
            << QStringList { "cannot be written: a folder stands in its place. It lacks the sale \"PC 7, ",
                   "The account of member 1 cannot be debited \u00a35.00: the session of PC 7 is not in the books "
                   "yet.",
                   "The auto-recovery file keeps each sale a file lacks, and the debit with its sale" }
            << true;
    }
    void aNotedDebitGoesOnlyWithItsLine()
    {
        QFETCH(QString, place);
        QFETCH(bool, shiftFolder);
        QFETCH(QStringList, told);
        QFETCH(bool, booked);
        testsupport::TestEnvironment env;
        prepareHall();
        const QString folder = env.programFolder();
        const QString dayLog = platform::joinPath(folder, QStringLiteral("16-12-2026.txt"));
        // The day's log as a run of that day left it: its date line and a sale of PC 1.
        QByteArray log = "#2026-12-16 14:00:00#\r\n\"PC 1, 13:00,13:30,00:30|,,,,|Example1:\u00a35, \u00a35,\"\r\n";
        qint64 noted = log.size();
        if (place == QLatin1String("other"))
            log += "\"PC 2, 13:00,13:40,00:40|,,,,|Example1:\u00a36, \u00a36,\"\r\n";
        else if (place != QLatin1String("end"))
            noted = place.toLongLong();
        QFile file(dayLog);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(log);
        file.close();
        // Member 1's Save of PC 7, £5 for 30 minutes, noted with his debit, the shift log not
        // begun yet: then the console died.
        const QString line = QStringLiteral("PC 7, 13:50,14:20,00:30|,,,,|Example1:\u00a35, \u00a35,1");
        QFile recovery(platform::joinPath(folder, QStringLiteral("arf.dat")));
        QVERIFY(recovery.open(QIODevice::WriteOnly));
        recovery.write(QStringLiteral("\"!!1,30,5,PC%207,2026-12-16 14:20:00@16-12-2026.txt@%1@@0@%2@%3\"\r\n")
                           .arg(noted)
                           .arg(line.size())
                           .arg(line)
                           .toUtf8());
        recovery.close();

        const QDateTime start(QDate(2026, 12, 16), QTime(15, 0));
        const ledgerchild::LedgerRun first = ledgerchild::runScript(
            env, start, QStringLiteral("members; %1kill").arg(shiftFolder ? "put folder Dll/sft.tmp; " : ""));
        QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure + first.stderrText));
        QCOMPARE(first.stop, QStringLiteral("ready"));
        // Whatever the day's log holds, the debit waits until the shift log holds the line too.
        QCOMPARE(memberLines(dayLog).size(), booked ? 1 : 0);
        QCOMPARE(accountOfMemberOne(env.dllFolder()).balance, booked && !shiftFolder ? 35.0 : 40.0);
        const QStringList boxes = ledgerchild::boxesShown(first);
        QVERIFY2(boxes.size() == (told.isEmpty() ? 0 : 1), qPrintable(first.stderrText));
        for (const QString &text : told)
            QVERIFY2(boxes.constFirst().contains(text), qPrintable(boxes.constFirst()));
        if (!told.isEmpty() && !shiftFolder)
            QVERIFY(QFileInfo::exists(platform::joinPath(folder, QStringLiteral("arf.bad"))));

        const ledgerchild::LedgerRun second = ledgerchild::runScript(env, first.clock.addSecs(60),
            QStringLiteral("members; %1kill").arg(shiftFolder ? "take Dll/sft.tmp; " : ""));
        QVERIFY2(second.failure.isEmpty(), qPrintable(second.failure + second.stderrText));
        QCOMPARE(second.stop, QStringLiteral("ready"));
        QCOMPARE(memberLines(dayLog), booked ? QStringList { line } : QStringList());
        QCOMPARE(memberLines(platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"))), memberLines(dayLog));
        const Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, booked ? 35.0 : 40.0);
        QCOMPARE(account.transactions, booked ? 2 : 1);
        QCOMPARE(account.minutes, booked ? 30 : 0);
    }

    // An owed debit a start settles while the disk makes no journal beside the members database
    // (full, or an I/O error): the start tells the journal by name and the system's reason, and
    // the recovery file keeps the debit; the start once the disk makes it again takes it, once.
    void anOwedDebitWhoseJournalCannotBeMadeIsToldWhy_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the disk full") << "full"
                                       << "the disk is full";
        QTest::newRow("an I/O error") << "io"
                                      << "the disk did not take what was written (a device I/O error)";
    }
    void anOwedDebitWhoseJournalCannotBeMadeIsToldWhy()
    {
        QFETCH(QString, disk);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareHall();
        const QString folder = env.programFolder();
        const QString dayLog = platform::joinPath(folder, QStringLiteral("16-12-2026.txt"));
        // Member 1's Save of PC 7, £5 for 30 minutes, its line in the day's log and its debit owed.
        const QByteArray log = "#2026-12-16 14:00:00#\r\n";
        QFile file(dayLog);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(log);
        file.close();
        const QString line = QStringLiteral("PC 7, 13:50,14:20,00:30|,,,,|Example1:\u00a35, \u00a35,1");
        QFile recovery(platform::joinPath(folder, QStringLiteral("arf.dat")));
        QVERIFY(recovery.open(QIODevice::WriteOnly));
        recovery.write(QStringLiteral("\"!!1,30,5,PC%207,2026-12-16 14:20:00@16-12-2026.txt@%1@@0@%2@%3\"\r\n")
                           .arg(log.size())
                           .arg(line.size())
                           .arg(line)
                           .toUtf8());
        recovery.close();
        const QString journal = platform::joinPath(env.dllFolder(), QStringLiteral("memdb.mdb-journal"));

        const ledgerchild::LedgerRun refused = ledgerchild::runScript(env, QDateTime(QDate(2026, 12, 16), QTime(15, 0)),
            QStringLiteral("members; fail make Dll/memdb.mdb-journal %1; kill").arg(disk));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + refused.stderrText));
        QCOMPARE(refused.stop, QStringLiteral("ready"));
        const QStringList boxes = ledgerchild::boxesShown(refused);
        QVERIFY2(boxes.size() == 1, qPrintable(refused.stderrText));
        QVERIFY2(boxes.constFirst().contains(QStringLiteral("The account of member 1 cannot be debited \u00a35.00: the "
                                                            "members database's journal %1 cannot be made (%2).\r\n")
                                                 .arg(QDir::toNativeSeparators(journal), reason))
                && boxes.constFirst().contains(QLatin1String("The auto-recovery file keeps the debit")),
            qPrintable(boxes.constFirst()));
        QCOMPARE(accountOfMemberOne(env.dllFolder()).balance, 40.0);

        const ledgerchild::LedgerRun next
            = ledgerchild::runScript(env, refused.clock.addSecs(60), QStringLiteral("members; kill"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + next.stderrText));
        QVERIFY2(ledgerchild::boxesShown(next).isEmpty(), qPrintable(next.stderrText));
        QCOMPARE(memberLines(dayLog), QStringList { line });
        const Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, 35.0);
        QCOMPARE(account.transactions, 2);
    }

    // A debit's note no Save writes, as a hand may leave one in the recovery file: its amount not
    // in whole cents, below zero or beyond money, or its minutes below zero, or either not its
    // line's (a Save notes its line's charge and time: PC 2's £2 for 20 minutes), in the note
    // of a Save under way or in the one that keeps an owed debit with the day's log alone. The
    // start debits nothing: it tells it once, in words, with the other damaged records, keeps it
    // in "arf.bad", and the line stays booked as the books hold it. A row is the amount and
    // minutes written over the Save's, the form of the note, and what the box says of it.
    void aDebitNoteNoSaveWritesDebitsNothing_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("owed");
        QTest::addColumn<QString>("why");
        for (const bool owed : { false, true }) {
            const char *form = owed ? "an owed debit" : "a Save under way";
            QTest::addRow("%s of an amount not in whole cents", form)
                << "5.123"
                << "20" << owed << " and 20 minutes is none a Save writes (the amount is not in whole cents)";
            QTest::addRow("%s of an amount below zero", form)
                << "-5"
                << "20" << owed << " and 20 minutes is none a Save writes (the amount is below zero)";
            QTest::addRow("%s of an amount beyond money", form)
                << "922337203685477"
                << "20" << owed << " and 20 minutes is none a Save writes (the amount is beyond money)";
            QTest::addRow("%s of minutes below zero", form)
                << ""
                << "-30" << owed << " and -30 minutes is none a Save writes (the minutes are below zero)";
            QTest::addRow("%s of an amount more than its line's", form)
                << "35"
                << "20" << owed << " and 20 minutes is none a Save writes (the amount is not its line's, 2)";
            QTest::addRow("%s of an amount less than its line's", form)
                << "1"
                << "20" << owed << " and 20 minutes is none a Save writes (the amount is not its line's, 2)";
            QTest::addRow("%s of an amount of -0", form)
                << "-0"
                << "20" << owed << " and 20 minutes is none a Save writes (the amount is not its line's, 2)";
            QTest::addRow("%s of minutes not its line's", form)
                << ""
                << "30" << owed << " and 30 minutes is none a Save writes (the minutes are not its line's, 20)";
        }
    }
    void aDebitNoteNoSaveWritesDebitsNothing()
    {
        QFETCH(QString, amount);
        QFETCH(QString, minutes);
        QFETCH(bool, owed);
        QFETCH(QString, why);
        testsupport::TestEnvironment env;
        prepareHall();
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const QString folder = env.programFolder();
        const QString dayLog = platform::joinPath(folder, QStringLiteral("16-12-2026.txt"));
        const QString shiftLog = platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"));
        // Member 1's Save of PC 2, killed once the books hold its line (the shift log's second write
        // in the Save) and before his debit is committed: the recovery file notes the line with
        // his debit.
        const ledgerchild::LedgerRun saved = ledgerchild::runScript(
            env, start, QStringLiteral("members; member 2 1; start 2; clock 14:20; kill after sft.tmp 2; save 2"));
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure + saved.stderrText));
        const QStringList lines = memberLines(dayLog);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(memberLines(shiftLog), lines);
        QCOMPARE(accountOfMemberOne(env.dllFolder()).balance, 40.0);

        // The note's debit field (member, minutes, amount, details, date), written over by hand;
        // an owed debit's note names the day's log alone.
        const QString recovery = platform::joinPath(folder, QStringLiteral("arf.dat"));
        QStringList records = platform::RecordReader::readAll(recovery, platform::RecordReader::Mode::Line);
        const auto noted = std::find_if(records.cbegin(), records.cend(),
            [](const QString &record) { return record.startsWith(QLatin1String("!!")); });
        const qsizetype at = noted == records.cend() ? -1 : noted - records.cbegin();
        QVERIFY2(at >= 0, qPrintable(records.join(QLatin1Char('\n'))));
        QStringList fields = records.at(at).mid(2).split(QLatin1Char('@'));
        QStringList debit = fields.at(0).split(QLatin1Char(','));
        QCOMPARE(debit.size(), 5);
        const QString details = QUrl::fromPercentEncoding(debit.at(3).toLatin1());
        debit[1] = minutes;
        if (!amount.isEmpty())
            debit[2] = amount;
        why.prepend(vbrt::CStr(common::ValMoney(debit.at(2))));
        fields[0] = debit.join(QLatin1Char(','));
        if (owed) {
            fields[3].clear();
            fields[4].clear();
        }
        records[at] = QStringLiteral("!!") + fields.join(QLatin1Char('@'));
        const QString written = records.at(at);
        QFile file(recovery);
        QVERIFY(file.open(QIODevice::WriteOnly));
        for (const QString &record : std::as_const(records))
            file.write(platform::RecordWriter::textRecord(record).toUtf8() + "\r\n");
        file.close();

        // The start, and the control timer's save once the auto-recovery period has passed.
        const ledgerchild::LedgerRun next = ledgerchild::runScript(
            env, saved.clock.addSecs(60), QStringLiteral("members; free 2; clock 14:30; timer; kill"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + next.stderrText));
        QCOMPARE(next.stop, QStringLiteral("ready"));
        const QStringList boxes = ledgerchild::boxesShown(next);
        QVERIFY2(boxes.size() == 1, qPrintable(next.stderrText));
        const QString told = QStringLiteral("The account of member 1 is not debited for the session of ") + details
            + QStringLiteral(": its noted debit of ") + why + QLatin1Char('.');
        QVERIFY2(boxes.constFirst().startsWith(QLatin1String("1 record(s) of the auto-recovery file could not be "
                                                             "restored:"))
                && boxes.constFirst().contains(told)
                && boxes.constFirst().contains(QLatin1String("The file is kept as arf.bad.")),
            qPrintable(boxes.constFirst()));
        QVERIFY(platform::RecordReader::readAll(
            platform::joinPath(folder, QStringLiteral("arf.bad")), platform::RecordReader::Mode::Line)
                    .contains(written));
        QCOMPARE(memberLines(dayLog), lines);
        QCOMPARE(memberLines(shiftLog), lines);
        Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, 40.0);
        QCOMPARE(account.transactions, 1);
        QCOMPARE(account.minutes, 0);

        // Told once: the recovery file the timer wrote no longer holds it, and the start after it
        // finds nothing more to say, nor to debit.
        QVERIFY(!platform::RecordReader::readAll(recovery, platform::RecordReader::Mode::Line).contains(written));
        const ledgerchild::LedgerRun third
            = ledgerchild::runScript(env, next.clock.addSecs(60), QStringLiteral("members; free 2; kill"));
        QVERIFY2(third.failure.isEmpty(), qPrintable(third.failure + third.stderrText));
        QVERIFY2(ledgerchild::boxesShown(third).isEmpty(), qPrintable(third.stderrText));
        QCOMPARE(memberLines(dayLog), lines);
        account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, 40.0);
        QCOMPARE(account.minutes, 0);
    }

    // A member's Save killed right after its note; the next start writes his line into the books,
    // but the disk refuses the sync of the day's log or of the shift log (an I/O error, or the
    // disk full) after taking the line: the box says his debit waits with the sale in the recovery
    // file, and the file keeps it, while his account is not debited. The start after it, with the
    // disk mended, debits him once, books the line once, and lets the note go. Auto-recovery is
    // off, as in a new hall: the recovery file holds what it owes alone. A row is the book whose
    // sync fails, and how.
    void aDebitToldToWaitIsKeptUntilAStartTakesIt_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("kind");
        const QList<QPair<const char *, const char *>> books { { "the day's log", "16-12-2026.txt" },
            { "the shift log", "Dll/sft.tmp" } };
        const QList<QPair<const char *, const char *>> kinds { { "an I/O error", "io" }, { "the disk full", "full" } };
        for (const auto &[bookName, book] : books) {
            for (const auto &[kindName, kind] : kinds)
                QTest::addRow("%s refusing its sync with %s", bookName, kindName) << book << kind;
        }
    }
    void aDebitToldToWaitIsKeptUntilAStartTakesIt()
    {
        QFETCH(QString, book);
        QFETCH(QString, kind);
        testsupport::TestEnvironment env;
        prepareHall();
        const QString folder = env.programFolder();
        const QString dayLog = platform::joinPath(folder, QStringLiteral("16-12-2026.txt"));
        const QString recovery = platform::joinPath(folder, QStringLiteral("arf.dat"));
        // Auto-recovery off, as in a new hall: the recovery file holds what it owes alone, and a
        // start that finds nothing owed removes it.
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"),
            QStringLiteral("Autorecovery"), QStringLiteral("0"));
        // The member's debit notes in the recovery file.
        const auto debitNotes = [&] { return debitNotesIn(recovery); };
        const ledgerchild::LedgerRun saved = ledgerchild::runScript(env, QDateTime(QDate(2026, 12, 16), QTime(14, 0)),
            QStringLiteral("members; member 2 1; start 2; clock 14:20; kill after arf.dat; save 2"));
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure + saved.stderrText));
        QCOMPARE(saved.stop, QStringLiteral("ready"));
        QCOMPARE(debitNotes().size(), 1);

        const ledgerchild::LedgerRun refused = ledgerchild::runScript(
            env, saved.clock.addSecs(60), QStringLiteral("members; fail sync %1 %2; free 2; kill").arg(book, kind));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + refused.stderrText));
        QCOMPARE(refused.stop, QStringLiteral("ready"));
        // Not debited while a book may lack his line.
        Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, 40.0);
        QCOMPARE(account.transactions, 1);
        const QString told = ledgerchild::boxesShown(refused).join(QLatin1Char('\n'));
        QVERIFY2(told.contains(QLatin1String("The account of member 1 cannot be debited "))
                && told.contains(
                    QLatin1String("The auto-recovery file keeps each sale a file lacks, and the debit with its sale")),
            qPrintable(told));
        // What the box promises, the file keeps: the debit waits with its note.
        QCOMPARE(debitNotes().size(), 1);

        const ledgerchild::LedgerRun next
            = ledgerchild::runScript(env, refused.clock.addSecs(60), QStringLiteral("members; free 2; kill"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + next.stderrText));
        QCOMPARE(next.stop, QStringLiteral("ready"));
        QVERIFY2(ledgerchild::boxesShown(next).isEmpty(), qPrintable(next.stderrText));
        const QStringList lines = memberLines(dayLog);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(memberLines(platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"))), lines);
        account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, (vbrt::Currency::fromDouble(40) - amountOf(lines.constFirst())).toDouble());
        QCOMPARE(account.transactions, 2);
        QCOMPARE(account.minutes, 20);
        QCOMPARE(debitNotes(), QStringList());
    }

    // A member's Save killed right after its note, while a file of the books keeps the line of
    // another station's refused Save where the note puts his (its cut-back refused): the next
    // start cuts that line back first, as the Save would have, and completes his line there. His
    // sale is then once in every file with his debit, and the other station, still in use, is
    // booked once when saved. The same when a start in between could neither cut the line back
    // (its cut refused again) nor take his debit (another program holds the members database):
    // its recovery file keeps his note ahead of the kept line's record. A row is the file that
    // keeps the other line, the faults that leave it there, and the steps of a start in between.
    void aKeptLineWhereANoteGoesIsTakenBackFirst_data()
    {
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("mends");
        QTest::addColumn<QString>("between");
        const auto row = [](const char *file, const char *refusing, bool between) {
            QTest::addRow("%s%s", file, between ? ", kept again by a start in between" : "")
                << QStringLiteral("fail sync %1; fail cut %2").arg(QLatin1String(refusing), QLatin1String(file))
                << QStringLiteral("mend sync %1; mend cut %2").arg(QLatin1String(refusing), QLatin1String(file))
                << (between ? QStringLiteral(
                        "members; short lock waits; members held; fail cut %1; busy 3; start 1; kill")
                                  .arg(QLatin1String(file))
                            : QString());
        };
        row("15-12-2026.txt", "15-12-2026.txt", false);
        // The copy's own sync refused does not refuse the Save: the day's log's does.
        row("copy/15-12-2026.txt", "15-12-2026.txt", false);
        row("Dll/sft.tmp", "Dll/sft.tmp", false);
        // A day's log holding another line where the note puts his is no note to trust.
        row("copy/15-12-2026.txt", "15-12-2026.txt", true);
        row("Dll/sft.tmp", "Dll/sft.tmp", true);
    }
    void aKeptLineWhereANoteGoesIsTakenBackFirst()
    {
        QFETCH(QString, faults);
        QFETCH(QString, mends);
        QFETCH(QString, between);
        testsupport::TestEnvironment env;
        prepareHall();
        const QString folder = env.programFolder();
        const ledgerchild::LedgerRun killed = ledgerchild::runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("members; copy on; pay 2 20; member 4 1; start 4; start 3; clock 09:50; %1; save refused 3; "
                           "%2; kill after arf.dat; save 4")
                .arg(faults, mends));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + killed.stderrText));
        QCOMPARE(killed.stop, QStringLiteral("ready"));
        QDateTime clock = killed.clock;
        if (!between.isEmpty()) {
            const ledgerchild::LedgerRun kept = ledgerchild::runScript(env, clock.addSecs(60), between);
            QVERIFY2(kept.failure.isEmpty(), qPrintable(kept.failure + kept.stderrText));
            QCOMPARE(kept.stop, QStringLiteral("ready"));
            // His note, kept by that start, comes before the kept line's record.
            const QStringList records = platform::RecordReader::readAll(
                platform::joinPath(folder, QStringLiteral("arf.dat")), platform::RecordReader::Mode::Line);
            const auto first = [&](const char *mark) {
                for (qsizetype i = 0; i < records.size(); ++i) {
                    if (records.at(i).startsWith(QLatin1String(mark)))
                        return i;
                }
                return qsizetype(-1);
            };
            QVERIFY2(first("!!") >= 0 && first("~") > first("!!"), qPrintable(records.join(QLatin1Char('\n'))));
            clock = kept.clock;
        }

        const ledgerchild::LedgerRun next
            = ledgerchild::runScript(env, clock.addSecs(60), QStringLiteral("members; free 4; busy 3; save 3; kill"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + next.stderrText));
        QCOMPARE(next.stop, QStringLiteral("ready"));

        const QStringList files { QStringLiteral("15-12-2026.txt"), QStringLiteral("copy/15-12-2026.txt"),
            QStringLiteral("Dll/sft.tmp") };
        for (const QString &name : files) {
            const QString path = platform::joinPath(folder, name);
            QStringList sales;
            for (const QString &record : platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)) {
                if (record.startsWith(QLatin1String("PC 3, ")) || record.startsWith(QLatin1String("PC 4, ")))
                    sales << record.left(4);
            }
            sales.sort();
            QVERIFY2(
                sales == (QStringList { "PC 3", "PC 4" }), qPrintable(name + QLatin1String(": ") + sales.join(' ')));
        }
        const QStringList his = memberLines(platform::joinPath(folder, QStringLiteral("15-12-2026.txt")));
        QCOMPARE(his.size(), 1);
        const Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, (vbrt::Currency::fromDouble(40) - amountOf(his.constFirst())).toDouble());
        QCOMPARE(account.transactions, 2);
        QVERIFY2(!next.stderrText.contains(QLatin1String("box: ")), qPrintable(next.stderrText));
    }

    // The first Save after midnight of a member's session begun before it rolls the day that ends,
    // then its debit is refused at the commit (another program reads the members database past
    // the wait): the Save takes its line back, lets its note go, then closes the rolled day again.
    // Killed at any write from the roll on, the next start finds the sale booked once in every file
    // with his debit and the station free, or in none and not debited with the station in use, then
    // booked once with his debit when saved; every day ends with its End Total and adds up. A row
    // is the write after which the console is killed ("%1" the day that ends), and whether the
    // start finds the sale booked.
    void aRefusedDebitAfterMidnightKilledAnywhereBooksOnce_data()
    {
        QTest::addColumn<QString>("kill");
        QTest::addColumn<bool>("booked");
        QTest::newRow("after the roll's End Total") << "%1 2" << true;
        QTest::newRow("after the day's log took its line back") << "%1 3" << true;
        QTest::newRow("after the copy took its line back") << "copy/%1 3" << true;
        QTest::newRow("after the shift log took its line back") << "sft.tmp 2" << true;
        QTest::newRow("after the recovery file let the note go") << "arf.dat 2" << false;
        QTest::newRow("after the day's log took its End Total again") << "%1 4" << false;
        QTest::newRow("after the copy took its End Total again") << "copy/%1 4" << false;
        QTest::newRow("after the recovery file holds the station running") << "arf.dat 3" << false;
    }
    void aRefusedDebitAfterMidnightKilledAnywhereBooksOnce()
    {
        QFETCH(QString, kill);
        QFETCH(bool, booked);
        testsupport::TestEnvironment env;
        prepareHall();
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("AdvancedOptions"),
            QStringLiteral("ResetLogAtMidnight"), QStringLiteral("True"));
        kill.replace(QStringLiteral("%1"), QStringLiteral("15-12-2026.txt"));
        const ledgerchild::LedgerRun killed = ledgerchild::runScript(env, QDateTime(QDate(2026, 12, 15), QTime(23, 0)),
            QStringLiteral("members; short lock waits; copy on; trace; clock 23:30; pay 2 20; member 3 1; start 3; "
                           "clock 00:05; "
                           "members read; kill after %1; save refused 3")
                .arg(kill));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + killed.stderrText));
        QCOMPARE(killed.stop, QStringLiteral("ready"));
        // Killed in the Save, right after the write named.
        const QStringList wrote = killed.events.filter(QRegularExpression(QStringLiteral("^wrote\t")));
        const QString file = kill.section(QLatin1Char(' '), 0, 0);
        const QString last = wrote.isEmpty() ? QString() : wrote.constLast().section(QLatin1Char('\t'), 1, 1);
        QVERIFY2(
            last == file || last == QStringLiteral("Dll/") + file, qPrintable(killed.events.join(QLatin1Char('\n'))));

        nextStartBooksHisSaleOnce(env, killed.clock.addSecs(60), booked ? "free 3" : "busy 3; save 3");
    }

    // A refused Save after midnight whose rewrite of the recovery file cannot let the note go (the
    // disk refuses the rewrite's new content) knows the file still holds the note: the day it
    // rolled stays open, not closed again where the note has the line. Killed then, the next start
    // books the sale once with his debit, tells of no damaged record, and every day ends with its
    // End Total and adds up.
    void aNoteTheRecoveryFileKeepsLeavesTheRolledDayOpen()
    {
        testsupport::TestEnvironment env;
        prepareHall();
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("AdvancedOptions"),
            QStringLiteral("ResetLogAtMidnight"), QStringLiteral("True"));
        const ledgerchild::LedgerRun killed = ledgerchild::runScript(env, QDateTime(QDate(2026, 12, 15), QTime(23, 0)),
            QStringLiteral("members; copy on; clock 23:30; pay 2 20; member 3 1; start 3; clock 00:05; members read; "
                           "fail open new arf.dat io after sft.tmp 2; save refused 3; kill"));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + killed.stderrText));
        QCOMPARE(killed.stop, QStringLiteral("ready"));

        nextStartBooksHisSaleOnce(env, killed.clock.addSecs(60), "free 3");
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

        const ledgerchild::LedgerRun held = ledgerchild::runScript(
            env, saved.clock, QStringLiteral("members; short lock waits; members held; free 2; kill"));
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

    // A restore puts a copy of the members database in its place (the copy made beside it, then
    // renamed over it) while a member's Save runs: once the day's log holds the line, once the
    // Save has asked whether the file was replaced and before it commits, inside the commit (the
    // copy made before the debit's pages reach the file, or after), or right after it. The Save
    // books the line once and the file at the path holds the debit once: taken again there when
    // the copy lacks it, not again when the copy holds it; no box. A debit of minutes alone (the
    // operator kept the balance from going below zero) the same. Where the console is killed in
    // the Save, the next start finds the same. A row is the instant of the restore, where the
    // console is killed ("" for not), and the balance before the Save.
    void aDebitWhoseFileIsReplacedDuringTheSaveGoesIntoTheFileAtThePath_data()
    {
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("kill");
        QTest::addColumn<double>("balance");
        const QString afterLog = QStringLiteral("replace members after 16-12-2026.txt");
        QTest::newRow("once the log took the line, killed once the members database took the debit")
            << afterLog << "kill after memdb.mdb" << 40.0;
        QTest::newRow("once the log took the line, killed once the recovery file let the note go")
            << afterLog << "kill after arf.dat 2" << 40.0;
        QTest::newRow("once the Save asked, before the commit") << "replace members at commit"
                                                                << "" << 40.0;
        QTest::newRow("inside the commit, copied before the debit's pages reach the file")
            << "replace members at sync Dll/memdb.mdb-journal"
            << "" << 40.0;
        QTest::newRow("inside the commit, copied once the debit's pages are on the disk")
            << "replace members at sync Dll/memdb.mdb"
            << "" << 40.0;
        QTest::newRow("right after the commit, copied then") << "replace members after memdb.mdb"
                                                             << "" << 40.0;
        QTest::newRow("minutes alone, once the Save asked, before the commit") << "replace members at commit"
                                                                               << "" << 1.0;
        QTest::newRow("minutes alone, right after the commit, copied then") << "replace members after memdb.mdb"
                                                                            << "" << 1.0;
    }
    void aDebitWhoseFileIsReplacedDuringTheSaveGoesIntoTheFileAtThePath()
    {
        QFETCH(QString, replace);
        QFETCH(QString, kill);
        QFETCH(double, balance);
        testsupport::TestEnvironment env;
        prepareHall();
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const QString dayLog = start.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt");
        // Below the session's price, the operator keeps the balance from going below zero.
        const QString save
            = balance < 40 ? QStringLiteral("negative no; members balance %1; ").arg(balance) : QString();
        const ledgerchild::LedgerRun saved = ledgerchild::runScript(env, start,
            QStringLiteral("members; %1member 2 1; start 2; clock 14:20; %2; %3; save 2; %4")
                .arg(save, replace, kill, kill.isEmpty() ? QStringLiteral("free 2; kill") : QString()));
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure + saved.stderrText));
        QCOMPARE(saved.stop, QStringLiteral("ready"));
        QVERIFY2(!saved.stderrText.contains(QLatin1String("failed: ")), qPrintable(saved.stderrText));
        QStringList boxes = ledgerchild::boxesShown(saved);
        boxes.removeIf([](const QString &text) {
            return text.startsWith(QLatin1String("Are you sure you want to create negative balance"));
        });
        QVERIFY2(boxes.isEmpty(), qPrintable(saved.stderrText));

        if (!kill.isEmpty()) {
            const ledgerchild::LedgerRun restarted
                = ledgerchild::runScript(env, saved.clock, QStringLiteral("members; free 2; kill"));
            QVERIFY2(restarted.failure.isEmpty(), qPrintable(restarted.failure + restarted.stderrText));
            QCOMPARE(restarted.stop, QStringLiteral("ready"));
            QVERIFY2(!restarted.stderrText.contains(QLatin1String("box: ")), qPrintable(restarted.stderrText));
        }

        const QStringList lines = memberLines(platform::joinPath(env.programFolder(), dayLog));
        QCOMPARE(lines.size(), 1);
        QCOMPARE(memberLines(platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"))), lines);
        const bool charged = balance >= 40;
        const Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance,
            charged ? (vbrt::Currency::fromDouble(balance) - amountOf(lines.constFirst())).toDouble() : balance);
        QCOMPARE(account.transactions, charged ? 2 : 1);
        QCOMPARE(account.minutes, 20);
    }

    // A restore puts a copy of the members database in its place while a member's Save commits
    // his debit, and another program holds the copy past the console's wait from the instant it
    // is there: the Save cannot ask it whether it holds the debit. The commit went through, so the
    // Save is booked, the station free, and one box says his account may lack the debit, which
    // the recovery file keeps; the next start takes it on the file at the path unless that file
    // holds it, with no box, and so it does when the operator ended the shift meanwhile (Staff >
    // End of Shift): the new shift does not take his sale. His account ends debited once,
    // whichever the copy held. A debit of minutes alone (the operator kept the balance from going
    // below zero) has no note to keep: it is told, and not added again. A row is the instant of
    // the restore, the balance before the Save, whether the copy holds the debit, and whether the
    // operator ends the shift after the Save.
    void aDebitTheFileAtThePathCannotConfirmIsOwedNotTakenAgain_data()
    {
        QTest::addColumn<QString>("replace");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("copyHolds");
        QTest::addColumn<bool>("endsShift");
        const QString afterCommit = QStringLiteral("replace members after memdb.mdb");
        const QString beforePages = QStringLiteral("replace members at sync Dll/memdb.mdb-journal");
        QTest::newRow("copied right after the commit: the copy holds it, the next start finds it")
            << afterCommit << 40.0 << true << false;
        QTest::newRow("copied before the debit's pages reach the file: the next start takes it")
            << beforePages << 40.0 << false << false;
        QTest::newRow("copied before the debit's pages reach the file, the shift it began ended then")
            << beforePages << 40.0 << false << true;
        QTest::newRow("minutes alone, copied right after the commit: not added again")
            << afterCommit << 1.0 << true << false;
    }
    void aDebitTheFileAtThePathCannotConfirmIsOwedNotTakenAgain()
    {
        QFETCH(QString, replace);
        QFETCH(double, balance);
        QFETCH(bool, copyHolds);
        QFETCH(bool, endsShift);
        testsupport::TestEnvironment env;
        prepareHall();
        // No line is written at a start: his sale is the first line of the shift, where the next
        // shift's log ends once begun.
        if (endsShift)
            platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("AdvancedOptions"),
                QStringLiteral("WriteLogOnStart"), QStringLiteral("False"));
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const QString dayLog = platform::joinPath(
            env.programFolder(), start.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt"));
        const QString shiftLog = platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"));
        const QString recovery = platform::joinPath(env.programFolder(), QStringLiteral("arf.dat"));
        const auto debitNotes = [&] { return debitNotesIn(recovery); };
        const bool charged = balance >= 40;
        // Below the session's price, the operator keeps the balance from going below zero.
        const QString kept = charged ? QString() : QStringLiteral("negative no; members balance %1; ").arg(balance);
        const ledgerchild::LedgerRun saved = ledgerchild::runScript(env, start,
            QStringLiteral("short lock waits; members; %1member 2 1; start 2; clock 14:20; members held once replaced; "
                           "%2; save 2; free 2; %3")
                .arg(kept, replace, endsShift ? QStringLiteral("end of shift; kill") : QStringLiteral("kill")));
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure + saved.stderrText));
        QCOMPARE(saved.stop, QStringLiteral("ready"));
        QVERIFY2(!saved.stderrText.contains(QLatin1String("failed: ")), qPrintable(saved.stderrText));
        QStringList boxes = ledgerchild::boxesShown(saved);
        boxes.removeIf([](const QString &text) {
            return text.startsWith(QLatin1String("Are you sure you want to create negative balance"))
                || text.startsWith(QLatin1String("End of Shift report created in"));
        });
        QVERIFY2(boxes.size() == 1, qPrintable(saved.stderrText));
        const QStringList lines = memberLines(dayLog);
        QCOMPARE(lines.size(), 1);
        const QString amount = vbrt::Format(amountOf(lines.constFirst()), QStringLiteral("0.00"));
        const QString lacks = charged
            ? QStringLiteral("The account of member 1 may lack the debit of \u00a3%1 for PC 2").arg(amount)
            : QStringLiteral("The account of member 1 may lack the 20 minutes of PC 2");
        const QString becomes = charged
            ? QStringLiteral("The session is booked. The auto-recovery file keeps the debit: the next start takes it "
                             "unless the account holds it already.")
            : QStringLiteral("The session is booked. The minutes are not added again.");
        const QString told = lacks
            + QStringLiteral(": the members database was replaced as his debit was written, and the file now in its "
                             "place cannot be read: the members database is held by another program (database is "
                             "locked).\r\n")
            + becomes;
        QVERIFY2(boxes.constFirst().startsWith(told), qPrintable(boxes.constFirst()));
        // The copy at the path, as the other program lets it go: the debit kept for the next start.
        QCOMPARE(accountOfMemberOne(env.dllFolder()).transactions, charged && copyHolds ? 2 : 1);
        QCOMPARE(debitNotes().size(), charged ? 1 : 0);

        // The next start, and one after it (the recovery file it leaves as it found it), each
        // with no box: the sale once in the books, his account debited once.
        QDateTime clock = saved.clock;
        for (int run = 0; run < 2; ++run) {
            const ledgerchild::LedgerRun next
                = ledgerchild::runScript(env, clock.addSecs(60), QStringLiteral("members; free 2; kill"));
            QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + next.stderrText));
            QCOMPARE(next.stop, QStringLiteral("ready"));
            QVERIFY2(ledgerchild::boxesShown(next).isEmpty(), qPrintable(next.stderrText));
            clock = next.clock;
            QCOMPARE(memberLines(dayLog), lines);
            QCOMPARE(memberLines(shiftLog), endsShift ? QStringList() : lines);
            const Account account = accountOfMemberOne(env.dllFolder());
            QCOMPARE(account.balance,
                charged ? (vbrt::Currency::fromDouble(balance) - amountOf(lines.constFirst())).toDouble() : balance);
            QCOMPARE(account.transactions, charged ? 2 : 1);
            QCOMPARE(account.minutes, 20);
        }
    }

    // A start completes a member's debit a Save killed before its commit left noted, and a restore
    // puts a copy of the members database in its place right after that completion's commit. A
    // copy another program holds past the console's wait cannot say whether it holds the debit:
    // the debit stays owed, told once, and the recovery file keeps its note for the next start,
    // which finds it in the copy and takes nothing again. A copy no program holds is asked, holds
    // it, and nothing is told. His account ends debited once.
    void aStartsCompletionTheFileAtThePathCannotConfirmStaysOwed_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("the copy held by another program: owed, told, kept") << true;
        QTest::newRow("the copy free: it holds the debit, nothing told") << false;
    }
    void aStartsCompletionTheFileAtThePathCannotConfirmStaysOwed()
    {
        QFETCH(bool, held);
        testsupport::TestEnvironment env;
        prepareHall();
        const QDateTime start(QDate(2026, 12, 16), QTime(14, 0));
        const QString dayLog = platform::joinPath(env.programFolder(), QStringLiteral("16-12-2026.txt"));
        const QString recovery = platform::joinPath(env.programFolder(), QStringLiteral("arf.dat"));
        const auto debitNotes = [&] { return debitNotesIn(recovery); };
        const ledgerchild::LedgerRun saved = ledgerchild::runScript(
            env, start, QStringLiteral("members; member 2 1; start 2; clock 14:20; kill after sft.tmp 2; save 2"));
        QVERIFY2(saved.failure.isEmpty(), qPrintable(saved.failure + saved.stderrText));
        QCOMPARE(debitNotes().size(), 1);
        const QStringList lines = memberLines(dayLog);
        QCOMPARE(lines.size(), 1);

        // The control timer's save, once the auto-recovery period has passed, writes the recovery
        // file with what the start left it owing.
        const ledgerchild::LedgerRun completing = ledgerchild::runScript(env, saved.clock.addSecs(60),
            QStringLiteral("short lock waits; members; %1replace members in start after memdb.mdb; free 2; clock "
                           "14:30; timer; kill")
                .arg(held ? "members held once replaced; " : ""));
        QVERIFY2(completing.failure.isEmpty(), qPrintable(completing.failure + completing.stderrText));
        QCOMPARE(completing.stop, QStringLiteral("ready"));
        QVERIFY2(!completing.stderrText.contains(QLatin1String("failed: ")), qPrintable(completing.stderrText));
        // The member pane, over the copy held, says so in its own box.
        QStringList boxes = ledgerchild::boxesShown(completing);
        boxes.removeIf([](const QString &text) {
            return text.startsWith(QLatin1String("The database is in use by another program."));
        });
        QVERIFY2(boxes.size() == (held ? 1 : 0), qPrintable(completing.stderrText));
        if (held) {
            QVERIFY2(boxes.constFirst().startsWith(QLatin1String("The account of member 1 cannot be debited "))
                    && boxes.constFirst().contains(
                        QLatin1String("the members database was replaced as his debit was written, and the file "
                                      "now in its place cannot be read: the members database is held by another "
                                      "program"))
                    && boxes.constFirst().contains(QLatin1String("The auto-recovery file keeps the debit")),
                qPrintable(boxes.constFirst()));
        }
        QCOMPARE(debitNotes().size(), held ? 1 : 0);

        const ledgerchild::LedgerRun next = ledgerchild::runScript(
            env, completing.clock.addSecs(60), QStringLiteral("members; free 2; clock 14:40; timer; kill"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + next.stderrText));
        QVERIFY2(ledgerchild::boxesShown(next).isEmpty(), qPrintable(next.stderrText));
        QCOMPARE(debitNotes().size(), 0);
        QCOMPARE(memberLines(dayLog), lines);
        const Account account = accountOfMemberOne(env.dllFolder());
        QCOMPARE(account.balance, (vbrt::Currency::fromDouble(40) - amountOf(lines.constFirst())).toDouble());
        QCOMPARE(account.transactions, 2);
        QCOMPARE(account.minutes, 20);
    }

    // A debit whose journal the members database cannot make (the disk full, an I/O error: the
    // open that would create it fails) refuses the Save in words naming the journal, with what the
    // system said to that open, not to a later one. The station stays in use with its member;
    // saved again once the journal can be made, the sale is booked and debited once. A link in the
    // journal's place, which the database does not follow, is told by its own reason.
    void aDebitWhoseJournalCannotBeMadeIsToldWithTheSystemsReason_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("mend");
        QTest::addColumn<QString>("reason");
        QTest::newRow("the disk full") << "fail make Dll/memdb.mdb-journal full"
                                       << "mend make Dll/memdb.mdb-journal"
                                       << "the members database's journal <journal> cannot be made (the disk is full)";
        QTest::newRow("an I/O error") << "fail make Dll/memdb.mdb-journal io"
                                      << "mend make Dll/memdb.mdb-journal"
                                      << "the members database's journal <journal> cannot be made (the disk did not "
                                         "take what was written (a device I/O error))";
        QTest::newRow("a link to nothing in its place")
            << "put dangling link Dll/memdb.mdb-journal"
            << "take Dll/memdb.mdb-journal"
            << "the members database or its journal cannot be opened (unable to open database file: Too many levels "
               "of symbolic links)";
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
                && run.stderrText.contains(QStringLiteral(": %1.\r\nPC 2 stays in use.")
                                               .arg(QString(reason).replace(QLatin1String("<journal>"),
                                                   QDir::toNativeSeparators(platform::joinPath(
                                                       env.dllFolder(), QStringLiteral("memdb.mdb-journal")))))),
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
