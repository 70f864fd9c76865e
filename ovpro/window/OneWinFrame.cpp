/*
 * Builds the main window's controls at their designed places, with measures written in twips and
 * turned into pixels for the window. The station grid, the post-paid panel, the switch, the
 * receipt box, the transfer list, the member pane or its empty place, the control timer and the
 * status panels all hang under one central widget. Later pre-paid elements are laid over the
 * panel's rectangle. Two measures read the grid as drawn. The route functions connect each panel's
 * and pane's signals directly to the session and member pane handlers.
 */
#include "ovpro/window/OneWinFrame.h"

#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinSessions.h"
#include "ovpro/window/OneWinStations.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "panes/ovpos/ucPOS.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/VbGraphics.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <QTimer>

namespace ovpro {

namespace {

using namespace ovpro::onewincols;

// Horizontal twips to pixels through the platform helper, measured against w.
int twipsX(const QWidget *w, int twips)
{
    return platform::twipsToPixelsX(twips, w);
}

// The vertical counterpart of twipsX.
int twipsY(const QWidget *w, int twips)
{
    return platform::twipsToPixelsY(twips, w);
}

// The grid starts with only its header row and no fixed columns. Only the name, bookmark and time
// columns get header text. The picture and check columns get designed widths without a caption.
platform::FlexGrid *makeStationGrid(QWidget *parent, const QHash<QString, QPixmap> &pictures)
{
    auto *view = new platform::FlexGrid(parent);
    view->setObjectName(QStringLiteral("fgSystems"));
    auto &grid = view->grid();
    grid.setCols(5);
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    // Cells may be edited as far as BeforeEdit allows: the check boxes of free stations with a
    // guard, which the guard commands on checked stations act on.
    grid.setEditable(platform::flexEDKbdMouse);
    grid.setTextMatrix(0, ColName, QStringLiteral("Name"));
    grid.setTextMatrix(0, ColBookmark, QStringLiteral("Bookmark"));
    grid.setTextMatrix(0, ColTime, QStringLiteral("Time"));
    grid.setColWidth(ColPicture, 375);
    grid.setColWidth(ColCheck, 240);
    grid.setColWidth(ColName, 630);
    grid.setColWidth(ColBookmark, 960);
    // The designed width, or what the longest time text needs in the font of this screen.
    const int timeTwips = (view->fontMetrics().horizontalAdvance(QStringLiteral("000:00")) + 8) * 1440
        / std::max(1, view->logicalDpiX());
    // Example: if "000:00" is 40 pixels wide at 96 dpi, (40 + 8) * 1440 / 96 = 720 twips, which
    // beats 555, so the column is 720 twips. max(1, dpi) keeps a zero dpi from dividing by zero.
    grid.setColWidth(ColTime, std::max(555, timeTwips));
    // Every picture is registered on the view under its own key.
    for (auto it = pictures.cbegin(); it != pictures.cend(); ++it)
        view->setPicture(it.key(), it.value());
    return view;
}

// Returns the same pointer it was given, so a control can be made and named in one expression.
template <typename Widget> Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace

// DropDown is emitted before the base opens the list. A handler that runs inside the emit can
// therefore refill the items, and the popup shows the new ones.
void TransferList::showPopup()
{
    emit DropDown();
    QComboBox::showPopup();
}

// The central widget is set first so that every control below is its child. The timer and the
// status bar belong to the window itself.
OneWinFrame OneWinFrame::build(QMainWindow &window, const Parts &parts)
{
    OneWinFrame f;
    auto *central = named(new QWidget(&window), "fraMain");
    window.setCentralWidget(central);
    f.client = central;
    f.fgSystems = makeStationGrid(central, parts.pictures);
    f.chkDontPrintBills = named(new QCheckBox(QStringLiteral("Don't print receipts"), central), "chkDontPrintBills");
    f.lblTransfer = named(new QLabel(QStringLiteral("Transfer to:"), central), "lblTransfer");
    f.cboTransfer = named(new TransferList(central), "cboTransfer");
    // The list stays off until EnableList turns it on.
    f.cboTransfer->setEnabled(false);
    f.ucSwitch = named(new platform::TwoPositionSwitch(central), "ucSwitch");
    f.ucSwitch->setCaptions(QStringLiteral("Post-paid"), QStringLiteral("Pre-paid"));

    // The splitter between the grid and the panels, and the bar that follows the mouse while it
    // is dragged.
    f.imgSplitter = named(new QFrame(central), "imgSplitter");
    f.imgSplitter->setCursor(Qt::SplitHCursor);
    f.imgSplitter->setFrameShape(QFrame::NoFrame);
    f.picSplitter = named(new QFrame(central), "picSplitter");
    f.picSplitter->setFrameShape(QFrame::Box);
    f.picSplitter->setStyleSheet(QStringLiteral("background-color: #808080;"));
    // The bar is hidden until a drag on the splitter shows it.
    f.picSplitter->hide();

    f.ovaScreen = named(new ovan14::ctlOvan14(parts.panelLibrary, central), "ovaScreen");
    // The panel kinds lie in one place; the one in front hides the others completely.
    f.ovaScreen->setAutoFillBackground(true);

    // In both branches paneSlot is non-null after build, so the layout below can always place it.
    if (parts.memberHost) {
        f.ucPatronAccnt1
            = named(new patronaccnt::ucPatronAccnt(parts.memberHost, parts.currentMember, central), "ucPatronAccnt1");
        f.paneSlot = f.ucPatronAccnt1;
    } else {
        // Without the members service the layout still keeps the pane's place below the panels.
        f.paneSlot = named(new QWidget(central), "ucPatronAccnt1Slot");
        f.paneSlot->hide();
    }

    // Only made and named here; its interval and start are left to the window.
    f.tmrControl = named(new QTimer(&window), "tmrControl");
    auto *bar = named(window.statusBar(), "sbStatusBar");
    // Stretch 2:1:1 gives the first panel half of the bar's spare width and the other two a
    // quarter each.
    for (int i = 0; i < 3; ++i) {
        f.sbPanels[i] = new QLabel(bar);
        f.sbPanels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        f.sbPanels[i]->setFrameShape(QFrame::Panel);
        f.sbPanels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(f.sbPanels[i], i == 0 ? 2 : 1);
    }

    // The designed places.
    const QWidget *w = &window;
    const QSize switchSize = f.ucSwitch->sizeHint();
    // Example: at 96 dpi, 60 twips is 4 pixels, so a switch 24 pixels high puts the panels at 4 +
    // 24 + 4 = 32.
    const int panelTop = twipsY(w, 60) + switchSize.height() + twipsY(w, 60);
    // The panel never starts smaller than its minimum size hint.
    const QSize panelSize = f.ovaScreen->sizeHint().expandedTo(f.ovaScreen->minimumSizeHint());
    // 3000 by 6000 twips, which is 200 by 400 pixels at 96 dpi.
    f.fgSystems->setGeometry(0, 0, twipsX(w, 3000), twipsY(w, 6000));
    f.imgSplitter->setGeometry(f.fgSystems->width(), 0, twipsX(w, 75), f.fgSystems->height());
    f.ucSwitch->setGeometry(0, twipsY(w, 60), switchSize.width(), switchSize.height());
    // The panel and the receipt box start at the same top. The layout later moves the box to the
    // right of the panel.
    f.ovaScreen->setGeometry(0, panelTop, panelSize.width(), panelSize.height());
    const QSize checkSize = f.chkDontPrintBills->sizeHint();
    f.chkDontPrintBills->setGeometry(0, panelTop, checkSize.width(), checkSize.height());
    // The transfer label sits 240 twips below the receipt box, and the list 45 twips below the
    // label.
    const int transferTop = panelTop + f.chkDontPrintBills->height() + twipsY(w, 240);
    f.lblTransfer->setGeometry(0, transferTop, f.lblTransfer->sizeHint().width(), f.lblTransfer->sizeHint().height());
    f.cboTransfer->setGeometry(0, transferTop + f.lblTransfer->height() + twipsY(w, 45),
        std::max(f.cboTransfer->sizeHint().width(), twipsX(w, 1500)), f.cboTransfer->sizeHint().height());
    // The pane or its place sits directly under the panels, 6000 by 3000 twips.
    f.paneSlot->setGeometry(0, panelTop + panelSize.height(), twipsX(w, 6000), twipsY(w, 3000));
    return f;
}

// The element is a child of the central widget, which owns it. It takes the panel's current
// rectangle, and only element 0 is shown on creation.
ovan21::ucB4Screen *OneWinFrame::makeB4Element(int16_t nIndex) const
{
    auto *element = new ovan21::ucB4Screen(client);
    element->setObjectName(QStringLiteral("ovaB4Screen_%1").arg(nIndex));
    element->setAutoFillBackground(true);
    if (nIndex > 0)
        element->hide();
    element->setGeometry(ovaScreen->geometry());
    return element;
}

// Example: if the visible columns and the frames come to 200 pixels, 120 and 180 twips of gaps are
// added, plus the splitter, the panel's minimum width and the receipt box.
void OneWinFrame::fitMinimumWidth(QMainWindow &window) const
{
    // The panels and the receipt box are drawn in this screen's font: the narrowest window is
    // the one where the grid still shows all its columns beside them, and never narrower than
    // the designed minimum the layout springs back to.
    int columns = fgSystems->frameWidth() * 2;
    for (int c = 0; c < fgSystems->grid().Cols(); ++c)
        if (!fgSystems->grid().ColHidden(c))
            columns += fgSystems->columnWidth(c);
    // The designed minimum is an outer size, while setMinimumWidth works on the inner width, so
    // the frame's extra pixels are taken off.
    const int frameExtra = window.frameGeometry().width() - window.width();
    const int needed = columns + twipsX(&window, 120) + imgSplitter->width() + ovaScreen->minimumWidth()
        + chkDontPrintBills->sizeHint().width() + twipsX(&window, 180);
    window.setMinimumWidth(std::max(twipsX(&window, 9615) - frameExtra, needed));
    // A window already narrower than the new minimum is widened at once, and its height is kept.
    if (window.width() < window.minimumWidth())
        window.resize(window.minimumWidth(), window.height());
}

// Sums the frame once and every visible column before ColTime in pixels, then adds ColTime
// converted on its own. Example: 3 + 200 pixels at 96 dpi gives 203 * 15 = 3045 twips. Integer
// division drops the remainders.
int OneWinFrame::gridColumnsWidth() const
{
    // Measured on the grid as drawn, so the splitter lands right behind the last column
    // whatever the font made of the designed widths.
    const auto &grid = fgSystems->grid();
    // max(1, dpi) guards against a zero dpi.
    const auto twips = [this](int pixels) { return pixels * 1440 / std::max(1, fgSystems->logicalDpiX()); };
    int left = fgSystems->frameWidth();
    for (int c = 0; c < ColTime && c < grid.Cols(); ++c)
        if (!grid.ColHidden(c))
            left += fgSystems->columnWidth(c);
    return twips(left) + (grid.ColHidden(ColTime) ? 0 : twips(fgSystems->columnWidth(ColTime)));
}

// The handlers run inside the panel's own event, before it goes on: direct connections.

void routePostPaidPanel(ovan14::ctlOvan14 &panel, OneWinSessions &sessions, QObject *context)
{
    using ovan14::ctlOvan14;
    // Direct, so each session handler finishes before the panel's event carries on.
    const auto direct = Qt::DirectConnection;
    QObject::connect(
        &panel, &ctlOvan14::StartCick, context, [&sessions] { sessions.ovaScreen_StartCick(); }, direct);
    QObject::connect(
        &panel, &ctlOvan14::EndClick, context, [&sessions] { sessions.ovaScreen_EndClick(); }, direct);
    // The four amounts are passed on unchanged.
    QObject::connect(
        &panel, &ctlOvan14::SaveClick, context,
        [&sessions](double dTotal, double dUser, double dGoods, const QString &sGoods) {
            sessions.ovaScreen_SaveClick(dTotal, dUser, dGoods, sGoods);
        },
        direct);
    QObject::connect(
        &panel, &ctlOvan14::ClearClick, context, [&sessions] { sessions.ovaScreen_ClearClick(); }, direct);
    // After the panel's own handler, which works out the goods' totals first.
    QObject::connect(
        panel.goodsPane(), &ovpos::ucPOS::GridChanged, context, [&sessions] { sessions.ovaScreen_GoodsChanged(); },
        direct);
}

// nIndex is copied into each lambda, so every element reports its own index. sessions is held by
// reference and must live as long as the connections.
void routePrePaidPanel(ovan21::ucB4Screen &element, int16_t nIndex, OneWinSessions &sessions, QObject *context)
{
    using ovan21::ucB4Screen;
    const auto direct = Qt::DirectConnection;
    QObject::connect(
        &element, &ucB4Screen::StartCick, context,
        [&sessions, nIndex](QString &sTime) { sessions.ovaB4Screen_StartCick(nIndex, sTime); }, direct);
    QObject::connect(
        &element, &ucB4Screen::AddTimeCick, context,
        [&sessions, nIndex](qint32 lUse, qint32 lLimit) { sessions.ovaB4Screen_AddTimeCick(nIndex, lUse, lLimit); },
        direct);
    QObject::connect(
        &element, &ucB4Screen::MinuteElapsed, context,
        [&sessions, nIndex](qint32 lLeft) { sessions.ovaB4Screen_MinuteElapsed(nIndex, lLeft); }, direct);
    // DontRunWarden is overloaded, and qOverload picks the form with three qint32 arguments.
    QObject::connect(
        &element, qOverload<qint32, qint32, qint32>(&ucB4Screen::DontRunWarden), context,
        [&sessions, nIndex](qint32 nValue, qint32 lLeft, qint32 lLimit) {
            sessions.ovaB4Screen_DontRunWarden(nIndex, nValue, lLeft, lLimit);
        },
        direct);
    QObject::connect(
        &element, &ucB4Screen::EndClick, context, [&sessions, nIndex] { sessions.ovaB4Screen_EndClick(nIndex); },
        direct);
    QObject::connect(
        &element, &ucB4Screen::SaveClick, context,
        [&sessions, nIndex](double dTotal, double dUser, double dGoods, const QString &sGoods) {
            sessions.ovaB4Screen_SaveClick(nIndex, dTotal, dUser, dGoods, sGoods);
        },
        direct);
    QObject::connect(
        &element, &ucB4Screen::ClearClick, context, [&sessions, nIndex] { sessions.ovaB4Screen_ClearClick(nIndex); },
        direct);
    // After the panel's own handler, which works out the goods' totals first.
    QObject::connect(
        element.goodsPane(), &ovpos::ucPOS::GridChanged, context,
        [&sessions, nIndex] { sessions.ovaB4Screen_GoodsChanged(nIndex); }, direct);
}

void routeMemberPane(patronaccnt::ucPatronAccnt &pane, OneWinMemberPane &memberPane, QObject *context)
{
    using patronaccnt::ucPatronAccnt;
    // The handlers fill the by-reference arguments (bolShowSelect, YourHandle, bolCancel). Only a
    // direct call inside the emit hands those writes back to the pane.
    const auto direct = Qt::DirectConnection;
    QObject::connect(
        &pane, &ucPatronAccnt::SerachResults, context,
        [&memberPane](patronstore::MemberCollection colMembers, bool &bolShowSelect, QObject *&YourHandle) {
            // colMembers arrives by value and is passed on as it is.
            memberPane.ucPatronAccnt1_SerachResults(colMembers, bolShowSelect, YourHandle);
        },
        direct);
    QObject::connect(
        &pane, &ucPatronAccnt::BeforeBallanceChanged, context,
        [&memberPane](vbrt::Currency curAmount, vbrt::Currency curCurrentBallance, bool &bolCancel) {
            // Setting bolCancel here is what lets the member pane stop the balance change.
            memberPane.ucPatronAccnt1_BeforeBallanceChanged(curAmount, curCurrentBallance, bolCancel);
        },
        direct);
    QObject::connect(
        &pane, &ucPatronAccnt::MemberChanged, context,
        [&memberPane](const QString &strMemberID) { memberPane.ucPatronAccnt1_MemberChanged(strMemberID); }, direct);
}

} // namespace ovpro
