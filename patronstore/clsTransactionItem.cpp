/*
 * Reads, numbers, inserts and deletes one row of the Transactions table, keyed by an account
 * number and a transaction ID counted within that account. FetchLastTransaction loads the
 * account's highest-numbered transaction, Insert takes the next ID for the held account number
 * before writing, and Delete removes the row matching both held keys, so those keys must be held
 * before Insert or Delete is called. The money columns pass through StoredMoney: bound on write,
 * and on read given a description that names the transaction and the account.
 */
#include "patronstore/clsTransactionItem.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vbrt/Convert.h"

namespace patronstore {
namespace {

// The class reports as "clsTransaction", each place ending with a blank, as halls' support notes quote it.
const common::Module kModule(common::Deliverable::PatronStore, "clsTransaction", ":", " ");

} // namespace

clsTransactionItem::clsTransactionItem(HostPtr host)
    : m_host(std::move(host))
{ }

bool clsTransactionItem::FetchLastTransaction(int32_t lAccountNo)
{
    common::Procedure proc = kModule.procedure("FetchLastTransaction");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        // A positive argument replaces the held account number; zero or less keeps the held one,
        // so FetchLastTransaction(0) after account 12 was held reads account 12 again.
        if (lAccountNo > 0)
            m_AccountNo = lAccountNo;
        // With no positive account number held, the result is false and no query runs.
        if (m_AccountNo <= 0)
            return;
        // The inner MAX finds this account's highest ID; the outer AccountNo test is needed
        // because IDs repeat across accounts, since each account numbers its own.
        db::Recordset rs = m_host->connection()->query(
            QStringLiteral("SELECT * FROM Transactions WHERE Transact_ID=(SELECT MAX(Transact_ID) FROM Transactions "
                           "WHERE AccountNo=?) AND AccountNo=?"),
            { m_AccountNo, m_AccountNo });
        // An account without transactions is no failure: the result is true and the fields keep
        // their earlier values.
        if (rs.Eof() || rs.Bof()) {
            rs.Close();
            result = true;
            return;
        }
        if (PopulateFileds(rs)) {
            rs.Close();
            result = true;
        }
    });
    return result;
}

int32_t clsTransactionItem::mlGetNextID()
{
    common::Procedure proc = kModule.procedure("mlGetNextID");
    int32_t result = 0;
    proc.run([&] {
        platform::HourglassScope hourglass;
        db::Recordset rs = m_host->connection()->query(
            QStringLiteral("SELECT MAX(Transact_ID) AS MaxTransactID FROM Transactions WHERE AccountNo=?"),
            { m_AccountNo });
        int32_t highest = 0;
        // MAX over no rows gives one row holding Null, so an account's first transaction is
        // numbered 1.
        if (!rs.Eof() && !rs.Fields(QStringLiteral("MaxTransactID")).Value().isNull())
            highest = rs.Fields(QStringLiteral("MaxTransactID")).Value().toLong();
        rs.Close();
        // The sum is formed in 64 bits before it is narrowed back to 32.
        result = vbrt::toInt32(qint64(highest) + 1);
    });
    return result;
}

bool clsTransactionItem::Insert()
{
    common::Procedure proc = kModule.procedure("Insert");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        const int32_t next = mlGetNextID();
        // A lookup that failed leaves 0, so nothing is written and the result is false.
        if (next <= 0)
            return;
        // The new ID is held from here on, even when the insert below fails, and Delete afterwards
        // targets this row.
        m_TransactionID = next;
        // Values bind in the order of the column list; the three amounts bind through bound().
        m_host->connection()->Execute(
            QStringLiteral("INSERT INTO Transactions (AccountNo,Transact_ID,Credit,Debit,TransDate,BallanceLine,"
                           "Comments) VALUES (?,?,?,?,?,?,?)"),
            { m_AccountNo, m_TransactionID, m_Credit.bound(), m_Debit.bound(), m_TransactionDate,
                m_BallanceLine.bound(), m_Comment });
        result = true;
    });
    return result;
}

bool clsTransactionItem::Delete()
{
    common::Procedure proc = kModule.procedure("Delete");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_host->connection()->Execute(QStringLiteral("DELETE FROM Transactions WHERE AccountNo=? AND Transact_ID=?"),
            { m_AccountNo, m_TransactionID });
        result = true;
    });
    return result;
}

bool clsTransactionItem::PopulateFileds(const db::Recordset &objRS)
{
    common::Procedure proc = kModule.procedure("PopulateFileds");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        // The keys are read first so that the amount descriptions built below can name them.
        m_AccountNo = objRS.Fields(QStringLiteral("AccountNo")).Value().toLong();
        m_TransactionID = objRS.Fields(QStringLiteral("Transact_ID")).Value().toLong();
        const auto amount = [&](const char *column, const char *name) {
            // Each amount is passed to StoredMoney::read with a description such as "the credit of
            // transaction 3 of account 12".
            return StoredMoney::read(objRS.Fields(QLatin1String(column)).Value(),
                QLatin1String(name) + QStringLiteral(" of transaction ") + QString::number(m_TransactionID)
                    + QStringLiteral(" of account ") + QString::number(m_AccountNo));
        };
        m_BallanceLine = amount("BallanceLine", "the balance line");
        m_Credit = amount("Credit", "the credit");
        m_Debit = amount("Debit", "the debit");
        // The date column is read as text and converted with CDate.
        m_TransactionDate = vbrt::CDate(objRS.Fields(QStringLiteral("TransDate")).Value().toString());
        m_Comment = objRS.Fields(QStringLiteral("Comments")).Value().toString();
        result = true;
    });
    return result;
}

} // namespace patronstore
