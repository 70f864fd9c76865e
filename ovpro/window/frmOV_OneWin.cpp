#include "ovpro/window/frmOV_OneWin.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovdblib/clsIPCItem.h"
#include "ovdblib/clsMain.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_AddIn.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/core/modOV_Web.h"
#include "ovpro/core/widgets/frmOV_About.h"
#include "ovpro/window/OneWinCommands.h"
#include "ovpro/window/OneWinControlTimer.h"
#include "ovpro/window/OneWinLayout.h"
#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinRules.h"
#include "ovpro/window/frmOV_OneWinPorts.h"
#include "panes/ovan14/PanelLibrary.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "platform/Services.h"
#include "platform/VbColor.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/VbGraphics.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace ovpro {

namespace {

using common::Deliverable;
using common::Procedure;
using guardlink::EWardenMsg;
using namespace ovpro::onewin;
using namespace ovpro::onewincols;

const char *const Label = "frmOV_OneWin";
constexpr int GridRowHeightTwips = 270;
constexpr platform::OleColor EndedRowColour = 0x8080FFu;

const common::Module kModule(common::Deliverable::OVPro, Label);

// A 16 x 16 station picture: a monitor whose screen says what the station is doing.
QPixmap drawStation(const QColor &screen, const std::function<void(QPainter &)> &mark = {})
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(0.5, 1.5, 15, 11), 1.5, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(screen);
    p.drawRect(QRectF(2, 3, 12, 8));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(6, 12.5, 4, 1.5));
    p.drawRect(QRectF(4, 14, 8, 1.5));
    if (mark)
        mark(p);
    return pixmap;
}

void drawLock(QPainter &p)
{
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 3.5, 4, 4), 0, 180 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 210, 60));
    p.drawRect(QRectF(5, 5.5, 6, 4.5));
}

void drawText(QPainter &p, const QString &text, const QColor &colour)
{
    QFont f = p.font();
    f.setPixelSize(8);
    f.setBold(true);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QRectF(2, 3, 12, 8), Qt::AlignCenter, text);
}

// The transfer list tells the window before it drops down, so the list shows the stations that
// are free at that moment.
class TransferCombo : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> DropDown;

    void showPopup() override
    {
        if (DropDown)
            DropDown();
        QComboBox::showPopup();
    }
};

int twipsX(const QWidget *w, int twips)
{
    return platform::twipsToPixelsX(twips, w);
}

int twipsY(const QWidget *w, int twips)
{
    return platform::twipsToPixelsY(twips, w);
}

} // namespace

frmOV_OneWin::frmOV_OneWin(clsOV_Main &objMain, Shared shared, QWidget *parent)
    : QMainWindow(parent)
    , m_objMain(objMain)
    , m_shared(std::move(shared))
{
    if (!m_shared.panelLibrary)
        m_shared.panelLibrary = std::make_shared<ovan14::PanelLibrary>();
    if (!m_shared.calls.Updatewarden || !m_shared.calls.PingPC || !m_shared.calls.IsMemberUsed)
        m_shared.calls = OneWinConsoleCalls::over(m_objMain);
    mobjWardenMsg = std::make_unique<guardlink::clsWardenMsg>();
    setObjectName(QStringLiteral("frmOV_OneWin"));
    setWindowTitle(kModule.title());
    mBuildPictures();
    mBuildControls();
    mBuildControllers();
}

frmOV_OneWin::~frmOV_OneWin()
{
    // The panels, the grid and the commands go after this object's own state and the
    // controllers: nothing they raise on their way out may reach the handlers any more.
    m_tmrControl->stop();
    removeEventFilter(m_layout);
    m_fgSystems->viewport()->removeEventFilter(this);
    m_client->removeEventFilter(this);
    delete m_commands;
    delete m_layout;
    m_menus->disconnect();
    m_ucSwitch->disconnect(this);
    m_cboTransfer->disconnect(this);
    m_fgSystems->grid().disconnect(this);
    m_ovaScreen->disconnect(this);
    for (const auto &element : m_ovaB4Screen)
        if (element)
            element->disconnect(this);
    if (m_ucPatronAccnt1)
        m_ucPatronAccnt1->disconnect(this);
}

void frmOV_OneWin::mBuildPictures()
{
    const QColor off(70, 70, 70);
    const QColor blue(60, 110, 220);
    const QColor green(50, 170, 80);
    m_imgSystems.insert(StationPictureKey(picNotUsed), drawStation(off));
    m_imgSystems.insert(StationPictureKey(picDisconnect), drawStation(QColor(230, 120, 30), [](QPainter &p) {
        p.setPen(QPen(Qt::white, 1.5));
        p.drawLine(QPointF(5, 4.5), QPointF(11, 9.5));
        p.drawLine(QPointF(11, 4.5), QPointF(5, 9.5));
    }));
    m_imgSystems.insert(StationPictureKey(picActive), drawStation(blue));
    m_imgSystems.insert(StationPictureKey(picActiveB4), drawStation(green, [](QPainter &p) {
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5, 4, 6, 6));
        p.drawLine(QPointF(8, 5), QPointF(8, 7));
        p.drawLine(QPointF(8, 7), QPointF(9.5, 7));
    }));
    m_imgSystems.insert(StationPictureKey(picActiveCode),
        drawStation(QColor(140, 80, 190), [](QPainter &p) { drawText(p, QStringLiteral("#"), Qt::white); }));
    m_imgSystems.insert(StationPictureKey(picUnknown),
        drawStation(QColor(240, 220, 90), [](QPainter &p) { drawText(p, QStringLiteral("?"), QColor(60, 60, 60)); }));
    m_imgSystems.insert(StationPictureKey(picActiveAdmin),
        drawStation(QColor(200, 60, 60), [](QPainter &p) { drawText(p, QStringLiteral("A"), Qt::white); }));
    m_imgSystems.insert(StationPictureKey(picActiveReq),
        drawStation(blue, [](QPainter &p) { drawText(p, QStringLiteral("!"), QColor(250, 210, 60)); }));
    m_imgSystems.insert(StationPictureKey(picNotUsedShielded), drawStation(off, [](QPainter &p) {
        QPainterPath shield;
        shield.moveTo(8, 3.5);
        shield.lineTo(11, 4.5);
        shield.lineTo(10.5, 8);
        shield.lineTo(8, 10.5);
        shield.lineTo(5.5, 8);
        shield.lineTo(5, 4.5);
        shield.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 170, 255));
        p.drawPath(shield);
    }));
    m_imgSystems.insert(StationPictureKey(picReadyToPay), drawStation(blue, drawLock));
    m_imgSystems.insert(StationPictureKey(picReadyToPayB4), drawStation(green, drawLock));
}

