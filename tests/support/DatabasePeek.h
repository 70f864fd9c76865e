#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

// Looks into a database file the way a second program on the same file would: through a
// connection of its own, so what a test sees is what was committed.
//
//     QCOMPARE(testsupport::dbpeek::column(path, QStringLiteral("SELECT count(*) FROM Goods")), QStringList({ "1" }));
namespace testsupport::dbpeek {

// Every row of the query, each as its fields' texts ("<null>" for Null).
QList<QStringList> rows(db::Connection &connection, const QString &sql, const QVariantList &params = {});
QList<QStringList> rows(const QString &path, const QString &sql, const QVariantList &params = {});

// The first field of every row.
QStringList column(const QString &path, const QString &sql, const QVariantList &params = {});

// The first field of the first row; an invalid QVariant for Null or no row.
QVariant value(db::Connection &connection, const QString &sql, const QVariantList &params = {});
QVariant value(const QString &path, const QString &sql, const QVariantList &params = {});

void exec(const QString &path, const QStringList &statements);
void exec(const QString &path, const QString &sql, const QVariantList &params);

// The names of the tables, sorted.
QStringList tables(const QString &path);

// Another program on the same file, through a connection of its own (Qt's SQLite driver, not
// the suite's), that can hold the file locked as it does in the middle of a write.
class OtherProgram
{
public:
    explicit OtherProgram(const QString &path);
    ~OtherProgram();
    OtherProgram(const OtherProgram &) = delete;
    OtherProgram &operator=(const OtherProgram &) = delete;

    // In the middle of a write: no other connection may read the file until it ends.
    bool lockForWriting() const;
    // In the middle of a read: no other connection may finish a write of the file until it ends.
    bool holdForReading() const;
    // The write is given up (or the read ended); the file is as it was.
    void letGo() const;

private:
    QString m_name;
};

} // namespace testsupport::dbpeek
