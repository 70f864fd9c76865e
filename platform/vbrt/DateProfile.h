#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

// The fixed date profile shared by reading and writing dates: English names whatever the
// machine's locale, and the run time's day 0 for values that carry only a time.
namespace vbrt::dateprofile {

inline constexpr const char *monthNames[12] = { "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December" };
// Monday first, as QDate::dayOfWeek counts.
inline constexpr const char *dayNames[7]
    = { "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday" };

// Day 0 of the run time's date serial: a time with no date stood on this day.
inline QDate dayZero()
{
    return QDate(1899, 12, 30);
}

// The calendar date and wall-clock time of a value, a missing date read as day 0 and a
// missing time as midnight. Date arithmetic works on these, never on UTC instants, so a
// change of summer time does not add or lose an hour.
inline QDate dateOf(const QDateTime &value)
{
    return value.date().isValid() ? value.date() : dayZero();
}

inline QTime timeOf(const QDateTime &value)
{
    return value.time().isValid() ? value.time() : QTime(0, 0);
}

} // namespace vbrt::dateprofile
