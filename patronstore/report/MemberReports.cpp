/*
 * Runs the three membership reports. Each Create queries the host's connection, with any member ID
 * bound as a parameter, reads the rows into a layout and keeps it in m_layout. Show, PrintIt,
 * SaveIt and CurrentReport then reach that layout through layout(), which raises 91 until a Create
 * has succeeded. clsRTransactions builds one statement of members with their accounts, and
 * MemberListReport filters members joined with their accounts by due date into a list layout.
 * GetReport picks the class by report type, and PrintMember chains GetReport, Create and then
 * printing or previewing for one member.
 */
#include "patronstore/report/MemberReports.h"

#include "common/modErrorHandling.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/modFunctions.h"
#include "patronstore/report/acrAllMembers.h"
#include "patronstore/report/acrMember.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/report/ExportFilter.h"
#include "platform/report/IReportViewer.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/DateProfile.h"
#include "platform/vbrt/VbError.h"

namespace patronstore {

MemberReport::MemberReport(HostPtr host, report::IReportViewer *viewer, const char *className)
    : m_host(std::move(host))
    , m_viewer(viewer)
    , m_className(className)
{ }

MemberReport::~MemberReport() = default;

QString MemberReport::place(const char *procedure) const
{
    // Gives the location as "class:procedure", for example "clsRTransactions:IReport_SaveIt".
    return QLatin1String(m_className) + QLatin1Char(':') + QLatin1String(procedure);
}

report::BandReport &MemberReport::layout() const
{
    if (!m_layout)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *m_layout;
}

void MemberReport::Show(bool bModal)
{
    // The layout is checked and run first, so a report without a successful Create raises 91
    // whether or not a viewer was given.
    const report::Document &document = layout().Run();
    if (!m_viewer)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    m_viewer->showReport(document, bModal);
}

void MemberReport::PrintIt()
{
    const report::Document &document = layout().Run();
    if (!m_viewer)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    m_viewer->printReport(document);
}

void MemberReport::SaveIt(const QString &sFullPath)
{
    common::Procedure proc(common::Deliverable::PatronStore, place("IReport_SaveIt"));
    proc.run([&] {
        proc.step("01");
        std::unique_ptr<report::ExportFilter> filter;
        // The type taken from the path's ending chooses the export filter: 1 RTF, 2 XLS, 3 text.
        switch (RPTSaveType(sFullPath)) {
        case 1:
            filter = std::make_unique<report::RtfExport>();
            break;
        case 2:
            filter = std::make_unique<report::XlsExport>();
            break;
        case 3:
            filter = std::make_unique<report::TextExport>();
            break;
        default:
            break;
        }
        proc.step("02");
        // No filter for the ending: nothing is written and the failure is reported.
        if (!filter)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        filter->FileName = sFullPath;
        proc.step("03");
        layout().Export(*filter);
    });
    // This sits outside the run, so the pointer goes back to its default shape however the save
    // ended.
    platform::pointer().setScreen(platform::PointerDefault);
}

report::BandReport *MemberReport::CurrentReport()
{
    return &layout();
}

clsRTransactions::clsRTransactions(HostPtr host, report::IReportViewer *viewer)
    : MemberReport(std::move(host), viewer, "clsRTransactions")
{ }

QString clsRTransactions::sqlText(int eSort, const std::optional<QString> &memberID, QVariantList *params)
{
    // "1=1" lets the member condition be added with AND whether or not one is given.
    QString where = QStringLiteral(" Where 1=1 ");
    if (memberID) {
        where += QStringLiteral(" AND Members.ID = ?");
        // params must point to a list whenever memberID is set. With "42", the text gains " AND
        // Members.ID = ?" and params gets "42".
        params->append(*memberID);
    }
    return QStringLiteral("SELECT * FROM Members ") + where + QLatin1Char(' ')
        + ReportOrderText(ertMemberDetails, eSort);
}

bool clsRTransactions::Create(int eSort, const std::optional<QString> &memberID)
{
    common::Procedure proc(common::Deliverable::PatronStore, place("IReport_Create "));
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        QVariantList params;
        const QString sql = sqlText(eSort, memberID, &params);
        proc.step("02");
        db::Recordset rs = m_host->connection()->query(sql, params, db::adOpenDynamic);
        proc.step("03");
        // Bof and Eof together mean there is no row at all: the user is told, Create gives false,
        // and any earlier layout stays in place.
        if (rs.Bof() && rs.Eof()) {
            rs.Close();
            platform::MsgBox(QStringLiteral("No records found"), platform::vb::Exclamation,
                common::errorTitle(common::Deliverable::PatronStore));
            return;
        }
        proc.step("04");
        auto members = vbrt::makeCollection<clsMemberItem>();
        while (!rs.Eof()) {
            auto member = std::make_shared<clsMemberItem>(m_host);
            // A member whose fields cannot be set ends Create with false, and the layout and
            // members of an earlier Create stay.
            if (!member->SetAttributes(rs))
                return;
            member->FetchAccount();
            // Members are keyed by their ID in the collection handed to the statement.
            members->add(member, member->ID());
            rs.MoveNext();
        }
        rs.Close();
        proc.step("05");
        auto statement = std::make_unique<acrMember>();
        statement->Initialise(members);
        // The collection is kept beside the layout that was initialised with it; both are replaced
        // only after every row has been read.
        m_members = std::move(members);
        m_layout = std::move(statement);
        result = true;
    });
    return result;
}

