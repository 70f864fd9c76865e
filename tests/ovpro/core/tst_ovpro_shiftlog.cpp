#include "ovpro/core/BookFaults.h"
#include "ovpro/core/clsShiftLog.h"

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

using consoletest::fileLines;
using consoletest::quoted;

class TestShiftLog : public QObject
{
    Q_OBJECT

private slots:
    void startHoldsOnlyItsDate()
    {
        testsupport::TestEnvironment env;
        env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(18, 0, 5)));
        ovpro::clsShiftLog shift;
        QCOMPARE(shift.FullFilePath(), platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp")));
        QCOMPARE(fileLines(shift.FullFilePath()), QStringList { QStringLiteral("#2006-02-20 18:00:05#") });
        QVERIFY(shift.IsBlank());
    }

    void stationLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("blank");
        QTest::newRow("session line") << "PC 3, 20:15,21:10,0:55|,,|Standard:£2.75, £2.75," << false;
        QTest::newRow("staff sign-on") << ">> 20/02/2006 21:10:05 Sign On: Ann >>" << true;
        QTest::newRow("staff name holding pc") << ">> 20/02/2006 21:10:05 Sign On: Upcott >>" << false;
        QTest::newRow("end total") << "End Total 12.5" << true;
    }

    void stationLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, blank);
        testsupport::TestEnvironment env;
        ovpro::clsShiftLog shift;
        shift.AddToLog(line);
        QCOMPARE(shift.IsBlank(), blank);
        QCOMPARE(fileLines(shift.FullFilePath()).mid(1), QStringList { quoted(line) });
    }

    void newShiftEmptiesTheFile()
    {
        testsupport::TestEnvironment env;
        ovpro::clsShiftLog shift;
        shift.AddToLog(QStringLiteral("PC 1, 10:00,11:00,1:00|,,|Standard:£1, £1,"));
        QVERIFY(!shift.IsBlank());
        env.clock.advanceMinutes(60);
        shift.Initialise();
        QVERIFY(shift.IsBlank());
        QCOMPARE(fileLines(shift.FullFilePath()), QStringList { QStringLiteral("#2026-12-14 11:00:00#") });
    }

    // The shift log a run left goes on when that run was broken off (a Refresh, a crash): its
    // lines stay, the next line follows them on a line of its own (also after a line a power cut
    // broke off), and a session among them counts for IsBlank. A log that an orderly exit closed
    // with its "End Total" line (in any case, as the daily log's readers take it), or none at
    // all, begins a new shift.
    void aShiftBrokenOffGoesOn_data()
    {
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<bool>("lineEnded");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("blank");
        const QString started = QStringLiteral("#2026-12-14 08:00:00#");
        const QString session = quoted(QStringLiteral("PC 2, 09:00,09:20,0:20|,,|Example1:£2, £2,"));
        const QString signOn = quoted(QStringLiteral(">> 14/12/2026 08:01:00 Sign On: Ann >>"));
        QTest::newRow("a Refresh or a crash after a session")
            << QStringList { started, signOn, session } << true << true << false;
        QTest::newRow("a Refresh or a crash after a sign-on alone")
            << QStringList { started, signOn } << true << true << true;
        QTest::newRow("a power cut in the middle of a session line")
            << QStringList { started, signOn, QStringLiteral("\"PC 3, 10:00,10:30,00:30|,,|Example1:£5, £") } << false
            << true << false;
        QTest::newRow("an end-of-shift report made, nothing since") << QStringList { started } << true << true << true;
        QTest::newRow("an orderly exit: a new shift")
            << QStringList { started, session, quoted(QStringLiteral("End Total 2")) } << true << false << true;
        QTest::newRow("an orderly exit, its End Total in capitals: a new shift")
            << QStringList { started, session, quoted(QStringLiteral("END TOTAL 2")) } << true << false << true;
        QTest::newRow("no shift log yet: a new shift") << QStringList() << true << false << true;
    }
    void aShiftBrokenOffGoesOn()
    {
        QFETCH(QStringList, left);
        QFETCH(bool, lineEnded);
        QFETCH(bool, goesOn);
        QFETCH(bool, blank);
        testsupport::TestEnvironment env;
        const QString path = platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"));
        if (!left.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(left.join(QStringLiteral("\r\n")).toUtf8() + (lineEnded ? "\r\n" : ""));
        }
        env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(11, 0, 0)));

        ovpro::clsShiftLog shift;

        QCOMPARE(shift.IsBlank(), blank);
        const QStringList begun { QStringLiteral("#2026-12-14 11:00:00#") };
        QCOMPARE(fileLines(path), goesOn ? left : begun);
        const QString next = QStringLiteral("PC 3, 10:50,11:00,0:10|,,|Example1:£1, £1,");
        shift.AddToLog(next);
        QCOMPARE(fileLines(path), (goesOn ? left : begun) + QStringList { quoted(next) });
        QVERIFY(!shift.IsBlank());
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // A damaged shift log that "sft.bad" cannot take (a folder in its place) is told so, with
    // why, and is not begun again over: the shift goes on in it, its sales after what it holds.
    void aDamagedShiftLogThatCannotBeKeptGoesOn()
    {
        testsupport::TestEnvironment env;
        const QString path = platform::joinPath(env.dllFolder(), QStringLiteral("sft.tmp"));
        const QString bad = platform::joinPath(env.dllFolder(), QStringLiteral("sft.bad"));
        const QStringList left { quoted(QStringLiteral("PC 5, 08:10,08:50,00:40|,,|Example1:£4, £4,")) };
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(left.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        }
        QVERIFY(QDir().mkdir(bad));

        ovpro::clsShiftLog::KeepDamaged();

        QCOMPARE(env.messageBox.calls.size(), 1);
        const QString told = env.messageBox.last().text;
        QVERIFY2(told.startsWith(QDir::toNativeSeparators(path)
                     + QStringLiteral(" is damaged: it does not begin with the date and time its shift began.\r\n"
                                      "It is not kept: ")
                     + QDir::toNativeSeparators(bad) + QStringLiteral(" cannot be written: ")),
            qPrintable(told));
        QVERIFY2(
            told.endsWith(QStringLiteral(". The shift goes on in it as it is until a start can keep it as sft.bad.")),
            qPrintable(told));
        QCOMPARE(fileLines(path), left);

        ovpro::clsShiftLog shift;
        QVERIFY(!shift.IsBlank());
        const QString next = QStringLiteral("PC 3, 10:50,11:00,0:10|,,|Example1:£1, £1,");
        QVERIFY(shift.AddToLog(next));
        QCOMPARE(fileLines(path), left + QStringList { quoted(next) });
        QCOMPARE(env.messageBox.calls.size(), 1);
    }

    // A line the full disk took only part of is taken back: the shift still reads blank, and the
    // next line stands on a line of its own.
    void aLineTheDiskCutIsTakenBack()
    {
        testsupport::TestEnvironment env;
        ovpro::clsShiftLog shift;
        const QStringList start = fileLines(shift.FullFilePath());
        {
            testsupport::FullDisk full(QFileInfo(shift.FullFilePath()).size() + 10);
            QVERIFY(full.isActive());
            shift.AddToLog(QStringLiteral("PC 3, 20:15,21:10,0:55|,,|Standard:£2.75, £2.75,"));
        }
        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY2(env.messageBox.last().text.startsWith(QDir::toNativeSeparators(shift.FullFilePath())
                     + QStringLiteral(" cannot be written: the disk is full.")),
            qPrintable(env.messageBox.last().text));
        QCOMPARE(fileLines(shift.FullFilePath()), start);
        QVERIFY(shift.IsBlank());

        shift.AddToLog(QStringLiteral("End Total 12.5"));
        QCOMPARE(fileLines(shift.FullFilePath()), start + QStringList { quoted(QStringLiteral("End Total 12.5")) });
    }

    // The shift log is one of the books: a write it cannot take is told in words naming it, once
    // for each piece of work, and AddToLog says so to the caller that books the line.
    void missingDllFolderIsToldInWords()
    {
        testsupport::TestEnvironment env;
        ovpro::clsShiftLog shift;
        QVERIFY(shift.AddToLog(QStringLiteral("PC 1")));
        QVERIFY(QDir(env.dllFolder()).removeRecursively());
        shift.Initialise();
        QCOMPARE(env.messageBox.calls.size(), 1);
        const QString told = QDir::toNativeSeparators(shift.FullFilePath())
            + QStringLiteral(" cannot be written: its folder is not there.");
        QVERIFY2(env.messageBox.last().text.startsWith(told), qPrintable(env.messageBox.last().text));
        // The failed start leaves the shift as it was.
        QVERIFY(!shift.IsBlank());
        {
            ovpro::BookFaults oneSave;
            QVERIFY(!shift.AddToLog(QStringLiteral("PC 2")));
            QVERIFY(!shift.AddToLog(QStringLiteral("PC 3")));
            QCOMPARE(env.messageBox.calls.size(), 1);
        }
        QCOMPARE(env.messageBox.calls.size(), 2);
        QVERIFY2(env.messageBox.last().text.startsWith(told), qPrintable(env.messageBox.last().text));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestShiftLog)
#include "tst_ovpro_shiftlog.moc"
