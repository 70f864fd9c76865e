/*
 * Puts real Qt boxes in place of chosen fakes and answers modal windows by polling the active
 * modal widget every 10 ms until one matches or the deadline passes.
 */
#include "tests/support/widgets/ModalDriver.h"

#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>
#include <QDeadlineTimer>

namespace testsupport {

void useRealBoxes(RealBoxes which)
{
    // Snapshot the fakes first, because installing widget services replaces all of them.
    const platform::Services fakes = platform::services();
    platform::installWidgetServices();
    platform::Services keep = fakes;
    if (which.messages)
        keep.messageBox = nullptr;
    if (which.inputs)
        keep.inputBox = nullptr;
    platform::install(keep);
}

std::unique_ptr<QTimer> whenModalShows(
    std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> action, int timeoutMs)
{
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer *watch = timer.get();
    // The deadline counts from this call, not from the first tick.
    const QDeadlineTimer deadline(timeoutMs);
    // With the timer as connection context, destroying the returned timer also drops this handler.
    QObject::connect(watch, &QTimer::timeout, watch, [watch, deadline, matches = std::move(matches), action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->isVisible() && matches(modal)) {
            // Stopping before the action keeps it to one run, even if the action blocks in its own
            // event loop.
            watch->stop();
            action(modal);
        } else if (deadline.hasExpired()) {
            // Nothing opened: the call under test has returned by itself, and its checks say why.
            watch->stop();
        }
    });
    watch->start();
    return timer;
}

} // namespace testsupport
