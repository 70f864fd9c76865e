#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace ovpro {

// The watch of the window open over the console: a step's question or dialog, a menu or a list
// dropped down. What waits for it is called once it has closed, from the event loop, after the
// step that opened it has gone on from it (which may open the next).
class OpenWindowWatch : public QObject
{
public:
    explicit OpenWindowWatch(QObject *parent = nullptr);
    ~OpenWindowWatch() override;

    // Whether a window is open over the console; whenClosed is then called once it has closed
    // (the last one given for it).
    bool mbWaitForWindow(std::function<void()> whenClosed);
    // Nothing given is called any more: the console's window is closing.
    void CutOff();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The window watched has closed, or is no longer watched.
    void mWindowClosed();
    void mForgetOpenWindow();

    QPointer<QWidget> m_openWindow;
    std::function<void()> m_whenWindowCloses;
    QMetaObject::Connection m_openWindowGone;
    bool m_bCutOff = false;
};

} // namespace ovpro
