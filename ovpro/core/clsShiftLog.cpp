#include "ovpro/core/clsShiftLog.h"

#include "common/modErrorHandling.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/VbFile.h"

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "clsShiftLog");

} // namespace

clsShiftLog::clsShiftLog()
{
    Initialise();
}

QString clsShiftLog::FullFilePath() const
{
    return platform::joinPath(m_folder, QStringLiteral("sft.tmp"));
}

void clsShiftLog::Initialise()
{
    auto proc = kModule.procedure("Initialise");
    proc.run([&] {
        proc.step("01");
        m_folder = platform::dllFolder();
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
        platform::RecordWriter(file).write(sLine);
        file.close();
        proc.step("03");
        if (sLine.contains(QLatin1String("PC"), Qt::CaseInsensitive))
            m_hasStationLine = true;
    });
}

} // namespace ovpro
