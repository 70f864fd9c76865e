#pragma once

#include "ovdblib/clsPOSItem.h"
#include "platform/vbrt/Currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace ovpro {

// The kinds of record the recovery file "arf.dat" holds, one a line, each told by its first
// characters, its fields separated by "@".
enum class RecoveryKind {
    // A station in use: its fields, no mark (clsOneWindow.h).
    Station,
    // "#" and the running total.
    Total,
    // "!": the line of a Save under way (NotedLine.h).
    Note,
    // "!!": the same, with the member's debit that goes with the line.
    DebitNote,
    // "~": a line a refused Save left in a file that could not be cut back (modOV_CodeShare.h).
    KeptLine,
    // "=": an exit's End Total the shift log does not hold yet (clsShiftLog.h).
    LackingEndTotal,
    // "$": a goods line a station's session sold (GoodsSoldFields).
    GoodsSold,
    // "?": a record a start could neither restore nor keep in "arf.bad", as it read, carried on
    // until a start can keep it there (clsOneWindow.h). No reader takes anything from it.
    Unkept,
};

RecoveryKind RecoveryKindOf(const QString &sRecord);
// A record of that kind: its mark, then the fields joined by "@". Only the last field may hold
// "@" of its own (RecoveryFields gives it back whole).
QString RecoveryRecordOf(RecoveryKind eKind, const QStringList &fields);
// The fields of a record after its mark. nLeading: that many fields separated by "@", then the
// rest of the record as one field, "@" and all; none when the record has fewer separators.
// Without nLeading, the record split at every "@".
std::optional<QStringList> RecoveryFields(const QString &sRecord, std::optional<int> nLeading = std::nullopt);

// The moments a session began and was ended, which count the whole days it ran (a pre-paid
// session's end is its countdown's, in its state). Its station's record keeps them as two fields after all its others,
// and only once the moment it began is known: a record without them (an older file's) is read as a session known by its
// times of day alone.
struct SessionMoments
{
    QDateTime startedAt;
    QDateTime endedAt;
};
// The fields a station's record ends with: none when the moment the session began is unknown,
// else that moment and the moment it ended (empty while it runs), in UTC to the second, so that
// they name the same moments whatever the clock's zone at the next start.
QStringList SessionMomentFields(const SessionMoments &moments);
// The moments a record's fields name from nFrom on: none where the record ends before them or a
// field is empty; nothing when a field there names no moment.
std::optional<SessionMoments> ReadSessionMoments(const QStringList &fields, int nFrom);

// A goods line a station's session sold, in a record of its own after its station's: the
// station, the quantity, the unit price and the name, last, as it may hold "@". The session gets
// back what it sold by name and price whatever the goods list at the next start. A station record
// followed by none (an older file's) has its quantities read by position in the goods list.
QStringList GoodsSoldFields(int nStation, const ovdblib::clsPOSItem &sold);

// The one rule for the station a record of the kinds Station and GoodsSold names: its first field
// read as a number; raises 13 when it is none. The hall's stations are the whole numbers from 1 to
// its count: a number that is no whole number above 0 names no hall's station and gives 0.
int RecoveryStation(const QString &sRecord);

// One record of the recovery file read back: the running total ("#" and the amount), a station's
// fields (split at "@") or a goods line a station sold.
struct RecoveryRecord
{
    bool isTotal = false;
    // The total's text alone, or every field of a station record.
    QStringList fields;
    // The station of a station record or of a goods line sold (RecoveryStation).
    int station = 0;
    // Field 1 of a station record: the pre-paid panel's layout.
    bool prePaid = false;
    // The moments of the session, after its other fields; none in an older file's record.
    SessionMoments moments;
    // A "$" record: the goods line sold on the station, and what it comes to as the goods pane
    // carries it (its quantity times its price).
    std::optional<ovdblib::clsPOSItem> goodsSold;
    vbrt::Currency goodsAmount;
};

// The one reader of the records of the kinds Total, Station and GoodsSold, checking every field a
// restore reads and every number the console later computes with (the pre-paid state, the goods
// quantities, the times, moments and amounts of a post-paid session, the goods line sold, the
// total): raises the run-time error of the first that cannot be read (9 a missing field, 13 no
// number or truth value, 6 out of range). A goods line the console could not have sold, whose
// quantity is not above 0 or whose price is not an amount the currency holds in whole cents,
// raises 13; one whose quantity times its price is beyond the currency's range raises 6.
RecoveryRecord ReadRecoveryRecord(const QString &sRecord);

} // namespace ovpro
