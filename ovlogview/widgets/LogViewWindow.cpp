#include "ovlogview/widgets/LogViewWindow.h"

#include "ovpro/window/frmOV_Report.h"

namespace ovlogview {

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
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace ovlogview
