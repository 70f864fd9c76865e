/*
 * Drives the ctlOvan14 station panel through its buttons, category list, time boxes and goods
 * pane, and checks what each step shows: enabled controls, labels, colours, the session text
 * LogString and the signals the host receives. The Panel helper builds a panel with an engine
 * holding "Day" and a "Night" copy of it, three goods and the caption "PC 3", and logs each signal
 * into Events in order through direct connections. TestEnvironment supplies the clock, the log of
 * message boxes and the pointer. Tests set the clock before Start and move it before End, so times
 * and charges are fixed. Helpers such as driveTo, typeOver and pickWithKeys walk a session through
 * Start, End, Time, a category and Save.
 */
#include "PanesFixture.h"

#include "common/ovComFuncs.h"
#include "panes/discount/frmDiscount.h"
#include "panes/ovan14/PanelLibrary.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovpos/PosGrid.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace panestest;
using ovan14::ctlOvan14;
using platform::OleColor;

namespace {

// The start box's background while the session clock runs; stateTable and hostRestoresAStation
// compare txtStart against it.
const OleColor kRunning = platform::RGB(150, 200, 255);

// Every clock time in these tests falls on the same day, so only the hour and minute matter.
// Sessions past midnight are worked out from the hh:mm texts the panel shows.
QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2026, 12, 14), QTime(hour, minute));
}

// Turns an OleColor into the QColor a palette returns, so palette colours can be compared with the
// expected system colours.
QColor colour(OleColor c)
{
    return platform::toQColor(c);
}

// What the host sees of the panel's events, in order, with what the panel showed the host at
// the moment each was raised.
struct Events
{
    // Event names in the order the panel raised them, for example Start, End, Save, Clear.
    QStringList log;
    // The total, user charge and goods total from the last SaveClick, in that order;
    // eventsCarryWhatThePanelShows expects {8, 3, 5}.
    QList<double> save;
    QString savedGoods;
    // Called after each name is appended, while the panel is still inside its emit, so a test can
    // look at the panel mid-event.
    std::function<void()> onEvent;
};

// A panel as the console places it: the engine with the "Day" and "Night" plans, the
// categories listed, three goods and the caption "PC 3".
struct Panel
{
    // By default there are three goods, all at quantity 0. With withEngine false, calc stays null
    // and setOVCalc is never called; the "no engine" error row and the second panel that shares an
    // engine rely on this.
    explicit Panel(std::vector<Goods> lines = { { 1, QStringLiteral("Cola"), 2.5, 0 },
                       { 2, QStringLiteral("Crisps"), 1.0, 0 }, { 3, QStringLiteral("Coffee"), 5.0, 0 } },
        std::shared_ptr<ovan14::PanelLibrary> library = nullptr, bool withEngine = true)
        : items(goods(lines))
        , panel(std::move(library))
    {
        if (withEngine) {
            // "Night" is the "Day" plan text with only its name replaced, so both price alike.
            // This is why choosing Night after Day still shows £3.
            calc = engine({ kDayPlan, QString(kDayPlan).replace(QStringLiteral("Day,"), QStringLiteral("Night,")) });
            panel.setOVCalc(calc);
        }
        // setAssignUsersCaptions appends to the list. It is called once here, so the list starts
        // with Day at index 0 and Night at index 1.
        panel.setAssignUsersCaptions({ QStringLiteral("Day"), QStringLiteral("Night") });
        panel.setGoodsCollection(items);
        panel.setCaption(QStringLiteral("PC 3"));
        auto *p = &panel;
        // record captures this and runs synchronously inside each emit, so the log and any onEvent
        // snapshot are complete before the click that caused them returns.
        auto record = [this](const QString &line) {
            events.log << line;
            if (events.onEvent)
                events.onEvent();
        };
        // With DirectConnection the handler runs inside the emit, so onEvent sees the panel as it
        // stands while it raises the event, not after it has finished.
        QObject::connect(
            p, &ctlOvan14::StartCick, p, [record] { record(QStringLiteral("Start")); }, Qt::DirectConnection);
        QObject::connect(
            p, &ctlOvan14::EndClick, p, [record] { record(QStringLiteral("End")); }, Qt::DirectConnection);
        QObject::connect(
            p, &ctlOvan14::SaveClick, p,
            [this, record](double total, double user, double goodsTotal, const QString &detailed) {
                events.save = { total, user, goodsTotal };
                events.savedGoods = detailed;
                record(QStringLiteral("Save"));
            },
            Qt::DirectConnection);
        QObject::connect(
            p, &ctlOvan14::ClearClick, p, [record] { record(QStringLiteral("Clear")); }, Qt::DirectConnection);
    }

    // Looks the child up by object name and stops the whole run through qFatal if there is none.
    template <typename T> T *get(const char *name) { return child<T>(&panel, name); }
    QString text(const char *name)
    {
        // Reads the generic "text" property, so the same call serves QLineEdit and QLabel alike.
        return panel.findChild<QWidget *>(QLatin1String(name))->property("text").toString();
    }
    bool enabled(const char *name) { return get<QWidget>(name)->isEnabled(); }
    void click(const char *button) { get<QPushButton>(button)->click(); }
    // setCurrentIndex alone does not emit activated, which Qt raises only for user picks. Emitting
    // it by hand makes the panel react as to an operator's choice. A category not in the list
    // gives index -1.
    void choose(const QString &category)
    {
        auto *list = get<QComboBox>("cboUser");
        const int index = list->findText(category);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // Start at startTime, End after the minutes, Time.
    void runSession(testsupport::TestEnvironment &env, const QDateTime &startTime, int minutes)
    {
        env.clock.set(startTime);
        click("cmbStart");
        env.clock.advanceMinutes(minutes);
        click("cmbFinish");
        click("cmbTime");
    }

    // Null when the panel was built with withEngine false.
    std::shared_ptr<ovcalc::clsCalcMain> calc;
    ovpos::POSItemsPtr items;
    ctlOvan14 panel;
    Events events;
};

// Answers the discount dialog, once Save shows it, with a percentage.
void answerDiscountWith(Panel &p, const QString &percent)
{
    // The zero-delay timer fires from the event loop that runs while Save has the discount dialog
    // open, so it must be armed before Save is clicked.
    QTimer::singleShot(0, &p.panel, [&p, percent] {
        panes::frmDiscount *dialog = p.panel.discountDialog();
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        auto *box = child<QLineEdit>(dialog, "txtDiscount");
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClicks(box, percent);
        // Moving focus to the amount box lets the dialog work out the amount from the percent
        // before OK. sessionTextWorkedExample expects 10 % of 13.85 to come off as 1.38.
        child<QLineEdit>(dialog, "txtDiscAmt")->setFocus(Qt::TabFocusReason);
        // Lets the focus change be handled before OK is clicked.
        QCoreApplication::processEvents();
        child<QPushButton>(dialog, "cmdOK")->click();
    });
}

// Closes the discount dialog, once Save shows it, with Cancel: no discount.
void cancelDiscount(Panel &p)
{
    // Waits until Save has shown the dialog, then cancels, so no discount is taken.
    QTimer::singleShot(0, &p.panel, [&p] {
        panes::frmDiscount *dialog = p.panel.discountDialog();
        QTRY_VERIFY(dialog->isVisible());
        child<QPushButton>(dialog, "cmdCancel")->click();
    });
}

// Drives a fresh panel into one of its six states.
void driveTo(Panel &p, testsupport::TestEnvironment &env, const QString &state)
{
    // Each state is one step further than the one before: Free, Running, Ended, Timed, Priced,
    // Saved. A name that matches none of the checks runs every step through Save.
    env.clock.set(at(10, 0));
    if (state == QLatin1String("Free"))
        return;
    p.click("cmbStart");
    if (state == QLatin1String("Running"))
        return;
    // The session ends at 10:45 after 45 minutes.
    env.clock.advanceMinutes(45);
    p.click("cmbFinish");
    if (state == QLatin1String("Ended"))
        return;
    p.click("cmbTime");
    if (state == QLatin1String("Timed"))
        return;
    // Choosing a category prices the time and offers Save, which is what the Priced state is.
    p.choose(QStringLiteral("Day"));
    if (state == QLatin1String("Priced"))
        return;
    p.click("cmbSave");
}

// The panel on screen and active, so that typing and Tab move the focus as they do for a person.
void showActive(Panel &p)
{
    // Key clicks and Tab move the focus only in an active window. Tests that type into the boxes
    // therefore show the panel first.
    p.panel.show();
    QApplication::setActiveWindow(&p.panel);
    QVERIFY(QTest::qWaitForWindowActive(&p.panel));
}

void press(Panel &p, const char *button)
{
    // Unlike Panel::click, this sends press and release events as a person's click does, so the
    // button can take the focus from a box being edited.
    QTest::mouseClick(p.get<QPushButton>(button), Qt::LeftButton);
}

// Selects a box's text, types over it and leaves the box with Tab.
void typeOver(QLineEdit *box, const QString &text)
{
    // Ctrl+A selects the old text, so the typed text replaces it. Tab then leaves the box, which
    // is when the panel checks what was typed.
    box->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// Picks a category from the list by keyboard, as a person does without the mouse; a disabled
// list takes no pick.
void pickWithKeys(Panel &p, const QString &category)
{
    auto *list = p.get<QComboBox>("cboUser");
    if (!list->isEnabled())
        return;
    // Starts from the first entry and goes down one entry at a time until the category shows. The
    // loop is bounded by count, so a category that is not listed ends on the last entry instead of
    // looping forever.
    list->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), list);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < list->count() && list->currentText() != category; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

// Sells one of the goods on the panel's goods pane as the operator does: the quantity typed into
// its row's cell, Return.
void sellOnThePane(Panel &p, int row, const QString &quantity)
{
    // Works like panestest::sellGoods, but waits until the grid really has the focus. The first
    // character opens the cell editor, and the rest is typed into that editor.
    ovpos::PosGrid *grid = p.panel.goodsPane()->grid();
    grid->grid().setRow(row);
    grid->grid().setCol(2);
    grid->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), grid);
    QTest::keyClicks(grid, quantity.left(1));
    QVERIFY(grid->isEditing());
    QTest::keyClicks(grid->editor(), quantity.mid(1));
    QTest::keyClick(grid->editor(), Qt::Key_Return);
}

