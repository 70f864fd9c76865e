#pragma once

namespace ovpro {

// What the installer did on a hall's first machine, done by the console's first start: the
// program folder and its Dll folder, and the default main and members databases where they are
// missing, and the install records of the suite's programs that lie beside the console where
// there are none. A database configured somewhere else is never created here: a missing one is
// reported by the start-up as missing. False when a folder or a database could not be made.
bool InstallDefaults();

} // namespace ovpro
