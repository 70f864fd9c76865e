#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

class TestAppPaths : public QObject
{
    Q_OBJECT

private slots:
    void joinAcceptsEitherSeparator_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::newRow("plain") << "/a/b"
                               << "c.txt"
                               << "/a/b/c.txt";
        QTest::newRow("trailing separator") << "/a/b/"
                                            << "c.txt"
                                            << "/a/b/c.txt";
        QTest::newRow("backslashes") << "C:\\Logs"
                                     << "Dll\\sft.tmp"
                                     << "C:/Logs/Dll/sft.tmp";
        QTest::newRow("leading separator on name") << "/a"
                                                   << "\\b"
                                                   << "/a/b";
        QTest::newRow("empty folder") << ""
                                      << "x"
                                      << "x";
    }

    void joinAcceptsEitherSeparator()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QCOMPARE(platform::joinPath(folder, name), joined);
    }

    // A new program folder is recorded where the stand-alone live update looks for it; an
    // existing one is left as the installer recorded it.
    void newProgramFolderIsRecordedOnce()
    {
        testsupport::TestEnvironment env;
        platform::setProgramFolder(env.path(QStringLiteral("fresh/Orvane")));
        QVERIFY(platform::ensureProgramFolders());
        QVERIFY(QFileInfo(platform::dllFolder()).isDir());
        QCOMPARE(platform::GetSetting(QStringLiteral("Quenlaris\\Install"), QStringLiteral("OV"), QStringLiteral("P")),
            platform::programFolder());

        platform::SaveSetting(QStringLiteral("Quenlaris"), QStringLiteral("Install\\OV"), QStringLiteral("P"),
            QStringLiteral("/opt/elsewhere"));
        QVERIFY(platform::ensureProgramFolders());
        QCOMPARE(platform::GetSetting(QStringLiteral("Quenlaris"), QStringLiteral("Install\\OV"), QStringLiteral("P")),
            QStringLiteral("/opt/elsewhere"));
    }
};

QTEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
