/*
 * Adds the owner's execute permission to a path that is a file, keeping its other permission bits.
 */
#include "platform/files/Executable.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

bool setExecutable(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
}

} // namespace platform
