/*
 * Watches a pop-up or modal widget open over the application and calls a stored function, from the
 * event loop, once that widget is hidden or destroyed. mbWaitForWindow picks the active pop-up
 * before the active modal widget. eventFilter and the destroyed connection both lead to
 * mWindowClosed, which forgets the widget and queues the call. CutOff keeps any queued call from
 * running.
 */
#include "ovpro/window/OpenWindowWatch.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <utility>

namespace ovpro {

OpenWindowWatch::OpenWindowWatch(QObject *parent)
    : QObject(parent)
{ }

OpenWindowWatch::~OpenWindowWatch()
{
    // Sets m_bCutOff, so a call already queued with singleShot does nothing if it runs now.
    CutOff();
}

bool OpenWindowWatch::mbWaitForWindow(std::function<void()> whenClosed)
{
    QWidget *open = QApplication::activePopupWidget();
    if (!open)
        open = QApplication::activeModalWidget();
    if (!open)
        return false;
    m_whenWindowCloses = std::move(whenClosed);
    // If the same widget is asked about again, only the function is replaced, so the filter and
    // the destroyed connection are not added twice.
    if (open != m_openWindow) {
        mForgetOpenWindow();
        m_openWindow = open;
        open->installEventFilter(this);
        // One gone without being hidden first has closed as well.
        m_openWindowGone = connect(open, &QObject::destroyed, this, [this] { mWindowClosed(); });
    }
    return true;
}

void OpenWindowWatch::CutOff()
{
    m_bCutOff = true;
    mForgetOpenWindow();
}

void OpenWindowWatch::mForgetOpenWindow()
{
    disconnect(m_openWindowGone);
    if (m_openWindow)
        m_openWindow->removeEventFilter(this);
    m_openWindow = nullptr;
}

void OpenWindowWatch::mWindowClosed()
{
    mForgetOpenWindow();
    // Called once the step that opened the window has gone on from it, which may open the next.
    if (auto call = std::exchange(m_whenWindowCloses, {}))
        QTimer::singleShot(0, this, [this, call = std::move(call)] {
            // This is checked when the call runs, not when it is queued, so a CutOff in between
            // still stops it.
            if (!m_bCutOff)
                call();
        });
}

bool OpenWindowWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_openWindow && event->type() == QEvent::Hide)
        mWindowClosed();
    // The filter only observes: every event, Hide included, still goes on to the widget.
    return QObject::eventFilter(watched, event);
}

} // namespace ovpro