void sendMouseMove(QWidget *widget)
{
    // The tooltips test reads each tip after one of these moves. sendEvent delivers the move at
    // once, without waiting for the event loop.
    QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)), Qt::NoButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}

} // namespace

class tst_ctlOvan14 : public QObject
{
    Q_OBJECT

private slots:
    void stateTable_data();
    void stateTable();
    void timeUsed_data();
    void timeUsed();
    void sessionTextWorkedExample_data();
    void sessionTextWorkedExample();
    void noCategoryIsUnknownAtNoCharge_data();
    void noCategoryIsUnknownAtNoCharge();
    void discountOfNothingAddsNoPercent();
    void amountsComeFromTheLabels();
    void categoryClickPricesAndOffersSave();
    void goodsEditsRecompute();
    void securityFlags_data();
    void securityFlags();
    void lockSartEndTextLocksBothTexts();
    void tooltips_data();
    void tooltips();
    void errorPlaceAndTitle_data();
    void errorPlaceAndTitle();
    void eventsCarryWhatThePanelShows();
    void clearKeepsTheClearedSessionText();
    void ownUserNameSelectsWithoutPricing();
    void captionsAreAppended();
    void totalText_data();
    void totalText();
    void signFromThePropertyBag();
    void hostRestoresAStation_data();
    void hostRestoresAStation();
    void validateWithoutStartClearsEverything();
    void panelsShareOneEngine_data();
    void panelsShareOneEngine();
    void typedTimes_data();
    void typedTimes();
    void emptiedBoxes_data();
    void emptiedBoxes();
    void goodsSoldWhileABoxIsRefusedPriceTheKeptTimes_data();
    void goodsSoldWhileABoxIsRefusedPriceTheKeptTimes();
    void aStartTheHostWroteThatIsNoTimeIsRefused();
    void minimumSizeAndLayout_data();
    void minimumSizeAndLayout();
    void screenshots();
};

// One row per state, tagged with the name driveTo takes. shapes is the colour expected on both
// Shape1 and Shape2.
void tst_ctlOvan14::stateTable_data()
{
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("time");
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("goods");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<uint>("shapes");
    //                        start   end     time    list    save    clear   goods   inUse   shapes
    QTest::newRow("Free") << true << false << false << false << false << false << false << false
                          << uint(platform::vbcolor::ButtonFace);
    QTest::newRow("Running") << true << true << false << false << false << true << true << true
                             << uint(platform::vbcolor::Button3DLight);
    QTest::newRow("Ended") << true << true << true << false << false << true << true << true
                           << uint(platform::vbcolor::Button3DLight);
    QTest::newRow("Timed") << true << true << true << true << false << true << true << true
                           << uint(platform::vbcolor::Button3DLight);
    QTest::newRow("Priced") << true << true << true << true << true << false << true << true
                            << uint(platform::vbcolor::Button3DLight);
    QTest::newRow("Saved") << false << false << false << false << false << true << false << false
                           << uint(platform::vbcolor::ButtonFace);
}

void tst_ctlOvan14::stateTable()
{
    QFETCH(bool, start);
    QFETCH(bool, end);
    QFETCH(bool, time);
    QFETCH(bool, list);
    QFETCH(bool, save);
    QFETCH(bool, clear);
    QFETCH(bool, goods);
    QFETCH(bool, inUse);
    QFETCH(uint, shapes);
    testsupport::TestEnvironment env;
    Panel p;
    // The row's tag is the state name passed to driveTo.
    const QString state = QString::fromLatin1(QTest::currentDataTag());
    driveTo(p, env, state);

    // The frame is enabled after every state, because no event is still being raised.
    QVERIFY(p.enabled("FraPC"));
    QCOMPARE(p.enabled("cmbStart"), start);
    QCOMPARE(p.panel.CanStart(), start);
    QCOMPARE(p.enabled("cmbFinish"), end);
    QCOMPARE(p.panel.CanEnd(), end);
    QCOMPARE(p.enabled("cmbTime"), time);
    QCOMPARE(p.enabled("cboUser"), list);
    QCOMPARE(p.enabled("cmbSave"), save);
    QCOMPARE(p.enabled("cmbClear"), clear);
    QCOMPARE(p.panel.goodsPane()->Enabled(), goods);
    QCOMPARE(p.panel.InUse(), inUse);
    QCOMPARE(p.get<QFrame>("Shape1")->palette().color(QPalette::Window), colour(shapes));
    QCOMPARE(p.get<QFrame>("Shape2")->palette().color(QPalette::Window), colour(shapes));
    // The start text is blue while the clock runs, up to Time.
    const bool clockRuns = state == QLatin1String("Running") || state == QLatin1String("Ended");
    QCOMPARE(p.get<QLineEdit>("txtStart")->palette().color(QPalette::Base),
        colour(clockRuns ? kRunning : platform::vbcolor::WindowBackground));
    // Where the list is disabled, Saved keeps Day, the first entry, selected, while Free has no
    // entry selected.
    if (!list)
        QCOMPARE(p.get<QComboBox>("cboUser")->currentIndex(), state == QLatin1String("Saved") ? 0 : -1);
    QVERIFY(env.messageBox.calls.isEmpty());

    // Clear from the states that offer it, and the host's ClearAll from any state, give Free.
    if (clear)
        p.click("cmbClear");
    else
        p.panel.ClearAll();
    QVERIFY(p.enabled("cmbStart"));
    for (const char *off : { "cmbFinish", "cmbTime", "cboUser", "cmbSave", "cmbClear" })
        QVERIFY2(!p.enabled(off), off);
    QCOMPARE(p.get<QComboBox>("cboUser")->currentIndex(), -1);
    QVERIFY(p.text("txtStart").isEmpty());
    QVERIFY(!p.panel.InUse());
    QCOMPARE(p.events.log.contains(QStringLiteral("Clear")), clear);
}

// An end earlier than the start wraps through midnight: 23:30 to 00:15 is 30 minutes to midnight
// plus 15, giving 00:45. Equal texts give 00:00, not a full day.
void tst_ctlOvan14::timeUsed_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("used");
    QTest::newRow("past midnight") << "23:30"
                                   << "00:15"
                                   << "00:45";
    QTest::newRow("equal texts") << "14:10"
                                 << "14:10"
                                 << "00:00";
    QTest::newRow("within the day") << "09:05"
                                    << "17:50"
                                    << "08:45";
    QTest::newRow("one minute short of a day") << "10:00"
                                               << "09:59"
                                               << "23:59";
    QTest::newRow("hours without a leading zero") << "9:30"
                                                  << "10:00"
                                                  << "00:30";
}

void tst_ctlOvan14::timeUsed()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, used);
    testsupport::TestEnvironment env;
    Panel p;
    // The host writes both times directly, and ValidateGUI enables Time without Start ever being
    // clicked.
    p.panel.setOW_StartTime(start);
    p.panel.setOW_EndTime(end);
    p.panel.ValidateGUI();
    QVERIFY(p.enabled("cmbTime"));
    p.click("cmbTime");
    QCOMPARE(p.panel.OW_TotalTime(), used);
    QCOMPARE(p.text("lblTime"), used);
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ctlOvan14::sessionTextWorkedExample_data()
{
    // Plain number text is written with "." whatever the machine's locale: the log import
    // reads it back with ".".
    QTest::addColumn<QString>("locale");
    QTest::newRow("C locale") << QStringLiteral("C");
    QTest::newRow("German locale") << QStringLiteral("de_DE");
}

