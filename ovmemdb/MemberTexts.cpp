/*
 * Builds the members program's texts that need no window: a member's list row, a balance with two
 * decimals, and a date in the preferences' pattern.
 */
#include "ovmemdb/MemberTexts.h"

#include "common/ovComFuncs.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/modFunctions.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovmemdb {

QStringList MemberListTexts(const patronstore::clsMemberItem &member)
{
    QString address = member.Address();
    // Only CR LF pairs are replaced, so a lone CR or LF stays in the text.
    address.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return { member.ID(), member.FirstName(), member.LastName(), address, member.CreateDate(), member.DueDate(),
        member.E_mail(), member.PhoneNo(), common::MinutesToTimeStringUnpadded(member.MinutesUsed()), member.Comments(),
        member.LastUpdateDate() };
}

QString BallanceText(vbrt::Currency balance)
{
    // Whole cents, cut toward zero; the magnitude as unsigned, as the smallest amount has no
    // positive counterpart in 64 bits.
    const qint64 cents = balance.units() / (vbrt::Currency::kUnitsPerWhole / 100);
    const quint64 magnitude = cents < 0 ? 0 - static_cast<quint64>(cents) : static_cast<quint64>(cents);
    // A balance of -0.05 gives cents -5, which is written as "-" then "0" then "." then "05".
    return (cents < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 100) + QLatin1Char('.')
        + QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
}

QString ConvertDate(const patronstore::clsRegistry &registry, const QString &sDate, QString &sPattern)
{
    common::Procedure proc = ModMain.procedure("ConvertDate Method");
    QString result;
    proc.run([&] {
        proc.step("00");
        // The pattern is stored before the date is converted, so the caller gets it even when
        // formatting fails.
        sPattern = patronstore::datePattern(registry);
        proc.step("01");
        result = vbrt::Format(vbrt::CDate(sDate), sPattern);
    });
    return result;
}

} // namespace ovmemdb