void frmOV_OneWin::mBuildControls()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("fraMain"));
    setCentralWidget(central);
    m_client = central;
    // The menu bar, the toolbar and the pop-up come first: the window's own commands live there.
    m_menus = new OneWinMenus(this);

    m_fgSystems = new platform::FlexGrid(central);
    m_fgSystems->setObjectName(QStringLiteral("fgSystems"));
    auto &grid = m_fgSystems->grid();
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
    const int timeTwips = (m_fgSystems->fontMetrics().horizontalAdvance(QStringLiteral("000:00")) + 8) * 1440
        / std::max(1, m_fgSystems->logicalDpiX());
    grid.setColWidth(ColTime, std::max(555, timeTwips));
    for (auto it = m_imgSystems.cbegin(); it != m_imgSystems.cend(); ++it)
        m_fgSystems->setPicture(it.key(), it.value());
    connect(&grid, &platform::FlexGridModel::RowColChange, this, &frmOV_OneWin::fgSystems_RowColChange);

    m_chkDontPrintBills = new QCheckBox(QStringLiteral("Don't print receipts"), central);
    m_chkDontPrintBills->setObjectName(QStringLiteral("chkDontPrintBills"));
    connect(m_chkDontPrintBills, &QCheckBox::clicked, this, [this] { chkDontPrintBills_Click(); });

    m_lblTransfer = new QLabel(QStringLiteral("Transfer to:"), central);
    m_lblTransfer->setObjectName(QStringLiteral("lblTransfer"));
    m_cboTransfer = new TransferCombo(central);
    m_cboTransfer->setObjectName(QStringLiteral("cboTransfer"));
    m_cboTransfer->setEnabled(false);

    m_ucSwitch = new platform::TwoPositionSwitch(central);
    m_ucSwitch->setObjectName(QStringLiteral("ucSwitch"));
    m_ucSwitch->setCaptions(QStringLiteral("Post-paid"), QStringLiteral("Pre-paid"));

    // The splitter between the grid and the panels, and the bar that follows the mouse while it
    // is dragged.
    m_imgSplitter = new QFrame(central);
    m_imgSplitter->setObjectName(QStringLiteral("imgSplitter"));
    m_imgSplitter->setCursor(Qt::SplitHCursor);
    m_imgSplitter->setFrameShape(QFrame::NoFrame);
    m_picSplitter = new QFrame(central);
    m_picSplitter->setObjectName(QStringLiteral("picSplitter"));
    m_picSplitter->setFrameShape(QFrame::Box);
    m_picSplitter->setStyleSheet(QStringLiteral("background-color: #808080;"));
    m_picSplitter->hide();

    m_ovaScreen = new ovan14::ctlOvan14(m_shared.panelLibrary, central);
    m_ovaScreen->setObjectName(QStringLiteral("ovaScreen"));
    // The panel kinds lie in one place; the one in front hides the others completely.
    m_ovaScreen->setAutoFillBackground(true);
    connect(
        m_ovaScreen, &ovan14::ctlOvan14::StartCick, this, [this] { ovaScreen_StartCick(); }, Qt::DirectConnection);
    connect(
        m_ovaScreen, &ovan14::ctlOvan14::EndClick, this, [this] { ovaScreen_EndClick(); }, Qt::DirectConnection);
    connect(m_ovaScreen, &ovan14::ctlOvan14::SaveClick, this, &frmOV_OneWin::ovaScreen_SaveClick, Qt::DirectConnection);
    connect(
        m_ovaScreen, &ovan14::ctlOvan14::ClearClick, this, [this] { ovaScreen_ClearClick(); }, Qt::DirectConnection);
    // Element 0 of the pre-paid panels comes with the window.
    mLoadB4Element(0);

    if (m_shared.memberHost) {
        m_ucPatronAccnt1 = new patronaccnt::ucPatronAccnt(m_shared.memberHost, m_shared.currentMember, central);
        m_ucPatronAccnt1->setObjectName(QStringLiteral("ucPatronAccnt1"));
        m_paneSlot = m_ucPatronAccnt1;
    } else {
        // Without the members service the layout still keeps the pane's place below the panels.
        m_paneSlot = new QWidget(central);
        m_paneSlot->setObjectName(QStringLiteral("ucPatronAccnt1Slot"));
        m_paneSlot->hide();
    }

    m_tmrControl = new QTimer(this);
    m_tmrControl->setObjectName(QStringLiteral("tmrControl"));
    m_tmrControl->setInterval(OneWinControlTimer::Interval);
    connect(m_tmrControl, &QTimer::timeout, this, [this] { tmrControl_Timer(); });

    auto *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    for (int i = 0; i < 3; ++i) {
        m_sbPanels[i] = new QLabel(bar);
        m_sbPanels[i]->setObjectName(QStringLiteral("sbPanel%1").arg(i + 1));
        m_sbPanels[i]->setFrameShape(QFrame::Panel);
        m_sbPanels[i]->setFrameShadow(QFrame::Sunken);
        bar->addWidget(m_sbPanels[i], i == 0 ? 2 : 1);
    }

    // The designed places; the layout moves and sizes them from here on.
    const QSize switchSize = m_ucSwitch->sizeHint();
    const int panelTop = twipsY(this, 60) + switchSize.height() + twipsY(this, 60);
    const QSize panelSize = m_ovaScreen->sizeHint().expandedTo(m_ovaScreen->minimumSizeHint());
    m_fgSystems->setGeometry(0, 0, twipsX(this, 3000), twipsY(this, 6000));
    m_imgSplitter->setGeometry(m_fgSystems->width(), 0, twipsX(this, 75), m_fgSystems->height());
    m_ucSwitch->setGeometry(0, twipsY(this, 60), switchSize.width(), switchSize.height());
    m_ovaScreen->setGeometry(0, panelTop, panelSize.width(), panelSize.height());
    m_chkDontPrintBills->setGeometry(
        0, panelTop, m_chkDontPrintBills->sizeHint().width(), m_chkDontPrintBills->sizeHint().height());
    const int transferTop = panelTop + m_chkDontPrintBills->height() + twipsY(this, 240);
    m_lblTransfer->setGeometry(0, transferTop, m_lblTransfer->sizeHint().width(), m_lblTransfer->sizeHint().height());
    m_cboTransfer->setGeometry(0, transferTop + m_lblTransfer->height() + twipsY(this, 45),
        std::max(m_cboTransfer->sizeHint().width(), twipsX(this, 1500)), m_cboTransfer->sizeHint().height());
    m_paneSlot->setGeometry(0, panelTop + panelSize.height(), twipsX(this, 6000), twipsY(this, 3000));
}

void frmOV_OneWin::mBuildControllers()
{
    m_trafficPort = std::make_unique<TrafficPort>(*this);
    m_commandsPort = std::make_unique<CommandsPort>(*this);
    m_traffic = std::make_unique<OneWinTraffic>(*m_trafficPort, m_objMain, m_shared.calls);
    m_timer = std::make_unique<OneWinControlTimer>(*m_trafficPort, m_objMain, *m_traffic);
    m_memberPane = std::make_unique<OneWinMemberPane>(*m_trafficPort, m_objMain, m_shared.calls);
    m_selection
        = std::make_unique<OneWinSelection>(*m_trafficPort, m_objMain, *m_traffic, *m_memberPane, m_shared.calls);

    OneWinLayoutControls controls;
    controls.client = m_client;
    controls.fgSystems = m_fgSystems;
    controls.imgSplitter = m_imgSplitter;
    controls.picSplitter = m_picSplitter;
    controls.ucPatronAccnt1 = m_paneSlot;
    controls.ucSwitch = m_ucSwitch;
    controls.chkDontPrintBills = m_chkDontPrintBills;
    controls.lblTransfer = m_lblTransfer;
    controls.cboTransfer = m_cboTransfer;
    m_layout = new OneWinLayout(this, controls, *m_commandsPort, m_objMain, this);
    m_layout->installEventFilters();
    m_commands = new OneWinCommands(
        *m_commandsPort, m_objMain, *m_menus, *m_layout, this, OneWinLinks::fromSettings(),
        [this] {
            // The legend numbers the pictures as the grid's image list did, from 1.
            QList<QIcon> pictures;
            for (int16_t n = picNotUsed; n <= picReadyToPayB4; ++n)
                pictures << QIcon(m_imgSystems.value(StationPictureKey(n)));
            return pictures;
        },
        [this] {
            frmOV_About about(this);
            about.exec();
        });

    connect(m_ucSwitch, &platform::TwoPositionSwitch::clicked, this, [this] { m_layout->ucSwitch_Click(); });
    auto *transfer = static_cast<TransferCombo *>(m_cboTransfer);
    transfer->DropDown = [this] { m_selection->cboTransfer_DropDown(); };
    connect(m_cboTransfer, &QComboBox::activated, this, [this] { m_selection->cboTransfer_Click(); });
    connect(
        &m_fgSystems->grid(), &platform::FlexGridModel::BeforeEdit, this,
        [this](int row, int col, bool &cancel) { m_layout->fgSystems_BeforeEdit(row, col, cancel); },
        Qt::DirectConnection);
    m_fgSystems->viewport()->installEventFilter(this);
    // The client area is what the layout fills; it has its size only after the window's own
    // resize went through the main window's layout.
    m_client->installEventFilter(this);
    if (m_ucPatronAccnt1) {
        using patronaccnt::ucPatronAccnt;
        connect(
            m_ucPatronAccnt1, &ucPatronAccnt::SerachResults, this,
            [this](patronstore::MemberCollection colMembers, bool &bolShowSelect, QObject *&YourHandle) {
                m_memberPane->ucPatronAccnt1_SerachResults(colMembers, bolShowSelect, YourHandle);
            },
            Qt::DirectConnection);
        connect(
            m_ucPatronAccnt1, &ucPatronAccnt::BeforeBallanceChanged, this,
            [this](double dblAmount, double dblCurrentBallance, bool &bolCancel) {
                m_memberPane->ucPatronAccnt1_BeforeBallanceChanged(dblAmount, dblCurrentBallance, bolCancel);
            },
            Qt::DirectConnection);
        connect(
            m_ucPatronAccnt1, &ucPatronAccnt::MemberChanged, this,
            [this](const QString &strMemberID) { m_memberPane->ucPatronAccnt1_MemberChanged(strMemberID); },
            Qt::DirectConnection);
    }
}

