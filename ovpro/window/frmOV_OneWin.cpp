/*
 * The station console's main window. The constructor builds the frame, then the controllers,
 * layout and commands, and wires the widgets' signals to them. Initialise must then run the
 * start-up chain: options, station records, panels, values, recovery, grid and timer. Pre-paid
 * panels live in m_ovaB4Screen, where element i shows station i + 1. Element 0 comes with the
 * window, and the others are loaded all at start or one at a time on demand. Sessions pass between
 * the panels and the station records through mbGetOWDetailsForOvan and mbGetOWDetailsFromOvan.
 * Teardown, whether through Unload or the destructor, first cuts every signal off through mCutOff.
 */
#include "ovpro/window/frmOV_OneWin.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsMain.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_AddIn.h"
#include "ovpro/core/modOV_Web.h"
#include "ovpro/core/widgets/frmOV_About.h"
#include "ovpro/window/OneWinCommands.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/OneWinLayout.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinRules.h"
#include "ovpro/window/OpenWindowWatch.h"
#include "ovpro/window/PostPaidSession.h"
#include "ovpro/window/StationPictures.h"
#include "panes/ovan14/PanelLibrary.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "platform/Services.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/VbGraphics.h"

#include <QAction>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <utility>

namespace ovpro {

namespace {

using namespace ovpro::onewin;
using namespace ovpro::onewincols;

// kModule gives the window's title and names the procedures run below.
const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

} // namespace

frmOV_OneWin::frmOV_OneWin(clsOV_Main &objMain, Shared shared, QWidget *parent)
    : QMainWindow(parent)
    , m_objMain(objMain)
    , m_shared(std::move(shared))
{
    // A Shared given without a panel library gets one of its own.
    if (!m_shared.panelLibrary)
        m_shared.panelLibrary = std::make_shared<ovan14::PanelLibrary>();
    // An empty Updatewarden is taken to mean that no calls were given, and the whole set is then
    // made over m_objMain.
    if (!m_shared.calls.Updatewarden)
        m_shared.calls = OneWinConsoleCalls::over(m_objMain);
    setObjectName(QStringLiteral("frmOV_OneWin"));
    setWindowTitle(kModule.title());
    // The pictures are made before the frame, because the frame is built with them.
    m_imgSystems = StationPictures();
    m_windowWatch = new OpenWindowWatch(this);
    // The menu bar, the toolbar and the pop-up come first: the window's own commands live there.
    m_menus = new OneWinMenus(this);
    m_frame = OneWinFrame::build(
        *this, { m_imgSystems, m_shared.panelLibrary, m_shared.memberHost, m_shared.currentMember });
    // The controllers must exist before element 0 is loaded, because mLoadB4Element routes each
    // element to m_controllers->sessions.
    mBuildControllers();
    // Element 0 of the pre-paid panels comes with the window.
    mLoadB4Element(0);
}

frmOV_OneWin::~frmOV_OneWin()
{
    // The panels, the grid and the commands go after this object's own state and the
    // controllers: nothing they raise on their way out may reach the handlers any more.
    mCutOff();
    // This undoes the filters added by m_layout->installEventFilters and by mBuildControllers.
    // eventFilter reaches m_controllers and m_layout, so no event may come to it once they are
    // gone.
    removeEventFilter(m_layout);
    m_frame.fgSystems->viewport()->removeEventFilter(this);
    m_frame.client->removeEventFilter(this);
    // The commands were given the layout, so they are deleted before it.
    delete m_commands;
    delete m_layout;
}

void frmOV_OneWin::mCutOff()
{
    // This goes first, so no function still waiting for a window runs during teardown.
    m_windowWatch->CutOff();
    m_frame.tmrControl->stop();
    // The menus object is disconnected from every receiver, whereas the lines below cut only the
    // connections to this window.
    m_menus->disconnect();
    m_frame.ucSwitch->disconnect(this);
    m_frame.cboTransfer->disconnect(this);
    m_frame.fgSystems->grid().disconnect(this);
    m_frame.ovaScreen->disconnect(this);
    // Unloaded slots hold nullptr and are skipped.
    for (const auto &element : m_ovaB4Screen)
        if (element)
            element->disconnect(this);
    // The member pane may not exist.
    if (m_frame.ucPatronAccnt1)
        m_frame.ucPatronAccnt1->disconnect(this);
}

void frmOV_OneWin::Unload()
{
    // The exit may come from one of the window's own handlers: the window goes once they are
    // over, and nothing reaches it in between: the guards' messages neither, nor its control
    // timer and its panels' events. A Refresh lets go of the root object at once and may ask
    // its first question before the window is gone.
    hide();
    // Disabling the window keeps input away while it waits for deleteLater.
    setEnabled(false);
    // Only the connections from the root object to the traffic controller are cut, so guard
    // messages no longer arrive.
    m_objMain.disconnect(&m_controllers->traffic);
    mCutOff();
    // The window is destroyed once control returns to the event loop, after the handler that
    // called Unload is over.
    deleteLater();
}

void frmOV_OneWin::mBuildControllers()
{
    OneWinControls controls { m_frame.fgSystems->grid(), *m_frame.ucSwitch, m_frame.ucPatronAccnt1,
        m_menus->popUpItems() };
    // The controllers are given this window and call back into it, for example for panels and
    // status text.
    m_controllers = std::make_unique<OneWinControllers>(m_objMain, *this, controls, m_shared.calls);

    OneWinLayoutControls layout;
    layout.client = m_frame.client;
    layout.fgSystems = m_frame.fgSystems;
    layout.imgSplitter = m_frame.imgSplitter;
    layout.picSplitter = m_frame.picSplitter;
    // The layout is given the slot the pane sits in, not the pane itself.
    layout.ucPatronAccnt1 = m_frame.paneSlot;
    layout.ucSwitch = m_frame.ucSwitch;
    layout.chkDontPrintBills = m_frame.chkDontPrintBills;
    layout.lblTransfer = m_frame.lblTransfer;
    layout.cboTransfer = m_frame.cboTransfer;
    layout.ovaScreen = m_frame.ovaScreen;
    // The layout reaches the elements through a function, because they are loaded and unloaded
    // after the layout exists.
    layout.ovaB4Screen = [this](int16_t nIndex) -> QWidget * { return ovaB4Screen(nIndex); };
    layout.fgSystemsColumnsWidth = [this] { return m_frame.gridColumnsWidth(); };
    layout.startAfresh = [this](int16_t nStation) { m_controllers->sessions.mStartAfresh(nStation); };
    m_layout = new OneWinLayout(this, layout, m_controllers->stations, *this, *m_frame.ucSwitch, m_shared.calls, this);
    // The filter this puts on the window is removed again in the destructor.
    m_layout->installEventFilters();
    OneWinCommandControls commands { this, m_menus, m_layout, m_frame.fgSystems, m_frame.ucSwitch };
    m_commands = new OneWinCommands(
        *m_controllers, *this, commands, m_shared.calls, OneWinLinks::fromSettings(),
        [this] {
            // The legend numbers the pictures as the grid's image list did, from 1.
            QList<QIcon> pictures;
            // One icon is made for each key constant from picNotUsed to picReadyToPayB4 inclusive,
            // in that order. A key with no picture gives an empty icon, because QHash::value
            // returns a default.
            for (int16_t n = picNotUsed; n <= picReadyToPayB4; ++n)
                pictures << QIcon(m_imgSystems.value(StationPictureKey(n)));
            return pictures;
        },
        [this] {
            frmOV_About about(this);
            // The about box is modal and is destroyed when exec returns.
            about.exec();
        });

    connect(m_frame.ucSwitch, &platform::TwoPositionSwitch::clicked, this, [this] { m_layout->ucSwitch_Click(); });
    OneWinSelection &selection = m_controllers->selection;
    connect(m_frame.cboTransfer, &TransferList::DropDown, this, [&selection] { selection.cboTransfer_DropDown(); });
    connect(m_frame.cboTransfer, &QComboBox::activated, this, [&selection] { selection.cboTransfer_Click(); });
    // A direct connection lets the layout set cancel before BeforeEdit returns. A queued call
    // would get the reference only after the edit had gone ahead.
    connect(
        &m_frame.fgSystems->grid(), &platform::FlexGridModel::BeforeEdit, this,
        [this](int row, int col, bool &cancel) { m_layout->fgSystems_BeforeEdit(row, col, cancel); },
        Qt::DirectConnection);
    // The viewport, not the grid, receives the mouse events that eventFilter needs.
    m_frame.fgSystems->viewport()->installEventFilter(this);
    // The client area is what the layout fills; it has its size only after the window's own
    // resize went through the main window's layout.
    m_frame.client->installEventFilter(this);
    if (m_frame.ucPatronAccnt1)
        routeMemberPane(*m_frame.ucPatronAccnt1, m_controllers->memberPane, this);
    routePostPaidPanel(*m_frame.ovaScreen, m_controllers->sessions, this);
    connect(m_frame.chkDontPrintBills, &QCheckBox::clicked, this, [this] { chkDontPrintBills_Click(); });
    // The interval is set here, and Initialise starts the timer at step 13.
    m_frame.tmrControl->setInterval(OneWinControlTimer::Interval);
    connect(m_frame.tmrControl, &QTimer::timeout, this, [this] { m_controllers->timer.tmrControl_Timer(); });
}

bool frmOV_OneWin::mbWaitForWindow(std::function<void()> whenClosed)
{
    return m_windowWatch->mbWaitForWindow(std::move(whenClosed));
}

bool frmOV_OneWin::eventFilter(QObject *watched, QEvent *event)
{
    // Resizes that come before Initialise has made the clsOneWindow are not passed to the layout.
    if (watched == m_frame.client && event->type() == QEvent::Resize && m_controllers->stations.oneWindow())
        m_layout->Form_Resize();
    if (watched == m_frame.fgSystems->viewport()
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
        // The header row names the columns and is no station: a click there leaves the station
        // that is selected, and its panel, as they are.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // rowAt gives -1 for a point below the last row, and the test below then fails.
        const int row = m_frame.fgSystems->rowAt(mouse->position().toPoint().y());
        // Rows 0 to FixedRows - 1 form the header. With one fixed row, a press on row 0 is
        // swallowed, so the grid keeps its selection.
        if (row >= 0 && row < m_frame.fgSystems->grid().FixedRows())
            return true;
    }
    if (watched == m_frame.fgSystems->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // A right-button release opens the pop-up, but only once the stations exist.
        if (mouse->button() == Qt::RightButton && m_controllers->stations.oneWindow())
            mPopUpWhenEnabled();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmOV_OneWin::changeEvent(QEvent *event)
{
    // The base class handles the event first. Then, if a pop-up was held back, the switch back to
    // enabled queues it to open after the current handler.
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
    // While the window is disabled, the flag stays set and changeEvent tries again on the next
    // enable. Otherwise the commands handle the right click as the grid's mouse-up.
    if (!m_bPopUpPending)
        m_commands->fgSystems_MouseUp(2, 0, 0, 0);
}

void frmOV_OneWin::mUnloadB4Element(int16_t nIndex)
{
    // The designed element 0 always stays.
    ovan21::ucB4Screen *element = nIndex >= 1 ? ovaB4Screen(nIndex) : nullptr;
    if (!element)
        return;
    // The slot is cleared first, so ovaB4Screen returns null for it. The vector keeps its size.
    m_ovaB4Screen[size_t(nIndex)] = nullptr;
    element->disconnect(this);
    element->hide();
    // deleteLater lets an element that is still inside one of its own signals finish first.
    element->deleteLater();
}

// ---------------------------------------------------------------------------------------------
// Pre-paid panel elements

ovan21::ucB4Screen *frmOV_OneWin::ovaB4Screen(int16_t nIndex)
{
    // An index outside the vector gives null, and so does a slot whose element is already deleted,
    // because QPointer clears itself.
    if (nIndex < 0 || size_t(nIndex) >= m_ovaB4Screen.size())
        return nullptr;
    return m_ovaB4Screen[size_t(nIndex)].data();
}

ovan21::ucB4Screen &frmOV_OneWin::mB4(int16_t nIndex)
{
    ovan21::ucB4Screen *element = ovaB4Screen(nIndex);
    // Callers that need the element get a raised error here instead of a null pointer.
    if (!element)
        vbrt::raise(vbrt::errnum::ControlArrayElementMissing);
    return *element;
}

void frmOV_OneWin::mLoadB4Element(int16_t nIndex)
{
    // Loading an element twice raises ObjectAlreadyLoaded, which the load in mbLoadControls
    // ignores.
    if (ovaB4Screen(nIndex))
        vbrt::raise(vbrt::errnum::ObjectAlreadyLoaded);
    if (m_shared.b4PanelLoadFault) {
        // The fault hook may refuse an index by giving an error number, and zero lets the load go
        // on.
        if (const int fault = m_shared.b4PanelLoadFault(nIndex))
            vbrt::raise(fault);
    }
    // The vector only grows. Loading index 5 into a vector of size 2 makes it size 6, with slots 2
    // to 4 left empty.
    if (m_ovaB4Screen.size() <= size_t(nIndex))
        m_ovaB4Screen.resize(size_t(nIndex) + 1);
    auto *element = m_frame.makeB4Element(nIndex);
    m_ovaB4Screen[size_t(nIndex)] = element;
    // Each element is routed to the sessions controller with its own index.
    routePrePaidPanel(*element, nIndex, m_controllers->sessions, this);
}

// ---------------------------------------------------------------------------------------------
// Start-up

bool frmOV_OneWin::Initialise()
{
    auto proc = kModule.procedure("Initialise");
    bool result = false;
    setMousePointer(11);
    const bool ran = proc.run([&] {
        proc.step("00");
        // Everything below stands on what the options object loaded: a database that opened but
        // gave only part of it is no database the window can run on.
        const auto options = m_objMain.OV_Options();
        if (!options->IsLoaded())
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        OneWinStations &stations = m_controllers->stations;
        // The number of stations is taken from ArrMax of the options' strings.
        stations.setPCCount(options->Strings()->ArrMax());
        proc.step("01");
        stations.setOneWindow(std::make_unique<clsOneWindow>(m_objMain));
        // A false return from any step leaves result false, which makes Initialise fail.
        if (!stations.oneWindow()->CreateOWMembers())
            return;
        proc.step("02");
        if (!mbSet_Enviroment())
            return;
        proc.step("02a");
        if (!mSet_OptionFlags())
            return;
        proc.step("03");
        // Index 0 loads elements 1 to PCCount - 1, but only when the switch's default is not
        // post-paid.
        if (!mbLoadControls(0))
            return;
        proc.step("04");
        if (!mbScreenInit())
            return;
        proc.step("05");
        if (!mbSet_Values())
            return;
        proc.step("06");
        // Recovery runs once the panels hold their settings and captions.
        stations.oneWindow()->AutoRecover();
        proc.step("07");
        stations.mbLoadGridSystems();
        m_frame.fitMinimumWidth(*this);
        proc.step("08");
        stations.mSetStatusBar(2, QString());
        proc.step("09");
        stations.mShowPCsInUse();

        proc.step("11");
        // Row 1 is the first station below the header, and the name column is selected in it.
        if (stations.PCCount() >= 1) {
            m_frame.fgSystems->grid().setRow(1);
            m_frame.fgSystems->grid().setCol(ColName);
        }
        m_frame.ovaScreen->setCaption(QStringLiteral("PC 1"));
        if (stations.ScreenMode() == 2)
            mB4(0).raise();

        proc.step("12");
        // Station 1 decides which panel shows at start. If it is in use and pre-paid, element 0
        // shows. If it is in use and post-paid, the post-paid panel is loaded from its record. If
        // it is not in use, the panels stay as step 02 left them.
        const auto first = stations.mobjGetOWMember(1);
        if (first && first->LocalDefault() && first->InUse()) {
            mB4(0).raise();
            mB4(0).show();
            m_frame.ucSwitch->dispSet(platform::switchdisp::IsPostPaid, false);
            stations.mSetTransferState(0);
        } else if (first && !first->LocalDefault() && first->InUse()) {
            m_frame.ovaScreen->raise();
            m_frame.ovaScreen->show();
            m_frame.ucSwitch->dispSet(platform::switchdisp::IsPostPaid, true);
            mbGetOWDetailsForOvan(1);
            m_frame.ovaScreen->ValidateGUI();
            stations.mSetTransferState(-1);
        }

        proc.step("13");
        m_frame.tmrControl->start();
        OneWinControlTimer &timer = m_controllers->timer;
        // Both times start from now, so the timer's first auto-save and ping counts begin at
        // start-up.
        timer.m_dtLastAutoSave = platform::clock().now();
        timer.m_dtLastPing = timer.m_dtLastAutoSave;
        // Every guard is pinged once at start.
        m_controllers->traffic.mPingAll();

        proc.step("14");
        // This hook runs only after every step above has succeeded.
        stations.mRunHook(ovdblib::hiAfterOVStart);
        result = true;
    });
    Q_UNUSED(ran);
    setMousePointer(0);
    return result;
}

bool frmOV_OneWin::mbSet_Enviroment()
{
    return mbRunProcedure("mbSet_Enviroment", [&](common::Procedure &proc) {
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
        // OnScreenFrame places the saved rectangle within the available areas of the screens now
        // present.
        const QRect frame = OnScreenFrame(QRect(QPoint(platform::twipsToPixelsX(settings->FormLeft(), this),
                                                    platform::twipsToPixelsY(settings->FormTop(), this)),
                                              size),
            screens);
        resize(size);
        move(frame.topLeft());
        m_frame.ucSwitch->dispSet(platform::switchdisp::IsPostPaid, settings->BlueDefault());
        // The hooks get this window's native handle, cast to 32 bits.
        m_objMain.OV_Options()->OVDBLib()->Hooks()->setHandle(static_cast<int32_t>(winId()));
        proc.step("01");
        m_controllers->stations.mSetStatusBar(1, QString());
        proc.step("02");
        // The switch decides the screen mode. In mode 1, post-paid, element 0 is hidden. In mode
        // 2, pre-paid, the post-paid panel is hidden and station 1 is marked LocalDefault.
        if (m_frame.ucSwitch->dispGet(platform::switchdisp::IsPostPaid)) {
            m_controllers->stations.setScreenMode(1);
            mB4(0).hide();
        } else {
            m_controllers->stations.setScreenMode(2);
            m_frame.ovaScreen->hide();
            if (const auto first = m_controllers->stations.mobjGetOWMember(1))
                first->setLocalDefault(true);
        }
        proc.step("05");
        LoadAddInsMenu(m_objMain, *m_menus);
        proc.step("07");
        m_controllers->memberPane.mSetPatronAccnt();
        return true;
    });
}

bool frmOV_OneWin::mSet_OptionFlags()
{
    // No handler of its own: a failure here is reported by the caller, at its step.
    const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
    OneWinStations::Options &options = m_controllers->stations.options();
    options.UseWarden = settings->UseWardenGeneral();
    options.UseBookmark = settings->UseBookmark();
    options.DisableDontRunWarden = settings->DisableDontRunWarden();
    options.UseHooks = settings->UseHooks();
    options.ConnectionMode = settings->NetworkConnectionMode();
    {
        // The blocker keeps the check box from sending any signal while it is set from the
        // settings.
        const QSignalBlocker quiet(m_frame.chkDontPrintBills);
        // The box is the inverse of UsePrint: checked means that bills are not printed.
        m_frame.chkDontPrintBills->setChecked(!settings->UsePrint());
    }
    m_frame.chkDontPrintBills->setVisible(!settings->HideDontPrintReciept());

    const auto *m = m_menus;
    // Every guard command is enabled only when UseWarden is set. Entries that do not exist, such
    // as a missing toolbar button, are skipped.
    for (QAction *command : { m->mnuPopUpPing, m->mnuPopUpRestart, m->mnuPopUpShutdown, m->mnuWardenConfig,
             m->tbrOV_Main_Button(QStringLiteral("WardenConfig")), m->mnuActionRestart, m->mnuActionShutdown,
             m->mnuActionLockSelected, m->mnuActionUnLockSelected, m->mnuActionResetAll, m->mnuActionPingAll })
        if (command)
            command->setEnabled(options.UseWarden);
    if (options.UseWarden)
        m->mnuPopUpPing->setEnabled(settings->UseWEF());

    // Only connection mode 3 creates the dynamic IP buffer.
    if (options.ConnectionMode == 3)
        m_objMain.OV_Options()->CreateDynamicIPsBuffer();
    setMousePointer(0);
    return true;
}

bool frmOV_OneWin::mbLoadControls(int16_t nIndex)
{
    auto proc = kModule.procedure("mbLoadControls");
    bool result = false;
    setMousePointer(11);
    const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
    // True when the panel could not be made for lack of resources; the console then quits.
    bool outOfResources = false;
    const auto load = [&](int16_t i) {
        try {
            mLoadB4Element(i);
        } catch (const vbrt::VbError &e) {
            // An element that is already loaded is left as it is.
            if (e.number() == vbrt::errnum::ObjectAlreadyLoaded)
                return;
            // Only errors that mean a lack of resources lead to the question, and any other error
            // goes on to the procedure's handler.
            if (e.number() != vbrt::errnum::Overflow && e.number() != vbrt::errnum::OutOfMemory
                && e.number() != vbrt::errnum::FailedToLoadControl)
                throw;
            outOfResources = true;
            setMousePointer(0);
            // When element i fails, i - 1 stations are offered. For example, a failure at element
            // 5 offers 4, and that count is stored only if it is at least MinStations.
            const int nOffered = i - 1;
            const int answer
                = platform::MsgBox(ControlsFailedQuestion(e.description(), m_controllers->stations.PCCount(), i),
                    platform::vb::YesNo + platform::vb::Critical, kModule.title());
            // Only a count the console starts with is stored: a smaller one would stop the next
            // start.
            if (answer == platform::vb::ResultYes && nOffered >= ovdblib::clsMain::MinStations) {
                m_controllers->stations.setPCCount(static_cast<int16_t>(nOffered));
                m_objMain.OV_Options()->Strings()->setArrMax(m_controllers->stations.PCCount());
                m_objMain.OV_Options()->Update_Strings();
                platform::MsgBox(
                    QStringLiteral("Please restart the program"), platform::vb::Information, kModule.title());
            }
            // The program quits whatever the answer is.
            m_shared.calls.QuitProgram();
        }
    };
    proc.run([&] {
        // Index 0 loads elements 1 to PCCount - 1 when the default is not post-paid. With 8
        // stations, those are elements 1 to 7 for stations 2 to 8. A positive index loads just
        // that element. Index 0 with a post-paid default loads nothing.
        if (!settings->BlueDefault() && nIndex == 0) {
            OneWinStations &stations = m_controllers->stations;
            for (int16_t i = 1; i <= stations.PCCount() - 1; ++i) {
                proc.step("00");
                load(i);
                // A failure that led to the question ends the procedure with result false.
                if (outOfResources)
                    return;
                if (stations.ScreenMode() == 2) {
                    if (const auto member = stations.mobjGetOWMember(static_cast<int16_t>(i + 1)))
                        member->setLocalDefault(true);
                    mB4(i).raise();
                    // In pre-paid mode each element is raised and then shown behind, and element i
                    // belongs to station i + 1.
                    mB4(i).showBehind();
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
    setMousePointer(0);
    return result;
}

bool frmOV_OneWin::mbScreenInit()
{
    return mbRunProcedure("mbScreenInit", [&](common::Procedure &proc) {
        const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
        const QString sign = m_objMain.OV_Options()->CurrencySign();
        OneWinStations &stations = m_controllers->stations;
        // This is worked out once and given to every element.
        const bool enableDontRun = stations.mbEnableDontRunWarden();
        if (!settings->BlueDefault()) {
            for (int16_t i = 1; i <= stations.PCCount() - 1; ++i) {
                ovan21::ucB4Screen &element = mB4(i);
                proc.step("02");
                element.setSign(sign);
                proc.step("03");
                element.setOVCalc(m_objMain.OVCalculation());
                proc.step("05");
                // mobjOWMemberOrRaise raises when the station has no record, which stops the
                // procedure at step 05.
                element.setGoodsCollection(stations.mobjOWMemberOrRaise(static_cast<int16_t>(i + 1))->POSs());
                element.setCaption(QStringLiteral("PC ") + QString::number(i + 1));
                proc.step("06");
                element.setEnableDontRunWarden(enableDontRun);
            }
        }
        proc.step("07");
        m_frame.ovaScreen->setSign(sign);
        m_frame.ovaScreen->setOVCalc(m_objMain.OVCalculation());
        // Without a record for station 1, the post-paid panel and element 0 get no goods
        // collection.
        const auto first = stations.mobjGetOWMember(1);
        if (first)
            m_frame.ovaScreen->setGoodsCollection(first->POSs());
        proc.step("10");
        m_frame.ovaScreen->setDisableStartEnd(settings->DisableStartEnd());
        m_frame.ovaScreen->setEnableClear(settings->EnableClear());
        m_frame.ovaScreen->setLockSartEndText(settings->LockSartEndText());
        m_frame.ovaScreen->setDisableStartAfterEnd(settings->DisableStartAfterEnd());
        proc.step("16");
        m_frame.ovaScreen->setDisableStartAfterStart(settings->DisableStartAfterStart());
        proc.step("17");
        ovan21::ucB4Screen &element0 = mB4(0);
        element0.setSign(sign);
        element0.setOVCalc(m_objMain.OVCalculation());
        if (first)
            element0.setGoodsCollection(first->POSs());
        element0.setCaption(QStringLiteral("PC 1"));
        proc.step("20");
        element0.setEnableDontRunWarden(enableDontRun);
        return true;
    });
}

bool frmOV_OneWin::mbB4ScreenInit(int16_t nIndex)
{
    return mbRunProcedure("mbB4ScreenInit", [&](common::Procedure &proc) {
        proc.step("00");
        ovan21::ucB4Screen &element = mB4(nIndex);
        element.setSign(m_objMain.OV_Options()->CurrencySign());
        element.setCaption(QStringLiteral("PC ") + QString::number(nIndex + 1));
        proc.step("01");
        element.setEnableDontRunWarden(!m_controllers->stations.options().DisableDontRunWarden);
        return true;
    });
}

bool frmOV_OneWin::mbSet_Values()
{
    return mbRunProcedure("mbSet_Values", [&](common::Procedure &proc) {
        OneWinStations &stations = m_controllers->stations;
        proc.step("00");
        // The captions are stored once in the stations and handed to every panel.
        stations.setUserCaptions(m_objMain.OV_Options()->UserCaptionsArray());
        if (!m_objMain.OV_RegSettings()->OVRegItem()->BlueDefault()) {
            for (int16_t i = 1; i <= stations.PCCount() - 1; ++i)
                mB4(i).setAssignUsersCaptions(stations.UserCaptions());
        }
        proc.step("01");
        m_frame.ovaScreen->setAssignUsersCaptions(stations.UserCaptions());
        proc.step("02");
        mB4(0).setAssignUsersCaptions(stations.UserCaptions());
        return true;
    });
}

bool frmOV_OneWin::mbB4AssignValues(int16_t nIndex)
{
    return mbRunProcedure("mbB4AssignValues", [&](common::Procedure &proc) {
        proc.step("00");
        ovan21::ucB4Screen &element = mB4(nIndex);
        // Element nIndex takes the goods of station nIndex + 1.
        const auto member = m_controllers->stations.mobjOWMemberOrRaise(static_cast<int16_t>(nIndex + 1));
        element.setGoodsCollection(member->POSs());
        proc.step("01");
        element.setAssignUsersCaptions(m_controllers->stations.UserCaptions());
        proc.step("02");
        element.setOVCalc(m_objMain.OVCalculation());
        return true;
    });
}

bool frmOV_OneWin::mbLoadB4FromOWMember(int16_t nStation, clsOW_Member &objMember)
{
    return mbRunProcedure("mbLoadB4FromOWMember", [&](common::Procedure &proc) {
        proc.step("02");
        if (m_objMain.OV_RegSettings()->OVRegItem()->BlueDefault()) {
            proc.step("03");
            // With a post-paid default, pre-paid elements load on demand. For station 1, index 0
            // loads nothing, because element 0 always exists. An element already loaded is set up
            // again by its init steps.
            mbLoadControls(static_cast<int16_t>(nStation - 1));
        }
        proc.step("04");
        ovan21::ucB4Screen &element = mB4(static_cast<int16_t>(nStation - 1));
        // The session goes in first, and the goods collection is set after it.
        LoadPrePaidSession(element, objMember);
        proc.step("05");
        element.setGoodsCollection(objMember.POSs());
        return true;
    });
}

bool frmOV_OneWin::mbGetOWDetailsForOvan(int16_t nStation, panes::LookUpCause eCause)
{
    return mbRunProcedure("mbGetOWDetailsForOvan", [&](common::Procedure &proc) {
        OneWinStations &stations = m_controllers->stations;
        proc.step("02");
        // The record is looked up by station number, not by element index.
        const auto member = stations.oneWindow()->OWMembers()->item(nStation);
        proc.step("03");
        LoadPostPaidSession(*m_frame.ovaScreen, *member);
        if (!stations.options().HidePatronAccnt) {
            proc.step("04");
            // The member pane is shown unless it is hidden by the options.
            m_controllers->memberPane.mDisplayMemberAccnt(nStation, eCause);
        }
        proc.step("05");
        // The grid's picture for the station follows what was just loaded.
        stations.mSetSystemIcon(*member);
        return true;
    });
}

bool frmOV_OneWin::mbGetOWDetailsFromOvan(int16_t nStation)
{
    return mbRunProcedure("mbGetOWDetailsFromOvan", [&](common::Procedure &proc) {
        proc.step("01");
        const auto member = m_controllers->stations.oneWindow()->OWMembers()->item(nStation);
        proc.step("03");
        // A LocalDefault station is read from its pre-paid element, and any other station from the
        // post-paid panel.
        const panes::IStationPanel &panel = member->LocalDefault()
            ? static_cast<const panes::IStationPanel &>(mB4(static_cast<int16_t>(nStation - 1)))
            : *m_frame.ovaScreen;
        // A panel that does not show this station leaves the session record unchanged.
        const bool showsStation = PanelShowsStation(*member, panel);
        if (showsStation && member->LocalDefault()) {
            proc.step("04");
            // The times and amounts of a pre-paid session live in its state string.
            ovan21::ucB4Screen &element = mB4(static_cast<int16_t>(nStation - 1));
            member->setInUse(element.InUse());
            member->setLogString(element.LogString());
            member->setUserName(element.ChargeName());
            TakePrePaidSession(*member, element);
            element.OW_RetrivePOS(*member->POSs());
        } else if (showsStation) {
            TakePostPaidSession(*member, *m_frame.ovaScreen);
        }
        proc.step("05");
        // The member ID is taken whenever the pane is shown, even when the panel showed another
        // station.
        if (!m_controllers->stations.options().HidePatronAccnt && m_frame.ucPatronAccnt1)
            member->setMemberID(m_frame.ucPatronAccnt1->MemberID());
        return true;
    });
}

void frmOV_OneWin::chkDontPrintBills_Click()
{
    // A failure to store the setting is ignored, and the check box keeps its state.
    common::ignoringErrors(
        [&] { m_objMain.OV_RegSettings()->OVRegItem()->setUsePrint(!m_frame.chkDontPrintBills->isChecked()); });
}

bool frmOV_OneWin::mbRunProcedure(const char *label, const std::function<bool(common::Procedure &)> &body)
{
    auto proc = kModule.procedure(label);
    bool result = false;
    setMousePointer(11);
    // If the body fails, result keeps false and the cursor is still restored.
    proc.run([&] { result = body(proc); });
    setMousePointer(0);
    return result;
}

void frmOV_OneWin::setMousePointer(int16_t nPointer)
{
    // Only 11 gives the wait cursor, and any other value returns to the default.
    if (nPointer == 11)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void frmOV_OneWin::showStatus(int16_t nPanel, const QString &sText)
{
    // Panels 1 to 3 map to sbPanels 0 to 2, and any other number is ignored.
    if (nPanel >= 1 && nPanel <= 3)
        m_frame.sbPanels[nPanel - 1]->setText(sText);
}

QString frmOV_OneWin::statusPanelText(int16_t nPanel) const
{
    // Any other number gives an empty text.
    if (nPanel < 1 || nPanel > 3)
        return {};
    return m_frame.sbPanels[nPanel - 1]->text();
}

void frmOV_OneWin::LoadGoMenu()
{
    // The namespace qualifier calls the free function with the menus, instead of this method
    // calling itself.
    ovpro::LoadGoMenu(m_objMain, *m_menus);
}

void frmOV_OneWin::CheckSignOff()
{
    m_commands->CheckSignOff();
}

QToolBar *frmOV_OneWin::tbrOV_Main() const
{
    // The toolbar belongs to the menus object.
    return m_menus->tbrOV_Main;
}

} // namespace ovpro
