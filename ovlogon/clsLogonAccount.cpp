/*
 * Loads one staff account from the Account table, together with the programs it may log on to, and
 * writes the account and its program grants back. FetchAccount reads the Account row and then
 * fills m_Programs through one of two loaders. Account 1 gets every Program row with every right
 * set. Any other account gets only the programs it has a ProgramAccount row for, with the rights
 * it holds in OptionAccess. AddProgram, RemoveProgram and IsLogonProgram change and search that
 * collection in memory only; nothing reaches the tables until UpdateAccountPrograms rewrites the
 * account's grants and each program's rights. Each method's result stays false unless its body
 * gets past its last check.
 */
#include "ovlogon/clsLogonAccount.h"

#include "common/modErrorHandling.h"
#include "ovlogon/StaffPassword.h"
#include "ovlogon/modLogon.h"
#include "platform/Services.h"

namespace ovlogon {
namespace {

using common::Deliverable;

common::Place place(const char *procedure)
{
    return common::Place("clsLogonAccount", procedure);
}

// Counts as empty when either end flag is set, as it is on a freshly opened query with no rows.
bool hasRows(const db::Recordset &rs)
{
    return !(rs.Eof() || rs.Bof());
}

// A program whose rights could not be read has no collection of them.
const vbrt::Collection<clsProgramOption> &optionsOf(const clsProgram &program)
{
    const vbrt::CollectionPtr<clsProgramOption> options = program.Options();
    if (!options)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *options;
}

} // namespace

bool clsLogonAccount::FetchAccount(int intAccountID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("FetchAccount"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        db::Recordset rs = openLogonRecordset(
            QStringLiteral("SELECT * FROM Account WHERE (((Account.Account_ID)=? ));"), { intAccountID });
        // With no matching row, every field stays as it was and the result is false.
        if (!hasRows(rs))
            return;

        proc.step("02");
        m_Account_ID = rs.Fields(QStringLiteral("Account_ID")).Value().toInt();
        m_AccountName = rs.Fields(QStringLiteral("Name")).Value().toString();
        m_Password = NullToStr(rs.Fields(QStringLiteral("Password")).Value());

        proc.step("03");
        // The argument picks the loader, not the row, so account 1's program list never depends on
        // ProgramAccount or OptionAccess. For account 5, the grants and rights are read with 5 as
        // the key.
        result = intAccountID == 1 ? mbGetAdminAccount() : mbGetAllowedPrograms(intAccountID);
    });
    return result;
}

bool clsLogonAccount::mbGetAllowedPrograms(int intAccountID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("mbGetAllowedPrograms"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // A fresh collection replaces any earlier one before the query runs. An account with no
        // grants therefore ends with an empty collection and a false result, not a null one.
        m_Programs = vbrt::makeCollection<clsProgram>();

        proc.step("02");
        db::Recordset rs = openLogonRecordset(
            QStringLiteral("SELECT Program.Program_ID, Program.ProgramName, Account.Account_ID "
                           "FROM Program INNER JOIN (Account INNER JOIN ProgramAccount ON Account.Account_ID = "
                           "ProgramAccount.Account_ID) ON Program.Program_ID = ProgramAccount.Program_ID "
                           "WHERE (((Account.Account_ID)=?));"),
            { intAccountID });

        proc.step("03");
        bool found = false;
        while (!rs.Eof()) {
            auto program = std::make_shared<clsProgram>();
            // Only the ID is taken from this join. FetchProgram reads the name again and
            // FetchProgramOptions reads this account's rights, so each granted program costs two
            // more queries.
            const int16_t programID = rs.Fields(QStringLiteral("Program_ID")).Value().toInt();
            program->FetchProgram(programID);
            program->FetchProgramOptions(programID, intAccountID);
            // The key is the decimal text of the ID, so program 7 is stored under "7"; AddProgram
            // and RemoveProgram look programs up by this same key.
            m_Programs->add(program, QString::number(program->Program_ID()));
            found = true;
            rs.MoveNext();
        }
        result = found;
    });
    return result;
}