bool frmOV_OneWin::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize && m_objOneWindow)
        m_layout->Form_Resize();
    if (watched == m_fgSystems->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::RightButton && m_objOneWindow)
            mPopUpWhenEnabled();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmOV_OneWin::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // Once the handler that held the window is over.
    if (event->type() == QEvent::EnabledChange && isEnabled() && m_bPopUpPending)
        QTimer::singleShot(0, this, [this] { mPopUpWhenEnabled(); });
}

void frmOV_OneWin::mPopUpWhenEnabled()
{
    // The release of a right click may come while the selection its press started still runs
    // (the panels let pending events run) and the window is disabled: a menu opened then would
    // show that moment's states, every item grey. It opens once the window is enabled again.
    m_bPopUpPending = !isEnabled();
    if (!m_bPopUpPending)
        m_commands->fgSystems_MouseUp(2, 0, 0, 0);
}

void frmOV_OneWin::mFitMinimumWidth()
{
    // The panels and the receipt box are drawn in this screen's font: the narrowest window is
    // the one where the grid still shows all its columns beside them, and never narrower than
    // the designed minimum the layout springs back to.
    int columns = m_fgSystems->frameWidth() * 2;
    for (int c = 0; c < m_fgSystems->grid().Cols(); ++c)
        if (!m_fgSystems->grid().ColHidden(c))
            columns += m_fgSystems->columnWidth(c);
    const int frameExtra = frameGeometry().width() - width();
    const int needed = columns + twipsX(this, 120) + m_imgSplitter->width() + m_ovaScreen->minimumWidth()
        + m_chkDontPrintBills->sizeHint().width() + twipsX(this, 180);
    setMinimumWidth(std::max(twipsX(this, 9615) - frameExtra, needed));
    if (width() < minimumWidth())
        resize(minimumWidth(), height());
}

void frmOV_OneWin::mSelectCell(int nRow, int nCol)
{
    // One change of the current cell, one selection event, whichever of row and column moved.
    m_bMovingCell = true;
    m_fgSystems->grid().setRow(nRow);
    m_fgSystems->grid().setCol(nCol);
    m_bMovingCell = false;
    fgSystems_RowColChange();
}

void frmOV_OneWin::mUnloadB4Element(int16_t nIndex)
{
    // The designed element 0 always stays.
    if (nIndex < 1 || !isB4Loaded(nIndex))
        return;
    auto *element = m_ovaB4Screen[size_t(nIndex)].data();
    m_ovaB4Screen[size_t(nIndex)] = nullptr;
    element->disconnect(this);
    element->hide();
    element->deleteLater();
}

// ---------------------------------------------------------------------------------------------
// Pre-paid panel elements

bool frmOV_OneWin::isB4Loaded(int16_t nIndex) const
{
    return nIndex >= 0 && size_t(nIndex) < m_ovaB4Screen.size() && !m_ovaB4Screen[size_t(nIndex)].isNull();
}

ovan21::ucB4Screen *frmOV_OneWin::ovaB4Screen(int16_t nIndex) const
{
    if (!isB4Loaded(nIndex))
        vbrt::raise(vbrt::errnum::ControlArrayElementMissing);
    return m_ovaB4Screen[size_t(nIndex)].data();
}

void frmOV_OneWin::mLoadB4Element(int16_t nIndex)
{
    if (isB4Loaded(nIndex))
        vbrt::raise(vbrt::errnum::ObjectAlreadyLoaded);
    if (m_shared.b4PanelLoadFault) {
        if (const int fault = m_shared.b4PanelLoadFault(nIndex))
            vbrt::raise(fault);
    }
    if (m_ovaB4Screen.size() <= size_t(nIndex))
        m_ovaB4Screen.resize(size_t(nIndex) + 1);
    auto *element = new ovan21::ucB4Screen(m_client);
    element->setObjectName(QStringLiteral("ovaB4Screen_%1").arg(nIndex));
    element->setAutoFillBackground(true);
    // An element loaded later starts hidden; the first one is part of the window.
    if (nIndex > 0)
        element->hide();
    m_ovaB4Screen[size_t(nIndex)] = element;
    mConnectB4Element(element, nIndex);
    // Every element lies where the post-paid panel lies.
    element->setGeometry(m_ovaScreen->geometry());
}

void frmOV_OneWin::mConnectB4Element(ovan21::ucB4Screen *element, int16_t nIndex)
{
    using ovan21::ucB4Screen;
    const auto direct = Qt::DirectConnection;
    connect(
        element, &ucB4Screen::StartCick, this, [this, nIndex](QString &sTime) { ovaB4Screen_StartCick(nIndex, sTime); },
        direct);
    connect(
        element, &ucB4Screen::AddTimeCick, this,
        [this, nIndex](qint32 lUse, qint32 lLimit) { ovaB4Screen_AddTimeCick(nIndex, lUse, lLimit); }, direct);
    connect(
        element, &ucB4Screen::MinuteElapsed, this,
        [this, nIndex](qint32 lLeft) { ovaB4Screen_MinuteElapsed(nIndex, lLeft); }, direct);
    connect(
        element, qOverload<qint32, qint32, qint32>(&ucB4Screen::DontRunWarden), this,
        [this, nIndex](
            qint32 nValue, qint32 lLeft, qint32 lLimit) { ovaB4Screen_DontRunWarden(nIndex, nValue, lLeft, lLimit); },
        direct);
    connect(
        element, &ucB4Screen::EndClick, this, [this, nIndex] { ovaB4Screen_EndClick(nIndex); }, direct);
    connect(
        element, &ucB4Screen::SaveClick, this,
        [this, nIndex](double dTotal, double dUser, double dGoods, const QString &sGoods) {
            ovaB4Screen_SaveClick(nIndex, dTotal, dUser, dGoods, sGoods);
        },
        direct);
    connect(
        element, &ucB4Screen::ClearClick, this, [this, nIndex] { ovaB4Screen_ClearClick(nIndex); }, direct);
}

// ---------------------------------------------------------------------------------------------
// Start-up

bool frmOV_OneWin::Initialise()
{
    auto proc = kModule.procedure("Initialise");
    bool result = false;
    mSetPointer(true);
    const bool ran = proc.run([&] {
        proc.step("00");
        // Everything below stands on what the options object loaded: a database that opened but
        // gave only part of it is no database the window can run on.
        const auto options = m_objMain.OV_Options();
        if (!options->IsLoaded())
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        m_nPCCount = options->Strings()->ArrMax();
        proc.step("01");
        m_objOneWindow = std::make_unique<clsOneWindow>(m_objMain);
        if (!m_objOneWindow->CreateOWMembers())
            return;
        // Lines that arrive before the stations exist have no station to go to.
        connect(&m_objMain, &clsOV_Main::WardenMsgArrived, m_traffic.get(), &OneWinTraffic::ProcessWardenMsg,
            static_cast<Qt::ConnectionType>(Qt::DirectConnection | Qt::UniqueConnection));
        proc.step("02");
        if (!mbSet_Enviroment())
            return;
        proc.step("02a");
        if (!mSet_OptionFlags())
            return;
        proc.step("03");
        if (!mbLoadControls(0))
            return;
        proc.step("04");
        if (!mbScreenInit())
            return;
        proc.step("05");
        if (!mbSet_Values())
            return;
        proc.step("06");
        m_objOneWindow->AutoRecover();
        proc.step("07");
        mbLoadGridSystems();
        mFitMinimumWidth();
        proc.step("08");
        mSetStatusBar(2, QString());
        proc.step("09");
        mShowPCsInUse();

        proc.step("11");
        if (m_nPCCount >= 1) {
            m_fgSystems->grid().setRow(1);
            m_fgSystems->grid().setCol(ColName);
        }
        m_ovaScreen->setCaption(QStringLiteral("PC 1"));
        if (m_nScreenMode == 2)
            ovaB4Screen(0)->raise();

        proc.step("12");
        const auto first = mobjGetOWMember(1);
        if (first && first->LocalDefault() && first->InUse()) {
            ovaB4Screen(0)->raise();
            ovaB4Screen(0)->show();
            m_ucSwitch->dispSet(platform::switchdisp::IsPostPaid, false);
            mSetTransferState(0);
        } else if (first && !first->LocalDefault() && first->InUse()) {
            m_ovaScreen->raise();
            m_ovaScreen->show();
            m_ucSwitch->dispSet(platform::switchdisp::IsPostPaid, true);
            mbGetOWDetailsForOvan(1);
            m_ovaScreen->ValidateGUI();
            mSetTransferState(-1);
        }

        proc.step("13");
        m_tmrControl->start();
        m_timer->m_dtLastAutoSave = platform::clock().now();
        m_timer->m_dtLastPing = m_timer->m_dtLastAutoSave;
        mPingAll();

        proc.step("14");
        mRunHook(ovdblib::hiAfterOVStart);
        result = true;
    });
    Q_UNUSED(ran);
    mSetPointer(false);
    return result;
}

