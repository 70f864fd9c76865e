#pragma once

#include <QString>

namespace platform {

// Marks a file as a program its owner may run. A downloaded setup gets the mark only after its
// bytes have been verified, so nothing unchecked becomes runnable. False when the file is missing
// or its mode cannot be changed.
bool setExecutable(const QString &path);

} // namespace platform
