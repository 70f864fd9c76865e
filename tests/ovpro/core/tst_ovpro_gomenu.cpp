/*
 * Tests the console's Go and add-in menus and its web-link and connection helpers against fakes. A
 * go-menu file is written into the DLL folder, LoadGoMenu fills a FakeMenuArray, and shown()
 * renders each element as "index:caption>tag", so each data row compares plain string lists.
 * FakeMenus logs mouse-pointer changes and toolbar drop-down entries in order, which lets the
 * tests check that the pointer is restored. Add-in rows first save install records through
 * SaveSetting; LoadAddInsMenu then fills the add-ins array and the drop-down.
 */
#include "ovpro/core/IConsoleMenus.h"
#include "ovpro/core/modOV_AddIn.h"
#include "ovpro/core/modOV_Web.h"

#include "ConsoleFixture.h"
#include "platform/net/NetworkState.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/TestMain.h"

#include <QMap>
#include <QTest>

using namespace ovpro;
using namespace platform;

namespace {

// A menu array as the window keeps it: element 0 designed in with an empty caption.
class FakeMenuArray : public IMenuArray
{
public:
    // One control-array element; a newly loaded element has an empty caption and tag and is
    // visible.
    struct Element
    {
        QString caption;
        QString tag;
        bool visible = true;
    };
    // Starts with element 0 only, as designed in; because QMap keeps its keys sorted, shown()
    // lists elements by index whatever order they were loaded in.
    QMap<int, Element> elements { { 0, {} } };

    // Raises ObjectAlreadyLoaded for an index already present, element 0 included, so loading an
    // index twice fails as it would on a real control array.
    void Load(int16_t nIndex) override
    {
        if (elements.contains(nIndex))
            vbrt::raise(vbrt::errnum::ObjectAlreadyLoaded);
        elements.insert(nIndex, {});
    }
    void setCaption(int16_t i, const QString &s) override { at(i).caption = s; }
    void setTag(int16_t i, const QString &s) override { at(i).tag = s; }
    void setVisible(int16_t i, bool b) override { at(i).visible = b; }

