#include "panes/sessiontext/SessionText.h"

#include "platform/vbrt/Convert.h"

#include <QStringList>

namespace panes {

qint64 minutesRun(int32_t startMinute, int32_t endMinute, const QDateTime &startedAt, const QDateTime &endedAt)
{
    constexpr qint64 day = 1440;
    qint64 run = qint64(endMinute) - startMinute;
    // A start later than the end ran past midnight.
    if (run < 0)
        run += day;
    if (!startedAt.isValid() || !endedAt.isValid())
        return run;
    const qint64 elapsed = startedAt.secsTo(endedAt) / 60;
    const qint64 days = (elapsed - run + day / 2) / day;
    return days > 0 ? run + days * day : run;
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
