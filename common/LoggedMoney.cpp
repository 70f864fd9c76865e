#include "common/LoggedMoney.h"

#include "platform/vbrt/TypedMoney.h"
#include "platform/vbrt/VbError.h"

#include <QRegularExpression>

#include <string>

namespace common {

namespace {

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Beyond this many places either way no amount of the currency is left to tell apart: a
// shift further up overflows, one further down rounds to nothing.
constexpr long long kFarPlaces = 40;

} // namespace

vbrt::Currency ValMoney(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    }
    qsizetype pos = 0;
    bool negative = false;
    if (pos < s.size() && (s.at(pos) == QLatin1Char('+') || s.at(pos) == QLatin1Char('-'))) {
        negative = s.at(pos) == QLatin1Char('-');
        ++pos;
    }
    std::string digits;
    long long point = 0;
    while (pos < s.size() && isDigit(s.at(pos))) {
        digits += static_cast<char>(s.at(pos++).unicode());
        ++point;
    }
    if (pos < s.size() && s.at(pos) == QLatin1Char('.')) {
        ++pos;
        while (pos < s.size() && isDigit(s.at(pos)))
            digits += static_cast<char>(s.at(pos++).unicode());
    }
    if (digits.empty())
        return {};

    // An exponent counts only when complete: "1e" and "1e+" are 1 followed by text.
    if (pos < s.size() && (s.at(pos) == QLatin1Char('e') || s.at(pos) == QLatin1Char('E'))) {
        qsizetype p = pos + 1;
        bool down = false;
        if (p < s.size() && (s.at(p) == QLatin1Char('+') || s.at(p) == QLatin1Char('-'))) {
            down = s.at(p) == QLatin1Char('-');
            ++p;
        }
        if (p < s.size() && isDigit(s.at(p))) {
            long long exponent = 0;
            for (; p < s.size() && isDigit(s.at(p)); ++p) {
                if (exponent < 1000000000LL)
                    exponent = exponent * 10 + (s.at(p).unicode() - '0');
            }
            point += down ? -exponent : exponent;
        }
    }

    // The digits with the point where the exponent puts it; leading zeros carry nothing.
    const std::size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos)
        return {};
    point -= static_cast<long long>(first);
    digits.erase(0, first);
    if (point > kFarPlaces)
        vbrt::raise(vbrt::errnum::Overflow);
    if (point < -kFarPlaces)
        return {};
    std::string whole;
    std::string fraction;
    if (point <= 0) {
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }

    // The suite's one reader of money turns the digits into the currency, rounding included.
    QString plain = QString::fromLatin1(negative ? "-" : "") + QString::fromLatin1(whole);
    if (!fraction.empty())
        plain += QLatin1Char('.') + QString::fromLatin1(fraction);
    const vbrt::TypedMoney money = vbrt::TypedMoney::read(plain, vbrt::MoneyForm::SignedAmount);
    if (!money.taken())
        vbrt::raise(vbrt::errnum::Overflow);
    return money.amount();
}

vbrt::Currency CleanUpMoney(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isDigit(text.at(i)))
            continue;
        // Only a minus sign right before the digits is the amount's own; one further off, as in
        // "- 5", is skipped with the currency sign.
        const bool negative = i > 0 && text.at(i - 1) == QLatin1Char('-');
        return ValMoney(text.mid(negative ? i - 1 : i));
    }
    return {};
}

bool IsEndTotalLine(const QString &record)
{
    return record.left(9).compare(QLatin1String("End Total"), Qt::CaseInsensitive) == 0;
}

bool IsEndTotalOfMoney(const QString &record)
{
    if (!IsEndTotalLine(record))
        return false;
    QString amount = record.mid(9);
    if (amount.startsWith(QLatin1Char(' ')))
        amount.remove(0, 1);
    static const QRegularExpression written(QStringLiteral("^-?[0-9]+(\\.[0-9]{1,2}0*)?$"));
    if (amount.isEmpty())
        return true;
    if (!written.match(amount).hasMatch())
        return false;
    try {
        ValMoney(amount);
    } catch (const vbrt::VbError &) {
        return false;
    }
    return true;
}

bool IsSessionLine(const QString &record)
{
    return record.startsWith(QLatin1String("PC"));
}

} // namespace common
