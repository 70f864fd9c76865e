// The two reports of the console's configuration, read from the main database and the
// console's settings: billing categories with their rate rows and the goods, and how the
// console reaches the guard on each station.

#include "tests/ovrptfct/HallFixture.h"

#include "ovdblib/clsRegMain.h"
#include "ovrptfct/acrBillingOptions.h"

#include "tests/support/TestMain.h"

#include <QTest>

using namespace hallfixture;
using namespace ovrptfct;
namespace vb = platform::vb;

namespace {

// The five Detail fields compared for each rate row, in the order the expected rows list them.
const QStringList kRateFields { "fldMinutes", "fldCharge", "fldBy1Minute", "fldTimeSlice", "fldRatePerMinute" };

// Replaces every row of CalcNames with the given name and data pairs in list order, so the billing
// report sees exactly these categories; an empty list leaves the table empty.
void setCategories(Hall &hall, const QList<QPair<QString, QString>> &categories)
{
    // The DELETE runs first so that categories already in the hall's main database do not mix with
    // the test's own.
    testsupport::dbpeek::exec(hall.main, { QStringLiteral("DELETE FROM CalcNames") });
    for (const auto &category : categories)
        testsupport::dbpeek::exec(hall.main, QStringLiteral("INSERT INTO CalcNames (CalcName,CalcData) VALUES (?,?)"),
            { category.first, category.second });
}

// Stores the values the guard-connection report reads: whether the guard is used, the connection
// mode, and the two bounds of the dynamic range.
void storeGuardSettings(bool used, int mode)
{
    ovdblib::clsRegMain settings;
    // The stored settings are read first, and four values are changed on them before they are
    // saved back under the same key.
    settings.GetRegSettings(ovdblib::eOrvane);
    settings.OVRegItem()->setUseWardenGeneral(used);
    settings.OVRegItem()->setNetworkConnectionMode(static_cast<int16_t>(mode));
    // The two bounds are the texts the dynamic-mode row of the guard test expects back on its two
    // Detail lines.
    settings.OVRegItem()->setDynamicIPStart(QStringLiteral("192.168.000.010"));
    settings.OVRegItem()->setDynamicIPEnd(QStringLiteral("192.168.000.040"));
    settings.SaveRegSettings(ovdblib::eOrvane);
}

// The report of that type, created and shown, as the reports program runs it.
report::BandReport *shown(Hall &hall, int type)
{
    // hall.current keeps the report so later steps can reach it. CreateReport gets the by-charge
    // sort and a one-day range, and a false result gives nullptr, which every caller checks with
    // QVERIFY before using the layout.
    hall.current = hall.factory->GetReport(type);
    if (!hall.current->CreateReport(enuRPT_ByCharge, QDate(2005, 10, 26), QDate(2005, 10, 26)))
        return nullptr;
    // ShowReport must come before CurrentReport: nothingIsLaidOutBeforeTheReportIsShown checks
    // that CurrentReport is null until the report is shown.
    hall.current->ShowReport();
    return hall.current->CurrentReport();
}

} // namespace

