#pragma once

#include "ovdblib/MainDatabase.h"
#include "ovpro/core/clsOV_Main.h"
#include "platform/AppPaths.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/files/FileAttributes.h"
#include "tests/support/FileLines.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantList>

#include <memory>

// A hall for the console's model: a temporary program folder with a fresh main database beside
// the library, fakes for every service, and a root object made on first use.
namespace consoletest {

class Console
{
public:
    Console()
        : dbPath(platform::joinPath(env.dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName)))
    {
        ovdblib::CreateNewMainDatabase(dbPath);
        logFolder = env.programFolder();
        copyFolder = env.path(QStringLiteral("copy"));
        QDir().mkpath(copyFolder);
    }

    ovpro::clsOV_Main &root()
    {
        if (!m_root)
            m_root = std::make_unique<ovpro::clsOV_Main>(components, setup);
        return *m_root;
    }
    void dropRoot() { m_root.reset(); }

    // Replaces the text of one settings string before the options object loads.
    void setString(int id, const QString &text) const
    {
        exec(QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=?"), { text, id });
    }

    void exec(const QString &sql, const QVariantList &values = {}) const
    {
        db::Connection connection;
        connection.Open(dbPath);
        connection.Execute(sql, values);
    }

    QList<QStringList> rows(const QString &sql) const
    {
        db::Connection connection;
        connection.Open(dbPath);
        db::Recordset rs = connection.query(sql, {});
        QList<QStringList> result;
        while (!rs.Eof()) {
            QStringList row;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                row << rs.Fields(i).Value().toString();
            result << row;
            rs.MoveNext();
        }
        return result;
    }

    // The start-up's part of the daily log: folders, the writer's form and the day's name.
    void startLog(bool resetAtMidnight, bool copyOn)
    {
        auto strings = root().OV_Options()->Strings();
        strings->setLogFileDefault(logFolder);
        strings->setLogFileCopy(copyFolder);
        strings->setCreateLogFileCopy(copyOn ? 1 : 0);
        root().OV_RegSettings()->OVRegItem()->setResetLogAtMidnight(resetAtMidnight);
        root().StartLogFile();
    }

    QString mainFile(const QString &name) const { return platform::joinPath(logFolder, name); }
    QString copyFile(const QString &name) const { return platform::joinPath(copyFolder, name); }

    testsupport::TestEnvironment env;
    QString dbPath;
    QString logFolder;
    QString copyFolder;
    ovpro::ComponentRegistry components;
    ovpro::clsOV_Main::Setup setup;

private:
    std::unique_ptr<ovpro::clsOV_Main> m_root;
};

using testsupport::fileLines;

inline QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace consoletest
