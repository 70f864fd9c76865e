#include "platform/ProgramCommand.h"
#include "tests/support/Scripts.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().trimmed();
}

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT

private slots:
    // A waited-for program that reads its standard input must find it empty, not wait for a
    // console that never types: it gets the null device. The script reports how its reader
    // ended: 0 at the end of the input, 124 when the time limit had to stop it.
    void programReadingStandardInputEnds()
    {
        testsupport::TestEnvironment env;
        env.useRealProcesses();
        env.pump.processRealEvents = true;
        const QString status = env.path(QStringLiteral("status"));
        const QString script = testsupport::writeScript(env.path(QStringLiteral("reads input.sh")),
            "timeout 5 cat > /dev/null\necho $? > '" + status.toUtf8() + "'");
        QVERIFY(!script.isEmpty());

        QVERIFY(platform::runConfiguredAndWait(script));
        QCOMPARE(contentOf(status), QByteArray("0"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_processrunner.moc"
