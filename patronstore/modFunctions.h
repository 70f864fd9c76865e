#pragma once

#include "platform/vbrt/Variant.h"

#include <QDateTime>
#include <QString>

// The members service's date texts and Null-safe readers.
namespace patronstore {

class clsRegistry;

// The date pattern of the DateFormat setting: "mm/dd/yyyy" for eUSA, "dd/mm/yyyy" for any other
// value.
QString datePattern(const clsRegistry &registry);

// Puts the date pattern into sFormat and gives sText read as a date and written in it; "" after
// a reported failure.
QString ConvertDate(const clsRegistry &registry, const QString &sText, QString &sFormat);

// A stored date text read in the pattern it was written in: month first for "mm/dd/yyyy",
// otherwise day first, each as every date text of the suite is read (the separators "/", "-"
// and ".", two-digit years, the ISO form). Raises 13 when the text is no date.
QDateTime ReadDateText(const QString &sText, const QString &sPattern);

// Puts the date-and-time pattern ("dd/mm/yyyy hh:mm:ss" or "mm/dd/yyyy hh:mm:ss") into sFormat
// and gives the same pattern (not a date: callers format the time with it).
QString ConvertDateTime(const clsRegistry &registry, QString &sFormat);

// The clock's time without its milliseconds: a transaction's date as the file keeps it.
QDateTime NowToTheSecond();

// "" for Null, else the value as text; "" when it cannot be turned into text.
QString NullToStr(const vbrt::Variant &value);

// 0 for Null, else the leading number of the value's text; 0 when that fails.
double NullToDbl(const vbrt::Variant &value);

} // namespace patronstore
