#include "ovpro/core/clsOneWindow.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/NotedLine.h"
#include "ovpro/core/RecoveryFileRecords.h"
#include "ovpro/core/UnwrittenRecords.h"
#include "ovpro/core/clsShiftLog.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "panes/sessiontext/PanelState.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/files/RecordReader.h"
#include "platform/files/VbFile.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/TextCodec.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <QFile>
#include <QHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <utility>

namespace ovpro {
namespace {

const QString kFileName = QStringLiteral("arf.dat");
// Where a recovery file that could not be read whole is kept, so the next save does not take
// the sessions it still holds with it.
const QString kBadFileName = QStringLiteral("arf.bad");
// How much of the damaged records the report shows.
constexpr int kShownRecords = 3;
constexpr int kShownLength = 80;

const common::Module kModule(common::Deliverable::OVPro, "clsOneWindow");

QString stationRecord(const clsOW_Member &m)
{
    QStringList fields { QString::number(m.PCIndex()), vbrt::CStr(m.LocalDefault()) };
    if (m.LocalDefault()) {
        fields << m.B4StateString() << m.GetGoodsQty() << m.MemberID();
    } else {
        fields << m.StartTime() << m.EndTime() << m.TotalTime() << m.UserName() << m.TotalUser() << m.GetGoodsQty()
               << m.TotalGoods() << m.Total() << m.MemberID();
    }
    fields << SessionMomentFields({ m.StartedAt(), m.EndedAt() });
    return RecoveryRecordOf(RecoveryKind::Station, fields);
}

// A rewrite of the file puts its new content beside it first (QSaveFile: the file's name, "."
// and six letters) and renames it over the file: a crash between the two leaves it there, and
// the file is what the console last saved whole. Only names of exactly that form go, and only
// files.
void removeLeftoverRewrites()
{
    const QString prefix = kFileName + QLatin1Char('.');
    constexpr qsizetype kLetters = 6;
    const QDir folder(platform::programFolder());
    const QStringList names = folder.entryList(
        { prefix + QString(kLetters, QLatin1Char('?')) }, QDir::Files | QDir::NoSymLinks | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        const QString letters = name.mid(prefix.size());
        const bool leftover = name.startsWith(prefix) && letters.size() == kLetters
            && std::all_of(letters.cbegin(), letters.cend(), [](QChar c) {
                   return (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                       || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
               });
        if (leftover)
            platform::removeFileQuietly(folder.filePath(name));
    }
}

// Records of the recovery file that could not be restored, told together in words; the file is
// kept as "arf.bad" first, so the next save does not take what they hold with it. Where it cannot
// be, the report says why, and the records stay in the recovery file (the caller carries them on).
// The debit of a note that cannot be trusted is not taken without its line, nor one no Save
// writes: each is told in words, naming the member and the amount. True when the file is kept as "arf.bad".
bool tellDamaged(clsOV_Main &objMain, const QString &sPath, const QStringList &damaged)
{
    int notKept = 0;
    try {
        platform::FileCopy(sPath, clsOneWindow::BadFilePath());
    } catch (const vbrt::VbError &e) {
        notKept = e.number();
    }
    QStringList shown;
    for (const QString &text : damaged.mid(0, kShownRecords))
        shown << (text.size() > kShownLength ? text.left(kShownLength) + QStringLiteral("...") : text);
    for (const QString &text : damaged) {
        if (const QString unwritten = UnwrittenDebitWords(text); !unwritten.isEmpty())
            shown << unwritten;
        const std::optional<NotedLine> note = ReadNoteRecord(text);
        if (note && note->debit) {
            shown << MemberDebitFault(objMain.OV_Options()->CurrencySign(), note->debit->memberID, note->debit->amount,
                QStringLiteral("the session of ") + note->debit->details
                    + QStringLiteral(" has no line in the daily log to go with it"));
        }
    }
    QString report
        = QStringLiteral("%1 record(s) of the auto-recovery file could not be restored:\r\n").arg(damaged.size())
        + shown.join(QStringLiteral("\r\n"));
    if (notKept == 0)
        report += QStringLiteral("\r\nThe file is kept as ") + kBadFileName + QLatin1Char('.');
    else
        report += QStringLiteral("\r\nThey are not kept: ") + QDir::toNativeSeparators(clsOneWindow::BadFilePath())
            + QStringLiteral(" cannot be written: ") + WriteFaultReason(clsOneWindow::BadFilePath(), notKept)
            + QStringLiteral(". The auto-recovery file keeps them until a start can keep them in ") + kBadFileName
            + QLatin1Char('.');
    // The hall's own file, told in words: what is lost and where it is kept.
    platform::MsgBox(report, platform::vb::Exclamation, kModule.title());
    return notKept == 0;
}

} // namespace

clsOneWindow::clsOneWindow(clsOV_Main &objMain, SaveFileFactory saveFile)
    : m_objMain(objMain)
    , m_mainAlive(&objMain)
    , m_saveFile(std::move(saveFile))
{
    objMain.setRecoveryFile(this);
}

clsOneWindow::~clsOneWindow()
{
    // A root object released first has nothing to forget.
    if (m_mainAlive)
        m_mainAlive->setRecoveryFile(nullptr);
}

bool clsOneWindow::KeepEndTotal()
{
    // Quiet: the exit tells it with the other files it could not write.
    return mAutoSave(SavesAfterChanges() ? RecoveryContent::Stations : RecoveryContent::OwedAlone, true, {},
        QStringLiteral("No End Total line is written: the takings of the daily log and the shift log stay open "
                       "until an exit can keep the shift's End Total in the auto-recovery file."));
}

void clsOneWindow::EndTotalWritten()
{
    // A file that stays (Save and Exit) keeps the End Total only while the shift log lacks it.
    if (m_bDeleteAtEndTotal || m_bFileOwesAlone)
        DeleteARFile();
    else
        mAutoSave(RecoveryContent::Stations, true);
}

bool clsOneWindow::EndTotalNotOwed()
{
    if (m_bFileOwesAlone)
        return DeleteARFile();
    return mAutoSave(RecoveryContent::Stations, true);
}

QString clsOneWindow::ARFilePath()
{
    return platform::joinPath(platform::programFolder(), kFileName);
}

QString clsOneWindow::BadFilePath()
{
    return platform::joinPath(platform::programFolder(), kBadFileName);
}

vbrt::CollectionPtr<clsOW_Member> clsOneWindow::OWMembers()
{
    if (!m_colMembers)
        m_colMembers = vbrt::makeCollection<clsOW_Member>();
    return m_colMembers;
}

bool clsOneWindow::CreateOWMembers()
{
    auto proc = kModule.procedure("CreateOWMembers");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        m_colMembers = vbrt::makeCollection<clsOW_Member>();
        proc.step("02");
        const auto options = m_objMain.OV_Options();
        const auto strings = options->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const int16_t stations = strings->ArrMax();
        proc.step("03");
        for (int16_t n = 1; n <= stations; ++n) {
            auto member = std::make_shared<clsOW_Member>();
            member->setPCIndex(n);
            member->BuildPOSCollection(options->OVDBLib()->ValuesCollection());
            UpdateNetworkAddress(*member);
            m_colMembers->add(member, QString::number(n));
        }
        result = true;
    });
    return result;
}

