#include "ovmemdb/MemberTexts.h"

#include "common/ovComFuncs.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/modFunctions.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <QRegularExpression>
#include <QtNumeric>

namespace ovmemdb {

QStringList MemberListTexts(const patronstore::clsMemberItem &member)
{
    QString address = member.Address();
    address.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return { member.ID(), member.FirstName(), member.LastName(), address, member.CreateDate(), member.DueDate(),
        member.E_mail(), member.PhoneNo(), common::MinutesToTimeStringUnpadded(member.MinutesUsed()), member.Comments(),
        member.LastUpdateDate() };
}

bool mbIsNumber(QString &sText)
{
    bool result = false;
    common::Procedure proc = common::Module(Program, "modGlobals").procedure("mbIsNumber ");
    proc.run(
        [&] {
            proc.step("00");
            if (!sText.isEmpty() && sText.at(0) >= QLatin1Char('0') && sText.at(0) <= QLatin1Char('9')) {
                result = true;
                return;
            }
            proc.step("01");
            sText.remove(0, 1);
            result = sText.isEmpty();
        },
        [&](const vbrt::VbError &e) {
            // Its own plain box, and True, which ends the caller's stripping loop.
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(
                QString::number(e.number()) + QStringLiteral("modGlobals:mbIsNumber ") + proc.currentStep(),
                platform::vb::OKOnly, Title);
            result = true;
            return true;
        });
    return result;
}

QString MoneyValidate(QString &sMoney)
{
    if (sMoney.isEmpty())
        return QString();
    while (!mbIsNumber(sMoney)) { }
    sMoney.replace(QLatin1Char(','), QLatin1Char('.'));
    const int point = sMoney.indexOf(QLatin1Char('.'));
    if (point < 0)
        return sMoney + QStringLiteral(".00");
    QString result = sMoney.left(point + 1) + sMoney.mid(point + 1, 2);
    if (sMoney.size() - point - 1 < 2)
        result += QLatin1Char('0');
    return result;
}

bool NumericEntryValidation(QString &text, QChar allowed, int allowedCount)
{
    int seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            continue;
        if (c == allowed && seen < allowedCount) {
            ++seen;
            continue;
        }
        text.truncate(i);
        return true;
    }
    return false;
}

QString BallanceText(double balance)
{
    const QString pattern = QStringLiteral("####0.00");
    // Cut as a decimal amount: a text round trip would take a large balance through its
    // exponent form ("1.5E+15").
    if (!vbrt::Currency::fits(balance))
        return vbrt::Format(balance, pattern);
    return vbrt::Format(CutToCents(vbrt::Currency::fromDouble(balance)).toDouble(), pattern);
}

vbrt::Currency CutToCents(vbrt::Currency balance)
{
    constexpr qint64 unitsPerCent = vbrt::Currency::kUnitsPerWhole / 100;
    return vbrt::Currency::fromUnits(balance.units() - balance.units() % unitsPerCent);
}

AmountText ReadAmount(const QString &text, vbrt::Currency &amount)
{
    if (text.isEmpty())
        return AmountText::Empty;
    static const QRegularExpression plain(QStringLiteral("^([0-9]+)(?:\\.([0-9]*))?$"));
    const QRegularExpressionMatch match = plain.match(text);
    if (!match.hasMatch())
        return AmountText::NotPlain;
    QString whole = match.captured(1);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    const QString fraction = (match.captured(2) + QStringLiteral("0000")).left(4);
    // More than fifteen digits before the point are beyond the range (and beyond a 64-bit
    // number's reading).
    qint64 units = 0;
    if (whole.size() > 15 || qMulOverflow(whole.toLongLong(), vbrt::Currency::kUnitsPerWhole, &units)
        || qAddOverflow(units, fraction.toLongLong(), &units))
        return AmountText::BeyondRange;
    amount = vbrt::Currency::fromUnits(units);
    return AmountText::Plain;
}

QString ConvertDate(const patronstore::clsRegistry &registry, const QString &sDate, QString &sPattern)
{
    common::Procedure proc = ModMain.procedure("ConvertDate Method");
    QString result;
    proc.run([&] {
        proc.step("00");
        sPattern = patronstore::datePattern(registry);
        proc.step("01");
        result = vbrt::Format(vbrt::CDate(sDate), sPattern);
    });
    return result;
}

} // namespace ovmemdb
