#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ovpro {

// The shift log "sft.tmp" in the program's Dll folder: the start of the shift, then every text
// line written into the main daily log since, for the end-of-shift report.
//
// A shift outlives the console's runs that are broken off: creating the object goes on with the
// shift log the last run left when that run ended in a Refresh or a crash. Only the first start
// after an orderly exit, whose "End Total" line is the last of the file, a start that keeps a
// damaged shift log beside it (KeepDamaged) and the end-of-shift report (Initialise) begin a new
// shift.
class clsShiftLog
{
public:
    clsShiftLog();

    // "sft.tmp" in the program's Dll folder, where every shift log is kept.
    static QString FullFilePath();
    // "sft.bad" beside it: the damaged shift log a start kept.
    static QString BadFilePath();
    // At a start, once the file holds every sale a note gives it: a shift log the console could
    // not have left (lines before any opening, or an End Total line that is no amount of money)
    // is kept as "sft.bad" and a new shift begins, told in words. Where "sft.bad" cannot be
    // written the box says why, and the shift goes on in the file as it is until a start can
    // keep it.
    static void KeepDamaged();
    // True while no line holding "PC" (in any case) was added since the last Initialise.
    bool IsBlank() const { return !m_hasStationLine; }
    // The file ends with an End Total line: its shift is closed, and the next start begins a new
    // one over it.
    static bool IsClosed();
    // A closed shift whose end-of-shift report could not be saved at sReportPath: the file is
    // kept beside it, under the report's name ending "_unsaved.txt" in place of ".sft" (a log
    // the report opens), so the next start begins the new shift beside it. What the operator is
    // told of it: where it is kept, or why it could not be and that the next start begins a new
    // shift over it.
    static QString KeepUnreported(const QString &sReportPath);

    // Empties the file and writes its opening as its first record.
    void Initialise();
    // The record a shift log begins with: the present date and time, as the file holds it.
    static QByteArray Opening();
    // False when the line could not be written; the failure is noted for the operator
    // (BookFaults.h).
    bool AddToLog(const QString &sLine);
    // Counts a line the file holds now, however it got there (AddToLog, or the rest written of a
    // line the file kept from a refused Save): one holding "PC" makes the shift no blank one.
    void CountLine(const QString &sLine);

    // The End Total line that closes the shift log's own takings: the session lines it holds after
    // its opening or its last End Total, read back as the day's log's are (DayLedger.h), whatever
    // day's log they went to; with none, what sNoTakings gives EndTotalLine. Written on the disk
    // itself. False when the file cannot be read or take it, noted for the operator (it lacks
    // the End Total).
    static bool AppendOwnEndTotal(const QString &sNoTakings);

    // An exit's End Total goes into the file with the day's log's, however the exit is cut off
    // between the two or the file refuses it (told: it lacks the End Total): the recovery file
    // keeps it from before the day's End Total line is written until the file holds its own, one
    // record of the kind LackingEndTotal each (RecoveryFileRecords.h) with the opening of the
    // shift log it closes and the day's End Total line and the place in the day's log it goes
    // to, and a start writes the shift's own into that shift log alone, once the day's log holds
    // the day's there. A piece of the console's run.
    // The exit's End Total is owed: the day's sDayLine goes at nDayPlace of the day's log sDayFile
    // (its name in the log folder), and the shift log as it is now lacks its own.
    static void LacksEndTotal(const QString &sDayLine, const QString &sDayFile, qint64 nDayPlace);
    // The End Total noted for that place of the day's log goes: the file holds it, or the day's
    // log did not take the day's, which leaves the day open and its shift with it.
    static void LetEndTotalGo(const QString &sDayFile, qint64 nDayPlace);
    static QStringList LackingEndTotalRecords();
    // A record of that kind read back (any other is passed over). One the console could not have
    // written, whose line is no "End Total " followed by an amount of money in whole cents, or
    // whose day's log is no day file's name or its place no length, is damaged
    // (EndTotalRecordDamaged) and writes nothing.
    static void ReadLackingEndTotalRecord(const QString &sRecord);
    static bool EndTotalRecordDamaged(const QString &sRecord);
    // At a start, once the file holds every sale a note gives it: the End Totals it lacks go there
    // in their order, each its own (AppendOwnEndTotal) on the disk itself (the line it keeps from a
    // refused Save cut back first), only once the day's log in sLogFolder holds the day's End
    // Total at its place (an exit cut off before leaves the day and the shift open for the next),
    // and only while it is the very shift log each closes (its opening) and that shift is open: a
    // file that ends with an End Total already (a sync refused at the exit leaves the line there),
    // one begun again since, or none, takes none, and they are let go. Nothing here begins a
    // shift log. One it cannot take is told, and it lacks that one and those after it still.
    static void WriteLackingEndTotals(const QString &sLogFolder);

private:
    // Goes on with the shift log on file; false when a new one is to begin.
    bool mbContinue();
    // Empties the file and writes its opening; the failure is noted for the operator.
    static bool mbBegin();
    // The line at the file's end, on the disk itself; the failure is noted for the operator.
    static bool mbAppend(const QString &sLine);

    bool m_hasStationLine = false;
};

} // namespace ovpro
