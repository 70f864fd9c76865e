/*
 * Turns a configured program text into a program and argument list for the current process runner,
 * so no shell ever reads it. startConfigured and runConfiguredAndWait differ only in whether they
 * wait.
 */
#include "platform/ProgramCommand.h"

#include "platform/Services.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

ProgramCommand programCommand(const QString &configuredText)
{
    const QFileInfo file(configuredText);
    // An existing file such as "/opt/my tool/run" is kept whole; otherwise "viewer -x \"a b\""
    // splits into viewer, -x and a b.
    if (!configuredText.isEmpty() && file.exists() && file.isFile())
        return { configuredText, {} };
    const QStringList parts = QProcess::splitCommand(configuredText);
    // Blank or whitespace-only text gives an empty command, which both callers count as failure
    // without starting anything.
    if (parts.isEmpty())
        return {};
    return { parts.first(), parts.mid(1) };
}

bool startConfigured(const QString &configuredText)
{
    const ProgramCommand command = programCommand(configuredText);
    return !command.isEmpty() && processes().startDetached(command.program, command.arguments);
}

bool runConfiguredAndWait(const QString &configuredText)
{
    const ProgramCommand command = programCommand(configuredText);
    return !command.isEmpty() && processes().runAndWait(command.program, command.arguments);
}

} // namespace platform