void clsOneWindow::UpdateNetworkAddress(clsOW_Member &objMember)
{
    auto proc = kModule.procedure("UpdateNetworkAddress");
    proc.run([&] {
        proc.step("01");
        const auto records = m_objMain.OV_Options()->OVDBLib()->PCItems();
        if (!records)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const auto &record = records->item(GetPCKey(m_objMain, objMember.PCIndex()));
        proc.step("02");
        const bool networkPath = m_objMain.OV_RegSettings()->OVRegItem()->NetworkConnectionMode() == 2;
        objMember.setConnectionStr(networkPath ? record->NetPath() : record->IPAddress());
    });
}

void clsOneWindow::TarnsferOWMember(int16_t nFrom, int16_t nTo)
{
    auto proc = kModule.procedure("TarnsferOWMember");
    proc.run([&] {
        proc.step("01");
        const auto members = OWMembers();
        const auto source = members->item(static_cast<int>(nFrom));
        const auto target = members->item(static_cast<int>(nTo));
        proc.step("02");
        target->setEndTime(source->EndTime());
        target->BuildPOSCollection(source->POSs());
        target->setInUse(source->InUse());
        target->setLocalDefault(source->LocalDefault());
        target->setLogString(source->LogString());
        target->setStartTime(source->StartTime());
        target->setStartedAt(source->StartedAt());
        target->setEndedAt(source->EndedAt());
        target->setTotal(source->Total());
        target->setTotalGoods(source->TotalGoods());
        target->setTotalTime(source->TotalTime());
        target->setTotalUser(source->TotalUser());
        target->setUserName(source->UserName());
        target->setB4StateString(source->B4StateString());
        target->setMemberID(source->MemberID());
        proc.step("03");
        source->Clear();
    });
}

bool clsOneWindow::AutoSave()
{
    return mAutoSave(RecoveryContent::Stations, false);
}

void clsOneWindow::AutoSaveAfterChange(bool bQuiet)
{
    if (!SavesAfterChanges())
        return;
    mAutoSave(RecoveryContent::Stations, bQuiet || m_bSaveFailureShown);
}

