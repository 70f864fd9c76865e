/*
 * Exercises the options object a console builds when it is constructed. It connects to the
 * database the Console fixture prepares and reads the numbered settings strings. It hands the
 * station count to the database service before the PC records load, and then loads hooks and
 * users. Most tests seed strings through the fixture, construct clsOV_Options and check what
 * loaded or where a bad value stopped the load. Others write the strings back with Update_Strings,
 * expand the registry's dynamic IP range with CreateDynamicIPsBuffer, or forward service
 * notifications. Message boxes and the pointer are recorded on the fixture's environment, so tests
 * can count the dialogs raised.
 */
#include "ovpro/core/clsOV_Options.h"

#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/TestMain.h"

#include <QTest>

using consoletest::Console;
using platform::vb::Critical;
using platform::vb::Exclamation;

namespace {

// Flattens a collection into its URLs in iteration order. A null collection gives an empty list,
// so a test comparing against expected addresses reports a mismatch instead of dereferencing null.
QStringList urls(const vbrt::CollectionPtr<ovpro::clsMenuGoItem> &list)
{
    QStringList result;
    if (list) {
        for (const auto &item : *list)
            result << item->URL();
    }
    return result;
}

// Writes both range boundaries into the registry item reached through the options object's
// database service. CreateDynamicIPsBuffer builds its collection from these values, so this must
// be called first.
void setRange(ovpro::clsOV_Options &options, const QString &start, const QString &end)
{
    const auto settings = options.OVDBLib()->OVRegObj()->OVRegItem();
    settings->setDynamicIPStart(start);
    settings->setDynamicIPEnd(end);
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // Strings 1, 2, 3, 8 and 9 feed the default log path, the copy path, the copy flag, the sign
    // and the station count. A count of 4 yields four PC records, and UserCaptionsArray follows
    // the users collection's order. No dynamic collection exists until CreateDynamicIPsBuffer
    // runs. A clean load raises no dialog and leaves the pointer at its default.
    void loadsEverythingInOrder()
    {
        Console hall;
        hall.setString(1, QStringLiteral("/logs"));
        hall.setString(2, QStringLiteral("/copy"));
        hall.setString(3, QStringLiteral("1"));
        hall.setString(8, QStringLiteral("EUR"));
        hall.setString(9, QStringLiteral("4"));
        ovpro::clsOV_Options options;

        QVERIFY(options.IsConnected());
        const auto strings = options.Strings();
        QVERIFY(strings);
        QCOMPARE(strings->LogFileDefault(), QStringLiteral("/logs"));
        QCOMPARE(strings->LogFileCopy(), QStringLiteral("/copy"));
        QCOMPARE(strings->CreateLogFileCopy(), int16_t(1));
        QCOMPARE(strings->Sign(), QStringLiteral("EUR"));
        QCOMPARE(strings->ArrMax(), int16_t(4));
        // The station count reached the service before its PC records were loaded.
        QCOMPARE(options.OVDBLib()->ArrMax(), int16_t(4));
        QCOMPARE(options.OVDBLib()->PCItems()->count(), 4);
        QVERIFY(options.OVDBLib()->Hooks());
        QStringList names;
        for (const auto &user : *options.OVDBLib()->UsersCollection())
            names << user->CalcName();
        QVERIFY(!names.isEmpty());
        QCOMPARE(options.UserCaptionsArray(), names);
        QVERIFY(!options.DynamicIPCollection());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }

    // String 3 is read as an int16, so non-numeric text is a load error. It is reported once in a
    // critical box that names the failing routine. The strings object exists, but everything
    // loaded after it, the PC records and hooks, stays null.
    void stringThreeNotANumberStopsTheLoad()
    {
        Console hall;
        hall.setString(3, QStringLiteral("yes"));
        ovpro::clsOV_Options options;

        QVERIFY(options.IsConnected());
        QVERIFY(options.Strings());
        QVERIFY(!options.OVDBLib()->PCItems());
        QVERIFY(!options.OVDBLib()->Hooks());
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().icon(), Critical);
        QVERIFY(hall.env.messageBox.last().text.contains(QLatin1String("clsOV_Options:mbGet_StringData")));
    }

