/*
 * Hands out report objects and holds what they share: the log connection opened by Initialize, the
 * log date range stored as dates, a member-store factory connected on first use, and the report
 * last handed out, which Report_Save exports. GetReport creates one report class per kind, with
 * the three member listings sharing one class. Only a report that was actually created replaces
 * the current one. Each public entry sets the screen pointer back to default once its work is
 * done.
 */
#include "ovrptfct/clsRPTFactory.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovlogimp/clsConnection.h"
#include "ovrptfct/clsR_ActiveMembers.h"
#include "ovrptfct/clsR_BillingOptions.h"
#include "ovrptfct/clsR_GoodsSummary.h"
#include "ovrptfct/clsR_IncomeHistory.h"
#include "ovrptfct/clsR_MemDBReports.h"
#include "ovrptfct/clsR_PCSummary.h"
#include "ovrptfct/clsR_ShiftItem.h"
#include "ovrptfct/clsR_UserSession.h"
#include "ovrptfct/clsR_UserSummary.h"
#include "ovrptfct/clsR_WardenConnections.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/Services.h"
#include "platform/report/BandReport.h"
#include "platform/report/ExportFilter.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

namespace {
const common::Module kModule(common::Deliverable::OVRptFct, "clsRPTFactory");
} // namespace

clsRPTFactory::clsRPTFactory(report::IReportViewer *viewer)
    : m_viewer(viewer)
{
    // The time separator is set up once, when the factory is built.
    common::InitTimeSeparator();
}

clsRPTFactory::~clsRPTFactory()
{
    // The report goes first: its layout may still hold rows of this connection.
    m_current.reset();
    m_connection.reset();
}

QString clsRPTFactory::LogDateTo() const
{
    return vbrt::Format(m_dateTo, QStringLiteral("dd/mm/yyyy"));
}

void clsRPTFactory::setLogDateTo(const QString &date)
{
    // The text is parsed as a date, and only the date part is kept.
    m_dateTo = vbrt::CDate(date).date();
}

QString clsRPTFactory::LogDateFrom() const
{
    return vbrt::Format(m_dateFrom, QStringLiteral("dd/mm/yyyy"));
}

void clsRPTFactory::setLogDateFrom(const QString &date)
{
    m_dateFrom = vbrt::CDate(date).date();
}

