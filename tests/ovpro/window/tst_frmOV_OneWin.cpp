/*
 * Drives the one-window console form end to end through the Hall fixture. It covers start-up
 * order, the resource-failure question, which panel kind is shown, sessions restored from the
 * recovery file, status bar and grid contents, field exchange between the panels and the station
 * records, and session events with their hooks, guard lines and logs. It also covers member
 * charges, menu states, and key and mouse selection. Each slot builds a fresh Hall from Options,
 * may change settings, calls Initialise, then acts on the panels or the session handlers. It then
 * checks station records, captured message boxes and the lines the guard peers receive. Step
 * lambdas let a data row carry both the setup to run and the event under test.
 */
#include "OneWinFixture.h"

#include "ovpro/core/clsOV_Options.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/core/clsOV_Strings.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "platform/files/RecordReader.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/settings/SettingsStore.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QActionEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>

using onewintest::Hall;
using onewintest::Options;
using ovpro::frmOV_OneWin;
using Step = std::function<void(Hall &)>;

namespace {

// This is the back colour expected on the row whose pre-paid countdown ran out, in the grid's OLE
// colour form.
const platform::OleColor LightRed = 0x8080FFu;

// The error boxes shown, as "step/place".
QStringList reports(const testsupport::TestEnvironment &env)
{
    // Only critical, OK-only boxes titled "Orvane Pro" count as error reports. From each, the
    // second CRLF-separated line is kept, which holds the step and place, such as
    // "00/frmOV_OneWin:mRunHook". value(1) yields an empty string for a one-line text, so such a
    // box still counts as one report.
    QStringList out;
    for (const auto &call : env.messageBox.calls)
        if (call.title == QLatin1String("Orvane Pro") && call.icon() == platform::vb::Critical
            && call.buttons() == platform::vb::OKOnly)
            out << call.text.split(QStringLiteral("\r\n")).value(1);
    return out;
}

// The guard of the station answers the start-up's ping with its state (1 locked, 2 unlocked);
// true once the console has read the answer.
bool answerPing(Hall &h, int station, int status)
{
    // The reply starts with the station number and the status, followed by fixed filler fields. It
    // is sent from that station's peer, indexed by its number, to the console's port.
    h.peers[size_t(station)]->send(QStringLiteral("%1|%2|-|-|-|0|-|H|A").arg(station).arg(status), h.consolePort);
    // This blocks until the console has consumed the datagram, so the grid can be checked right
    // after the call returns.
    return testsupport::GuardPeer::waitUntilRead(h.consolePort);
}

// What the window's start-up does, in order, as its controls show it: an add-in put on the
// View menu, the member pane shown, the grid's current cell moved, a station's row waiting for
// the answer to its ping.
class StartUpSteps : public QObject
{
public:
    // The filters and connections must be in place before Initialise runs; otherwise the early
    // steps are missed.
    explicit StartUpSteps(frmOV_OneWin &w)
    {
        w.menus()->mnuView->installEventFilter(this);
        w.ucPatronAccnt1()->installEventFilter(this);
        auto &grid = w.fgSystems()->grid();
        // Each move of the current cell is recorded as "select row/col". Start-up is expected to
        // move to 1/1 and then to 1/2.
        connect(&grid, &platform::FlexGridModel::AfterRowColChange, this,
            [this](int, int, int row, int col) { steps << QStringLiteral("select %1/%2").arg(row).arg(col); });
        connect(&grid, &platform::FlexGridModel::formattingChanged, this, [this, &grid](int row, int col, int, int) {
            // A row is drawn in several strokes (picture, colours): one step.
            const QString step = QStringLiteral("ping %1").arg(row);
            // A ping counts only when column 0 is left showing "unknown". Repeated strokes on the
            // same row collapse into one step by comparison with the last step. On an empty list,
            // value() returns an empty string, so the first ping is always appended.
            if (col == 0 && grid.Cell(platform::flexcpPicture, row, 0).toString() == QLatin1String("unknown")
                && steps.value(steps.size() - 1) != step)
                steps << step;
        });
    }

    QStringList steps;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ActionAdded on the View menu catches add-in items by their name prefix. ShowToParent
        // records the member pane by its object name when it is shown.
        if (event->type() == QEvent::ActionAdded) {
            const QAction *added = static_cast<QActionEvent *>(event)->action();
            if (added->objectName().startsWith(QLatin1String("mnuViewAddIns_")))
                steps << added->objectName();
        } else if (event->type() == QEvent::ShowToParent) {
            steps << watched->objectName();
        }
        // Returning false lets every event go on to its target unchanged, so observing does not
        // alter start-up.
        return false;
    }
};

void selectRow(Hall &h, int row)
{
    h.window->fgSystems()->grid().setRow(row);
}

void postPaidStart(Hall &h, int row)
{
    // The shared post-paid panel works on the selected station, so the row has to be selected
    // before Start.
    selectRow(h, row);
    h.window->ovaScreen()->Start();
}

// Pre-paid element i as the operator sees it (its controls are built when it is first shown).
ovan21::ucB4Screen *shown(Hall &h, int16_t element)
{
    auto *panel = h.window->ovaB4Screen(element);
    panel->show();
    return panel;
}

QPushButton *button(Hall &h, int16_t element, const char *name)
{
    // The control is looked up by object name inside the element, after shown() has built it.
    return Hall::consoletest_child<QPushButton>(shown(h, element), name);
}

void tickDontRunWarden(Hall &h, int16_t element)
{
    Hall::consoletest_child<QCheckBox>(shown(h, element), "chkDontWarden")->click();
}

// Station 1 on the pre-paid panel, 90 minutes of "Example1" bought and started.
void prePaidRunning(Hall &h)
{
    // The station is marked pre-paid before the start. The boxes "1" and "30" are hours and
    // minutes, so 1*60+30 gives the 90 minutes seen in the start's guard line.
    h.station(1).setLocalDefault(true);
    h.startPrePaid(0, QStringLiteral("1"), QStringLiteral("30"));
}

} // namespace

class TestFrmOV_OneWin : public QObject
{
    Q_OBJECT

private slots:
    void initialiseRunsItsStepsInOrder()
    {
        Options o;
        o.members = true;
        Hall h(o);
        // Listening before Initialise lets guardLines capture the pings that start-up sends.
        h.listen();
        // These two settings register one installed add-in. Its Name becomes the Add-Ins menu text
        // checked below, and its View item is named mnuViewAddIns_1.
        platform::SaveSetting(QStringLiteral("Quenlaris\\Install"), QStringLiteral("OVMemDB"), QStringLiteral("Name"),
            QStringLiteral("Members"));
        platform::SaveSetting(QStringLiteral("Quenlaris\\Install"), QStringLiteral("OVMemDB"), QStringLiteral("Path"),
            QStringLiteral("/opt/ov/ovmemdb"));
        StartUpSteps seen(*h.window);
        QVERIFY(h.window->Initialise());
        // In order: the add-in item, the member pane shown, the current cell moved to row 1 column
        // 1 and then column 2, and one ping per station row 1 to 4.
        QCOMPARE(seen.steps,
            (QStringList { "mnuViewAddIns_1", "ucPatronAccnt1", "select 1/1", "select 1/2", "ping 1", "ping 2",
                "ping 3", "ping 4" }));
        // The installed add-in is on the Add-Ins menu.
        QCOMPARE(h.window->menus()->addInsArray().at(1)->text(), QStringLiteral("Members"));
        // The member pane is set up and shown.
        QVERIFY(!h.stations().options().HidePatronAccnt);
        QVERIFY(h.window->ucPatronAccnt1()->isVisibleTo(h.window.get()));
        // Station 1 is selected: the pop-up menu follows it (a free station cannot be ended).
        QVERIFY(!h.window->menus()->mnuPopUpEnd->isEnabled());
        // Every guard is pinged.
        QStringList pings;
        // Each expected ping line is the station caption, then its number, status 5 and fixed
        // fields, then the console's tail.
        for (int n = 1; n <= 4; ++n)
            pings << QStringLiteral("PC %1: %1|5|0|-|-|0|-|").arg(n) + h.tail();
        QCOMPARE(h.guardLines(4), pings);
        // The console's start hook runs last, once.
        QCOMPARE(h.hooksRun(), QStringList { "hook1" });
        QCOMPARE(h.stations().PCCount(), 4);
        QCOMPARE(h.window->fgSystems()->grid().Row(), 1);
        QCOMPARE(h.window->fgSystems()->grid().Col(), 2);
        QCOMPARE(h.window->ovaScreen()->Caption(), QStringLiteral("PC 1"));
        QVERIFY(h.window->tmrControl()->isActive());
        // The control timer fires every 30000 ms, 30 seconds.
        QCOMPARE(h.window->tmrControl()->interval(), 30000);
        // Both the last-ping and the last-autosave stamps are set to the test clock's current
        // time.
        QCOMPARE(h.window->controllers().timer.m_dtLastPing, h.console.env.clock.now());
        QCOMPARE(h.window->controllers().timer.m_dtLastAutoSave, h.console.env.clock.now());
        // Joining the reports and comparing with an empty string makes any unexpected error box
        // show up in the failure message.
        QCOMPARE(reports(h.console.env).join(QLatin1Char(';')), QString());
    }

