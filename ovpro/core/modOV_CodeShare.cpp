#include "ovpro/core/modOV_CodeShare.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/DayLedger.h"
#include "ovpro/core/NotedLine.h"
#include "ovpro/core/RecoveryFileRecords.h"
#include "ovpro/core/clsShiftLog.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_Login.h"
#include "ovpro/core/modOV_Reciept.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/ProgramCommand.h"
#include "platform/Services.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <functional>
#include <optional>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "modOV_CodeShare");

qint64 lengthOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// The file cut back to that length on the disk itself.
void cutBack(const QString &sPath, qint64 nPlace)
{
    platform::VbFile::mendEnd(sPath, nPlace);
}

// The line of a Save that was refused and that a file of the books keeps after its place, since
// the file could not be cut back to it: where the line begins, the line, and the file's length
// once the cut-back failed. It holds while the file is that long: anything written since ends it.
struct KeptLine
{
    qint64 place = 0;
    QString line;
    qint64 length = 0;
};

// The files that keep such a line, by their paths, and the records of such lines the start read
// that their files do not bear out: a piece of the console's run.
struct KeptLines
{
    QMap<QString, KeptLine> files;
    QSet<QString> damaged;
};

QMap<QString, KeptLine> &keptLines()
{
    return platform::Context::current().shared<KeptLines>().files;
}

// The line a file keeps after its place, while it keeps it.
std::optional<KeptLine> keptLineOf(const QString &path)
{
    auto &files = keptLines();
    const auto found = files.constFind(path);
    if (found == files.cend())
        return std::nullopt;
    if (lengthOf(path) != found->length) {
        files.remove(path);
        return std::nullopt;
    }
    return *found;
}

// A file of the books goes back to where the line of a refused Save begins, on the disk itself,
// and keeps no line then. One that cannot is told, and keeps that line there (false).
bool cutBackFrom(BookFile eFile, const QString &sPath, qint64 nPlace, const QString &sLine)
{
    try {
        cutBack(sPath, nPlace);
    } catch (const vbrt::VbError &e) {
        NoteCutBackFault(eFile, sPath, e.number());
        keptLines().insert(sPath, { nPlace, sLine, lengthOf(sPath) });
        return false;
    }
    keptLines().remove(sPath);
    return true;
}

} // namespace

qint64 BookPlace(const QString &sPath)
{
    if (const std::optional<KeptLine> kept = keptLineOf(sPath))
        return kept->place;
    return lengthOf(sPath);
}

QSet<QString> FilesKeepingLines()
{
    const auto &files = keptLines();
    return QSet<QString>(files.keyBegin(), files.keyEnd());
}

bool TakeBackKeptLine(const QString &sPath, BookFile eFile)
{
    const std::optional<KeptLine> kept = keptLineOf(sPath);
    return !kept || cutBackFrom(eFile, sPath, kept->place, kept->line);
}

void KeptLineBooked(const QString &sPath, qint64 nPlace, const QString &sLine)
{
    auto &files = keptLines();
    const auto found = files.constFind(sPath);
    if (found != files.cend() && found->place == nPlace && found->line == sLine)
        files.remove(sPath);
}

// A line a file keeps, as the recovery file carries it: the place, the file's length, the path's
// size, then the path and the line, which need no separator after the size.
QStringList KeptLineRecords()
{
    QStringList records;
    const auto &files = keptLines();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        records << RecoveryRecordOf(RecoveryKind::KeptLine,
            { QString::number(it->place), QString::number(it->length), QString::number(it.key().size()),
                it.key() + it->line });
    }
    return records;
}

