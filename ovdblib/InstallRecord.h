#pragma once

#include <QString>

// What the installer left on a hall's first machine, made here where it is missing: the program
// folders with the record through which the stand-alone live update finds the console's folder
// ("Quenlaris\Install\OV", "P"), the default main database, and the install records of the
// suite's programs.
namespace ovdblib {

// Makes sure the program folder and its Dll folder exist, and records a program folder it had
// to make. "" once they stand; otherwise why a folder cannot be made, in words naming it and
// giving the system's reason (platform::MakeFolder).
QString ensureProgramFolders();

// The install records of the suite's programs ("Quenlaris\Install": "OVMemDB", "OVLogViewer",
// "OVLiveUpdate", each with Name, Path, Object and Key), which the console's add-ins list
// offers: made for each program that lies runnable in the folder given, as the installer made
// them, when its section holds nothing yet. A record an installer or the owner made, an empty
// one included, is never changed.
void recordSuitePrograms(const QString &folder);

// Whether this start is the hall's first: no main database stands at its default place yet.
// Whichever program of the suite starts first makes it, and the hall's members database before it
// (patronstore::InstallHallsDatabases): a later start that finds the members database missing (a
// backup or a restore has moved it away) must not put an empty one in its place, which would book
// the running members' sessions charging nobody.
bool isHallsFirstStart();

// Where the installer leaves the main database: "ovdb21.mdb" in the Dll folder.
QString defaultMainDatabasePath();

// The main database of a new hall at its default place, made with its default rows when it is
// missing (whole or not at all), as the installer left it for every program of the suite. A
// database configured somewhere else is never made here. Raises the database layer's error when
// it cannot be made.
void ensureDefaultMainDatabase();

} // namespace ovdblib
