#pragma once

#include "platform/vbrt/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace ovpro {

class clsOV_Log;

// The files of the console's books. What a file that cannot be written costs the hall depends on
// which it is: a sale is booked only in the day's log and the shift log together (a Save they
// cannot take is refused and its station stays in use); the day's log goes on without its copy;
// the stations in use cannot be restored after a crash without the recovery file.
enum class BookFile {
    DayLog,
    Copy,
    ShiftLog,
    RecoveryFile,
};

// The step of the console's work a write of the books belongs to, which decides what a file that
// cannot take its record costs.
enum class BookStep {
    // A record written into the books, a Save's line above all: while the day's log or the shift
    // log cannot take it, the Save is refused and its station stays in use.
    Record,
    // A day closed (Exit, the midnight roll, a start closing an earlier day): the file lacks the
    // day's End Total.
    Close,
};

// One write of the books that failed: the file and why, in the operator's words.
struct BookFault
{
    BookFault(BookFile eFile, QString sPath, QString sReason, QString sSale = {})
        : file(eFile)
        , path(std::move(sPath))
        , reason(std::move(sReason))
        , sale(std::move(sSale))
    { }

    BookFile file = BookFile::DayLog;
    QString path;
    QString reason;
    // The sale the file lacks when a start could not complete a noted line in it: the recovery
    // file keeps the note for the next start.
    QString sale;
    // The file took a line it could not be cut back from again: it keeps it.
    bool keepsLine = false;
    // The step the write belonged to (that of the work noting it).
    BookStep step = BookStep::Record;
    // What the fault cost the sale, when it is not what a file of that kind costs.
    QString cost;
};

// Why a write of that path failed, in words: what stands in a file's place (a folder, a pipe, a
// socket, a device, a link to nothing) or else what the write met (the disk full, no file to
// write, ...), from the run-time error it raised.
QString WriteFaultReason(const QString &sPath, int nError);
// Why a read of that path failed, in words, as WriteFaultReason says it for a write.
QString ReadFaultReason(const QString &sPath, int nError);

// A member's account that does not take a session's debit, in the operator's words: the member,
// the amount with the console's currency sign (sSign) and why (patronstore::MembersFaultReason).
QString MemberDebitFault(
    const QString &sSign, const QString &sMemberID, vbrt::Currency curAmount, const QString &sReason);

// Notes a write of the books that failed. The piece of work under way (an open BookFaults) tells
// it with the others at its end; with none open it is told at once, in a box of its own. A copy's
// file is told once a run: the daily log goes on without it meanwhile.
void NoteBookFault(BookFault fault);
// The daily log writer's last failure (clsOV_Log::LastFaultPath) noted as a fault of that file.
void NoteWriterFault(const clsOV_Log &log, BookFile file);
// A file that took a line could not be cut back from it (the run-time error it met): it keeps the
// line until a later write takes it back or completes it.
void NoteCutBackFault(BookFile eFile, const QString &sPath, int nError);

// The write faults of the books over one piece of the console's work (a Save, a start, an exit, a
// record written), so the operator is told of them once, in one box, in words. While one lives,
// the faults noted go to it; collectors nest, and what an inner one leaves untold goes to the one
// around it. The outermost tells what is left when it goes. A fault belongs to the step of the
// innermost collector that names one (a Record without any).
class BookFaults
{
public:
    BookFaults();
    explicit BookFaults(BookStep eStep);
    ~BookFaults();
    BookFaults(const BookFaults &) = delete;
    BookFaults &operator=(const BookFaults &) = delete;

    // A piece of work is under way: a fault noted now is told at its end.
    static bool Collecting();

    // "<file> cannot be written: <reason>." for each file with a fault not told yet, one line a
    // file, with what else it met (a line it keeps) and what it lacks (each sale, the End
    // Total); a copy's file told earlier in the run is left out. The faults count as told then.
    QStringList TakeLines();
    // Tells the faults not told yet in one box: the lines and what becomes of the sales.
    void Tell();
    // The sale the day's log's faults noted so far were met by is booked after all, in the day's
    // log at that path: that is what they are told to have cost.
    void BookedIn(const QString &sPath);

private:
    friend void NoteBookFault(BookFault fault);
    QList<BookFault> m_faults;
    qsizetype m_told = 0;
    std::optional<BookStep> m_step;
};

} // namespace ovpro
