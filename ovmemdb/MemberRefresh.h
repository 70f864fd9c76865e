#pragma once

#include "patronstore/PatronStoreHost.h"

namespace patronstore {
class clsMemberItem;
}

namespace ovmemdb {

// Reads the member's account and minutes used again from the members database. The console
// books sessions on the same file while this program runs, so a balance or a minutes count read
// with the lists may be out of date by the time a window shows or writes it. False when either
// could not be read (the error is reported by the service).
bool RefreshBalanceAndMinutes(const patronstore::HostPtr &host, patronstore::clsMemberItem &member);

} // namespace ovmemdb