bool clsOneWindow::SavesAfterChanges() const
{
    int32_t period = 0;
    common::ignoringErrors([&] { period = m_objMain.OV_RegSettings()->OVRegItem()->AutorecoveryMin(); });
    // A file that is there is what the next start restores (a Refresh or Save and Exit wrote it
    // with auto-recovery off): it follows every change, or a session saved since comes back
    // running. One that keeps notes alone restores no station.
    return period >= 1 || (QFileInfo(ARFilePath()).isFile() && !m_bFileOwesAlone);
}

bool clsOneWindow::NoteSessionLine(
    const QString &sLine, const QDateTime &dBegan, const std::optional<patronstore::DebitNote> &debit)
{
    NotedLine note;
    note.line = sLine;
    note.debit = debit;
    const bool known = common::ignoringErrors([&] {
        const auto strings = m_objMain.OV_Options()->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // A line of a new day lets the day that ends roll first: the note then gives the new
        // day's file as it stands right before the line, its date line in it. A Save rolls it
        // before it sets the station free, so nothing here waits on the operator.
        note.file = OpenLogFileFor(m_objMain, sLine, 0, dBegan);
        note.main = BookPlace(platform::joinPath(strings->LogFileDefault(), note.file));
        const QString copyFolder = m_objMain.LogCopyFolder();
        if (!copyFolder.isEmpty())
            note.copy = BookPlace(platform::joinPath(copyFolder, note.file));
        note.shift = BookPlace(m_objMain.ShiftLogFile()->FullFilePath());
    });
    if (!known)
        return false;
    const QString record = NoteRecord(note);
    const RecoveryContent content = SavesAfterChanges() ? RecoveryContent::Stations : RecoveryContent::OwedAlone;
    // Quiet: a Save that cannot note its line says so in its own words.
    if (!mAutoSave(content, true, record))
        return false;
    m_pendingNote = record;
    return true;
}

std::optional<NotedLine> clsOneWindow::PendingLine() const
{
    return ReadNoteRecord(m_pendingNote);
}

void clsOneWindow::NotedLineDone()
{
    m_pendingNote.clear();
    if (m_bFileOwesAlone)
        DeleteARFile();
}

void clsOneWindow::NotedLineDoneOwingDebit()
{
    // The Save is booked: the debit alone is owed, and goes with the line the day's log holds. The
    // shift log and the copy are not the note's any more: a shift begun since (its end-of-shift
    // report) may end where the note puts the line, and would take it a second time.
    if (std::optional<NotedLine> owed = ReadNoteRecord(m_pendingNote)) {
        owed->copy.reset();
        owed->shift.reset();
        m_keptNotes << NoteRecord(*owed);
    }
    mLetNoteGo();
}

