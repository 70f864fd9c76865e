#pragma once

#include "tests/support/Fakes.h"

#include <QTemporaryDir>

namespace testsupport {

// A fresh world for one test: a temporary program folder (with its Dll folder), a temporary
// settings file, and fakes installed for every service. Everything is put back on destruction.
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
    platform::Services m_previous;
    QString m_previousProgramFolder;
    QString m_previousSettingsFile;
};

} // namespace testsupport
