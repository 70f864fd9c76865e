/*
 * Exercises clsMain, the service over the main SQLite database file. It covers choosing the file
 * from the settings with a fallback to the default, the log-viewer rights upgrade at construction,
 * each collection's loader and writer, and transactions. Each test builds a Hall, which gives a
 * fresh database in the library folder and a recorded environment, then constructs clsMain. The
 * test then compares three things: the service's collections, the file read back over a separate
 * connection through dbpeek, and the message boxes the environment collected. DatabaseFaults makes
 * chosen statements fail on a chosen run. The kind-keyed helpers load, edit, write and dump let
 * one test body drive all five collections.
 */
#include "ovdblib/clsMain.h"

#include "ovdblib/MainDatabase.h"
#include "platform/AppPaths.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QtEndian>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace ovdblib;
namespace en = vbrt::errnum;
namespace dbpeek = testsupport::dbpeek;
using platform::vb::Critical;
using platform::vb::Exclamation;
using platform::vb::Information;

namespace {

// Title that the service's message boxes are expected to carry.
const QString kTitle = QStringLiteral("OV DB Server.dll");

// A hall with a fresh main database beside the library, where the settings point by default.
struct Hall
{
    // env is declared before path, so it is constructed first and its library folder is ready when
    // path is built; swapping the two fields would use env before it exists.
    Hall()
        : path(platform::joinPath(env.dllFolder(), QString::fromLatin1(MainDatabaseFileName)))
    {
        // The file exists before any clsMain in the test is constructed, which is where the
        // service opens it.
        CreateNewMainDatabase(path);
    }

    testsupport::TestEnvironment env;
    QString path;
};

// Changes only the database path in the program's settings, so that the next clsMain constructed
// opens the given file.
void storeDBFilePath(const QString &path)
{
    clsRegMain reg;
    reg.GetRegSettings(eOrvane);
    reg.OVRegItem()->setDBFilePath(path);
    reg.SaveRegSettings(eOrvane);
}

// Reads through a new clsRegMain, so the result is what was saved to the settings, not a copy held
// by some clsMain.
QString storedDBFilePath()
{
    clsRegMain reg;
    reg.GetRegSettings(eOrvane);
    return reg.OVRegItem()->DBFilePath();
}

// Sets the German locale (decimal comma) for one test: nothing the service stores or reads
// may depend on it.
struct GermanLocale
{
    // The member previous is initialised before this body runs, so it already holds the old
    // default locale when German is set.
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(previous); }
    QLocale previous;
};

// SetValues takes the price first, then the name, then the goods number.
std::shared_ptr<clsPOSItem> goods(int no, const QString &name, double price)
{
    auto item = std::make_shared<clsPOSItem>();
    item->SetValues(price, name, no);
    return item;
}

std::shared_ptr<clsUserItem> category(const QString &name, const QString &data)
{
    auto item = std::make_shared<clsUserItem>();
    item->setCalcName(name);
    item->setCalcData(data);
    return item;
}

// The identifier takes the form "PC n", the same form as the keys the PC loader uses, for example
// "PC 2".
std::shared_ptr<clsPCItem> pc(int n, const QString &ip, const QString &netPath, const QString &bookmark)
{
    auto item = std::make_shared<clsPCItem>();
    item->setPCID(QStringLiteral("PC ") + QString::number(n));
    item->setIPAddress(ip);
    item->setNetPath(netPath);
    item->setBookmark(bookmark);
    return item;
}

void insertPCRows(const QString &path, int count)
{
    for (int n = 1; n <= count; ++n) {
        dbpeek::exec(path, QStringLiteral("INSERT INTO PCItems VALUES (?,?,?,?)"),
            { QStringLiteral("PC ") + QString::number(n), QStringLiteral("10.0.0.") + QString::number(n),
                QStringLiteral("\\\\pc%1\\share").arg(n), QStringLiteral("bookmark %1").arg(n) });
    }
}

// Each collection as lines of text, in collection order.
QStringList dump(clsMain &data, const QString &kind)
{
    // Prices print with up to 15 significant digits, so 1.1 gives "1.1" and 12.5 gives "12.5"
    // rather than a rounded or padded form. An unknown kind gives an empty list.
    QStringList lines;
    if (kind == QLatin1String("goods")) {
        for (const auto &g : *data.ValuesCollection())
            lines << QStringLiteral("%1|%2|%3").arg(g->POS_NO()).arg(g->POSName()).arg(g->UnitPrice(), 0, 'g', 15);
    } else if (kind == QLatin1String("categories")) {
        for (const auto &c : *data.UsersCollection())
            lines << c->CalcName() + QLatin1Char('|') + c->CalcData();
    } else if (kind == QLatin1String("strings")) {
        for (const auto &s : *data.StringDataCollection())
            lines << QString::number(s->StringID()) + QLatin1Char('|') + s->StringDesc();
    } else if (kind == QLatin1String("pcs")) {
        for (const auto &p : *data.PCItems())
            lines << QStringList({ p->PCID(), p->IPAddress(), p->NetPath(), p->Bookmark() }).join(QLatin1Char('|'));
    } else if (kind == QLatin1String("hooks")) {
        for (const auto &h : *data.Hooks()->Hooks())
            lines << QStringLiteral("%1|%2|%3").arg(h->HookID()).arg(h->AppExecPath()).arg(h->Wait());
    }
    return lines;
}

// Any kind not named here loads the hooks.
bool load(clsMain &data, const QString &kind)
{
    if (kind == QLatin1String("goods"))
        return data.Get_ValuesCollection();
    if (kind == QLatin1String("categories"))
        return data.Get_UsersCollection();
    if (kind == QLatin1String("strings"))
        return data.Get_StringDataCollection();
    if (kind == QLatin1String("pcs")) {
        // Two stations make sure "PC 2" exists for edit to change.
        data.setArrMax(2);
        return data.Get_PCItems();
    }
    return data.Get_Hooks();
}

// As in load, an unmatched kind falls through to the hooks writer.
bool write(clsMain &data, const QString &kind)
{
    if (kind == QLatin1String("goods"))
        return data.Update_Values();
    if (kind == QLatin1String("categories"))
        return data.Update_Users();
    if (kind == QLatin1String("strings"))
        return data.Update_StringData();
    if (kind == QLatin1String("pcs"))
        return data.Update_PCItems();
    return data.Update_Hooks();
}