namespace {

// A file that holds the line at its place, whole and with nothing a power cut left after it.
bool isSettled(const PlaceRead &read)
{
    return read.place == NotedPlace::WholeLine && !read.cutTo;
}

// One file a noted line goes to, its noted place, and what it holds there.
struct NotedFile
{
    BookFile kind = BookFile::DayLog;
    QString path;
    qint64 place = 0;
    PlaceRead read;
};

// The files a note's line goes to (the day's log, its copy while the copy is on, the shift log),
// each with its own noted place, not read yet.
QList<NotedFile> notedPlaces(clsOV_Main &objMain, const NotedLine &note)
{
    const auto strings = objMain.OV_Options()->Strings();
    if (!strings)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    QList<NotedFile> files { { BookFile::DayLog, platform::joinPath(strings->LogFileDefault(), note.file), note.main,
        {} } };
    const QString copyFolder = note.copy ? objMain.LogCopyFolder() : QString();
    if (!copyFolder.isEmpty())
        files.append({ BookFile::Copy, platform::joinPath(copyFolder, note.file), *note.copy, {} });
    if (note.shift)
        files.append({ BookFile::ShiftLog, clsShiftLog::FullFilePath(), *note.shift, {} });
    return files;
}

// The files a note's line goes to, each read at its own noted place; none for a note that cannot
// be trusted.
QList<NotedFile> notedFiles(clsOV_Main &objMain, const NotedLine &note)
{
    QList<NotedFile> files = notedPlaces(objMain, note);
    NotedFile &main = files.first();
    main.read
        = ReadTrustedNote(note, objMain.OV_Options()->Strings()->LogFileDefault(), platform::clock().now().date());
    if (main.read.place == NotedPlace::Other)
        return {};
    for (NotedFile &file : files) {
        if (file.kind == BookFile::DayLog)
            continue;
        file.read = ReadNotedPlace(file.path, file.place, note.line);
        // A shift log the line would begin (nothing stood in its place that took lines when the
        // line was noted) begins its shift first, as every shift log does.
        if (file.kind == BookFile::ShiftLog && file.place == 0 && file.read.place == NotedPlace::Nothing)
            file.read.missing.prepend(clsShiftLog::Opening());
    }
    return files;
}

// A file of the books that keeps the line of a refused Save where a note puts another line (the
// noted Save found it kept there, and would have cut it back before writing its own): it is cut
// back first, on the disk itself, as that Save would have done, so the note's line goes in its
// place. One that cannot be cut back is told and keeps the line.
void takeBackKeptLines(clsOV_Main &objMain, const NotedLine &note)
{
    if (!NoteNamesItsDay(note, platform::clock().now().date()))
        return;
    const QSet<QString> keeping = FilesKeepingLines();
    for (const NotedFile &file : notedPlaces(objMain, note)) {
        if (!keeping.contains(file.path) || BookPlace(file.path) != file.place
            || ReadNotedPlace(file.path, file.place, note.line).place != NotedPlace::Other)
            continue;
        const auto takeBack = [&] { TakeBackKeptLine(file.path, file.kind); };
        if (file.kind == BookFile::DayLog) {
            const QFileInfo info(file.path);
            objMain.LogFile()->WhileWritable(info.path(), info.fileName(), takeBack);
        } else {
            takeBack();
        }
    }
}

// The file lacks the line and can be given it: anything else at its place is no sale of this
// note's (the file was begun again since), unless the file itself cannot be read.
bool lacksLine(const NotedFile &file)
{
    if (isSettled(file.read))
        return false;
    return file.read.place != NotedPlace::Other || platform::VbFile::isNoFile(file.path);
}

// Gives one file what it lacks of the noted line at its place: the line, or the rest of a line
// a crash cut short, after the zeros a power cut left are cut away. The run-time error that
// stopped it; 0 once the file holds the line, or when it lacks nothing it can be given.
int completeLine(clsOV_Main &objMain, const NotedFile &file)
{
    if (!lacksLine(file))
        return 0;
    if (file.read.place == NotedPlace::Other)
        return vbrt::errnum::PathFileAccessError;
    int error = 0;
    const auto complete = [&] {
        try {
            CompleteNotedPlace(file.path, file.read);
        } catch (const vbrt::VbError &e) {
            error = e.number();
        }
    };
    if (file.kind == BookFile::DayLog) {
        const QFileInfo info(file.path);
        objMain.LogFile()->WhileWritable(info.path(), info.fileName(), complete);
    } else {
        complete();
    }
    return error;
}

// The noted debits the start could not complete (the members database held, gone or full), by
// their text: their notes stay in the recovery file for the next start. A piece of the run.
struct OwedDebits
{
    QSet<QString> texts;
};

QSet<QString> &owedDebits()
{
    return platform::Context::current().shared<OwedDebits>().texts;
}

// The member's debit of a Save a crash cut short is completed when the members database lacks
// it, as the Save would have ended; what stops it is told in words. The members service is the
// one the console made by its identifier: any other object there completes nothing.
void settleDebit(clsOV_Main &objMain, const patronstore::DebitNote &debit)
{
    QString reason;
    std::shared_ptr<QObject> service;
    common::ignoringErrors([&] { service = objMain.DBMember(); });
    if (patronstore::SessionDebit::Complete(
            qobject_cast<patronstore::clsMemberFactory *>(service.get()), debit, reason)) {
        owedDebits().remove(debit.text());
        return;
    }
    owedDebits().insert(debit.text());
    platform::MsgBox(MemberDebitFault(objMain.OV_Options()->CurrencySign(), debit.memberID, debit.amount, reason)
            + QStringLiteral("\r\nThe session of ") + debit.details
            + QStringLiteral(
                " is in the daily log without it. The auto-recovery file keeps the debit: the next start that "
                "can write the account takes it there."),
        platform::vb::Exclamation, kModule.title());
}

// What a noted sale that a file of the books lacks costs its member: his debit waits with it.
QString debitWaits(clsOV_Main &objMain, const patronstore::DebitNote &debit)
{
    return MemberDebitFault(objMain.OV_Options()->CurrencySign(), debit.memberID, debit.amount,
               QStringLiteral("the session of ") + debit.details + QStringLiteral(" is not in the books yet"))
        + QStringLiteral("\r\nThe auto-recovery file keeps each sale a file lacks, and the debit with its sale: the "
                         "next start that can write the file writes the sale there and then takes the debit.");
}

// Completes the Save a crash cut short at its note: each file that lacks the line at its own place
// gets what it lacks, whatever the others hold, as the Save would have ended. One that cannot take
// it is told, and the note stays for the next start (AutoRecover). The debit goes with the line:
// only once the books (the day's log and the shift log, which go on without the copy) hold it.
// False while the shift log lacks the sale.
bool settleNote(clsOV_Main &objMain, const NotedLine &note)
{
    takeBackKeptLines(objMain, note);
    const QList<NotedFile> files = notedFiles(objMain, note);
    bool booked = !files.isEmpty();
    bool shiftHoldsSale = true;
    for (const NotedFile &file : files) {
        const int error = completeLine(objMain, file);
        if (error == 0) {
            if (file.read.place != NotedPlace::Other)
                KeptLineBooked(file.path, file.place, note.line);
            continue;
        }
        BookFault fault { file.kind, file.path, WriteFaultReason(file.path, error), note.line };
        if (file.kind == BookFile::ShiftLog)
            shiftHoldsSale = false;
        if (file.kind != BookFile::Copy) {
            booked = false;
            // The debit waits with its sale, and the note keeps it whatever the file holds now (a
            // write whose sync the disk refused may have left the line there): only a start that
            // takes the debit lets the note go.
            if (note.debit) {
                owedDebits().insert(note.debit->text());
                fault.cost = debitWaits(objMain, *note.debit);
            }
        }
        NoteBookFault(std::move(fault));
    }
    if (note.debit && booked)
        settleDebit(objMain, *note.debit);
    return shiftHoldsSale;
}

// What the file owes a file of the books or the members database, the one rule its writes, its
// removal and a start's reading of it ask.
//
// The records every write puts after its stations, the file going only when there are none: the
// notes a start could not complete and those whose debit the members database could not confirm
// (keptNotes), the lines refused Saves left in files, the End Totals the shift log lacks, and the
// damaged records "arf.bad" could not keep (unkept, as they read).
QStringList owedRecords(const QStringList &keptNotes, const QStringList &unkept)
{
    QStringList owed = keptNotes;
    owed << KeptLineRecords() << clsShiftLog::LackingEndTotalRecords();
    for (const QString &record : unkept)
        owed << RecoveryRecordOf(RecoveryKind::Unkept, { record });
    return owed;
}

// What a record a start reads from the file owes: a record it keeps among those above, a damaged
// one, or nothing (a note settled, a station, the total).
enum class Owing { Nothing, Owed, Damaged };
Owing owingOf(clsOV_Main &objMain, const QString &sRecord)
{
    switch (RecoveryKindOf(sRecord)) {
    case RecoveryKind::Note:
    case RecoveryKind::DebitNote: {
        // Completed when the log was opened, unless a file still lacks its line or the members
        // database its debit; one that cannot be trusted is damaged.
        bool trusted = false;
        bool lacks = false;
        common::ignoringErrors([&] {
            const std::optional<NotedLine> note = ReadNoteRecord(sRecord);
            const QList<NotedFile> files = note ? notedFiles(objMain, *note) : QList<NotedFile>();
            trusted = !files.isEmpty();
            lacks = std::any_of(files.cbegin(), files.cend(), lacksLine)
                || (trusted && note->debit && owedDebits().contains(note->debit->text()));
        });
        return lacks ? Owing::Owed : trusted ? Owing::Nothing : Owing::Damaged;
    }
    case RecoveryKind::KeptLine:
        // Taken up when the log was opened, unless its file does not bear it out.
        return KeptLineRecordDamaged(sRecord) ? Owing::Damaged : Owing::Owed;
    case RecoveryKind::LackingEndTotal:
        // Taken up before an earlier day is closed, unless it is no money.
        return clsShiftLog::EndTotalRecordDamaged(sRecord) ? Owing::Damaged : Owing::Owed;
    case RecoveryKind::Unkept:
        // One an earlier start could not keep is told again, and carried until "arf.bad" keeps it.
        return Owing::Damaged;
    case RecoveryKind::Station:
    case RecoveryKind::Total:
    case RecoveryKind::GoodsSold:
        break;
    }
    return Owing::Nothing;
}

// The notes of a start's records the file owes, kept whether or not its stations are restored;
// the index of each damaged record of the kinds it owes goes into damaged.
QStringList owedNotes(clsOV_Main &objMain, const QStringList &records, QList<qsizetype> &damaged)
{
    QStringList owed;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString &text = records.at(i);
        const Owing owing = owingOf(objMain, text);
        if (owing == Owing::Damaged)
            damaged << i;
        else if (owing == Owing::Owed && IsNoteRecord(text))
            owed << text;
    }
    return owed;
}

} // namespace

