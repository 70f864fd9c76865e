// A hall whose files the system will not let the console write, met by the console as the program
// starts it (the scripted console child): a start on a folder or a database that takes no write,
// a copy of the daily log that takes none, and a damaged record of the recovery file that
// "arf.bad" cannot keep. Each is told once, in words with the path and the system's reason, and
// nothing of the hall is lost.

#include "tests/ovpro/window/RecoveryHall.h"

#include "ovdblib/MainDatabase.h"
#include "platform/AppPaths.h"
#include "platform/files/RecordReader.h"
#include "platform/settings/SettingsStore.h"
#include "tests/ovpro/window/LedgerChild.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTest>

namespace {

using ledgerchild::boxesShown;
using ledgerchild::LedgerRun;
using ledgerchild::runScript;

const QDateTime kMorning(QDate(2026, 12, 15), QTime(9, 0));

// A hall of four stations with goods, auto-recovery on (the recovery file follows each change),
// no guards, no printing.
void prepareHall()
{
    recoveryhall::prepareDatabase(4);
    recoveryhall::stockGoods();
    const QString app = QStringLiteral("Quenlaris\\Orvane\\P");
    const auto set = [&](const char *section, const char *key, const QString &value) {
        platform::SaveSetting(app, QLatin1String(section), QLatin1String(key), value);
    };
    set("Settings", "UseWardenGeneral", QStringLiteral("False"));
    set("Settings", "UseHooks", QStringLiteral("False"));
    set("Settings", "UsePrint", QStringLiteral("False"));
    set("AdvancedOptions", "WriteLogOnStart", QStringLiteral("False"));
    set("Settings", "Autorecovery", QStringLiteral("5"));
}

// Every file of the hall's folder (its instance lock's folder aside) and its bytes.
QMap<QString, QByteArray> hallFiles(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name.startsWith(QLatin1String("run/")))
            continue;
        QFile file(path);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

QStringList recoveryRecords(const QString &folder)
{
    const QString path = platform::joinPath(folder, QStringLiteral("arf.dat"));
    return QFileInfo::exists(path) ? platform::RecordReader::readAll(path, platform::RecordReader::Mode::Line)
                                   : QStringList();
}

bool holdsRecord(const QStringList &records, const QString &record)
{
    return std::any_of(records.cbegin(), records.cend(), [&](const QString &text) { return text.contains(record); });
}

QString told(const LedgerRun &run)
{
    return run.failure + QLatin1Char('\n') + run.stderrText;
}

} // namespace

