#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace testsupport {

// The program path for one test: a temporary folder that holds only the programs named (small
// executable scripts that do nothing), in place of the path the tests run with, which comes back
// when this goes. What a test finds "installed" is then up to the test, not to the machine.
class ProgramPath
{
public:
    explicit ProgramPath(const QStringList &programs = {})
        : m_saved(qgetenv("PATH"))
    {
        for (const QString &program : programs)
            add(program);
        qputenv("PATH", QFile::encodeName(m_dir.path()));
    }
    ~ProgramPath() { qputenv("PATH", m_saved); }
    ProgramPath(const ProgramPath &) = delete;
    ProgramPath &operator=(const ProgramPath &) = delete;

    // Where the program of this name lies in the folder.
    QString path(const QString &program) const { return m_dir.filePath(program); }

    // A file of that name that is not executable, so no program.
    void addPlainFile(const QString &name) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly))
            file.write("not a program\n");
    }

private:
    void add(const QString &program) const
    {
        QFile file(path(program));
        if (file.open(QIODevice::WriteOnly)) {
            file.write("#!/bin/sh\nexit 0\n");
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
        }
    }

    QTemporaryDir m_dir;
    QByteArray m_saved;
};

} // namespace testsupport
