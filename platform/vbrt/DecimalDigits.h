#pragma once

#include <string>

// A double as the run time saw it: its decimal digits, at most 15 significant ones. Rounding,
// number text and Format all work on these digits, so 1.125 is exactly 1.125 here and rounds
// as a person expects, not as its binary neighbour would.
namespace vbrt {

class Currency;

class DecimalDigits
{
public:
    enum class Tie { ToEven, AwayFromZero };

    // The value with 15 significant digits (correctly rounded), trailing zeros removed.
    static DecimalDigits fromDouble(double value);
    // Every digit the amount holds, however many (a currency amount has up to nineteen).
    static DecimalDigits fromCurrency(Currency amount);

    bool isZero() const { return m_digits == "0"; }
    bool negative() const { return m_negative; }
    // Significant digits, no trailing zeros; "0" for zero.
    const std::string &digits() const { return m_digits; }
    // Power of ten of the first digit: value = d1.d2d3... x 10^exponent.
    int exponent() const { return m_exponent; }

    // Rounded to `decimals` places after the point (decimals >= 0); a tie goes as `tie` says.
    DecimalDigits rounded(int decimals, Tie tie) const;

    double toDouble() const;

    // The digits before the point (at least "0") and exactly `decimals` digits after it.
    std::string integerDigits() const;
    std::string fractionDigits(int decimals) const;

private:
    void normalise();

    bool m_negative = false;
    std::string m_digits = "0";
    int m_exponent = 0;
};

} // namespace vbrt
