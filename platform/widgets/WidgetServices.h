#pragma once

#include "platform/Services.h"

namespace platform {

// Installs the Qt Widgets implementations of the user-interface services (message box, input
// box, screen pointer, shell, file dialog, help) into the current Context, which keeps them.
// Programs call it once their QApplication and their Context exist.
void installWidgetServices();

// The VB pipe filter "desc|pattern|desc|pattern" in Qt's "desc (pattern);;..." form.
// Windows-only patterns (*.exe, *.bat) become "*", since Linux programs carry no suffix.
QString qtFileFilter(const QString &vbFilter);

} // namespace platform
