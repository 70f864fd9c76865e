#include "ovpro/core/ConsoleInstall.h"

#include "ovdblib/InstallRecord.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"

namespace ovpro {

bool InstallDefaults()
{
    if (!ovdblib::ensureProgramFolders() || !ovdblib::ensureDefaultMainDatabase())
        return false;
    ovdblib::recordSuitePrograms(platform::installFolder());
    try {
        patronstore::CreateDefaultMembersDatabase();
    } catch (const vbrt::VbError &) {
        return false;
    }
    return true;
}

} // namespace ovpro