void tst_ctlOvan14::sessionTextWorkedExample()
{
    QFETCH(QString, locale);
    // The previous default locale is kept so it can be restored once the numbers have been
    // written.
    const QLocale previous;
    QLocale::setDefault(QLocale(locale));
    testsupport::TestEnvironment env;
    // Cola 2.5 once, no crisps, coffee twice.
    Panel p({ { 1, QStringLiteral("Cola"), 2.5, 1 }, { 2, QStringLiteral("Crisps"), 1.0, 0 },
        { 3, QStringLiteral("Coffee"), 5.0, 2 } });
    // 23:30 plus 45 minutes stamps the end at 00:15.
    p.runSession(env, at(23, 30), 45);
    // Start priced the goods alone.
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 23:30,00:15,00:45|2.5,,10|Unknown:£0, £12.5"));
    p.choose(QStringLiteral("Day"));
    // The engine prices the 45 minutes across midnight at 1.35 on "Day".
    const double charge = p.calc->DeriveSpanCharge(QStringLiteral("Day"), QStringLiteral("23:30"), 45);
    // On "Day", 45 minutes falls in the band that charges 1.80 for up to 60 minutes by the minute:
    // 45 × 0.03 = 1.35.
    QCOMPARE(charge, 1.35);
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£1.35"));
    QCOMPARE(p.text("lblTotalGoods"), QStringLiteral("£12.50"));
    // 1.35 time plus 12.50 goods gives 13.85.
    QCOMPARE(p.text("lblTotal"), QStringLiteral("£13.85"));
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 23:30,00:15,00:45|2.5,,10|Day:£1.35, £13.85"));

    p.get<QCheckBox>("chkAddDiscount")->setChecked(true);
    answerDiscountWith(p, QStringLiteral("10"));
    p.click("cmbSave");
    // The locale is restored before the checks, so a failing QCOMPARE, which returns early, cannot
    // leave the German locale set for later tests.
    QLocale::setDefault(previous);
    // 13.85 less the 1.38 discount is 12.47. "Day%10" records the percent in the category part.
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 23:30,00:15,00:45|2.5,,10|Day%10:£1.35, £12.47"));
    QCOMPARE(p.events.log.last(), QStringLiteral("Save"));
    // The dialog takes off the amount it shows: 10 % of 13.85 as 1.38.
    QCOMPARE(p.events.save.size(), 3);
    QCOMPARE(p.events.save.at(0), 12.47);
    QCOMPARE(p.events.save.at(1), 1.35);
    QCOMPARE(p.events.save.at(2), 12.5);
    QCOMPARE(p.events.savedGoods, QStringLiteral("2.5,,10"));
    // The dialog is empty again for the next session.
    QCOMPARE(p.panel.discountDialog()->DiscountAmnt(), vbrt::Currency());
    QVERIFY(env.messageBox.calls.isEmpty());
}

// The sign is copied into the texts exactly as given, even when it is several characters with a
// trailing blank.
void tst_ctlOvan14::noCategoryIsUnknownAtNoCharge_data()
{
    QTest::addColumn<QString>("sign");
    QTest::newRow("pound") << QStringLiteral("£");
    QTest::newRow("euro text") << QStringLiteral("EUR ");
}

void tst_ctlOvan14::noCategoryIsUnknownAtNoCharge()
{
    QFETCH(QString, sign);
    testsupport::TestEnvironment env;
    Panel p({ { 1, QStringLiteral("Cola"), 2.5, 2 } });
    p.panel.setSign(sign);
    env.clock.set(at(10, 0));
    p.click("cmbStart");
    // Start prices the goods alone: 2.5 × 2 = 5. "--:--" stands for the end not yet stamped.
    QCOMPARE(p.panel.LogString(),
        QStringLiteral("PC 3, 10:00,--:--,|5|Unknown:") + sign + QStringLiteral("0, ") + sign + QStringLiteral("5"));
    env.clock.advanceMinutes(45);
    p.click("cmbFinish");
    p.click("cmbTime");
    // A host's restored charge offers Save without a category chosen.
    p.panel.setOW_UsersCharge(sign + QStringLiteral("0.00"));
    QVERIFY(p.enabled("cmbSave"));
    p.click("cmbSave");
    QCOMPARE(p.panel.LogString(),
        QStringLiteral("PC 3, 10:00,10:45,00:45|5|Unknown:") + sign + QStringLiteral("0, ") + sign
            + QStringLiteral("5"));
    // The total is 5, the user charge 0 and the goods 5.
    QCOMPARE(p.events.save, (QList<double> { 5.0, 0.0, 5.0 }));
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ctlOvan14::discountOfNothingAddsNoPercent()
{
    testsupport::TestEnvironment env;
    Panel p({ { 1, QStringLiteral("Pizza"), 10.0, 2 } });
    p.runSession(env, at(10, 0), 30);
    p.choose(QStringLiteral("Day"));
    p.get<QCheckBox>("chkAddDiscount")->setChecked(true);
    cancelDiscount(p);
    p.click("cmbSave");
    // 30 minutes on Day is £1 and the pizzas are 10 × 2 = 20, giving £21. With the dialog
    // cancelled, no "%" follows "Day".
    QVERIFY2(p.panel.LogString().endsWith(QStringLiteral("|20|Day:£1, £21")), qPrintable(p.panel.LogString()));
    QCOMPARE(p.events.save, (QList<double> { 21.0, 1.0, 20.0 }));
}

void tst_ctlOvan14::amountsComeFromTheLabels()
{
    // The session text carries the amounts the labels show, without grouping.
    testsupport::TestEnvironment env;
    env.clock.set(at(10, 0));
    Panel p;
    p.panel.setOW_EndTime(QStringLiteral("11:30"));
    p.panel.setOW_StartTime(QStringLiteral("10:00"));
    // Grouping is dropped when the amounts go into the text: "£1,000.00" becomes 1000 and
    // "£1,234.50" becomes 1234.5. The three goods at quantity 0 give ",,".
    p.panel.setOW_UsersCharge(QStringLiteral("£1,000.00"));
    p.panel.setOW_TotalAll(QStringLiteral("£1,234.50"));
    // InUse together with both times puts the panel in the ended state, so ValidateGUI enables
    // Time.
    p.panel.setInUse(true);
    p.panel.ValidateGUI();
    p.click("cmbTime");
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 10:00,11:30,01:30|,,|Unknown:£1000, £1234.5"));
}

void tst_ctlOvan14::categoryClickPricesAndOffersSave()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.runSession(env, at(10, 0), 90);
    QVERIFY(!p.enabled("cmbSave"));
    QVERIFY(p.enabled("cmbClear"));
    p.choose(QStringLiteral("Day"));
    // 90 minutes on Day falls in the band charged 3.00 flat up to 120 minutes.
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£3.00"));
    QVERIFY(p.enabled("cmbSave"));
    // Choosing a category always takes Clear away until Save, whatever the flags.
    QVERIFY(!p.enabled("cmbClear"));
    QVERIFY(p.panel.LogString().endsWith(QStringLiteral("|,,|Day:£3, £3")));
    // Another category prices again.
    p.choose(QStringLiteral("Night"));
    QVERIFY(p.panel.LogString().endsWith(QStringLiteral("|,,|Night:£3, £3")));
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ctlOvan14::goodsEditsRecompute()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.runSession(env, at(10, 0), 90);
    p.choose(QStringLiteral("Day"));
    ovpos::ucPOS *pane = p.panel.goodsPane();
    QVERIFY(pane->Enabled());
    // An edit in the grid: quantity 2 of the coffee.
    p.items->item(QStringLiteral("3"))->setQty(2);
    pane->Initialize(p.items);
    emit pane->GridChanged();
    QCOMPARE(p.text("lblTotalGoods"), QStringLiteral("£10.00"));
    QCOMPARE(p.text("lblTotal"), QStringLiteral("£13.00"));
    QCOMPARE(p.panel.Total(), QStringLiteral("13"));
    QVERIFY(p.enabled("FraPC"));
}

