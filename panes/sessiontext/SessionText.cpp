#include "panes/sessiontext/SessionText.h"

#include "platform/vbrt/Convert.h"

#include <QStringList>

#include <algorithm>

namespace panes {

namespace {

// The moment on that day at that minute of it (24:00 is the next day's midnight).
QDateTime momentAt(const QDate &date, int32_t minute)
{
    return QDateTime(date, QTime(0, 0)).addSecs(qint64(minute) * 60);
}

// To the minute the panels' times of day name.
QDateTime toTheMinute(const QDateTime &moment)
{
    return QDateTime(moment.date(), QTime(moment.time().hour(), moment.time().minute()));
}

} // namespace

qint64 minutesRun(int32_t startMinute, int32_t endMinute, const QDateTime &startedAt, const QDateTime &endedAt)
{
    constexpr qint64 day = 1440;
    qint64 run = qint64(endMinute) - startMinute;
    // A start later than the end ran past midnight.
    if (run < 0)
        run += day;
    if (!startedAt.isValid() || !endedAt.isValid())
        return run;
    const QDateTime began = toTheMinute(startedAt);
    const QDateTime ended = toTheMinute(endedAt);
    // A time typed over a click is read on the click's own day: an end earlier on the clock is
    // the last such time at or before the End, a start later on it the first such time at or
    // after the Start.
    const QDateTime start = momentAt(began.date(), startMinute);
    const QDateTime end = momentAt(ended.date(), endMinute);
    const qint64 span = start.secsTo(end) / 60;
    if (span < run)
        return run;
    // A start typed back or an end typed forward lengthens the session by its hours, never by a
    // day: the whole days are at most those between the clicks.
    const qint64 clicked = began.secsTo(ended) / 60;
    const qint64 days = std::min((span - run + day / 2) / day, clicked < 0 ? 0 : clicked / day);
    return run + days * day;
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
