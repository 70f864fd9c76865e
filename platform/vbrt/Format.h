#pragma once

#include <QDateTime>
#include <QString>

// VB's Format with the patterns the suite uses, in the fixed profile: decimal ".", grouping
// ",", day-first dates with "/" and ":" separators, English month names. Pattern letters are
// case-insensitive, as in VB.
namespace vbrt {

// Numbers: "#,##0.00", "#,###.##", "####.##", "#####0.00", "####0.00", "0", "0.00" ...
// Rounds half away from zero on the 15-digit decimal text (2.675 -> "2.68"). A value that
// rounds to zero shows no "-". An empty pattern gives CStr(value).
QString Format(double value, const QString &pattern);

// Dates and times: "DD-MM-YYYY", "dd/mm/yyyy", "dd/mm/yy", "mm/dd/yyyy", "dd/mm/yyyy hh:mm:ss",
// "dd-mmm-yyyy", "dd/mmm/yyyy", "MM/dd/yyyy hh:nn:ss", "hh:nn:ss", "hh:mm", "HH:mm".
// "hh"/"HH" give 24-hour hours when no AM/PM is in the pattern; "m"/"mm" right after an hour
// token or before a seconds token mean minutes, elsewhere month; "n"/"nn" always minutes.
// Also "d"/"ddd"/"dddd", "mmmm", "AM/PM" and "A/P", "..." and "\x" literals. A value with no
// date shows day 0 (30/12/1899); an empty pattern gives GeneralDate.
QString Format(const QDateTime &value, const QString &pattern);
QString Format(const QDate &value, const QString &pattern);

// "General date" (CStr of a date): "dd/mm/yyyy hh:mm:ss"; exactly midnight shows the date
// only; a value with no date part (null date) shows the time only.
QString GeneralDate(const QDateTime &value);

} // namespace vbrt