// Puts the text into the loaded collection of the kind, where a holder would edit it.
void edit(clsMain &data, const QString &kind, const QString &text)
{
    if (kind == QLatin1String("goods")) {
        // The whole goods collection is replaced by two items keyed by their numbers, and the text
        // becomes the name of item 7.
        auto values = vbrt::makeCollection<clsPOSItem>();
        values->add(goods(2, QStringLiteral("Tea"), 0.5), QStringLiteral("2"));
        values->add(goods(7, text, 3.25), QStringLiteral("7"));
        data.setValuesCollection(values);
    } else if (kind == QLatin1String("categories")) {
        auto users = vbrt::makeCollection<clsUserItem>();
        // The text is both the key and name of the first category and the tail of its data, so it
        // is checked in both columns.
        users->add(category(text, QStringLiteral("0,1=1,5,0,0,5,0,5@") + text), text);
        users->add(
            category(QStringLiteral("Night"), QStringLiteral("1,1=1,420,10,0,420,0.024,420")), QStringLiteral("Night"));
        data.setUsersCollection(users);
    } else if (kind == QLatin1String("strings")) {
        // The rows keyed "1" and "8" must be in the loaded collection; item returns the entry for
        // that key.
        data.StringDataCollection()->item(QStringLiteral("1"))->setStringDesc(QStringLiteral("/srv/logs/") + text);
        data.StringDataCollection()->item(QStringLiteral("8"))->setStringDesc(text);
    } else if (kind == QLatin1String("pcs")) {
        // The record exists because load set the station count to 2.
        const PCItemPtr second = data.PCItems()->item(QStringLiteral("PC 2"));
        second->setIPAddress(text);
        second->setNetPath(QStringLiteral("\\\\srv\\") + text);
        second->setBookmark(text);
    } else {
        // Hook "4" is given a path and a wait of 1, so the write-back changes both fields.
        const auto hook = data.Hooks()->Hooks()->item(QStringLiteral("4"));
        hook->setAppExecPath(QStringLiteral("/opt/hooks/") + text);
        hook->setWait(1);
    }
}

// SQLite's file change counter, which goes up by one with every transaction that changed the
// file: the number of commits between two readings.
quint32 commitsSoFar(const QString &path)
{
    // The counter is the 4 bytes at offset 24 of the database header, stored big-endian. A file
    // that cannot be opened, cannot be seeked or is shorter than that gives 0.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(24))
        return 0;
    const QByteArray bytes = file.read(4);
    return bytes.size() == 4 ? qFromBigEndian<quint32>(bytes.constData()) : 0;
}

// Message texts in the order the boxes were shown.
QStringList boxTexts(const testsupport::TestEnvironment &env)
{
    QStringList texts;
    for (const auto &call : env.messageBox.calls)
        texts << call.text;
    return texts;
}

} // namespace

class TestMainData : public QObject
{
    Q_OBJECT

private slots:
    // ---- opening the database ------------------------------------------------------------

    void create_opensTheDatabaseTheSettingsName()
    {
        // The settings name a second file, not the hall's default. Opening it must raise no box,
        // show the hourglass while working and end on the default pointer.
        Hall hall;
        const QString other = hall.env.path(QStringLiteral("hall/ovdb21.mdb"));
        QDir().mkpath(hall.env.path(QStringLiteral("hall")));
        CreateNewMainDatabase(other);
        // A goods row that only this file holds, so the load below shows which file was opened.
        dbpeek::exec(other, { QStringLiteral("INSERT INTO Goods VALUES (5, 'Hall coffee', 1.1)") });
        storeDBFilePath(other);

        clsMain data;

        QVERIFY(data.IsConnected());
        QVERIFY(hall.env.messageBox.calls.isEmpty());
        QCOMPARE(data.OVRegObj()->OVRegItem()->DBFilePath(), other);
        QVERIFY(data.Get_ValuesCollection());
        QCOMPARE(dump(data, QStringLiteral("goods")), QStringList({ "5|Hall coffee|1.1" }));
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
        QVERIFY(hall.env.pointer.history.contains(platform::PointerHourglass));
    }

    // The settings name a file that does not exist; the service must fall back to the hall's file,
    // say so in two boxes and save the new path.
    void create_fallsBackOnTheDefaultDatabaseAndSavesItsPath()
    {
        Hall hall;
        const QString missing = hall.env.path(QStringLiteral("gone/ovdb21.mdb"));
        storeDBFilePath(missing);

        clsMain data;

        QVERIFY(data.IsConnected());
        QCOMPARE(hall.env.messageBox.calls.size(), 2);
        QVERIFY2(hall.env.messageBox.calls[0].text.startsWith(QStringLiteral("Could not find ")),
            qPrintable(hall.env.messageBox.calls[0].text));
        QCOMPARE(hall.env.messageBox.calls[1].text,
            QStringLiteral("Successfully connected to the default database at:\r\n") + hall.path);
        QCOMPARE(hall.env.messageBox.calls[1].icon(), Information);
        QCOMPARE(hall.env.messageBox.calls[1].title, kTitle);
        QCOMPARE(data.OVRegObj()->OVRegItem()->DBFilePath(), hall.path);
        QCOMPARE(storedDBFilePath(), hall.path);
    }

    // Neither file opens: the service still exists, and every loader fails with a report.
    void create_withoutAnyDatabase()
    {
        Hall hall;
        // Removing the default file as well makes both the named and the fallback open fail.
        QVERIFY(QFile::remove(hall.path));
        const QString missing = hall.env.path(QStringLiteral("gone/ovdb21.mdb"));
        storeDBFilePath(missing);

        clsMain data;

        QVERIFY(!data.IsConnected());
        const QStringList texts = boxTexts(hall.env);
        // Six boxes in order: the two files not found, the instruction to copy the file, then
        // reports from the log-viewer access check, the password step and the constructor.
        QCOMPARE(texts.size(), 6);
        QVERIFY(texts[0].startsWith(QStringLiteral("Could not find ")));
        QVERIFY(texts[1].startsWith(QStringLiteral("Could not find ")));
        QCOMPARE(texts[2],
            QStringLiteral("Please copy ovdb21.mdb file into Orvane Pro/Dll folder and start the program again."));
        QCOMPARE(hall.env.messageBox.calls[2].icon(), Exclamation);
        QVERIFY(texts[3].contains(QStringLiteral("01/clsMain:mbCheckForLogViewAccess")));
        QVERIFY(texts[4].contains(QStringLiteral("/modDBUpdate:PasswordProtectOVLogView")));
        QVERIFY(texts[5].contains(QStringLiteral("10/clsMain:Class_Initialize")));
        // When no file opens, the settings keep the path that failed.
        QCOMPARE(storedDBFilePath(), missing);

        // Each later loader or writer call adds one box of its own, first the seventh and then the
        // eighth.
        QVERIFY(!data.Get_ValuesCollection());
        QCOMPARE(hall.env.messageBox.calls.size(), 7);
        QCOMPARE(hall.env.messageBox.last().icon(), Critical);
        QVERIFY(!data.Update_Values());
        QCOMPARE(hall.env.messageBox.calls.size(), 8);
    }

