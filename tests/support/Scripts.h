#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace testsupport {

// A small executable shell script at path; "" when it could not be written.
inline QString writeScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body + "\n");
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return path;
}

} // namespace testsupport
