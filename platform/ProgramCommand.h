#pragma once

#include <QString>
#include <QStringList>

// Programs that staff configure (hooks, add-ins, sibling programs) are never handed to a shell.
// A text that names an existing file is the program itself, blanks and all; anything else is
// read as a program followed by arguments, quotes grouping as on a command line.
namespace platform {

struct ProgramCommand
{
    QString program;
    QStringList arguments;
    bool isEmpty() const { return program.isEmpty(); }
};

ProgramCommand programCommand(const QString &configuredText);

// Through platform::processes(); false when the text is empty or the program could not start.
bool startConfigured(const QString &configuredText);
bool runConfiguredAndWait(const QString &configuredText);

} // namespace platform
