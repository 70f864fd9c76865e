/*
 * Tests how station members (clsOW_Member) and the window that holds them (clsOneWindow) behave.
 * The areas covered are connection checks, turning guard reports into pre-paid panel states,
 * refusing bad reports, minute counts, the moment a session began, clearing, goods and transfers,
 * and the auto-recovery file. Hall, built on Console, seeds three goods and four stations, and
 * creates the window lazily on first use. restart() drops the window and the root, so the next
 * stations() call rebuilds them from the settings as a new run would. Most recovery tests go
 * openTwoSessions, AutoSave, restart, optionally change the goods table, then AutoRecover. They
 * then compare the stations, the file lines and the message box calls recorded by the test
 * environment.
 */
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"

#include "common/ovComFuncs.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "panes/sessiontext/PanelState.h"

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QLocale>
#include <QSaveFile>
#include <QTest>

#include <functional>

using consoletest::Console;
using consoletest::fileLines;
using consoletest::quoted;
using ovpro::clsOneWindow;
using ovpro::clsOW_Member;

namespace {

// Builds one console goods line per quantity given: line n is "Goods n", priced 1.5 × n by the
// first SetValues argument, with 10 + i as the third. Lines are keyed by POS_NO, and the second
// line is later found under "11", which matches that third argument. For { 0, 2, 0, 1 } the line
// keyed "11" holds quantity 2.
vbrt::CollectionPtr<ovdblib::clsPOSItem> goods(const QList<int> &quantities)
{
    auto list = vbrt::makeCollection<ovdblib::clsPOSItem>();
    for (int i = 0; i < quantities.size(); ++i) {
        auto item = std::make_shared<ovdblib::clsPOSItem>();
        item->SetValues(1.5 * (i + 1), QStringLiteral("Goods %1").arg(i + 1), 10 + i);
        item->setQty(quantities.at(i));
        // The key is the item's POS_NO as text, so a test can look a line up by number rather than
        // by position.
        list->add(item, QString::number(item->POS_NO()));
    }
    return list;
}

// The console's plans: the one the reports below name.
std::unique_ptr<ovcalc::clsCalcMain> hallPlans()
{
    auto plans = std::make_unique<ovcalc::clsCalcMain>();
    // Only the plan name "Standard" matters to these tests. Reports naming it, in any capitals,
    // are taken, and reports naming any other plan are refused.
    plans->CreateCalcElement(QStringLiteral("Standard,0,1=1,60,3,1,60,0.05,60"));
    return plans;
}

// A guard report of a session on the "Standard" plan, having run the given minutes of the given
// limit. The refusal rows treat a limit of 0 as a post-paid report.
guardlink::clsWardenMsg report(int minutes, int limit)
{
    guardlink::clsWardenMsg message;
    message.setPrePaidName(QStringLiteral("Standard"));
    message.setMinutes(minutes);
    message.setTimeLimit(limit);
    return message;
}

// A new QSaveFile that stops taking bytes after a given number, as a full disk does.
class FailingSaveFile : public QSaveFile
{
public:
    // allowed is the byte budget for the whole life of the file. Every write that would pass it
    // fails.
    FailingSaveFile(const QString &path, qint64 allowed)
        : QSaveFile(path)
        , m_allowed(allowed)
    { }

protected:
    // Once a write would pass the budget, only the bytes that still fit are handed on and -1 is
    // returned, so QIODevice::write reports failure the way a full disk does. With a budget of 40,
    // a first write of 100 bytes passes on 40 bytes and fails.
    qint64 writeData(const char *data, qint64 length) override
    {
        if (m_written + length > m_allowed) {
            const qint64 part = m_allowed - m_written;
            if (part > 0)
                QSaveFile::writeData(data, part);
            // The budget is marked used up, so part is 0 for every later write and each of them
            // fails too, even one of a single byte.
            m_written = m_allowed;
            return -1;
        }
        // The count grows only on writes that fit, so a run of small writes fails at the first one
        // that crosses the budget.
        m_written += length;
        return QSaveFile::writeData(data, length);
    }

private:
    qint64 m_allowed;
    // Bytes accepted so far. It is compared with m_allowed before each write.
    qint64 m_written = 0;
};

// A hall of four stations selling three goods.
struct Hall : Console
{
    // The Goods table is reseeded so every hall starts from the same three lines: Goods 1, 2 and 3
    // at 0.5, 1 and 1.5. These are the names and prices the recovery tests match sold goods
    // against.
    Hall()
    {
        exec(QStringLiteral("DELETE FROM Goods"));
        for (int n = 1; n <= 3; ++n) {
            exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES(?,?,?)"),
                { n, QStringLiteral("Goods %1").arg(n), 0.5 * n });
        }
        // With this string setting at "4", the hall has the four stations that
        // stationsAreMadeFromTheSettings counts.
        setString(9, QStringLiteral("4"));
    }

    // The window is built on first use, from the current root and the current saveFile factory.
    // Settings and a replacement factory must therefore be in place before the first call after
    // construction or restart(), or the window will not see them.
    clsOneWindow &stations()
    {
        if (!m_stations) {
            m_stations = std::make_unique<clsOneWindow>(root(), saveFile);
            // The members are made right after the window, so every station(n) call finds its
            // member.
            m_stations->CreateOWMembers();
        }
        return *m_stations;
    }
    // Simulates the next run of the console. The window is dropped before the root it was built
    // from, and both are rebuilt by the next stations() call.
    void restart()
    {
        m_stations.reset();
        dropRoot();
    }
    // Stations are numbered from 1, as every test here uses them. The member for n is also the one
    // keyed by n as text.
    std::shared_ptr<clsOW_Member> station(int n) { return stations().OWMembers()->item(n); }

    // Station 1 pre-paid, station 2 post-paid, both in use; takings 12.5 after 3 carried over.
    void openTwoSessions()
    {
        auto one = station(1);
        one->setLocalDefault(true);
        // The pre-paid state is the one stateFromGuard expects for 30 minutes used of 60 at 21:10,
        // so recovery can be compared with it unchanged.
        one->setB4StateString(QStringLiteral("Standard~True~0~30~1240~3600000~00:30~1:00~~~~~0~False~End~20:40"));
        // Station 1 has sold two of Goods 2 at 1 each. This becomes the "$1@2@1@Goods 2" line of
        // the recovery file.
        one->SetGoodsQty(QStringLiteral("0,2,0"));
        one->setMemberID(QStringLiteral("M1"));
        one->setInUse(true);
        auto two = station(2);
        two->setLocalDefault(false);
        two->setStartTime(QStringLiteral("10:00"));
        two->setEndTime(QStringLiteral("--:--"));
        two->setTotalTime(QStringLiteral("0:45"));
        two->setUserName(QStringLiteral("Standard"));
        two->setTotalUser(QStringLiteral("1.5"));
        two->SetGoodsQty(QStringLiteral("1,0,0"));
        two->setTotalGoods(QStringLiteral("0.5"));
        // Station 2's total 2 is its time 1.5 plus its goods 0.5.
        two->setTotal(QStringLiteral("2"));
        two->setInUse(true);
        root().setTotal(QStringLiteral("12.5"));
        // The recovery file's "#" record carries the sum of the two: 12.5 + 3 = 15.5. A recovered
        // root shows 15.5 as its previous total.
        root().setPreviousTotal(QStringLiteral("3"));
    }

