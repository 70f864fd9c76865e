/*
 * Checks that platform::joinPath accepts either slash or backslash, in the folder and in the name,
 * and always answers with forward slashes. Data rows cover a plain join, a folder ending in a
 * separator, a name starting with one, and an empty folder, which yields the name alone.
 */
#include "platform/AppPaths.h"
#include "tests/support/TestMain.h"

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
        // Each backslash becomes a slash, inside the name as well as between folder and name.
        QTest::newRow("backslashes") << "C:\\Logs"
                                     << "Dll\\sft.tmp"
                                     << "C:/Logs/Dll/sft.tmp";
        // The name's leading separator is not doubled with the one joinPath inserts.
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
};

ORVANE_TEST_GUILESS_MAIN(TestAppPaths)
#include "tst_apppaths.moc"
