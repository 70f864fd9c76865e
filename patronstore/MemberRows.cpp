/*
 * Reads members from a recordset row by row. Errors a row reports are collected instead of
 * stopping the load, and one combined report is made at the end. Each row gets its own collector,
 * so reports can be tied to the member that caused them.
 */
#include "patronstore/MemberRows.h"

#include "common/modErrorHandling.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/db/Recordset.h"

#include <QStringList>

#include <optional>

namespace patronstore {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

} // namespace

void ReadMemberRows(const HostPtr &host, db::Recordset &rs, clsMemberFactory &dueCheck, const MemberCollection &members,
    const common::Procedure &proc)
{
    QStringList damaged;
    // Only the first report of the first damaged row is kept, and its number heads the final
    // report.
    std::optional<common::ReportCollector::Report> first;
    while (!rs.Eof()) {
        auto member = std::make_shared<clsMemberItem>(host);
        QList<common::ReportCollector::Report> reports;
        {
            // The collector is scoped to one row, and its reports are copied out before it is
            // destroyed.
            common::ReportCollector rowReports(common::Deliverable::PatronStore);
            member->SetAttributes(rs);
            bool due = false;
            // setIsDue is called only when CheckDue succeeds.
            if (dueCheck.CheckDue(member->DueDate(), due))
                member->setIsDue(due);
            if (!member->ID().isEmpty())
                member->FetchAccount();
            reports = rowReports.reports();
        }
        if (!reports.isEmpty()) {
            damaged.append(member->ID().isEmpty() ? QStringLiteral("(no ID)") : member->ID());
            if (!first)
                first = reports.first();
        }
        // Rows without an ID are left out. A repeated ID keeps the row read first.
        if (!member->ID().isEmpty() && !members->contains(member->ID()))
            members->add(member, member->ID());
        rs.MoveNext();
    }
    if (!first)
        return;
    // Two damaged rows, "A7" and one without an ID, give "2 member row(s)...Member ID: A7, (no
    // ID)". The first error's step, place and text follow on a new line.
    const QString text = QStringLiteral("%1 member row(s) could not be read whole; they are listed as far as they "
                                        "could be read. Member ID: ")
                             .arg(damaged.size())
        + damaged.join(QStringLiteral(", ")) + kCrLf + QStringLiteral("The first error: ") + first->step
        + QLatin1Char('/') + first->place + QStringLiteral(": ") + first->text;
    proc.report(first->number, text);
}

} // namespace patronstore
