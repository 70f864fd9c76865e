/*
 * Runs a query once, copies every row into memory, and then serves ADO-style navigation over that
 * copy. Open checks the state, calls the statement hook, runs the query forward-only through
 * detail::prepareAndRun, strips the column names with unqualified, and stores each row as a list
 * of vbrt::Variant. m_current indexes the copied rows, and Eof, MoveNext and Fields compare it
 * with m_rows.size(). A Field carries its own value and whether a row existed, and FieldList
 * forwards every call to the Recordset it refers to.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Connection.h"
#include "platform/db/Hooks.h"
#include "platform/db/SqlSupport.h"
#include "platform/vbrt/VbError.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {
namespace {

[[noreturn]] void raiseNoCurrentRecord()
{
    vbrt::raise(errnum::NoCurrentRecord,
        QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                       "operation requires a current record."));
}

[[noreturn]] void raiseItemNotFound()
{
    vbrt::raise(errnum::ItemNotFound,
        QStringLiteral("Item cannot be found in the collection corresponding to the requested name or "
                       "ordinal."));
}

// "Program.Program_ID" and "[Name]" are read back as "Program_ID" and "Name".
QString unqualified(const QString &name)
{
    // When there is no dot, lastIndexOf gives -1 and mid(0) keeps the whole name; "a.b.[c]"
    // becomes "[c]" and then "c".
    QString result = name.mid(name.lastIndexOf(QLatin1Char('.')) + 1);
    if (result.startsWith(QLatin1Char('[')) && result.endsWith(QLatin1Char(']')))
        result = result.mid(1, result.size() - 2);
    return result;
}

} // namespace

const vbrt::Variant &Field::Value() const &
{
    // The error is raised only on reading, so a Field built at EOF still answers Name().
    if (!m_hasRow)
        raiseNoCurrentRecord();
    return m_value;
}

vbrt::Variant Field::Value() &&
{
    if (!m_hasRow)
        raiseNoCurrentRecord();
    // Moves the value out of the expiring Field instead of copying it.
    return std::move(m_value);
}

int FieldList::Count() const
{
    // m_names is cleared on Close, hence the check; the count is the number of columns even when
    // the set has no rows.
    m_recordset.requireOpen();
    return static_cast<int>(m_recordset.m_names.size());
}

Field FieldList::Item(int index) const
{
    // Closed and out-of-range checks happen in Recordset::Fields.
    return m_recordset.Fields(index);
}

Field FieldList::Item(const QString &name) const
{
    return m_recordset.Fields(name);
}

void Recordset::Open(const QString &sql, Connection &connection, int cursorType, int lockType)
{
    Open(sql, {}, connection, cursorType, lockType);
}

void Recordset::Open(
    const QString &sql, const QVariantList &params, Connection &connection, int cursorType, int lockType)
{
    if (m_open)
        vbrt::raise(errnum::ObjectOpen, QStringLiteral("Operation is not allowed when the object is open."));
    // Both checks come before the hook, so the hook never sees a statement that these checks
    // refuse.
    if (connection.State() != adStateOpen)
        vbrt::raise(errnum::ConnectionNotOpen,
            QStringLiteral("The connection cannot be used to perform this operation. It is either closed or "
                           "invalid in this context."));
    if (const auto &statement = hooks().statement)
        statement(sql, params);

    // Names and rows are built in locals and assigned only after the whole query succeeds: a raise
    // leaves m_open false and the members as Close left them.
    QStringList names;
    QList<QList<vbrt::Variant>> rows;
    {
        QSqlQuery query(QSqlDatabase::database(connection.connectionName(), false));
        // Every row is copied out here, so the query never needs to move backwards.
        query.setForwardOnly(true);
        detail::prepareAndRun(query, sql, params);
        const QSqlRecord record = query.record();
        // The record's columns are known even when no row follows, so Count and named lookups work
        // on an empty set.
        for (int i = 0; i < record.count(); ++i)
            names.append(unqualified(record.fieldName(i)));
        while (query.next()) {
            QList<vbrt::Variant> row;
            row.reserve(names.size());
            for (int i = 0; i < names.size(); ++i)
                row.append(vbrt::Variant(query.value(i)));
            rows.append(std::move(row));
        }
        // next() also returns false when fetching fails; lastError tells a failure from the end of
        // the rows, so a failed fetch raises instead of yielding a short set.
        if (query.lastError().isValid())
            detail::raiseQueryError(query);
    }
    m_names = std::move(names);
    m_rows = std::move(rows);
    // On an empty set, 0 equals m_rows.size(), so Eof and Bof are both true.
    m_current = 0;
    m_cursorType = cursorType;
    m_lockType = lockType;
    m_open = true;
}

void Recordset::requireOpen() const
{
    if (!m_open)
        vbrt::raise(errnum::ObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

bool Recordset::Eof() const
{
    requireOpen();
    // With 3 rows, m_current 3 is EOF.
    return m_current >= m_rows.size();
}

bool Recordset::Bof() const
{
    requireOpen();
    // The position never goes below 0, so BOF holds only for a set with no rows.
    return m_rows.isEmpty();
}

void Recordset::MoveFirst()
{
    requireOpen();
    m_current = 0;
}

void Recordset::MoveNext()
{
    requireOpen();
    // A move from the last row is allowed and lands on EOF; only a move from EOF raises.
    if (m_current >= m_rows.size())
        raiseNoCurrentRecord();
    ++m_current;
}

void Recordset::Close()
{
    requireOpen();
    // The loaded rows are dropped; the cursor and lock types are kept.
    m_open = false;
    m_names.clear();
    m_rows.clear();
    m_current = 0;
}

int Recordset::State() const
{
    return m_open ? adStateOpen : adStateClosed;
}

int Recordset::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i) {
        // A miss returns -1, which Fields turns into ItemNotFound.
        if (m_names.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

Field Recordset::Fields(int index) const
{
    requireOpen();
    if (index < 0 || index >= m_names.size())
        raiseItemNotFound();
    // At EOF the Field still gets its name and an empty Variant, marked rowless, so Name() works
    // and Value() raises NoCurrentRecord.
    const bool hasRow = m_current < m_rows.size();
    return Field(m_names.at(index), hasRow ? m_rows.at(m_current).at(index) : vbrt::Variant(), hasRow);
}

Field Recordset::Fields(const QString &name) const
{
    // This check comes first because Close empties m_names; without it, a closed recordset would
    // raise ItemNotFound instead of ObjectClosed.
    requireOpen();
    const int index = indexOf(name);
    if (index < 0)
        raiseItemNotFound();
    return Fields(index);
}

} // namespace db
