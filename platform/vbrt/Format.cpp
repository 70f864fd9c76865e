/*
 * Turns numbers and dates into text under format patterns. For a number, readNumberPattern splits
 * the pattern into literal prefix, placeholders, grouping and suffix. formatDigits then rounds the
 * exact decimal digits to the fraction placeholders and joins sign, prefix, digits and suffix. For
 * a date, readDatePattern turns the pattern into literal, field and AM/PM tokens, which Format
 * writes from the wall-clock date and time with English names. An empty pattern falls back to CStr
 * or GeneralDate.
 */
#include "platform/vbrt/Format.h"

#include "platform/vbrt/Convert.h"
#include "platform/vbrt/DateProfile.h"
#include "platform/vbrt/DecimalDigits.h"
#include "platform/vbrt/FormatCurrency.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vbrt {

namespace {

// ---- numbers ----

struct NumberPattern
{
    QString prefix;
    // Every literal after the first placeholder or point lands here, wherever it stood: "0-0" of 5
    // gives "05-".
    QString suffix;
    int integerZeros = 0; // "0" placeholders before the point: the fewest integer digits shown
    bool grouping = false; // "," among the integer placeholders
    // Only the first "." is the point; a later one is literal suffix text.
    bool point = false;
    QString fraction; // the "0" and "#" placeholders after the point
};

bool isPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#');
}

NumberPattern readNumberPattern(const QString &pattern)
{
    NumberPattern p;
    bool started = false;
    bool placeholderSeen = false;
    bool pendingComma = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        QString literal;
        if (c == QLatin1Char('"')) {
            // A quoted run is literal, and with no closing quote it runs to the end; i lands on
            // the closing quote and the loop step passes it.
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal = pattern.mid(i + 1, stop - i - 1);
            i = stop;
        } else if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size())
                literal = pattern[++i];
        } else if (isPlaceholder(c)) {
            started = true;
            if (p.point) {
                p.fraction += c;
            } else {
                // Grouping is set only by a comma between two integer placeholders, as in "#,##0".
                // A comma with no placeholder after it is dropped, and one before any placeholder
                // is literal prefix text.
                if (pendingComma && placeholderSeen)
                    p.grouping = true;
                pendingComma = false;
                placeholderSeen = true;
                if (c == QLatin1Char('0'))
                    ++p.integerZeros;
            }
            continue;
        } else if (c == QLatin1Char('.') && !p.point) {
            started = true;
            p.point = true;
            continue;
        } else if (c == QLatin1Char(',') && started && !p.point) {
            pendingComma = true;
            continue;
        } else {
            literal = c;
        }
        (started ? p.suffix : p.prefix) += literal;
    }
    return p;
}

// Puts a comma before every third digit from the right: "1234567" becomes "1,234,567", and an
// empty string stays empty.
QString grouped(const std::string &digits)
{
    QString out;
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(',');
        out += QLatin1Char(digits[i]);
    }
    return out;
}

// ---- dates ----

enum class Part { Literal, Day, Month, Year, DayOfYear, Hour, Minute, Second, AmPm };

struct DateToken
{
    Part part = Part::Literal;
    int width = 0; // run length: "dd" is 2, "mmm" is 3
    QString text; // literal text, or the AM/PM pattern as written
};

qsizetype runLength(const QString &pattern, qsizetype from)
{
    const QChar c = pattern[from].toLower();
    qsizetype i = from;
    while (i < pattern.size() && pattern[i].toLower() == c)
        ++i;
    return i - from;
}

