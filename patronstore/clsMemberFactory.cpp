#include "patronstore/clsMemberFactory.h"

#include "common/modErrorHandling.h"
#include "dbgate/clsSignOn.h"
#include "patronstore/MemberRows.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/SessionDebit.h"
#include "patronstore/clsRegistry.h"
#include "patronstore/modFunctions.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/DateProfile.h"
#include "platform/vbrt/Format.h"

namespace patronstore {
namespace {

const common::Module kModule(common::Deliverable::PatronStore, nullptr);

void rollBackQuietly(db::Connection *connection)
{
    if (!connection || !connection->inTransaction())
        return;
    try {
        connection->RollbackTrans();
    } catch (const vbrt::VbError &) { }
}

} // namespace

std::shared_ptr<clsMemberFactory> createMemberFactory(const HostPtr &host)
{
    if (!host)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    std::shared_ptr<clsMemberFactory> factory(new clsMemberFactory(host));
    host->offerFirstFactory(factory);
    return factory;
}

clsMemberFactory::clsMemberFactory(HostPtr host)
    : m_host(std::move(host))
{
    // Every new factory reloads the shared settings, so a preference saved by the members
    // program in the meantime is seen.
    m_host->ensureRegistry().ReadSettings();
}

clsMemberFactory::~clsMemberFactory() = default;

bool clsMemberFactory::ConnectTo(const QString &sDBpath_IN)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory.ConnectTo ");
    bool result = false;
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            proc.step("00");
            dbgate::clsSignOn &signOn = m_host->ensureSignOn();
            proc.step("01");
            QString path = sDBpath_IN;
            if (path.isEmpty())
                path = m_host->Registry().DBPath();
            proc.step("02");
            if (path.isEmpty())
                path = platform::joinPath(platform::dllFolder(), QLatin1String(MembersDatabaseFileName));
            proc.step("04");
            m_host->setDatabasePath(path);
            // A database another program holds keeps the connection the service has, and is
            // opened again at the service's next use (PatronStoreHost::connection). Once told, it
            // is not waited for again until a use finds it open: a start or a Refresh that met it
            // held goes on at once.
            if (m_host->HeldTold())
                return;
            if (db::Connection::HeldByAnother(path)) {
                mTellHeld();
                return;
            }
            signOn.setDBPath(path);
            proc.step("05");
            m_host->adopt(signOn.IsConnectedOK() ? signOn.DBConnection() : nullptr);
            if (!signOn.IsConnectedOK())
                return;
            m_host->setHeldTold(false);
            // A file of an earlier release is brought to this one's layout before any amount is
            // read from it or written to it, and a file that is no members database is told
            // before anything reads it.
            UpgradeMembersDatabase(*m_host->connection());
            RequireMembersTables(*m_host->connection());
            result = true;
            proc.step("06");
            m_host->Registry().setDBPath(path);
            m_host->Registry().SaveSettings();
        },
        [&](const vbrt::VbError &e) {
            if (e.number() != vbrt::errnum::TableNotFound)
                return false;
            mTell(e, MembersFaultReason(e.description()));
            return true;
        });
    return result;
}

void clsMemberFactory::mTellHeld()
{
    mTell(vbrt::VbError(vbrt::errnum::E_FAIL, QStringLiteral("database is locked")),
        QStringLiteral("The database is in use by another program.\r\n"
                       "Please try again when that program has finished with it."));
    m_host->setHeldTold(true);
}

void clsMemberFactory::mTell(const vbrt::VbError &e, const QString &sWords)
{
    // To the work that collects the service's reports (it names what the database holds up), or
    // in the service's own box.
    if (common::ReportCollector *collector = common::ReportCollector::active(common::Deliverable::PatronStore)) {
        collector->take(
            { e.number(), QStringLiteral("clsMemberFactory.ConnectTo "), QStringLiteral("04"), e.description() });
        return;
    }
    platform::pointer().setScreen(platform::PointerDefault);
    QString text = sWords;
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    platform::MsgBox(text, platform::vb::Exclamation | platform::vb::OKOnly, kModule.title());
}

