#pragma once

#include "patronstore/PatronStoreHost.h"
#include "platform/vbrt/Currency.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace db {
class Connection;
class Transaction;
} // namespace db

namespace patronstore {

class clsMemberFactory;

// A member's session as his account takes it: the minutes he used, and the amount paid taken off
// his balance with a transaction of these details at this date (to the second). The date and
// details find the transaction again, so a start after a crash can tell whether the debit is in
// the members database.
struct DebitNote
{
    QString memberID;
    int32_t minutes = 0;
    vbrt::Currency amount;
    QString details;
    QDateTime date;

    // One field of text without "@": the recovery file keeps it beside the session's line.
    QString text() const;
    static std::optional<DebitNote> read(const QString &sText);
};

// Why the members database did not take a read or a write, in words, from what the database said.
QString MembersFaultReason(const QString &sEngineText);

// A member's session debited in one transaction of the members database: the minutes added, the
// amount taken off the balance and the transaction row written, then held uncommitted (with the
// database's write lock) until the books hold the session's line. A debit never committed is
// rolled back; nothing of it is then in the file. No box: what the database meets is kept, in
// words, for the caller to tell.
class SessionDebit
{
public:
    explicit SessionDebit(HostPtr host);
    virtual ~SessionDebit();
    SessionDebit(const SessionDebit &) = delete;
    SessionDebit &operator=(const SessionDebit &) = delete;

    // The balance of the member's account as the file holds it (the account made when he has
    // none). False when it cannot be read: Failure() says why.
    bool ReadBallance(const QString &sMemberID, vbrt::Currency &curBallance);
    // Writes the debit uncommitted. False when the database does not take it (held by another
    // program past the wait, a full disk, gone, a balance beyond the range): Failure() says why
    // and nothing is written.
    bool Begin(const DebitNote &note);
    // True once the debit is in the members database at its path, once. A debit whose file was
    // replaced at its path before or during its commit (a restore) is taken on the file at the
    // path, once: not again where that file holds it already. True too when the commit went
    // through and the file now at the path cannot be read to say whether it holds it (held by
    // another program past the wait, gone, an I/O error): the debit is owed, never taken again
    // by a Save; Unconfirmed() says why, and Complete takes it there unless that file holds it.
    // False when the commit fails, or the file at the path does not take the debit or is
    // replaced again while it is taken again: Failure() says why, and nothing of the debit is in
    // the file at the path.
    virtual bool Commit();
    virtual void RollBack();
    virtual DebitNote Note() const { return m_note; }
    // "" while nothing failed.
    virtual QString Failure() const { return m_failure; }
    // "" unless the last Commit went through into a file replaced at its path right after it, and
    // the file now at the path could not be read: why, in words.
    virtual QString Unconfirmed() const { return m_unconfirmed; }

    // Whether the noted debit is in the members database. Raises what the database raises.
    static bool Landed(const HostPtr &host, const DebitNote &note);
    // A noted debit a crash cut short, completed through the members service's factory when the
    // database lacks it, dated as noted. False when there is no factory, when it cannot reach the
    // database or when the database does not take it: sReason says why, in words.
    static bool Complete(clsMemberFactory *pFactory, const DebitNote &note, QString &sReason);

protected:
    // For a stand-in of a test.
    SessionDebit();
    void setFailure(const QString &sReason) { m_failure = sReason; }

private:
    // Where one commit of the debit leaves it, against the file at the members database's path.
    enum class Road {
        // The file at the path is the one committed to.
        NotReplaced,
        // A file was put at the path before the commit: nothing is committed, and the debit is
        // to be taken on the file at the path.
        ReplacedBeforeTheCommit,
        // A file was put at the path right after the commit, and holds the debit (a copy made
        // after it).
        ReplacedAfterItAndHeld,
        // The same, and the file lacks it (a copy made before it reached the disk): the debit is
        // to be taken on it.
        ReplacedAfterItAndNotHeld,
        // The same, and the file cannot be read to say which: the debit is owed.
        ReplacedAfterItAndUnread,
    };
    // Commits the debit as written, unless the file at the path is another already, and lets go
    // of the transaction either way. Raises what the commit raises.
    Road commitOnce();
    // Lets go of the transaction (rolling back what it has not committed) and the connection.
    void release();
    // Whether the file at the path holds this debit. Raises what the database raises.
    bool heldAtThePath() const;

    HostPtr m_host;
    // The connection the debit is written on, held until it is committed or rolled back.
    std::shared_ptr<db::Connection> m_connection;
    std::unique_ptr<db::Transaction> m_transaction;
    DebitNote m_note;
    // The minutes the debit made his, once written.
    std::optional<qint64> m_minutesWritten;
    QString m_failure;
    QString m_unconfirmed;
};

} // namespace patronstore
