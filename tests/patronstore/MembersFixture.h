#pragma once

#include "tests/support/DatabasePeek.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsMemberItem.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "tests/support/TestEnvironment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

// A members database in a temporary folder, a host of the members service and its first
// factory connected to the file. The clock stands at 14/12/2026 10:00:00.
struct MembersFixture
{
    testsupport::TestEnvironment env;
    // Before the factory connects: a connection keeps the wait it was opened with.
    std::optional<testsupport::dbpeek::ShortLockWaits> shortWaits;
    QString path;
    patronstore::HostPtr host;
    std::shared_ptr<patronstore::clsMemberFactory> factory;

    // shortLockWaits for a test whose other program holds the file past any wait.
    explicit MembersFixture(bool shortLockWaits = false)
    {
        if (shortLockWaits)
            shortWaits.emplace();
        path = env.path(QStringLiteral("memdb.mdb"));
        patronstore::CreateNewMembersDatabase(path);
        host = patronstore::PatronStoreHost::create();
        factory = patronstore::createMemberFactory(host);
        connected = factory->ConnectTo(path);
    }

    bool connected = false;

    // A Members row written straight into the file; values in column order ID, FirstName,
    // LastName, Address, CreatedDate, DueDate, LastUpdateDate, Email, PhoneNo, Comments,
    // MinutesUsed (an invalid QVariant is Null).
    void addMemberRow(const QVariantList &values) const
    {
        exec(QStringLiteral("INSERT INTO Members (ID,FirstName,LastName,Address,CreatedDate,DueDate,LastUpdateDate,"
                            "Email,PhoneNo,Comments,MinutesUsed) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            values);
    }

    // A plain member with the names given, due on dueDate.
    void addMember(const QString &id, const QString &first, const QString &last,
        const QString &dueDate = QStringLiteral("01/01/2030"),
        const QString &address = QStringLiteral("1 High St")) const
    {
        addMemberRow({ id, first, last, address, QStringLiteral("01/01/2026"), dueDate, QStringLiteral("01/01/2026"),
            QString(), QStringLiteral("0123"), QString(), 0 });
    }

    void exec(const QString &sql, const QVariantList &params = {}) const
    {
        testsupport::dbpeek::exec(path, sql, params);
    }

    // Every row of the query, read through a connection of its own, as another program on the
    // file would.
    QList<QStringList> rows(const QString &sql, const QVariantList &params = {}) const
    {
        return testsupport::dbpeek::rows(path, sql, params);
    }

    int count(const QString &table) const
    {
        return rows(QStringLiteral("SELECT COUNT(*) FROM ") + table).value(0).value(0).toInt();
    }

    patronstore::MemberPtr newMember() const { return std::make_shared<patronstore::clsMemberItem>(host); }
};
