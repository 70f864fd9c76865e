/*
 * Checks that ensureProgramFolders creates the library folder under a newly set program folder and
 * writes that folder into the install settings. A second call must leave a path already stored
 * there as it is. An empty result from ensureProgramFolders is taken as success in both calls.
 */
#include "ovdblib/InstallRecord.h"
#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QFileInfo>
#include <QTest>

class TestInstallRecord : public QObject
{
    Q_OBJECT

private slots:
    // A new program folder is recorded where the stand-alone live update looks for it; an
    // existing one is left as the installer recorded it.
    void newProgramFolderIsRecordedOnce()
    {
        testsupport::TestEnvironment env;
        // The program folder is set to a path that does not exist yet, so the library folder
        // checked below must have been created by ensureProgramFolders.
        platform::setProgramFolder(env.path(QStringLiteral("fresh/Orvane")));
        QVERIFY(ovdblib::ensureProgramFolders().isEmpty());
        QVERIFY(QFileInfo(platform::dllFolder()).isDir());
        QCOMPARE(platform::GetSetting(QStringLiteral("Quenlaris\\Install"), QStringLiteral("OV"), QStringLiteral("P")),
            platform::programFolder());

        // A different path is stored under the install key, so the second call below must find a
        // value and keep it.
        platform::SaveSetting(QStringLiteral("Quenlaris"), QStringLiteral("Install\\OV"), QStringLiteral("P"),
            QStringLiteral("/opt/elsewhere"));
        QVERIFY(ovdblib::ensureProgramFolders().isEmpty());
        QCOMPARE(platform::GetSetting(QStringLiteral("Quenlaris"), QStringLiteral("Install\\OV"), QStringLiteral("P")),
            QStringLiteral("/opt/elsewhere"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestInstallRecord)
#include "tst_installrecord.moc"
