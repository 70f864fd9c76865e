/*
 * Keeps the main window's controls placed in twips through Qt's pixel geometry, converting with
 * the window's logical dpi. installEventFilters must run first: it is what routes the window's
 * resize and close events and the splitter's mouse events here. A resize forces the outer frame
 * back to its minimum, then lays out everything from the splitter's position. A splitter drag
 * moves the bar picSplitter and lays out on release, with m_splitterMoving linking the three mouse
 * handlers. The switch click swaps the post-paid panel and the station's pre-paid element, the
 * close query asks for confirmation, and the window's place is saved to the settings.
 */
#include "ovpro/window/OneWinLayout.h"

#include "common/modErrorHandling.h"
#include "ovdblib/enuOVPrograms.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinStations.h"
#include "panes/roles/StationPanel.h"
#include "platform/SwitchDispatch.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace ovpro {

namespace {
// Outer frame minimum in twips: 641 by 519 pixels at 96 dpi.
constexpr int MinimumWidth = 9615;
constexpr int MinimumHeight = 7785;
} // namespace

// With no parent given, the layout becomes the window's child and is deleted with it.
OneWinLayout::OneWinLayout(QWidget *window, const OneWinLayoutControls &controls, OneWinStations &stations,
    OneWinPort &port, platform::ISwitchDispatch &ucSwitch, OneWinConsoleCalls calls, QObject *parent)
    : QObject(parent ? parent : window)
    , m_window(window)
    , m_c(controls)
    , m_stations(stations)
    , m_port(port)
    , m_ucSwitch(ucSwitch)
    , m_calls(std::move(calls))
{ }

void OneWinLayout::installEventFilters()
{
    // Without this call no resize, close or splitter event ever reaches the handlers below.
    m_window->installEventFilter(this);
    if (m_c.imgSplitter)
        m_c.imgSplitter->installEventFilter(this);
}

