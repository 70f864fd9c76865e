#include "patronstore/MembersDatabase.h"

#include "platform/AppPaths.h"
#include "platform/db/CreateDatabase.h"

#include <QFileInfo>
#include <QStringList>

namespace patronstore {

void CreateMembersDatabase(const QString &path)
{
    // Date columns of Members hold texts in the service's date pattern, not dates: the members
    // program shows and edits them as typed. Identifiers compare without regard to case, so
    // "ab1" and "AB1" are one member.
    db::createDatabase(path,
        QStringList {
            QStringLiteral("CREATE TABLE Members (ID TEXT COLLATE NOCASE CONSTRAINT MembersID UNIQUE, "
                           "FirstName TEXT COLLATE NOCASE, LastName TEXT COLLATE NOCASE, Address TEXT COLLATE NOCASE, "
                           "CreatedDate TEXT COLLATE NOCASE, DueDate TEXT COLLATE NOCASE, "
                           "LastUpdateDate TEXT COLLATE NOCASE, Email TEXT COLLATE NOCASE, "
                           "PhoneNo TEXT COLLATE NOCASE, Comments TEXT COLLATE NOCASE, MinutesUsed REAL)"),
            QStringLiteral("CREATE TABLE Accounts (AccountNo INTEGER CONSTRAINT AccountsNo UNIQUE, "
                           "Member_ID TEXT COLLATE NOCASE, Ballance REAL, Comments TEXT COLLATE NOCASE)"),
            QStringLiteral("CREATE INDEX AccountsMember ON Accounts (Member_ID)"),
            QStringLiteral("CREATE TABLE Transactions (AccountNo INTEGER, Transact_ID INTEGER, Credit REAL, "
                           "Debit REAL, TransDate TEXT, BallanceLine REAL, Comments TEXT COLLATE NOCASE)"),
            QStringLiteral("CREATE UNIQUE INDEX TransactionsKey ON Transactions (AccountNo, Transact_ID)"),
        });
}

void CreateDefaultMembersDatabase()
{
    const QString path = platform::joinPath(platform::dllFolder(), QLatin1String(MembersDatabaseFileName));
    if (!QFileInfo::exists(path))
        CreateMembersDatabase(path);
}

} // namespace patronstore
