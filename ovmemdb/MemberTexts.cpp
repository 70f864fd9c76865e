#include "ovmemdb/MemberTexts.h"

#include "common/ovComFuncs.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/modFunctions.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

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
    QString number = vbrt::CStr(balance);
    QString money = MoneyValidate(number);
    if (balance < 0)
        money.prepend(QLatin1Char('-'));
    return vbrt::Format(vbrt::Val(money), QStringLiteral("####0.00"));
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
