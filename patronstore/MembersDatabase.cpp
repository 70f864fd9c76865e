#include "patronstore/MembersDatabase.h"

#include "ovdblib/InstallRecord.h"
#include "platform/AppPaths.h"
#include "platform/db/Connection.h"
#include "platform/db/CreateDatabase.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/vbrt/Variant.h"
#include "platform/vbrt/VbError.h"

#include <QStringList>

namespace patronstore {
namespace {

// A table that holds money. The statements name the table "%1", so that an upgrade can build
// the new table beside the old one before it takes the old one's place. Money columns have no
// declared type, so that each value stays as it was bound (StoredMoney::bound): a column of
// numbers with a binary fraction would turn every amount into one, and lose the last digits of
// those it cannot hold.
struct MoneyTable
{
    QString name;
    QStringList columns;
    QStringList money;
    QString create;
    QStringList indexes;
};

const QList<MoneyTable> &moneyTables()
{
    static const QList<MoneyTable> tables {
        { QStringLiteral("Accounts"),
            { QStringLiteral("AccountNo"), QStringLiteral("Member_ID"), QStringLiteral("Ballance"),
                QStringLiteral("Comments") },
            { QStringLiteral("Ballance") },
            QStringLiteral("CREATE TABLE %1 (AccountNo INTEGER CONSTRAINT AccountsNo UNIQUE, "
                           "Member_ID TEXT COLLATE NOCASE, Ballance, Comments TEXT COLLATE NOCASE)"),
            { QStringLiteral("CREATE INDEX AccountsMember ON Accounts (Member_ID)") } },
        { QStringLiteral("Transactions"),
            { QStringLiteral("AccountNo"), QStringLiteral("Transact_ID"), QStringLiteral("Credit"),
                QStringLiteral("Debit"), QStringLiteral("TransDate"), QStringLiteral("BallanceLine"),
                QStringLiteral("Comments") },
            { QStringLiteral("Credit"), QStringLiteral("Debit"), QStringLiteral("BallanceLine") },
            QStringLiteral("CREATE TABLE %1 (AccountNo INTEGER, Transact_ID INTEGER, Credit, Debit, TransDate TEXT, "
                           "BallanceLine, Comments TEXT COLLATE NOCASE)"),
            { QStringLiteral("CREATE UNIQUE INDEX TransactionsKey ON Transactions (AccountNo, Transact_ID)") } },
    };
    return tables;
}

// SQLite's rule for a declared type whose column keeps every value as it is bound.
bool keepsValuesAsBound(const QString &declared)
{
    const QString type = declared.toUpper();
    for (const char *converting : { "INT", "CHAR", "CLOB", "TEXT" }) {
        if (type.contains(QLatin1String(converting)))
            return false;
    }
    return type.isEmpty() || type.contains(QLatin1String("BLOB"));
}

// The tables of the file in an earlier layout: money columns that turn values into numbers. A table that
// is missing, or whose columns are not the ones the suite made, is not the suite's to change.
QList<const MoneyTable *> tablesToUpgrade(db::Connection &connection)
{
    QList<const MoneyTable *> due;
    for (const MoneyTable &table : moneyTables()) {
        db::Recordset info = connection.query(QStringLiteral("PRAGMA table_info(") + table.name + QLatin1Char(')'));
        QStringList names;
        bool exact = true;
        while (!info.Eof()) {
            const QString name = info.Fields(QStringLiteral("name")).Value().toString();
            names.append(name);
            if (table.money.contains(name)
                && !keepsValuesAsBound(info.Fields(QStringLiteral("type")).Value().toString()))
                exact = false;
            info.MoveNext();
        }
        if (names == table.columns && !exact)
            due.append(&table);
    }
    return due;
}

// An amount of an earlier layout as this one keeps it; what is no amount the currency holds
// (Null, a text that is no number, a number beyond the range) is carried over as it stands.
QVariant carriedOver(const vbrt::Variant &field)
{
    try {
        const StoredMoney money = StoredMoney::read(field);
        if (money.fits())
            return money.bound();
    } catch (const vbrt::VbError &) { }
    return field.value();
}

void upgradeTable(db::Connection &connection, const MoneyTable &table)
{
    const QString building = table.name + QStringLiteral("Upgrading");
    connection.Execute(table.create.arg(building));
    const QString columns = table.columns.join(QLatin1Char(','));
    // Row by row in the order of the file, each keeping its row number: a table read without
    // an order reads as it did.
    db::Recordset rows = connection.query(QStringLiteral("SELECT rowid AS UpgradeRowId,") + columns
        + QStringLiteral(" FROM ") + table.name + QStringLiteral(" ORDER BY rowid"));
    const QString insert = QStringLiteral("INSERT INTO ") + building + QStringLiteral(" (rowid,") + columns
        + QStringLiteral(") VALUES (?") + QStringLiteral(",?").repeated(table.columns.size()) + QLatin1Char(')');
    while (!rows.Eof()) {
        QVariantList values { rows.Fields(QStringLiteral("UpgradeRowId")).Value().value() };
        for (const QString &column : table.columns) {
            const vbrt::Variant field = rows.Fields(column).Value();
            values.append(table.money.contains(column) ? carriedOver(field) : field.value());
        }
        connection.Execute(insert, values);
        rows.MoveNext();
    }
    connection.Execute(QStringLiteral("DROP TABLE ") + table.name);
    connection.Execute(QStringLiteral("ALTER TABLE ") + building + QStringLiteral(" RENAME TO ") + table.name);
    for (const QString &index : table.indexes)
        connection.Execute(index);
}

QStringList membersDatabaseStatements()
{
    // Date columns of Members hold texts in the service's date pattern, not dates: the members
    // program shows and edits them as typed. Identifiers compare without regard to case, so
    // "ab1" and "AB1" are one member.
    QStringList statements {
        QStringLiteral("CREATE TABLE Members (ID TEXT COLLATE NOCASE CONSTRAINT MembersID UNIQUE, "
                       "FirstName TEXT COLLATE NOCASE, LastName TEXT COLLATE NOCASE, Address TEXT COLLATE NOCASE, "
                       "CreatedDate TEXT COLLATE NOCASE, DueDate TEXT COLLATE NOCASE, "
                       "LastUpdateDate TEXT COLLATE NOCASE, Email TEXT COLLATE NOCASE, "
                       "PhoneNo TEXT COLLATE NOCASE, Comments TEXT COLLATE NOCASE, MinutesUsed REAL)"),
    };
    for (const MoneyTable &table : moneyTables())
        statements += QStringList { table.create.arg(table.name) } + table.indexes;
    return statements;
}

} // namespace

bool CreateNewMembersDatabase(const QString &path)
{
    return db::createNewDatabase(path, membersDatabaseStatements());
}

bool InstallHallsDatabases(const QString &sTitle)
{
    const bool firstStart = ovdblib::isHallsFirstStart();
    QString database = QStringLiteral("members database");
    QString path = platform::joinPath(platform::dllFolder(), QLatin1String(MembersDatabaseFileName));
    if (const QString why = ovdblib::ensureProgramFolders(); !why.isEmpty()) {
        db::tellDatabaseNotMade(database, path, why, sTitle);
        return false;
    }
    try {
        if (firstStart)
            CreateNewMembersDatabase(path);
        else
            db::removeLeftBeside(path);
        database = QStringLiteral("main database");
        path = ovdblib::defaultMainDatabasePath();
        ovdblib::ensureDefaultMainDatabase();
    } catch (const vbrt::VbError &e) {
        db::tellDatabaseNotMade(database, path, e.description(), sTitle);
        return false;
    }
    return true;
}

void UpgradeMembersDatabase(db::Connection &connection)
{
    if (tablesToUpgrade(connection).isEmpty())
        return;
    // Looked at again under the write lock: another program on the file may have upgraded it
    // in the meantime.
    db::Transaction transaction(connection);
    for (const MoneyTable *table : tablesToUpgrade(connection))
        upgradeTable(connection, *table);
    transaction.commit();
}

void RequireMembersTables(db::Connection &connection)
{
    QStringList present;
    db::Recordset rs = connection.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
    while (!rs.Eof()) {
        present.append(rs.Fields(QStringLiteral("name")).Value().toString());
        rs.MoveNext();
    }
    QStringList tables { QStringLiteral("Members") };
    for (const MoneyTable &table : moneyTables())
        tables.append(table.name);
    for (const QString &table : tables) {
        if (!present.contains(table, Qt::CaseInsensitive))
            vbrt::raise(vbrt::errnum::TableNotFound, QStringLiteral("no such table: ") + table);
    }
}

StoredMoney StoredMoney::fromDouble(double value)
{
    if (vbrt::Currency::fits(value))
        return StoredMoney(vbrt::Currency::fromDouble(value));
    StoredMoney beyond;
    beyond.m_fits = false;
    beyond.m_beyond = value;
    return beyond;
}

QString DamagedMembersDatabase(const QString &sWhatIsWrong)
{
    return QStringLiteral("the members database is damaged: ") + sWhatIsWrong;
}

StoredMoney StoredMoney::read(const vbrt::Variant &field, const QString &sWhat)
{
    const QString text = field.toString();
    if (field.value().metaType().id() == QMetaType::QString) {
        const vbrt::TypedMoney read = vbrt::TypedMoney::read(text, vbrt::MoneyForm::SignedAmount);
        if (read.taken())
            return StoredMoney(read.amount());
    }
    // A number, or a text in another number form ("1.5e+15", as the database writes a number
    // into a text column).
    try {
        return fromDouble(field.toDouble());
    } catch (const vbrt::VbError &e) {
        if (sWhat.isEmpty() || e.number() != vbrt::errnum::TypeMismatch)
            throw;
        vbrt::raise(vbrt::errnum::TypeMismatch, DamagedMembersDatabase(sWhat + QStringLiteral(" is not a number")));
    }
}

vbrt::Currency StoredMoney::amount() const
{
    if (!m_fits)
        vbrt::raise(vbrt::errnum::Overflow);
    return m_amount;
}

double StoredMoney::toDouble() const
{
    return m_fits ? m_amount.toDouble() : m_beyond;
}

QVariant StoredMoney::bound() const
{
    // A whole amount is a whole number, and an amount of up to fifteen significant digits a
    // number with a fraction, which every reader reads back as those digits: the file's
    // amounts still compare and add up as numbers. Only an amount of more digits, which no
    // such number holds, is its exact text.
    const vbrt::Currency money = amount();
    if (money.units() % vbrt::Currency::kUnitsPerWhole == 0)
        return QVariant::fromValue(static_cast<qlonglong>(money.units() / vbrt::Currency::kUnitsPerWhole));
    const QString text = vbrt::CStr(money);
    qsizetype digits = 0;
    for (const QChar c : text) {
        if (c.isDigit() && (digits > 0 || c != QLatin1Char('0')))
            ++digits;
    }
    if (digits <= 15)
        return text.toDouble();
    return text;
}

} // namespace patronstore
