// The station panels' session events without a window: the real session controller over
// stand-in panels, in a hall whose hook points each start a program named after them. Each
// event is checked for its hooks and guard lines in order, the station record, its grid row,
// the takings, the member's charge and the log lines.
#include "tests/ovpro/window/OneWinPortFixture.h"

#include "ovpro/core/modOV_CodeShare.h"
#include "platform/Services.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace onewinport;

namespace {

// The hook runs join the hall's list of guard sends, so one list shows the order of both.
class HookRunner : public platform::IProcessRunner
{
public:
    explicit HookRunner(QStringList &order)
        : order(order)
    { }
    bool startDetached(const QString &program, const QStringList &) override
    {
        order << program;
        return true;
    }
    bool runAndWait(const QString &program, const QStringList &) override
    {
        order << program;
        return true;
    }

private:
    QStringList &order;
};

// Station 2 selected, its member M7 shown in the pane, 10 taken so far, 00:30 in its time
// column; both log files written, the comments of Start and Clear too; no bills.
struct SessionHall : Hall
{
    SessionHall()
        : Hall(4)
    {
        setClock(QStringLiteral("09:30"));
        const auto hooks = main().Hooks();
        for (int id = 1; id <= 10; ++id)
            hooks->CreateHookItem(QStringLiteral("%1,hook%1,0").arg(id));
        options().UseHooks = true;
        options().HidePatronAccnt = false;
        settings()->setWriteLogOnStart(true);
        settings()->setWriteLogOnClear(true);
        settings()->setUsePrint(false);
        console.startLog(true, true);
        // The start-up opens the day's log with its date line.
        AppendData(main(), QString(), 0);
        main().setTotal(QStringLiteral("10"));
        station(2)->setMemberID(QStringLiteral("M7"));
        select(2);
        grid.setTextMatrix(2, ColTime, QStringLiteral("00:30"));
        previous = platform::install(platform::Services { .processes = &runner });
    }
    ~SessionHall() { platform::restore(previous); }
    SessionHall(const SessionHall &) = delete;
    SessionHall &operator=(const SessionHall &) = delete;

    QString logName() { return main().StartUpLogFileName(); }
    QStringList mainLog() { return consoletest::fileLines(console.mainFile(logName())); }
    QStringList copyLog() { return consoletest::fileLines(console.copyFile(logName())); }
    // The host name and address the console puts at the end of every guard line.
    QString tail()
    {
        const auto link = main().GuardLink();
        return link->LocalHostName() + QLatin1Char('|') + link->LocalIPAddress();
    }

    HookRunner runner { sent };
    platform::Services previous;
};

using Step = std::function<void(SessionHall &)>;

// The operator starts a post-paid session on the selected station 2.
void postPaidStart(SessionHall &h)
{
    h.window.postPaid.logString = QStringLiteral("PC 2,postpaid");
    h.window.postPaid.totalTime = QStringLiteral("0:45");
    h.sessions().ovaScreen_StartCick();
    h.window.postPaid.inUse = true;
}

// Pre-paid element 1 starts 90 minutes on station 2 under the plan "Student".
void prePaidStart(SessionHall &h)
{
    h.station(2)->setLocalDefault(true);
    PrePaidPanel &element = h.window.b4(1);
    element.chargeName = QStringLiteral("Student");
    element.logString = QStringLiteral("PC 2,prepaid");
    element.timeUsed = QStringLiteral("0:20");
    element.state = QStringLiteral("Student running");
    QString time = QStringLiteral("90");
    h.sessions().ovaB4Screen_StartCick(1, time);
    element.run(QStringLiteral("Student"), QStringLiteral("1"), QStringLiteral("30"), element.logString);
}

} // namespace