void clsOneWindow::TakeBackNotedLine(clsOW_Member &objStation)
{
    // The rewrite that lets the note go holds the station running again, as the refused Save
    // leaves it.
    objStation.setInUse(true);
    common::ignoringErrors([&] {
        const std::optional<NotedLine> note = ReadNoteRecord(m_pendingNote);
        if (!note)
            return;
        for (const NotedFile &file : notedFiles(m_objMain, *note)) {
            if (file.read.place == NotedPlace::WholeLine || file.read.place == NotedPlace::Beginning)
                TakeBackToPlace(*m_objMain.LogFile(), file.kind, file.path, file.place, note->line);
        }
        // A day the Save rolled went back with the line its End Total followed, and is closed
        // again at the note's place: the note goes first, or a start after a crash would find
        // that End Total where the note has the line. While the file still holds it, the day
        // stays open for a start to close.
        if (mLetNoteGo())
            m_objMain.CloseRolledDay(note->file);
    });
}

bool clsOneWindow::mLetNoteGo()
{
    m_pendingNote.clear();
    // Each write says itself whether it worked: the note is gone once the last of them put a file
    // without it in place, or removed the file. With neither, a file that is there still holds it.
    std::optional<bool> gone;
    if (m_bFileOwesAlone)
        gone = DeleteARFile();
    if (SavesAfterChanges())
        gone = mAutoSave(RecoveryContent::Stations, true);
    return gone.value_or(!QFileInfo::exists(ARFilePath()));
}

