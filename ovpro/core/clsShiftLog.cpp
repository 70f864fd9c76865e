#include "ovpro/core/clsShiftLog.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/DayLedger.h"
#include "ovpro/core/NotedLine.h"
#include "ovpro/core/RecoveryFileRecords.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/files/FileFaults.h"
#include "platform/files/RecordReader.h"
#include "platform/files/FileStatements.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/TextCodec.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "clsShiftLog");
const QString kBadFileName = QStringLiteral("sft.bad");

// What IsBlank counts: whether the shift saw a station, any line holding "PC" in any case (a
// staff name holding the letters too), not whether it sold: a test of its own, not a session
// line's.
bool holdsStation(const QString &sLine)
{
    return sLine.contains(QLatin1String("PC"), Qt::CaseInsensitive);
}

// Where the day's log takes an exit's End Total: the file's name in the log folder and its
// length before the line.
struct DayPlace
{
    QString file;
    qint64 place = 0;
};

// An End Total the file lacks: the day's End Total line of the exit that owes it (the shift log
// takes its own takings, read from its own lines when it takes it), the opening of the shift log
// it closes (its first record, as the file held it at the exit; empty when the file could not be
// read), which tells that shift log from one begun again since, and where the day's log takes
// the day's line (none in an older file's record, kept only once the day's log held it).
struct LackingEndTotal
{
    QString line;
    QString opening;
    std::optional<DayPlace> day;
};

// The End Totals of exits the file does not hold yet, in their order: a piece of the console's run.
struct LackingEndTotals
{
    QList<LackingEndTotal> owed;
};

QList<LackingEndTotal> &lackingEndTotals()
{
    return platform::Context::current().shared<LackingEndTotals>().owed;
}

// The records of the shift log: none when there is no file; nothing when what stands in its
// place cannot be read (a folder, a pipe: never opened to be read).
std::optional<QStringList> recordsOnFile()
{
    const QString path = clsShiftLog::FullFilePath();
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return QStringList();
    QStringList records;
    if (info.isFile() && common::ignoringErrors([&] {
            records = platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line);
        }))
        return records;
    return std::nullopt;
}

// What a shift log holds that the console could not have left there: lines before any opening
// (the date and time its shift began), or an End Total line (as the log's readers take one, in
// any case) that is no amount of money. Empty when it is whole.
QString damageOf(const QStringList &records)
{
    if (records.isEmpty())
        return {};
    if (!records.constFirst().startsWith(QLatin1Char('#')))
        return QStringLiteral("it does not begin with the date and time its shift began");
    for (const QString &record : records) {
        if (common::IsEndTotalLine(record) && !common::IsEndTotalOfMoney(record))
            return EndTotalOfNoMoneyWords(record);
    }
    return {};
}

// The one reader of a record of the kind LackingEndTotal: its End Total, the day's log's place of
// it and the shift log it closes, last, as it may hold "@"; none for a record of another kind, and
// an empty line for a damaged one. An older file's record holds the End Total and the opening
// alone.
std::optional<LackingEndTotal> endTotalOfRecord(const QString &sRecord)
{
    if (RecoveryKindOf(sRecord) != RecoveryKind::LackingEndTotal)
        return std::nullopt;
    LackingEndTotal owed;
    if (const std::optional<QStringList> fields = RecoveryFields(sRecord, 3)) {
        bool length = false;
        const qint64 place = fields->at(2).toLongLong(&length);
        owed = { fields->at(0), fields->at(3), DayPlace { fields->at(1), place } };
        if (!length || place < 0 || !DayOfLogFile(fields->at(1)).isValid())
            owed.line.clear();
    } else {
        const QStringList older = RecoveryFields(sRecord, 1).value_or(RecoveryFields(sRecord).value());
        owed = { older.constFirst(), older.value(1), std::nullopt };
    }
    // The line as the console writes it, in these capitals.
    if (!owed.line.startsWith(QLatin1String("End Total ")) || !common::IsEndTotalOfMoney(owed.line))
        owed.line.clear();
    return owed;
}

// The day's log holds the End Total at its place: the exit that noted it closed the day. An
// older file's record was kept only once it did.
bool dayHolds(const LackingEndTotal &endTotal, const QString &sLogFolder)
{
    return !endTotal.day
        || ReadNotedPlace(platform::joinPath(sLogFolder, endTotal.day->file), endTotal.day->place, endTotal.line).place
        == NotedPlace::WholeLine;
}

} // namespace