    // With the database file gone the connection fails. Answering OK to every box lets
    // construction finish, leaving no strings and an empty caption list.
    void withoutDatabaseNothingLoads()
    {
        Console hall;
        QFile::remove(hall.dbPath);
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);
        ovpro::clsOV_Options options;

        QVERIFY(!options.IsConnected());
        QVERIFY(!options.Strings());
        QVERIFY(options.UserCaptionsArray().isEmpty());
    }

    // A load that stops before the settings strings leaves the amounts without a sign, as a stored
    // sign the rule refuses does: whoever asks for it gets none.
    void aLoadStoppedBeforeTheStringsGivesNoSign_data()
    {
        // An empty entry means the database file is deleted before construction; any other entry
        // is run as SQL against it.
        QTest::addColumn<QString>("damage");
        QTest::newRow("no main database") << "";
        QTest::newRow("a main database without its goods") << "DROP TABLE Goods";
    }
    void aLoadStoppedBeforeTheStringsGivesNoSign()
    {
        QFETCH(QString, damage);
        Console hall;
        hall.setString(8, QStringLiteral("EUR"));
        if (damage.isEmpty())
            QFile::remove(hall.dbPath);
        else
            hall.exec(damage);
        hall.env.messageBox.answerAllWith(platform::vb::ResultOK);
        ovpro::clsOV_Options options;

        QVERIFY(!options.Strings());
        // CurrencySign gives an empty string when Strings() is null, even though string 8 was
        // seeded with EUR.
        QCOMPARE(options.CurrencySign(), QString());
    }

    void stationCountFromStringNine_data()
    {
        // Only a whole number of at least two, optionally padded with outer blanks, is usable.
        // Trailing letters, an inner blank and any fraction are refused rather than truncated or
        // rounded: "12.5" gives no count, not 12 or 13.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stations");
        QTest::newRow("plain number") << "12" << 12;
        QTest::newRow("two, the fewest a hall has") << "2" << 2;
        QTest::newRow("one station: no count") << "1" << 0;
        QTest::newRow("blanks around it") << " 12 " << 12;
        QTest::newRow("number then letters: no count") << "12abc" << 0;
        QTest::newRow("letters only: no count") << "abc" << 0;
        QTest::newRow("a fraction below one half: no count") << "0.4" << 0;
        QTest::newRow("a half: no count") << "12.5" << 0;
        QTest::newRow("blank inside: no count") << " 1 3" << 0;
    }

    void stationCountFromStringNine()
    {
        QFETCH(QString, text);
        QFETCH(int, stations);
        Console hall;
        hall.setString(9, text);
        ovpro::clsOV_Options options;
        // Zero in the data column marks a refused text, not a count the test expects to load.
        if (stations == 0) {
            // No count the console can run on: the load stops before the PC records, and the
            // start-up reports it.
            QCOMPARE(options.UnusableStationCount(), std::optional<QString>(text));
            QVERIFY(!options.OVDBLib()->PCItems());
            return;
        }
        // An accepted count leaves UnusableStationCount empty and sets both the strings' ArrMax
        // and the number of PC records; "2" gives two records.
        QVERIFY(!options.UnusableStationCount());
        QCOMPARE(options.Strings()->ArrMax(), int16_t(stations));
        QCOMPARE(options.OVDBLib()->PCItems()->count(), stations);
    }

    // The sign the console uses beside every amount: a stored one the General tab would refuse
    // is no sign, without a word from the load (the start-up says it once), and it is written
    // back exactly as stored.
    void currencySignFromStringEight_data()
    {
        // Accepted signs are kept verbatim, inner blank included; a digit, a minus or nine
        // characters leave the sign empty in memory.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("sign");
        QTest::newRow("a pound sign") << "\u00a3"
                                      << "\u00a3";
        QTest::newRow("letters with a blank") << "US $"
                                              << "US $";
        QTest::newRow("none") << ""
                              << "";
        QTest::newRow("a digit: no sign") << "1"
                                          << "";
        QTest::newRow("a minus: no sign") << "-"
                                          << "";
        QTest::newRow("nine characters: no sign") << "ABCDEFGHI"
                                                  << "";
    }
    void currencySignFromStringEight()
    {
        QFETCH(QString, stored);
        QFETCH(QString, sign);
        Console hall;
        hall.setString(8, stored);
        ovpro::clsOV_Options options;
        // IsLoaded shows that a refused sign does not stop the load. Update_Strings then writes
        // back the stored text rather than the emptied sign, so the database value is unchanged.
        QVERIFY(options.IsLoaded());
        QCOMPARE(options.Strings()->Sign(), sign);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QVERIFY(options.Update_Strings());
        QCOMPARE(hall.rows(QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=8")),
            QList<QStringList> { { stored } });
    }

    void updateStringsLeavesTheOthersAlone()
    {
        // Strings 4 to 7 are seeded with outer blanks and single quotes. They must return byte for
        // byte after Update_Strings, showing the write neither trims nor mangles quotes.
        Console hall;
        for (int id = 4; id <= 7; ++id)
            hall.setString(id, QStringLiteral(" kept %1 'as is' ").arg(id));
        ovpro::clsOV_Options options;
        const auto strings = options.Strings();
        strings->setLogFileDefault(QStringLiteral("/var/hall"));
        strings->setLogFileCopy(QStringLiteral("/mnt/copy"));
        strings->setCreateLogFileCopy(1);
        strings->setSign(QStringLiteral("$"));
        strings->setArrMax(7);

        QVERIFY(options.Update_Strings());

        // Rows are ordered by StringID starting at 1, so string n sits at index n minus one;
        // ArrMax 7 is stored as the text "7".
        const QList<QStringList> stored
            = hall.rows(QStringLiteral("SELECT StringID, StringDesc FROM StringData ORDER BY StringID"));
        QCOMPARE(stored.size(), 9);
        QCOMPARE(stored.at(0).at(1), QStringLiteral("/var/hall"));
        QCOMPARE(stored.at(1).at(1), QStringLiteral("/mnt/copy"));
        QCOMPARE(stored.at(2).at(1), QStringLiteral("1"));
        for (int id = 4; id <= 7; ++id)
            QCOMPARE(stored.at(id - 1).at(1), QStringLiteral(" kept %1 'as is' ").arg(id));
        QCOMPARE(stored.at(7).at(1), QStringLiteral("$"));
        QCOMPARE(stored.at(8).at(1), QStringLiteral("7"));
    }

    void dynamicRange_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("addresses");
        QTest::newRow("three in the last part")
            << "192.168.1.10"
            << "192.168.1.12" << QStringList { "192.168.1.10", "192.168.1.11", "192.168.1.12" };
        QTest::newRow("box, not the addresses between")
            << "10.0.0.1"
            << "10.0.1.2" << QStringList { "10.0.0.1", "10.0.0.2", "10.0.1.1", "10.0.1.2" };
        QTest::newRow("leading zeros dropped") << "192.168.001.010"
                                               << "192.168.1.011" << QStringList { "192.168.1.10", "192.168.1.11" };
        QTest::newRow("defaults") << "000.000.000.000"
                                  << "000.000.000.000" << QStringList { "0.0.0.0" };
        QTest::newRow("fifth part ignored") << "10.0.0.1.9"
                                            << "10.0.0.1" << QStringList { "10.0.0.1" };
    }

    void dynamicRange()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, addresses);
        Console hall;
        ovpro::clsOV_Options options;
        setRange(options, start, end);
        options.CreateDynamicIPsBuffer();
        // Each generated item carries its address as the URL and leaves Name empty.
        QCOMPARE(urls(options.DynamicIPCollection()), addresses);
        for (const auto &item : *options.DynamicIPCollection())
            QVERIFY(item->Name().isEmpty());
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void exactlyTheCapIsAccepted()
    {
        Console hall;
        ovpro::clsOV_Options options;
        setRange(options, QStringLiteral("10.0.0.0"), QStringLiteral("10.0.3.255"));
        options.CreateDynamicIPsBuffer();
        QCOMPARE(options.DynamicIPCollection()->count(), 1024);
        QCOMPARE(options.DynamicIPCollection()->item(1024)->URL(), QStringLiteral("10.0.3.255"));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void refusedRangeKeepsTheList_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        QTest::newRow("backwards in the fourth part")
            << "192.168.1.250"
            << "192.168.2.5"
            << "Incorrect range of dynamic IP Addresses!\r\n250 should be after 5\r\n"
               "Please correct it in OV Configuration Menu"
            << Exclamation;
        QTest::newRow("backwards in the first part, as written")
            << "011.0.0.1"
            << "010.0.0.1"
            << "Incorrect range of dynamic IP Addresses!\r\n011 should be after 010\r\n"
               "Please correct it in OV Configuration Menu"
            << Exclamation;
        QTest::newRow("more than the cap")
            << "10.0.0.0"
            << "10.0.4.255"
            << "Incorrect range of dynamic IP Addresses!\r\nThe range holds more than 1024 addresses.\r\n"
               "Please correct it in OV Configuration Menu"
            << Exclamation;
        QTest::newRow("a whole network") << "0.0.0.0"
                                         << "255.255.255.255"
                                         << "Incorrect range of dynamic IP Addresses!\r\nThe range holds more than "
                                            "1024 addresses.\r\nPlease correct it in OV Configuration Menu"
                                         << Exclamation;
        QTest::newRow("three parts only") << "10.0.0"
                                          << "10.0.0.5" << QString() << Critical;
        // Reported as the overflow it is, where a bare conversion is undefined.
        QTest::newRow("a part beyond any integer") << "1e300.0.0.0"
                                                   << "1e300.0.0.1" << QString() << Critical;
    }

    void refusedRangeKeepsTheList()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(int, icon);
        Console hall;
        ovpro::clsOV_Options options;
        // A valid range is built first, so the test can show that a refused range keeps that very
        // collection object. Exactly one box is raised: a warning with the exact text and title
        // for range errors, or a critical box naming the routine for conversion failures.
        setRange(options, QStringLiteral("10.1.1.1"), QStringLiteral("10.1.1.2"));
        options.CreateDynamicIPsBuffer();
        const auto before = options.DynamicIPCollection();

        setRange(options, start, end);
        options.CreateDynamicIPsBuffer();

        QCOMPARE(options.DynamicIPCollection(), before);
        QCOMPARE(urls(options.DynamicIPCollection()), (QStringList { "10.1.1.1", "10.1.1.2" }));
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().icon(), icon);
        if (icon == Exclamation) {
            QCOMPARE(hall.env.messageBox.last().text, message);
            QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("Orvane Pro"));
        } else {
            QVERIFY(hall.env.messageBox.last().text.contains(QLatin1String("clsOV_Options:mCreateDynamicIPsBuffer")));
        }
    }

    void serviceWarningsAreShown()
    {
        Console hall;
        ovpro::clsOV_Options options;
        // A service notification goes straight to an OK-only exclamation box with its text
        // unchanged.
        emit options.OVDBLib()->Notification(QStringLiteral("Duplicate category Standard was skipped."));
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("Duplicate category Standard was skipped."));
        QCOMPARE(hall.env.messageBox.last().icon(), Exclamation);
        QCOMPARE(hall.env.messageBox.last().buttons(), platform::vb::OKOnly);
        QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("Orvane Pro"));

        // A service handed in later is listened to instead of the first.
        const auto first = options.OVDBLib();
        options.setOVDBLib(std::make_shared<ovdblib::clsMain>());
        // The old service is still alive through first, so the unchanged count shows its signal no
        // longer reaches the options object.
        emit first->Notification(QStringLiteral("old"));
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestOptions)
#include "tst_ovpro_options.moc"
