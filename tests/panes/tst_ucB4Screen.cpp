/*
 * Tests the ucB4Screen PC panel, as the operator and the host use it. They check what each state
 * shows, which signals it raises, and what it saves, logs and restores. Panel builds a panel on a
 * three-plan engine with three goods and shows it. Its direct connections record every signal into
 * Events in order, and its helpers pick a category, fill the two entry boxes and press buttons.
 * Time passes only on the TestEnvironment clock: tickAfter moves the clock and then calls the
 * countdown slot directly, so each tick sees an exact elapsed time. driveTo chains those steps
 * through the seven states that stateTable and screenshots start from.
 */
#include "PanesFixture.h"

#include "common/ovComFuncs.h"
#include "panes/discount/frmDiscount.h"
#include "panes/ovan21/AlarmWave.h"
#include "panes/ovan21/SessionText.h"
#include "panes/ovan21/ucB4Screen.h"
#include "platform/widgets/VbGraphics.h"
#include "platform/widgets/WidgetServices.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace panestest;
using ovan21::ucB4Screen;
using platform::OleColor;

namespace {

// The entry boxes' background while a session counts down. Tests compare it through colour(), in
// stateTable and after a running state is restored.
const OleColor kRunning = platform::RGB(0, 192, 192);
// The entry boxes' background once a session has been stopped or has run out.
const OleColor kEnded = platform::RGB(255, 128, 128);
// The state string of a panel that was never started: sixteen tilde-separated fields.
// neverStartedStateString checks it, and restoreRaisesDontRunWarden edits it.
const QString kNeverStarted = QStringLiteral("~True~0~00~0~0~~~~~~~0~False~Start~");

// What the host sees of the panel's events, in order.
struct Events
{
    // One text line per signal, appended as the signal is raised, such as "Start 90", "Minute 89"
    // or "End". Tests compare whole runs of it or only its last line.
    QStringList log;
    // Optional hook run inside StartCick with the time text by reference. Whatever it writes there
    // is the limit the panel then counts. startTakesTheLimitAsTheHostLeftIt writes "5".
    std::function<void(QString &)> onStart;
    // The total, user and goods amounts of the last SaveClick, in that order, for example { 13.95,
    // 3.0, 12.5 }.
    QList<double> save;
    // The detailed goods text of the last SaveClick, for example "2.5,,10" for cola, no crisps and
    // coffee.
    QString savedGoods;
};

// A panel as the console places it: the engine with the "Day" and "Night" plans, the
// categories listed, three goods and the caption "PC 3".
struct Panel
{
    // The last number of each goods entry is a quantity already held. aNewSessionStartsWithNoGoods
    // passes 1 and 2 and reads them back from the pane as "2.5,10".
    explicit Panel(std::vector<Goods> lines = { { 1, QStringLiteral("Cola"), 2.5, 0 },
                       { 2, QStringLiteral("Crisps"), 1.0, 0 }, { 3, QStringLiteral("Coffee"), 5.0, 0 } })
        : items(goods(lines))
    {
        // The Night plan is the Day plan's text with its name swapped, so the two categories price
        // alike. The third plan is the one moneyBelowTheMinimumBuysTheMinimum lists as "Link".
        calc = engine(
            { kDayPlan, QString(kDayPlan).replace(QStringLiteral("Day,"), QStringLiteral("Night,")), kLinkPlan });
        // Engine, category captions, goods and caption are all handed over before show(). The
        // panel keeps them without its controls, as panelShownBehindBuildsItsControlsInFront shows
        // for the caption.
        panel.setOVCalc(calc);
        panel.setAssignUsersCaptions({ QStringLiteral("Day"), QStringLiteral("Night") });
        panel.setGoodsCollection(items);
        panel.setCaption(QStringLiteral("PC 3"));
        // The operator works on a panel on screen: it builds its controls when first shown.
        panel.show();
        auto *p = &panel;
        // Every connection is direct, so the log line is appended inside the emit itself. A test
        // can read the log on the line right after the click that raised the signal.
        QObject::connect(
            p, &ucB4Screen::EndClick, p, [this] { events.log << QStringLiteral("End"); }, Qt::DirectConnection);
        // The time text arrives by reference. The handler logs it as the panel sent it, then lets
        // onStart rewrite it, so the log keeps the panel's own value.
        QObject::connect(
            p, &ucB4Screen::StartCick, p,
            [this](QString &sTime) {
                events.log << QStringLiteral("Start ") + sTime;
                if (events.onStart)
                    events.onStart(sTime);
            },
            Qt::DirectConnection);
        // Save overwrites the recorded amounts and goods text each time. Only the last save can be
        // checked.
        QObject::connect(
            p, &ucB4Screen::SaveClick, p,
            [this](double total, double user, double goodsTotal, const QString &detailed) {
                events.log << QStringLiteral("Save");
                events.save = { total, user, goodsTotal };
                events.savedGoods = detailed;
            },
            Qt::DirectConnection);
        QObject::connect(
            p, &ucB4Screen::ClearClick, p, [this] { events.log << QStringLiteral("Clear"); }, Qt::DirectConnection);
        // AddTime carries the minutes left and the total bought. With 50 minutes left of 60,
        // adding 30 logs "AddTime 80 90".
        QObject::connect(
            p, &ucB4Screen::AddTimeCick, p,
            [this](qint32 left, qint32 total) { events.log << QStringLiteral("AddTime %1 %2").arg(left).arg(total); },
            Qt::DirectConnection);
        // Raised at each tick with the minutes left, for example "Minute 89" one second into 1:30.
        QObject::connect(
            p, &ucB4Screen::MinuteElapsed, p,
            [this](qint32 left) { events.log << QStringLiteral("Minute %1").arg(left); }, Qt::DirectConnection);
        // qOverload picks the three-argument DontRunWarden signal: the box value, the minutes and
        // the limit. Ticking the box with 1:15 entered logs "DontRun 1 75 0".
        QObject::connect(
            p, qOverload<qint32, qint32, qint32>(&ucB4Screen::DontRunWarden), p,
            [this](qint32 value, qint32 left, qint32 limit) {
                events.log << QStringLiteral("DontRun %1 %2 %3").arg(value).arg(left).arg(limit);
            },
            Qt::DirectConnection);
    }

    // Looks a control up by its object name under the panel. The controls exist only once the
    // panel has built them on being shown in front.
    template <typename T> T *get(const char *name) { return child<T>(&panel, name); }
    // Reads the generic "text" property, so the same call serves labels, line edits and buttons.
    QString text(const char *name)
    {
        return panel.findChild<QWidget *>(QLatin1String(name))->property("text").toString();
    }

    // findText gives -1 for a category the list lacks, and that index clears the selection.
    void choose(const QString &category)
    {
        auto *list = get<QComboBox>("cboUser");
        const int index = list->findText(category);
        list->setCurrentIndex(index);
        // Qt raises activated only for a user's choice, not for setCurrentIndex, so it is emitted
        // here as the operator's pick would raise it.
        emit list->activated(index);
    }
    // Switches to Time first, so the two boxes mean hours and minutes. The text is set directly,
    // with no key events and no focus changes.
    void enterTime(const QString &hours, const QString &minutes)
    {
        get<QRadioButton>("optTime")->click();
        get<QLineEdit>("txt1stValue")->setText(hours);
        get<QLineEdit>("txt2ndValue")->setText(minutes);
    }
    // The Money counterpart: whole units in the first box, hundredths in the second, set without
    // typing.
    void enterMoney(const QString &units, const QString &hundredths)
    {
        get<QRadioButton>("optMoney")->click();
        get<QLineEdit>("txt1stValue")->setText(units);
        get<QLineEdit>("txt2ndValue")->setText(hundredths);
    }
    void click(const char *button) { get<QPushButton>(button)->click(); }
    // Rows count from 1 as the tests use them: with the default goods, 1 is Cola and 3 is Coffee.
    void sell(int row, const QString &quantity) { sellGoods(*panel.goodsPane(), row, quantity); }
    // The operator picks the category and Money, types over the two boxes and presses Ready.
    bool readyWithMoney(const QString &category, const QString &units, const QString &hundredths)
    {
        // Focus and key events reach only a widget in the active window, so the panel is activated
        // first. If it cannot be, the helper returns false and lets the test fail at its QVERIFY.
        QApplication::setActiveWindow(&panel);
        if (!QTest::qWaitForWindowActive(&panel))
            return false;
        choose(category);
        // A real mouse click, so the radio button runs its own handlers as it would for the
        // operator.
        QTest::mouseClick(get<QRadioButton>("optMoney"), Qt::LeftButton);
        // Each box is focused and typed over in turn: first units, then hundredths.
        for (const auto &[name, typed] : { std::pair("txt1stValue", units), std::pair("txt2ndValue", hundredths) }) {
            auto *box = get<QLineEdit>(name);
            box->setFocus(Qt::MouseFocusReason);
            if (!QTest::qWaitFor([box] { return QApplication::focusWidget() == box; }))
                return false;
            // Ctrl+A selects what the box holds, so the typing replaces it. For an empty answer,
            // Delete clears the selection, since typing nothing would leave the old text there.
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            if (typed.isEmpty())
                QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, typed);
            // A character the box refused shows up as a difference here, and the helper reports
            // false.
            if (box->text() != typed)
                return false;
        }
        // Ready is clicked whatever was typed. Pricing or a refusal box follows from that click.
        QTest::mouseClick(get<QPushButton>("cmdReady"), Qt::LeftButton);
        return true;
    }
    // Chooses "Day", buys the time and starts it.
    void startFor(const QString &hours, const QString &minutes)
    {
        choose(QStringLiteral("Day"));
        enterTime(hours, minutes);
        click("cmdReady");
        click("cmdAction");
    }
    // The countdown's tick after the given seconds.
    void tickAfter(testsupport::TestEnvironment &env, qint64 seconds)
    {
        // The clock moves before the slot runs, so the tick sees exactly the added seconds and no
        // real timer is waited on.
        env.clock.advanceSeconds(seconds);
        panel.tmrB4Timer_Timer();
    }
    // Both entry boxes joined by a colon. Idle shows "0:00" and priced shows "1:00", while a
    // running panel pads to "00:59", as stateTable records.
    QString boxes() { return text("txt1stValue") + QLatin1Char(':') + text("txt2ndValue"); }
    // The Base palette role is the line edit's background, which the panel colours by state.
    QColor boxColour() { return get<QLineEdit>("txt1stValue")->palette().color(QPalette::Base); }