clsShiftLog::clsShiftLog()
{
    if (!mbContinue())
        Initialise();
}

bool clsShiftLog::mbContinue()
{
    QStringList records;
    try {
        records = platform::RecordReader::readAll(FullFilePath(), platform::RecordReader::Mode::Line);
    } catch (const vbrt::VbError &) {
        return false;
    }
    // A damaged shift log goes on as it is: a start keeps it beside (KeepDamaged) before it begins
    // a new shift over it, and one that cannot keep it leaves it here.
    if (records.isEmpty() || (damageOf(records).isEmpty() && common::IsEndTotalLine(records.constLast())))
        return false;
    m_hasStationLine = std::any_of(records.cbegin(), records.cend(), holdsStation);
    return true;
}

QString clsShiftLog::BadFilePath()
{
    return platform::joinPath(platform::dllFolder(), kBadFileName);
}

void clsShiftLog::KeepDamaged()
{
    const QString path = FullFilePath();
    // A file that cannot be read is told when a line is written to it.
    const QString damage = damageOf(recordsOnFile().value_or(QStringList()));
    if (damage.isEmpty())
        return;
    QString told = QDir::toNativeSeparators(path) + QStringLiteral(" is damaged: ") + damage + QLatin1Char('.');
    try {
        platform::FileCopy(path, BadFilePath());
        told += QStringLiteral("\r\nIt is kept as ") + kBadFileName + QStringLiteral(", and a new shift begins.");
        mbBegin();
    } catch (const vbrt::VbError &e) {
        told += QStringLiteral("\r\nIt is not kept: ") + QDir::toNativeSeparators(BadFilePath())
            + QStringLiteral(" cannot be written: ") + WriteFaultReason(BadFilePath(), e.number())
            + QStringLiteral(". The shift goes on in it as it is until a start can keep it as ") + kBadFileName
            + QLatin1Char('.');
    }
    platform::MsgBox(told, platform::vb::Exclamation, kModule.title());
}

bool clsShiftLog::IsClosed()
{
    const std::optional<QStringList> records = recordsOnFile();
    return records && !records->isEmpty() && common::IsEndTotalLine(records->constLast());
}

QString clsShiftLog::KeepUnreported(const QString &sReportPath)
{
    const QFileInfo report(sReportPath);
    const QString kept = platform::joinPath(report.path(), report.completeBaseName() + QStringLiteral("_unsaved.txt"));
    // Renamed, not copied: a full disk takes that too.
    if (::rename(QFile::encodeName(FullFilePath()).constData(), QFile::encodeName(kept).constData()) == 0)
        return QStringLiteral("The shift's log is kept as ") + QDir::toNativeSeparators(kept)
            + QStringLiteral(": the daily report's File > Open Log file makes its report from it.");
    return QStringLiteral("The shift's log cannot be kept as ") + QDir::toNativeSeparators(kept) + QStringLiteral(": ")
        + platform::SystemFaultReason(kept, errno) + QStringLiteral(". The next start begins a new shift over it.");
}

QString clsShiftLog::FullFilePath()
{
    return platform::joinPath(platform::dllFolder(), QStringLiteral("sft.tmp"));
}

void clsShiftLog::Initialise()
{
    if (mbBegin())
        m_hasStationLine = false;
}

bool clsShiftLog::mbBegin()
{
    try {
        platform::VbFile file;
        file.openForOutput(FullFilePath());
        file.putBytes(Opening());
        file.close();
    } catch (const vbrt::VbError &e) {
        NoteBookFault({ BookFile::ShiftLog, FullFilePath(), WriteFaultReason(FullFilePath(), e.number()) });
        return false;
    }
    return true;
}

QByteArray clsShiftLog::Opening()
{
    return platform::encodeText(platform::RecordWriter::dateRecord(platform::clock().now()) + QStringLiteral("\r\n"),
        platform::TextEncoding::Utf8);
}

bool clsShiftLog::AddToLog(const QString &sLine)
{
    if (!mbAppend(sLine))
        return false;
    CountLine(sLine);
    return true;
}