bool frmOV_OneWin::mbSet_Enviroment()
{
    return mbWithHourglass("mbSet_Enviroment", [&](common::Procedure &proc) {
        proc.step("00");
        const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
        // The saved place is the outer frame's and the saved size the window's inside it
        // (mSaveWindowPosition): a move before the window is made places its frame. A place
        // off every screen (a screen taken away since) is brought back onto one.
        const QSize size(platform::twipsToPixelsX(settings->FormWidth(), this),
            platform::twipsToPixelsY(settings->FormHeight(), this));
        QList<QRect> screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens << screen->availableGeometry();
        const QRect frame = OnScreenFrame(QRect(QPoint(platform::twipsToPixelsX(settings->FormLeft(), this),
                                                    platform::twipsToPixelsY(settings->FormTop(), this)),
                                              size),
            screens);
        resize(size);
        move(frame.topLeft());
        m_ucSwitch->dispSet(platform::switchdisp::IsPostPaid, settings->BlueDefault());
        m_objMain.OV_Options()->OVDBLib()->Hooks()->setHandle(static_cast<int32_t>(winId()));
        proc.step("01");
        mSetStatusBar(1, QString());
        proc.step("02");
        if (m_ucSwitch->dispGet(platform::switchdisp::IsPostPaid)) {
            m_nScreenMode = 1;
            ovaB4Screen(0)->hide();
        } else {
            m_nScreenMode = 2;
            m_ovaScreen->hide();
            if (const auto first = mobjGetOWMember(1))
                first->setLocalDefault(true);
        }
        proc.step("05");
        LoadAddInsMenu();
        proc.step("07");
        mSetPatronAccnt();
        return true;
    });
}

bool frmOV_OneWin::mSet_OptionFlags()
{
    // No handler of its own: a failure here is reported by the caller, at its step.
    const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
    m_bUseWarden = settings->UseWardenGeneral();
    m_bUseBookmark = settings->UseBookmark();
    m_bDisableDontRunWarden = settings->DisableDontRunWarden();
    m_bUseHooks = settings->UseHooks();
    m_nConnectionMode = settings->NetworkConnectionMode();
    {
        const QSignalBlocker quiet(m_chkDontPrintBills);
        m_chkDontPrintBills->setChecked(!settings->UsePrint());
    }
    m_chkDontPrintBills->setVisible(!settings->HideDontPrintReciept());

    const auto *m = m_menus;
    for (QAction *command : { m->mnuPopUpPing, m->mnuPopUpRestart, m->mnuPopUpShutdown, m->mnuWardenConfig,
             m->tbrOV_Main_Button(QStringLiteral("WardenConfig")), m->mnuActionRestart, m->mnuActionShutdown,
             m->mnuActionLockSelected, m->mnuActionUnLockSelected, m->mnuActionResetAll, m->mnuActionPingAll })
        if (command)
            command->setEnabled(m_bUseWarden);
    if (m_bUseWarden)
        m->mnuPopUpPing->setEnabled(settings->UseWEF());

    if (m_nConnectionMode == 3)
        m_objMain.OV_Options()->CreateDynamicIPsBuffer();
    mSetPointer(false);
    return true;
}

bool frmOV_OneWin::mbLoadControls(int16_t nIndex)
{
    auto proc = kModule.procedure("mbLoadControls");
    bool result = false;
    mSetPointer(true);
    const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
    // True when the panel could not be made for lack of resources; the console then quits.
    bool outOfResources = false;
    const auto load = [&](int16_t i) {
        try {
            mLoadB4Element(i);
        } catch (const vbrt::VbError &e) {
            if (e.number() == vbrt::errnum::ObjectAlreadyLoaded)
                return;
            if (e.number() != vbrt::errnum::Overflow && e.number() != vbrt::errnum::OutOfMemory
                && e.number() != vbrt::errnum::FailedToLoadControl)
                throw;
            outOfResources = true;
            mSetPointer(false);
            const int nOffered = i - 1;
            const int answer = platform::MsgBox(ControlsFailedQuestion(e.description(), m_nPCCount, i),
                platform::vb::YesNo + platform::vb::Critical, kModule.title());
            // A hall of no stations cannot be run, so no count below 1 is ever stored.
            if (answer == platform::vb::ResultYes && nOffered >= 1) {
                m_nPCCount = static_cast<int16_t>(nOffered);
                m_objMain.OV_Options()->Strings()->setArrMax(m_nPCCount);
                m_objMain.OV_Options()->Update_Strings();
                platform::MsgBox(
                    QStringLiteral("Please restart the program"), platform::vb::Information, kModule.title());
            }
            QuitProgram();
        }
    };
    proc.run([&] {
        if (!settings->BlueDefault() && nIndex == 0) {
            for (int16_t i = 1; i <= m_nPCCount - 1; ++i) {
                proc.step("00");
                load(i);
                if (outOfResources)
                    return;
                if (m_nScreenMode == 2) {
                    if (const auto member = mobjGetOWMember(static_cast<int16_t>(i + 1)))
                        member->setLocalDefault(true);
                    ovaB4Screen(i)->raise();
                    ovaB4Screen(i)->showBehind();
                }
            }
        } else if (nIndex > 0) {
            proc.step("01");
            load(nIndex);
            if (outOfResources)
                return;
            proc.step("03");
            mbB4ScreenInit(nIndex);
            proc.step("04");
            mbB4AssignValues(nIndex);
        }
        result = true;
    });
    mSetPointer(false);
    return result;
}

bool frmOV_OneWin::mbScreenInit()
{
    return mbWithHourglass("mbScreenInit", [&](common::Procedure &proc) {
        const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
        const QString sign = m_objMain.OV_Options()->Strings()->Sign();
        const bool enableDontRun = mbEnableDontRunWarden();
        if (!settings->BlueDefault()) {
            for (int16_t i = 1; i <= m_nPCCount - 1; ++i) {
                auto *element = ovaB4Screen(i);
                proc.step("02");
                element->setSign(sign);
                proc.step("03");
                element->setOVCalc(m_objMain.OVCalculation());
                proc.step("05");
                element->setGoodsCollection(mobjGetOWMember(static_cast<int16_t>(i + 1))->POSs());
                element->setCaption(QStringLiteral("PC ") + QString::number(i + 1));
                proc.step("06");
                element->setEnableDontRunWarden(enableDontRun);
            }
        }
        proc.step("07");
        m_ovaScreen->setSign(sign);
        m_ovaScreen->setOVCalc(m_objMain.OVCalculation());
        const auto first = mobjGetOWMember(1);
        if (first)
            m_ovaScreen->setGoodsCollection(first->POSs());
        proc.step("10");
        m_ovaScreen->setDisableStartEnd(settings->DisableStartEnd());
        m_ovaScreen->setEnableClear(settings->EnableClear());
        m_ovaScreen->setLockSartEndText(settings->LockSartEndText());
        m_ovaScreen->setDisableStartAfterEnd(settings->DisableStartAfterEnd());
        proc.step("16");
        m_ovaScreen->setDisableStartAfterStart(settings->DisableStartAfterStart());
        proc.step("17");
        auto *element0 = ovaB4Screen(0);
        element0->setSign(sign);
        element0->setOVCalc(m_objMain.OVCalculation());
        if (first)
            element0->setGoodsCollection(first->POSs());
        element0->setCaption(QStringLiteral("PC 1"));
        proc.step("20");
        element0->setEnableDontRunWarden(enableDontRun);
        return true;
    });
}