bool clsMemberFactory::InsertNew(const MemberPtr &objNewMember_IN)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory.InsertNew Method");
    bool result = false;
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            if (!objNewMember_IN)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            const clsMemberItem &m = *objNewMember_IN;
            // The member, its account and its first transaction are stored together or not at
            // all: a member is never reported created with its first payment lost.
            db::Transaction transaction(*m_host->connection());
            proc.step("00");
            m_host->connection()->Execute(
                QStringLiteral("INSERT INTO Members (ID,FirstName,LastName,Address,CreatedDate,DueDate, "
                               "LastUpdateDate,Email,PhoneNo,Comments,MinutesUsed) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                { m.ID(), m.FirstName(), m.LastName(), m.Address(), m.CreateDate(), m.DueDate(), m.LastUpdateDate(),
                    m.E_mail(), m.PhoneNo(), m.Comments(), m.MinutesUsed() });
            proc.step("01");
            const AccountPtr account = objNewMember_IN->Account();
            account->setMemberID(m.ID());
            proc.step("02");
            if (!account->CreateNewAccountWithinTransaction())
                return;
            transaction.commit();
            result = true;
        },
        [&](const vbrt::VbError &e) {
            if (e.number() != vbrt::errnum::E_FAIL)
                return false;
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(
                e.description() + QStringLiteral("\r\nChange the data in the field or fields and try again."),
                platform::vb::Critical | platform::vb::OKOnly, kModule.title());
            return true;
        });
    return result;
}

bool clsMemberFactory::UpdateExisting(const MemberPtr &objMember_IN)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory.UpdateExisting Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        if (!objMember_IN)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The member row, the balance and its transaction are stored together or not at all:
        // an update that could not be stored whole is never taken for one that was.
        db::Transaction transaction(*m_host->connection());
        proc.step("00");
        if (!objMember_IN->UpdateMemberDetails())
            return;
        proc.step("02");
        const AccountPtr account = objMember_IN->Account();
        if (account->AccountNo() <= 0)
            vbrt::raise(vbrt::errnum::ObjectNotSet,
                QStringLiteral("The account of member ") + objMember_IN->ID()
                    + QStringLiteral(" could not be read; nothing was stored."));
        if (!account->UpdateWithinTransaction())
            return;
        transaction.commit();
        result = true;
    });
    return result;
}

bool clsMemberFactory::CollectAll()
{
    common::Procedure proc = kModule.procedure("clsMemberFactory.CollectAll Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        db::Recordset rs = m_host->connection()->query(QStringLiteral("SELECT * FROM Members"));
        proc.step("02");
        auto all = vbrt::makeCollection<clsMemberItem>();
        m_AllMembers = all;
        proc.step("03");
        // A damaged row does not end the list: it is listed as far as it can be read and
        // reported once, with the others listed.
        ReadMemberRows(m_host, rs, *this, all, proc);
        rs.Close();
        result = true;
    });
    return result;
}

bool clsMemberFactory::Delete(const MemberPtr &objMember)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory.Delete");
    bool result = false;
    std::shared_ptr<db::Connection> connection;
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            proc.step("01");
            if (!objMember)
                return;
            // The member's accounts go by member, whether or not this record ever loaded
            // them, together with the member row: a later member given the same identifier
            // starts without an old balance or history.
            connection = m_host->connection();
            connection->BeginTrans();
            proc.step("04");
            connection->Execute(QStringLiteral("DELETE FROM Transactions WHERE AccountNo IN "
                                               "(SELECT AccountNo FROM Accounts WHERE Member_ID=?)"),
                { objMember->ID() });
            connection->Execute(QStringLiteral("DELETE FROM Accounts WHERE Member_ID=?"), { objMember->ID() });
            proc.step("02");
            const QString sql = QStringLiteral("DELETE FROM Members WHERE ID=?");
            proc.step("03");
            connection->Execute(sql, { objMember->ID() });
            connection->CommitTrans();
            objMember->Account()->setTransactions(nullptr);
            result = true;
        },
        [&](const vbrt::VbError &) {
            rollBackQuietly(connection.get());
            return false;
        });
    return result;
}

bool clsMemberFactory::CollectDue()
{
    common::Procedure proc = kModule.procedure("clsMemberFactory.CollectDue Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        if (!m_AllMembers && !CollectAll())
            return;
        proc.step("01");
        auto due = vbrt::makeCollection<clsMemberItem>();
        m_DueMembers = due;
        proc.step("02");
        // The position counter was a 16-bit number.
        const int16_t count = vbrt::toInt16(m_AllMembers->count());
        for (int i = 1; i <= count; ++i) {
            const MemberPtr &member = m_AllMembers->item(i);
            if (member->IsDue()) {
                proc.step("03");
                due->add(member, member->ID());
            }
        }
        result = true;
    });
    return result;
}