bool clsShiftLog::mbAppend(const QString &sLine)
{
    try {
        platform::VbFile file;
        file.openForAppend(FullFilePath());
        // Each line starts a line of its own, also after one a power cut broke off.
        file.finishLastLine();
        platform::RecordWriter(file).write(sLine);
        // The shift's books, as durable as the day's log they follow.
        file.flushToDisk();
        file.close();
    } catch (const vbrt::VbError &e) {
        NoteBookFault({ BookFile::ShiftLog, FullFilePath(), WriteFaultReason(FullFilePath(), e.number()) });
        return false;
    }
    return true;
}

void clsShiftLog::CountLine(const QString &sLine)
{
    if (holdsStation(sLine))
        m_hasStationLine = true;
}

bool clsShiftLog::AppendOwnEndTotal(const QString &sNoTakings)
{
    const QString path = FullFilePath();
    OpenTakings own;
    try {
        own = TakingsAfterLastEndTotal(path);
    } catch (const TakingsBeyondRange &e) {
        NoteBookFault(
            { BookFile::ShiftLog, path, QStringLiteral("its takings cannot be added up: ") + e.description() });
        return false;
    } catch (const vbrt::VbError &e) {
        NoteBookFault({ BookFile::ShiftLog, path, WriteFaultReason(path, e.number()) });
        return false;
    }
    return mbAppend(EndTotalLine(own, sNoTakings));
}

void clsShiftLog::LacksEndTotal(const QString &sDayLine, const QString &sDayFile, qint64 nDayPlace)
{
    lackingEndTotals() << LackingEndTotal { sDayLine, recordsOnFile().value_or(QStringList()).value(0),
        DayPlace { sDayFile, nDayPlace } };
}

void clsShiftLog::LetEndTotalGo(const QString &sDayFile, qint64 nDayPlace)
{
    QList<LackingEndTotal> &owed = lackingEndTotals();
    for (qsizetype i = owed.size() - 1; i >= 0; --i) {
        const std::optional<DayPlace> &day = owed.at(i).day;
        if (day && day->file == sDayFile && day->place == nDayPlace) {
            owed.removeAt(i);
            return;
        }
    }
}

QStringList clsShiftLog::LackingEndTotalRecords()
{
    QStringList records;
    for (const LackingEndTotal &owed : std::as_const(lackingEndTotals())) {
        records << RecoveryRecordOf(RecoveryKind::LackingEndTotal,
            owed.day ? QStringList { owed.line, owed.day->file, QString::number(owed.day->place), owed.opening }
                     : QStringList { owed.line, owed.opening });
    }
    return records;
}

void clsShiftLog::ReadLackingEndTotalRecord(const QString &sRecord)
{
    const std::optional<LackingEndTotal> owed = endTotalOfRecord(sRecord);
    if (owed && !owed->line.isEmpty())
        lackingEndTotals() << *owed;
}

bool clsShiftLog::EndTotalRecordDamaged(const QString &sRecord)
{
    const std::optional<LackingEndTotal> owed = endTotalOfRecord(sRecord);
    return owed && owed->line.isEmpty();
}

void clsShiftLog::WriteLackingEndTotals(const QString &sLogFolder)
{
    QList<LackingEndTotal> &owed = lackingEndTotals();
    owed.removeIf([&](const LackingEndTotal &endTotal) { return !dayHolds(endTotal, sLogFolder); });
    if (owed.isEmpty())
        return;
    const QString path = FullFilePath();
    // What it cannot take it lacks: the End Total of a day's close. An End Total follows no line
    // of a refused Save.
    BookFaults closing(BookStep::Close);
    if (!TakeBackKeptLine(path, BookFile::ShiftLog))
        return;
    // What cannot be read is tried, and told when it cannot take the line either.
    const std::optional<QStringList> records = recordsOnFile();
    owed.removeIf([&](const LackingEndTotal &endTotal) {
        return records
            && (records->isEmpty() || records->constFirst() != endTotal.opening
                || common::IsEndTotalLine(records->constLast()));
    });
    // With no takings of its own, the shift's End Total carries what the day's did then.
    const QLatin1String head("End Total ");
    while (!owed.isEmpty() && AppendOwnEndTotal(owed.constFirst().line.mid(head.size())))
        owed.removeFirst();
}

} // namespace ovpro
