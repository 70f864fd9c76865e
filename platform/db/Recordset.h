#pragma once

#include "platform/vbrt/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>

namespace db {

class Connection;

// ADO's cursor and lock types. The rows are loaded at open, so every cursor behaves the same;
// the values are kept only because callers pass them.
inline constexpr int adOpenForwardOnly = 0;
inline constexpr int adOpenKeyset = 1;
inline constexpr int adOpenDynamic = 2;
inline constexpr int adOpenStatic = 3;
inline constexpr int adLockReadOnly = 1;
inline constexpr int adLockPessimistic = 2;
inline constexpr int adLockOptimistic = 3;

// One field of the current row: rs.Fields("Name").Value(), rs.Fields(0).Name(). A field is
// usually made for one expression, so on a temporary field Value() and Name() hand back their
// own copy: `const auto &v = rs.Fields(0).Value();` then keeps a live value, not a reference
// into a field that has gone.
class Field
{
public:
    Field(QString name, vbrt::Variant value, bool hasRow)
        : m_name(std::move(name))
        , m_value(std::move(value))
        , m_hasRow(hasRow)
    { }
    // The column name without table prefix ("Program_ID" for "Program.Program_ID").
    const QString &Name() const & { return m_name; }
    QString Name() && { return std::move(m_name); }
    // Null for SQL NULL. Raises 3021 when the recordset is at EOF or BOF.
    const vbrt::Variant &Value() const &;
    vbrt::Variant Value() &&;

private:
    QString m_name;
    vbrt::Variant m_value;
    bool m_hasRow;
};

class Recordset;

// rs.Fields().Count() and positional/named access, as ADO's Fields collection.
class FieldList
{
public:
    explicit FieldList(const Recordset &recordset)
        : m_recordset(recordset)
    { }
    int Count() const;
    Field Item(int index) const;
    Field Item(const QString &name) const;

private:
    const Recordset &m_recordset;
};

// A result set loaded into memory when it is opened (the suite's result sets are small). No
// rows is "EOF or BOF"; writes never go through a recordset, always through statements.
class Recordset
{
public:
    Recordset() = default;

    // Runs the query on an open connection with every value bound in order (as
    // Connection::Execute) and loads all rows. Raises 3705 when this recordset is open, 3709
    // when the connection is not, and the connection's error numbers for the statement.
    void Open(
        const QString &sql, Connection &connection, int cursorType = adOpenForwardOnly, int lockType = adLockReadOnly);
    void Open(const QString &sql, const QVariantList &params, Connection &connection,
        int cursorType = adOpenForwardOnly, int lockType = adLockReadOnly);

    // ADO's EOF and BOF (the names EOF/BOF are taken by the C library). Operations on a
    // closed recordset raise 3704.
    bool Eof() const;
    bool Bof() const;
    // To the first row; on an empty set it stays at EOF without an error.
    void MoveFirst();
    // Raises 3021 when already at EOF.
    void MoveNext();
    // Raises 3704 when not open.
    void Close();
    int State() const;

    // Fields of the current row. A missing name or position raises 3265; a name is matched
    // without regard to case, the first of equal names wins.
    FieldList Fields() const { return FieldList(*this); }
    Field Fields(const QString &name) const;
    Field Fields(int index) const;

    int CursorType() const { return m_cursorType; }
    int LockType() const { return m_lockType; }

private:
    friend class FieldList;
    void requireOpen() const;
    int indexOf(const QString &name) const;

    bool m_open = false;
    QStringList m_names;
    QList<QList<vbrt::Variant>> m_rows;
    int m_current = 0;
    int m_cursorType = adOpenForwardOnly;
    int m_lockType = adLockReadOnly;
};

} // namespace db
