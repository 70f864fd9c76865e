/*
 * Tests the platform file layer against the behaviour its callers rely on. That covers text
 * decoding and Windows-1252 conversion, the quoted record writer and its two read modes, VbFile's
 * open modes and the error numbers they raise, and the file statements such as Kill, FileCopy,
 * MkDir, SetAttr, GetAttr, Dir, DirNext, FileLen, FileDateTime, listFiles and whole-file writes.
 * Before each test function, and before each data row, init builds a fresh temporary folder with a
 * standard set of files. Afterwards, cleanup closes every VbFile still open and deletes the
 * folder. Error cases are rows holding a plain function applied to the folder root, and errorOf
 * turns the error raised into its number, or 0 when none is raised. Dir starts a search that
 * DirNext walks on, and the tests that need the hidden mark skip where the file system does not
 * keep it.
 */
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/files/RecordReader.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/TextCodec.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

using testsupport::errorOf;
using namespace platform;

namespace {

// Writes the bytes exactly as given, replacing any earlier content, so a test can put a file into
// a precise byte state. That includes a broken last line or stray zero bytes.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A file that cannot be set up makes every later check meaningless, so this stops the run
    // rather than letting the test go on.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// Reads the raw bytes back with no decoding, so each comparison sees line ends, quotes and
// encoding exactly as they were written.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A placeholder that no test expects stands in for an unreadable file, so a missing file fails
    // the comparison instead of matching an empty expectation.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Collects a whole Dir listing: Dir starts the search with the pattern and filter, and each
// DirNext returns the following match.
QStringList dirAll(const QString &pattern, int attributes)
{
    QStringList names;
    // An empty name ends the listing, so a listing that matches nothing returns an empty list.
    for (QString name = Dir(pattern, attributes); !name.isEmpty(); name = DirNext())
        names.append(name);
    return names;
}

// What one file statement does to the standard folder (see TestFiles::init).
using FileAction = void (*)(const QString &root);

} // namespace

// Registers the function pointer type so that it can be a QTest data column and be fetched with
// QFETCH in fileErrors.
Q_DECLARE_METATYPE(FileAction)

class TestFiles : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that each init gets a new folder and cleanup can delete it at a chosen
    // point, after the open files are closed.
    std::unique_ptr<QTemporaryDir> dir;
    // The folder's path. The `at` helper and the error rows build every test path from it.
    QString root;
    // Set by init from whether the hidden mark set on hidden.txt reads back. Tests and rows that
    // depend on the mark skip when this is false.
    bool hiddenKept = false;

    // Joins with '/' whatever the platform, so at("folder") gives root + "/folder".
    QString at(const QString &name) const { return root + QLatin1Char('/') + name; }

