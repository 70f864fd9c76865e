/*
 * Drives the import of one daily log: each line is classified by its leading text, date and
 * end-total lines go to the date record, and session and staff lines become records kept in memory
 * with fresh identifiers until DBUpdateALL writes the whole day. The billing-category list is
 * loaded from table User at construction and grows as CreateUser adds rows. The date row can be
 * written during ProcessLine once its identifier is known, while sessions and shifts reach the
 * database only through DBUpdateALL, which afterwards clears the records and counters.
 */
#include "ovlogimp/clsItemLogFile.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovlogimp/ImportStatements.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovlogimp/modMainLog.h"
#include "platform/Services.h"
#include "platform/db/Recordset.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Currency.h"

namespace ovlogimp {

using common::Deliverable;

namespace {

QString userKey(const QString &name)
{
    // The list load, GetUserID and CreateUser all go through this key, so they agree on which
    // names match.
    return name.toCaseFolded();
}

} // namespace

clsItemLogFile::clsItemLogFile(clsLogAnalysis &owner)
    : m_owner(owner)
    , m_dateRange(std::make_unique<clsItemDateRange>())
    , m_goodsColumns(*owner.DBConnection())
{
    // mGetUsers reads through connection(), which needs m_owner, already set by the initialiser
    // list.
    mGetUsers();
}

clsItemLogFile::~clsItemLogFile() = default;

const clsConnection &clsItemLogFile::connection() const
{
    return *m_owner.DBConnection();
}

clsItemLogFile::LineKind clsItemLogFile::meIdentifyTable(const QString &sLine)
{
    // The checks run in order and a later match overwrites an earlier one, so a line matching
    // several kinds takes the last: a line starting ">>" is a sign-on even if it also passes the
    // session test.
    LineKind kind = lkNone;
    // Every "#" is removed before the rest is tested as a date.
    if (sLine.startsWith(QLatin1Char('#')) && HoldsDate(QString(sLine).remove(QLatin1Char('#'))))
        kind = lkDate;
    if (common::IsEndTotalLine(sLine))
        kind = lkEndTotal;
    if (common::IsSessionLine(sLine))
        kind = lkSession;
    if (sLine.startsWith(QLatin1String("<<")))
        kind = lkSignOff;
    if (sLine.startsWith(QLatin1String(">>")))
        kind = lkSignOn;
    return kind;
}

bool clsItemLogFile::ProcessLine(const QString &sLine, qint32 nLineNumber)
{
    // Reset on each call so BadLine and LineLeftOut describe only the latest line.
    m_badLine.clear();
    m_lineLeftOut = false;
    switch (meIdentifyTable(sLine)) {
    case lkDate:
    case lkEndTotal: {
        // Field 1 for a date line, 2 for an end-total line, as clsItemDateRange::SetUp expects.
        const int field = meIdentifyTable(sLine) == lkDate ? 1 : 2;
        if (!m_dateRange->SetUp(connection(), sLine, field, m_owner.WhatDBAction(), m_owner.matchedLogDate()))
            return false;
        // The row is written once its date is known: an end total that comes before the
        // file's first date line only adds to the day's total.
        if (!m_dateRowWritten && m_dateRange->Date_ID() > 0) {
            if (!m_dateRange->DBUpdate(connection(), m_owner.WhatDBAction()))
                return false;
            m_dateRowWritten = true;
        }
        return true;
    }
    case lkSignOn:
        // Fields 3 and 4 are the sign-on and sign-off cases of clsItemShift::SetUp.
        m_lineLeftOut = !mbProcessShift(sLine, nLineNumber, 3);
        return true;
    case lkSignOff:
        m_lineLeftOut = !mbProcessShift(sLine, nLineNumber, 4);
        return true;
    case lkSession:
        m_lineLeftOut = !mbProcessSession(sLine, nLineNumber);
        return true;
    case lkNone:
        break;
    }
    // Only a line that fits no kind reaches here.
    m_badLine = sLine;
    return false;
}

bool clsItemLogFile::mbProcessSession(const QString &sLine, qint32 nLineNumber)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemLogFile:mbProcessSession"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // A re-import stores its lines as new rows (the date's old rows go at the update), so
        // both kinds of import number their sessions the same way.
        const qint32 id = m_sessionCounter == 0 ? GetNextID(connection(), rtSession)
                                                : vbrt::toInt32(static_cast<qint64>(m_sessionCounter) + 1);
        // The first session of a file asks the database for its identifier; later ones count up
        // from the last, so a file's sessions get consecutive IDs such as 41, 42, 43. -1 is the
        // failure shown with a message box; any other value below 1 ends the step quietly.
        if (id == -1) {
            platform::MsgBox(QStringLiteral("Error getting next ID for Session"),
                platform::vb::Critical | platform::vb::OKOnly, common::errorTitle(common::Deliverable::OVLogImp));
            return;
        }
        if (id < 1)
            return;
        // The counter moves before the line is read, so a session whose SetUp fails still uses up
        // its ID and the next one gets the ID after it.
        m_sessionCounter = id;
        proc.step("02");
        auto session = std::make_unique<clsItemSession>();
        // May still be 0 before the file's first date line; DBUpdateALL sets every record to the
        // date's final identifier before writing.
        session->setDate_ID(m_dateRange->Date_ID());
        session->setLineNo(nLineNumber);
        session->setSession_ID(id);
        if (session->SetUp(sLine, *this)) {
            m_sessions.push_back(std::move(session));
            result = true;
        }
    });
    return result;
}

