#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/vbrt/VbError.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

// VB's conversions as the suite relies on them. Number text is "plain number text": "." as
// the decimal point, no grouping, whatever the machine's locale. Failures raise VbError with
// VB's numbers (13 type mismatch, 6 overflow, 9 subscript out of range).
namespace vbrt {

// Val: blanks, tabs and line feeds are removed wherever they occur, then sign, digits, one
// ".", an optional exponent, read up to the first character that cannot continue the number.
// No number gives 0; "," is not understood ("1,234.50" -> 1). A number too large for a double
// raises 6; one too small gives 0.
double Val(const QString &text);

// IsNumeric: optional blanks and sign, digits with "," grouping, one ".", an optional exponent
// (so CStr's "1E+15" reads back), optional blanks.
bool IsNumeric(const QString &text);
// CDbl accepts what IsNumeric accepts; anything else raises 13, a value too large raises 6.
double CDbl(const QString &text);

// CBool: "True"/"False" in any case, or numeric text ("0" false, any other number true);
// anything else raises 13.
bool CBool(const QString &text);
// "True" / "False".
QString CStr(bool value);

// CInt (16-bit) and CLng (32-bit): round half to even; out of range raises 6; text that is not
// numeric raises 13.
int16_t CInt(double value);
int16_t CInt(const QString &text);
int32_t CLng(double value);
int32_t CLng(const QString &text);

// Checked narrowing of a whole number that is already rounded (a count, a sum of counts):
// outside the 16-bit or 32-bit range raises 6, as assigning it to an Integer or Long did.
int16_t toInt16(qint64 value);
int32_t toInt32(qint64 value);

// A double made a whole number of type Int by dropping its fraction, as a cast does, but
// checked: a value Int cannot hold, an infinity or NaN raises 6 (Overflow) where the bare cast
// is undefined. Every number read from a file, the network or a database column that becomes
// an integer goes through here (or through CInt/CLng, which round instead).
template <std::integral Int> bool fitsWhole(double value)
{
    // The bounds are powers of two, so they are exact doubles; NaN fails both comparisons.
    const double high = std::ldexp(1.0, std::numeric_limits<Int>::digits);
    const double low = std::numeric_limits<Int>::is_signed ? -high : 0.0;
    const double whole = std::trunc(value);
    return whole >= low && whole < high;
}
template <std::integral Int> Int toWhole(double value)
{
    if (!fitsWhole<Int>(value))
        raise(errnum::Overflow);
    return static_cast<Int>(value);
}

// Plain number text: up to 15 significant digits, "." decimal, no grouping, no trailing zeros
// (2.5 -> "2.5", 3 -> "3", 1.8 - 2 -> "-0.2"); VB's exponent form outside that range
// ("1E+15", "1E-05").
QString CStr(double value);

// Round half to even on the value's decimal digits (15 significant), not on the binary double:
// Round(1.125, 2) = 1.12, Round(1.375, 2) = 1.38, Round(2.5) = 2. Negative digits raise 5; a
// rounding place past the fifteenth significant digit leaves the value as it is.
double Round(double value, int digits = 0);

// Split that keeps VB's "subscript out of range" for a missing field: field(parts, i) raises 9
// when i is outside the list.
const QString &field(const QStringList &parts, int index);

// Text to date under the fixed date profile: day-month-year; "/", "-" and "." as separators;
// English month abbreviations ("01/Mar/2005"); ISO "yyyy-mm-dd[ hh:mm:ss]"; day and month
// swapped when day-first is impossible; two-digit years 00-29 -> 20xx, 30-99 -> 19xx; an
// optional time "hh:mm[:ss]". A text that is only a time gives a null date with the time.
bool IsDate(const QString &text);
// Raises 13 when the text is not a date.
QDateTime CDate(const QString &text);

// DateDiff counts boundaries crossed: "d" and "y" day boundaries, "h" hour, "n" minute,
// "s" seconds, "m" months, "yyyy" years, "ww" weeks. Unknown interval raises 5.
// Both work on the wall-clock date and time (a summer-time change adds no hour), in any case
// of the interval ("q" quarters and "w" whole weeks too); a value with no date stands on
// 30/12/1899, the run time's day 0, and DateAdd keeps it time-only while it stays there.
// DateAdd raises 5 when the result leaves the years 100-9999.
qint64 DateDiff(const QString &interval, const QDateTime &from, const QDateTime &to);
QDateTime DateAdd(const QString &interval, qint64 number, const QDateTime &date);

} // namespace vbrt
