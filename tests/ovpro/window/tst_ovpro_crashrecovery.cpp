// A console killed in the middle of its work comes back with its sessions: a child process runs
// the real window and root object, its control timer saves the stations, SIGKILL ends it, and
// the next start in this process is checked against what the child held.

#include "tests/ovpro/window/RecoveryHall.h"

#include "common/LoggedMoney.h"
#include "ovpro/core/RecoveryFileRecords.h"
#include "ovpro/core/clsItemSession.h"
#include "ovpro/window/OneWinMenus.h"
#include "platform/files/RecordReader.h"
#include "platform/files/RecordWriter.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Convert.h"
#include "tests/ovpro/window/LedgerChild.h"
#include "tests/support/FileLines.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <functional>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using ledgerchild::boxesShown;
using ledgerchild::ChildWatch;
using ledgerchild::LedgerRun;
using ledgerchild::runLives;
using ledgerchild::runScript;

using FileMap = QMap<QString, QByteArray>;
using EndTotalMap = QMap<QString, QStringList>;

struct ChildState
{
    // The fields of the child's "ready" line after the word itself; empty when it never came.
    QStringList ready;
    QString stderrText;
};

// Runs the console child in that mode on the test's folders and kills it once it says it is
// ready.
ChildState runAndKill(
    testsupport::TestEnvironment &env, const QString &mode, const QDateTime &start, const QStringList &more = {})
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/ovpro_recovery_child"),
        QStringList { mode, env.programFolder(), env.settingsFile(), start.toString(Qt::ISODate) } + more);
    ChildState state;
    if (!child.waitForStarted(10000))
        return state;
    QByteArray out;
    QDeadlineTimer deadline(60000);
    ChildWatch watch(child);
    bool stuck = false;
    while (!out.contains('\n') && !deadline.hasExpired() && child.state() == QProcess::Running && !stuck) {
        if (child.waitForReadyRead(500))
            watch.heard();
        out += child.readAllStandardOutput();
        stuck = !watch.goesOn();
    }
    out += child.readAllStandardOutput();
    const QStringList fields = QString::fromUtf8(out).trimmed().split(QLatin1Char('\t'));
    if (fields.value(0) == QLatin1String("ready"))
        state.ready = fields.mid(1);
    // No orderly exit: the process dies as it would in a power cut.
    child.kill();
    child.waitForFinished(10000);
    state.stderrText = watch.errorText();
    if (stuck)
        state.stderrText += ChildWatch::stuck();
    return state;
}

// What each day's log file books: the sum of its "End Total" lines and of its session lines'
// takings, both read by the log's money reader, and its session lines.
struct DayFile
{
    QString name;
    vbrt::Currency endTotals;
    vbrt::Currency sessions;
    QStringList sessionLines;
};

QList<DayFile> readDays(const QString &folder)
{
    QList<DayFile> days;
    for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name)) {
        if (!QDate::fromString(name.left(10), QStringLiteral("dd-MM-yyyy")).isValid())
            continue;
        DayFile day { name, {}, {}, {} };
        const QString path = platform::joinPath(folder, name);
        for (const QString &record : platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)) {
            ovpro::clsItemSession session;
            if (record.left(9).compare(QLatin1String("End Total"), Qt::CaseInsensitive) == 0) {
                day.endTotals += common::ValMoney(record.mid(9));
            } else if (record.startsWith(QLatin1String("PC")) && session.SetUp(record)) {
                day.sessions += session.Total();
                day.sessionLines << record;
            }
        }
        days << day;
    }
    return days;
}

// The session lines of the shift log, in order.
QStringList shiftSessions(const QString &programFolder)
{
    QStringList lines;
    for (const QString &record : platform::RecordReader::readAll(
             platform::joinPath(programFolder, QStringLiteral("Dll/sft.tmp")), platform::RecordReader::Mode::Line)) {
        if (record.startsWith(QLatin1String("PC")))
            lines << record;
    }
    return lines;
}

// Whether the records of a shift log add up: a shift closed (its log ends with an "End Total"
// line) holds in its "End Total" lines the takings of its own session lines, as the day's log
// does; an open one owes its End Total to a later exit.
bool shiftBalances(const QStringList &records)
{
    if (records.isEmpty() || !common::IsEndTotalLine(records.constLast()))
        return true;
    vbrt::Currency endTotals;
    vbrt::Currency sessions;
    for (const QString &record : records) {
        ovpro::clsItemSession session;
        if (common::IsEndTotalLine(record))
            endTotals += common::ValMoney(record.mid(9));
        else if (record.startsWith(QLatin1String("PC")) && session.SetUp(record))
            sessions += session.Total();
    }
    return endTotals == sessions;
}

// Every session line of a folder's daily logs, each day checked to add up: its "End Total" lines
// hold the takings of its own session lines.
QStringList balancedSessions(const QString &folder, QString &unbalanced)
{
    QStringList lines;
    for (const DayFile &day : readDays(folder)) {
        if (day.endTotals != day.sessions && unbalanced.isEmpty()) {
            unbalanced
                = QStringLiteral("%1: End Total lines %2, session lines %3")
                      .arg(platform::joinPath(folder, day.name), vbrt::CStr(day.endTotals), vbrt::CStr(day.sessions));
        }
        lines << day.sessionLines;
    }
    return lines;
}

// The files of the books (the daily logs, their copies in "copy", the shift log) that hold a NUL
// byte, as a power cut leaves where a file's length reached the disk before its data.
QStringList filesWithZeros(const QString &programFolder)
{
    QStringList paths;
    for (const QString &folder : { programFolder, platform::joinPath(programFolder, QStringLiteral("copy")) }) {
        for (const QString &name : QDir(folder).entryList({ QStringLiteral("*.txt") }, QDir::Files | QDir::Hidden))
            paths << platform::joinPath(folder, name);
    }
    paths << platform::joinPath(programFolder, QStringLiteral("Dll/sft.tmp"));
    QStringList found;
    for (const QString &path : std::as_const(paths)) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains('\0'))
            found << path;
    }
    return found;
}

// The books a ledger run left: the session lines of every day of the day's log and of its copy
// (each day checked to balance: what does not is said in unbalanced) and the text of the
// end-of-shift report a box told of ("End of Shift report created in:" and its path).
struct Books
{
    QStringList main;
    QStringList copy;
    QString report;
    QString unbalanced;
};

Books readBooks(const QString &folder, const QString &reportBox)
{
    Books books;
    books.main = balancedSessions(folder, books.unbalanced);
    books.copy = balancedSessions(platform::joinPath(folder, QStringLiteral("copy")), books.unbalanced);
    QFile report(reportBox.section(QStringLiteral("\n"), 1).trimmed());
    if (report.open(QIODevice::ReadOnly))
        books.report = QString::fromUtf8(report.readAll());
    return books;
}

// How many of the lines are PC 3's sale.
qsizetype pc3(const QStringList &lines)
{
    return lines.filter(QRegularExpression(QStringLiteral("^\"?PC 3, "))).size();
}

QStringList sorted(QStringList lines)
{
    lines.sort();
    return lines;
}

// The hall the scripted console runs in: no hooks or printing, the daily log rolled at
// midnight, auto-recovery on or (a new hall's default) off, guards at their loopback addresses
// (static addresses) or none.
void prepareLedgerHall(bool autoRecovery, bool guards = false)
{
    recoveryhall::prepareDatabase(4);
    recoveryhall::stockGoods();
    const QString app = QStringLiteral("Quenlaris\\Orvane\\P");
    const auto set = [&](const char *section, const char *key, const QString &value) {
        platform::SaveSetting(app, QLatin1String(section), QLatin1String(key), value);
    };
    set("Settings", "UseWardenGeneral", guards ? QStringLiteral("True") : QStringLiteral("False"));
    if (guards) {
        set("Settings", "ConnectionMode", QStringLiteral("1"));
        recoveryhall::placeGuards(4);
    }
    set("Settings", "UseHooks", QStringLiteral("False"));
    set("Settings", "UsePrint", QStringLiteral("False"));
    set("AdvancedOptions", "WriteLogOnStart", QStringLiteral("False"));
    set("AdvancedOptions", "ResetLogAtMidnight", QStringLiteral("True"));
    // A fresh settings file has none: auto-recovery off.
    if (autoRecovery)
        set("Settings", "Autorecovery", QStringLiteral("5"));
}

// The "End Total" lines of a daily log file, in order.
QStringList endTotalLines(const QString &path)
{
    QStringList lines;
    if (!QFileInfo::exists(path))
        return lines;
    for (const QString &record : platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)) {
        if (record.left(9).compare(QLatin1String("End Total"), Qt::CaseInsensitive) == 0)
            lines << record;
    }
    return lines;
}

// The faults that leave the line of a refused Save kept in one file of the books (the day's log,
// its copy or the shift log, as a script names it): a write whose sync the disk refuses refuses
// the Save (the day's log's for the copy, whose own does not), and that file's cut-back is
// refused too. Then the steps that mend them.
struct KeptIn
{
    explicit KeptIn(const QString &file)
    {
        const QString refusing = file.startsWith(QLatin1String("copy/")) ? QStringLiteral("15-12-2026.txt") : file;
        faults = QStringLiteral("fail sync %1; fail cut %2").arg(refusing, file);
        mends = QStringLiteral("mend sync %1; mend cut %2").arg(refusing, file);
    }
    QString faults;
    QString mends;
};

// A number written with one digit changed, as a slip of a disk or a hand leaves it: of all such
// texts, the one of the largest number not past nAtMost; empty when none is.
QString oneDigitOff(qint64 nNumber, qint64 nAtMost)
{
    const QString text = QString::number(nNumber);
    QString found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        for (char digit = '0'; digit <= '9'; ++digit) {
            QString changed = text;
            changed[i] = QLatin1Char(digit);
            const qint64 value = changed.toLongLong();
            if (changed != text && value <= nAtMost && (found.isEmpty() || value > found.toLongLong()))
                found = changed;
        }
    }
    return found;
}

// Writes the recovery file's records, as the console writes them.
bool writeRecoveryFile(const QString &path, const QStringList &records)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString &record : records)
        file.write(platform::RecordWriter::textRecord(record).toUtf8() + "\r\n");
    return file.flush();
}

// The files of the books of 15 December, as a script names them.
const QStringList kBookFiles { QStringLiteral("15-12-2026.txt"), QStringLiteral("copy/15-12-2026.txt"),
    QStringLiteral("Dll/sft.tmp") };

// The records of a file of the program folder.
QStringList recordsOf(const QString &folder, const QString &file)
{
    const QString path = platform::joinPath(folder, file);
    return QFileInfo::exists(path) ? platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)
                                   : QStringList();
}

// What the recovery file still owes the books: notes, kept lines and End Totals.
QStringList owedRecords(const QString &folder)
{
    return recordsOf(folder, QStringLiteral("arf.dat")).filter(QRegularExpression(QStringLiteral("^[!=~]")));
}

// A shift log begun at 08:00 on 15 December and open, longer than a full disk lets it grow when
// it is long; false when it cannot be put there.
bool putShiftLogBegunAtEight(const QString &programFolder, bool bLong)
{
    QFile shift(platform::joinPath(programFolder, QStringLiteral("Dll/sft.tmp")));
    QByteArray bytes = "#2026-12-15 08:00:00#\r\n";
    if (bLong)
        bytes += "\"" + QByteArray(6000, '-') + "\"\r\n";
    return shift.open(QIODevice::WriteOnly | QIODevice::Truncate) && shift.write(bytes) == bytes.size();
}

// An exit after a sale, as it meets the shift log: taking its End Total, or on a disk full under
// it (its log begun at 08:00 and longer than the disk lets it grow). The changes the exit makes to
// the files of the program folder, in order ("kind file", as the child names them): the kill
// points of anExitCutOffAnywhereLeavesTheShiftItsEndTotal.
struct ExitWay
{
    QString name;
    QString before;
    bool longShift = false;
    QStringList changes;
};

QList<ExitWay> exitWays()
{
    return {
        { QStringLiteral("the shift log taking its End Total"), QStringLiteral("copy on; pay 2 20"), false,
            { "write (new)", "sync (new)", "link arf.dat.(new)", "rename arf.dat", "write 15-12-2026.txt",
                "sync 15-12-2026.txt", "write Dll/sft.tmp", "sync Dll/sft.tmp", "write copy/15-12-2026.txt",
                "sync copy/15-12-2026.txt", "remove arf.dat" } },
        { QStringLiteral("the disk full under the shift log"), QStringLiteral("copy on; pay 2 20; disk full +3000"),
            true,
            { "write (new)", "sync (new)", "link arf.dat.(new)", "rename arf.dat", "write 15-12-2026.txt",
                "sync 15-12-2026.txt", "cut Dll/sft.tmp", "write copy/15-12-2026.txt", "sync copy/15-12-2026.txt",
                "write (new)", "sync (new)", "link arf.dat.(new)", "rename arf.dat" } },
    };
}

// The changes the exit of that way makes, in a hall of its own; why they could not be traced, or
// nothing.
QString changesOfAnExit(const ExitWay &way, QStringList &changes)
{
    testsupport::TestEnvironment env;
    prepareLedgerHall(true);
    if (way.longShift && !putShiftLogBegunAtEight(env.programFolder(), true))
        return QStringLiteral("the shift log cannot be put there");
    const LedgerRun run = runScript(
        env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), way.before + QStringLiteral("; exit trace; exit"));
    if (!run.failure.isEmpty() || run.stop != QLatin1String("ended"))
        return run.stop + QLatin1Char(' ') + run.failure + QLatin1Char('\n') + run.stderrText;
    for (const QString &event : run.events) {
        const QStringList fields = event.split(QLatin1Char('\t'));
        if (fields.value(0) == QLatin1String("changed"))
            changes << fields.value(2) + QLatin1Char(' ') + fields.value(1);
    }
    return {};
}

// The run of the console that started on the records a test put into the recovery file; why the
// runs could not be made, or nothing.
struct Recovered
{
    LedgerRun next;
    QString failure;
};

// What a start makes of records put into the recovery file a killed console left: PC 3 started at
// 09:00 and the console killed; the records the test gives (from the records the console wrote)
// put after them, the shift log begun at 08:00 and open (each "<opening>" in a record is its
// first line); then a start, PC 3 saved at 09:40 and Exit.
Recovered recoverWith(testsupport::TestEnvironment &env, const std::function<QStringList(const QStringList &)> &added)
{
    Recovered recovered;
    prepareLedgerHall(true);
    const QString folder = env.programFolder();
    const LedgerRun killed
        = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), QStringLiteral("start 3; kill"));
    if (!killed.failure.isEmpty()) {
        recovered.failure = killed.failure + QLatin1Char('\n') + killed.stderrText;
        return recovered;
    }
    if (!putShiftLogBegunAtEight(folder, false)) {
        recovered.failure = QStringLiteral("the shift log cannot be put there");
        return recovered;
    }
    const QString opening = recordsOf(folder, QStringLiteral("Dll/sft.tmp")).value(0);
    QStringList records = recordsOf(folder, QStringLiteral("arf.dat"));
    for (QString record : added(records))
        records << record.replace(QStringLiteral("<opening>"), opening);
    if (!writeRecoveryFile(platform::joinPath(folder, QStringLiteral("arf.dat")), records)) {
        recovered.failure = QStringLiteral("the recovery file cannot be written");
        return recovered;
    }
    recovered.next = runScript(env, killed.clock.addSecs(60), QStringLiteral("busy 3; clock 09:40; save 3; exit"));
    if (!recovered.next.failure.isEmpty())
        recovered.failure = recovered.next.failure + QLatin1Char('\n') + recovered.next.stderrText;
    return recovered;
}

// The books a recovered run left are right: the damaged record (if any) told once, in words, the
// file kept as "arf.bad"; PC 3's one sale booked with those goods; the day closed with its own
// takings, and the shift log begun at 08:00 holding the sale and closed with the same End Total.
// What is wrong, or nothing.
QString wrongInTheBooks(const QString &folder, const Recovered &recovered, const QString &damaged, const QString &goods)
{
    const QStringList boxes = boxesShown(recovered.next);
    const QString told = boxes.join(QLatin1Char('\n'));
    if (damaged.isEmpty() ? !boxes.isEmpty()
                          : boxes.size() != 1
                || !told.startsWith(QLatin1String("1 record(s) of the auto-recovery file could not be restored:"))
                || !told.contains(damaged) || !QFileInfo::exists(platform::joinPath(folder, QStringLiteral("arf.bad"))))
        return QStringLiteral("told: ") + told;
    const QList<DayFile> days = readDays(folder);
    if (days.size() != 1 || days.constFirst().sessionLines.size() != 1 || pc3(days.constFirst().sessionLines) != 1)
        return QStringLiteral("the day's sales: ")
            + (days.isEmpty() ? QString() : days.constFirst().sessionLines.join(QLatin1Char('\n')));
    ovpro::clsItemSession sale;
    if (!sale.SetUp(days.constFirst().sessionLines.constFirst()) || sale.TotalGoods() != common::ValMoney(goods))
        return QStringLiteral("PC 3's goods: ") + days.constFirst().sessionLines.constFirst();
    const QString day = platform::joinPath(folder, days.constFirst().name);
    const QStringList endTotal { QStringLiteral("End Total ") + vbrt::CStr(days.constFirst().sessions) };
    if (endTotalLines(day) != endTotal)
        return QStringLiteral("the day's End Totals: ") + endTotalLines(day).join(QLatin1Char('\n'));
    const QStringList shift = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));
    QStringList shiftEndTotals;
    for (const QString &record : shift) {
        if (common::IsEndTotalLine(record))
            shiftEndTotals << record;
    }
    if (shift.value(0) != QLatin1String("#2026-12-15 08:00:00#") || pc3(shift) != 1 || shiftEndTotals != endTotal
        || shift.constLast() != endTotal.constFirst())
        return QStringLiteral("the shift log: ") + shift.join(QLatin1Char('\n'));
    return {};
}

