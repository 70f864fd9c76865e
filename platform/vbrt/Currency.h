#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

namespace vbrt {

// VB's Currency: money as a whole number of ten-thousandths in 64 bits. Amounts added as
// Currency stay exact to the cent however many are summed, where doubles gather noise
// (3,000 sessions summing to "7008.00000000006").
class Currency
{
public:
    static constexpr qint64 kUnitsPerWhole = 10000;

    constexpr Currency() = default;

    // Whether CCur can take the value: finite and within +-922,337,203,685,477.5807.
    static bool fits(double value);
    // CCur: rounded half to even to four decimal places on the value's decimal digits (the
    // shortest that read back as the value, so 900000000000005 is that amount exactly, where
    // the value times 10,000 is no whole double); a value that does not fit raises 6 (Overflow).
    static Currency fromDouble(double value);
    static constexpr Currency fromUnits(qint64 units)
    {
        Currency c;
        c.m_units = units;
        return c;
    }

    constexpr qint64 units() const { return m_units; }
    // The nearest double, for a Double column or a display pattern: 70500 units give the same
    // double as the literal 7.05.
    double toDouble() const;

    // A sum or difference beyond the range raises 6 (Overflow).
    Currency &operator+=(Currency other);
    Currency &operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend constexpr auto operator<=>(Currency, Currency) = default;

private:
    qint64 m_units = 0;
};

// CStr of a Currency: plain number text with every digit the amount holds, "." before the
// decimals, no grouping and no trailing zeros ("1234.5", "-5", "922337203685477.5807"), as
// the daily log, the recovery file and the rate-plan text carry amounts.
QString CStr(Currency amount);

} // namespace vbrt