    // The name check is case-sensitive: only the exact "OVLog View" is left alone, and any other
    // name, even one equal except for case, is upgraded.
    void create_upgradesTheLogViewerRights_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("upgraded");

        QTest::newRow("old name: upgraded") << "Log Viewer" << true;
        QTest::newRow("already named: left alone") << "OVLog View" << false;
        QTest::newRow("name differing only in case: upgraded") << "ovlog view" << true;
    }

    void create_upgradesTheLogViewerRights()
    {
        QFETCH(QString, name);
        QFETCH(bool, upgraded);

        Hall hall;
        // Program 3 holds the log-viewer rights; its name is set to the row's value before the
        // service starts.
        dbpeek::exec(hall.path, QStringLiteral("UPDATE Program SET ProgramName=? WHERE Program_ID=3"), { name });
        // Option 11 is renamed and option 14 added, so an upgrade shows up as option 11 reset to
        // "Open" and the extra option removed.
        dbpeek::exec(hall.path,
            { QStringLiteral("UPDATE ProgramOptions SET OptionName='Open &Log file...' WHERE "
                             "Option_ID=11"),
                QStringLiteral("INSERT INTO ProgramOptions VALUES (14, 3, 'Export', 4)") });

        clsMain data;

        QVERIFY(hall.env.messageBox.calls.isEmpty());
        const QStringList options = dbpeek::column(
            hall.path, QStringLiteral("SELECT OptionName FROM ProgramOptions WHERE Program_ID=3 ORDER BY Internal_ID"));
        const QString programName
            = dbpeek::column(hall.path, QStringLiteral("SELECT ProgramName FROM Program WHERE Program_ID=3")).value(0);
        if (upgraded) {
            QCOMPARE(programName, QStringLiteral("OVLog View"));
            // After the upgrade program 3 has exactly three options, in Internal_ID order.
            QCOMPARE(options, QStringList({ "Open", "Save", "Print" }));
        } else {
            QCOMPARE(programName, name);
            QCOMPARE(options, QStringList({ "Open &Log file...", "Save", "Print", "Export" }));
        }
    }

    void create_withoutLogViewerProgramChangesNothing()
    {
        // With program 3 deleted, its options, the three existing ones plus the added fourth, must
        // survive construction.
        Hall hall;
        dbpeek::exec(hall.path,
            { QStringLiteral("DELETE FROM Program WHERE Program_ID=3"),
                QStringLiteral("INSERT INTO ProgramOptions VALUES (14, 3, 'Export', 4)") });

        clsMain data;

        QVERIFY(hall.env.messageBox.calls.isEmpty());
        QCOMPARE(dbpeek::column(hall.path, QStringLiteral("SELECT count(*) FROM ProgramOptions WHERE Program_ID=3")),
            QStringList({ "4" }));
    }

    void ovRegObj_readWithoutRootLoadsANewOne()
    {
        // Clearing the settings object makes the next read build a new one from the stored
        // settings, which still hold the hall's path.
        Hall hall;
        clsMain data;
        const auto first = data.OVRegObj();
        data.setOVRegObj(nullptr);
        const auto second = data.OVRegObj();
        QVERIFY(second);
        QVERIFY(second != first);
        QCOMPARE(second->OVRegItem()->DBFilePath(), hall.path);
    }

    // ---- every loader and writer -----------------------------------------------------------

    // Each collection written and read back by a new service (its own connection), with texts
    // that hold single quotes.
    void roundTrip_data()
    {
        // Five kinds and three texts give 15 rows, less the hook row with a comma: 14.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");

        const QList<QPair<const char *, QString>> texts = {
            { "quote", QStringLiteral("O'Brien's") },
            { "comma", QStringLiteral("Tea, large") },
            { "non-ASCII", QStringLiteral("Caf\u00e9 cr\u00e8me \u00a35 \u65e5\u672c") },
        };
        for (const char *kind : { "goods", "categories", "strings", "pcs", "hooks" }) {
            // The structured binding unpacks each row label and text of the pairs above.
            for (const auto &[label, text] : texts) {
                // A hook line is split at ",": such a path cannot be stored.
                if (QLatin1String(kind) == QLatin1String("hooks") && text.contains(QLatin1Char(',')))
                    continue;
                QTest::newRow(QByteArray(kind).append(", ").append(label).constData())
                    << QString::fromLatin1(kind) << text;
            }
        }
    }

    void roundTrip()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);

        Hall hall;
        QStringList written;
        {
            // The first service sits in its own block, so it is destroyed before the second one
            // opens the file.
            clsMain data;
            QVERIFY(load(data, kind));
            edit(data, kind, text);
            // The expected lines are taken from memory after the edit, before anything is written.
            written = dump(data, kind);
            QVERIFY(write(data, kind));
        }
        // A new service reads through its own connection, so the comparison goes through the file
        // and not through any state the first service held.
        clsMain data;
        QVERIFY(load(data, kind));
        QCOMPARE(dump(data, kind), written);
        QVERIFY(dump(data, kind).join(QLatin1Char('\n')).contains(text));
        QVERIFY(hall.env.messageBox.calls.isEmpty());
    }

    // The goods, category and hook rewrites run in one transaction: a statement failing
    // half-way leaves the old rows, and the next write works.
    void writerFailingHalfWayKeepsTheTable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<QString>("place");

        // Each row names the writer's table, the insert to fail and the place the error report
        // must name.
        QTest::newRow("goods") << "goods"
                               << "Goods"
                               << "INSERT INTO Goods"
                               << "03/clsMain:Update_Values";
        QTest::newRow("categories") << "categories"
                                    << "CalcNames"
                                    << "INSERT INTO CalcNames"
                                    << "03/clsMain:Update_Users";
        QTest::newRow("hooks") << "hooks"
                               << "Hooks"
                               << "INSERT INTO Hooks"
                               << "03/clsMain:Update_Hooks";
    }

    void writerFailingHalfWayKeepsTheTable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, table);
        QFETCH(QString, insert);
        QFETCH(QString, place);

        Hall hall;
        // Two goods rows, so the goods writer has old rows to lose; the other kinds keep the rows
        // their tables were created with.
        dbpeek::exec(hall.path,
            { QStringLiteral("INSERT INTO Goods VALUES (1, 'Coffee', 1.2)"),
                QStringLiteral("INSERT INTO Goods VALUES (2, 'Tea', 0.9)") });
        clsMain data;
        QVERIFY(load(data, kind));
        edit(data, kind, QStringLiteral("Changed"));
        const QString select = QStringLiteral("SELECT * FROM ") + table;
        // Snapshot of the table through a separate connection, taken before the failing write.
        const QList<QStringList> before = dbpeek::rows(hall.path, select);
        {
            // The block limits the injected failure to the write inside it, so the retry further
            // down runs without it.
            testsupport::DatabaseFaults faults;
            // The second run of the insert fails after one new row was written, so only a
            // transaction that was rolled back leaves the table as before.
            faults.failStatement(insert, 2, en::E_FAIL, QStringLiteral("disk I/O error"));
            QVERIFY(!write(data, kind));
        }

        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY2(hall.env.messageBox.last().text.contains(place), qPrintable(hall.env.messageBox.last().text));
        QCOMPARE(dbpeek::rows(hall.path, select), before);

        // The retry succeeds and changes the table, so the failure left no transaction or lock
        // behind.
        QVERIFY(write(data, kind));
        QVERIFY(dbpeek::rows(hall.path, select) != before);
    }

    // ---- goods -----------------------------------------------------------------------------

    void goodsPrice_isReadRoundedToTwoPlaces_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("read");

        QTest::newRow("12.499 -> 12.5") << 12.499 << 12.5;
        QTest::newRow("2.675 -> 2.68 (the decimal text rounds, not the double)") << 2.675 << 2.68;
        QTest::newRow("whole") << 7.0 << 7.0;
        QTest::newRow("0.004 -> 0") << 0.004 << 0.0;
    }

    void goodsPrice_isReadRoundedToTwoPlaces()
    {
        QFETCH(double, stored);
        QFETCH(double, read);

        Hall hall;
        // Under the German locale, a price parsed or printed through the locale would use a comma,
        // which the stored number must not depend on.
        GermanLocale german;
        dbpeek::exec(
            hall.path, QStringLiteral("INSERT INTO Goods VALUES (?,?,?)"), { 1, QStringLiteral("Crisps"), stored });
        clsMain data;
        QVERIFY(data.Get_ValuesCollection());
        // Goods are keyed by their number as text.
        QCOMPARE(data.ValuesCollection()->item(QStringLiteral("1"))->UnitPrice(), read);
    }

    // The price goes into the file as a number, also where the locale writes a decimal comma.
    void goodsWriter_storesThePriceAsANumber()
    {
        Hall hall;
        GermanLocale german;
        clsMain data;
        auto values = vbrt::makeCollection<clsPOSItem>();
        values->add(goods(4, QStringLiteral("Cola"), 12.5), QStringLiteral("4"));
        data.setValuesCollection(values);

        QVERIFY(data.Update_Values());

        // typeof gives "real" and doubling gives 25 only if 12.5 was stored as a number, not as
        // the text "12,5".
        QCOMPARE(dbpeek::rows(hall.path, QStringLiteral("SELECT typeof(Goods_Rate), Goods_Rate * 2 FROM Goods")),
            QList<QStringList>({ { "real", "25" } }));
    }

    // A file from an older installation, whose Goods table keeps rows in the order written.
    void goodsLoader_readsInGoodsNumberOrder()
    {
        Hall hall;
        // The table is recreated without a key and filled in the order 30, 4, 12, so only a loader
        // that sorts by Goods_ID returns 4, 12, 30.
        dbpeek::exec(hall.path,
            { QStringLiteral("DROP TABLE Goods"),
                QStringLiteral("CREATE TABLE Goods (Goods_ID NUMBER, Goods_Caption TEXT, Goods_Rate NUMBER)"),
                QStringLiteral("INSERT INTO Goods VALUES (30, 'Water', 1)"),
                QStringLiteral("INSERT INTO Goods VALUES (4, 'Coffee', 2)"),
                QStringLiteral("INSERT INTO Goods VALUES (12, 'Tea', 3)") });
        clsMain data;
        QVERIFY(data.Get_ValuesCollection());
        QCOMPARE(dump(data, QStringLiteral("goods")), QStringList({ "4|Coffee|2", "12|Tea|3", "30|Water|1" }));
    }

    // After every goods line was deleted the console must still start.
    void goodsLoader_emptyTableGivesAnEmptyList()
    {
        Hall hall;
        clsMain data;
        auto held = vbrt::makeCollection<clsPOSItem>();
        // The service already holds one item, so an empty count afterwards shows the load replaced
        // the list rather than keeping it.
        held->add(goods(1, QStringLiteral("Deleted"), 1), QStringLiteral("1"));
        data.setValuesCollection(held);

        QVERIFY(data.Get_ValuesCollection());

        QVERIFY(data.ValuesCollection());
        QCOMPARE(data.ValuesCollection()->count(), 0);
        QVERIFY(hall.env.messageBox.calls.isEmpty());
    }

    void goodsWriter_emptyListEmptiesTheTable()
    {
        Hall hall;
        // The table holds a row, so count 0 afterwards shows the empty list emptied it.
        dbpeek::exec(hall.path, { QStringLiteral("INSERT INTO Goods VALUES (1, 'Coffee', 1.2)") });
        clsMain data;
        data.setValuesCollection(vbrt::makeCollection<clsPOSItem>());
        QVERIFY(data.Update_Values());
        QCOMPARE(dbpeek::column(hall.path, QStringLiteral("SELECT count(*) FROM Goods")), QStringList({ "0" }));
    }

    // ---- billing categories ----------------------------------------------------------------

    void categories_olderFileWithUsersTableIsUpgraded()
    {
        Hall hall;
        // An older layout: Users instead of CalcNames, with one row of its own.
        dbpeek::exec(hall.path,
            { QStringLiteral("DROP TABLE CalcNames"),
                QStringLiteral("CREATE TABLE Users (UserName TEXT, UserData TEXT)"),
                QStringLiteral("INSERT INTO Users VALUES ('Old', '0,1=')") });
        clsMain data;

        QVERIFY(data.Get_UsersCollection());

        QVERIFY(hall.env.messageBox.calls.isEmpty());
        QVERIFY(dbpeek::tables(hall.path).contains(QStringLiteral("CalcNames")));
        QVERIFY(!dbpeek::tables(hall.path).contains(QStringLiteral("Users")));
        QStringList samples;
        // The expected lines are the samples in their order; the old Users row is not among them.
        for (const SampleCategory &s : sampleCalcNames())
            samples << QString::fromLatin1(s.CalcName) + QLatin1Char('|') + QString::fromLatin1(s.CalcData);
        QCOMPARE(dump(data, QStringLiteral("categories")), samples);
        QCOMPARE(data.TotalUsersCount(), int16_t(3));
        QCOMPARE(dbpeek::column(hall.path, QStringLiteral("SELECT CalcName FROM CalcNames")),
            QStringList({ "Example1", "Example2", "Example3" }));
    }

    void categories_emptyTableGetsTheSamples()
    {
        Hall hall;
        // With CalcNames emptied, the loader writes the three samples to the file as well as to
        // memory.
        dbpeek::exec(hall.path, { QStringLiteral("DELETE FROM CalcNames") });
        clsMain data;
        QVERIFY(data.Get_UsersCollection());
        QVERIFY(hall.env.messageBox.calls.isEmpty());
        QCOMPARE(data.TotalUsersCount(), int16_t(3));
        QCOMPARE(dbpeek::column(hall.path, QStringLiteral("SELECT count(*) FROM CalcNames")), QStringList({ "3" }));
    }

    // Samples that cannot be written leave no categories: the operator is told, and the load
    // fails on the still empty table.
    void categories_samplesThatCannotBeWritten()
    {
        Hall hall;
        // Emptying the table makes the loader try to write the samples, and the first sample
        // insert is made to fail.
        dbpeek::exec(hall.path, { QStringLiteral("DELETE FROM CalcNames") });
        clsMain data;
        testsupport::DatabaseFaults faults;
        faults.failStatement(QStringLiteral("INSERT INTO CalcNames"), 1, en::E_FAIL);

        QVERIFY(!data.Get_UsersCollection());

        const QStringList texts = boxTexts(hall.env);
        // Three boxes: the writer's report, the warning that no charge rates exist, then the
        // loader's failure on the table that stayed empty.
        QCOMPARE(texts.size(), 3);
        QVERIFY(texts[0].contains(QStringLiteral("/clsMain:Update_Users")));
        QCOMPARE(
            texts[1], QStringLiteral("No Charge rates in the DataBase.\r\nPelase update your Configuration settings!"));
        QCOMPARE(hall.env.messageBox.calls[1].icon(), Exclamation);
        QVERIFY(texts[2].contains(QStringLiteral("04/clsMain:Get_UsersCollection")));
    }

    // A table the engine keeps calling missing after it was created is reported, not read
    // again for ever.
    void categories_tableStillMissingAfterCreationIsReported()
    {
        Hall hall;
        clsMain data;
        testsupport::DatabaseFaults faults;
        // The first read fails, and so does the read after the creation.
        faults.failStatement(QStringLiteral("SELECT * FROM CalcNames"), 1, en::TableNotFound);
        faults.failStatement(QStringLiteral("SELECT * FROM CalcNames"), 1, en::TableNotFound);

        QVERIFY(!data.Get_UsersCollection());

        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY(hall.env.messageBox.last().text.contains(QStringLiteral("01/clsMain:mbCheckCalcNamesTableData")));
        // Exactly one CREATE shows the loader gives up after the second missing-table error
        // instead of creating and reading again.
        QCOMPARE(faults.statements.filter(QStringLiteral("CREATE TABLE CalcNames")).size(), 1);
    }

    // An older table without its key may hold a name twice (case ignored): the first row
    // wins and the holder hears of it once, but only from a load that got through.
    void categories_duplicateNames_data()
    {
        QTest::addColumn<bool>("lastRowReadable");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("notifications");

        QTest::newRow("load succeeds: notified once") << true << true << 1;
        QTest::newRow("a later row fails the load: reported, not notified") << false << false << 0;
    }

    void categories_duplicateNames()
    {
        QFETCH(bool, lastRowReadable);
        QFETCH(bool, loaded);
        QFETCH(int, notifications);

        Hall hall;
        // Recreated without a key, so "Standard", "STANDARD" and later "standard" can all be
        // stored.
        dbpeek::exec(hall.path,
            { QStringLiteral("DROP TABLE CalcNames"),
                QStringLiteral("CREATE TABLE CalcNames (CalcName TEXT, CalcData TEXT)"),
                QStringLiteral("INSERT INTO CalcNames VALUES ('Standard', '0,1=first')"),
                QStringLiteral("INSERT INTO CalcNames VALUES ('STANDARD', '0,1=second')"),
                QStringLiteral("INSERT INTO CalcNames VALUES ('Night', '1,1=night')") });
        // When lastRowReadable is false the fourth row's data is NULL, which makes the load fail
        // on that row after the duplicate was met.
        dbpeek::exec(hall.path, QStringLiteral("INSERT INTO CalcNames VALUES (?, ?)"),
            { QStringLiteral("standard"), lastRowReadable ? QVariant(QStringLiteral("0,1=third")) : QVariant() });
        clsMain data;
        // Records each emitted Notification with its text argument.
        QSignalSpy spy(&data, &clsMain::Notification);

        QCOMPARE(data.Get_UsersCollection(), loaded);

        QCOMPARE(spy.size(), notifications);
        if (loaded) {
            QCOMPARE(spy.at(0).at(0).toString(),
                QStringLiteral("Duplicate User Category found.\r\nOne entry was removed to allow program to load.\r\n"
                               "Please check currently loaded settings in Billing Options."));
            QCOMPARE(
                dump(data, QStringLiteral("categories")), QStringList({ "Standard|0,1=first", "Night|1,1=night" }));
            QCOMPARE(data.TotalUsersCount(), int16_t(2));
            QVERIFY(hall.env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(hall.env.messageBox.calls.size(), 1);
            QVERIFY2(hall.env.messageBox.last().text.contains(QStringLiteral("06/clsMain:Get_UsersCollection")),
                qPrintable(hall.env.messageBox.last().text));
        }
    }

    // ---- settings strings ------------------------------------------------------------------

    // Each string goes to the row of its own identifier, whatever its place in the collection.
    void strings_areWrittenByTheirIdentifier()
    {
        Hall hall;
        clsMain data;
        auto strings = vbrt::makeCollection<clsStringData>();
        // The collection is built from 9 down to 1, keyed by identifier, so any writer that goes
        // by position instead of identifier puts values in the wrong rows.
        for (int id = 9; id >= 1; --id) {
            auto s = std::make_shared<clsStringData>();
            s->setStringID(static_cast<enumStringID>(id));
            s->setStringDesc(QStringLiteral("value ") + QString::number(id));
            strings->add(s, QString::number(id));
        }
        data.setStringDataCollection(strings);

        QVERIFY(data.Update_StringData());

        const QList<QStringList> rows
            = dbpeek::rows(hall.path, QStringLiteral("SELECT StringID, StringDesc FROM StringData ORDER BY StringID"));
        QCOMPARE(rows.size(), 9);
        // Every row's text must name its own identifier, for example row 4 holding "value 4".
        for (const QStringList &row : rows)
            QCOMPARE(row.value(1), QStringLiteral("value ") + row.value(0));
    }

    // A table whose rows are not stored in identifier order still loads in that order.
    void strings_loadInIdentifierOrder()
    {
        Hall hall;
        // Recreated without a key and filled from 9 down to 1, with texts ten times the
        // identifier.
        dbpeek::exec(hall.path,
            { QStringLiteral("DROP TABLE StringData"),
                QStringLiteral("CREATE TABLE StringData (StringID NUMBER, StringDesc TEXT)") });
        for (int id = 9; id >= 1; --id)
            dbpeek::exec(
                hall.path, QStringLiteral("INSERT INTO StringData VALUES (?,?)"), { id, QString::number(id * 10) });
        clsMain data;

        QVERIFY(data.Get_StringDataCollection());

        QCOMPARE(data.StringDataCollection()->count(), 9);
        for (int position = 1; position <= 9; ++position) {
            // item and keyAt count positions from 1, so position n must hold identifier n under
            // key "n".
            QCOMPARE(int(data.StringDataCollection()->item(position)->StringID()), position);
            QCOMPARE(data.StringDataCollection()->keyAt(position), QString::number(position));
        }
    }

    void strings_emptyTableIsShownAndFails()
    {
        Hall hall;
        // An empty StringData table is not refilled; the loader shows one box and fails.
        dbpeek::exec(hall.path, { QStringLiteral("DELETE FROM StringData") });
        clsMain data;

        QVERIFY(!data.Get_StringDataCollection());

        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("Data Base is Empty"));
        QCOMPARE(hall.env.messageBox.last().icon(), Exclamation);
        QCOMPARE(hall.env.messageBox.last().title, kTitle);
    }

    // ---- PC records ------------------------------------------------------------------------

    void pcRows_matchTheNumberOfStations_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("arrMax");

        // Each row gives the rows already in the file and the station count the loader must match.
        QTest::newRow("5 rows, 8 stations: 6 to 8 added") << 5 << 8;
        QTest::newRow("5 rows, 3 stations: 4 and 5 deleted") << 5 << 3;
        QTest::newRow("5 rows, 5 stations: unchanged") << 5 << 5;
        QTest::newRow("no rows, 4 stations: four defaults") << 0 << 4;
        QTest::newRow("no rows, no stations: nothing") << 0 << 0;
    }

    void pcRows_matchTheNumberOfStations()
    {
        QFETCH(int, rows);
        QFETCH(int, arrMax);

        Hall hall;
        // With rows set to 0 nothing is inserted, so the loader starts from an empty table.
        insertPCRows(hall.path, rows);
        clsMain data;
        data.setArrMax(static_cast<int16_t>(arrMax));

        QVERIFY(data.Get_PCItems());

        QList<QStringList> expected;
        for (int n = 1; n <= arrMax; ++n) {
            if (n <= rows)
                expected.append({ QStringLiteral("PC %1").arg(n), QStringLiteral("10.0.0.%1").arg(n),
                    QStringLiteral("\\\\pc%1\\share").arg(n), QStringLiteral("bookmark %1").arg(n) });
            else
                expected.append({ QStringLiteral("PC %1").arg(n), QStringLiteral("000.000.000.000"),
                    QStringLiteral("C:\\"), QStringLiteral(" ") });
        }
        // The file is read without ORDER BY, so added defaults must follow the kept rows, for
        // example 5 kept rows then PC 6 to PC 8.
        QCOMPARE(dbpeek::rows(hall.path, QStringLiteral("SELECT * FROM PCItems")), expected);
        QStringList inMemory;
        for (const QStringList &row : expected)
            inMemory << row.join(QLatin1Char('|'));
        QCOMPARE(dump(data, QStringLiteral("pcs")), inMemory);
        for (int n = 1; n <= arrMax; ++n)
            QVERIFY(data.PCItems()->contains(data.KeyPrefix() + QString::number(n)));
        QVERIFY(hall.env.messageBox.calls.isEmpty());
    }

    // A station count no hall has (none, below none, beyond 999) comes only from a value that
    // could not be read: the rows are not matched to it. The load fails with one report and
    // every station keeps its record, address included.
    void pcRows_keptForACountNoHallHas_data()
    {
        // Each count is outside what the loader accepts: 0, negative, or 1000.
        QTest::addColumn<int>("arrMax");
        QTest::newRow("no stations") << 0;
        QTest::newRow("a negative count") << -1;
        QTest::newRow("one more than 999") << 1000;
    }

    void pcRows_keptForACountNoHallHas()
    {
        QFETCH(int, arrMax);

        Hall hall;
        insertPCRows(hall.path, 5);
        // Snapshot of the five rows, compared after the failed load to show nothing was deleted or
        // added.
        const QList<QStringList> before = dbpeek::rows(hall.path, QStringLiteral("SELECT * FROM PCItems"));
        clsMain data;
        // The int16_t cast keeps all three values, since -1 and 1000 are within its range.
        data.setArrMax(static_cast<int16_t>(arrMax));

        QVERIFY(!data.Get_PCItems());

        QCOMPARE(dbpeek::rows(hall.path, QStringLiteral("SELECT * FROM PCItems")), before);
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY(hall.env.messageBox.last().text.contains(QStringLiteral("clsMain:Get_PCItems")));
    }

    // A hall's stations go into the file in one transaction, one commit in place of one per
    // row: on a new hall's first start, when stations are added or taken away, and when the
    // console writes the PC records back.
    void pcWriters_commitOnce_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("arrMax");
        QTest::addColumn<bool>("writeBack");
        // rows is what an earlier service created, arrMax the count now loaded; writeBack also
        // rewrites every record.
        QTest::newRow("first start, 250 stations") << 0 << 250 << false;
        QTest::newRow("50 stations added to 200") << 200 << 250 << false;
        QTest::newRow("240 of 250 stations taken away") << 250 << 10 << false;
        QTest::newRow("250 records written back") << 250 << 250 << true;
    }

    void pcWriters_commitOnce()
    {
        QFETCH(int, rows);
        QFETCH(int, arrMax);
        QFETCH(bool, writeBack);

        Hall hall;
        // A set-up service in its own block creates rows default records and closes before the
        // measured service opens.
        if (rows > 0) {
            clsMain setUp;
            setUp.setArrMax(static_cast<int16_t>(rows));
            QVERIFY(setUp.Get_PCItems());
        }
        clsMain data;
        data.setArrMax(static_cast<int16_t>(arrMax));
        // Read after construction, so any commits made at startup are not counted.
        quint32 before = commitsSoFar(hall.path);
        QVERIFY(data.Get_PCItems());
        if (writeBack) {
            // With rows equal to arrMax the loader has nothing to add or delete, so it commits
            // nothing.
            QCOMPARE(commitsSoFar(hall.path), before); // nothing to match
            for (const auto &pc : *data.PCItems())
                pc->setIPAddress(QStringLiteral("10.9.0.") + pc->PCID().mid(3));
            before = commitsSoFar(hall.path);
            QVERIFY(data.Update_PCItems());
            QCOMPARE(testsupport::dbpeek::column(hall.path,
                         QStringLiteral("SELECT IPAddress FROM PCItems WHERE PC_ID=?"), { QStringLiteral("PC 250") }),
                QStringList { QStringLiteral("10.9.0.250") });
        }
        // Exactly one commit for the whole step, for example all 50 rows added when going from 200
        // to 250 stations.
        QCOMPARE(commitsSoFar(hall.path) - before, 1u);
        QCOMPARE(testsupport::dbpeek::column(hall.path, QStringLiteral("SELECT COUNT(*) FROM PCItems")),
            QStringList { QString::number(arrMax) });
        QVERIFY(hall.env.messageBox.calls.isEmpty());
    }

    // Inside a transaction the holder began, the rows go into the holder's, which decides.
    void pcWriter_joinsTheHoldersTransaction()
    {
        Hall hall;
        clsMain data;
        data.setArrMax(3);
        // Three default records are created before the transaction starts.
        QVERIFY(data.Get_PCItems());
        data.PCItems()->item(QStringLiteral("PC 2"))->setIPAddress(QStringLiteral("10.9.0.2"));
        const quint32 before = commitsSoFar(hall.path);

        // With the holder's transaction open, the writer must not commit: the counter stays put
        // and the rollback undoes the address.
        data.BeginDBTransaction();
        QVERIFY(data.Update_PCItems());
        QCOMPARE(commitsSoFar(hall.path), before);
        data.RollBackDBTrans();

        QCOMPARE(testsupport::dbpeek::column(hall.path, QStringLiteral("SELECT IPAddress FROM PCItems WHERE PC_ID=?"),
                     { QStringLiteral("PC 2") }),
            QStringList { QStringLiteral("000.000.000.000") });
        QVERIFY(hall.env.messageBox.calls.isEmpty());
    }

    // A row that fails stops the writer with the report; the rows before it stay written, and no
    // transaction is left holding the file.
    void pcWriters_failingRowKeepsTheRowsBeforeIt_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("failingRow");
        // failingRow counts runs of the matching statement, so row 1 fails before anything is
        // written and row 250 fails on the last one.
        QTest::newRow("first start, first row fails") << "insert" << 1;
        QTest::newRow("first start, row 137 fails") << "insert" << 137;
        QTest::newRow("first start, last row fails") << "insert" << 250;
        QTest::newRow("stations taken away, row 100 fails") << "delete" << 100;
        QTest::newRow("write-back, row 137 fails") << "update" << 137;
    }

    void pcWriters_failingRowKeepsTheRowsBeforeIt()
    {
        QFETCH(QString, writer);
        QFETCH(int, failingRow);

        Hall hall;
        // The delete and update writers need 250 existing records, made by a set-up service.
        if (writer != QLatin1String("insert")) {
            clsMain setUp;
            setUp.setArrMax(250);
            QVERIFY(setUp.Get_PCItems());
        }
        clsMain data;
        // A count of 10 makes the loader delete stations 11 to 250; the other writers keep 250.
        data.setArrMax(writer == QLatin1String("delete") ? 10 : 250);
        QString statement = QStringLiteral("INSERT INTO PCItems");
        QString place = QStringLiteral("04/clsMain:mbInsertPCItems");
        if (writer == QLatin1String("update")) {
            QVERIFY(data.Get_PCItems());
            for (const auto &pc : *data.PCItems())
                pc->setIPAddress(QStringLiteral("10.9.0.1"));
            statement = QStringLiteral("UPDATE PCItems");
            place = QStringLiteral("02/clsMain:Update_PCItems");
        } else if (writer == QLatin1String("delete")) {
            statement = QStringLiteral("DELETE FROM PCItems");
            place = QStringLiteral("02/clsMain:mbDeleteExtraPCItems");
        }

        {
            testsupport::DatabaseFaults faults;
            faults.failStatement(statement, failingRow, en::E_FAIL, QStringLiteral("disk I/O error"));
            // The update writer is called directly; the insert and delete writers run inside the
            // PC loader.
            QVERIFY(!(writer == QLatin1String("update") ? data.Update_PCItems() : data.Get_PCItems()));
        }

        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY2(hall.env.messageBox.last().text.contains(place), qPrintable(hall.env.messageBox.last().text));
        QStringList expected;
        if (writer == QLatin1String("insert")) {
            for (int n = 1; n < failingRow; ++n)
                expected << QStringLiteral("PC %1").arg(n);
            QCOMPARE(testsupport::dbpeek::column(hall.path, QStringLiteral("SELECT PC_ID FROM PCItems ORDER BY rowid")),
                expected);
        } else if (writer == QLatin1String("delete")) {
            // Stations 11 onwards are deleted in order; the failing one and those after it stay.
            for (int n = 1; n <= 250; ++n) {
                // With failingRow 100, stations 11 to 109 are deleted, the 99 runs before the
                // failing one, and 110 to 250 stay along with 1 to 10.
                if (n <= 10 || n >= 10 + failingRow)
                    expected << QStringLiteral("PC %1").arg(n);
            }
            QCOMPARE(testsupport::dbpeek::column(hall.path, QStringLiteral("SELECT PC_ID FROM PCItems ORDER BY rowid")),
                expected);
            // The failed delete does not shrink the service's list, which still holds all 250
            // records.
            QCOMPARE(data.PCItems()->count(), 250);
        } else {
            const QStringList addresses = testsupport::dbpeek::column(
                hall.path, QStringLiteral("SELECT IPAddress FROM PCItems ORDER BY rowid"));
            QCOMPARE(addresses.size(), 250);
            // With failingRow 137, rows 1 to 136 have the new address and row 137, at index 136,
            // still has the default.
            QCOMPARE(addresses.count(QStringLiteral("10.9.0.1")), failingRow - 1);
            QCOMPARE(addresses.value(failingRow - 2), QStringLiteral("10.9.0.1"));
            QCOMPARE(addresses.value(failingRow - 1), QStringLiteral("000.000.000.000"));
        }

        // The file is free for the next writer, here another program on it.
        testsupport::dbpeek::exec(hall.path, { QStringLiteral("INSERT INTO Goods VALUES (9, 'Water', 1)") });
        QVERIFY(data.Update_PCItems());
    }

    // Without a transaction: a record missing under its station's key stops the writer after
    // the rows before it were written.
    void pcWriter_stopsAtAMissingStation()
    {
        Hall hall;
        insertPCRows(hall.path, 3);
        clsMain data;
        // Only PC 1 and PC 3 are in the collection, so the writer finds no record under the key
        // "PC 2".
        auto pcs = vbrt::makeCollection<clsIPCItem>();
        pcs->add(pc(1, QStringLiteral("10.1.1.1"), QStringLiteral("\\\\a\\b"), QStringLiteral("one")),
            QStringLiteral("PC 1"));
        pcs->add(pc(3, QStringLiteral("10.1.1.3"), QStringLiteral("\\\\a\\c"), QStringLiteral("three")),
            QStringLiteral("PC 3"));
        data.setPCItems(pcs);

        QVERIFY(!data.Update_PCItems());

        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY(hall.env.messageBox.last().text.contains(QStringLiteral("01/clsMain:Update_PCItems")));
        // PC 1 was updated before the writer stopped; PC 2 and PC 3 keep their inserted addresses.
        QCOMPARE(dbpeek::column(hall.path, QStringLiteral("SELECT IPAddress FROM PCItems ORDER BY PC_ID")),
            QStringList({ "10.1.1.1", "10.0.0.2", "10.0.0.3" }));
    }

    // ---- hooks -----------------------------------------------------------------------------

    void hooks_emptyOrMissingTableGetsTenBlankHooks_data()
    {
        QTest::addColumn<QString>("change");
        // Both a cleared table and a dropped one must lead to the same ten blank hooks.
        QTest::newRow("empty table") << "DELETE FROM Hooks";
        QTest::newRow("no table") << "DROP TABLE Hooks";
    }

    void hooks_emptyOrMissingTableGetsTenBlankHooks()
    {
        QFETCH(QString, change);

        Hall hall;
        dbpeek::exec(hall.path, { change });
        clsMain data;

        QVERIFY(data.Get_Hooks());

        // Each blank hook is stored as its number, an empty path and a wait of 0, for example
        // "3,,0".
        QList<QStringList> blank;
        for (int id = 1; id <= 10; ++id)
            blank.append({ QString::number(id), QString::number(id) + QStringLiteral(",,0") });
        QCOMPARE(dbpeek::rows(hall.path, QStringLiteral("SELECT HookID, HookData FROM Hooks ORDER BY HookID")), blank);
        QCOMPARE(data.Hooks()->Count(), int16_t(10));
        const auto third = data.Hooks()->Hooks()->item(QStringLiteral("3"));
        // The description is not in the file, which only holds the number, path and wait.
        QCOMPARE(third->Description(), QStringLiteral("Before PC-panel Start"));
        QCOMPARE(third->AppExecPath(), QString());
        QCOMPARE(third->Wait(), int16_t(0));
        QVERIFY(hall.env.messageBox.calls.isEmpty());
    }

    // Every load makes a new hook list; the holder sets the owner window again.
    void hooks_loadReplacesTheList()
    {
        Hall hall;
        clsMain data;
        QVERIFY(data.Get_Hooks());
        const auto before = data.Hooks();
        // The owner window is set on the old list only; the list the next load makes starts with
        // handle 0.
        before->setHandle(42);
        QVERIFY(data.Get_Hooks());
        QVERIFY(data.Hooks() != before);
        QCOMPARE(data.Hooks()->Handle(), 0);
    }

    // ---- transactions ----------------------------------------------------------------------

    void transactions_reachTheServiceConnection()
    {
        Hall hall;
        clsMain data;
        data.BeginDBTransaction();
        // A second begin while one is open throws, and after the rollback there is no transaction
        // left to commit, so commit throws.
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, data.BeginDBTransaction());
        data.RollBackDBTrans();
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, data.CommitDBTransaction());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestMainData)
#include "tst_maindata.moc"
