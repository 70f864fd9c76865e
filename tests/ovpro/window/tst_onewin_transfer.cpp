// Station selection and the session transfer: the list of free stations, the questions and
// refusals, the messages to both guards on loopback, the comment line, and what a change of
// row stores and loads.
#include "tests/ovpro/window/OneWinPortFixture.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace onewinport;

namespace {

// Text of the refusal box; it comes up both when the entry names the selected station itself and
// when the destination was taken while the question was open.
const QString DifferentPanel = QStringLiteral("You have to selected a different PC-panel.");

// A message box that does something while it is open (an operator slow to answer, while the
// network goes on), then answers.
class BoxWithAction : public platform::IMessageBox
{
public:
    // nAnswer is returned for every box shown, including boxes that come up after the action;
    // onShow runs at most once.
    BoxWithAction(int nAnswer, std::function<void()> onShow)
        : answer(nAnswer)
        , pending(std::move(onShow))
    { }
    // Records every text in order, so a test can check both the question and any box that follows
    // it.
    int show(const QString &text, int, const QString &) override
    {
        texts << text;
        if (pending) {
            // The action is moved out and cleared before it runs, so a box raised during the
            // action, or any later box, finds nothing pending and does not repeat it.
            auto action = std::move(pending);
            pending = nullptr;
            action();
        }
        return answer;
    }
    QStringList texts;

private:
    int answer;
    std::function<void()> pending;
};

// Station `n` running on its pre-paid panel with 1 hour 30 minutes left of 2 hours.
void runPrePaid(Hall &hall, int n)
{
    // Sets up both the station record and its pre-paid element, which the transfer reads
    // separately.
    const auto station = hall.station(n);
    station->setInUse(true);
    station->setLocalDefault(true);
    station->setUserName(QStringLiteral("Student"));
    station->setEndTime(QStringLiteral("2:00"));
    station->setMemberID(QStringLiteral("M7"));
    // Elements count from zero, so station n uses b4(n - 1); for station 3 that is b4(2), which is
    // why a pre-paid transfer logs "b4 2 clear". With 1 hour 30 left of a 2:00 end time, the
    // destination is told 90 minutes and a limit of 120.
    hall.window.b4(n - 1).run(
        QStringLiteral("Student"), QStringLiteral("1"), QStringLiteral("30"), QStringLiteral("PC %1,prepaid").arg(n));
    hall.window.ucSwitch.postPaid = false;
}

// A post-paid session has only a start time and no member or end time, so the destination is told
// 0 minutes and a limit of 0.
void runPostPaid(Hall &hall, int n)
{
    const auto station = hall.station(n);
    station->setInUse(true);
    station->setUserName(QStringLiteral("Standard"));
    station->setStartTime(QStringLiteral("09:05"));
    hall.window.ucSwitch.postPaid = true;
}

} // namespace

