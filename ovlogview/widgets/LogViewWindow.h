#pragma once

#include "ovlogview/modMain.h"
#include "ovpro/window/frmOV_Report.h"

#include <QPointer>

#include <functional>

namespace ovlogview {

// The console's log report window as the log viewer holds it. The window deletes itself when
// it closes, which is the end of the program; letting go of this object closes nothing but
// deletes the window once control is back in the event loop.
class LogViewWindow : public ILogViewWindow
{
public:
    // closed: called once the window has closed (not when the close was refused).
    LogViewWindow(ovpro::ReportHost host, std::function<void()> closed);
    ~LogViewWindow() override;

    bool LoadBlank(int lLogedOnID) override;
    void Show() override;

    ovpro::frmOV_Report *window() const { return m_window; }

private:
    QPointer<ovpro::frmOV_Report> m_window;
    QMetaObject::Connection m_closed;
};

} // namespace ovlogview
