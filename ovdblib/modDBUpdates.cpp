#include "ovdblib/modDBUpdates.h"

#include "common/modErrorHandling.h"
#include "ovdblib/MainDatabase.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/vbrt/VbError.h"

#include <QStringList>

#include <functional>

namespace ovdblib {
namespace {

using common::Deliverable;

// The module reports under the name halls' support notes quote.
constexpr const char *kModule = "modDBUpdate";

// A data service whose database never opened has no connection at all; using it fails as
// using any missing object does.
db::Connection &open(const std::shared_ptr<db::Connection> &connection)
{
    if (!connection)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *connection;
}

// Runs one CREATE TABLE in its own transaction. A table that is there already counts as
// created. Any other failure is reported and rolled back. A transaction that could not even
// begin (no connection, a closed one) is rolled back by hand, as it always was, so that
// failure reaches the caller.
bool createTable(const std::shared_ptr<db::Connection> &connection, const common::Place &place,
    const QString &statement, const std::function<void()> &afterCommit)
{
    common::Procedure proc(Deliverable::OVDBLib, place);
    bool exists = false;
    bool began = false;
    const bool created = proc.run(
        [&] {
            db::Connection &c = open(connection);
            db::Transaction transaction(c);
            began = true;
            proc.step("00");
            c.Execute(statement);
            transaction.commit();
            if (afterCommit)
                afterCommit();
        },
        [&](const vbrt::VbError &e) {
            exists = e.number() == vbrt::errnum::TableExists;
            return exists;
        });
    if (created)
        return true;
    if (!began)
        open(connection).RollbackTrans();
    return exists;
}

} // namespace

bool CreateCalcNamesTable(const std::shared_ptr<db::Connection> &connection)
{
    return createTable(connection, common::Place(kModule, "CreateCalcNamesTable"), createCalcNamesTableStatement(),
        [&] { DropTable(connection, QStringLiteral("Users")); });
}

bool CreateHooksTable(const std::shared_ptr<db::Connection> &connection)
{
    return createTable(connection, common::Place(kModule, "CreateHooksTable"), createHooksTableStatement(), {});
}

void DropTable(const std::shared_ptr<db::Connection> &connection, const QString &name)
{
    // The name goes into the statement as text, so only a retired table can be named.
    static const QStringList retired = { QStringLiteral("Users") };
    const qsizetype known = retired.indexOf(name);
    if (known < 0)
        return;
    const QString table = retired.at(known);
    // A table that is not there must not leave the transaction open.
    common::ignoringErrors([&] {
        db::Connection &c = open(connection);
        db::Transaction transaction(c);
        c.Execute(QStringLiteral("DROP TABLE ") + table);
        transaction.commit();
    });
}

bool PasswordProtectOVLogView(const std::shared_ptr<db::Connection> &connection)
{
    common::Procedure proc(Deliverable::OVDBLib, common::Place(kModule, "PasswordProtectOVLogView"));
    proc.step(QString());
    bool began = false;
    const bool done = proc.run([&] {
        db::Connection &c = open(connection);
        db::Transaction transaction(c);
        began = true;
        c.Execute(QStringLiteral("UPDATE Program SET ProgramName = ? WHERE Program_ID = ?"),
            { QStringLiteral("OVLog View"), 3 });
        const QString renameOption
            = QStringLiteral("UPDATE ProgramOptions SET OptionName = ? WHERE Program_ID = ? AND Internal_ID = ?");
        c.Execute(renameOption, { QStringLiteral("Open"), 3, 1 });
        c.Execute(renameOption, { QStringLiteral("Save"), 3, 2 });
        c.Execute(renameOption, { QStringLiteral("Print"), 3, 3 });
        c.Execute(QStringLiteral("DELETE FROM ProgramOptions WHERE Program_ID = ? AND Internal_ID = ?"), { 3, 4 });
        transaction.commit();
    });
    // As in createTable: only a transaction that never began is rolled back by hand.
    if (!done && !began)
        open(connection).RollbackTrans();
    return done;
}

} // namespace ovdblib
