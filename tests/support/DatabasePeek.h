#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Hooks.h"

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

// The wait for another program's lock in a test whose other program holds the file past any
// wait: long enough to be a wait, short enough not to hold up the test.
inline constexpr int ShortLockWaitMs = 200;

// While it lives, connections opened from then on wait ShortLockWaitMs for another program's
// lock instead of the suite's full wait; the wait before it comes back on destruction. Made after
// the test's environment and before the program opens the file, since a connection keeps the wait
// it was opened with. Not for a test whose point is the wait itself (a lock let go within it).
class ShortLockWaits
{
public:
    ShortLockWaits();
    ~ShortLockWaits();
    ShortLockWaits(const ShortLockWaits &) = delete;
    ShortLockWaits &operator=(const ShortLockWaits &) = delete;

private:
    int m_previous = 0;
};

} // namespace testsupport::dbpeek
