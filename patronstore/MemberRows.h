#pragma once

#include "patronstore/PatronStoreHost.h"

namespace common {
class Procedure;
}
namespace db {
class Recordset;
}

namespace patronstore {

class clsMemberFactory;

// Reads every row of rs, from where it stands, into members: each member filled from its row,
// its due flag decided by dueCheck's CheckDue and its account fetched. A row that cannot be read
// whole (a date that is no date, minutes no count holds, an account that cannot be read) is
// kept as far as it could be read (a due date that cannot be read leaves the membership not
// due); only a row without an identifier is left out. What the damaged rows reported is
// collected and reported once, at the end, from proc's place: a list of fifty members with
// one damaged row is one box and forty-nine members still listed.
void ReadMemberRows(const HostPtr &host, db::Recordset &rs, clsMemberFactory &dueCheck, const MemberCollection &members,
    const common::Procedure &proc);

} // namespace patronstore
