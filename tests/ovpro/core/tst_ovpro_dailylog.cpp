/*
 * Checks the daily takings log from the outside. Most cases build a Console fixture with a fixed
 * clock and start the log with or without the midnight roll and the copy. They then call
 * AppendData or the clsOV_Log writer directly and compare the lines in the day's main file, its
 * copy and the shift log, the attributes left on them, and the message boxes shown. Other cases
 * test the ledger that sums session lines after the last "End Total" line, the start-up closing of
 * earlier days left open, and the one rule that tells a session line. Time comes from the
 * fixture's clock, so every expected file name and date line follows from the value a case sets.
 */
#include "ovpro/core/DayLedger.h"
#include "ovpro/core/NotedLine.h"
#include "ovpro/core/clsOV_Log.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_CodeShare.h"

#include "tests/ovpro/core/ConsoleFixture.h"

#include "platform/files/VbFile.h"
#include "platform/vbrt/Convert.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

using consoletest::Console;
using consoletest::fileLines;
using consoletest::quoted;
using ovpro::AppendData;

namespace {

// The clock value most cases set. It gives the day file kToday and the date line "#2006-02-20
// 21:10:05#" that the cases expect.
const QDateTime kEvening(QDate(2006, 2, 20), QTime(21, 10, 5));
// Day files are named day-month-year with ".txt", the "DD-MM-YYYY" form that the writer cases pass
// to Initialize. The 20th of February 2006 gives "20-02-2006.txt", and the day after gives
// kTomorrow.
const QString kToday = QStringLiteral("20-02-2006.txt");
const QString kTomorrow = QStringLiteral("21-02-2006.txt");
// A session line beginning with "PC". In the start-up closing cases, a day holding just this line
// closes with "End Total 4.25", so the ledger takes its second pound figure as its takings.
const QString kSession = QStringLiteral("PC 3, 20:15,21:10,0:55|1.5,,|Standard:£2.75, £4.25,");

// True when the read-only bit is set in the attributes the platform layer reports. The writer is
// expected to leave a main file this way between writes.
bool isReadOnly(const QString &path)
{
    return platform::GetAttr(path) & platform::vb::ReadOnly;
}

// Whether this file system keeps the hidden mark (an extended attribute) at all.
bool hiddenIsKept(const QString &folder)
{
    // Creates an empty probe file, marks it hidden and reads the mark back. Cases check the hidden
    // mark only where this returns true, because some file systems drop it.
    const QString probe = platform::joinPath(folder, QStringLiteral("probe"));
    QFile file(probe);
    file.open(QIODevice::WriteOnly);
    file.close();
    platform::SetAttr(probe, platform::vb::Hidden);
    const bool kept = platform::GetAttr(probe) & platform::vb::Hidden;
    // Clears the mark before removing, so the probe leaves nothing behind in the log folder.
    platform::SetAttr(probe, 0);
    QFile::remove(probe);
    return kept;
}

// Reads the shift log sft.tmp from the program's dll folder and returns its records without the
// opening line, so a case can compare against just the lines it wrote.
QStringList shiftLines(const Console &hall)
{
    QStringList lines = fileLines(platform::joinPath(hall.env.dllFolder(), QStringLiteral("sft.tmp")));
    // A missing or empty shift log yields an empty list, which compares equal to QStringList() in
    // the cases that expect nothing there.
    if (!lines.isEmpty())
        lines.removeFirst(); // the shift's start
    return lines;
}

} // namespace

// Each private slot is one QtTest case, and a slot ending in _data supplies the rows for the slot
// of the same name. Each case builds its own fixture, so no state passes between cases.
class TestDailyLog : public QObject
{
    Q_OBJECT

private slots:
    void fileNameIsTheDate()
    {
        // Console is the fixture used throughout. startLog takes the midnight roll first and the
        // copy second, as the cases with the roll or copy off show.
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(true, false);
        // Both the current name and the start-up name follow the clock's date, and neither
        // includes a time.
        QCOMPARE(hall.root().LogFile()->GetLogFileName(), kToday);
        QCOMPARE(hall.root().StartUpLogFileName(), kToday);
    }

