#pragma once

#include "ovpro/core/clsOW_Member.h"
#include "platform/vbrt/Collection.h"

#include <QMetaObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QSaveFile;

namespace ovpro {

class clsOV_Main;

// One record of the recovery file read back: the running total ("#" and the amount) or a
// station's fields (split at "@").
struct RecoveryRecord
{
    bool isTotal = false;
    // The total's text alone, or every field of a station record.
    QStringList fields;
    // Field 0 of a station record, as a number.
    double station = 0;
    // Field 1 of a station record: the pre-paid panel's layout.
    bool prePaid = false;
};

// Reads one record of the recovery file, checking every field a restore reads and every number
// the console later computes with (the pre-paid state, the goods quantities, the times and
// amounts of a post-paid session, the total): raises the run-time error of the first that
// cannot be read (9 a missing field, 13 no number or truth value, 6 out of range).
RecoveryRecord ReadRecoveryRecord(const QString &sRecord);

// The console's station records, one per configured station, and the auto-recovery file
// "arf.dat" that brings the stations in use and the takings back after a crash or a planned
// restart. The file is replaced in one step: a save that fails leaves the previous one whole.
//
// The takings go into the file's last record, "#" and the running total, which the next run's
// status bar goes on from. Takings that no "End Total" line of the daily log holds yet (all of
// them until the exit writes its line) go into a record of the same form just before it, when
// there are any, and the next run's "End Total" line writes them. A file with the total alone
// carries none: Save and exit leaves such a file, its own "End Total" line holding the takings.
// A reader that knows only the total record takes the last "#" record, which is still the total.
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

    void AutoSave();
    // Writes the recovery file again after a change of a station's state (a start, an end, a
    // payment, a transfer...) when auto-recovery is on, so a crash right after the change
    // brings back what the operator saw, not what the last timed save held. bQuiet: a failure
    // goes unreported (the change came from the network). A failure is reported once: while the
    // saves after changes keep failing (a full disk), the operator is not told again at every
    // click; the next one that succeeds ends that.
    void AutoSaveAfterChange(bool bQuiet = false);
    // Auto-recovery is on (a period of a minute or more): AutoSaveAfterChange writes the file.
    bool SavesAfterChanges() const;
    // Restores every readable record; records that cannot be read are reported once, together,
    // and the file is then kept as "arf.bad" before the next save replaces it.
    void AutoRecover();
    void DeleteARFile();

    // "arf.dat" in the program folder.
    static QString ARFilePath();
    // "arf.bad" beside it.
    static QString BadFilePath();

private:
    void mAutoSave(bool bQuiet);
    void m_objMain_EndTotalWritten();

    clsOV_Main &m_objMain;
    SaveFileFactory m_saveFile;
    vbrt::CollectionPtr<clsOW_Member> m_colMembers;
    QMetaObject::Connection m_endTotalWritten;
    // The recovery file holds what these records hold: this object read it back or wrote it.
    bool m_bFileIsOurs = false;
    // A save failed and the operator was told; no save has succeeded since.
    bool m_bSaveFailureShown = false;
};

} // namespace ovpro
