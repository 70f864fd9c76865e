#include "platform/vbrt/DecimalDigits.h"

#include "platform/vbrt/Currency.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace vbrt {

DecimalDigits DecimalDigits::fromDouble(double value)
{
    DecimalDigits d;
    if (!std::isfinite(value) || value == 0.0)
        return d;
    // to_chars is exact and ignores the C locale, unlike printf.
    char buf[64];
    // Scientific form with precision 14 gives one digit before the point and fourteen after, 15
    // significant in all: 1.125 becomes "1.12500000000000e+00".
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    const std::string text(buf, res.ptr);
    std::size_t i = 0;
    if (text[i] == '-') {
        d.m_negative = true;
        ++i;
    }
    std::string digits;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] != '.')
            digits += text[i];
    }
    d.m_digits = digits;
    // The loop stops with i on the 'e', so the signed exponent starts one character later: "e-05"
    // gives -5.
    d.m_exponent = std::atoi(text.c_str() + i + 1);
    d.normalise();
    return d;
}

DecimalDigits DecimalDigits::fromCurrency(Currency amount)
{
    DecimalDigits d;
    const qint64 units = amount.units();
    if (units == 0)
        return d;
    // The magnitude as unsigned, so the most negative amount has one too.
    const quint64 magnitude = units < 0 ? 0 - static_cast<quint64>(units) : static_cast<quint64>(units);
    d.m_negative = units < 0;
    d.m_digits = std::to_string(magnitude);
    // Four of the digits are ten-thousandths.
    d.m_exponent = static_cast<int>(d.m_digits.size()) - 5;
    // 70500 units (7.05) give "70500" and exponent 5 - 5 = 0, which normalise trims to "705"; a
    // single unit gives "1" at exponent -4.
    d.normalise();
    return d;
}

void DecimalDigits::normalise()
{
    const auto last = m_digits.find_last_not_of('0');
    // A string of nothing but zeros becomes zero with its sign cleared, so isZero and negative
    // never disagree.
    if (last == std::string::npos) {
        // Not `= "0"`: GCC 12 at -O3 reads a copy of impossible length into that and warns.
        m_digits.assign(1, '0');
        m_exponent = 0;
        m_negative = false;
        return;
    }
    m_digits.erase(last + 1);
}

DecimalDigits DecimalDigits::rounded(int decimals, Tie tie) const
{
    if (isZero())
        return *this;
    // Digits kept: those whose power of ten is at least 10^-decimals.
    const long long keep = static_cast<long long>(m_exponent) + decimals + 1;
    if (keep >= static_cast<long long>(m_digits.size()))
        return *this;
    DecimalDigits r;
    // A negative keep means the value is below a tenth of the last place: 0.0004 ("4", exponent
    // -4) at 2 decimals gives keep -1, and the result is zero.
    if (keep < 0)
        return r;
    r.m_negative = m_negative;
    const auto k = static_cast<std::size_t>(keep);
    std::string kept = m_digits.substr(0, k);
    // With keep 0 nothing is kept, and the first digit is the one just below the last place. So
    // 0.006 at 2 decimals rounds up to "1" at exponent -2 (0.01). Under ToEven, 0.005 rounds to
    // zero, because an empty kept string counts as even.
    const char first = m_digits[k];
    // Trailing zeros are already gone, so anything after the first dropped digit is non-zero.
    const bool moreAfter = m_digits.size() > k + 1;
    bool up = false;
    if (first > '5' || (first == '5' && moreAfter)) {
        up = true;
    } else if (first == '5') {
        if (tie == Tie::AwayFromZero)
            up = true;
        else
            up = !kept.empty() && ((kept.back() - '0') % 2 == 1);
    }
    int exponent = m_exponent;
    if (up) {
        // Trailing 9s become 0 and the carry moves left. If every digit was 9, a leading 1 is
        // added and the exponent grows: 9.995 at 2 decimals, away from zero, becomes "1000" at
        // exponent 1, normalised to 10.
        int pos = static_cast<int>(kept.size()) - 1;
        while (pos >= 0 && kept[pos] == '9') {
            kept[pos] = '0';
            --pos;
        }
        if (pos >= 0) {
            ++kept[pos];
        } else {
            kept.insert(kept.begin(), '1');
            ++exponent;
        }
    }
    if (kept.empty())
        return DecimalDigits {};
    r.m_digits = kept;
    r.m_exponent = exponent;
    r.normalise();
    return r;
}

double DecimalDigits::toDouble() const
{
    if (isZero())
        return 0.0;
    // Rebuilt as scientific text for from_chars ("705" at exponent 0 becomes "7.05e0"); the sign
    // is applied afterwards.
    std::string text = m_digits.substr(0, 1);
    if (m_digits.size() > 1)
        text += '.' + m_digits.substr(1);
    text += 'e' + std::to_string(m_exponent);
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return m_negative ? -value : value;
}

std::string DecimalDigits::integerDigits() const
{
    if (isZero() || m_exponent < 0)
        return "0";
    std::string out;
    // Walks the powers from the exponent down to 0, filling with zeros past the stored digits:
    // "12" at exponent 3 gives "1200".
    for (int p = m_exponent; p >= 0; --p) {
        const int idx = m_exponent - p;
        out += idx < static_cast<int>(m_digits.size()) ? m_digits[idx] : '0';
    }
    return out;
}

std::string DecimalDigits::fractionDigits(int decimals) const
{
    std::string out;
    for (int p = -1; p >= -decimals; --p) {
        // The digit for place 10^p is at index exponent - p, and indexes before the first digit
        // give leading zeros: "5" at exponent -2 with 2 decimals gives "05".
        const long long idx = static_cast<long long>(m_exponent) - p;
        out += (!isZero() && idx >= 0 && idx < static_cast<long long>(m_digits.size())) ? m_digits[idx] : '0';
    }
    return out;
}

} // namespace vbrt