void clsRPTFactory::Initialize(const QString &sDBPath)
{
    common::Procedure proc = kModule.procedure("Initialize");
    proc.run([&] {
        proc.step("01");
        // A new connection replaces any earlier one before signing on to the given database path.
        m_connection = std::make_unique<ovlogimp::clsConnection>(common::Deliverable::OVRptFct);
        proc.step("02");
        m_connection->SignOn(sDBPath);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

std::shared_ptr<IOVReports> clsRPTFactory::GetReport(int eWhatReport)
{
    common::Procedure proc = kModule.procedure("GetReport");
    std::shared_ptr<IOVReports> result;
    proc.run([&] {
        proc.step("01");
        // The requested kind is recorded even when no report is created for it.
        m_currentType = eWhatReport;
        switch (eWhatReport) {
        case enuRPT_Billing:
            result = std::make_shared<clsR_BillingOptions>(*this);
            break;
        case enuRPT_WardenConfig:
            result = std::make_shared<clsR_WardenConnections>(*this);
            break;
        case enuRPT_UserSessions:
            result = std::make_shared<clsR_UserSession>(*this);
            break;
        case enuRPT_PCSummary:
            result = std::make_shared<clsR_PCSummary>(*this);
            break;
        case enuRPT_UserSummary:
            result = std::make_shared<clsR_UserSummary>(*this);
            break;
        case enuRPT_Shifts:
            result = std::make_shared<clsR_ShiftItem>(*this);
            break;
        case enuRPT_GoodsSummary:
            result = std::make_shared<clsR_GoodsSummary>(*this);
            break;
        case enuRPT_IncomeHistory:
            result = std::make_shared<clsR_IncomeHistory>(*this);
            break;
        case enuRPT_ActiveMembers:
            result = std::make_shared<clsR_ActiveMembers>(*this);
            break;
        // These three member kinds share one report class.
        case enuRPT_ValidMembers:
        case enuRPT_ExpiredMembers:
        case enuRPT_MembersStatement:
            result = std::make_shared<clsR_MemDBReports>(*this);
            break;
        case enuRPT_Unspecified:
            platform::MsgBox(QStringLiteral("No report selected"), platform::vb::Exclamation, kModule.title());
            break;
        default:
            platform::MsgBox(
                QStringLiteral("Report is not configured in the system"), platform::vb::Exclamation, kModule.title());
            break;
        }
        // When no report is created, the previous report stays current and can still be saved.
        if (result)
            m_current = result;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

enumOVReprotSaveType clsRPTFactory::SaveTypeOf(const QString &sFullPath)
{
    // "C:\out\day.txt" gives ".TXT", so the match ignores case; "day.xlsx" gives "XLSX" and maps
    // to none.
    const QString ending = sFullPath.right(4).trimmed().toUpper();
    if (ending == QLatin1String(".TXT"))
        return enuRPT_Save_TXT;
    if (ending == QLatin1String(".RTF"))
        return enuRPT_Save_RTF;
    if (ending == QLatin1String(".XLS"))
        return enuRPT_Save_XLS;
    return enuRPT_Save_None;
}

QString clsRPTFactory::ExtensionOf(enumOVReprotSaveType type)
{
    switch (type) {
    case enuRPT_Save_RTF:
        return QStringLiteral(".rtf");
    case enuRPT_Save_XLS:
        return QStringLiteral(".xls");
    case enuRPT_Save_TXT:
        return QStringLiteral(".txt");
    case enuRPT_Save_None:
        break;
    }
    // A type with no extension gives an empty string.
    return QString();
}

bool clsRPTFactory::HasReportToSave() const
{
    // There must be a report that was handed out, and that report must also hold a built report.
    return m_current && m_current->CurrentReport();
}

void clsRPTFactory::Report_Save(const QString &sFullPath)
{
    common::Procedure proc = kModule.procedure("Report_Save");
    proc.run([&] {
        proc.step("01");
        // No report handed out, or one that found no records: nothing to write, and no error.
        if (!HasReportToSave()) {
            platform::MsgBox(QStringLiteral("There is no report to save. View a report first."),
                platform::vb::Exclamation, kModule.title());
            return;
        }
        std::unique_ptr<report::ExportFilter> filter;
        switch (SaveTypeOf(sFullPath)) {
        case enuRPT_Save_RTF:
            filter = std::make_unique<report::RtfExport>();
            break;
        case enuRPT_Save_XLS:
            filter = std::make_unique<report::XlsExport>();
            break;
        case enuRPT_Save_TXT:
            filter = std::make_unique<report::TextExport>();
            break;
        case enuRPT_Save_None:
            break;
        }
        proc.step("02");
        // A path with an unknown extension raises ObjectNotSet instead of exporting, so no file is
        // written.
        if (!filter)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        filter->FileName = sFullPath;
        proc.step("03");
        m_current->CurrentReport()->Export(*filter);
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

bool clsRPTFactory::mbConnectMemDB()
{
    common::Procedure proc = kModule.procedure("mbConnectMemDB");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // An existing factory counts as connected, so it is created and connected only once.
        if (m_members) {
            result = true;
            return;
        }
        proc.step("02");
        m_members = patronstore::createMemberFactory(patronstore::PatronStoreHost::create());
        proc.step("03");
        result = m_members->ConnectTo();
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

std::shared_ptr<patronstore::clsMemberFactory> clsRPTFactory::MemDBFactory()
{
    // The connection result is not checked here; callers receive whatever factory is held.
    mbConnectMemDB();
    return m_members;
}

patronstore::MemberCollection clsRPTFactory::AllMembersCollection()
{
    common::Procedure proc = kModule.procedure("AllMembersCollection");
    patronstore::MemberCollection result;
    proc.run([&] {
        proc.step("01");
        if (!mbConnectMemDB())
            return;
        proc.step("02");
        // The collection is taken only when CollectAll succeeds; otherwise an empty collection is
        // returned.
        if (m_members->CollectAll())
            result = m_members->AllMemebersCollection();
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

} // namespace ovrptfct
