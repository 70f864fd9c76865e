#include "platform/vbrt/Convert.h"

#include "platform/vbrt/DateProfile.h"
#include "platform/vbrt/DecimalDigits.h"
#include "platform/vbrt/VbError.h"

#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vbrt {

namespace {

// A number read from text, before it becomes a double.
struct NumberText
{
    bool negative = false;
    std::string integer; // digits before the point, grouping removed
    std::string fraction; // digits after the point
    // Already signed; readExponent stops growing it once it reaches a billion, so it stays below
    // ten billion and cannot overflow.
    long long exponent = 0;

    // A lone sign or "." has no digits, and every reader treats that as no number at all.
    bool hasDigits() const { return !integer.empty() || !fraction.empty(); }
};

// Only 0-9, so each collected digit fits in one char of the std::string parts.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Only space and tab; Val drops newlines by its own filter, but readNumeric does not skip them.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Reads "E", optional sign and digits at pos; leaves pos alone when no complete exponent is
// there, so "1e" and "1e+" are the number 1 followed by text.
void readExponent(const QString &s, qsizetype &pos, NumberText &n)
{
    if (pos >= s.size() || (s[pos] != QLatin1Char('e') && s[pos] != QLatin1Char('E')))
        return;
    // Scratch position: pos moves only once at least one exponent digit is found.
    qsizetype p = pos + 1;
    bool negative = false;
    if (p < s.size() && (s[p] == QLatin1Char('+') || s[p] == QLatin1Char('-'))) {
        negative = s[p] == QLatin1Char('-');
        ++p;
    }
    if (p >= s.size() || !isAsciiDigit(s[p]))
        return;
    // "1e+5x" stops at 'x' with exponent 5, and pos ends just past the "5".
    long long value = 0;
    for (; p < s.size() && isAsciiDigit(s[p]); ++p) {
        // Far past any double's range; the exact size no longer matters.
        if (value < 1000000000LL)
            value = value * 10 + (s[p].unicode() - '0');
    }
    n.exponent = negative ? -value : value;
    pos = p;
}

// The double for a read number: 0 for a value too small to hold, error 6 for one too large.
double toDouble(const NumberText &n)
{
    if (!n.hasDigits())
        return 0.0;
    // An empty integer part becomes "0" so that from_chars sees a valid number: integer "12",
    // fraction "5", exponent -1 gives "12.5e-1", which is 1.25.
    std::string text = n.integer.empty() ? std::string("0") : n.integer;
    if (!n.fraction.empty())
        text += '.' + n.fraction;
    text += 'e' + std::to_string(n.exponent);
    double value = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    // On out-of-range, from_chars leaves value untouched, so the decision comes from the digits
    // instead.
    if (res.ec == std::errc::result_out_of_range) {
        // Where the first significant digit stands decides between overflow and underflow.
        const auto firstInt = n.integer.find_first_not_of('0');
        long long magnitude;
        if (firstInt != std::string::npos) {
            // Integer "0012" with exponent 400: the first nonzero digit is at index 2, so
            // magnitude is 400 + 2 = 402, which overflows.
            magnitude = n.exponent + static_cast<long long>(n.integer.size() - firstInt);
        } else {
            const auto firstFrac = n.fraction.find_first_not_of('0');
            // Reached only when the integer part is all zeros; the fraction then holds a nonzero
            // digit, because an all-zero number cannot be out of range. ".0001e-400" gives -400 -
            // 3 = -403, which is returned as 0.
            magnitude = n.exponent - static_cast<long long>(firstFrac);
        }
        if (magnitude > 0)
            raise(errnum::Overflow);
        return 0.0;
    }
    // The sign is applied only here, so from_chars always reads unsigned text.
    return n.negative ? -value : value;
}

// IsNumeric's grammar: blanks, sign, digits with "," between them, one ".", an exponent, blanks.
bool readNumeric(const QString &s, NumberText &n)
{
    qsizetype pos = 0;
    const qsizetype size = s.size();
    while (pos < size && isBlank(s[pos]))
        ++pos;
    // Blanks may also follow the sign, so "- 5" is accepted.
    if (pos < size && (s[pos] == QLatin1Char('+') || s[pos] == QLatin1Char('-'))) {
        n.negative = s[pos] == QLatin1Char('-');
        ++pos;
        while (pos < size && isBlank(s[pos]))
            ++pos;
    }
    while (pos < size) {
        if (isAsciiDigit(s[pos])) {
            n.integer += static_cast<char>(s[pos].unicode());
            ++pos;
        } else if (s[pos] == QLatin1Char(',') && !n.integer.empty() && pos + 1 < size && isAsciiDigit(s[pos + 1])) {
            ++pos;
        } else {
            break;
        }
    }
    // The fraction may be empty, so "5." is numeric.
    if (pos < size && s[pos] == QLatin1Char('.')) {
        ++pos;
        while (pos < size && isAsciiDigit(s[pos]))
            n.fraction += static_cast<char>(s[pos++].unicode());
    }
    // This is checked before any exponent, so "e5" alone is refused.
    if (!n.hasDigits())
        return false;
    if (pos < size && (s[pos] == QLatin1Char('e') || s[pos] == QLatin1Char('E'))) {
        const qsizetype before = pos;
        readExponent(s, pos, n);
        // An incomplete exponent refuses the whole text here, whereas Val reads "1e" as 1.
        if (pos == before)
            return false;
    }
    while (pos < size && isBlank(s[pos]))
        ++pos;
    // Any text left after the trailing blanks makes the whole string non-numeric.
    return pos == size;
}

// Whole number nearest to value, a tie going to the even one; done by hand so it does not
// depend on the floating-point rounding mode of the moment.
double roundHalfEven(double value)
{
    // 2.5 has lower 2 and diff 0.5, and fmod(2, 2) is 0, giving 2. -2.5 has lower -3, and fmod(-3,
    // 2) is -1, giving -2. 3.5 gives 4.
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5)
        return lower + 1.0;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

template <typename T> T roundedToRange(double value)
{
    // NaN and infinities raise Overflow before they can reach floor and toWhole.
    if (!std::isfinite(value))
        raise(errnum::Overflow);
    return toWhole<T>(roundHalfEven(value));
}

// ---- dates ----

int monthFromName(const QString &piece)
{
    // A piece matches either a whole month name, or its first three letters when the piece is
    // exactly three long; a four-letter piece must be a whole name.
    if (piece.size() < 3)
        return 0;
    for (int i = 0; i < 12; ++i) {
        const QString name = QString::fromLatin1(dateprofile::monthNames[i]);
        if (piece.compare(name, Qt::CaseInsensitive) == 0
            || (piece.size() == 3 && piece.compare(name.left(3), Qt::CaseInsensitive) == 0))
            return i + 1;
    }
    return 0;
}

bool allDigits(const QString &piece)
{
    if (piece.isEmpty())
        return false;
    for (QChar c : piece) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

// Two-digit years fall in 1930-2029; three or four digits are taken as written.
int yearFrom(const QString &piece)
{
    // "05" gives 2005, "29" gives 2029 and "30" gives 1930. "099" gives 99, below 100, so -1 is
    // returned, and readDate's range check then refuses it.
    const int value = piece.toInt();
    if (piece.size() <= 2)
        return value < 30 ? 2000 + value : 1900 + value;
    return value >= 100 ? value : -1;
}

bool readDate(const QString &text, QDate &date)
{
    // Empty pieces are kept, so "1//2005" produces an empty middle piece and is refused below.
    QStringList pieces;
    QString current;
    for (QChar c : text) {
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            pieces << current;
            current.clear();
        } else {
            current += c;
        }
    }
    pieces << current;
    if (pieces.size() != 3)
        return false;
    for (const QString &p : pieces) {
        // At most nine characters, so toInt on a digit piece cannot overflow an int.
        if (p.isEmpty() || p.size() > 9)
            return false;
    }
    const QString &a = pieces[0];
    const QString &b = pieces[1];
    const QString &c = pieces[2];
    // The last piece is always numeric, with one to four digits.
    if (!allDigits(c) || c.size() > 4)
        return false;
    int day = 0;
    int month = 0;
    int year = 0;
    if (allDigits(a) && allDigits(b)) {
        if (b.size() > 2 || a.size() > 4)
            return false;
        // "2005-10-26" gives year 2005. "99-1-2" has a first piece above 31, so it reads as 1999,
        // month 1, day 2; the day piece must then have at most two digits.
        if (a.size() >= 3 || a.toInt() > 31) {
            // Year first, as in ISO "2005-10-26".
            if (c.size() > 2)
                return false;
            year = yearFrom(a);
            month = b.toInt();
            day = c.toInt();
        } else {
            // Day-month-year by default. "10/26/2005" has month 26, so day and month swap to give
            // 26 October. "13/14/2005" does not swap, and QDate then rejects it.
            day = a.toInt();
            month = b.toInt();
            year = yearFrom(c);
            if (month > 12 && day <= 12)
                std::swap(day, month);
        }
    } else if (allDigits(a) && a.size() <= 2 && (month = monthFromName(b)) != 0) {
        day = a.toInt();
        year = yearFrom(c);
    } else if (allDigits(b) && b.size() <= 2 && (month = monthFromName(a)) != 0) {
        day = b.toInt();
        year = yearFrom(c);
    } else {
        return false;
    }
    if (year < 100 || year > 9999)
        return false;
    date = QDate(year, month, day);
    // QDate rejects impossible combinations such as 30 February or month 13.
    return date.isValid();
}

bool readTime(const QString &text, QTime &time)
{
    // Two or three pieces of one or two digits each: "7:5" is 07:05:00, with seconds defaulting to
    // 0.
    const QStringList pieces = text.split(QLatin1Char(':'));
    if (pieces.size() < 2 || pieces.size() > 3)
        return false;
    int values[3] = { 0, 0, 0 };
    for (int i = 0; i < pieces.size(); ++i) {
        if (!allDigits(pieces[i]) || pieces[i].size() > 2)
            return false;
        values[i] = pieces[i].toInt();
    }
    if (values[0] > 23 || values[1] > 59 || values[2] > 59)
        return false;
    time = QTime(values[0], values[1], values[2]);
    return true;
}

bool readDateTime(const QString &text, QDateTime &value)
{
    // simplified() collapses runs of whitespace, so the date and time pieces may be separated by
    // any blanks.
    const QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QDate date;
    QTime time;
    if (parts.size() == 1) {
        if (parts[0].contains(QLatin1Char(':'))) {
            if (!readTime(parts[0], time))
                return false;
            // A time alone gets a null date; withDateAndTime keeps such values time-only.
            value = QDateTime(QDate(), time);
            return true;
        }
        if (!readDate(parts[0], date))
            return false;
        value = QDateTime(date, QTime(0, 0));
        return true;
    }
    // Only date-then-time is accepted, so "10:00 2005-10-26" is refused.
    if (parts.size() == 2 && readDate(parts[0], date) && readTime(parts[1], time)) {
        value = QDateTime(date, time);
        return true;
    }
    return false;
}

// Rounds toward negative infinity: floorDiv(-1, 3600) is -1, where plain division gives 0. Hour
// boundaries before day zero therefore count like those after it.
qint64 floorDiv(qint64 a, qint64 b)
{
    qint64 q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// Seconds since day 0, wall-clock time: what the run time's date serial counted.
qint64 serialSeconds(const QDateTime &value)
{
    const qint64 days = dateprofile::dateOf(value).toJulianDay() - dateprofile::dayZero().toJulianDay();
    // The integer division drops milliseconds, so sub-second differences never show in DateDiff.
    return days * 86400 + dateprofile::timeOf(value).msecsSinceStartOfDay() / 1000;
}

// The Sunday on or before a day (weeks start on Sunday, as the run time's default did).
qint64 weekStart(const QDate &date)
{
    // dayOfWeek runs from Monday 1 to Sunday 7. Taking it modulo 7 makes Sunday 0, so Sunday maps
    // to itself and Saturday goes back six days; the result is a Julian day number.
    return date.toJulianDay() - date.dayOfWeek() % 7;
}

QDateTime withDateAndTime(const QDateTime &like, const QDate &date, const QTime &time)
{
    // A value that had only a time keeps having only a time while it stays on day 0.
    if (!like.date().isValid() && date == dateprofile::dayZero())
        return QDateTime(QDate(), time);
    if (like.timeSpec() == Qt::OffsetFromUTC)
        return QDateTime(date, time, Qt::OffsetFromUTC, like.offsetFromUtc());
    // Any spec other than UTC or an offset, a named time zone included, comes back as local time.
    return QDateTime(date, time, like.timeSpec() == Qt::UTC ? Qt::UTC : Qt::LocalTime);
}

} // namespace

double Val(const QString &text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n'))
            s += c;
    }
    NumberText n;
    qsizetype pos = 0;
    if (pos < s.size() && (s[pos] == QLatin1Char('+') || s[pos] == QLatin1Char('-'))) {
        n.negative = s[pos] == QLatin1Char('-');
        ++pos;
    }
    while (pos < s.size() && isAsciiDigit(s[pos]))
        n.integer += static_cast<char>(s[pos++].unicode());
    if (pos < s.size() && s[pos] == QLatin1Char('.')) {
        ++pos;
        while (pos < s.size() && isAsciiDigit(s[pos]))
            n.fraction += static_cast<char>(s[pos++].unicode());
    }
    if (!n.hasDigits())
        return 0.0;
    readExponent(s, pos, n);
    return toDouble(n);
}

