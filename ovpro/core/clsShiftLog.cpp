#include "ovpro/core/clsShiftLog.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/RecoveryFileRecords.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/Services.h"
#include "platform/files/RecordReader.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/TextCodec.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace ovpro {
namespace {

// What IsBlank counts: whether the shift saw a station, any line holding "PC" in any case (a
// staff name holding the letters too), not whether it sold: a test of its own, not a session
// line's.
bool holdsStation(const QString &sLine)
{
    return sLine.contains(QLatin1String("PC"), Qt::CaseInsensitive);
}

// The End Totals of exits the file could not take, in their order: a piece of the console's run.
struct LackingEndTotals
{
    QStringList lines;
};

QStringList &lackingEndTotals()
{
    return platform::Context::current().shared<LackingEndTotals>().lines;
}

// The End Total line a record of the kind LackingEndTotal holds; none for a record of another
// kind, and an empty text for one that holds no End Total line.
std::optional<QString> endTotalOfRecord(const QString &sRecord)
{
    if (RecoveryKindOf(sRecord) != RecoveryKind::LackingEndTotal)
        return std::nullopt;
    const QString line = RecoveryFields(sRecord, 0).value_or(QStringList { QString() }).constFirst();
    return common::IsEndTotalLine(line) ? line : QString();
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
    // A shift log starts with the date and time it was begun.
    if (records.isEmpty() || !records.constFirst().startsWith(QLatin1Char('#'))
        || common::IsEndTotalLine(records.constLast()))
        return false;
    m_hasStationLine = std::any_of(records.cbegin() + 1, records.cend(), holdsStation);
    return true;
}

QString clsShiftLog::FullFilePath()
{
    return platform::joinPath(platform::dllFolder(), QStringLiteral("sft.tmp"));
}

void clsShiftLog::Initialise()
{
    try {
        platform::VbFile file;
        file.openForOutput(FullFilePath());
        file.putBytes(Opening());
        file.close();
        m_hasStationLine = false;
    } catch (const vbrt::VbError &e) {
        NoteBookFault({ BookFile::ShiftLog, FullFilePath(), WriteFaultReason(FullFilePath(), e.number()) });
    }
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

void clsShiftLog::LacksEndTotal(const QString &sLine)
{
    lackingEndTotals() << sLine;
}

QStringList clsShiftLog::LackingEndTotalRecords()
{
    QStringList records;
    for (const QString &line : std::as_const(lackingEndTotals()))
        records << RecoveryRecordOf(RecoveryKind::LackingEndTotal, { line });
    return records;
}

void clsShiftLog::ReadLackingEndTotalRecord(const QString &sRecord)
{
    const std::optional<QString> line = endTotalOfRecord(sRecord);
    if (line && !line->isEmpty())
        lackingEndTotals() << *line;
}

bool clsShiftLog::EndTotalRecordDamaged(const QString &sRecord)
{
    const std::optional<QString> line = endTotalOfRecord(sRecord);
    return line && line->isEmpty();
}

void clsShiftLog::WriteLackingEndTotals()
{
    QStringList &lines = lackingEndTotals();
    if (lines.isEmpty())
        return;
    const QString path = FullFilePath();
    const QFileInfo info(path);
    bool open = info.exists() || info.isSymLink();
    if (info.isFile()) {
        common::ignoringErrors([&] {
            const QStringList records = platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line);
            open = !records.isEmpty() && !common::IsEndTotalLine(records.constLast());
        });
    }
    if (!open) {
        lines.clear();
        return;
    }
    // What it cannot take it lacks: the End Total of a day's close.
    BookFaults closing(BookStep::Close);
    while (!lines.isEmpty() && mbAppend(lines.constFirst()))
        lines.removeFirst();
}

} // namespace ovpro