// Each row sets at most one flag; after names the last step taken. With EnableClear, Clear is off
// during the session and on only after Save. DisableStartEnd turns both Start and End off once
// Time is pressed.
void tst_ctlOvan14::securityFlags_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("end");
    QTest::addColumn<bool>("clear");
    //                                                 flag                      after    start   end     clear
    QTest::newRow("no flag, Start") << ""
                                    << "Start" << true << true << true;
    QTest::newRow("no flag, End") << ""
                                  << "End" << true << true << true;
    QTest::newRow("no flag, Time") << ""
                                   << "Time" << true << true << true;
    QTest::newRow("DisableStartAfterStart, Start") << "DisableStartAfterStart"
                                                   << "Start" << false << true << true;
    QTest::newRow("DisableStartAfterStart, End") << "DisableStartAfterStart"
                                                 << "End" << false << true << true;
    QTest::newRow("EnableClear, Start") << "EnableClear"
                                        << "Start" << true << true << false;
    QTest::newRow("EnableClear, End") << "EnableClear"
                                      << "End" << true << true << false;
    QTest::newRow("EnableClear, Time") << "EnableClear"
                                       << "Time" << true << true << false;
    QTest::newRow("EnableClear, Save") << "EnableClear"
                                       << "Save" << false << false << true;
    QTest::newRow("DisableStartEnd, End") << "DisableStartEnd"
                                          << "End" << true << true << true;
    QTest::newRow("DisableStartEnd, Time") << "DisableStartEnd"
                                           << "Time" << false << false << true;
    QTest::newRow("DisableStartAfterEnd, Start") << "DisableStartAfterEnd"
                                                 << "Start" << true << true << true;
    QTest::newRow("DisableStartAfterEnd, End") << "DisableStartAfterEnd"
                                               << "End" << false << true << true;
    // The host restoring a station keeps to the flags as well.
    QTest::newRow("DisableStartAfterStart, restored running") << "DisableStartAfterStart"
                                                              << "restored running" << false << true << true;
    QTest::newRow("EnableClear, restored running") << "EnableClear"
                                                   << "restored running" << true << true << false;
    QTest::newRow("DisableStartAfterEnd, restored ended") << "DisableStartAfterEnd"
                                                          << "restored ended" << false << true << true;
    QTest::newRow("DisableStartEnd, restored timed") << "DisableStartEnd"
                                                     << "restored timed" << true << false << true;
}

void tst_ctlOvan14::securityFlags()
{
    QFETCH(QString, flag);
    QFETCH(QString, after);
    QFETCH(bool, start);
    QFETCH(bool, end);
    QFETCH(bool, clear);
    testsupport::TestEnvironment env;
    Panel p;
    p.panel.setDisableStartAfterStart(flag == QLatin1String("DisableStartAfterStart"));
    p.panel.setEnableClear(flag == QLatin1String("EnableClear"));
    p.panel.setDisableStartEnd(flag == QLatin1String("DisableStartEnd"));
    p.panel.setDisableStartAfterEnd(flag == QLatin1String("DisableStartAfterEnd"));
    env.clock.set(at(10, 0));
    // Restored rows write the times as the host does and let ValidateGUI set the buttons, with no
    // button pressed.
    if (after.startsWith(QLatin1String("restored"))) {
        p.panel.setOW_StartTime(QStringLiteral("10:00"));
        if (after != QLatin1String("restored running"))
            p.panel.setOW_EndTime(QStringLiteral("10:45"));
        if (after == QLatin1String("restored timed"))
            p.panel.setOW_TotalTime(QStringLiteral("00:45"));
        p.panel.ValidateGUI();
    } else {
        const QStringList steps
            = { QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Time"), QStringLiteral("Save") };
        // Start and End go through the panel's methods, while Time and Save go through the
        // buttons. The loop stops after the step named by after.
        for (const QString &step : steps) {
            if (step == QLatin1String("Start"))
                p.panel.Start();
            else if (step == QLatin1String("End"))
                p.panel.StopTime();
            else if (step == QLatin1String("Time"))
                p.click("cmbTime");
            else {
                p.choose(QStringLiteral("Day"));
                p.click("cmbSave");
            }
            if (step == after)
                break;
        }
    }
    QCOMPARE(p.panel.CanStart(), start);
    QCOMPARE(p.panel.CanEnd(), end);
    QCOMPARE(p.enabled("cmbClear"), clear);
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ctlOvan14::lockSartEndTextLocksBothTexts()
{
    testsupport::TestEnvironment env;
    Panel p;
    auto *start = p.get<QLineEdit>("txtStart");
    auto *finish = p.get<QLineEdit>("txtFinish");
    QVERIFY(!start->isReadOnly());
    QVERIFY(!finish->isReadOnly());
    // Read-only boxes ignore typing, but the Start button still stamps the clock time into the
    // start box.
    p.panel.setLockSartEndText(true);
    QVERIFY(start->isReadOnly());
    QVERIFY(finish->isReadOnly());
    // Typing changes nothing; the buttons still stamp the times.
    start->setFocus();
    QTest::keyClicks(start, QStringLiteral("12:00"));
    QVERIFY(start->text().isEmpty());
    env.clock.set(at(10, 0));
    p.click("cmbStart");
    QCOMPARE(start->text(), QStringLiteral("10:00"));
    p.panel.setLockSartEndText(false);
    QVERIFY(!start->isReadOnly());
    QVERIFY(!finish->isReadOnly());
}

// The clock reads 10:00. Running from 09:15 shows 00:45 elapsed, and from 23:50 it wraps to 10:10.
// An end of 09:55 after a 09:15 start gives 00:40 spent. With no start, the end text itself is
// shown.
void tst_ctlOvan14::tooltips_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("timeUsed");
    QTest::addColumn<QString>("endTip");
    QTest::addColumn<QString>("timeTip");
    // The clock reads 10:00.
    QTest::newRow("nothing stamped: the clock") << ""
                                                << ""
                                                << ""
                                                << "Time: 10:00"
                                                << "";
    QTest::newRow("no start: the end time") << ""
                                            << "09:20"
                                            << ""
                                            << "Time: 09:20"
                                            << "Time spent: 09:20";
    QTest::newRow("running: elapsed to the clock") << "09:15"
                                                   << ""
                                                   << ""
                                                   << "Time elapsed: 00:45"
                                                   << "";
    QTest::newRow("ran past midnight") << "23:50"
                                       << ""
                                       << ""
                                       << "Time elapsed: 10:10"
                                       << "";
    QTest::newRow("ended, not timed") << "09:15"
                                      << "09:55"
                                      << ""
                                      << "Timer stoped"
                                      << "Time spent: 00:40";
    QTest::newRow("timed: the label keeps its tip") << "09:15"
                                                    << "09:55"
                                                    << "00:40"
                                                    << "Timer stoped"
                                                    << "";
}

void tst_ctlOvan14::tooltips()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, timeUsed);
    QFETCH(QString, endTip);
    QFETCH(QString, timeTip);
    testsupport::TestEnvironment env;
    env.clock.set(at(10, 0));
    Panel p;
    // Only the host setters are used here, with no ValidateGUI; each tip is read after a mouse
    // move over its control.
    p.panel.setOW_StartTime(start);
    p.panel.setOW_EndTime(end);
    p.panel.setOW_TotalTime(timeUsed);
    sendMouseMove(p.get<QLineEdit>("txtFinish"));
    sendMouseMove(p.get<QLabel>("lblTime"));
    QCOMPARE(p.get<QLineEdit>("txtFinish")->toolTip(), endTip);
    QCOMPARE(p.get<QLabel>("lblTime")->toolTip(), timeTip);
    // The discount box keeps its fixed tip.
    QCOMPARE(p.get<QCheckBox>("chkAddDiscount")->toolTip(), QStringLiteral("Add discount"));
    QVERIFY(env.messageBox.calls.isEmpty());
}

// step and place are the two halves, split at "/", of the second line of the box text, as
// panestest::reports splits them.
void tst_ctlOvan14::errorPlaceAndTitle_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("place");
    QTest::newRow("no engine") << "no engine"
                               << "00"
                               << "ctlOvan 14:mCalculateAndDisplayTotals";
    QTest::newRow("one-word caption") << "one-word caption"
                                      << "01"
                                      << "modOV_Common:GetPCNameFromCaption";
}

void tst_ctlOvan14::errorPlaceAndTitle()
{
    QFETCH(QString, fault);
    QFETCH(QString, step);
    QFETCH(QString, place);
    testsupport::TestEnvironment env;
    // Every box is answered with OK at once, so the error does not wait for a person.
    env.messageBox.answerAllWith(platform::vb::ResultOK);
    // The third argument is false for "no engine", so the panel prices with no engine at all.
    Panel p({ { 1, QStringLiteral("Cola"), 2.5, 1 } }, nullptr, fault != QLatin1String("no engine"));
    if (fault == QLatin1String("one-word caption"))
        p.panel.setCaption(QStringLiteral("PC"));
    p.runSession(env, at(10, 0), 45);
    // The pointer is set to an hourglass before the category click, so the test can see it put
    // back to the default afterwards.
    env.pointer.setScreen(platform::PointerHourglass);
    p.choose(QStringLiteral("Day"));

    const auto boxes = panestest::reports(env);
    QVERIFY(!boxes.isEmpty());
    QCOMPARE(boxes.first().title, QStringLiteral("PC Panel"));
    QCOMPARE(boxes.first().step, step);
    QCOMPARE(boxes.first().place, place);
    // After the report the panel takes input again and the pointer is back.
    QVERIFY(p.enabled("FraPC"));
    QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    if (fault == QLatin1String("no engine")) {
        // The charge stays 0 and the labels stay as Start left them.
        QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£0.00"));
        QCOMPARE(p.text("lblTotal"), QStringLiteral("£2.50"));
        // With no engine, the charge stays 0 and the total is the goods alone, 2.5.
        QVERIFY(p.panel.LogString().endsWith(QStringLiteral("|2.5|Day:£0, £2.5")));
    } else {
        QVERIFY2(
            p.panel.LogString().startsWith(QStringLiteral(", 10:00,10:45,00:45|")), qPrintable(p.panel.LogString()));
    }
}