QList<DateToken> readDatePattern(const QString &pattern)
{
    QList<DateToken> tokens;
    // Adjacent literal pieces merge into one token.
    auto literal = [&tokens](const QString &text) {
        if (!tokens.isEmpty() && tokens.last().part == Part::Literal)
            tokens.last().text += text;
        else
            tokens.append({ Part::Literal, 0, text });
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"')) {
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal(pattern.mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            if (i + 1 < pattern.size())
                literal(pattern[i + 1]);
            i += 2;
            continue;
        }
        if (lower == QLatin1Char('a')) {
            bool marker = false;
            // An "a" starts a marker only as "am/pm" or "a/p", in any case, with the longer form
            // tried first; otherwise it is a plain letter.
            for (const char *m : { "am/pm", "a/p" }) {
                const QString text = pattern.mid(i, static_cast<qsizetype>(std::strlen(m)));
                if (text.compare(QLatin1String(m), Qt::CaseInsensitive) == 0) {
                    tokens.append({ Part::AmPm, 0, text });
                    i += text.size();
                    marker = true;
                    break;
                }
            }
            if (!marker) {
                literal(c);
                ++i;
            }
            continue;
        }
        qsizetype run = 0;
        int maxWidth = 0;
        Part part = Part::Literal;
        if (lower == QLatin1Char('d')) {
            part = Part::Day;
            maxWidth = 4;
        } else if (lower == QLatin1Char('m')) {
            part = Part::Month;
            maxWidth = 4;
        } else if (lower == QLatin1Char('h')) {
            part = Part::Hour;
            maxWidth = 2;
        } else if (lower == QLatin1Char('n')) {
            part = Part::Minute;
            maxWidth = 2;
        } else if (lower == QLatin1Char('s')) {
            part = Part::Second;
            maxWidth = 2;
        } else if (lower == QLatin1Char('y')) {
            part = Part::Year;
        }
        if (part == Part::Literal) {
            literal(c);
            ++i;
            continue;
        }
        run = runLength(pattern, i);
        i += run;
        // Long runs split into several tokens. d and m take up to four letters per token, and h, n
        // and s take two, so "ddddd" is the full day name followed by a day number. A y run takes
        // four, else two, and a lone y is the day of the year, so "yyy" gives a two-digit year and
        // then the day of year.
        while (run > 0) {
            if (part == Part::Year) {
                const int width = run >= 4 ? 4 : run >= 2 ? 2 : 1;
                tokens.append({ width == 1 ? Part::DayOfYear : Part::Year, width, {} });
                run -= width;
            } else {
                const int width = static_cast<int>(std::min<qsizetype>(run, maxWidth));
                tokens.append({ part, width, {} });
                run -= width;
            }
        }
    }
    // "m" and "mm" stand for minutes right after an hour or right before seconds.
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        DateToken &t = tokens[i];
        if (t.part != Part::Month || t.width > 2)
            continue;
        // Literals are skipped on both sides, so "hh:mm" and "mm:ss" give minutes while
        // "dd/mm/yyyy" keeps a month.
        qsizetype prev = i - 1;
        while (prev >= 0 && tokens[prev].part == Part::Literal)
            --prev;
        qsizetype next = i + 1;
        while (next < tokens.size() && tokens[next].part == Part::Literal)
            ++next;
        if ((prev >= 0 && tokens[prev].part == Part::Hour)
            || (next < tokens.size() && tokens[next].part == Part::Second))
            t.part = Part::Minute;
    }
    return tokens;
}

QString number(int value, int width)
{
    // The value is zero-padded to the width, but a wider value keeps all its digits.
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QString timeText(const QTime &time)
{
    return number(time.hour(), 2) + QLatin1Char(':') + number(time.minute(), 2) + QLatin1Char(':')
        + number(time.second(), 2);
}

QString dateText(const QDate &date)
{
    return number(date.day(), 2) + QLatin1Char('/') + number(date.month(), 2) + QLatin1Char('/')
        + number(date.year(), 4);
}

// The digits of a number in a number pattern; `negative` is the number's sign.
QString formatDigits(const DecimalDigits &magnitude, bool negative, const QString &pattern)
{
    const NumberPattern p = readNumberPattern(pattern);
    const int decimals = static_cast<int>(p.fraction.size());
    // Ties round away from zero here, unlike Round: 2.5 under "0" gives "3", and 0.125 under
    // "0.00" gives "0.13".
    const DecimalDigits digits = magnitude.rounded(decimals, DecimalDigits::Tie::AwayFromZero);

    std::string integer = digits.integerDigits();
    // An integer part of zero is dropped and then padded back to integerZeros: 0.5 gives ".5"
    // under "#.##" and "0.50" under "0.00".
    if (integer == "0")
        integer.clear();
    if (static_cast<int>(integer.size()) < p.integerZeros)
        integer.insert(0, p.integerZeros - integer.size(), '0');

    std::string fraction = digits.fractionDigits(decimals);
    // Trailing zeros go only where the matching placeholder is "#", stopping at the first "0" from
    // the right: "0.0#" gives "1.5" for 1.5 and "1.0" for 1.
    while (!fraction.empty() && p.fraction[fraction.size() - 1] == QLatin1Char('#') && fraction.back() == '0')
        fraction.pop_back();

    // A value that rounds to nothing shows no sign: "-0.00" would be read as a debt.
    QString out = (negative && !digits.isZero()) ? QStringLiteral("-") : QString();
    // The sign comes before the prefix: -5 under "$0" gives "-$5".
    out += p.prefix;
    out += p.grouping ? grouped(integer) : QString::fromLatin1(integer.data(), static_cast<qsizetype>(integer.size()));
    if (p.point)
        out += QLatin1Char('.') + QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    out += p.suffix;
    return out;
}

} // namespace