// A console of the recovery hall on the test's folders: its root object and its real window.
struct Console
{
    Console()
        : root(recoveryhall::makeRoot(components))
        , window(*root)
    { }
    ovpro::ComponentRegistry components;
    std::unique_ptr<ovpro::clsOV_Main> root;
    ovpro::frmOV_OneWin window;
};

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    // The recovery file is the only way back: killed after the timer saved, both sessions and
    // the takings return; killed before the save period passed too, since each start and each
    // payment wrote the file as it happened.
    void killedConsoleComesBack_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::newRow("killed after the timer saved") << 2;
        QTest::newRow("killed before the save period passed") << 0;
    }
    void killedConsoleComesBack()
    {
        QFETCH(int, minutes);
        testsupport::TestEnvironment env;
        // The child's clock starts where this test's does, so the recovery file it leaves is
        // minutes old here, whatever the real date.
        const QDateTime start = env.clock.now();
        const ChildState child = runAndKill(env, QStringLiteral("crash"), start, { QString::number(minutes) });
        QVERIFY2(child.ready.size() == 3, qPrintable(child.stderrText));
        QVERIFY2(!child.stderrText.contains(QLatin1String("box:")), qPrintable(child.stderrText));
        const QString startTime = child.ready.at(0);
        const QString b4State = child.ready.at(1);
        QVERIFY(!startTime.isEmpty());
        QVERIFY(!b4State.isEmpty());
        QCOMPARE(child.ready.at(2), QStringLiteral("2.5"));

        env.clock.set(start.addSecs((minutes + 2) * 60));
        Console next;
        const auto &root = next.root;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QCOMPARE(env.messageBox.calls.size(), 0);

        const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
        auto &postPaid = *members->item(1);
        auto &prePaid = *members->item(2);
        const QString sign = root->OV_Options()->Strings()->Sign();
        QVERIFY(postPaid.InUse());
        QVERIFY(prePaid.InUse());
        QVERIFY(!members->item(3)->InUse());
        QCOMPARE(window.statusPanelText(3), QStringLiteral("PC in Use: 2"));
        // Station 1 on the shared post-paid panel, running from its own start time.
        QVERIFY(!postPaid.LocalDefault());
        QCOMPARE(postPaid.StartTime(), startTime);
        QVERIFY(window.ovaScreen()->InUse());
        QCOMPARE(window.ovaScreen()->OW_StartTime(), startTime);
        // Station 2 on its own pre-paid panel, with the plan and limit it was bought with.
        QVERIFY(prePaid.LocalDefault());
        QCOMPARE(prePaid.B4StateString(), b4State);
        QVERIFY(window.ovaB4Screen(1));
        QVERIFY(window.ovaB4Screen(1)->InUse());
        QCOMPARE(window.ovaB4Screen(1)->ChargeName(), QStringLiteral("Example1"));
        // Its countdown goes on from the start time it was bought at; the tick count it kept
        // meant nothing outside the killed process and is made afresh.
        QStringList kept = b4State.split(QLatin1Char('~'));
        QStringList now = window.ovaB4Screen(1)->OW_GetState().split(QLatin1Char('~'));
        QCOMPARE(now.size(), 16);
        QCOMPARE(kept.value(5), QStringLiteral("3600000"));
        QVERIFY(!kept.value(15).isEmpty());
        kept[4] = now[4] = QString();
        QCOMPARE(now, kept);
        // The takings go on from where the killed console left them.
        QCOMPARE(root->PreviousTotal(), QStringLiteral("2.5"));
        QCOMPARE(vbrt::CStr(root->DeriveRunningTotal()), QStringLiteral("2.5"));
        QCOMPARE(window.statusPanelText(2), QStringLiteral("Total:") + sign + QStringLiteral("2.5"));
    }

    // Killed right after a Save: the paid session stays paid and its takings stay taken. The
    // recovery file the control timer wrote before still held the station in use and the
    // takings of before; the Save itself writes it again.
    void killedRightAfterASave()
    {
        testsupport::TestEnvironment env;
        const QDateTime start = env.clock.now();
        const ChildState child = runAndKill(env, QStringLiteral("save"), start);
        QVERIFY2(child.ready.size() == 1, qPrintable(child.stderrText));
        QVERIFY2(!child.stderrText.contains(QLatin1String("box:")), qPrintable(child.stderrText));
        const QString takings = child.ready.at(0);
        QVERIFY(vbrt::Val(takings) > 0);

        env.clock.set(start.addSecs(50 * 60));
        Console next;
        const auto &root = next.root;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QCOMPARE(env.messageBox.calls.size(), 0);

        const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
        QVERIFY(!members->item(1)->InUse());
        QVERIFY(!window.ovaScreen()->InUse());
        QVERIFY(members->item(2)->InUse());
        QCOMPARE(window.statusPanelText(3), QStringLiteral("PC in Use: 1"));
        QCOMPARE(root->PreviousTotal(), takings);
        QCOMPARE(vbrt::CStr(root->DeriveRunningTotal()), takings);

        // No "End Total" line holds the killed console's takings: this run's exit writes them,
        // and the day's "End Total" lines add up to the sessions of its log.
        QVERIFY(root->WriteEndTotal(false));
        double sessions = 0;
        double endTotals = 0;
        for (const QString &line :
            testsupport::fileLines(platform::joinPath(platform::programFolder(), root->StartUpLogFileName()))) {
            const QString text = platform::RecordReader::unquoteLine(line);
            ovpro::clsItemSession session;
            if (text.startsWith(QLatin1String("End Total ")))
                endTotals += vbrt::Val(text.mid(10));
            else if (session.SetUp(text))
                sessions += session.Total().toDouble();
        }
        QCOMPARE(sessions, vbrt::Val(takings));
        QCOMPARE(endTotals, sessions);
    }

    // Killed right after goods were sold on a running session, post-paid and pre-paid: the
    // goods come back with their sessions. Each sale wrote the recovery file as it happened,
    // without waiting for the control timer or the next change of station.
    void killedRightAfterGoodsWereSold()
    {
        testsupport::TestEnvironment env;
        const QDateTime start = env.clock.now();
        const ChildState child = runAndKill(env, QStringLiteral("goods"), start);
        QVERIFY2(child.ready.size() == 3, qPrintable(child.stderrText));
        QVERIFY2(!child.stderrText.contains(QLatin1String("box:")), qPrintable(child.stderrText));
        // Coffee is the first goods line, Cola the second.
        QCOMPARE(child.ready.at(0), QStringLiteral("4,0,0,0,0"));
        QCOMPARE(child.ready.at(1), QStringLiteral("0,3,0,0,0"));
        QVERIFY2(child.ready.at(2).endsWith(QLatin1String("4.80")), qPrintable(child.ready.at(2)));

        env.clock.set(start.addSecs(60));
        Console next;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QCOMPARE(env.messageBox.calls.size(), 0);

        const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
        QVERIFY(members->item(1)->InUse());
        QVERIFY(members->item(2)->InUse());
        QCOMPARE(members->item(1)->GetGoodsQty(), child.ready.at(0));
        QCOMPARE(members->item(2)->GetGoodsQty(), child.ready.at(1));
        // Station 1 is back on the post-paid panel with its four coffees to pay.
        QCOMPARE(window.ovaScreen()->OW_TotalGoods(), child.ready.at(2));
    }

    // The day's log is the ledger: whatever ends the console's runs (File > Refresh, a SIGKILL,
    // Save and Exit, Exit), whenever the day rolls, whatever the recovery file holds or whether
    // it could be written, each day's "End Total" lines add up to the takings of its own session
    // lines, to the cent, and each session saved is in exactly one day's file. A row is the
    // operator's steps (the child's script), one run of the console after another ("|"); the day
    // begins at 09:00 on 15 December, each run starts where the one before stopped.
    void everyTakingIsBookedOnceOnItsDay_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::addColumn<bool>("autoRecovery");
        const auto both = [](const char *name, const char *runs) {
            QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(", auto-recovery on"))) << runs << true;
            QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(", auto-recovery off"))) << runs << false;
        };
        // Within one day.
        both("a Refresh between the sessions", "pay 2 20; start 1; refresh; pay 3 10; save 1; exit");
        QTest::newRow("killed, then a start: the stations and the takings come back")
            << "pay 2 20; start 1; kill | pay 3 10; save 1; exit" << true;
        QTest::newRow("killed, then a start, with no recovery file") << "pay 2 20; kill | pay 3 10; exit" << false;
        both("Save and Exit, then a start", "pay 2 20; start 1; save and exit | pay 3 10; save 1; exit");
        both("a session saved between a Refresh and a crash", "pay 2 20; refresh; pay 3 10; kill | exit");
        // Around midnight, and the recovery file's troubles.
        both("killed before midnight, started after", "clock 23:20; pay 2 20; kill | clock 00:30; pay 3 10; exit");
        QTest::newRow("killed before midnight, started more than 3 hours later, the recovery file taken")
            << "clock 21:00; pay 2 20; start 1; kill | clock 01:00; save 1; exit" << true;
        QTest::newRow("a roll that nothing saves the recovery file after, then a crash")
            << "clock 22:40; pay 2 60; refresh; clock 00:00; pay 3 10; kill | exit" << false;
        QTest::newRow("a recovery file more than 3 hours old, answered No")
            << "pay 2 20; start 1; kill | clock 14:30; recovery no; exit" << true;
        QTest::newRow("a recovery file cut short in its first record")
            << "pay 2 20; start 1; kill | cut arf.dat 12; pay 3 10; exit" << true;
        QTest::newRow("killed while File > Exit's end-of-shift question is open")
            << "pay 2 20; kill at End Of Shift; exit | pay 3 10; exit" << true;
        QTest::newRow("killed while File > Exit's end-of-shift question is open: the stations come back")
            << "pay 2 20; start 1; kill at End Of Shift; exit | pay 3 10; save 1; exit" << true;
        QTest::newRow("Save and Exit killed right after its End Total line")
            << "pay 2 20; start 1; fail Dll/sft.tmp; kill at sft.tmp cannot be written; save and exit | pay 3 10; save "
               "1; exit"
            << true;
        both("the first session saved after midnight", "clock 23:30; pay 2 20; clock 00:00; pay 3 10; exit");
        both("a session started before midnight, the first saved after it",
            "clock 23:30; start 3; pay 2 20; clock 00:01; save 3; exit");
        both("the first session saved after midnight, after a Refresh",
            "clock 23:30; pay 2 20; refresh; clock 00:00; pay 3 10; exit");
        both("a Refresh whose save of the recovery file failed",
            "pay 2 20; start 1; fail arf.dat; refresh; mend arf.dat; pay 3 10; save 1; exit");
        // A recovery file that is there follows every change, whether auto-recovery is on or
        // not: a session saved after the file was written never comes back running.
        both("a session with goods saved after a Refresh, then a crash",
            "start 1; goods 1 Headset hire 1; refresh; save 1; kill | free 1; exit");
        both("a session with goods saved after Save and Exit and a start, then a crash",
            "start 1; goods 1 Headset hire 1; save and exit | save 1; kill | free 1; exit");
        // A Save killed right after each of its writes: the session is in the log once and its
        // station free, within a day and on the Save that rolls the day.
        const auto killedIn = [](const char *name, const char *before, const QStringList &writes) {
            for (const QString &write : writes) {
                QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(", killed after ") + write))
                    << QStringLiteral("%1; kill after %2; save 3 | free 3; pay 1 10; exit")
                           .arg(QLatin1String(before), write)
                    << true;
            }
        };
        killedIn("a Save within the day", "pay 2 20; start 3; clock 09:50",
            { "arf.dat", "15-12-2026.txt", "sft.tmp", "arf.dat 2" });
        killedIn("the first Save after midnight", "clock 23:30; pay 2 20; start 3; clock 00:05",
            { "arf.dat", "15-12-2026.txt", "15-12-2026.txt 2", "16-12-2026.txt", "16-12-2026.txt 2", "sft.tmp",
                "arf.dat 2" });
        QTest::newRow("a Save killed after its note in the recovery file, then a start killed at once")
            << "pay 2 20; start 3; clock 09:50; kill after arf.dat; save 3 | kill | free 3; pay 1 10; exit" << true;
        QTest::newRow("a Save after a Refresh killed right after its line, auto-recovery off")
            << "pay 2 20; start 3; refresh; kill after 15-12-2026.txt; save 3 | free 3; pay 1 10; exit" << false;
        // Its line is the new day's: the day that ends rolls first, before the line is noted, so a
        // Save killed in the roll leaves the station running, to be saved again.
        killedIn("the first Save after midnight of a session begun at 00:00",
            "clock 23:30; pay 2 20; clock 00:00; start 3; clock 00:10", { "arf.dat", "16-12-2026.txt 3", "sft.tmp" });
        for (const char *write : { "15-12-2026.txt", "16-12-2026.txt 2" }) {
            QTest::newRow(qPrintable(
                QStringLiteral("the first Save after midnight of a session begun at 00:00, killed in the roll after %1")
                    .arg(QLatin1String(write))))
                << QStringLiteral("clock 23:30; pay 2 20; clock 00:00; start 3; clock 00:10; kill after %1; save 3 | "
                                  "busy 3; again 3; pay 1 10; exit")
                       .arg(QLatin1String(write))
                << true;
        }
        both("Exit the first write after midnight", "clock 23:30; pay 2 20; clock 00:30; exit");
    }
    void everyTakingIsBookedOnceOnItsDay()
    {
        QFETCH(QString, runs);
        QFETCH(bool, autoRecovery);
        testsupport::TestEnvironment env;
        prepareLedgerHall(autoRecovery);

        // A start after any crash, a Save's included, is as quiet as any other: a box comes only
        // from what the row breaks on purpose.
        const QRegularExpression breaks(QStringLiteral("\\b(fail|kill at|recovery no|cut|hide)\\b"));
        const bool quiet = !breaks.match(runs).hasMatch();
        QDateTime clock(QDate(2026, 12, 15), QTime(9, 0));
        int saved = 0;
        QString stop;
        for (const QString &steps : runs.split(QLatin1Char('|'))) {
            const LedgerRun run = runScript(env, clock, steps.trimmed());
            QVERIFY2(run.failure.isEmpty(),
                qPrintable(QStringLiteral("[%1] %2\n%3").arg(steps.trimmed(), run.failure, run.stderrText)));
            if (quiet) {
                QVERIFY2(boxesShown(run).isEmpty(),
                    qPrintable(
                        QStringLiteral("[%1] %2").arg(steps.trimmed(), boxesShown(run).join(QLatin1Char('\n')))));
            }
            saved += run.saved;
            stop = run.stop;
            clock = run.clock;
        }
        QCOMPARE(stop, QStringLiteral("ended"));

        QStringList everySession;
        for (const DayFile &day : readDays(env.programFolder())) {
            QVERIFY2(day.endTotals == day.sessions,
                qPrintable(QStringLiteral("%1: End Total lines %2, session lines %3")
                               .arg(day.name, vbrt::CStr(day.endTotals), vbrt::CStr(day.sessions))));
            everySession << day.sessionLines;
        }
        QCOMPARE(everySession.size(), saved);
        QCOMPARE(everySession.removeDuplicates(), 0);
    }

    // A Save writes its line into the day's log, its copy and the shift log, and a crash may come
    // between any two of those writes: the next start gives each file that lacks the line what it
    // lacks, at its own place, so each of them holds every session once and each day of the log
    // and of its copy adds up. An equal line further up (two equal sessions in one minute) is
    // another sale, not this one. Every start is as quiet as any other.
    void everyFileGetsANotedLineOnce_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::addColumn<bool>("autoRecovery");
        const auto killedIn = [](const char *name, const char *before, const QStringList &writes, bool autoRecovery) {
            for (const QString &write : writes) {
                QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(", killed after ") + write))
                    << QStringLiteral("copy on; %1; kill after %2; save 3 | free 3; %3pay 1 10; %3exit")
                           .arg(QLatin1String(before), write,
                               autoRecovery ? QString() : QStringLiteral("no recovery file; "))
                    << autoRecovery;
            }
        };
        // Each write of the Save up to the line's last file; with auto-recovery on, the recovery
        // file's rewrite without the note ("arf.dat 2") too.
        const QStringList withinTheDay { "arf.dat", "copy/15-12-2026.txt", "15-12-2026.txt", "sft.tmp" };
        const QStringList afterMidnight { "arf.dat", "copy/15-12-2026.txt", "15-12-2026.txt", "15-12-2026.txt 2",
            "copy/15-12-2026.txt 2", "16-12-2026.txt", "16-12-2026.txt 2", "copy/16-12-2026.txt",
            "copy/16-12-2026.txt 2", "sft.tmp" };
        const char *withinBefore = "pay 2 20; start 3; clock 09:50";
        const char *midnightBefore = "clock 23:30; pay 2 20; start 3; clock 00:05";
        killedIn("a Save within the day", withinBefore, withinTheDay + QStringList { "arf.dat 2" }, true);
        killedIn("the first Save after midnight", midnightBefore, afterMidnight + QStringList { "arf.dat 2" }, true);
        // No station is kept for recovery: the note alone is written, for the time of the Save,
        // and no recovery file stays after the start that settled it, or after a Save.
        killedIn("auto-recovery off, a Save within the day", withinBefore, withinTheDay, false);
        killedIn("auto-recovery off, the first Save after midnight", midnightBefore, afterMidnight, false);
        QTest::newRow("two equal sessions in one minute, killed after the second one's note")
            << "copy on; pay 3 0; clear 3; start 3; kill after arf.dat; save 3 | pay 1 10; exit" << true;
        // A power cut that reached the disk with a file's length but not its data leaves NUL
        // bytes where the line was, after a beginning of it, or after it: nothing was written
        // there.
        const QList<QPair<const char *, const char *>> zeros { { "instead of the line", "line" },
            { "after a beginning of the line", "20" }, { "after the whole line", "+64" } };
        for (const char *file : { "15-12-2026.txt", "copy/15-12-2026.txt", "Dll/sft.tmp" }) {
            for (const auto &[where, count] : zeros) {
                QTest::newRow(qPrintable(
                    QStringLiteral("a Save killed after its last file, NUL bytes %1 in %2").arg(where, file)))
                    << QStringLiteral("copy on; %1; kill after sft.tmp; save 3 | zeros %2 %3; free 3; pay 1 10; exit")
                           .arg(QLatin1String(withinBefore), QLatin1String(file), QLatin1String(count))
                    << true;
            }
        }
    }
    void everyFileGetsANotedLineOnce()
    {
        QFETCH(QString, runs);
        QFETCH(bool, autoRecovery);
        testsupport::TestEnvironment env;
        prepareLedgerHall(autoRecovery);
        QDateTime clock(QDate(2026, 12, 15), QTime(9, 0));
        int saved = 0;
        for (const QString &raw : runs.split(QLatin1Char('|'))) {
            const QString steps = raw.trimmed();
            const LedgerRun run = runScript(env, clock, steps);
            QVERIFY2(run.failure.isEmpty(),
                qPrintable(QStringLiteral("[%1] %2\n%3").arg(steps, run.failure, run.stderrText)));
            QVERIFY2(boxesShown(run).isEmpty(),
                qPrintable(QStringLiteral("[%1] %2").arg(steps, boxesShown(run).join(QLatin1Char('\n')))));
            saved += run.saved;
            clock = run.clock;
        }

        QString unbalanced;
        const QStringList main = balancedSessions(env.programFolder(), unbalanced);
        const QStringList copy
            = balancedSessions(platform::joinPath(env.programFolder(), QStringLiteral("copy")), unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(main.size(), saved);
        QCOMPARE(sorted(copy), sorted(main));
        // No run ended in order before the last: one shift holds every session.
        QCOMPARE(sorted(shiftSessions(env.programFolder())), sorted(main));
        QCOMPARE(filesWithZeros(env.programFolder()), QStringList());
    }

    // A start that cannot give a file of the books the line a Save it died in noted (the shift
    // log a folder still) keeps the note and says which file lacks which sale, whether the
    // operator takes or declines an old recovery file; the start after it that can write the file
    // completes it, once. A Save with a folder in the shift log's
    // place is killed after the day's log took its line, or while the refused Save takes its
    // line back from the copy and the day's log, or after the recovery file was rewritten with
    // the station running again. A row is where it is killed, the run that still meets the
    // folder (the station as the start brought it back, then Exit or a kill), whether its start
    // tells of a sale the shift log lacks, and what the run after the folder went does before
    // Exit with the end-of-shift report.
    void aNoteWaitsForEveryFile_data()
    {
        QTest::addColumn<QString>("kill");
        QTest::addColumn<QString>("stillThere");
        QTest::addColumn<bool>("lacks");
        QTest::addColumn<QString>("gone");
        QTest::addColumn<bool>("autoRecovery");
        const auto row
            = [](const char *name, const char *kill, const char *stillThere, bool lacks, const char *gone,
                  bool autoRecovery) { QTest::newRow(name) << kill << stillThere << lacks << gone << autoRecovery; };
        row("a Save killed after the day's log took its line", "15-12-2026.txt", "free 3; exit", true, "free 3", true);
        // The recovery file holds the note alone, and the exit keeps it.
        row("auto-recovery off, a Save killed after the day's log took its line", "15-12-2026.txt", "free 3; exit",
            true, "free 3", false);
        row("a refused Save killed after it took its line back from the copy", "copy/15-12-2026.txt 2", "free 3; exit",
            true, "free 3", true);
        row("a refused Save killed after it took its line back from the day's log", "15-12-2026.txt 2", "free 3; exit",
            true, "free 3", true);
        row("a refused Save killed after the recovery file holds its station running", "arf.dat 2", "busy 3; kill",
            false, "busy 3; save 3", true);
        // The operator declines the old file the next morning: its stations go, its note stays.
        row("a Save killed after the day's log took its line, the old recovery file declined", "15-12-2026.txt",
            "recovery no; clock 14:00; free 3; exit", true, "free 3", true);
        row("auto-recovery off, a Save killed after the day's log took its line, the old recovery file declined",
            "15-12-2026.txt", "recovery no; clock 14:00; free 3; exit", true, "free 3", false);
    }
    void aNoteWaitsForEveryFile()
    {
        QFETCH(QString, kill);
        QFETCH(QString, stillThere);
        QFETCH(bool, lacks);
        QFETCH(QString, gone);
        QFETCH(bool, autoRecovery);
        testsupport::TestEnvironment env;
        prepareLedgerHall(autoRecovery);
        const QString folder = env.programFolder();
        const LedgerRun killed = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; pay 2 20; start 3; clock 09:50; put folder Dll/sft.tmp; kill after %1; save 3")
                .arg(kill));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + QLatin1Char('\n') + killed.stderrText));
        QCOMPARE(killed.stop, QStringLiteral("ready"));

        const LedgerRun still = runScript(env, killed.clock, stillThere);
        QVERIFY2(still.failure.isEmpty(), qPrintable(still.failure + QLatin1Char('\n') + still.stderrText));
        const QStringList boxes = boxesShown(still);
        const QString shiftLog = QDir::toNativeSeparators(platform::joinPath(folder, QStringLiteral("Dll/sft.tmp")));
        const QStringList told = boxes.filter(
            shiftLog + QStringLiteral(" cannot be written: a folder stands in its place. It lacks the sale \"PC 3, "));
        QVERIFY2(told.size() == (lacks ? 1 : 0), qPrintable(boxes.join(QLatin1Char('\n'))));
        // The sale is in the day's log: no box says it is not.
        if (lacks)
            QVERIFY2(!told.constFirst().contains(QLatin1String("not booked")), qPrintable(told.constFirst()));

        const LedgerRun last
            = runScript(env, still.clock, QStringLiteral("take Dll/sft.tmp; %1; report at exit; exit").arg(gone));
        QVERIFY2(last.failure.isEmpty(), qPrintable(last.failure + QLatin1Char('\n') + last.stderrText));
        QStringList lastBoxes = boxesShown(last);
        const QStringList reports
            = lastBoxes.filter(QRegularExpression(QStringLiteral("^End of Shift report created in:")));
        QCOMPARE(reports.size(), 1);
        lastBoxes.removeAll(reports.constFirst());
        QVERIFY2(lastBoxes.isEmpty(), qPrintable(lastBoxes.join(QLatin1Char('\n'))));

        const Books books = readBooks(folder, reports.constFirst());
        QVERIFY2(books.unbalanced.isEmpty(), qPrintable(books.unbalanced));
        QCOMPARE(pc3(books.main), 1);
        QCOMPARE(pc3(books.copy), 1);
        QCOMPARE(books.report.count(QStringLiteral("PC 3")), 1);
    }

    // A box a Save opens waits while the control timer saves the recovery file, and the console
    // is killed with it on screen: the roll its line makes (the day that ends cannot be added
    // up), or a copy folder gone since the last write. A line of the day that ends rolls the day
    // after it is noted: the file keeps the note, and the start books it. What comes before the
    // note (the roll for a line of the new day, the copy folder) comes before the station is set
    // free: the file keeps the station running, to be saved again. Either way the sale is in
    // every file once. The day's log of the 15th holds a line that cannot be added up; the
    // console starts at 23:00.
    void aSaveKeepsItsNoteWhileItsBoxIsOpen_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("next");
        const QString roll = QStringLiteral("cannot be added up");
        QTest::newRow("a session begun before midnight") << "pay 2 20; start 3; clock 00:05" << roll << "save 3"
                                                         << "free 3; exit";
        QTest::newRow("a session begun after midnight")
            << "pay 2 20; clock 00:00; start 3; clock 00:10" << roll << "save 3"
            << "busy 3; save 3; exit";
        QTest::newRow("a pre-paid session begun after midnight")
            << "pay 2 20; clock 00:00; switch 3 pre; ready 3 0 30; clock 00:10" << roll << "bill 3"
            << "busy 3; bill 3; exit";
        QTest::newRow("the copy folder gone before a Save within the day")
            << "pay 2 20; start 3; clock 23:50; copy gone"
            << "cannot be found"
            << "save 3"
            << "copy on; busy 3; save 3; exit";
    }
    void aSaveKeepsItsNoteWhileItsBoxIsOpen()
    {
        QFETCH(QString, before);
        QFETCH(QString, box);
        QFETCH(QString, save);
        QFETCH(QString, next);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const LedgerRun killed = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(23, 0)),
            QStringLiteral("copy on; %1; append 15-12-2026.txt PC 4, 10:00,10:30,00:30|,,|Example1:\u00a30, "
                           "\u00a399999999999999999999,; kill with timer at %2; %3")
                .arg(before, box, save));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + QLatin1Char('\n') + killed.stderrText));
        QCOMPARE(killed.stop, QStringLiteral("ready"));
        const LedgerRun again = runScript(env, killed.clock, next);
        QVERIFY2(again.failure.isEmpty(), qPrintable(again.failure + QLatin1Char('\n') + again.stderrText));

        QStringList main;
        for (const DayFile &day : readDays(env.programFolder()))
            main << day.sessionLines;
        QStringList copy;
        for (const DayFile &day : readDays(platform::joinPath(env.programFolder(), QStringLiteral("copy"))))
            copy << day.sessionLines;
        QCOMPARE(pc3(main), 1);
        QCOMPARE(pc3(copy), 1);
        QCOMPARE(pc3(shiftSessions(env.programFolder())), 1);
    }

    // A disk that takes the session's line but not the recovery file's note of it (full, or
    // refusing the sync of the rewrite, the making of its new content or its link in place): the
    // line is not written either, the station stays in use and the operator is told once, in words, with
    // what the system said. Killed then, and started with the disk mended, the station comes
    // back running, and its Save books it once.
    void noNoteNoLine_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("autoRecovery");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("mend");
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("the disk is full");
        const QString io = QStringLiteral("the disk did not take what was written (a device I/O error)");
        QTest::newRow("auto-recovery on") << "" << true << "disk full +80"
                                          << "disk room" << full;
        QTest::newRow("auto-recovery off, the recovery file written by a Refresh")
            << "refresh; " << false << "disk full +80"
            << "disk room" << full;
        QTest::newRow("the disk refusing the sync of the recovery file's rewrite")
            << "" << true << "fail sync new arf.dat"
            << "mend sync new arf.dat" << io;
        QTest::newRow("auto-recovery off, the disk refusing the sync of the recovery file's rewrite")
            << "refresh; " << false << "fail sync new arf.dat"
            << "mend sync new arf.dat" << io;
        QTest::newRow("the disk full when the rewrite's new content is made")
            << "" << true << "fail open new arf.dat full"
            << "mend open new arf.dat" << full;
        QTest::newRow("an I/O error when the rewrite's new content is made") << "" << true << "fail open new arf.dat io"
                                                                             << "mend open new arf.dat" << io;
        QTest::newRow("the disk full when the rewrite's new content is put in place")
            << "" << true << "fail link new arf.dat full"
            << "mend link new arf.dat" << full;
        QTest::newRow("an I/O error when the rewrite's new content is put in place")
            << "" << true << "fail link new arf.dat io"
            << "mend link new arf.dat" << io;
    }
    void noNoteNoLine()
    {
        QFETCH(QString, before);
        QFETCH(bool, autoRecovery);
        QFETCH(QString, fault);
        QFETCH(QString, mend);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareLedgerHall(autoRecovery);
        const QString fullSteps
            = QStringLiteral("pay 2 20; start 1; start 4; start 3; %1clock 09:50; %2; save refused 3; %3; kill")
                  .arg(before, fault, mend);
        const LedgerRun full = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), fullSteps);
        QVERIFY2(full.failure.isEmpty(), qPrintable(full.failure + QLatin1Char('\n') + full.stderrText));
        const QStringList boxes = boxesShown(full);
        const QStringList told = boxes.filter(QStringLiteral("PC 3 stays in use."));
        QVERIFY2(told.size() == 1, qPrintable(boxes.join(QLatin1Char('\n'))));
        // The file that refused the Save is named, with what the system said: not the log.
        const QString arf
            = QDir::toNativeSeparators(platform::joinPath(env.programFolder(), QStringLiteral("arf.dat")));
        QVERIFY2(
            told.constFirst().startsWith(QLatin1String("The session could not be noted in the auto-recovery file."))
                && told.constFirst().contains(arf + QStringLiteral(" cannot be written: ") + reason + QLatin1Char('.')),
            qPrintable(told.constFirst()));
        // Besides, at most the recovery file's own word, when End could not write it: no raw
        // report.
        for (const QString &box : boxes) {
            QVERIFY2(told.contains(box)
                    || box.startsWith(
                        QStringLiteral("The auto-recovery file could not be written: ") + reason + QLatin1Char('.')),
                qPrintable(box));
        }
        // Nothing of the Save is in the books (the day is not closed yet).
        QString notClosed;
        QCOMPARE(balancedSessions(env.programFolder(), notClosed).filter(QStringLiteral("PC 3, ")).size(), 0);

        const LedgerRun next = runScript(env, full.clock, QStringLiteral("busy 3; clock 09:40; save 3; exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        QVERIFY2(boxesShown(next).isEmpty(), qPrintable(boxesShown(next).join(QLatin1Char('\n'))));
        QString unbalanced;
        const QStringList lines = balancedSessions(env.programFolder(), unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(lines.size(), full.saved + next.saved);
        QCOMPARE(lines.filter(QStringLiteral("PC 3, ")).size(), 1);
    }

    // What a Save books, or a start completes of a Save it died in, is on the disk itself in
    // every file it went to (the system confirmed an fdatasync or fsync of it) while the recovery
    // file still holds the line's note, and the exit's "End Total" line is before the recovery
    // file goes: a power cut never leaves a recovery file that counts on a line the disk lost.
    // A row is the run before (if any) and the run traced.
    void theBooksReachTheDiskBeforeTheRecoveryFileLetsGo_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("traced");
        QTest::newRow("a Save, then Exit") << ""
                                           << "copy on; trace; start 3; clock 09:50; save 3; exit";
        QTest::newRow("the start completing a Save killed right after its note")
            << "copy on; start 3; clock 09:50; kill after arf.dat; save 3"
            << "trace; kill";
    }
    void theBooksReachTheDiskBeforeTheRecoveryFileLetsGo()
    {
        QFETCH(QString, before);
        QFETCH(QString, traced);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        QDateTime clock(QDate(2026, 12, 15), QTime(9, 0));
        if (!before.isEmpty()) {
            const LedgerRun run = runScript(env, clock, before);
            QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
            clock = run.clock;
        }
        const LedgerRun run = runScript(env, clock, traced);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        const QString events = run.events.join(QLatin1Char('\n'));
        for (const char *file : { "15-12-2026.txt", "copy/15-12-2026.txt", "Dll/sft.tmp" }) {
            QVERIFY2(run.events.contains(QStringLiteral("synced\t%1\tnote").arg(QLatin1String(file))),
                qPrintable(
                    QStringLiteral("%1 is not synced while the note holds it:\n%2").arg(QLatin1String(file), events)));
        }
        if (run.stop != QLatin1String("ended"))
            return;
        const QStringList mainSyncs
            = run.events.filter(QRegularExpression(QStringLiteral("^synced\t15-12-2026.txt\t")));
        QVERIFY2(!mainSyncs.isEmpty() && !mainSyncs.constLast().endsWith(QLatin1String("\tnone")), qPrintable(events));
        QVERIFY(!QFileInfo::exists(platform::joinPath(env.programFolder(), QStringLiteral("arf.dat"))));
    }

    // A rewrite of the recovery file killed between the link and the rename of its new content
    // leaves that content beside it ("arf.dat." and six letters): the next start, once it has
    // read "arf.dat", removes it, and nothing else of the program folder. Killed at the rewrite
    // that notes a Save's line, the station comes back running and is saved again; at the one
    // that lets the note go, the start finds the line in every file.
    void aRecoveryFileRewriteKilledBeforeItsRenameLeavesNothing_data()
    {
        QTest::addColumn<int>("rewrite");
        QTest::addColumn<QString>("next");
        QTest::newRow("the rewrite that notes the line") << 1 << "busy 3; save 3; exit";
        QTest::newRow("the rewrite that lets the note go") << 2 << "free 3; exit";
        QTest::newRow("the rewrite that lets the note go, the file declined as too old")
            << 2 << "recovery no; clock 14:00; free 3; exit";
    }
    void aRecoveryFileRewriteKilledBeforeItsRenameLeavesNothing()
    {
        QFETCH(int, rewrite);
        QFETCH(QString, next);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QDir folder(env.programFolder());
        const LedgerRun killed = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("pay 2 20; start 3; clock 09:50; kill at rename arf.dat %1; save 3").arg(rewrite));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + QLatin1Char('\n') + killed.stderrText));
        QCOMPARE(killed.stop, QStringLiteral("ready"));
        const QStringList leftover = folder.entryList({ QStringLiteral("arf.dat.*") }, QDir::Files);
        QVERIFY2(leftover.size() == 1, qPrintable(leftover.join(QLatin1Char(' '))));

        // Names of another form, and a folder of that form, are not the console's.
        const QStringList others { "arf.dat.bak", "arf.dat.ABCDEFG", "arf.dat.ABC1EF", "arf.bad.ABCDEF",
            "xarf.dat.ABCDEF" };
        for (const QString &name : others) {
            QFile file(folder.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the hall's own\r\n");
        }
        QVERIFY(folder.mkdir(QStringLiteral("arf.dat.QWERTY")));
        const LedgerRun again = runScript(env, killed.clock, next);
        QVERIFY2(again.failure.isEmpty(), qPrintable(again.failure + QLatin1Char('\n') + again.stderrText));
        QVERIFY2(boxesShown(again).isEmpty(), qPrintable(boxesShown(again).join(QLatin1Char('\n'))));

        QCOMPARE(
            sorted(folder.entryList({ QStringLiteral("*arf.*.*") }, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)),
            sorted(others + QStringList { QStringLiteral("arf.dat.QWERTY") }));
        QString unbalanced;
        const QStringList lines = balancedSessions(folder.path(), unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^PC 3, "))).size(), 1);
    }

    // A note in the recovery file is completed only as far as it can be trusted: it names a daily
    // log of today or before, its line is a session line, and the day's log holds, at the noted
    // place, the line, a beginning of it or nothing. Any other note is a damaged record: nothing
    // is written for it, it is told once with the other damaged records and kept in "arf.bad",
    // and the station the file holds still comes back. A note is "file|length|line", the length
    // "end" (the file's size), "beyond" (100 bytes past it) or a number.
    void aNoteIsTrustedAsFarAsItGoes_data()
    {
        QTest::addColumn<QByteArray>("today");
        QTest::addColumn<QStringList>("notes");
        QTest::addColumn<QStringList>("todaysSessions");
        QTest::addColumn<QStringList>("yesterdaysSessions");
        QTest::addColumn<int>("damaged");
        const QString one = QStringLiteral("PC 1, 09:00,09:30,00:30|,,|Example1:\u00a37.5, \u00a37.5,");
        const QString three = QStringLiteral("PC 3, 10:00,10:30,00:30|,,|Example1:\u00a35, \u00a35,");
        const QString four = QStringLiteral("PC 4, 11:00,11:30,00:30|,,|Example1:\u00a35, \u00a35,");
        const QByteArray base = "#2026-12-15 09:00:00#\r\n\"" + one.toUtf8() + "\"\r\n";
        const QString yesterday = QStringLiteral("PC 1, 20:00,21:00,01:00|,,|Example1:\u00a34, \u00a34,");
        const QString today = QStringLiteral("15-12-2026.txt");

        QTest::newRow("a line cut short at the noted place: its rest is written")
            << base + "\"" + three.chopped(1).toUtf8()
            << QStringList { today + "|" + QString::number(base.size()) + "|" + three } << QStringList { one, three }
            << QStringList { yesterday } << 0;
        QTest::newRow("nothing at the noted place: the line is written")
            << base << QStringList { today + "|end|" + three } << QStringList { one, three }
            << QStringList { yesterday } << 0;
        QTest::newRow("the line at the noted place: nothing is written")
            << base + "\"" + three.toUtf8() + "\"\r\n"
            << QStringList { today + "|" + QString::number(base.size()) + "|" + three } << QStringList { one, three }
            << QStringList { yesterday } << 0;
        QTest::newRow("a note naming yesterday's closed log: the line goes there, and that day is closed again")
            << base << QStringList { "14-12-2026.txt|end|" + four } << QStringList { one }
            << QStringList { yesterday, four } << 0;
        QTest::newRow("a noted length beyond the file's size, the line in the file")
            << base + "\"" + three.toUtf8() + "\"\r\n"
            << QStringList { today + "|beyond|" + three } << QStringList { one, three } << QStringList { yesterday }
            << 1;
        QTest::newRow("something else at the noted place")
            << base + "\"" + four.toUtf8() + "\"\r\n"
            << QStringList { today + "|" + QString::number(base.size()) + "|" + three } << QStringList { one, four }
            << QStringList { yesterday } << 1;
        QTest::newRow("a note naming the recovery file")
            << base << QStringList { "arf.dat|0|" + three } << QStringList { one } << QStringList { yesterday } << 1;
        QTest::newRow("a note naming tomorrow's log") << base << QStringList { "16-12-2026.txt|0|" + three }
                                                      << QStringList { one } << QStringList { yesterday } << 1;
        QTest::newRow("a note naming another file")
            << base << QStringList { "evil.txt|0|" + three } << QStringList { one } << QStringList { yesterday } << 1;
        QTest::newRow("a note whose line is no session line") << base << QStringList { today + "|end|End Total 1000" }
                                                              << QStringList { one } << QStringList { yesterday } << 1;
        // A power cut that reached the disk with the file's length but not its data.
        QTest::newRow("NUL bytes where the line should be: they are cut away and the line is written")
            << base + QByteArray(64, '\0') << QStringList { today + "|" + QString::number(base.size()) + "|" + three }
            << QStringList { one, three } << QStringList { yesterday } << 0;
        QTest::newRow("NUL bytes at the noted place with a line after them")
            << base + QByteArray(64, '\0') + "\r\n\"" + four.toUtf8() + "\"\r\n"
            << QStringList { today + "|" + QString::number(base.size()) + "|" + three } << QStringList { one, four }
            << QStringList { yesterday } << 1;
        QTest::newRow("a note naming a day file's name with more after it")
            << base << QStringList { "15-12-2026.txt.bak|0|" + three } << QStringList { one }
            << QStringList { yesterday } << 1;
        QTest::newRow("four damaged notes, told together")
            << base
            << QStringList { "..|0|" + three, "13-12-2026.txt|0|" + three, today + "|-1|" + three,
                   today + "\u00ff|end|" + three }
            << QStringList { one } << QStringList { yesterday } << 4;
    }
    void aNoteIsTrustedAsFarAsItGoes()
    {
        QFETCH(QByteArray, today);
        QFETCH(QStringList, notes);
        QFETCH(QStringList, todaysSessions);
        QFETCH(QStringList, yesterdaysSessions);
        QFETCH(int, damaged);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const auto put = [&](const QString &name, const QByteArray &bytes) {
            QFile file(platform::joinPath(folder, name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        put(QStringLiteral("14-12-2026.txt"),
            QStringLiteral("#2026-12-14 20:00:00#\r\n\"%1\"\r\n\"End Total 4\"\r\n")
                .arg(yesterdaysSessions.constFirst())
                .toUtf8());
        put(QStringLiteral("15-12-2026.txt"), today);
        // A folder where a day's log could be: the start tells of that day too, as one it cannot
        // read.
        const QString folderDay = QStringLiteral("13-12-2026.txt");
        const bool withFolderDay = notes.join(QLatin1Char('\n')).contains(folderDay);
        if (withFolderDay)
            QVERIFY(QDir(folder).mkpath(folderDay));
        // Station 2 runs; its takings so far 7.50.
        QByteArray recovery = "\"2@False@09:30@@@@@@@@\"\r\n";
        for (const QString &note : notes) {
            const QStringList parts = note.split(QLatin1Char('|'));
            const QString file = parts.at(0);
            const QString line = parts.mid(2).join(QLatin1Char('|'));
            const qint64 size = QFileInfo(platform::joinPath(folder, file)).size();
            QString length = parts.at(1);
            if (length == QLatin1String("end"))
                length = QString::number(size);
            else if (length == QLatin1String("beyond"))
                length = QString::number(size + 100);
            QByteArray record = "\"!" + file.toUtf8() + "@" + length.toUtf8() + "@@@" + QByteArray::number(line.size())
                + "@" + line.toUtf8() + "\"\r\n";
            // A byte that is no UTF-8 stands for "\u00ff".
            record.replace("\xc3\xbf", "\xff");
            recovery += record;
        }
        recovery += "\"#7.5\"\r\n";
        put(QStringLiteral("arf.dat"), recovery);

        const LedgerRun run
            = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(12, 0)), QStringLiteral("busy 2; exit"));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));

        QStringList boxes = boxesShown(run);
        if (withFolderDay) {
            QCOMPARE(boxes.filter(platform::joinPath(folder, folderDay)).size(), 1);
            boxes.removeIf([&](const QString &box) { return box.contains(platform::joinPath(folder, folderDay)); });
        }
        if (damaged == 0) {
            QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        } else {
            QVERIFY2(boxes.size() == 1
                    && boxes.constFirst().contains(
                        QStringLiteral("%1 record(s) of the auto-recovery file could not be restored").arg(damaged)),
                qPrintable(boxes.join(QLatin1Char('\n'))));
            QVERIFY(QFileInfo::exists(platform::joinPath(folder, QStringLiteral("arf.bad"))));
        }
        QMap<QString, QStringList> sessions;
        for (const DayFile &day : readDays(folder)) {
            QVERIFY2(day.endTotals == day.sessions,
                qPrintable(QStringLiteral("%1: End Total lines %2, session lines %3")
                               .arg(day.name, vbrt::CStr(day.endTotals), vbrt::CStr(day.sessions))));
            sessions.insert(day.name, day.sessionLines);
        }
        QCOMPARE(sessions.value(QStringLiteral("15-12-2026.txt")), todaysSessions);
        QCOMPARE(sessions.value(QStringLiteral("14-12-2026.txt")), yesterdaysSessions);
        for (const char *name : { "16-12-2026.txt", "evil.txt", "15-12-2026.txt.bak" })
            QVERIFY(!QFileInfo::exists(platform::joinPath(folder, QLatin1String(name))));
        if (damaged == 0)
            QCOMPARE(filesWithZeros(folder), QStringList());
        if (withFolderDay)
            QVERIFY(QFileInfo(platform::joinPath(folder, folderDay)).isDir());
    }

    // Exit, the first write after midnight, rolls the day first, as every record of a new day
    // does: the day that ends is closed by the roll, with its own lines, and the new day's file
    // begins with its date line before the exit's "End Total" line, which holds nothing.
    void anExitAfterMidnightRollsTheDayFirst()
    {
        testsupport::TestEnvironment env;
        prepareLedgerHall(false);
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("clock 23:30; pay 2 20; clock 00:30; exit"));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        QString unbalanced;
        QCOMPARE(balancedSessions(env.programFolder(), unbalanced).size(), 1);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(endTotalLines(platform::joinPath(env.programFolder(), QStringLiteral("15-12-2026.txt"))).size(), 1);
        QCOMPARE(testsupport::fileLines(platform::joinPath(env.programFolder(), QStringLiteral("16-12-2026.txt"))),
            QStringList({ QStringLiteral("#2026-12-16 00:30:00#"), QStringLiteral("\"End Total 0\"") }));
    }

    // A copy folder that is not there is told once in a run, naming it, and the daily log goes on
    // without its copy: no box at each write the copy misses.
    void aMissingCopyFolderIsToldOnce_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("gone before the start") << "copy on; copy gone; pay 2 20; pay 3 10; exit";
        QTest::newRow("gone between two sales") << "copy on; pay 2 20; copy gone; pay 3 10; exit";
    }
    void aMissingCopyFolderIsToldOnce()
    {
        QFETCH(QString, steps);
        testsupport::TestEnvironment env;
        prepareLedgerHall(false);
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), steps);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        const QStringList boxes = boxesShown(run);
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(boxes.constFirst().contains(platform::joinPath(env.programFolder(), QStringLiteral("copy"))));
        QVERIFY(boxes.constFirst().contains(QLatin1String("goes on")));
        QString unbalanced;
        QCOMPARE(balancedSessions(env.programFolder(), unbalanced).size(), 2);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
    }

    // A Save refused because a file of the books could not take its line leaves none of them
    // holding it: every file that got the line is cut back to where it stood, so the Save the
    // operator tries again once the fault is gone books the sale once in the day's log, its copy,
    // the shift log and the end-of-shift report made from it. The day's log and the shift log
    // book a sale together: the shift log that cannot take the line refuses the Save as the day's
    // log does. The operator is told once, in words naming the file, and the station stays in
    // use. A row is the fault (the disk full from right after a write of the Save, or a folder in
    // the shift log's place), the file the box names, and how the fault goes.
    void aRefusedSaveLeavesNoFileHoldingItsLine_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("mend");
        QTest::addColumn<bool>("autoRecovery");
        const auto both = [](const char *name, const char *fault, const char *told, const char *reason,
                              const char *mend) {
            for (const bool autoRecovery : { true, false }) {
                QTest::newRow(qPrintable(QLatin1String(name)
                    + (autoRecovery ? QLatin1String(", auto-recovery on") : QLatin1String(", auto-recovery off"))))
                    << fault << told << reason << mend << autoRecovery;
            }
        };
        both("the disk full from the copy's write", "disk full after arf.dat", "copy/15-12-2026.txt",
            "the disk is full", "disk room");
        both("the disk full from the day's log's write", "disk full after copy/15-12-2026.txt", "15-12-2026.txt",
            "the disk is full", "disk room");
        both("the disk full from the shift log's write", "disk full after 15-12-2026.txt", "Dll/sft.tmp",
            "the disk is full", "disk room");
        both("a folder in the shift log's place", "fail Dll/sft.tmp", "Dll/sft.tmp", "a folder stands in its place",
            "mend Dll/sft.tmp");
    }
    void aRefusedSaveLeavesNoFileHoldingItsLine()
    {
        QFETCH(QString, fault);
        QFETCH(QString, told);
        QFETCH(QString, reason);
        QFETCH(QString, mend);
        QFETCH(bool, autoRecovery);
        testsupport::TestEnvironment env;
        prepareLedgerHall(autoRecovery);
        const QString folder = env.programFolder();
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; pay 2 20; start 3; clock 09:50; %1; save refused 3; %2; save 3; "
                           "report at exit; exit")
                .arg(fault, mend));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));

        QStringList boxes = boxesShown(run);
        const QStringList reports
            = boxes.filter(QRegularExpression(QStringLiteral("^End of Shift report created in:")));
        QCOMPARE(reports.size(), 1);
        boxes.removeAll(reports.constFirst());
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QLatin1Char('\n'))));
        const QString box = boxes.constFirst().trimmed();
        QVERIFY2(box.startsWith(QLatin1String("The session could not be written to the log file.")), qPrintable(box));
        QVERIFY2(box.contains(QDir::toNativeSeparators(platform::joinPath(folder, told))
                     + QStringLiteral(" cannot be written: ") + reason + QLatin1Char('.')),
            qPrintable(box));
        QVERIFY2(box.endsWith(QLatin1String("PC 3 stays in use.")), qPrintable(box));

        const Books books = readBooks(folder, reports.constFirst());
        QVERIFY2(books.unbalanced.isEmpty(), qPrintable(books.unbalanced));
        QCOMPARE(books.main.size(), run.saved);
        QCOMPARE(pc3(books.main), 1);
        QCOMPARE(pc3(books.copy), 1);
        // The report the exit made from the shift log, one row a session.
        QCOMPARE(books.report.count(QStringLiteral("PC 3")), 1);
    }

    // A write the disk takes but whose sync it refuses (fdatasync fails with an I/O error) leaves
    // the line in the file, not surely on the disk: the Save is refused as one the file could not
    // take, and every file that grew since its noted place, the one whose sync failed included,
    // is cut back to it, the cut on the disk itself (its sync seen where the console calls the
    // system). A file that cannot be cut back (its cut, or its sync, refused) is told, keeps the
    // line, and the Save tried again once the fault is gone gives it only what it lacks. The
    // copy's own sync refused is told, and the Save is booked without it. Within the day and at
    // the first Save after midnight of a session begun before it: the sale once in every file,
    // every day balanced, one box in words. A row is the faults, whether the Save is refused, the
    // files told as not written and those told as keeping the line; a cut still refused at the
    // second Save (of the same session: Save pressed again alone) finds the line kept whole.
    void aFileThatGrewIsTakenBack_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("faults");
        QTest::addColumn<QString>("mends");
        QTest::addColumn<QString>("again");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QStringList>("notWritten");
        QTest::addColumn<QStringList>("keeping");
        const QString main = QStringLiteral("15-12-2026.txt");
        const QString copy = QStringLiteral("copy/15-12-2026.txt");
        const QString shift = QStringLiteral("Dll/sft.tmp");
        struct Faults
        {
            const char *name;
            QString sync;
            QString cut;
            QStringList keeping;
        };
        const QList<Faults> refusals {
            { "the day's log's sync refused", main, {}, { main } },
            { "the day's log's sync and its cut refused", main, main, { main } },
            { "the day's log's sync and the copy's cut refused", main, copy, { main, copy } },
            { "the shift log's sync refused", shift, {}, { shift } },
            { "the shift log's sync and the day's log's cut refused", shift, main, { shift, main } },
            { "the shift log's sync and the copy's cut refused", shift, copy, { shift, copy } },
        };
        const QList<QPair<const char *, const char *>> moments { { "within the day", "pay 2 20; start 3; clock 09:50" },
            { "at the first Save after midnight", "clock 23:30; pay 2 20; start 3; clock 00:05" } };
        for (const auto &[moment, before] : moments) {
            for (const Faults &faults : refusals) {
                QString steps = QStringLiteral("fail sync ") + faults.sync;
                if (!faults.cut.isEmpty())
                    steps += QStringLiteral("; fail cut ") + faults.cut;
                QString mends = steps;
                mends.replace(QLatin1String("fail "), QLatin1String("mend "));
                QTest::newRow(
                    qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(faults.name), QLatin1String(moment))))
                    << before << steps << mends << "save 3" << true << QStringList { faults.sync } << faults.keeping;
            }
            for (const QString &kept : { main, copy }) {
                QTest::newRow(
                    qPrintable(QStringLiteral("the day's log's sync refused and the cut of %1 at both Saves, %2")
                                   .arg(kept, QLatin1String(moment))))
                    << before << QStringLiteral("fail sync %1; fail cut %2").arg(main, kept)
                    << QStringLiteral("mend sync ") + main << "save as is 3" << true << QStringList { main }
                    << QStringList { main, kept }.mid(kept == main ? 1 : 0);
            }
            QTest::newRow(qPrintable(QStringLiteral("the copy's sync refused, %1").arg(QLatin1String(moment))))
                << before << QStringLiteral("fail sync ") + copy << QStringLiteral("mend sync ") + copy << "" << false
                << QStringList { copy } << QStringList();
        }
    }
    void aFileThatGrewIsTakenBack()
    {
        QFETCH(QString, before);
        QFETCH(QString, faults);
        QFETCH(QString, mends);
        QFETCH(QString, again);
        QFETCH(bool, refused);
        QFETCH(QStringList, notWritten);
        QFETCH(QStringList, keeping);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const QString steps = refused
            ? QStringLiteral("copy on; trace; %1; %2; save refused 3; %3; busy 3; %4; report at exit; exit")
                  .arg(before, faults, mends, again)
            : QStringLiteral("copy on; trace; %1; %2; save 3; %3; report at exit; exit").arg(before, faults, mends);
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), steps);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));

        // One box, in words, saying what became of the sale.
        QStringList boxes = boxesShown(run);
        const QStringList reports
            = boxes.filter(QRegularExpression(QStringLiteral("^End of Shift report created in:")));
        QCOMPARE(reports.size(), 1);
        boxes.removeAll(reports.constFirst());
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QLatin1Char('\n'))));
        const QString box = boxes.constFirst().trimmed();
        const auto named
            = [&](const QString &file) { return QDir::toNativeSeparators(platform::joinPath(folder, file)); };
        // Each file is named once, on a line of its own that says all it met.
        const QStringList boxLines = box.split(QRegularExpression(QStringLiteral("[\r\n]+")));
        const auto lineOf = [&](const QString &file) {
            const QStringList naming = boxLines.filter(named(file));
            return naming.size() == 1 ? naming.constFirst() : QString();
        };
        for (const QString &file : std::as_const(notWritten)) {
            QVERIFY2(lineOf(file).startsWith(named(file)
                         + QStringLiteral(" cannot be written: the disk did not take what was written (a device I/O "
                                          "error).")),
                qPrintable(box));
        }
        for (const QString &file : std::as_const(keeping)) {
            QVERIFY2(lineOf(file).contains(QStringLiteral(" cannot be cut back to where it stood before the line: ")),
                qPrintable(box));
        }
        QCOMPARE(box.count(QStringLiteral(" cannot be cut back ")), keeping.size());
        if (refused) {
            QVERIFY2(
                box.startsWith(QLatin1String("The session could not be written to the log file.")), qPrintable(box));
            QVERIFY2(box.endsWith(QLatin1String("PC 3 stays in use.")), qPrintable(box));
        } else {
            QVERIFY2(box.endsWith(QLatin1String("The daily log goes on without its copy.")), qPrintable(box));
        }

        // Each cut of a file the disk takes syncs of reaches the disk before the file is closed or
        // written again.
        for (qsizetype i = 0; i < run.events.size(); ++i) {
            const QStringList event = run.events.at(i).split(QLatin1Char('\t'));
            if (event.value(0) != QLatin1String("cut") || notWritten.contains(event.value(1)))
                continue;
            QString next;
            for (qsizetype j = i + 1; j < run.events.size() && next.isEmpty(); ++j) {
                if (run.events.at(j).split(QLatin1Char('\t')).value(1) == event.value(1))
                    next = run.events.at(j).section(QLatin1Char('\t'), 0, 0);
            }
            QVERIFY2(next == QLatin1String("synced"),
                qPrintable(QStringLiteral("%1 is not synced after its cut:\n%2")
                               .arg(event.value(1),
                                   run.events.filter(QLatin1Char('\t') + event.value(1) + QLatin1Char('\t'))
                                       .join(QLatin1Char('\n')))));
        }

        const Books books = readBooks(folder, reports.constFirst());
        QVERIFY2(books.unbalanced.isEmpty(), qPrintable(books.unbalanced));
        QCOMPARE(books.main.size(), run.saved);
        QCOMPARE(pc3(books.main), 1);
        QCOMPARE(pc3(books.copy), 1);
        QCOMPARE(sorted(books.copy), sorted(books.main));
        QCOMPARE(books.report.count(QStringLiteral("PC 3")), 1);
    }

    // A line a refused Save left in a file that could not be cut back is no sale of its day: Save
    // and Exit, the fault gone by then, cuts it back before it closes the day, and the session the
    // next start brings back is booked once when it is saved. Killed instead, the recovery file
    // tells the next start which file keeps which line, and the Save then gives that file only
    // what it lacks. A row is the file that kept it and how the console ended.
    void aDayIsClosedWithoutTheLineOfARefusedSave_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("end");
        QTest::newRow("the day's log, Save and Exit") << "15-12-2026.txt"
                                                      << "save and exit";
        QTest::newRow("its copy, Save and Exit") << "copy/15-12-2026.txt"
                                                 << "save and exit";
        QTest::newRow("the day's log, killed") << "15-12-2026.txt"
                                               << "kill";
        QTest::newRow("its copy, killed") << "copy/15-12-2026.txt"
                                          << "kill";
    }
    void aDayIsClosedWithoutTheLineOfARefusedSave()
    {
        QFETCH(QString, kept);
        QFETCH(QString, end);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const LedgerRun refused = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; pay 2 20; start 3; clock 09:50; fail sync 15-12-2026.txt; fail cut %1; save "
                           "refused 3; mend sync 15-12-2026.txt; mend cut %1; %2")
                .arg(kept, end));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + QLatin1Char('\n') + refused.stderrText));
        const LedgerRun next = runScript(env, refused.clock, QStringLiteral("busy 3; clock 09:40; save 3; exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));

        QString unbalanced;
        const QStringList main = balancedSessions(folder, unbalanced);
        const QStringList copy = balancedSessions(platform::joinPath(folder, QStringLiteral("copy")), unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(main.size(), refused.saved + next.saved);
        QCOMPARE(main.filter(QStringLiteral("PC 3, ")).size(), 1);
        QCOMPARE(sorted(copy), sorted(main));
    }

    // The first Save after midnight of a session begun before it, while the day that ends cannot
    // take its line (a folder stands in its file's place): the new day's files take it, and the
    // box says where the sale is booked, not that it is not. Once the day's file is back, the next
    // start closes that day with its own lines: the sale once in every file, every day balanced.
    void aSaleTheEndingDayRefusesIsBookedInTheNewDay()
    {
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; clock 23:30; pay 2 20; start 3; clock 00:05; hide 15-12-2026.txt; save 3; "
                           "restore 15-12-2026.txt; exit"));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        const QStringList told = boxesShown(run).filter(QStringLiteral(" cannot be written: "));
        QVERIFY2(told.size() == 1, qPrintable(boxesShown(run).join(QLatin1Char('\n'))));
        const QString box = told.constFirst().trimmed();
        QVERIFY2(box.contains(QDir::toNativeSeparators(platform::joinPath(folder, QStringLiteral("15-12-2026.txt")))
                     + QStringLiteral(" cannot be written: a folder stands in its place.")),
            qPrintable(box));
        QVERIFY2(box.endsWith(QStringLiteral("The session is booked in ")
                     + QDir::toNativeSeparators(platform::joinPath(folder, QStringLiteral("16-12-2026.txt")))
                     + QLatin1Char('.')),
            qPrintable(box));
        QVERIFY2(!box.contains(QLatin1String("not booked")), qPrintable(box));
        // The shift the exit ended, before the next start begins a new one.
        const QStringList shift = shiftSessions(folder);

        const LedgerRun next = runScript(env, run.clock, QStringLiteral("exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        QString unbalanced;
        const QStringList main = balancedSessions(folder, unbalanced);
        const QStringList copy = balancedSessions(platform::joinPath(folder, QStringLiteral("copy")), unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(main.size(), run.saved);
        QCOMPARE(sorted(copy), sorted(main));
        QCOMPARE(sorted(shift), sorted(main));
    }

    // Anything in the place of today's log, of its copy's day file or of the shift log that is
    // not a regular file is a file that cannot be written: the start goes on without waiting on
    // it (a pipe's open would wait for ever), and it is told once, in words naming it; a Save then
    // stays unbooked and its station in use, while the copy is gone without. Once the thing is
    // taken away, the Save tried again books the sale once.
    void aDayFileThatIsNoFileCannotBeWritten_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        const QList<std::pair<const char *, const char *>> kinds { { "pipe", "a pipe stands in its place" },
            { "socket", "a socket stands in its place" }, { "device", "a device stands in its place" },
            { "folder", "a folder stands in its place" }, { "dangling link", "it is a link to nothing" } };
        for (const char *place : { "15-12-2026.txt", "copy/15-12-2026.txt", "Dll/sft.tmp" }) {
            for (const auto &[kind, reason] : kinds) {
                QTest::newRow(qPrintable(QStringLiteral("a %1 in the place of %2").arg(kind, place)))
                    << kind << place << reason;
            }
        }
    }
    void aDayFileThatIsNoFileCannotBeWritten()
    {
        QFETCH(QString, kind);
        QFETCH(QString, place);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        if (kind == QLatin1String("device")) {
            const QByteArray probe = QFile::encodeName(env.path(QStringLiteral("device")));
            if (::mknod(probe.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device can be made here");
            ::unlink(probe.constData());
        }
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const bool copy = place.startsWith(QLatin1String("copy/"));
        const bool shift = place.startsWith(QLatin1String("Dll/"));
        const QString steps = copy
            ? QStringLiteral("copy on; put %1 %2; start 3; clock 09:50; save 3; take %2; exit")
            : QStringLiteral("copy on; put %1 %2; start 3; clock 09:50; save refused 3; take %2; save 3; exit");
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), steps.arg(kind, place));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));

        // Told at the start (the shift log is first written at the Save), and at the refused Save.
        const QStringList boxes = boxesShown(run);
        const QString named = QDir::toNativeSeparators(platform::joinPath(folder, place))
            + QStringLiteral(" cannot be written: ") + reason + QLatin1Char('.');
        QVERIFY2(boxes.size() == (copy || shift ? 1 : 2), qPrintable(boxes.join(QLatin1Char('\n'))));
        // Named once in a box, however often the work met it.
        for (const QString &box : boxes)
            QVERIFY2(box.count(named) == 1, qPrintable(box));
        if (copy)
            QVERIFY(boxes.constFirst().contains(QLatin1String("The daily log goes on without its copy.")));
        else
            QVERIFY(boxes.constLast().trimmed().endsWith(QLatin1String("PC 3 stays in use.")));

        QString unbalanced;
        const QStringList main = balancedSessions(folder, unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(main.filter(QStringLiteral("PC 3, ")).size(), 1);
        QCOMPARE(shiftSessions(folder).filter(QStringLiteral("PC 3, ")).size(), 1);
        if (!copy) {
            const QStringList copied = balancedSessions(platform::joinPath(folder, QStringLiteral("copy")), unbalanced);
            QCOMPARE(copied.filter(QStringLiteral("PC 3, ")).size(), 1);
        }
    }

    // A session begun and ended at 00:00 lasted no time: priced and waiting to be paid it
    // charges nothing on the panel and in the recovery file, and after a SIGKILL and a start it
    // is saved into the day's log for nothing.
    void aSessionFromMidnightToMidnightCostsNothing()
    {
        testsupport::TestEnvironment env;
        recoveryhall::prepareDatabase(4);
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"),
            QStringLiteral("Autorecovery"), QStringLiteral("5"));
        const QDateTime evening(QDate(2026, 12, 15), QTime(23, 58));
        const LedgerRun first = runScript(env, evening, QStringLiteral("clock 00:00; start 4; end 4; refresh; kill"));
        QVERIFY2(first.failure.isEmpty(), qPrintable(first.failure + QLatin1Char('\n') + first.stderrText));
        const QStringList records = platform::RecordReader::readAll(
            platform::joinPath(env.programFolder(), QStringLiteral("arf.dat")), platform::RecordReader::Mode::Line);
        // The moments it began and ended follow its fields.
        const QString midnight = QDateTime(QDate(2026, 12, 16), QTime(0, 0)).toUTC().toString(Qt::ISODate);
        QCOMPARE(records.filter(QStringLiteral("4@")),
            QStringList { QStringLiteral("4@False@00:00@00:00@00:00@Example1@£0.00@@£0.00@£0.00@@") + midnight
                + QLatin1Char('@') + midnight });

        const LedgerRun second = runScript(env, first.clock, QStringLiteral("save 4; exit"));
        QVERIFY2(second.failure.isEmpty(), qPrintable(second.failure + QLatin1Char('\n') + second.stderrText));
        QCOMPARE(second.saved, 1);
        const QStringList log
            = testsupport::fileLines(platform::joinPath(env.programFolder(), QStringLiteral("16-12-2026.txt")));
        // Saved on the next plan of the list, a linked one: no time there either.
        QCOMPARE(log.filter(QStringLiteral("PC 4")),
            QStringList { QStringLiteral("\"PC 4, 00:00,00:00,00:00||Example2:£0, £0,\"") });
    }

    // The ledger reads each day's file as it stands. A line a power cut broke off stays as it
    // is, the next record starts a line of its own, and the broken line counts what the log's
    // reader reads in it (its total "£" is nothing). A start closes every earlier day left open,
    // whichever days around it are closed, each file (the main file and the copy in "copy/")
    // with its own lines, also after a start killed while it closed them. And no "End Total"
    // line is written but from a file's lines: when they cannot be read or added, the operator
    // is told once, naming the file, and they stay open for the next close. The files of a row
    // are there before its first run (the day begins at 09:00 on 15 December); a run's "told" is
    // what its one box says of the file ("" for no box at all); a run with "kill" in its steps
    // is killed, the others end.
    void eachDayIsClosedWithItsOwnLines_data()
    {
        QTest::addColumn<QMap<QString, QByteArray>>("files");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QMap<QString, QStringList>>("endTotals");
        QTest::addColumn<QStringList>("told");
        const auto day = [](int date, const QList<QByteArray> &lines) {
            QByteArray bytes = QStringLiteral("#2026-12-%1 09:00:00#\r\n").arg(date).toUtf8();
            for (const QByteArray &line : lines)
                bytes += '"' + line + "\"\r\n";
            return bytes;
        };
        const auto session = [](int pc, const char *total) {
            return QStringLiteral("PC %1, 10:00,10:30,00:30|,,|Example1:\u00a3%2, \u00a3%2,")
                .arg(pc)
                .arg(QLatin1String(total))
                .toUtf8();
        };
        const QByteArray torn = QStringLiteral("\"PC 3, 10:00,10:30,00:30|,,|Example1:\u00a35, \u00a3").toUtf8();
        const QString today = QStringLiteral("15-12-2026.txt");
        const QString yesterday = QStringLiteral("14-12-2026.txt");

        QTest::newRow("today's log ends in a line cut short")
            << QMap<QString, QByteArray> { { today, day(15, { session(1, "7.50"), session(2, "2.00") }) + torn } }
            << "exit" << QMap<QString, QStringList> { { today, { "End Total 9.5" } } } << QStringList { "" };
        QTest::newRow("yesterday's log ends in a line cut short: closed once")
            << QMap<QString, QByteArray> { { yesterday, day(14, { session(1, "7.50") }) + torn } } << "exit | exit"
            << QMap<QString, QStringList> { { yesterday, { "End Total 7.5" } } } << QStringList { "", "" };
        QTest::newRow("three earlier days left open, a closed one and an open one before them")
            << QMap<QString, QByteArray> { { "10-12-2026.txt", day(10, { session(1, "9.00") }) },
                   { "11-12-2026.txt", day(11, { session(1, "1.00"), "End Total 1" }) },
                   { "12-12-2026.txt", day(12, { session(1, "1.50") }) },
                   { "13-12-2026.txt", day(13, { session(1, "4.00"), "End Total 4", session(2, "2.00") }) },
                   { "14-12-2026.txt", day(14, { session(1, "7.50") }) } }
            << "exit"
            << QMap<QString, QStringList> { { "10-12-2026.txt", { "End Total 9" } },
                   { "11-12-2026.txt", { "End Total 1" } }, { "12-12-2026.txt", { "End Total 1.5" } },
                   { "13-12-2026.txt", { "End Total 4", "End Total 2" } }, { "14-12-2026.txt", { "End Total 7.5" } } }
            << QStringList { "" };
        QTest::newRow("today's log a folder at Exit: the next Exit closes it")
            << QMap<QString, QByteArray> { { today, day(15, { session(1, "7.50") }) } }
            << "start 2; hide 15-12-2026.txt; exit | restore 15-12-2026.txt; exit"
            << QMap<QString, QStringList> { { today, { "End Total 7.5" } } } << QStringList { today, "" };
        QTest::newRow("today's log a folder at Exit: the next day's start closes it")
            << QMap<QString, QByteArray> { { today, day(15, { session(1, "7.50") }) } }
            << "start 2; hide 15-12-2026.txt; exit | clock 08:00; restore 15-12-2026.txt; exit"
            << QMap<QString, QStringList> { { today, { "End Total 7.5" } } } << QStringList { today, "" };
        QTest::newRow("the day's log a folder at the midnight roll: the next start closes it")
            << QMap<QString, QByteArray> { { today, day(15, { session(1, "7.50") }) } }
            << "clock 23:30; start 2; hide 15-12-2026.txt; clock 00:30; exit | restore 15-12-2026.txt; exit"
            << QMap<QString, QStringList> { { today, { "End Total 7.5" } } } << QStringList { today, "" };
        // The day's log that refuses its "End Total" line (the disk refuses its sync) at Exit, at the
        // midnight roll and at a start closing an earlier day: told once, naming the file.
        QTest::newRow("today's log refusing its End Total line at Exit: told")
            << QMap<QString, QByteArray> { { today, day(15, { session(1, "7.50") }) } }
            << "select 1; fail sync 15-12-2026.txt; exit | exit"
            << QMap<QString, QStringList> { { today, { "End Total 7.5", "End Total " } } } << QStringList { today, "" };
        QTest::newRow("the day's log refusing its End Total line at the midnight roll: told")
            << QMap<QString, QByteArray> { { today, day(15, { session(1, "7.50") }) } }
            << "clock 23:30; start 2; fail sync 15-12-2026.txt; clock 00:30; exit | exit"
            << QMap<QString, QStringList> { { today, { "End Total 7.5" } } } << QStringList { today, "" };
        QTest::newRow("an earlier day's log refusing its End Total line at a start: told")
            << QMap<QString, QByteArray> { { yesterday, day(14, { session(1, "7.50") }) } }
            << "fail sync 14-12-2026.txt; exit | exit"
            << QMap<QString, QStringList> { { yesterday, { "End Total 7.5" } } } << QStringList { yesterday, "" };
        QTest::newRow("two sessions that add up beyond the currency's range: told at every close")
            << QMap<QString, QByteArray> { { today,
                   day(15, { session(1, "500000000000000"), session(2, "500000000000000") }) } }
            << "exit | clock 08:00; exit" << QMap<QString, QStringList> { { today, {} } }
            << QStringList { today, today };
        const QString beyondRange = today + QStringLiteral(", line 3: the amount is beyond the largest amount");
        QTest::newRow("an amount beyond the currency's range in a line: told at every close, naming the line")
            << QMap<QString, QByteArray> { { today,
                   day(15, { session(1, "7.00"), session(2, "99999999999999999999"), session(3, "1.00") }) } }
            << "exit | clock 08:00; exit" << QMap<QString, QStringList> { { today, {} } }
            << QStringList { beyondRange, beyondRange };
        QTest::newRow("an earlier day unreadable at a start: told, and closed at the first start that can read it")
            << QMap<QString, QByteArray> { { today, day(15, { session(1, "7.50") }) } }
            << "clock 08:00; hide 15-12-2026.txt; exit | clock 08:00; restore 15-12-2026.txt; exit | clock 08:00; exit"
            << QMap<QString, QStringList> { { today, { "End Total 7.5" } } } << QStringList { today, "", "" };

        // The copy holds the lines it was given: a copy folder away during one Save leaves it a
        // session short of the main file, and each file is closed with its own.
        const QByteArray mainDay = day(15, { session(1, "7.50"), session(2, "2.00") });
        const QByteArray copyDay = day(15, { session(1, "7.50") });
        const QString copy = QStringLiteral("copy/") + today;
        QTest::newRow("the copy a session short: Exit closes each file with its own lines")
            << QMap<QString, QByteArray> { { today, mainDay }, { copy, copyDay } } << "copy on; exit"
            << QMap<QString, QStringList> { { today, { "End Total 9.5" } }, { copy, { "End Total 7.5" } } }
            << QStringList { "" };
        QTest::newRow("the copy a session short: the midnight roll closes each file with its own lines")
            << QMap<QString, QByteArray> { { today, mainDay }, { copy, copyDay } }
            << "copy on; clock 23:30; start 2; clock 00:30; exit"
            << QMap<QString, QStringList> { { today, { "End Total 9.5" } }, { copy, { "End Total 7.5" } } }
            << QStringList { "" };

        QTest::newRow("the copy's earlier day open, its main file gone: the start closes the copy")
            << QMap<QString, QByteArray> { { "copy/14-12-2026.txt", day(14, { session(1, "7.50") }) } }
            << "copy on; exit"
            << QMap<QString, QStringList> { { "copy/14-12-2026.txt", { "End Total 7.5" } }, { yesterday, {} } }
            << QStringList { "" };

        // Three earlier days open in the main files and the copies (the latest copy a session
        // short); the start on 16 December closes them one file after another and is killed right
        // after each of those writes: the next start closes what is left, each file once, with
        // its own lines.
        const QMap<QString, QByteArray> openDays { { "13-12-2026.txt", day(13, { session(1, "4.00") }) },
            { "copy/13-12-2026.txt", day(13, { session(1, "4.00") }) },
            { "14-12-2026.txt", day(14, { session(1, "7.50") }) },
            { "copy/14-12-2026.txt", day(14, { session(1, "7.50") }) }, { today, mainDay }, { copy, copyDay } };
        const QMap<QString, QStringList> eachOnce { { "13-12-2026.txt", { "End Total 4" } },
            { "copy/13-12-2026.txt", { "End Total 4" } }, { "14-12-2026.txt", { "End Total 7.5" } },
            { "copy/14-12-2026.txt", { "End Total 7.5" } }, { today, { "End Total 9.5" } },
            { copy, { "End Total 7.5" } } };
        for (const char *write : { "15-12-2026.txt", "copy/15-12-2026.txt", "14-12-2026.txt", "copy/14-12-2026.txt",
                 "13-12-2026.txt", "copy/13-12-2026.txt" }) {
            QTest::newRow(qPrintable(
                QStringLiteral("three earlier days open, the start killed after closing ") + QLatin1String(write)))
                << openDays
                << QStringLiteral("copy on; clock 08:00; kill in start after %1; exit | exit").arg(QLatin1String(write))
                << eachOnce << QStringList { "", "" };
        }
    }
    void eachDayIsClosedWithItsOwnLines()
    {
        QFETCH(FileMap, files);
        QFETCH(QString, runs);
        QFETCH(EndTotalMap, endTotals);
        QFETCH(QStringList, told);
        testsupport::TestEnvironment env;
        prepareLedgerHall(false);
        for (auto file = files.cbegin(); file != files.cend(); ++file) {
            QFile log(platform::joinPath(env.programFolder(), file.key()));
            QVERIFY(QDir().mkpath(QFileInfo(log).path()));
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write(file.value());
        }

        QDateTime clock(QDate(2026, 12, 15), QTime(9, 0));
        const QStringList scripts = runs.split(QLatin1Char('|'));
        QCOMPARE(scripts.size(), told.size());
        for (qsizetype i = 0; i < scripts.size(); ++i) {
            const QString steps = scripts.at(i).trimmed();
            const LedgerRun run = runScript(env, clock, steps);
            QVERIFY2(run.failure.isEmpty(),
                qPrintable(QStringLiteral("[%1] %2\n%3").arg(steps, run.failure, run.stderrText)));
            QCOMPARE(
                run.stop, steps.contains(QLatin1String("kill")) ? QStringLiteral("ready") : QStringLiteral("ended"));
            clock = run.clock;
            const QStringList boxes = boxesShown(run);
            if (told.at(i).isEmpty()) {
                QVERIFY2(
                    boxes.isEmpty(), qPrintable(QStringLiteral("[%1] %2").arg(steps, boxes.join(QLatin1Char('\n')))));
            } else {
                QVERIFY2(boxes.size() == 1 && boxes.constFirst().contains(told.at(i)),
                    qPrintable(QStringLiteral("[%1] %2").arg(steps, boxes.join(QLatin1Char('\n')))));
            }
        }

        for (auto file = endTotals.cbegin(); file != endTotals.cend(); ++file)
            QCOMPARE(endTotalLines(platform::joinPath(env.programFolder(), file.key())), file.value());
    }

    // A pre-paid session the operator ended and had not billed yet ("ready to pay") comes back
    // after Save and Exit as it was: Save bills it, and the station is free again.
    void readyToPayComesBackBillable()
    {
        testsupport::TestEnvironment env;
        env.messageBox.answerAllWith(platform::vb::ResultYes);
        recoveryhall::prepareDatabase(4);
        {
            Console first;
            auto &window = first.window;
            QVERIFY(window.Initialise());
            QCOMPARE(recoveryhall::startPrePaid(window, 2, QStringLiteral("1"), QStringLiteral("00")), QString());
            env.clock.advanceMinutes(40);
            auto *panel = window.ovaB4Screen(1);
            panel->tmrB4Timer_Timer();
            QCOMPARE(recoveryhall::click(panel, "cmdAction"), QString());
            auto *billed = recoveryhall::child<QPushButton>(panel, "cmbSave");
            QVERIFY(billed && billed->isEnabled());
            window.menus()->mnuFileSaveExit->trigger();
        }

        env.clock.advanceMinutes(2);
        Console next;
        const auto &root = next.root;
        auto &window = next.window;
        QVERIFY(window.Initialise());
        QVERIFY(recoveryhall::stations(window).oneWindow()->OWMembers()->item(2)->InUse());
        QVERIFY(window.ovaB4Screen(1));
        // The operator looks at the station's panel.
        window.ovaB4Screen(1)->show();
        auto *save = recoveryhall::child<QPushButton>(window.ovaB4Screen(1), "cmbSave");
        QVERIFY(save && save->isEnabled());
        save->click();
        QVERIFY(!recoveryhall::stations(window).oneWindow()->OWMembers()->item(2)->InUse());
        QVERIFY(root->DeriveRunningTotal() > vbrt::Currency());
        const QStringList log
            = testsupport::fileLines(platform::joinPath(platform::programFolder(), root->StartUpLogFileName()));
        QCOMPARE(log.filter(QStringLiteral("\"PC 2, ")).size(), 1);
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    // A session keeps the whole days it ran on every road that rebuilds it: File > Refresh, a
    // transfer to another station, File > Save and Exit and a kill followed by a start. Every row
    // begins on 16 Dec 23:00 (the age question of the recovery file answered Yes); a pre-paid
    // session of 30:00 costs 67.50 on Example1 and stays within it, one past it comes back ended
    // at that price, and a guard's pre-paid session counts from the moment its report says it
    // began. The booked line's times and time charge tell the days counted.
    void aSessionKeepsItsWholeDaysOnEveryRoad_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::addColumn<bool>("guards");
        QTest::addColumn<QString>("booked");
        const QString prePaid = QStringLiteral("switch 2 pre; ready 2 30 0; clock 12:00; ");
        QTest::newRow("pre-paid, File > Refresh on 17 Dec 23:59")
            << prePaid + QStringLiteral("clock 23:59; refresh; tick 2; bill 2; exit") << false
            << "30:00,05:01,24:59 | 57.93";
        QTest::newRow("pre-paid, moved to PC 4 on 17 Dec 23:59")
            << prePaid + QStringLiteral("clock 23:59; transfer 2 4; tick 4; bill 4; exit") << false
            << "30:00,05:01,24:59 | 57.93";
        QTest::newRow("pre-paid, Save and Exit on 17 Dec 23:01, started on 18 Dec 00:00")
            << prePaid + QStringLiteral("clock 23:01; save and exit | clock 00:00; tick 2; bill 2; exit") << false
            << "30:00,05:00,25:00 | 58.00";
        QTest::newRow("pre-paid, killed on 17 Dec 23:01, started on 18 Dec 00:00")
            << prePaid + QStringLiteral("clock 23:01; kill | clock 00:00; tick 2; bill 2; exit") << false
            << "30:00,05:00,25:00 | 58.00";
        QTest::newRow("pre-paid by the guard an hour before, killed on 17 Dec 23:01, started on 18 Dec 00:00")
            << QStringLiteral("unlock 2 60 1800; clock 12:00; clock 23:01; kill | clock 00:00; tick 2; bill 2; exit")
            << true << "30:00,04:00,26:00 | 60.00";
        QTest::newRow("pre-paid 30:00, killed, started 48:20 later: ended at its price") << QStringLiteral(
            "switch 2 pre; ready 2 30 0; kill | clock 12:00; clock 11:00; clock 23:20; tick 2; "
            "bill 2; exit") << false << "30:00,00:00,30:00 | 67.50";
        QTest::newRow("pre-paid 50:00, killed, started 48:20 later: running") << QStringLiteral(
            "switch 2 pre; ready 2 50 0; kill | clock 12:00; clock 11:00; clock 23:20; tick 2; "
            "bill 2; exit") << false << "50:00,01:40,48:20 | 110.00";
        // The post-paid panel's own roads, for comparison.
        QTest::newRow("post-paid, File > Refresh on 17 Dec 23:59")
            << QStringLiteral("start 2; clock 12:00; clock 23:59; refresh; save 2; exit") << false
            << "23:00,23:59,24:59 | 57.93";
        QTest::newRow("post-paid, moved to PC 4 on 17 Dec 23:59")
            << QStringLiteral("start 2; clock 12:00; clock 23:59; transfer 2 4; save 4; exit") << false
            << "23:00,23:59,24:59 | 57.93";
        QTest::newRow("post-paid, killed on 17 Dec 23:01, started on 18 Dec 00:00")
            << QStringLiteral("start 2; clock 12:00; clock 23:01; kill | clock 00:00; save 2; exit") << false
            << "23:00,00:00,25:00 | 58.00";
        // A time typed across midnight moves its click by less than a day, after a kill too: the
        // end typed back is the last such time before End, the start the nearest to Start. The
        // typed time reaches the recovery file with the next change the console records: a sale
        // on the ended session, the timed save on the running one.
        const QString typedEnd = QStringLiteral("clock 00:10; start 2; clock 12:00; clock 00:40; type end 2 23:50; "
                                                "goods 2 Headset hire 1; kill | price 2 ");
        QTest::newRow("post-paid from 00:10, End at 00:40 the next day, the end typed back to 23:50, killed, Example1")
            << typedEnd + QStringLiteral("Example1; save as is 2; exit") << false << "00:10,23:50,23:40 | 53.25";
        QTest::newRow("post-paid from 00:10, End at 00:40 the next day, the end typed back to 23:50, killed, Example3")
            << typedEnd + QStringLiteral("Example3; save as is 2; exit") << false << "00:10,23:50,23:40 | 85.00";
        QTest::newRow("post-paid, Start at 00:20 typed back to 23:50, killed, End at 01:00 the next day")
            << QStringLiteral(
                   "clock 00:20; start 2; type start 2 23:50; clock 12:00; timer; clock 01:00; kill | save 2; exit")
            << false << "23:50,01:00,25:10 | 60.00";
    }
    void aSessionKeepsItsWholeDaysOnEveryRoad()
    {
        QFETCH(QString, runs);
        QFETCH(bool, guards);
        QFETCH(QString, booked);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true, guards);

        const int saved = runLives(env, QDateTime(QDate(2026, 12, 16), QTime(23, 0)), runs);
        QVERIFY(saved >= 0);

        QStringList lines;
        for (const DayFile &day : readDays(env.programFolder()))
            lines << day.sessionLines;
        QCOMPARE(saved, 1);
        QVERIFY2(lines.size() == 1, qPrintable(lines.join(QLatin1Char('\n'))));
        ovpro::clsItemSession session;
        QVERIFY(session.SetUp(lines.constFirst()));
        // The times between the station's name and the goods, then the time charge.
        const QString line = lines.constFirst();
        const qsizetype from = line.indexOf(QLatin1String(", ")) + 2;
        const QString seen = line.mid(from, line.indexOf(QLatin1Char('|')) - from) + QStringLiteral(" | ")
            + QString::number(session.UserCharge().toDouble(), 'f', 2);
        QCOMPARE(seen, booked);
    }

    // A sale is booked once, its goods with it, however its station comes back afterwards: a
    // saved session shown again (a click away and back, a Refresh, a restart) offers nothing to
    // bill a second time, no more time included, and the station's next session, of either kind (a switch of
    // its kind or its guard's report included), starts with no goods; goods typed on a panel go
    // to the station it shows. Every row hires out one headset (2.00), once; a row is the
    // operator's steps, as in everyTakingIsBookedOnceOnItsDay, in a hall with guards or without.
    void aSaleIsBookedOnceHoweverItsStationComesBack_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::addColumn<bool>("autoRecovery");
        QTest::addColumn<bool>("guards");
        const auto both = [](const char *name, const QString &runs) {
            QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(", auto-recovery on")))
                << runs << true << false;
            QTest::newRow(qPrintable(QLatin1String(name) + QLatin1String(", auto-recovery off")))
                << runs << false << false;
        };
        const QString sold = QStringLiteral("start 2; goods 2 Headset hire 1; clock 09:25; save 2; ");
        both("a post-paid sale, the station clicked away and back, billed again",
            sold + QStringLiteral("select 1; select 2; again 2; exit"));
        both("a post-paid sale, the station clicked away and back, started and billed again",
            sold + QStringLiteral("select 1; select 2; again 2 start; exit"));
        both("a post-paid sale, the station switched to pre-paid for its next session",
            sold + QStringLiteral("select 1; select 2; switch 2 pre; ready 2 0 30; clock 09:40; bill 2; exit"));
        QTest::newRow("a post-paid sale on station 1, switched to pre-paid for its next session, a crash as it runs")
            << "start 1; goods 1 Headset hire 1; clock 09:25; save 1; select 2; select 1; switch 1 pre; "
               "ready 1 0 30; kill | bill 1; exit"
            << true << false;
        both("a post-paid sale, a Refresh, the station's next session",
            sold + QStringLiteral("refresh; start 2; save 2; exit"));
        both("a post-paid sale, a Refresh, the station switched to pre-paid for its next session",
            sold + QStringLiteral("refresh; switch 2 pre; ready 2 0 30; bill 2; exit"));
        QTest::newRow("a post-paid sale, a crash, the station's next session")
            << sold + QStringLiteral("kill | start 2; save 2; exit") << true << false;
        both("a pre-paid sale, the station switched to post-paid for its next session",
            QStringLiteral(
                "switch 2 pre; ready 2 0 30; sell 2 Headset hire 1; clock 09:25; bill 2; select 1; select 2; "
                "switch 2 post; start 2; save 2; exit"));
        // Station 2 is switched to post-paid while the shared panel still holds station 1's
        // running session: the headset goes to station 2 alone.
        both("a post-paid session running on station 1, a sale on station 2 switched from pre-paid to post-paid",
            QStringLiteral("start 1; switch 2 pre; select 1; select 2; switch 2 post; start 2; goods 2 Headset hire 1; "
                           "clock 09:25; save 2; save 1; exit"));
        both("a pre-paid sale, more time asked for on its saved panel",
            QStringLiteral("switch 2 pre; ready 2 0 30; sell 2 Headset hire 1; clock 09:25; tick 2; bill 2; more 2 10; "
                           "select 1; select 2; more 2 10; exit"));
        QTest::newRow("a post-paid sale, a post-paid session its guard reports on the free station")
            << sold + QStringLiteral("unlock 2 0 0; clock 09:40; save 2; exit") << true << true;
        QTest::newRow("a post-paid sale, a pre-paid session its guard reports on the free station")
            << sold + QStringLiteral("unlock 2 5 30; clock 09:40; bill 2; exit") << true << true;
        QTest::newRow("a pre-paid sale, a post-paid session its guard reports on the free station") << QStringLiteral(
            "switch 2 pre; ready 2 0 30; sell 2 Headset hire 1; clock 09:25; bill 2; unlock 2 0 0; "
            "select 1; clock 09:40; save 2; exit") << true << true;
    }
    void aSaleIsBookedOnceHoweverItsStationComesBack()
    {
        QFETCH(QString, runs);
        QFETCH(bool, autoRecovery);
        QFETCH(bool, guards);
        testsupport::TestEnvironment env;
        prepareLedgerHall(autoRecovery, guards);

        const int saved = runLives(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), runs);
        QVERIFY(saved >= 0);

        QStringList sessions;
        vbrt::Currency goods;
        for (const DayFile &day : readDays(env.programFolder())) {
            for (const QString &line : day.sessionLines) {
                ovpro::clsItemSession session;
                QVERIFY(session.SetUp(line));
                goods += session.TotalGoods();
            }
            sessions << day.sessionLines;
        }
        QVERIFY2(sessions.size() == saved,
            qPrintable(QStringLiteral("%1 sales, booked:\n%2").arg(saved).arg(sessions.join(QLatin1Char('\n')))));
        QVERIFY2(goods == vbrt::Currency::fromDouble(2.0), qPrintable(sessions.join(QLatin1Char('\n'))));
    }

    // At Exit a file of the books that cannot take the day's End Total (the shift log, the day's
    // log, its copy; a folder in its place or its sync refused; at the roll Exit makes first) is
    // told once, in one box, with what that costs: the file lacks the End Total. No Save is being
    // made: no word of a PC that stays in use. A row is the steps before Exit, the file told and
    // why.
    void anExitSaysWhatAFileWithoutItsEndTotalLacks_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("reason");
        const QString folder = QStringLiteral("a folder stands in its place");
        const QString notTaken = QStringLiteral("the disk did not take what was written (a device I/O error)");
        QTest::newRow("the shift log a folder, nothing sold") << "select 1; fail Dll/sft.tmp"
                                                              << "Dll/sft.tmp" << folder;
        QTest::newRow("the shift log a folder") << "pay 2 20; fail Dll/sft.tmp"
                                                << "Dll/sft.tmp" << folder;
        QTest::newRow("the day's log refusing its sync") << "pay 2 20; fail sync 15-12-2026.txt"
                                                         << "15-12-2026.txt" << notTaken;
        QTest::newRow("the day's log refusing its sync, the disk full") << "pay 2 20; fail sync 15-12-2026.txt full"
                                                                        << "15-12-2026.txt"
                                                                        << "the disk is full";
        QTest::newRow("the copy refusing its sync") << "copy on; pay 2 20; fail sync copy/15-12-2026.txt"
                                                    << "copy/15-12-2026.txt" << notTaken;
        QTest::newRow("the day's log refusing its sync at the midnight roll Exit makes")
            << "clock 23:30; pay 2 20; fail sync 15-12-2026.txt; clock 00:30"
            << "15-12-2026.txt" << notTaken;
    }
    void anExitSaysWhatAFileWithoutItsEndTotalLacks()
    {
        QFETCH(QString, steps);
        QFETCH(QString, told);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const LedgerRun run
            = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), steps + QStringLiteral("; exit"));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        QCOMPARE(run.stop, QStringLiteral("ended"));
        QStringList boxes = boxesShown(run);
        boxes.removeIf(
            [](const QString &box) { return box.startsWith(QLatin1String("End of Shift report created in:")); });
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QLatin1Char('\n'))));
        const QString box = boxes.constFirst().trimmed();
        QVERIFY2(box.contains(QDir::toNativeSeparators(platform::joinPath(env.programFolder(), told))
                     + QStringLiteral(" cannot be written: ") + reason + QStringLiteral(". It lacks the End Total.")),
            qPrintable(box));
        QCOMPARE(box.count(QStringLiteral(" cannot be written: ")), 1);
        QVERIFY2(!box.contains(QLatin1String("stays in use")), qPrintable(box));
        QVERIFY2(!box.contains(QLatin1String("session saved")), qPrintable(box));
    }

    // A day closed by a start or by the midnight roll (at the first Save of a session begun after
    // midnight) whose day's log cannot take its End Total says so once, in words: the file lacks
    // the End Total, with what the system said. The Save is booked in the new day's log: no word
    // of a PC that stays in use. A row is the steps of a run that leaves the day open (none for
    // the roll), the steps of the run that closes it, and why the file refuses.
    void aDayClosedWithoutItsEndTotalSaysSo_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("reason");
        const QString notTaken = QStringLiteral("the disk did not take what was written (a device I/O error)");
        const QString full = QStringLiteral("the disk is full");
        QTest::newRow("a start closing an earlier day") << "pay 2 20; kill"
                                                        << "fail sync 15-12-2026.txt; select 1; kill" << notTaken;
        QTest::newRow("a start closing an earlier day, the disk full")
            << "pay 2 20; kill"
            << "fail sync 15-12-2026.txt full; select 1; kill" << full;
        QTest::newRow("the midnight roll of the first Save after midnight")
            << ""
            << "clock 23:30; pay 2 20; fail sync 15-12-2026.txt; clock 00:30; pay 3 20; kill" << notTaken;
        QTest::newRow("the midnight roll of the first Save after midnight, the disk full")
            << ""
            << "clock 23:30; pay 2 20; fail sync 15-12-2026.txt full; clock 00:30; pay 3 20; kill" << full;
    }
    void aDayClosedWithoutItsEndTotalSaysSo()
    {
        QFETCH(QString, before);
        QFETCH(QString, steps);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        QDateTime clock(QDate(2026, 12, 15), QTime(9, 0));
        if (!before.isEmpty()) {
            const LedgerRun open = runScript(env, clock, before);
            QVERIFY2(open.failure.isEmpty(), qPrintable(open.failure + QLatin1Char('\n') + open.stderrText));
            QVERIFY2(boxesShown(open).isEmpty(), qPrintable(boxesShown(open).join(QLatin1Char('\n'))));
            clock = QDateTime(QDate(2026, 12, 16), QTime(9, 0));
        }
        const LedgerRun run = runScript(env, clock, steps);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        QCOMPARE(run.stop, QStringLiteral("ready"));
        const QStringList boxes = boxesShown(run);
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QLatin1Char('\n'))));
        // The box's lines end in "\r\n"; what the child said after it, in "\n" alone.
        const QString box = boxes.constFirst().section(QRegularExpression(QStringLiteral("(?<!\r)\n")), 0, 0);
        QCOMPARE(box,
            QDir::toNativeSeparators(platform::joinPath(env.programFolder(), QStringLiteral("15-12-2026.txt")))
                + QStringLiteral(" cannot be written: ") + reason + QStringLiteral(". It lacks the End Total."));
        if (before.isEmpty()) {
            const QStringList booked
                = testsupport::fileLines(platform::joinPath(env.programFolder(), QStringLiteral("16-12-2026.txt")));
            QVERIFY2(booked.filter(QRegularExpression(QStringLiteral("^\"PC 3, 00:30,"))).size() == 1,
                qPrintable(booked.join(QLatin1Char('\n'))));
        }
    }

    // Each rewrite of the recovery file puts its new content on the disk once (one fdatasync or
    // fsync the system confirmed, of the content not yet in the file's place) before it stands
    // as "arf.dat": a second sync costs the disk again, a missing one leaves a file a power cut
    // can empty.
    void eachRewriteOfTheRecoveryFileIsSyncedOnce()
    {
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("trace; pay 2 20; start 3; clock 09:50; save 3; kill"));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        // The new content of a rewrite in the program folder: a file without a name ("#" and a
        // number), or "arf.dat." and six letters.
        const QRegularExpression newContent(
            QStringLiteral("^synced\t(#[0-9]+ \\(deleted\\)|arf\\.dat\\.[A-Za-z]{6})\t"));
        int rewrites = 0;
        int syncs = 0;
        for (const QString &event : run.events) {
            if (newContent.match(event).hasMatch())
                ++syncs;
            if (!event.startsWith(QLatin1String("wrote\tarf.dat\t")))
                continue;
            ++rewrites;
            QVERIFY2(syncs == 1,
                qPrintable(QStringLiteral("rewrite %1 synced %2 times:\n%3")
                               .arg(rewrites)
                               .arg(syncs)
                               .arg(run.events.join(QLatin1Char('\n')))));
            syncs = 0;
        }
        QVERIFY2(rewrites >= 3, qPrintable(run.events.join(QLatin1Char('\n'))));
    }

    // A file that keeps the line of a refused Save (its cut-back refused) stands, for the next
    // Save's note, where that line begins: the same session saved again and killed right after its
    // note, the next start (a minute on) finds the line at the noted place and leaves it there,
    // the sale once in that file as in the others. A row is the file that keeps the line.
    void aKeptLineIsWhereTheNextSaveIsNoted_data()
    {
        QTest::addColumn<QString>("kept");
        for (const QString &file : kBookFiles)
            QTest::newRow(qPrintable(file)) << file;
    }
    void aKeptLineIsWhereTheNextSaveIsNoted()
    {
        QFETCH(QString, kept);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const KeptIn faults(kept);
        const LedgerRun refused = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; pay 2 20; start 3; clock 09:50; %1; save refused 3; %2; kill after arf.dat; "
                           "save as is 3")
                .arg(faults.faults, faults.mends));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + QLatin1Char('\n') + refused.stderrText));
        QCOMPARE(refused.stop, QStringLiteral("ready"));
        const LedgerRun next = runScript(env, refused.clock.addSecs(60), QStringLiteral("free 3; exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        for (const QString &file : kBookFiles) {
            const QStringList records = recordsOf(env.programFolder(), file);
            QVERIFY2(pc3(records) == 1, qPrintable(file + QLatin1Char('\n') + records.join(QLatin1Char('\n'))));
        }
    }

    // Exit closes the shift log with the End Total only once the line it keeps from a refused
    // Save is cut back: it then holds the sales booked and the End Total, no unbooked sale, and
    // the end-of-shift report made at Exit counts none either. A row is whether the report is
    // made.
    void anExitClosesTheShiftLogWithoutItsKeptLine_data()
    {
        QTest::addColumn<bool>("report");
        QTest::newRow("no end-of-shift report") << false;
        QTest::newRow("the end-of-shift report made at Exit") << true;
    }
    void anExitClosesTheShiftLogWithoutItsKeptLine()
    {
        QFETCH(bool, report);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const KeptIn faults(QStringLiteral("Dll/sft.tmp"));
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("pay 2 20; start 3; clock 09:50; %1; save refused 3; %2; %3exit")
                .arg(faults.faults, faults.mends, report ? QStringLiteral("report at exit; ") : QString()));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        if (report) {
            // The report is made before the End Total, and the shift log begins again after it.
            const QStringList reports
                = boxesShown(run).filter(QRegularExpression(QStringLiteral("^End of Shift report created in:")));
            QCOMPARE(reports.size(), 1);
            const Books books = readBooks(env.programFolder(), reports.constFirst());
            QCOMPARE(books.report.count(QStringLiteral("PC 2")), 1);
            QCOMPARE(books.report.count(QStringLiteral("PC 3")), 0);
            return;
        }
        const QStringList shift = recordsOf(env.programFolder(), QStringLiteral("Dll/sft.tmp"));
        QCOMPARE(shiftSessions(env.programFolder()).size(), 1);
        QCOMPARE(pc3(shift), 0);
        QVERIFY2(common::IsEndTotalLine(shift.constLast()), qPrintable(shift.join(QLatin1Char('\n'))));
    }

    // A kept line is trusted only while its file is as the refused Save left it: once another
    // program changed the file (a line of its own in the kept line's place between two runs, or
    // one after it during the run), the console cuts nothing back there, and the other
    // program's line stays. A row is the file that keeps the line and when it is changed.
    void aKeptLineIsNotTrustedOnceAnotherProgramChangedItsFile_data()
    {
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("betweenRuns");
        for (const QString &file : kBookFiles) {
            QTest::newRow(qPrintable(file + QStringLiteral(", between two runs"))) << file << true;
            QTest::newRow(qPrintable(file + QStringLiteral(", during the run"))) << file << false;
        }
    }
    void aKeptLineIsNotTrustedOnceAnotherProgramChangedItsFile()
    {
        QFETCH(QString, kept);
        QFETCH(bool, betweenRuns);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const KeptIn faults(kept);
        const QString refusal = QStringLiteral("copy on; pay 2 20; start 3; clock 09:50; %1; save refused 3; %2; ")
                                    .arg(faults.faults, faults.mends);
        const QString hand = QStringLiteral("Corrected by hand");
        if (betweenRuns) {
            const LedgerRun refused
                = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), refusal + QStringLiteral("kill"));
            QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + QLatin1Char('\n') + refused.stderrText));
            // The other program puts a line of its own where the kept line was.
            QFile file(platform::joinPath(env.programFolder(), kept));
            QVERIFY(file.open(QIODevice::ReadWrite));
            const QByteArray bytes = file.readAll();
            QVERIFY(bytes.endsWith("\r\n"));
            const qsizetype lastLine = bytes.lastIndexOf('\n', bytes.size() - 3) + 1;
            QVERIFY(bytes.mid(lastLine).startsWith("\"PC 3, "));
            QVERIFY(file.resize(lastLine));
            QVERIFY(file.seek(lastLine));
            file.write("\"" + hand.toUtf8() + "\"\r\n");
            file.close();
            const LedgerRun next = runScript(env, refused.clock.addSecs(60), QStringLiteral("pay 4 10; exit"));
            QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        } else {
            const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
                refusal + QStringLiteral("append %1 %2; pay 4 10; exit").arg(kept, hand));
            QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        }
        const QStringList records = recordsOf(env.programFolder(), kept);
        QVERIFY2(records.contains(hand), qPrintable(records.join(QLatin1Char('\n'))));
    }

    // A line a file keeps from a refused Save is cut back only where it stands: a start whose
    // recovery file names a place for it (one digit off) at which the file holds other lines
    // cuts nothing, and tells the record with the other damaged ones, as it tells a record it
    // cannot read at all; the record true to its file is cut back, also when a power cut left
    // NUL bytes for the line's end. A row is the runs before the start (the last one killed), the
    // day's log the record names (its last line the record's line), the line the place one digit
    // off falls at or before (none: the true place), how many days on the start is, and what
    // befell the record or the file ("zeros": the line's last bytes NUL; "unreadable": the
    // record's place no number).
    void aKeptLineIsCutOnlyWhereItStands_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("landing");
        QTest::addColumn<int>("daysOn");
        QTest::addColumn<QString>("befell");
        const KeptIn faults(QStringLiteral("15-12-2026.txt"));
        const QString refused
            = QStringLiteral("start 3; clock 09:50; %1; save refused 3; %2; kill").arg(faults.faults, faults.mends);
        QTest::newRow("a place inside today's log before other lines")
            << QStringLiteral("pay 2 20; pay 4 10; ") + refused << "15-12-2026.txt"
            << "PC 4, " << 0 << QString();
        QTest::newRow("a place before today's End Total and a sale")
            << QStringLiteral("pay 2 20; exit | pay 4 10; ") + refused << "15-12-2026.txt"
            << "End Total" << 0 << QString();
        QTest::newRow("a place inside a closed earlier day's log") << "pay 2 20; pay 4 10; exit"
                                                                   << "15-12-2026.txt"
                                                                   << "PC 4, " << 1 << QString();
        QTest::newRow("the true place of the refused Save's line is cut back")
            << QStringLiteral("pay 2 20; pay 4 10; ") + refused << "15-12-2026.txt" << QString() << 0 << QString();
        QTest::newRow("the true place of a line whose end a power cut left NUL is cut back")
            << QStringLiteral("pay 2 20; pay 4 10; ") + refused << "15-12-2026.txt" << QString() << 0 << "zeros";
        QTest::newRow("a record whose place is no number: told")
            << QStringLiteral("pay 2 20; pay 4 10; ") + refused << "15-12-2026.txt" << QString() << 0 << "unreadable";
    }
    void aKeptLineIsCutOnlyWhereItStands()
    {
        QFETCH(QString, before);
        QFETCH(QString, file);
        QFETCH(QString, landing);
        QFETCH(int, daysOn);
        QFETCH(QString, befell);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        QDateTime clock(QDate(2026, 12, 15), QTime(9, 0));
        for (const QString &steps : before.split(QLatin1Char('|'))) {
            const LedgerRun run = runScript(env, clock, steps.trimmed());
            QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
            clock = run.clock;
        }

        // The record of the day's last line, as the console writes one for a line a file keeps.
        const QString path = platform::joinPath(env.programFolder(), file);
        QFile log(path);
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray held = log.readAll();
        log.close();
        QVERIFY(held.endsWith("\r\n"));
        const qint64 place = held.lastIndexOf('\n', held.size() - 3) + 1;
        const QString line = recordsOf(env.programFolder(), file).constLast();
        const auto record = [&](const QString &at) {
            return ovpro::RecoveryRecordOf(ovpro::RecoveryKind::KeptLine,
                { at, QString::number(held.size()), QString::number(path.size()), path + line });
        };
        const QString arf = platform::joinPath(env.programFolder(), QStringLiteral("arf.dat"));
        QStringList records = recordsOf(env.programFolder(), QStringLiteral("arf.dat"));
        const qsizetype own = records.indexOf(record(QString::number(place)));
        // A killed refused Save's record is the console's own; a closed day's file keeps no line,
        // and the record is put beside the others.
        QVERIFY2(
            own >= 0 || !before.contains(QLatin1String("save refused")), qPrintable(records.join(QLatin1Char('\n'))));
        QString at = QString::number(place);
        if (befell == QLatin1String("unreadable"))
            at = QString::number(place) + QLatin1Char('x');
        if (befell == QLatin1String("zeros")) {
            // The file's length reached the disk, the line's last bytes did not.
            constexpr qsizetype kZeroed = 12;
            QVERIFY(log.open(QIODevice::ReadWrite));
            QVERIFY(log.seek(held.size() - kZeroed));
            QCOMPARE(log.write(QByteArray(kZeroed, '\0')), kZeroed);
            log.close();
        }
        if (!landing.isEmpty()) {
            const qsizetype landed = held.indexOf(landing.toUtf8());
            QVERIFY2(landed > 0, qPrintable(QString::fromUtf8(held)));
            at = oneDigitOff(place, held.lastIndexOf('\n', landed) + 1);
            QVERIFY2(!at.isEmpty(), qPrintable(QString::number(place)));
        }
        if (own >= 0)
            records.replace(own, record(at));
        else
            records << record(at);
        QVERIFY(writeRecoveryFile(arf, records));

        const LedgerRun next = runScript(env, clock.addDays(daysOn), QStringLiteral("exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray after = log.readAll();
        const QStringList damaged = boxesShown(next).filter(
            QRegularExpression(QStringLiteral("^\\d+ record\\(s\\) of the auto-recovery file could not be restored:")));
        if (landing.isEmpty() && befell != QLatin1String("unreadable")) {
            QVERIFY2(damaged.isEmpty(), qPrintable(damaged.join(QLatin1Char('\n'))));
            QVERIFY2(after.startsWith(held.left(place)), qPrintable(QString::fromUtf8(after)));
            QCOMPARE(pc3(recordsOf(env.programFolder(), file)), 0);
            return;
        }
        // Nothing the file held is cut, and the record is told as damaged.
        QVERIFY2(after.startsWith(held), qPrintable(QString::fromUtf8(after)));
        QVERIFY2(damaged.size() == 1, qPrintable(boxesShown(next).join(QLatin1Char('\n'))));
        QVERIFY2(damaged.constFirst().startsWith(QLatin1String("1 record(s) ")), qPrintable(damaged.constFirst()));
        QVERIFY2(
            damaged.constFirst().contains(QLatin1Char('~') + at + QLatin1Char('@')), qPrintable(damaged.constFirst()));
        QVERIFY2(damaged.constFirst().contains(QLatin1String("The file is kept as arf.bad.")),
            qPrintable(damaged.constFirst()));
    }

    // With auto-recovery off, the recovery file a refused Save leaves while a file of the books
    // keeps its line (its cut-back refused) holds that line alone, and stays: killed then, the
    // next start knows the line and cuts it back before the file takes another, so the refused
    // sale is counted in no book. A row is the file that keeps the line.
    void aKeptLineOutlivesAKillWithAutoRecoveryOff_data()
    {
        QTest::addColumn<QString>("kept");
        for (const QString &file : kBookFiles)
            QTest::newRow(qPrintable(file)) << file;
    }
    void aKeptLineOutlivesAKillWithAutoRecoveryOff()
    {
        QFETCH(QString, kept);
        testsupport::TestEnvironment env;
        prepareLedgerHall(false);
        const KeptIn faults(kept);
        const LedgerRun refused = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; pay 2 20; start 3; clock 09:50; %1; save refused 3; %2; kill")
                .arg(faults.faults, faults.mends));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + QLatin1Char('\n') + refused.stderrText));
        QCOMPARE(pc3(recordsOf(env.programFolder(), kept)), 1);
        const LedgerRun next = runScript(env, refused.clock.addSecs(60), QStringLiteral("pay 4 10; exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        for (const QString &file : kBookFiles) {
            const QStringList records = recordsOf(env.programFolder(), file);
            QVERIFY2(pc3(records) == 0, qPrintable(file + QLatin1Char('\n') + records.join(QLatin1Char('\n'))));
        }
        QString unbalanced;
        balancedSessions(env.programFolder(), unbalanced);
        balancedSessions(platform::joinPath(env.programFolder(), QStringLiteral("copy")), unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
    }

    // An exit whose End Total the shift log cannot take (the disk full) tells that the shift log
    // lacks it, and the recovery file keeps it as it keeps a sale a file lacks: the next start
    // with room writes the shift log the sale it lacked, then that End Total, as the exit would
    // have left the file. A Save killed right after its note; the start after it, on a disk full
    // past the day's log (the shift log longer than that), books the day's log alone and exits.
    void anEndTotalTheShiftLogLacksIsWrittenWhenItCanBe()
    {
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        // A shift begun earlier, whose lines make its file longer than the full disk takes.
        QFile shift(platform::joinPath(folder, QStringLiteral("Dll/sft.tmp")));
        QVERIFY(shift.open(QIODevice::WriteOnly));
        shift.write("#2026-12-15 08:00:00#\r\n\"" + QByteArray(6000, '-') + "\"\r\n");
        shift.close();
        const LedgerRun killed = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("start 2; clock 10:30; kill after arf.dat; save 2"));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + QLatin1Char('\n') + killed.stderrText));

        const LedgerRun full = runScript(env, killed.clock.addSecs(60), QStringLiteral("disk full +3000; exit"));
        QVERIFY2(full.failure.isEmpty(), qPrintable(full.failure + QLatin1Char('\n') + full.stderrText));
        QCOMPARE(full.stop, QStringLiteral("ended"));
        const QStringList sales
            = recordsOf(folder, QStringLiteral("15-12-2026.txt")).filter(QRegularExpression(QStringLiteral("^PC 2, ")));
        QCOMPARE(sales.size(), 1);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(sales.constFirst()));
        const QString endTotal = QStringLiteral("End Total ") + vbrt::CStr(sold.Total());
        QCOMPARE(endTotalLines(platform::joinPath(folder, QStringLiteral("15-12-2026.txt"))), QStringList { endTotal });
        QCOMPARE(shiftSessions(folder), QStringList());
        const QString told = boxesShown(full).join(QLatin1Char('\n'));
        QVERIFY2(told.contains(QLatin1String("sft.tmp cannot be written: the disk is full."))
                && told.contains(QLatin1String("It lacks the End Total.")),
            qPrintable(told));

        const LedgerRun room = runScript(env, full.clock.addSecs(60), QStringLiteral("kill"));
        QVERIFY2(room.failure.isEmpty(), qPrintable(room.failure + QLatin1Char('\n') + room.stderrText));
        QVERIFY2(boxesShown(room).isEmpty(), qPrintable(boxesShown(room).join(QLatin1Char('\n'))));
        const QStringList shiftLog = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));
        QCOMPARE(shiftLog.mid(shiftLog.size() - 2), (QStringList { sales.constFirst(), endTotal }));
        QCOMPARE(shiftSessions(folder), sales);
        for (const QString &file : { QStringLiteral("15-12-2026.txt"), QStringLiteral("Dll/sft.tmp") }) {
            for (const QString &record : recordsOf(folder, file))
                QVERIFY2(!common::IsEndTotalLine(record) || record != QLatin1String("End Total "), qPrintable(file));
        }
        // Nothing is owed any more: no note, no End Total.
        QVERIFY2(owedRecords(folder).isEmpty(), qPrintable(owedRecords(folder).join(QLatin1Char('\n'))));
    }

    // An exit's End Total the shift log was told to lack goes only into the shift it closes: a
    // start writes it only while that very shift log is open and does not end with it already.
    // Its sync refused at Exit (the line is in the file all the same), written by a start killed
    // before the recovery file let it go, the shift log removed or begun again since: no start
    // writes it again, and the next sale begins a new shift whose log holds that sale and its
    // own End Total alone. A row is how Exit leaves the shift log without its End Total (its
    // sync refused, or the disk full under it), what befalls the shift log then, and the steps of
    // a start before a start that sells nothing.
    void aKeptEndTotalGoesOnlyIntoTheShiftItCloses_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("befalls");
        QTest::addColumn<QString>("starts");
        const QString syncRefused = QStringLiteral("pay 2 20; fail sync Dll/sft.tmp; exit");
        const QString diskFull = QStringLiteral("pay 2 20; disk full +3000; exit");
        QTest::newRow("its sync refused at Exit") << syncRefused << ""
                                                  << "";
        QTest::newRow("written by the next start, killed before the record went")
            << diskFull << ""
            << "kill in start after Dll/sft.tmp; select 1";
        QTest::newRow("the shift log removed") << syncRefused << "removed"
                                               << "";
        QTest::newRow("the shift log begun again") << syncRefused << "begun again"
                                                   << "";
        QTest::newRow("the disk full at Exit, the shift log begun again") << diskFull << "begun again"
                                                                          << "";
    }
    void aKeptEndTotalGoesOnlyIntoTheShiftItCloses()
    {
        QFETCH(QString, exit);
        QFETCH(QString, befalls);
        QFETCH(QString, starts);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const QString shiftPath = platform::joinPath(folder, QStringLiteral("Dll/sft.tmp"));
        const auto putShiftLog = [&](const QByteArray &bytes) {
            QFile shift(shiftPath);
            QVERIFY(shift.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(shift.write(bytes), bytes.size());
        };
        // A shift begun earlier, whose log is longer than a full disk lets it grow.
        putShiftLog("#2026-12-15 08:00:00#\r\n\"" + QByteArray(6000, '-') + "\"\r\n");
        const LedgerRun exited = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), exit);
        QVERIFY2(exited.failure.isEmpty(), qPrintable(exited.failure + QLatin1Char('\n') + exited.stderrText));
        QCOMPARE(exited.stop, QStringLiteral("ended"));
        QVERIFY2(boxesShown(exited).join(QLatin1Char('\n')).contains(QLatin1String("It lacks the End Total.")),
            qPrintable(exited.stderrText));
        const QStringList owed
            = recordsOf(folder, QStringLiteral("arf.dat")).filter(QRegularExpression(QStringLiteral("^=")));
        QVERIFY2(owed.size() == 1, qPrintable(owed.join(QLatin1Char('\n'))));
        const QString shiftBegun = platform::RecordWriter::dateRecord(exited.clock.addSecs(30));
        if (befalls == QLatin1String("removed"))
            QVERIFY(QFile::remove(shiftPath));
        else if (befalls == QLatin1String("begun again"))
            putShiftLog(shiftBegun.toUtf8() + "\r\n");

        QDateTime clock = exited.clock.addSecs(60);
        if (!starts.isEmpty()) {
            const LedgerRun started = runScript(env, clock, starts);
            QVERIFY2(started.failure.isEmpty(), qPrintable(started.failure + QLatin1Char('\n') + started.stderrText));
            clock = started.clock.addSecs(60);
        }
        // A start that sells nothing leaves the shift log as it stands: it begins none, and
        // writes no End Total again.
        const auto shiftLogNow = [&]() -> std::optional<QByteArray> {
            QFile shift(shiftPath);
            return shift.open(QIODevice::ReadOnly) ? std::optional<QByteArray>(shift.readAll()) : std::nullopt;
        };
        const std::optional<QByteArray> before = shiftLogNow();
        const LedgerRun idle = runScript(env, clock, QStringLiteral("select 1; kill"));
        QVERIFY2(idle.failure.isEmpty(), qPrintable(idle.failure + QLatin1Char('\n') + idle.stderrText));
        QCOMPARE(shiftLogNow(), before);
        QCOMPARE(runLives(env, idle.clock.addSecs(60), QStringLiteral("pay 3 20; exit")), 1);

        const QStringList shift = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));
        const QString shown = shift.join(QLatin1Char('\n'));
        QVERIFY2(shift.size() == 3, qPrintable(shown));
        QVERIFY2(shift.at(0).startsWith(QLatin1Char('#')), qPrintable(shown));
        if (befalls == QLatin1String("begun again"))
            QCOMPARE(shift.at(0), shiftBegun);
        QVERIFY2(pc3(shift.mid(1, 1)) == 1, qPrintable(shown));
        QVERIFY2(common::IsEndTotalLine(shift.at(2)), qPrintable(shown));
        QCOMPARE(recordsOf(folder, QStringLiteral("arf.dat")), QStringList());
    }

    // A record of the recovery file the console could not have written costs only itself at the
    // start: told once, with the other damaged records, the file kept as "arf.bad", nothing of it
    // restored or written. The station beside it comes back, its Save is booked at its own price,
    // and the day and the shift log close with that one End Total. A row is the record put into
    // the file a killed console left.
    void aRecordTheConsoleCouldNotHaveWrittenCostsOnlyItself_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("a goods line sold at 1e300") << QByteArray("$3@1@1e300@Crisps");
        QTest::newRow("a goods line sold at a price whose cents the currency does not hold")
            << QByteArray("$3@1@922337203685477@Crisps");
        QTest::newRow("a goods line sold none of") << QByteArray("$3@0@0.9@Crisps");
        QTest::newRow("an End Total the shift log lacks that is no money") << QByteArray("=End Total abc");
        QTest::newRow("an End Total the shift log lacks of zero bytes") << QByteArray("=End Total \0\0\0", 15);
    }
    void aRecordTheConsoleCouldNotHaveWrittenCostsOnlyItself()
    {
        QFETCH(QByteArray, record);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const LedgerRun killed
            = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), QStringLiteral("start 3; kill"));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + QLatin1Char('\n') + killed.stderrText));
        QFile recovery(platform::joinPath(folder, QStringLiteral("arf.dat")));
        QVERIFY(recovery.open(QIODevice::Append));
        QVERIFY(recovery.write("\"" + record + "\"\r\n") > 0);
        recovery.close();

        const LedgerRun next
            = runScript(env, killed.clock.addSecs(60), QStringLiteral("busy 3; clock 09:40; save 3; exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        const QStringList boxes = boxesShown(next);
        QVERIFY2(boxes.size() == 1
                && boxes.constFirst().startsWith(
                    QLatin1String("1 record(s) of the auto-recovery file could not be restored:")),
            qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(QFileInfo::exists(platform::joinPath(folder, QStringLiteral("arf.bad"))));
        const QList<DayFile> days = readDays(folder);
        QCOMPARE(days.size(), 1);
        QCOMPARE(days.constFirst().sessionLines.size(), 1);
        QVERIFY2(pc3(days.constFirst().sessionLines) == 1, qPrintable(days.constFirst().sessionLines.constFirst()));
        QVERIFY2(days.constFirst().sessions > vbrt::Currency()
                && days.constFirst().sessions < vbrt::Currency::fromDouble(10),
            qPrintable(days.constFirst().sessionLines.constFirst()));
        const QString day = platform::joinPath(folder, days.constFirst().name);
        QCOMPARE(
            endTotalLines(day), QStringList { QStringLiteral("End Total ") + vbrt::CStr(days.constFirst().sessions) });
        QCOMPARE(endTotalLines(platform::joinPath(folder, QStringLiteral("Dll/sft.tmp"))), endTotalLines(day));
    }

    // The kill points of an exit cut off anywhere are every change the exit makes to a file of the
    // program folder, in their order: a change the exit makes, or stops making, shows here first.
    void anExitsKillPointsAreEveryChangeItMakes_data()
    {
        QTest::addColumn<int>("way");
        const QList<ExitWay> ways = exitWays();
        for (qsizetype i = 0; i < ways.size(); ++i)
            QTest::newRow(qPrintable(ways.at(i).name)) << int(i);
    }
    void anExitsKillPointsAreEveryChangeItMakes()
    {
        QFETCH(int, way);
        const ExitWay exit = exitWays().at(way);
        QStringList changes;
        const QString untraced = changesOfAnExit(exit, changes);
        QVERIFY2(untraced.isEmpty(), qPrintable(untraced));
        QVERIFY2(changes == exit.changes,
            qPrintable(QStringLiteral("the exit's changes:\n") + changes.join(QLatin1Char('\n'))));
    }

    // An exit's End Total goes into the shift log with the day's log's whatever instant the exit
    // is cut off at, and whether the shift log takes it then or only at a later start (a full disk
    // under it): killed right after any change the exit makes to a file, then started and exited
    // again, the shift of the sale ends with that sale's End Total, once, and the day's log and its
    // copy add up, the sale in each once. A row is how the exit meets the shift log and the change
    // it is killed after.
    void anExitCutOffAnywhereLeavesTheShiftItsEndTotal_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("longShift");
        QTest::addColumn<QString>("change");
        for (const ExitWay &way : exitWays()) {
            QMap<QString, int> seen;
            for (const QString &change : way.changes) {
                const int nth = ++seen[change];
                const QString named = nth > 1 ? QStringLiteral("%1 %2").arg(change).arg(nth) : change;
                QTest::newRow(qPrintable(QStringLiteral("%1, killed after %2").arg(way.name, named)))
                    << way.before << way.longShift << QStringLiteral("%1 %2").arg(change).arg(nth);
            }
        }
    }
    void anExitCutOffAnywhereLeavesTheShiftItsEndTotal()
    {
        QFETCH(QString, before);
        QFETCH(bool, longShift);
        QFETCH(QString, change);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        if (longShift)
            QVERIFY(putShiftLogBegunAtEight(folder, true));
        const LedgerRun killed = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("%1; kill in exit after %2; exit").arg(before, change));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(killed.failure + QLatin1Char('\n') + killed.stderrText));
        QCOMPARE(killed.stop, QStringLiteral("ready"));
        const QStringList sales
            = recordsOf(folder, QStringLiteral("15-12-2026.txt")).filter(QRegularExpression(QStringLiteral("^PC 2, ")));
        QCOMPARE(sales.size(), 1);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(sales.constFirst()));
        const QString endTotal = QStringLiteral("End Total ") + vbrt::CStr(sold.Total());
        const QString opening = recordsOf(folder, QStringLiteral("Dll/sft.tmp")).value(0);

        const LedgerRun started = runScript(env, killed.clock.addSecs(60), QStringLiteral("kill"));
        QVERIFY2(started.failure.isEmpty(), qPrintable(started.failure + QLatin1Char('\n') + started.stderrText));
        QVERIFY2(boxesShown(started).isEmpty(), qPrintable(boxesShown(started).join(QLatin1Char('\n'))));
        const QStringList shiftStarted = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));
        const LedgerRun next = runScript(env, started.clock.addSecs(60), QStringLiteral("exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        QCOMPARE(next.stop, QStringLiteral("ended"));
        QVERIFY2(boxesShown(next).isEmpty(), qPrintable(boxesShown(next).join(QLatin1Char('\n'))));
        const QStringList shiftEnded = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));

        // Each shift closed with its own takings, not another's; the shift of the sale as it
        // stood last (after the next exit, or after the start when that exit began a new one) with
        // that sale's End Total, once.
        QVERIFY2(shiftBalances(shiftStarted), qPrintable(shiftStarted.join(QLatin1Char('\n'))));
        QVERIFY2(shiftBalances(shiftEnded), qPrintable(shiftEnded.join(QLatin1Char('\n'))));
        QCOMPARE(shiftStarted.value(0), opening);
        const QStringList shift = shiftEnded.value(0) == opening ? shiftEnded : shiftStarted;
        const QString shown = shift.join(QLatin1Char('\n'));
        QStringList endTotals;
        for (const QString &record : shift) {
            if (common::IsEndTotalLine(record))
                endTotals << record;
        }
        QVERIFY2(!shift.isEmpty() && endTotals == QStringList { endTotal } && shift.constLast() == endTotal,
            qPrintable(shown));
        QVERIFY2(shift.filter(QRegularExpression(QStringLiteral("^PC 2, "))).size() == 1, qPrintable(shown));
        QString unbalanced;
        const QStringList main = balancedSessions(folder, unbalanced);
        const QStringList copy = balancedSessions(platform::joinPath(folder, QStringLiteral("copy")), unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QCOMPARE(main, sales);
        QCOMPARE(copy, sales);
        QVERIFY2(owedRecords(folder).isEmpty(), qPrintable(owedRecords(folder).join(QLatin1Char('\n'))));
    }

    // An exit whose recovery file cannot keep the End Total the shift log lacks until it holds it
    // writes no End Total into the daily log, its copy or the shift log, and says so in words: the
    // day, its copy and the shift stay open, and the next exit closes each with that one End
    // Total. A row is the fault the recovery file meets.
    void anExitWhoseRecoveryFileCannotKeepItsEndTotalWritesNone_data()
    {
        QTest::addColumn<bool>("autoRecovery");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        const QString full = QStringLiteral("the disk is full");
        const QString io = QStringLiteral("the disk did not take what was written (a device I/O error)");
        QTest::newRow("auto-recovery on, the disk full when the rewrite's new content is made")
            << true << "fail open new arf.dat full" << full;
        QTest::newRow("auto-recovery off, the disk full when the new content is made")
            << false << "fail open new arf.dat full" << full;
        QTest::newRow("auto-recovery on, an I/O error when the rewrite's new content is put in place")
            << true << "fail link new arf.dat io" << io;
    }
    void anExitWhoseRecoveryFileCannotKeepItsEndTotalWritesNone()
    {
        QFETCH(bool, autoRecovery);
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareLedgerHall(autoRecovery);
        const QString folder = env.programFolder();
        const QString day = platform::joinPath(folder, QStringLiteral("15-12-2026.txt"));
        const QString copy = platform::joinPath(folder, QStringLiteral("copy/15-12-2026.txt"));
        const LedgerRun refused = runScript(
            env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), QStringLiteral("copy on; pay 2 20; %1; exit").arg(fault));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + QLatin1Char('\n') + refused.stderrText));
        QCOMPARE(refused.stop, QStringLiteral("ended"));
        const QStringList boxes = boxesShown(refused);
        const QString arf = QDir::toNativeSeparators(platform::joinPath(folder, QStringLiteral("arf.dat")));
        QVERIFY2(boxes.size() == 1
                && boxes.constFirst().startsWith(
                    arf + QStringLiteral(" cannot be written: ") + reason + QLatin1Char('.'))
                && boxes.constFirst().contains(QLatin1String("No End Total line is written")),
            qPrintable(boxes.join(QLatin1Char('\n'))));
        QCOMPARE(endTotalLines(day), QStringList());
        QCOMPARE(endTotalLines(copy), QStringList());
        QCOMPARE(endTotalLines(platform::joinPath(folder, QStringLiteral("Dll/sft.tmp"))), QStringList());

        const LedgerRun next = runScript(env, refused.clock.addSecs(60), QStringLiteral("exit"));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        QVERIFY2(boxesShown(next).isEmpty(), qPrintable(boxesShown(next).join(QLatin1Char('\n'))));
        const QStringList sales
            = recordsOf(folder, QStringLiteral("15-12-2026.txt")).filter(QRegularExpression(QStringLiteral("^PC 2, ")));
        QCOMPARE(sales.size(), 1);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(sales.constFirst()));
        const QStringList endTotal { QStringLiteral("End Total ") + vbrt::CStr(sold.Total()) };
        QCOMPARE(endTotalLines(day), endTotal);
        QCOMPARE(endTotalLines(copy), endTotal);
        const QStringList shift = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));
        QCOMPARE(endTotalLines(platform::joinPath(folder, QStringLiteral("Dll/sft.tmp"))), endTotal);
        QVERIFY2(shift.filter(QRegularExpression(QStringLiteral("^PC 2, "))).size() == 1
                && shift.constLast() == endTotal.constFirst(),
            qPrintable(shift.join(QLatin1Char('\n'))));
    }

    // An Exit asked for the end-of-shift report that cannot write the shift's End Total (the day's
    // log refusing its own or unreadable, the recovery file unable to keep the shift's, the disk
    // full under the shift log) makes no report and begins no shift over it: the shift log keeps
    // its opening and its lines without an End Total, one box says the shift stays open and no
    // report is made, and the copy takes no End Total the day's log did not. The next Exit closes
    // the shift and makes its report, which lists the sale once. A row is the fault, the step
    // that mends it before the next start, whether the shift log is longer than a full disk lets
    // it grow, the file the fault's box names with its words, what else that box says, and
    // whether the day's log and its copy are closed all the same.
    void anExitThatCannotCloseTheShiftMakesNoReport_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("mend");
        QTest::addColumn<bool>("longShift");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("says");
        QTest::addColumn<bool>("dayClosed");
        const QString lacks = QStringLiteral("It lacks the End Total.");
        const QString noLine = QStringLiteral("No End Total line is written");
        QTest::newRow("the day's log refusing its End Total, the disk full")
            << "fail sync 15-12-2026.txt full"
            << "" << false << "15-12-2026.txt"
            << " cannot be written: the disk is full." << lacks << false;
        QTest::newRow("the day's log refusing its End Total, an I/O error")
            << "fail sync 15-12-2026.txt"
            << "" << false << "15-12-2026.txt"
            << " cannot be written: the disk did not take what was written (a device I/O error)." << lacks << false;
        QTest::newRow("the day's log that cannot be read")
            << "hide 15-12-2026.txt"
            << "restore 15-12-2026.txt" << false << "15-12-2026.txt"
            << " cannot be added up: a folder stands in its place." << noLine << false;
        QTest::newRow("the recovery file that cannot keep the shift's End Total, the disk full")
            << "fail open new arf.dat full"
            << "" << false << "arf.dat"
            << " cannot be written: the disk is full." << noLine << false;
        QTest::newRow("the disk full under the shift log") << "disk full +3000"
                                                           << "" << true << "Dll/sft.tmp"
                                                           << " cannot be written: the disk is full." << lacks << true;
    }
    void anExitThatCannotCloseTheShiftMakesNoReport()
    {
        QFETCH(QString, fault);
        QFETCH(QString, mend);
        QFETCH(bool, longShift);
        QFETCH(QString, file);
        QFETCH(QString, words);
        QFETCH(QString, says);
        QFETCH(bool, dayClosed);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const QString copy = platform::joinPath(folder, QStringLiteral("copy/15-12-2026.txt"));
        const QString dll = platform::joinPath(folder, QStringLiteral("Dll"));
        const auto reports
            = [&] { return QDir(dll).entryList({ QStringLiteral("EOS_*.sft") }, QDir::Files | QDir::Hidden); };
        QVERIFY(putShiftLogBegunAtEight(folder, longShift));
        const LedgerRun refused = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; report at exit; pay 2 20; %1; exit").arg(fault));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(refused.failure + QLatin1Char('\n') + refused.stderrText));
        QCOMPARE(refused.stop, QStringLiteral("ended"));
        const QStringList sales = recordsOf(folder, QStringLiteral("copy/15-12-2026.txt"))
                                      .filter(QRegularExpression(QStringLiteral("^PC 2, ")));
        QCOMPARE(sales.size(), 1);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(sales.constFirst()));
        const QString endTotal = QStringLiteral("End Total ") + vbrt::CStr(sold.Total());

        const QStringList boxes = boxesShown(refused);
        const QString shown = boxes.join(QLatin1Char('\n'));
        const QStringList faultBoxes = boxes.filter(QDir::toNativeSeparators(platform::joinPath(folder, file)) + words);
        QVERIFY2(
            boxes.size() == 2 && faultBoxes.size() == 1 && faultBoxes.constFirst().contains(says), qPrintable(shown));
        const QStringList reportBoxes = boxes.filter(QStringLiteral("No End of Shift report is made"));
        QVERIFY2(reportBoxes.size() == 1 && reportBoxes.constFirst().contains(QLatin1String("the shift stays open"))
                && reportBoxes.constFirst().contains(QLatin1String("Its report is made at the exit that closes it.")),
            qPrintable(shown));
        QCOMPARE(reports(), QStringList());
        const QStringList shift = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));
        QVERIFY2(shift.value(0) == QLatin1String("#2026-12-15 08:00:00#")
                && shift.filter(QRegularExpression(QStringLiteral("^PC 2, "))).size() == 1
                && !common::IsEndTotalLine(shift.constLast()),
            qPrintable(shift.join(QLatin1Char('\n'))));
        // The copy follows the day's log.
        QCOMPARE(endTotalLines(copy), dayClosed ? QStringList { endTotal } : QStringList());

        const LedgerRun next
            = runScript(env, refused.clock.addSecs(60), QStringLiteral("%1; report at exit; exit").arg(mend));
        QVERIFY2(next.failure.isEmpty(), qPrintable(next.failure + QLatin1Char('\n') + next.stderrText));
        const QStringList made = boxesShown(next);
        QVERIFY2(made.size() == 1 && made.constFirst().startsWith(QLatin1String("End of Shift report created in:")),
            qPrintable(made.join(QLatin1Char('\n'))));
        QCOMPARE(reports().size(), 1);
        const Books books = readBooks(folder, made.constFirst());
        QVERIFY2(books.unbalanced.isEmpty(), qPrintable(books.unbalanced));
        QCOMPARE(books.report.count(QStringLiteral("PC 2")), 1);
        QCOMPARE(books.copy, books.main);
        QCOMPARE(endTotalLines(copy).value(0), endTotal);
        // The report began the next shift.
        QCOMPARE(recordsOf(folder, QStringLiteral("Dll/sft.tmp")).size(), 1);
    }

    // An end-of-shift report whose file cannot be made (the disk full, an I/O error, a folder the
    // program may not write) is told in one box, in words naming the file and what the system
    // said, with what becomes of its shift: at Exit, which closed the shift, its log is kept
    // beside under the report's name, whole with its End Total, so the next start begins the new
    // shift beside it; from the menu, the shift goes on and the next report lists its sale. A row
    // is the way the report is asked for, the fault, and its words.
    void anEndOfShiftReportThatCannotBeSavedKeepsItsShift_data()
    {
        QTest::addColumn<bool>("atExit");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("at Exit, the disk full") << true << "full"
                                                << "the disk is full";
        QTest::newRow("at Exit, an I/O error") << true << "io"
                                               << "the disk did not take what was written (a device I/O error)";
        QTest::newRow("at Exit, permission denied")
            << true << "denied"
            << "the system does not permit the program to write there (permission denied)";
        QTest::newRow("from the menu, the disk full") << false << "full"
                                                      << "the disk is full";
    }
    void anEndOfShiftReportThatCannotBeSavedKeepsItsShift()
    {
        QFETCH(bool, atExit);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        const QString dll = platform::joinPath(folder, QStringLiteral("Dll"));
        const QString report = QStringLiteral("Dll/EOS_15-Dec-2026_10h0m0s.sft");
        const QString steps = QStringLiteral("pay 2 20; clock 10:00; fail make %1 %2; ").arg(report, kind)
            + (atExit ? QStringLiteral("report at exit; exit")
                      : QStringLiteral("end of shift; mend make %1; clock 10:05; end of shift; exit").arg(report));
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)), steps);
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        QCOMPARE(run.stop, QStringLiteral("ended"));
        const QStringList boxes = boxesShown(run);
        const QString shown = boxes.join(QLatin1Char('\n'));
        QVERIFY2(boxes.size() == (atExit ? 1 : 2)
                && boxes.constFirst().startsWith(QStringLiteral("The End of Shift report is not saved: ")
                    + QDir::toNativeSeparators(platform::joinPath(folder, report))
                    + QStringLiteral(" cannot be written: ") + reason + QLatin1Char('.')),
            qPrintable(shown));
        const QStringList sales
            = recordsOf(folder, QStringLiteral("15-12-2026.txt")).filter(QRegularExpression(QStringLiteral("^PC 2, ")));
        QCOMPARE(sales.size(), 1);
        if (!atExit) {
            QVERIFY2(boxes.constFirst().contains(
                         QLatin1String("The shift goes on: the next End of Shift report lists its sessions.")),
                qPrintable(shown));
            QVERIFY2(boxes.at(1).startsWith(QLatin1String("End of Shift report created in:")), qPrintable(shown));
            QCOMPARE(readBooks(folder, boxes.at(1)).report.count(QStringLiteral("PC 2")), 1);
            return;
        }
        const QString kept = QStringLiteral("Dll/EOS_15-Dec-2026_10h0m0s_unsaved.txt");
        QVERIFY2(boxes.constFirst().contains(QStringLiteral("The shift's log is kept as ")
                     + QDir::toNativeSeparators(platform::joinPath(folder, kept))),
            qPrintable(shown));
        QCOMPARE(QDir(dll).entryList({ QStringLiteral("*.sft") }, QDir::Files | QDir::Hidden), QStringList());
        QVERIFY(!QFileInfo::exists(platform::joinPath(dll, QStringLiteral("sft.tmp"))));
        // The shift as the exit closed it: its opening, its sale and its End Total.
        const QStringList shift = recordsOf(folder, kept);
        ovpro::clsItemSession sold;
        QVERIFY(sold.SetUp(sales.constFirst()));
        QVERIFY2(shift.value(0).startsWith(QLatin1String("#2026-12-15 "))
                && shift.filter(QRegularExpression(QStringLiteral("^PC 2, "))).size() == 1
                && shift.constLast() == QStringLiteral("End Total ") + vbrt::CStr(sold.Total()),
            qPrintable(shift.join(QLatin1Char('\n'))));
    }

    // A record of amounts the console could not have written costs only itself: a goods line whose
    // quantity times its price, or which with its station's goods lines before it, is beyond money,
    // one at a price of no whole cents, an End Total the shift log lacks of no whole cents. Each is
    // told in words at the start with the other damaged records, kept in "arf.bad", and nothing of
    // it is sold or written: PC 3's Save books its session with the goods the file holds besides,
    // with no other box, and the day and the shift begun at 08:00 close with its End Total. A row
    // is the records put into the file a killed console left, the one told and the goods booked.
    void aRecordOfAmountsTheConsoleCouldNotHaveWrittenCostsOnlyItself_data()
    {
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QString>("damaged");
        QTest::addColumn<QString>("goods");
        QTest::newRow("a goods line whose quantity times its price is beyond money")
            << QStringList { "$3@2147483647@999999999@Crisps" } << "$3@2147483647@999999999@Crisps"
            << "0";
        QTest::newRow("the second of two goods lines of 891000000000000 each")
            << QStringList { "$3@891@1000000000000@Crisps", "$3@891@1000000000000@Crisps" }
            << "$3@891@1000000000000@Crisps"
            << "891000000000000";
        QTest::newRow("a goods line at 1e-300") << QStringList { "$3@1@1e-300@Crisps" } << "$3@1@1e-300@Crisps"
                                                << "0";
        QTest::newRow("a goods line at 1E-09") << QStringList { "$3@1@1E-09@Crisps" } << "$3@1@1E-09@Crisps"
                                               << "0";
        QTest::newRow("a goods line at 0.905") << QStringList { "$3@2@0.905@Crisps" } << "$3@2@0.905@Crisps"
                                               << "0";
        QTest::newRow("an End Total of 7.123456 the open shift lacks")
            << QStringList { "=End Total 7.123456@<opening>" } << "=End Total 7.123456@"
            << "0";
        QTest::newRow("an End Total of 7.123456 the open shift lacks, with its day's log and place")
            << QStringList { "=End Total 7.123456@15-12-2026.txt@0@<opening>" } << "=End Total 7.123456@"
            << "0";
        QTest::newRow("a goods line at 0.9 beside them, which is sold")
            << QStringList { "$3@2@0.9@Crisps", "$3@1@1e-300@Crisps" } << "$3@1@1e-300@Crisps"
            << "1.8";
    }
    void aRecordOfAmountsTheConsoleCouldNotHaveWrittenCostsOnlyItself()
    {
        QFETCH(QStringList, records);
        QFETCH(QString, damaged);
        QFETCH(QString, goods);
        testsupport::TestEnvironment env;
        const Recovered recovered = recoverWith(env, [&](const QStringList &) { return records; });
        QVERIFY2(recovered.failure.isEmpty(), qPrintable(recovered.failure));
        const QString wrong = wrongInTheBooks(env.programFolder(), recovered, damaged, goods);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // The goods lines after a damaged station record are its own, not those of an earlier record
    // of the station: the console writes a station's goods lines right after its record. PC 3's
    // record as the killed console wrote it, then a second record of PC 3 and a goods line of 5
    // after it: a second record that cannot be read is told, and PC 3 comes back from the first
    // with none of those goods; one that can be read wins, with them. A row is the station field
    // and the panel-kind field of the second record.
    void goodsAfterADamagedStationRecordAreItsOwn_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("a second record whose panel kind is no truth value") << "3"
                                                                            << "maybe" << true;
        QTest::newRow("a second record whose station is no number") << "three"
                                                                    << "False" << true;
        QTest::newRow("a second record that can be read, whose goods are sold") << "3"
                                                                                << "False" << false;
    }
    void goodsAfterADamagedStationRecordAreItsOwn()
    {
        QFETCH(QString, station);
        QFETCH(QString, kind);
        QFETCH(bool, damaged);
        testsupport::TestEnvironment env;
        QString second;
        const Recovered recovered = recoverWith(env, [&](const QStringList &written) {
            const QStringList pc3Records = written.filter(QRegularExpression(QStringLiteral("^3@False@")));
            QStringList fields = pc3Records.value(0).split(QLatin1Char('@'));
            if (fields.size() < 2)
                return QStringList();
            fields[0] = station;
            fields[1] = kind;
            second = fields.join(QLatin1Char('@'));
            return QStringList { second, QStringLiteral("$3@1@5@Dongle") };
        });
        QVERIFY2(recovered.failure.isEmpty(), qPrintable(recovered.failure));
        QVERIFY2(second.size() > 20, qPrintable(second));
        const QString wrong = wrongInTheBooks(env.programFolder(), recovered, damaged ? second.left(40) : QString(),
            damaged ? QStringLiteral("0") : QStringLiteral("5"));
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    // A shift whose only sale came by completing the line the shift log kept from a refused Save
    // saw a station: Exit asks for its end-of-shift report, which counts the sale once.
    void aShiftWhoseOnlySaleCompletedAKeptLineIsNoBlankShift()
    {
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const KeptIn faults(QStringLiteral("Dll/sft.tmp"));
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("start 3; clock 09:50; %1; save refused 3; %2; save as is 3; report at exit; exit")
                .arg(faults.faults, faults.mends));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        const QStringList reports
            = boxesShown(run).filter(QRegularExpression(QStringLiteral("^End of Shift report created in:")));
        QVERIFY2(reports.size() == 1, qPrintable(run.stderrText));
        QCOMPARE(readBooks(env.programFolder(), reports.constFirst()).report.count(QStringLiteral("PC 3")), 1);
    }

    // The copy that cannot be cut back from a refused Save's line is told in that Save's box,
    // however the copy was told of earlier in the run (its sync refused at an earlier Save, which
    // the daily log went on without): the next Save counts on the line it keeps.
    void aCopyThatCannotBeCutBackIsToldAfterItsEarlierFault()
    {
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString copy = QStringLiteral("copy/15-12-2026.txt");
        const KeptIn faults(copy);
        const LedgerRun run = runScript(env, QDateTime(QDate(2026, 12, 15), QTime(9, 0)),
            QStringLiteral("copy on; fail sync %1; pay 2 20; mend sync %1; start 3; clock 09:50; %2; save refused 3; "
                           "%3; busy 3; save as is 3; exit")
                .arg(copy, faults.faults, faults.mends));
        QVERIFY2(run.failure.isEmpty(), qPrintable(run.failure + QLatin1Char('\n') + run.stderrText));
        const QStringList boxes = boxesShown(run);
        QVERIFY2(boxes.size() == 2, qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY2(
            boxes.at(0).contains(QLatin1String("The daily log goes on without its copy.")), qPrintable(boxes.at(0)));
        const QString refusedBox = boxes.at(1);
        QVERIFY2(refusedBox.contains(QLatin1String("PC 3 stays in use.")), qPrintable(refusedBox));
        QVERIFY2(refusedBox.contains(QDir::toNativeSeparators(platform::joinPath(env.programFolder(), copy))
                     + QStringLiteral(" cannot be cut back to where it stood before the line: ")),
            qPrintable(refusedBox));
        for (const QString &file : kBookFiles)
            QVERIFY2(pc3(recordsOf(env.programFolder(), file)) == 1, qPrintable(file));
    }

    // A shift log's End Total holds the takings of its own session lines since its opening,
    // whatever days they were booked on: a shift that runs past midnight, or goes on after a
    // restart on the next day, closes with every sale it holds, not the day's alone, at File >
    // Exit, Save and Exit, or a start writing the End Total an exit could not (a full disk under
    // the shift log); and Exit's End Total goes into the shift it closes before the end-of-shift
    // report begins the next, whose log then holds its opening alone. A row is the runs of the
    // console (separated by "|"), from 23:30 on 15 December, whether the shift log is one begun
    // at 08:00 and longer than a full disk lets it grow, and the sales the shift log holds at the
    // end (none: a shift just begun).
    void aShiftClosesWithItsOwnTakings_data()
    {
        QTest::addColumn<QString>("runs");
        QTest::addColumn<bool>("longShift");
        QTest::addColumn<int>("sales");
        const QString acrossMidnight = QStringLiteral("pay 1 20; start 2; start 3; clock 00:20; save 2; save 3; ");
        QTest::newRow("a shift across midnight, File > Exit") << acrossMidnight + QStringLiteral("exit") << false << 3;
        QTest::newRow("a shift across midnight, Save and Exit")
            << acrossMidnight + QStringLiteral("save and exit") << false << 3;
        QTest::newRow("a shift going on after a restart on the next day")
            << "pay 1 20; kill | clock 09:00; pay 2 20; exit" << false << 2;
        QTest::newRow("a shift across midnight closed by the next start, the disk full at Exit")
            << acrossMidnight + QStringLiteral("disk full +3000; exit | kill") << true << 3;
        QTest::newRow("a shift across midnight, File > Exit with the end-of-shift report")
            << acrossMidnight + QStringLiteral("report at exit; exit") << false << 0;
    }
    void aShiftClosesWithItsOwnTakings()
    {
        QFETCH(QString, runs);
        QFETCH(bool, longShift);
        QFETCH(int, sales);
        testsupport::TestEnvironment env;
        prepareLedgerHall(true);
        const QString folder = env.programFolder();
        if (longShift)
            QVERIFY(putShiftLogBegunAtEight(folder, true));
        QVERIFY(runLives(env, QDateTime(QDate(2026, 12, 15), QTime(23, 30)), runs) >= sales);

        const QStringList shift = recordsOf(folder, QStringLiteral("Dll/sft.tmp"));
        const QString shown = shift.join(QLatin1Char('\n'));
        vbrt::Currency takings;
        int sessions = 0;
        QStringList endTotals;
        for (const QString &record : shift) {
            ovpro::clsItemSession session;
            if (common::IsEndTotalLine(record))
                endTotals << record;
            else if (common::IsSessionLine(record) && session.SetUp(record)) {
                takings += session.Total();
                ++sessions;
            }
        }
        QVERIFY2(shift.value(0).startsWith(QLatin1Char('#')), qPrintable(shown));
        QCOMPARE(sessions, sales);
        if (sales == 0)
            QVERIFY2(shift.size() == 1, qPrintable(shown));
        else
            QVERIFY2(endTotals == QStringList { QStringLiteral("End Total ") + vbrt::CStr(takings) }
                    && shift.constLast() == endTotals.constFirst(),
                qPrintable(shown));
        // The day's own End Total is the day's: the books of each day add up.
        QString unbalanced;
        balancedSessions(folder, unbalanced);
        QVERIFY2(unbalanced.isEmpty(), qPrintable(unbalanced));
        QVERIFY2(owedRecords(folder).isEmpty(), qPrintable(owedRecords(folder).join(QLatin1Char('\n'))));
    }
};

ORVANE_TEST_MAIN(TestCrashRecovery)
#include "tst_ovpro_crashrecovery.moc"
