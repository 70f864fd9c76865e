/*
 * Keeps one member's account in step with the Accounts and Transactions tables. FetchAccount loads
 * the row by member identifier, or creates one with the next free account number when none exists,
 * then loads its transactions. Account creation and Update write the account row and then one
 * transaction row for the difference between the held balance and the balance line of the last
 * stored transaction. They commit only when both writes succeed. The public entry points open
 * their own database transaction, while the WithinTransaction forms write inside one the caller
 * has begun. Each method returns false unless its body reaches the step that sets the result.
 */
#include "patronstore/clsAccountItem.h"

#include "common/modErrorHandling.h"
#include "patronstore/clsRegistry.h"
#include "patronstore/modFunctions.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Currency.h"
#include "platform/vbrt/Format.h"

#include <optional>

namespace patronstore {
namespace {

const common::Module kModule(common::Deliverable::PatronStore, "clsAccountItem", ":", " ");

// Undoes the open database transaction of a failed write; the failure itself is what gets
// reported.
void rollBackQuietly(db::Connection &connection)
{
    // Nothing is open to undo when the failure came before BeginTrans took effect.
    if (!connection.inTransaction())
        return;
    try {
        // A rollback that fails itself is swallowed, so it cannot replace the error that caused
        // it.
        connection.RollbackTrans();
    } catch (const vbrt::VbError &) { }
}

} // namespace

clsAccountItem::clsAccountItem(HostPtr host)
    : m_host(std::move(host))
{ }

bool clsAccountItem::FetchAccount(const QString &strMemberID_IN)
{
    common::Procedure proc = kModule.procedure("FetchAccount");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        // A blank or whitespace-only argument keeps the identifier already set, so FetchAccount()
        // with no argument reloads the current member.
        if (!strMemberID_IN.trimmed().isEmpty())
            m_MemberID = strMemberID_IN;
        db::Recordset rs
            = m_host->connection()->query(QStringLiteral("SELECT * FROM Accounts WHERE Member_ID=?"), { m_MemberID });
        // With no row for the member, the account is created from the balance and comment
        // currently held, and that creation's result is returned.
        if (rs.Eof() || rs.Bof()) {
            rs.Close();
            result = CreateNewAccount();
            return;
        }
        if (!PopulateFileds(rs))
            return;
        rs.Close();
        // The result is ignored: an account with no transaction rows still fetches as true.
        GetTransactions();
        result = true;
    });
    return result;
}

bool clsAccountItem::PopulateFileds(const db::Recordset &objRS)
{
    common::Procedure proc = kModule.procedure("PopulateFileds");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_MemberID = objRS.Fields(QStringLiteral("Member_ID")).Value().toString();
        m_Ballance = StoredMoney::read(objRS.Fields(QStringLiteral("Ballance")).Value(),
            QStringLiteral("the balance of member ") + m_MemberID + QStringLiteral("'s account"));
        m_AccountNo = objRS.Fields(QStringLiteral("AccountNo")).Value().toLong();
        m_Comment = objRS.Fields(QStringLiteral("Comments")).Value().toString();
        result = true;
    });
    return result;
}

int32_t clsAccountItem::mlGetNextID()
{
    common::Procedure proc = kModule.procedure("mlGetNextID");
    int32_t result = 0;
    proc.run([&] {
        platform::HourglassScope hourglass;
        db::Recordset rs
            = m_host->connection()->query(QStringLiteral("SELECT MAX(AccountNo) AS MaxAccountNo FROM Accounts"));
        int32_t highest = 0;
        // MAX over an empty table gives one row holding null, so the first account number becomes
        // 1.
        if (!rs.Eof() && !rs.Fields(QStringLiteral("MaxAccountNo")).Value().isNull())
            highest = rs.Fields(QStringLiteral("MaxAccountNo")).Value().toLong();
        rs.Close();
        // The sum is formed in 64 bits before narrowing, e.g. a highest number of 41 gives 42.
        result = vbrt::toInt32(qint64(highest) + 1);
    });
    return result;
}

bool clsAccountItem::CreateNewAccount()
{
    return mbCreateNewAccount(true);
}

bool clsAccountItem::CreateNewAccountWithinTransaction()
{
    return mbCreateNewAccount(false);
}

bool clsAccountItem::mbCreateNewAccount(bool bOwnTransaction)
{
    common::Procedure proc = kModule.procedure("CreateNewAccount");
    bool result = false;
    // Kept so that any failure below can put back the number the object held before.
    const int32_t previousNumber = m_AccountNo;
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            const std::shared_ptr<db::Connection> connection = m_host->connection();
            // Numbered under the write lock, so no other program takes the same number.
            std::optional<db::Transaction> transaction;
            // In the WithinTransaction form no transaction is opened here, and the caller's
            // transaction encloses the numbering and the insert.
            if (bOwnTransaction)
                transaction.emplace(*connection);
            const int32_t next = mlGetNextID();
            // Zero is mlGetNextID's failure default, so nothing is inserted and any transaction of
            // its own is left uncommitted.
            if (next <= 0)
                return;
            m_AccountNo = next;
            // Only an empty comment gets the dated default; a comment the caller set is kept.
            if (m_Comment.isEmpty()) {
                QString pattern;
                ConvertDateTime(m_host->Registry(), pattern);
                m_Comment = QStringLiteral("Account created on ") + vbrt::Format(platform::clock().now(), pattern);
            }
            connection->Execute(
                QStringLiteral("INSERT INTO Accounts (AccountNo,Member_ID,Ballance,Comments) VALUES (?,?,?,?);"),
                { m_AccountNo, m_MemberID, m_Ballance.bound(), m_Comment });
            // Passing true makes it write an opening row even when the balance equals the last
            // balance line.
            if (!mbCreateNewTransaction(true)) {
                // The number belongs to no row now; keeping it would let Update write
                // transactions under an account that does not exist.
                m_AccountNo = previousNumber;
                return;
            }
            if (transaction)
                transaction->commit();
            // The transactions are reloaded only after the commit, so they include the opening row
            // just written.
            GetTransactions();
            result = true;
        },
        [&](const vbrt::VbError &) {
            // A raised error also restores the earlier number, as the failed-transaction path
            // does.
            m_AccountNo = previousNumber;
            return false;
        });
    return result;
}

