#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsTransactionItem.h"
#include "platform/vbrt/Collection.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace db {
class Recordset;
}

namespace patronstore {

using TransactionCollection = vbrt::CollectionPtr<clsTransactionItem>;

// A member's prepaid account: one Accounts row, and one Transactions row for every change of its
// balance written through Update.
class clsAccountItem
{
public:
    explicit clsAccountItem(HostPtr host);

    // The comment of the next transaction Update writes; kept for the one after it too.
    QString TransactDetails() const { return m_TransactDetails; }
    void setTransactDetails(const QString &value) { m_TransactDetails = value; }
    // The date of the transactions Update writes; unset, the time of each write.
    void setTransactDate(const QDateTime &value) { m_TransactDate = value; }
    // Keyed by the transaction number in decimal; null until loaded.
    TransactionCollection Transactions() const { return m_Transactions; }
    void setTransactions(TransactionCollection value) { m_Transactions = std::move(value); }
    QString Comment() const { return m_Comment; }
    void setComment(const QString &value) { m_Comment = value; }
    // Setting only stores; Update writes it.
    double Ballance() const { return m_Ballance.toDouble(); }
    // A balance reckoned as a number (the console's pane charges sessions so): the amount the
    // number stands for.
    void setBallance(double value) { m_Ballance = StoredMoney::fromDouble(value); }
    // The balance to the ten-thousandth. Raises 6 (Overflow) for a number beyond the currency's
    // range written into the file by hand.
    vbrt::Currency BallanceAmount() const { return m_Ballance.amount(); }
    void setBallanceAmount(vbrt::Currency value) { m_Ballance = value; }
    StoredMoney BallanceStored() const { return m_Ballance; }
    int32_t AccountNo() const { return m_AccountNo; }
    QString MemberID() const { return m_MemberID; }
    void setMemberID(const QString &value) { m_MemberID = value; }

    // Loads the member's account and its transactions, creating both when the member has none.
    bool FetchAccount(const QString &strMemberID_IN = {});
    // Writes the balance and comment and the transaction for the change, in one database
    // transaction.
    bool Update();
    // Removes the account row and every transaction of its number, loaded or not, in one
    // database transaction.
    bool Delete();
    // Reloads Transactions; False, keeping the old collection, when the account has no rows.
    bool GetTransactions();

    // Used inside the service.
    bool PopulateFileds(const db::Recordset &objRS);
    // The account row for MemberID with the balance, comment and details already set, and its
    // opening transaction, in one database transaction.
    bool CreateNewAccount();
    // The same inside the database transaction the caller has begun (the factory writes a new
    // member's row in the same one); the caller commits or rolls back.
    bool CreateNewAccountWithinTransaction();
    // Update's writes, inside the database transaction the caller has begun (the factory writes
    // the member row in the same one); the caller commits or rolls back.
    bool UpdateWithinTransaction();

private:
    bool mbUpdate(bool bOwnTransaction);
    bool mbCreateNewAccount(bool bOwnTransaction);
    int32_t mlGetNextID();
    bool mbCreateNewTransaction(bool bOpening);

    HostPtr m_host;
    QString m_MemberID;
    int32_t m_AccountNo = 0;
    StoredMoney m_Ballance;
    QString m_Comment;
    TransactionCollection m_Transactions;
    QString m_TransactDetails;
    QDateTime m_TransactDate;
};

using AccountPtr = std::shared_ptr<clsAccountItem>;
using AccountCollection = vbrt::CollectionPtr<clsAccountItem>;

} // namespace patronstore
