/*
 * Maps a save path's ending to an export type number, and a report sort code to its ORDER BY
 * clause and "Sort by:" caption. Also gives the service version text.
 */
#include "patronstore/report/IReport.h"

#include "common/modErrorHandling.h"
#include "patronstore/PatronStoreHost.h"

namespace patronstore {

int32_t RPTSaveType(const QString &sFullPath)
{
    common::Procedure proc(common::Deliverable::PatronStore, QStringLiteral("modFunctions:RPTSaveType"));
    // Stays 0 when the ending is unknown or the run is cut short.
    int32_t result = 0;
    proc.run([&] {
        proc.step("01");
        // "list.rtf" ends in ".rtf", which upper-cased is ".RTF" and gives 1. "list.xlsx" ends in
        // "xlsx" and gives 0, as does any path shorter than four characters.
        const QString ending = sFullPath.right(4).trimmed().toUpper();
        if (ending == QLatin1String(".RTF"))
            result = 1;
        else if (ending == QLatin1String(".XLS"))
            result = 2;
        else if (ending == QLatin1String(".TXT"))
            result = 3;
    });
    return result;
}

QString ReportOrderText(enumReportTypes type, int eSort)
{
    switch (eSort) {
    case ersMemberID:
        return QStringLiteral(" ORDER BY Members.ID");
    case ersMinutesUsed:
        // Members.ID breaks ties between equal minutes, so the order is fixed.
        return type == ertMemberDetails ? QStringLiteral(" ORDER BY Members.MinutesUsed, Members.ID")
                                        : QStringLiteral(" ORDER BY Members.MinutesUsed DESC, Members.ID");
    case ersFirstName:
        return QStringLiteral(" ORDER BY Members.FirstName, Members.LastName");
    case ersLastName:
        return QStringLiteral(" ORDER BY Members.LastName, Members.FirstName");
    default:
        // A single blank leaves the statement unsorted but still well formed when it is appended.
        return QStringLiteral(" ");
    }
}

QString SortByText(int eSort)
{
    switch (eSort) {
    case ersMemberID:
        return QStringLiteral("MemberID");
    case ersMinutesUsed:
        return QStringLiteral("Time Used");
    case ersFirstName:
        return QStringLiteral("First Name");
    case ersLastName:
        return QStringLiteral("Last Name");
    default:
        return QStringLiteral("Not specified");
    }
}

QString ServiceVersion()
{
    // With major 2 and minor 5 this gives "2.5.0"; the revision is always 0.
    return QString::number(PatronStoreMajor) + QLatin1Char('.') + QString::number(PatronStoreMinor)
        + QStringLiteral(".0");
}

} // namespace patronstore