class TestOneWinTransfer : public QObject
{
    Q_OBJECT

private slots:
    // With stations 1, 3 and 4 in use out of 5, only 2 and 5 are free; the selected station 3 is
    // not offered. The form is disabled exactly once while the list is built, and enabled again
    // afterwards.
    void listOffersTheFreeStations()
    {
        Hall hall(5, false);
        for (int n : { 1, 3, 4 })
            hall.station(n)->setInUse(true);
        hall.select(3);
        hall.selection().cboTransfer_DropDown();
        QCOMPARE(hall.window.transfer.items, (QStringList { "PC 2", "PC 5" }));
        QVERIFY(hall.window.formEnabled);
        QCOMPARE(hall.window.formDisabledCount, 1);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    void nothingMovesWithoutAYes_data()
    {
        QTest::addColumn<QString>("entry");
        // With 0 no answer is queued, so the test fails if a question is asked anyway.
        QTest::addColumn<int>("answer"); // 0: no question is asked
        QTest::addColumn<QStringList>("boxes");
        // An empty entry returns without any box.
        QTest::newRow("empty selection") << "" << 0 << QStringList {};
        QTest::newRow("the station's own entry") << "PC 3" << 0 << QStringList { DifferentPanel };
        QTest::newRow("No to the question")
            << "PC 5" << int(platform::vb::ResultNo)
            << QStringList { QStringLiteral("Transfer user from PC 3 to PC 5 ?\r\nPC 3 will be cleared.") };
    }

    // Every refusal path has to leave both records, the sent lines, the form state and the pointer
    // as they were.
    void nothingMovesWithoutAYes()
    {
        QFETCH(QString, entry);
        QFETCH(int, answer);
        Hall hall(5);
        runPrePaid(hall, 3);
        hall.select(3);
        hall.window.transfer.text = entry;
        // An answer is queued only for the row that expects a question.
        if (answer)
            hall.console.env.messageBox.expect(answer);

        hall.selection().cboTransfer_Click();

        QStringList texts;
        for (const auto &call : hall.console.env.messageBox.calls)
            texts << call.text;
        QTEST(texts, "boxes");
        // The station's own entry is refused with an information box, and no yes/no question is
        // asked.
        if (entry == QLatin1String("PC 3")) {
            QCOMPARE(hall.console.env.messageBox.last().icon(), platform::vb::Information);
        } else if (answer) {
            QCOMPARE(hall.console.env.messageBox.last().buttons(), platform::vb::YesNo);
            QCOMPARE(hall.console.env.messageBox.last().icon(), platform::vb::Question);
            QCOMPARE(hall.console.env.messageBox.last().title, QStringLiteral("Orvane Pro"));
        }
        QVERIFY(hall.station(3)->InUse());
        QVERIFY(!hall.station(5)->InUse());
        QVERIFY(hall.sent.isEmpty());
        QVERIFY(hall.window.formEnabled);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    // Only fields 0, 1, 2, 4 and 5 of the destination line are compared; field 3 is not checked.
    void transferMovesTheSession_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<int>("destination");
        QTest::addColumn<QStringList>("toDestination"); // station, status, minutes, plan, limit
        QTest::newRow("pre-paid session goes on with its minutes left")
            << true << 5 << QStringList { "5", "2", "90", "Student", "120" };
        QTest::newRow("post-paid session goes on from its start")
            << false << 5 << QStringList { "5", "2", "0", "Standard", "0" };
        // Station 1 is the lowest number, so this row shows the destination is named by its number
        // even at the edge.
        QTest::newRow("to station 1 the message names station 1")
            << true << 1 << QStringList { "1", "2", "90", "Student", "120" };
    }

    void transferMovesTheSession()
    {
        QFETCH(bool, prePaid);
        QFETCH(int, destination);
        Hall hall(5);
        // The log must be open and set to write on clear, or the "transfered" comment line never
        // reaches the daily file.
        hall.console.startLog(true, true);
        hall.settings()->setWriteLogOnClear(true);
        // This clock time is the one that appears in the comment line checked at the end.
        hall.setClock(QStringLiteral("10:40"));
        prePaid ? runPrePaid(hall, 3) : runPostPaid(hall, 3);
        hall.select(3);
        // With the patron pane shown, loading the freed source makes the pane fetch, which is
        // checked below.
        hall.options().HidePatronAccnt = false;
        hall.window.ucSwitch.enabled = false;
        hall.window.transfer.text = QStringLiteral("PC %1").arg(destination);
        hall.console.env.messageBox.expect(platform::vb::ResultYes);

        hall.selection().cboTransfer_Click();

        // The source PC is locked first, then the destination unlocked.
        QCOMPARE(hall.sent.size(), 2);
        QVERIFY(hall.sent.at(0).startsWith(QStringLiteral("PC 3=3|1|")));
        QVERIFY(hall.sent.at(1).startsWith(QStringLiteral("PC %1=").arg(destination)));
        // This waits for one line to reach the destination's guard; exactly one must arrive.
        const QList<QStringList> lines = hall.receivedBy(destination, 1);
        QCOMPARE(lines.size(), 1);
        const QStringList &f = lines.first();
        QTEST((QStringList { f.at(0), f.at(1), f.at(2), f.at(4), f.at(5) }), "toDestination");
        // Field 1 of the source's line is "1", the same status as the "PC 3=3|1|" lock sent first.
        QCOMPARE(hall.receivedBy(3, 1).first().at(1), QStringLiteral("1"));

        // The session is on the destination record; the source is free and shows it.
        const auto target = hall.station(destination);
        QVERIFY(target->InUse());
        QCOMPARE(target->LocalDefault(), prePaid);
        QCOMPARE(target->UserName(), prePaid ? QStringLiteral("Student") : QStringLiteral("Standard"));
        QVERIFY(!hall.station(3)->InUse());
        // The free source shows what its guard makes of it (a free station its guard protects,
        // the lock just sent); the list names no destination.
        QCOMPARE(hall.picture(3), Hall::pictureKey(onewin::picNotUsedShielded));
        // The last log entry proves the list was cleared after the session moved.
        QCOMPARE(hall.window.log.constLast(), QStringLiteral("transfer index -1"));
        QCOMPARE(hall.picture(destination), Hall::pictureKey(prePaid ? onewin::picActiveB4 : onewin::picActive));
        // The freed source no longer shows a running time.
        QCOMPARE(hall.grid.TextMatrix(3, ColTime), QString());
        QVERIFY(hall.window.ucSwitch.enabled);
        QCOMPARE(hall.window.logged(QStringLiteral("loadB4 %1").arg(destination)), prePaid);
        // The source's panel is cleared: its own element b4(2) when pre-paid, the shared panel
        // when post-paid.
        QCOMPARE(hall.window.logged(prePaid ? QStringLiteral("b4 2 clear") : QStringLiteral("ovaScreen clear")), true);
        // The pane shows the now free source; the selection stays on it.
        QVERIFY(hall.window.logged(QStringLiteral("pane fetch ")));
        QCOMPARE(hall.grid.Row(), 3);

        // The comment ends with the text of the panel the session ran on: the element's "PC
        // 3,prepaid" for pre-paid, and "PC,postpaid" for post-paid.
        const QString comment = QStringLiteral("****** 10:40 PC 3 was transfered to PC %1: ").arg(destination)
            + (prePaid ? QStringLiteral("PC 3,prepaid") : QStringLiteral("PC,postpaid"));
        // Only lines containing "transfered" are compared, so there must be exactly one, quoted as
        // in the log file.
        QCOMPARE(consoletest::fileLines(hall.console.copyFile(QStringLiteral("14-12-2026.txt")))
                     .filter(QStringLiteral("transfered")),
            QStringList { consoletest::quoted(comment) });
        QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
    }

    // With the guard option off the transfer still happens, but no line is sent and no guard
    // receives anything within 100 ms.
    void withoutTheGuardNothingIsSent()
    {
        Hall hall(5);
        hall.options().UseWarden = false;
        runPrePaid(hall, 3);
        hall.select(3);
        hall.window.transfer.text = QStringLiteral("PC 4");
        hall.console.env.messageBox.expect(platform::vb::ResultYes);
        hall.selection().cboTransfer_Click();
        QVERIFY(hall.station(4)->InUse());
        QVERIFY(hall.sent.isEmpty());
        QVERIFY(!hall.guard(4).waitForLines(1, 100));
    }

    // A guard may open a session on the destination while the question is open; that
    // session is not overwritten.
    void destinationTakenWhileAsking()
    {
        Hall hall(5);
        runPrePaid(hall, 3);
        hall.select(3);
        hall.window.transfer.text = QStringLiteral("PC 5");
        // While the question is open, a report from station 5's guard opens a session there; the
        // report call waits until the record shows it in use.
        BoxWithAction box(platform::vb::ResultYes, [&] {
            QVERIFY(hall.report(
                5, QStringLiteral("5|2|10|-|-|0|-|client|10.0.0.1"), [&] { return hall.station(5)->InUse(); }));
        });
        // The box is installed only around the click; restoring the previous services puts the
        // fixture's box back for the checks below.
        const platform::Services previous = platform::install(platform::Services { .messageBox = &box });
        hall.selection().cboTransfer_Click();
        platform::restore(previous);

        // The question is followed by the refusal, because the destination is checked again after
        // the Yes.
        QCOMPARE(box.texts.size(), 2);
        QCOMPARE(box.texts.at(1), DifferentPanel);
        QVERIFY(hall.station(3)->InUse());
        QCOMPARE(hall.station(3)->MemberID(), QStringLiteral("M7"));
        // Station 5 keeps the start time its guard reported, and is not overwritten by the
        // transfer.
        QCOMPARE(hall.station(5)->StartTime(), QStringLiteral("09:50"));
        QVERIFY(hall.sent.isEmpty());
    }

    // An entry with no readable station number gives one error box naming the handler, and no
    // question comes first.
    void transferToAnUnreadableEntryIsReported()
    {
        Hall hall(3, false);
        runPrePaid(hall, 2);
        hall.select(2);
        hall.window.transfer.text = QStringLiteral("PC x");
        hall.selection().cboTransfer_Click();
        QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
        QVERIFY(hall.console.env.messageBox.last().text.contains(QLatin1String("frmOV_OneWin:cboTransfer_Click")));
        QVERIFY(hall.station(2)->InUse());
        QVERIFY(hall.window.formEnabled);
    }

    void selectingTheSameRowOnlyClearsTheList()
    {
        Hall hall(3, false);
        // The old and new row and column are the same, so nothing is stored or loaded; only the
        // list is cleared.
        hall.selection().fgSystems_AfterRowColChange(2, 2, 2, 2);
        QCOMPARE(hall.window.log, QStringList { QStringLiteral("transfer index -1") });
        QVERIFY(hall.window.formEnabled);
    }

    void selectingStoresThePreviousAndLoadsTheNext_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("post-paid station into the shared panel")
            << false
            << QStringList { "transfer index -1", "ovaScreen visible 1", "ovaScreen front", "fromOvan 1",
                   "ovaScreen caption PC 2", "forOvan 2", "ovaScreen validate", "transfer enabled 1" };
        QTest::newRow("pre-paid station: shared panel emptied and hidden, its element in front")
            << true
            << QStringList { "transfer index -1", "fromOvan 1", "ovaScreen caption PC 2", "ovaScreen clear",
                   "ovaScreen visible 0", "b4 1 front", "b4 1 visible 1", "pane clear 0", "pane fetch M9",
                   "ovaScreen visible 0", "transfer enabled 1" };
    }

