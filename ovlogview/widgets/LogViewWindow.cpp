#include "ovlogview/widgets/LogViewWindow.h"

#include "ovpro/window/frmOV_Report.h"

#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace ovlogview {
namespace {

// A new window is put where the window system likes, which may be half below the screen's edge:
// the report opens in the middle of its screen's free area, and no larger than it, frame and all.
void placeOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    // Made now, so that a frame the window system already knows is counted.
    window->winId();
    const QRect outside = window->frameGeometry();
    const QRect inside = window->geometry();
    const QMargins known(inside.left() - outside.left(), inside.top() - outside.top(), outside.right() - inside.right(),
        outside.bottom() - inside.bottom());
    // A window manager tells its frame only once the window is shown: until then room is kept
    // for a title bar and borders, and the window is placed by its inside.
    const int border = window->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, window);
    const int titleBar = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    const QMargins frame = known.isNull() ? QMargins(border, titleBar + border, border, border) : known;
    const QSize size = window->size().boundedTo(free.size().shrunkBy(frame));
    window->resize(size);
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(free.center());
    window->move(known.isNull() ? outer.topLeft() + QPoint(frame.left(), frame.top()) : outer.topLeft());
}

} // namespace

LogViewWindow::LogViewWindow(ovpro::ReportHost host, std::function<void()> closed)
    : m_window(new ovpro::frmOV_Report(std::move(host)))
{
    m_window->setAttribute(Qt::WA_DeleteOnClose);
    // The window is half gone when it says so: it is forgotten before the program ends.
    m_closed = QObject::connect(m_window, &QObject::destroyed, [this, closed = std::move(closed)] {
        m_window.clear();
        if (closed)
            closed();
    });
}

LogViewWindow::~LogViewWindow()
{
    QObject::disconnect(m_closed);
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
}

bool LogViewWindow::LoadBlank(int lLogedOnID)
{
    return m_window && m_window->LoadBlank(lLogedOnID);
}

void LogViewWindow::Show()
{
    if (!m_window)
        return;
    placeOnScreen(m_window);
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace ovlogview
