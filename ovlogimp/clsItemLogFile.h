#pragma once

#include "ovlogimp/clsItemDateRange.h"
#include "ovlogimp/clsItemGoods.h"
#include "ovlogimp/clsItemSession.h"
#include "ovlogimp/clsItemShift.h"
#include "ovlogimp/clsItemUser.h"
#include "ovlogimp/oveDBAction.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace ovlogimp {

class clsLogAnalysis;
class clsConnection;

// One daily log file being imported: tells each record's kind, keeps the parsed records with
// their new identifiers, knows the billing categories, and writes the day at the end.
class clsItemLogFile
{
public:
    // Line kinds (table number, field number).
    enum LineKind {
        lkNone = 0,
        lkDate = 1,
        lkEndTotal = 2,
        lkSignOn = 3,
        lkSignOff = 4,
        lkSession = 5,
    };

    // Loads the category list from table User.
    explicit clsItemLogFile(clsLogAnalysis &owner);
    ~clsItemLogFile();

    clsItemDateRange &DateRange() { return *m_dateRange; }
    const QString &BadLine() const { return m_badLine; }

    // Takes one record. False when it fits no line kind (BadLine holds it) or when its date
    // line or end-total line failed (BadLine empty). A session or staff line that fails to be
    // read still gives True (it is left out of the import, and LineLeftOut says so).
    bool ProcessLine(const QString &sLine, qint32 nLineNumber);
    // The last session or staff line given to ProcessLine could not be read.
    bool LineLeftOut() const { return m_lineLeftOut; }

    // Writes the date row with its final total, then the sessions (Session and Goods rows) and
    // the staff lines, inside the caller's transaction. A re-import first removes the rows
    // the date held, so the day is replaced, never merged.
    bool DBUpdateALL(oveDBAction eWhatAction);

    // The category's User_ID: 0 when it is not in the list.
    qint32 GetUserID(const QString &sUserName) const;
    // Adds a category row and returns its identifier; 0 for an empty name or when the row
    // cannot be written.
    qint32 CreateUser(const QString &sUserName);

    GoodsColumns &goodsColumns() { return m_goodsColumns; }

    static LineKind meIdentifyTable(const QString &sLine);

    int sessionCount() const { return static_cast<int>(m_sessions.size()); }
    int shiftCount() const { return static_cast<int>(m_shifts.size()); }

private:
    bool mbProcessSession(const QString &sLine, qint32 nLineNumber);
    bool mbProcessShift(const QString &sLine, qint32 nLineNumber, int field);
    void mGetUsers();
    void InitCollections();
    const clsConnection &connection() const;

    clsLogAnalysis &m_owner;
    std::unique_ptr<clsItemDateRange> m_dateRange;
    std::vector<std::unique_ptr<clsItemSession>> m_sessions;
    std::vector<std::unique_ptr<clsItemShift>> m_shifts;
    qint32 m_sessionCounter = 0;
    qint32 m_shiftCounter = 0;
    // Keyed by the case-folded name: 'Normal' and 'NORMAL' are one category.
    QHash<QString, clsItemUser> m_users;
    QString m_badLine;
    bool m_lineLeftOut = false;
    bool m_dateRowWritten = false;
    GoodsColumns m_goodsColumns;
};

} // namespace ovlogimp