class TestOneWinSessions : public QObject
{
    Q_OBJECT

private slots:
    // "%T" stands for the console's host name and address; "*" in a log line for the time.
    void sessionEvent_data()
    {
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("event");
        QTest::addColumn<QStringList>("order"); // hooks and guard lines
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("endTime");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("rowTime");
        QTest::addColumn<QStringList>("pane");
        QTest::addColumn<QStringList>("mainLines"); // added to the daily log
        QTest::addColumn<QStringList>("copyLines"); // added to its copy

        const Step nothing = [](SessionHall &) {};
        const QString started = QStringLiteral("****** 09:30 PC 2 was started: ");
        const QString cleared = QStringLiteral("****** 09:30 PC 2 was cleared: ");

        QTest::newRow("post-paid Start") << nothing << Step(postPaidStart)
                                         << QStringList { "hook3", "PC 2=2|2|0|-|-|0|-|%T", "hook4" } << true
                                         << int(onewin::picActive) << ""
                                         << "10"
                                         << "00:30" << QStringList {} << QStringList {}
                                         << QStringList { started + "PC 2,postpaid" };
        QTest::newRow("post-paid Save: booked, the member charged")
            << Step(postPaidStart)
            << Step([](SessionHall &h) { h.sessions().ovaScreen_SaveClick(1.5, 1.5, 0, QString()); })
            << QStringList { "hook7", "hook8" } << false << int(onewin::picNotUsedShielded) << ""
            << "11.5"
            << "" << QStringList { "pane debit M7: 45 minutes, 1.5, PC 2" } << QStringList { "PC 2,postpaid,M7" }
            << QStringList { "PC 2,postpaid,M7" };

        QTest::newRow("pre-paid Start for 90 minutes")
            << nothing << Step(prePaidStart) << QStringList { "hook3", "PC 2=2|2|90|-|Student|90|-|%T", "hook4" }
            << true << int(onewin::picActiveB4) << "1:30"
            << "10"
            << "00:30" << QStringList {} << QStringList {} << QStringList { started + "PC 2,prepaid" };
        QTest::newRow("pre-paid Add Time tells the guard the new limit")
            << Step(prePaidStart) << Step([](SessionHall &h) { h.sessions().ovaB4Screen_AddTimeCick(1, 30, 120); })
            << QStringList { "PC 2=2|2|30|-|Student|120|-|%T" } << true << int(onewin::picActiveB4) << "2:00"
            << "10"
            << "00:30" << QStringList {} << QStringList {} << QStringList {};
        QTest::newRow("pre-paid Save: booked, the member charged")
            << Step(prePaidStart)
            << Step([](SessionHall &h) { h.sessions().ovaB4Screen_SaveClick(1, 3, 3, 0, QString()); })
            << QStringList { "hook7", "hook8" } << false << int(onewin::picNotUsedShielded) << "1:30"
            << "13"
            << "" << QStringList { "pane debit M7: 20 minutes, 3, PC 2" } << QStringList { "PC 2,prepaid,M7" }
            << QStringList { "PC 2,prepaid,M7" };
        QTest::newRow("pre-paid Clear") << Step(prePaidStart)
                                        << Step([](SessionHall &h) { h.sessions().ovaB4Screen_ClearClick(1); })
                                        << QStringList { "hook9", "hook10" } << false << int(onewin::picNotUsedShielded)
                                        << ""
                                        << "10"
                                        << "" << QStringList { "pane clear 0" } << QStringList {}
                                        << QStringList { cleared + "PC 2,prepaid" };
    }

    void sessionEvent()
    {
        QFETCH(Step, before);
        QFETCH(Step, event);
        QFETCH(QStringList, order);
        QFETCH(bool, inUse);
        QFETCH(int, picture);
        QFETCH(QStringList, mainLines);
        QFETCH(QStringList, copyLines);
        SessionHall h;
        before(h);
        h.sent.clear();
        h.window.forget();
        const QStringList mainBefore = h.mainLog();
        const QStringList copyBefore = h.copyLog();
        const bool wasInUse = h.station(2)->InUse();

        event(h);

        order.replaceInStrings(QStringLiteral("%T"), h.tail());
        QCOMPARE(h.sent, order);
        const auto station = h.station(2);
        QCOMPARE(station->InUse(), inUse);
        QTEST(station->EndTime(), "endTime");
        // The record, its row and the in-use count agree; a station in use has no tick.
        QCOMPARE(h.picture(2), Hall::pictureKey(static_cast<int16_t>(picture)));
        QVERIFY(!h.isChecked(2));
        QTEST(h.grid.TextMatrix(2, ColTime), "rowTime");
        if (inUse != wasInUse)
            QCOMPARE(h.window.statusBar.value(3), QStringList { QStringLiteral("PC in Use: %1").arg(int(inUse)) });
        QTEST(h.main().Total(), "total");
        QTEST(h.window.log.filter(QStringLiteral("pane ")), "pane");

        QStringList quotedMain;
        for (const QString &line : mainLines)
            quotedMain << consoletest::quoted(line);
        QCOMPARE(h.mainLog().mid(mainBefore.size()), quotedMain);
        QStringList quotedCopy;
        for (const QString &line : copyLines)
            quotedCopy << consoletest::quoted(line);
        QCOMPARE(h.copyLog().mid(copyBefore.size()), quotedCopy);
        QCOMPARE(h.console.env.messageBox.calls.size(), 0);
        QCOMPARE(h.window.mousePointer, int16_t(0));
    }

