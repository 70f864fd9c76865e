#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"

#include <cstdint>

class QObject;

namespace common {
class Procedure;
}

namespace patronstore {

// Finds members by the identifier, names, dates or address put on a member record; "Jo*" finds
// names that begin with Jo and "*oh*" names that contain oh. Several matches can be narrowed to
// one in the selection dialog.
class clsSerach
{
public:
    explicit clsSerach(HostPtr host);

    // The results of the last search (null before the first), keyed by member ID.
    MemberCollection SearchResultsCollection() const { return m_results; }
    int16_t LastErrorNo() const { return 0; }

    // True when the search ran to its end. An exact search that finds nothing gives False; a
    // wildcard search that finds nothing gives True (False only for an empty Members table).
    bool Search(const clsMemberItem &objMember);
    // With two or more results lets the user pick one, which then is the only result. True at
    // once for none or one; False when the user closed the dialog.
    bool ShowSearchSelect(QObject *FormOwner = nullptr);

private:
    struct Condition
    {
        const char *column;
        QString text;
    };
    QList<Condition> mConstractSQL(const clsMemberItem &criteria) const;
    QList<Condition> mConstractWCSQL(const clsMemberItem &criteria) const;
    bool mbDirectSearch(const QList<Condition> &conditions);
    bool mbWildCardSearch(const QList<Condition> &conditions);
    bool mbAddRows(db::Recordset &rs, const common::Procedure &proc);
    static QString msWildCard(const QString &text);

    HostPtr m_host;
    MemberCollection m_results;
};

} // namespace patronstore