bool clsLogonAccount::mbGetAdminAccount()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("mbGetAdminAccount"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The name is set before the query, so it is "Admin" even when the Program table is empty
        // and the result is false.
        m_AccountName = QStringLiteral("Admin");

        proc.step("02");
        db::Recordset rs = openLogonRecordset(QStringLiteral("SELECT * FROM Program;"));
        // With no Program rows, m_Programs is left untouched, which is null on a first fetch.
        if (!hasRows(rs))
            return;

        proc.step("03");
        m_Programs = vbrt::makeCollection<clsProgram>();
        while (!rs.Eof()) {
            auto program = std::make_shared<clsProgram>();
            program->setProgram_ID(rs.Fields(QStringLiteral("Program_ID")).Value().toInt());
            program->setProgramName(rs.Fields(QStringLiteral("ProgramName")).Value().toString());
            // Account 0 reads the program's full list of rights, every ProgramOptions row, with no
            // OptionAccess filter.
            program->FetchProgramOptions(program->Program_ID(), 0);
            // The administrator holds every right, whatever OptionAccess says.
            for (const ProgramOptionPtr &option : optionsOf(*program)) {
                // Stamping account 1 on each right makes UpdateProgramOptions write OptionAccess
                // rows for the administrator, because it writes access only for an Account_ID
                // above 0.
                option->setAccount_ID(1);
                option->setAccessOK(true);
            }
            m_Programs->add(program, QString::number(program->Program_ID()));
            rs.MoveNext();
        }
        result = true;
    });
    return result;
}

bool clsLogonAccount::UpdateAccount()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("Update"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The object never keeps a clear password past this point, even if the write fails.
        m_Password = storedPasswordForm(m_Password);

        proc.step("02");
        // The placeholders bind in order: the name, the stored password, then the account's own
        // ID.
        executeLogonStatement(QStringLiteral("UPDATE Account Set Name=?, Password=? WHERE Account.Account_ID=?;"),
            { m_AccountName, m_Password, m_Account_ID });
        result = true;
    });
    return result;
}

bool clsLogonAccount::UpdateAccountPrograms(int /*intAccountID*/)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("UpdateAccountPrograms"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Every grant of the account is deleted, then one row is inserted for each program now in
        // the collection. A program dropped with RemoveProgram therefore loses its grant here.
        executeLogonStatement(
            QStringLiteral("DELETE FROM ProgramAccount WHERE (((Account_ID)=? ));"), { m_Account_ID });

        proc.step("02");
        if (!m_Programs)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        for (const ProgramPtr &program : *m_Programs) {
            proc.step("03");
            executeLogonStatement(QStringLiteral("INSERT INTO ProgramAccount (Program_ID,Account_ID) VALUES (?, ?) ;"),
                { int(program->Program_ID()), m_Account_ID });
            proc.step("04");
            // Each program's rights are written right after its grant. The first failure ends the
            // loop with a false result, and the programs after it are not written.
            if (!program->UpdateProgramOptions(program->Program_ID()))
                return;
        }
        result = true;
    });
    return result;
}

bool clsLogonAccount::InsertNew()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("Insert"));
    proc.step("");
    bool result = false;
    proc.run([&] { result = true; });
    return result;
}

ProgramPtr clsLogonAccount::AddProgram(int16_t intProgramID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("AddProgram"));
    ProgramPtr result;
    proc.run([&] {
        proc.step("01");
        // A program the account already holds is returned as it is, with its current rights, and
        // nothing is read.
        if (IsLogonProgram(intProgramID)) {
            result = m_Programs->item(QString::number(intProgramID));
            return;
        }

        proc.step("02");
        auto program = std::make_shared<clsProgram>();
        program->FetchProgram(intProgramID);
        // Account 0 reads every right of the program, each one with AccessOK false.
        program->FetchProgramOptions(intProgramID, 0);

        proc.step("03");
        // A program newly given starts with every right refused.
        for (const ProgramOptionPtr &option : optionsOf(*program))
            option->setAccount_ID(m_Account_ID);

        proc.step("04");
        if (!m_Programs)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        m_Programs->add(program, QString::number(program->Program_ID()));
        result = program;
    });
    return result;
}

bool clsLogonAccount::RemoveProgram(int16_t intProgramID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("RemoveProgram"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Zero and negative IDs give false. A positive ID the account does not hold still gives
        // true, with nothing removed.
        if (intProgramID <= 0)
            return;
        proc.step("02");
        if (IsLogonProgram(intProgramID))
            m_Programs->remove(QString::number(intProgramID));
        result = true;
    });
    return result;
}

bool clsLogonAccount::IsLogonProgram(int16_t intProgramID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("IsLogonProgram"));
    proc.step("");
    bool result = false;
    proc.run([&] {
        if (!m_Programs)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // This is a linear search on Program_ID, not a key lookup. It raises when the collection
        // is null, which is the case before the account is fetched.
        for (const ProgramPtr &program : *m_Programs) {
            if (program->Program_ID() == intProgramID) {
                result = true;
                return;
            }
        }
    });
    return result;
}

} // namespace ovlogon
