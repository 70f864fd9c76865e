#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

// The baseline side of the database measures: SQLite through QtSql with nothing of the suite in
// between, on a connection of its own for as long as it lives.
namespace bench {

class RawSql
{
public:
    explicit RawSql(const QString &path)
        : m_name(QStringLiteral("bench-raw-%1").arg(reinterpret_cast<quintptr>(this)))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        db.open();
    }
    ~RawSql()
    {
        database().close();
        QSqlDatabase::removeDatabase(m_name);
    }
    RawSql(const RawSql &) = delete;
    RawSql &operator=(const RawSql &) = delete;

    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    // Reads every field of every row, as text; gives the number of fields read. The columns are
    // counted once per query: record() builds a whole record each time it is asked.
    int readAll(const QString &sql)
    {
        QSqlQuery query(database());
        query.setForwardOnly(true);
        query.exec(sql);
        const int columns = query.record().count();
        int fields = 0;
        while (query.next()) {
            for (int i = 0; i < columns; ++i) {
                m_sink += query.value(i).toString().size();
                ++fields;
            }
        }
        return fields;
    }

private:
    QString m_name;
    qsizetype m_sink = 0;
};

} // namespace bench