private slots:
    // The standard folder: plain.txt (normal), readonly.txt (read-only), folder/ (a folder),
    // hidden.txt (hidden, where the file system keeps the mark).
    void init()
    {
        // A new QTemporaryDir per run keeps one test's files, and any file a failed test left
        // behind, out of the next one.
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        root = dir->path();
        writeBytes(at(QStringLiteral("plain.txt")), "\"plain\"\r\n");
        writeBytes(at(QStringLiteral("readonly.txt")), "\"kept\"\r\n");
        // Every fileErrors row later checks that this read-only file still holds its original
        // bytes, so it must be read-only before any statement runs.
        SetAttr(at(QStringLiteral("readonly.txt")), vb::ReadOnly);
        writeBytes(at(QStringLiteral("hidden.txt")), "\"hidden\"\r\n");
        SetAttr(at(QStringLiteral("hidden.txt")), vb::Hidden);
        // Reads the mark back rather than trusting SetAttr, because a file system without extended
        // attributes silently drops it.
        hiddenKept = GetAttr(at(QStringLiteral("hidden.txt"))) & vb::Hidden;
        QVERIFY(QDir(root).mkdir(QStringLiteral("folder")));
    }

    // QTest calls this after every test function and every data row, even one that failed part
    // way.
    void cleanup()
    {
        // Closes every file still open before the folder goes away. A file left open by a failed
        // test would otherwise clash with the next test's opens.
        VbFile::Reset();
        dir.reset();
    }

    // --- text encodings -------------------------------------------------------------------

    void decodeTextTakesUtf8ElseWindows1252_data()
    {
        // Each row gives raw bytes and the text decodeText must make of them: UTF-8 when the bytes
        // are valid UTF-8, otherwise Windows-1252.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("UTF-8 pound") << QByteArray("\xC2\xA3"
                                                   "5")
                                     << QStringLiteral("£5");
        QTest::newRow("Windows-1252 pound") << QByteArray("\xA3"
                                                          "5")
                                            << QStringLiteral("£5");
        QTest::newRow("Windows-1252 euro and quotes") << QByteArray("\x80 \x93x\x94") << QStringLiteral("€ “x”");
        QTest::newRow("Latin letters of an old log") << QByteArray("Zo\xEB caf\xE9") << QStringLiteral("Zoë café");
        // An incomplete UTF-8 sequence makes the bytes invalid as UTF-8, so both bytes are read as
        // Windows-1252 and the lead byte comes out as a letter of its own.
        QTest::newRow("UTF-8 cut in the middle of a character") << QByteArray("a\xC2") << QStringLiteral("aÂ");
        // The byte-order mark is dropped, not kept as a character at the front of the text.
        QTest::newRow("UTF-8 with byte-order mark") << QByteArray("\xEF\xBB\xBF"
                                                                  "abc")
                                                    << QStringLiteral("abc");
        QTest::newRow("plain ASCII") << QByteArray("PC 1,10:00") << QStringLiteral("PC 1,10:00");
        // Empty bytes give a null QString, which QCOMPARE treats as equal to the empty result.
        QTest::newRow("empty") << QByteArray() << QString();
    }

    void decodeTextTakesUtf8ElseWindows1252()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        // The same expected text is reached from two different byte forms in the pound rows, which
        // shows the choice of decoding depends on the bytes alone.
        QCOMPARE(decodeText(bytes), text);
    }

    void windows1252BothWays_data()
    {
        // Each row must hold in both directions: the text encodes to the bytes, and the bytes
        // decode back to the same text.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII guard line") << QStringLiteral("5~1~~-~H~A") << QByteArray("5~1~~-~H~A");
        QTest::newRow("pound and accents") << QStringLiteral("£é") << QByteArray("\xA3\xE9");
        QTest::newRow("0x80-0x9F block") << QStringLiteral("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ")
                                         << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E"
                                                       "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B\x9C\x9E\x9F");
        // Bytes that Windows-1252 leaves undefined decode to the code point of the same value and
        // encode back to that byte, so a round trip loses nothing.
        QTest::newRow("undefined bytes survive") << QString(QChar(0x81)) + QChar(0x9D) << QByteArray("\x81\x9D");
    }

    void windows1252BothWays()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(toWindows1252(text), bytes);
        QCOMPARE(fromWindows1252(bytes), text);
    }

    void windows1252ReplacesWhatItLacks()
    {
        // Each code point the code page lacks becomes one '?'. The emoji, which is two UTF-16
        // units, still gives a single '?', and U+0080 has no byte of its own because 0x80 is the
        // euro sign, so six code points give six bytes.
        QCOMPARE(toWindows1252(QStringLiteral("a日b😀c") + QChar(0x80)), QByteArray("a?b?c?"));
    }

    // --- quoted records -------------------------------------------------------------------

    void writerRecords_data()
    {
        // A null QDateTime in a row means that row writes the text column. A valid one means it
        // writes the date instead.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("plain text") << QStringLiteral("End Total 12.5") << QDateTime()
                                    << QByteArray("\"End Total 12.5\"\r\n");
        // The writer does not double or escape an inner quote. It only wraps the text in quotes,
        // which is why Input mode later splits such a record.
        QTest::newRow("inner quote written as it is")
            << QStringLiteral("say \"hi\", then go") << QDateTime() << QByteArray("\"say \"hi\", then go\"\r\n");
        QTest::newRow("empty text") << QString() << QDateTime() << QByteArray("\"\"\r\n");
        QTest::newRow("non-ASCII in UTF-8") << QStringLiteral("£2.50") << QDateTime()
                                            << QByteArray("\"\xC2\xA3"
                                                          "2.50\"\r\n");
        // A date record is written between '#' marks in ISO date order with a 24-hour time, and
        // without the quotes a text gets.
        QTest::newRow("date and time, 24-hour")
            << QString() << QDateTime(QDate(2006, 2, 20), QTime(21, 10, 5)) << QByteArray("#2006-02-20 21:10:05#\r\n");
        // A time of exactly 00:00:00 is left out and only the date is written. The next row shows
        // that a single second brings the time back.
        QTest::newRow("exactly midnight")
            << QString() << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0)) << QByteArray("#2024-03-05#\r\n");
        QTest::newRow("one second after midnight")
            << QString() << QDateTime(QDate(2024, 3, 5), QTime(0, 0, 1)) << QByteArray("#2024-03-05 00:00:01#\r\n");
        QTest::newRow("morning hour padded")
            << QString() << QDateTime(QDate(2024, 12, 1), QTime(9, 5, 7)) << QByteArray("#2024-12-01 09:05:07#\r\n");
    }

    // Output mode without an encoding writes UTF-8, as the non-ASCII row expects, and close must
    // come before the bytes are read back.
    void writerRecords()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, when);
        QFETCH(QByteArray, bytes);
        const QString path = at(QStringLiteral("log.txt"));
        VbFile file;
        file.openForOutput(path);
        RecordWriter writer(file);
        // The row chooses the overload: write(QDateTime) for dates and write(QString) for texts.
        if (when.isValid())
            writer.write(when);
        else
            writer.write(text);
        file.close();
        QCOMPARE(readBytes(path), bytes);
    }

    void readerModes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lineRecords");
        QTest::addColumn<QStringList>("inputRecords");
        QTest::newRow("well-formed log")
            << QByteArray("#2006-02-20 21:10:05#\r\n\"PC 1,10:00,11:00,Bob,2.50,M001\"\r\n\"End Total 2.5\"\r\n")
            << QStringList { "#2006-02-20 21:10:05#", "PC 1,10:00,11:00,Bob,2.50,M001", "End Total 2.5" }
            << QStringList { "#2006-02-20 21:10:05#", "PC 1,10:00,11:00,Bob,2.50,M001", "End Total 2.5" };
        QTest::newRow("midnight date record")
            << QByteArray("#2024-03-05#\r\n") << QStringList { "#2024-03-05#" } << QStringList { "#2024-03-05#" };
        // In Line mode only the outer quotes are removed. In Input mode the inner quote closes the
        // field, so "say " is read, and the rest up to the line end is dropped rather than read as
        // a field.
        QTest::newRow("inner quote") << QByteArray("\"say \"hi\" now\"\r\n\"next\"\r\n")
                                     << QStringList { "say \"hi\" now", "next" } << QStringList { "say ", "next" };
        // Input mode: the field closes at the inner quote, the text from there to the comma is
        // dropped, and " Bob\"" after the comma is an unquoted field, trimmed to Bob with its
        // trailing quote kept.
        QTest::newRow("inner quote then comma")
            << QByteArray("\"Sign On: \"Ann\", Bob\"\r\n") << QStringList { "Sign On: \"Ann\", Bob" }
            << QStringList { "Sign On: ", "Bob\"" };
        QTest::newRow("comma inside quotes")
            << QByteArray("\"a,b\"\r\n") << QStringList { "a,b" } << QStringList { "a,b" };
        QTest::newRow("blank line") << QByteArray("\"a\"\r\n\r\n\"b\"\r\n") << QStringList { "a", "", "b" }
                                    << QStringList { "a", "", "b" };
        QTest::newRow("last line without CR LF")
            << QByteArray("\"a\"\r\n\"b\"") << QStringList { "a", "b" } << QStringList { "a", "b" };
        QTest::newRow("LF line ends") << QByteArray("\"a\"\n\"b\"\n") << QStringList { "a", "b" }
                                      << QStringList { "a", "b" };
        // Line mode keeps the line as it is, spaces included. Input mode splits at the comma and
        // trims each unquoted field, so "  12.5  " becomes 12.5.
        QTest::newRow("unquoted fields") << QByteArray("  12.5  , x \r\n") << QStringList { "  12.5  , x " }
                                         << QStringList { "12.5", "x" };
        QTest::newRow("empty quoted text") << QByteArray("\"\"\r\n") << QStringList { "" } << QStringList { "" };
        QTest::newRow("old log in Windows-1252") << QByteArray("\"Total \xA3"
                                                               "5\"\r\n")
                                                 << QStringList { "Total £5" } << QStringList { "Total £5" };
        // An empty file gives no records at all, not one empty record.
        QTest::newRow("empty file") << QByteArray() << QStringList {} << QStringList {};
    }

    // Every row is read three ways: whole-file Line mode, whole-file Input mode, and record by
    // record with inputOnLine.
    void readerModes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lineRecords);
        QFETCH(QStringList, inputRecords);
        const QString path = at(QStringLiteral("records.txt"));
        writeBytes(path, bytes);
        // readAll opens the path itself and returns every record. Line mode yields one record per
        // line.
        QCOMPARE(RecordReader::readAll(path, RecordReader::Mode::Line), lineRecords);
        QCOMPARE(RecordReader::readAll(path, RecordReader::Mode::Input), inputRecords);
        // Where each quoted field closes on its own line, Input # kept to one line reads the same.
        VbFile file;
        // The same bytes are opened again as an input VbFile to read with inputOnLine. The loop
        // checks eof before each read, because a read past the end raises 62.
        file.openForInput(path);
        QStringList onLine;
        while (!file.eof())
            onLine << file.inputOnLine();
        QCOMPARE(onLine, inputRecords);
    }

    // A line a power cut broke off in the middle of a quoted text: Input # runs on to the next
    // double quote, through the lines after it; kept to one line, it ends at the line end and
    // the lines after it read as written.
    void aCutLineTakesNothingOfTheLinesAfterIt()
    {
        // The second line opens a quote that never closes, as a power cut would leave it. The date
        // and total lines after it must come through unharmed.
        const QString path = at(QStringLiteral("cut.txt"));
        writeBytes(path,
            "\"PC 1, \xC2\xA3"
            "7.5,\"\r\n\"PC 3, \xC2\xA3"
            "5, \xC2\xA3\r\n#2026-12-15 09:00:00#\r\n\"End Total 7.5\"\r\n");
        VbFile file;
        file.openForInput(path);
        QStringList records;
        while (!file.eof())
            records << file.inputOnLine();
        // Kept to its line, the open quote ends at the CR LF, so the cut record ends with its
        // trailing '£' and its inner comma does not split it. The next two lines are then read as
        // written.
        QCOMPARE(records, (QStringList { "PC 1, £7.5,", "PC 3, £5, £", "#2026-12-15 09:00:00#", "End Total 7.5" }));
    }

    // Before a line of its own, a file whose last line a power cut broke off gets the line end it
    // lacks; a file ending in one, or empty, gets nothing.
    void finishLastLine_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // An unterminated last line gets CR LF before the new line is printed, so "PC 3, x" and b
        // stay on separate lines.
        QTest::newRow("a line cut short")
            << QByteArray("\"a\"\r\n\"PC 3, x") << QByteArray("\"a\"\r\n\"PC 3, x\r\nb\r\n");
        // A file cut right after the CR gets only the LF, not a second CR LF, which would leave a
        // blank line.
        QTest::newRow("cut between CR and LF") << QByteArray("\"a\"\r") << QByteArray("\"a\"\r\nb\r\n");
        QTest::newRow("whole lines") << QByteArray("\"a\"\r\n") << QByteArray("\"a\"\r\nb\r\n");
        QTest::newRow("LF line ends") << QByteArray("\"a\"\n") << QByteArray("\"a\"\nb\r\n");
        QTest::newRow("an empty file") << QByteArray() << QByteArray("b\r\n");
    }
    // finishLastLine must run after openForAppend and before the first print. printLine always
    // ends with CR LF, even after a file that used bare LF endings.
    void finishLastLine()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QString path = at(QStringLiteral("log.txt"));
        writeBytes(path, before);
        VbFile file;
        file.openForAppend(path);
        file.finishLastLine();
        file.printLine(QStringLiteral("b"));
        file.close();
        QCOMPARE(readBytes(path), after);
    }

    // Cut back in Append (what a power cut left after the last byte written), the next bytes go
    // on from there; a length beyond the file's size raises 57 and cuts nothing.
    void cutBackLetsTheNextBytesGoOnFromThere()
    {
        const QString path = at(QStringLiteral("log.txt"));
        // The file holds a 5-byte line followed by 8 zero bytes, 13 bytes in all. A cut to 5 keeps
        // the line and drops the zeros.
        writeBytes(path, QByteArray("\"a\"\r\n") + QByteArray(8, '\0'));
        VbFile file;
        file.openForAppend(path);
        // 100 is beyond the 13-byte file, so 57 is raised and the length stays 13. cutBack(5)
        // below then works from the whole file.
        QCOMPARE(errorOf([&] { file.cutBack(100); }), 57);
        file.cutBack(5);
        // putBytes writes the raw bytes at the new end of the file, so b follows the kept line
        // directly and no zero byte is left between them.
        file.putBytes("b\r\n");
        file.close();
        QCOMPARE(readBytes(path), QByteArray("\"a\"\r\nb\r\n"));
    }

    // The texts hold '@', '~', commas, inner quotes, a leading '#' and the empty string. Line mode
    // must return each one exactly as written.
    void writtenRecordsReadBackInLineMode()
    {
        const QString path = at(QStringLiteral("arf.dat"));
        const QStringList texts { QStringLiteral("1@True@0~1~~@0,2@M1"), QStringLiteral("a \"b\", c"),
            QStringLiteral("#12.5"), QString() };
        VbFile file;
        file.openForRewrite(path);
        RecordWriter writer(file);
        for (const QString &t : texts)
            writer.write(t);
        writer.write(QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
        file.close();
        // The date written last reads back in Line mode as its '#'-marked form, not as a date
        // value.
        QCOMPARE(RecordReader::readAll(path, RecordReader::Mode::Line), texts + QStringList { "#2024-03-05#" });
    }

    void readingPastTheEndRaises62()
    {
        const QString path = at(QStringLiteral("reply.wlf"));
        writeBytes(path, "");
        VbFile file;
        file.openForInput(path);
        // An empty file is at its end as soon as it is opened.
        QVERIFY(file.eof());
        // Both read calls raise 62 on an empty file, so a caller must test eof before each read.
        QCOMPARE(errorOf([&] { file.lineInput(); }), 62);
        QCOMPARE(errorOf([&] { file.input(); }), 62);

        // The path is rewritten after `file` opened it. The second read uses a new VbFile so it
        // sees the new one-line content.
        writeBytes(path, "one\r\n");
        VbFile again;
        again.openForInput(path);
        // lineInput drops the CR LF, and after the only line eof is true, so a further read raises
        // 62.
        QCOMPARE(again.lineInput(), QStringLiteral("one"));
        QVERIFY(again.eof());
        QCOMPARE(errorOf([&] { again.lineInput(); }), 62);
    }

    // --- VB's file statements -------------------------------------------------------------

    void outputEmptiesAppendKeeps()
    {
        // plain.txt starts as the 9 bytes that init wrote. Each block closes its file when the
        // VbFile leaves scope.
        const QString path = at(QStringLiteral("plain.txt"));
        {
            VbFile file;
            file.openForAppend(path);
            file.printLine(QStringLiteral("more"));
            // LOF counts the bytes already in the file plus those printed: 9 + "more\r\n" (6) =
            // 15. printLine writes text without quotes.
            QCOMPARE(file.LOF(), qint64(15));
        }
        QCOMPARE(readBytes(path), QByteArray("\"plain\"\r\nmore\r\n"));
        {
            VbFile file;
            file.openForOutput(path);
            // Output mode empties the existing file before writing, so only "only\r\n" (6 bytes)
            // remains, as FileLen confirms.
            file.printLine(QStringLiteral("only"));
        }
        QCOMPARE(readBytes(path), QByteArray("only\r\n"));
        QCOMPARE(FileLen(path), qint64(6));

        // Append mode creates a missing file, even when nothing is printed before close.
        VbFile created;
        created.openForAppend(at(QStringLiteral("new.txt")));
        created.close();
        QVERIFY(QFileInfo::exists(at(QStringLiteral("new.txt"))));
    }

    void guardFilesUseWindows1252()
    {
        const QString path = at(QStringLiteral("guard.tmr"));
        VbFile out;
        // With Windows-1252 chosen, each character of the code page is written as one byte, not in
        // UTF-8.
        out.openForOutput(path, TextEncoding::Windows1252);
        out.printLine(QStringLiteral("5~1~£~é"));
        out.close();
        QCOMPARE(readBytes(path), QByteArray("5~1~\xA3~\xE9\r\n"));

        // A reply that happens to be valid UTF-8 is still the guard's code page.
        writeBytes(path, "\xC2\xA3\r\n");
        VbFile in;
        in.openForInput(path, TextEncoding::Windows1252);
        // The encoding chosen when opening overrides the UTF-8 check. The two bytes stay two
        // Windows-1252 characters even though together they form valid UTF-8.
        QCOMPARE(in.lineInput(), QStringLiteral("Â£"));
    }

    // A file from outside may be of any size: a bounded read takes only its head.
    void boundedInputReadsOnlyTheHead()
    {
        // The space in the name is intentional, so the bounded open is checked with such a path.
        const QString path = dir->filePath(QStringLiteral("PC 1.wlf"));
        // One line of 100000 bytes, then a second line that a bounded read must never reach.
        writeBytes(path, QByteArray(100000, 'a') + "\r\nsecond\r\n");
        VbFile in;
        // The third argument limits the read to the first 10 bytes of the file.
        in.openForInput(path, TextEncoding::Windows1252, 10);
        // The first line stops at the 10-byte limit, with no line end, and the rest of the long
        // line is never read.
        QCOMPARE(in.lineInput(), QString(10, QLatin1Char('a')));
        // Past the limit the file counts as ended, so "second" is never returned.
        QVERIFY(in.eof());
    }

    // Each action gets the folder root, and the expected number is what errorOf must report. The
    // row whose expected number is 0 must raise nothing.
    void fileErrors_data()
    {
        QTest::addColumn<FileAction>("action");
        QTest::addColumn<int>("error");
        // The unary plus turns each captureless lambda into the plain function pointer that
        // FileAction names.
        QTest::newRow("52 empty name") << FileAction(+[](const QString &) {
            VbFile f;
            f.openForOutput({});
        }) << 52;
        QTest::newRow("52 blank name") << FileAction(+[](const QString &) {
            VbFile f;
            f.openForInput(QStringLiteral("  "));
        }) << 52;
        QTest::newRow("52 statement on a closed file") << FileAction(+[](const QString &) {
            VbFile f;
            f.printLine(QStringLiteral("x"));
        }) << 52;
        QTest::newRow("52 FileLen of empty name") << FileAction(+[](const QString &) { FileLen({}); }) << 52;
        QTest::newRow("53 input of a missing file") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForInput(r + "/none.txt");
        }) << 53;
        QTest::newRow("53 FileLen of a missing file")
            << FileAction(+[](const QString &r) { FileLen(r + "/none.txt"); }) << 53;
        QTest::newRow("53 Kill of a missing file")
            << FileAction(+[](const QString &r) { Kill(r + "/none.txt"); }) << 53;
        QTest::newRow("53 GetAttr of a missing file")
            << FileAction(+[](const QString &r) { GetAttr(r + "/none.txt"); }) << 53;
        QTest::newRow("53 SetAttr of a missing file")
            << FileAction(+[](const QString &r) { SetAttr(r + "/none.txt", 0); }) << 53;
        QTest::newRow("53 FileDateTime of a missing file")
            << FileAction(+[](const QString &r) { FileDateTime(r + "/none.txt"); }) << 53;
        QTest::newRow("53 FileCopy of a missing source")
            << FileAction(+[](const QString &r) { FileCopy(r + "/none.txt", r + "/copy.txt"); }) << 53;
        QTest::newRow("54 printing to an input file") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForInput(r + "/plain.txt");
            f.printLine(QStringLiteral("x"));
        }) << 54;
        QTest::newRow("55 output of a path open for output") << FileAction(+[](const QString &r) {
            VbFile a;
            a.openForOutput(r + "/plain.txt");
            VbFile b;
            b.openForOutput(r + "/plain.txt");
        }) << 55;
        // A path open for input may be opened for append, even under another spelling. This row
        // only holds if nothing is raised.
        QTest::newRow("append while the path is open for input is allowed") << FileAction(+[](const QString &r) {
            VbFile a;
            a.openForInput(r + "/plain.txt");
            VbFile b;
            // The path goes through folder/.. so the open check must compare resolved paths, not
            // the strings as written.
            b.openForAppend(r + "/folder/../plain.txt");
        }) << 0;
        // The same spelling as the row above, but here the first open is for output, so the append
        // raises 55.
        QTest::newRow("55 append of a path open for output, other spelling") << FileAction(+[](const QString &r) {
            VbFile a;
            a.openForOutput(r + "/plain.txt");
            VbFile b;
            b.openForAppend(r + "/folder/../plain.txt");
        }) << 55;
        // Opening a VbFile that is already open raises 55 even for input, which the previous row
        // shows can otherwise share a path.
        QTest::newRow("55 opening an open VbFile again") << FileAction(+[](const QString &r) {
            VbFile a;
            a.openForInput(r + "/plain.txt");
            a.openForInput(r + "/plain.txt");
        }) << 55;
        // plain.txt holds one line, so the second lineInput is the read past the end.
        QTest::newRow("62 reading past the end") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForInput(r + "/plain.txt");
            f.lineInput();
            f.lineInput();
        }) << 62;
        QTest::newRow("75 folder opened for input") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForInput(r + "/folder");
        }) << 75;
        QTest::newRow("75 folder opened for output") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForOutput(r + "/folder");
        }) << 75;
        QTest::newRow("75 read-only file opened for output") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForOutput(r + "/readonly.txt");
        }) << 75;
        QTest::newRow("75 read-only file opened for append") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForAppend(r + "/readonly.txt");
        }) << 75;
        QTest::newRow("75 read-only file rewritten") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForRewrite(r + "/readonly.txt");
        }) << 75;
        // writeWholeFile is held to the same read-only rule as the open modes.
        QTest::newRow("75 read-only file written whole")
            << FileAction(+[](const QString &r) { writeWholeFile(r + "/readonly.txt", "x"); }) << 75;
        QTest::newRow("75 Kill of a read-only file")
            << FileAction(+[](const QString &r) { Kill(r + "/readonly.txt"); }) << 75;
        QTest::newRow("75 FileCopy onto a read-only file")
            << FileAction(+[](const QString &r) { FileCopy(r + "/plain.txt", r + "/readonly.txt"); }) << 75;
        QTest::newRow("75 FileCopy onto a folder")
            << FileAction(+[](const QString &r) { FileCopy(r + "/plain.txt", r + "/folder"); }) << 75;
        QTest::newRow("75 MkDir of an existing folder")
            << FileAction(+[](const QString &r) { MkDir(r + "/folder"); }) << 75;
        QTest::newRow("75 MkDir over a file") << FileAction(+[](const QString &r) { MkDir(r + "/plain.txt"); }) << 75;
        QTest::newRow("76 output into a missing folder") << FileAction(+[](const QString &r) {
            VbFile f;
            f.openForOutput(r + "/nofolder/x.txt");
        }) << 76;
        QTest::newRow("76 input from a missing folder") << FileAction(+[](const QString &r) {
            VbFile f;
            // Backslashes act as folder separators, so this fails on the missing folder with 76
            // rather than on the missing file with 53.
            f.openForInput(r + "\\nofolder\\x.txt");
        }) << 76;
        QTest::newRow("76 MkDir under a missing folder")
            << FileAction(+[](const QString &r) { MkDir(r + "/nofolder/sub"); }) << 76;
        QTest::newRow("76 FileCopy into a missing folder")
            << FileAction(+[](const QString &r) { FileCopy(r + "/plain.txt", r + "/nofolder/x.txt"); }) << 76;
        QTest::newRow("76 whole write into a missing folder")
            << FileAction(+[](const QString &r) { writeWholeFile(r + "/nofolder/x.txt", "x"); }) << 76;
    }

    // init runs before each row, so every row starts from the standard folder and rows cannot
    // affect one another.
    void fileErrors()
    {
        QFETCH(FileAction, action);
        QFETCH(int, error);
        // The action runs on the root that init made for this row. Any VbFile it opened goes out
        // of scope when the lambda returns.
        QCOMPARE(errorOf([&] { action(root); }), error);
        // A failed statement leaves the read-only file as it was.
        QCOMPARE(readBytes(at(QStringLiteral("readonly.txt"))), QByteArray("\"kept\"\r\n"));
    }

    // Only a regular file is opened, and nothing in a file's place is waited on: a pipe (with no
    // reader, or with one), a socket, a device or a link to nothing is refused at once with 75, in
    // every mode, and the link to nothing makes no file where it points.
    void onlyARegularFileIsOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("mode");
        // Every kind is paired with every mode, giving 5 × 4 = 20 rows.
        for (const char *kind : { "pipe", "pipe with a reader", "socket", "device", "link to nothing" }) {
            for (const char *mode : { "output", "append", "input", "rewrite" })
                QTest::newRow(qPrintable(QStringLiteral("a %1 opened for %2").arg(kind, mode))) << kind << mode;
        }
    }
    // Each row puts something that is not a regular file at day.txt and then opens it. The print
    // and close are there in case the open does not refuse.
    void onlyARegularFileIsOpened()
    {
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        const QString path = at(QStringLiteral("day.txt"));
        // QFile::encodeName gives the local byte form of the path that the POSIX calls below need.
        const QByteArray local = QFile::encodeName(path);
        // Holds the descriptor of a pipe reader or a bound socket so it can be closed after the
        // open is tried. It stays -1 when there is none.
        int other = -1;
        if (kind.startsWith(QLatin1String("pipe"))) {
            // A FIFO with no reader is the case where a plain open for writing would block. The
            // expected 75 shows the open refuses instead of waiting.
            QCOMPARE(::mkfifo(local.constData(), 0644), 0);
            if (kind.endsWith(QLatin1String("reader")))
                QVERIFY((other = ::open(local.constData(), O_RDONLY | O_NONBLOCK)) >= 0);
        } else if (kind == QLatin1String("socket")) {
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            // The check leaves at least one zero byte after the copied path, since the address was
            // zero-initialised and memcpy copies no terminator.
            QVERIFY(local.size() < static_cast<qsizetype>(sizeof(address.sun_path)));
            std::memcpy(address.sun_path, local.constData(), static_cast<size_t>(local.size()));
            QVERIFY((other = ::socket(AF_UNIX, SOCK_STREAM, 0)) >= 0);
            QCOMPARE(::bind(other, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
        } else if (kind == QLatin1String("device")) {
            // A null device of its own, never the machine's: a write that took it would change
            // nothing else.
            if (::mknod(local.constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("no device can be made here");
        } else {
            // day.txt becomes a symlink to gone.txt, which does not exist. The last check shows no
            // open mode created the file it points to.
            QVERIFY(QFile::link(at(QStringLiteral("gone.txt")), path));
        }
        // errorOf runs the whole block and reports the first error raised. If the open raises, the
        // print and close are never reached.
        const int error = errorOf([&] {
            VbFile file;
            if (mode == QLatin1String("output"))
                file.openForOutput(path);
            else if (mode == QLatin1String("append"))
                file.openForAppend(path);
            else if (mode == QLatin1String("input"))
                file.openForInput(path);
            else
                file.openForRewrite(path);
            file.printLine(QStringLiteral("PC 1"));
            file.close();
        });
        // Closed before the comparisons, because a failing QCOMPARE returns from the test at once
        // and would leave the descriptor open.
        if (other >= 0)
            ::close(other);
        QCOMPARE(error, 75);
        // Holds for every kind, and matters for the link rows: an output or append through the
        // dangling link must not have created its target.
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("gone.txt"))));
    }

    // Two files are left open in different modes, and a second append to the same path proves the
    // first still holds it before Reset.
    void resetClosesEveryOpenFile()
    {
        const QString path = at(QStringLiteral("plain.txt"));
        VbFile first;
        first.openForAppend(path);
        first.printLine(QStringLiteral("line"));
        VbFile rewrite;
        rewrite.openForRewrite(at(QStringLiteral("arf.dat")));
        rewrite.printLine(QStringLiteral("\"1@True\""));

        VbFile second;
        // While `first` has plain.txt open for append, a second append of that path raises 55.
        QCOMPARE(errorOf([&] { second.openForAppend(path); }), 55);
        // Reset closes both files. The final checks show that the text printed before it is kept
        // for both modes.
        VbFile::Reset();
        QVERIFY(!first.isOpen());
        QVERIFY(!rewrite.isOpen());
        second.openForAppend(path);
        second.printLine(QStringLiteral("after"));
        second.close();
        QCOMPARE(readBytes(path), QByteArray("\"plain\"\r\nline\r\nafter\r\n"));
        // Reset commits the rewrite's content just as close would. The next test shows that
        // dropping the object without close leaves the old file.
        QCOMPARE(readBytes(at(QStringLiteral("arf.dat"))), QByteArray("\"1@True\"\r\n"));
    }

    // Rewrite writes the new content apart from the file and puts it in place only at close.
    void interruptedRewriteKeepsTheOldFile()
    {
        const QString path = at(QStringLiteral("arf.dat"));
        writeBytes(path, "\"old\"\r\n");
        {
            VbFile file;
            file.openForRewrite(path);
            file.printLine(QStringLiteral("\"half"));
            // The writer fails here and the file object goes away without close().
        }
        // The object was destroyed without close, so the half-written "half" line never reached
        // the path.
        QCOMPARE(readBytes(path), QByteArray("\"old\"\r\n"));

        VbFile file;
        file.openForRewrite(path);
        file.printLine(QStringLiteral("\"new\""));
        // Even while the rewrite is open and printed to, the path still shows the old bytes. Only
        // the close below replaces them.
        QCOMPARE(readBytes(path), QByteArray("\"old\"\r\n"));
        file.close();
        QCOMPARE(readBytes(path), QByteArray("\"new\"\r\n"));
    }

    // A whole-file write stands whole at the file's name, whatever was there: no file, a file,
    // or a link to a file (the file it leads to takes the content and the link stays). Nothing
    // of the new content is left beside it.
    void aWholeFileWriteStandsInItsPlace_data()
    {
        QTest::addColumn<QString>("there");
        QTest::newRow("no file") << "";
        QTest::newRow("a file") << "file";
        QTest::newRow("a link to a file") << "link";
    }
    // Uses a temporary folder of its own, so the final listing sees only the files this test made
    // and not the standard set.
    void aWholeFileWriteStandsInItsPlace()
    {
        QFETCH(QString, there);
        // Removed at the end of this function, independently of `dir`, which cleanup removes.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("arf.dat"));
        const QString linked = folder.filePath(QStringLiteral("target.dat"));
        if (there == QLatin1String("file"))
            writeBytes(path, "old");
        if (there == QLatin1String("link")) {
            writeBytes(linked, "old");
            QVERIFY(QFile::link(linked, path));
        }
        writeWholeFile(path, "new");
        QCOMPARE(readBytes(path), QByteArray("new"));
        // The path is a symlink afterwards exactly when it was one before. The write went through
        // the link and did not replace it with a plain file.
        QCOMPARE(QFileInfo(path).isSymLink(), there == QLatin1String("link"));
        QStringList expected { QStringLiteral("arf.dat") };
        if (there == QLatin1String("link")) {
            QCOMPARE(readBytes(linked), QByteArray("new"));
            expected << QStringLiteral("target.dat");
        }
        // The listing includes hidden and system entries, so a temporary file the write left
        // beside the target would show up here.
        QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            expected);
    }

    void wholeFileWritesKeepTheHiddenMark()
    {
        // The hidden mark cannot be kept where the file system never stores it.
        if (!hiddenKept)
            QSKIP("this file system keeps no extended attributes");
        const QString path = at(QStringLiteral("hidden.txt"));
        // A whole-file write replaces the content, yet the read-back shows the hidden mark stays
        // on the file.
        writeWholeFile(path, "whole");
        QCOMPARE(readBytes(path), QByteArray("whole"));
        QCOMPARE(GetAttr(path), vb::Hidden);

        VbFile file;
        // Rewrite also puts new content in place at close, and it too must carry the mark over.
        file.openForRewrite(path);
        file.printLine(QStringLiteral("again"));
        file.close();
        QCOMPARE(GetAttr(path), vb::Hidden);
    }

    void killDeletesMatchingNormalFilesOnly()
    {
        writeBytes(at(QStringLiteral("A.LOG")), "a");
        writeBytes(at(QStringLiteral("b.log")), "b");
        writeBytes(at(QStringLiteral("c.txt")), "c");
        // A backslash pattern with a wildcard matches without regard to case, so *.log removes
        // both A.LOG and b.log and leaves c.txt.
        Kill(root + QStringLiteral("\\*.log"));
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("A.LOG"))));
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("b.log"))));
        QVERIFY(QFileInfo::exists(at(QStringLiteral("c.txt"))));

        if (hiddenKept) {
            // Kill matches only normal files, so a hidden file is not found and raises 53 instead
            // of being deleted.
            QCOMPARE(errorOf([&] { Kill(at(QStringLiteral("hidden.txt"))); }), 53);
            QVERIFY(QFileInfo::exists(at(QStringLiteral("hidden.txt"))));
        }
        // The way the callers delete a log: make it normal first.
        SetAttr(at(QStringLiteral("readonly.txt")), vb::Normal);
        // Kill raises 75 on a read-only file, as the fileErrors rows show, so the read-only mark
        // is cleared first.
        Kill(at(QStringLiteral("readonly.txt")));
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("readonly.txt"))));
    }

    // removeFileQuietly reports by its return value and never raises, even for an empty name.
    void quietDeleteNeverRaises()
    {
        QVERIFY(!removeFileQuietly(at(QStringLiteral("none.txt"))));
        QVERIFY(!removeFileQuietly(QString()));
        // The read-only file is not deleted. The call only returns false and the file is left in
        // place.
        QVERIFY(!removeFileQuietly(at(QStringLiteral("readonly.txt"))));
        QVERIFY(QFileInfo::exists(at(QStringLiteral("readonly.txt"))));
        QVERIFY(removeFileQuietly(at(QStringLiteral("plain.txt"))));
        QVERIFY(!QFileInfo::exists(at(QStringLiteral("plain.txt"))));
    }

    // The old target is longer than nothing but holds different bytes, and the source is over 200
    // KiB, so the copy must replace the whole target.
    void fileCopyReplacesAnExistingFile()
    {
        const QString target = at(QStringLiteral("setup.exe"));
        writeBytes(target, "an older, longer setup");
        // The "end" tail lets the comparison catch a copy cut short after its first 200 KiB.
        QByteArray big(200 * 1024, 'x');
        big.append("end");
        writeBytes(at(QStringLiteral("download.tmp")), big);
        FileCopy(at(QStringLiteral("download.tmp")), target);
        QCOMPARE(readBytes(target), big);
        // Copying from a normal source leaves the replaced target normal.
        QCOMPARE(GetAttr(target), vb::Normal);
        // The source's read-only mark goes to the new copy.
        FileCopy(at(QStringLiteral("readonly.txt")), at(QStringLiteral("copy.txt")));
        QCOMPARE(GetAttr(at(QStringLiteral("copy.txt"))), vb::ReadOnly);
    }

    void mkDirMakesOneFolder()
    {
        // A backslash separator is accepted, and exactly one new folder is made under the root.
        MkDir(root + QStringLiteral("\\Reports"));
        QVERIFY(QFileInfo(at(QStringLiteral("Reports"))).isDir());
        // A folder reads back as Directory alone, with no Normal or ReadOnly bits.
        QCOMPARE(GetAttr(at(QStringLiteral("Reports"))), vb::Directory);
    }

    // --- attributes and listings ----------------------------------------------------------

    void attributesRoundTrip_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::newRow("normal") << vb::Normal;
        QTest::newRow("read-only") << vb::ReadOnly;
        QTest::newRow("hidden") << vb::Hidden;
        QTest::newRow("read-only and hidden (log between writes)") << (vb::ReadOnly | vb::Hidden);
    }

    // Each row sets a combination and reads it back. A hidden combination is skipped where the
    // mark is not kept.
    void attributesRoundTrip()
    {
        QFETCH(int, attributes);
        if ((attributes & vb::Hidden) && !hiddenKept)
            QSKIP("this file system keeps no extended attributes");
        const QString path = at(QStringLiteral("20-02-2006.txt"));
        writeBytes(path, "");
        // Both marks are set first, so each row must also clear every mark it does not ask for.
        SetAttr(path, vb::ReadOnly | vb::Hidden);
        SetAttr(path, attributes);
        QCOMPARE(GetAttr(path), attributes);
        // ReadOnly must remove write permission for owner, group and others alike. Normal must
        // leave at least one of them.
        const bool writable
            = QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        QCOMPARE(writable, !(attributes & vb::ReadOnly));
        SetAttr(path, vb::Normal);
        QCOMPARE(GetAttr(path), vb::Normal);
    }

    void dirFilters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QStringList>("names");
        // Files: both.txt (3), hidden.txt (2), normal.txt, ReadOnly.txt (1), UPPER.TXT; folder sub.txt.
        QTest::newRow("0 normal and read-only")
            << vb::Normal << QStringList { "normal.txt", "ReadOnly.txt", "UPPER.TXT" };
        QTest::newRow("1 the same") << vb::ReadOnly << QStringList { "normal.txt", "ReadOnly.txt", "UPPER.TXT" };
        QTest::newRow("2 adds hidden") << vb::Hidden
                                       << QStringList { "both.txt", "hidden.txt", "normal.txt", "ReadOnly.txt",
                                              "UPPER.TXT" };
        QTest::newRow("16 adds folders") << vb::Directory
                                         << QStringList { "normal.txt", "ReadOnly.txt", "sub.txt", "UPPER.TXT" };
        QTest::newRow("18 everything") << (vb::Hidden | vb::Directory)
                                       << QStringList { "both.txt", "hidden.txt", "normal.txt", "ReadOnly.txt",
                                              "sub.txt", "UPPER.TXT" };
    }

    // The pattern *.TXT leaves out other.dat, and the sub.txt folder appears only with the
    // Directory filter.
    void dirFilters()
    {
        QFETCH(int, filter);
        QFETCH(QStringList, names);
        // Without a kept hidden mark, both.txt and hidden.txt would count as normal and every row
        // would list them.
        if (!hiddenKept)
            QSKIP("this file system keeps no extended attributes");
        const QString folder = at(QStringLiteral("logs"));
        QVERIFY(QDir().mkdir(folder));
        for (const char *name : { "both.txt", "hidden.txt", "normal.txt", "ReadOnly.txt", "UPPER.TXT", "other.dat" })
            writeBytes(folder + QLatin1Char('/') + QLatin1String(name), "x");
        QVERIFY(QDir(folder).mkdir(QStringLiteral("sub.txt")));
        SetAttr(folder + QStringLiteral("/both.txt"), vb::ReadOnly | vb::Hidden);
        SetAttr(folder + QStringLiteral("/hidden.txt"), vb::Hidden);
        SetAttr(folder + QStringLiteral("/ReadOnly.txt"), vb::ReadOnly);

        // Matching ignores case, so *.TXT also takes the lower-case names. Results come sorted
        // without regard to case, as in "normal.txt, ReadOnly.txt, UPPER.TXT".
        QCOMPARE(dirAll(folder + QStringLiteral("\\*.TXT"), filter), names);
        // After the listing is used up, a further DirNext keeps returning an empty name.
        QCOMPARE(DirNext(), QString());
    }

    void dirGivesTheNameAsStored()
    {
        writeBytes(at(QStringLiteral("ovrpt.mdb")), "x");
        // The pattern matches without regard to case, but the name returned is the spelling stored
        // on disk.
        QCOMPARE(Dir(at(QStringLiteral("OVRPT.MDB"))), QStringLiteral("ovrpt.mdb"));
        QCOMPARE(Dir(at(QStringLiteral("ovrpt.mdb"))), QStringLiteral("ovrpt.mdb"));

        // Only Linux can hold both spellings; the one asked for comes first.
        writeBytes(at(QStringLiteral("ARF.DAT")), "x");
        writeBytes(at(QStringLiteral("arf.dat")), "x");
        // With both spellings present, the exact spelling asked for comes first and the other
        // follows.
        QCOMPARE(dirAll(at(QStringLiteral("arf.dat")), vb::Normal), (QStringList { "arf.dat", "ARF.DAT" }));
        // Asking for the other spelling puts that one first instead.
        QCOMPARE(Dir(at(QStringLiteral("ARF.DAT"))), QStringLiteral("ARF.DAT"));
    }

    void dirEdgeCases_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("first");
        QTest::newRow("missing folder") << "nofolder/*.txt" << vb::Normal << "";
        QTest::newRow("nothing matches") << "*.mdb" << vb::Normal << "";
        QTest::newRow("folder by name, folder filter") << "FOLDER" << vb::Directory << "folder";
        QTest::newRow("folder by name, file filter") << "folder" << vb::Normal << "";
        // An empty pattern after the '/' lists the whole folder with the Normal filter. Folders
        // are left out and sorting puts plain.txt first, unless hidden.txt counts as normal.
        QTest::newRow("folder ending in a separator lists it") << "" << vb::Normal << "plain.txt";
        QTest::newRow("question mark") << "pl?in.*" << vb::Normal << "plain.txt";
        // With the Directory filter, "folder" sorts ahead of hidden.txt and plain.txt.
        QTest::newRow("star dot star") << "*.*" << vb::Directory << "folder";
        QTest::newRow("hidden file with filter 0") << "hidden.txt" << vb::Normal << "";
    }

    // Only the first match is checked, through a single Dir call.
    void dirEdgeCases()
    {
        QFETCH(QString, pattern);
        QFETCH(int, filter);
        QFETCH(QString, first);
        // Where the mark is lost, hidden.txt counts as normal: it would sort first in the
        // empty-pattern row and be found in its own row, so both rows are skipped.
        if (!hiddenKept && (pattern.isEmpty() || pattern == QLatin1String("hidden.txt")))
            QSKIP("this file system keeps no extended attributes");
        QCOMPARE(Dir(root + QLatin1Char('/') + pattern, filter), first);
    }

    // Kill runs between Dir and DirNext on a file outside the search, and the search must go on
    // where it stopped.
    void dirSearchSurvivesKill()
    {
        writeBytes(at(QStringLiteral("a.tmp")), "x");
        writeBytes(at(QStringLiteral("b.tmp")), "x");
        QCOMPARE(Dir(at(QStringLiteral("*.tmp"))), QStringLiteral("a.tmp"));
        // plain.txt does not match *.tmp. The next DirNext still returns b.tmp, so Kill did not
        // reset the Dir search.
        Kill(at(QStringLiteral("plain.txt")));
        QCOMPARE(DirNext(), QStringLiteral("b.tmp"));
    }

    void fileDateTimeHasWholeSeconds()
    {
        const QString path = at(QStringLiteral("PC 1.wlf"));
        writeBytes(path, "x");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The time is set with 750 ms, so a FileDateTime that rounded would give 10:20:31.
        const QDateTime written(QDate(2024, 3, 5), QTime(10, 20, 30, 750));
        QVERIFY(file.setFileTime(written, QFileDevice::FileModificationTime));
        file.close();
        const QDateTime seen = FileDateTime(path);
        // The milliseconds are cut off, not rounded: 10:20:30.750 becomes 10:20:30.
        QCOMPARE(seen, QDateTime(QDate(2024, 3, 5), QTime(10, 20, 30)));
        QCOMPARE(seen.time().msec(), 0);
    }

    // listFiles lists regular files only. The e.txt folder matches the pattern but is left out.
    void listFilesIncludesHiddenSortedWithoutCase()
    {
        for (const char *name : { "b.TXT", "a.txt.bak", "C.txt", "d.dat" })
            writeBytes(at(QLatin1String(name)), "x");
        QVERIFY(QDir(root).mkdir(QStringLiteral("e.txt")));
        // The hidden file is included. *.txt* also takes a.txt.bak, and the order ignores case, so
        // b.TXT comes before C.txt.
        QCOMPARE(listFiles(root, QStringLiteral("*.txt*")),
            (QStringList { "a.txt.bak", "b.TXT", "C.txt", "hidden.txt", "plain.txt", "readonly.txt" }));
        // A missing folder gives an empty list rather than an error.
        QCOMPARE(listFiles(at(QStringLiteral("nofolder")), QStringLiteral("*")), QStringList());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