class TestUnwritableHall : public QObject
{
    Q_OBJECT

private slots:
    // A start on a hall where the system takes no write into the hall's folder, its Dll folder or
    // the main database (mounted read-only) says so in one box, naming the place and the system's
    // reason, and the console ends with status 1 before it has written anything: no raw box, and
    // the next start on the hall made writable again finds the session in use as it was and books
    // it. With a log of the day there or the day after it.
    void aStartOnAHallThatTakesNoWriteSaysWhyAndEnds_data()
    {
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<int>("daysLater");
        QTest::newRow("the hall's folder, today's log there") << "." << 0;
        QTest::newRow("the hall's folder, the next day") << "." << 1;
        QTest::newRow("the Dll folder, today's log there") << "Dll" << 0;
        QTest::newRow("the Dll folder, the next day") << "Dll" << 1;
        QTest::newRow("the main database, today's log there")
            << QStringLiteral("Dll/") + QLatin1String(ovdblib::MainDatabaseFileName) << 0;
    }
    void aStartOnAHallThatTakesNoWriteSaysWhyAndEnds()
    {
        QFETCH(QString, readOnly);
        QFETCH(int, daysLater);
        testsupport::TestEnvironment env;
        prepareHall();
        const QString folder = env.programFolder();
        const LedgerRun before = runScript(env, kMorning, QStringLiteral("pay 1 30; start 2; kill"));
        QVERIFY2(before.failure.isEmpty() && before.stop == QLatin1String("ready"), qPrintable(told(before)));
        const QMap<QString, QByteArray> held = hallFiles(folder);

        const QDateTime later = before.clock.addDays(daysLater).addSecs(60);
        const LedgerRun refused = runScript(env, later, QStringLiteral("read only %1; free 1; kill").arg(readOnly));
        if (refused.failure.startsWith(QLatin1String("read only:")))
            QSKIP(qPrintable(QStringLiteral("no read-only mount here: ") + refused.failure));
        QVERIFY2(refused.failure.isEmpty(), qPrintable(told(refused)));
        QCOMPARE(refused.stop, QStringLiteral("ended"));
        QCOMPARE(refused.status, 1);
        const QStringList boxes = boxesShown(refused);
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QStringLiteral("\n--\n"))));
        const QString place = QDir::toNativeSeparators(QFileInfo(QDir(folder).filePath(readOnly)).canonicalFilePath());
        QVERIFY2(boxes.constFirst().startsWith(
                     place + QStringLiteral(" cannot be written: it is on a read-only file system."))
                && boxes.constFirst().endsWith(QStringLiteral("Orvane Pro ends.")),
            qPrintable(boxes.constFirst()));
        QCOMPARE(hallFiles(folder), held);

        const LedgerRun next = runScript(env, later.addSecs(60), QStringLiteral("busy 2; save 2; kill"));
        QVERIFY2(
            next.failure.isEmpty() && next.stop == QLatin1String("ready") && next.saved == 1, qPrintable(told(next)));
        QVERIFY2(boxesShown(next).isEmpty(), qPrintable(boxesShown(next).join(QStringLiteral("\n--\n"))));
    }

    // The daily log's copy in a folder mounted read-only: the console runs and books the sale in the
    // day's log, and the copy that cannot take it is told once, in words naming the file and the
    // system's reason (a read-only file system), with what it costs.
    void aCopyThatTakesNoWriteIsToldByItsReason()
    {
        testsupport::TestEnvironment env;
        prepareHall();
        const QString folder = env.programFolder();
        const LedgerRun before = runScript(env, kMorning, QStringLiteral("copy on; pay 1 30; kill"));
        QVERIFY2(before.failure.isEmpty() && before.stop == QLatin1String("ready"), qPrintable(told(before)));

        const LedgerRun run
            = runScript(env, before.clock.addSecs(60), QStringLiteral("read only copy; pay 2 10; kill"));
        if (run.failure.startsWith(QLatin1String("read only:")))
            QSKIP(qPrintable(QStringLiteral("no read-only mount here: ") + run.failure));
        QVERIFY2(run.failure.isEmpty() && run.stop == QLatin1String("ready") && run.saved == 1, qPrintable(told(run)));
        const QString day = kMorning.date().toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(".txt");
        const QString copy
            = QDir::toNativeSeparators(platform::joinPath(platform::joinPath(folder, QStringLiteral("copy")), day));
        const QStringList boxes = boxesShown(run);
        QVERIFY2(boxes.size() == 1
                && boxes.constFirst().contains(
                    copy + QStringLiteral(" cannot be written: it is on a read-only file system."))
                && boxes.constFirst().contains(QLatin1String("The daily log goes on without its copy.")),
            qPrintable(boxes.join(QStringLiteral("\n--\n"))));
        const QStringList lines
            = platform::RecordReader::readAll(platform::joinPath(folder, day), platform::RecordReader::Mode::Line);
        QCOMPARE(std::count_if(lines.cbegin(), lines.cend(),
                     [](const QString &line) { return line.startsWith(QLatin1String("PC 2,")); }),
            1);
    }

    // A damaged record of the recovery file at a start where "arf.bad" cannot be written (a folder
    // stands in its place, or the hall marked it read-only): the box tells the record and says in
    // words that it is not kept, and why; the record stays in the recovery file through the saves
    // that follow, and the first start that can write "arf.bad" keeps it there and tells it so.
    void aDamagedRecordArfBadCannotKeepStaysInTheRecoveryFile_data()
    {
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder in the place of arf.bad") << "folder"
                                                          << "a folder stands in its place";
        QTest::newRow("arf.bad marked read-only") << "read-only"
                                                  << "it is marked read-only";
    }
    void aDamagedRecordArfBadCannotKeepStaysInTheRecoveryFile()
    {
        QFETCH(QString, obstacle);
        QFETCH(QString, reason);
        testsupport::TestEnvironment env;
        prepareHall();
        const QString folder = env.programFolder();
        const QString bad = platform::joinPath(folder, QStringLiteral("arf.bad"));
        const QString damaged = QStringLiteral("$3@0@0.9@Crisps");
        const LedgerRun killed = runScript(env, kMorning, QStringLiteral("start 3; kill"));
        QVERIFY2(killed.failure.isEmpty(), qPrintable(told(killed)));
        {
            QFile recovery(platform::joinPath(folder, QStringLiteral("arf.dat")));
            QVERIFY(recovery.open(QIODevice::Append));
            QVERIFY(recovery.write("\"" + damaged.toUtf8() + "\"\r\n") > 0);
        }
        if (obstacle == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(bad));
        } else {
            QFile earlier(bad);
            QVERIFY(earlier.open(QIODevice::WriteOnly) && earlier.write("an earlier file\r\n") > 0);
            earlier.close();
            QVERIFY(earlier.setPermissions(QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }

        // Station 1 started: the recovery file is written again.
        const LedgerRun refused = runScript(env, killed.clock.addSecs(60), QStringLiteral("busy 3; start 1; kill"));
        QVERIFY2(refused.failure.isEmpty() && refused.stop == QLatin1String("ready"), qPrintable(told(refused)));
        QStringList boxes = boxesShown(refused);
        QVERIFY2(boxes.size() == 1, qPrintable(boxes.join(QStringLiteral("\n--\n"))));
        const QString box = boxes.constFirst();
        QVERIFY2(box.startsWith(QLatin1String("1 record(s) of the auto-recovery file could not be restored:"))
                && box.contains(damaged)
                && box.contains(QStringLiteral("They are not kept: ") + QDir::toNativeSeparators(bad)
                    + QStringLiteral(" cannot be written: ") + reason + QLatin1Char('.'))
                && !box.contains(QLatin1String("kept as arf.bad")),
            qPrintable(box));
        QVERIFY2(holdsRecord(recoveryRecords(folder), damaged), qPrintable(recoveryRecords(folder).join('\n')));
        if (obstacle == QLatin1String("folder")) {
            QVERIFY(QFileInfo(bad).isDir());
            QVERIFY(QDir(bad).removeRecursively());
        } else {
            QFile earlier(bad);
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(earlier.readAll(), QByteArray("an earlier file\r\n"));
            QVERIFY(earlier.setPermissions(earlier.permissions() | QFileDevice::WriteOwner));
        }

        // The hall mended: the next start keeps it in "arf.bad", and the saves after it let it go.
        const LedgerRun kept
            = runScript(env, refused.clock.addSecs(60), QStringLiteral("busy 3; busy 1; start 2; kill"));
        QVERIFY2(kept.failure.isEmpty() && kept.stop == QLatin1String("ready"), qPrintable(told(kept)));
        boxes = boxesShown(kept);
        QVERIFY2(boxes.size() == 1 && boxes.constFirst().contains(damaged)
                && boxes.constFirst().endsWith(QLatin1String("The file is kept as arf.bad.")),
            qPrintable(boxes.join(QStringLiteral("\n--\n"))));
        QVERIFY2(holdsRecord(platform::RecordReader::readAll(bad, platform::RecordReader::Mode::Line), damaged),
            qPrintable(bad));
        QVERIFY2(!holdsRecord(recoveryRecords(folder), damaged), qPrintable(recoveryRecords(folder).join('\n')));
    }
};

ORVANE_TEST_MAIN(TestUnwritableHall)
#include "tst_ovpro_unwritable.moc"
