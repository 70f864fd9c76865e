#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command line the console starts the program with, in place of creating its class:
//     ovlivupd --client --host <folder> --version <x.y.z> [--interactive] [--page <url>]
// Without arguments the program runs stand-alone with its start window.
namespace ovlivupd {

struct ClientCommand
{
    QString host;
    QString version;
    bool interactive = false;
    QString page;
};

struct CommandLine
{
    // Empty: stand-alone.
    std::optional<ClientCommand> client;
    // Set when the arguments could not be read.
    QString error;
};

// arguments: as QCoreApplication::arguments() gives them, the program first.
CommandLine ParseCommandLine(const QStringList &arguments);

} // namespace ovlivupd
