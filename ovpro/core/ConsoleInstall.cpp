#include "ovpro/core/ConsoleInstall.h"

#include "ovdblib/InstallRecord.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>

namespace ovpro {

bool InstallDefaults()
{
    if (!ovdblib::ensureProgramFolders() || !ovdblib::ensureDefaultMainDatabase())
        return false;
    try {
        const QString membersPath
            = platform::joinPath(platform::dllFolder(), QLatin1String(patronstore::MembersDatabaseFileName));
        if (!QFileInfo::exists(membersPath))
            patronstore::CreateMembersDatabase(membersPath);
    } catch (const vbrt::VbError &) {
        return false;
    }
    return true;
}

} // namespace ovpro
