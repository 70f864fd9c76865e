/*
 * Builds a PC name from a panel caption and reads a money amount out of a caption's text. Both of
 * the panel library's session-text needs go through the two functions here.
 */
#include "panes/ovan21/SessionText.h"

#include "common/modErrorHandling.h"
#include "platform/vbrt/Convert.h"

#include <QStringList>

namespace ovan21 {

QString GetPCNameFromCaption(const QString &sCaption, int16_t &nPCNo)
{
    QString name;
    common::Procedure proc(common::Deliverable::Ovan21, QStringLiteral("ucB4Screen:GetPCNameFromCaption"));
    proc.run([&] {
        const QStringList words = sCaption.split(QLatin1Char(' '));
        proc.step("01");
        const QString found = vbrt::field(words, 0) + QLatin1Char(' ') + vbrt::field(words, 1);
        proc.step("02");
        // The first two space-separated words are the name, and the second word's number is the PC
        // number. For example, "PC 7 busy" gives "PC 7" and nPCNo 7.
        nPCNo = vbrt::CInt(vbrt::Val(words.at(1)));
        name = found;
    });
    return name;
}

double mdValueFromCaption(const QString &caption, const QString &sign)
{
    QString text = caption.trimmed();
    if (text.isEmpty())
        return 0.0;
    // Every copy of the sign is removed before the numeric check, so "£12.50" with sign "£" reads
    // 12.5. Empty or non-numeric text reads 0.
    if (!sign.isEmpty())
        text.remove(sign);
    if (!vbrt::IsNumeric(text))
        return 0.0;
    return vbrt::CDbl(text);
}

} // namespace ovan21
