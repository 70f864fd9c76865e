/*
 * Drives the one-window layout's resize, splitter, grid-edit, panel-switch and position-saving
 * behaviour through a shared fixture (`Hall`) and checks the resulting widget geometry in pixels
 * against rules stated in twips. Each test builds a fresh `Hall`, usually shows and exposes the
 * window so geometry is real, then calls one layout handler directly or sends real events once
 * event filters are installed. Expected twip values pass through `px` and measured pixels through
 * `tw`, so every comparison assumes the 96 dpi that `initTestCase` enforces.
 */
#include "OneWinCommandsFixture.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace ovpro;
using namespace onewincommands;

namespace {

// Converts pixels to twips at 96 dpi, for example 641 pixels give 9615 twips.
int tw(int pixels)
{
    return pixels * 15;
}

// Twips compared at the screen's resolution: one pixel is 15 twips.
#define QCOMPARE_TW(actualPixels, expectedTwips) QCOMPARE((actualPixels), px(expectedTwips))

} // namespace

// Each slot owns its `Hall`, so no widget or setting carries over between test functions or data
// rows.
class TestOneWinLayout : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every other test, because 1440 twips per inch divided by 96 dots per inch gives
    // the 15 twips per pixel that `tw` and `QCOMPARE_TW` rely on.
    void initTestCase() { QCOMPARE(QWidget().logicalDpiX(), 96); }

    // The window springs back to 9615 x 7785 twips, one side per resize.
    void minimumSize_data()
    {
        QTest::addColumn<QSize>("size"); // pixels
        QTest::addColumn<QSize>("after");
        // 9615 / 15 gives 641 pixels and 7785 / 15 gives 519, so only the side below its limit is
        // pushed up and the other side keeps its size.
        QTest::newRow("too narrow") << QSize(500, 400) << QSize(641, 400);
        QTest::newRow("too low") << QSize(800, 400) << QSize(800, 519);
        QTest::newRow("just the minimum") << QSize(641, 519) << QSize(641, 519);
        QTest::newRow("larger") << QSize(900, 700) << QSize(900, 700);
    }

    void minimumSize()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, after);
        // The window is never shown here, so `Form_Resize` is called directly to apply the limits
        // to the plain widget size.
        Hall hall;
        hall.window.resize(size);
        hall.layout->Form_Resize();
        QCOMPARE(hall.window.size(), after);
    }

    void minimumSizeThroughResizeEvents()
    {
        Hall hall;
        // With the filters installed, an ordinary resize event triggers the limit without an
        // explicit `Form_Resize` call.
        hall.layout->installEventFilters();
        hall.window.resize(900, 700);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        hall.window.resize(300, 200);
        // The limits hold for the outer size, frame included.
        QTRY_COMPARE(hall.window.frameGeometry().size(), QSize(641, 519));
    }

    // X is the splitter position asked for; the window is 1000 pixels (15000 twips) wide unless
    // the row says otherwise. Right of the grid there is always room for the panel (5580) and
    // the check box (1725) and 180 twips.
    void sizeControls_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("expected");
        QTest::newRow("below 1500 becomes 2500") << 1000 << 1000 << 2500;
        QTest::newRow("1499 becomes 2500") << 1000 << 1499 << 2500;
        QTest::newRow("1500 stays") << 1000 << 1500 << 1500;
        QTest::newRow("in range") << 1000 << 3000 << 3000;
        // 5580 + 1725 + 180 = 7485, so on a 15000-twip window the splitter may stand at most at
        // 7515.
        QTest::newRow("too wide: panel and box still fit") << 1000 << 9000 << tw(1000) - 7485;
        // 641 pixels are 9615 twips, leaving room only up to 2130, so keeping the right-hand
        // controls visible wins over the 2500 minimum.
        QTest::newRow("narrow window: 2500 would not fit") << 641 << 1000 << tw(641) - 7485;
    }

    void sizeControls()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, x);
        QFETCH(int, expected);
        Hall hall;
        hall.port.mbLoadControls(2);
        hall.window.resize(windowWidth, 700);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        // Confirms the client area spans the whole width, which the twip arithmetic on
        // `windowWidth` assumes.
        QCOMPARE(hall.client->width(), windowWidth);

        // `SizeControls` takes the position by reference and writes the clamped value back, which
        // the next comparison reads.
        float X = static_cast<float>(x);
        hall.layout->SizeControls(X);

        QCOMPARE(qRound(X), expected);
        const auto &c = hall.controls;
        QCOMPARE_TW(c.fgSystems->width(), expected);
        QCOMPARE(c.fgSystems->y(), 0);
        QCOMPARE(c.fgSystems->height(), hall.client->height());
        QCOMPARE_TW(c.imgSplitter->x(), expected);
        QCOMPARE(c.imgSplitter->height(), c.fgSystems->height());
        // The panels start right after the grid and the splitter strip.
        const int panelLeft = c.fgSystems->width() + c.imgSplitter->width();
        QCOMPARE(hall.port.post.w->x(), panelLeft);
        QCOMPARE(c.ucSwitch->x(), panelLeft);
        // The splitter's width is reused as the gap between the panel and the right-hand column.
        const int right = panelLeft + hall.port.post.w->width() + c.imgSplitter->width();
        QCOMPARE(c.chkDontPrintBills->x(), right);
        QCOMPARE(c.lblTransfer->x(), right);
        QCOMPARE(c.cboTransfer->x(), right);
        QCOMPARE(c.chkDontPrintBills->y(), px(1260)); // tops unchanged
        QCOMPARE(c.ucPatronAccnt1->x(), panelLeft);
        QCOMPARE(c.ucPatronAccnt1->width(), hall.client->width() - panelLeft);
        // Element 0 and element 2, the latter loaded by `mbLoadControls(2)`, must share the
        // post-paid panel's place and end 120 twips above the pane.
        for (int i : { 0, 2 }) {
            QWidget *element = hall.port.element(i)->w;
            QCOMPARE(element->pos(), hall.port.post.w->pos());
            QCOMPARE_TW(element->height(), tw(c.ucPatronAccnt1->y()) - tw(element->y()) - 120);
        }
    }

    // The pane sits at the window's height / 1.75, or, hidden, on the status bar; the panels
    // reach down to 120 twips above it.
    void paneTopAndPanelHeight_data()
    {
        QTest::addColumn<bool>("hidden");
        QTest::newRow("pane shown") << false;
        QTest::newRow("pane hidden") << true;
    }

    void paneTopAndPanelHeight()
    {
        QFETCH(bool, hidden);
        Hall hall;
        // This window keeps its toolbar and status bar on the surface the controls share.
        OneWinLayoutControls controls = hall.controls;
        controls.tbrOV_Main = hall.make<QWidget>("toolbar", 0, 0, 15000, 450);
        controls.sbStatusBar = hall.make<QWidget>("statusbar", 0, 0, 15000, 300);
        OneWinLayout layout(&hall.window, controls, hall.stations(), hall.port, hall.ucSwitch, hall.consoleCalls);
        // Set after construction and before `Form_Resize`, so the option is read at resize time.
        hall.stations().options().HidePatronAccnt = hidden;
        // Loads a second element so both kinds of panel are measured.
        hall.port.mbLoadControls(3);
        hall.window.resize(900, 700);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));

        layout.Form_Resize();

        const int paneTop = hall.controls.ucPatronAccnt1->y();
        if (hidden)
            QCOMPARE(paneTop, hall.client->height() - px(300));
        else
            QCOMPARE_TW(paneTop, qRound(tw(hall.window.frameGeometry().height()) / 1.75));
        for (QWidget *panel : { hall.port.post.w, hall.port.element(3)->w })
            QVERIFY(qAbs(panel->y() + panel->height() - (paneTop - px(120))) <= 1);
        // The grid between the toolbar and the status bar.
        QCOMPARE(hall.controls.fgSystems->y(), px(450));
        QCOMPARE(hall.controls.fgSystems->height(), hall.client->height() - px(450) - px(300));
        // The resize fits the grid to its columns: last column's left + width + 120.
        QCOMPARE_TW(hall.controls.fgSystems->width(), 30 + 1500 + 600 + 120);
    }

    void splitterDrag_data()
    {
        QTest::addColumn<int>("moveBy"); // twips from the splitter's left
        QTest::addColumn<int>("shown"); // picSplitter left while dragging; < 0: that far short of the
                                        // window's outer right edge
        QTest::addColumn<int>("grid"); // grid width after the release
        // The splitter stands at 3000 twips; the window is 1000 pixels wide.
        QTest::newRow("to the right") << 1500 << 4500 << 4500;
        // 3000 − 2900 = 100 is raised to 500 while dragging; on release 500 falls below 1500 and
        // `SizeControls` turns it into 2500.
        QTest::newRow("far left stops at 500, then the grid's own 2500") << -2900 << 500 << 2500;
        // 3000 + 20000 overshoots, so the drag bar stops 500 twips inside the outer edge, and the
        // release then clamps the grid to 15000 − 7485 = 7515.
        QTest::newRow("far right stops 500 short of the edge") << 20000 << -500 << tw(1000) - 7485;
    }

    void splitterDrag()
    {
        QFETCH(int, moveBy);
        QFETCH(int, shown);
        QFETCH(int, grid);
        Hall hall;
        hall.window.resize(1000, 700);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        float X = 3000;
        hall.layout->SizeControls(X);
        QWidget *pic = hall.controls.picSplitter;
        QWidget *img = hall.controls.imgSplitter;

        // The press must come first: it sets the moving flag and shows `picSplitter` as the drag
        // bar that later moves.
        hall.layout->imgSplitter_MouseDown(1, 0, 0, 0);
        QVERIFY(hall.layout->m_bSplitterMoving());
        QVERIFY(pic->isVisible());
        QCOMPARE(pic->pos(), img->pos());
        // The drag bar is half of 150 twips wide and 20 twips shorter than the splitter.
        QCOMPARE_TW(pic->width(), 150 / 2);
        QCOMPARE_TW(pic->height(), tw(img->height()) - 20);

        hall.layout->imgSplitter_MouseMove(1, 0, static_cast<float>(moveBy), 0);
        if (shown < 0)
            shown += tw(hall.window.frameGeometry().width());
        QCOMPARE_TW(pic->x(), shown);
        // Releasing hides the bar and hands its position to the grid.
        hall.layout->imgSplitter_MouseUp(1, 0, 0, 0);

        QVERIFY(!pic->isVisible());
        QVERIFY(!hall.layout->m_bSplitterMoving());
        QCOMPARE_TW(hall.controls.fgSystems->width(), grid);
    }

    void splitterDragWithTheMouse()
    {
        Hall hall;
        hall.layout->installEventFilters();
        hall.window.resize(1000, 700);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        float X = 3000;
        hall.layout->SizeControls(X);
        QWidget *img = hall.controls.imgSplitter;
        QTest::mousePress(img, Qt::LeftButton, {}, QPoint(2, 10));
        QVERIFY(hall.layout->m_bSplitterMoving());
        // Built by hand so that the move carries the held left button, which the layout's filter
        // needs to see while dragging.
        QMouseEvent move(
            QEvent::MouseMove, QPointF(102, 10), img->mapToGlobal(QPointF(102, 10)), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(img, &move);
        QTest::mouseRelease(img, Qt::LeftButton, {}, QPoint(102, 10));
        // The grid ends at the splitter's left plus the mouse's x inside it, so 200 + 102 = 302
        // pixels and the 2-pixel press offset is ignored.
        QCOMPARE(hall.controls.fgSystems->width(), px(3000) + 102);
    }

    void dropOnTheGrid_data()
    {
        QTest::addColumn<bool>("fromSplitter");
        QTest::addColumn<int>("grid");
        QTest::newRow("the splitter dropped at 1000: 2500") << true << 2500;
        QTest::newRow("anything else: unchanged") << false << 3000;
    }

    void dropOnTheGrid()
    {
        QFETCH(bool, fromSplitter);
        QFETCH(int, grid);
        Hall hall;
        hall.window.resize(1000, 700);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        float X = 3000;
        hall.layout->SizeControls(X);
        // The drop at 1000 twips is below 1500, so a drop from the splitter gives 2500; a drop
        // from any other widget leaves the 3000 from `SizeControls`.
        hall.layout->fgSystems_DragDrop(fromSplitter ? hall.controls.imgSplitter : hall.controls.cboTransfer, 1000, 0);
        QCOMPARE_TW(hall.controls.fgSystems->width(), grid);
    }

    void gridEditRule_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("cancel");
        // Only column 1 of a free station with a usable guard address may be edited; every other
        // row must set the cancel flag.
        QTest::newRow("check box of a free station with a guard") << 1 << false << "127.0.0.2" << false;
        QTest::newRow("check box of a station in use") << 1 << true << "127.0.0.2" << true;
        QTest::newRow("check box without a guard address") << 1 << false << "000.000.000.000" << true;
        QTest::newRow("check box without a guard folder") << 1 << false << "C:\\" << true;
        QTest::newRow("name cell") << 2 << false << "127.0.0.2" << true;
        QTest::newRow("time cell") << 4 << false << "127.0.0.2" << true;
        QTest::newRow("picture cell") << 0 << false << "127.0.0.2" << true;
    }

    void gridEditRule()
    {
        QFETCH(int, col);
        QFETCH(bool, inUse);
        QFETCH(QString, address);
        QFETCH(bool, cancel);
        Hall hall;
        // Station 2's state is set before the edit so that `fgSystems_BeforeEdit` decides from it.
        hall.member(2)->setInUse(inUse);
        hall.member(2)->setConnectionStr(address);
        // Starts false so that only the handler can make it true.
        bool bCancel = false;
        hall.layout->fgSystems_BeforeEdit(2, col, bCancel);
        QCOMPARE(bCancel, cancel);
    }

    void panelSwitch_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<bool>("toPostPaid");
        QTest::addColumn<bool>("inUse");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("elementLoaded");
        QTest::newRow("station 1 to post-paid keeps element 0")
            << 1 << true << false << QStringList { "ucSwitch.dispSet(68030001,1)" } << true;
        // A free station other than the first gives up its pre-paid element when switched to
        // post-paid.
        QTest::newRow("free station 4 to post-paid unloads element 3")
            << 4 << true << false << QStringList { "mUnloadB4Element(3)", "ucSwitch.dispSet(68030001,1)" } << false;
        QTest::newRow("station 4 in use keeps its element")
            << 4 << true << true << QStringList { "ucSwitch.dispSet(68030001,1)" } << true;
        // Switching to pre-paid loads the element if needed, and both directions end with a
        // `dispSet` call whose last value is 1 for post-paid and 0 for pre-paid.
        QTest::newRow("station 4 to pre-paid loads its element")
            << 4 << false << false << QStringList { "mbLoadControls(3)", "ucSwitch.dispSet(68030001,0)" } << true;
        QTest::newRow("station 1 to pre-paid uses element 0")
            << 1 << false << false << QStringList { "ucSwitch.dispSet(68030001,0)" } << true;
    }

    void panelSwitch()
    {
        QFETCH(int, station);
        QFETCH(bool, toPostPaid);
        QFETCH(bool, inUse);
        QFETCH(QStringList, calls);
        QFETCH(bool, elementLoaded);
        Hall hall;
        hall.window.show();
        hall.member(station)->setInUse(inUse);
        hall.member(station)->setLocalDefault(toPostPaid);
        hall.port.mbLoadControls(static_cast<int16_t>(station - 1));
        hall.select(station);
        // Hiding the element first lets the check after the click prove that the switch shows it
        // again.
        if (!toPostPaid)
            hall.port.element(station - 1)->w->hide();
        hall.ucSwitch.postPaid = toPostPaid;

        hall.layout->ucSwitch_Click();

        // The exact list also proves the order: an unload or load comes before `dispSet`.
        QCOMPARE(hall.calls, calls);
        QCOMPARE(hall.port.element(station - 1) != nullptr, elementLoaded);
        QCOMPARE(hall.member(station)->LocalDefault(), !toPostPaid);
        // Screen mode 1 stands for post-paid and 2 for pre-paid.
        QCOMPARE(hall.stations().ScreenMode(), toPostPaid ? 1 : 2);
        QCOMPARE(hall.port.post.w->isVisible(), toPostPaid);
        if (!toPostPaid)
            QVERIFY(hall.port.element(station - 1)->w->isVisible());
        // The switch must succeed without showing any message box.
        QVERIFY(hall.console.env.messageBox.calls.isEmpty());
    }

    void windowPosition_data()
    {
        QTest::addColumn<bool>("minimised");
        QTest::newRow("normal window: stored in twips") << false;
        QTest::newRow("minimised: previous values kept") << true;
    }

    void windowPosition()
    {
        QFETCH(bool, minimised);
        Hall hall;
        auto reg = hall.console.root().OV_RegSettings()->OVRegItem();
        // Preset values let the minimised case prove that nothing is overwritten.
        reg->setFormLeft(11);
        reg->setFormTop(22);
        reg->setFormWidth(33);
        reg->setFormHeight(44);
        hall.window.setGeometry(40, 60, 800, 600);
        if (minimised)
            hall.window.setWindowState(Qt::WindowMinimized);

        hall.layout->mSaveWindowPosition();

        // The outer frame's place, the size inside it.
        const QRect frame = hall.window.frameGeometry();
        // The left and top come from the outer frame and the width and height from the inner size,
        // each multiplied by 15; for example 800 pixels give 12000 twips.
        QCOMPARE(reg->FormLeft(), minimised ? 11 : tw(frame.x()));
        QCOMPARE(reg->FormTop(), minimised ? 22 : tw(frame.y()));
        QCOMPARE(reg->FormWidth(), minimised ? 33 : tw(hall.window.width()));
        QCOMPARE(reg->FormHeight(), minimised ? 44 : tw(hall.window.height()));
        if (!minimised) {
            // On disk for the next start.
            ovdblib::clsRegMain fresh;
            fresh.GetRegSettings(ovdblib::eOrvane);
            QCOMPARE(fresh.OVRegItem()->FormWidth(), tw(hall.window.width()));
        }
    }

    void closedByCodeAsksNothing()
    {
        Hall hall;
        hall.layout->installEventFilters();
        hall.window.show();
        // `close` returns true only when the close is accepted; a close from code must not prompt
        // or trigger any command.
        QVERIFY(hall.window.close());
        QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        QVERIFY(hall.calls.isEmpty());
    }

    void screenshot()
    {
        Hall hall;
        hall.window.resize(900, 620);
        hall.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&hall.window));
        hall.layout->Form_Resize();
        // No assertions: the saved image is meant for looking at the laid-out window.
        hall.window.grab().save(QStringLiteral("/tmp/orvane_onewin_layout.png"));
    }
};

ORVANE_TEST_MAIN(TestOneWinLayout)
#include "tst_OneWinLayout.moc"
