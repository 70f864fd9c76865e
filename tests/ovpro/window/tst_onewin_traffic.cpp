// The main window's guard traffic over real loopback guards: what each report does to its
// station, the answers to pings, the commands to checked stations and the pings of every guard.
#include "tests/ovpro/window/OneWinPortFixture.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace onewinport;
using guardlink::wmActive;
using guardlink::wmDeactive;

namespace {

// A guard's line: station, status, minutes, time limit, rate plan.
QString guardLine(const QString &pcNo, int status, int minutes = 0, int timeLimit = 0, const QString &plan = {})
{
    // The message is reset, then filled field by field, and CreateDataForServer turns it into the
    // text line a guard would send; the tests below read that line and its answers by field
    // position.
    clsWardenMsg wm;
    wm.Reset();
    wm.setPCNo(pcNo);
    // Status arrives as a plain int so the data tables can list it as a number; the rows use 1, 2,
    // 3, 4 and 8.
    wm.setStatus(static_cast<EWardenMsg>(status));
    wm.setMinutes(minutes);
    wm.setTimeLimit(timeLimit);
    // An empty plan leaves the plan field as Reset left it, so lock and ping lines carry no plan.
    if (!plan.isEmpty())
        wm.setPrePaidName(plan);
    // Host name and address are fixed, so a line differs only by station, status, minutes, limit
    // and plan.
    wm.setHostName(QStringLiteral("client"));
    wm.setIPAddress(QStringLiteral("10.0.0.1"));
    return wm.CreateDataForServer();
}

} // namespace

// Each data-driven slot runs once per row of its _data twin, and QTEST compares a value with the
// current row's column of the same name; every slot builds a fresh Hall, so no state carries
// between rows.
class TestOneWinTraffic : public QObject
{
    Q_OBJECT

private slots:
    // The first three columns build the report, inUseBefore and clock set the hall up, and the
    // rest are what station 3 must show afterwards.
    void reportAppliedToItsStation_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<bool>("inUseBefore");
        QTest::addColumn<QString>("clock");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<QString>("startTime");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<int>("wardenStatus");
        QTest::addColumn<bool>("panelLoaded");
        QTest::addColumn<int>("picture");