    // Called by the window to open the recovery file for writing. Tests replace it with one that
    // returns a FailingSaveFile, then call restart() so the next window picks it up.
    clsOneWindow::SaveFileFactory saveFile;

private:
    std::unique_ptr<clsOneWindow> m_stations;
};

// The stations in use, then the running total the status bar goes on from.
const QStringList kTwoSessions {
    quoted(QStringLiteral("1@True@Standard~True~0~30~1240~3600000~00:30~1:00~~~~~0~False~End~20:40@0,2,0@M1")),
    quoted(QStringLiteral("$1@2@1@Goods 2")),
    quoted(QStringLiteral("2@False@10:00@--:--@0:45@Standard@1.5@1,0,0@0.5@2@")),
    quoted(QStringLiteral("$2@1@0.5@Goods 1")),
    quoted(QStringLiteral("#15.5")),
};

// Replaces the recovery file with the given records, each quoted and ended with CRLF, as the
// console writes them. QVERIFY only returns from this helper, so the calling test goes on if the
// file cannot be opened.
void writeRecoveryFile(const QStringList &records)
{
    QFile file(clsOneWindow::ARFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    for (const QString &record : records)
        file.write(quoted(record).toUtf8() + "\r\n");
}

} // namespace

// Each slot makes its own TestEnvironment or Hall, so the clock, the message box record and the
// files start fresh for every test.
class TestStation : public QObject
{
    Q_OBJECT

private slots:
    void canConnect_data()
    {
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("can");
        // The rows pin the accepted forms: a zero address and the upper-case root are refused,
        // while the lower-case root, an empty string and a plain address are accepted.
        QTest::newRow("no address") << "000.000.000.000" << false;
        QTest::newRow("no guard folder") << "C:\\" << false;
        QTest::newRow("lower-case drive") << "c:\\" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("address") << "10.0.0.3" << true;
    }

    void canConnect()
    {
        QFETCH(QString, connection);
        QFETCH(bool, can);
        clsOW_Member member;
        member.setConnectionStr(connection);
        // The answer comes from the connection string alone. The member is otherwise default.
        QCOMPARE(member.CanConnectToWarden(), can);
    }

    void stateFromGuard_data()
    {
        // Each row gives the clock, the minutes used and the plan's limit. In the first row, 21:10
        // less 30 minutes gives start 20:40 and end "1:00" from the limit of 60. The state's
        // fields include hours and minutes used (0, 30), the start as minutes of its day (20 × 60
        // + 40 = 1240), the limit × 60000 (3600000), and the time left (00:30).
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("state");
        QTest::newRow("half an hour of an hour") << QTime(21, 10) << 30 << 60 << "20:40"
                                                 << "1:00"
                                                 << "Standard~True~0~30~1240~3600000~00:30~1:00~~~~~0~False~End~20:40";
        // 125 minutes are 2 hours and 5, so the state reads 2~5. 12:00 less 125 minutes is 09:55,
        // which is 595 minutes into its day. 180 minutes give 10800000, and 180 − 125 leaves
        // 00:55.
        QTest::newRow("two hours five of three") << QTime(12, 0) << 125 << 180 << "09:55"
                                                 << "3:00"
                                                 << "Standard~True~2~5~595~10800000~00:55~3:00~~~~~0~False~End~09:55";
        // At 00:10, 30 minutes back lands at 23:40 on the day before: the start is 23 × 60 + 40 =
        // 1420, not a negative count.
        QTest::newRow("started before midnight, on the day before")
            << QTime(0, 10) << 30 << 60 << "23:40"
            << "1:00"
            << "Standard~True~0~30~1420~3600000~00:30~1:00~~~~~0~False~End~23:40";
        // The panel counts from the moment the session began, whole days included: the limit it
        // counts to is the plan's whole time.
        QTest::newRow("the plan's time used, nothing left to count")
            << QTime(0, 20) << 30 << 30 << "23:50"
            << "0:30"
            << "Standard~True~0~30~1430~1800000~00:00~0:30~~~~~0~False~End~23:50";
        // From this row on the minutes used pass the limit. The time-left field is then empty
        // rather than negative, and 1440 minutes show as 24 hours and 0 minutes.
        QTest::newRow("a day used of half an hour, begun a day ago to the minute")
            << QTime(0, 20) << 1440 << 30 << "00:20"
            << "0:30"
            << "Standard~True~24~0~20~1800000~~0:30~~~~~0~False~End~00:20";
        QTest::newRow("a day and an hour used of half an hour, begun two days back")
            << QTime(0, 20) << 1500 << 30 << "23:20"
            << "0:30"
            << "Standard~True~25~0~1400~1800000~~0:30~~~~~0~False~End~23:20";
        // 1450 of 1500 minutes leave 50. The limit prints as "25:00", with hours above 24 kept,
        // and its field is 1500 × 60000 = 90000000.
        QTest::newRow("a day and 10 minutes used of a day and an hour, 50 minutes left")
            << QTime(0, 20) << 1450 << 1500 << "00:10"
            << "25:00"
            << "Standard~True~24~10~10~90000000~00:50~25:00~~~~~0~False~End~00:10";
    }