QString Format(double value, const QString &pattern)
{
    if (pattern.isEmpty() || !std::isfinite(value))
        return CStr(value);
    // The magnitude and the sign go in separately, so -0.0 prints with no sign.
    return formatDigits(DecimalDigits::fromDouble(std::fabs(value)), value < 0, pattern);
}

QString Format(Currency value, const QString &pattern)
{
    if (pattern.isEmpty())
        return CStr(value);
    // Every digit of a currency amount takes part, up to nineteen, not the fifteen a double keeps.
    return formatDigits(DecimalDigits::fromCurrency(value), value < Currency(), pattern);
}

QString Format(const QDateTime &value, const QString &pattern)
{
    if (pattern.isEmpty())
        return GeneralDate(value);
    const QList<DateToken> tokens = readDatePattern(pattern);
    bool twelveHour = false;
    // An AM/PM token anywhere in the pattern switches every hour token to the 12-hour clock.
    for (const DateToken &t : tokens)
        twelveHour = twelveHour || t.part == Part::AmPm;
    // A missing date reads as 30/12/1899 and a missing time as midnight.
    const QDate date = dateprofile::dateOf(value);
    const QTime time = dateprofile::timeOf(value);
    QString out;
    for (const DateToken &t : tokens) {
        switch (t.part) {
        case Part::Literal:
            out += t.text;
            break;
        case Part::Day:
            if (t.width <= 2)
                out += number(date.day(), t.width);
            else if (t.width == 3)
                out += QString::fromLatin1(dateprofile::dayNames[date.dayOfWeek() - 1]).left(3);
            else
                out += QString::fromLatin1(dateprofile::dayNames[date.dayOfWeek() - 1]);
            break;
        case Part::Month:
            if (t.width <= 2)
                out += number(date.month(), t.width);
            else if (t.width == 3)
                out += QString::fromLatin1(dateprofile::monthNames[date.month() - 1]).left(3);
            else
                out += QString::fromLatin1(dateprofile::monthNames[date.month() - 1]);
            break;
        case Part::Year:
            // A two-digit year is the year mod 100 (2005 gives "05"); the day of year is not
            // padded.
            out += t.width == 4 ? number(date.year(), 4) : number(date.year() % 100, 2);
            break;
        case Part::DayOfYear:
            out += QString::number(date.dayOfYear());
            break;
        case Part::Hour: {
            int hour = time.hour();
            if (twelveHour) {
                // Hour 0 becomes 12 and 13 becomes 1, so 13:05 under "h:nn AM/PM" gives "1:05 PM".
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += number(hour, t.width);
            break;
        }
        case Part::Minute:
            out += number(time.minute(), t.width);
            break;
        case Part::Second:
            out += number(time.second(), t.width);
            break;
        case Part::AmPm: {
            const bool pm = time.hour() >= 12;
            // The marker is shown in the case it was written: "AM/PM" -> "PM", "am/pm" -> "pm".
            const qsizetype slash = t.text.indexOf(QLatin1Char('/'));
            // The marker's text is split at the slash, so "a/p" gives "a" or "p"; noon counts as
            // PM.
            out += pm ? t.text.mid(slash + 1) : t.text.left(slash);
            break;
        }
        }
    }
    return out;
}

QString Format(const QDate &value, const QString &pattern)
{
    // Only the wall-clock fields are shown, so the date needs no time zone (reading the local
    // one costs a look at the system's zone file for every date).
    return Format(QDateTime(value, QTime(0, 0), Qt::UTC), pattern);
}

QString GeneralDate(const QDateTime &value)
{
    const QTime time = dateprofile::timeOf(value);
    // A value with no date shows only its time, so a null value gives "00:00:00". Midnight shows
    // only the date; otherwise both appear as "dd/mm/yyyy hh:mm:ss".
    if (!value.date().isValid())
        return timeText(time);
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0)
        return dateText(value.date());
    return dateText(value.date()) + QLatin1Char(' ') + timeText(time);
}

} // namespace vbrt