void clsOneWindow::SettleNotedLine(clsOV_Main &objMain)
{
    auto proc = kModule.procedure("SettleNotedLine");
    proc.run([&] {
        proc.step("01");
        const QString path = ARFilePath();
        if (!QFileInfo(path).isFile())
            return;
        const QStringList records = platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line);
        // The lines files keep from refused Saves, known before any note writes there, and the
        // End Totals the shift log lacks.
        for (const QString &record : records) {
            ReadKeptLineRecord(record);
            clsShiftLog::ReadLackingEndTotalRecord(record);
        }
        bool shiftLacksSale = false;
        for (const QString &record : records) {
            proc.step("02");
            // A note that cannot be trusted completes nothing, its debit included: the recovery
            // reports it with the other damaged records.
            const std::optional<NotedLine> note = IsNoteRecord(record) ? ReadNoteRecord(record) : std::nullopt;
            if (note && !settleNote(objMain, *note))
                shiftLacksSale = true;
        }
        proc.step("03");
        // An exit's End Total follows the sales it closes: it waits while the shift log lacks one.
        const auto strings = objMain.OV_Options()->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!shiftLacksSale)
            clsShiftLog::WriteLackingEndTotals(strings->LogFileDefault());
    });
}

bool clsOneWindow::mAutoSave(RecoveryContent eContent, bool bQuiet, const QString &sNote, const QString &sCost)
{
    // A save while a Save's line is under way (the control timer's, or a change's, while a box
    // of that Save is open) keeps its note: the line is not in every file yet.
    const QString note = sNote.isEmpty() ? m_pendingNote : sNote;
    auto proc = kModule.procedure("AutoSave");
    const bool saved = proc.run(
        [&] {
            proc.step("01");
            const QString path = ARFilePath();
            std::unique_ptr<QSaveFile> file = m_saveFile ? m_saveFile(path) : std::make_unique<QSaveFile>(path);
            if (!file)
                vbrt::raise(vbrt::errnum::PathFileAccessError);
            platform::openChecked(*file);
            auto write = [&](const QString &record) {
                const QByteArray bytes
                    = platform::encodeText(platform::RecordWriter::textRecord(record), platform::TextEncoding::Utf8)
                    + "\r\n";
                platform::writeChecked(*file, bytes);
            };
            proc.step("02");
            const bool stations = eContent == RecoveryContent::Stations;
            for (const auto &member : *OWMembers()) {
                if (!member->InUse() || !stations)
                    continue;
                write(stationRecord(*member));
                for (const ovdblib::clsPOSItem &sold : member->GoodsSold())
                    write(RecoveryRecordOf(RecoveryKind::GoodsSold, GoodsSoldFields(member->PCIndex(), sold)));
            }
            for (const QString &record : owedRecords(m_keptNotes, m_unkeptRecords))
                write(record);
            if (!note.isEmpty())
                write(note);
            proc.step("03");
            // Plain number text: the total reads back the same whatever the machine's locale.
            if (stations)
                write(RecoveryRecordOf(RecoveryKind::Total, { vbrt::CStr(m_objMain.DeriveRunningTotal()) }));
            proc.step("04");
            platform::commitChecked(*file);
        },
        [&](const vbrt::VbError &e) {
            // Quiet: the work under way (a Save) tells it with what else it met, if any is.
            if (bQuiet && BookFaults::Collecting()) {
                BookFault fault { BookFile::RecoveryFile, ARFilePath(), WriteFaultReason(ARFilePath(), e.number()) };
                fault.cost = sCost;
                NoteBookFault(std::move(fault));
            }
            // A full disk or a folder that cannot be written is the hall's to put right: told in
            // words, with what the operator loses meanwhile.
            if (!bQuiet) {
                platform::MsgBox(QStringLiteral("The auto-recovery file could not be written: ")
                        + WriteFaultReason(ARFilePath(), e.number()) + QStringLiteral(".\r\n")
                        + QDir::toNativeSeparators(ARFilePath())
                        + QStringLiteral("\r\nThe sessions in use cannot be restored after a crash until it is "
                                         "written again."),
                    platform::vb::Exclamation, kModule.title());
            }
            return true;
        });
    if (saved) {
        m_bSaveFailureShown = false;
        m_bFileOwesAlone = eContent == RecoveryContent::OwedAlone;
    } else if (!bQuiet)
        m_bSaveFailureShown = true;
    return saved;
}

