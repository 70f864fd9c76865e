#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

namespace ovreports {

class clsRPTMain;

// The decisions of the main window's "&Reports" tab: the twelve report options, the sort lists,
// and viewing and saving a report through the report factory.
class ReportsTab
{
public:
    static constexpr int OptionCount = 12;

    // What choosing an option does to the rest of the tab.
    enum class OptionKind {
        // The reports database's reports: sort list and date range, the suite's picture.
        Management,
        // The membership reports: a sort list, no date range, the members picture.
        Membership,
        // Reports of the settings: neither date range nor sort; the sort list stays as it was.
        Settings,
    };

    struct Option
    {
        const char *caption;
        int reportType; // enumOVReportTypes
        OptionKind kind;
    };

    static const std::array<Option, OptionCount> &Options();
    // The order in which the options are examined when one is chosen.
    static const std::array<int, OptionCount> &ExamineOrder();

    explicit ReportsTab(clsRPTMain &rptMain);

    // The type of the chosen option (-1: none chosen gives 0).
    static int mGetReportType(int chosenOption);
    // Whether a report type is of a range of days: View needs both dates only for such a report;
    // the others are viewed with the range greyed, whatever its boxes hold.
    static bool UsesDates(int reportType);
    // The sort captions of a report type, in the list's order; empty for a type without one.
    static QStringList SortList(int reportType);
    // The sort order of a caption of the sort list; any other text gives 0.
    static int mGetSortType(const QString &sCaption);
    // A date as the date boxes show it.
    static QString DateBoxText(const QDate &date);

    // "Vie&w Report": the report of the type, for the dates in the two boxes when it uses them,
    // created with the sort of the caption and shown.
    void mViewReport(const QString &sFromBox, const QString &sToBox, int reportType, const QString &sSortCaption);
    // "&Save As...": asks for a file and exports the report the factory handed out last, in
    // the format of the name's extension; a name without one of the formats' extensions gets
    // that of the type chosen in the box. A file of that name is replaced only after a Yes.
    void mSaveReport();

private:
    clsRPTMain &m_rptMain;
};

} // namespace ovreports