    void stateFromGuard()
    {
        QFETCH(QTime, now);
        QFETCH(int, minutes);
        QFETCH(int, limit);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, state);
        testsupport::TestEnvironment env;
        // The clock is fixed so the start is derived from a known now, and the same report always
        // gives the same start.
        env.clock.set(QDateTime(QDate(2026, 12, 14), now));
        const auto plans = hallPlans();
        // Nothing has read a time yet: the times written still have their separator.
        common::setTimeSeparator(QString());
        clsOW_Member member;
        member.CreateB4StateFromWarden(report(minutes, limit), *plans);
        QCOMPARE(member.StartTime(), start);
        QCOMPARE(member.EndTime(), end);
        QCOMPARE(member.B4StateString(), state);
        // Building a state from a report never opens a box, even for the rows past the limit.
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // A report no panel could take up is refused in words, the record left as it was and no box
    // opened: the report came from the network.
    void aReportNoPanelCanTakeIsRefused_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("refusal");
        // A negative count is refused for either kind, and the refusal names the count.
        QTest::newRow("minutes below 0, pre-paid") << -5 << 30 << "Standard"
                                                   << "a session cannot have run -5 minutes";
        QTest::newRow("minutes below 0, post-paid") << -5 << 0 << ""
                                                    << "a session cannot have run -5 minutes";
        // 32767 is the largest limit a pre-paid panel counts, so 40000 is refused while exactly
        // 32767 is taken further down.
        QTest::newRow("a plan longer than a panel counts")
            << 0 << 40000 << "Standard"
            << "a plan of 40000 minutes is more than a pre-paid panel counts (32767)";
        // "~" separates the state's fields, so a plan name holding one is refused before it can
        // add fields.
        QTest::newRow("a plan's name that would split the state") << 10 << 30 << "Night~True"
                                                                  << "a plan's name cannot hold \"~\" (\"Night~True\")";
        QTest::newRow("a plan the console lacks") << 10 << 30 << "Night"
                                                  << "the console has no rate plan \"Night\"";
        QTest::newRow("a pre-paid report naming no plan") << 10 << 30 << ""
                                                          << "a pre-paid report names no rate plan";
        // Plan names are matched without regard to capitals, so "STANDARD" finds "Standard".
        QTest::newRow("the plan named in other capitals, taken") << 10 << 30 << "STANDARD"
                                                                 << "";
        QTest::newRow("the longest plan a panel counts, taken") << 0 << 32767 << "Standard"
                                                                << "";
        // A post-paid report of 0 minutes is the one case with an empty plan name that is taken.
        QTest::newRow("a post-paid report of no minutes, taken") << 0 << 0 << ""
                                                                 << "";
    }

    void aReportNoPanelCanTakeIsRefused()
    {
        QFETCH(int, minutes);
        QFETCH(int, limit);
        QFETCH(QString, plan);
        QFETCH(QString, refusal);
        testsupport::TestEnvironment env;
        guardlink::clsWardenMsg message = report(minutes, limit);
        message.setPrePaidName(plan);
        const auto plans = hallPlans();
        // The refusal is a static check that returns the reason in words. An empty string means
        // the report is taken.
        QCOMPARE(clsOW_Member::WardenReportRefusal(message, *plans), refusal);
        clsOW_Member member;
        // A known old state and start are set so the test can see that a refused report leaves
        // them untouched.
        member.setB4StateString(QStringLiteral("old"));
        member.setStartTime(QStringLiteral("09:00"));
        // Only pre-paid reports (limit above 0) are turned into a state. Post-paid rows check the
        // refusal text alone.
        if (limit > 0)
            member.CreateB4StateFromWarden(message, *plans);
        if (!refusal.isEmpty()) {
            QCOMPARE(member.B4StateString(), QStringLiteral("old"));
            QCOMPARE(member.StartTime(), QStringLiteral("09:00"));
        } else if (limit > 0) {
            // A report that is taken must give a state the panel parser reads as 16 fields.
            QCOMPARE(panes::checkPanelState(member.B4StateString()).size(), 16);
        }
        // No row opens a box: a refused report is told only through the returned text.
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void minutesSinceStart_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QTime>("now");
        QTest::addColumn<int>("minutes");
        // A start after the clock's time of day is taken as the day before: 23:50 to 00:10 is 20
        // minutes. No start gives 0.
        QTest::newRow("across midnight") << "23:50" << QTime(0, 10) << 20;
        QTest::newRow("same day") << "10:00" << QTime(10, 45) << 45;
        QTest::newRow("no start") << "" << QTime(10, 45) << 0;
    }

    void minutesSinceStart()
    {
        QFETCH(QString, start);
        QFETCH(QTime, now);
        QFETCH(int, minutes);
        testsupport::TestEnvironment env;
        // The time separator is set up before any time is read, so "10:00" parses.
        common::InitTimeSeparator();
        env.clock.set(QDateTime(QDate(2026, 12, 15), now));
        clsOW_Member member;
        member.setStartTime(start);
        QCOMPARE(member.DeriveMinutesUsedPAYG(), minutes);
        QCOMPARE(member.DeriveTotalMinutesUsed(), minutes);
        // Given a total time, the count comes from it: "1:05" is 65. That time is also stored as
        // TotalTime, which the next line reads back.
        QCOMPARE(member.DeriveTotalMinutesUsed(QStringLiteral("1:05")), 65);
        QCOMPARE(member.TotalTime(), QStringLiteral("1:05"));
    }

    // The moment a session began, which decides the day its line is booked on: its start's time
    // of day nearest Start pressed, at most twelve hours either way and never after its end;
    // without Start's moment, within the day before its end. The clock reads 17 Dec 11:00.
    void theMomentASessionBegan_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDateTime>("startedAt");
        QTest::addColumn<QDateTime>("endedAt");
        QTest::addColumn<QDateTime>("began");
        // Builds a moment on the test's month and year from day, hour, minute and second.
        const auto on = [](int day, int hour, int minute, int second = 0) {
            return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second));
        };
        QTest::newRow("Start pressed, the seconds dropped")
            << "10:00"
            << "10:45" << on(17, 10, 0, 40) << on(17, 10, 45) << on(17, 10, 0);
        // 09:30 is nearest to Start pressed at 10:00 on the same morning, 30 minutes before.
        QTest::newRow("the start typed earlier that morning")
            << "09:30"
            << "10:45" << on(17, 10, 0) << on(17, 10, 45) << on(17, 9, 30);
        // With Start pressed at 00:20, 23:50 on the day before lies 30 minutes back, against 23.5
        // hours ahead on the same day, so the day before is chosen.
        QTest::newRow("the start typed back across midnight")
            << "23:50"
            << "10:45" << on(17, 0, 20) << on(17, 10, 45) << on(16, 23, 50);
        QTest::newRow("the start typed on across midnight")
            << "01:00"
            << "10:45" << on(16, 23, 50) << on(17, 10, 45) << on(17, 1, 0);
        // 21:50 on the same day is nearest to 10:00, but it falls after the 10:05 end, so the same
        // time a day earlier is taken.
        QTest::newRow("the start typed after its end: that time a day earlier")
            << "21:50"
            << "10:05" << on(17, 10, 0) << on(17, 10, 5) << on(16, 21, 50);
        QTest::newRow("the end typed back across midnight, the start before it")
            << "23:00"
            << "23:50" << on(16, 23, 0) << on(17, 0, 40) << on(16, 23, 0);
        // Start pressed a day before the end gives the start on that earlier day, not on the end's
        // day.
        QTest::newRow("a session of a day and more") << "09:00"
                                                     << "10:45" << on(16, 9, 0) << on(17, 10, 45) << on(16, 9, 0);
        QTest::newRow("still running: to now") << "23:00"
                                               << "" << on(15, 23, 0) << QDateTime() << on(15, 23, 0);
        // With no moments at all, 22:00 is placed within the day before the 10:45 end, which is on
        // the clock's day, so it falls on the day before.
        QTest::newRow("only its times of day known: within the day before its end")
            << "22:00"
            << "10:45" << QDateTime() << QDateTime() << on(16, 22, 0);
        // Still running with no moments: 10:30 is placed within the day before now (11:00), so it
        // is this morning.
        QTest::newRow("only its start's time of day known, running: within the day before now")
            << "10:30"
            << "" << QDateTime() << QDateTime() << on(17, 10, 30);
    }
    void theMomentASessionBegan()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDateTime, startedAt);
        QFETCH(QDateTime, endedAt);
        QFETCH(QDateTime, began);
        testsupport::TestEnvironment env;
        common::InitTimeSeparator();
        env.clock.set(QDateTime(QDate(2026, 12, 17), QTime(11, 0)));
        // The clock is set before this call because running rows measure against now.
        QCOMPARE(ovpro::SessionBeganAt(start, end, startedAt, endedAt), began);
        // A pre-paid session's start is the time of day its countdown began, in its state.
        if (end.isEmpty()) {
            // A pre-paid state of 16 fields, all "0" except the last, which holds the start. The
            // pre-paid form is only checked for running rows, as a pre-paid session has no end
            // time.
            QStringList state(16, QStringLiteral("0"));
            state[15] = start;
            QCOMPARE(ovpro::PrePaidSessionBeganAt(state.join(QLatin1Char('~')), startedAt), began);
        }
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void clearKeepsTheGoods()
    {
        testsupport::TestEnvironment env;
        clsOW_Member member;
        member.setPCIndex(3);
        // PC index, connection and kind are set so Clear can be seen to keep them while the
        // session fields go.
        member.setConnectionStr(QStringLiteral("10.0.0.3"));
        member.setLocalDefault(true);
        member.BuildPOSCollection(goods({ 1, 2, 3 }));
        member.setStartTime(QStringLiteral("10:00"));
        member.setUserName(QStringLiteral("Standard"));
        member.setMemberID(QStringLiteral("M1"));
        member.setB4StateString(QStringLiteral("x~y"));
        member.setWardenStatus(2);
        member.setInUse(true);

        // Clear empties the session fields but keeps the station's own fields and its goods lines,
        // setting each quantity to 0.
        member.Clear();

        // The three goods lines stay, so a cleared station can sell again without being rebuilt.
        QCOMPARE(member.POSs()->count(), 3);
        QCOMPARE(member.GetGoodsQty(), QStringLiteral("0,0,0"));
        QVERIFY(!member.InUse());
        QVERIFY(member.StartTime().isEmpty() && member.UserName().isEmpty() && member.MemberID().isEmpty());
        QVERIFY(member.B4StateString().isEmpty());
        QCOMPARE(member.WardenStatus(), 0);
        QCOMPARE(member.PCIndex(), int16_t(3));
        QCOMPARE(member.ConnectionStr(), QStringLiteral("10.0.0.3"));
        QVERIFY(member.LocalDefault());
    }

    void goodsAreCopiesAndQuantitiesRoundTrip()
    {
        testsupport::TestEnvironment env;
        const auto console = goods({ 0, 0, 0, 0 });
        clsOW_Member member;
        // The member takes its own copies of the console's lines, so its quantities never touch
        // the console's list.
        member.BuildPOSCollection(console);
        member.SetGoodsQty(QStringLiteral("0,2,0,1"));
        QCOMPARE(member.GetGoodsQty(), QStringLiteral("0,2,0,1"));
        // The console's second line still reads 0 after the member's second line was set to 2.
        QCOMPARE(console->item(2)->Qty(), 0);
        QCOMPARE(member.POSs()->item(QStringLiteral("11"))->Qty(), 2);
        // An empty quantity string changes nothing, and the previous quantities stay.
        member.SetGoodsQty(QString());
        QCOMPARE(member.GetGoodsQty(), QStringLiteral("0,2,0,1"));
        // More quantities than goods: those that fit are set, the rest is reported.
        member.SetGoodsQty(QStringLiteral("5,6,7,8,9"));
        QCOMPARE(member.GetGoodsQty(), QStringLiteral("5,6,7,8"));
        // Exactly one box reports the surplus quantity, naming the class and procedure.
        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY(env.messageBox.last().text.contains(QLatin1String("clsOW_Member:SetGoodsQty")));
    }

    void stationsAreMadeFromTheSettings()
    {
        Hall hall;
        // The address is set before the first stations() call, because the window reads the
        // settings only when it is built.
        hall.root()
            .OV_Options()
            ->OVDBLib()
            ->PCItems()
            ->item(QStringLiteral("PC 2"))
            ->setIPAddress(QStringLiteral("10.0.0.2"));
        // With connection mode 1, station 2 takes its connection string from the PC item named "PC
        // 2".
        hall.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(1);
        QCOMPARE(hall.stations().OWMembers()->count(), 4);
        QCOMPARE(hall.station(2)->PCIndex(), int16_t(2));
        QCOMPARE(hall.station(2)->ConnectionStr(), QStringLiteral("10.0.0.2"));
        // A station's goods come from the hall's three lines, each at 0.
        QCOMPARE(hall.station(3)->GetGoodsQty(), QStringLiteral("0,0,0"));
        QCOMPARE(hall.stations().OWMembers()->item(QStringLiteral("4")), hall.station(4));
    }

    void transferMovesTheSession()
    {
        Hall hall;
        hall.openTwoSessions();
        // A status set on the destination beforehand stays there after the transfer, as the later
        // check of 5 shows.
        hall.station(3)->setWardenStatus(5);
        // Moves station 2's session to station 3. The destination keeps its own PC index and
        // status, and the source is cleared.
        hall.stations().TarnsferOWMember(2, 3);
        const auto from = hall.station(2);
        const auto to = hall.station(3);
        QVERIFY(!from->InUse());
        QCOMPARE(from->GetGoodsQty(), QStringLiteral("0,0,0"));
        QVERIFY(from->StartTime().isEmpty());
        QVERIFY(to->InUse());
        QCOMPARE(to->StartTime(), QStringLiteral("10:00"));
        QCOMPARE(to->TotalTime(), QStringLiteral("0:45"));
        QCOMPARE(to->UserName(), QStringLiteral("Standard"));
        QCOMPARE(to->Total(), QStringLiteral("2"));
        QCOMPARE(to->GetGoodsQty(), QStringLiteral("1,0,0"));
        QCOMPARE(to->PCIndex(), int16_t(3));
        QCOMPARE(to->WardenStatus(), 5);
        // The pre-paid kind goes with the session.
        hall.stations().TarnsferOWMember(1, 4);
        QVERIFY(hall.station(4)->LocalDefault());
        QCOMPARE(hall.station(4)->MemberID(), QStringLiteral("M1"));
        QCOMPARE(hall.station(4)->GetGoodsQty(), QStringLiteral("0,2,0"));
        // The member ID moves with the session, so the source has none left.
        QVERIFY(hall.station(1)->MemberID().isEmpty());
    }

    void recoveryFileLayout()
    {
        Hall hall;
        hall.openTwoSessions();
        hall.stations().AutoSave();
        // The layout is each in-use station's record followed by its "$" goods lines
        // (station@quantity@price@name), then the "#" total. Two of Goods 2 at 1 give
        // "$1@2@1@Goods 2".
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), kTwoSessions);
        // A successful save opens no box.
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void nothingInUseLeavesTheTotalOnly()
    {
        Hall hall;
        hall.stations().AutoSave();
        // With no station in use, the file holds only the total, "#0" for a new root.
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), QStringList { quoted(QStringLiteral("#0")) });
    }

    void recoveryRoundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("British") << "en_GB";
        // A German default locale writes 1.5 as "1,5", so this row checks that the file's numbers
        // do not follow the locale.
        QTest::newRow("German decimal comma") << "de_DE";
    }

    void recoveryRoundTrip()
    {
        QFETCH(QString, locale);
        const QLocale previous;
        // The locale must be in force while the file is both written and read, and it is put back
        // right after recovery.
        QLocale::setDefault(QLocale(locale));
        Hall hall;
        hall.openTwoSessions();
        hall.stations().AutoSave();
        hall.restart();

        hall.stations().AutoRecover();
        QLocale::setDefault(previous);

        // The saved 15.5 comes back as the previous total and, with nothing taken since, as the
        // running total too.
        QCOMPARE(hall.root().PreviousTotal(), QStringLiteral("15.5"));
        QCOMPARE(vbrt::CStr(hall.root().DeriveRunningTotal()), QStringLiteral("15.5"));
        const auto one = hall.station(1);
        QVERIFY(one->InUse() && one->LocalDefault());
        QCOMPARE(
            one->B4StateString(), QStringLiteral("Standard~True~0~30~1240~3600000~00:30~1:00~~~~~0~False~End~20:40"));
        QCOMPARE(one->GetGoodsQty(), QStringLiteral("0,2,0"));
        QCOMPARE(one->MemberID(), QStringLiteral("M1"));
        const auto two = hall.station(2);
        QVERIFY(two->InUse() && !two->LocalDefault());
        QCOMPARE(QStringList({ two->StartTime(), two->EndTime(), two->TotalTime(), two->UserName(), two->TotalUser(),
                     two->GetGoodsQty(), two->TotalGoods(), two->Total(), two->MemberID() }),
            QStringList({ "10:00", "--:--", "0:45", "Standard", "1.5", "1,0,0", "0.5", "2", "" }));
        QVERIFY(!hall.station(3)->InUse());
        // The file stays for the next save to replace; a file read whole is kept nowhere else.
        QVERIFY(QFile::exists(clsOneWindow::ARFilePath()));
        // A file read whole leaves no "bad" copy behind.
        QVERIFY(!QFile::exists(clsOneWindow::BadFilePath()));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // The goods the sessions sold come back by name and price, whatever the goods list at the
    // next start: onto the list's line of that name and price, or after the list as the session's
    // own line. Station 1 sold 2 of Goods 2 (1.00), station 2 one of Goods 1 (0.50).
    void goodsSoldComeBackByName_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("oneQty");
        QTest::addColumn<QString>("twoQty");
        // The names and prices of the lines station 2 holds.
        QTest::addColumn<QStringList>("twoLines");
        // Once Goods 1 is deleted and the ids shift down, the list is Goods 2 at 1 and Goods 3 at
        // 1.5. Station 1's two of Goods 2 land on the first line ("2,0"), while station 2's Goods
        // 1 at 0.5 matches nothing and is added as a third line ("0,0,1").
        QTest::newRow("Goods 1 removed, the list renumbered")
            << "DELETE FROM Goods WHERE Goods_ID=1; UPDATE Goods SET Goods_ID=Goods_ID-1"
            << "2,0"
            << "0,0,1" << QStringList { "Goods 2 1", "Goods 3 1.5", "Goods 1 0.5" };
        // A matching name at another price is not a match: Goods 1 at 0.5 becomes a fourth line
        // beside Goods 1 at 0.75.
        QTest::newRow("Goods 1 priced 0.75")
            << "UPDATE Goods SET Goods_Rate=0.75 WHERE Goods_ID=1"
            << "0,2,0"
            << "0,0,0,1" << QStringList { "Goods 1 0.75", "Goods 2 1", "Goods 3 1.5", "Goods 1 0.5" };
        // With no list at all, each station holds only its own sold line.
        QTest::newRow("no goods at all") << "DELETE FROM Goods"
                                         << "2"
                                         << "1" << QStringList { "Goods 1 0.5" };
        // Ids do not matter: names and prices still match, so the quantities read as before.
        QTest::newRow("numbered 1, 2, 7") << "UPDATE Goods SET Goods_ID=7 WHERE Goods_ID=3"
                                          << "0,2,0"
                                          << "1,0,0" << QStringList { "Goods 1 0.5", "Goods 2 1", "Goods 3 1.5" };
    }
    void goodsSoldComeBackByName()
    {
        QFETCH(QString, change);
        QFETCH(QString, oneQty);
        QFETCH(QString, twoQty);
        QFETCH(QStringList, twoLines);
        Hall hall;
        hall.openTwoSessions();
        hall.stations().AutoSave();
        hall.restart();
        // The change is run statement by statement after restart, so recovery meets a goods list
        // different from the one that was saved.
        for (const QString &statement : change.split(QStringLiteral("; ")))
            hall.exec(statement);

        hall.stations().AutoRecover();

        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QCOMPARE(hall.station(1)->GetGoodsQty(), oneQty);
        QCOMPARE(hall.station(2)->GetGoodsQty(), twoQty);
        QStringList lines;
        for (const auto &item : *hall.station(2)->POSs())
            lines << item->POSName() + QLatin1Char(' ') + QString::number(item->UnitPrice());
        QCOMPARE(lines, twoLines);
        // A second round through the file keeps them so.
        hall.stations().AutoSave();
        hall.restart();
        hall.stations().AutoRecover();
        QCOMPARE(hall.station(2)->GetGoodsQty(), twoQty);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // The total goes into the file with every digit the currency holds and comes back as it
    // went in, through the next run and the save after it.
    void theTotalKeepsEveryDigit_data()
    {
        QTest::addColumn<QString>("total");
        // The two range ends and an amount needing all four decimals. A round trip through
        // floating point would lose digits on these.
        QTest::newRow("the largest amount") << "922337203685477.5807";
        QTest::newRow("the smallest amount") << "-922337203685477.5808";
        QTest::newRow("a hundredth of a cent on a large amount") << "12345678901234.0001";
    }
    void theTotalKeepsEveryDigit()
    {
        QFETCH(QString, total);
        Hall hall;
        hall.root().setTotal(total);
        hall.stations().AutoSave();
        // The total is written as its own text, every digit kept.
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), QStringList { quoted(QLatin1Char('#') + total) });
        hall.restart();

        hall.stations().AutoRecover();
        hall.stations().AutoSave();

        // After a second run, the total read back and saved again is still the same text.
        QCOMPARE(hall.root().PreviousTotal(), total);
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), QStringList { quoted(QLatin1Char('#') + total) });
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void oldFileAsksFirst_data()
    {
        QTest::addColumn<QTime>("written");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("restored");
        // The file is dated 11:00 and the clock reads 14:01. The age is counted in hour boundaries
        // crossed, so 12, 13 and 14 make three, although 3 hours and 1 minute have passed, and
        // nothing is asked. From 10:59 the boundary at 11 makes four, and the question is asked.
        QTest::newRow("three hour boundaries") << QTime(11, 0) << false << 0 << true;
        QTest::newRow("four boundaries, Yes") << QTime(10, 59) << true << int(platform::vb::ResultYes) << true;
        QTest::newRow("four boundaries, No") << QTime(10, 59) << true << int(platform::vb::ResultNo) << false;
    }

    void oldFileAsksFirst()
    {
        QFETCH(QTime, written);
        QFETCH(bool, asked);
        QFETCH(int, answer);
        QFETCH(bool, restored);
        Hall hall;
        hall.openTwoSessions();
        hall.stations().AutoSave();
        // The file time is set after the save, so only the file's age changes, not its content.
        hall.env.clock.setFileTime(clsOneWindow::ARFilePath(), QDateTime(QDate(2026, 12, 14), written));
        hall.restart();
        // The clock moves after restart, so the new run sees the file as old.
        hall.env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(14, 1)));
        if (asked)
            hall.env.messageBox.expect(answer);

        hall.stations().AutoRecover();

        QCOMPARE(hall.env.messageBox.calls.size(), asked ? 1 : 0);
        if (asked) {
            QCOMPARE(hall.env.messageBox.last().text,
                QStringLiteral("Auto-recovery file is more than 3 hours old.\r\nSome information could be out of date "
                               "and may be loaded incorrectly. Proceed?"));
            QCOMPARE(hall.env.messageBox.last().buttons(), platform::vb::YesNo);
            QCOMPARE(hall.env.messageBox.last().icon(), platform::vb::Question);
            QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("Orvane Pro"));
        }
        QCOMPARE(hall.station(2)->InUse(), restored);
        // Answering No restores nothing: there is no previous total, and the file is gone.
        QCOMPARE(hall.root().PreviousTotal(), restored ? QStringLiteral("15.5") : QString());
        QCOMPARE(QFile::exists(clsOneWindow::ARFilePath()), restored);
    }

    void stationsBeyondTheHallAreSkipped()
    {
        Hall hall;
        QFile file(clsOneWindow::ARFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The records are station 9, beyond a hall of four, then two records of station 3, a blank
        // line, and the total. None of them brings a box.
        file.write("\"9@False@10:00@--:--@0:45@Standard@1.5@1,0,0@0.5@2@\"\r\n"
                   "\"3@False@11:00@--:--@0:15@Standard@0.5@0,0,0@0@0.5@\"\r\n"
                   "\"3@False@11:30@--:--@0:10@Student@0.25@0,0,1@1.5@1.75@M7\"\r\n\r\n\"#4\"\r\n");
        file.close();
        hall.stations().AutoRecover();
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        for (int n : { 1, 2, 4 })
            QVERIFY(!hall.station(n)->InUse());
        // Two records of one station: the later one wins.
        QCOMPARE(hall.station(3)->StartTime(), QStringLiteral("11:30"));
        QCOMPARE(hall.station(3)->MemberID(), QStringLiteral("M7"));
        // The total is still read after records that were skipped.
        QCOMPARE(hall.root().PreviousTotal(), QStringLiteral("4"));
    }

    // A record's station number is read by one rule, a station record's and its goods lines' alike:
    // station 2 comes back with the goods line it sold (one off the goods list), however its number
    // is written. A row is the station field of the station record and of its goods line.
    void aStationNumberIsReadByOneRule_data()
    {
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("goodsStation");
        QTest::newRow("2, as the console writes it") << "2"
                                                     << "2";
        // "2.0" reads as station 2 in either the station record or its goods line, so the two
        // still pair up.
        QTest::newRow("2.0 in the station record") << "2.0"
                                                   << "2";
        QTest::newRow("2.0 in the goods line") << "2"
                                               << "2.0";
    }
    void aStationNumberIsReadByOneRule()
    {
        QFETCH(QString, station);
        QFETCH(QString, goodsStation);
        Hall hall;
        writeRecoveryFile({ station + QStringLiteral("@False@10:00@--:--@0:45@Standard@1.5@0,0,0@2.5@4@"),
            QLatin1Char('$') + goodsStation + QStringLiteral("@1@2.5@Lemonade"), QStringLiteral("#4") });

        hall.stations().AutoRecover();

        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QVERIFY(hall.station(2)->InUse());
        QStringList sold;
        for (const auto &item : *hall.station(2)->POSs()) {
            if (item->Qty() > 0)
                sold << QStringLiteral("%1 %2 %3").arg(item->POSName()).arg(item->Qty()).arg(item->UnitPrice());
        }
        // Lemonade is not on the goods list, so it comes back as the station's own line with
        // quantity 1 at 2.5.
        QCOMPARE(sold, QStringList { QStringLiteral("Lemonade 1 2.5") });
    }

    // A station number that is no whole number above 0 names no station of the hall: the record
    // is passed over without a word, as one beyond the hall's, and no station takes its session
    // or its goods line, the nearest whole number's included. A row is the number written.
    void aNumberOfNoStationRestoresNone_data()
    {
        QTest::addColumn<QString>("station");
        QTest::newRow("2.5, between PC 2 and PC 3") << "2.5";
        // Anything that is not a whole number is refused outright: 2.4999 does not round to 2.
        QTest::newRow("2.4999, just above PC 2") << "2.4999";
        QTest::newRow("1.5, between PC 1 and PC 2") << "1.5";
        QTest::newRow("0.5, below PC 1") << "0.5";
        QTest::newRow("0") << "0";
        QTest::newRow("-2") << "-2";
    }
    void aNumberOfNoStationRestoresNone()
    {
        QFETCH(QString, station);
        Hall hall;
        writeRecoveryFile({ station + QStringLiteral("@False@10:00@--:--@0:45@Standard@1.5@0,0,0@2.5@4@"),
            QLatin1Char('$') + station + QStringLiteral("@1@2.5@Lemonade"), QStringLiteral("#4") });

        hall.stations().AutoRecover();

        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        for (int n = 1; n <= hall.stations().OWMembers()->count(); ++n)
            QVERIFY2(!hall.station(n)->InUse(), qPrintable(QStringLiteral("PC %1 is in use").arg(n)));
        // The total is read even when every station record is passed over.
        QCOMPARE(hall.root().PreviousTotal(), QStringLiteral("4"));
    }

    // One damaged record between good ones: the good ones, the takings among them, come back;
    // the damaged one is reported once and the file is kept as "arf.bad", which the next save
    // leaves alone.
    void damagedRecordsCostOnlyThemselves_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::addColumn<bool>("totalKept");
        // The good pre-paid state of station 1, reused by the rows that damage only part of it.
        const QByteArray state = "Standard~True~0~30~1240~3600000~00:30~1:00~~~~~0~False~End~20:40";
        QTest::newRow("a record cut short") << QByteArray("\"2@False@10:00@--:--\"") << true;
        QTest::newRow("a station number that is no number")
            << QByteArray("\"two@False@10:00@--:--@0:45@Standard@1.5@1,0,0@0.5@2@\"") << true;
        QTest::newRow("a panel kind that is no truth value")
            << QByteArray("\"2@maybe@10:00@--:--@0:45@Standard@1.5@1,0,0@0.5@2@\"") << true;
        QTest::newRow("goods quantities that are no numbers")
            << QByteArray("\"2@False@10:00@--:--@0:45@Standard@1.5@one,0,0@0.5@2@\"") << true;
        // An hour count too large for any integer must fail the record rather than wrap.
        QTest::newRow("a time that overflows")
            << QByteArray("\"2@False@99999999999999999999:00@--:--@0:45@Standard@1.5@1,0,0@0.5@2@\"") << true;
        QTest::newRow("a moment a post-paid session began that names none")
            << QByteArray("\"2@False@10:00@--:--@0:45@Standard@1.5@1,0,0@0.5@2@@14-12-2026 10:00@\"") << true;
        // The limit field is replaced by 1e300, far beyond the range a panel counts.
        QTest::newRow("a pre-paid limit of 1e300")
            << "\"2@True@" + QByteArray(state).replace("3600000", "1e300") + "@0,0,0@\"" << true;
        QTest::newRow("a pre-paid state cut short") << "\"2@True@" + state.left(30) + "@0,0,0@\"" << true;
        QTest::newRow("bytes of something else") << QByteArray("\"\x01\xff\xfe@@@\"") << true;
        QTest::newRow("an older record with a quantity past the goods list")
            << QByteArray("\"2@False@10:00@--:--@0:45@Standard@1.5@0,0,0,1@0.5@2@\"") << true;
        // Goods lines of station 1 are damaged here. Station 1 still comes back with its
        // quantities from its own record.
        QTest::newRow("a goods line sold at a price that is no number") << QByteArray("\"$1@1@cheap@Goods 1\"") << true;
        QTest::newRow("a goods line sold at a price beyond the currency's range")
            << QByteArray("\"$1@1@1e300@Goods 1\"") << true;
        // 922337203685477 with its cents would pass the currency's range, so it is refused.
        QTest::newRow("a goods line sold at a price whose cents the currency does not hold")
            << QByteArray("\"$1@1@922337203685477@Goods 1\"") << true;
        QTest::newRow("a goods line sold at a price of part of a cent") << QByteArray("\"$1@1@0.125@Goods 1\"") << true;
        QTest::newRow("a goods line sold none of") << QByteArray("\"$1@0@0.5@Goods 1\"") << true;
        QTest::newRow("a goods line sold fewer than none of") << QByteArray("\"$1@-2@0.5@Goods 1\"") << true;
        QTest::newRow("an End Total the shift log lacks that is no money") << QByteArray("\"=End Total abc\"") << true;
        // The length 16 is given because the literal holds NUL bytes, which the char* constructor
        // would stop at: quote 1, "=" 1, "End Total " 10, three NULs 3 and a quote 1.
        QTest::newRow("an End Total the shift log lacks of zero bytes")
            << QByteArray("\"=End Total \0\0\0\"", 16) << true;
        QTest::newRow("an End Total the shift log lacks beyond the currency's range")
            << QByteArray("\"=End Total 922337203685477.5808\"") << true;
        QTest::newRow("an End Total the shift log lacks in other capitals") << QByteArray("\"=END TOTAL 5\"") << true;
        QTest::newRow("an End Total the shift log lacks that holds no End Total") << QByteArray("\"=\"") << true;
        // A damaged "#" record is the file's only total, so with totalKept false the file holds no
        // total and none comes back.
        QTest::newRow("a total that is no amount") << QByteArray("\"#12,5x\"") << false;
        QTest::newRow("a total beyond the currency's range") << QByteArray("\"#922337203685477.5808\"") << false;
    }
    void damagedRecordsCostOnlyThemselves()
    {
        QFETCH(QByteArray, damaged);
        QFETCH(bool, totalKept);
        Hall hall;
        // Station 1's good record, the damaged one, station 3's good record, and the total when it
        // is kept.
        const QByteArray content
            = "\"1@True@Standard~True~0~30~1240~3600000~00:30~1:00~~~~~0~False~End~20:40@0,2,0@M1\"\r\n" + damaged
            + "\r\n"
              "\"3@False@11:00@--:--@0:15@Standard@0.5@0,0,0@0@0.5@M7\"\r\n"
            + (totalKept ? QByteArray("\"#15.5\"\r\n") : QByteArray());
        QFile file(clsOneWindow::ARFilePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The single report box is answered OK so recovery goes on.
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);

        hall.stations().AutoRecover();

        QVERIFY(hall.station(1)->InUse());
        QCOMPARE(hall.station(1)->GetGoodsQty(), QStringLiteral("0,2,0"));
        // Station 2 appears only in the damaged rows, so it never comes back.
        QVERIFY(!hall.station(2)->InUse());
        QVERIFY(hall.station(3)->InUse());
        QCOMPARE(hall.station(3)->MemberID(), QStringLiteral("M7"));
        QCOMPARE(hall.root().PreviousTotal(), totalKept ? QStringLiteral("15.5") : QString());
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        const QString report = hall.env.messageBox.last().text;
        // In words: no number and procedure of a report.
        QVERIFY2(report.startsWith(QLatin1String("1 record(s) of the auto-recovery file could not be restored:")),
            qPrintable(report));
        // The report is in words: it must not show the procedure name that other error boxes
        // carry.
        QVERIFY2(!report.contains(QLatin1String("clsOneWindow:AutoRecover")), qPrintable(report));
        QVERIFY2(report.contains(QLatin1String("arf.bad")), qPrintable(report));
        QFile kept(clsOneWindow::BadFilePath());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The damaged file is kept byte for byte as the bad copy.
        QCOMPARE(kept.readAll(), content);
        kept.close();

        // The next save writes a fresh recovery file and leaves the bad copy alone.
        hall.stations().AutoSave();
        // The two stations, the goods station 1 sold and the total.
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()).size(), 4);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), content);
    }

    void failedSaveKeepsThePreviousFile_data()
    {
        QTest::addColumn<qint64>("allowed");
        QTest::addColumn<bool>("realDisk");
        QTest::newRow("nothing written") << qint64(0) << false;
        QTest::newRow("half a record") << qint64(40) << false;
        // -1 is replaced in the test by the length of station 1's record line, so the record fits
        // and the total that follows does not.
        QTest::newRow("all but the total") << qint64(-1) << false;
        // The file's own buffer takes every byte; the disk refuses them when they go out.
        QTest::newRow("the disk fills up under the save") << qint64(40) << true;
    }

    void failedSaveKeepsThePreviousFile()
    {
        QFETCH(qint64, allowed);
        QFETCH(bool, realDisk);
        const QString state = QStringLiteral("a long state that will never be written whole~x~y~z");
        // The length of the quoted record plus CRLF, as it is written, in UTF-8 bytes.
        if (allowed < 0)
            allowed = (quoted(QStringLiteral("1@True@") + state + QStringLiteral("@0,0,0@")) + QStringLiteral("\r\n"))
                          .toUtf8()
                          .size();
        Hall hall;
        hall.openTwoSessions();
        hall.stations().AutoSave();
        // The good file as saved is read before the failing save, to compare with afterwards.
        const QByteArray before = [] {
            QFile f(clsOneWindow::ARFilePath());
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();
        // The failing factory is set before restart() so the rebuilt window uses it.
        if (!realDisk)
            hall.saveFile = [allowed](const QString &path) { return std::make_unique<FailingSaveFile>(path, allowed); };
        hall.restart();
        hall.station(1)->setInUse(true);
        hall.station(1)->setLocalDefault(true);
        // A state long enough that the 40-byte rows stop partway through the record.
        hall.station(1)->setB4StateString(state);

        if (realDisk) {
            // The disk refuses writes beyond the budget only inside this block, so the save below
            // meets a full disk at whatever step it writes.
            testsupport::FullDisk full(allowed);
            QVERIFY(full.isActive());
            hall.stations().AutoSave();
        } else {
            hall.stations().AutoSave();
        }

        // A failed save is reported in a single box.
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY2(
            hall.env.messageBox.last().text.startsWith(QLatin1String("The auto-recovery file could not be written: ")),
            qPrintable(hall.env.messageBox.last().text));
        // A disk that is full is told as such, whatever step of the rewrite met it.
        if (realDisk) {
            QVERIFY2(hall.env.messageBox.last().text.startsWith(
                         QLatin1String("The auto-recovery file could not be written: the disk is full.")),
                qPrintable(hall.env.messageBox.last().text));
        }
        QCOMPARE(hall.env.messageBox.last().icon(), platform::vb::Exclamation);
        QFile after(clsOneWindow::ARFilePath());
        QVERIFY(after.open(QIODevice::ReadOnly));
        // The file saved before is left exactly as it was.
        QCOMPARE(after.readAll(), before);
        // Only the recovery file remains in the program folder: a failed save leaves no partial or
        // temporary file beside it.
        QCOMPARE(QDir(hall.env.programFolder()).entryList(QDir::Files | QDir::Hidden), QStringList { "arf.dat" });
    }

    // The midnight roll closes the day with the takings of the session lines its file holds after
    // its last "End Total" line, whichever run wrote them, whatever the recovery file carries:
    // only its last "#" record, the total, is read, so a "#" record of takings before it changes
    // nothing. The status bar goes on from the file's total, and after the roll the file carries
    // "#0".
    void theRollClosesTheDayWithItsOwnSessionLines_data()
    {
        QTest::addColumn<QStringList>("file");
        QTest::addColumn<QStringList>("earlierRun");
        QTest::addColumn<QString>("endTotal");
        QTest::addColumn<QString>("running");
        const QString two = QStringLiteral("PC 2, 21:00,21:20,0:20|,,|Standard:£2, £2,");
        // Only the last "#" record is read, so the previous total is 2, not 4. With 1 taken this
        // run the running total is 3. The roll's End Total is the lines after the last one: PC 2's
        // 2 plus PC 1's 1.
        QTest::newRow("left by a Refresh or a crash, a \"#\" record before the total: 2 in no line yet")
            << QStringList { "#2", "#2" } << QStringList { two } << "End Total 3"
            << "3";
        QTest::newRow("left by a Refresh or a crash: 2 in no line yet")
            << QStringList { "#2" } << QStringList { two } << "End Total 3"
            << "3";
        // The earlier run's End Total 2 already holds PC 2, so the roll counts only PC 1 (End
        // Total 1), while the running total is still 2 + 1 = 3.
        QTest::newRow("left by Save and exit, whose line holds the 2")
            << QStringList { "#2" } << QStringList { two, QStringLiteral("End Total 2") } << "End Total 1"
            << "3";
        // The previous total is 1.5, the last "#", so the running total is 1.5 + 1 = 2.5. The
        // lines after the last End Total are 2 − 2.5 + 1 = 0.5.
        QTest::newRow("a refund in no line yet")
            << QStringList { "#-0.5", "#1.5" }
            << QStringList { two, QStringLiteral("PC 3, 21:30,21:40,0:10|-2.5,,|Standard:£0, £-2.5,") }
            << "End Total 0.5"
            << "2.5";
    }
    void theRollClosesTheDayWithItsOwnSessionLines()
    {
        QFETCH(QStringList, file);
        QFETCH(QStringList, earlierRun);
        QFETCH(QString, endTotal);
        QFETCH(QString, running);
        Hall hall;
        // The clock starts just before midnight, so a line appended after it has moved on triggers
        // the roll.
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(true, false);
        for (const QString &line : earlierRun)
            QVERIFY(ovpro::AppendData(hall.root(), line, 0));
        hall.restart();
        hall.startLog(true, false);
        QVERIFY(ovpro::AppendData(hall.root(), QString(), 0));
        writeRecoveryFile(file);
        hall.stations().AutoRecover();
        QVERIFY(ovpro::AppendData(hall.root(), QStringLiteral("PC 1, 23:00,23:30,0:30|,,|Standard:£1, £1,"), 0));
        // This run's takings of 1 are added on top of the previous total read from the file.
        hall.root().setTotal(QStringLiteral("1"));
        QCOMPARE(vbrt::CStr(hall.root().DeriveRunningTotal()), running);

        // Past midnight, the next appended line rolls the day: the End Total goes at the end of
        // the previous day's file.
        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1, 30)));
        QVERIFY(ovpro::AppendData(hall.root(), QStringLiteral("PC 4, 0:00,0:01,0:01|,,|Standard:£0, £0,"), 0));

        QCOMPARE(fileLines(hall.mainFile(QStringLiteral("20-02-2006.txt"))).constLast(), quoted(endTotal));
        hall.stations().AutoSave();
        // After the roll, the takings belong to the closed day, so the recovery file carries "#0".
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), QStringList { quoted(QStringLiteral("#0")) });
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // The exit's "End Total" line holds the day's session lines after its last such line. The
    // recovery file Save and exit leaves stays as it was saved; the one Exit marks goes only once
    // that line is in the daily log, and stays when the log did not take it.
    void theExitDeletesTheRecoveryFileOnceItsEndTotalIsWritten_data()
    {
        QTest::addColumn<QString>("exit");
        QTest::addColumn<bool>("written");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("Save and exit: the file stays") << "save and exit" << true << kTwoSessions;
        QTest::newRow("Exit: the file goes") << "exit" << true << QStringList();
        QTest::newRow("Exit whose line the daily log did not take: the file stays") << "exit" << false << kTwoSessions;
    }
    void theExitDeletesTheRecoveryFileOnceItsEndTotalIsWritten()
    {
        QFETCH(QString, exit);
        QFETCH(bool, written);
        QFETCH(QStringList, after);
        Hall hall;
        hall.startLog(true, false);
        QVERIFY(ovpro::AppendData(hall.root(), QStringLiteral("PC 3, 09:00,10:00,1:00|,,|Standard:£12.5, £12.5,"), 0));
        hall.openTwoSessions();
        hall.stations().AutoSave();
        // Only a plain Exit asks for the recovery file to go once the End Total is written.
        hall.stations().setDeleteARFileAtEndTotal(exit == QLatin1String("exit"));
        const QString log = hall.mainFile(hall.root().StartUpLogFileName());
        if (!written) {
            // A folder stands where the day's file was.
            platform::SetAttr(log, 0);
            QVERIFY(QFile::remove(log));
            QVERIFY(QDir().mkpath(log));
            // Any box the failed write opens is answered OK.
            hall.env.messageBox.answerAllWith(platform::vb::ResultOK);
        }

        // WriteEndTotal reports whether the line went into the log. The file is deleted only when
        // it did and Exit asked for it.
        QCOMPARE(hall.root().WriteEndTotal(false), written);

        if (written)
            QCOMPARE(fileLines(log).constLast(), quoted(QStringLiteral("End Total 12.5")));
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), after);
    }

    // On a full disk every change of a station fails to save the recovery file: the operator
    // is told once, not at every click, and told again only after a save went through in
    // between. A save the operator asked for (the menu, the timer) always reports.
    void aFullDiskIsReportedOnceWhileTheSavesAfterChangesFail()
    {
        Hall hall;
        // The autorecovery setting is set to 1 before the sessions are opened and saved.
        hall.root().OV_RegSettings()->OVRegItem()->setAutorecoveryMin(1);
        hall.openTwoSessions();
        hall.stations().AutoSave();
        // The disk is full only during the one save passed in, and has room again once the block
        // ends.
        const auto failing = [&](const std::function<void()> &save) {
            testsupport::FullDisk full(20);
            QVERIFY(full.isActive());
            save();
        };
        const auto afterChange = [&] { hall.stations().AutoSaveAfterChange(); };

        failing(afterChange);
        failing(afterChange);
        failing(afterChange);
        // Three failed saves after changes in a row bring one box between them.
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        failing([&] { hall.stations().AutoSave(); });
        // A save asked for directly reports even while the after-change failures are silenced.
        QCOMPARE(hall.env.messageBox.calls.size(), 2);

        // With room on the disk this save goes through, which allows the next failure to be
        // reported again.
        afterChange();
        QCOMPARE(hall.env.messageBox.calls.size(), 2);
        // The failed saves left the file alone, and the good save rewrote the same sessions.
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), kTwoSessions);
        failing(afterChange);
        // The first failure after a save that went through is told again.
        QCOMPARE(hall.env.messageBox.calls.size(), 3);
        QCOMPARE(fileLines(clsOneWindow::ARFilePath()), kTwoSessions);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestStation)
#include "tst_ovpro_station.moc"