    // Element i cannot be made: the operator is offered i - 1 stations. Yes stores the smaller
    // count (never one the console does not start with, below 2) and asks for a restart; both
    // answers quit, and nothing after the failing step runs.
    void resourceFailureQuestion_data()
    {
        QTest::addColumn<int>("failAt");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("storedCount");
        QTest::addColumn<bool>("restartBox");
        QTest::newRow("element 3, Yes") << 3 << 7 << platform::vb::ResultYes << "2" << true;
        QTest::newRow("element 3, No") << 3 << 372 << platform::vb::ResultNo << "4" << false;
        QTest::newRow("element 1, Yes offers none") << 1 << 6 << platform::vb::ResultYes << "4" << false;
        QTest::newRow("element 2, Yes offers one, which no start takes")
            << 2 << 7 << platform::vb::ResultYes << "4" << false;
    }
    void resourceFailureQuestion()
    {
        QFETCH(int, failAt);
        QFETCH(int, error);
        QFETCH(int, answer);
        QFETCH(QString, storedCount);
        QFETCH(bool, restartBox);
        Options o;
        o.blueDefault = false;
        Hall h(o);
        // Element creation fails at index failAt with the error number failWith. Each expect()
        // queues the answer to the next message box in order.
        h.failAt = failAt;
        h.failWith = error;
        h.console.env.messageBox.expect(answer);
        if (restartBox)
            h.console.env.messageBox.expect(platform::vb::ResultOK);

        // Initialise reports failure for every answer, because both answers quit.
        QVERIFY(!h.window->Initialise());

        const auto &calls = h.console.env.messageBox.calls;
        QCOMPARE(calls.size(), restartBox ? 2 : 1);
        // The middle line is the same in every row, while the offered count is failAt - 1: failing
        // at element 3 offers 2.
        QCOMPARE(calls[0].text,
            vbrt::standardDescription(error) + QStringLiteral("\r\nCould not load '5' PC Screens.\r\n")
                + QStringLiteral("Would you like to use '%1' instead?").arg(failAt - 1));
        QCOMPARE(calls[0].style, platform::vb::YesNo + platform::vb::Critical);
        QCOMPARE(calls[0].title, QStringLiteral("Orvane Pro"));
        if (restartBox) {
            QCOMPARE(calls[1].text, QStringLiteral("Please restart the program"));
            QCOMPARE(calls[1].style, platform::vb::Information);
        }
        QCOMPARE(h.consoleCalls, QStringList { QStringLiteral("QuitProgram") });
        // StringID 9 holds the stored station count. Yes at element 3 stores 2. No keeps 4. Yes at
        // element 1 or 2 would offer 0 or 1, which is below 2, so 4 stays and no restart box is
        // shown.
        QCOMPARE(h.console.rows(QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=9")),
            QList<QStringList> { { storedCount } });
        // The grid is filled two steps later and the start hook last.
        QCOMPARE(h.window->fgSystems()->grid().Rows(), 1);
        QVERIFY(h.hooksRun().isEmpty());
    }

    void panelsFollowTheDefaultOption_data()
    {
        QTest::addColumn<bool>("blueDefault");
        QTest::newRow("post-paid by default") << true;
        QTest::newRow("pre-paid by default") << false;
    }
    void panelsFollowTheDefaultOption()
    {
        QFETCH(bool, blueDefault);
        Options o;
        o.blueDefault = blueDefault;
        o.useWarden = false;
        Hall h(o);
        QVERIFY(h.window->Initialise());
        auto &w = *h.window;
        // ScreenMode is 1 for the post-paid default and 2 for the pre-paid one.
        QCOMPARE(h.stations().ScreenMode(), blueDefault ? 1 : 2);
        QCOMPARE(w.ucSwitch()->dispGet(platform::switchdisp::IsPostPaid), blueDefault);
        QCOMPARE(w.ovaScreen()->isVisibleTo(&w), blueDefault);
        QCOMPARE(w.ovaB4Screen(0)->isVisibleTo(&w), !blueDefault);
        // With the post-paid default, elements 1 to 3 are never made. With the pre-paid default
        // all of them exist, and each is captioned by its 0-based index plus one.
        for (int16_t i = 1; i < 4; ++i) {
            QCOMPARE(w.ovaB4Screen(i) != nullptr, !blueDefault);
            if (!blueDefault) {
                QCOMPARE(w.ovaB4Screen(i)->Caption(), QStringLiteral("PC %1").arg(i + 1));
                QVERIFY(w.ovaB4Screen(i)->isVisibleTo(&w));
            }
        }
        for (int n = 1; n <= 4; ++n)
            QCOMPARE(h.station(n).LocalDefault(), !blueDefault);
        // Every panel got the rate plans once.
        w.ovaB4Screen(0)->show();
        const auto *list = Hall::consoletest_child<QComboBox>(w.ovaB4Screen(0), "cboUser");
        QCOMPARE(list->findText(QStringLiteral("Example3")), list->count() - 1);
        QCOMPARE(h.stations().UserCaptions(), (QStringList { "Example1", "Example2", "Example3" }));
    }

    // Elements set up at start may offer the don't-run-guard box only with the guard in use;
    // one made later looks at the disable option alone.
    void dontRunWardenBoxOnTheElements_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("atStart");
        QTest::addColumn<bool>("later");
        QTest::newRow("guard in use") << true << false << true << true;
        QTest::newRow("guard off") << false << false << false << true;
        QTest::newRow("box disabled by option") << true << true << false << false;
    }
    void dontRunWardenBoxOnTheElements()
    {
        QFETCH(bool, useWarden);
        QFETCH(bool, disabled);
        QFETCH(bool, atStart);
        QFETCH(bool, later);
        Options o;
        o.useWarden = useWarden;
        Hall h(o);
        // The option is set before Initialise so that the elements made at start-up see it.
        h.console.root().OV_RegSettings()->OVRegItem()->setDisableDontRunWarden(disabled);
        QVERIFY(h.window->Initialise());
        // mbLoadControls(3) makes element 3 after start-up, which is the "later" case.
        QVERIFY(h.window->mbLoadControls(3));
        const auto box
            = [&](int16_t i) { return Hall::consoletest_child<QCheckBox>(shown(h, i), "chkDontWarden")->isEnabled(); };
        QCOMPARE(box(0), atStart);
        QCOMPARE(box(3), later);
        QCOMPARE(h.window->ovaB4Screen(3)->Caption(), QStringLiteral("PC 4"));
    }

    // A running post-paid station 1 from the recovery file decides the panel kind itself.
    void runningFirstStationShowsItsPanel()
    {
        Options o;
        o.blueDefault = false;
        Hall h(o);
        // Initialise builds the records afresh; the recovery file is what brings sessions back.
        QVERIFY(h.window->Initialise());
        // These changes come after the first Initialise. AutoSave writes them to the recovery
        // file, which the rebuilt window's Initialise reads.
        h.station(1).setLocalDefault(false);
        h.station(1).setInUse(true);
        h.station(1).setStartTime(QStringLiteral("10:00"));
        h.stations().oneWindow()->AutoSave();
        h.window.reset();
        h.window = std::make_unique<frmOV_OneWin>(h.console.root());
        QVERIFY(h.window->Initialise());
        auto &w = *h.window;
        // Although the default is pre-paid, the recovered running post-paid session on station 1
        // brings up the post-paid panel.
        QVERIFY(w.ucSwitch()->dispGet(platform::switchdisp::IsPostPaid));
        QVERIFY(w.ovaScreen()->isVisibleTo(&w));
        QCOMPARE(w.ovaScreen()->OW_StartTime(), QStringLiteral("10:00"));
        QVERIFY(w.ovaScreen()->InUse());
        QCOMPARE(w.statusPanelText(3), QStringLiteral("PC in Use: 1"));
    }

