#pragma once

#include "ovpro/config/IConfigDialogs.h"

#include <functional>

namespace ovpro {

class modOV_Main;

// Gives the start-up the console's configuration dialogs as the program has them: the options
// dialog over the console's root object and staff logon, opening the guard connection dialog
// through the console's own procedure. adjust sees what each options dialog is made with before
// it is made (the dialogs it opens that are not built into the program yet, a test's own).
void installConfigurationDialogs(modOV_Main &start, std::function<void(config::OptionsHost &)> adjust = {});

} // namespace ovpro