void tst_ctlOvan14::eventsCarryWhatThePanelShows()
{
    testsupport::TestEnvironment env;
    Panel p({ { 1, QStringLiteral("Cola"), 2.5, 2 } });
    QStringList seen;
    // While the panel raises an event from a button, its frame stays disabled: a host handler
    // that pumps messages (a waiting hook) lets no second click into the panel.
    p.events.onEvent = [&] {
        seen << QStringLiteral("%1 frame=%2 start=%3 end=%4 inUse=%5 save=%6 log=%7")
                    .arg(p.events.log.last())
                    .arg(p.enabled("FraPC"))
                    .arg(p.panel.OW_StartTime(), p.panel.OW_EndTime())
                    .arg(p.panel.InUse())
                    .arg(p.enabled("cmbSave"))
                    .arg(p.panel.LogString());
    };
    env.clock.set(at(10, 0));
    p.click("cmbStart");
    env.clock.advanceMinutes(90);
    p.click("cmbFinish");
    p.click("cmbTime");
    p.choose(QStringLiteral("Day"));
    p.click("cmbSave");
    p.click("cmbClear");
    // Time and choosing a category raise no event, so only four entries are expected.
    QCOMPARE(p.events.log,
        (QStringList {
            QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Save"), QStringLiteral("Clear") }));
    QCOMPARE(seen,
        (QStringList {
            QStringLiteral("Start frame=0 start=10:00 end= inUse=1 save=0 log=PC 3, 10:00,--:--,|5|Unknown:£0, £5"),
            QStringLiteral("End frame=0 start=10:00 end=11:30 inUse=1 save=0 log=PC 3, 10:00,11:30,|5|Unknown:£0, £5"),
            QStringLiteral(
                "Save frame=0 start=10:00 end=11:30 inUse=0 save=0 log=PC 3, 10:00,11:30,01:30|5|Day:£3, £8"),
            // The host's Clear handler finds the panel empty and the cleared session's text.
            QStringLiteral("Clear frame=1 start= end= inUse=0 save=0 log=PC 3, 10:00,11:30,01:30|5|Day:£3, £8"),
        }));
    // 90 minutes on Day is £3 and two Colas are £5, giving a total of £8.
    QCOMPARE(p.events.save, (QList<double> { 8.0, 3.0, 5.0 }));
    QCOMPARE(p.events.savedGoods, QStringLiteral("5"));
}

void tst_ctlOvan14::clearKeepsTheClearedSessionText()
{
    testsupport::TestEnvironment env;
    Panel p({ { 1, QStringLiteral("Cola"), 2.5, 1 } });
    p.runSession(env, at(10, 0), 30);
    p.choose(QStringLiteral("Day"));
    p.get<QCheckBox>("chkAddDiscount")->setChecked(true);
    // ClearAll is used with the discount box ticked. The session text is kept, while every box and
    // label is emptied.
    p.panel.ClearAll();
    // The discount box is cleared first; the text describes the cleared session.
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 10:00,10:30,00:30|2.5|Day:£1, £3.5"));
    QVERIFY(!p.get<QCheckBox>("chkAddDiscount")->isChecked());
    for (const char *label : { "txtStart", "txtFinish", "lblTime", "lblTimeCharge", "lblTotalGoods", "lblTotal" })
        QVERIFY2(p.text(label).isEmpty(), label);
    QCOMPARE(p.panel.Total(), QStringLiteral("0"));
    QCOMPARE(p.panel.goodsPane()->GetLogString(), QString());
}

void tst_ctlOvan14::ownUserNameSelectsWithoutPricing()
{
    testsupport::TestEnvironment env;
    Panel p;
    p.runSession(env, at(10, 0), 90);
    const QString before = p.panel.LogString();
    const QString charge = p.text("lblTimeCharge");
    auto *list = p.get<QComboBox>("cboUser");

    // A name is selected only on an exact, case-sensitive match, so "Nobody" and "night" leave
    // nothing selected.
    p.panel.setOW_UserName(QStringLiteral("Nobody"));
    QCOMPARE(list->currentIndex(), -1);
    p.panel.setOW_UserName(QStringLiteral("night"));
    QCOMPARE(list->currentIndex(), -1);

    // Selecting through the host neither prices nor offers Save: the charge, the text and the Save
    // button stay as they were.
    p.panel.setOW_UserName(QStringLiteral("Night"));
    QCOMPARE(p.panel.OW_UserName(), QStringLiteral("Night"));
    QCOMPARE(p.text("lblTimeCharge"), charge);
    QCOMPARE(p.panel.LogString(), before);
    QVERIFY(!p.enabled("cmbSave"));

    // Once Night is selected, a name that is not listed keeps Night.
    p.panel.setOW_UserName(QStringLiteral("Nobody"));
    QCOMPARE(p.panel.OW_UserName(), QStringLiteral("Night"));
    // Selecting the entry already shown leaves no skip behind: the operator's next click on it
    // prices.
    p.panel.setOW_UserName(QStringLiteral("Night"));
    QCOMPARE(p.text("lblTimeCharge"), charge);
    p.choose(QStringLiteral("Night"));
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£3.00"));
    // And so does a click on another.
    p.choose(QStringLiteral("Day"));
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£3.00"));
    QVERIFY(p.enabled("cmbSave"));
}

void tst_ctlOvan14::captionsAreAppended()
{
    testsupport::TestEnvironment env;
    Panel p;
    // A second call appends Day and Night after the first pair, giving 4 entries, and selects
    // nothing.
    p.panel.setAssignUsersCaptions({ QStringLiteral("Day"), QStringLiteral("Night") });
    auto *list = p.get<QComboBox>("cboUser");
    QCOMPARE(list->count(), 4);
    QCOMPARE(list->itemText(2), QStringLiteral("Day"));
    QCOMPARE(list->currentIndex(), -1);
}

// An empty or non-numeric text reads back as "0", while numbers come back unchanged.
void tst_ctlOvan14::totalText_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("total");
    QTest::newRow("number") << "12.5"
                            << "12.5";
    QTest::newRow("whole") << "8"
                           << "8";
    QTest::newRow("empty") << ""
                           << "0";
    QTest::newRow("not a number") << "abc"
                                  << "0";
}

void tst_ctlOvan14::totalText()
{
    QFETCH(QString, given);
    QFETCH(QString, total);
    testsupport::TestEnvironment env;
    Panel p;
    // setTotal changes only the value Total() returns, never lblTotal.
    p.panel.setTotal(QStringLiteral("3"));
    p.panel.setOW_TotalAll(QStringLiteral("£3.00"));
    p.panel.setTotal(given);
    QCOMPARE(p.panel.Total(), total);
    // No label changes.
    QCOMPARE(p.text("lblTotal"), QStringLiteral("£3.00"));
}

void tst_ctlOvan14::signFromThePropertyBag()
{
    testsupport::TestEnvironment env;
    Panel p;
    QVariantMap bag;
    // With no Sign read yet, the panel writes "£".
    p.panel.WriteProperties(bag);
    QCOMPARE(bag.value(QStringLiteral("Sign")).toString(), QStringLiteral("£"));
    p.panel.ReadProperties({ { QStringLiteral("Sign"), QStringLiteral("€") } });
    p.runSession(env, at(10, 0), 90);
    p.choose(QStringLiteral("Day"));
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("€3.00"));
    QVERIFY(p.panel.LogString().endsWith(QStringLiteral("Day:€3, €3")));
    // An empty bag brings the sign back to "£".
    p.panel.ReadProperties({});
    bag.clear();
    p.panel.WriteProperties(bag);
    QCOMPARE(bag.value(QStringLiteral("Sign")).toString(), QStringLiteral("£"));
}

// A charge marks a priced record, and a priced record with inUse false is a saved one.
void tst_ctlOvan14::hostRestoresAStation_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<bool>("inUse");
    QTest::addColumn<bool>("start");
    QTest::addColumn<bool>("finish");
    QTest::addColumn<bool>("time");
    QTest::addColumn<bool>("list");
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("goodsOpen");
    QTest::addColumn<bool>("blue");
    QTest::addColumn<uint>("shapes");
    using namespace platform::vbcolor;
    // Each row: end, used, charge, inUse, then start, finish, time, list, save, clear, goods and blue.
    QTest::newRow("running") << ""
                             << ""
                             << "" << true << true << true << false << false << false << true << true << true
                             << uint(Button3DLight);
    QTest::newRow("ended") << "10:45"
                           << ""
                           << "" << true << true << true << true << false << false << true << true << true
                           << uint(Button3DLight);
    QTest::newRow("timed") << "10:45"
                           << "00:45"
                           << "" << true << true << true << true << true << false << true << true << false
                           << uint(Button3DLight);
    QTest::newRow("priced") << "10:45"
                            << "00:45"
                            << "£1.35" << true << true << true << true << true << true << true << true << false
                            << uint(Button3DLight);
    // Paid and booked: it comes back as Save left it, with nothing to end, price or save again.
    QTest::newRow("saved") << "10:45"
                           << "00:45"
                           << "£1.35" << false << false << false << false << false << false << true << false << false
                           << uint(ButtonFace);
}

