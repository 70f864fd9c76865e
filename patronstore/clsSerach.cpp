/*
 * Turns the criteria on a member record into a parameterised query over the Members table and
 * gathers the matching rows into the result collection. Search takes one of two paths. An exact
 * search joins an equality with AND for every filled criterion. A wildcard search is used as soon
 * as any criterion holds an asterisk, accepts exactly one criterion, and rewrites it as a LIKE
 * pattern. Both paths replace the results before querying and fill them through ReadMemberRows
 * with the host's member factory; ShowSearchSelect then works on whatever the last search left.
 */
#include "patronstore/clsSerach.h"

#include "common/modErrorHandling.h"
#include "patronstore/ISearchSelectDialog.h"
#include "patronstore/MemberRows.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace patronstore {
namespace {

const common::Module kModule(common::Deliverable::PatronStore, nullptr);

// Shown when more than one criterion holds an asterisk, or when the one that does has it in a
// place likePattern refuses.
const QString kRefusal = QStringLiteral("Please supply only one parameter containing wildcard.\r\n"
                                        "You cannot use asterisk as a leading wildcard '*str', or embedded wildcard "
                                        "'s*r'");

// The pattern's own "%", "_" and "\" stand for themselves.
QString likeEscaped(const QString &text)
{
    QString escaped;
    for (const QChar c : text) {
        // Example: "50%_off" becomes "50\%\_off", which the query's ESCAPE clause reads as the
        // literal text.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// "text*" begins with text, "*text*" contains it; any other place of an asterisk is refused.
bool likePattern(const QString &criterion, QString &pattern)
{
    // A criterion that does not end in an asterisk, such as "*son", is refused at once.
    if (!criterion.endsWith(QLatin1Char('*')))
        return false;
    QString inner = criterion.chopped(1);
    const bool contains = inner.startsWith(QLatin1Char('*'));
    if (contains)
        inner = inner.mid(1);
    // A remaining asterisk is an embedded or extra wildcard: "J*o*" chops to "J*o", which still
    // holds one, so it is refused.
    if (inner.contains(QLatin1Char('*')))
        return false;
    // Example: "*oh*" chops to "*oh", counts as contains and becomes "%oh%"; "Jo*" becomes "Jo%".
    // A lone "*" gives the pattern "%", which matches every non-Null value of that column.
    pattern = (contains ? QStringLiteral("%") : QString()) + likeEscaped(inner) + QLatin1Char('%');
    return true;
}

} // namespace

clsSerach::clsSerach(HostPtr host)
    : m_host(std::move(host))
{ }

QString clsSerach::msWildCard(const QString &text)
{
    // Gives "*" or empty text; the caller only tests whether it is empty.
    return text.contains(QLatin1Char('*')) ? QStringLiteral("*") : QString();
}

// The columns a search may compare, in the order their conditions are taken; a criterion only
// ever becomes a bound value.
QList<clsSerach::Condition> clsSerach::mConstractSQL(const clsMemberItem &criteria) const
{
    const QList<Condition> all = {
        { "ID", criteria.ID() },
        { "FirstName", criteria.FirstName() },
        { "LastName", criteria.LastName() },
        { "CreatedDate", criteria.CreateDate() },
        { "DueDate", criteria.DueDate() },
        { "Address", criteria.Address() },
    };
    // Empty criteria are dropped, so a record with only LastName filled yields a single condition.
    QList<Condition> used;
    for (const Condition &condition : all) {
        if (!condition.text.isEmpty())
            used.append(condition);
    }
    return used;
}

QList<clsSerach::Condition> clsSerach::mConstractWCSQL(const clsMemberItem &criteria) const
{
    QList<Condition> used;
    for (const Condition &condition : mConstractSQL(criteria)) {
        // Filled criteria without an asterisk are left out of a wildcard search: FirstName "Jo*"
        // together with ID "7" searches FirstName alone.
        if (condition.text.contains(QLatin1Char('*')))
            used.append(condition);
    }
    return used;
}

bool clsSerach::Search(const clsMemberItem &objMember)
{
    common::Procedure proc = kModule.procedure("clsSerach:Search Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        // The six criteria are joined only to test whether any of them holds an asterisk.
        const QString joined = objMember.ID() + objMember.FirstName() + objMember.LastName() + objMember.CreateDate()
            + objMember.DueDate() + objMember.Address();
        if (msWildCard(joined).isEmpty())
            result = mbDirectSearch(mConstractSQL(objMember));
        else
            result = mbWildCardSearch(mConstractWCSQL(objMember));
    });
    return result;
}

bool clsSerach::mbAddRows(db::Recordset &rs, const common::Procedure &proc)
{
    const std::shared_ptr<clsMemberFactory> factory = m_host->MemberFactory();
    // A damaged row is found as far as it can be read, reported once with the others found.
    ReadMemberRows(m_host, rs, *factory, m_results, proc);
    return true;
}

bool clsSerach::mbDirectSearch(const QList<Condition> &conditions)
{
    common::Procedure proc = kModule.procedure("clsSerach:mbDirectSearch Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        // The results are emptied before any query, so a search that finds nothing, or fails,
        // leaves no earlier results behind.
        m_results = vbrt::makeCollection<clsMemberItem>();
        // Without a criterion there is nothing to look for.
        if (conditions.isEmpty())
            return;
        QStringList where;
        QVariantList values;
        for (const Condition &condition : conditions) {
            where.append(QLatin1String(condition.column) + QStringLiteral("=?"));
            values.append(condition.text);
        }
        db::Recordset rs = m_host->connection()->query(
            QStringLiteral("SELECT * FROM Members WHERE ") + where.join(QStringLiteral(" AND ")), values);
        if (rs.Eof() || rs.Bof())
            return;
        result = mbAddRows(rs, proc);
        rs.Close();
    });
    return result;
}

