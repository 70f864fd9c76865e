#pragma once

// The record through which the stand-alone live update finds the console's folder: the
// installer wrote it on Windows ("Quenlaris\Install\OV", "P"); a program folder made here is
// recorded the same way.
namespace ovdblib {

// Makes sure the program folder and its Dll folder exist, and records a program folder it had
// to make. False when a folder cannot be made.
bool ensureProgramFolders();

// The main database of a new hall, "ovdb21.mdb" in the Dll folder, made with its default rows
// when it is missing, as the installer left it for every program of the suite. A database
// configured somewhere else is never made here. False when it cannot be made.
bool ensureDefaultMainDatabase();

} // namespace ovdblib
