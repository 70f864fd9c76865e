/*
 * Reads a logged session line into the session's fields: a station part (number, start, end and
 * total time), a goods part of amounts and a user part (plan with charge, total, member), split at
 * "|" and each at ",". A line with no "|" is first rebuilt into that form by msConvertToNewFormat.
 * SetUp gives true only when every part was read.
 */
#include "ovpro/core/clsItemSession.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "platform/vbrt/Convert.h"

#include <QStringList>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "clsItemSession");

// Any space, even a leading one, makes it false, since only digits and ":" pass the loop.
bool isTimeText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return false;
    for (const QChar c : text) {
        if (!c.isDigit() && c != QLatin1Char(':'))
            return false;
    }
    return true;
}

// Strips spaces alone, unlike QString::trimmed, which would also strip tabs and line ends.
QString trimmedBlanks(const QString &text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace

vbrt::Currency clsItemSession::CleanUpMoney(const QString &sText)
{
    return common::CleanUpMoney(sText);
}

QString clsItemSession::msConvertToNewFormat(const QString &sLine)
{
    auto proc = kModule.procedure("msConvertToNewFormat");
    QString result;
    proc.run([&] {
        proc.step("01");
        const QStringList fields = sLine.split(QLatin1Char(','));
        // The old form is 4 station fields, 9 goods amounts (fields 4 to 12), then the user
        // fields.
        if (fields.size() < 13)
            vbrt::raise(vbrt::errnum::SubscriptOutOfRange);
        proc.step("02");
        QStringList goods;
        for (int i = 4; i < 13; ++i)
            goods << vbrt::CStr(CleanUpMoney(fields.at(i)));
        QString user = fields.mid(13).join(QLatin1Char(','));
        // The added comma keeps the user part at two fields or more when split: 14 fields give
        // "a," (two fields); 15 give "a,b," (three, the member's empty).
        if (fields.size() <= 15)
            user += QLatin1Char(',');
        result = fields.mid(0, 4).join(QLatin1Char(',')) + QLatin1Char('|') + goods.join(QLatin1Char(','))
            + QLatin1Char('|') + user;
    });
    return result;
}

bool clsItemSession::SetUp(const QString &sLine)
{
    auto proc = kModule.procedure("SetUp");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (!common::IsSessionLine(sLine))
            return;
        QString line = sLine;
        if (!line.contains(QLatin1Char('|'))) {
            proc.step("02");
            line = msConvertToNewFormat(line);
            if (line.isEmpty())
                return;
        }

        proc.step("03");
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() < 3)
            return;
        const QStringList station = parts.at(0).split(QLatin1Char(','));
        const QStringList user = parts.at(2).split(QLatin1Char(','));
        if (station.size() < 4)
            return;

        proc.step("04");
        m_pcNo = station.at(0);
        m_startTime = trimmedBlanks(station.at(1));
        m_endTime = trimmedBlanks(station.at(2));
        proc.step("05");
        m_totalTime = isTimeText(station.at(3)) ? station.at(3) : QStringLiteral("0:00");

        proc.step("06");
        const int32_t a = common::GetMinutesFromTime(m_startTime);
        const int32_t b = common::GetMinutesFromTime(m_endTime);
        const int32_t t = common::GetMinutesFromTime(m_totalTime);
        // With no total time, differing start and end mean pre-paid; otherwise a start after the
        // end and before noon does: start 600, end 540, total 30 gives true.
        const bool prePaid = t == 0 ? a != b : (a > b && a < 1440 / 2);
        m_isPrePaid = vbrt::CStr(prePaid);

        proc.step("07");
        // Added as currency: a goods part of 12.3 and a refund of -12.1 is 0.2, not 0.200000000000001.
        vbrt::Currency goodsTotal;
        for (const QString &amount : parts.at(1).split(QLatin1Char(',')))
            goodsTotal += common::ValMoney(amount);
        m_totalGoods = goodsTotal;

        proc.step("08");
        // Returning here leaves the station, times and goods already set while SetUp gives false.
        if (user.size() < 2)
            return;
        const QString &plan = user.at(0);
        const qsizetype colon = plan.indexOf(QLatin1Char(':'));
        QString chargeText;
        // Without ":" the charge text stays empty and is read as money from "".
        if (colon >= 0) {
            m_chargeName = trimmedBlanks(plan.left(colon));
            chargeText = plan.mid(colon + 1);
        } else {
            m_chargeName.clear();
        }
        proc.step("09");
        m_userCharge = CleanUpMoney(chargeText);
        m_total = CleanUpMoney(trimmedBlanks(user.at(1)));
        proc.step("10");
        // Without a third user field, m_memberID keeps whatever value it held before this call.
        if (user.size() >= 3)
            m_memberID = trimmedBlanks(user.at(2));
        result = true;
    });
    return result;
}

} // namespace ovpro
