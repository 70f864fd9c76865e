#include "panes/sessiontext/SessionText.h"
#include "tests/support/TestMain.h"

#include <QDateTime>
#include <QTest>

namespace {

// A moment of December 2026, to the millisecond.
QDateTime at(int day, int hour, int minute, int second = 0, int millisecond = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second, millisecond));
}

int minuteOf(const char *hhmm)
{
    const QTime time = QTime::fromString(QString::fromLatin1(hhmm), QStringLiteral("HH:mm"));
    return time.hour() * 60 + time.minute();
}

} // namespace

// The minutes a session ran, from the times of day its panel shows and the moments its Start and
// End were clicked (the clock's now, to the millisecond, when it was clicked), as every corner of
// the rule comes: the times of day alone, whole days between the clicks, a start or an end typed
// over its click, a start after the end, and clicks with seconds.
class TestSessionText : public QObject
{
    Q_OBJECT

private slots:
    void minutesRunCountsWholeDaysFromTheClicks_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QDateTime>("startedAt");
        QTest::addColumn<QDateTime>("endedAt");
        QTest::addColumn<qint64>("minutes");
        const auto row = [](const char *name, const char *start, const char *end, const QDateTime &startedAt,
                             const QDateTime &endedAt, qint64 minutes) {
            QTest::newRow(name) << QString::fromLatin1(start) << QString::fromLatin1(end) << startedAt << endedAt
                                << minutes;
        };
        const QDateTime none;
        const QDateTime ten = at(14, 10, 0);

        // Known by its times of day alone, a session ran less than a day.
        row("times alone: an hour", "10:00", "11:00", none, none, 60);
        row("times alone: a start later than the end ran past midnight", "23:30", "00:15", none, none, 45);
        row("times alone: equal times ran nothing", "10:00", "10:00", none, none, 0);
        row("without the moment it began, less than a day though the end is two days on", "10:00", "11:00", none,
            at(16, 11, 0), 60);
        row("without the moment it ended, less than a day", "10:00", "11:00", ten, none, 60);

        // The whole days are those between the clicks.
        row("clicked an hour apart", "10:00", "11:00", ten, at(14, 11, 0), 60);
        row("clicked a minute short of a day apart", "10:00", "09:59", ten, at(15, 9, 59, 59, 999), 1439);
        row("clicked a day apart", "10:00", "10:00", ten, at(15, 10, 0), 1440);
        row("clicked two days and an hour apart", "10:00", "11:00", ten, at(16, 11, 0), 2940);
        row("clicked across midnight", "23:30", "00:15", at(14, 23, 30, 15, 500), at(15, 0, 15, 1), 45);

        // The clicks count in whole minutes, as their times of day do.
        row("Start at 10:00:50.250 and End at 10:00:20.750 the next day are a day apart", "10:00", "10:00",
            at(14, 10, 0, 50, 250), at(15, 10, 0, 20, 750), 1440);
        row("End at 10:59:59.999 is in the minute 10:59", "10:00", "10:59", ten, at(14, 10, 59, 59, 999), 59);
        row("End at 11:00:40 the next day, 11:01 typed, is 11:01 the day before", "10:00", "11:01", ten,
            at(15, 11, 0, 40), 61);
        row("End at 11:00:59.999, 11:00 typed, is the click's own minute", "10:00", "11:00", ten,
            at(14, 11, 0, 59, 999), 60);

        // A typed start is that time of day nearest its click, at most twelve hours either way.
        row("the start typed half an hour earlier", "09:30", "11:00", ten, at(15, 11, 0), 1530);
        row("the start typed forward 11 hours", "21:00", "11:00", ten, at(15, 11, 0), 840);
        row("the start typed 11:59 after its click is the same day", "21:59", "11:00", ten, at(15, 11, 0), 781);
        row("the start typed 12:01 after its click is the day before", "22:01", "11:00", ten, at(15, 11, 0), 2219);
        row("the start typed 13 hours after its click is the evening before", "23:00", "11:00", ten, at(15, 11, 0),
            2160);
        row("the start typed back across midnight", "23:50", "01:00", at(17, 0, 20), at(18, 1, 0), 1510);
        row("the start typed 11:59 before its click is the day before", "22:01", "23:00", at(15, 10, 0), at(15, 23, 0),
            1499);
        // At exactly twelve hours, the later of the two moments.
        row("the start typed twelve hours after its click, End the same day", "22:00", "23:30", ten, at(14, 23, 30),
            90);
        row("the start typed twelve hours after its click, the clicks 24:30 apart", "22:00", "10:30", ten,
            at(15, 10, 30), 750);
        row("the start typed twelve hours before its click is the later moment", "10:00", "23:00", at(14, 22, 0),
            at(15, 23, 0), 780);
        row("the start typed twelve hours from a click with seconds", "22:00", "23:30", at(14, 10, 0, 59, 999),
            at(14, 23, 30), 90);

        // An end is never after its End click: a typed end is the last such time at or before it.
        row("the end typed back to 11:00, End at 23:30", "10:00", "11:00", ten, at(14, 23, 30), 60);
        row("the end typed half an hour after its End is the day before", "10:00", "10:30", ten, at(15, 10, 0), 30);
        row("the end typed back across midnight", "00:10", "23:50", at(16, 0, 10), at(17, 0, 40), 1420);
        row("the end typed 00:10 after End at 23:50 the next day", "23:00", "00:10", at(16, 23, 0), at(17, 23, 50), 70);
        row("the end typed back 23:59 before its End", "10:00", "10:01", ten, at(15, 10, 0), 1);

        // Nor is a start after the end: it goes back as many days as that takes.
        row("a start after the end goes back a day", "23:40", "00:10", at(16, 23, 40), at(17, 0, 5), 30);
        row("a start after the end goes back two days", "21:50", "10:10", ten, at(14, 10, 5), 740);
        row("a start typed at the end ran nothing", "10:05", "10:05", ten, at(14, 10, 5), 0);
    }
    void minutesRunCountsWholeDaysFromTheClicks()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QDateTime, startedAt);
        QFETCH(QDateTime, endedAt);
        QFETCH(qint64, minutes);
        QCOMPARE(
            panes::minutesRun(minuteOf(qPrintable(start)), minuteOf(qPrintable(end)), startedAt, endedAt), minutes);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSessionText)
#include "tst_sessionText.moc"