void tst_ctlOvan14::hostRestoresAStation()
{
    QFETCH(QString, end);
    QFETCH(QString, used);
    QFETCH(QString, charge);
    QFETCH(bool, inUse);
    QFETCH(bool, start);
    QFETCH(bool, finish);
    QFETCH(bool, time);
    QFETCH(bool, list);
    QFETCH(bool, save);
    QFETCH(bool, clear);
    QFETCH(bool, goodsOpen);
    QFETCH(bool, blue);
    QFETCH(uint, shapes);
    testsupport::TestEnvironment env;
    Panel p;
    // The console writes a station's record in, in its order, then has the panel set itself.
    auto record = goods({ { 1, QStringLiteral("Cola"), 2.5, 2 } });
    p.panel.setOW_EndTime(end);
    p.panel.setOW_StartTime(QStringLiteral("10:00"));
    p.panel.setOW_TotalTime(used);
    // The restored amounts agree with the record: goods 2.5 × 2 = 5, plus 1.35, gives 6.35.
    p.panel.setOW_TotalGoods(charge.isEmpty() ? QString() : QStringLiteral("£5.00"));
    p.panel.setOW_UsersCharge(charge);
    p.panel.setOW_UserName(charge.isEmpty() ? QString() : QStringLiteral("Day"));
    p.panel.setOW_TotalAll(charge.isEmpty() ? QString() : QStringLiteral("£6.35"));
    p.panel.setLogString(QStringLiteral("PC 3, 10:00,10:45,00:45|5|Day:£1.35, £6.35"));
    p.panel.setInUse(inUse);
    p.panel.setGoodsCollection(record);
    p.panel.ValidateGUI();

    QCOMPARE(p.enabled("cmbStart"), start);
    QCOMPARE(p.panel.CanStart(), start);
    QCOMPARE(p.enabled("cmbFinish"), finish);
    QCOMPARE(p.panel.CanEnd(), finish);
    QCOMPARE(p.enabled("cmbTime"), time);
    QCOMPARE(p.enabled("cboUser"), list);
    QCOMPARE(p.enabled("cmbSave"), save);
    QCOMPARE(p.enabled("cmbClear"), clear);
    QCOMPARE(p.panel.goodsPane()->Enabled(), goodsOpen);
    QCOMPARE(p.get<QLineEdit>("txtStart")->palette().color(QPalette::Base),
        colour(blue ? kRunning : platform::vbcolor::WindowBackground));
    QCOMPARE(p.get<QFrame>("Shape2")->palette().color(QPalette::Window), colour(shapes));
    QCOMPARE(p.get<QComboBox>("cboUser")->currentText(), charge.isEmpty() ? QString() : QStringLiteral("Day"));
    // The record's texts stand, being what its plan and goods price.
    QCOMPARE(p.panel.OW_StartTime(), QStringLiteral("10:00"));
    QCOMPARE(p.panel.OW_EndTime(), end);
    QCOMPARE(p.panel.OW_TotalTime(), used);
    QCOMPARE(p.panel.OW_UsersCharge(), charge);
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 10:00,10:45,00:45|5|Day:£1.35, £6.35"));
    QCOMPARE(p.panel.InUse(), inUse);
    QCOMPARE(p.panel.goodsPane()->GetLogString(), QStringLiteral("5"));
    QVERIFY(env.messageBox.calls.isEmpty());

    // And the panel gives the record back.
    auto back = goods({ { 1, QStringLiteral("Cola"), 2.5, 0 } });
    // OW_RetrivePOS copies the panel's quantities into the collection given, matched by goods
    // number, so the Cola's 0 becomes 2.
    p.panel.OW_RetrivePOS(*back);
    QCOMPARE(back->item(QStringLiteral("1"))->Qty(), 2);
}

void tst_ctlOvan14::validateWithoutStartClearsEverything()
{
    testsupport::TestEnvironment env;
    Panel p({ { 1, QStringLiteral("Cola"), 2.5, 2 } });
    p.runSession(env, at(10, 0), 30);
    p.choose(QStringLiteral("Day"));
    p.get<QCheckBox>("chkAddDiscount")->setChecked(true);
    p.panel.setOW_StartTime(QString());
    p.panel.ValidateGUI();
    // Emptying the start and revalidating resets the panel as ClearAll does, unticking the
    // discount and emptying the goods too.
    for (const char *label : { "txtFinish", "lblTime", "lblTimeCharge", "lblTotalGoods", "lblTotal" })
        QVERIFY2(p.text(label).isEmpty(), label);
    QVERIFY(!p.get<QCheckBox>("chkAddDiscount")->isChecked());
    QCOMPARE(p.panel.goodsPane()->GetLogString(), QString());
    QVERIFY(!p.panel.goodsPane()->Enabled());
    QCOMPARE(p.get<QComboBox>("cboUser")->currentIndex(), -1);
    QVERIFY(p.panel.CanStart());
    QVERIFY(!p.panel.InUse());
}

void tst_ctlOvan14::panelsShareOneEngine_data()
{
    // Closing either panel leaves the other pricing (shared engine). Priced alone, the panel
    // that stays would have no engine and charge nothing.
    QTest::addColumn<bool>("closeTheFirst");
    QTest::newRow("close the first, the second prices") << true;
    QTest::newRow("close the second, the first prices") << false;
}

void tst_ctlOvan14::panelsShareOneEngine()
{
    QFETCH(bool, closeTheFirst);
    testsupport::TestEnvironment env;
    // Both panels are given one library. Only the first sets an engine, and the library reports
    // that engine as its own.
    auto library = std::make_shared<ovan14::PanelLibrary>();
    auto first = std::make_unique<Panel>(std::vector<Goods> {}, library, true);
    auto second = std::make_unique<Panel>(std::vector<Goods> {}, library, false);
    QCOMPARE(library->panels(), 2);
    QCOMPARE(library->engine(), first->calc);

    // The engine set on either panel is the one both use.
    auto cheap = engine({ QString(kDayPlan).replace(QStringLiteral("=1I30I1I"), QStringLiteral("=1I30I0.6I")) });
    second->panel.setOVCalc(cheap);
    first->runSession(env, at(10, 0), 30);
    first->choose(QStringLiteral("Day"));
    QCOMPARE(first->text("lblTimeCharge"), QStringLiteral("£0.60"));
    // The first panel's engine is set back, so either panel left open prices 30 minutes at £1.00.
    first->panel.setOVCalc(first->calc);

    (closeTheFirst ? first : second).reset();
    Panel &stays = closeTheFirst ? *second : *first;
    QCOMPARE(library->panels(), 1);
    stays.runSession(env, at(12, 0), 30);
    stays.choose(QStringLiteral("Day"));
    QCOMPARE(stays.text("lblTimeCharge"), QStringLiteral("£1.00"));
    QVERIFY(env.messageBox.calls.isEmpty());

    // The last panel to go lets the engine go.
    (closeTheFirst ? second : first).reset();
    QCOMPARE(library->panels(), 0);
    QVERIFY(!library->engine());
}

void tst_ctlOvan14::typedTimes_data()
{
    // The clock stamps the start at 10:00 and the end at 13:30; the text is typed over one of
    // the two boxes before Time, or over a session already priced at £4.38 on "Day".
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("afterPricing");
    // For a time taken: the box's text once left, the time used and the charge.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("charge");

    struct Taken
    {
        const char *box;
        const char *typed;
        const char *shown;
        const char *used;
        const char *charge;
    };
    // A "." is taken as ":", and single-digit hours gain a leading zero. An end earlier than the
    // start wraps: 10:00 to 9:05 is 23:05. A start of 24:00 runs 13:30 to the 13:30 end.
    const Taken taken[] = {
        { "Start time", "12.00", "12:00", "01:30", "£3.00" },
        { "Start time", "12:00", "12:00", "01:30", "£3.00" },
        { "Start time", "13.00", "13:00", "00:30", "£1.00" },
        // Past the last row of the plan: by the minute at its rate.
        { "Start time", "9:05", "09:05", "04:25", "£5.52" },
        // 24:00 opens the next day: 13 1/2 hours to 13:30.
        { "Start time", "24:00", "24:00", "13:30", "£16.88" },
        { "End time", "11.30", "11:30", "01:30", "£3.00" },
        { "End time", "12:00", "12:00", "02:00", "£3.00" },
        { "End time", "10.30", "10:30", "00:30", "£1.00" },
        // Earlier than the start: the session ran past midnight.
        { "End time", "9:05", "09:05", "23:05", "£28.85" },
        { "End time", "24:00", "24:00", "14:00", "£17.50" },
    };
    for (const Taken &row : taken) {
        QTest::addRow("%s typed as \"%s\" is taken as %s and priced", row.box, row.typed, row.shown)
            << row.box << row.typed << false << row.shown << row.used << row.charge;
    }
    // Each refused text is tried in both boxes, once before Time and once after the session is
    // priced.
    for (const char *box : { "Start time", "End time" }) {
        for (const char *typed : { "1200", "-5:00", "99:99", "ab:cd", "12:60", "25:00" }) {
            QTest::addRow("%s typed as \"%s\" before Time is refused", box, typed) << box << typed << false << ""
                                                                                   << ""
                                                                                   << "";
            QTest::addRow("%s typed as \"%s\" after pricing is refused", box, typed) << box << typed << true << ""
                                                                                     << ""
                                                                                     << "";
        }
    }
}

