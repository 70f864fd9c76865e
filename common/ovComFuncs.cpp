/*
 * Implements the shared time, money, path and check-box helpers. Most time procedures join and
 * split hours and minutes with one separator kept per program in the current platform::Context,
 * which is set to ":" on first use while it is still empty. Each procedure that reports runs its
 * body in a Procedure under the caller's deliverable, placed "ovComFuncs:<name>" and marked with
 * steps. FormatMoney, RoundValue and FileExists instead swallow errors through ignoringErrors and
 * return their starting value. TypedTime is a separate, stricter reader that refuses unclear text
 * instead of reporting it.
 */
#include "common/ovComFuncs.h"

#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>
#include <QStringList>

#include <algorithm>

namespace common {
namespace {

// The separator the time procedures share, one per program (kept in its Context).
struct SharedTimeSeparator
{
    QString value;
};

// Returns a reference into the current Context's SharedTimeSeparator, so each program has its own
// value and an assignment through it persists.
QString &separator()
{
    return platform::Context::current().shared<SharedTimeSeparator>().value;
}

// The separator a time is written or read with. A program that set none writes and reads its
// times with ":": a time written before anything read one still reads back.
const QString &separatorInUse()
{
    // An empty separator counts as unset; filling in ":" keeps a split or join from ever using an
    // empty text.
    if (separator().isEmpty())
        InitTimeSeparator();
    return separator();
}

// Two literals with the default ":" join; the text "ovComFuncs:<name>" is built only when an error
// is reported.
Place place(const char *name)
{
    return Place("ovComFuncs", name);
}

qsizetype lastSeparator(const QString &path)
{
    // Either slash counts, and lastIndexOf gives -1 when one is absent: "C:\a/b.txt" gives 4, and
    // a path with neither gives -1.
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

// The whole-number value of a text's leading number, as VB assigns a Val() to a Long.
int32_t leadingWhole(const QString &text)
{
    return vbrt::CLng(vbrt::Val(text));
}

QString minutesText(int32_t minutes, const QString &sep, bool padded)
{
    // Hours round toward minus infinity so the rest is always 0 to 59: -5 gives hours -1 and rest
    // 55 ("-1:55"), and 125 gives "2:05"; qint64 keeps the negation of the lowest int32 from
    // overflowing.
    const qint64 hours = minutes >= 0 ? minutes / 60 : -((-qint64(minutes) + 59) / 60);
    const qint64 rest = qint64(minutes) - hours * 60;
    return QString::number(hours) + sep
        + (padded ? QStringLiteral("%1").arg(rest, 2, 10, QLatin1Char('0')) : QString::number(rest));
}

} // namespace

QString TimeSeparator()
{
    return separator();
}

void setTimeSeparator(const QString &value)
{
    separator() = value;
}

void InitTimeSeparator()
{
    separator() = QStringLiteral(":");
}

bool FileExists(const QString &path, const QString &fileName, int attributes)
{
    bool result = false;
    // Any error leaves result false.
    ignoringErrors([&] {
        // A "." tells a file path from a folder. Only the last name of the path is looked at,
        // and a folder that exists is searched as a folder: Linux folders such as ~/.local and
        // names such as "Orvane.v3" hold dots.
        const bool dotted = path.mid(lastSeparator(path) + 1).contains(QLatin1Char('.'));
        if (fileName.trimmed().isEmpty()) {
            // With a blank file name, the path itself must end in a dotted name and platform::Dir
            // must list something for it.
            result = dotted && !platform::Dir(path, attributes).isEmpty();
        } else if (!path.trimmed().isEmpty()) {
            QString local = path;
            // Backslashes become "/" only for the QFileInfo folder test; platform::Dir still gets
            // the path as given.
            local.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // An undotted last name is taken as a folder without checking; a dotted one only when
            // it exists as a directory.
            const bool folder = !dotted || QFileInfo(local).isDir();
            const QString found = folder ? platform::Dir(platform::joinPath(path, fileName), attributes)
                                         : platform::Dir(path, attributes);
            // The listed name must be the very name sought, ignoring case; any other name returned
            // counts as not found.
            result = !found.isEmpty() && found.compare(fileName, Qt::CaseInsensitive) == 0;
        }
    });
    return result;
}

QString ExtractFilePath(const QString &path)
{
    const qsizetype cut = lastSeparator(path);
    // "C:\data\a.txt" gives "C:\data"; "report.txt" comes back whole.
    return cut < 0 ? path : path.left(cut);
}

QString FormatMoney(double value, int digits)
{
    QString result;
    ignoringErrors([&] {
        // The format always shows two decimals, so digits changes only the rounding.
        if (digits < 1)
            digits = 2;
        result = vbrt::Format(vbrt::Round(value, digits), QStringLiteral("#,##0.00"));
    });
    return result;
}

void NumericKeyFilter(const QObject *, int16_t &keyCode)
{
    // Codes up to 10, among them backspace (8), pass; any other non-digit, "-" and "." included,
    // becomes 0.
    if (keyCode > 10 && (keyCode < '0' || keyCode > '9'))
        keyCode = 0;
}

bool ExtractAll(const QString &fullPath, QString &fileName, QString &folder, QString &drive, Deliverable deliverable,
    const QString &module)
{
    platform::HourglassScope hourglass;
    bool result = false;
    // An empty path returns before the Procedure exists, so nothing is reported and the outputs
    // stay untouched.
    if (fullPath.isEmpty())
        return result;
    Procedure proc(deliverable, Place(module, "ExtractAll"));
    proc.run([&] {
        proc.step("01");
        // "C:\dir\a.txt": cut 6, fromEnd 6, folder "C:\dir", drive "C:\", fileName right(5) =
        // "a.txt".
        const qsizetype cut = lastSeparator(fullPath);
        // Counted from the end: 1 when the path ends with the separator, 0 when it has none.
        const qsizetype fromEnd = cut < 0 ? 0 : fullPath.size() - cut;
        proc.step("02");
        folder = fullPath.left(fullPath.size() - fromEnd);
        proc.step("03");
        drive = fullPath.left(3);
        proc.step("04");
        // Folder (the whole path) and drive are already set at this point; fileName stays as it
        // was and the failure is reported at step 04.
        if (fromEnd == 0)
            vbrt::raise(vbrt::errnum::InvalidProcedureCall);
        fileName = fullPath.right(fromEnd - 1);
        result = true;
    });
    return result;
}

QString MinutesToTimeString(int32_t minutes, Deliverable deliverable)
{
    QString result;
    Procedure proc(deliverable, place("MinutesToTimeString"));
    // The separator is fetched inside the body, so the first call also sets it to ":" when it is
    // unset.
    proc.run([&] { result = minutesText(minutes, separatorInUse(), true); });
    return result;
}

QString MinutesToTimeStringColon(int32_t minutes, Deliverable deliverable)
{
    QString result;
    // Reports under MinutesToTimeString's place name.
    Procedure proc(deliverable, place("MinutesToTimeString"));
    proc.run([&] { result = minutesText(minutes, QStringLiteral(":"), true); });
    return result;
}

QString MinutesToTimeStringUnpadded(int32_t minutes, Deliverable deliverable)
{
    QString result;
    // Also reports under MinutesToTimeString's place name.
    Procedure proc(deliverable, place("MinutesToTimeString"));
    proc.run([&] { result = minutesText(minutes, QStringLiteral(":"), false); });
    return result;
}

double RoundValue(double value, int digits)
{
    double result = 0;
    // An error leaves the result at 0.
    ignoringErrors([&] { result = vbrt::Round(value, digits); });
    return result;
}

QString FormatMyTime(int32_t seconds, int32_t minutes, Deliverable deliverable)
{
    QString result;
    Procedure proc(deliverable, place("FormatMyTime"));
    proc.run([&] {
        // The seconds branch wins whenever seconds >= 0; minutes is used only when seconds is
        // negative, so (-1, 1440) gives "24:00".
        const QString &sep = separatorInUse();
        if (seconds >= 0) {
            proc.step("01");
            // 3725 seconds gives 1, 2 and 5, so "01:02:05"; hours above 99 keep all their digits.
            result = TwoDigits(seconds / 3600) + sep + TwoDigits(seconds % 3600 / 60) + sep + TwoDigits(seconds % 60);
        } else if (minutes >= 0) {
            proc.step("02");
            result = TwoDigits(minutes / 60) + sep + TwoDigits(minutes % 60);
        }
    });
    return result;
}

QString FormatTimeEntry(const QString &typedTime, Deliverable deliverable)
{
    QString result;
    Procedure proc(deliverable, place("FormatTimeEntry"));
    proc.run([&] {
        proc.step("01");
        // Blank input counts as "0", which ends as "00:00".
        const QString text = typedTime.trimmed().isEmpty() ? QStringLiteral("0") : typedTime;
        const QString &sep = separatorInUse();
        const QStringList pieces = text.split(sep);

        proc.step("02");
        // Only the leading number is read, so "9h" gives 9; hours above 24 are clamped to 24.
        qint64 hours = leadingWhole(vbrt::field(pieces, 0));
        QString hoursText = TwoDigits(int32_t(hours));
        if (hours > 24) {
            hours = 24;
            hoursText = QStringLiteral("24");
        }

        proc.step("03");
        qint64 minutes = 0;
        QString minutesText = QStringLiteral("00");
        if (text.contains(sep)) {
            const int32_t typed = leadingWhole(vbrt::field(pieces, 1));
            // Minutes above 59 fall back to 00 instead of carrying: "9:75" gives "09:00".
            if (typed <= 59) {
                minutes = typed;
                minutesText = TwoDigits(typed);
            }
        }

        proc.step("04");
        // Only hour 24 with minutes gets past this: "24:30" is 1470 and "25:10" clamps to 1450,
        // and both become FormatMyTime(-1, 1440), "24:00".
        if (hours * 60 + minutes <= 1440)
            result = hoursText + sep + minutesText;
        else
            result = FormatMyTime(-1, 1440, deliverable);
    });
    return result;
}

QString TwoDigits(int32_t number)
{
    // No cut beyond two: 100 stays "100".
    return number < 10 ? QLatin1Char('0') + QString::number(number) : QString::number(number);
}

int32_t GetMinutesFromTime(const QString &timeText, Deliverable deliverable)
{
    int32_t result = 0;
    // An empty text returns 0 without creating a Procedure, so nothing is reported.
    if (timeText.isEmpty())
        return result;
    Procedure proc(deliverable, place("GetMinutesFromTime"));
    proc.run([&] {
        const QString &sep = separatorInUse();
        proc.step("01");
        const QStringList pieces = timeText.split(sep);
        // "2:05" gives 2 * 60 + 5 = 125.
        const double minutes = vbrt::Val(vbrt::field(pieces, 0)) * 60 + vbrt::Val(vbrt::field(pieces, 1));
        proc.step("02");
        result = vbrt::CLng(minutes);
    });
    return result;
}

int16_t BoolToCheckValue(bool flag)
{
    return flag ? 1 : 0;
}

TypedTime TypedTime::read(const QString &typed)
{
    // The trimmed text is checked, but the text as typed is kept for the refusal message.
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return TypedTime(Outcome::Empty, typed);
    const TypedTime refused(Outcome::NotATime, typed);

    // One or two digits of hours, the separator, exactly two digits of minutes: "930" or "9:5"
    // could mean more than one time.
    qsizetype cut = text.indexOf(QLatin1Char(':'));
    if (cut < 0)
        cut = text.indexOf(QLatin1Char('.'));
    // The cut must be at 1 or 2 with exactly two characters after it: "930", "9:5" and "123:00"
    // are refused.
    if (cut < 1 || cut > 2 || text.size() != cut + 3)
        return refused;
    // Every other character must be a digit: "-5:00" passes the length test but fails here on "-".
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (i != cut && (c < QLatin1Char('0') || c > QLatin1Char('9')))
            return refused;
    }
    const int32_t hours = text.left(cut).toInt();
    const int32_t minutes = text.mid(cut + 1).toInt();
    // 24:00 is the only hour-24 time taken and gives 1440; "23:59" gives 1439.
    if (minutes > 59 || hours > 24 || (hours == 24 && minutes > 0))
        return refused;
    return TypedTime(Outcome::Taken, typed, hours * 60 + minutes);
}

QString TypedTime::text() const
{
    if (!taken())
        return QString();
    // Always written with ":": "9.05", kept as 545 minutes, gives "09:05".
    return TwoDigits(m_minutes / 60) + QLatin1Char(':') + TwoDigits(m_minutes % 60);
}

QString TypedTime::refusal(const QString &field) const
{
    switch (m_outcome) {
    case Outcome::Taken:
        return QString();
    case Outcome::Empty:
        return field + QStringLiteral(": a time is needed.");
    case Outcome::NotATime:
        break;
    }
    // NotATime leaves the switch to reach this message, which quotes m_typed untrimmed.
    return field + QStringLiteral(": \"") + m_typed
        + QStringLiteral("\" is not a time of day. Type hours 0 to 23 and minutes 00 to 59 with \":\" or \".\" "
                         "between, as in 9:05 or 12.00, or 24:00 for midnight at the day's end.");
}

} // namespace common
