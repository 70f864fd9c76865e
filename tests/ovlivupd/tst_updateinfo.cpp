// The update information file and the file procedures of a transfer: which entry a version gets,
// which texts are refused, and what counts as a server's error page rather than a file.
#include "LiveUpdateFixture.h"

#include "ovlivupd/clsUpdateInfo.h"
#include "ovlivupd/modFunctions.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace ovlivupd;

namespace {

// Sixty-four lower-case hex digits: rows write it upper-cased and expect it back as is, and cut it
// to 63 or 32 digits for digests that must be refused.
const QString kDigest = QStringLiteral("9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08");

// The published file of the examples: three entries in this order, with a tag line of another
// key in between.
QString publishedText(const QString &lineEnd)
{
    // Seven lines, of which four start with '<' and so become entries: 3.8.10/3.8.11, the News
    // line, "3.8.1 3.8.2" with a digest, and 3.8.2 again; the title, the empty line and the
    // blank-led line make none.
    const QStringList lines {
        QStringLiteral("Orvane Pro updates"),
        QStringLiteral("<Versions=3.8.10,3.8.11=https://h/ovp/setup3812.exe=>"),
        QString(),
        QStringLiteral("<News=ignored=x=y>"),
        QStringLiteral("<Versions=3.8.1 3.8.2=https://h/ovp/setup383.exe==sha256:") + kDigest.toUpper()
            + QLatin1Char('>'),
        QStringLiteral("<Versions=3.8.2=https://h/ovp/second.zip=Unzip it first.>"),
        QStringLiteral(" <Versions=9.9.9=https://h/not-a-tag-line.exe=>"),
    };
    // The trailing break ends the last line too; a text with no break at all is refused with 5
    // (see refusedTexts).
    return lines.join(lineEnd) + lineEnd;
}

// Gives the VbError's number as text, or "none" when the code returns normally; any other
// exception passes through.
QString raisedBy(const std::function<void()> &code)
{
    try {
        code();
    } catch (const vbrt::VbError &e) {
        return QString::number(e.number());
    }
    return QStringLiteral("none");
}

} // namespace

class TestUpdateInfo : public QObject
{
    Q_OBJECT

private slots:
    // Whole versions only (3.8.1 is not found in "3.8.10"); the first entry in file order wins;
    // the tag line of another key makes an entry that never matches.
    void entryForVersion_data()
    {
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("setup");
        // Every case is added twice, once per line end, so both CR LF and bare LF files must parse
        // the same way.
        for (const QString &end : { QStringLiteral("\r\n"), QStringLiteral("\n") }) {
            // The suffix keeps the names of the two passes' rows apart.
            const QString tag = end == QLatin1String("\n") ? QStringLiteral(" (LF)") : QStringLiteral(" (CR LF)");
            QTest::newRow(qPrintable(QStringLiteral("3.8.10 in a list") + tag)) << end << "3.8.10"
                                                                                << "setup3812.exe";
            // 3.8.1 sits, blank-separated, in the later setup383 entry; the prefix of "3.8.10" in
            // the first entry must not catch it.
            QTest::newRow(qPrintable(QStringLiteral("3.8.1 is not 3.8.10") + tag)) << end << "3.8.1"
                                                                                   << "setup383.exe";
            // 3.8.2 is in both the setup383 and the second.zip entries; the earlier one in the
            // file is expected.
            QTest::newRow(qPrintable(QStringLiteral("first of two entries wins") + tag)) << end << "3.8.2"
                                                                                         << "setup383.exe";
            // "3.8" begins several listed versions but equals none, so no entry is found.
            QTest::newRow(qPrintable(QStringLiteral("part of a version is none") + tag)) << end << "3.8"
                                                                                         << "";
            QTest::newRow(qPrintable(QStringLiteral("a line that is no tag line") + tag)) << end << "9.9.9"
                                                                                          << "";
            // The News entry has empty versions, yet an empty version still finds nothing.
            QTest::newRow(qPrintable(QStringLiteral("empty version") + tag)) << end << ""
                                                                             << "";
        }
    }
    void entryForVersion()
    {
        QFETCH(QString, lineEnd);
        QFETCH(QString, version);
        QFETCH(QString, setup);
        const UpdateEntries entries = ParseUpdateInfo(publishedText(lineEnd));
        // Four entries, and entries.at(1) is the News line, which carries neither versions nor a
        // location.
        QCOMPARE(entries.size(), 4);
        QVERIFY(entries.at(1)->OldVersions().isEmpty() && entries.at(1)->WebUpdateLocation().isEmpty());
        const auto entry = EntryForVersion(entries, version);
        QCOMPARE(entry ? entry->WebUpdateLocation().section(QLatin1Char('/'), -1) : QString(), setup);
    }