// Qt Test slots for the billing-options and guard-connection reports; each slot builds its own
// Hall and reads the printed bands back through the band log.
class TestConfigReports : public QObject
{
    Q_OBJECT

private slots:
    // Each category's header, then one line per rate row in the plan's own units: minutes of
    // the day for day-time plans, plain minutes for the others.
    void categoriesWithTheirRateRows()
    {
        Hall hall;
        // Four categories give four group headers in insertion order; "Empty" has nothing after
        // its "=", so it gets a header and no Detail line.
        setCategories(hall,
            { { "Normal", "0,1.5=1I30I1I0I30I0.0333I30@2I60I2I1I60I0.0333I60" },
                { "Night", "1,1=1I420I10I0I420I0.024I420" },
                // A row written without "I" is read at its commas; a flag of 2 counts as set.
                { "Linked", "2,1=1,30,1,2,30,0.0333,30" }, { "Empty", "0,1=" } });
        hall.setGoods({ "Coffee", "Tea" });
        report::BandReport *layout = shown(hall, enuRPT_Billing);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        // The second header field names each category's charge type, one per category and in the
        // same order.
        QCOMPARE(fields(document, QStringLiteral("GroupHeader1"), { "fldName", "fldChargeType" }),
            (QList<QStringList> { { "Normal", "Simple" }, { "Night", "Use Day time" },
                { "Linked", "Linked Time Slices" }, { "Empty", "Simple" } }));
        // Four Detail rows from three categories: two for Normal and one each for Night and
        // Linked. Night is a day-time plan, so its 420 minutes print as the clock time 07:00 (7 x
        // 60 = 420).
        QCOMPARE(fields(document, QStringLiteral("Detail"), kRateFields),
            (QList<QStringList> { { "30", "1.00", "", "30", "n/a" }, { "60", "2.00", "Yes", "60", "0.03" },
                { "07:00", "10.00", "", "07:00", "n/a" }, { "30", "1.00", "Yes", "30", "0.03" } }));
        // Each category's lines stand under its own header.
        QStringList order;
        // Walks the band log in print order, recording a header's name or a Detail line's minutes.
        // A line printed under the wrong header would then show up as a change in order.
        for (const report::LoggedBand &band : report::bandLog(document))
            if (band.kind == report::Section::GroupHeader || band.kind == report::Section::Detail)
                order << (band.kind == report::Section::GroupHeader ? band.field(QStringLiteral("fldName"))
                                                                    : band.field(QStringLiteral("fldMinutes")));
        // "Empty" ends the list with no line after it, because a category without rate rows prints
        // only its header.
        QCOMPARE(order, (QStringList { "Normal", "30", "60", "Night", "07:00", "Linked", "30", "Empty" }));
        // The single footer band holds all goods: each name and each rate stands on its own line
        // ending in "\n". The rates come from the hall's goods and are not set by this test.
        QCOMPARE(fields(document, QStringLiteral("ReportFooter"), { "fldServiceName", "fldServiceRate" }),
            (QList<QStringList> { { "Coffee = \nTea = \n", "0.5\n1\n" } }));
        // Exactly one preview is shown, under the report's title, and no message box is raised
        // along the way.
        QCOMPARE(hall.viewer.shown.size(), 1);
        QCOMPARE(hall.viewer.shown.first().title, QStringLiteral("Billing and Service Options"));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // The data service fills an empty category table with its samples, so the layout is given
    // no categories directly.
    void noCategoriesPrintOnlyTheServices()
    {
        // Builds the layout straight from the factory, without the data service, so the layout
        // gets no category list at all.
        Hall hall;
        acrBillingOptions layout(*hall.factory);
        // An empty users collection and a goods collection of one item priced 1.25 stored under
        // the key "1".
        layout.setUsersCollection(vbrt::makeCollection<ovdblib::clsUserItem>());
        auto goods = vbrt::makeCollection<ovdblib::clsPOSItem>();
        auto coffee = std::make_shared<ovdblib::clsPOSItem>();
        coffee->SetValues(1.25, QStringLiteral("Coffee"), 1);
        goods->add(coffee, QStringLiteral("1"));
        layout.setGoodsCollection(goods);
        QStringList sections;
        // The section name of every logged band in print order. With no categories, only the
        // report header, the report footer and the page footer are logged.
        for (const report::LoggedBand &band : report::bandLog(layout.Run()))
            sections << band.section;
        QCOMPARE(sections, (QStringList { "ReportHeader", "ReportFooter", "PageFooter" }));
        // Run is called a second time here, and the footer still lists the single item with its
        // rate printed as 1.25.
        QCOMPARE(fields(layout.Run(), QStringLiteral("ReportFooter"), { "fldServiceName", "fldServiceRate" }),
            (QList<QStringList> { { "Coffee = \n", "1.25\n" } }));
    }

    // Four rows of guard settings. Three of them expect the same ten station lines, PC 1 to PC 10,
    // each with an all-zero address and the drive root as the path.
    void theGuardReportListsEachStationOrTheRange_data()
    {
        QTest::addColumn<bool>("used");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("usage");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QList<QStringList>>("lines");
        QList<QStringList> stations;
        // The station lines are built in the order the report prints them, numbered from 1.
        for (int n = 1; n <= 10; ++n)
            stations << QStringList { QStringLiteral("PC %1").arg(n), "000.000.000.000", "C:\\" };
        QTest::newRow("static addresses") << true << 1 << "You are using Screen Warden."
                                          << "Static IP Address" << stations;
        QTest::newRow("network paths") << true << 2 << "You are using Screen Warden."
                                       << "Network Path" << stations;
        // Mode 7 is neither 1, 2 nor 3 and is still reported as a static address with the full
        // station list; used=false changes only the usage text.
        QTest::newRow("any other mode is static") << false << 7 << "Screen Warden is not used."
                                                  << "Static IP Address" << stations;
        // Mode 3 replaces the station list with exactly two Detail lines: the range start and end
        // stored by storeGuardSettings, each with "n/a" as its path.
        QTest::newRow("dynamic addresses: the two bounds only")
            << true << 3 << "You are using Screen Warden."
            << "Dynamic IP Address"
            << QList<QStringList> { { "Range Strat:", "192.168.000.010", "n/a" },
                   { "Range End:", "192.168.000.040", "n/a" } };
    }
    void theGuardReportListsEachStationOrTheRange()
    {
        QFETCH(bool, used);
        QFETCH(int, mode);
        QFETCH(QString, usage);
        QFETCH(QString, connection);
        QFETCH(QList<QStringList>, lines);
        Hall hall;
        // The settings are stored before the report is fetched, so that CreateReport reads this
        // row's values.
        storeGuardSettings(used, mode);
        report::BandReport *layout = shown(hall, enuRPT_WardenConfig);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        // One group header band, carrying the usage text and the connection text for this row.
        QCOMPARE(fields(document, QStringLiteral("GroupHeader1"), { "fldWardenUsage", "flsConnectionMode" }),
            (QList<QStringList> { { usage, connection } }));
        QCOMPARE(
            fields(document, QStringLiteral("Detail"), { "fldPCName", "fldIPAddress", "fldNetworkaddress" }), lines);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // Loading the stations brings the station table to the configured number of stations.
    void theStationsFollowTheConfiguredNumber()
    {
        Hall hall;
        // The row this test changes holds the station count as text, here "3".
        testsupport::dbpeek::exec(hall.main, QStringLiteral("UPDATE StringData SET StringDesc = ? WHERE StringID = 9"),
            { QStringLiteral("3") });
        report::BandReport *layout = shown(hall, enuRPT_WardenConfig);
        QVERIFY(layout);
        // Both the printed list and the PCItems table end with exactly three stations. Showing the
        // report therefore rewrites the table as well as the printout.
        QCOMPARE(column(layout->Run(), QStringLiteral("fldPCName")), (QStringList { "PC 1", "PC 2", "PC 3" }));
        QCOMPARE(testsupport::dbpeek::column(hall.main, QStringLiteral("SELECT PC_ID FROM PCItems")),
            (QStringList { "PC 1", "PC 2", "PC 3" }));
    }

    // A stored count that is no whole number, or fewer stations than a hall has, is no count: the
    // report says so and no station loses its record, where rounding "2.5" to 2 dropped PC 3 and
    // those above it.
    void aStoredCountThatIsNoWholeNumberChangesNoStation_data()
    {
        // Each stored text is rejected. "1" is a whole number, but it is fewer than the five
        // stations already recorded.
        QTest::addColumn<QString>("stored");
        QTest::newRow("a fraction") << "2.5";
        QTest::newRow("a fraction rounding up") << "3.5";
        QTest::newRow("digits then letters") << "2abc";
        QTest::newRow("a word") << "abc";
        QTest::newRow("one station, which would drop PC 2 to PC 5") << "1";
    }
    void aStoredCountThatIsNoWholeNumberChangesNoStation()
    {
        QFETCH(QString, stored);
        Hall hall;
        // Five stations first: showing the report once creates their records, and the count is
        // checked at 5 before the bad value is written.
        testsupport::dbpeek::exec(hall.main, QStringLiteral("UPDATE StringData SET StringDesc = ? WHERE StringID = 9"),
            { QStringLiteral("5") });
        QVERIFY(shown(hall, enuRPT_WardenConfig));
        const QStringList stations
            = testsupport::dbpeek::column(hall.main, QStringLiteral("SELECT PC_ID FROM PCItems"));
        QCOMPARE(stations.size(), 5);
        testsupport::dbpeek::exec(
            hall.main, QStringLiteral("UPDATE StringData SET StringDesc = ? WHERE StringID = 9"), { stored });
        // Every message box is answered OK, so the failing CreateReport does not wait on a dialog.
        hall.env.messageBox.answerAllWith(vb::ResultOK);

        auto report = hall.factory->GetReport(enuRPT_WardenConfig);
        // CreateReport must fail on the bad count, which is what stops the station table from
        // being resized.
        QVERIFY(!report->CreateReport());

        QVERIFY(!hall.env.messageBox.calls.isEmpty());
        // The first box quotes the stored text in parentheses and double quotes, for example
        // ("2.5"); on failure the whole box text is printed.
        QVERIFY2(hall.env.messageBox.calls.first().text.contains(QStringLiteral("(\"%1\")").arg(stored)),
            qPrintable(hall.env.messageBox.calls.first().text));
        // PCItems is unchanged: the same five IDs in the same order as before the bad value was
        // stored.
        QCOMPARE(testsupport::dbpeek::column(hall.main, QStringLiteral("SELECT PC_ID FROM PCItems")), stations);
    }

    // A report is laid out when it is shown: before that there is nothing to save.
    void nothingIsLaidOutBeforeTheReportIsShown_data()
    {
        QTest::addColumn<int>("type");
        // Both report types are run through the same check.
        QTest::newRow("billing options") << int(enuRPT_Billing);
        QTest::newRow("guard connections") << int(enuRPT_WardenConfig);
    }
    void nothingIsLaidOutBeforeTheReportIsShown()
    {
        QFETCH(int, type);
        Hall hall;
        auto report = hall.factory->GetReport(type);
        // CreateReport succeeds but lays nothing out, so CurrentReport stays null until
        // ShowReport.
        QVERIFY(report->CreateReport());
        QVERIFY(!report->CurrentReport());
        report->ShowReport();
        QVERIFY(report->CurrentReport());
        // Showing the report lays it out and sends exactly one preview to the viewer.
        QCOMPARE(hall.viewer.shown.size(), 1);
    }

    void aMainDatabaseThatCannotBeReadSaysSo_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("billing options") << int(enuRPT_Billing);
        QTest::newRow("guard connections") << int(enuRPT_WardenConfig);
    }
    void aMainDatabaseThatCannotBeReadSaysSo()
    {
        QFETCH(int, type);
        Hall hall;
        // Dropping the Goods table makes reading the main database fail for both report types, as
        // the failing CreateReport below confirms.
        testsupport::dbpeek::exec(hall.main, { QStringLiteral("DROP TABLE Goods") });
        hall.env.messageBox.answerAllWith(vb::ResultOK);
        auto report = hall.factory->GetReport(type);
        QVERIFY(!report->CreateReport());
        // The error box has a fixed text, a Critical icon and the title OVRptFct.
        QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("Cannot connect to the Orvane System database"));
        QCOMPARE(hall.env.messageBox.last().icon(), vb::Critical);
        QCOMPARE(hall.env.messageBox.last().title, QStringLiteral("OVRptFct"));
        // ShowReport after a failed CreateReport shows nothing and leaves no layout, and the mouse
        // pointer is back to its default.
        report->ShowReport();
        QVERIFY(hall.viewer.shown.isEmpty());
        QVERIFY(!report->CurrentReport());
        QCOMPARE(hall.env.pointer.screen(), platform::PointerDefault);
    }
};

ORVANE_TEST_MAIN(TestConfigReports)
#include "tst_configreports.moc"