    // A pre-paid panel finishes its change after the event it raised: the station's record
    // takes the panel's state once the panel is done, and the recovery file holds it.
    void prePaidStartIsSavedOnceThePanelIsDone()
    {
        SessionHall h;
        h.settings()->setAutorecoveryMin(1);
        prePaidStart(h);
        // The panel sets its start time and limit once the event is handled.
        h.window.b4(1).state = QStringLiteral("Student 1:30 left");
        QTRY_COMPARE(h.station(2)->B4StateString(), QStringLiteral("Student 1:30 left"));
        QFile recovery(clsOneWindow::ARFilePath());
        QVERIFY(recovery.open(QIODevice::ReadOnly));
        QVERIFY(recovery.readAll().contains("Student 1:30 left"));
    }

    // A session line the log refuses: the station stays in use, the takings stay, the member
    // is not charged (his debit is rolled back, so nothing holds his account while the box is
    // open), the after-save hook does not run, and the panel is put back so a second Save can
    // book the sale.
    void unwrittenSessionLineKeepsTheSession_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::newRow("post-paid") << false;
        QTest::newRow("pre-paid") << true;
    }

    void unwrittenSessionLineKeepsTheSession()
    {
        QFETCH(bool, prePaid);
        SessionHall h;
        prePaid ? prePaidStart(h) : postPaidStart(h);
        const QString state = h.station(2)->B4StateString();
        // What the panels show once they have saved.
        h.window.postPaid.inUse = false;
        h.window.b4(1).state = QStringLiteral("Student saved");
        const QString mainFile = h.console.mainFile(h.logName());
        QFile::remove(mainFile);
        QVERIFY(QDir().mkpath(mainFile));
        h.sent.clear();
        h.window.forget();

        if (prePaid)
            h.sessions().ovaB4Screen_SaveClick(1, 3, 3, 0, QString());
        else
            h.sessions().ovaScreen_SaveClick(1.5, 1.5, 0, QString());

        QVERIFY(h.station(2)->InUse());
        QCOMPARE(h.main().Total(), QStringLiteral("10"));
        QCOMPARE(h.sent, QStringList { "hook7" });
        QCOMPARE(h.window.log.filter(QStringLiteral("pane ")), QStringList { "pane debit rolled back" });
        QCOMPARE(h.picture(2), Hall::pictureKey(prePaid ? onewin::picActiveB4 : onewin::picActive));
        QCOMPARE(h.window.statusBar.value(3), QStringList { QStringLiteral("PC in Use: 1") });
        if (prePaid)
            QCOMPARE(h.window.b4(1).state, state);
        else
            QVERIFY(h.window.postPaid.inUse);
        // Told once, in words naming the file and why.
        QCOMPARE(h.console.env.messageBox.calls.size(), 1);
        QCOMPARE(h.console.env.messageBox.last().text,
            QStringLiteral("The session could not be written to the log file.\r\n") + QDir::toNativeSeparators(mainFile)
                + QStringLiteral(" cannot be written: a folder stands in its place.\r\nPC 2 stays in use."));
        QCOMPARE(h.console.env.messageBox.last().style, platform::vb::Exclamation);
        QCOMPARE(h.window.mousePointer, int16_t(0));
    }
};

ORVANE_TEST_MAIN(TestOneWinSessions)
#include "tst_onewin_sessions.moc"
