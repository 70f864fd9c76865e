#include "ovpro/core/DayLedger.h"

#include "common/LoggedMoney.h"
#include "ovpro/core/clsItemSession.h"
#include "platform/files/RecordReader.h"
#include "platform/vbrt/Convert.h"

#include <QFileInfo>
#include <QStringList>

namespace ovpro {

OpenTakings TakingsAfterLastEndTotal(const QString &sPath)
{
    OpenTakings open;
    if (!QFileInfo::exists(sPath))
        return open;
    for (const QString &record : platform::RecordReader::readAll(sPath, platform::RecordReader::Mode::Line)) {
        if (common::IsEndTotalLine(record)) {
            open = OpenTakings();
            open.endTotalSeen = true;
            continue;
        }
        clsItemSession session;
        if (record.startsWith(QLatin1String("PC")) && session.SetUp(record)) {
            ++open.sessions;
            open.amount += session.Total();
        }
    }
    return open;
}

QString EndTotalLine(const OpenTakings &takings, const QString &sRunningTotal)
{
    QString amount;
    if (takings.sessions > 0)
        amount = vbrt::CStr(takings.amount);
    else
        amount = vbrt::Val(sRunningTotal) == 0 ? sRunningTotal : QStringLiteral("0");
    return QStringLiteral("End Total ") + amount;
}

QDate DayOfLogFile(const QString &sName)
{
    if (sName.size() != 14 || !sName.endsWith(QLatin1String(".txt")))
        return {};
    return QDate::fromString(sName.left(10), QStringLiteral("dd-MM-yyyy"));
}

} // namespace ovpro
