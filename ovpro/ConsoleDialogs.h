#pragma once

namespace ovpro {

class modOV_Main;

// Gives the start-up the console's configuration dialogs as the program has them: the options
// dialog over the console's root object and staff logon, opening the guard connection dialog
// through the console's own procedure.
void installConfigurationDialogs(modOV_Main &start);

} // namespace ovpro