    std::shared_ptr<ovcalc::clsCalcMain> calc;
    ovpos::POSItemsPtr items;
    // Declared after calc and items, so it is built after them and destroyed before them.
    ucB4Screen panel;
    Events events;
};

// Answers the discount dialog, once Save shows it, with a percentage.
void answerDiscountWith(Panel &p, const QString &percent)
{
    // singleShot(0) runs once an event loop turns, and the first one to turn is the discount
    // dialog's modal loop that Save opens. The answer must therefore be queued before Save is
    // clicked.
    QTimer::singleShot(0, &p.panel, [&p, percent] {
        panes::frmDiscount *dialog = p.panel.discountDialog();
        // The dialog has to be the active window and its box focused before key clicks reach it.
        // QTRY_COMPARE waits for the focus to arrive.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *box = child<QLineEdit>(dialog, "txtDiscount");
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        // Selects the box's current text, so the typed percentage replaces it.
        box->selectAll();
        QTest::keyClicks(box, percent);
        // Focus leaves the percentage box as a Tab would, and the pending events are run. The
        // dialog thus deals with the typed percentage before OK is clicked.
        child<QLineEdit>(dialog, "txtDiscAmt")->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        child<QPushButton>(dialog, "cmdOK")->click();
    });
}

// Turns a platform colour into the QColor that palettes report, so it can be compared with
// boxColour().
QColor colour(OleColor c)
{
    return platform::toQColor(c);
}

// Drives a fresh panel into one of its seven states; sold: Cola once and coffee twice are sold
// once the category is chosen.
void driveTo(Panel &p, testsupport::TestEnvironment &env, const QString &state, bool sold = false)
{
    // Each state is the one before it plus one step: Idle, Chosen, Priced, Running, Run out or
    // Stopped, then Saved. The helper returns as soon as the named state is reached, and any other
    // name runs through Save.
    if (state == QLatin1String("Idle"))
        return;
    // Choosing the category starts the session. Goods are sold only after it, since a new session
    // begins with none.
    p.choose(QStringLiteral("Day"));
    if (sold) {
        p.sell(1, QStringLiteral("1"));
        p.sell(3, QStringLiteral("2"));
    }
    if (state == QLatin1String("Chosen"))
        return;
    // One hour bought on the Day plan, priced by Ready.
    p.enterTime(QStringLiteral("1"), QStringLiteral("00"));
    p.click("cmdReady");
    if (state == QLatin1String("Priced"))
        return;
    p.click("cmdAction");
    // One second on, the first tick already counts a minute spent: 00:59 is shown.
    p.tickAfter(env, 1);
    if (state == QLatin1String("Running"))
        return;
    if (state == QLatin1String("Run out")) {
        // 3600 more seconds use the hour up, so this tick runs the session out.
        p.tickAfter(env, 3600);
        return;
    }
    // The action button now reads End, and clicking it stops the session.
    p.click("cmdAction");
    if (state == QLatin1String("Stopped"))
        return;
    // Saving from Stopped pays and books the session.
    p.click("cmbSave");
}

} // namespace

// Each private slot is a test. A slot ending in _data supplies rows, and QTest runs its partner
// once for each row.
class tst_ucB4Screen : public QObject
{
    Q_OBJECT

private slots:
    void stateTable_data();
    void stateTable();
    void panelShownBehindBuildsItsControlsInFront_data();
    void panelShownBehindBuildsItsControlsInFront();
    void timeModeThroughTheEngine();
    void moneyBelowTheMinimumBuysTheMinimum();
    void moneyBoxesTakeDigitsOnly_data();
    void moneyBoxesTakeDigitsOnly();
    void anAmountThePlanLeavesIsShownAsTyped_data();
    void anAmountThePlanLeavesIsShownAsTyped();
    void signFromThePropertyBag();
    void hostStartAndStopTimeRunTheActionButton();
    void startTakesTheLimitAsTheHostLeftIt();
    void chargeFollowsTheMinutesShown_data();
    void chargeFollowsTheMinutesShown();
    void skippedTicksNeverLengthenTheSession();
    void runOutAtZero();
    void alarm_data();
    void alarm();
    void alarmFileTheDiskCannotHoldIsNotLeftCut();
    void endThenStartResumes();
    void addTime_data();
    void addTime();
    void addTimeBeforeTheFirstTickDoesNothing();
    void theCountdownRunsWhileItsAddTimeBoxIsOpen_data();
    void theCountdownRunsWhileItsAddTimeBoxIsOpen();
    void saveWithTenPercentDiscount();
    void aNewSessionStartsWithNoGoods_data();
    void aNewSessionStartsWithNoGoods();
    void dontRunWardenDisabledUnticks();
    void captionNamesTheSession_data();
    void captionNamesTheSession();
    void sessionTextWorkedExample_data();
    void sessionTextWorkedExample();
    void neverStartedStateString();
    void runningStateRoundTripsWithinTheMinute();
    void restoreCountsFromTheStartTime_data();
    void restoreCountsFromTheStartTime();
    void shortStateStringFails();
    void numbersOutOfRangeAreRefusedOnce_data();
    void numbersOutOfRangeAreRefusedOnce();
    void restoreRaisesDontRunWarden();
    void unknownCategoryRestoresTextsOnly();
    void restoreSurvivesMangledStrings();
    void screenshots();
};

// One row per state. The row tag is the state name that stateTable passes to driveTo, so tags must
// match driveTo's names.
void tst_ucB4Screen::stateTable_data()
{
    QTest::addColumn<bool>("listLocked");
    QTest::addColumn<bool>("boxesEnabled");
    QTest::addColumn<bool>("boxesLocked");
    QTest::addColumn<QString>("boxes");
    QTest::addColumn<uint>("boxColour");
    QTest::addColumn<bool>("modes");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("actionEnabled");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("addTime");
    QTest::addColumn<bool>("goods");
    QTest::addColumn<bool>("inUse");
    using namespace platform::vbcolor;
    // state          list   boxes  locked  texts      colour             modes  ready  action   enabled save  clear
    // addT  goods inUse
    QTest::newRow("Idle") << false << false << false << "0:00" << uint(ButtonFace) << false << false << "Start" << false
                          << false << false << false << false << false;
    // Choosing a category opens the boxes, modes, Ready, Clear and goods. Start stays disabled
    // until Ready has priced the time.
    QTest::newRow("Chosen") << false << true << false << "0:00" << uint(WindowBackground) << true << true << "Start"
                            << false << false << true << false << true << true;
    QTest::newRow("Priced") << false << true << false << "1:00" << uint(WindowBackground) << true << true << "Start"
                            << true << false << true << false << true << true;
    // While running, the list and boxes are locked, Ready and the modes are off, and the action
    // button offers End.
    QTest::newRow("Running") << true << true << true << "00:59" << uint(kRunning) << false << false << "End" << true
                             << false << false << true << true << true;
    QTest::newRow("Stopped") << true << true << true << "00:59" << uint(kEnded) << false << false << "Start" << true
                             << true << false << true << true << true;
    // Run out leaves End on the button but disabled, and Save is offered.
    QTest::newRow("Run out") << true << true << true << "00:00" << uint(kEnded) << false << false << "End" << false
                             << true << false << true << true << true;
    // A saved session is paid and booked: no more time is sold on it.
    QTest::newRow("Saved") << true << true << true << "00:59" << uint(ButtonFace) << false << false << "Start" << false
                           << false << true << false << false << false;
}

