/*
 * Sets up one test's world: it creates a temporary folder with Orvane/Dll inside, points the
 * platform's program folder and settings file into it, installs the fakes as the services, and
 * cuts the password hashing cost. The same fake clock serves both the clock and file times.
 */
#include "tests/support/TestEnvironment.h"

#include "ovlogon/PasswordCost.h"
#include "platform/AppPaths.h"

#include <QDir>

namespace testsupport {

TestEnvironment::TestEnvironment()
{
    // mkpath makes Orvane and its Dll folder in one call; the settings folder is only named below,
    // not made.
    QDir(m_dir.path()).mkpath(QStringLiteral("Orvane/Dll"));
    platform::setProgramFolder(m_dir.filePath(QStringLiteral("Orvane")));
    platform::setSettingsFile(m_dir.filePath(QStringLiteral("settings/program-settings.ini")));

    platform::Services s;
    s.messageBox = &messageBox;
    s.inputBox = &inputBox;
    s.pointer = &pointer;
    s.clock = &clock;
    s.fileTimes = &clock;
    s.pump = &pump;
    s.processes = &processes;
    s.shell = &shell;
    s.fileDialog = &fileDialog;
    s.help = &help;
    s.sound = &sound;
    platform::install(s);

    // Tests prove what a hash does, not what it costs.
    ovlogon::PasswordCost::current() = ovlogon::PasswordCost::least();
}

TestEnvironment::~TestEnvironment() = default;

QString TestEnvironment::programFolder() const
{
    return platform::programFolder();
}

QString TestEnvironment::dllFolder() const
{
    return platform::dllFolder();
}

QString TestEnvironment::settingsFile() const
{
    return platform::settingsFile();
}

QString TestEnvironment::path(const QString &name) const
{
    return m_dir.filePath(name);
}

void TestEnvironment::useRealProcesses()
{
    platform::Services s;
    // Takes the real runner from the context's default services and installs it in place of the
    // fake.
    s.processes = m_context.defaultServices().processes;
    platform::install(s);
}

} // namespace testsupport
