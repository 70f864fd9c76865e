#pragma once

#include <QString>

namespace ovprint {

// A new file name for a bill written as PDF because no printer is set up: "Bill <date and time>.pdf"
// in the folder (made when missing), with " (2)", " (3)", ... added when that name is taken.
// Raises "Path not found" when the folder cannot be made.
QString NewBillFile(const QString &folder);

} // namespace ovprint