void tst_ucB4Screen::stateTable()
{
    QFETCH(bool, listLocked);
    QFETCH(bool, boxesEnabled);
    QFETCH(bool, boxesLocked);
    QFETCH(QString, boxes);
    QFETCH(uint, boxColour);
    QFETCH(bool, modes);
    QFETCH(bool, ready);
    QFETCH(QString, action);
    QFETCH(bool, actionEnabled);
    QFETCH(bool, save);
    QFETCH(bool, clear);
    QFETCH(bool, addTime);
    QFETCH(bool, goods);
    QFETCH(bool, inUse);
    // One sound device, so the Run out row plays the alarm instead of beeping.
    testsupport::TestEnvironment env;
    env.sound.devices = 1;
    Panel p;
    // The data tag names the state to reach.
    driveTo(p, env, QString::fromLatin1(QTest::currentDataTag()));

    QVERIFY(p.get<QGroupBox>("fraPC")->isEnabled());
    QCOMPARE(p.get<QComboBox>("cboUser")->property("Locked").toBool(), listLocked);
    QCOMPARE(p.get<QLineEdit>("txt1stValue")->isEnabled(), boxesEnabled);
    QCOMPARE(p.get<QLineEdit>("txt2ndValue")->isEnabled(), boxesEnabled);
    QCOMPARE(p.get<QLineEdit>("txt1stValue")->isReadOnly(), boxesLocked);
    QCOMPARE(p.get<QLineEdit>("txt2ndValue")->isReadOnly(), boxesLocked);
    QCOMPARE(p.boxes(), boxes);
    QCOMPARE(p.boxColour(), colour(boxColour));
    QCOMPARE(p.get<QRadioButton>("optMoney")->isEnabled(), modes);
    QCOMPARE(p.get<QRadioButton>("optTime")->isEnabled(), modes);
    QCOMPARE(p.get<QPushButton>("cmdReady")->isEnabled(), ready);
    QCOMPARE(p.text("cmdAction"), action);
    QCOMPARE(p.get<QPushButton>("cmdAction")->isEnabled(), actionEnabled);
    QCOMPARE(p.get<QPushButton>("cmbSave")->isEnabled(), save);
    QCOMPARE(p.get<QPushButton>("cmbClear")->isEnabled(), clear);
    QCOMPARE(p.get<QPushButton>("cmdAddTime")->isEnabled(), addTime);
    QCOMPARE(p.panel.goodsPane()->Enabled(), goods);
    QCOMPARE(p.panel.InUse(), inUse);
    // CanStart and CanEnd must agree with the action button's text and enabled state in every row.
    QCOMPARE(p.panel.CanStart(), action == QLatin1String("Start") && actionEnabled);
    QCOMPARE(p.panel.CanEnd(), action == QLatin1String("End") && actionEnabled);
    // Reaching any state must show no message box.
    QVERIFY(env.messageBox.calls.isEmpty());

    // Clear from the states that offer it, and the host's ClearAll from any state, give Idle.
    if (clear)
        p.click("cmbClear");
    else
        p.panel.ClearAll();
    QCOMPARE(p.text("cmdAction"), QStringLiteral("Start"));
    QVERIFY(!p.get<QPushButton>("cmdAction")->isEnabled());
    QVERIFY(!p.get<QLineEdit>("txt1stValue")->isEnabled());
    QCOMPARE(p.boxes(), QStringLiteral("0:00"));
    // Idle has no category chosen: index -1.
    QCOMPARE(p.get<QComboBox>("cboUser")->currentIndex(), -1);
    QVERIFY(!p.panel.InUse());
    QVERIFY(!p.panel.isCountingDown());
    // The Clear event comes only from the button. ClearAll raises nothing in the log.
    QCOMPARE(p.events.log.contains(QStringLiteral("Clear")), clear);
}

// 1:30 is 90 minutes. The engine's charge for 90 minutes of Day from 10:00 is 3.00, and the label
// has to show that same figure.
void tst_ucB4Screen::timeModeThroughTheEngine()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.choose(QStringLiteral("Day"));
    p.enterTime(QStringLiteral("1"), QStringLiteral("30"));
    p.click("cmdReady");
    QCOMPARE(p.text("lblB4Time"), QStringLiteral("01:30"));
    const double price = p.calc->DeriveSpanCharge(QStringLiteral("Day"), QStringLiteral("10:00"), 90);
    QCOMPARE(price, 3.0);
    QCOMPARE(p.text("lblTotalTimeCharge"), QStringLiteral("£3.00"));

    p.click("cmdAction");
    // The start event carries the limit in minutes as text: 90.
    QCOMPARE(p.events.log, QStringList { QStringLiteral("Start 90") });
    QVERIFY(p.panel.isCountingDown());
    p.tickAfter(env, 1);
    // One second in, the minute counts as spent, so 89 are left and the boxes show 01:29.
    QCOMPARE(p.events.log.last(), QStringLiteral("Minute 89"));
    QCOMPARE(p.boxes(), QStringLiteral("01:29"));
    QCOMPARE(p.panel.TimeUsed(), QStringLiteral("00:01"));
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ucB4Screen::moneyBelowTheMinimumBuysTheMinimum()
{
    testsupport::TestEnvironment env;
    Panel p;
    // Only the Link category is listed, so it is the one the list can choose.
    p.panel.setAssignUsersCaptions({ QStringLiteral("Link") });
    p.choose(QStringLiteral("Link"));
    p.enterMoney(QStringLiteral("0"), QStringLiteral("20"));
    QCOMPARE(p.text("lblB4Start"), QStringLiteral("£"));
    QCOMPARE(p.text("lblB4Middle"), QStringLiteral("."));
    p.click("cmdReady");

    // DeriveTimeFromCharge takes the charge by reference and raises 0.20 to the plan's minimum,
    // 0.50. The test computes the minutes the same way the label should.
    double minimum = 0.2;
    int32_t start = 600;
    const int32_t minutes = p.calc->DeriveTimeFromCharge(QStringLiteral("Link"), minimum, start);
    QCOMPARE(minimum, 0.5);
    QVERIFY(minutes > 0);
    QCOMPARE(p.text("lblTotalTimeCharge"), QStringLiteral("£0.50"));
    // FormatMyTime with -1 first gives the text the time label shows for the derived minutes.
    QCOMPARE(p.text("lblB4Time"), common::FormatMyTime(-1, minutes));
    QVERIFY(p.panel.CanStart());
}

void tst_ucB4Screen::moneyBoxesTakeDigitsOnly_data()
{
    // Each row gives what is typed in the two boxes, the single refusal expected (empty when the
    // amount is priced) and the charge to price it at.
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("hundredths");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("charge");
    // Builds the refusal for a box whose text is not all digits. The box's name is part of the
    // message.
    const auto notWhole = [](const QString &box, const QString &typed) {
        return box + QStringLiteral(": \"") + typed + QStringLiteral("\" is not a whole number. Type digits only.");
    };
    const QString units = QStringLiteral("Money, whole units");
    QTest::newRow("a decimal comma is no amount, not 2.00") << "2,50"
                                                            << "00" << notWhole(units, QStringLiteral("2,50")) << 0.0;
    QTest::newRow("an exponent is no amount, not 144.00") << "1e3"
                                                          << "00" << notWhole(units, QStringLiteral("1e3")) << 0.0;
    QTest::newRow("a sign is no amount, not 1.00") << "-1"
                                                   << "00" << notWhole(units, QStringLiteral("-1")) << 0.0;
    QTest::newRow("a decimal point in the units box") << "2.5"
                                                      << "00" << notWhole(units, QStringLiteral("2.5")) << 0.0;
    QTest::newRow("letters") << "two"
                             << "00" << notWhole(units, QStringLiteral("two")) << 0.0;
    QTest::newRow("the hundredths box is named")
        << "2"
        << "5.0" << notWhole(QStringLiteral("Money, hundredths"), QStringLiteral("5.0")) << 0.0;
    QTest::newRow("hundredths above 99 are refused, not 1.50 more")
        << "1"
        << "150" << QStringLiteral("Money, hundredths: \"150\" is more than 99 hundredths. Type 0 to 99.") << 0.0;
    // Each box alone is within range, but the whole amount is past the largest one. It is refused
    // as one amount, naming both parts.
    QTest::newRow("the top units with 99 hundredths leave the range, no Overflow box")
        << "922337203685477"
        << "99"
        << QStringLiteral("Money: \"922337203685477.99\" is beyond the largest amount, 922,337,203,685,477.5807 "
                          "either way.")
        << 0.0;
    QTest::newRow("units beyond the range are refused")
        << "922337203685478"
        << "00"
        << QStringLiteral("Money, whole units: \"922337203685478\" is beyond the largest amount, "
                          "922,337,203,685,477.5807 either way.")
        << 0.0;
    // The largest amount the boxes can hold, one hundredth below the limit the refusals name, is
    // still priced.
    QTest::newRow("the top of the range is priced") << "922337203685477"
                                                    << "58"
                                                    << "" << 922337203685477.58;
    QTest::newRow("99 hundredths are priced") << "1"
                                              << "99"
                                              << "" << 1.99;
    QTest::newRow("digits in both boxes are priced") << "1"
                                                     << "25"
                                                     << "" << 1.25;
    // An emptied hundredths box counts as 0, so 1 and nothing is 1.00.
    QTest::newRow("an emptied hundredths box counts 0") << "1"
                                                        << ""
                                                        << "" << 1.0;
}

// The operator picks Money, types over the two boxes and presses Ready.
void tst_ucB4Screen::moneyBoxesTakeDigitsOnly()
{
    QFETCH(QString, units);
    QFETCH(QString, hundredths);
    QFETCH(QString, refusal);
    QFETCH(double, charge);
    testsupport::TestEnvironment env;
    Panel p;
    // False means the typing never reached the boxes, which is a fault of the test setup rather
    // than the panel.
    QVERIFY(p.readyWithMoney(QStringLiteral("Day"), units, hundredths));

    // A priced amount must agree with the engine's own derivation of time from that charge.
    if (refusal.isEmpty()) {
        QVERIFY(env.messageBox.calls.isEmpty());
        int32_t start = 600;
        const int32_t minutes = p.calc->DeriveTimeFromCharge(QStringLiteral("Day"), charge, start);
        QCOMPARE(p.text("lblTotalTimeCharge"), QStringLiteral("£") + common::FormatMoney(charge));
        QCOMPARE(p.text("lblB4Time"), common::FormatMyTime(-1, minutes));
        QVERIFY(p.panel.CanStart());
        return;
    }
    // Exactly one refusal box, with the panel's title and the exclamation icon.
    QCOMPARE(env.messageBox.calls.size(), 1);
    QCOMPARE(env.messageBox.last().text, refusal);
    QCOMPARE(env.messageBox.last().title, QStringLiteral("PC panel"));
    QCOMPARE(env.messageBox.last().icon(), int(platform::vb::Exclamation));
    // Nothing is priced, so nothing can be started.
    QCOMPARE(p.text("lblTotalTimeCharge"), QString());
    QCOMPARE(p.text("lblB4Time"), QString());
    QVERIFY(!p.panel.CanStart());
    // A real click on the disabled action button must raise nothing and start nothing.
    QTest::mouseClick(p.get<QPushButton>("cmdAction"), Qt::LeftButton);
    QVERIFY(p.events.log.isEmpty());
    QVERIFY(!p.panel.isCountingDown());
}

