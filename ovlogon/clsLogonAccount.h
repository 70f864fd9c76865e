#pragma once

#include "ovlogon/clsProgram.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ovlogon {

// One staff account with the programs it may log on to. Account 1 is the administrator: it
// is always named "Admin" and holds every program with every right, whatever the tables say.
class clsLogonAccount
{
public:
    // Keyed by the decimal text of each Program_ID; null until the account is fetched. The
    // program objects are shared: rights changed on them are written by the account's next
    // UpdateAccountPrograms.
    vbrt::CollectionPtr<clsProgram> Programs() const { return m_Programs; }
    void setPrograms(vbrt::CollectionPtr<clsProgram> value) { m_Programs = std::move(value); }

    // The stored form (see StaffPassword.h): a hash, empty, or a clear value of an older
    // database. Setting a clear password is fine; UpdateAccount stores its hash.
    const QString &Password() const { return m_Password; }
    void setPassword(const QString &value) { m_Password = value; }

    const QString &AccountName() const { return m_AccountName; }
    void setAccountName(const QString &value) { m_AccountName = value; }

    int Account_ID() const { return m_Account_ID; }
    void setAccount_ID(int value) { m_Account_ID = value; }

    bool FetchAccount(int intAccountID);
    bool UpdateAccount();
    // Works on the object's own Account_ID; the argument is not used.
    bool UpdateAccountPrograms(int intAccountID);
    // Accounts come with the database; nothing is created.
    bool InsertNew();
    ProgramPtr AddProgram(int16_t intProgramID);
    bool RemoveProgram(int16_t intProgramID);
    bool IsLogonProgram(int16_t intProgramID);

private:
    bool mbGetAllowedPrograms(int intAccountID);
    bool mbGetAdminAccount();

    vbrt::CollectionPtr<clsProgram> m_Programs;
    QString m_Password;
    QString m_AccountName;
    int m_Account_ID = 0;
};

using LogonAccountPtr = std::shared_ptr<clsLogonAccount>;

} // namespace ovlogon
