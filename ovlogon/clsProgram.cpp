/*
 * Reads one program's Program row and its rights from ProgramOptions, optionally joined with one
 * account's OptionAccess rows, and writes them back. FetchProgram fills the ID and the name.
 * FetchProgramOptions replaces m_Options with one clsProgramOption per right, keyed by Option_ID.
 * UpdateProgramOptions and CanHaveAccess work on that collection and raise when it was never
 * fetched. UpdateProgramOptions rewrites each right's definition and, for rights that carry an
 * account, replaces that account's access row.
 */
#include "ovlogon/clsProgram.h"

#include "common/modErrorHandling.h"
#include "ovlogon/modLogon.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

namespace ovlogon {
namespace {

using common::Deliverable;

common::Place place(const char *procedure)
{
    return common::Place("clsProgram", procedure);
}

bool hasRows(const db::Recordset &rs)
{
    return !(rs.Eof() || rs.Bof());
}

} // namespace

bool clsProgram::FetchProgram(int16_t intProgramID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("FetchProgram"));
    proc.step("");
    bool result = false;
    proc.run([&] {
        db::Recordset rs = openLogonRecordset(
            QStringLiteral("SELECT * FROM Program WHERE (((Program.Program_ID)=? ));"), { int(intProgramID) });
        // An unknown ID leaves the ID and the name unchanged and gives false.
        if (!hasRows(rs))
            return;
        m_Program_ID = rs.Fields(QStringLiteral("Program_ID")).Value().toInt();
        m_ProgramName = rs.Fields(QStringLiteral("ProgramName")).Value().toString();
        result = true;
    });
    return result;
}

bool clsProgram::FetchProgramOptions(int16_t intProgramID, int intAccountID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("FetchProgramOptions"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        db::Recordset rs;
        // The join with OptionAccess is inner, so a right the account has no row for is left out.
        // Account 5 with rows for two of a program's four rights gets a collection of two.
        if (intAccountID != 0) {
            rs = openLogonRecordset(
                QStringLiteral("SELECT Account.Account_ID, Account.Name, Program.Program_ID, Account.Password, "
                               "ProgramOptions.OptionName, ProgramOptions.Option_ID, ProgramOptions.Internal_ID, "
                               "OptionAccess.AccessOK "
                               "FROM Program INNER JOIN (ProgramOptions INNER JOIN (Account INNER JOIN OptionAccess ON "
                               "Account.Account_ID = OptionAccess.Account_ID) ON ProgramOptions.Option_ID = "
                               "OptionAccess.Option_ID) ON Program.Program_ID = ProgramOptions.Program_ID "
                               "WHERE (((Account.Account_ID)=?) AND ((Program.Program_ID)=?));"),
                { intAccountID, int(intProgramID) });
        } else {
            rs = openLogonRecordset(
                QStringLiteral("SELECT Program.Program_ID, ProgramOptions.OptionName, ProgramOptions.Option_ID, "
                               "ProgramOptions.Internal_ID "
                               "FROM Program INNER JOIN ProgramOptions ON Program.Program_ID = "
                               "ProgramOptions.Program_ID "
                               "WHERE (((Program.Program_ID)=? ));"),
                { int(intProgramID) });
        }

        proc.step("02");
        // The old collection is replaced even when the query returns nothing. A program with no
        // rights, or none held, therefore ends with an empty collection and false.
        m_Options = vbrt::makeCollection<clsProgramOption>();

        proc.step("03");
        bool found = false;
        while (!rs.Eof()) {
            auto option = std::make_shared<clsProgramOption>();
            // Only the account query has the Account_ID and AccessOK columns. Rights read for
            // account 0 keep Account_ID 0 and AccessOK false.
            if (intAccountID != 0) {
                option->setAccount_ID(rs.Fields(QStringLiteral("Account_ID")).Value().toInt());
                option->setAccessOK(rs.Fields(QStringLiteral("AccessOK")).Value().toBool());
            }
            // Internal_ID may be null in the table. It passes through NullToDbl and CInt into the
            // 16-bit InternalID that CanHaveAccess matches on.
            option->setInternalID(vbrt::CInt(NullToDbl(rs.Fields(QStringLiteral("Internal_ID")).Value())));
            option->setOptionName(rs.Fields(QStringLiteral("OptionName")).Value().toString());
            option->setOption_ID(rs.Fields(QStringLiteral("Option_ID")).Value().toInt());
            option->setProgram_ID(rs.Fields(QStringLiteral("Program_ID")).Value().toInt());
            // Option 30, for example, is stored under the key "30".
            m_Options->add(option, QString::number(option->Option_ID()));
            found = true;
            rs.MoveNext();
        }
        // The result is true only if at least one right was read.
        result = found;
    });
    return result;
}

bool clsProgram::UpdateProgram(int16_t /*intProgramID*/)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("UpdateProgram"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The row is chosen by the object's own Program_ID, so the ID must be set or fetched
        // before the name is written.
        executeLogonStatement(QStringLiteral("UPDATE Program SET ProgramName = ? WHERE Program_ID = ?"),
            { m_ProgramName, int(m_Program_ID) });
        result = true;
    });
    return result;
}

bool clsProgram::UpdateProgramOptions(int16_t intProgramID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("UpdateProgramOptions"));
    proc.step("");
    bool result = false;
    proc.run([&] {
        if (!m_Options)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        for (const ProgramOptionPtr &option : *m_Options) {
            // The argument, not the option's own Program_ID, goes into the row. clsLogonAccount
            // passes the program's own ID, so each row stays with its program.
            executeLogonStatement(QStringLiteral("UPDATE ProgramOptions SET Program_ID = ?, OptionName = ?, "
                                                 "Internal_ID = ? WHERE Option_ID = ?"),
                { int(intProgramID), option->OptionName(), int(option->InternalID()), int(option->Option_ID()) });
            // Rights read for no account belong to nobody: only the right itself is rewritten.
            if (option->Account_ID() > 0) {
                // Deleting and then inserting replaces the access row whether or not one existed.
                // A right given by AddProgram, which has no row yet, gets one here.
                executeLogonStatement(QStringLiteral("DELETE FROM OptionAccess WHERE Option_ID= ? AND Account_ID=?;"),
                    { int(option->Option_ID()), option->Account_ID() });
                executeLogonStatement(QStringLiteral("INSERT INTO OptionAccess (Account_ID,Option_ID,AccessOK) "
                                                     "VALUES (?, ?, ?);"),
                    { option->Account_ID(), int(option->Option_ID()), option->AccessOK() });
            }
        }
        result = true;
    });
    return result;
}

bool clsProgram::CanHaveAccess(int16_t intInternalID)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("CanHaveAccess"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (!m_Options)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        for (const ProgramOptionPtr &option : *m_Options) {
            // The first right with this internal ID decides. If the collection has no such right,
            // the answer is false.
            if (option->InternalID() == intInternalID) {
                result = option->AccessOK();
                return;
            }
        }
    });
    return result;
}

} // namespace ovlogon