// A plan whose day costs nothing prices no time and leaves the amount as it was typed: the
// panel shows it to the cent. Through a double it would show 99,999,999,999,999.98 and
// 922,337,203,685,477.60.
void tst_ucB4Screen::anAmountThePlanLeavesIsShownAsTyped_data()
{
    QTest::addColumn<QString>("units");
    QTest::addColumn<QString>("hundredths");
    QTest::addColumn<QString>("shown");
    // Amounts that do not survive a double to the cent must still be shown exactly as typed.
    QTest::newRow("99,999,999,999,999.99") << "99999999999999"
                                           << "99"
                                           << "£99,999,999,999,999.99";
    QTest::newRow("922,337,203,685,477.58, the top of the range") << "922337203685477"
                                                                  << "58"
                                                                  << "£922,337,203,685,477.58";
    QTest::newRow("12.34") << "12"
                           << "34"
                           << "£12.34";
}

void tst_ucB4Screen::anAmountThePlanLeavesIsShownAsTyped()
{
    QFETCH(QString, units);
    QFETCH(QString, hundredths);
    QFETCH(QString, shown);
    testsupport::TestEnvironment env;
    Panel p;
    // Adds a Free plan to the engine, a plan whose day costs nothing, and lists it as the only
    // category.
    p.calc->CreateCalcElement(QStringLiteral("Free,1,0=1I720I0I0I720I0I720@2I1440I0I1I720I0I1440"));
    p.panel.setAssignUsersCaptions({ QStringLiteral("Free") });
    QVERIFY(p.readyWithMoney(QStringLiteral("Free"), units, hundredths));
    QCOMPARE(p.text("lblTotalTimeCharge"), shown);
    // No time is priced, yet Start is offered.
    QCOMPARE(p.text("lblB4Time"), QStringLiteral("00:00"));
    QVERIFY(p.panel.CanStart());
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ucB4Screen::signFromThePropertyBag()
{
    testsupport::TestEnvironment env;
    Panel p;
    QVariantMap bag;
    // Without any property read, the bag holds the default sign, "£".
    p.panel.WriteProperties(bag);
    QCOMPARE(bag.value(QStringLiteral("Sign")).toString(), QStringLiteral("£"));
    // The sign read from the bag is used in the charge labels of the next pricing.
    p.panel.ReadProperties({ { QStringLiteral("Sign"), QStringLiteral("€") } });
    p.choose(QStringLiteral("Day"));
    p.enterTime(QStringLiteral("1"), QStringLiteral("30"));
    p.click("cmdReady");
    QCOMPARE(p.text("lblTotalTimeCharge"), QStringLiteral("€3.00"));
    // An empty bag puts the sign back to "£".
    p.panel.ReadProperties({});
    p.panel.WriteProperties(bag);
    QCOMPARE(bag.value(QStringLiteral("Sign")).toString(), QStringLiteral("£"));
}

void tst_ucB4Screen::hostStartAndStopTimeRunTheActionButton()
{
    testsupport::TestEnvironment env;
    Panel p;
    // Nothing priced yet: the button is disabled, nothing happens, and the call still succeeds.
    QVERIFY(p.panel.Start());
    QVERIFY(p.events.log.isEmpty());
    p.choose(QStringLiteral("Day"));
    p.enterTime(QStringLiteral("0"), QStringLiteral("45"));
    p.click("cmdReady");
    // Once 0:45 is priced, Start presses the action button: "Start 45".
    QVERIFY(p.panel.Start());
    QCOMPARE(p.events.log, QStringList { QStringLiteral("Start 45") });
    // StopTime presses End and stops the countdown.
    QVERIFY(p.panel.StopTime());
    QCOMPARE(p.events.log.last(), QStringLiteral("End"));
    QVERIFY(!p.panel.isCountingDown());
}

void tst_ucB4Screen::chargeFollowsTheMinutesShown_data()
{
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("shown");
    // One second into 1:30 shows 01:29. From 1:00 it shows 00:59, where the hours box changes too.
    QTest::newRow("01:30 bought") << QStringLiteral("1") << QStringLiteral("30") << QStringLiteral("01:29");
    QTest::newRow("01:00 bought, the hours change")
        << QStringLiteral("1") << QStringLiteral("00") << QStringLiteral("00:59");
}

void tst_ucB4Screen::chargeFollowsTheMinutesShown()
{
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, shown);
    testsupport::TestEnvironment env;
    Panel p;
    p.startFor(hours, minutes);
    p.tickAfter(env, 1);
    QCOMPARE(p.boxes(), shown);
    // One minute spent costs the plan's first step, 1.00, at the tick that shows it.
    QCOMPARE(p.panel.TimeUsed(), QStringLiteral("00:01"));
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£1.00"));
}

void tst_ucB4Screen::startTakesTheLimitAsTheHostLeftIt()
{
    testsupport::TestEnvironment env;
    Panel p;
    // The host rewrites the limit "90" to "5" inside the start event, and the countdown follows
    // it: 00:04 after the first tick.
    p.events.onStart = [](QString &sTime) { sTime = QStringLiteral("5"); };
    p.startFor(QStringLiteral("1"), QStringLiteral("30"));
    p.tickAfter(env, 1);
    QCOMPARE(p.boxes(), QStringLiteral("00:04"));
}

void tst_ucB4Screen::skippedTicksNeverLengthenTheSession()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.startFor(QStringLiteral("1"), QStringLiteral("30"));
    p.tickAfter(env, 1);
    // Ten minutes without a single tick (a modal box, a busy machine): the next tick shows the
    // time that is really left.
    p.tickAfter(env, 600);
    // 601 seconds count 11 minutes spent, so 90 − 11 = 79 are left.
    QCOMPARE(p.boxes(), QStringLiteral("01:19"));
    QCOMPARE(p.events.log.last(), QStringLiteral("Minute 79"));
    QCOMPARE(p.panel.TimeUsed(), QStringLiteral("00:11"));
    // A run of late ticks ends the session when its time is up, not later.
    p.tickAfter(env, 79 * 60 + 58);
    QVERIFY(p.panel.isCountingDown());
    // At 5400 seconds the time is up, and this tick ends the session.
    p.tickAfter(env, 1);
    QVERIFY(!p.panel.isCountingDown());
    QCOMPARE(p.events.log.last(), QStringLiteral("End"));
}

void tst_ucB4Screen::runOutAtZero()
{
    testsupport::TestEnvironment env;
    Panel p;
    // Nothing bought, so the first tick runs the session out.
    p.startFor(QStringLiteral("0"), QStringLiteral("00"));
    // Ticking Don't warden before the run-out shows that running out disables the box.
    p.get<QCheckBox>("chkDontWarden")->click();
    p.tickAfter(env, 1);
    QCOMPARE(p.boxes(), QStringLiteral("00:00"));
    QCOMPARE(p.boxColour(), colour(kEnded));
    QVERIFY(p.get<QPushButton>("cmbSave")->isEnabled());
    QVERIFY(!p.get<QPushButton>("cmdAction")->isEnabled());
    QVERIFY(!p.get<QCheckBox>("chkDontWarden")->isEnabled());
    QVERIFY(p.get<QLabel>("lblB4Middle")->isVisibleTo(&p.panel));
    QVERIFY(!p.panel.isCountingDown());
    // Running out raises End exactly once.
    QCOMPARE(p.events.log.count(QStringLiteral("End")), 1);
    QCOMPARE(p.events.log.last(), QStringLiteral("End"));
    // Clearing leaves the box disabled: only the host enables it again.
    p.panel.ClearAll();
    QVERIFY(!p.get<QCheckBox>("chkDontWarden")->isEnabled());
    p.panel.setEnableDontRunWarden(true);
    QVERIFY(p.get<QCheckBox>("chkDontWarden")->isEnabled());
}

void tst_ucB4Screen::alarm_data()
{
    QTest::addColumn<int>("devices");
    QTest::addColumn<int>("plays");
    QTest::addColumn<int>("beeps");
    // With a sound device the alarm is played once. Without one, the panel beeps twice.
    QTest::newRow("a sound device plays the alarm") << 1 << 1 << 0;
    QTest::newRow("no sound device beeps twice") << 0 << 0 << 2;
}

void tst_ucB4Screen::alarm()
{
    QFETCH(int, devices);
    QFETCH(int, plays);
    QFETCH(int, beeps);
    testsupport::TestEnvironment env;
    env.sound.devices = devices;
    Panel p;
    // One minute bought.
    p.startFor(QStringLiteral("0"), QStringLiteral("01"));
    // Half-way through that minute nothing sounds yet.
    p.tickAfter(env, 30);
    QCOMPARE(env.sound.played.size() + env.shell.beeps, 0);
    // At 60 seconds the session runs out and the alarm sounds.
    p.tickAfter(env, 30);
    QCOMPARE(env.sound.played.size(), plays);
    QCOMPARE(env.shell.beeps, beeps);
    if (plays) {
        const QString path = env.sound.played.at(0).path;
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("B4alarm.wav"));
        // The alarm file sits in the environment's DLL folder and is played with noDefault set.
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(env.dllFolder()).absoluteFilePath());
        QVERIFY(env.sound.played.at(0).noDefault);
        // The panel's own tone, a proper wave file.
        QFile wave(path);
        QVERIFY(wave.open(QIODevice::ReadOnly));
        const QByteArray bytes = wave.readAll();
        // A RIFF header, with "WAVEfmt " at bytes 8 to 15, and byte for byte the panel's built-in
        // tone.
        QVERIFY(bytes.startsWith("RIFF"));
        QCOMPARE(bytes.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(bytes, ovan21::AlarmWave());
    }
}

