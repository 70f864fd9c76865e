#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsAccountItem.h"

#include <QString>

#include <cstdint>

namespace db {
class Recordset;
}

namespace patronstore {

// One member in memory: the columns of its Members row, whether its membership has expired and
// its account. Records are shared: every holder sees the same object, and its account.
class clsMemberItem
{
public:
    explicit clsMemberItem(HostPtr host);

    int32_t MinutesUsed() const { return m_MinutesUsed; }
    void setMinutesUsed(int32_t value) { m_MinutesUsed = value; }
    // An empty account is made on the first read when none is held.
    AccountPtr Account();
    void setAccount(AccountPtr value) { m_Account = std::move(value); }
    QString E_mail() const { return m_E_mail; }
    void setE_mail(const QString &value) { m_E_mail = value; }
    QString LastUpdateDate() const { return m_LastUpdateDate; }
    void setLastUpdateDate(const QString &value) { m_LastUpdateDate = value; }
    QString CreateDate() const { return m_CreateDate; }
    void setCreateDate(const QString &value) { m_CreateDate = value; }
    QString DueDate() const { return m_DueDate; }
    void setDueDate(const QString &value) { m_DueDate = value; }
    QString PhoneNo() const { return m_PhoneNo; }
    void setPhoneNo(const QString &value) { m_PhoneNo = value; }
    QString Comments() const { return m_Comments; }
    void setComments(const QString &value) { m_Comments = value; }
    QString ID() const { return m_ID; }
    void setID(const QString &value) { m_ID = value; }
    QString Address() const { return m_Address; }
    void setAddress(const QString &value) { m_Address = value; }
    QString LastName() const { return m_LastName; }
    void setLastName(const QString &value) { m_LastName = value; }
    QString FirstName() const { return m_FirstName; }
    void setFirstName(const QString &value) { m_FirstName = value; }
    // Membership expired; set by the factory and the search, not a column.
    void setIsDue(bool value) { m_IsDue = value; }
    bool IsDue() const { return m_IsDue; }

    // Replaces the account by a freshly loaded one (created when the member has none).
    bool FetchAccount();
    // Fills the record from the current Members row. A Null in ID, CreatedDate, DueDate,
    // LastUpdateDate or PhoneNo fails (94) after the columns before it were taken.
    bool SetAttributes(const db::Recordset &objRS);
    // Writes every column of the member's row as the record holds it.
    bool UpdateMemberDetails();

    const HostPtr &host() const { return m_host; }

private:
    HostPtr m_host;
    QString m_FirstName;
    QString m_LastName;
    QString m_Address;
    QString m_E_mail;
    QString m_ID;
    QString m_Comments;
    QString m_PhoneNo;
    QString m_DueDate;
    QString m_CreateDate;
    QString m_LastUpdateDate;
    bool m_IsDue = false;
    AccountPtr m_Account;
    int32_t m_MinutesUsed = 0;
};

using MemberPtr = std::shared_ptr<clsMemberItem>;

} // namespace patronstore
