#include "platform/vbrt/Currency.h"

#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <cmath>

namespace vbrt {

namespace {

// The value in ten-thousandths, still a double: rounding on the decimal digits first makes
// 7.05 exactly 70500, where 7.05 * 10000 alone would be 70499.99999999999.
double scaled(double value)
{
    return std::nearbyint(Round(value, 4) * static_cast<double>(Currency::kUnitsPerWhole));
}

} // namespace

bool Currency::fits(double value)
{
    return std::isfinite(value) && fitsWhole<qint64>(scaled(value));
}

Currency Currency::fromDouble(double value)
{
    if (!fits(value))
        raise(errnum::Overflow);
    return fromUnits(static_cast<qint64>(scaled(value)));
}

double Currency::toDouble() const
{
    return static_cast<double>(m_units) / static_cast<double>(kUnitsPerWhole);
}

Currency &Currency::operator+=(Currency other)
{
    qint64 result = 0;
    if (__builtin_add_overflow(m_units, other.m_units, &result))
        raise(errnum::Overflow);
    m_units = result;
    return *this;
}

Currency &Currency::operator-=(Currency other)
{
    qint64 result = 0;
    if (__builtin_sub_overflow(m_units, other.m_units, &result))
        raise(errnum::Overflow);
    m_units = result;
    return *this;
}

} // namespace vbrt