// A full disk at the first start leaves no alarm file at all, never a cut one that every later
// start would take as written: the next start with room writes it whole.
void tst_ucB4Screen::alarmFileTheDiskCannotHoldIsNotLeftCut()
{
    testsupport::TestEnvironment env;
    // Starts as true, so a false can only come from EnsureAlarmWave under the full disk.
    bool written = true;
    {
        // The full disk lasts only while this scope is alive. Afterwards the same folder has room
        // again.
        testsupport::FullDisk full(1000);
        QVERIFY(full.isActive());
        written = ovan21::EnsureAlarmWave();
    }
    QVERIFY(!written);
    QVERIFY(!QFile::exists(ovan21::AlarmWavePath()));

    QVERIFY(ovan21::EnsureAlarmWave());
    QFile wave(ovan21::AlarmWavePath());
    QVERIFY(wave.open(QIODevice::ReadOnly));
    QCOMPARE(wave.readAll(), ovan21::AlarmWave());
}

void tst_ucB4Screen::endThenStartResumes()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.startFor(QStringLiteral("1"), QStringLiteral("30"));
    p.tickAfter(env, 1);
    // 1 + 299 = 300 seconds, five minutes spent: 01:25.
    p.tickAfter(env, 299);
    QCOMPARE(p.boxes(), QStringLiteral("01:25"));
    p.click("cmdAction");
    QCOMPARE(p.events.log.last(), QStringLiteral("End"));
    QVERIFY(!p.panel.isCountingDown());
    QVERIFY(p.panel.CanStart());
    QVERIFY(p.get<QLabel>("lblB4Middle")->isVisibleTo(&p.panel));

    // Two minutes pass while the session is stopped.
    env.clock.advanceMinutes(2);
    p.click("cmdAction");
    // Start resumes from the 85 minutes left. The stopped time is not counted.
    QCOMPARE(p.events.log.last(), QStringLiteral("Start 85"));
    QCOMPARE(p.boxes(), QStringLiteral("01:25"));
    p.tickAfter(env, 1);
    // The next tick counts on from there: 01:24.
    QCOMPARE(p.boxes(), QStringLiteral("01:24"));
}

// The operator's answers to the prompt, in turn ("" is Cancel). Ten minutes into an hour, a
// panel can count 32,767 minutes bought: 32,707 more at most.
void tst_ucB4Screen::addTime_data()
{
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("bought");
    QTest::addColumn<QString>("nextTick");
    // The refusal names the typed text and the range 1 to 32707, which depends on the 60 bought
    // and the 10 spent.
    const auto refused = [](const QString &typed) {
        return QStringLiteral("Add time: \"") + typed
            + QStringLiteral("\" is not a whole number of minutes from 1 to 32707.");
    };
    // 50 left + 30 = 80, and 60 + 30 = 90 bought. One second later, the tick shows 79: 01:19.
    QTest::newRow("30 minutes more") << QStringList { "30" } << QString() << QStringLiteral("AddTime 80 90")
                                     << QStringLiteral("01:30") << QStringLiteral("01:19");
    QTest::newRow("abc is refused and asked again; Cancel then adds nothing")
        << QStringList { "abc", "" } << refused(QStringLiteral("abc")) << QString() << QStringLiteral("01:00")
        << QStringLiteral("00:49");
    QTest::newRow("-5 is refused") << QStringList { "-5", "" } << refused(QStringLiteral("-5")) << QString()
                                   << QStringLiteral("01:00") << QStringLiteral("00:49");
    QTest::newRow("1e3 is refused, then 30 is added")
        << QStringList { "1e3", "30" } << refused(QStringLiteral("1e3")) << QStringLiteral("AddTime 80 90")
        << QStringLiteral("01:30") << QStringLiteral("01:19");
    QTest::newRow("99999999999 is refused, not an Overflow box")
        << QStringList { "99999999999", "" } << refused(QStringLiteral("99999999999")) << QString()
        << QStringLiteral("01:00") << QStringLiteral("00:49");
    QTest::newRow("32708 would buy more than a panel counts")
        << QStringList { "32708", "" } << refused(QStringLiteral("32708")) << QString() << QStringLiteral("01:00")
        << QStringLiteral("00:49");
    // 32707 more makes 32767 minutes bought, shown 546:07. The next tick leaves 32756: 545:56.
    QTest::newRow("32707 buys the most a panel counts")
        << QStringList { "32707" } << QString() << QStringLiteral("AddTime 32757 32767") << QStringLiteral("546:07")
        << QStringLiteral("545:56");
    // 0 and Cancel add nothing: no event, and the next tick shows 00:49.
    QTest::newRow("0 adds nothing") << QStringList { "0" } << QString() << QString() << QStringLiteral("01:00")
                                    << QStringLiteral("00:49");
    QTest::newRow("Cancel adds nothing") << QStringList { "" } << QString() << QString() << QStringLiteral("01:00")
                                         << QStringLiteral("00:49");
}

void tst_ucB4Screen::addTime()
{
    QFETCH(QStringList, answers);
    QFETCH(QString, refusal);
    QFETCH(QString, event);
    QFETCH(QString, bought);
    QFETCH(QString, nextTick);
    testsupport::TestEnvironment env;
    Panel p;
    p.startFor(QStringLiteral("1"), QStringLiteral("00"));
    p.tickAfter(env, 1);
    // 1 + 599 = 600 seconds, ten minutes spent, so 00:50 is left.
    p.tickAfter(env, 599);
    QCOMPARE(p.boxes(), QStringLiteral("00:50"));
    const int before = p.events.log.size();

    // Each queued answer is given to the next input box in turn.
    for (const QString &answer : answers)
        env.inputBox.expect(answer);
    QTest::mouseClick(p.get<QPushButton>("cmdAddTime"), Qt::LeftButton);
    // A refused answer is asked for again as it was typed.
    QCOMPARE(env.inputBox.calls.size(), answers.size());
    for (qsizetype i = 0; i < answers.size(); ++i) {
        QCOMPARE(env.inputBox.calls.at(i).title, QStringLiteral("Add time"));
        QCOMPARE(env.inputBox.calls.at(i).prompt,
            QStringLiteral("Type time you wish to add in minutes. For example: type 70 if you want to add 1 hour "
                           "and 10 minutes."));
        // Each prompt after the first offers the previous answer as its default text.
        QCOMPARE(env.inputBox.calls.at(i).defaultText, i == 0 ? QString() : answers.at(i - 1));
    }
    if (refusal.isEmpty()) {
        QVERIFY(env.messageBox.calls.isEmpty());
    } else {
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().text, refusal);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("PC panel"));
        QCOMPARE(env.messageBox.last().icon(), int(platform::vb::Exclamation));
    }
    // Only the events raised after the click count.
    QCOMPARE(p.events.log.mid(before), event.isEmpty() ? QStringList() : QStringList { event });
    QCOMPARE(p.text("lblB4Time"), bought);
    QVERIFY(p.panel.isCountingDown());
    // Add Time never stops a running session, whatever the answer.
    QVERIFY(p.panel.CanEnd());
    p.tickAfter(env, 1);
    QCOMPARE(p.boxes(), nextTick);
}

void tst_ucB4Screen::addTimeBeforeTheFirstTickDoesNothing()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.startFor(QStringLiteral("1"), QStringLiteral("00"));
    // Before the first tick no prompt appears and nothing changes.
    p.click("cmdAddTime");
    QVERIFY(env.inputBox.calls.isEmpty());
    QVERIFY(p.panel.isCountingDown());
}

// The panel's own Add Time box, a real one, is left open with ten minutes of an hour left: the
// countdown runs on behind it, and the time runs out when it is up (End raised then, the box still
// open). What the answer adds is worked out from the panel as it stands once the box has closed;
// nothing added leaves an ended panel ended.
void tst_ucB4Screen::theCountdownRunsWhileItsAddTimeBoxIsOpen_data()
{
    QTest::addColumn<int>("openMinutes");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QString>("bought");
    QTest::addColumn<QString>("nextTick");
    QTest::newRow("open 5 minutes, 30 typed: added to the 5 left then")
        << 5 << "30" << QStringList { "Minute 5", "AddTime 35 90" } << "01:30"
        << "00:34";
    QTest::newRow("open 20 minutes: the time runs out; 30 typed then runs 30 more")
        << 20 << "30" << QStringList { "End", "AddTime 30 90" } << "01:30"
        << "00:29";
    QTest::newRow("open 20 minutes: the time runs out; Escape leaves it ended")
        << 20 << "" << QStringList { "End" } << "01:00"
        << "";
    QTest::newRow("open 20 minutes: the time runs out; 0 leaves it ended")
        << 20 << "0" << QStringList { "End" } << "01:00"
        << "";
}