void ReadKeptLineRecord(const QString &sRecord)
{
    if (RecoveryKindOf(sRecord) != RecoveryKind::KeptLine)
        return;
    auto &shared = platform::Context::current().shared<KeptLines>();
    const std::optional<QStringList> fields = RecoveryFields(sRecord, 3);
    bool placeRead = false;
    bool lengthRead = false;
    bool sizeRead = false;
    const qint64 place = fields ? fields->at(0).toLongLong(&placeRead) : 0;
    const qint64 length = fields ? fields->at(1).toLongLong(&lengthRead) : 0;
    const qsizetype size = fields ? fields->at(2).toLongLong(&sizeRead) : 0;
    const QString rest = fields ? fields->at(3) : QString();
    if (!placeRead || !lengthRead || !sizeRead || place < 0 || place > length || size <= 0 || size >= rest.size()) {
        shared.damaged.insert(sRecord);
        return;
    }
    const QString path = rest.left(size);
    const QString line = rest.mid(size);
    // Anything written into the file since is no line of that Save's at that place: the record
    // is spent.
    if (lengthOf(path) != length)
        return;
    // The file as the record left it holds that line, or the beginning of it, from the record's
    // place to its end; anything else there (a place one digit off points into other lines)
    // makes the record damaged, and nothing is cut by it.
    const PlaceRead read = ReadNotedPlace(path, place, line);
    if (read.place == NotedPlace::Other || !read.endsFile) {
        shared.damaged.insert(sRecord);
        return;
    }
    shared.files.insert(path, { place, line, length });
}

bool KeptLineRecordDamaged(const QString &sRecord)
{
    return platform::Context::current().shared<KeptLines>().damaged.contains(sRecord);
}

bool TakeBackToPlace(clsOV_Log &log, BookFile eFile, const QString &sPath, qint64 nPlace, const QString &sLine)
{
    if (lengthOf(sPath) <= nPlace)
        return true;
    bool taken = true;
    const auto cut = [&] { taken = cutBackFrom(eFile, sPath, nPlace, sLine); };
    if (eFile == BookFile::DayLog) {
        const QFileInfo info(sPath);
        log.WhileWritable(info.path(), info.fileName(), cut);
    } else {
        cut();
    }
    return taken;
}

namespace {

// Writes one record into the files of the books, in the order a line goes: the copy (while it is
// on), the day's main file, the shift log (a text line of mode 0 alone). Each file takes it at
// its place: where the recovery file's note says it stood before the line, or, for a line no
// note gives, where it stands (BookPlace). The day's log and the shift log book a sale together:
// when either cannot take the record, every file that grew past its place, the one whose write
// or sync failed included, is cut back to it on the disk itself, so the record is in none and a
// second try books it once. A file that cannot be cut back is told, and keeps the line: the next
// record it takes comes at that place, and when it is that line the file gets only what it
// lacks. The copy that cannot take the record is told, and the books go on without it. Every
// failure is noted for the operator (BookFaults.h).
class BooksWrite
{
public:
    enum Outcome { Booked, DayLogRefused, ShiftLogRefused, NotTakenBack };

    BooksWrite(clsOV_Main &objMain, const QString &sMainFolder, const QString &sCopyFolder, bool bDailyRoll)
        : m_main(objMain)
        , m_log(objMain.LogFile())
        , m_mainFolder(sMainFolder)
        , m_copyFolder(sCopyFolder)
        , m_dailyRoll(bDailyRoll)
    { }

    // pNote: the note of this line in the recovery file, if any.
    Outcome line(const QString &sFileName, const QString &sText, const NotedLine *pNote)
    {
        m_got.clear();
        m_line = sText;
        const bool noted = pNote && pNote->file == sFileName;
        const auto place = [&](const std::optional<qint64> &notedPlace, const QString &path) {
            return noted && notedPlace ? *notedPlace : BookPlace(path);
        };
        if (!m_copyFolder.isEmpty()) {
            const QString path = platform::joinPath(m_copyFolder, sFileName);
            copy(sFileName, sText, place(pNote ? pNote->copy : std::nullopt, path));
        }
        const QString mainPath = platform::joinPath(m_mainFolder, sFileName);
        if (!mainFile(sFileName, sText, place(pNote ? std::optional(pNote->main) : std::nullopt, mainPath)))
            return takeBackWritten(DayLogRefused);
        const QString shiftPath = clsShiftLog::FullFilePath();
        const auto shiftLog = m_main.ShiftLogFile();
        const bool shifted = put(BookFile::ShiftLog, shiftPath, place(pNote ? pNote->shift : std::nullopt, shiftPath),
            sText, [&] { return shiftLog->AddToLog(sText); });
        if (shifted)
            shiftLog->CountLine(sText);
        else
            return takeBackWritten(ShiftLogRefused);
        return Booked;
    }

