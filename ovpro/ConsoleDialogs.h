#pragma once

#include "ovpro/config/IConfigDialogs.h"

#include <functional>

namespace ovpro {

class modOV_Main;

// Gives the start-up the console's configuration dialogs as the program has them: the options
// dialog over the console's root object and staff logon, with its rate-plan editor and test
// bench, and the guard connection dialog that both the options dialog and the main window open
// through the console's own procedure. adjust sees what each options dialog is made with before
// it is made (a test's own dialogs).
void installConfigurationDialogs(modOV_Main &start, std::function<void(config::OptionsHost &)> adjust = {});

} // namespace ovpro