    // "index:caption>tag" per element, hidden ones marked.
    QStringList shown() const
    {
        QStringList out;
        // For example, element 2 with caption "Log viewer", tag "/opt/ov/ovlogview" and visible
        // false gives "2:Log viewer>/opt/ov/ovlogview (hidden)".
        for (auto it = elements.cbegin(); it != elements.cend(); ++it)
            out << QStringLiteral("%1:%2>%3%4")
                       .arg(it.key())
                       .arg(it->caption, it->tag, it->visible ? QString() : QStringLiteral(" (hidden)"));
        return out;
    }

private:
    // Every setter goes through here, so writing to an index that was never loaded raises
    // ControlArrayElementMissing; QMap's operator[] alone would quietly insert it.
    Element &at(int i)
    {
        if (!elements.contains(i))
            vbrt::raise(vbrt::errnum::ControlArrayElementMissing);
        return elements[i];
    }
};

// Hands out the two menu arrays and records each call, so a test can check the order of pointer
// changes and every drop-down entry.
class FakeMenus : public IConsoleMenus
{
public:
    FakeMenuArray go;
    FakeMenuArray addIns;
    QStringList dropDown;
    QList<int> pointers;
    void setMousePointer(int n) override { pointers << n; }
    IMenuArray &mnuGoArray() override { return go; }
    IMenuArray &mnuViewAddIns() override { return addIns; }
    void tbrOV_Main_ButtonMenus_Add(
        const QString &button, const QString &key, const QString &text, const QString &tag) override
    {
        // Each drop-down entry is kept as "button/key:text>tag", the form the add-in rows compare
        // against.
        dropDown << QStringLiteral("%1/%2:%3>%4").arg(button, key, text, tag);
    }
};

// Creates the DLL folder first so the open succeeds on a fresh console; the file is closed when it
// leaves scope, before LoadGoMenu reads it.
void writeGoFile(const QByteArray &bytes)
{
    QDir().mkpath(dllFolder());
    QFile file(GoMenuFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestGoMenu : public QObject
{
    Q_OBJECT

private slots:
    // Records are split on '|' and fields on ','; a single malformed record, such as an empty one
    // beside a bar or one without a comma, leaves only the built-in element 0 with an empty
    // caption and tag, shown as "0:>".
    void goMenuFromFile_data()
    {
        QTest::addColumn<QByteArray>("file"); // "<none>": no file at all
        QTest::addColumn<QStringList>("menu");

        const QStringList builtInOnly { QStringLiteral("0:>") };
        QTest::newRow("two records in file order")
            << QByteArray("News,https://a.example/news|Shop,http://b.example/shop")
            << QStringList { "0:News>https://a.example/news", "1:Shop>http://b.example/shop" };
        // Line breaks carry no meaning, also inside an address.
        QTest::newRow("records over three lines")
            << QByteArray("News,https://a.example/news|\r\nShop,http://b.exa\r\nmple/shop")
            << QStringList { "0:News>https://a.example/news", "1:Shop>http://b.example/shop" };
        QTest::newRow("LF line ends") << QByteArray("News,https://a.ex\nample/n")
                                      << QStringList { "0:News>https://a.example/n" };
        QTest::newRow("blanks trimmed, third field ignored")
            << QByteArray("  News  ,  https://a.example/  , extra ") << QStringList { "0:News>https://a.example/" };
        QTest::newRow("trailing bar: built-in item only") << QByteArray("News,https://a.example/|") << builtInOnly;
        QTest::newRow("leading bar: built-in item only") << QByteArray("|News,https://a.example/") << builtInOnly;
        QTest::newRow("record without a comma: built-in item only")
            << QByteArray("News,https://a.example/|Shop") << builtInOnly;
        QTest::newRow("empty file: built-in item") << QByteArray("") << builtInOnly;
        QTest::newRow("only line breaks: built-in item") << QByteArray("\r\n\r\n") << builtInOnly;
        QTest::newRow("no file: built-in item") << QByteArray("<none>") << builtInOnly;
        QTest::newRow("Windows-1252 caption") << QByteArray("Caf\xe9,https://c.example/")
                                              << QStringList { QString::fromUtf8("0:Café>https://c.example/") };
        // Another scheme stays in the menu; opening it does nothing (see openWebLink).
        QTest::newRow("other scheme stays listed")
            << QByteArray("Files,file:///etc/passwd") << QStringList { "0:Files>file:///etc/passwd" };
    }

    void goMenuFromFile()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, menu);
        consoletest::Console console;
        if (file != "<none>")
            writeGoFile(file);
        FakeMenus frm;

        // The whole menu comes from the file; element 0 is reused for the first record, and later
        // records are loaded as new elements.
        LoadGoMenu(console.root(), frm);

        QCOMPARE(frm.go.shown(), menu);
        // The window's pointer is back to normal on every way out, the screen's too.
        QCOMPARE(frm.pointers, (QList<int> { PointerHourglass, PointerDefault }));
        QCOMPARE(console.env.pointer.screen(), PointerDefault);
        QVERIFY(console.env.messageBox.calls.isEmpty());
    }

    // Each record is stored in the collection under its zero-based position as a string, so "A"
    // sits under key "0" and "B" under "1".
    void goMenuEntriesKeyedByRecordNumber()
    {
        consoletest::Console console;
        writeGoFile("A,http://a.example/|B,http://b.example/");
        QVERIFY(ReadGoMenuItems(console.root()));
        auto col = console.root().GoMenus();
        QCOMPARE(col->count(), 2);
        QCOMPARE(col->item(QStringLiteral("1"))->Name(), QStringLiteral("B"));
        QCOMPARE(col->item(QStringLiteral("0"))->URL(), QStringLiteral("http://a.example/"));
    }

    // Only http and https, with the scheme in either case, reach the shell; every other scheme, a
    // bare path and empty or blank text open nothing.
    void openWebLink_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        QTest::newRow("https") << "https://a.example/x?y=1" << true;
        QTest::newRow("http") << "http://a.example/" << true;
        QTest::newRow("scheme in capitals") << "HTTPS://a.example/" << true;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("mail") << "mailto:x@example.com" << false;
        QTest::newRow("program path") << "/usr/bin/xterm" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
    }