// Returns true only to swallow a refused close; every other event goes on to its target. A close
// from the window system counts as mode 0 and is questioned. A close made from code counts as 1
// and passes.
bool OneWinLayout::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Resize) {
            Form_Resize();
        } else if (event->type() == QEvent::Close) {
            bool cancel = false;
            Form_QueryUnload(cancel, event->spontaneous() ? 0 : 1);
            if (cancel) {
                event->ignore();
                return true;
            }
        }
    } else if (m_c.imgSplitter && watched == m_c.imgSplitter) {
        // Only mouse events on the splitter are handled. For a move, button() is NoButton, so 0 is
        // passed; the position is in twips relative to the splitter.
        auto *mouse = dynamic_cast<QMouseEvent *>(event);
        if (mouse) {
            const int button = mouse->button() == Qt::LeftButton ? 1 : mouse->button() == Qt::RightButton ? 2 : 0;
            const float x = static_cast<float>(toTwipsX(qRound(mouse->position().x())));
            const float y = static_cast<float>(toTwipsY(qRound(mouse->position().y())));
            if (event->type() == QEvent::MouseButtonPress)
                imgSplitter_MouseDown(button, 0, x, y);
            else if (event->type() == QEvent::MouseMove)
                imgSplitter_MouseMove(button, 0, x, y);
            else if (event->type() == QEvent::MouseButtonRelease)
                imgSplitter_MouseUp(button, 0, x, y);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Rounds to the nearest twip: 7 pixels at 96 dpi is 105 twips.
int OneWinLayout::toTwipsX(int pixels) const
{
    return static_cast<int>(std::lround(pixels * 1440.0 / m_window->logicalDpiX()));
}

int OneWinLayout::toTwipsY(int pixels) const
{
    return static_cast<int>(std::lround(pixels * 1440.0 / m_window->logicalDpiY()));
}

// Rounds to the nearest pixel: 1000 twips at 96 dpi is 66.67, which gives 67 pixels.
int OneWinLayout::toPixelsX(double twips) const
{
    return static_cast<int>(std::lround(twips * m_window->logicalDpiX() / 1440.0));
}

int OneWinLayout::toPixelsY(double twips) const
{
    return static_cast<int>(std::lround(twips * m_window->logicalDpiY() / 1440.0));
}

int OneWinLayout::Left(const QWidget *w) const
{
    return toTwipsX(w->x());
}
int OneWinLayout::Top(const QWidget *w) const
{
    return toTwipsY(w->y());
}
int OneWinLayout::Width(const QWidget *w) const
{
    return toTwipsX(w->width());
}
int OneWinLayout::Height(const QWidget *w) const
{
    return toTwipsY(w->height());
}
void OneWinLayout::setLeft(QWidget *w, double twips)
{
    w->move(toPixelsX(twips), w->y());
}
void OneWinLayout::setTop(QWidget *w, double twips)
{
    w->move(w->x(), toPixelsY(twips));
}
// A negative width from the arithmetic is clamped to 0.
void OneWinLayout::setWidth(QWidget *w, double twips)
{
    w->resize(std::max(0, toPixelsX(twips)), w->height());
}
void OneWinLayout::setHeight(QWidget *w, double twips)
{
    w->resize(w->width(), std::max(0, toPixelsY(twips)));
}

// The central widget's size, not the window's, is what the controls are fitted into.
int OneWinLayout::ScaleWidth() const
{
    return toTwipsX(m_c.client->width());
}

int OneWinLayout::ScaleHeight() const
{
    return toTwipsY(m_c.client->height());
}

// An absent bar takes no height.
int OneWinLayout::barHeight(const QWidget *bar) const
{
    return bar ? Height(bar) : 0;
}

// Each correction returns at once. The resize it asks for brings a new event, so width is fixed
// first, then height, and the layout runs only once both are at least the minimum. The frame's
// extra pixels come off because resize sets the inner size.
void OneWinLayout::Form_Resize()
{
    if (m_window->isMinimized())
        return;
    const QRect frame = m_window->frameGeometry();
    const int outerWidth = toTwipsX(frame.width());
    const int outerHeight = toTwipsY(frame.height());
    const int frameExtraX = frame.width() - m_window->width();
    const int frameExtraY = frame.height() - m_window->height();
    // The window springs back to its smallest size; that change brings the next resize.
    if (outerWidth < MinimumWidth) {
        common::ignoringErrors([&] { m_window->resize(toPixelsX(MinimumWidth) - frameExtraX, m_window->height()); });
        return;
    }
    if (outerHeight < MinimumHeight) {
        common::ignoringErrors([&] { m_window->resize(m_window->width(), toPixelsY(MinimumHeight) - frameExtraY); });
        return;
    }
    // When the pane is hidden it sits just above the status bar. Otherwise it sits at the outer
    // height / 1.75: 7785 twips gives about 4449.
    common::ignoringErrors([&] {
        if (m_stations.options().HidePatronAccnt)
            setTop(m_c.ucPatronAccnt1, ScaleHeight() - barHeight(m_c.sbStatusBar));
        else
            setTop(m_c.ucPatronAccnt1, outerHeight / 1.75);
    });
    common::ignoringErrors([&] {
        QWidget *panel = m_c.ovaScreen;
        // The panel reaches down to 120 twips above the pane.
        setHeight(panel, Top(m_c.ucPatronAccnt1) - Top(panel) - 120);
    });
    // The splitter is first put 120 twips past the grid's drawn columns, and its left edge then
    // drives SizeControls.
    common::ignoringErrors([&] { setLeft(m_c.imgSplitter, Left(m_c.fgSystems) + m_c.fgSystemsColumnsWidth() + 120); });
    common::ignoringErrors([&] {
        float X = static_cast<float>(Left(m_c.imgSplitter));
        SizeControls(X);
    });
}

// X is clamped: under 1500 it jumps to 2500. Above the client width minus the panel, the receipt
// box and 180, it drops to that limit. Example: 9000 - (4000 + 1800 + 180) = 3020, so 3500 becomes
// 3020. The limit is checked second, so it wins over 2500. Every step sits in its own guard, so
// one failure leaves the later steps running. The order matters: each step reads places set by the
// steps before it.
void OneWinLayout::SizeControls(float &X)
{
    common::ignoringErrors([&] {
        if (X < 1500)
            X = 2500;
    });
    common::ignoringErrors([&] {
        const float limit
            = static_cast<float>(ScaleWidth() - (Width(m_c.ovaScreen) + Width(m_c.chkDontPrintBills) + 180));
        if (X > limit)
            X = limit;
    });
    common::ignoringErrors([&] {
        setWidth(m_c.fgSystems, X);
        setTop(m_c.fgSystems, barHeight(m_c.tbrOV_Main));
        setHeight(m_c.fgSystems, ScaleHeight() - barHeight(m_c.sbStatusBar) - barHeight(m_c.tbrOV_Main));
    });
    common::ignoringErrors([&] {
        setLeft(m_c.imgSplitter, X);
        setTop(m_c.imgSplitter, Top(m_c.fgSystems));
        setHeight(m_c.imgSplitter, Height(m_c.fgSystems));
    });
    common::ignoringErrors([&] { setLeft(m_c.ovaScreen, Width(m_c.fgSystems) + Width(m_c.imgSplitter)); });
    common::ignoringErrors([&] {
        const int left = Left(m_c.ovaScreen) + Width(m_c.ovaScreen) + Width(m_c.imgSplitter);
        setLeft(m_c.chkDontPrintBills, left);
        setLeft(m_c.lblTransfer, left);
        setLeft(m_c.cboTransfer, left);
    });
    common::ignoringErrors([&] {
        // A hidden pane keeps the place Form_Resize gave it and is not resized.
        if (m_stations.options().HidePatronAccnt)
            return;
        setLeft(m_c.ucPatronAccnt1, Left(m_c.ovaScreen));
        setWidth(m_c.ucPatronAccnt1, ScaleWidth() - Left(m_c.ucPatronAccnt1));
        // 800 twips are left free below the pane, measured from the outer frame's height.
        setHeight(m_c.ucPatronAccnt1,
            toTwipsY(m_window->frameGeometry().height()) - Top(m_c.ucPatronAccnt1) - barHeight(m_c.sbStatusBar) - 800);
    });
    common::ignoringErrors([&] { setLeft(m_c.ucSwitch, Left(m_c.ovaScreen)); });
    common::ignoringErrors([&] {
        // Each element has its own guard, so a missing or failing element does not stop the
        // others. Elements cover indexes 0 to PCCount - 1.
        for (int i = 0; i < m_stations.PCCount(); ++i) {
            common::ignoringErrors([&] {
                QWidget *w = m_c.ovaB4Screen(static_cast<int16_t>(i));
                if (!w)
                    return;
                setLeft(w, Left(m_c.ovaScreen));
                setTop(w, Top(m_c.ovaScreen));
                setHeight(w, Top(m_c.ucPatronAccnt1) - Top(w) - 120);
            });
        }
    });
}

// Shows the bar over the splitter at half its width and 20 twips shorter, raised above the other
// controls. The flag set here is what lets MouseMove follow the mouse.
void OneWinLayout::imgSplitter_MouseDown(int, int, float, float)
{
    common::ignoringErrors([&] {
        m_c.picSplitter->move(m_c.imgSplitter->pos());
        setWidth(m_c.picSplitter, Width(m_c.imgSplitter) / 2);
        setHeight(m_c.picSplitter, Height(m_c.imgSplitter) - 20);
        m_c.picSplitter->setVisible(true);
        m_c.picSplitter->raise();
        m_splitterMoving = true;
    });
}

// X is relative to the splitter, so the bar goes to the splitter's left plus X. It stays between
// 500 twips and the outer width less 500. Example: a splitter at 3000 and X 200 put it at 3200.
void OneWinLayout::imgSplitter_MouseMove(int, int, float X, float)
{
    common::ignoringErrors([&] {
        if (!m_splitterMoving)
            return;
        const float position = static_cast<float>(Left(m_c.imgSplitter)) + X;
        const float right = static_cast<float>(toTwipsX(m_window->frameGeometry().width()) - 500);
        if (position < 500)
            setLeft(m_c.picSplitter, 500);
        else if (position > right)
            setLeft(m_c.picSplitter, right);
        else
            setLeft(m_c.picSplitter, position);
    });
}

// Lays out from where the bar ended. The flag is cleared outside the guards, so it resets even if
// the layout fails.
void OneWinLayout::imgSplitter_MouseUp(int, int, float, float)
{
    common::ignoringErrors([&] {
        float X = static_cast<float>(Left(m_c.picSplitter));
        SizeControls(X);
    });
    common::ignoringErrors([&] { m_c.picSplitter->setVisible(false); });
    m_splitterMoving = false;
}

// Only a drop whose source is the splitter relays the controls out.
void OneWinLayout::fgSystems_DragDrop(QObject *Source, float X, float)
{
    common::ignoringErrors([&] {
        if (Source && Source == m_c.imgSplitter)
            SizeControls(X);
    });
}

// Any column other than 1 is refused. Row is passed as the station number, and a missing member is
// refused too.
void OneWinLayout::fgSystems_BeforeEdit(int Row, int Col, bool &Cancel)
{
    // Only the check box of a free station with a guard address may be ticked: those are the
    // stations the guard commands on checked stations act on.
    if (Col != 1) {
        Cancel = true;
        return;
    }
    common::ignoringErrors([&] {
        auto objMember = m_stations.mobjGetOWMember(static_cast<int16_t>(Row));
        if (!objMember || objMember->InUse() || !objMember->CanConnectToWarden())
            Cancel = true;
    });
}

// Station n uses pre-paid element n - 1. The optional startAfresh runs first with the station
// number. Screen mode 1 goes with the post-paid panel, and 2 with the pre-paid element and
// LocalDefault set.
void OneWinLayout::ucSwitch_Click()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place("frmOV_OneWin", "ucSwitch_Click"));
    proc.run([&] {
        const int16_t n = m_stations.mnSelectedStation();
        if (m_c.startAfresh)
            m_c.startAfresh(n);
        auto objMember = m_stations.oneWindow()->OWMembers()->item(n);
        panes::IPostPaidPanel &panel = *m_port.ovaScreen();
        // The switch's current position is read to choose the branch.
        if (!m_ucSwitch.dispGet(platform::switchdisp::IsPrePaid)) {
            proc.step("04");
            // Station 1's element is the designed one and stays; a running session keeps its own.
            if (n != 1 && !objMember->InUse() && m_port.ovaB4Screen(static_cast<int16_t>(n - 1)))
                m_port.mUnloadB4Element(static_cast<int16_t>(n - 1));
            proc.step("05");
            // The panel shows this station from now on, with this station's own goods: a
            // quantity typed on it goes into this station's record and no other's. What the
            // panel holds otherwise stays, its controls set from it.
            panel.setGoodsCollection(objMember->POSs());
            panel.ValidateGUI();
            panel.setVisible(true);
            panel.ZOrder();
            // LocalDefault false marks the post-paid panel as the one in front for this station,
            // as the control timer reads it.
            objMember->setLocalDefault(false);
            m_stations.setScreenMode(1);
            m_ucSwitch.dispSet(platform::switchdisp::IsPostPaid, true);
        } else {
            proc.step("01");
            // Station 1's element 0 exists from the start; other stations have theirs loaded on
            // demand.
            if (n != 1)
                m_port.mbLoadControls(static_cast<int16_t>(n - 1));
            proc.step("02");
            panes::IPrePaidPanel &element = m_stations.b4Element(static_cast<int16_t>(n - 1));
            element.setVisible(true);
            element.ZOrder();
            proc.step("03");
            panel.setVisible(false);
            objMember->setLocalDefault(true);
            m_ucSwitch.dispSet(platform::switchdisp::IsPostPaid, false);
            m_stations.setScreenMode(2);
        }
    });
}

