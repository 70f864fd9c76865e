#pragma once

#include <QStringList>

namespace db {
class Connection;
}

// The staff tables of the main database "ovdb21.mdb" as the suite ships them: Account,
// Program, ProgramAccount, ProgramOptions and OptionAccess with their default rows. The
// programs only read and update these tables; the rows come with the database.
namespace ovlogon {

// The fixed statements, in order, for a creation script that builds the whole main database.
QStringList staffTableStatements();

// Creates the staff tables with their default rows on an open connection, in one transaction
// (rolled back, and the error raised again, when a statement fails).
void createStaffTables(db::Connection &connection);

} // namespace ovlogon