namespace {

// A file more than three hours old is restored only when the operator says so; one whose age
// cannot be read is not.
bool restoresFileOfThatAge(const QString &sPath)
{
    qint64 hours = 0;
    try {
        hours = qAbs(vbrt::DateDiff(QStringLiteral("h"), platform::FileDateTime(sPath), platform::clock().now()));
    } catch (const vbrt::VbError &) {
        return false;
    }
    return hours <= 3
        || platform::MsgBox(QStringLiteral("Auto-recovery file is more than 3 hours old.\r\n"
                                           "Some information could be out of date and may be loaded "
                                           "incorrectly. Proceed?"),
               platform::vb::Question | platform::vb::YesNo, kModule.title())
        == platform::vb::ResultYes;
}

// The quantities by position of a station's record.
const QString &goodsQtyField(const RecoveryRecord &record)
{
    return record.fields.at(record.prePaid ? 3 : 7);
}

// A station's session as its record holds it, running again, with the goods lines sold that
// follow the record; a record without them has its quantities read by position.
void restoreStation(clsOW_Member &member, const RecoveryRecord &record, const QList<ovdblib::clsPOSItem> &sold)
{
    const QStringList &fields = record.fields;
    if (sold.isEmpty())
        member.SetGoodsQty(goodsQtyField(record));
    else
        member.TakeUpGoods(sold);
    if (record.prePaid) {
        member.setLocalDefault(true);
        member.setB4StateString(fields.at(2));
        member.setMemberID(fields.at(4));
    } else {
        member.setLocalDefault(false);
        member.setStartTime(fields.at(2));
        member.setEndTime(fields.at(3));
        member.setTotalTime(fields.at(4));
        member.setUserName(fields.at(5));
        member.setTotalUser(fields.at(6));
        member.setTotalGoods(fields.at(8));
        member.setTotal(fields.at(9));
        member.setMemberID(fields.at(10));
    }
    member.setStartedAt(record.moments.startedAt);
    member.setEndedAt(record.moments.endedAt);
    member.setInUse(true);
}

// The records of the stations, the goods lines they sold and the running total, each read once;
// the index of each that cannot be read goes into damaged. A goods line sold goes with the last
// station record before it of its station (of two records of one station, the later wins), and
// none with one before a damaged station record: the console writes a station's goods lines right
// after its record, so those after a damaged one are its own, whatever station it named. A goods
// line that takes its station's goods past money (which its Save could not add up) is damaged.
// The last "#" record is the running total; a "#" record before it is read past, since the
// takings are the daily log's, never the recovery file's.
struct StationRecords
{
    QList<std::pair<qsizetype, RecoveryRecord>> stations;
    QHash<qsizetype, QList<ovdblib::clsPOSItem>> soldAfter;
    std::optional<RecoveryRecord> total;
    // Whether the file holds a station or a total at all.
    bool held = false;
};

StationRecords readStationRecords(const QStringList &records, QList<qsizetype> &damaged)
{
    qsizetype totalAt = -1;
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (RecoveryKindOf(records.at(i)) == RecoveryKind::Total)
            totalAt = i;
    }
    StationRecords read;
    QHash<int, qsizetype> lastRecordOf;
    // What the goods lines of each station record come to so far.
    QHash<qsizetype, vbrt::Currency> goodsAfter;
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString &text = records.at(i);
        const RecoveryKind kind = RecoveryKindOf(text);
        if (text.isEmpty() || (kind == RecoveryKind::Total && i != totalAt)
            || (kind != RecoveryKind::Station && kind != RecoveryKind::Total && kind != RecoveryKind::GoodsSold))
            continue;
        read.held = read.held || kind != RecoveryKind::GoodsSold;
        RecoveryRecord record;
        try {
            record = ReadRecoveryRecord(text);
            if (record.goodsSold && lastRecordOf.contains(record.station))
                goodsAfter[lastRecordOf.value(record.station)] += record.goodsAmount;
        } catch (const vbrt::VbError &) {
            damaged << i;
            // The goods lines after it are its own: none joins an earlier record.
            if (kind == RecoveryKind::Station)
                lastRecordOf.clear();
            continue;
        }
        if (record.goodsSold) {
            if (lastRecordOf.contains(record.station))
                read.soldAfter[lastRecordOf.value(record.station)] << *record.goodsSold;
        } else if (record.isTotal) {
            read.total = record;
        } else {
            lastRecordOf.insert(record.station, i);
            read.stations.append({ i, record });
        }
    }
    return read;
}