void tst_ucB4Screen::theCountdownRunsWhileItsAddTimeBoxIsOpen()
{
    QFETCH(int, openMinutes);
    QFETCH(QString, answer);
    QFETCH(QStringList, events);
    QFETCH(QString, bought);
    QFETCH(QString, nextTick);
    testsupport::TestEnvironment env;
    // A real QInputDialog is shown, so the panel's own timer runs behind it.
    testsupport::useRealBoxes({ .inputs = true });
    Panel p;
    p.startFor(QStringLiteral("1"), QStringLiteral("00"));
    p.tickAfter(env, 1);
    // 1 + 2999 = 3000 seconds, fifty minutes spent: 00:10.
    p.tickAfter(env, 2999);
    QCOMPARE(p.boxes(), QStringLiteral("00:10"));
    const int before = p.events.log.size();

    // The countdown's own ticks, on the clock moved on while the operator has not answered.
    bool counted = false;
    // Runs while the box is open. The clock jumps, the panel's own timer has up to 20 seconds to
    // show the new time, and then the answer is given.
    auto operatorAnswers = testsupport::whenModalShows<QInputDialog>([&](QInputDialog *box) {
        env.clock.advanceMinutes(openMinutes);
        counted = QTest::qWaitFor(
            [&] { return p.boxes() == (openMinutes < 10 ? QStringLiteral("00:05") : QStringLiteral("00:00")); }, 20000);
        if (answer.isEmpty()) {
            // Reject is the Escape or Cancel answer.
            box->reject();
            return;
        }
        box->setTextValue(answer);
        box->accept();
    });
    QTest::mouseClick(p.get<QPushButton>("cmdAddTime"), Qt::LeftButton);

    // False means the countdown never showed the expected time while the box was open.
    QVERIFY(counted);
    QCOMPARE(p.events.log.mid(before), events);
    QCOMPARE(p.text("lblB4Time"), bought);
    // With nothing added, the session stays ended: nothing counts, Save is offered, and the whole
    // hour is used.
    if (nextTick.isEmpty()) {
        QVERIFY(!p.panel.isCountingDown());
        QVERIFY(!p.panel.CanEnd());
        QVERIFY(p.get<QPushButton>("cmbSave")->isEnabled());
        QCOMPARE(p.panel.TimeUsed(), QStringLiteral("01:00"));
        return;
    }
    QVERIFY(p.panel.isCountingDown());
    QVERIFY(p.panel.CanEnd());
    p.tickAfter(env, 1);
    QCOMPARE(p.boxes(), nextTick);
}

void tst_ucB4Screen::saveWithTenPercentDiscount()
{
    testsupport::TestEnvironment env;
    // A single good, Pizza at 10.00.
    Panel p({ { 1, QStringLiteral("Pizza"), 10.0, 0 } });
    p.startFor(QStringLiteral("0"), QStringLiteral("30"));
    p.sell(1, QStringLiteral("2"));
    // Stopped before the first tick, so no time is charged: the user amount saved is 0.
    p.click("cmdAction");
    QCOMPARE(p.panel.Total(), QStringLiteral("20"));
    p.get<QCheckBox>("chkAddDiscount")->setChecked(true);
    answerDiscountWith(p, QStringLiteral("10"));
    p.click("cmbSave");
    QCOMPARE(p.events.log.last(), QStringLiteral("Save"));
    // Two pizzas come to 20.00, and 10% off leaves a total of 18.00.
    QCOMPARE(p.events.save, (QList<double> { 18.0, 0.0, 20.0 }));
    QCOMPARE(p.events.savedGoods, QStringLiteral("20"));
    QVERIFY(p.panel.LogString().endsWith(QStringLiteral("|20|Day%10:£0, £18")));
    // The dialog is empty again for the next session.
    QCOMPARE(p.panel.discountDialog()->DiscountAmnt(), vbrt::Currency());
    QVERIFY(!p.panel.InUse());
}

// An idle panel may be handed goods its station's record still holds from a session paid
// before (the station sold post-paid then): the operator's choice of a category begins a new
// session, which sells none of them again, and the host's items are emptied with the pane. A
// running session the host restores is no new one and keeps its goods.
void tst_ucB4Screen::aNewSessionStartsWithNoGoods_data()
{
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("sold");
    QTest::addColumn<int>("colas");
    // On an idle panel, choosing a category empties the held goods. A restored running session
    // keeps them and Cola's quantity of 1.
    QTest::newRow("a category chosen on an idle panel: nothing sold yet") << false << QStringLiteral(",") << 0;
    QTest::newRow("a running session restored by the host: its goods stay") << true << QStringLiteral("2.5,10") << 1;
}

void tst_ucB4Screen::aNewSessionStartsWithNoGoods()
{
    QFETCH(bool, restored);
    QFETCH(QString, sold);
    QFETCH(int, colas);
    testsupport::TestEnvironment env;
    // Held quantities of 1 Cola and 2 Coffee give the pane's log "2.5,10" before anything else
    // happens.
    Panel p({ { 1, QStringLiteral("Cola"), 2.5, 1 }, { 2, QStringLiteral("Coffee"), 5.0, 2 } });
    QCOMPARE(p.panel.goodsPane()->GetLogString(), QStringLiteral("2.5,10"));
    if (restored) {
        // A second panel that really runs supplies the state and start moment restored onto p.
        Panel running;
        running.startFor(QStringLiteral("1"), QStringLiteral("00"));
        QVERIFY(p.panel.OW_SetState(running.panel.OW_GetState(), running.panel.OW_StartedAt()));
    } else {
        p.startFor(QStringLiteral("1"), QStringLiteral("00"));
    }
    QCOMPARE(p.panel.goodsPane()->GetLogString(), sold);
    QCOMPARE(p.items->item(QStringLiteral("1"))->Qty(), colas);

    // Stop, then save, so the saved goods text and the log string's goods section can be compared.
    p.click("cmdAction");
    p.click("cmbSave");
    QCOMPARE(p.events.savedGoods, sold);
    QCOMPARE(p.panel.LogString().section(QLatin1Char('|'), 1, 1), sold);
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ucB4Screen::dontRunWardenDisabledUnticks()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.choose(QStringLiteral("Day"));
    p.enterTime(QStringLiteral("1"), QStringLiteral("15"));
    p.get<QCheckBox>("chkDontWarden")->click();
    QVERIFY(p.panel.DontRunWarden());
    p.panel.setEnableDontRunWarden(false);
    QVERIFY(!p.panel.DontRunWarden());
    QVERIFY(!p.get<QCheckBox>("chkDontWarden")->isEnabled());
    // The box raises DontRunWarden when ticked and again when disabling unticks it: 1 then 0, with
    // 75 minutes entered.
    QCOMPARE(p.events.log, (QStringList { QStringLiteral("DontRun 1 75 0"), QStringLiteral("DontRun 0 75 0") }));
}

void tst_ucB4Screen::captionNamesTheSession_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("head");
    QTest::addColumn<int>("reports");
    QTest::newRow("PC 12") << QStringLiteral("PC 12") << QStringLiteral("PC 12, ") << 0;
    QTest::newRow("PC 12 spare") << QStringLiteral("PC 12 spare") << QStringLiteral("PC 12, ") << 0;
    // A one-word caption names no PC. The log string starts with an empty name, and one report is
    // raised from GetPCNameFromCaption.
    QTest::newRow("one word") << QStringLiteral("PC") << QStringLiteral(", ") << 1;
}

void tst_ucB4Screen::captionNamesTheSession()
{
    QFETCH(QString, caption);
    QFETCH(QString, head);
    QFETCH(int, reports);
    testsupport::TestEnvironment env;
    // Report boxes are answered OK, so none waits for input.
    env.messageBox.answerAllWith(platform::vb::ResultOK);
    Panel p;
    p.panel.setCaption(caption);
    QCOMPARE(p.get<QGroupBox>("fraPC")->title(), caption);
    QCOMPARE(p.panel.Caption(), caption);
    p.startFor(QStringLiteral("0"), QStringLiteral("45"));
    QVERIFY2(p.panel.LogString().startsWith(head), qPrintable(p.panel.LogString()));
    // The name is followed by exactly one space, with no second one.
    QVERIFY(!p.panel.LogString().startsWith(head + QLatin1Char(' ')));
    const auto boxes = panestest::reports(env);
    QCOMPARE(boxes.size(), reports);
    if (reports) {
        QCOMPARE(boxes.at(0).title, QStringLiteral("PC panel"));
        QCOMPARE(boxes.at(0).place, QStringLiteral("ucB4Screen:GetPCNameFromCaption"));
    }
    int16_t number = 0;
    if (!reports) {
        // GetPCNameFromCaption returns the first two words and puts the number through its
        // reference.
        QCOMPARE(ovan21::GetPCNameFromCaption(caption, number), QStringLiteral("PC 12"));
        QCOMPARE(number, int16_t(12));
    }
}

void tst_ucB4Screen::sessionTextWorkedExample_data()
{
    // Plain number text is written with "." whatever the machine's locale: the log import
    // reads it back with ".".
    QTest::addColumn<QString>("locale");
    QTest::newRow("C locale") << QStringLiteral("C");
    QTest::newRow("German locale") << QStringLiteral("de_DE");
}

void tst_ucB4Screen::sessionTextWorkedExample()
{
    QFETCH(QString, locale);
    const QLocale previous;
    // Set before the panel is built, so everything it formats uses that locale.
    QLocale::setDefault(QLocale(locale));
    testsupport::TestEnvironment env;
    Panel p;
    p.startFor(QStringLiteral("1"), QStringLiteral("30"));
    // Cola 2.5 once, no crisps, coffee twice.
    p.sell(1, QStringLiteral("1"));
    p.sell(3, QStringLiteral("2"));
    p.tickAfter(env, 1);
    // 1 + 5400 seconds pass the 90 minutes bought, and the session ends.
    p.tickAfter(env, 90 * 60);
    QCOMPARE(p.events.log.last(), QStringLiteral("End"));
    p.get<QCheckBox>("chkAddDiscount")->setChecked(true);
    answerDiscountWith(p, QStringLiteral("10"));
    p.click("cmbSave");
    // Put back before the comparisons, since a failing QCOMPARE leaves the test straight away.
    QLocale::setDefault(previous);
    // Goods 2.50 + 10.00 = 12.50 and time 3.00 make 15.50, and 10% off leaves 13.95.
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 01:30,00:00,01:30|2.5,,10|Day%10:£3, £13.95"));
    QCOMPARE(p.events.save, (QList<double> { 13.95, 3.0, 12.5 }));
    QCOMPARE(p.events.savedGoods, QStringLiteral("2.5,,10"));
    QVERIFY(env.messageBox.calls.isEmpty());

    // Without a discount the category stands alone, and the amounts come from the labels.
    QCOMPARE(ovan21::mdValueFromCaption(QStringLiteral(" £1,234.50 "), QStringLiteral("£")), 1234.5);
    // A caption with only the sign, or text that is not a number, reads as 0.
    QCOMPARE(ovan21::mdValueFromCaption(QStringLiteral("£"), QStringLiteral("£")), 0.0);
    QCOMPARE(ovan21::mdValueFromCaption(QStringLiteral("£abc"), QStringLiteral("£")), 0.0);
}

