#pragma once

#include "ovpro/core/NotedLine.h"
#include "ovpro/core/RecoveryFileRecords.h"
#include "ovpro/core/clsOW_Member.h"
#include "patronstore/SessionDebit.h"
#include "platform/vbrt/Collection.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QSaveFile;

namespace ovpro {

class clsOV_Main;

// The console's station records, one per configured station, and the auto-recovery file
// "arf.dat" that brings the stations in use and the takings back after a crash or a planned
// restart. The file is replaced in one step: a save that fails leaves the previous one whole.
//
// The file's last record, "#" and the running total, is what the next run's status bar goes on
// from; the takings themselves are in the daily log, whose "End Total" lines are derived from
// its session lines (DayLedger.h). Only the last "#" record is read: the file carries no
// takings, so a "#" record before it is passed over.
class clsOneWindow
{
public:
    // Opens the new content of the recovery file (the file seam; tests hand in a device that
    // fails). Empty: a QSaveFile on the path.
    using SaveFileFactory = std::function<std::unique_ptr<QSaveFile>(const QString &sPath)>;

    explicit clsOneWindow(clsOV_Main &objMain, SaveFileFactory saveFile = {});
    ~clsOneWindow();
    clsOneWindow(const clsOneWindow &) = delete;
    clsOneWindow &operator=(const clsOneWindow &) = delete;

    // Keyed by the station number in decimal; the n-th item is station n. Reading it while unset
    // gives a new, empty collection.
    vbrt::CollectionPtr<clsOW_Member> OWMembers();
    void setOWMembers(vbrt::CollectionPtr<clsOW_Member> v) { m_colMembers = std::move(v); }

    // One record per station of the settings string ArrMax, with its goods and connection.
    bool CreateOWMembers();
    void UpdateNetworkAddress(clsOW_Member &objMember);
    // Moves the session of one station to another and clears the first.
    void TarnsferOWMember(int16_t nFrom, int16_t nTo);

    // False after a failure, which has been reported.
    bool AutoSave();
    // Writes the recovery file again after a change of a station's state (a start, an end, a
    // payment, a transfer...) when it saves after changes, so a crash right after the change
    // brings back what the operator saw, not what the last timed save held. bQuiet: a failure
    // goes unreported (the change came from the network). A failure is reported once: while the
    // saves after changes keep failing (a full disk), the operator is not told again at every
    // click; the next one that succeeds ends that.
    void AutoSaveAfterChange(bool bQuiet = false);
    // Auto-recovery is on (a period of a minute or more), or the file is there: AutoSaveAfterChange
    // writes the file.
    bool SavesAfterChanges() const;
    // Before a session line goes into the daily log: the file is written as after a change (the
    // saved station already free) with a note of the line and of where the day's log, its copy
    // and the shift log stood before it (NotedLine.h), so a crash at any point of the Save books
    // the session once in each of them (see SettleNotedLine). The next write of the file drops
    // the note. Every write of the file keeps the note until NotedLineDone. False when the note
    // could not be written (a full disk): the line is then not to be written either, or a crash
    // would bring the station back running beside its line. When the file does not save after
    // changes (auto-recovery off), it is written with the note alone for the time of the Save: no
    // station is kept for recovery, but each file gets the line once whatever instant a crash
    // comes.
    // A member's debit that goes with the line is noted with it: a start completes it too.
    // dBegan: the moment the line's session began, which decides its day (LineLogFileName).
    bool NoteSessionLine(const QString &sLine, const QDateTime &dBegan,
        const std::optional<patronstore::DebitNote> &debit = std::nullopt);
    // The note of the line under way, from NoteSessionLine until NotedLineDone: where each file
    // stood before it, so each takes the line there.
    std::optional<NotedLine> PendingLine() const;
    // The Save of that station gives up on a line its files took (the member's account refused
    // the debit): the station is in use again, each file that holds the noted line at its noted
    // place is taken back to that place, on the disk, the recovery file lets the note go (its
    // stations as they stand: the Save's running again), and then a day the Save rolled past is
    // closed again without the line.
    void TakeBackNotedLine(clsOW_Member &objStation);
    // The noted line is in every file it goes to, on the disk, or the Save gave up on it: the
    // next write of the file drops the note, and a file of the note alone goes now.
    void NotedLineDone();
    // The same, but the members database at its path cannot say whether it holds the noted debit
    // (it was committed into a file a restore replaced right after): the file is written again
    // now, and every write keeps the note, as one an earlier run left, for a start to complete;
    // of its files, the day's log alone, whose line the debit goes with.
    void NotedLineDoneOwingDebit();
    // At a start, before an earlier day is closed: each file a noted line went to (the day's log,
    // its copy, the shift log) that lacks the line at its own noted place gets what it lacks: the
    // line, or the rest of a line a crash cut short. A note that cannot be trusted completes
    // nothing (AutoRecover reports it). A file that cannot take what it lacks is told, naming the
    // sale. The recovery file is kept as it is, so a second start finds the line in place and
    // writes nothing.
    static void SettleNotedLine(clsOV_Main &objMain);
    // Restores every readable record; records that cannot be read, notes that cannot be trusted
    // and kept lines their files do not bear out are reported once, together, and the file is
    // then kept as "arf.bad" before the next save replaces it; where "arf.bad" cannot be written,
    // the report says so and why, and every write of the file carries those records on, as they
    // read, until a start can keep them there. A note whose line a file still
    // lacks, or whose debit the members database lacks, is kept in every write of the file until
    // a start completes it. An old file the operator declines gives up its stations and its
    // total, not its notes: they are read and kept as at any start. Once the file is read (or
    // declined), the new content of a rewrite a crash left beside it goes.
    void AutoRecover();
    // The file goes, but for what it still owes: while a note is kept, a file of the books
    // keeps the line of a refused Save or damaged records wait to be kept in "arf.bad", it goes
    // down to those records alone. False when the
    // file could be neither removed nor written so.
    bool DeleteARFile();
    // File > Exit: the file goes once the exit's "End Total" line is in the daily log, so a
    // crash before it (while the end-of-shift question is open) still restores the stations.
    // False again when the console runs on. A file that stays (Save and Exit) is written again
    // then, without the End Total it kept for the shift log once the shift log holds it.
    void setDeleteARFileAtEndTotal(bool bDelete) { m_bDeleteAtEndTotal = bDelete; }
    // The exit's End Total is about to go into the books (clsOV_Main::WriteEndTotal): the file is
    // written again with what it owes, the End Total the shift log lacks among it. False when it
    // could not be, told with what that costs.
    bool KeepEndTotal();
    // The exit's End Total is in the day's log: the file goes (File > Exit), or is written again
    // without the End Total once the shift log holds it (Save and Exit).
    void EndTotalWritten();
    // The exit's End Total is owed no more: the day's log did not take the day's, and the shift
    // it closes stays open for the exit that closes it to make its report. The file is written
    // again as before the exit kept it, so no start closes that shift by it. False when it could
    // not be.
    bool EndTotalNotOwed();