// Restores every readable station record and the running total; the index of each record that
// cannot be read goes into damaged. False when the file holds neither (notes and kept lines
// alone: a file written for a Save with auto-recovery off).
bool restoreStations(clsOV_Main &objMain, const vbrt::CollectionPtr<clsOW_Member> &members, const QStringList &records,
    QList<qsizetype> &damaged)
{
    const StationRecords read = readStationRecords(records, damaged);
    if (read.total)
        objMain.setPreviousTotal(read.total->fields.at(0));
    for (const auto &[i, record] : read.stations) {
        // A station beyond the hall's is passed over without a word.
        if (record.station < 1 || record.station > members->count())
            continue;
        clsOW_Member &member = *members->item(record.station);
        const QList<ovdblib::clsPOSItem> sold = read.soldAfter.value(i);
        // An older file's record that sold goods past the end of the goods list was written with
        // another list: its quantities would land on other goods, so it is reported, not restored.
        if (sold.isEmpty() && !member.GoodsQtyFits(goodsQtyField(record))) {
            damaged << i;
            continue;
        }
        restoreStation(member, record, sold);
    }
    return read.held;
}

} // namespace

void clsOneWindow::AutoRecover()
{
    auto proc = kModule.procedure("AutoRecover");
    proc.run([&] {
        proc.step("01");
        const QString path = ARFilePath();
        if (platform::Dir(path, platform::vb::Normal) != kFileName)
            return;

        proc.step("02");
        // A file declined (or whose age cannot be read) gives up its stations and its total, not
        // what its notes and kept lines still owe a file of the books or the members database:
        // those are read, kept and completed as at any start.
        const bool restore = restoresFileOfThatAge(path);

        proc.step("03");
        QStringList records;
        if (restore)
            records = platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line);
        else
            common::ignoringErrors(
                [&] { records = platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line); });
        removeLeftoverRewrites();

        proc.step("04");
        // A damaged record costs only itself: every readable one is restored, the damaged ones
        // are reported together at the end, and the file is kept as it is, beside the next save.
        // Kept lines were read when the log was opened, and go with every save while a file
        // keeps one.
        QList<qsizetype> damagedAt;
        m_keptNotes << owedNotes(m_objMain, records, damagedAt);
        const bool stations = restore && restoreStations(m_objMain, OWMembers(), records, damagedAt);
        m_bFileOwesAlone = !stations;

        proc.step("05");
        std::sort(damagedAt.begin(), damagedAt.end());
        QStringList damaged;
        for (const qsizetype i : std::as_const(damagedAt)) {
            const QString &text = records.at(i);
            // One an earlier start could not keep is told and carried as it read.
            damaged << (RecoveryKindOf(text) == RecoveryKind::Unkept ? RecoveryFields(text, 0)->constFirst() : text);
        }
        m_unkeptRecords.clear();
        if (!damaged.isEmpty() && !tellDamaged(m_objMain, path, damaged))
            m_unkeptRecords = damaged;
        // A file whose records were restored stays, damaged or not, until the next save replaces
        // it; a declined one, or one of notes alone, goes now but for what it still owes.
        if (m_bFileOwesAlone && (!restore || damaged.isEmpty()))
            DeleteARFile();
    });
}

bool clsOneWindow::DeleteARFile()
{
    // What the file still owes stays for the next start.
    if (owedRecords(m_keptNotes, m_unkeptRecords).isEmpty())
        return platform::removeFileQuietly(ARFilePath()) || !QFileInfo::exists(ARFilePath());
    return mAutoSave(RecoveryContent::OwedAlone, true);
}

} // namespace ovpro