void tst_ucB4Screen::neverStartedStateString()
{
    testsupport::TestEnvironment env;
    Panel p;
    QCOMPARE(p.panel.OW_GetState(), kNeverStarted);
    // The state string always has 16 tilde-separated fields.
    QCOMPARE(p.panel.OW_GetState().split(QLatin1Char('~')).size(), 16);
    // And it restores to the same never-started panel.
    // The start tick (field 4) is rebuilt from the empty start time; everything else is as it was.
    Panel q;
    QVERIFY(q.panel.OW_SetState(kNeverStarted, QDateTime()));
    QStringList fields = q.panel.OW_GetState().split(QLatin1Char('~'));
    // Field 4 is zeroed before the comparison, since the restore rebuilds it.
    fields[4] = QStringLiteral("0");
    QCOMPARE(fields.join(QLatin1Char('~')), kNeverStarted);
    QVERIFY(!q.panel.CanStart());
}

void tst_ucB4Screen::runningStateRoundTripsWithinTheMinute()
{
    testsupport::TestEnvironment env;
    Panel a;
    a.startFor(QStringLiteral("1"), QStringLiteral("30"));
    a.tickAfter(env, 1);
    // Thirty seconds in, the state is taken in the middle of a minute.
    a.tickAfter(env, 29);
    const QString state = a.panel.OW_GetState();
    QVERIFY(state.startsWith(QStringLiteral("Day~True~01~29~")));
    QVERIFY(state.endsWith(QStringLiteral("~0~False~End~10:00")));

    Panel b;
    // The start moment is passed with the state, and b counts from it.
    QVERIFY(b.panel.OW_SetState(state, a.panel.OW_StartedAt()));
    QVERIFY(b.panel.CanEnd());
    QVERIFY(b.get<QPushButton>("cmdAddTime")->isEnabled());
    QVERIFY(b.get<QLineEdit>("txt1stValue")->isReadOnly());
    QVERIFY(b.get<QComboBox>("cboUser")->property("Locked").toBool());
    QVERIFY(!b.get<QPushButton>("cmdReady")->isEnabled());
    QVERIFY(!b.get<QRadioButton>("optMoney")->isEnabled());
    QCOMPARE(b.boxColour(), colour(kRunning));
    QVERIFY(b.panel.isCountingDown());
    QCOMPARE(b.text("lblTotalTimeCharge"), QStringLiteral("£3.00"));
    QCOMPARE(b.panel.ChargeName(), QStringLiteral("Day"));

    // Both panels tick at the same moment and must show the same time.
    a.tickAfter(env, 1);
    b.panel.tmrB4Timer_Timer();
    QCOMPARE(a.boxes(), QStringLiteral("01:29"));
    QCOMPARE(b.boxes(), a.boxes());
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ucB4Screen::restoreCountsFromTheStartTime_data()
{
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QString>("bought");
    // Each row starts at a time of day, buys one hour plus the given minutes, and may add time a
    // number of minutes in. It is restored a number of minutes after the start and checked at the
    // tick one second later.
    QTest::addColumn<int>("addAfter"); // minutes after the start, -1 none
    QTest::addColumn<QString>("added");
    QTest::addColumn<int>("restoreAfter");
    QTest::addColumn<QString>("shown"); // the boxes at the first tick after the restore
    // 41 minutes and 1 second count 42 spent: 60 − 42 = 18.
    QTest::newRow("plain session restored 41 minutes in")
        << QTime(10, 0) << QStringLiteral("00") << -1 << QString() << 41 << QStringLiteral("00:18");
    // An extension keeps the start and lengthens the limit; counting from the start time,
    // 10:00 for 60 with 30 added at 10:40 and restored at 10:41 leaves 49 minutes.
    QTest::newRow("extended at 10:40, restored at 10:41")
        << QTime(10, 0) << QStringLiteral("00") << 40 << QStringLiteral("30") << 41 << QStringLiteral("00:48");
    // 90 bought, and 50 minutes and 1 second count 51: 90 − 51 = 39.
    QTest::newRow("extended at 10:20, restored at 10:50")
        << QTime(10, 0) << QStringLiteral("00") << 20 << QStringLiteral("30") << 50 << QStringLiteral("00:39");
    // A session that ran past midnight is 40 minutes old at 00:10, not -1400.
    QTest::newRow("started 23:30, restored 00:10")
        << QTime(23, 30) << QStringLiteral("00") << -1 << QString() << 40 << QStringLiteral("00:19");
    // 75 bought, and 45 minutes and 1 second count 46: 75 − 46 = 29, across midnight.
    QTest::newRow("started 23:30, extended 23:50, restored 00:15")
        << QTime(23, 30) << QStringLiteral("00") << 20 << QStringLiteral("15") << 45 << QStringLiteral("00:29");
}

void tst_ucB4Screen::restoreCountsFromTheStartTime()
{
    QFETCH(QTime, start);
    QFETCH(QString, bought);
    QFETCH(int, addAfter);
    QFETCH(QString, added);
    QFETCH(int, restoreAfter);
    QFETCH(QString, shown);
    testsupport::TestEnvironment env;
    // Set before the panel exists, so the start is taken at this time of day.
    env.clock.set(QDateTime(QDate(2026, 12, 14), start));
    Panel a;
    a.startFor(QStringLiteral("1"), bought);
    a.tickAfter(env, 1);
    // The time is added at exactly addAfter minutes. The clock then moves on to the restore with
    // no tick in between.
    if (addAfter >= 0) {
        a.tickAfter(env, addAfter * 60 - 1);
        env.inputBox.expect(added);
        a.click("cmdAddTime");
        env.clock.advanceMinutes(restoreAfter - addAfter);
    } else {
        // Without an extension the clock just moves on to restoreAfter minutes, again with no
        // tick.
        env.clock.advanceSeconds(restoreAfter * 60 - 1);
    }
    const QString state = a.panel.OW_GetState();
    Panel b;
    QVERIFY(b.panel.OW_SetState(state, a.panel.OW_StartedAt()));
    // a keeps counting and b counts from its restore, and the two must match.
    a.tickAfter(env, 1);
    b.panel.tmrB4Timer_Timer();
    QCOMPARE(b.boxes(), shown);
    QCOMPARE(a.boxes(), shown);
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ucB4Screen::shortStateStringFails()
{
    testsupport::TestEnvironment env;
    env.messageBox.answerAllWith(platform::vb::ResultOK);
    Panel p;
    // Fifteen fields, one short, so the restore fails.
    QVERIFY(!p.panel.OW_SetState(QStringLiteral("Day~True~1~30~0~5400000~~01:30~~~~~0~False~Start"), QDateTime()));
    const auto boxes = reports(env);
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).title, QStringLiteral("PC panel"));
    QCOMPARE(boxes.at(0).place, QStringLiteral("ucB4Screen:OW_SetState"));
    // The failing step is reported as "09", and the first line of the box reads "9".
    QCOMPARE(boxes.at(0).step, QStringLiteral("09"));
    QCOMPARE(env.messageBox.calls.at(0).text.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("9"));
    QVERIFY(p.get<QGroupBox>("fraPC")->isEnabled());
    // As far as it got: the category and the entry are restored.
    QCOMPARE(p.panel.ChargeName(), QStringLiteral("Day"));
    // Fields read before the failure stay restored: the category and the entry 1:30.
    QCOMPARE(p.boxes(), QStringLiteral("1:30"));
}

// A running state whose numbers a spoilt recovery file changed: the restore refuses it with one
// report, and the countdown does not start, so no tick reports it again.
void tst_ucB4Screen::numbersOutOfRangeAreRefusedOnce_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("step");
    // Each row replaces one field of the running state below and names the restore step that must
    // report it.
    QTest::newRow("a limit of 1e300") << 5 << "1e300"
                                      << "04";
    QTest::newRow("a limit below zero") << 5 << "-60000"
                                        << "04";
    QTest::newRow("a limit past the panel's minutes") << 5 << "1966080000"
                                                      << "04";
    QTest::newRow("a start tick beyond any tick count") << 4 << "1e300"
                                                        << "04";
    QTest::newRow("an entry box beyond any number") << 2 << "1e400"
                                                    << "04";
    QTest::newRow("time bought past the panel's minutes") << 7 << "999:00"
                                                          << "05";
    QTest::newRow("time spent of 1e300 hours") << 6 << "1e300:00"
                                               << "05";
    QTest::newRow("a don't-run box beyond 16 bits") << 12 << "99999"
                                                    << "08";
    QTest::newRow("a start time of 1e300 hours") << 15 << "1e300:00"
                                                 << "09";
    // The countdown reads these as hours and minutes at every tick.
    QTest::newRow("time spent without minutes") << 6 << "01"
                                                << "05";
    QTest::newRow("time bought without minutes") << 7 << "29"
                                                 << "05";
    QTest::newRow("a start time without minutes") << 15 << "10"
                                                  << "09";
}

