#pragma once

#include <QString>
#include <QVariantList>

#include <functional>

// The seam through which tests make the database fail the way Jet and ADO did, for the
// branches no healthy SQLite file can reach: a provider that is not installed (3706), a
// provider that cannot read the file (E_FAIL), data access components missing (429), a chosen
// statement failing half-way through a writer, a file replaced at the instant of a commit.
// Production never sets these. A hook raises (vbrt::raise) to make the operation fail, or
// returns to let it run.
// tests/support/DatabaseFaults.h scripts them.
namespace db {

struct Hooks
{
    // Before a Connection object is made.
    std::function<void()> create;
    // At the start of every Connection::Open, after the state check, with the provider name
    // and the path.
    std::function<void(const QString &provider, const QString &path)> open;
    // Before every statement of Connection::Execute and Recordset::Open.
    std::function<void(const QString &sql, const QVariantList &params)> statement;
    // At the start of every Connection::CommitTrans, after the state checks, with the path.
    std::function<void(const QString &path)> commit;
    // How long a connection opened from then on waits for another program's lock, in
    // milliseconds; 0 for the suite's own wait. A test whose other program never lets go has
    // nothing to gain from the full wait.
    int lockWaitMs = 0;
};

// Installs the hooks in the current Context; returns the ones installed before.
Hooks setHooks(Hooks hooks);
const Hooks &hooks();

} // namespace db
