/*
 * Installs the halls' folders and databases first, and records the suite's programs only if that
 * succeeds; otherwise returns false at once.
 */
#include "ovpro/core/ConsoleInstall.h"

#include "common/modErrorHandling.h"
#include "ovdblib/InstallRecord.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"

namespace ovpro {

bool InstallDefaults()
{
    if (!patronstore::InstallHallsDatabases(common::errorTitle(common::Deliverable::OVPro)))
        return false;
    ovdblib::recordSuitePrograms(platform::installFolder());
    return true;
}

} // namespace ovpro