bool clsSerach::mbWildCardSearch(const QList<Condition> &conditions)
{
    common::Procedure proc = kModule.procedure("clsSerach:mbWildCardSearch Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_results = vbrt::makeCollection<clsMemberItem>();
        const std::shared_ptr<db::Connection> connection = m_host->connection();
        // The table is counted first; an empty Members table ends the search with false before the
        // criterion is checked, so no refusal box appears.
        db::Recordset count = connection->query(QStringLiteral("SELECT COUNT(*) AS MemberCount FROM Members"));
        if (count.Fields(QStringLiteral("MemberCount")).Value().toDouble() == 0)
            return;
        count.Close();

        QString pattern;
        // Two wildcard criteria, such as "Jo*" in FirstName and "Sm*" in LastName, get the box, as
        // does a pattern likePattern rejects; the result stays false.
        if (conditions.size() != 1 || !likePattern(conditions.first().text, pattern)) {
            // The pointer is set back to its default shape before the box, while the hourglass
            // scope is still open.
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(kRefusal, platform::vb::Exclamation | platform::vb::OKOnly, QStringLiteral("Search"));
            return;
        }
        // Only a column name from the fixed list enters the statement text; the pattern is bound,
        // and the ESCAPE clause makes the backslashes added by likeEscaped literal.
        db::Recordset rs = connection->query(QStringLiteral("SELECT * FROM Members WHERE ")
                + QLatin1String(conditions.first().column) + QStringLiteral(" LIKE ? ESCAPE '\\'"),
            { pattern }, db::adOpenStatic, db::adLockReadOnly);
        // There is no end-of-rows check here, so a wildcard search with no match still reaches
        // mbAddRows and gives true.
        result = mbAddRows(rs, proc);
        rs.Close();
    });
    return result;
}

bool clsSerach::ShowSearchSelect(QObject *FormOwner)
{
    common::Procedure proc = kModule.procedure("clsSerach:ShowSearchSelect");
    bool result = false;
    proc.run(
        [&] {
            // Raises when no search has run yet; the handler below reports it and the result stays
            // false.
            if (!m_results)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            if (m_results->count() <= 1) {
                result = true;
                return;
            }
            const SearchSelectDialogFactory &factory = m_host->searchSelectDialogFactory();
            // A missing dialog factory, or one that makes no dialog, raises an error, which the
            // handler below reports.
            if (!factory)
                vbrt::raise(vbrt::errnum::CannotCreateObject);
            std::unique_ptr<ISearchSelectDialog> dialog = factory();
            if (!dialog)
                vbrt::raise(vbrt::errnum::CannotCreateObject);
            // A dialog that cannot take the results ends with false without being shown.
            if (!dialog->Initialise(m_results))
                return;
            dialog->ShowModal(FormOwner);
            if (dialog->Canceled())
                return;
            m_results = dialog->FinalResults();
            dialog->Close();
            result = true;
        },
        [&](const vbrt::VbError &e) {
            // Each error is reported with its number and description under this procedure, and the
            // result stays false.
            proc.report(e.number(), e.description());
            return true;
        });
    return result;
}

} // namespace patronstore
