#include "ovpro/core/ConsoleInstall.h"

#include "ovdblib/InstallRecord.h"
#include "ovdblib/MainDatabase.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>

namespace ovpro {

bool InstallDefaults()
{
    if (!ovdblib::ensureProgramFolders())
        return false;
    try {
        const QString mainPath
            = platform::joinPath(platform::dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
        if (!QFileInfo::exists(mainPath))
            ovdblib::CreateMainDatabase(mainPath);
        patronstore::CreateDefaultMembersDatabase();
    } catch (const vbrt::VbError &) {
        return false;
    }
    return true;
}

} // namespace ovpro
