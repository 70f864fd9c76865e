/*
 * Tests the default sound service by swapping fake process and shell runners into the platform
 * services, calling `platform::sound()`, and checking what reached the fakes. Each test saves the
 * services that `install` returns and restores them before its checks, so a failed check still
 * leaves the real services in place.
 */
#include "platform/Services.h"
#include "tests/support/Fakes.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The system sound service the programs get by default.
class tst_sound : public QObject
{
    Q_OBJECT

private slots:
    void missingFilePlaysNothing();
    void existingFileGoesToAPlayer();
    void beepIsTheShells();
};

void tst_sound::missingFilePlaysNothing()
{
    testsupport::FakeProcessRunner processes;
    const platform::Services previous = platform::install(platform::Services { .processes = &processes });
    QTemporaryDir dir;
    // The file is never created in the empty temporary directory, so no player may be launched for
    // it.
    platform::sound().playAsync(dir.filePath(QStringLiteral("B4alarm.wav")), true);
    platform::restore(previous);
    QVERIFY(processes.calls.isEmpty());
}

void tst_sound::existingFileGoesToAPlayer()
{
    testsupport::FakeProcessRunner processes;
    const platform::Services previous = platform::install(platform::Services { .processes = &processes });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("B4alarm.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("RIFF");
    file.close();
    platform::sound().playAsync(path, true);
    platform::restore(previous);
    // Whether a launch is expected depends on the host: one call if `paplay` or `aplay` is on the
    // path, none otherwise.
    const bool player = !QStandardPaths::findExecutable(QStringLiteral("paplay")).isEmpty()
        || !QStandardPaths::findExecutable(QStringLiteral("aplay")).isEmpty();
    QCOMPARE(processes.calls.size(), player ? 1 : 0);
    if (player) {
        QCOMPARE(processes.calls.at(0).arguments, QStringList { path });
        // The player is started without waiting, which is what makes the play asynchronous.
        QVERIFY(!processes.calls.at(0).waited);
    }
    QVERIFY(platform::sound().waveOutDeviceCount() >= 0);
}

void tst_sound::beepIsTheShells()
{
    testsupport::FakeShell shell;
    const platform::Services previous = platform::install(platform::Services { .shell = &shell });
    // Each `beep` goes to the installed shell, so two beeps count 2.
    platform::sound().beep();
    platform::sound().beep();
    platform::restore(previous);
    QCOMPARE(shell.beeps, 2);
}

ORVANE_TEST_GUILESS_MAIN(tst_sound)
#include "tst_sound.moc"
