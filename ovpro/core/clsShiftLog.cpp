#include "ovpro/core/clsShiftLog.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/RecordReader.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"

#include <algorithm>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "clsShiftLog");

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
    m_hasStationLine = std::any_of(records.cbegin() + 1, records.cend(), common::IsSessionLine);
    return true;
}

QString clsShiftLog::FullFilePath()
{
    return platform::joinPath(platform::dllFolder(), QStringLiteral("sft.tmp"));
}

void clsShiftLog::Initialise()
{
    auto proc = kModule.procedure("Initialise");
    proc.run([&] {
        proc.step("02");
        platform::VbFile file;
        file.openForOutput(FullFilePath());
        platform::RecordWriter(file).write(platform::clock().now());
        file.close();
        proc.step("03");
        m_hasStationLine = false;
    });
}

void clsShiftLog::AddToLog(const QString &sLine)
{
    auto proc = kModule.procedure("AddToLog");
    proc.run([&] {
        proc.step("01");
        platform::VbFile file;
        file.openForAppend(FullFilePath());
        proc.step("02");
        // Each line starts a line of its own, also after one a power cut broke off.
        file.finishLastLine();
        platform::RecordWriter(file).write(sLine);
        // The shift's books, as durable as the day's log they follow.
        file.flushToDisk();
        file.close();
        proc.step("03");
        if (common::IsSessionLine(sLine))
            m_hasStationLine = true;
    });
}

} // namespace ovpro
