#pragma once

#include "platform/vbrt/Currency.h"
#include "platform/vbrt/VbError.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace ovpro {

// The day's log is the ledger: an "End Total" line holds the takings of the session lines written
// into its file after the file's last "End Total" line, read back as the log import reads them;
// one that is no money (common::IsEndTotalOfMoney) closes nothing.
// Deriving the amount from the file, not from a total kept beside it, keeps each day's "End
// Total" lines equal to its session lines whatever ended the runs that wrote them (a Refresh, a
// crash, a midnight roll, a failed write).

// The session lines of a daily log file after its last "End Total" line.
struct OpenTakings
{
    int sessions = 0;
    vbrt::Currency amount;
    // Whether the file holds an "End Total" line that is money at all: with no session line after
    // it, its day is closed.
    bool endTotalSeen = false;
    // The "End Total" lines among the open ones that are no money (common::IsEndTotalOfMoney): a
    // hand's or damage, read past as closing nothing, and told (UntoldEndTotalsOfNoMoney).
    QStringList endTotalsOfNoMoney;
};

// The takings of a daily log file leave the currency's range at one of its lines: an amount the
// line carries is beyond the range, or the sum of the amounts up to it is. Number 6 (Overflow);
// the description names the file and the line (counted from 1) for the operator.
class TakingsBeyondRange : public vbrt::VbError
{
public:
    TakingsBeyondRange(const QString &sPath, qint64 nLine);
};

// Reads the daily log file at that path (a missing file holds nothing) from its end back to its
// last "End Total" line that is money, so the cost of deciding a day is the size of its open
// part, not of the whole file. Raises what reading the file raises (75 for a folder in the file's
// place), and TakingsBeyondRange: the takings are then unknown, never guessed.
OpenTakings TakingsAfterLastEndTotal(const QString &sPath);
// What a line that reads as an "End Total" line and is no money is, in words: "its line "End
// Total abc" is no amount of money" (a long line shown by its start). A shift log and a day's log
// holding one say so alike.
QString EndTotalOfNoMoneyWords(const QString &sLine);
// What the End Total lines of no money a reading met in the daily log file at that path cost, in
// words, for those no reading of this run told yet: each is told once, by the reading that meets
// it first (a piece of the console's run remembers them by file and line). "" when none is left
// to tell. The file stays as it is: the books are never rewritten.
QString UntoldEndTotalsOfNoMoney(const QString &sPath, const QStringList &lines);
// At a start: the End Total lines of no money among the open lines of those daily log files
// (today's and its copy) are told in one box, in words (UntoldEndTotalsOfNoMoney). A file that
// cannot be read is told by the first write or close that meets it.
void TellEndTotalsOfNoMoney(const QStringList &paths);

// The "End Total " line that closes those takings. With no session line to close it carries the
// running total's text as it stands when that is no amount ("" before any takings, "0" after a
// roll), and "0" otherwise: takings booked elsewhere are never written twice.
QString EndTotalLine(const OpenTakings &takings, const QString &sRunningTotal);

// The day a daily log file holds, by its name ("DD-MM-YYYY.txt"); an invalid date for a name of
// another form.
QDate DayOfLogFile(const QString &sName);

} // namespace ovpro
