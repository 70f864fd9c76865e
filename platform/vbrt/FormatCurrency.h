#pragma once

#include "platform/vbrt/Currency.h"

#include <QString>

namespace vbrt {

// Format's number patterns ("#,##0.00", ...; see Format.h) on every digit of an amount, where a
// double keeps 15 of them. An empty pattern gives CStr(value).
QString Format(Currency value, const QString &pattern);

} // namespace vbrt
