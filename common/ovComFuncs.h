#pragma once

#include "common/modErrorHandling.h"
#include "platform/files/FileAttributes.h"

#include <QString>

#include <cstdint>

class QObject;

// The suite's small shared procedures: time texts of hours and minutes, money texts, rounding,
// file and path tests and the key filter of number fields. The procedures that report their
// errors do so as "ovComFuncs:<name>" under the deliverable that calls them (the console by
// default; the charge library passes OVCalc). The procedures that need widgets are in
// common/widgets/ovComFuncsWidgets.h.
namespace common {

// The time separator shared by the time procedures. Empty until InitTimeSeparator or the first
// time procedure that writes or reads a time, which sets ":".
QString TimeSeparator();
void setTimeSeparator(const QString &separator);
void InitTimeSeparator();

// The attribute mask is that of platform::Dir. With a blank file name: true when the path's last
// name holds "." and the listing shows an entry for it. Otherwise the file is looked for in the
// folder `path`; when the last name holds "." and is no folder, the listing of `path` itself must
// give back fileName. Names compare without regard to case. False on any error.
bool FileExists(const QString &path, const QString &fileName, int attributes = platform::vb::Normal);

// The text before the last path separator ("\" or "/"); the whole text when there is none.
QString ExtractFilePath(const QString &path);

// value rounded half to even to `digits` places (2 when below 1), shown as "#,##0.00".
// "" when it fails.
QString FormatMoney(double value, int digits = 2);

// Swallows (sets to 0) every key code above 10 that is not a digit "0" to "9". The control is
// not looked at.
void NumericKeyFilter(const QObject *control, int16_t &keyCode);

// Splits a full path at its last separator ("\" or "/") into file name, folder and drive (the
// first three characters), with the hourglass showing meanwhile. An empty path gives false and
// changes nothing; a path without a separator sets folder and drive, reports "invalid procedure
// call" and gives false. `module` is the label the report names (OVReports keeps the procedure
// in "modRPTMain").
bool ExtractAll(const QString &fullPath, QString &fileName, QString &folder, QString &drive,
    Deliverable deliverable = Deliverable::OVPro, const QString &module = QStringLiteral("ovComFuncs"));

// Hours (as many digits as needed), the separator, minutes in two digits: 125 -> "2:05".
QString MinutesToTimeString(int32_t minutes, Deliverable deliverable = Deliverable::OVPro);
// The members service's and the account pane's copy: always ":" (125 -> "2:05").
QString MinutesToTimeStringColon(int32_t minutes, Deliverable deliverable = Deliverable::PatronStore);
// The members program's copy: always ":", minutes unpadded (125 -> "2:5").
QString MinutesToTimeStringUnpadded(int32_t minutes, Deliverable deliverable = Deliverable::OVMemDB);

// value rounded half to even to `digits` places; 0 when it fails.
double RoundValue(double value, int digits);

// seconds >= 0: hh:mm:ss of the seconds; otherwise, minutes >= 0: hh:mm of the minutes;
// otherwise "". Every part goes through TwoDigits.
QString FormatMyTime(int32_t seconds, int32_t minutes, Deliverable deliverable = Deliverable::OVPro);

// Normalises a typed time to hh:mm, never beyond 24:00 ("9:5" -> "09:05", "25:10" -> "24:00").
QString FormatTimeEntry(const QString &typedTime, Deliverable deliverable = Deliverable::OVPro);

// "0" in front of numbers below 10.
QString TwoDigits(int32_t number);

// Hours and minutes of a time text as minutes ("2:05" -> 125); "" gives 0; a text without the
// separator is reported and gives 0.
int32_t GetMinutesFromTime(const QString &timeText, Deliverable deliverable = Deliverable::OVPro);

// The value of a check box: 1 for true, 0 for false.
int16_t BoolToCheckValue(bool flag);

// A time of day as a person types it into a box that takes one (the post-paid panel's start and
// end): hours 0 to 23, ":" or "." and minutes 00 to 59 ("9:05", "12.00"), or 24:00, the midnight
// that ends a day. Blanks around the text are not part of it. A box that takes a time of day as
// typed reads it here, so that no text is priced as a time it is not: "1200", "-5:00" or "99:99"
// is no time to guess at.
class TypedTime
{
public:
    enum class Outcome {
        Taken,
        Empty, // nothing but blanks: each box decides whether that is a refusal
        NotATime,
    };

    static TypedTime read(const QString &typed);

    Outcome outcome() const { return m_outcome; }
    bool taken() const { return m_outcome == Outcome::Taken; }
    // Minutes since midnight, 0 to 1440; 0 unless taken().
    int32_t minutes() const { return m_minutes; }
    // The time as the panels stamp it, "HH:mm" ("9.05" gives "09:05"); empty unless taken().
    QString text() const;

    // The message for a text that was not taken: it names the box ("Start time") and quotes
    // the text exactly as it was typed. Empty when the text was taken.
    QString refusal(const QString &field) const;

private:
    TypedTime(Outcome outcome, const QString &typed, int32_t minutes = 0)
        : m_outcome(outcome)
        , m_typed(typed)
        , m_minutes(minutes)
    { }

    Outcome m_outcome;
    QString m_typed;
    int32_t m_minutes;
};

} // namespace common