    void openWebLink()
    {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        testsupport::TestEnvironment env;
        OpenWebLink(url);
        QCOMPARE(env.shell.webAddresses.size(), opened ? 1 : 0);
        // Whatever the address, nothing goes through the shell's document-opening path.
        QVERIFY(env.shell.documents.isEmpty());
    }

    void internetState()
    {
        testsupport::TestEnvironment env;
        testsupport::FakeNetworkState network;
        // FakeNetworkState starts connected; flipping the flag must flip the answer, and the
        // screen pointer must be back to default afterwards.
        QVERIFY(IsIternetConnected(network));
        network.connected = false;
        QVERIFY(!IsIternetConnected(network));
        QCOMPARE(env.pointer.screen(), PointerDefault);
    }

    // Each record string gives one install section's fields in the order Name, Key, Path, Object.
    void addInsFromInstallRecords_data()
    {
        // Per program section (OVMemDB, OVLogViewer, OVLiveUpdate): Name|Key|Path|Object.
        QTest::addColumn<QStringList>("records");
        QTest::addColumn<QStringList>("view");
        QTest::addColumn<QStringList>("dropDown");

        // Traced: " Log viewer |lv|/opt/ov/ovlogview | " splits into four fields; the caption and
        // path come back trimmed, and the blank Object counts as none, so the tag is the path. The
        // index follows the section's position plus one, so OVLogViewer becomes element 2 even
        // though element 1 is missing.
        QTest::newRow("first not installed: elements 2 and 3, element 0 hidden")
            << QStringList { "|||", " Log viewer |lv|/opt/ov/ovlogview | ", "Updates|lu||OVLivUPD.clsUPDMain " }
            << QStringList { "0:> (hidden)", "2:Log viewer>/opt/ov/ovlogview", "3:Updates>OVLivUPD.clsUPDMain" }
            << QStringList { "applaunch/lv:Log viewer>/opt/ov/ovlogview", "applaunch/lu:Updates>OVLivUPD.clsUPDMain" };
        // "||" splits into only three empty fields, which the k < f.size() check in the test
        // tolerates.
        QTest::newRow("object wins over path") << QStringList { "Members|md|/opt/ov/ovmemdb|OVMemDB.App", "||", "||" }
                                               << QStringList { "0:> (hidden)", "1:Members>OVMemDB.App" }
                                               << QStringList { "applaunch/md:Members>OVMemDB.App" };
        QTest::newRow("none installed: only element 0, hidden")
            << QStringList { "|||", "|||", "|||" } << QStringList { "0:> (hidden)" } << QStringList {};
    }

    void addInsFromInstallRecords()
    {
        QFETCH(QStringList, records);
        QFETCH(QStringList, view);
        QFETCH(QStringList, dropDown);
        consoletest::Console console;
        const QStringList sections { "OVMemDB", "OVLogViewer", "OVLiveUpdate" };
        for (int i = 0; i < 3; ++i) {
            const QStringList f = records.at(i).split(QLatin1Char('|'));
            const QString app = QStringLiteral("Quenlaris\\Install");
            const QStringList keys { "Name", "Key", "Path", "Object" };
            for (int k = 0; k < 4; ++k) {
                // Empty fields are not saved, so those settings stay absent rather than being
                // stored as empty strings.
                if (k < f.size() && !f.at(k).isEmpty())
                    SaveSetting(app, sections.at(i), keys.at(k), f.at(k));
            }
        }
        FakeMenus frm;

        LoadAddInsMenu(console.root(), frm);

        QCOMPARE(frm.addIns.shown(), view);
        // Each installed add-in also gets an entry on the "applaunch" button's drop-down, under
        // its Key.
        QCOMPARE(frm.dropDown, dropDown);
        QCOMPARE(console.env.pointer.screen(), PointerDefault);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestGoMenu)
#include "tst_ovpro_gomenu.moc"