    // A text for the copy alone (a comment line) or the date line of a day: no sale, nothing to
    // take back.
    void copyOnly(const QString &sFileName, const QVariant &vRecord)
    {
        if (!m_copyFolder.isEmpty()) {
            const QString path = platform::joinPath(m_copyFolder, sFileName);
            copy(sFileName, vRecord, BookPlace(path));
        }
    }
    bool dateLine(const QString &sFileName, const QVariant &vRecord)
    {
        return mainFile(sFileName, vRecord, BookPlace(platform::joinPath(m_mainFolder, sFileName)));
    }

private:
    struct Got
    {
        BookFile file = BookFile::DayLog;
        QString path;
        qint64 place = 0;
    };

    void copy(const QString &sFileName, const QVariant &vRecord, qint64 nPlace)
    {
        put(BookFile::Copy, platform::joinPath(m_copyFolder, sFileName), nPlace, vRecord,
            [&] { return writeLog(BookFile::Copy, m_copyFolder, vRecord, sFileName); });
    }

    bool writeLog(BookFile eFile, const QString &sFolder, const QVariant &vRecord, const QString &sFileName)
    {
        const bool written = m_log->WriteLog(sFolder, vRecord, sFileName);
        if (!written)
            NoteWriterFault(*m_log, eFile);
        return written;
    }

    bool mainFile(const QString &sFileName, const QVariant &vRecord, qint64 nPlace)
    {
        const QString path = platform::joinPath(m_mainFolder, sFileName);
        // A day's file of the daily roll is made by its first record; the file the console started
        // with, gone since (the roll off), is made by a start alone: there is no file to write.
        if (!m_dailyRoll && !clsOV_Log::IsThere(m_mainFolder, sFileName)) {
            NoteBookFault({ BookFile::DayLog, path, WriteFaultReason(path, vbrt::errnum::FileNotFound) });
            return false;
        }
        bool written = false;
        m_log->WhileWritable(m_mainFolder, sFileName, [&] {
            written = put(BookFile::DayLog, path, nPlace, vRecord,
                [&] { return writeLog(BookFile::DayLog, m_mainFolder, vRecord, sFileName); });
        });
        return written;
    }

    // The record into one file at its place by its writer, which notes its own failure for the
    // operator. The file is one to take back from then on, whatever the write meets.
    bool put(BookFile eFile, const QString &sPath, qint64 nPlace, const QVariant &vRecord,
        const std::function<bool()> &write)
    {
        m_got.append({ eFile, sPath, nPlace });
        bool done = false;
        try {
            done = completeKeptLine(sPath, vRecord);
        } catch (const vbrt::VbError &e) {
            NoteBookFault({ eFile, sPath, WriteFaultReason(sPath, e.number()) });
            return false;
        }
        if (!done)
            done = write();
        if (done)
            keptLines().remove(sPath);
        return done;
    }

    // A file that keeps the line of a refused Save: that line gets what it lacks (true), any
    // other record finds the file cut back to where the line begins (false: its writer writes it).
    static bool completeKeptLine(const QString &sPath, const QVariant &vRecord)
    {
        const std::optional<KeptLine> kept = keptLineOf(sPath);
        if (!kept)
            return false;
        if (vRecord.typeId() == QMetaType::QString && vRecord.toString() == kept->line) {
            const PlaceRead read = ReadNotedPlace(sPath, kept->place, kept->line);
            if (read.place != NotedPlace::Other) {
                CompleteNotedPlace(sPath, read);
                return true;
            }
        }
        cutBack(sPath, kept->place);
        keptLines().remove(sPath);
        return false;
    }

    // Every file that grew past its place goes back to it, on the disk itself; one that cannot
    // is told and keeps the line for the next record it takes. The outcome, or NotTakenBack
    // when a file keeps the line.
    Outcome takeBackWritten(Outcome eRefused)
    {
        Outcome outcome = eRefused;
        for (const Got &got : std::as_const(m_got)) {
            if (!TakeBackToPlace(*m_log, got.file, got.path, got.place, m_line))
                outcome = NotTakenBack;
        }
        m_got.clear();
        return outcome;
    }

    clsOV_Main &m_main;
    std::shared_ptr<clsOV_Log> m_log;
    QString m_mainFolder;
    QString m_copyFolder;
    bool m_dailyRoll = false;
    QList<Got> m_got;
    QString m_line;
};

} // namespace

