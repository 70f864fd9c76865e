#pragma once

#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The changes the data service makes to an existing main database: the two tables older files
// lack, and the log viewer's rights. Each runs in its own transaction on the data service's
// connection; reports name the module "modDBUpdate".
namespace ovdblib {

// Creates CalcNames, then drops "Users", the name older files keep it under. True also when CalcNames exists
// already; a failure is reported and gives false.
bool CreateCalcNamesTable(const std::shared_ptr<db::Connection> &connection);

// Creates Hooks. True also when it exists already; a failure is reported and gives false.
bool CreateHooksTable(const std::shared_ptr<db::Connection> &connection);

// Drops a table from the fixed list of retired tables; every error is ignored.
void DropTable(const std::shared_ptr<db::Connection> &connection, const QString &name);

// Names program 3 "OVLog View", its rights 1 to 3 "Open", "Save" and "Print", and deletes its
// right 4. A failing statement is reported and rolled back (false); when the rollback itself
// fails, that error reaches the caller.
bool PasswordProtectOVLogView(const std::shared_ptr<db::Connection> &connection);

} // namespace ovdblib
