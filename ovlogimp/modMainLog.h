#pragma once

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

// The amount in a money text as the console writes it: every character up to the first digit
// is skipped (currency sign, blanks, a minus), then the leading number is read ("$12.50" 12.5,
// "EUR 13.95" 13.95, "1,234.50" 1). No digit, or an empty text, gives 0.
double CleanUpMoney(const QString &text);

// Whether the text of a date record (its "#" marks removed) holds a date. A time alone
// ("00:30") reads as a time of no day, which would store a day of none: it is no date.
bool HoldsDate(const QString &text);

} // namespace ovlogimp