bool AppendData(
    clsOV_Main &objMain, const QString &sText, int16_t nMode, const NotedLine *pNote, const QDateTime &dBegan)
{
    auto proc = kModule.procedure("AppendData");
    // Whatever this record meets is told once, with what the work around it meets: what a file
    // that cannot take a record costs.
    BookFaults faults(BookStep::Record);
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const auto strings = objMain.OV_Options()->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const auto log = objMain.LogFile();
        const bool dailyRoll = objMain.OV_RegSettings()->OVRegItem()->ResetLogAtMidnight();

        proc.step("02");
        const QString fileName = OpenLogFileFor(objMain, sText, nMode, dBegan);
        BooksWrite books(objMain, strings->LogFileDefault(), objMain.LogCopyFolder(), dailyRoll);
        if (sText.isEmpty()) {
            proc.step("08");
            result = books.dateLine(fileName, platform::clock().now());
            proc.step("11");
            books.copyOnly(fileName, platform::clock().now());
            return;
        }
        if (nMode != 0) {
            proc.step("03");
            books.copyOnly(fileName, sText);
            result = true;
            return;
        }
        proc.step("04");
        BooksWrite::Outcome outcome = books.line(fileName, sText, pNote);
        // A line of the day that ends is in that day's files: now the day rolls, with the line in
        // its End Total. When its main file could not take the line, the new day's files take
        // it, so the sale is booked. A line the shift log refused goes nowhere, nor one a file
        // keeps that could not be cut back: the next try books it in the day that ends, which
        // rolls then.
        const bool rolls = outcome == BooksWrite::Booked || outcome == BooksWrite::DayLogRefused;
        if (dailyRoll && fileName != log->TodaysName() && rolls) {
            proc.step("05");
            const QString today = log->GetLogFileName();
            if (outcome == BooksWrite::DayLogRefused && fileName != today) {
                proc.step("06");
                outcome = books.line(today, sText, pNote);
                if (outcome == BooksWrite::Booked)
                    faults.BookedIn(platform::joinPath(strings->LogFileDefault(), today));
            }
        }
        result = outcome == BooksWrite::Booked;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

QString LineLogFileName(clsOV_Main &objMain, const QString &sText, int16_t nMode, const QDateTime &dBegan)
{
    if (!objMain.OV_RegSettings()->OVRegItem()->ResetLogAtMidnight())
        return objMain.StartUpLogFileName();
    const auto log = objMain.LogFile();
    const QString today = log->TodaysName();
    const QString last = log->RememberedName();
    // A session begun on or before the day the log last wrote is that day's while it is open,
    // which takes its line and rolls after it; one begun after its midnight is the new day's,
    // which the day that ends rolls into first, closing without it.
    const QDate lastDay = DayOfLogFile(last);
    if (nMode == 0 && common::IsSessionLine(sText) && dBegan.isValid() && lastDay.isValid()
        && last.compare(today, Qt::CaseInsensitive) != 0 && dBegan.date() <= lastDay)
        return last;
    return today;
}

QString OpenLogFileFor(clsOV_Main &objMain, const QString &sText, int16_t nMode, const QDateTime &dBegan)
{
    const QString name = LineLogFileName(objMain, sText, nMode, dBegan);
    if (objMain.OV_RegSettings()->OVRegItem()->ResetLogAtMidnight() && name == objMain.LogFile()->TodaysName())
        objMain.LogFile()->GetLogFileName();
    return name;
}

QString CommentLogEntry(const QString &sStationNumber, int16_t nKind, const QVariant &vOtherStation)
{
    auto proc = kModule.procedure("CommentLogEntry");
    QString result;
    proc.run([&] {
        proc.step("01");
        const QString head = QStringLiteral("****** ") + vbrt::Format(platform::clock().now(), QStringLiteral("HH:mm"))
            + QLatin1Char(' ');
        proc.step("02");
        switch (nKind) {
        case 1:
            result = head + QStringLiteral("PC ") + sStationNumber + QStringLiteral(" was started: ");
            break;
        case 2:
            result = head + QStringLiteral("PC ") + sStationNumber + QStringLiteral(" was cleared: ");
            break;
        case 3:
            result = head + QStringLiteral("RESET: ");
            break;
        case 4:
            result = head + QStringLiteral("PC ") + sStationNumber + QStringLiteral(" was transfered to ")
                + QStringLiteral("PC ") + vOtherStation.toString() + QStringLiteral(": ");
            break;
        default:
            break;
        }
    });
    return result;
}

void DoPrint(clsOV_Main &objMain, const QString &sLogString, const vbrt::CollectionPtr<ovdblib::clsPOSItem> &colGoods)
{
    auto proc = kModule.procedure("DoPrint");
    proc.run([&] {
        proc.step("01");
        const auto settings = objMain.OV_RegSettings()->OVRegItem();
        if (!settings->UsePrint())
            return;

        proc.step("02");
        if (settings->AskBeforePrint()
            && platform::MsgBox(QStringLiteral("Do you want to print a bill?"),
                   platform::vb::Question | platform::vb::YesNo, kModule.title())
                != platform::vb::ResultYes)
            return;

        proc.step("03");
        const QString sData = FormatForPrint(objMain, sLogString, colGoods);
        // The builder has already said what is wrong; an empty bill would only add more boxes.
        if (sData.isEmpty())
            return;

        proc.step("04");
        objMain.OVPrint()->PrintData(sData, QString(), QString(), QString(), QString());
    });
}

QString GetPCKey(clsOV_Main &objMain, int16_t nPC)
{
    QString result;
    common::ignoringErrors([&] {
        result = objMain.OV_Options()->OVDBLib()->KeyPrefix();
        result += QString::number(nPC);
    });
    return result;
}

} // namespace ovpro

