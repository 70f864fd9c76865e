/*
 * Checks a currency sign against the length and character rule, and returns the stored sign only
 * when it passes.
 */
#include "ovdblib/CurrencySign.h"

#include <QList>

#include <algorithm>

namespace ovdblib {
namespace {

const QString kNotInSign = QStringLiteral(".,-+|@\"");

} // namespace

QString CurrencySignField()
{
    return QStringLiteral("Currency sign");
}

QString CurrencySignRule()
{
    return QStringLiteral("at most %1 characters, with no digit and none of \" . , - + | @").arg(MaxCurrencySignLength);
}

bool CurrencySignTaken(const QString &sSign)
{
    // Length counts code points, so a character outside the basic plane counts once. An empty sign
    // passes both tests.
    if (sSign.toUcs4().size() > MaxCurrencySignLength)
        return false;
    return std::none_of(sSign.cbegin(), sSign.cend(), [](QChar c) { return c.isDigit() || kNotInSign.contains(c); });
}

QString UsableCurrencySign(const QString &sStored)
{
    return CurrencySignTaken(sStored) ? sStored : QString();
}

} // namespace ovdblib
