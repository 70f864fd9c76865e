#pragma once

#include "platform/db/Connection.h"

namespace db {

// The one way the suite writes several statements as a whole:
//
//     db::Transaction transaction(connection);   // BeginTrans; raises as BeginTrans does
//     connection.Execute(...);
//     connection.Execute(...);
//     transaction.commit();                      // CommitTrans; raises as CommitTrans does
//
// Every other way out of the scope (an error raised half-way, an early return, a commit that
// failed and left the transaction open) rolls back. The rollback is quiet: the error that
// ended the scope is the one worth reporting, and a rollback only fails when the engine has
// already ended the transaction itself.
class Transaction
{
public:
    explicit Transaction(Connection &connection)
        : m_connection(connection)
    {
        m_connection.BeginTrans();
    }

    ~Transaction()
    {
        if (m_connection.State() != adStateOpen || !m_connection.inTransaction())
            return;
        try {
            m_connection.RollbackTrans();
        } catch (...) { }
    }

    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit() { m_connection.CommitTrans(); }

private:
    Connection &m_connection;
};

} // namespace db