    void dateLine_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("record");
        // A date line carries the date and the time between hash signs.
        QTest::newRow("evening") << QTime(21, 10, 5) << 0 << "#2006-02-20 21:10:05#";
        // At exactly midnight the time part is left out altogether, not written as 00:00:00.
        QTest::newRow("exactly midnight") << QTime(0, 0, 0) << 0 << "#2006-02-20#";
        // Mode -1 sends a text line to the copy only, yet a date line still reaches the main file.
        QTest::newRow("copy-only mode still writes it") << QTime(9, 5, 0) << -1 << "#2006-02-20 09:05:00#";
    }

    void dateLine()
    {
        QFETCH(QTime, time);
        QFETCH(int, mode);
        QFETCH(QString, record);
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), time));
        hall.startLog(true, true);
        // An empty text asks AppendData for a date line. It reports success only when the main
        // file took it.
        QVERIFY(AppendData(hall.root(), QString(), static_cast<int16_t>(mode)));
        QCOMPARE(fileLines(hall.mainFile(kToday)), QStringList { record });
        QCOMPARE(fileLines(hall.copyFile(kToday)), QStringList { record });
        // The writer leaves the main file read-only once it is written.
        QVERIFY(isReadOnly(hall.mainFile(kToday)));
        // Date lines never reach the shift log.
        QCOMPARE(shiftLines(hall), QStringList());
    }

    void textLine_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("copyOn");
        QTest::addColumn<bool>("inMain");
        QTest::addColumn<bool>("inCopy");
        QTest::addColumn<bool>("inShift");
        // Mode 0 writes to the main file, the shift log and, when enabled, the copy.
        QTest::newRow("mode 0, copy on") << 0 << true << true << true << true;
        QTest::newRow("mode 0, copy off") << 0 << false << true << false << true;
        // Mode -1 writes the line to the copy alone. With the copy off, the line lands nowhere,
        // and AppendData still returns true.
        QTest::newRow("mode -1, copy on") << -1 << true << false << true << false;
        QTest::newRow("mode -1, copy off") << -1 << false << false << false << false;
    }

    void textLine()
    {
        QFETCH(int, mode);
        QFETCH(bool, copyOn);
        QFETCH(bool, inMain);
        QFETCH(bool, inCopy);
        QFETCH(bool, inShift);
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(true, copyOn);
        // Between writes the main file is read-only and hidden; each write makes it normal first.
        QVERIFY(AppendData(hall.root(), QString(), 0));
        // This check shows the attributes are set before the text line is written, so the second
        // write must first clear them.
        QVERIFY(isReadOnly(hall.mainFile(kToday)));
        // A copy that is switched on gets the date line too, which is why the expected copy below
        // begins with it.
        const QString date = QStringLiteral("#2006-02-20 21:10:05#");

        QVERIFY(AppendData(hall.root(), kSession, static_cast<int16_t>(mode)));

        QStringList main { date };
        if (inMain)
            main << quoted(kSession);
        QCOMPARE(fileLines(hall.mainFile(kToday)), main);
        QStringList copy;
        if (copyOn)
            copy << date;
        if (inCopy)
            copy << quoted(kSession);
        QCOMPARE(fileLines(hall.copyFile(kToday)), copy);
        QCOMPARE(shiftLines(hall), inShift ? QStringList { quoted(kSession) } : QStringList());
        QVERIFY(isReadOnly(hall.mainFile(kToday)));
        // The hidden mark is checked only where the probe showed the file system keeps it.
        if (hiddenIsKept(hall.logFolder))
            QVERIFY(platform::GetAttr(hall.mainFile(kToday)) & platform::vb::Hidden);
        if (copyOn)
            QCOMPARE(platform::GetAttr(hall.copyFile(kToday)), 0);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        // The pointer must be back to its default after the call, including when nothing went
        // wrong.
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    void lineTextIsWrittenAsItIs_data()
    {
        QTest::addColumn<QString>("text");
        // Inner quotes are written as they stand, not doubled. quoted() only wraps the whole text
        // in one pair of quotes.
        QTest::newRow("inner quote") << "PC 1, said \"hi\"";
        // Sign-on, sign-off and End Total lines use the same path as session lines, so all three
        // files get them unchanged.
        QTest::newRow("sign-on line") << ">> 20/02/2006 21:10:05 Sign On: Ann,Bob, Carl >>";
        QTest::newRow("sign-off line") << "<< 20/02/2006 21:10:05 Sign Off:  Carl <<";
        QTest::newRow("end total") << "End Total 123.5";
    }

    void lineTextIsWrittenAsItIs()
    {
        QFETCH(QString, text);
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(true, true);
        QVERIFY(AppendData(hall.root(), text, 0));
        QCOMPARE(fileLines(hall.mainFile(kToday)), QStringList { quoted(text) });
        QCOMPARE(fileLines(hall.copyFile(kToday)), QStringList { quoted(text) });
        QCOMPARE(shiftLines(hall), QStringList { quoted(text) });
    }

    // With the daily roll off every line goes to the start-up file, which someone deleted: the
    // copy, written first, gives its line back, and the operator is told in words of the file
    // that is not there.
    void aLineTheMainFileCannotTakeIsInNoFile()
    {
        Console hall;
        hall.env.clock.set(kEvening);
        // With the roll off, the start-up file is the only target, and this start does not create
        // it. The case depends on it being missing.
        hall.startLog(false, true);
        QVERIFY(!AppendData(hall.root(), kSession, 0));
        // The copy is written first, then emptied again when the main file fails, so no file keeps
        // the line.
        QCOMPARE(fileLines(hall.copyFile(kToday)), QStringList());
        QVERIFY(!QFile::exists(hall.mainFile(kToday)));
        QCOMPARE(shiftLines(hall), QStringList());
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        // The message begins with the path in native separators, then gives the reason in words.
        QVERIFY2(hall.env.messageBox.last().text.startsWith(QDir::toNativeSeparators(hall.mainFile(kToday))
                     + QStringLiteral(" cannot be written: there is no file to write.")),
            qPrintable(hall.env.messageBox.last().text));
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    void resultTellsWhetherTheMainFileGotIt_data()
    {
        QTest::addColumn<bool>("mainBroken");
        QTest::addColumn<bool>("copyBroken");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("result");
        // The result follows the main file alone. A failing copy still returns true, and a failing
        // main file returns false for text and date lines alike.
        QTest::newRow("all well") << false << false << kSession << 0 << true;
        QTest::newRow("main file cannot be written") << true << false << kSession << 0 << false;
        QTest::newRow("main file cannot take the date line") << true << false << QString() << 0 << false;
        QTest::newRow("copy failing is not the books") << false << true << kSession << 0 << true;
        // A mode -1 comment goes only to the copy. The main file is not involved, so the result is
        // true even though the copy fails.
        QTest::newRow("comment into a failing copy") << false << true << "****** 21:10 RESET: " << -1 << true;
    }

    void resultTellsWhetherTheMainFileGotIt()
    {
        QFETCH(bool, mainBroken);
        QFETCH(bool, copyBroken);
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(bool, result);
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(false, true);
        // The roll is off here, so the main file is created empty by hand. The temporary QFile
        // closes it at the end of the statement.
        QFile(hall.mainFile(kToday)).open(QIODevice::WriteOnly);
        // A folder where the file should be: nothing can be appended to it.
        if (mainBroken) {
            QFile::remove(hall.mainFile(kToday));
            QVERIFY(QDir().mkpath(hall.mainFile(kToday)));
        }
        if (copyBroken)
            QVERIFY(QDir().mkpath(hall.copyFile(kToday)));

        // The permissions are read before the call, so the folder's permissions can be shown
        // unchanged afterwards.
        const auto permissions = QFileInfo(hall.mainFile(kToday)).permissions();

        QCOMPARE(AppendData(hall.root(), text, static_cast<int16_t>(mode)), result);
        // Told once, in words: the file, what stands in its place, and what becomes of the line.
        if (mainBroken || copyBroken) {
            QCOMPARE(hall.env.messageBox.calls.size(), 1);
            const QString told = hall.env.messageBox.last().text;
            // The message names whichever file is broken. When both work, no box is shown at all.
            const QString broken = mainBroken ? hall.mainFile(kToday) : hall.copyFile(kToday);
            QVERIFY2(told.startsWith(QDir::toNativeSeparators(broken)
                         + QStringLiteral(" cannot be written: a folder stands in its place.")),
                qPrintable(told));
            // The ending depends on which file failed: a failing main file keeps the PC in use,
            // while a failing copy lets the log go on without it.
            QVERIFY2(told.endsWith(mainBroken ? QLatin1String("its PC stays in use.")
                                              : QLatin1String("The daily log goes on without its copy.")),
                qPrintable(told));
        } else {
            QCOMPARE(hall.env.messageBox.calls.size(), 0);
        }
        // A line the main file did not take is in no file of the books.
        if (mainBroken && !text.isEmpty())
            QVERIFY(!fileLines(hall.copyFile(kToday)).contains(quoted(text)));
        // The writer marks only the files it writes: the folder keeps its permissions.
        if (mainBroken)
            QCOMPARE(QFileInfo(hall.mainFile(kToday)).permissions(), permissions);
    }

    // The disk fills up while a session line is written: the line is taken back whole, from
    // the day's file and from the shift log, and the next line, written once there is room
    // again, is a line of its own.
    void aLineTheDiskCutIsTakenBack()
    {
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(true, false);
        // The date line is written first so the file already has content before the disk fills.
        QVERIFY(AppendData(hall.root(), QString(), 0));
        const QString date = QStringLiteral("#2006-02-20 21:10:05#");
        const QString next = QStringLiteral("PC 4, 20:30,21:10,0:40|,,|Standard:£2, £2,");

        bool written = true;
        {
            // The full-disk condition lasts only until the end of this block, so the later write
            // finds room again.
            testsupport::FullDisk full(QFileInfo(hall.mainFile(kToday)).size() + 10);
            QVERIFY(full.isActive());
            written = AppendData(hall.root(), kSession, 0);
        }
        QVERIFY(!written);
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY2(hall.env.messageBox.last().text.startsWith(QDir::toNativeSeparators(hall.mainFile(kToday))
                     + QStringLiteral(" cannot be written: the disk is full.")),
            qPrintable(hall.env.messageBox.last().text));
        // The main file keeps only its date line. No part of the cut session line is left behind,
        // and the shift log drops it too.
        QCOMPARE(fileLines(hall.mainFile(kToday)), QStringList { date });
        QCOMPARE(shiftLines(hall), QStringList());

        QVERIFY(AppendData(hall.root(), next, 0));
        // The next line starts cleanly after the date line, with no fragment of the failed line
        // joined to it.
        QCOMPARE(fileLines(hall.mainFile(kToday)), (QStringList { date, quoted(next) }));
        QCOMPARE(shiftLines(hall), QStringList { quoted(next) });
        // A failed write does not leave the main file writable after the next successful one.
        QVERIFY(isReadOnly(hall.mainFile(kToday)));
    }

    void writerRecordForms()
    {
        testsupport::TestEnvironment env;
        env.clock.set(kEvening);
        const QString folder = env.programFolder();
        ovpro::clsOV_Log quotedLog;
        // The third Initialize argument chooses the record form. false wraps text in quotes and
        // writes dates as #yyyy-mm-dd hh:mm:ss#.
        quotedLog.Initialize(QStringLiteral(".txt"), QStringLiteral("DD-MM-YYYY"), false);
        QVERIFY(quotedLog.WriteLog(folder, QStringLiteral("say \"hi\""), QStringLiteral("q.txt")));
        QVERIFY(quotedLog.WriteLog(folder, kEvening, QStringLiteral("q.txt")));
        // An empty text and a zero both return true yet add no line, so the file holds only the
        // two records above them.
        QVERIFY(quotedLog.WriteLog(folder, QString(), QStringLiteral("q.txt")));
        QVERIFY(quotedLog.WriteLog(folder, 0, QStringLiteral("q.txt")));
        QCOMPARE(fileLines(platform::joinPath(folder, QStringLiteral("q.txt"))),
            (QStringList { "\"say \"hi\"\"", "#2006-02-20 21:10:05#" }));

        ovpro::clsOV_Log plainLog;
        // With true, text is written bare and the date as dd/mm/yyyy hh:mm:ss.
        plainLog.Initialize(QStringLiteral(".log"), QStringLiteral("DD-MM-YYYY"), true);
        QVERIFY(plainLog.WriteLog(folder, QStringLiteral("say \"hi\""), QStringLiteral("20-02-2006.log")));
        QVERIFY(plainLog.WriteLog(folder, kEvening, QStringLiteral("20-02-2006.log")));
        QCOMPARE(fileLines(platform::joinPath(folder, QStringLiteral("20-02-2006.log"))),
            (QStringList { "say \"hi\"", "20/02/2006 21:10:05" }));
    }

    // The writer never names a file itself: which day's file a record goes to is decided once,
    // by LineLogFileName, and handed to it. An empty name names no file, whatever the clock says.
    void anEmptyNameNamesNoFile()
    {
        testsupport::TestEnvironment env;
        env.clock.set(kEvening);
        ovpro::clsOV_Log log;
        log.Initialize(QStringLiteral(".txt"), QStringLiteral("DD-MM-YYYY"), false);
        const QString folder = env.programFolder();
        int changes = 0;
        // Counts FileNameChanged signals. An empty name must not set one off, even after the date
        // changes.
        connect(&log, &ovpro::clsOV_Log::FileNameChanged, this, [&](const QString &, const QString &) { ++changes; });
        QVERIFY(!log.CreateFile(folder, QString()));
        QVERIFY(!log.WriteLog(folder, kSession, QString()));
        // Moving the clock to the next day shows that the date alone neither names a file nor
        // creates tomorrow's file.
        env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1)));
        QVERIFY(!log.WriteLog(folder, kSession, QString()));
        QCOMPARE(changes, 0);
        QVERIFY(!QFile::exists(platform::joinPath(folder, kToday)));
        QVERIFY(!QFile::exists(platform::joinPath(folder, kTomorrow)));
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // The writer tells nobody itself: its caller knows what the file is to the books and tells
    // the operator that.
    void aFileThatCannotBeCreatedIsTheCallersToTell()
    {
        testsupport::TestEnvironment env;
        env.clock.set(kEvening);
        ovpro::clsOV_Log log;
        log.Initialize(QStringLiteral(".txt"), QStringLiteral("DD-MM-YYYY"), false);
        // A folder that does not exist, so CreateFile and WriteLog both fail and no box is shown.
        const QString folder = env.path(QStringLiteral("missing"));
        QVERIFY(!log.CreateFile(folder, kToday));
        QVERIFY(!log.WriteLog(folder, kSession, kToday));
        QCOMPARE(env.messageBox.calls.size(), 0);
        // The failed path and its error number are kept for the caller to report.
        QCOMPARE(log.LastFaultPath(), platform::joinPath(folder, kToday));
        QCOMPARE(log.LastFaultError(), vbrt::errnum::PathNotFound);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void fileHeldOpenElsewhereIsClosedAndWritten()
    {
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(true, false);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        // The attributes are cleared so that a second handle can open the file for append.
        platform::SetAttr(hall.mainFile(kToday), 0);
        platform::VbFile other;
        other.openForAppend(hall.mainFile(kToday));
        QVERIFY(AppendData(hall.root(), kSession, 0));
        // The writer closes the other holder's handle before it writes, and the line still lands
        // at the end of the file.
        QVERIFY(!other.isOpen());
        QCOMPARE(fileLines(hall.mainFile(kToday)).last(), quoted(kSession));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void lineIsOnDiskWhenTheCallReturns()
    {
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(true, false);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        // Another program (the log viewer) has the file open while the console writes.
        QFile reader(hall.mainFile(kToday));
        QVERIFY(reader.open(QIODevice::ReadOnly));
        // The reader's position is left at the end of what was there before the write.
        const QByteArray before = reader.readAll();
        QVERIFY(AppendData(hall.root(), kSession, 0));
        // A second read returns exactly the new record with CR LF. This shows the line is flushed
        // before AppendData returns.
        QCOMPARE(QString::fromUtf8(reader.readAll()), quoted(kSession) + QStringLiteral("\r\n"));
        QVERIFY(before.endsWith("\r\n"));
    }

    void commentHeads_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("head");
        // The head begins with six asterisks and the clock's hours and minutes. The first argument
        // is the station number that follows "PC".
        QTest::newRow("started") << 1 << "****** 21:10 PC 3 was started: ";
        QTest::newRow("cleared") << 2 << "****** 21:10 PC 3 was cleared: ";
        QTest::newRow("reset") << 3 << "****** 21:10 RESET: ";
        // Only kind 4 uses the third argument, the target station. The text must match these rows
        // exactly.
        QTest::newRow("transferred") << 4 << "****** 21:10 PC 3 was transfered to PC 7: ";
        // Kinds outside 1 to 4 give an empty head.
        QTest::newRow("no kind") << 0 << "";
        QTest::newRow("unknown kind") << 5 << "";
    }

    void commentHeads()
    {
        QFETCH(int, kind);
        QFETCH(QString, head);
        testsupport::TestEnvironment env;
        env.clock.set(kEvening);
        QCOMPARE(ovpro::CommentLogEntry(QStringLiteral("3"), static_cast<int16_t>(kind), 7), head);
    }

    void midnightRoll_data()
    {
        QTest::addColumn<bool>("copyOn");
        QTest::newRow("copy on") << true;
        QTest::newRow("copy off") << false;
    }

    void midnightRoll()
    {
        QFETCH(bool, copyOn);
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(true, copyOn);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        const QString early = QStringLiteral("PC 1, 22:40,23:50,1:10|,,|Standard:£8.45, £8.45,");
        QVERIFY(AppendData(hall.root(), early, 0));
        // The closing line is expected to use Total, 12.5, not PreviousTotal. The roll resets both
        // to "0".
        hall.root().setTotal(QStringLiteral("12.5"));
        hall.root().setPreviousTotal(QStringLiteral("3"));
        int changes = 0;
        // The roll must signal exactly once, from today's name to tomorrow's.
        connect(hall.root().LogFile().get(), &ovpro::clsOV_Log::FileNameChanged, this,
            [&](const QString &oldName, const QString &newName) {
                ++changes;
                QCOMPARE(oldName, kToday);
                QCOMPARE(newName, kTomorrow);
            });

        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1, 30)));
        const QString late = QStringLiteral("PC 3, 23:10,00:01,0:51|1.5,,|Standard:£2.55, £4.05,");
        // The session start of 23:10 on the ending day makes the roll book this late line on the
        // old day, before its End Total line.
        QVERIFY(AppendData(hall.root(), late, 0, nullptr, QDateTime(QDate(2006, 2, 20), QTime(23, 10))));

        QCOMPARE(changes, 1);
        const QString oldDate = QStringLiteral("#2006-02-20 23:58:00#");
        const QString newDate = QStringLiteral("#2006-02-21 00:01:30#");
        // The day that ends closes with the takings of its own session lines, the late one with
        // them.
        const QStringList oldDay { oldDate, quoted(early), quoted(late), quoted(QStringLiteral("End Total 12.5")) };
        QCOMPARE(fileLines(hall.mainFile(kToday)), oldDay);
        QVERIFY(isReadOnly(hall.mainFile(kToday)));
        QCOMPARE(fileLines(hall.mainFile(kTomorrow)), QStringList { newDate });
        QVERIFY(isReadOnly(hall.mainFile(kTomorrow)));
        if (copyOn) {
            QCOMPARE(fileLines(hall.copyFile(kToday)), oldDay);
            QCOMPARE(fileLines(hall.copyFile(kTomorrow)), QStringList { newDate });
        } else {
            // With the copy off, the roll creates nothing in the copy folder.
            QVERIFY(QDir(hall.copyFolder).isEmpty());
        }
        QCOMPARE(hall.root().Total(), QStringLiteral("0"));
        QCOMPARE(hall.root().PreviousTotal(), QStringLiteral("0"));
        // The shift log has the session once and none of the roll's own lines.
        QCOMPARE(shiftLines(hall), (QStringList { quoted(early), quoted(late) }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void rollLeavesNewDayLinesToTheNewDay_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("newMain");
        QTest::addColumn<QStringList>("newCopy");
        const QString date = QStringLiteral("#2006-02-21 00:01:30#");
        // Passed without a session start, so the line belongs to the new day.
        const QString afterMidnight = QStringLiteral("PC 4, 0:00,0:01,0:01|,,|Standard:£1, £1,");
        const QString comment
            = QStringLiteral("****** 00:01 PC 3 was started: PC 3, 23:10,--:--,0:51|,,|Standard:£0, £0");
        QTest::newRow("session started after midnight")
            << afterMidnight << 0 << QStringList { date, quoted(afterMidnight) }
            << QStringList { date, quoted(afterMidnight) };
        // Mode -1 puts the comment line only in the new day's copy. The new main file holds just
        // its date line.
        QTest::newRow("comment line stays in the copy")
            << comment << -1 << QStringList { date } << QStringList { date, quoted(comment) };
        // A sign-on line is not a session line, so it goes to the new day even though its time is
        // after midnight.
        QTest::newRow("staff line") << ">> 21/02/2006 00:01:30 Sign On: Ann >>" << 0
                                    << QStringList { date, quoted(">> 21/02/2006 00:01:30 Sign On: Ann >>") }
                                    << QStringList { date, quoted(">> 21/02/2006 00:01:30 Sign On: Ann >>") };
    }

    void rollLeavesNewDayLinesToTheNewDay()
    {
        QFETCH(QString, text);
        QFETCH(int, mode);
        QFETCH(QStringList, newMain);
        QFETCH(QStringList, newCopy);
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(true, true);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1, 30)));

        // This one call both rolls the day and writes the line. The expected files show the roll
        // comes first.
        QVERIFY(AppendData(hall.root(), text, static_cast<int16_t>(mode)));

        // Nothing set the running total yet: the closing line carries its empty text.
        const QStringList oldDay { QStringLiteral("#2006-02-20 23:58:00#"), quoted(QStringLiteral("End Total ")) };
        QCOMPARE(fileLines(hall.mainFile(kToday)), oldDay);
        QCOMPARE(fileLines(hall.copyFile(kToday)), oldDay);
        QCOMPARE(fileLines(hall.mainFile(kTomorrow)), newMain);
        QCOMPARE(fileLines(hall.copyFile(kTomorrow)), newCopy);
    }

    void lineTheOldDayCouldNotTakeGoesToTheNewDay()
    {
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(true, false);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        // The day that ends can no longer be written: a folder stands where its file was.
        platform::SetAttr(hall.mainFile(kToday), 0);
        QVERIFY(QFile::remove(hall.mainFile(kToday)));
        QVERIFY(QDir().mkpath(hall.mainFile(kToday)));
        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1, 30)));
        const QString late = QStringLiteral("PC 3, 23:10,00:01,0:51|,,|Standard:£2.55, £2.55,");

        // The result is not checked. The case only requires that the line lands in the new day and
        // that at least one box is shown.
        AppendData(hall.root(), late, 0, nullptr, QDateTime(QDate(2006, 2, 20), QTime(23, 10)));

        // The late line that the old day could not take follows the new day's date line.
        QCOMPARE(fileLines(hall.mainFile(kTomorrow)), (QStringList { "#2006-02-21 00:01:30#", quoted(late) }));
        QVERIFY(hall.env.messageBox.calls.size() >= 1);
        platform::SetAttr(hall.mainFile(kToday), 0);
    }

    void rollKeepsANewDayFileThatIsThere()
    {
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(true, false);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        // The clock had been set forward and back: the next day's file already holds lines.
        QFile earlier(hall.mainFile(kTomorrow));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("\"PC 1, 10:00,11:00,1:00|,,|Standard:£1, £1,\"\r\n");
        earlier.close();
        platform::SetAttr(hall.mainFile(kTomorrow), 3);

        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1, 30)));
        QVERIFY(AppendData(hall.root(), QString(), 0));

        // The existing line is kept. The first date line comes from the roll, and the second from
        // this call's own empty-text request.
        QCOMPARE(fileLines(hall.mainFile(kTomorrow)),
            (QStringList { QStringLiteral("\"PC 1, 10:00,11:00,1:00|,,|Standard:£1, £1,\""),
                QStringLiteral("#2006-02-21 00:01:30#"), QStringLiteral("#2006-02-21 00:01:30#") }));
    }

    void withoutRollLinesStayInTheStartUpFile()
    {
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(false, true);
        // With the roll off, startLog leaves the start-up file uncreated, so the case creates it
        // by hand.
        hall.root().LogFile()->CreateFile(hall.logFolder, kToday);
        hall.root().setTotal(QStringLiteral("7"));
        int changes = 0;
        connect(hall.root().LogFile().get(), &ovpro::clsOV_Log::FileNameChanged, this,
            [&](const QString &, const QString &) { ++changes; });
        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1, 30)));

        QVERIFY(AppendData(hall.root(), kSession, 0));

        QCOMPARE(changes, 0);
        // After midnight the line still goes to the start-up file. No date line is added and no
        // signal is sent.
        QCOMPARE(fileLines(hall.mainFile(kToday)), QStringList { quoted(kSession) });
        QCOMPARE(fileLines(hall.copyFile(kToday)), QStringList { quoted(kSession) });
        QVERIFY(!QFile::exists(hall.mainFile(kTomorrow)));
        // No roll happened, so the running total is not reset.
        QCOMPARE(hall.root().Total(), QStringLiteral("7"));
    }

    void rollIsOnlyWhenConfigured()
    {
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(true, false);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        hall.root().setTotal(QStringLiteral("7"));
        // Switched off after the start: the writer still notices the date, nobody rolls.
        hall.root().OV_RegSettings()->OVRegItem()->setResetLogAtMidnight(false);
        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 1, 30)));
        // The writer reports the new day's name once the date has moved, but with the roll off it
        // writes nothing.
        QCOMPARE(hall.root().LogFile()->GetLogFileName(), kTomorrow);
        QCOMPARE(fileLines(hall.mainFile(kToday)), QStringList { QStringLiteral("#2006-02-20 23:58:00#") });
        QVERIFY(!QFile::exists(hall.mainFile(kTomorrow)));
        QCOMPARE(hall.root().Total(), QStringLiteral("7"));
    }

    // A start closes every earlier day whose log holds session lines after its last "End Total"
    // line (its run was killed before the day rolled), whichever days around it are closed, each
    // in its main file and its copy with the takings of its own lines.
    void aStartClosesEveryEarlierDayLeftOpen_data()
    {
        QTest::addColumn<QStringList>("latest");
        QTest::addColumn<QStringList>("closings");
        const QString one = QStringLiteral("PC 1, 09:00,09:10,0:10|,,|Standard:£1, £1,");
        const QString refund = QStringLiteral("PC 2, 09:10,09:20,0:10|-0.5,,|Standard:£0, £-0.5,");
        // Only lines after the latest day's last End Total count. In this row 4.25 plus the
        // refund's -0.5 gives 3.75, and the 18th and 16th close with 4.25.
        QTest::newRow("sessions after its last End Total: it and both open days before it closed")
            << QStringList { one, QStringLiteral("End Total 1"), kSession, refund }
            << QStringList { "End Total 3.75", "End Total 4.25", "", "End Total 4.25" };
        // An empty entry means that day is left as it was, like the 17th, which already ends with
        // End Total 4.25.
        QTest::newRow("its last line an End Total: the open days before it closed") << QStringList { kSession,
            QStringLiteral("End Total 4.25") } << QStringList { "", "End Total 4.25", "", "End Total 4.25" };
        // A sign-on after the End Total is not a session line, so the latest day stays closed.
        QTest::newRow("no session since its last End Total: the open days before it closed")
            << QStringList { kSession, QStringLiteral("End Total 4.25"), QStringLiteral(">> x Sign On: Ann >>") }
            << QStringList { "", "End Total 4.25", "", "End Total 4.25" };
        QTest::newRow("no line at all: the open days before it closed")
            << QStringList() << QStringList { "", "End Total 4.25", "", "End Total 4.25" };
    }
    void aStartClosesEveryEarlierDayLeftOpen()
    {
        QFETCH(QStringList, latest);
        QFETCH(QStringList, closings);
        Console hall;
        // Each day is a separate start with the roll off: the previous root is dropped and the
        // day's start-up file is created and filled.
        const auto day = [&](const QDate &date, const QStringList &lines) {
            hall.env.clock.set(QDateTime(date, QTime(22, 0)));
            hall.dropRoot();
            hall.startLog(false, true);
            hall.root().LogFile()->CreateFile(hall.logFolder, hall.root().StartUpLogFileName());
            for (const QString &line : lines)
                QVERIFY(AppendData(hall.root(), line, 0));
        };
        // An open day behind a closed one, then an open day and the latest.
        day(QDate(2006, 2, 16), { kSession });
        day(QDate(2006, 2, 17), { kSession, QStringLiteral("End Total 4.25") });
        day(QDate(2006, 2, 18), { kSession });
        day(QDate(2006, 2, 19), latest);
        // Newest first, matching the order of each row's closings list.
        const QStringList names { "19-02-2006.txt", "18-02-2006.txt", "17-02-2006.txt", "16-02-2006.txt" };
        QList<QStringList> before;
        for (const QString &name : names)
            before << fileLines(hall.mainFile(name));

        hall.env.clock.set(kEvening);
        hall.dropRoot();
        // The closing start runs with the roll on, on a later day than every file above.
        hall.startLog(true, true);
        hall.root().CloseEarlierDay();

        for (qsizetype i = 0; i < names.size(); ++i) {
            // value() gives an empty string past the end of the list, which means no closing is
            // expected.
            const QString closing = closings.value(i);
            // A closed day gains exactly one quoted End Total line, in both its main file and its
            // copy.
            const QStringList after = closing.isEmpty() ? before.at(i) : before.at(i) + QStringList { quoted(closing) };
            QCOMPARE(fileLines(hall.mainFile(names.at(i))), after);
            QCOMPARE(fileLines(hall.copyFile(names.at(i))), after);
            if (!closing.isEmpty())
                QVERIFY(isReadOnly(hall.mainFile(names.at(i))));
        }
        // Closing earlier days does not create today's file.
        QVERIFY(!QFile::exists(hall.mainFile(kToday)));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // A daily log, its copy or the shift log whose last line a power cut broke off gets a line
    // end before the next record: the broken line stays as it is and the record stands on a
    // line of its own, a text line or a date line alike.
    void aRecordStartsItsOwnLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cut");
        // A quoted session line broken off in the middle, with no closing quote or line end.
        const QByteArray torn = QStringLiteral("\"PC 3, 10:00,10:30,00:30|,,|Example1:£5, £").toUtf8();
        QTest::newRow("a session line after a line cut short") << kSession << torn;
        QTest::newRow("a date line after a line cut short") << QString() << torn;
        // The line ends in a CR with no LF after it.
        QTest::newRow("a session line after a line cut between its CR and LF") << kSession << torn + '\r';
    }
    void aRecordStartsItsOwnLine()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cut);
        Console hall;
        hall.env.clock.set(kEvening);
        hall.startLog(true, true);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        const QString shift = hall.root().ShiftLogFile()->FullFilePath();
        const QStringList files { hall.mainFile(kToday), hall.copyFile(kToday), shift };
        QList<QStringList> before;
        for (const QString &path : files) {
            before << fileLines(path);
            // Attributes are cleared so the test can append the torn bytes to the read-only main
            // file.
            platform::SetAttr(path, 0);
            QFile file(path);
            QVERIFY(file.open(QIODevice::Append));
            file.write(cut);
        }
        // Where the cut leaves a bare CR, the broken line reads back without it. The record must
        // still start on the next line.
        const QString brokenOff = QString::fromUtf8(cut.endsWith('\r') ? cut.chopped(1) : cut);

        QVERIFY(AppendData(hall.root(), text, 0));

        // An empty text writes the date line that matches kEvening.
        const QString record = text.isEmpty() ? QStringLiteral("#2006-02-20 21:10:05#") : quoted(text);
        QCOMPARE(fileLines(files.at(0)), (before.at(0) + QStringList { brokenOff, record }));
        QCOMPARE(fileLines(files.at(1)), (before.at(1) + QStringList { brokenOff, record }));
        // Date lines never reach the shift log.
        QCOMPARE(fileLines(files.at(2)),
            before.at(2) + (text.isEmpty() ? QStringList { brokenOff } : QStringList { brokenOff, record }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // The ledger reads a day's file from its end back to its last "End Total" line, a stretch at
    // a time (the first 8 KiB). Each row places a line across the start of the first stretch,
    // or more open lines than it holds, with each kind of line end: a line is read only whole,
    // so a piece of one is never taken for a line of its own.
    void theLedgerReadsADayBackToItsLastEndTotal_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("sessions");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("endTotalSeen");
        const QString hundred = QStringLiteral("PC 1, 09:00,10:00,1:00|,,|Standard:£100, £100,");
        const QString half = QStringLiteral("PC 2, 10:00,10:10,0:10|,,|Standard:£0.5, £0.5,");
        // The member of this session is called "End Total 99".
        const QString member = QStringLiteral("PC 3, 10:00,10:20,0:20|,,|Standard:£1, £1,End Total 99");
        // Wraps text in quotes and adds the row's line end, the form the writer itself uses.
        const auto record
            = [](const QString &text, const QByteArray &end) -> QByteArray { return '"' + text.toUtf8() + '"' + end; };
        // The records, then a padding line that puts the byte at `mark` exactly 8192 bytes before
        // the file's end.
        const auto placed = [&](const QByteArray &records, qsizetype mark, const QByteArray &end) -> QByteArray {
            // The padding line takes its two quotes and its line end, so the bytes from mark to
            // the end of the file come to exactly 8192. The first stretch therefore begins at
            // mark.
            const qsizetype padding = 8192 - (records.size() - mark) - 2 - end.size();
            return records + '"' + QByteArray(padding, 'x') + '"' + end;
        };
        for (const QByteArray &end : { QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r") }) {
            const QString ends = end == "\r\n" ? QStringLiteral("CR LF")
                : end == "\n"                  ? QStringLiteral("LF")
                                               : QStringLiteral("CR");
            // Worth 100, but this line is closed by the End Total line that follows it.
            const QByteArray head = "#2006-02-20 09:00:00#" + end + record(hundred, end);
            QByteArray bytes = head + record(QStringLiteral("End Total 100"), end) + record(half, end);
            QTest::newRow(
                qPrintable(ends + QStringLiteral(": the last End Total line begins before the first stretch")))
                << placed(bytes, head.size() + 5, end) << 1 << "0.5" << true;
            bytes = head + record(QStringLiteral("End Total 100"), end) + record(member, end);
            // The stretch starts at the "End Total 99" inside the member line's text. Read whole,
            // that line is a session worth 1, not an End Total line.
            QTest::newRow(qPrintable(ends + QStringLiteral(": a line the first stretch cuts at \"End Total\"")))
                << placed(bytes, bytes.indexOf("End Total 99"), end) << 1 << "1" << true;
            bytes = head + record(QStringLiteral("End Total 100"), end);
            // Each record here is over 40 bytes, so 300 of them pass 8192. All 300 still count:
            // 300 times 0.5 is 150.
            for (int i = 0; i < 300; ++i)
                bytes += record(half, end);
            QTest::newRow(qPrintable(ends + QStringLiteral(": more open lines than a stretch holds")))
                << bytes << 300 << "150" << true;
        }
        QByteArray none = "#2006-02-20 09:00:00#\r\n";
        for (int i = 0; i < 300; ++i)
            none += record(half, "\r\n");
        // With no End Total line the whole file counts, and endTotalSeen reports false.
        QTest::newRow("no End Total line in more than a stretch") << none << 300 << "150" << false;
        // "abc", "1e3" and lower-case "end total NaN" do not close the day. The last real closing
        // is End Total 100, followed by three half lines giving 1.5.
        QTest::newRow("End Total lines that are no money close nothing: read back to the last that is") << QByteArray(
            "#2006-02-20 09:00:00#\r\n" + record(hundred, "\r\n") + record(QStringLiteral("End Total 100"), "\r\n")
            + record(half, "\r\n") + record(QStringLiteral("End Total abc"), "\r\n") + record(half, "\r\n")
            + record(QStringLiteral("End Total 1e3"), "\r\n") + record(half, "\r\n")
            + record(QStringLiteral("end total NaN"), "\r\n")) << 3 << "1.5" << true;
        // A closing line without a line end at the end of the file still counts, leaving 0
        // sessions and an amount of 0.
        QTest::newRow("an End Total line that ends the file without a line end")
            << QByteArray("\"" + hundred.toUtf8() + "\"\r\n\"End Total 100\"") << 0 << "0" << true;
    }
    void theLedgerReadsADayBackToItsLastEndTotal()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, sessions);
        QFETCH(QString, amount);
        QFETCH(bool, endTotalSeen);
        testsupport::TestEnvironment env;
        const QString path = env.path(kToday);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        const ovpro::OpenTakings open = ovpro::TakingsAfterLastEndTotal(path);

        QCOMPARE(open.sessions, sessions);
        // The amount is compared as text through CStr, so 150 must read back as "150".
        QCOMPARE(vbrt::CStr(open.amount), amount);
        QCOMPARE(open.endTotalSeen, endTotalSeen);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // One rule tells a session line, the one the log import reads by: the line begins with "PC".
    // The ledger counts it, the start completes a note of it, and the midnight roll books it on
    // the day that ends when its session began before midnight. The rows are lines those three
    // judged each in its own way.
    void oneRuleTellsASessionLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("session");
        QTest::newRow("a session begun before midnight") << "PC 3, 23:50,00:10,0:20|,,|Standard:£2, £2," << true;
        QTest::newRow("a session begun after midnight") << "PC 3, 00:05,00:25,0:20|,,|Standard:£2, £2," << true;
        QTest::newRow("a station written without its blank") << "PC3, 23:50,00:10,0:20|,,|Standard:£2, £2," << true;
        QTest::newRow("a session line of the older layout")
            << "PC 3, 23:50,00:10,0:20,0,0,0,0,0,0,0,0,0,Standard:£2, £2" << true;
        QTest::newRow("a station in small letters") << "pc 3, 23:50,00:10,0:20|,,|Standard:£2, £2," << false;
        QTest::newRow("a sign-on of a staff name holding pc") << ">> 14/12/2026 23:50:00 Sign On: Upcott >>" << false;
        QTest::newRow("a sign-on of a staff name that begins with a number")
            << ">> 14/12/2026 23:50:00 Sign On: Ann,2nd shift >>" << false;
        QTest::newRow("a comment line naming a station")
            << "****** 23:55 PC 3 was started: PC 3, 23:50,--:--,0:05|,,|Standard:£0, £0" << false;
    }
    void oneRuleTellsASessionLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, session);
        Console hall;
        testsupport::TestEnvironment &env = hall.env;
        const QString day = env.path(QStringLiteral("14-12-2026.txt"));
        QFile file(day);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The one line is written quoted, with CR LF, as the writer would write it.
        file.write(quoted(line).toUtf8() + "\r\n");
        file.close();

        QCOMPARE(ovpro::TakingsAfterLastEndTotal(day).sessions, session ? 1 : 0);
        ovpro::NotedLine note;
        note.file = QStringLiteral("15-12-2026.txt");
        note.line = line;
        const QString empty = env.path(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(empty));
        // The note reader is given an empty folder. It places the line somewhere other than Other
        // only for a session line.
        QCOMPARE(ovpro::ReadTrustedNote(note, empty, QDate(2026, 12, 15)).place != ovpro::NotedPlace::Other, session);
        // Written at 00:10 after a day the log has not rolled past, by a Save whose session began
        // at 23:50 the day before.
        env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(23, 50)));
        // The log starts before midnight with the roll on and is not rolled before the query
        // below.
        hall.startLog(true, false);
        env.clock.set(QDateTime(QDate(2026, 12, 15), QTime(0, 10)));
        // A session that began at 23:50 is booked on the 14th. Any other line goes to the day the
        // clock shows.
        QCOMPARE(ovpro::LineLogFileName(hall.root(), line, 0, QDateTime(QDate(2026, 12, 14), QTime(23, 50))),
            session ? QStringLiteral("14-12-2026.txt") : QStringLiteral("15-12-2026.txt"));
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // Takings that leave the currency's range, an amount of one line or the sum up to it, name
    // the file and that line, counted from the file's first line however far back the open
    // lines begin; the session line parser shows no box of its own.
    void takingsBeyondTheRangeNameTheLine_data()
    {
        QTest::addColumn<QByteArray>("lineEnd");
        QTest::addColumn<int>("closedLines");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<int>("line");
        const QString huge = QStringLiteral("PC 2, 10:00,10:30,0:30|,,|Standard:£99999999999999999999, £1,");
        const QString big = QStringLiteral("PC 3, 10:00,10:30,0:30|,,|Standard:£500000000000000, £500000000000000,");
        // The lines are 1 for the date, 2 to 401 closed, 402 for End Total 1700, then 403 for
        // kSession and 404 for the huge amount.
        QTest::newRow("an amount beyond the range, after 400 closed lines, CR LF")
            << QByteArray("\r\n") << 400 << QStringList { kSession, huge, kSession } << 404;
        QTest::newRow("an amount beyond the range, after 400 closed lines, LF")
            << QByteArray("\n") << 400 << QStringList { kSession, huge } << 404;
        QTest::newRow("an amount beyond the range, after 400 closed lines, lone CR")
            << QByteArray("\r") << 400 << QStringList { huge } << 403;
        QTest::newRow("a sum beyond the range: the line that carries it beyond")
            << QByteArray("\r\n") << 0 << QStringList { big, kSession, big } << 5;
    }
    void takingsBeyondTheRangeNameTheLine()
    {
        QFETCH(QByteArray, lineEnd);
        QFETCH(int, closedLines);
        QFETCH(QStringList, open);
        QFETCH(int, line);
        testsupport::TestEnvironment env;
        const QString path = env.path(kToday);
        // A date line, the closed lines and their End Total, then the open lines.
        QByteArray bytes = "#2006-02-20 09:00:00#" + lineEnd;
        for (int i = 0; i < closedLines; ++i)
            bytes += '"' + kSession.toUtf8() + '"' + lineEnd;
        bytes += "\"End Total 1700\"" + lineEnd;
        for (const QString &text : open)
            bytes += '"' + text.toUtf8() + '"' + lineEnd;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        QString told;
        try {
            // The ledger reports the overflow by throwing a VbError, and its description names the
            // file and line.
            ovpro::TakingsAfterLastEndTotal(path);
        } catch (const vbrt::VbError &e) {
            told = e.description();
        }

        QCOMPARE(told, path + QStringLiteral(", line %1: the amount is beyond the largest amount").arg(line));
        // The ledger itself shows no box. Reporting is left to whoever catches the error.
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    // The earlier days a start cannot close are told of in one box, each file named, and the
    // others are closed all the same; a day that could not be read is closed at the next start
    // that can read it.
    void aStartTellsOnceOfTheDaysItCannotClose_data()
    {
        // What stands in the unreadable day's place.
        QTest::addColumn<QString>("inPlace");
        // Why it cannot be read, as the operator is told.
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "a folder stands in its place";
        // Reading a pipe with no writer would block, so the start must recognise it without
        // reading.
        QTest::newRow("a pipe, which a read would wait on for ever") << "pipe"
                                                                     << "a pipe stands in its place";
        // The link points into a share folder that does not exist.
        QTest::newRow("a link to a share that is gone") << "link"
                                                        << "it is a link to nothing";
    }
    void aStartTellsOnceOfTheDaysItCannotClose()
    {
        QFETCH(QString, inPlace);
        QFETCH(QString, reason);
        Console hall;
        const auto day = [&](const QString &name, const QStringList &lines) {
            QFile file(hall.mainFile(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            for (const QString &line : lines)
                file.write((quoted(line) + QStringLiteral("\r\n")).toUtf8());
        };
        const QString unreadable = QStringLiteral("17-02-2006.txt");
        if (inPlace == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(hall.mainFile(unreadable)));
        else if (inPlace == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(hall.mainFile(unreadable)).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(hall.mainFile(QStringLiteral("share/17-02-2006.txt")), hall.mainFile(unreadable)));
        day(QStringLiteral("18-02-2006.txt"), { kSession });
        day(QStringLiteral("19-02-2006.txt"),
            { kSession, QStringLiteral("PC 2, 10:00,10:30,0:30|,,|Standard:£1, £99999999999999999999,") });
        hall.env.clock.set(kEvening);
        hall.startLog(true, false);

        hall.root().CloseEarlierDay();

        // One box covers both the unreadable file and the day with the out-of-range amount.
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        const QString text = hall.env.messageBox.last().text;
        QVERIFY2(text.contains(
                     hall.mainFile(unreadable) + QStringLiteral(" cannot be added up: ") + reason + QLatin1Char('.'))
                && text.contains(QStringLiteral("until the file can be read"))
                && text.contains(hall.mainFile(QStringLiteral("19-02-2006.txt"))
                    + QStringLiteral(", line 2: the amount is beyond the largest amount")),
            qPrintable(text));
        // The readable open day is still closed with kSession's 4.25, even though the start
        // reports failures.
        QCOMPARE(fileLines(hall.mainFile(QStringLiteral("18-02-2006.txt"))),
            (QStringList { quoted(kSession), quoted(QStringLiteral("End Total 4.25")) }));
        // The day with the out-of-range amount is left at its two lines, with no End Total added.
        QCOMPARE(fileLines(hall.mainFile(QStringLiteral("19-02-2006.txt"))).size(), 2);

        // A folder must be removed recursively, while a pipe or a link is a single entry.
        QVERIFY(inPlace == QLatin1String("folder") ? QDir(hall.mainFile(unreadable)).removeRecursively()
                                                   : QFile::remove(hall.mainFile(unreadable)));
        // The 17th is replaced by a readable day holding one session, so the next start can close
        // it.
        day(unreadable, { kSession });
        hall.dropRoot();
        hall.startLog(true, false);
        // A fresh root stands for the next start of the program.
        hall.root().CloseEarlierDay();

        QCOMPARE(fileLines(hall.mainFile(unreadable)),
            (QStringList { quoted(kSession), quoted(QStringLiteral("End Total 4.25")) }));
        // The 18th, closed at the first start, is not closed a second time.
        QCOMPARE(fileLines(hall.mainFile(QStringLiteral("18-02-2006.txt"))).size(), 2);
        // The second start shows its own box, which no longer names the repaired day.
        QCOMPARE(hall.env.messageBox.calls.size(), 2);
        QVERIFY(!hall.env.messageBox.last().text.contains(unreadable));
    }

    void nameQueryAloneCanRoll()
    {
        Console hall;
        hall.env.clock.set(QDateTime(QDate(2006, 2, 20), QTime(23, 58, 0)));
        hall.startLog(true, false);
        QVERIFY(AppendData(hall.root(), QString(), 0));
        QVERIFY(AppendData(hall.root(), QStringLiteral("PC 2, 22:00,23:30,1:30|,,|Standard:£9, £9,"), 0));
        hall.root().setTotal(QStringLiteral("9"));
        // Exactly midnight on the next day, so the new day's date line has no time part.
        hall.env.clock.set(QDateTime(QDate(2006, 2, 21), QTime(0, 0, 0)));
        // With the roll on, asking for the name is enough to roll: the old day gets End Total 9
        // and the new day its date line.
        QCOMPARE(hall.root().LogFile()->GetLogFileName(), kTomorrow);
        QCOMPARE(fileLines(hall.mainFile(kToday)).last(), quoted(QStringLiteral("End Total 9")));
        QCOMPARE(fileLines(hall.mainFile(kTomorrow)), QStringList { QStringLiteral("#2006-02-21#") });
    }
};

ORVANE_TEST_GUILESS_MAIN(TestDailyLog)
#include "tst_ovpro_dailylog.moc"
