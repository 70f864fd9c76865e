#pragma once

namespace ovpro {

// What the installer did on a hall's first machine, done by the console's start: the hall's
// folders and databases as every program of the suite makes them (patronstore::InstallHallsDatabases),
// and the install records of the suite's programs that lie beside the console where there are
// none. A database configured somewhere else, or the members database missing at a later start,
// is never created here: the start-up reports it missing. False, told in one box, when a folder or
// a database could not be made: the console then ends.
bool InstallDefaults();

} // namespace ovpro