bool frmOV_OneWin::mbB4ScreenInit(int16_t nIndex)
{
    return mbWithHourglass("mbB4ScreenInit", [&](common::Procedure &proc) {
        proc.step("00");
        auto *element = ovaB4Screen(nIndex);
        element->setSign(m_objMain.OV_Options()->Strings()->Sign());
        element->setCaption(QStringLiteral("PC ") + QString::number(nIndex + 1));
        proc.step("01");
        element->setEnableDontRunWarden(!m_bDisableDontRunWarden);
        return true;
    });
}

bool frmOV_OneWin::mbSet_Values()
{
    return mbWithHourglass("mbSet_Values", [&](common::Procedure &proc) {
        proc.step("00");
        m_vUserCaptions = m_objMain.OV_Options()->UserCaptionsArray();
        if (!m_objMain.OV_RegSettings()->OVRegItem()->BlueDefault()) {
            for (int16_t i = 1; i <= m_nPCCount - 1; ++i)
                ovaB4Screen(i)->setAssignUsersCaptions(m_vUserCaptions);
        }
        proc.step("01");
        m_ovaScreen->setAssignUsersCaptions(m_vUserCaptions);
        proc.step("02");
        ovaB4Screen(0)->setAssignUsersCaptions(m_vUserCaptions);
        return true;
    });
}

bool frmOV_OneWin::mbB4AssignValues(int16_t nIndex)
{
    return mbWithHourglass("mbB4AssignValues", [&](common::Procedure &proc) {
        proc.step("00");
        auto *element = ovaB4Screen(nIndex);
        const auto member = mobjOWMemberOrRaise(static_cast<int16_t>(nIndex + 1));
        element->setGoodsCollection(member->POSs());
        proc.step("01");
        element->setAssignUsersCaptions(m_vUserCaptions);
        proc.step("02");
        element->setOVCalc(m_objMain.OVCalculation());
        return true;
    });
}

bool frmOV_OneWin::mbLoadB4FromOWMember(int16_t nStation, clsOW_Member &objMember)
{
    return mbWithHourglass("mbLoadB4FromOWMember", [&](common::Procedure &proc) {
        proc.step("02");
        if (m_objMain.OV_RegSettings()->OVRegItem()->BlueDefault()) {
            proc.step("03");
            mbLoadControls(static_cast<int16_t>(nStation - 1));
        }
        proc.step("04");
        auto *element = ovaB4Screen(static_cast<int16_t>(nStation - 1));
        element->OW_SetState(objMember.B4StateString());
        proc.step("05");
        element->setGoodsCollection(objMember.POSs());
        return true;
    });
}

void frmOV_OneWin::mSetStatusBar(int16_t nPanel, const QString &sText)
{
    common::ignoringErrors([&] {
        switch (nPanel) {
        case 1: {
            bool canConnect = false;
            QString connection;
            if (m_bUseWarden && sText.isEmpty()) {
                const auto member = mobjOWMemberOrRaise(mnSelectedStation());
                canConnect = member->CanConnectToWarden();
                connection = member->ConnectionStr();
            }
            m_sbPanels[0]->setText(WardenPanelText(m_bUseWarden, sText, canConnect, connection));
            break;
        }
        case 2:
            if (!m_objMain.OV_RegSettings()->OVRegItem()->HideTotal())
                m_sbPanels[1]->setText(
                    TotalPanelText(m_objMain.OV_Options()->Strings()->Sign(), m_objMain.DeriveRunningTotal()));
            break;
        case 3:
            m_sbPanels[2]->setText(PCsInUsePanelText(sText));
            break;
        default:
            break;
        }
    });
}

QString frmOV_OneWin::statusPanelText(int16_t nPanel) const
{
    if (nPanel < 1 || nPanel > 3)
        return {};
    return m_sbPanels[nPanel - 1]->text();
}

void frmOV_OneWin::mShowPCsInUse()
{
    common::ignoringErrors([&] {
        int count = 0;
        for (const auto &member : *m_objOneWindow->OWMembers())
            if (member->InUse())
                ++count;
        mSetStatusBar(3, QString::number(count));
    });
}

bool frmOV_OneWin::mbIsPCFree(const clsOW_Member &objMember) const
{
    return !objMember.InUse();
}

// ---------------------------------------------------------------------------------------------
// Station grid and panel exchange

bool frmOV_OneWin::mbLoadGridSystems()
{
    auto proc = kModule.procedure("mbLoadGridSystems");
    bool result = false;
    mSetPointer(true);
    auto &grid = m_fgSystems->grid();
    proc.run([&] {
        proc.step("00");
        grid.setRows(1);
        proc.step("01");
        grid.setRows(m_nPCCount + 1);
        for (int r = 0; r < grid.Rows(); ++r)
            grid.setRowHeight(r, GridRowHeightTwips);
        proc.step("02");
        grid.setColHidden(ColBookmark, !m_bUseBookmark);
        proc.step("04");
        grid.setColHidden(ColCheck, !m_bUseWarden);
        proc.step("05");
        for (int16_t r = 1; r <= m_nPCCount; ++r) {
            grid.setCell(platform::flexcpChecked, r, ColCheck, platform::flexUnchecked);
            const QString key = GetPCKey(m_objMain, r);
            grid.setTextMatrix(r, ColName, key);
            proc.step("14");
            const auto member = m_objOneWindow->OWMembers()->item(r);
            if (m_bUseBookmark) {
                proc.step("15");
                grid.setTextMatrix(r, ColBookmark, m_objMain.OV_Options()->OVDBLib()->PCItems()->item(key)->Bookmark());
            }
            proc.step("16");
            mSetSystemIcon(*member);
            if (member->InUse() && member->LocalDefault()) {
                proc.step("17");
                mbLoadB4FromOWMember(r, *member);
            }
        }
        proc.step("28");
        grid.AutoSize(ColName, ColBookmark);
        result = true;
    });
    mSetPointer(false);
    return result;
}

void frmOV_OneWin::mSetSystemIcon(const clsOW_Member &objMember)
{
    common::ignoringErrors([&] {
        StationView view;
        view.inUse = objMember.InUse();
        view.prePaid = objMember.LocalDefault();
        view.wardenStatus = objMember.WardenStatus();
        view.canConnectToWarden = objMember.CanConnectToWarden();
        view.useWarden = m_bUseWarden;
        const int16_t picture = StationPictureFor(view);
        if (picture != picUnchanged)
            mSetRowState(objMember.PCIndex(), picture);
    });
}

bool frmOV_OneWin::mbGetOWDetailsForOvan(int16_t nStation)
{
    return mbWithHourglass("mbGetOWDetailsForOvan", [&](common::Procedure &proc) {
        proc.step("02");
        const auto member = m_objOneWindow->OWMembers()->item(nStation);
        proc.step("03");
        m_ovaScreen->setOW_EndTime(member->EndTime());
        m_ovaScreen->setOW_StartTime(member->StartTime());
        m_ovaScreen->setOW_TotalTime(member->TotalTime());
        m_ovaScreen->setOW_TotalGoods(member->TotalGoods());
        m_ovaScreen->setOW_UsersCharge(member->TotalUser());
        m_ovaScreen->setOW_UserName(member->UserName());
        m_ovaScreen->setOW_TotalAll(member->Total());
        m_ovaScreen->setLogString(member->LogString());
        m_ovaScreen->setInUse(member->InUse());
        m_ovaScreen->setGoodsCollection(member->POSs());
        if (!m_bHidePatronAccnt) {
            proc.step("04");
            mDisplayMemberAccnt(nStation);
        }
        proc.step("05");
        mSetSystemIcon(*member);
        return true;
    });
}

