/*
 * Backs the reports tab with a fixed table of twelve options, the sort captions for each report
 * type, and viewing or saving through the report factory held by clsRPTMain. The caller turns a
 * chosen option into a type with mGetReportType and fills the sort list from SortList. It then
 * passes the type and the chosen caption to mViewReport, which turns the caption back into a
 * number with mGetSortType. mSaveReport exports whatever report the factory handed out last.
 */
#include "ovreports/ReportsTab.h"

#include "common/modErrorHandling.h"
#include "ovreports/clsRPTMain.h"
#include "ovrptfct/OVReportTypes.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <QFileInfo>

namespace ovreports {
namespace {

using namespace ovrptfct;

common::Procedure procedure(const char *name)
{
    return common::Procedure(common::Deliverable::OVReports, common::Place("frmOVReports", name));
}

// The first two "." of a date box's text become "/".
QString slashed(QString text)
{
    // E.g. "a.b.c.d" becomes "a/b/c.d": at most two dots are replaced, and text with fewer dots
    // keeps the rest as it is.
    for (int n = 0; n < 2; ++n) {
        const qsizetype at = text.indexOf(QLatin1Char('.'));
        if (at < 0)
            break;
        text[at] = QLatin1Char('/');
    }
    return text;
}

} // namespace

const std::array<ReportsTab::Option, ReportsTab::OptionCount> &ReportsTab::Options()
{
    // The array index is the option number used by mGetReportType and by ExamineOrder.
    static const std::array<Option, OptionCount> options = { {
        { "Customers Sessions", enuRPT_UserSessions, OptionKind::Management },
        { "PC Summary", enuRPT_PCSummary, OptionKind::Management },
        { "Customers Summary", enuRPT_UserSummary, OptionKind::Management },
        { "Staff Sign On/Off", enuRPT_Shifts, OptionKind::Management },
        { "Goods Summary", enuRPT_GoodsSummary, OptionKind::Management },
        { "Income History", enuRPT_IncomeHistory, OptionKind::Management },
        { "Members Sessions", enuRPT_ActiveMembers, OptionKind::Management },
        { "Valid Memberships", enuRPT_ValidMembers, OptionKind::Membership },
        { "Expired Memberships ", enuRPT_ExpiredMembers, OptionKind::Membership },
        { "Billing Options", enuRPT_Billing, OptionKind::Settings },
        { "Warden connections", enuRPT_WardenConfig, OptionKind::Settings },
        { "Members Statements ", enuRPT_MembersStatement, OptionKind::Membership },
    } };
    return options;
}

const std::array<int, ReportsTab::OptionCount> &ReportsTab::ExamineOrder()
{
    // Index 11 (Members Statements) is examined right after the other membership options 7 and 8,
    // and before the settings options 9 and 10.
    static constexpr std::array<int, OptionCount> order = { 0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 9, 10 };
    return order;
}

ReportsTab::ReportsTab(clsRPTMain &rptMain)
    : m_rptMain(rptMain)
{ }

int ReportsTab::mGetReportType(int chosenOption)
{
    // E.g. -1 (no option chosen) or 12 gives enuRPT_Unspecified.
    if (chosenOption < 0 || chosenOption >= OptionCount)
        return enuRPT_Unspecified;
    return Options()[static_cast<size_t>(chosenOption)].reportType;
}

bool ReportsTab::UsesDates(int reportType)
{
    // Only the reports database holds days; the membership and settings reports show what is.
    for (const Option &option : Options()) {
        // The first option carrying the type decides; a type that no option carries gives false.
        if (option.reportType == reportType)
            return option.kind == OptionKind::Management;
    }
    return false;
}

QStringList ReportsTab::SortList(int reportType)
{
    switch (reportType) {
    // An unspecified type gets the same list as customer sessions.
    case enuRPT_Unspecified:
    case enuRPT_UserSessions:
        return { "Unspecified", "PC Number", "User Category", "Start time", "End time", "Time Spent", "Charge",
            "Total Paid", "Log Date" };
    case enuRPT_PCSummary:
        return { "Unspecified", "PC Number", "Time Spent", "Charge", "Total Paid", "Productivity" };
    case enuRPT_UserSummary:
        return { "Unspecified", "User Category", "Time Spent", "Charge", "Total Paid", "Productivity" };
    case enuRPT_Shifts:
        return { "Unspecified", "Time Signed", "Sign On", "Sign Off", "Log Date" };
    case enuRPT_GoodsSummary:
        return { "Unspecified" };
    case enuRPT_IncomeHistory:
        return { "Unspecified", "Total Paid", "Log Date", "Time Spent" };
    case enuRPT_ActiveMembers:
        return { "Unspecified", "MemberID", "Time Spent", "Charge", "Total Paid", "Log Date" };
    case enuRPT_ValidMembers:
    case enuRPT_ExpiredMembers:
    case enuRPT_MembersStatement:
        return { "Unspecified", "MemberID", "First Name", "Last Name", "Time Used" };
    // Types without a case, such as the settings reports, get an empty list.
    default:
        return {};
    }
}

int ReportsTab::mGetSortType(const QString &sCaption)
{
    static const QStringList captions = { "Unspecified", "PC Number", "User Category", "Start time", "End time",
        "Time Spent", "Charge", "Total Paid", "Log Date", "Time Signed", "Sign On", "Sign Off", "Productivity",
        "MemberID", "First Name", "Last Name", "Time Used" };
    // The list's position is the sort order; the captions are matched exactly.
    const qsizetype at = captions.indexOf(sCaption);
    // E.g. "Charge" gives 6, while "charge" or any text not in the list gives
    // enuRPT_SortUnspecified.
    return at < 0 ? enuRPT_SortUnspecified : static_cast<int>(at);
}

QString ReportsTab::DateBoxText(const QDate &date)
{
    return vbrt::Format(date, QStringLiteral("dd/mmm/yyyy"));
}

void ReportsTab::mViewReport(
    const QString &sFromBox, const QString &sToBox, int reportType, const QString &sSortCaption)
{
    auto proc = procedure("cmdOVReportView_Click");
    proc.run([&] {
        proc.step("01");
        const auto factory = m_rptMain.OVReportFactory();
        QDate fromDate;
        QDate toDate;
        // Only for date-range reports; otherwise both dates stay null QDates and the factory's
        // date range is not touched.
        if (UsesDates(reportType)) {
            const QString from = slashed(sFromBox);
            const QString to = slashed(sToBox);
            // The range reaches the report as two dates, each day whole; no condition text is made.
            fromDate = vbrt::CDate(from).date();
            toDate = vbrt::CDate(to).date();
            proc.step("02");
            // The factory gets the slashed text, while CreateReport gets the parsed dates.
            factory->setLogDateFrom(from);
            factory->setLogDateTo(to);
        }
        proc.step("03");
        const auto report = factory->GetReport(reportType);
        // A type the factory returns no report for raises ObjectNotSet, which ends the body.
        if (!report)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        proc.step("04");
        // An empty result is the report's own to show.
        report->CreateReport(mGetSortType(sSortCaption), fromDate, toDate);
        report->ShowReport();
    });
    // Runs after the body, so the pointer is reset even when the body ended early.
    platform::pointer().setScreen(platform::PointerDefault);
}

void ReportsTab::mSaveReport()
{
    auto proc = procedure("cmdSaveRPT_Click");
    proc.run([&] {
        proc.step("01");
        platform::FileDialogRequest request;
        request.filter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf |")
            + QStringLiteral("Excel Format (*.xls)|*.xls|") + QStringLiteral("Text Format (*.txt)|*.txt");
        QString name = platform::fileDialog().showSave(request);
        if (name.isEmpty())
            return;
        proc.step("02");
        // The types stand in the filter in the order of their formats. A name that does not end
        // in a report file's extension gets the chosen type's.
        if (clsRPTFactory::SaveTypeOf(name) == enuRPT_Save_None) {
            const int chosen = platform::fileDialog().chosenFilter();
            const auto type = static_cast<enumOVReprotSaveType>(
                chosen >= 0 && chosen <= 2 ? enuRPT_Save_RTF + chosen : enuRPT_Save_RTF);
            name += clsRPTFactory::ExtensionOf(type);
        }
        proc.step("03");
        // Asked here, of the name that is written: the dialog saw only the name typed. Without a
        // report there is nothing to replace the file with, and the save says so instead.
        if (m_rptMain.OVReportFactory()->HasReportToSave() && QFileInfo::exists(name)
            && platform::MsgBox(QStringLiteral("File exist. Overwrite?"), platform::vb::YesNo | platform::vb::Question,
                   common::errorTitle(common::Deliverable::OVReports))
                != platform::vb::ResultYes)
            return;
        // The name here already includes any extension added above, so the file written is the one
        // the overwrite question was about.
        m_rptMain.OVReportFactory()->Report_Save(name);
    });
}

} // namespace ovreports