MemberListReport::MemberListReport(HostPtr host, report::IReportViewer *viewer, const char *className, bool expired)
    : MemberReport(std::move(host), viewer, className)
    , m_expired(expired)
{ }

QString MemberListReport::sqlText(
    enumReportTypes type, int eSort, const std::optional<QString> &memberID, QVariantList *params)
{
    // The inner join leaves out any member without an account row.
    QString sql = QStringLiteral(
        "SELECT Members.ID, Members.FirstName, Members.LastName, Members.Address, Members.CreatedDate, "
        "Members.DueDate, Members.LastUpdateDate, Members.Email, Members.PhoneNo, Members.Comments, "
        "Members.MinutesUsed, Accounts.Ballance "
        "FROM Members INNER JOIN Accounts ON Members.ID = Accounts.Member_ID ");
    if (memberID) {
        // Only a member ID adds a WHERE clause, and it is bound as a parameter as in
        // clsRTransactions.
        sql += QStringLiteral("WHERE Members.ID = ?");
        params->append(*memberID);
    }
    return sql + QLatin1Char(' ') + ReportOrderText(type, eSort);
}

bool MemberListReport::Create(int eSort, const std::optional<QString> &memberID)
{
    common::Procedure proc(common::Deliverable::PatronStore, place("IReport_Create "));
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        QVariantList params;
        const QString sql = sqlText(ReportType(), eSort, memberID, &params);
        proc.step("02");
        db::Recordset rs = m_host->connection()->query(sql, params, db::adOpenDynamic);
        proc.step("03");
        // The due dates are texts in the service's date setting, so they are compared with today
        // as dates here rather than as texts in the query.
        const QDate today = platform::clock().today();
        QList<MemberListRow> rows;
        // Unlike the statement, an empty result is not refused: the list is made with no rows and
        // Create gives true.
        while (!rs.Eof()) {
            const QString dueText = NullToStr(rs.Fields(QStringLiteral("DueDate")).Value());
            const QDate due = vbrt::dateprofile::dateOf(vbrt::CDate(dueText));
            // A member due today fails both tests, so it is in neither list. A due date one day
            // before today counts as expired, and one day after counts as valid.
            if (m_expired ? due < today : due > today) {
                MemberListRow row;
                row.ID = NullToStr(rs.Fields(QStringLiteral("ID")).Value());
                row.FirstName = NullToStr(rs.Fields(QStringLiteral("FirstName")).Value());
                row.LastName = NullToStr(rs.Fields(QStringLiteral("LastName")).Value());
                row.CreatedDate = NullToStr(rs.Fields(QStringLiteral("CreatedDate")).Value());
                row.DueDate = dueText;
                row.Email = NullToStr(rs.Fields(QStringLiteral("Email")).Value());
                const vbrt::Variant balance = rs.Fields(QStringLiteral("Ballance")).Value();
                // A Null balance leaves the row's default amount; any other balance is read as the
                // file holds it.
                if (!balance.isNull())
                    row.Ballance = StoredMoney::read(balance);
                // MinutesUsed becomes 0 when it is Null or cannot be read as a number.
                row.MinutesUsed = NullToDbl(rs.Fields(QStringLiteral("MinutesUsed")).Value());
                rows.append(row);
            }
            rs.MoveNext();
        }
        rs.Close();
        proc.step("04");
        auto list = std::make_unique<acrAllMembers>();
        list->setRPTRecordSet(std::move(rows));
        list->setReportName(Name());
        list->setSortBy(eSort);
        m_layout = std::move(list);
        result = true;
    });
    return result;
}

clsRValidMembers::clsRValidMembers(HostPtr host, report::IReportViewer *viewer)
    : MemberListReport(std::move(host), viewer, "clsRValidMembers", false)
{ }

clsRDueMembers::clsRDueMembers(HostPtr host, report::IReportViewer *viewer)
    : MemberListReport(std::move(host), viewer, "clsRDueMembers", true)
{ }

std::unique_ptr<IReport> GetReport(const HostPtr &host, int eWhatReport, report::IReportViewer *viewer)
{
    switch (eWhatReport) {
    case ertMemberDetails:
        return std::make_unique<clsRTransactions>(host, viewer);
    case ertValidMembers:
        return std::make_unique<clsRValidMembers>(host, viewer);
    case ertDueMembers:
        return std::make_unique<clsRDueMembers>(host, viewer);
    default:
        // Any other value gives no report, so callers must check for null.
        return nullptr;
    }
}

void PrintMember(
    const HostPtr &host, const MemberPtr &objMember, bool bModal, bool bToPrinter, report::IReportViewer *viewer)
{
    common::Procedure proc(common::Deliverable::PatronStore, QStringLiteral("clsMemberFactory:PrintMember "));
    proc.run([&] {
        proc.step("01");
        // With no member, nothing is made or shown.
        if (!objMember)
            return;
        proc.step("02");
        // ertMemberDetails always gives a clsRTransactions, so statement is never null here.
        std::unique_ptr<IReport> statement = GetReport(host, ertMemberDetails, viewer);
        // The member goes to the query as its ID, bound.
        if (!statement->Create(ersUnspecified, objMember->ID()))
            return;
        proc.step("03");
        // bToPrinter wins over bModal, and printing ignores the modal choice.
        if (bToPrinter)
            statement->PrintIt();
        else
            statement->Show(bModal);
    });
}

} // namespace patronstore