// Only mode 0 asks. The recovery file's deletion is flagged before QuitProgram, so the exit it
// runs sees the flag. If the exit is declined, the close is cancelled and the flag is taken back.
void OneWinLayout::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (UnloadMode != 0)
        return;
    common::ignoringErrors([&] {
        if (!m_stations.ExitConfirmed()) {
            Cancel = true;
            return;
        }
        m_stations.oneWindow()->setDeleteARFileAtEndTotal(true);
        // The window goes with the console.
        if (m_calls.QuitProgram())
            return;
        // The operator declined at the staff question: the window stays, and the sessions still
        // running stay recoverable.
        Cancel = true;
        m_stations.oneWindow()->setDeleteARFileAtEndTotal(false);
    });
}

// Skipped when minimized, since a minimized window's geometry is not its usual place. The frame's
// top and left and the inner height and width are stored in twips, then the settings are saved.
void OneWinLayout::mSaveWindowPosition()
{
    common::ignoringErrors([&] {
        if (m_window->isMinimized())
            return;
        // The place of the outer frame and the size of the window inside it: what the start-up
        // gives back to the window (a frame's place, an inner size), so the window returns
        // where it was instead of creeping by its frame at every start.
        const QRect frame = m_window->frameGeometry();
        clsOV_Main &objMain = m_stations.root();
        auto regItem = objMain.OV_RegSettings()->OVRegItem();
        regItem->setFormTop(toTwipsY(frame.y()));
        regItem->setFormLeft(toTwipsX(frame.x()));
        regItem->setFormHeight(toTwipsY(m_window->height()));
        regItem->setFormWidth(toTwipsX(m_window->width()));
        objMain.OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
    });
}

} // namespace ovpro
