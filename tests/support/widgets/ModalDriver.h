#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

// Drives a modal window from inside its own event loop: the code under test opens a dialog or a
// box with exec() and does not return until someone answers it, so the answer has to be
// scheduled before the call.
//
//     auto answer = testsupport::whenModalShows<QMessageBox>([](QMessageBox *box) {
//         box->button(QMessageBox::Yes)->click();
//     });
//     QCOMPARE(platform::MsgBox(...), platform::vb::ResultYes);
//
// The action runs once, on the first window of that type that is the active modal widget. The
// returned timer watches until then (at most timeoutMs); dropping it stops the watch, so keep it
// alive across the call that opens the window.
namespace testsupport {

// Which of the program's own boxes stand in the test, each a real modal window with its own event
// loop, open until the test answers it as the operator would.
struct RealBoxes
{
    bool messages = false;
    bool inputs = false;
};
// Those boxes (the Qt ones) take the fakes' place in the current context; every other service
// stays the test environment's fake.
void useRealBoxes(RealBoxes which);

[[nodiscard]] std::unique_ptr<QTimer> whenModalShows(
    std::function<bool(QWidget *)> matches, std::function<void(QWidget *)> action, int timeoutMs = 10000);

template <typename T>
[[nodiscard]] std::unique_ptr<QTimer> whenModalShows(std::function<void(T *)> action, int timeoutMs = 10000)
{
    return whenModalShows([](QWidget *widget) { return qobject_cast<T *>(widget) != nullptr; },
        [action = std::move(action)](QWidget *widget) { action(qobject_cast<T *>(widget)); }, timeoutMs);
}

} // namespace testsupport
