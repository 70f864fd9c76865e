#include "patronstore/SessionDebit.h"

#include "common/modErrorHandling.h"
#include "dbgate/clsSignOn.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/modFunctions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/files/WriteWatch.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/vbrt/VbError.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <limits>
#include <utility>

namespace patronstore {
namespace {

const QLatin1Char kFieldSeparator(',');
const QString kDateForm = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString encoded(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString decoded(const QString &text)
{
    return QUrl::fromPercentEncoding(text.toLatin1());
}

// Why a statement of the debit failed, in words.
QString faultOf(const vbrt::VbError &e)
{
    if (e.number() == vbrt::errnum::Overflow)
        return BallanceBeyondRange;
    // No connection: the service never opened the file.
    if (e.number() == vbrt::errnum::ObjectNotSet)
        return QStringLiteral("the members database is not open");
    return MembersFaultReason(e.description());
}

// How often a debit is taken again on a file put in the place of the one it was written to.
constexpr int kTakenAgain = 1;

// A member the database does not hold has no account to debit, and none is made for him.
const QString kNotAMember = QStringLiteral("he is not in the members database");

bool isMember(db::Connection &connection, const QString &sMemberID)
{
    return !connection.query(QStringLiteral("SELECT ID FROM Members WHERE ID=?"), { sMemberID }).Eof();
}

// What the service's procedures reported while the reports were collected, or the fallback.
QString reported(const common::ReportCollector &reports, const QString &sFallback)
{
    return reports.reports().isEmpty() ? sFallback : MembersFaultReason(reports.reports().constFirst().text);
}

} // namespace

QString DebitNote::text() const
{
    return QStringList { encoded(memberID), QString::number(minutes), vbrt::CStr(amount), encoded(details),
        date.toString(kDateForm) }
        .join(kFieldSeparator);
}

std::optional<DebitNote> DebitNote::read(const QString &sText)
{
    const QStringList fields = sText.split(kFieldSeparator);
    if (fields.size() != 5)
        return std::nullopt;
    DebitNote note;
    note.memberID = decoded(fields.at(0));
    bool minutesRead = false;
    note.minutes = fields.at(1).toInt(&minutesRead);
    const vbrt::TypedMoney amount = vbrt::TypedMoney::read(fields.at(2), vbrt::MoneyForm::SignedAmount);
    note.details = decoded(fields.at(3));
    note.date = QDateTime::fromString(fields.at(4), kDateForm);
    if (note.memberID.isEmpty() || !minutesRead || !amount.taken() || !note.date.isValid())
        return std::nullopt;
    note.amount = amount.amount();
    return note;
}

QString MembersFaultReason(const QString &sEngineText)
{
    // What the database says, and what it means for the hall. A report may carry the database's
    // words inside its own ("The first error: ...").
    static const QList<std::pair<QLatin1String, QString>> said {
        { QLatin1String("database is locked"), QStringLiteral("the members database is held by another program") },
        { QLatin1String("database table is locked"),
            QStringLiteral("the members database is held by another program") },
        { QLatin1String("database or disk is full"), QStringLiteral("the disk is full") },
        { QLatin1String("disk I/O error"),
            QStringLiteral("the disk did not take what was written (a device I/O error)") },
        { QLatin1String("attempt to write a readonly database"),
            QStringLiteral("the members database cannot be written to") },
        // The database itself, or the journal a write makes beside it; the system's reason follows.
        { QLatin1String("unable to open database file"),
            QStringLiteral("the members database or its journal cannot be opened") },
        { QLatin1String("file is not a database"), QStringLiteral("the members database cannot be opened") },
    };
    // Damage the service has told in words already, inside a report of its own.
    if (const qsizetype at = sEngineText.indexOf(DamagedMembersDatabase({})); at >= 0) {
        QString words = sEngineText.mid(at).section(QStringLiteral("\r\n"), 0, 0);
        if (words.endsWith(QLatin1Char('.')))
            words.chop(1);
        return words;
    }
    // A table the file lacks: the file is no members database, or a damaged one.
    static const QRegularExpression noTable(QStringLiteral("no such table: (\\w+)"));
    if (const QRegularExpressionMatch missing = noTable.match(sEngineText); missing.hasMatch())
        return DamagedMembersDatabase(QStringLiteral("it has no table ") + missing.captured(1));
    // A journal the system made no file for beside the database: the database layer names it and
    // words the system's reason by the rule every making is told by.
    static const QRegularExpression journalNotMade(
        QStringLiteral("unable to open database file: the journal ([^\\r\\n]+) cannot be made: ([^\\r\\n]+?)\\.?\\r?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    if (const QRegularExpressionMatch journal = journalNotMade.match(sEngineText); journal.hasMatch())
        return QStringLiteral("the members database's journal ") + journal.captured(1)
            + QStringLiteral(" cannot be made (") + journal.captured(2) + QLatin1Char(')');
    // A failed read or write the system gave a reason for that says more than the database's words:
    // a folder where the journal is made, a disk that lets no file grow.
    static const QList<std::pair<int, QString>> system {
        { EISDIR, QStringLiteral("a folder stands in the place of the members database's journal") },
        { ENOSPC, QStringLiteral("the disk is full") },
        { EDQUOT, QStringLiteral("the disk is full") },
        { EFBIG, QStringLiteral("the disk is full") },
    };
    for (const auto &[error, words] : system) {
        const QString engine = QStringLiteral("disk I/O error: ") + QString::fromLocal8Bit(std::strerror(error));
        if (sEngineText.contains(engine, Qt::CaseInsensitive))
            return words + QStringLiteral(" (") + engine + QLatin1Char(')');
    }
    for (const auto &[engine, words] : said) {
        const qsizetype at = sEngineText.indexOf(engine, 0, Qt::CaseInsensitive);
        if (at < 0)
            continue;
        // The system's reason the database layer gives after the database's words.
        const QString after = sEngineText.mid(at + engine.size());
        return words + QStringLiteral(" (") + engine + (after.startsWith(QLatin1String(": ")) ? after : QString())
            + QLatin1Char(')');
    }
    return sEngineText.isEmpty() ? QStringLiteral("the members database did not answer") : sEngineText;
}

SessionDebit::SessionDebit(HostPtr host)
    : m_host(std::move(host))
{ }

SessionDebit::SessionDebit() = default;

SessionDebit::~SessionDebit() = default;

bool SessionDebit::ReadBallance(const QString &sMemberID, vbrt::Currency &curBallance)
{
    common::ReportCollector reports(common::Deliverable::PatronStore);
    try {
        if (!isMember(*m_host->connection(), sMemberID)) {
            m_failure = kNotAMember;
            return false;
        }
        clsAccountItem account(m_host);
        if (!account.FetchAccount(sMemberID)) {
            m_failure = reported(reports, QStringLiteral("his account cannot be read"));
            return false;
        }
        curBallance = account.BallanceAmount();
        return true;
    } catch (const vbrt::VbError &e) {
        m_failure = faultOf(e);
    }
    return false;
}

bool SessionDebit::Begin(const DebitNote &note)
{
    m_note = note;
    m_minutesWritten.reset();
    if (!m_note.date.isValid())
        m_note.date = NowToTheSecond();
    common::ReportCollector reports(common::Deliverable::PatronStore);
    try {
        m_connection = m_host->connection();
        db::Connection &connection = *m_connection;
        // The write lock first: the minutes and the balance are read under it, so nothing written
        // by another program meanwhile is written over.
        m_transaction = std::make_unique<db::Transaction>(connection);
        if (!isMember(connection, note.memberID))
            vbrt::raise(vbrt::errnum::E_FAIL, kNotAMember);
        if (note.minutes != 0) {
            db::Recordset rs
                = connection.query(QStringLiteral("SELECT MinutesUsed FROM Members WHERE ID=?"), { note.memberID });
            qint64 minutes = note.minutes;
            try {
                minutes += rs.Fields(QStringLiteral("MinutesUsed")).Value().toLong();
            } catch (const vbrt::VbError &e) {
                if (e.number() != vbrt::errnum::TypeMismatch)
                    throw;
                vbrt::raise(vbrt::errnum::TypeMismatch,
                    DamagedMembersDatabase(QStringLiteral("the minutes member ") + note.memberID
                        + QStringLiteral(" used are not a number")));
            }
            rs.Close();
            if (minutes > std::numeric_limits<int32_t>::max() || minutes < std::numeric_limits<int32_t>::min())
                vbrt::raise(vbrt::errnum::Overflow);
            connection.Execute(QStringLiteral("UPDATE Members SET MinutesUsed=? WHERE ID=?"),
                { static_cast<int32_t>(minutes), note.memberID });
            m_minutesWritten = minutes;
        }
        if (note.amount != vbrt::Currency()) {
            clsAccountItem account(m_host);
            bool written = account.FetchAccount(note.memberID);
            if (written) {
                account.setBallanceAmount(account.BallanceAmount() - note.amount);
                account.setTransactDetails(note.details);
                account.setTransactDate(m_note.date);
                written = account.UpdateWithinTransaction();
            }
            if (!written) {
                m_failure = reported(reports, QStringLiteral("his account cannot be written"));
                release();
                return false;
            }
        }
        return true;
    } catch (const vbrt::VbError &e) {
        m_failure = faultOf(e);
    }
    release();
    return false;
}

bool SessionDebit::Commit()
{
    if (!m_transaction)
        return m_failure.isEmpty();
    m_unconfirmed.clear();
    try {
        // A restore may put a copy in the file's place at any instant while the debit waits for
        // the books or is committed: committed there, it went into a file no one reads. It is
        // taken again on the file at the path, which the service opens at its next use, once.
        for (int taken = 0;; ++taken) {
            switch (commitOnce()) {
            case Road::NotReplaced:
            case Road::ReplacedAfterItAndHeld:
            case Road::ReplacedAfterItAndUnread:
                return true;
            case Road::ReplacedBeforeTheCommit:
            case Road::ReplacedAfterItAndNotHeld:
                break;
            }
            // Replaced again while it was taken again: refused.
            if (taken == kTakenAgain) {
                m_failure = QStringLiteral("the members database was replaced while his debit was written");
                return false;
            }
            if (!Begin(m_note))
                return false;
        }
    } catch (const vbrt::VbError &e) {
        m_failure = faultOf(e);
    }
    release();
    return false;
}

SessionDebit::Road SessionDebit::commitOnce()
{
    if (m_connection->FileMoved()) {
        release();
        return Road::ReplacedBeforeTheCommit;
    }
    m_transaction->commit();
    platform::tellWritten(m_connection->ConnectionString());
    const bool replaced = m_connection->FileMoved();
    release();
    if (!replaced)
        return Road::NotReplaced;
    // The debit is committed: a file that cannot be asked about it is no failed commit, and the
    // debit is not taken again on it, since it may hold it.
    try {
        return heldAtThePath() ? Road::ReplacedAfterItAndHeld : Road::ReplacedAfterItAndNotHeld;
    } catch (const vbrt::VbError &e) {
        m_unconfirmed
            = QStringLiteral("the members database was replaced as his debit was written, and the file now in its "
                             "place cannot be read: ")
            + faultOf(e);
    }
    return Road::ReplacedAfterItAndUnread;
}

void SessionDebit::RollBack()
{
    release();
}

void SessionDebit::release()
{
    m_transaction.reset();
    m_connection.reset();
}

bool SessionDebit::heldAtThePath() const
{
    if (m_note.amount != vbrt::Currency())
        return Landed(m_host, m_note);
    // Minutes alone leave no transaction to be found by: the file holds them when his minutes
    // are what this debit made them.
    if (!m_minutesWritten)
        return true;
    db::Recordset rs = m_host->connection()->query(
        QStringLiteral("SELECT MinutesUsed FROM Members WHERE ID=?"), { m_note.memberID });
    return !rs.Eof() && rs.Fields(QStringLiteral("MinutesUsed")).Value().toLong() == *m_minutesWritten;
}

bool SessionDebit::Landed(const HostPtr &host, const DebitNote &note)
{
    db::Recordset rs = host->connection()->query(
        QStringLiteral("SELECT COUNT(*) AS Found FROM Transactions WHERE TransDate=? AND Comments=? AND AccountNo IN "
                       "(SELECT AccountNo FROM Accounts WHERE Member_ID=?)"),
        { note.date, note.details, note.memberID });
    return !rs.Eof() && rs.Fields(QStringLiteral("Found")).Value().toLong() > 0;
}

bool SessionDebit::Complete(clsMemberFactory *pFactory, const DebitNote &note, QString &sReason)
{
    // What the service reports on the way (a database it cannot open) is the reason.
    common::ReportCollector reports(common::Deliverable::PatronStore);
    bool connected = false;
    common::ignoringErrors([&] {
        connected = pFactory
            && ((pFactory->host()->SignOn() && pFactory->host()->SignOn()->IsConnectedOK()) || pFactory->ConnectTo());
    });
    if (!connected) {
        sReason = reported(reports, MembersFaultReason({}));
        return false;
    }
    try {
        if (Landed(pFactory->host(), note))
            return true;
        // A completion the file at the path cannot confirm stays owed: the next start asks again.
        SessionDebit completion(pFactory->host());
        if (completion.Begin(note) && completion.Commit() && completion.Unconfirmed().isEmpty())
            return true;
        sReason = completion.Failure().isEmpty() ? completion.Unconfirmed() : completion.Failure();
    } catch (const vbrt::VbError &e) {
        sReason = MembersFaultReason(e.description());
    }
    return false;
}

} // namespace patronstore
