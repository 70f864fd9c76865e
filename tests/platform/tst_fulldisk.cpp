// The file writers of the platform on a disk that fills up under them: a file written whole is
// either its old or its new self, never a cut one, and an appended line is on disk whole or
// not at all.
#include "platform/files/FileStatements.h"
#include "platform/files/VbFile.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/settings/SettingsStore.h"
#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/FullDisk.h"
#include "tests/support/Raised.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using testsupport::errorOf;

namespace {

// The numbers a refused write raises: disk full, or the device's own error (a file grown past
// the limit reads as that).
bool isWriteFailure(int number)
{
    return number == 61 || number == 57;
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// A line of a few hundred bytes: well inside what a file keeps in its buffer before writing,
// so the write itself succeeds and only the flush at close or commit meets the full disk.
QString longLine(char c)
{
    return QString(300, QLatin1Char(c));
}

// Writes new content over the file at the path, the way one writer of the suite does.
using Save = std::function<void(const QString &path)>;

} // namespace

Q_DECLARE_METATYPE(Save)

class TestFullDisk : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return QDir(dir.path()).filePath(name); }

private slots:
    void init() { writeBytes(path(QStringLiteral("source.dat")), longLine('n').toUtf8()); }

    void aFailedSaveKeepsTheOldFile_data()
    {
        QTest::addColumn<Save>("save");
        QTest::newRow("a whole file") << Save(
            [](const QString &p) { platform::writeWholeFile(p, longLine('n').toUtf8()); });
        QTest::newRow("a copy over it") << Save(
            [this](const QString &p) { platform::FileCopy(path(QStringLiteral("source.dat")), p); });
        QTest::newRow("a rewrite line by line") << Save([](const QString &p) {
            platform::VbFile file;
            file.openForRewrite(p);
            for (int i = 0; i < 3; ++i)
                file.printLine(longLine('n'));
            file.close();
        });
        QTest::newRow("a grid as comma text") << Save([](const QString &p) {
            platform::FlexGridModel grid;
            grid.setTextMatrix(1, 1, longLine('n'));
            grid.SaveGrid(p, platform::flexFileCommaText);
        });
        QTest::newRow("the settings file") << Save([](const QString &p) {
            platform::setSettingsFile(p);
            platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QStringLiteral("Settings"),
                QStringLiteral("DBFilePath"), longLine('n'));
        });
        QTest::newRow("a whole grid") << Save([](const QString &p) {
            platform::FlexGridModel grid;
            grid.setTextMatrix(1, 1, longLine('n'));
            grid.SaveGrid(p, platform::flexFileAll);
        });
    }
    void aFailedSaveKeepsTheOldFile()
    {
        QFETCH(Save, save);
        // The settings row points the settings file here; it goes with this context.
        testsupport::TestEnvironment env;
        const QString target = path(QStringLiteral("kept.dat"));
        // Read as a settings file, too.
        const QByteArray old("[Old]\nkept=old content that must survive\n");
        writeBytes(target, old);

        int number = 0;
        {
            // Room for a lock file beside it, not for the new content.
            testsupport::FullDisk full(100);
            QVERIFY(full.isActive());
            number = errorOf([&] { save(target); });
        }

        QVERIFY2(isWriteFailure(number), qPrintable(QString::number(number)));
        QCOMPARE(readBytes(target), old);
        // Nothing of the failed save is left beside it.
        QCOMPARE(QDir(dir.path()).entryList({ QStringLiteral("kept.dat*") }, QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("kept.dat") });

        // With room again the same save goes through.
        QCOMPARE(errorOf([&] { save(target); }), 0);
        QVERIFY(readBytes(target).contains(longLine('n').toUtf8()));
    }

    // A line the disk takes only part of is taken back, so the next line, written once there is
    // room again, starts a line of its own instead of running on from a broken one.
    void aLineIsOnDiskWholeOrNotAtAll_data()
    {
        QTest::addColumn<bool>("append");
        QTest::newRow("appended to a log") << true;
        QTest::newRow("written to a new file") << false;
    }
    void aLineIsOnDiskWholeOrNotAtAll()
    {
        QFETCH(bool, append);
        const QString log = path(QStringLiteral("day.txt"));
        const QByteArray first("\"first\"\r\n");
        writeBytes(log, append ? first : QByteArray());

        platform::VbFile file;
        if (append)
            file.openForAppend(log);
        else
            file.openForOutput(log);
        int number = 0;
        {
            testsupport::FullDisk full(QFileInfo(log).size() + 10);
            QVERIFY(full.isActive());
            number = errorOf([&] { file.printLine(longLine('x')); });
        }
        QVERIFY2(isWriteFailure(number), qPrintable(QString::number(number)));
        QCOMPARE(readBytes(log), append ? first : QByteArray());

        file.printLine(QStringLiteral("\"next\""));
        file.close();
        QCOMPARE(readBytes(log), (append ? first : QByteArray()) + "\"next\"\r\n");
    }
};

ORVANE_TEST_GUILESS_MAIN(TestFullDisk)
#include "tst_fulldisk.moc"
