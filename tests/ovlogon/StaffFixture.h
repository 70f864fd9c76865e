#pragma once

#include "ovdblib/MainDatabase.h"
#include "ovlogon/clsLogonMain.h"
#include "platform/AppPaths.h"
#include "platform/db/Connection.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestEnvironment.h"

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>

// One test's world for the staff logon library: fakes for the user, a main database file as
// a new hall gets it (at the default place, "ovdb21.mdb" in the Dll folder), a
// connection of the test's own to look at the tables, and a logon root connected to the file.
struct StaffFixture
{
    explicit StaffFixture(bool connectRoot = true)
    {
        path = platform::joinPath(env.dllFolder(), QStringLiteral("ovdb21.mdb"));
        ovdblib::CreateNewMainDatabase(path);
        own = std::make_unique<db::Connection>();
        own->Open(path);
        root = ovlogon::clsLogonMain::create();
        if (connectRoot)
            root->DBConnect(path);
    }

    ~StaffFixture()
    {
        root.reset();
        ovlogon::clsLogonMain::releaseCurrent();
    }

    void exec(const QString &sql, const QVariantList &params = {}) { own->Execute(sql, params); }

    // The first column of the first row (an invalid QVariant for NULL or no row).
    QVariant value(const QString &sql, const QVariantList &params = {})
    {
        return testsupport::dbpeek::value(*own, sql, params);
    }

    int count(const QString &sql, const QVariantList &params = {}) { return value(sql, params).toInt(); }

    QString storedPassword(int account)
    {
        return value(QStringLiteral("SELECT Password FROM Account WHERE Account_ID=?"), { account }).toString();
    }

    testsupport::TestEnvironment env;
    QString path;
    std::unique_ptr<db::Connection> own;
    std::shared_ptr<ovlogon::clsLogonMain> root;
};