    // The fifth piece "sha256:" carries the setup's digest; anything else there is no digest.
    void digestPiece_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("digest");
        QTest::addColumn<QString>("instructions");
        // Pieces: key, versions, location, empty instructions, then the fifth piece "sha256:" plus
        // upper-case digits.
        QTest::newRow("upper case digits are kept in lower case")
            << QStringLiteral("<Versions=1.0.0=https://h/s.exe==sha256:%1>").arg(kDigest.toUpper()) << kDigest << "";
        QTest::newRow("no fifth piece") << "<Versions=1.0.0=https://h/s.exe=Run it.>"
                                        << ""
                                        << "Run it.";
        // One digit short of 64 is no digest at all.
        QTest::newRow("63 digits")
            << QStringLiteral("<Versions=1.0.0=https://h/s.exe==sha256:%1>").arg(kDigest.left(63)) << ""
            << "";
        QTest::newRow("another hash")
            << QStringLiteral("<Versions=1.0.0=https://h/s.exe==md5:%1>").arg(kDigest.left(32)) << ""
            << "";
        // "Read me" is the fourth piece and the digest the fifth; the sixth, "later", must change
        // nothing.
        QTest::newRow("pieces after the digest are ignored")
            << QStringLiteral("<Versions=1.0.0=https://h/s.exe=Read me=sha256:%1=later>").arg(kDigest) << kDigest
            << "Read me";
    }
    void digestPiece()
    {
        QFETCH(QString, line);
        QFETCH(QString, digest);
        QFETCH(QString, instructions);
        clsUpdateInfo entry;
        // Every row is a line the reader accepts; a refused digest only leaves Sha256() empty.
        QVERIFY(entry.ProcessLine(line));
        QCOMPARE(entry.Sha256(), digest);
        QCOMPARE(entry.Instructions(), instructions);
        QCOMPARE(entry.WebUpdateLocation(), QStringLiteral("https://h/s.exe"));
    }

    // Texts the reader refuses, each with the number its report carries.
    void refusedTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("raised");
        // Only three pieces where a Versions line needs four or more: number 9.
        QTest::newRow("Versions line with three pieces") << "<Versions=3.8.4=https://h/s.exe>\r\n"
                                                         << "9";
        // A valid entry first, then an empty tag "<>", which is also refused with 9.
        QTest::newRow("empty tag") << "<Versions=1=u=>\r\n<>\r\n"
                                   << "9";
        QTest::newRow("no line break at all") << "<Versions=3.8.4=https://h/s.exe=>"
                                              << "5";
        QTest::newRow("empty file") << ""
                                    << "5";
        // "versions" in lower case is not the Versions key, so its two pieces raise nothing.
        QTest::newRow("key compared with its case") << "<versions=3.8.4>\n"
                                                    << "none";
    }
    void refusedTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, raised);
        // The parsed entries are dropped; only whether, and with which number, parsing raises is
        // compared.
        QCOMPARE(raisedBy([&] { ParseUpdateInfo(text); }), raised);
    }

    // A web server's error page is told from a file by its first item.
    void robotsReply_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("isPage");
        QTest::newRow("<HTML>") << QByteArray("<HTML><BODY>Not found</BODY></HTML>") << true;
        QTest::newRow("doctype") << QByteArray("<!DOCTYPE html>\n<html>") << true;
        // Leading blanks are skipped and the tag's case is ignored.
        QTest::newRow("lower case after blanks") << QByteArray("   <html lang=\"en\">\r\n") << true;
        // Double quotes around the first item are taken off before it is looked at.
        QTest::newRow("quoted first item") << QByteArray("\"<html>\",x") << true;
        QTest::newRow("Go-menu records") << QByteArray("Home,https://h/|News,https://h/news") << false;
        QTest::newRow("update information") << QByteArray("<Versions=3.8.4=https://h/s.exe=>\r\n") << false;
        // Only the first item counts; "<html>" on a later line does not make a page.
        QTest::newRow("html later in the file") << QByteArray("text\n<html>") << false;
        // An empty file is no page.
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void robotsReply()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, isPage);
        testsupport::TestEnvironment env;
        const QString path = env.path(QStringLiteral("reply.txt"));
        // mbIsRobotsReply reads from a path, so the bytes go to a real file first.
        liveupdatetest::writeFile(path, content);
        QCOMPARE(mbIsRobotsReply(path), isPage);
    }

    // The console's Go-menu file is replaced only by a real, non-empty file, and whole.
    void copyDownloadedFile_data()
    {
        QTest::addColumn<QByteArray>("downloaded");
        QTest::addColumn<bool>("destinationFolder");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("a Go menu replaces the old one") << QByteArray("Home,https://h/") << true << true;
        QTest::newRow("an empty download is not copied") << QByteArray() << true << false;
        QTest::newRow("an error page is not copied") << QByteArray("<!DOCTYPE html><p>404") << true << false;
        // With no destination folder nothing is written and no folder is made.
        QTest::newRow("a missing destination folder changes nothing")
            << QByteArray("Home,https://h/") << false << false;
    }
    void copyDownloadedFile()
    {
        QFETCH(QByteArray, downloaded);
        QFETCH(bool, destinationFolder);
        QFETCH(bool, replaced);
        testsupport::TestEnvironment env;
        const QString source = env.path(QStringLiteral("mgi.txt"));
        liveupdatetest::writeFile(source, downloaded);
        // "host/none" is never written to, so that folder does not exist when copying.
        const QString folder = env.path(destinationFolder ? QStringLiteral("host/Dll") : QStringLiteral("host/none"));
        const QString destination = folder + QStringLiteral("/mgi.mgi");
        // The old Go menu whose content must survive every refused copy.
        if (destinationFolder)
            liveupdatetest::writeFile(destination, "Old,https://old/");

        CopyDownloadedFile(source, destination);

        // Without a folder the only check is that the copy did not create it.
        if (!destinationFolder) {
            QVERIFY(!QDir(folder).exists());
            return;
        }
        // Either the whole download or the old content byte for byte.
        QCOMPARE(liveupdatetest::fileContent(destination), replaced ? downloaded : QByteArray("Old,https://old/"));
    }

    // A Go menu the disk takes only part of leaves the old one whole.
    void aCopyTheDiskCannotHoldKeepsTheOldFile()
    {
        testsupport::TestEnvironment env;
        const QString source = env.path(QStringLiteral("mgi.txt"));
        liveupdatetest::writeFile(source, "Home,https://h/" + QByteArray(400, 'x'));
        const QString destination = env.path(QStringLiteral("host/Dll/mgi.mgi"));
        liveupdatetest::writeFile(destination, "Old,https://old/");

        {
            testsupport::FullDisk full(100);
            // Without an active limit the copy would succeed and the test would prove nothing.
            QVERIFY(full.isActive());
            // The inner block ends the limit before the checks below read the files.
            CopyDownloadedFile(source, destination);
        }

        QCOMPARE(liveupdatetest::fileContent(destination), QByteArray("Old,https://old/"));
        // Hidden files are listed too, so no partial or temporary file may be left beside mgi.mgi.
        QCOMPARE(QDir(QFileInfo(destination).absolutePath()).entryList(QDir::Files | QDir::Hidden),
            QStringList { QStringLiteral("mgi.mgi") });
    }
};

ORVANE_TEST_GUILESS_MAIN(TestUpdateInfo)
#include "tst_updateinfo.moc"
