/*
 * Reads typed money text into whole ten-thousandths of a Currency without going through a double,
 * and builds the message shown when a text is refused. read trims the text, takes a sign only for
 * SignedAmount, splits at the first ".", checks the whole part with wholeDigits and the fraction
 * for plain digits, then builds a 128-bit count scaled by ten thousand. Digits after the fourth
 * decimal place round half to even before the sign is applied, and the result is checked against
 * the qint64 range. refusal works only from the outcome, typed text and form that read stored.
 */
#include "platform/vbrt/TypedMoney.h"

#include <QList>

#include <limits>

namespace vbrt {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// The whole part as written: digits, or groups of three after a first group of one to three,
// joined by ","; the digits alone come back, or nothing when the grouping is not the hall's.
bool wholeDigits(QStringView written, bool groupingAllowed, QString &digits)
{
    digits.clear();
    // With no comma every character must be a digit. An empty whole part passes with no digits, so
    // ".5" reaches read with an empty whole.
    if (!written.contains(QLatin1Char(','))) {
        for (const QChar c : written) {
            if (!isDigit(c))
                return false;
        }
        digits = written.toString();
        return true;
    }
    if (!groupingAllowed)
        return false;
    const auto groups = written.split(QLatin1Char(','));
    for (qsizetype g = 0; g < groups.size(); ++g) {
        const QStringView group = groups.at(g);
        // "1,234,567" passes. "1234,567" and "1,23" fail, and ",5" or "1," fail on their empty
        // group.
        const bool sizeFits = g == 0 ? group.size() >= 1 && group.size() <= 3 : group.size() == 3;
        if (!sizeFits)
            return false;
        for (const QChar c : group) {
            if (!isDigit(c))
                return false;
        }
        digits += group;
    }
    return true;
}

} // namespace

TypedMoney TypedMoney::read(const QString &typed, MoneyForm form)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return TypedMoney(Outcome::Empty, typed, form);
    const TypedMoney refused(Outcome::NotAnAmount, typed, form);

    QStringView rest(text);
    bool negative = false;
    // front() is safe here because the trimmed text is not empty. A bare "-" leaves rest empty,
    // and the check below refuses it.
    if (form == MoneyForm::SignedAmount && (rest.front() == QLatin1Char('-') || rest.front() == QLatin1Char('+'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }

    const qsizetype point = rest.indexOf(QLatin1Char('.'));
    // Digits refuses any point, even "5." with nothing after it.
    if (point >= 0 && form == MoneyForm::Digits)
        return refused;
    const QStringView wholeWritten = point >= 0 ? rest.left(point) : rest;
    const QStringView fraction = point >= 0 ? rest.mid(point + 1) : QStringView();

    QString whole;
    // Digits also refuses commas, since grouping is not allowed for it.
    if (!wholeDigits(wholeWritten, form != MoneyForm::Digits, whole))
        return refused;
    for (const QChar c : fraction) {
        if (!isDigit(c))
            return refused;
    }
    // Refuses "." alone, or a sign with nothing after it.
    if (whole.isEmpty() && fraction.isEmpty())
        return refused;

    // Leading zeros carry nothing; beyond 19 digits no whole amount can fit, and 128 bits
    // hold what is left without overflow.
    qsizetype firstSignificant = 0;
    while (firstSignificant < whole.size() && whole.at(firstSignificant) == QLatin1Char('0'))
        ++firstSignificant;
    const QStringView significant = QStringView(whole).mid(firstSignificant);
    const TypedMoney beyond(Outcome::BeyondRange, typed, form);
    // At most 19 significant digits times 10^4 stays far below the 128-bit limit, so the loops
    // below cannot overflow.
    if (significant.size() > 19)
        return beyond;

    __int128 units = 0;
    for (const QChar c : significant)
        units = units * 10 + (c.unicode() - '0');
    // Exactly four places are always appended, padding with zeros: "2.5" gives 2, then 5,0,0,0, so
    // units is 25000.
    for (int place = 0; place < 4; ++place)
        units = units * 10 + (place < fraction.size() ? fraction.at(place).unicode() - '0' : 0);

    // Half to even on the digits after the fourth place.
    if (fraction.size() > 4) {
        const int next = fraction.at(4).unicode() - '0';
        bool laterDigits = false;
        for (const QChar c : fraction.mid(5))
            laterDigits = laterDigits || c != QLatin1Char('0');
        // "0.00005" stays 0 (even), "0.00015" gives 2 (odd 1 rounds up), and "0.000051" gives 1
        // because a later digit is non-zero.
        if (next > 5 || (next == 5 && (laterDigits || units % 2 != 0)))
            ++units;
    }

    // Rounding was done on the magnitude, so "-0.00015" becomes -2, mirroring the positive case.
    if (negative)
        units = -units;
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        return beyond;

    TypedMoney result(Outcome::Taken, typed, form);
    result.m_amount = Currency::fromUnits(static_cast<qint64>(units));
    return result;
}

QString TypedMoney::refusal(const QString &field) const
{
    // Quotes m_typed, the text as typed with its blanks, not the trimmed one.
    const QString quoted = field + QStringLiteral(": \"") + m_typed + QLatin1Char('"');
    switch (m_outcome) {
    case Outcome::Taken:
        return QString();
    case Outcome::Empty:
        return field + QStringLiteral(": an amount is needed.");
    case Outcome::BeyondRange:
        return quoted + QStringLiteral(" is beyond the largest amount, 922,337,203,685,477.5807 either way.");
    case Outcome::NotAnAmount:
        break;
    }
    // Only NotAnAmount reaches here; its hint depends on which form was asked for.
    switch (m_form) {
    case MoneyForm::Digits:
        return quoted + QStringLiteral(" is not a whole number. Type digits only.");
    case MoneyForm::SignedAmount:
        return quoted
            + QStringLiteral(" is not an amount. Type digits with \".\" before the decimals, as in 1,234.50, .5 or "
                             "-2.50.");
    case MoneyForm::Amount:
        break;
    }
    return quoted
        + QStringLiteral(" is not an amount. Type digits with \".\" before the decimals, as in 1,234.50 or .5, "
                         "without a sign.");
}

} // namespace vbrt
