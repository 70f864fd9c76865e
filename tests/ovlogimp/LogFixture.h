#pragma once

#include "tests/support/DatabasePeek.h"
#include "ovlogimp/ReportsDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Daily logs as the console writes them, and a look into a reports database through a
// connection of its own, as the report factory would have.
namespace logfixture {

// A text record: between double quotes, nothing escaped.
inline QString text(const QString &value)
{
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// A date record: "#yyyy-mm-dd hh:mm:ss#", the date alone at midnight.
inline QString date(const QDateTime &value)
{
    if (value.time() == QTime(0, 0))
        return QLatin1Char('#') + value.date().toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('#');
    return QLatin1Char('#') + value.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('#');
}

// The current session line: times | goods | category:charge, total, member.
inline QString session(int pc, const QString &start, const QString &end, const QString &used, const QString &goods,
    const QString &category, const QString &charge, const QString &total, const QString &member = {})
{
    return QStringLiteral("PC %1, %2,%3,%4|%5|%6:%7, %8,%9")
        .arg(pc)
        .arg(start, end, used, goods, category, charge, total, member);
}

// Writes the records, one a line, CR LF after each.
inline void writeLog(const QString &path, const QStringList &records)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (const QString &record : records)
        file.write(record.toUtf8() + "\r\n");
}

// Every row of the query, each as its fields' texts ("<null>" for Null).
inline QList<QStringList> rows(const QString &path, const QString &sql, const QVariantList &params = {})
{
    db::Connection connection;
    connection.Open(path);
    db::Recordset rs = connection.query(sql, params);
    QList<QStringList> result;
    while (!rs.Eof()) {
        QStringList row;
        for (int i = 0; i < rs.Fields().Count(); ++i) {
            const vbrt::Variant &value = rs.Fields(i).Value();
            row.append(value.isNull() ? QStringLiteral("<null>") : value.value().toString());
        }
        result.append(row);
        rs.MoveNext();
    }
    return result;
}

inline int count(const QString &path, const QString &table)
{
    return rows(path, QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).value(0).toInt();
}

inline void exec(const QString &path, const QString &sql, const QVariantList &params = {})
{
    testsupport::dbpeek::exec(path, sql, params);
}

} // namespace logfixture