bool clsAccountItem::mbCreateNewTransaction(bool bOpening)
{
    common::Procedure proc = kModule.procedure("mbCreateNewTransaction");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        clsTransactionItem last(m_host);
        // If the last transaction cannot be fetched, nothing is written and the result stays
        // false.
        if (!last.FetchLastTransaction(m_AccountNo))
            return;
        // The change is worked out in whole ten-thousandths, so it is exact however large the
        // balance. A balance or a change the currency cannot hold fails here (overflow) rather
        // than be stored as something else.
        const vbrt::Currency L = last.BallanceLineAmount();
        const vbrt::Currency B = m_Ballance.amount();
        clsTransactionItem transaction(m_host);
        if (B > L) {
            transaction.setCredit(B - L);
            transaction.setBallanceLine(B);
            transaction.setComment(m_TransactDetails.isEmpty() ? QStringLiteral("Payment in.") : m_TransactDetails);
        } else if (B < L) {
            transaction.setDebit(B - L);
            transaction.setBallanceLine(B);
            transaction.setComment(m_TransactDetails.isEmpty() ? QStringLiteral("Payment out.") : m_TransactDetails);
        } else if (!bOpening) {
            result = true;
            return;
        } else {
            // The opening row carries only this comment, and its amounts stay as a new
            // clsTransactionItem holds them.
            transaction.setComment(QStringLiteral("Opening balance"));
        }
        transaction.setAccountNo(m_AccountNo);
        // An unset date stamps each row with the current time, to the second.
        transaction.setTransactionDate(m_TransactDate.isValid() ? m_TransactDate : NowToTheSecond());
        result = transaction.Insert();
    });
    return result;
}

bool clsAccountItem::Update()
{
    return mbUpdate(true);
}

bool clsAccountItem::UpdateWithinTransaction()
{
    return mbUpdate(false);
}

bool clsAccountItem::mbUpdate(bool bOwnTransaction)
{
    common::Procedure proc = kModule.procedure("Update");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        const std::shared_ptr<db::Connection> connection = m_host->connection();
        proc.step("00");
        std::optional<db::Transaction> transaction;
        if (bOwnTransaction)
            transaction.emplace(*connection);
        proc.step("01");
        // The row is matched on both member and number, so both must be loaded, as FetchAccount or
        // PopulateFileds leave them.
        connection->Execute(
            QStringLiteral("UPDATE Accounts SET Ballance=?,Comments=? WHERE Member_ID=? AND AccountNo=?"),
            { m_Ballance.bound(), m_Comment, m_MemberID, m_AccountNo });
        proc.step("02");
        // False means no opening row, so an update that changes nothing in the balance commits the
        // row update alone.
        if (mbCreateNewTransaction(false)) {
            proc.step("04");
            if (transaction)
                transaction->commit();
            result = true;
        } else {
            // Leaving the scope rolls back the transaction of its own.
            proc.step("03");
        }
    });
    return result;
}

bool clsAccountItem::Delete()
{
    common::Procedure proc = kModule.procedure("Delete");
    bool result = false;
    std::shared_ptr<db::Connection> connection;
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            // Assigned outside the lambda so the error handler can reach the connection to roll
            // back.
            connection = m_host->connection();
            // Every row of the number goes, loaded or not: a later account given the same
            // number must not inherit this one's history.
            connection->BeginTrans();
            connection->Execute(QStringLiteral("DELETE FROM Transactions WHERE AccountNo=?"), { m_AccountNo });
            connection->Execute(
                QStringLiteral("DELETE FROM Accounts WHERE AccountNo=? AND Member_ID=?"), { m_AccountNo, m_MemberID });
            connection->CommitTrans();
            // Only the loaded collection is dropped; the identifier, number and balance held by
            // the object remain.
            m_Transactions.reset();
            result = true;
        },
        [&](const vbrt::VbError &) {
            // The connection is still null when fetching it raised, and there is nothing to roll
            // back.
            if (connection)
                rollBackQuietly(*connection);
            return false;
        });
    return result;
}

bool clsAccountItem::GetTransactions()
{
    common::Procedure proc = kModule.procedure("GetTransactions");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        // An unnumbered account, such as one never fetched, loads nothing and returns false.
        if (m_AccountNo <= 0)
            return;
        db::Recordset rs = m_host->connection()->query(
            QStringLiteral("SELECT * FROM Transactions WHERE AccountNo=?"), { m_AccountNo });
        // Returning here leaves m_Transactions as it was.
        if (rs.Eof() || rs.Bof())
            return;
        auto transactions = vbrt::makeCollection<clsTransactionItem>();
        // The collection is installed before it is filled, so an error midway leaves it partly
        // filled.
        m_Transactions = transactions;
        while (!rs.Eof()) {
            auto transaction = std::make_shared<clsTransactionItem>(m_host);
            // Rows that fail to populate are skipped; the rest are keyed by their transaction
            // number in decimal.
            if (transaction->PopulateFileds(rs))
                transactions->add(transaction, QString::number(transaction->TransactionID()));
            rs.MoveNext();
        }
        rs.Close();
        result = true;
    });
    return result;
}

} // namespace patronstore
