#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

namespace testsupport {

// The lines of a file as the suite writes them (CR LF ends each); a missing file gives none.
inline QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    return text.isEmpty() ? QStringList() : text.split(QStringLiteral("\r\n"));
}

} // namespace testsupport
