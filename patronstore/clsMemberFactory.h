#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsMemberItem.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

namespace patronstore {

// The identifier under which hosts create the factory by name (the console's DBMember).
inline constexpr const char *MemberFactoryProgID = "PatronStore.clsMemberFactory";

// The front object of the members service: connects the host to the members database, collects
// members, due members and accounts, inserts, updates and deletes members, proposes identifiers
// and decides whether a membership is due. Made with createMemberFactory; the console calls
// ConnectTo, CollectAll and AllMemebersCollection by name, so those are invokable.
class clsMemberFactory : public QObject
{
    Q_OBJECT

public:
    ~clsMemberFactory() override;

    void setAccounts(AccountCollection value) { m_Accounts = std::move(value); }
    AccountCollection Accounts() const { return m_Accounts; }
    Q_INVOKABLE patronstore::MemberCollection DueMembersCollection() const { return m_DueMembers; }
    Q_INVOKABLE patronstore::MemberCollection AllMemebersCollection() const { return m_AllMembers; }
    // No operation sets it.
    Q_INVOKABLE int LastErrorNo() const { return m_LastErrorNo; }

    // Opens the members database: the path given, else the saved DBPath, else "memdb.mdb" in the
    // library's folder; a successful open saves its path (and every other setting). A database
    // another program holds is told once in words (to a collector of the service's reports, when
    // one is alive) and keeps the connection the service has: its next use opens it again. A
    // file that is no members database (a table missing, an emptied file) is told in words the
    // same way, naming the table; the service's next use opens the file at the path again.
    Q_INVOKABLE bool ConnectTo(const QString &sDBpath_IN = {});
    // Writes the member's row and creates its account from the balance, comment and details put
    // on the record's account. A row the database refuses (an identifier already taken) is
    // explained in a box, and nothing is created.
    bool InsertNew(const MemberPtr &objNewMember_IN);
    bool UpdateExisting(const MemberPtr &objMember_IN);
    Q_INVOKABLE bool CollectAll();
    Q_INVOKABLE bool Delete(const patronstore::MemberPtr &objMember);
    Q_INVOKABLE bool CollectDue();
    bool ValidateMemberID(const QString &sID, MemberPtr &objMember_OUT);
    // The number of members plus one, as text; not checked against existing identifiers.
    void GetNextAutoID(QString &sID_OUT);
    // IsDue_OUT: the due date lies before today. False (reported) when the text is no date.
    bool CheckDue(const QString &sDueDate, bool &IsDue_OUT);
    // Rewrites the three date columns of every member in NewFormat, all or none.
    Q_INVOKABLE bool ChangeDate(const QString &NewFormat);
    Q_INVOKABLE bool GetAllAccounts();

    const HostPtr &host() const { return m_host; }

private:
    friend std::shared_ptr<clsMemberFactory> createMemberFactory(const HostPtr &host);
    explicit clsMemberFactory(HostPtr host);
    // Tells that another program holds the database, once until a use finds it open.
    void mTellHeld();
    // Tells what the database met, in words: to a collector of the service's reports when one
    // is alive (the database's own words), else in the service's box.
    void mTell(const vbrt::VbError &e, const QString &sWords);

    HostPtr m_host;
    int16_t m_LastErrorNo = 0;
    MemberCollection m_AllMembers;
    MemberCollection m_DueMembers;
    AccountCollection m_Accounts;
};

// Makes a factory for the host: the host's settings object is made on the first call and read
// from the store on every call, and the first factory becomes the one the search asks whether
// a membership is due. Hosts that create the factory by name register this under
// MemberFactoryProgID, with the host object they keep for the members service:
//
//     auto members = patronstore::PatronStoreHost::create();   // kept by the console root's owner
//     registry.add(patronstore::MemberFactoryProgID, [members] { return patronstore::createMemberFactory(members); });
std::shared_ptr<clsMemberFactory> createMemberFactory(const HostPtr &host);

} // namespace patronstore

Q_DECLARE_METATYPE(patronstore::MemberCollection)
Q_DECLARE_METATYPE(patronstore::MemberPtr)