    // "arf.dat" in the program folder.
    static QString ARFilePath();
    // "arf.bad" beside it.
    static QString BadFilePath();

private:
    // What a write of the file holds besides what it owes (the notes, the kept lines): the stations
    // in use and the running total, or nothing.
    enum class RecoveryContent { Stations, OwedAlone };
    // sNote: the note of a session line being written, or empty. sCost: what a failure costs, told
    // with the work's other faults, when it is not what the file's failure costs at any write.
    bool mAutoSave(RecoveryContent eContent, bool bQuiet, const QString &sNote = {}, const QString &sCost = {});
    // The note of the Save under way goes from the recovery file now, as after NotedLineDone.
    // False while the file on the disk still holds it (it could not be written).
    bool mLetNoteGo();

    clsOV_Main &m_objMain;
    QPointer<clsOV_Main> m_mainAlive;
    SaveFileFactory m_saveFile;
    vbrt::CollectionPtr<clsOW_Member> m_colMembers;
    bool m_bDeleteAtEndTotal = false;
    // A save failed and the operator was told; no save has succeeded since.
    bool m_bSaveFailureShown = false;
    // The note of the Save under way (NoteSessionLine), until NotedLineDone.
    QString m_pendingNote;
    // Notes an earlier run left whose line a file, or whose debit the members database, still
    // lacks (a start could not write it there), and those of this run's Saves whose debit the
    // members database could not confirm: every write of the file keeps them, for the next start
    // to complete.
    QStringList m_keptNotes;
    // Damaged records the start could not keep in "arf.bad" (as they read): every write of the
    // file carries them on, so none is lost before a start can keep them there.
    QStringList m_unkeptRecords;
    // The file on the disk holds what it owes alone (notes and kept lines), no station and no
    // total, as its last write or the start's reading found: it is there for what it owes, not to
    // follow the changes (auto-recovery off), and goes once that is settled.
    bool m_bFileOwesAlone = false;
};

} // namespace ovpro
