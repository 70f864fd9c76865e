#pragma once

#include "patronstore/MembersDatabase.h"
#include "patronstore/PatronStoreHost.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

namespace db {
class Recordset;
}

namespace patronstore {

// One row of Transactions: a credit or debit of an account with the balance after it.
class clsTransactionItem
{
public:
    explicit clsTransactionItem(HostPtr host);

    double BallanceLine() const { return m_BallanceLine.toDouble(); }
    // The balance after the transaction to the ten-thousandth; raises 6 (Overflow) for a number
    // beyond the currency's range written into the file by hand.
    vbrt::Currency BallanceLineAmount() const { return m_BallanceLine.amount(); }
    void setBallanceLine(vbrt::Currency value) { m_BallanceLine = value; }
    QString Comment() const { return m_Comment; }
    void setComment(const QString &value) { m_Comment = value; }
    QDateTime TransactionDate() const { return m_TransactionDate; }
    void setTransactionDate(const QDateTime &value) { m_TransactionDate = value; }
    double Credit() const { return m_Credit.toDouble(); }
    void setCredit(vbrt::Currency value) { m_Credit = value; }
    double Debit() const { return m_Debit.toDouble(); }
    void setDebit(vbrt::Currency value) { m_Debit = value; }
    // Credit and debit as the file holds them, to the ten-thousandth however large.
    StoredMoney CreditStored() const { return m_Credit; }
    StoredMoney DebitStored() const { return m_Debit; }
    int32_t AccountNo() const { return m_AccountNo; }
    void setAccountNo(int32_t value) { m_AccountNo = value; }
    int32_t TransactionID() const { return m_TransactionID; }

    // Used by the account only.
    // Loads the account's row with the highest number; an account without rows leaves the
    // object as it is and gives True. False when no account number is known.
    bool FetchLastTransaction(int32_t lAccountNo);
    // Numbers the row (the account's highest plus one) and writes it. False, with nothing
    // written, when the number cannot be read: a row numbered 0 would hide behind the real ones.
    bool Insert();
    bool Delete();
    bool PopulateFileds(const db::Recordset &objRS);

private:
    int32_t mlGetNextID();

    HostPtr m_host;
    QDateTime m_TransactionDate;
    StoredMoney m_Credit;
    StoredMoney m_Debit;
    int32_t m_AccountNo = 0;
    int32_t m_TransactionID = 0;
    QString m_Comment;
    StoredMoney m_BallanceLine;
};

} // namespace patronstore
