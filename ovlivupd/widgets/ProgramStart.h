#pragma once

#include <QStringList>

// The live-update program's entry, shared by the program and the tests' copy of it.
namespace ovlivupd {

// Gives the program its windows: the transfer window for every run, and an end of the program
// that closes every window.
void installProgramWindows();

// Sub_main: with no arguments the stand-alone start window; with the console's command line
// (ovlivupd/CommandLine.h) a run that ends the program when it is over. Runs the event loop and
// gives the process's exit code (2 for arguments that cannot be read).
int Sub_main(const QStringList &arguments);

} // namespace ovlivupd