void tst_ctlOvan14::typedTimes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(bool, afterPricing);
    QFETCH(QString, shown);
    QFETCH(QString, used);
    QFETCH(QString, charge);
    const bool taken = !shown.isEmpty();
    testsupport::TestEnvironment env;
    Panel p;
    showActive(p);
    auto *typedBox = p.get<QLineEdit>(box == QLatin1String("Start time") ? "txtStart" : "txtFinish");

    env.clock.set(at(10, 0));
    press(p, "cmbStart");
    // The start box is typed over right after Start, before End stamps the end.
    if (box == QLatin1String("Start time") && !afterPricing)
        typeOver(typedBox, typed);
    env.clock.set(at(13, 30));
    press(p, "cmbFinish");
    if (box == QLatin1String("End time") && !afterPricing)
        typeOver(typedBox, typed);
    press(p, "cmbTime");
    // When a refusal left the list disabled, pickWithKeys does nothing.
    pickWithKeys(p, QStringLiteral("Day"));
    if (afterPricing) {
        // 10:00 to 13:30 is 210 minutes on Day, which prices at £4.38.
        QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£4.38"));
        typeOver(typedBox, typed);
        // Another category prices again, from what the boxes hold.
        pickWithKeys(p, QStringLiteral("Night"));
    }
    press(p, "cmbSave");

    // No programmer's box, ever: every box shown is the refusal naming the box.
    for (const auto &call : env.messageBox.calls) {
        QVERIFY2(
            call.text.startsWith(box + QStringLiteral(": \"") + typed + QStringLiteral("\" is not a time of day.")),
            qPrintable(call.text));
        QCOMPARE(call.title, QStringLiteral("PC Panel"));
        QCOMPARE(call.icon(), int(platform::vb::Exclamation));
    }

    if (taken) {
        QCOMPARE(env.messageBox.calls.size(), 0);
        QCOMPARE(typedBox->text(), shown);
        QCOMPARE(p.text("lblTime"), used);
        QCOMPARE(p.text("lblTimeCharge"), charge);
        QCOMPARE(p.events.log.last(), QStringLiteral("Save"));
        // The user charge sent with Save, written with the sign, matches the charge label.
        QCOMPARE(QStringLiteral("£") + common::FormatMoney(p.events.save.at(1)), charge);
        QVERIFY(p.events.save.at(0) >= 0);
        const QString start = box == QLatin1String("Start time") ? shown : QStringLiteral("10:00");
        const QString end = box == QLatin1String("End time") ? shown : QStringLiteral("13:30");
        QVERIFY2(p.panel.LogString().startsWith(QStringLiteral("PC 3, %1,%2,%3|,,|Day:£").arg(start, end, used)),
            qPrintable(p.panel.LogString()));
        return;
    }

    // Refused when the box was left, then again at Time, at the category and at Save, whichever
    // of them the panel offered; the box keeps the text for the operator to mend.
    QCOMPARE(env.messageBox.calls.size(), afterPricing ? 3 : 2);
    QCOMPARE(typedBox->text(), typed);
    // Focus goes back to the box, so the operator can mend the text.
    QCOMPARE(QApplication::focusWidget(), typedBox);
    // Nothing was priced from the text and the host saw no save; what the host reads of the
    // panel, and the session text, keep the time the clock stamped.
    QVERIFY(!p.events.log.contains(QStringLiteral("Save")));
    QCOMPARE(p.panel.OW_StartTime(), QStringLiteral("10:00"));
    QCOMPARE(p.panel.OW_EndTime(), QStringLiteral("13:30"));
    QVERIFY2(p.panel.LogString().startsWith(QStringLiteral("PC 3, 10:00,13:30,")), qPrintable(p.panel.LogString()));
    QVERIFY(p.panel.InUse());
    if (afterPricing) {
        QCOMPARE(p.text("lblTime"), QStringLiteral("03:30"));
        QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£4.38"));
        QVERIFY(p.enabled("cmbSave"));
    } else {
        QCOMPARE(p.text("lblTime"), QString());
        QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£0.00"));
        QVERIFY(!p.enabled("cboUser"));
        QVERIFY(!p.enabled("cmbSave"));
    }

    // Mended, the session goes through.
    env.messageBox.calls.clear();
    // The mend uses the "." form, which is taken as a time.
    typeOver(typedBox, box == QLatin1String("Start time") ? QStringLiteral("10.00") : QStringLiteral("13.30"));
    press(p, "cmbTime");
    pickWithKeys(p, QStringLiteral("Day"));
    press(p, "cmbSave");
    QVERIFY(env.messageBox.calls.isEmpty());
    QCOMPARE(p.events.log.last(), QStringLiteral("Save"));
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 10:00,13:30,03:30|,,|Day:£4.38, £4.38"));
}

void tst_ctlOvan14::emptiedBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("used");
    // The emptied start is refused on leaving and at Time. The emptied end gives no box: Time
    // measures to the clock, 10:00 to 14:00 = 04:00.
    QTest::newRow("an emptied start is refused: the session keeps its start")
        << "txtStart" << QStringList { "Start time: a time is needed.", "Start time: a time is needed." } << "";
    QTest::newRow("an emptied end runs the session on to the clock") << "txtFinish" << QStringList {} << "04:00";
}

