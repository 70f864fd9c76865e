/*
 * Takes the bill data string apart section by section, joins and splits list text, and hands out
 * receipt numbers. The three section readers share one helper that splits at "|", picks a section
 * by its index and splits that section at ",". The helper runs inside a named procedure, so a
 * failure is reported and gives an empty list. GetNextReceiptNo reads, saves and formats in three
 * separately guarded steps.
 */
#include "ovprint/modMain.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsOVRegPrint.h"
#include "platform/vbrt/Convert.h"

namespace ovprint {
namespace {

const common::Module kModule(common::Deliverable::OVPrint, "modMain");

// VB's Split: an empty text gives no elements at all, not one empty element.
QStringList split(const QString &text, QChar separator)
{
    // QString::split on an empty text gives one empty element; returning early keeps an empty
    // section an empty list.
    if (text.isEmpty())
        return {};
    return text.split(separator);
}

QStringList section(const QString &sData, int index, const char *name)
{
    common::Procedure proc = kModule.procedure(name);
    QStringList result;
    proc.run([&] {
        proc.step("01");
        const QStringList sections = split(sData, QLatin1Char('|'));
        proc.step("02");
        // When the index lies past the last section, vbrt::field fails inside proc.run and result
        // keeps its empty value.
        result = split(vbrt::field(sections, index), QLatin1Char(','));
    });
    return result;
}

} // namespace

QStringList GetTimeArray(const QString &sData)
{
    return section(sData, 0, "GetTimeArray");
}

QStringList GetGoodsArray(const QString &sData, bool bRemoveDescription)
{
    QStringList goods = section(sData, 1, "GetGoodsArray");
    // Each entry is cut down to its amount, so "Cola:2.50" becomes "2.50".
    if (bRemoveDescription) {
        for (QString &item : goods) {
            if (!item.isEmpty())
                item = mRemoveDescription(item);
        }
    }
    return goods;
}

QStringList GetUserArray(const QString &sData)
{
    return section(sData, 2, "GetUserArray");
}

QString mRemoveDescription(const QString &s)
{
    const qsizetype colon = s.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return QString();
    // Only the first colon splits: " Cola : 2.50 " gives "2.50", and "a:b:c" gives "b:c".
    return s.mid(colon + 1).trimmed();
}

QString GetAllignedString(const QStringList &list, int nMode, bool bNewLine)
{
    common::Procedure proc = kModule.procedure("GetAllignedString");
    QString result;
    proc.run([&] {
        proc.step("01");
        if (nMode != 1 && nMode != 2)
            return;
        // Every kept element is followed by the separator, and the last separator is chopped at
        // step 02: mode 2 with " a ", "", "b" and "," gives "a,b", while mode 1 gives "a,,b".
        const QChar separator = bNewLine ? QChar(10) : QLatin1Char(',');
        for (const QString &item : list) {
            const QString trimmed = item.trimmed();
            if (nMode == 2 && trimmed.isEmpty())
                continue;
            result += trimmed;
            result += separator;
        }
        proc.step("02");
        if (!result.isEmpty())
            result.chop(1);
    });
    return result;
}

void CetTwoFileds(const QString &sText, QString &sFirst, QString &sSecond, const QString &sSep)
{
    common::Procedure proc = kModule.procedure("CetTwoFileds");
    proc.run([&] {
        proc.step("01");
        if (sSep.isEmpty())
            return;
        const qsizetype at = sText.indexOf(sSep, 0, Qt::CaseInsensitive);
        if (at < 0)
            return;
        // Only the separator's first character is skipped, as the bills have always split.
        sSecond = sText.mid(at + 1).trimmed();
        sFirst = sText.left(at).trimmed();
    });
}

QString GetNextReceiptNo(ovdblib::clsOVRegPrint *settings)
{
    int32_t n = 0;
    QString prefix;
    common::ignoringErrors([&] {
        if (!settings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The sum is made in 64 bits, so 2147483647 + 1 does not overflow. toInt32 then fails, the
        // failure is ignored and n stays 0, which is what gets saved next. With receipt 41 and
        // prefix "R", 42 is saved and "R42" is returned.
        n = vbrt::toInt32(qint64(settings->ReceiptNo()) + 1);
    });
    common::ignoringErrors([&] {
        if (!settings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        settings->setReceiptNo(n);
        settings->SavePrintSettings(settings->Registry_Path());
    });
    common::ignoringErrors([&] {
        if (settings)
            prefix = settings->ReceiptPrefix();
    });
    return prefix + QString::number(n);
}

} // namespace ovprint