bool clsMemberFactory::ValidateMemberID(const QString &sID, MemberPtr &objMember_OUT)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory:ValidateMemberID Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("00");
        objMember_OUT = std::make_shared<clsMemberItem>(m_host);
        proc.step("01");
        db::Recordset rs = m_host->connection()->query(QStringLiteral("SELECT * FROM Members WHERE ID=?"), { sID });
        if (rs.Eof() || rs.Bof()) {
            proc.step("02");
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(
                QStringLiteral("Member not found."), platform::vb::Exclamation | platform::vb::OKOnly, kModule.title());
            objMember_OUT.reset();
            return;
        }
        proc.step("03");
        if (!objMember_OUT->SetAttributes(rs))
            return;
        proc.step("04");
        bool due = false;
        if (!CheckDue(objMember_OUT->DueDate(), due))
            return;
        objMember_OUT->setIsDue(due);
        objMember_OUT->FetchAccount();
        result = true;
    });
    return result;
}

void clsMemberFactory::GetNextAutoID(QString &sID_OUT)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory:GetNextAutoID Method");
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("00");
        db::Recordset rs = m_host->connection()->query(QStringLiteral("SELECT COUNT(*) AS MemberCount FROM Members"));
        proc.step("01");
        const qint64 rows = rs.Fields(QStringLiteral("MemberCount")).Value().toDouble();
        rs.Close();
        if (rows == 0) {
            proc.step("02");
            sID_OUT = QStringLiteral("1");
            return;
        }
        // The rows were counted with a 16-bit counter that ends one past the last row.
        proc.step("03");
        const int16_t next = vbrt::toInt16(rows + 1);
        proc.step("04");
        sID_OUT = QString::number(next);
    });
}

bool clsMemberFactory::CheckDue(const QString &sDueDate, bool &IsDue_OUT)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory:CheckDue Method");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("00");
        const QDate today = platform::clock().today();
        proc.step("01");
        // The stored text is read as a date as every date text of the suite is read; the two
        // calendar dates are compared as dates, never through texts in the DateFormat order,
        // which read back day first would swap day and month.
        const QDate due = vbrt::dateprofile::dateOf(vbrt::CDate(sDueDate));
        IsDue_OUT = due < today;
        result = true;
    });
    return result;
}

bool clsMemberFactory::ChangeDate(const QString &NewFormat)
{
    common::Procedure proc = kModule.procedure("clsMemberFactory:ChangeDate Method");
    bool result = false;
    std::shared_ptr<db::Connection> connection;
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            proc.step("00");
            const std::shared_ptr<db::Connection> c = m_host->connection();
            proc.step("01");
            db::Recordset rs = c->query(QStringLiteral("SELECT * FROM Members"));
            proc.step("03");
            if (rs.Eof() || rs.Bof())
                return;
            // All rows or none: a date that cannot be read must not leave the table half in one
            // pattern and half in the other.
            connection = c;
            c->BeginTrans();
            // Each date is read in the pattern it was written in, the one being left: read in
            // another order, every date with a day of 12 or less would swap day and month.
            const QString stored = datePattern(m_host->Registry());
            while (!rs.Eof()) {
                proc.step("04");
                auto rewritten = [&](const char *column) {
                    return vbrt::Format(
                        ReadDateText(rs.Fields(QLatin1String(column)).Value().toString(), stored), NewFormat);
                };
                const QString created = rewritten("CreatedDate");
                const QString due = rewritten("DueDate");
                const QString updated = rewritten("LastUpdateDate");
                const QString id = rs.Fields(QStringLiteral("ID")).Value().toString();
                c->Execute(QStringLiteral("UPDATE Members SET CreatedDate=?,DueDate=?,LastUpdateDate=? WHERE ID=?"),
                    { created, due, updated, id });
                rs.MoveNext();
            }
            c->CommitTrans();
            result = true;
        },
        [&](const vbrt::VbError &) {
            rollBackQuietly(connection.get());
            return false;
        });
    return result;
}

bool clsMemberFactory::GetAllAccounts()
{
    common::Procedure proc = kModule.procedure("clsMemberFactory:GetAllAccounts ");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("00");
        db::Recordset rs = m_host->connection()->query(QStringLiteral("SELECT * FROM Accounts"));
        proc.step("01");
        if (rs.Eof() || rs.Bof())
            return;
        proc.step("04");
        auto accounts = vbrt::makeCollection<clsAccountItem>();
        m_Accounts = accounts;
        proc.step("05");
        while (!rs.Eof()) {
            proc.step("07");
            auto account = std::make_shared<clsAccountItem>(m_host);
            proc.step("08");
            if (account->PopulateFileds(rs)) {
                proc.step("09");
                accounts->add(account, QString::number(account->AccountNo()));
            }
            proc.step("10");
            rs.MoveNext();
        }
        rs.Close();
        result = true;
    });
    return result;
}

} // namespace patronstore
