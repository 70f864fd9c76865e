#pragma once

#include "platform/Context.h"
#include "tests/support/Fakes.h"

#include <QTemporaryDir>

namespace testsupport {

// A fresh world for one test: its own platform::Context (so nothing the test sets, in the
// platform or in a library's shared objects, outlives it), a temporary program folder (with its
// Dll folder), a temporary settings file, fakes installed for every service, and staff
// passwords hashed at the least work libsodium allows. The context that was current before is
// current again on destruction.
//
//     TestEnvironment env;
//     env.messageBox.expect(platform::vb::ResultYes);
//     ... run the code ...
//     QCOMPARE(env.messageBox.calls.size(), 1);
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString programFolder() const;
    QString dllFolder() const;
    QString settingsFile() const;
    // A path inside the temporary folder.
    QString path(const QString &name) const;

    FakeMessageBox messageBox;
    FakeInputBox inputBox;
    FakePointer pointer;
    FakeClock clock;
    FakePump pump;
    FakeProcessRunner processes;
    FakeShell shell;
    FakeFileDialog fileDialog;
    FakeHelp help;
    FakeSound sound;

    // Keep the real process runner (for tests that run a real child process).
    void useRealProcesses();

private:
    QTemporaryDir m_dir;
    // Last, so it goes first, while the fakes and the folder its objects may use are still here.
    platform::Context m_context;
};

} // namespace testsupport