bool frmOV_OneWin::mbGetOWDetailsFromOvan(int16_t nStation)
{
    return mbWithHourglass("mbGetOWDetailsFromOvan", [&](common::Procedure &proc) {
        proc.step("01");
        const auto member = m_objOneWindow->OWMembers()->item(nStation);
        proc.step("03");
        if (member->LocalDefault()) {
            proc.step("04");
            // The times and amounts of a pre-paid session live in its state string.
            auto *element = ovaB4Screen(static_cast<int16_t>(nStation - 1));
            member->setInUse(element->InUse());
            member->setLogString(element->LogString());
            member->setUserName(element->ChargeName());
            member->setB4StateString(element->OW_GetState());
            element->OW_RetrivePOS(*member->POSs());
        } else {
            member->setEndTime(m_ovaScreen->OW_EndTime());
            member->setStartTime(m_ovaScreen->OW_StartTime());
            member->setTotalTime(m_ovaScreen->OW_TotalTime());
            member->setTotalGoods(m_ovaScreen->OW_TotalGoods());
            member->setTotalUser(m_ovaScreen->OW_UsersCharge());
            member->setUserName(m_ovaScreen->OW_UserName());
            member->setTotal(m_ovaScreen->OW_TotalAll());
            member->setLogString(m_ovaScreen->LogString());
            member->setInUse(m_ovaScreen->InUse());
            m_ovaScreen->OW_RetrivePOS(*member->POSs());
        }
        proc.step("05");
        if (!m_bHidePatronAccnt && m_ucPatronAccnt1)
            member->setMemberID(m_ucPatronAccnt1->MemberID());
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Station and grid helpers

QString frmOV_OneWin::mBuildWardenMsgText(
    EWardenMsg eStatus, int32_t lMinutes, const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC)
{
    mobjWardenMsg->Reset();
    mobjWardenMsg->setPCNo(QString::number(nPC >= 1 ? nPC : mnSelectedStation()));
    mobjWardenMsg->setStatus(eStatus);
    mobjWardenMsg->setMinutes(lMinutes);
    mobjWardenMsg->setTimeLimit(lTimeLimit);
    if (!sPrePaidName.isEmpty())
        mobjWardenMsg->setPrePaidName(sPrePaidName);
    if (const auto link = m_objMain.GuardLink()) {
        mobjWardenMsg->setHostName(link->LocalHostName());
        mobjWardenMsg->setIPAddress(link->LocalIPAddress());
    }
    return mobjWardenMsg->CreateDataForClient();
}

std::shared_ptr<clsOW_Member> frmOV_OneWin::mobjGetOWMember(int16_t nStation)
{
    if (nStation == 0 || !m_objOneWindow)
        return nullptr;
    auto proc = kModule.procedure("mobjGetOWMember");
    std::shared_ptr<clsOW_Member> result;
    proc.run([&] { result = m_objOneWindow->OWMembers()->item(nStation); });
    return result;
}

int16_t frmOV_OneWin::mnSelectedStation() const
{
    return static_cast<int16_t>(m_fgSystems->grid().Row());
}

QString frmOV_OneWin::msSelectedStationKey() const
{
    const auto &grid = m_fgSystems->grid();
    if (grid.Row() < 0)
        return {};
    return grid.TextMatrix(grid.Row(), ColName);
}

void frmOV_OneWin::mSetRowState(int16_t nRow, int16_t nPicture)
{
    auto &grid = m_fgSystems->grid();
    if (nPicture != RowStateEnded) {
        grid.setCell(platform::flexcpPicture, nRow, ColPicture, StationPictureKey(nPicture));
        grid.setCell(platform::flexcpPictureAlignment, nRow, ColPicture, platform::flexAlignCenterCenter);
        grid.setCell(platform::flexcpBackColor, nRow, ColPicture, platform::vbcolor::WindowBackground);
    } else {
        grid.setCell(platform::flexcpBackColor, nRow, ColPicture, EndedRowColour);
    }
}

void frmOV_OneWin::mSetRowTime(int16_t nRow, const QString &sText)
{
    common::ignoringErrors([&] { m_fgSystems->grid().setTextMatrix(nRow, ColTime, sText); });
}

void frmOV_OneWin::mRunHook(ovdblib::EHookID eHook)
{
    if (!m_bUseHooks)
        return;
    // A hook that fails is reported, and the session bookkeeping around it goes on: a sale
    // must reach the books whatever the operator's add-on programs do.
    auto proc = kModule.procedure("mRunHook");
    proc.run([&] { m_objMain.Hooks()->ExecuteHook(eHook); });
}

void frmOV_OneWin::mSetStationInUse(int16_t nStation, bool bInUse)
{
    const auto member = mobjOWMemberOrRaise(nStation);
    member->setInUse(bInUse);
    if (bInUse)
        m_fgSystems->grid().setCell(platform::flexcpChecked, nStation, ColCheck, platform::flexUnchecked);
}

void frmOV_OneWin::mSetTransferState(int16_t nPanel)
{
    if (nPanel == -1) {
        m_cboTransfer->setEnabled(PostPaidTransferEnabled(m_ovaScreen->OW_EndTime(), m_ovaScreen->InUse()));
        return;
    }
    auto *element = ovaB4Screen(nPanel);
    m_cboTransfer->setEnabled(PrePaidTransferEnabled(element->TxtValue1st(), element->TxtValue2nd(), element->InUse()));
}

bool frmOV_OneWin::mbEnableDontRunWarden() const
{
    return m_bUseWarden && !m_bDisableDontRunWarden;
}

void frmOV_OneWin::mEnableSwitchFor(const clsOW_Member &objMember)
{
    m_ucSwitch->dispSet(platform::switchdisp::Enabled, mbIsPCFree(objMember));
}

void frmOV_OneWin::mSendWardenMsg(const QString &sKey, EWardenMsg eStatus, int32_t lMinutes,
    const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC)
{
    if (!m_bUseWarden)
        return;
    Updatewarden(sKey, mBuildWardenMsgText(eStatus, lMinutes, sPrePaidName, lTimeLimit, nPC));
}

bool frmOV_OneWin::mbWriteComment(int16_t nStation, int16_t nKind, const QString &sLogString)
{
    return AppendData(m_objMain, CommentLogEntry(QString::number(nStation), nKind) + sLogString, -1);
}

bool frmOV_OneWin::mbWriteSessionLine(
    int16_t nStation, clsOW_Member &objMember, const QString &sLogString, const QString &sPreviousTotal)
{
    if (AppendData(m_objMain, sLogString + QLatin1Char(',') + objMember.MemberID(), 0))
        return true;
    // A sale that is not in the log is not in the books: the station keeps its session, the
    // takings and the member's account stay as they were, and the panel goes back to where it
    // was before Save, so a second Save can book it. The panel is put back while the record
    // still reads free, so what it raises on the way changes no PC's lock.
    if (objMember.LocalDefault()) {
        ovaB4Screen(static_cast<int16_t>(nStation - 1))->OW_SetState(objMember.B4StateString());
    } else {
        m_ovaScreen->setInUse(true);
        m_ovaScreen->ValidateGUI();
    }
    mSetStationInUse(nStation, true);
    m_objMain.setTotal(sPreviousTotal);
    mSetStatusBar(2, QString());
    mSetSystemIcon(objMember);
    mShowPCsInUse();
    mSetPointer(false);
    platform::MsgBox(QStringLiteral("The session could not be written to the log file.") + QStringLiteral("\r\n")
            + QStringLiteral("PC ") + QString::number(nStation) + QStringLiteral(" stays in use."),
        platform::vb::Exclamation, kModule.title());
    return false;
}

void frmOV_OneWin::mAutoSaveAfterChange(int16_t nPrePaidStation)
{
    if (!m_objOneWindow)
        return;
    if (nPrePaidStation < 1) {
        m_objOneWindow->AutoSaveAfterChange();
        return;
    }
    // A pre-paid panel sets its start time, limit and caption after the event it raised has
    // been handled: its station is read back from it once the panel is done, then saved.
    QTimer::singleShot(0, this, [this, nPrePaidStation] {
        common::ignoringErrors([&] {
            const auto member = mobjGetOWMember(nPrePaidStation);
            const auto element = static_cast<int16_t>(nPrePaidStation - 1);
            if (member && member->InUse() && member->LocalDefault() && isB4Loaded(element))
                member->setB4StateString(ovaB4Screen(element)->OW_GetState());
        });
        m_objOneWindow->AutoSaveAfterChange();
    });
}

void frmOV_OneWin::mAddToTakings(double dTotal)
{
    m_objMain.setTotal(AddToTotal(m_objMain.Total(), dTotal));
    mSetStatusBar(2, QString());
}

void frmOV_OneWin::mChargeMember(
    clsOW_Member &objMember, const QString &sTimeUsed, double dTotal, const QString &sCaption)
{
    if (m_bHidePatronAccnt || !m_ucPatronAccnt1 || objMember.MemberID().isEmpty())
        return;
    objMember.setTotalTime(sTimeUsed);
    m_ucPatronAccnt1->UpdateMinutes(objMember.DeriveTotalMinutesUsed());
    m_ucPatronAccnt1->UpdateBallance(-dTotal, sCaption);
}

void frmOV_OneWin::mWithHourglass(const char *label, const std::function<void(common::Procedure &)> &body)
{
    mbWithHourglass(label, [&](common::Procedure &proc) {
        body(proc);
        return true;
    });
}

std::shared_ptr<clsOW_Member> frmOV_OneWin::mobjOWMemberOrRaise(int16_t nStation)
{
    auto member = mobjGetOWMember(nStation);
    if (!member)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return member;
}

bool frmOV_OneWin::mbWithHourglass(const char *label, const std::function<bool(common::Procedure &)> &body)
{
    auto proc = kModule.procedure(label);
    bool result = false;
    mSetPointer(true);
    proc.run([&] { result = body(proc); });
    mSetPointer(false);
    return result;
}

void frmOV_OneWin::mSetPointer(bool bHourglass)
{
    if (bHourglass)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

// ---------------------------------------------------------------------------------------------
// The post-paid panel's events

void frmOV_OneWin::ovaScreen_StartCick()
{
    mWithHourglass("ovaScreen_StartCick", [&](common::Procedure &proc) {
        proc.step("01");
        mRunHook(ovdblib::hiBeforeStart);
        proc.step("02");
        mSendWardenMsg(msSelectedStationKey(), guardlink::wmDeactive, 0, QString(), 0);
        proc.step("03");
        const int16_t n = mnSelectedStation();
        const auto member = mobjOWMemberOrRaise(n);
        proc.step("04");
        if (mbGetOWDetailsFromOvan(n)) {
            proc.step("05");
            mSetStationInUse(n, true);
            member->setWardenStatus(guardlink::wmDeactive);
            proc.step("06");
            mSetSystemIcon(*member);
            mShowPCsInUse();
            mEnableSwitchFor(*member);
            mAutoSaveAfterChange();
            proc.step("07");
            const bool written = !m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnStart()
                || mbWriteComment(n, 1, m_ovaScreen->LogString());
            if (written) {
                proc.step("08");
                mSetTransferState(-1);
                mRunHook(ovdblib::hiAfterStart);
            }
        }
    });
}

void frmOV_OneWin::ovaScreen_EndClick()
{
    mWithHourglass("ovaScreen_EndCick", [&](common::Procedure &proc) {
        proc.step("01");
        mRunHook(ovdblib::hiBeforeEnd);
        proc.step("02");
        const int16_t n = mnSelectedStation();
        const auto member = mobjOWMemberOrRaise(n);
        proc.step("03");
        if (m_bUseWarden) {
            member->setWardenStatus(guardlink::wmActive);
            mSendWardenMsg(msSelectedStationKey(), guardlink::wmActive, 0, QString(), 0);
        }
        proc.step("04");
        if (mbGetOWDetailsFromOvan(n)) {
            mAutoSaveAfterChange();
            mSetSystemIcon(*member);
            mSetTransferState(-1);
            mRunHook(ovdblib::hiAfterEnd);
        }
    });
}

void frmOV_OneWin::ovaScreen_SaveClick(double dTotal, double, double, const QString &)
{
    mWithHourglass("ovaScreen_SaveClick", [&](common::Procedure &proc) {
        proc.step("01");
        mRunHook(ovdblib::hiBeforeSave);
        proc.step("02");
        const int16_t n = mnSelectedStation();
        const auto member = mobjOWMemberOrRaise(n);
        mSetStationInUse(n, false);
        proc.step("03");
        const QString previousTotal = m_objMain.Total();
        mAddToTakings(dTotal);
        proc.step("05");
        mSetSystemIcon(*member);
        proc.step("06");
        if (!mbWriteSessionLine(n, *member, m_ovaScreen->LogString(), previousTotal))
            return;
        mAutoSaveAfterChange();
        proc.step("04");
        mChargeMember(*member, m_ovaScreen->OW_TotalTime(), dTotal, m_ovaScreen->Caption());
        proc.step("07");
        mShowPCsInUse();
        mSetRowTime(n, QString());
        DoPrint(m_objMain, m_ovaScreen->LogString());
        mRunHook(ovdblib::hiAfterSave);
    });
}

void frmOV_OneWin::ovaScreen_ClearClick()
{
    // Every step is tried: a Clear must always leave the station free.
    const auto attempt = [](const auto &step) { common::ignoringErrors(step); };
    mRunHook(ovdblib::hiBeforeClear);
    const int16_t n = mnSelectedStation();
    const auto member = mobjGetOWMember(n);
    attempt([&] {
        if (m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnClear())
            mbWriteComment(n, 2, m_ovaScreen->LogString());
    });
    const auto station = [&]() -> clsOW_Member & {
        if (!member)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        return *member;
    };
    attempt([&] { station().Clear(); });
    attempt([&] { mAutoSaveAfterChange(); });
    attempt([&] {
        if (!m_bHidePatronAccnt && m_ucPatronAccnt1)
            m_ucPatronAccnt1->ClearAll(0);
    });
    attempt([&] { mSetSystemIcon(station()); });
    attempt([&] { mShowPCsInUse(); });
    attempt([&] { mEnableSwitchFor(station()); });
    attempt([&] { mSetRowTime(n, QString()); });
    attempt([&] { mSetTransferState(-1); });
    mRunHook(ovdblib::hiAfterClear);
}

// ---------------------------------------------------------------------------------------------
// The pre-paid panels' events

void frmOV_OneWin::ovaB4Screen_StartCick(int16_t Index, QString &sTime)
{
    mWithHourglass("ovaB4Screen_StartCick", [&](common::Procedure &proc) {
        proc.step("01");
        mRunHook(ovdblib::hiBeforeStart);
        proc.step("02");
        const int32_t m = vbrt::CLng(vbrt::Val(sTime));
        auto *element = ovaB4Screen(Index);
        proc.step("03");
        if (m_bUseWarden) {
            mSendWardenMsg(msSelectedStationKey(), guardlink::wmDeactive, m, element->ChargeName(), m);
            element->setEnableDontRunWarden(mbEnableDontRunWarden());
        }
        proc.step("04");
        const int16_t n = static_cast<int16_t>(Index + 1);
        const auto member = mobjOWMemberOrRaise(n);
        member->setEndTime(common::MinutesToTimeString(m));
        proc.step("05");
        mSetStationInUse(n, true);
        member->setWardenStatus(guardlink::wmDeactive);
        proc.step("06");
        mSetSystemIcon(*member);
        mShowPCsInUse();
        mEnableSwitchFor(*member);
        proc.step("07");
        member->setB4StateString(element->OW_GetState());
        mAutoSaveAfterChange(n);
        proc.step("08");
        const bool written
            = !m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnStart() || mbWriteComment(n, 1, element->LogString());
        if (written) {
            proc.step("09");
            mSetTransferState(Index);
            mRunHook(ovdblib::hiAfterStart);
        }
    });
}

void frmOV_OneWin::ovaB4Screen_AddTimeCick(int16_t Index, int32_t lMinutesToUse, int32_t lNewTimeLimit)
{
    mWithHourglass("ovaB4Screen_AddTimeCick", [&](common::Procedure &proc) {
        proc.step("01");
        const int32_t m = lMinutesToUse < 0 ? 0 : lMinutesToUse;
        auto *element = ovaB4Screen(Index);
        proc.step("02");
        const int16_t n = static_cast<int16_t>(Index + 1);
        const auto member = mobjOWMemberOrRaise(n);
        proc.step("03");
        if (m_bUseWarden) {
            member->setWardenStatus(guardlink::wmDeactive);
            mSendWardenMsg(msSelectedStationKey(), guardlink::wmDeactive, m, element->ChargeName(), lNewTimeLimit);
            element->setEnableDontRunWarden(mbEnableDontRunWarden());
        }
        proc.step("04");
        member->setEndTime(common::MinutesToTimeString(lNewTimeLimit));
        member->setB4StateString(element->OW_GetState());
        mAutoSaveAfterChange(n);
        proc.step("05");
        mSetSystemIcon(*member);
        mSetTransferState(Index);
    });
}

void frmOV_OneWin::ovaB4Screen_MinuteElapsed(int16_t Index, int32_t lMinutesLeft)
{
    common::ignoringErrors(
        [&] { mSetRowTime(static_cast<int16_t>(Index + 1), common::FormatMyTime(-1, lMinutesLeft)); });
}

void frmOV_OneWin::ovaB4Screen_DontRunWarden(int16_t Index, int32_t nValue, int32_t lTimeLeft, int32_t lTimeLimit)
{
    mWithHourglass("ovaB4Screen_DontRunWarden", [&](common::Procedure &proc) {
        proc.step("01");
        const int16_t n = static_cast<int16_t>(Index + 1);
        auto *element = ovaB4Screen(Index);
        const auto member = mobjOWMemberOrRaise(n);
        proc.step("02");
        // The panel also raises this when it resets its box (Clear, a restored state, a
        // transfer): only a session still on the books may change the PC's lock, or a
        // cleared station would be left unlocked.
        if (m_bUseWarden && member->InUse()) {
            const bool ticked = nValue == 1;
            mSendWardenMsg(element->Caption(), ticked ? guardlink::wmDeactiveNoLock : guardlink::wmDeactive,
                ticked ? lTimeLeft : lTimeLeft + 1, element->ChargeName(), lTimeLimit, n);
        }
        proc.step("03");
        member->setB4StateString(element->OW_GetState());
    });
}

void frmOV_OneWin::ovaB4Screen_EndClick(int16_t Index)
{
    mWithHourglass("ovaB4Screen_EndClick", [&](common::Procedure &proc) {
        proc.step("01");
        mRunHook(ovdblib::hiBeforeEnd);
        proc.step("02");
        const int16_t n = static_cast<int16_t>(Index + 1);
        auto *element = ovaB4Screen(Index);
        const auto member = mobjOWMemberOrRaise(n);
        proc.step("03");
        if (m_bUseWarden) {
            member->setWardenStatus(guardlink::wmActive);
            mSetSystemIcon(*member);
            if (!element->DontRunWarden())
                mSendWardenMsg(element->Caption(), guardlink::wmActive, 0, element->ChargeName(), 0, n);
        }
        proc.step("04");
        member->setB4StateString(element->OW_GetState());
        mAutoSaveAfterChange();
        proc.step("05");
        if (mnSelectedStation() != n) {
            m_fgSystems->grid().setRow(n);
            m_fgSystems->grid().setCol(ColName);
        }
        proc.step("06");
        mSetRowState(n, RowStateEnded);
        proc.step("07");
        mSetTransferState(Index);
        mRunHook(ovdblib::hiAfterEnd);
    });
}

void frmOV_OneWin::ovaB4Screen_SaveClick(int16_t Index, double dTotal, double, double, const QString &)
{
    auto proc = kModule.procedure("ovaB4Screen_SaveClick");
    proc.run(
        [&] {
            proc.step("01");
            const int16_t n = static_cast<int16_t>(Index + 1);
            auto *element = ovaB4Screen(Index);
            const auto member = mobjOWMemberOrRaise(n);
            proc.step("02");
            if (m_bUseWarden && element->DontRunWarden()) {
                member->setWardenStatus(guardlink::wmActive);
                mSendWardenMsg(element->Caption(), guardlink::wmActive, 0, element->ChargeName(), 0);
            }
            proc.step("03");
            mRunHook(ovdblib::hiBeforeSave);
            proc.step("04");
            mSetStationInUse(n, false);
            const QString previousTotal = m_objMain.Total();
            mAddToTakings(dTotal);
            proc.step("06");
            if (!mbWriteSessionLine(n, *member, element->LogString(), previousTotal))
                return;
            mAutoSaveAfterChange();
            proc.step("05");
            mChargeMember(*member, element->TimeUsed(), dTotal, element->Caption());
            proc.step("07");
            mSetSystemIcon(*member);
            mShowPCsInUse();
            mSetRowTime(n, QString());
            DoPrint(m_objMain, element->LogString());
            mSetTransferState(Index);
            mRunHook(ovdblib::hiAfterSave);
            mSetPointer(false);
        },
        [&](const vbrt::VbError &) {
            mSetPointer(false);
            return false;
        });
}

void frmOV_OneWin::ovaB4Screen_ClearClick(int16_t Index)
{
    const auto attempt = [](const auto &step) { common::ignoringErrors(step); };
    mRunHook(ovdblib::hiBeforeClear);
    const int16_t n = static_cast<int16_t>(Index + 1);
    const auto member = mobjGetOWMember(n);
    attempt([&] {
        if (m_objMain.OV_RegSettings()->OVRegItem()->WriteLogOnClear())
            mbWriteComment(n, 2, ovaB4Screen(Index)->LogString());
    });
    attempt([&] {
        if (!m_bHidePatronAccnt && m_ucPatronAccnt1)
            m_ucPatronAccnt1->ClearAll(0);
    });
    const auto station = [&]() -> clsOW_Member & {
        if (!member)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        return *member;
    };
    attempt([&] { station().Clear(); });
    attempt([&] { mAutoSaveAfterChange(); });
    attempt([&] { mSetSystemIcon(station()); });
    attempt([&] { mShowPCsInUse(); });
    attempt([&] { mEnableSwitchFor(station()); });
    attempt([&] { mSetRowTime(n, QString()); });
    attempt([&] { mSetTransferState(Index); });
    mRunHook(ovdblib::hiAfterClear);
}

void frmOV_OneWin::chkDontPrintBills_Click()
{
    common::ignoringErrors(
        [&] { m_objMain.OV_RegSettings()->OVRegItem()->setUsePrint(!m_chkDontPrintBills->isChecked()); });
}

// ---------------------------------------------------------------------------------------------
// The controllers and the console

void frmOV_OneWin::Unload()
{
    // The exit may come from one of the window's own handlers: the window goes once they are
    // over, and nothing reaches it in between, the guards' messages neither.
    hide();
    setEnabled(false);
    m_objMain.disconnect(m_traffic.get());
    deleteLater();
}

void frmOV_OneWin::mPingAll()
{
    m_traffic->mPingAll();
}

void frmOV_OneWin::tmrControl_Timer()
{
    if (m_objOneWindow)
        m_timer->tmrControl_Timer();
}

QDateTime frmOV_OneWin::lastAutoSave() const
{
    return m_timer->m_dtLastAutoSave;
}

QDateTime frmOV_OneWin::lastPing() const
{
    return m_timer->m_dtLastPing;
}

void frmOV_OneWin::fgSystems_AfterRowColChange(int nOldRow, int nOldCol, int nNewRow, int nNewCol)
{
    if (m_objOneWindow)
        m_selection->fgSystems_AfterRowColChange(nOldRow, nOldCol, nNewRow, nNewCol);
}

void frmOV_OneWin::mSetPatronAccnt()
{
    // A window made without the members service has no pane to set up.
    if (!m_ucPatronAccnt1) {
        m_bHidePatronAccnt = true;
        return;
    }
    m_memberPane->mSetPatronAccnt();
    if (m_ucPatronAccnt1)
        m_ucPatronAccnt1->setVisible(!m_bHidePatronAccnt);
}

void frmOV_OneWin::mDisplayMemberAccnt(int16_t nStation)
{
    m_memberPane->mDisplayMemberAccnt(nStation);
}

void frmOV_OneWin::LoadAddInsMenu()
{
    ovpro::LoadAddInsMenu(m_objMain, *m_menus);
}

void frmOV_OneWin::LoadGoMenu()
{
    ovpro::LoadGoMenu(m_objMain, *m_menus);
}

void frmOV_OneWin::CheckSignOff()
{
    m_commands->CheckSignOff();
}

bool frmOV_OneWin::QuitProgram()
{
    return m_shared.console.QuitProgram && m_shared.console.QuitProgram();
}

void frmOV_OneWin::Updatewarden(const QString &sKey, const QString &sText)
{
    if (sText.isEmpty())
        return;
    m_shared.calls.Updatewarden(sKey, sText);
}

QToolBar *frmOV_OneWin::tbrOV_Main() const
{
    return m_menus->tbrOV_Main;
}

void frmOV_OneWin::fgSystems_RowColChange()
{
    if (m_bMovingCell)
        return;
    const auto &grid = m_fgSystems->grid();
    const int oldRow = m_lastRow;
    const int oldCol = m_lastCol;
    m_lastRow = grid.Row();
    m_lastCol = grid.Col();
    if (oldRow != m_lastRow || oldCol != m_lastCol)
        fgSystems_AfterRowColChange(oldRow, oldCol, m_lastRow, m_lastCol);
}

} // namespace ovpro
