#include "ovlogon/StaffTables.h"

#include "platform/db/Connection.h"
#include "platform/vbrt/VbError.h"

namespace ovlogon {

QStringList staffTableStatements()
{
    return {
        QStringLiteral("CREATE TABLE Account (Account_ID INTEGER PRIMARY KEY, Name TEXT COLLATE NOCASE, "
                       "Password TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE Program (Program_ID INTEGER PRIMARY KEY, ProgramName TEXT COLLATE NOCASE)"),
        QStringLiteral("CREATE TABLE ProgramAccount (Program_ID INTEGER, Account_ID INTEGER)"),
        QStringLiteral("CREATE TABLE ProgramOptions (Option_ID INTEGER PRIMARY KEY, Program_ID INTEGER, "
                       "OptionName TEXT COLLATE NOCASE, Internal_ID INTEGER)"),
        QStringLiteral("CREATE TABLE OptionAccess (Account_ID INTEGER, Option_ID INTEGER, AccessOK INTEGER)"),

        // Account 1 is the administrator. No account has a password yet: the first logon sets
        // the administrator's, and accounts without one are not offered for logon.
        QStringLiteral("INSERT INTO Account (Account_ID, Name, Password) VALUES "
                       "(1, 'Admin', ''), (2, 'Manager', ''), (3, 'Supervisor', ''), (4, 'User', '')"),

        // 1 the console, 2 the reports program, 3 the log viewer and the console's log report.
        QStringLiteral("INSERT INTO Program (Program_ID, ProgramName) VALUES "
                       "(1, 'Orvane Pro'), (2, 'OV Reports'), (3, 'OVLog View')"),

        // Internal_ID is the number by which each program asks for the right.
        QStringLiteral("INSERT INTO ProgramOptions (Option_ID, Program_ID, OptionName, Internal_ID) VALUES "
                       "(1, 1, 'General', 1), (2, 1, 'Billing Options', 2), (3, 1, 'Screen Warden', 3), "
                       "(4, 1, 'Logons', 4), (5, 1, 'Advanced', 5), (6, 1, 'Other', 6), "
                       "(7, 1, 'Test Configuration', 7), "
                       "(8, 2, 'Log files import', 1), (9, 2, 'Reports', 2), (10, 2, 'Maintenance', 3), "
                       "(11, 3, 'Open', 1), (12, 3, 'Save', 2), (13, 3, 'Print', 3)"),
    };
}

void createStaffTables(db::Connection &connection)
{
    connection.BeginTrans();
    try {
        for (const QString &statement : staffTableStatements())
            connection.Execute(statement);
        connection.CommitTrans();
    } catch (...) {
        try {
            connection.RollbackTrans();
        } catch (const vbrt::VbError &) { }
        throw;
    }
}

} // namespace ovlogon
