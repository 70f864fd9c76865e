#pragma once

#include <QString>

namespace ovcalc {

// The charge of a rate row as the plan text holds it: blanks around it are dropped, "," between
// digits is digit grouping, "." the decimal point. An empty text, anything that is not a
// number, and a number too large for a double give 0. Never fails.
double SafeToDouble(const QString &text);

} // namespace ovcalc
