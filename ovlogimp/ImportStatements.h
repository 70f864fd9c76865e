#pragma once

#include "platform/db/PreparedStatement.h"

#include <QVariantList>

#include <map>
#include <memory>

namespace db {
class Connection;
}

namespace ovlogimp {

// The row statements of one import, each prepared on first use and then run once per row, so a
// day of thousands of sessions costs one prepare per statement shape. Goods rows have one
// shape per number of goods positions. Lives no longer than the import's transaction.
class ImportStatements
{
public:
    explicit ImportStatements(db::Connection &connection);
    ~ImportStatements();

    void insertSession(const QVariantList &values);
    // Date_ID, Session_ID, then the amounts of goods columns 1 to n.
    void insertGoods(const QVariantList &values);
    void insertShift(const QVariantList &values);

    db::Connection &connection() { return m_connection; }

private:
    db::Connection &m_connection;
    std::unique_ptr<db::PreparedStatement> m_session;
    std::unique_ptr<db::PreparedStatement> m_shift;
    std::map<int, std::unique_ptr<db::PreparedStatement>> m_goods;
};

} // namespace ovlogimp