    // Pre-paid elements are made on demand, but a pre-paid session the recovery file brings
    // back gets its element while the grid is filled, running where it was.
    void recoveredPrePaidSessionGetsItsPanel()
    {
        Hall h;
        QVERIFY(h.window->Initialise());
        // Element 2, which serves station 3, is made ahead of time and station 3 is selected, so
        // the pre-paid start acts on that pair.
        h.window->mbLoadControls(2);
        h.window->fgSystems()->grid().setRow(3);
        h.station(3).setLocalDefault(true);
        // The boxes "1" and "00" make a 60-minute session.
        h.startPrePaid(2, QStringLiteral("1"), QStringLiteral("00"));
        const QString state = h.station(3).B4StateString();
        // A non-empty state string is what lets the recovery file bring the pre-paid session back.
        QVERIFY(!state.isEmpty());
        h.stations().oneWindow()->AutoSave();
        h.window.reset();
        h.window = std::make_unique<frmOV_OneWin>(h.console.root());
        h.listen();
        QVERIFY(h.window->Initialise());
        auto &w = *h.window;
        // Pinged at start: the row waits for its guard's answer.
        QCOMPARE(w.fgSystems()->grid().Cell(platform::flexcpPicture, 3, 0).toString(), QStringLiteral("unknown"));
        QVERIFY(answerPing(h, 3, guardlink::wmDeactive));
        // Only the element of the recovered session is made. Element 1, whose station had no
        // session, stays absent.
        QVERIFY(!w.ovaB4Screen(1));
        QVERIFY(w.ovaB4Screen(2));
        QVERIFY(w.ovaB4Screen(2)->InUse());
        QCOMPARE(w.ovaB4Screen(2)->Caption(), QStringLiteral("PC 3"));
        QCOMPARE(w.ovaB4Screen(2)->ChargeName(), QStringLiteral("Example1"));
        // After the guard's answer, the row changes from waiting ("unknown") to the running
        // pre-paid picture.
        QCOMPARE(w.fgSystems()->grid().Cell(platform::flexcpPicture, 3, 0).toString(), QStringLiteral("activeb4"));
    }

