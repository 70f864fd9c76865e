/*
 * Builds and reads the members service's date texts from the DateFormat setting, where eUSA means
 * month first and every other value day first, and turns possibly Null variants into text or
 * numbers. ConvertDate and ConvertDateTime fill the caller's sFormat inside a reported procedure.
 * ReadDateText goes the other way: it moves a month-first text into day-first order before reading
 * it.
 */
#include "patronstore/modFunctions.h"

#include "common/modErrorHandling.h"
#include "patronstore/clsRegistry.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <QRegularExpression>

namespace patronstore {
namespace {

const QString kDayFirst = QStringLiteral("dd/mm/yyyy");
const QString kMonthFirst = QStringLiteral("mm/dd/yyyy");
const QString kTimePart = QStringLiteral(" hh:mm:ss");

bool monthFirst(const clsRegistry &registry)
{
    return registry.DateFormat() == eUSA;
}

} // namespace

QDateTime NowToTheSecond()
{
    QDateTime now = platform::clock().now();
    // Rebuilding the time from hour, minute and second drops the milliseconds, so 10:15:30.789
    // becomes 10:15:30.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

QString datePattern(const clsRegistry &registry)
{
    return monthFirst(registry) ? kMonthFirst : kDayFirst;
}

QString ConvertDate(const clsRegistry &registry, const QString &sText, QString &sFormat)
{
    common::Procedure proc(common::Deliverable::PatronStore, QStringLiteral("modFunctions:ConvertDate Method"));
    QString result;
    proc.run([&] {
        proc.step(monthFirst(registry) ? "00" : "01");
        sFormat = datePattern(registry);
        result = vbrt::Format(vbrt::CDate(sText), sFormat);
    });
    return result;
}

QDateTime ReadDateText(const QString &sText, const QString &sPattern)
{
    // Any pattern that does not start with "mm", in either case, is read as written.
    if (!sPattern.startsWith(QLatin1String("mm"), Qt::CaseInsensitive))
        return vbrt::CDate(sText);
    // The month and the day change places, so the text reads as the day-first texts do.
    static const QRegularExpression monthThenDay(QStringLiteral("^\\s*(\\d{1,2})([/.-])(\\d{1,2})(?=[/.-])"));
    const QRegularExpressionMatch match = monthThenDay.match(sText);
    if (!match.hasMatch())
        return vbrt::CDate(sText);
    // For example "03/25/2024" read with "mm/dd/yyyy" matches 03, "/" and 25 and becomes
    // "25/03/2024"; a text with no separator after the day is read unchanged.
    QString dayFirst = sText;
    dayFirst.replace(match.capturedStart(1), match.capturedEnd(3) - match.capturedStart(1),
        match.captured(3) + match.captured(2) + match.captured(1));
    return vbrt::CDate(dayFirst);
}

QString ConvertDateTime(const clsRegistry &registry, QString &sFormat)
{
    common::Procedure proc(common::Deliverable::PatronStore, QStringLiteral("modFunctions:ConvertDateTime Method"));
    QString result;
    proc.run([&] {
        proc.step(monthFirst(registry) ? "00" : "01");
        // The time part is added after the date pattern, giving for instance "mm/dd/yyyy
        // hh:mm:ss".
        sFormat = datePattern(registry) + kTimePart;
        result = sFormat;
    });
    return result;
}

QString NullToStr(const vbrt::Variant &value)
{
    // A VbError from the conversion is caught here, so the caller gets an empty text rather than
    // an error.
    try {
        return value.isNull() ? QString() : value.toString();
    } catch (const vbrt::VbError &) {
        return QString();
    }
}

double NullToDbl(const vbrt::Variant &value)
{
    try {
        return value.isNull() ? 0.0 : vbrt::Val(value.toString());
    } catch (const vbrt::VbError &) {
        return 0.0;
    }
}

} // namespace patronstore
