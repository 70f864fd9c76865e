#include "ovpro/core/modOV_Reciept.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/clsOV_Main.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QStringList>

#include <algorithm>

namespace ovpro {
namespace {

// Money on the bill: rounded to cents as the money texts are, but in plain number text.
QString billAmount(const QString &logAmount)
{
    return vbrt::Format(vbrt::Round(vbrt::Val(logAmount), 2), QStringLiteral("0.00"));
}

// Nothing but blanks: the goods pane leaves the amount of a line with nothing sold empty.
bool isBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == QLatin1Char(' '); });
}

} // namespace

QString FormatForPrint(
    clsOV_Main &objMain, const QString &sLogString, const vbrt::CollectionPtr<ovdblib::clsPOSItem> &colGoods)
{
    common::Procedure proc(common::Deliverable::OVPro, QStringLiteral("modOV_Reciept:FormatForPrint"));
    QString result;
    proc.run([&] {
        proc.step("01");
        const QStringList parts = sLogString.split(QLatin1Char('|'));
        const QString &times = vbrt::field(parts, 0);

        proc.step("02");
        const QStringList amounts = vbrt::field(parts, 1).split(QLatin1Char(','));
        QString goods;
        for (int i = 0; i < amounts.size(); ++i) {
            if (isBlank(amounts.at(i)))
                continue;
            const auto options = objMain.OV_Options();
            const auto service = options->OVDBLib();
            const auto strings = options->Strings();
            const auto lines = colGoods ? colGoods : (service ? service->ValuesCollection() : nullptr);
            if (!lines || !strings)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            // The n-th amount belongs to the n-th goods line.
            const auto &line = lines->item(i + 1);
            goods
                += line->POSName() + QLatin1Char(':') + strings->Sign() + billAmount(amounts.at(i)) + QLatin1Char(',');
        }

        proc.step("03");
        if (goods.endsWith(QLatin1Char(',')))
            goods.chop(1);

        proc.step("04");
        const QString &user = vbrt::field(parts, 2);
        result = times + QLatin1Char('|') + goods + QLatin1Char('|') + user;
    });
    return result;
}

} // namespace ovpro
