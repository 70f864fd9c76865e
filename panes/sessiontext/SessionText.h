#pragma once

#include "common/modErrorHandling.h"
#include "platform/vbrt/Currency.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// The session text of a station panel: the one line that describes a session, which the
// console writes to the daily log, to comment lines and to the bill. Both panel kinds lay it
// out the same way and differ only in what they put into its fields.
namespace panes {

// The fields of a session text, already in their text form.
struct SessionLine
{
    QString pcName;
    QString firstTime;
    QString secondTime;
    QString thirdTime;
    QString goods;
    QString user;
    QString timeCharge;
    QString total;
};

// pcName ", " first "," second "," third "|" goods "|" user ":" timeCharge ", " total.
QString composeSessionText(const SessionLine &line);

// The billing category, followed by "%" and the percentage when a discount amount applies.
QString userWithDiscount(const QString &user, vbrt::Currency discountAmount, double discountPercent);

// The currency sign and the amount a label shows, as plain number text ("." and no grouping,
// whatever the locale, because the log import reads it back): "£1,234.50" gives "£1234.5".
QString signedAmount(const QString &sign, const QString &caption);

// The amount a label shows: the caption trimmed, every currency sign removed, read as a number
// with "," grouping; anything else (an empty caption included) gives 0.
double mdValueFromCaption(const QString &caption, const QString &sign);

// "PC 12" from "PC 12" or "PC 12 spare", with nPCNo set to 12. A caption of fewer than two
// words is reported under the calling library's title and place, and gives "".
QString GetPCNameFromCaption(
    const QString &sCaption, int16_t &nPCNo, common::Deliverable deliverable, const QString &place);

// The minutes a session ran from its start's minute of the day to its end's, whole days
// included. The times of day alone hold no whole days: they are those between the moments the
// session began and ended (the clock's now while it runs) as typed. A typed time moves its click
// by less than a day: it stands for that time of day nearest its click, at most twelve hours
// either way (at exactly twelve hours, the later of the two moments), except that an end is never
// after the moment End was pressed (an end typed back is the last such time at or before it) and
// a start never after the end (it is then the last such time at or before the end, as many days
// back as that takes). The clicks count in whole minutes, as their times of day do. Without the
// moment it began (a session known by its times of day alone) it ran less than a day.
qint64 minutesRun(int32_t startMinute, int32_t endMinute, const QDateTime &startedAt, const QDateTime &endedAt);
// The minute the session began, by the same reading: the moment its end stands for less the time
// it ran (minutesRun). endedAt is needed: the moment End was pressed, or the clock's now while it
// runs.
QDateTime sessionBegan(int32_t startMinute, int32_t endMinute, const QDateTime &startedAt, const QDateTime &endedAt);

} // namespace panes
