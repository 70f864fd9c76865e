#include "panes/sessiontext/SessionText.h"

#include "platform/vbrt/Convert.h"

#include <QStringList>

namespace panes {

namespace {

constexpr qint64 kDay = 1440;

// The minutes past the last whole day, from 0 to a day less a minute.
qint64 pastWholeDays(qint64 minutes)
{
    return ((minutes % kDay) + kDay) % kDay;
}

// The minute a moment falls in, counted on the wall clock as the panels' times of day are: its
// calendar day and its time of day, the seconds of a click dropped.
qint64 clockMinute(const QDateTime &moment)
{
    return moment.date().toJulianDay() * kDay + moment.time().hour() * 60 + moment.time().minute();
}

// The minute an end typed as endMinute stands for: the last such time of day at or before the
// moment End was pressed.
qint64 endMoment(int32_t endMinute, const QDateTime &endedAt)
{
    const qint64 ended = clockMinute(endedAt);
    return ended - pastWholeDays(ended - endMinute);
}

} // namespace

qint64 minutesRun(int32_t startMinute, int32_t endMinute, const QDateTime &startedAt, const QDateTime &endedAt)
{
    qint64 run = qint64(endMinute) - startMinute;
    // A start later than the end ran past midnight.
    if (run < 0)
        run += kDay;
    if (!startedAt.isValid() || !endedAt.isValid())
        return run;
    // A typed time stands for the moment of that time of day nearest its click, at most twelve
    // hours either way; an end is never after its End click, so an end typed back is the last
    // such time at or before the End.
    const qint64 end = endMoment(endMinute, endedAt);
    // The start is the last such time at or before twelve hours after its click: of two moments
    // twelve hours either side, the later.
    const qint64 began = clockMinute(startedAt);
    const qint64 start = began + kDay / 2 - pastWholeDays(began + kDay / 2 - startMinute);
    // Nor is a start after the end: it is then the last such time at or before the end, however
    // many days back that is.
    return start <= end ? end - start : pastWholeDays(end - start);
}

QDateTime sessionBegan(int32_t startMinute, int32_t endMinute, const QDateTime &startedAt, const QDateTime &endedAt)
{
    const qint64 began = endMoment(endMinute, endedAt) - minutesRun(startMinute, endMinute, startedAt, endedAt);
    return QDateTime(QDate::fromJulianDay(began / kDay), QTime(0, 0).addSecs(static_cast<int>(began % kDay) * 60));
}

QString composeSessionText(const SessionLine &line)
{
    return line.pcName + QStringLiteral(", ") + line.firstTime + QLatin1Char(',') + line.secondTime + QLatin1Char(',')
        + line.thirdTime + QLatin1Char('|') + line.goods + QLatin1Char('|') + line.user + QLatin1Char(':')
        + line.timeCharge + QStringLiteral(", ") + line.total;
}

QString userWithDiscount(const QString &user, vbrt::Currency discountAmount, double discountPercent)
{
    if (discountAmount > vbrt::Currency())
        return user + QLatin1Char('%') + vbrt::CStr(discountPercent);
    return user;
}

QString signedAmount(const QString &sign, const QString &caption)
{
    return sign + vbrt::CStr(mdValueFromCaption(caption, sign));
}

double mdValueFromCaption(const QString &caption, const QString &sign)
{
    QString text = caption.trimmed();
    if (text.isEmpty())
        return 0.0;
    if (!sign.isEmpty())
        text.remove(sign);
    if (!vbrt::IsNumeric(text))
        return 0.0;
    return vbrt::CDbl(text);
}

QString GetPCNameFromCaption(
    const QString &sCaption, int16_t &nPCNo, common::Deliverable deliverable, const QString &place)
{
    QString name;
    common::Procedure proc(deliverable, place);
    proc.run([&] {
        const QStringList words = sCaption.split(QLatin1Char(' '));
        proc.step("01");
        const QString found = vbrt::field(words, 0) + QLatin1Char(' ') + vbrt::field(words, 1);
        proc.step("02");
        nPCNo = vbrt::CInt(vbrt::Val(words.at(1)));
        name = found;
    });
    return name;
}

} // namespace panes