        // The session is back-dated from the clock by the reported minutes: 09:30 less 10 minutes
        // gives a start of 09:20, and a post-paid session has no end time yet.
        QTest::newRow("unlock on a free station opens a post-paid session back-dated by the minutes")
            << 2 << 10 << 0 << false << "09:30" << true << false << "09:20"
            << "" << 2 << false << int(onewin::picActive);
        // 00:05 less 10 minutes crosses midnight, so the start reads 23:55.
        QTest::newRow("unlock begun before midnight starts on the day before")
            << 2 << 10 << 0 << false << "00:05" << true << false << "23:55"
            << "" << 2 << false << int(onewin::picActive);
        // A non-zero limit makes the session pre-paid; "*" marks a row whose times come from the
        // message and are checked only loosely below, and the pre-paid panel is loaded.
        QTest::newRow("unlock with a time limit opens a pre-paid session")
            << 2 << 45 << 60 << false << "09:30" << true << true << "*"
            << "*" << 2 << true << int(onewin::picActiveB4);
        // With zero minutes nothing is taken off, so the start equals the clock, 11:00.
        QTest::newRow("administrator's unlock opens a session as an unlock does")
            << 8 << 0 << 0 << false << "11:00" << true << false << "11:00"
            << "" << 8 << false << int(onewin::picActiveAdmin);
        // A station already in use keeps its 08:00 start and stays post-paid even though this
        // report carries a limit of 60.
        QTest::newRow("unlock on a station in use changes only its status")
            << 2 << 10 << 60 << true << "09:30" << true << false << "08:00"
            << "" << 2 << false << int(onewin::picActive);
        QTest::newRow("lock on a free station records the status only")
            << 1 << 0 << 0 << false << "09:30" << false << false << ""
            << "" << 1 << false << int(onewin::picNotUsedShielded);
        // The clock, 09:30, becomes the end time and the row shows as ready to pay.
        QTest::newRow("lock on a post-paid station in use sets its end time")
            << 1 << 0 << 0 << true << "09:30" << true << false << "08:00"
            << "09:30" << 1 << false << int(onewin::picReadyToPay);
        // Only the stored status and the row's picture change; start and end stay as they were.
        QTest::newRow("restart on a station in use records the status only")
            << 3 << 0 << 0 << true << "09:30" << true << false << "08:00"
            << "" << 3 << false << int(onewin::picDisconnect);
    }

    void reportAppliedToItsStation()
    {
        QFETCH(int, status);
        QFETCH(int, minutes);
        QFETCH(int, timeLimit);
        QFETCH(bool, inUseBefore);
        QFETCH(QString, clock);
        Hall hall;
        // The clock is set before the report, because the start time is worked out from it.
        hall.setClock(clock);
        const auto three = hall.station(3);
        // Rows that begin in use start at 08:00, which is why their expected start is 08:00.
        if (inUseBefore) {
            three->setInUse(true);
            three->setStartTime(QStringLiteral("08:00"));
        }
        // Every row's picture is taken before the report, so the comparison below can show that
        // only row 3 changed.
        const QStringList before = hall.pictures();

        // The report goes to station 3 with the plan Example1; a false return fails the row before
        // any field is checked.
        QVERIFY(hall.report(3, guardLine(QStringLiteral("3"), status, minutes, timeLimit, QStringLiteral("Example1"))));

        QTEST(three->InUse(), "inUse");
        QTEST(three->LocalDefault(), "prePaid");
        QFETCH(QString, startTime);
        QFETCH(QString, endTime);
        // "*" is this table's own marker for a row whose times are not fixed in advance.
        if (startTime == QLatin1String("*")) {
            // Times and state come from the message: the state string names the plan.
            QVERIFY(!three->StartTime().isEmpty());
            // The plan name from the message must appear in the pre-paid state string.
            QVERIFY(three->B4StateString().contains(QLatin1String("Example1")));
        } else {
            QCOMPARE(three->StartTime(), startTime);
            QCOMPARE(three->EndTime(), endTime);
        }
        // In every row the stored guard status equals the status that was reported.
        QTEST(int(three->WardenStatus()), "wardenStatus");
        // logged tells whether the window wrote "loadB4 3", i.e. loaded the pre-paid panel of
        // station 3.
        QTEST(hall.window.logged(QStringLiteral("loadB4 3")), "panelLoaded");
        // The station's own row and the in-use count follow; nothing else.
        QFETCH(int, picture);
        // pictureKey turns the expected picture constant into the form that picture and pictures
        // return.
        QCOMPARE(hall.picture(3), Hall::pictureKey(static_cast<int16_t>(picture)));
        QStringList others = hall.pictures();
        // pictures() is zero-based from row 1, so index 2 is row 3; putting its old value back
        // makes the lists equal only if nothing else moved.
        others[2] = before.at(2); // row 3
        QCOMPARE(others, before);
        // Status bar panel 3 holds exactly one entry, the in-use flag printed as 0 or 1.
        QCOMPARE(
            hall.window.statusBar.value(3), QStringList { QStringLiteral("PC in Use: %1").arg(int(three->InUse())) });
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
        // The mouse pointer must be back to default once the report has been handled.
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    // The time limit alone decides pre-paid or post-paid here; expected is the window's whole log,
    // in order.
    void unlockShowsThePanelOfTheSelectedStation_data()
    {
        QTest::addColumn<int>("timeLimit");
        QTest::addColumn<QStringList>("expected");
        // As a selection of the station shows it.
        QTest::newRow("pre-paid comes to the front, post-paid panel emptied and hidden")
            << 30
            << QStringList { "loadB4 2", "ovaScreen caption PC 2", "ovaScreen clear", "ovaScreen visible 0",
                   "b4 1 front", "b4 1 visible 1", "ovaScreen visible 0", "transfer enabled 0" };
        // A zero limit gives a post-paid session, which is loaded into the shared panel and leaves
        // the transfer button enabled.
        QTest::newRow("post-paid is loaded into the shared panel, which comes to the front")
            << 0
            << QStringList { "ovaScreen visible 1", "ovaScreen front", "ovaScreen caption PC 2", "forOvan 2",
                   "ovaScreen validate", "transfer enabled 1" };
    }

    void unlockShowsThePanelOfTheSelectedStation()
    {
        QFETCH(int, timeLimit);
        Hall hall;
        // Station 2 is selected before its own unlock arrives, so the report goes on to show its
        // panel.
        hall.select(2);
        // wmDeactive is the unlock report here, the same status that opens a session in the
        // command tests below.
        QVERIFY(hall.report(2, guardLine(QStringLiteral("2"), wmDeactive, 5, timeLimit, QStringLiteral("Example1"))));
        // The log must match entry for entry, so an extra, missing or reordered step fails the
        // row.
        QTEST(hall.window.log, "expected");
        // The switch shows post-paid only when the limit is zero.
        QCOMPARE(hall.window.ucSwitch.postPaid, timeLimit == 0);
    }

    // A lock report ends a running pre-paid session; one the operator stopped stays stopped.
    void lockReportOnPrePaidStation_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("pressed");
        QTest::newRow("running session is ended by its button") << true << true;
        QTest::newRow("stopped session is not started again") << false << false;
    }

    void lockReportOnPrePaidStation()
    {
        QFETCH(bool, running);
        Hall hall;
        const auto four = hall.station(4);
        four->setInUse(true);
        four->setLocalDefault(true);
        // b4 is indexed from zero, so b4(3) is station 4's pre-paid panel; exactly one of end and
        // start is possible.
        hall.window.b4(3).canEnd = running;
        hall.window.b4(3).canStart = !running;

        // wmActive is the lock report.
        QVERIFY(hall.report(4, guardLine(QStringLiteral("4"), wmActive)));
        // The end button is pressed only when the session could be ended; a stopped one is not
        // pressed.
        QTEST(hall.window.logged(QStringLiteral("b4 3 press")), "pressed");
        // The lock status is stored whether or not the button was pressed.
        QCOMPARE(int(four->WardenStatus()), int(wmActive));
    }

    // Only station numbers 1 to the station count are applied; nothing from the line opens a box.
    void stationOutsideTheHallChangesNothing_data()
    {
        QTest::addColumn<QString>("pcNo");
        // Zero, 5 with four stations, a negative number, text and an empty string must all be
        // turned away.
        QTest::newRow("station 0") << "0";
        QTest::newRow("above the count") << "5";
        QTest::newRow("negative") << "-1";
        QTest::newRow("not a number") << "x";
        QTest::newRow("empty") << "";
    }

    void stationOutsideTheHallChangesNothing()
    {
        QFETCH(QString, pcNo);
        Hall hall(4, false);
        clsWardenMsg wm;
        wm.Reset();
        wm.setPCNo(pcNo);
        wm.setStatus(wmDeactive);
        const QStringList pictures = hall.pictures();
        // ProcessWardenMsg is called directly, with no network in between, so its effects are
        // visible as soon as it returns.
        hall.traffic().ProcessWardenMsg(wm);
        for (int n = 1; n <= 4; ++n)
            QVERIFY(!hall.station(n)->InUse());
        // Nothing at all may follow: no window step, no picture, no status bar text, no box, no
        // busy pointer.
        QCOMPARE(hall.window.log, QStringList());
        QCOMPARE(hall.pictures(), pictures);
        QVERIFY(hall.window.statusBar.isEmpty());
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    void pingIsAnswered_data()
    {
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<int>("wardenStatus");
        // The answer's fields 0, 1, 2, 4 and 5; field 3 is not checked.
        QTest::addColumn<QStringList>("answer"); // station, status, minutes, plan, time limit
        QTest::addColumn<int>("wardenStatusAfter");

        // Station 3 pings while station 2 is selected, and the answer carries 2 in its station
        // field; a free station answers locked, with "-" for minutes and plan and a limit of 0,
        // and is stored as locked.
        QTest::newRow("free station answers locked, named after the selected station")
            << false << false << 0 << QStringList { "2", "1", "-", "-", "0" } << 1;
        // The 1:30 end time is 90 minutes, which is both the minutes and the limit; the plan comes
        // from the panel run below.
        QTest::newRow("pre-paid session answers its status, minutes bought, limit and plan")
            << true << true << 2 << QStringList { "2", "2", "90", "Student", "90" } << 2;
        // The clock, 09:45, less the 09:00 start gives the 45 minutes used.
        QTest::newRow("post-paid session answers the minutes used")
            << true << false << 2 << QStringList { "2", "2", "45", "-", "0" } << 2;
    }

    void pingIsAnswered()
    {
        QFETCH(bool, inUse);
        QFETCH(bool, prePaid);
        QFETCH(int, wardenStatus);
        Hall hall;
        hall.setClock(QStringLiteral("09:45"));
        hall.select(2);
        const auto three = hall.station(3);
        three->setInUse(inUse);
        three->setLocalDefault(prePaid);
        three->setWardenStatus(wardenStatus);
        three->setStartTime(QStringLiteral("09:00"));
        // Only a pre-paid session gets an end time, the 1:30 from which its 90 minutes are
        // expected.
        three->setEndTime(prePaid ? QStringLiteral("1:30") : QString());
        // b4(2) is station 3's pre-paid panel, run with the plan Student and the values 1 and 30.
        hall.window.b4(2).run(QStringLiteral("Student"), QStringLiteral("1"), QStringLiteral("30"), {});

        // Guard 3 sends the ping to the console's port, as a real guard would.
        QVERIFY(hall.guard(3).send(guardLine(QStringLiteral("3"), guardlink::wmPing), hall.consolePort));
        // receivedBy waits for one line at guard 3 and returns each received line split into
        // fields.
        const QList<QStringList> answers = hall.receivedBy(3, 1);
        QCOMPARE(answers.size(), 1);
        const QStringList &f = answers.first();
        QTEST((QStringList { f.at(0), f.at(1), f.at(2), f.at(4), f.at(5) }), "answer");
        QTEST(int(three->WardenStatus()), "wardenStatusAfter");
        // Only the pinging PC is answered.
        QVERIFY(!hall.guard(2).waitForLines(1, 100));
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
    }

    void commandsReachTheCheckedStations_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("startTime");
        // Unlock opens a post-paid session whose start is the 10:15 clock; the other commands
        // leave the station free.
        QTest::newRow("unlock opens a post-paid session that starts now") << 2 << true << "10:15";
        QTest::newRow("lock records the status only") << 1 << false << "";
        QTest::newRow("restart records the status only") << 3 << false << "";
        QTest::newRow("shutdown records the status only") << 4 << false << "";
    }

    void commandsReachTheCheckedStations()
    {
        QFETCH(int, status);
        Hall hall;
        hall.setClock(QStringLiteral("10:15"));
        // Only stations 2 and 4 are checked, and 1 and 3 serve to show that nothing reaches
        // unchecked stations.
        hall.check(2);
        hall.check(4);

        // One call sends the command to every checked station.
        hall.traffic().mDoWardenUpdateForCheckedSystems(static_cast<EWardenMsg>(status));

        // Each checked station gets exactly one line with its own number and the command, is
        // unchecked afterwards and stores the command as its status.
        for (int n : { 2, 4 }) {
            const QList<QStringList> lines = hall.receivedBy(n, 1);
            QCOMPARE(lines.size(), 1);
            QCOMPARE(lines.first().at(0), QString::number(n));
            QCOMPARE(lines.first().at(1), QString::number(status));
            QVERIFY(!hall.isChecked(n));
            QTEST(hall.station(n)->InUse(), "inUse");
            QTEST(hall.station(n)->StartTime(), "startTime");
            QCOMPARE(int(hall.station(n)->WardenStatus()), status);
        }
        // Unchecked stations hear nothing within 50 ms and keep status 0.
        for (int n : { 1, 3 }) {
            QVERIFY(!hall.guard(n).waitForLines(1, 50));
            QCOMPARE(int(hall.station(n)->WardenStatus()), 0);
        }
        // Each command selects its row on the way, so the last one stays selected.
        QCOMPARE(hall.grid.Row(), 4);
    }

    // A ping answered while the command loop lets messages run must not be applied in the
    // command's place.
    void pingAnsweredDuringACommandDoesNotReplaceIt()
    {
        Hall hall;
        hall.setClock(QStringLiteral("10:15"));
        hall.check(2);
        // The answer to station 1 is built (as a lock, for the selected row) between the pumps.
        hall.console.env.pump.at(hall.console.env.pump.calls + 1, [&] { hall.traffic().mAnswerWardenPing(1); });
        hall.traffic().mDoWardenUpdateForCheckedSystems(wmDeactive);
        // The shared message ends up holding the ping answer's lock, yet station 2 still gets the
        // unlock: the command must be applied with its own status, not read back from the shared
        // message.
        QCOMPARE(int(hall.stations().WardenMsg().Status()), int(wmActive));
        QVERIFY(hall.station(2)->InUse());
        QCOMPARE(hall.station(2)->StartTime(), QStringLiteral("10:15"));
        QCOMPARE(int(hall.station(2)->WardenStatus()), int(wmDeactive));
        // Station 1 keeps the lock status from its answer but does not go into use.
        QVERIFY(!hall.station(1)->InUse());
        QCOMPARE(int(hall.station(1)->WardenStatus()), int(wmActive));
    }

    void pingAllByStation_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::newRow("guard in use") << true;
        QTest::newRow("guard not in use") << false;
    }

    void pingAllByStation()
    {
        QFETCH(bool, useWarden);
        Hall hall;
        hall.options().UseWarden = useWarden;
        // Station 3 has no guard configured.
        hall.station(3)->setConnectionStr(QStringLiteral("000.000.000.000"));

        hall.traffic().mPingAll();

        for (int n : { 1, 2, 4 }) {
            // With the guard off no line is expected, so receivedBy is asked for zero.
            const QList<QStringList> lines = hall.receivedBy(n, useWarden ? 1 : 0);
            QCOMPARE(lines.size(), useWarden ? 1 : 0);
            if (useWarden) {
                QCOMPARE(lines.first().at(0), QString::number(n));
                // Each ping line names its own station, with the ping status in field 1.
                QCOMPARE(lines.first().at(1), QStringLiteral("5"));
            }
            // No guard answers here, so the station keeps the ping status.
            QCOMPARE(int(hall.station(n)->WardenStatus()), useWarden ? int(guardlink::wmPing) : 0);
        }
        // The station without a guard is neither marked nor sent anything.
        QCOMPARE(int(hall.station(3)->WardenStatus()), 0);
        QVERIFY(!hall.guard(3).waitForLines(1, 50));
        // The guard panel ends on the selected station's guard.
        const QStringList expected = useWarden
            ? QStringList { "Warden: Ping 1 ...", "Warden: Ping 2 ...", "Warden: Ping 4 ...", "Warden at: 127.0.0.11" }
            : QStringList {};
        // With the guard off the status bar gets no entries at all.
        QCOMPARE(hall.window.statusBar.value(1), expected);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    // A guard's answer to the ping sets its station's status again.
    void pingAllAnswered()
    {
        Hall hall;
        // The ping goes out first, so guard 2 can answer it.
        hall.traffic().mPingAll();
        QVERIFY(hall.guard(2).waitForLines(1));
        // The predicate makes report wait until station 2 has taken the lock status, since the
        // answer arrives over the network.
        QVERIFY(hall.report(
            2, guardLine(QStringLiteral("2"), wmActive), [&] { return hall.station(2)->WardenStatus() == wmActive; }));
        // Station 1, whose guard did not answer, keeps the ping status.
        QCOMPARE(int(hall.station(1)->WardenStatus()), int(guardlink::wmPing));
    }

    void pingAllDynamicRange_data()
    {
        QTest::addColumn<bool>("withRange");
        QTest::newRow("every address of the range is pinged") << true;
        QTest::newRow("without a range nothing is marked or sent") << false;
    }

    void pingAllDynamicRange()
    {
        QFETCH(bool, withRange);
        Hall hall(2, false);
        // Mode 3 pings by address range rather than by each station's own connection.
        hall.options().ConnectionMode = 3;
        // The two peers listen on two addresses of the range, on the port the guards use.
        testsupport::GuardPeer first(QStringLiteral("127.0.0.31"), hall.guardPort);
        testsupport::GuardPeer second(QStringLiteral("127.0.0.32"), hall.guardPort);
        if (withRange) {
            hall.settings()->setDynamicIPStart(QStringLiteral("127.0.0.31"));
            hall.settings()->setDynamicIPEnd(QStringLiteral("127.0.0.32"));
            // The address buffer is built from the range, so start and end must be set before it.
            hall.main().OV_Options()->CreateDynamicIPsBuffer();
        }
        hall.settings()->setNetworkConnectionMode(3);
        // The link is set up only after the network mode is chosen, so it starts in range mode.
        QVERIFY(hall.main().GuardLink());

        hall.traffic().mPingAll();

        for (testsupport::GuardPeer *peer : { &first, &second }) {
            QCOMPARE(peer->waitForLines(1, withRange ? 2000 : 100), withRange);
            if (withRange) {
                // A ping by address names no station, so its station field is 0.
                QCOMPARE(peer->lines().first().section(QLatin1Char('|'), 0, 1), QStringLiteral("0|5"));
            }
        }
        // Both stations are marked as pinged only when a range was set.
        for (int n : { 1, 2 })
            QCOMPARE(int(hall.station(n)->WardenStatus()), withRange ? int(guardlink::wmPing) : 0);
        // The status bar always ends on the guard address, with or without a range.
        const QString last = QStringLiteral("Warden at: 127.0.0.11");
        const QStringList expected = withRange
            ? QStringList { "Warden: Ping 127.0.0.31 ...", "Warden: Ping 127.0.0.32 ...", last }
            : QStringList { last };
        QCOMPARE(hall.window.statusBar.value(1), expected);
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
    }

    // Network-path mode: a ping reads the station's guard file, and the line found there is
    // applied when it names that station.
    void pingAllNetworkPath()
    {
        Hall hall(3, false);
        hall.options().ConnectionMode = 2;
        // The WEF folder must exist before its location is set.
        QDir(hall.console.env.path(QString())).mkpath(QStringLiteral("WEF"));
        hall.settings()->setNetworkConnectionMode(2);
        hall.settings()->setUseWEF(true);
        hall.settings()->setWEFLocation(hall.console.env.path(QStringLiteral("WEF")));
        const auto records = hall.main().OV_Options()->OVDBLib()->PCItems();
        const QStringList files { hall.console.env.path(QStringLiteral("guard1.tmr")),
            hall.console.env.path(QStringLiteral("guard2.tmr")) };
        // Station 1's file holds a line of another station; station 3 has no guard file.
        const QStringList lines { QStringLiteral("9|2|5|-|-|0|-|h|a"), QStringLiteral("2|1|-|-|-|0|-|h|a") };
        // Each guard file gets one line ended by CRLF, and both the database record and the
        // station point at that file.
        for (int n = 1; n <= 2; ++n) {
            QFile file(files.at(n - 1));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(lines.at(n - 1).toLatin1() + "\r\n");
            records->item(QStringLiteral("PC %1").arg(n))->setNetPath(files.at(n - 1));
            hall.station(n)->setConnectionStr(files.at(n - 1));
        }
        // Station 3 points at a folder, not a guard file, so it is not pinged.
        hall.station(3)->setConnectionStr(QStringLiteral("C:\\"));
        QVERIFY(hall.main().GuardLink());

        hall.traffic().mPingAll();

        // Station 1's file names station 9, so its line is not applied and the station keeps the
        // ping status.
        QCOMPARE(int(hall.station(1)->WardenStatus()), int(guardlink::wmPing));
        // Station 2's file names station 2 with status 1, so that status is applied, which the
        // tests treat as a lock.
        QCOMPARE(int(hall.station(2)->WardenStatus()), int(wmActive));
        QCOMPARE(int(hall.station(3)->WardenStatus()), 0);
        // The status bar ends on station 1's guard file instead of an address.
        QCOMPARE(hall.window.statusBar.value(1),
            (QStringList { "Warden: Ping 1 ...", "Warden: Ping 2 ...", "Warden at: " + files.at(0) }));
        // In this mode the station keeps its guard file as its connection.
        QCOMPARE(hall.station(2)->ConnectionStr(), files.at(1));
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
    }

    // In dynamic mode a guard that reports from a new address of the range is followed there.
    void stationFollowsItsGuardToANewAddress()
    {
        Hall hall(2, false);
        hall.options().ConnectionMode = 3;
        hall.settings()->setNetworkConnectionMode(3);
        hall.settings()->setDynamicIPStart(QStringLiteral("127.0.0.31"));
        hall.settings()->setDynamicIPEnd(QStringLiteral("127.0.0.32"));
        hall.main().OV_Options()->CreateDynamicIPsBuffer();
        // The link is set up after the range buffer exists.
        QVERIFY(hall.main().GuardLink());
        testsupport::GuardPeer moved(QStringLiteral("127.0.0.32"), hall.guardPort);

        QVERIFY(moved.send(guardLine(QStringLiteral("2"), wmActive), hall.consolePort));
        // Up to 3 s are allowed for the report to arrive over the network and be applied.
        QVERIFY(QTest::qWaitFor([&] { return hall.station(2)->WardenStatus() == wmActive; }, 3000));
        QCOMPARE(hall.station(2)->ConnectionStr(), QStringLiteral("127.0.0.32"));
        // Station 1 sent nothing, so it keeps its own guard address.
        QCOMPARE(hall.station(1)->ConnectionStr(), Hall::guardAddress(1));
    }

    void popUpMenuFollowsTheSelectedStation_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<bool>("inUse");
        // Expected state of the Restart, Shutdown and Ping menu items, in that order.
        QTest::addColumn<QList<bool>>("expected"); // Restart, Shutdown, Ping

        QTest::newRow("no guard configured")
            << true << "000.000.000.000" << false << QList<bool> { false, false, false };
        QTest::newRow("guard not in use") << false << "127.0.0.12" << false << QList<bool> { false, false, false };
        QTest::newRow("free station with its guard")
            << true << "127.0.0.12" << false << QList<bool> { true, true, true };
        // In use, a station cannot be restarted or shut down, but it can still be pinged.
        QTest::newRow("station in use with its guard")
            << true << "127.0.0.12" << true << QList<bool> { false, false, true };
    }

    void popUpMenuFollowsTheSelectedStation()
    {
        QFETCH(bool, useWarden);
        QFETCH(QString, connection);
        QFETCH(bool, inUse);
        Hall hall(2, false);
        hall.options().UseWarden = useWarden;
        hall.select(2);
        // The switch button follows the in-use flag, and the switch-mode item is expected to
        // follow the button.
        hall.window.ucSwitch.enabled = !inUse;
        hall.station(2)->setConnectionStr(connection);
        hall.station(2)->setInUse(inUse);

        // The menu is set from the selected station, which is why station 2 is selected above.
        hall.traffic().mSetPopUpState();

        QTEST(
            (QList<bool> { hall.popUpRestart.isEnabled(), hall.popUpShutdown.isEnabled(), hall.popUpPing.isEnabled() }),
            "expected");
        QCOMPARE(hall.popUpSwitchMode.isEnabled(), !inUse);
        // Start is enabled and End is disabled in every row.
        QCOMPARE(hall.popUpStart.isEnabled(), true);
        QCOMPARE(hall.popUpEnd.isEnabled(), false);
    }
};

// The .moc include below supplies the meta-object code for the Q_OBJECT class declared in this
// source file; without it the slots would not link.
ORVANE_TEST_MAIN(TestOneWinTraffic)
#include "tst_onewin_traffic.moc"
