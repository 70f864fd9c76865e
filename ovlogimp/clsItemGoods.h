#pragma once

#include "ovlogimp/oveDBAction.h"
#include "platform/vbrt/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ovlogimp {

class clsConnection;
class ImportStatements;

// What one import knows of table Goods: how many goods columns it has. Read from the file
// once, then kept up to date as columns are added, so the sessions of a day do not each
// re-read the table.
class GoodsColumns
{
public:
    explicit GoodsColumns(const clsConnection &connection)
        : m_connection(connection)
    { }
    // Adds the columns Goods_<k+1> .. Goods_<count> that are missing, in order. Raises the
    // database's error when one cannot be added; the columns added before it stay.
    void ensure(int count);
    int count();

private:
    const clsConnection &m_connection;
    int m_count = -1;
};

// The goods amounts of one session: a row of Goods.
class clsItemGoods
{
public:
    vbrt::Currency TotalGoods() const { return m_total; }
    qint32 Date_ID() const { return m_dateId; }
    void setDate_ID(qint32 id) { m_dateId = id; }
    qint32 Session_ID() const { return m_sessionId; }
    void setSession_ID(qint32 id) { m_sessionId = id; }

    // Splits the goods part at ","; an empty part is one amount "0". Adds the goods columns
    // the table lacks. True whatever the column check met (it reports its own failure).
    bool SetUp(const QString &sGoodsLine, GoodsColumns &columns);

    // Writes the row: Date_ID, Session_ID and the amounts into Goods_1 .. Goods_<count>.
    bool DBUpdate(oveDBAction eDBAction, ImportStatements &statements);

    int Count() const { return static_cast<int>(m_amounts.size()); }
    // The amounts as stored (the number at the start of each text, 0 when none).
    const QList<vbrt::Currency> &Amounts() const { return m_values; }
    bool Checked() const { return m_checked; }

private:
    QStringList m_amounts;
    QList<vbrt::Currency> m_values;
    vbrt::Currency m_total;
    bool m_checked = false;
    qint32 m_dateId = 0;
    qint32 m_sessionId = 0;
};

} // namespace ovlogimp
