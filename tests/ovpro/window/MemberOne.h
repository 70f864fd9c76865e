/*
 * Makes a hall's members database file at the given path if none is there, then points a member
 * factory at it through a patron store host. It then adds member "1" straight into the Members
 * table and opens an account of 40 for that member. Each step needs the one before: the file, then
 * the connection, then the member row, then the account that names it.
 */
#pragma once

#include "patronstore/MembersDatabase.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsMemberFactory.h"
#include "tests/support/DatabasePeek.h"

#include <QFile>

#include <memory>

// A hall's members file (made where none is there yet, as the installer makes it), holding member
// "1", John Smith, with an account of 40.
namespace onewintest {

struct MemberOne
{
    explicit MemberOne(const QString &membersPath)
        : path(membersPath)
    {
        // An existing file is reused as it stands; only a missing one is made.
        if (!QFile::exists(path))
            patronstore::CreateNewMembersDatabase(path);
        factory = patronstore::createMemberFactory(host);
        factory->ConnectTo(path);
        // The member row goes in by plain SQL before the account that refers to ID "1";
        // MinutesUsed is the only numeric value.
        testsupport::dbpeek::exec(path,
            QStringLiteral("INSERT INTO Members (ID,FirstName,LastName,Address,CreatedDate,DueDate,"
                           "LastUpdateDate,Email,PhoneNo,Comments,MinutesUsed) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
            { "1", "John", "Smith", "1 High St", "01/01/2026", "01/01/2030", "01/01/2026", "", "0123", "", 0 });
        auto account = std::make_shared<patronstore::clsAccountItem>(host);
        account->setMemberID(QStringLiteral("1"));
        account->setBallance(40);
        account->setComment(QStringLiteral("Opened"));
        account->CreateNewAccount();
    }

    QString path;
    // Set by its initialiser before the constructor's body runs, so the factory and the account
    // made there can use it.
    patronstore::HostPtr host = patronstore::PatronStoreHost::create();
    std::shared_ptr<patronstore::clsMemberFactory> factory;
};

} // namespace onewintest
