#include "ovmemdb/MemberRefresh.h"

#include "patronstore/clsMemberItem.h"
#include "patronstore/clsSerach.h"

namespace ovmemdb {

bool RefreshBalanceAndMinutes(const patronstore::HostPtr &host, patronstore::clsMemberItem &member)
{
    if (!member.FetchAccount())
        return false;
    // A search of its own: the program's shared search keeps the results a window listed.
    patronstore::clsMemberItem criteria(host);
    criteria.setID(member.ID());
    patronstore::clsSerach search(host);
    if (!search.Search(criteria))
        return false;
    const patronstore::MemberCollection found = search.SearchResultsCollection();
    if (!found || found->count() != 1)
        return false;
    member.setMinutesUsed(found->item(1)->MinutesUsed());
    return true;
}

} // namespace ovmemdb
