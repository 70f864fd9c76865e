#include "ovpro/core/ConsoleInstall.h"

#include "ovdblib/InstallRecord.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"

namespace ovpro {

bool InstallDefaults()
{
    const bool firstStart = ovdblib::isHallsFirstStart();
    if (!ovdblib::ensureProgramFolders() || !ovdblib::ensureDefaultMainDatabase())
        return false;
    ovdblib::recordSuitePrograms(platform::installFolder());
    if (!firstStart)
        return true;
    try {
        patronstore::CreateDefaultMembersDatabase();
    } catch (const vbrt::VbError &) {
        return false;
    }
    return true;
}

} // namespace ovpro
