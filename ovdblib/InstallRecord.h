#pragma once

// The record through which the stand-alone live update finds the console's folder: the
// installer wrote it on Windows ("Quenlaris\Install\OV", "P"); a program folder made here is
// recorded the same way.
namespace ovdblib {

// Makes sure the program folder and its Dll folder exist, and records a program folder it had
// to make. False when a folder cannot be made.
bool ensureProgramFolders();

} // namespace ovdblib
