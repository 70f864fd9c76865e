#include "ovcalc/SafeToDouble.h"

#include <QRegularExpression>

#include <cmath>

namespace ovcalc {

double SafeToDouble(const QString &text)
{
    // Sign, digits (grouped by "," only between digits) with an optional fraction, or a bare
    // fraction; then an optional exponent.
    static const QRegularExpression number(
        QStringLiteral(R"(^[+-]?(?:\d+(?:,\d+)*(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$)"));

    QString trimmed = text;
    while (trimmed.startsWith(QLatin1Char(' ')))
        trimmed.remove(0, 1);
    while (trimmed.endsWith(QLatin1Char(' ')))
        trimmed.chop(1);
    if (trimmed.isEmpty() || !number.match(trimmed).hasMatch())
        return 0.0;

    trimmed.remove(QLatin1Char(','));
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

} // namespace ovcalc