bool clsItemLogFile::mbProcessShift(const QString &sLine, qint32 nLineNumber, int field)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemLogFile:mbProcessShift"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Shifts are numbered the same way as sessions, with their own counter.
        const qint32 id = m_shiftCounter == 0 ? GetNextID(connection(), rtShift)
                                              : vbrt::toInt32(static_cast<qint64>(m_shiftCounter) + 1);
        if (id == -1) {
            platform::MsgBox(QStringLiteral("Error getting next ID for Shift"),
                platform::vb::Critical | platform::vb::OKOnly, common::errorTitle(common::Deliverable::OVLogImp));
            return;
        }
        if (id < 1)
            return;
        m_shiftCounter = id;
        proc.step("02");
        auto shift = std::make_unique<clsItemShift>();
        shift->setDate_ID(m_dateRange->Date_ID());
        shift->setLineNo(nLineNumber);
        shift->setShift_ID(id);
        if (shift->SetUp(sLine, field)) {
            m_shifts.push_back(std::move(shift));
            result = true;
        }
    });
    return result;
}

bool clsItemLogFile::DBUpdateALL(oveDBAction eWhatAction)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemLogFile:DBUpdateALL"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Without a date line the day has no row to hang its sessions on.
        if (m_dateRange->Date_ID() < 1)
            vbrt::raise(vbrt::errnum::InvalidProcedureCall, QStringLiteral("The log file holds no date line."));
        // A zero total, from no end-total line or one reading 0, is replaced by the sum of the
        // session totals: sessions of 2.50 and 3.00 give 5.50.
        if (m_dateRange->DateTotal() == vbrt::Currency()) {
            vbrt::Currency total;
            for (const auto &session : m_sessions)
                total += session->Total();
            m_dateRange->setDateTotal(total);
        }
        proc.step("02");
        // Passed as enuUpdate whatever eWhatAction is, so the date row takes the final total.
        if (!m_dateRange->DBUpdate(connection(), enuUpdate))
            return;
        const qint32 dateId = m_dateRange->Date_ID();
        db::Connection &database = *connection().DBConnection();
        if (eWhatAction == enuUpdate) {
            proc.step("03");
            database.Execute(QStringLiteral("DELETE FROM Goods WHERE Date_ID=?"), { dateId });
            database.Execute(QStringLiteral("DELETE FROM Session WHERE Date_ID=?"), { dateId });
            database.Execute(QStringLiteral("DELETE FROM Shift WHERE Date_ID=?"), { dateId });
        }
        // One set of statements serves every session, goods and shift row of the day.
        ImportStatements statements(database);
        proc.step("04");
        for (const auto &session : m_sessions) {
            session->setDate_ID(dateId);
            // Every record is inserted as new, re-import included; the first failing record ends
            // the write with false and leaves the records in place.
            if (!session->DBUpdate(enuInsert, statements))
                return;
        }
        proc.step("05");
        for (const auto &shift : m_shifts) {
            shift->setDate_ID(dateId);
            if (!shift->DBUpdate(enuInsert, statements))
                return;
        }
        proc.step("06");
        // Only a complete write clears the records and counters, so the next file's first session
        // and shift ask the database again for their IDs.
        InitCollections();
        result = true;
    });
    return result;
}

void clsItemLogFile::InitCollections()
{
    m_sessions.clear();
    m_shifts.clear();
    // A new date record, so the next file starts with Date_ID 0 and a zero total.
    m_dateRange = std::make_unique<clsItemDateRange>();
    m_sessionCounter = 0;
    m_shiftCounter = 0;
}

void clsItemLogFile::mGetUsers()
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemLogFile:mGetUsers"));
    m_users.clear();
    proc.run([&] {
        proc.step("01");
        db::Recordset rs = connection().DBConnection()->query(QStringLiteral("SELECT * FROM User"));
        proc.step("02");
        while (!rs.Eof()) {
            clsItemUser user;
            user.setUser_ID(rs.Fields(QStringLiteral("User_ID")).Value().toLong());
            user.setUserName(rs.Fields(QStringLiteral("UserName")).Value().toString());
            // A second name that folds to the same key raises DuplicateKey, which ends the load
            // inside proc.run; categories read before it stay in the list.
            if (m_users.contains(userKey(user.UserName())))
                vbrt::raise(vbrt::errnum::DuplicateKey);
            m_users.insert(userKey(user.UserName()), user);
            rs.MoveNext();
        }
    });
}

qint32 clsItemLogFile::GetUserID(const QString &sUserName) const
{
    const auto it = m_users.constFind(userKey(sUserName));
    // An unknown name gives 0, which clsItemSession::SetUp takes as the cue to call CreateUser.
    return it == m_users.constEnd() ? 0 : it->User_ID();
}

qint32 clsItemLogFile::CreateUser(const QString &sUserName)
{
    if (sUserName.isEmpty())
        return 0;
    const qint32 id = GetNextID(connection(), rtUser);
    // A failing GetNextID result such as -1 is handed back unchanged and nothing is added to the
    // list.
    if (id <= 0)
        return id;
    clsItemUser user;
    user.setUser_ID(id);
    user.setUserName(sUserName);
    // A category whose row could not be written is not offered to the sessions: they would
    // point at a User_ID that no row holds.
    if (!user.Insert(connection()))
        return 0;
    // Added to the list only after its row was written.
    m_users.insert(userKey(sUserName), user);
    return id;
}

} // namespace ovlogimp
