#include "ovpro/core/clsShiftLog.h"

#include "common/LoggedMoney.h"
#include "ovpro/core/BookFaults.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/RecordReader.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/TextCodec.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"

#include <algorithm>

namespace ovpro {
namespace {

// What IsBlank counts: whether the shift saw a station, any line holding "PC" in any case (a
// staff name holding the letters too), not whether it sold: a test of its own, not a session
// line's.
bool holdsStation(const QString &sLine)
{
    return sLine.contains(QLatin1String("PC"), Qt::CaseInsensitive);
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
    CountLine(sLine);
    return true;
}

void clsShiftLog::CountLine(const QString &sLine)
{
    if (holdsStation(sLine))
        m_hasStationLine = true;
}

} // namespace ovpro