void tst_ucB4Screen::numbersOutOfRangeAreRefusedOnce()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    QFETCH(QString, step);
    testsupport::TestEnvironment env;
    env.messageBox.answerAllWith(platform::vb::ResultOK);
    // A valid running state, counting down on Day, with 01:29 in the boxes.
    QStringList fields
        = QStringLiteral("Day~True~01~29~1240~5400000~00:01~01:30~£3.00~~~~0~False~End~10:00").split(QLatin1Char('~'));
    fields[field] = value;
    Panel p;

    QVERIFY(!p.panel.OW_SetState(fields.join(QLatin1Char('~')), QDateTime()));
    // A refused restore must not start the countdown.
    QVERIFY(!p.panel.isCountingDown());
    // Three ticks would report again if the countdown had started with bad numbers.
    for (int tick = 0; tick < 3; ++tick)
        p.tickAfter(env, 1);

    const auto boxes = reports(env);
    // Only the one report, from OW_SetState, and the panel stays enabled.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes.at(0).place, QStringLiteral("ucB4Screen:OW_SetState"));
    QCOMPARE(boxes.at(0).step, step);
    QVERIFY(p.get<QGroupBox>("fraPC")->isEnabled());
}

void tst_ucB4Screen::restoreRaisesDontRunWarden()
{
    testsupport::TestEnvironment env;
    Panel p;
    QString state = kNeverStarted;
    // Sets field 12, the Don't warden value, to 1 in the never-started state.
    state.replace(QStringLiteral("~0~False~"), QStringLiteral("~1~False~"));
    QVERIFY(p.panel.OW_SetState(state, QDateTime()));
    QVERIFY(p.panel.DontRunWarden());
    // The restore raises the signal with value 1, and no minutes left or limit.
    QCOMPARE(p.events.log, QStringList { QStringLiteral("DontRun 1 0 0") });
}

void tst_ucB4Screen::unknownCategoryRestoresTextsOnly()
{
    testsupport::TestEnvironment env;
    Panel p;
    QVERIFY(
        p.panel.OW_SetState(QStringLiteral("Weekend~True~1~30~0~0~00:00~01:30~£3.00~~~~0~True~Start~"), QDateTime()));
    // The list stays unselected, the texts are restored, and the panel is not in use.
    QCOMPARE(p.get<QComboBox>("cboUser")->currentIndex(), -1);
    QCOMPARE(p.text("lblB4Time"), QStringLiteral("01:30"));
    QCOMPARE(p.text("lblTotalTimeCharge"), QStringLiteral("£3.00"));
    QVERIFY(!p.get<QLineEdit>("txt1stValue")->isEnabled());
    QVERIFY(!p.panel.InUse());
}

void tst_ucB4Screen::restoreSurvivesMangledStrings()
{
    // State strings come back from the console's records and the recovery file: whatever they
    // hold, a restore either succeeds or reports, and the panel stays usable.
    testsupport::TestEnvironment env;
    env.messageBox.answerAllWith(platform::vb::ResultOK);
    Panel running;
    running.startFor(QStringLiteral("1"), QStringLiteral("30"));
    running.tickAfter(env, 1);
    const QString good = running.panel.OW_GetState();
    // The characters the edits draw from: field separators, digits, time and number marks, and
    // words the state uses.
    const QString alphabet = QStringLiteral("~0123456789:.-TrueFalsStEnd£ ,abc");
    // A fixed seed, so each run mangles the same 300 strings and a failure repeats.
    quint32 seed = 20261214;
    auto next = [&seed] {
        // A linear congruential step. Its low 8 bits are dropped before use.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    Panel p;
    for (int round = 0; round < 300; ++round) {
        QString mangled = good;
        // One to four edits per round.
        const int edits = 1 + int(next() % 4);
        // Editing stops early if the string has been emptied.
        for (int e = 0; e < edits && !mangled.isEmpty(); ++e) {
            const int at = int(next() % quint32(mangled.size()));
            switch (next() % 3) {
            case 0:
                // Deletes 1 to 6 characters. QString::remove stops at the end of the string.
                mangled.remove(at, 1 + int(next() % 6));
                break;
            case 1:
                // Inserts one character from the alphabet, or in the default case overwrites one.
                mangled.insert(at, alphabet.at(int(next() % quint32(alphabet.size()))));
                break;
            default:
                mangled[at] = alphabet.at(int(next() % quint32(alphabet.size())));
                break;
            }
        }
        // The result is ignored: success and a reported failure are both allowed here.
        p.panel.OW_SetState(mangled, QDateTime());
        QVERIFY(p.get<QGroupBox>("fraPC")->isEnabled());
        // A tick and ClearAll after each restore, so a bad state cannot carry into the next round.
        p.panel.tmrB4Timer_Timer();
        p.panel.ClearAll();
    }
    // After all the rounds, the unmangled state still restores to a running panel.
    QVERIFY(p.panel.OW_SetState(good, QDateTime()));
    QVERIFY(p.panel.CanEnd());
}

// A host shows the panels of a whole hall stacked on one place: only the one in front builds its
// controls, and a panel builds them as soon as it comes in front, however it gets there.
void tst_ucB4Screen::panelShownBehindBuildsItsControlsInFront_data()
{
    QTest::addColumn<QString>("how");
    // The three ways a panel comes in front: ZOrder, hiding the one in front of it, or showing it
    // again.
    QTest::newRow("raised") << "raise";
    QTest::newRow("the one in front hidden") << "uncover";
    QTest::newRow("shown again") << "show";
}

void tst_ucB4Screen::panelShownBehindBuildsItsControlsInFront()
{
    QFETCH(QString, how);
    QWidget host;
    host.resize(700, 500);
    std::vector<ucB4Screen *> panels;
    for (int i = 0; i < 3; ++i) {
        auto *panel = new ucB4Screen(&host);
        panel->setAutoFillBackground(true);
        panel->setGeometry(10, 10, 600, 400);
        panel->setCaption(QStringLiteral("PC %1").arg(i + 1));
        // Each panel is raised as it is added and shown behind, so the last one added is on top
        // for now.
        panel->raise();
        panel->showBehind();
        panels.push_back(panel);
    }
    // The first panel is raised to the front, so it alone builds its controls.
    panels.front()->raise();
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QTRY_VERIFY(panels.front()->findChild<QGroupBox *>(QStringLiteral("fraPC")));
    for (ucB4Screen *panel : panels)
        QVERIFY(panel->isVisibleTo(&host));
    ucB4Screen *behind = panels.back();
    // The third panel is visible but behind, and it has not built its frame.
    QVERIFY(!behind->findChild<QGroupBox *>(QStringLiteral("fraPC")));
    // What the panel holds is there without its controls.
    QCOMPARE(behind->Caption(), QStringLiteral("PC 3"));

    if (how == QLatin1String("raise"))
        behind->ZOrder();
    else if (how == QLatin1String("uncover"))
        panels.front()->hide();
    else
        behind->show();
    // Whichever way it comes in front, it builds the frame, titled with the caption it already
    // held.
    QTRY_VERIFY(behind->findChild<QGroupBox *>(QStringLiteral("fraPC")));
    QCOMPARE(behind->findChild<QGroupBox *>(QStringLiteral("fraPC"))->title(), QStringLiteral("PC 3"));
    QTRY_VERIFY(behind->findChild<QGroupBox *>(QStringLiteral("fraPC"))->isVisible());
}

void tst_ucB4Screen::screenshots()
{
    // Only on request: PANES_SCREENSHOTS=<folder> (run under Xvfb for real fonts).
    const QString folder = qEnvironmentVariable("PANES_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("PANES_SCREENSHOTS not set");
    QDir().mkpath(folder);
    // One picture per driveTo state, each from a fresh panel with four goods sold as driveTo's
    // sold flag does.
    for (const char *state : { "Idle", "Chosen", "Priced", "Running", "Stopped", "Run out", "Saved" }) {
        testsupport::TestEnvironment env;
        Panel p({ { 1, QStringLiteral("Cola"), 2.5, 0 }, { 2, QStringLiteral("Crisps"), 1.0, 0 },
            { 3, QStringLiteral("Coffee"), 5.0, 0 }, { 4, QStringLiteral("Sandwich"), 3.75, 0 } });
        p.panel.setMinimumSize(0, 0);
        // A fixed size given in twips and turned into pixels for this screen.
        p.panel.resize(platform::twipsToPixelsX(5580, &p.panel), platform::twipsToPixelsY(2880, &p.panel));
        p.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
        driveTo(p, env, QString::fromLatin1(state), true);
        QCoreApplication::processEvents();
        // Spaces become hyphens only in the file name, such as "panel-Run-out.png", and never in
        // the folder.
        QVERIFY(p.panel.grab().save(folder
            + QStringLiteral("/panel-%1.png")
                  .arg(QString::fromLatin1(state))
                  .replace(QLatin1Char(' '), QLatin1Char('-'))));
        // The running panel is also shot at a larger size.
        if (qstrcmp(state, "Running") == 0) {
            p.panel.resize(900, 420);
            QCoreApplication::processEvents();
            QVERIFY(p.panel.grab().save(folder + QStringLiteral("/panel-Running-large.png")));
        }
    }
    testsupport::TestEnvironment env;
    panes::frmDiscount dialog;
    // The discount dialog is shot set up for an amount of 1234.50.
    dialog.Initialsie(1234.5);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(dialog.grab().save(folder + QStringLiteral("/discount.png")));
}

// ORVANE_TEST_MAIN runs the tests in tst_ucB4Screen.
ORVANE_TEST_MAIN(tst_ucB4Screen)
#include "tst_ucB4Screen.moc"