    void selectingStoresThePreviousAndLoadsTheNext()
    {
        QFETCH(bool, prePaid);
        Hall hall(3, false);
        hall.options().HidePatronAccnt = false;
        // The record's LocalDefault flag picks which panel the station is loaded into: its own
        // element when it is pre-paid, the shared panel when it is not.
        hall.station(2)->setLocalDefault(prePaid);
        hall.station(2)->setInUse(true);
        hall.station(2)->setMemberID(QStringLiteral("M9"));
        // The pre-paid element runs with 1:30 left, the post-paid panel shows no session.
        hall.window.b4(1).run(QStringLiteral("Student"), QStringLiteral("1"), QStringLiteral("30"), {});
        // The operator moves from station 1 to station 2.
        hall.grid.Select(2, ColName);
        QTEST(hall.window.log, "expected");
        // The switch shows the mode of the loaded station: post-paid exactly when the station is
        // not pre-paid.
        QCOMPARE(hall.window.ucSwitch.postPaid, !prePaid);
        QVERIFY(!hall.window.ucSwitch.enabled); // the station is in use
        // The guard panel shows the new station's guard.
        QCOMPARE(hall.window.statusBar.value(1), QStringList { QStringLiteral("Warden at: 127.0.0.12") });
        QVERIFY(hall.window.formEnabled);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    void selectionStopsWhenThePanelCannotBeStored()
    {
        Hall hall(3, false);
        // If storing the previous station fails, the next one is never loaded.
        hall.window.fromOvanResult = false;
        hall.window.ucSwitch.enabled = true;
        hall.station(2)->setInUse(true);
        hall.grid.Select(2, ColName);
        QVERIFY(hall.window.logged(QStringLiteral("fromOvan 1")));
        QVERIFY(!hall.window.logged(QStringLiteral("forOvan 2")));
        // The switch keeps its state because the loading steps were skipped.
        QVERIFY(hall.window.ucSwitch.enabled); // step 9 was not reached
        QVERIFY(hall.window.formEnabled);
    }
};

// The moc include is needed because the Q_OBJECT test class is declared in this .cpp file.
ORVANE_TEST_MAIN(TestOneWinTransfer)
#include "tst_onewin_transfer.moc"