namespace ovpro {
namespace {

bool hasPathSeparator(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

// The installed sibling program that stood as "<name>.exe" in the program folder.
QString siblingProgram(const QString &exeName)
{
    QString name = exeName.toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return platform::joinPath(platform::installFolder(), name);
}

// A staff-configured path: a program starts with no arguments, any other existing file opens
// as a document, anything else is read as a program and its arguments. Never through a shell.
void openConfiguredPath(const QString &sPath)
{
    const QFileInfo info(sPath);
    if (info.isFile() && !info.isExecutable()) {
        platform::shell().openDocument(info.absoluteFilePath());
        return;
    }
    platform::startConfigured(sPath);
}

} // namespace

int16_t PingPC(clsOV_Main &objMain, const QString &sPCName, QString &sNetworkPath)
{
    constexpr int16_t wmPing = 5;
    platform::pointer().setScreen(platform::PointerHourglass);
    common::ignoringErrors([&] {
        const auto link = objMain.GuardLink();
        if (!link)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!link->DoNeedToConnect(sPCName))
            return;
        sNetworkPath = link->NetworkPath();
        platform::DoEvents();
        link->PingWarden(sPCName);
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return wmPing;
}

void Updatewarden(clsOV_Main &objMain, const QString &sPCName, const QString &sData)
{
    auto proc = kModule.procedure("Updatewarden");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const auto link = objMain.GuardLink();
        if (!link)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        proc.step("02");
        if (!link->DoNeedToConnect(sPCName))
            return;
        proc.step("03");
        const bool sent = link->UpdateWardenStatus(sPCName, sData);
        proc.step("04");
        if (sent && objMain.OV_RegSettings()->OVRegItem()->NetworkConnectionMode() == 2 && link->PerformUpdate())
            objMain.OV_Options()->OVDBLib()->Update_PCItems();
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void ShowFile(clsOV_Main &objMain, int16_t nWhat, const QString &sTarget)
{
    auto proc = kModule.procedure("ShowFile");
    proc.run([&] {
        if (!sTarget.isEmpty()) {
            if (hasPathSeparator(sTarget)) {
                proc.step("03");
                openConfiguredPath(sTarget);
            } else {
                proc.step("04");
                // The add-in shows itself when it is created; nothing keeps it after this call.
                const std::shared_ptr<QObject> addIn = objMain.Components().CreateObject(sTarget);
                Q_UNUSED(addIn);
            }
            return;
        }
        proc.step("05");
        switch (nWhat) {
        case sfHelp:
            platform::shell().openDocument(platform::joinPath(platform::installFolder(), QStringLiteral("OVHelp.chm")));
            break;
        case sfCurrentLog:
            platform::shell().openDocument(CurrentLogFilePath(objMain));
            break;
        case sfMembersProgram:
            platform::processes().startDetached(siblingProgram(QStringLiteral("OVMemDB.exe")), {});
            break;
        case sfReportsProgram:
            platform::processes().startDetached(siblingProgram(QStringLiteral("OVReports.exe")), {});
            break;
        default:
            break;
        }
    });
}

bool IsMemberUsed(const vbrt::CollectionPtr<clsOW_Member> &colMembers, const QString &sMemberID, int16_t &nPC)
{
    auto proc = kModule.procedure("IsMemberUsed");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (sMemberID.trimmed().isEmpty() || !colMembers || colMembers->count() == 0)
            return;
        proc.step("02");
        int16_t position = 0;
        for (const auto &member : *colMembers) {
            ++position;
            if (member->InUse() && member->MemberID() == sMemberID) {
                nPC = position;
                result = true;
                return;
            }
        }
    });
    return result;
}

QString CurrentLogFilePath(clsOV_Main &objMain)
{
    const auto strings = objMain.OV_Options()->Strings();
    if (!strings)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return platform::joinPath(strings->LogFileDefault(), OpenLogFileFor(objMain, QString(), 0));
}

void CreateDailyReport(clsOV_Main &objMain, modOV_Login &login, ConsoleForms &forms)
{
    auto proc = kModule.procedure("CreateDailyReport");
    proc.run([&] {
        proc.step("01");
        if (!forms.logReport)
            forms.logReport = forms.make.createLogReport();
        proc.step("02");
        int accountID = -1;
        if (!login.Logon(forms.logReport->PROGRAM_ID(), accountID))
            return;
        proc.step("03");
        // The file the lines actually go to: without the reset at midnight the console goes on
        // writing into the file it started with, whatever the date.
        const QString path = CurrentLogFilePath(objMain);
        proc.step("04");
        if (forms.logReport->Initialise(path, false, accountID)) {
            proc.step("05");
            forms.logReport->Show();
        }
    });
}

void CreateEndOfShiftReport(clsOV_Main &objMain, ConsoleForms &forms)
{
    auto proc = kModule.procedure("CreateEndOfShiftReport");
    proc.run([&] {
        proc.step("01");
        if (!forms.logReport)
            forms.logReport = forms.make.createLogReport();
        proc.step("02");
        const auto shiftLog = objMain.ShiftLogFile();
        const QString path = shiftLog->FullFilePath();
        proc.step("03");
        // A line the shift log keeps from a refused Save is no sale of the shift's.
        TakeBackKeptLine(path, BookFile::ShiftLog);
        if (!forms.logReport->Initialise(path, true, -1)) {
            // A report that could not be saved is told with what becomes of its shift: one the
            // exit closed would be begun over by the next start, so it is kept beside; one still
            // open goes on.
            const QString fault = forms.logReport->SaveFault();
            if (!fault.isEmpty())
                platform::MsgBox(QStringLiteral("The End of Shift report is not saved: ") + fault
                        + QStringLiteral("\r\n")
                        + (clsShiftLog::IsClosed()
                                ? clsShiftLog::KeepUnreported(forms.logReport->EndOfShiftRptFullPath())
                                : QStringLiteral(
                                    "The shift goes on: the next End of Shift report lists its sessions.")),
                    platform::vb::Exclamation, kModule.title());
            return;
        }
        proc.step("04");
        shiftLog->Initialise();
        proc.step("05");
        platform::MsgBox(QStringLiteral("End of Shift report created in: ") + QStringLiteral("\r\n")
                + forms.logReport->EndOfShiftRptFullPath(),
            platform::vb::Information, kModule.title());
    });
}

QString GetCurrentLogFileName(clsOV_Main &objMain)
{
    return LineLogFileName(objMain);
}

QString GetAppVersion()
{
    return QString::number(ORVANE_VERSION_MAJOR) + QLatin1Char('.') + QString::number(ORVANE_VERSION_MINOR)
        + QLatin1Char('.') + QString::number(ORVANE_VERSION_PATCH);
}

bool ShowFormOptions(clsOV_Main &objMain, ConsoleForms &forms, int accountID)
{
    auto proc = kModule.procedure("ShowFormOptions");
    bool result = false;
    std::unique_ptr<IOptionsDialog> dialog;
    proc.run([&] {
        proc.step("01");
        dialog = forms.make.createOptions();
        forms.options = dialog.get();
        proc.step("02");
        if (!dialog->Initialise(accountID))
            return;
        proc.step("03");
        platform::pointer().setScreen(platform::PointerDefault);
        dialog->ShowModal();
        proc.step("04");
        if (!dialog->UpdateCancel())
            result = mbSet_NewValues(objMain, forms);
    });
    common::ignoringErrors([&] {
        forms.options = nullptr;
        dialog.reset();
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool mbSet_NewValues(clsOV_Main &objMain, ConsoleForms &forms)
{
    auto proc = kModule.procedure("mbSet_NewValues");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (!forms.options)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const IOptionsDialog &dlg = *forms.options;
        const auto service = objMain.OV_Options()->OVDBLib();
        if (!service)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        service->setUsersCollection(dlg.Users());

        proc.step("02");
        if (dlg.UseHooks()) {
            service->Hooks()->setHooks(dlg.Hooks());
            service->Update_Hooks();
        }
        service->Update_Users();

        proc.step("04");
        service->Update_Values();

        proc.step("14");
        objMain.OV_Options()->Update_Strings();

        proc.step("05");
        const auto settings = objMain.OV_RegSettings()->OVRegItem();
        settings->setDisableStartEnd(dlg.DisableStartEnd());
        settings->setEnableClear(dlg.EnableClear());
        settings->setLockSartEndText(dlg.LockSartEndText());
        settings->setDisableStartAfterEnd(dlg.DisableStartAfterEnd());
        settings->setWriteLogOnClear(dlg.WriteLogOnClear());
        settings->setWriteLogOnStart(dlg.WriteLogOnStart());
        settings->setAddToLogCopy(dlg.AddToLogCopy());
        settings->setResetLogAtMidnight(dlg.ResetLogAtMidnight());

        proc.step("06");
        settings->setForceSignOnOff(dlg.ForceSignOnOff());
        settings->setDisableStartAfterStart(dlg.DisableStartAfterStart());
        settings->setUseHooks(dlg.UseHooks());

        proc.step("07");
        settings->setNetworkConnectionMode(static_cast<int16_t>(vbrt::CInt(dlg.NetConnectionMode())));
        settings->setUseWardenGeneral(dlg.UseOfWardenGeneral());
        settings->setUseWEF(dlg.UseWEF());
        settings->setWEFLocation(dlg.WEFLocation());
        settings->setPingPeriod(dlg.PingPeriod());

        proc.step("08");
        settings->setHidePatronAccnt(dlg.HideMemDBAccount());
        settings->setDisableDontRunWarden(dlg.DisableDontRunWarden());
        settings->setHideTotal(dlg.HideTotal());

        proc.step("09");
        settings->setAutorecoveryMin(dlg.AutorecoveryMin());

        proc.step("10");
        settings->setAskBeforePrint(dlg.AskBeforePrint());
        settings->setAutoCheck(dlg.AutoCheck());
        settings->setAlwaysOnline(dlg.AlwaysOnline());

        proc.step("11");
        settings->setBlueDefault(!dlg.B4AsDefault());
        settings->setUseBookmark(dlg.UseBookmarks());
        settings->setUsePrint(dlg.UsePrint());
        settings->OVPrint()->setDontUseExcel(dlg.DontUseExcel());
        settings->setHideDontPrintReciept(dlg.HideDontPrintReciept());
        settings->setDynamicIPStart(dlg.DynamicIPStart());
        settings->setDynamicIPEnd(dlg.DynamicIPEnd());

        proc.step("12");
        objMain.OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool ShowWardenConfig(ConsoleForms &forms)
{
    auto proc = kModule.procedure("ShowWardenConfig");
    bool result = false;
    std::unique_ptr<IWardenConfigDialog> dialog;
    proc.run([&] {
        proc.step("01");
        if (!forms.make.createWardenConfig)
            return;
        dialog = forms.make.createWardenConfig();
        proc.step("02");
        if (!dialog || !dialog->Initialse())
            return;
        proc.step("03");
        dialog->ShowModal();
        result = !dialog->Canceled();
    });
    common::ignoringErrors([&] { dialog.reset(); });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

} // namespace ovpro