    void statusBarTexts_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<bool>("firstHasAddress");
        QTest::addColumn<QString>("panel1");
        QTest::newRow("guard off") << false << true << "Warden Status: Disabled";
        QTest::newRow("guard at an address") << true << true << "Warden at: 127.0.0.11";
        QTest::newRow("no guard configured") << true << false << "Screen Warden not used.";
    }
    void statusBarTexts()
    {
        QFETCH(bool, useWarden);
        QFETCH(bool, firstHasAddress);
        QFETCH(QString, panel1);
        Options o;
        o.useWarden = useWarden;
        // Station 1 gets no guard address, so with the guard in use its panel falls to the
        // not-used text.
        if (!firstHasAddress)
            o.noAddress = { 1 };
        Hall h(o);
        // The total is set before Initialise and appears as "Total:£10".
        h.console.root().setTotal(QStringLiteral("10"));
        QVERIFY(h.window->Initialise());
        auto &w = *h.window;
        // Empty text makes panel 1 show the guard state rather than a message.
        h.stations().mSetStatusBar(1, QString());
        QCOMPARE(w.statusPanelText(1), panel1);
        QCOMPARE(w.statusPanelText(2), QStringLiteral("Total:£10"));
        QCOMPARE(w.statusPanelText(3), QStringLiteral("PC in Use: 0"));
        h.stations().mSetStatusBar(1, QStringLiteral("pinging"));
        QCOMPARE(w.statusPanelText(1), useWarden ? QStringLiteral("Warden: pinging") : panel1);

        // The takings panel shows the running total, carried-over takings included; with the
        // takings hidden it keeps what it showed.
        h.console.root().setPreviousTotal(QStringLiteral("2.25"));
        // The running total goes from 10 to 12.5. The panel adds the carried-over 2.25, giving
        // 14.75.
        h.sessions().ovaScreen_SaveClick(2.5, 2.5, 0, QString());
        QCOMPARE(h.console.root().Total(), QStringLiteral("12.5"));
        QCOMPARE(w.statusPanelText(2), QStringLiteral("Total:£14.75"));
        h.console.root().OV_RegSettings()->OVRegItem()->setHideTotal(true);
        // With the takings hidden, the total still grows to 13.5, but the panel keeps its old
        // 14.75.
        h.sessions().ovaScreen_SaveClick(1, 1, 0, QString());
        QCOMPARE(h.console.root().Total(), QStringLiteral("13.5"));
        QCOMPARE(w.statusPanelText(2), QStringLiteral("Total:£14.75"));
    }

    void gridRowsAndColumns_data()
    {
        QTest::addColumn<bool>("useBookmark");
        QTest::addColumn<bool>("useWarden");
        QTest::newRow("bookmarks and guard") << true << true;
        QTest::newRow("neither") << false << false;
        QTest::newRow("guard only") << false << true;
    }
    void gridRowsAndColumns()
    {
        QFETCH(bool, useBookmark);
        QFETCH(bool, useWarden);
        Options o;
        o.useBookmark = useBookmark;
        o.useWarden = useWarden;
        Hall h(o);
        h.listen();
        QVERIFY(h.window->Initialise());
        const auto &grid = h.window->fgSystems()->grid();
        // Five rows: the header plus the four stations.
        QCOMPARE(grid.Rows(), 5);
        // Column 3 holds the bookmarks and column 1 the guard checkbox. Each is hidden when its
        // option is off.
        QCOMPARE(grid.ColHidden(3), !useBookmark);
        QCOMPARE(grid.ColHidden(1), !useWarden);
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("Name"));
        QCOMPARE(grid.TextMatrix(0, 3), QStringLiteral("Bookmark"));
        QCOMPARE(grid.TextMatrix(0, 4), QStringLiteral("Time"));
        // The header row has the same height as the station rows.
        for (int r = 0; r < 5; ++r)
            QCOMPARE(grid.RowHeight(r), 270);
        for (int r = 1; r <= 4; ++r) {
            QCOMPARE(grid.TextMatrix(r, 2), QStringLiteral("PC %1").arg(r));
            QCOMPARE(grid.TextMatrix(r, 3), useBookmark ? QStringLiteral("Desk %1").arg(r) : QString());
            QCOMPARE(grid.Cell(platform::flexcpChecked, r, 1).toInt(), int(platform::flexUnchecked));
            // Pinged at start, the row waits for its guard's answer; a free PC's guard has it locked.
            QCOMPARE(grid.Cell(platform::flexcpPicture, r, 0).toString(),
                QString::fromLatin1(useWarden ? "unknown" : "notused"));
            if (useWarden) {
                // An active answer from a free station's guard turns the waiting picture into
                // "notused_sh".
                QVERIFY(answerPing(h, r, guardlink::wmActive));
                QCOMPARE(grid.Cell(platform::flexcpPicture, r, 0).toString(), QStringLiteral("notused_sh"));
            }
        }
    }

    // The row picture a station's record gives, as the grid shows it.
    void statePictures_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("picture");
        QTest::newRow("post-paid running") << true << true << false << 2 << true << "active";
        QTest::newRow("pre-paid running") << true << true << true << 0 << true << "activeb4";
        // An in-use station whose guard reports 1 shows the ready-to-pay picture for its panel
        // kind. Without a guard address the picture is left as it was.
        QTest::newRow("post-paid locked: ready to pay") << true << true << false << 1 << true << "#10";
        QTest::newRow("pre-paid locked: ready to pay") << true << true << true << 1 << true << "#11";
        QTest::newRow("locked, no guard configured: unchanged") << true << true << false << 1 << false << "was";
        QTest::newRow("in use, restarting") << true << true << true << 3 << true << "disconect";
        QTest::newRow("in use, shutting down") << true << true << false << 4 << true << "disconect";
        QTest::newRow("in use, ping unanswered") << true << true << false << 5 << true << "unknown";
        QTest::newRow("in use, switched off") << true << true << true << 6 << true << "unknown";
        QTest::newRow("in use, admin unlock") << true << true << false << 8 << true << "active_admin";
        QTest::newRow("free, guarded") << true << false << false << 1 << true << "notused_sh";
        QTest::newRow("free, no guard configured") << true << false << false << 0 << false << "notused";
        QTest::newRow("free, ping unanswered") << true << false << false << 5 << true << "unknown";
        QTest::newRow("free, restarting") << true << false << true << 3 << true << "disconect";
        // With the guard link off, a free station shows "notused" whatever status its record
        // holds.
        QTest::newRow("free, guard link off") << false << false << false << 5 << true << "notused";
    }
    void statePictures()
    {
        QFETCH(bool, useWarden);
        QFETCH(bool, inUse);
        QFETCH(bool, prePaid);
        QFETCH(int, status);
        QFETCH(bool, connected);
        QFETCH(QString, picture);
        Options o;
        o.useWarden = useWarden;
        Hall h(o);
        QVERIFY(h.window->Initialise());
        auto &grid = h.window->fgSystems()->grid();
        // A marker picture is seeded first, so a case where the picture is left untouched can be
        // detected.
        grid.setCell(platform::flexcpPicture, 2, 0, QStringLiteral("was"));
        auto &record = h.station(2);
        record.setInUse(inUse);
        record.setLocalDefault(prePaid);
        record.setWardenStatus(status);
        // The all-zero connection string is what the rows named "no guard configured" use.
        record.setConnectionStr(connected ? QStringLiteral("127.0.0.12") : QStringLiteral("000.000.000.000"));
        h.stations().mSetSystemIcon(record);
        QCOMPARE(grid.Cell(platform::flexcpPicture, 2, 0).toString(), picture);
        // Every picture that is set must be loaded in the image list. Only the seeded marker is
        // exempt.
        QVERIFY(!h.window->imgSystems().value(picture).isNull() || picture == QLatin1String("was"));
    }

    // The shared post-paid panel and a station record exchange all ten fields, the goods
    // quantities by reference; the member pane's member follows only while the pane is shown.
    void postPaidFieldMapBothWays()
    {
        Options o;
        o.members = true;
        Hall h(o);
        // The member pane is hidden before Initialise, so the member ID is carried in neither
        // direction.
        h.console.root().OV_RegSettings()->OVRegItem()->setHidePatronAccnt(true);
        QVERIFY(h.window->Initialise());
        auto &w = *h.window;
        auto &from = h.station(2);
        from.setStartTime(QStringLiteral("10:00"));
        from.setEndTime(QStringLiteral("10:45"));
        from.setTotalTime(QStringLiteral("0:45"));
        from.setTotalGoods(QStringLiteral("1.5"));
        from.setTotalUser(QStringLiteral("2.25"));
        from.setUserName(QStringLiteral("Example2"));
        from.setTotal(QStringLiteral("3.75"));
        from.setLogString(QStringLiteral("PC 2, 10:00,10:45,0:45|1.5|Example2:£2.25, £3.75"));
        from.setInUse(true);
        from.setMemberID(QStringLiteral("1"));
        // Station 2 is loaded into the shared panel and then written back into station 3, so
        // station 3 becomes a copy of station 2.
        QVERIFY(w.mbGetOWDetailsForOvan(2));
        QCOMPARE(w.ucPatronAccnt1()->MemberID(), QString());

        QVERIFY(w.mbGetOWDetailsFromOvan(3));
        const auto &to = h.station(3);
        QCOMPARE(to.StartTime(), QStringLiteral("10:00"));
        QCOMPARE(to.EndTime(), QStringLiteral("10:45"));
        QCOMPARE(to.TotalTime(), QStringLiteral("0:45"));
        QCOMPARE(to.UserName(), QStringLiteral("Example2"));
        QCOMPARE(to.LogString(), from.LogString());
        QVERIFY(to.InUse());
        QCOMPARE(to.MemberID(), QString());
        // The amounts are compared as numbers, not as text.
        QCOMPARE(w.ovaScreen()->OW_TotalAll().toDouble(), 3.75);
        QCOMPARE(to.Total().toDouble(), 3.75);
        QCOMPARE(to.TotalGoods().toDouble(), 1.5);
        QCOMPARE(to.TotalUser().toDouble(), 2.25);
    }

    // A pre-paid session keeps its times and amounts in its state string: writing it back
    // copies neither into the record.
    void prePaidWriteBackKeepsTimesAndAmounts()
    {
        Hall h;
        QVERIFY(h.window->Initialise());
        prePaidRunning(h);
        auto &record = h.station(1);
        record.setStartTime(QStringLiteral("kept start"));
        record.setTotalTime(QStringLiteral("kept total"));
        record.setTotal(QStringLiteral("kept amount"));
        record.setTotalUser(QStringLiteral("kept charge"));
        record.setEndTime(QStringLiteral("kept end"));
        // Writing element 0 back sets the name, the in-use flag and the state string, but leaves
        // the five seeded fields as they were.
        QVERIFY(h.window->mbGetOWDetailsFromOvan(1));
        QCOMPARE(record.StartTime(), QStringLiteral("kept start"));
        QCOMPARE(record.TotalTime(), QStringLiteral("kept total"));
        QCOMPARE(record.Total(), QStringLiteral("kept amount"));
        QCOMPARE(record.TotalUser(), QStringLiteral("kept charge"));
        QCOMPARE(record.EndTime(), QStringLiteral("kept end"));
        QCOMPARE(record.UserName(), QStringLiteral("Example1"));
        QVERIFY(record.InUse());
        QCOMPARE(record.B4StateString(), h.window->ovaB4Screen(0)->OW_GetState());
    }

    // Each panel event: the hooks around it, the lines the guards receive, the station record
    // and the logs. "%T" stands for the console's host name and address.
    void sessionEvents_data()
    {
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("event");
        QTest::addColumn<QStringList>("hooks");
        QTest::addColumn<QStringList>("guard");
        QTest::addColumn<int>("station");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("wardenStatus");
        QTest::addColumn<QString>("copyLine");
        QTest::addColumn<QString>("mainLine");

        const Step nothing = [](Hall &) {};
        const Step postStart4 = [](Hall &h) { postPaidStart(h, 4); };
        // Copy-log lines start with a quote, six asterisks and an HH:MM time, followed by the
        // station and the action.
        const QString started = QStringLiteral("^\"\\*{6} \\d\\d:\\d\\d PC %1 was started: ");
        const QString cleared = QStringLiteral("^\"\\*{6} \\d\\d:\\d\\d PC %1 was cleared: ");

        // A post-paid Start sends status 2 with 0 minutes. End sends status 1, with "-" in place
        // of the minutes, and leaves the station in use. Empty copyLine or mainLine means that log
        // is expected not to change. When mainLine is set and copyLine is empty, the copy log is
        // not checked.
        QTest::newRow("post-paid Start on station 4")
            << nothing << postStart4 << QStringList { "hook3", "hook4" } << QStringList { "PC 4: 4|2|0|-|-|0|-|%T" }
            << 4 << true << 2 << started.arg(4) << QString();
        QTest::newRow("post-paid End") << postStart4 << Step([](Hall &h) { h.window->ovaScreen()->StopTime(); })
                                       << QStringList { "hook5", "hook6" } << QStringList { "PC 4: 4|1|-|-|-|0|-|%T" }
                                       << 4 << true << 1 << QString() << QString();
        // A Save sends no guard line and frees the station. The main log ends with the session
        // line, quoted and with an empty trailing member field.
        QTest::newRow("post-paid Save") << Step([](Hall &h) {
            postPaidStart(h, 4);
            h.window->ovaScreen()->StopTime();
            h.window->ovaScreen()->setLogString(QStringLiteral("PC 4, 10:00,10:30,0:30||Example1:£1.00, £1.00"));
        }) << Step([](Hall &h) { h.sessions().ovaScreen_SaveClick(1, 1, 0, QString()); })
                                        << QStringList { "hook7", "hook8" } << QStringList {} << 4 << false << 1
                                        << QString() << "^\"PC 4, 10:00,10:30,0:30\\|\\|Example1:£1.00, £1.00,\"$";
        QTest::newRow("post-paid Clear") << postStart4 << Step([](Hall &h) { h.sessions().ovaScreen_ClearClick(); })
                                         << QStringList { "hook9", "hook10" } << QStringList {} << 4 << false << 0
                                         << cleared.arg(4) << QString();

        // The pre-paid Start carries 90 in both minute fields and the rate name.
        QTest::newRow("pre-paid Start for 90 minutes")
            << nothing << Step(prePaidRunning) << QStringList { "hook3", "hook4" }
            << QStringList { "PC 1: 1|2|90|-|Example1|90|-|%T" } << 1 << true << 2 << started.arg(1) << QString();
        // A negative amount added is sent as 0, with 120 in the later field.
        QTest::newRow("pre-paid Add time, negative answer")
            << Step(prePaidRunning) << Step([](Hall &h) { h.sessions().ovaB4Screen_AddTimeCick(0, -5, 120); })
            << QStringList {} << QStringList { "PC 1: 1|2|0|-|Example1|120|-|%T" } << 1 << true << 2 << QString()
            << QString();
        // Ticking the box sends status 12 on the wire, while the record's own guard status stays
        // 2.
        QTest::newRow("pre-paid Don't run guard ticked")
            << Step(prePaidRunning) << Step([](Hall &h) { h.sessions().ovaB4Screen_DontRunWarden(0, 1, 30, 90); })
            << QStringList {} << QStringList { "PC 1: 1|12|30|-|Example1|90|-|%T" } << 1 << true << 2 << QString()
            << QString();
        QTest::newRow("pre-paid Don't run guard cleared")
            << Step(prePaidRunning) << Step([](Hall &h) { h.sessions().ovaB4Screen_DontRunWarden(0, 0, 30, 90); })
            << QStringList {} << QStringList { "PC 1: 1|2|31|-|Example1|90|-|%T" } << 1 << true << 2 << QString()
            << QString();
        // A minute elapsing sends nothing and runs no hooks.
        QTest::newRow("pre-paid Minute elapsed")
            << Step(prePaidRunning) << Step([](Hall &h) { h.sessions().ovaB4Screen_MinuteElapsed(0, 75); })
            << QStringList {} << QStringList {} << 1 << true << 2 << QString() << QString();
        QTest::newRow("pre-paid End") << Step(prePaidRunning)
                                      << Step([](Hall &h) { button(h, 0, "cmdAction")->click(); })
                                      << QStringList { "hook5", "hook6" }
                                      << QStringList { "PC 1: 1|1|-|-|Example1|0|-|%T" } << 1 << true << 1 << QString()
                                      << QString();
        // With the box ticked, End sends no lock line. The next row shows the lock line going out
        // at Save instead, while a plain End locks at once and its Save sends nothing.
        QTest::newRow("pre-paid End, don't run guard ticked") << Step([](Hall &h) {
            prePaidRunning(h);
            tickDontRunWarden(h, 0);
        }) << Step([](Hall &h) { button(h, 0, "cmdAction")->click(); })
                                                              << QStringList { "hook5", "hook6" } << QStringList {} << 1
                                                              << true << 1 << QString() << QString();
        QTest::newRow("pre-paid Save after a ticked End")
            << Step([](Hall &h) {
                   prePaidRunning(h);
                   tickDontRunWarden(h, 0);
                   button(h, 0, "cmdAction")->click();
               })
            << Step([](Hall &h) { button(h, 0, "cmbSave")->click(); }) << QStringList { "hook7", "hook8" }
            << QStringList { "PC 1: 1|1|-|-|Example1|0|-|%T" } << 1 << false << 1 << QString() << "^\"PC 1, .*,\"$";
        QTest::newRow("pre-paid Save after a plain End") << Step([](Hall &h) {
            prePaidRunning(h);
            button(h, 0, "cmdAction")->click();
        }) << Step([](Hall &h) { button(h, 0, "cmbSave")->click(); })
                                                         << QStringList { "hook7", "hook8" } << QStringList {} << 1
                                                         << false << 1 << QString() << "^\"PC 1, .*,\"$";
        QTest::newRow("pre-paid Clear") << Step(prePaidRunning)
                                        << Step([](Hall &h) { h.sessions().ovaB4Screen_ClearClick(0); })
                                        << QStringList { "hook9", "hook10" } << QStringList {} << 1 << false << 0
                                        << cleared.arg(1) << QString();
    }
    void sessionEvents()
    {
        QFETCH(Step, before);
        QFETCH(Step, event);
        QFETCH(QStringList, hooks);
        QFETCH(QStringList, guard);
        QFETCH(int, station);
        QFETCH(bool, inUse);
        QFETCH(int, wardenStatus);
        QFETCH(QString, copyLine);
        QFETCH(QString, mainLine);
        Hall h;
        h.listen();
        QVERIFY(h.window->Initialise());
        before(h);
        // Reading and then clearing the guard lines throws away whatever start-up and before()
        // sent, so only the event's lines are compared.
        h.guardLines(0);
        h.clearGuardLines();
        h.console.env.processes.calls.clear();
        // The logs are captured before the event so that any change it makes can be detected.
        const QStringList mainBefore = h.mainLog();
        const QStringList copyBefore = h.copyLog();

        event(h);

        QCOMPARE(h.hooksRun(), hooks);
        QStringList expected = guard;
        expected.replaceInStrings(QStringLiteral("%T"), h.tail());
        // The number of lines expected is also the count guardLines waits for.
        QCOMPARE(h.guardLines(int(expected.size())), expected);
        QCOMPARE(h.station(station).InUse(), inUse);
        QCOMPARE(h.station(station).WardenStatus(), wardenStatus);
        const QStringList mainAfter = h.mainLog();
        // With no main line expected, the main log must be unchanged. Otherwise its last line must
        // match, and the shift log's last line must equal it.
        if (mainLine.isEmpty()) {
            QCOMPARE(mainAfter, mainBefore);
        } else {
            QVERIFY2(QRegularExpression(mainLine).match(mainAfter.value(mainAfter.size() - 1)).hasMatch(),
                qPrintable(mainAfter.join(QLatin1Char('\n'))));
            // The shift log gets the same session line.
            QCOMPARE(consoletest::fileLines(h.console.root().ShiftLogFile()->FullFilePath()).constLast(),
                mainAfter.constLast());
        }
        const QStringList copyAfter = h.copyLog();
        if (!copyLine.isEmpty()) {
            QCOMPARE(copyAfter.size(), copyBefore.size() + 1);
            QVERIFY2(QRegularExpression(copyLine).match(copyAfter.constLast()).hasMatch(),
                qPrintable(copyAfter.constLast()));
        } else if (mainLine.isEmpty()) {
            QCOMPARE(copyAfter, copyBefore);
        }
        QCOMPARE(reports(h.console.env).join(QLatin1Char(';')), QString());
        // The event must not leave a wait cursor behind.
        QVERIFY(h.window->cursor().shape() != Qt::WaitCursor);
    }

    // The pre-paid countdown runs out on a station that is not selected: its own PC is
    // locked, its record ended, and the grid moves to its row, which turns light red.
    void countdownEndOnAnUnselectedStation()
    {
        Options o;
        o.blueDefault = false;
        Hall h(o);
        h.listen();
        QVERIFY(h.window->Initialise());
        h.window->fgSystems()->grid().setRow(3);
        // Station 3 is selected for the start, with a 30-minute countdown, and then the selection
        // moves to station 1.
        h.startPrePaid(2, QStringLiteral("0"), QStringLiteral("30"));
        h.window->fgSystems()->grid().setRow(1);
        h.guardLines(1);
        h.clearGuardLines();

        // The clock goes one second past the 30 minutes (1801 s), and the element's timer tick is
        // called directly.
        h.console.env.clock.advanceSeconds(30 * 60 + 1);
        h.window->ovaB4Screen(2)->tmrB4Timer_Timer();

        // The lock line carries the rate name and 0 remaining minutes.
        QCOMPARE(h.guardLines(1), QStringList { "PC 3: 3|1|-|-|Example1|0|-|" + h.tail() });
        QCOMPARE(h.station(3).WardenStatus(), 1);
        QVERIFY(h.station(3).InUse());
        QCOMPARE(h.station(3).B4StateString(), h.window->ovaB4Screen(2)->OW_GetState());
        const auto &grid = h.window->fgSystems()->grid();
        QCOMPARE(grid.Row(), 3);
        QCOMPARE(grid.Col(), 2);
        // The selection followed: station 3 is on show, in use, so the switch is locked.
        QCOMPARE(h.window->ovaScreen()->Caption(), QStringLiteral("PC 3"));
        QVERIFY(!h.window->ucSwitch()->dispGet(platform::switchdisp::Enabled));
        // Only the ended row turns light red. Row 1 keeps the window background.
        QCOMPARE(grid.Cell(platform::flexcpBackColor, 3, 0).value<platform::OleColor>(), LightRed);
        QCOMPARE(grid.Cell(platform::flexcpPicture, 3, 0).toString(), QStringLiteral("#11"));
        QCOMPARE(grid.Cell(platform::flexcpBackColor, 1, 0).value<platform::OleColor>(),
            platform::vbcolor::WindowBackground);
    }

    // The guard off: no event sends anything; a pre-paid Start still marks the station
    // unlocked and its End leaves that mark.
    void guardOffSendsNothing()
    {
        Options o;
        o.useWarden = false;
        Hall h(o);
        h.listen();
        QVERIFY(h.window->Initialise());
        prePaidRunning(h);
        // Even without the guard, a pre-paid Start records status 2. The pre-paid End, the
        // add-time and don't-run calls, and the post-paid End leave that 2 as it is.
        QCOMPARE(h.station(1).WardenStatus(), 2);
        button(h, 0, "cmdAction")->click();
        QCOMPARE(h.station(1).WardenStatus(), 2);
        h.sessions().ovaB4Screen_AddTimeCick(0, 10, 100);
        h.sessions().ovaB4Screen_DontRunWarden(0, 1, 10, 100);
        postPaidStart(h, 2);
        h.window->ovaScreen()->StopTime();
        QCOMPARE(h.station(2).WardenStatus(), 2);
        QCOMPARE(h.guardLines(0), QStringList {});
    }

    // The panel resets its don't-run-guard box itself (Clear, restore, transfer); only a
    // station still in use may have its lock changed by that.
    void dontRunWardenOnlyWhileInUse_data()
    {
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<int>("lines");
        QTest::newRow("session on the books") << true << 1;
        QTest::newRow("cleared station") << false << 0;
    }
    void dontRunWardenOnlyWhileInUse()
    {
        QFETCH(bool, inUse);
        QFETCH(int, lines);
        Hall h;
        h.listen();
        QVERIFY(h.window->Initialise());
        // The start-up's pings.
        h.guardLines(4);
        h.clearGuardLines();
        h.station(1).setInUse(inUse);
        // Element 0's box is cleared. A line is sent only while the station is in use, but the
        // state string is refreshed in both cases.
        h.sessions().ovaB4Screen_DontRunWarden(0, 0, 5, 60);
        QCOMPARE(h.guardLines(lines).size(), lines);
        QCOMPARE(h.station(1).B4StateString(), h.window->ovaB4Screen(0)->OW_GetState());
    }

    // A hook that cannot run is reported (both the one before and the one after) and the
    // event's bookkeeping happens all the same.
    void hookTroubleNeverSkipsTheBookkeeping_data()
    {
        QTest::addColumn<Step>("before");
        QTest::addColumn<Step>("event");
        QTest::addColumn<Step>("booked");
        QTest::newRow("post-paid Start") << Step([](Hall &h) { selectRow(h, 2); }) << Step([](Hall &h) {
            h.window->ovaScreen()->Start();
        }) << Step([](Hall &h) {
            QVERIFY(h.station(2).InUse());
            QCOMPARE(h.station(2).WardenStatus(), 2);
            QVERIFY(h.copyLog().constLast().contains(QLatin1String("PC 2 was started")));
            QCOMPARE(h.window->statusPanelText(3), QStringLiteral("PC in Use: 1"));
        });
        QTest::newRow("post-paid Save") << Step([](Hall &h) {
            postPaidStart(h, 2);
            h.window->ovaScreen()->setLogString(QStringLiteral("PC 2, 10:00,10:30,0:30||Example1:£1.00, £1.00"));
        }) << Step([](Hall &h) {
            h.sessions().ovaScreen_SaveClick(1, 1, 0, QString());
        }) << Step([](Hall &h) {
            QCOMPARE(h.console.root().Total(), QStringLiteral("1"));
            QVERIFY(!h.station(2).InUse());
            QCOMPARE(h.mainLog().constLast(),
                consoletest::quoted(QStringLiteral("PC 2, 10:00,10:30,0:30||Example1:£1.00, £1.00,")));
            QCOMPARE(h.window->statusPanelText(3), QStringLiteral("PC in Use: 0"));
        });
        QTest::newRow("pre-paid Clear") << Step(prePaidRunning) << Step([](Hall &h) {
            h.sessions().ovaB4Screen_ClearClick(0);
        }) << Step([](Hall &h) {
            QVERIFY(!h.station(1).InUse());
            QCOMPARE(h.station(1).EndTime(), QString());
            QVERIFY(h.copyLog().constLast().contains(QLatin1String("PC 1 was cleared")));
        });
    }
    void hookTroubleNeverSkipsTheBookkeeping()
    {
        QFETCH(Step, before);
        QFETCH(Step, event);
        QFETCH(Step, booked);
        Hall h;
        QVERIFY(h.window->Initialise());
        before(h);
        // Every hook point loses its record: running any of them fails.
        h.console.root().Hooks()->Reset();
        h.console.env.messageBox.calls.clear();
        event(h);
        // One report each for the before and the after hook, both from mRunHook.
        QCOMPARE(reports(h.console.env), (QStringList { "00/frmOV_OneWin:mRunHook", "00/frmOV_OneWin:mRunHook" }));
        booked(h);
    }

    // A session line the log refuses: the sale is not booked, so the station keeps its
    // session, the takings stay, no member is charged, no bill and no after-hook; the operator
    // is told and can save again. A crash before that second Save brings the session back
    // running and books nothing.
    void unwrittenSessionLineKeepsTheStationInUse_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::newRow("post-paid") << false;
        QTest::newRow("pre-paid") << true;
    }
    void unwrittenSessionLineKeepsTheStationInUse()
    {
        QFETCH(bool, prePaid);
        Options o;
        o.members = true;
        Hall h(o);
        QVERIFY(h.window->Initialise());
        h.console.root().OV_RegSettings()->OVRegItem()->setAutorecoveryMin(1);
        auto *pane = h.window->ucPatronAccnt1();
        // Member 1 starts with a balance of 40, as the later checks show.
        pane->FetchMember(QStringLiteral("1"));
        QCOMPARE(pane->MemberID(), QStringLiteral("1"));
        h.console.root().setTotal(QStringLiteral("5"));
        if (prePaid) {
            prePaidRunning(h);
            button(h, 0, "cmdAction")->click();
        } else {
            postPaidStart(h, 1);
            h.window->ovaScreen()->StopTime();
        }
        h.station(1).setMemberID(QStringLiteral("1"));
        // The daily log can no longer be written.
        const QString mainFile = h.console.mainFile(h.console.root().StartUpLogFileName());
        // A folder with the log file's name makes every write to that log fail.
        QFile::remove(mainFile);
        QVERIFY(QDir().mkpath(mainFile));
        h.console.env.processes.calls.clear();
        h.console.env.messageBox.calls.clear();

        if (prePaid)
            h.sessions().ovaB4Screen_SaveClick(0, 2.5, 2.5, 0, QString());
        else
            h.sessions().ovaScreen_SaveClick(2.5, 2.5, 0, QString());

        // After the failed save, the station stays in use, the total stays 5, only the before-hook
        // hook7 has run, and member 1's balance is still 40.
        QVERIFY(h.station(1).InUse());
        QCOMPARE(h.console.root().Total(), QStringLiteral("5"));
        QCOMPARE(h.window->statusPanelText(2), QStringLiteral("Total:£5"));
        QCOMPARE(h.window->statusPanelText(3), QStringLiteral("PC in Use: 1"));
        QCOMPARE(h.hooksRun(), QStringList { "hook7" });
        QCOMPARE(testsupport::dbpeek::rows(
                     h.membersPath, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID='1'"), {}),
            QList<QStringList> { { "40" } });
        const auto &box = h.console.env.messageBox.calls.constLast();
        QCOMPARE(h.console.env.messageBox.calls.size(), 1);
        QCOMPARE(box.text,
            QStringLiteral("The session could not be written to the log file.\r\n") + QDir::toNativeSeparators(mainFile)
                + QStringLiteral(" cannot be written: a folder stands in its place.\r\nPC 1 stays in use."));
        QCOMPARE(box.style, platform::vb::Exclamation);

        // Once the log can be written again, the panel saves the same session a second time.
        QVERIFY(QDir(mainFile).removeRecursively());
        // What a start after a crash here finds: the station in use, and no line to complete.
        const QStringList recovery
            = platform::RecordReader::readAll(ovpro::clsOneWindow::ARFilePath(), platform::RecordReader::Mode::Line);
        // The recovery file holds exactly one record for station 1, the lines that start "1@".
        QCOMPARE(recovery.filter(QRegularExpression(QStringLiteral("^1@"))).size(), 1);
        // With no line noted, settling writes nothing, so the main log file is not even created.
        ovpro::clsOneWindow::SettleNotedLine(h.console.root());
        QVERIFY(!QFile::exists(mainFile));
        h.console.env.processes.calls.clear();
        if (prePaid) {
            QVERIFY(h.window->ovaB4Screen(0)->InUse());
            button(h, 0, "cmbSave")->click();
        } else {
            QVERIFY(h.window->ovaScreen()->InUse());
            h.sessions().ovaScreen_SaveClick(2.5, 2.5, 0, QString());
        }
        QVERIFY(!h.station(1).InUse());
        QCOMPARE(h.hooksRun(), (QStringList { "hook7", "hook8" }));
        // The second save books the session once: the station is freed, hooks 7 and 8 have run,
        // and the single "PC 1," line ends with member 1.
        QVERIFY(h.mainLog().constLast().endsWith(QLatin1String(",1\"")));
        QCOMPARE(h.mainLog().filter(QStringLiteral("\"PC 1,")).size(), 1);
        // The post-paid Save books the amount given; the pre-paid panel prices its own session.
        if (!prePaid)
            QCOMPARE(testsupport::dbpeek::rows(
                         h.membersPath, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID='1'"), {}),
                QList<QStringList> { { "37.5" } });
    }

    // Saving a member's session books the minutes, then debits the amount paid with the
    // panel's caption as the details; without a member, or with the pane hidden, nothing is
    // booked and the session line ends in ",".
    void memberCharges_data()
    {
        QTest::addColumn<bool>("prePaid");
        QTest::addColumn<QString>("memberID");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("balance");
        QTest::newRow("post-paid with a member")
            << false << "1" << QStringList { "minutes 30", "balance -2.5 40" } << "37.5";
        QTest::newRow("pre-paid with a member")
            << true << "1" << QStringList { "minutes 30", "balance -2.5 40" } << "37.5";
        QTest::newRow("no member") << false << "" << QStringList {} << "40";
    }
    void memberCharges()
    {
        QFETCH(bool, prePaid);
        QFETCH(QString, memberID);
        QFETCH(QStringList, calls);
        QFETCH(QString, balance);
        Options o;
        o.members = true;
        Hall h(o);
        QVERIFY(h.window->Initialise());
        auto *pane = h.window->ucPatronAccnt1();
        QVERIFY(pane->isVisibleTo(h.window.get()));
        pane->FetchMember(QStringLiteral("1"));
        QStringList seen;
        // A direct connection runs the handlers inside the pane's calls, so the order in which
        // they are recorded is the order of booking.
        connect(
            pane, &patronaccnt::ucPatronAccnt::BeforeMinutesChanged, this,
            [&](int32_t minutes, bool &) { seen << QStringLiteral("minutes %1").arg(minutes); }, Qt::DirectConnection);
        connect(
            pane, &patronaccnt::ucPatronAccnt::BeforeBallanceChanged, this,
            [&](vbrt::Currency amount, vbrt::Currency current, bool &) {
                seen << QStringLiteral("balance ") + vbrt::CStr(amount) + QLatin1Char(' ') + vbrt::CStr(current);
            },
            Qt::DirectConnection);
        QString caption;
        if (prePaid) {
            prePaidRunning(h);
            // 30 minutes pass and the timer ticks before End, so the pre-paid session books 30
            // minutes.
            h.console.env.clock.advanceSeconds(30 * 60);
            h.window->ovaB4Screen(0)->tmrB4Timer_Timer();
            button(h, 0, "cmdAction")->click();
            h.station(1).setMemberID(memberID);
            h.sessions().ovaB4Screen_SaveClick(0, 2.5, 2.5, 0, QString());
        } else {
            postPaidStart(h, 1);
            h.window->ovaScreen()->StopTime();
            // The post-paid session is given the same 30 minutes through its total time.
            h.window->ovaScreen()->setOW_TotalTime(QStringLiteral("0:30"));
            h.station(1).setMemberID(memberID);
            h.sessions().ovaScreen_SaveClick(2.5, 2.5, 0, QString());
        }
        // Minutes come first, then the balance change: -2.5 against the current 40, leaving 37.5.
        QCOMPARE(seen, calls);
        QCOMPARE(testsupport::dbpeek::rows(
                     h.membersPath, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID='1'"), {}),
            QList<QStringList> { { balance } });
        if (!calls.isEmpty()) {
            // The newest transaction's comment is the panel caption, "PC 1".
            QCOMPARE(testsupport::dbpeek::rows(h.membersPath,
                         QStringLiteral("SELECT Comments FROM Transactions ORDER BY Transact_ID DESC LIMIT 1"), {}),
                QList<QStringList> { { "PC 1" } });
        }
        // The session line's last field is the member ID, so without a member it ends in a comma
        // and a closing quote.
        QVERIFY(h.mainLog().constLast().endsWith(QLatin1Char(',') + memberID + QLatin1Char('"')));
    }

    // The guard commands follow the guard setting; the pop-up ping also needs the guard files.
    void guardCommandsFollowTheGuardSetting_data()
    {
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<bool>("useWEF");
        QTest::addColumn<bool>("commands");
        QTest::addColumn<bool>("popUpPing");
        QTest::newRow("guard with guard files") << true << true << true << true;
        QTest::newRow("guard without guard files") << true << false << true << false;
        QTest::newRow("no guard") << false << true << false << false;
    }
    void guardCommandsFollowTheGuardSetting()
    {
        QFETCH(bool, useWarden);
        QFETCH(bool, useWEF);
        QFETCH(bool, commands);
        QFETCH(bool, popUpPing);
        Options o;
        o.useWarden = useWarden;
        Hall h(o);
        h.console.root().OV_RegSettings()->OVRegItem()->setUseWEF(useWEF);
        QVERIFY(h.window->Initialise());
        // The option flags taken again, as after the options dialog (at start the selection of
        // station 1 sets the pop-up items after them, by that station).
        QVERIFY(h.window->mSet_OptionFlags());
        const auto &w = *h.window->menus();
        // Each guard command must be enabled exactly when the guard is in use. The failing command
        // is named in the message.
        for (QAction *command : { w.mnuPopUpRestart, w.mnuPopUpShutdown, w.mnuWardenConfig,
                 w.tbrOV_Main_Button(QStringLiteral("WardenConfig")), w.mnuActionRestart, w.mnuActionShutdown,
                 w.mnuActionLockSelected, w.mnuActionUnLockSelected, w.mnuActionResetAll, w.mnuActionPingAll })
            QVERIFY2(command->isEnabled() == commands, qPrintable(command->objectName()));
        // The pop-up ping is enabled only with both the guard and the guard files.
        QCOMPARE(w.mnuPopUpPing->isEnabled(), popUpPing);
    }

    void dontPrintBillsBox_data()
    {
        QTest::addColumn<bool>("usePrint");
        QTest::addColumn<bool>("hide");
        QTest::newRow("printing, box shown") << true << false;
        QTest::newRow("not printing, box hidden") << false << true;
    }
    void dontPrintBillsBox()
    {
        QFETCH(bool, usePrint);
        QFETCH(bool, hide);
        Hall h;
        const auto settings = h.console.root().OV_RegSettings()->OVRegItem();
        settings->setUsePrint(usePrint);
        settings->setHideDontPrintReciept(hide);
        QVERIFY(h.window->Initialise());
        auto *box = h.window->chkDontPrintBills();
        // The box is checked when receipts are not printed. Its visibility follows the hide
        // option. A click flips both UsePrint and the box.
        QCOMPARE(box->isChecked(), !usePrint);
        QCOMPARE(box->isVisibleTo(h.window.get()), !hide);
        QCOMPARE(box->text(), QStringLiteral("Don't print receipts"));
        box->click();
        QCOMPARE(settings->UsePrint(), usePrint ? false : true);
        QCOMPARE(box->isChecked(), usePrint);
    }

    void guardMessageNamesItsStation_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("pcNo");
        QTest::newRow("number given") << 3 << 1 << "1";
        QTest::newRow("none given: the selected row") << 3 << 0 << "3";
    }
    void guardMessageNamesItsStation()
    {
        QFETCH(int, selected);
        QFETCH(int, number);
        QFETCH(QString, pcNo);
        Hall h;
        QVERIFY(h.window->Initialise());
        selectRow(h, selected);
        const QString line
            = h.stations().mBuildWardenMsgText(guardlink::wmDeactive, 15, QString(), 60, static_cast<int16_t>(number));
        QCOMPARE(line, pcNo + QStringLiteral("|2|15|-|-|60|-|") + h.tail());
        QCOMPARE(h.stations().WardenMsg().PCNo(), pcNo);
    }

    void stationLookUp_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("reported");
        QTest::newRow("station 2") << 2 << true << 0;
        QTest::newRow("0: no station, no report") << 0 << false << 0;
        QTest::newRow("beyond the hall: reported") << 9 << false << 1;
    }
    void stationLookUp()
    {
        QFETCH(int, number);
        QFETCH(bool, found);
        QFETCH(int, reported);
        Hall h;
        QVERIFY(h.window->Initialise());
        // Station 0 gives null silently. Station 9, beyond the four stations, gives null and one
        // report from mobjGetOWMember.
        const auto member = h.stations().mobjGetOWMember(static_cast<int16_t>(number));
        QCOMPARE(member != nullptr, found);
        if (found)
            QCOMPARE(member->PCIndex(), number);
        QCOMPARE(reports(h.console.env).size(), reported);
        if (reported)
            QCOMPARE(reports(h.console.env).constFirst(), QStringLiteral("00/frmOV_OneWin:mobjGetOWMember"));
    }

    // The keys that move the selection up stop at the first station: it stays selected with its
    // panel, and nothing is reported; Down still moves on.
    void keysUpStopAtTheFirstStation_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Up") << int(Qt::Key_Up) << int(Qt::NoModifier);
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << int(Qt::ControlModifier);
    }
    void keysUpStopAtTheFirstStation()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Hall h;
        QVERIFY(h.window->Initialise());
        // The window is shown and the grid focused so that the key clicks reach it.
        h.window->show();
        platform::FlexGrid *grid = h.window->fgSystems();
        grid->setFocus();
        QCOMPARE(h.stations().mnSelectedStation(), 1);

        // Row 0 is the header. Moving up must stop at station 1, with no box shown.
        QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(h.stations().mnSelectedStation(), 1);
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(h.window->ovaScreen()->Caption(), QStringLiteral("PC 1"));
        QVERIFY(h.console.env.messageBox.calls.isEmpty());
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(h.stations().mnSelectedStation(), 2);
        QCOMPARE(h.window->ovaScreen()->Caption(), QStringLiteral("PC 2"));
        QVERIFY(h.console.env.messageBox.calls.isEmpty());
    }

    // The header row names the columns; it is no station. A click on it leaves the station that
    // was selected selected, with its panel, says nothing, and the next click on a station row
    // selects that one as usual.
    void aClickOnTheHeaderRowSelectsNothing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("button");
        QTest::newRow("left click on \"Name\"") << int(ovpro::onewincols::ColName) << int(Qt::LeftButton);
        QTest::newRow("left click on \"Time\"") << int(ovpro::onewincols::ColTime) << int(Qt::LeftButton);
        QTest::newRow("right click on \"Name\"") << int(ovpro::onewincols::ColName) << int(Qt::RightButton);
    }
    void aClickOnTheHeaderRowSelectsNothing()
    {
        QFETCH(int, column);
        QFETCH(int, button);
        Hall h;
        QVERIFY(h.window->Initialise());
        h.window->show();
        // Waiting for the window to be exposed makes visualRect return real positions for the
        // clicks.
        QVERIFY(QTest::qWaitForWindowExposed(h.window.get()));
        platform::FlexGrid *grid = h.window->fgSystems();
        const auto cell
            = [grid](int row, int col) { return grid->visualRect(grid->model()->index(row, col)).center(); };
        // A first click on row 2's Name cell selects station 2.
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(2, ovpro::onewincols::ColName));
        QCOMPARE(h.stations().mnSelectedStation(), 2);
        // The header cell's model data equals the grid's row-0 text, so the click below lands on
        // the column name.
        QCOMPARE(grid->model()->index(0, column).data().toString(), grid->grid().TextMatrix(0, column));

        QTest::mouseClick(grid->viewport(), Qt::MouseButton(button), {}, cell(0, column));
        // Waiting zero milliseconds lets events queued by the click run before the checks.
        QTest::qWait(0);

        QCOMPARE(reports(h.console.env).join(QLatin1String(" | ")), QString());
        QVERIFY(h.console.env.messageBox.calls.isEmpty());
        QCOMPARE(h.stations().mnSelectedStation(), 2);
        QCOMPARE(grid->currentIndex().row(), 2);
        QCOMPARE(h.window->ovaScreen()->Caption(), QStringLiteral("PC 2"));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell(3, ovpro::onewincols::ColName));
        QCOMPARE(h.stations().mnSelectedStation(), 3);
        QCOMPARE(h.window->ovaScreen()->Caption(), QStringLiteral("PC 3"));
        QVERIFY(h.console.env.messageBox.calls.isEmpty());
    }

    void transferFollowsTheRunningSession_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("time left, in use") << "0"
                                           << "30" << true << true;
        QTest::newRow("0 and 00, in use") << "0"
                                          << "00" << true << false;
        QTest::newRow("time left, free") << "1"
                                         << "00" << false << false;
    }
    void transferFollowsTheRunningSession()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, inUse);
        QFETCH(bool, enabled);
        Hall h;
        QVERIFY(h.window->Initialise());
        if (inUse)
            prePaidRunning(h);
        auto *element = shown(h, 0);
        Hall::consoletest_child<QLineEdit>(element, "txt1stValue")->setText(first);
        Hall::consoletest_child<QLineEdit>(element, "txt2ndValue")->setText(second);
        // Element 0's boxes are set and then evaluated. The result matches the pre-paid transfer
        // rule rows.
        h.stations().mSetTransferState(0);
        QCOMPARE(h.window->cboTransfer().isEnabled(), enabled);
    }

    // Twelve stations: some free, two post-paid in use (one ready to pay), a pre-paid one
    // counting down, one restarting.
    void screenshot()
    {
        Options o;
        o.stations = 12;
        o.useBookmark = true;
        o.members = true;
        // Stations 11 and 12 have no address, so only stations 1 to 10 answer the ping.
        o.noAddress = { 11, 12 };
        Hall h(o);
        h.console.root().OV_RegSettings()->OVRegItem()->setFormWidth(13500);
        h.console.root().OV_RegSettings()->OVRegItem()->setFormHeight(9000);
        h.listen();
        QVERIFY(h.window->Initialise());
        auto &w = *h.window;
        w.show();
        // Every guard answers the start-up's ping: its PC is locked.
        for (int n = 1; n <= 10; ++n)
            QVERIFY(answerPing(h, n, guardlink::wmActive));
        postPaidStart(h, 2);
        postPaidStart(h, 5);
        // Station 5 reports status 1 and its picture is refreshed, giving the ready-to-pay look
        // with its row time set.
        h.station(5).setWardenStatus(1);
        h.stations().mSetSystemIcon(h.station(5));
        h.stations().mSetRowTime(5, QStringLiteral("01:10"));
        // Station 7 reports status 3, the restarting picture.
        h.station(7).setWardenStatus(3);
        h.stations().mSetSystemIcon(h.station(7));
        selectRow(h, 1);
        prePaidRunning(h);
        // Five minutes of the 90-minute session pass, leaving 85 minutes, shown as 01:25 in row 1.
        h.console.env.clock.advanceSeconds(5 * 60);
        w.ovaB4Screen(0)->tmrB4Timer_Timer();
        w.ovaB4Screen(0)->raise();
        w.ovaB4Screen(0)->show();
        w.ucSwitch()->dispSet(platform::switchdisp::IsPostPaid, false);
        h.stations().mSetStatusBar(1, QString());
        // Stations 1, 2 and 5 are in use.
        QCOMPARE(w.statusPanelText(3), QStringLiteral("PC in Use: 3"));
        QCOMPARE(w.fgSystems()->grid().TextMatrix(1, 4), QStringLiteral("01:25"));
        QCoreApplication::processEvents();
        // The grab must save as a PNG, or the test fails.
        QVERIFY(w.grab().save(QStringLiteral("/tmp/onewin_main.png")));
    }
};

// This test main provides a GUI application, which the widgets and window grabs need. The moc
// include is needed for the Q_OBJECT class declared in this file.
ORVANE_TEST_MAIN(TestFrmOV_OneWin)
#include "tst_frmOV_OneWin.moc"
