#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace report {
class BandReport;
}

namespace patronstore {

enum enumReportTypes { ertMemberDetails = 0, ertValidMembers = 1, ertDueMembers = 2 };

enum enumReportSort { ersUnspecified = 0, ersMemberID = 1, ersMinutesUsed = 2, ersFirstName = 3, ersLastName = 4 };

// One membership report: made by the factory, filled by Create, then shown, printed or saved.
// The member a report is limited to is handed over as its ID and bound into the query, never as
// condition text.
class IReport
{
public:
    virtual ~IReport() = default;

    virtual QString Name() const = 0;
    virtual enumReportTypes ReportType() const = 0;
    virtual bool Create(int eSort = ersUnspecified, const std::optional<QString> &memberID = std::nullopt) = 0;
    // Raise 91 before a successful Create.
    virtual void Show(bool bModal = false) = 0;
    virtual void PrintIt() = 0;
    virtual void SaveIt(const QString &sFullPath) = 0;
    virtual report::BandReport *CurrentReport() = 0;
};

// The export type of a path by its last four characters, trimmed and upper-cased: 1 ".RTF",
// 2 ".XLS", 3 ".TXT", else 0.
int32_t RPTSaveType(const QString &sFullPath);

// " ORDER BY ..." of a sort; the statement sorts minutes used upwards, the lists downwards; one
// blank for any other sort.
QString ReportOrderText(enumReportTypes type, int eSort);

// The "Sort by:" text of the member lists.
QString SortByText(int eSort);

// "major.minor.revision" of the service.
QString ServiceVersion();

} // namespace patronstore