void tst_ctlOvan14::emptiedBoxes()
{
    QFETCH(QString, box);
    QFETCH(QStringList, messages);
    QFETCH(QString, used);
    testsupport::TestEnvironment env;
    Panel p;
    showActive(p);
    env.clock.set(at(10, 0));
    press(p, "cmbStart");
    env.clock.set(at(13, 30));
    press(p, "cmbFinish");
    auto *emptied = p.get<QLineEdit>(box.toLatin1().constData());
    emptied->setFocus(Qt::MouseFocusReason);
    QTRY_COMPARE(QApplication::focusWidget(), emptied);
    QTest::keyClick(emptied, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(emptied, Qt::Key_Delete);
    QTest::keyClick(emptied, Qt::Key_Tab);
    // The clock moves to 14:00 before Time, so the emptied end case measures to it.
    env.clock.set(at(14, 0));
    press(p, "cmbTime");

    QStringList shown;
    for (const auto &call : env.messageBox.calls)
        shown << call.text;
    QCOMPARE(shown, messages);
    QCOMPARE(p.text("lblTime"), used);
    QCOMPARE(p.panel.OW_StartTime(), QStringLiteral("10:00"));
    // The emptied end is also empty for the host. The refused start keeps 10:00.
    QCOMPARE(p.panel.OW_EndTime(), box == QLatin1String("txtStart") ? QStringLiteral("13:30") : QString());
}

void tst_ctlOvan14::goodsSoldWhileABoxIsRefusedPriceTheKeptTimes_data()
{
    // 10:00 to 13:30 priced on "Day" (£4.38); one box is then mended, timed and priced again, and
    // typed over again with text that is refused.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("mended");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("used");
    QTest::addColumn<QString>("charge");
    QTest::addColumn<QString>("total");
    // End mended to 12:00: 02:00 on Day is £3, plus a Cola at £2.50, gives £5.50. Start mended to
    // 13:00: 00:30 is £1, giving £3.50.
    QTest::newRow("end mended to 12:00, then 99:99 refused: a Cola prices 10:00 to 12:00") << "End time"
                                                                                           << "12:00"
                                                                                           << "99:99"
                                                                                           << "02:00"
                                                                                           << "£3.00"
                                                                                           << "£5.50";
    QTest::newRow("start mended to 13:00, then ab:cd refused: a Cola prices 13:00 to 13:30") << "Start time"
                                                                                             << "13:00"
                                                                                             << "ab:cd"
                                                                                             << "00:30"
                                                                                             << "£1.00"
                                                                                             << "£3.50";
}

// The goods pane reprices while a box still holds text the panel refused: the time is priced from
// the times the panel keeps, the ones the time used shows, never from the box's text.
void tst_ctlOvan14::goodsSoldWhileABoxIsRefusedPriceTheKeptTimes()
{
    QFETCH(QString, box);
    QFETCH(QString, mended);
    QFETCH(QString, refused);
    QFETCH(QString, used);
    QFETCH(QString, charge);
    QFETCH(QString, total);
    testsupport::TestEnvironment env;
    Panel p;
    showActive(p);
    auto *typedBox = p.get<QLineEdit>(box == QLatin1String("Start time") ? "txtStart" : "txtFinish");
    env.clock.set(at(10, 0));
    press(p, "cmbStart");
    env.clock.set(at(13, 30));
    press(p, "cmbFinish");
    press(p, "cmbTime");
    pickWithKeys(p, QStringLiteral("Day"));
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£4.38"));

    // The mended text is timed and priced again on Day before the refused text goes in.
    typeOver(typedBox, mended);
    press(p, "cmbTime");
    QCOMPARE(p.text("lblTime"), used);
    pickWithKeys(p, QStringLiteral("Day"));
    typeOver(typedBox, refused);
    QCOMPARE(typedBox->text(), refused);
    // A quantity of 1 typed on row 1 gives the £2.50 that the goods label is expected to show.
    sellOnThePane(p, 1, QStringLiteral("1"));

    for (const auto &call : env.messageBox.calls)
        QVERIFY2(
            call.text.startsWith(box + QStringLiteral(": \"") + refused + QStringLiteral("\" is not a time of day.")),
            qPrintable(call.text));
    // At least the refusal on leaving the box must have been shown.
    QVERIFY(!env.messageBox.calls.isEmpty());
    QCOMPARE(p.text("lblTotalGoods"), QStringLiteral("£2.50"));
    // The charge comes from the mended times the panel kept, not from the refused text still in
    // the box.
    QCOMPARE(p.text("lblTimeCharge"), charge);
    QCOMPARE(p.text("lblTotal"), total);
}

// A start the host writes that is no time of day is refused as a typed one is, naming the box,
// never with a programmer's box; nothing is priced from it.
void tst_ctlOvan14::aStartTheHostWroteThatIsNoTimeIsRefused()
{
    testsupport::TestEnvironment env;
    Panel p;
    showActive(p);
    p.runSession(env, at(10, 0), 45);
    pickWithKeys(p, QStringLiteral("Day"));
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£1.35"));

    // The host writes "1000" over a session already priced at £1.35 for 45 minutes. Time and Save
    // both refuse it, naming the start box.
    p.panel.setOW_StartTime(QStringLiteral("1000"));
    press(p, "cmbTime");
    press(p, "cmbSave");

    QVERIFY(!env.messageBox.calls.isEmpty());
    for (const auto &call : env.messageBox.calls) {
        QVERIFY2(
            call.text.startsWith(QStringLiteral("Start time: \"1000\" is not a time of day.")), qPrintable(call.text));
        QCOMPARE(call.title, QStringLiteral("PC Panel"));
        QCOMPARE(call.icon(), int(platform::vb::Exclamation));
    }
    QCOMPARE(p.text("lblTime"), QStringLiteral("00:45"));
    QCOMPARE(p.text("lblTimeCharge"), QStringLiteral("£1.35"));
    QVERIFY(!p.events.log.contains(QStringLiteral("Save")));
    QVERIFY(p.panel.InUse());

    // Mended in the box, the session goes through.
    env.messageBox.calls.clear();
    typeOver(p.get<QLineEdit>("txtStart"), QStringLiteral("10:00"));
    press(p, "cmbTime");
    pickWithKeys(p, QStringLiteral("Day"));
    press(p, "cmbSave");
    QVERIFY(env.messageBox.calls.isEmpty());
    QCOMPARE(p.events.log.last(), QStringLiteral("Save"));
    QCOMPARE(p.panel.LogString(), QStringLiteral("PC 3, 10:00,10:45,00:45|,,|Day:£1.35, £1.35"));
}

void tst_ctlOvan14::minimumSizeAndLayout_data()
{
    QTest::addColumn<int>("widthTwips");
    QTest::addColumn<int>("heightTwips");
    QTest::addColumn<int>("expectedWidthTwips");
    QTest::addColumn<int>("expectedHeightTwips");
    // Sizes are in twips. Anything under 5580 × 2880 is raised to that size, and anything larger
    // is kept.
    QTest::newRow("too small is raised") << 3000 << 1000 << 5580 << 2880;
    QTest::newRow("minimum") << 5580 << 2880 << 5580 << 2880;
    QTest::newRow("larger") << 13500 << 6300 << 13500 << 6300;
}

void tst_ctlOvan14::minimumSizeAndLayout()
{
    QFETCH(int, widthTwips);
    QFETCH(int, heightTwips);
    QFETCH(int, expectedWidthTwips);
    QFETCH(int, expectedHeightTwips);
    testsupport::TestEnvironment env;
    Panel p;
    // Qt's own minimum is cleared, so the small size reaches UserControl_Resize, which applies the
    // panel's minimum itself.
    p.panel.setMinimumSize(0, 0);
    p.panel.resize(platform::twipsToPixelsX(widthTwips, &p.panel), platform::twipsToPixelsY(heightTwips, &p.panel));
    p.panel.UserControl_Resize();
    QCOMPARE(p.panel.width(), platform::twipsToPixelsX(expectedWidthTwips, &p.panel));
    QCOMPARE(p.panel.height(), platform::twipsToPixelsY(expectedHeightTwips, &p.panel));

    auto *frame = p.get<QGroupBox>("FraPC");
    // The frame stops 60 twips short of the panel's bottom.
    QCOMPARE(frame->height(), p.panel.height() - platform::twipsToPixelsY(60, &p.panel));
    // The goods run from the amounts' band to the frame's bottom and stop a quarter of a button
    // short of Clear.
    const QRect goods = p.panel.goodsPane()->geometry();
    const QRect clear = p.get<QPushButton>("cmbClear")->geometry();
    const QRect band = p.get<QFrame>("Shape2")->geometry();
    QCOMPARE(goods.top(), band.bottom() + 1);
    // The goods pane ends a quarter of Clear's width to the left of Clear.
    QCOMPARE(goods.right() + 1, clear.left() - clear.width() / 4);
    QVERIFY(goods.bottom() < frame->height());

    // Every control lies inside the frame, and none covers another (the shapes lie behind their
    // labels on purpose).
    const char *controls[] = { "txtStart", "cmbStart", "txtFinish", "cmbFinish", "Shape1", "cmbTime", "cboUser",
        "chkAddDiscount", "Shape2", "cmbSave", "cmbClear", "ucPOS1" };
    for (const char *name : controls) {
        const QRect r = p.get<QWidget>(name)->geometry();
        QVERIFY2(frame->rect().contains(r), name);
        for (const char *other : controls) {
            if (qstrcmp(name, other) != 0)
                QVERIFY2(!r.intersects(p.get<QWidget>(other)->geometry()),
                    qPrintable(QStringLiteral("%1 / %2").arg(QLatin1String(name), QLatin1String(other))));
        }
    }
    const QRect shape = p.get<QFrame>("Shape1")->geometry();
    QVERIFY(shape.contains(p.get<QLabel>("lblTime")->geometry()));
    for (const char *label : { "lblTimeCharge", "Label1", "lblTotalGoods", "Label2", "lblTotal" })
        QVERIFY2(band.contains(p.get<QLabel>(label)->geometry()), label);
}

void tst_ctlOvan14::screenshots()
{
    // Only on request: PANES_SCREENSHOTS=<folder> (run under Xvfb for real fonts).
    const QString folder = qEnvironmentVariable("PANES_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("PANES_SCREENSHOTS not set");
    QDir().mkpath(folder);
    for (const char *state : { "Free", "Running", "Priced", "Saved" }) {
        // Each state gets a fresh environment and panel at the minimum size, shown and exposed
        // before driveTo.
        testsupport::TestEnvironment env;
        Panel p({ { 1, QStringLiteral("Cola"), 2.5, 1 }, { 2, QStringLiteral("Crisps"), 1.0, 0 },
            { 3, QStringLiteral("Coffee"), 5.0, 2 }, { 4, QStringLiteral("Sandwich"), 3.75, 0 } });
        p.panel.setMinimumSize(0, 0);
        p.panel.resize(platform::twipsToPixelsX(5580, &p.panel), platform::twipsToPixelsY(2880, &p.panel));
        p.panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p.panel));
        driveTo(p, env, QString::fromLatin1(state));
        QCoreApplication::processEvents();
        QVERIFY(p.panel.grab().save(folder + QStringLiteral("/postpaid-%1.png").arg(QString::fromLatin1(state))));
        if (qstrcmp(state, "Priced") == 0) {
            // Priced is also saved at 900 × 420 pixels, to show the layout at a larger size.
            p.panel.resize(900, 420);
            QCoreApplication::processEvents();
            QVERIFY(p.panel.grab().save(folder + QStringLiteral("/postpaid-Priced-large.png")));
        }
    }
}

ORVANE_TEST_MAIN(tst_ctlOvan14)
#include "tst_ctlOvan14.moc"
