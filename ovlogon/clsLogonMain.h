#pragma once

#include "dbgate/clsSignOn.h"
#include "ovlogon/clsLogonAccount.h"
#include "ovlogon/clsProgram.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ovlogon {

// The front object of the staff logon library: connects to the main database, loads every
// staff account and program, and logs a member of staff on to one program.
//
// The root created last is the library's current logon root: the record classes run every
// statement on its connection, and the library keeps it alive (in the program's Context) until
// another root is created, the context goes or the application ends.
class clsLogonMain
{
public:
    // Creates a root and makes it the current logon root. Nothing is opened or loaded.
    static std::shared_ptr<clsLogonMain> create();
    // The current logon root (null before the first create()).
    static std::shared_ptr<clsLogonMain> current();
    // Drops the library's reference, as unloading the library did.
    static void releaseCurrent();

    ~clsLogonMain();
    clsLogonMain(const clsLogonMain &) = delete;
    clsLogonMain &operator=(const clsLogonMain &) = delete;

    // Every program with every right, read for no account; null until GetPrograms.
    vbrt::CollectionPtr<clsProgram> Programs() const { return m_Programs; }
    void setPrograms(vbrt::CollectionPtr<clsProgram> value) { m_Programs = std::move(value); }

    // Every account, keyed by the decimal text of Account_ID; null until GetAllLogons.
    vbrt::CollectionPtr<clsLogonAccount> Logons() const { return m_Logons; }
    void setLogons(vbrt::CollectionPtr<clsLogonAccount> value) { m_Logons = std::move(value); }

    // The sign-on object; when it is not connected, the default database file is opened
    // first. Raises 91 before the first DBConnect.
    std::shared_ptr<dbgate::clsSignOn> DBConnection();

    // An empty path opens the default database file.
    bool DBConnect(const QString &sDBFilePath);
    // Logs on to a program with the logon dialog. The account number is written whenever the
    // dialog answered: 0 when no logon was accepted.
    bool DoLogon(int16_t intProgramID, int &intLogedOnID_OUT);
    bool GetAllLogons();
    bool GetPrograms();

    // "ovdb21.mdb" in the library's own folder.
    static QString defaultDatabaseFile();

private:
    clsLogonMain() = default;

    std::shared_ptr<dbgate::clsSignOn> m_objSignOn;
    vbrt::CollectionPtr<clsLogonAccount> m_Logons;
    vbrt::CollectionPtr<clsProgram> m_Programs;
};

} // namespace ovlogon
