#pragma once

#include "platform/vbrt/Currency.h"

#include <QString>

// The identifier procedures, the money reading and the date test shared by the import's records.
namespace ovlogimp {

class clsConnection;

// The identifier for a new row of the numbered table (ReportTable): the largest one plus 1, or
// 1 for an empty table; -1 when the database is not connected; 0 when the query fails
// (reported).
qint32 GetNextID(const clsConnection &connection, int table);

// The identifier of the row of the numbered table (Shift or Session) that holds that log line
// of that log date: the last such row; -1 when not connected; 0 when none or the query fails.
qint32 GetExistingID(const clsConnection &connection, int table, int lineNumber, qint32 dateId);

// The amount in a money text as the console writes it, by the rule the console's log report
// reads it by (common::CleanUpMoney): the currency sign skipped, a refund's minus kept ("$12.50"
// 12.5, "£-5" -5, "1,234.50" 1), exactly. No digit, or an empty text, gives 0 without a report.
vbrt::Currency CleanUpMoney(const QString &text);

// An amount for a money column of the reports database, which holds doubles: the nearest
// double, or, where that would not read back into the currency (at the top of its range, where
// doubles are an eighth apart), the next one towards zero. Beyond 2^53 ten-thousandths (about
// 900 billion) a double no longer holds every cent, so such an amount is stored to the nearest
// eighth or so; the import itself holds it exactly.
double MoneyColumn(vbrt::Currency amount);

// Whether the text of a date record (its "#" marks removed) holds a date. A time alone
// ("00:30") reads as a time of no day, which would store a day of none: it is no date.
bool HoldsDate(const QString &text);

} // namespace ovlogimp