bool IsNumeric(const QString &text)
{
    NumberText n;
    return readNumeric(text, n);
}

double CDbl(const QString &text)
{
    NumberText n;
    if (!readNumeric(text, n))
        raise(errnum::TypeMismatch);
    return toDouble(n);
}

// The words are compared after trimming. Any other text goes untrimmed to CDbl, where a nonzero
// number is true and non-numeric text raises.
bool CBool(const QString &text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return CDbl(text) != 0.0;
}

QString CStr(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Ties round to even: CInt(2.5) is 2 and CInt(3.5) is 4.
int16_t CInt(double value)
{
    return roundedToRange<int16_t>(value);
}

int16_t CInt(const QString &text)
{
    return CInt(CDbl(text));
}

int32_t CLng(double value)
{
    return roundedToRange<int32_t>(value);
}

int32_t CLng(const QString &text)
{
    return CLng(CDbl(text));
}

int16_t toInt16(qint64 value)
{
    // The exact 64-bit value is checked, so 32768 raises Overflow rather than wrapping.
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        raise(errnum::Overflow);
    return static_cast<int16_t>(value);
}

int32_t toInt32(qint64 value)
{
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        raise(errnum::Overflow);
    return static_cast<int32_t>(value);
}

QString CStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
    const DecimalDigits d = DecimalDigits::fromDouble(value);
    if (d.isZero())
        return QStringLiteral("0");
    const std::string &digits = d.digits();
    const int e = d.exponent();
    std::string out = d.negative() ? "-" : "";
    if (e >= -4 && e <= 14) {
        // Digits shown after the point: three significant digits with exponent 0 give 3 - 1 - 0 =
        // 2 decimals.
        const int decimals = std::max(0, static_cast<int>(digits.size()) - 1 - e);
        out += d.integerDigits();
        if (decimals > 0)
            out += '.' + d.fractionDigits(decimals);
    } else {
        // Scientific form: a single digit "1" with exponent 15 gives "1E+15", and with exponent -5
        // gives "1E-05", the exponent padded to two digits.
        out += digits[0];
        if (digits.size() > 1)
            out += '.' + digits.substr(1);
        out += e < 0 ? "E-" : "E+";
        const int a = std::abs(e);
        if (a < 10)
            out += '0';
        out += std::to_string(a);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

double Round(double value, int digits)
{
    if (digits < 0)
        raise(errnum::InvalidProcedureCall);
    if (!std::isfinite(value))
        return value;
    const DecimalDigits d = DecimalDigits::fromDouble(value);
    // Past the fifteenth significant digit there is nothing left to round: the value stays
    // as it is rather than being re-read from its short form.
    if (static_cast<long long>(d.exponent()) + digits + 1 >= 15)
        return value;
    return d.rounded(digits, DecimalDigits::Tie::ToEven).toDouble();
}

const QString &field(const QStringList &parts, int index)
{
    // The index is 0-based, and one out of range raises SubscriptOutOfRange.
    if (index < 0 || index >= parts.size())
        raise(errnum::SubscriptOutOfRange);
    return parts[index];
}

bool IsDate(const QString &text)
{
    QDateTime value;
    return readDateTime(text, value);
}

QDateTime CDate(const QString &text)
{
    QDateTime value;
    if (!readDateTime(text, value))
        raise(errnum::TypeMismatch);
    return value;
}

// The unit is matched case-blind. Calendar units count boundaries crossed, so "yyyy" from 31
// December to 1 January is 1. "w" truncates whole days, so 13 days is 1 and -13 is -1, while "ww"
// counts week starts crossed. Time units compare floored serial seconds, so 10:59:59 to 11:00:00
// counts as one hour. An unknown unit raises InvalidProcedureCall.
qint64 DateDiff(const QString &interval, const QDateTime &from, const QDateTime &to)
{
    const QString unit = interval.toLower();
    const QDate d1 = dateprofile::dateOf(from);
    const QDate d2 = dateprofile::dateOf(to);
    const qint64 s1 = serialSeconds(from);
    const qint64 s2 = serialSeconds(to);
    if (unit == QLatin1String("yyyy"))
        return d2.year() - d1.year();
    if (unit == QLatin1String("q"))
        return (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
    if (unit == QLatin1String("m"))
        return (d2.year() * 12LL + d2.month()) - (d1.year() * 12LL + d1.month());
    if (unit == QLatin1String("d") || unit == QLatin1String("y"))
        return d2.toJulianDay() - d1.toJulianDay();
    if (unit == QLatin1String("w"))
        return (d2.toJulianDay() - d1.toJulianDay()) / 7;
    if (unit == QLatin1String("ww"))
        return (weekStart(d2) - weekStart(d1)) / 7;
    if (unit == QLatin1String("h"))
        return floorDiv(s2, 3600) - floorDiv(s1, 3600);
    if (unit == QLatin1String("n"))
        return floorDiv(s2, 60) - floorDiv(s1, 60);
    if (unit == QLatin1String("s"))
        return s2 - s1;
    raise(errnum::InvalidProcedureCall);
}

QDateTime DateAdd(const QString &interval, qint64 number, const QDateTime &date)
{
    const QString unit = interval.toLower();
    const QDate d = dateprofile::dateOf(date);
    const QTime t = dateprofile::timeOf(date);
    // Anything beyond this many years cannot land inside 100-9999.
    constexpr qint64 maxYears = 10000;
    // The bound is ten thousand years in the given unit, which keeps the multiplications and int
    // casts below from overflowing: for example 53 × 10000 weeks, or 366 × 86400 × 10000 seconds.
    auto checked = [](qint64 n, qint64 perYear) {
        if (n > maxYears * perYear || n < -maxYears * perYear)
            raise(errnum::InvalidProcedureCall);
        return n;
    };
    QDate newDate;
    QTime newTime = t;
    if (unit == QLatin1String("yyyy")) {
        newDate = d.addYears(static_cast<int>(checked(number, 1)));
    } else if (unit == QLatin1String("q")) {
        newDate = d.addMonths(static_cast<int>(checked(number, 4) * 3));
    } else if (unit == QLatin1String("m")) {
        newDate = d.addMonths(static_cast<int>(checked(number, 12)));
    } else if (unit == QLatin1String("d") || unit == QLatin1String("y") || unit == QLatin1String("w")) {
        // "y" and "w" both add whole days here, just like "d".
        newDate = d.addDays(checked(number, 366));
    } else if (unit == QLatin1String("ww")) {
        newDate = d.addDays(checked(number, 53) * 7);
    } else if (unit == QLatin1String("h") || unit == QLatin1String("n") || unit == QLatin1String("s")) {
        const qint64 per = unit == QLatin1String("h") ? 3600 : unit == QLatin1String("n") ? 60 : 1;
        // Adding 90 "n" at 23:00 moves the total on by 5400 seconds. days then floors into the
        // next day, and the time becomes 00:30.
        const qint64 seconds = serialSeconds(date) + checked(number, 366LL * 86400 / per) * per;
        const qint64 days = floorDiv(seconds, 86400);
        newDate = dateprofile::dayZero().addDays(days);
        // The remainder lies in 0 to 86399, so the int cast holds. The original milliseconds are
        // put back, since serialSeconds dropped them.
        newTime = QTime(0, 0).addSecs(static_cast<int>(seconds - days * 86400)).addMSecs(t.msec());
    } else {
        raise(errnum::InvalidProcedureCall);
    }
    if (!newDate.isValid() || newDate.year() < 100 || newDate.year() > 9999)
        raise(errnum::InvalidProcedureCall);
    // The result keeps the original value's time spec, or stays time-only when it was a time on
    // day zero.
    return withDateAndTime(date, newDate, newTime);
}

} // namespace vbrt
