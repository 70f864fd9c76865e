// The staff sign-on report and the goods summary on days imported by the log import: the
// sign-on and sign-off lines in each sort order with the two-digit-year range, and the money per
// goods item named after the main database's goods, a name holding "," included.

#include "tests/ovrptfct/HallFixture.h"

#include "tests/support/TestMain.h"

#include <QTest>

using namespace hallfixture;
using namespace ovrptfct;
namespace vb = platform::vb;

namespace {

const QStringList kShiftFields { "fldSignTime", "fldSignOn", "fldSignOff", "fldLogDate" };
const QStringList kGoodsFields { "fldID", "fldGoodsName", "fldGoodsTotal" };

// Two days of staff changes; Cy's sign-on is written after Dee's but is the earlier one.
QList<QStringList> staffDays()
{
    return {
        { date(QDateTime(QDate(2005, 10, 26), QTime(9, 0, 0))), text(">> 26/10/2005 09:00:10 Sign On: Ann >>"),
            text(session(1, "09:05", "10:35", "1:30", "0", "Normal", "$2.25", "$2.25")),
            text("<< 26/10/2005 17:00:00 Sign Off: Ann <<") },
        { date(QDateTime(QDate(2005, 10, 27), QTime(7, 0, 0))), text(">> 27/10/2005 08:00:00 Sign On: Dee >>"),
            text(">> 27/10/2005 07:30:00 Sign On: Cy >>"), text("<< 27/10/2005 18:00:00 Sign Off: Cy <<") },
    };
}

const QStringList kAnnOn { "09:00:10", "Ann", "", "26/Oct/05" };
const QStringList kAnnOff { "17:00:00", "", "Ann", "26/Oct/05" };
const QStringList kDeeOn { "08:00:00", "Dee", "", "27/Oct/05" };
const QStringList kCyOn { "07:30:00", "Cy", "", "27/Oct/05" };
const QStringList kCyOff { "18:00:00", "", "Cy", "27/Oct/05" };

} // namespace

class TestStaffGoods : public QObject
{
    Q_OBJECT

private slots:
    void staffLinesInEachSortOrder_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::newRow("log date, then line") << 8 << QList<QStringList> { kAnnOn, kAnnOff, kDeeOn, kCyOn, kCyOff };
        QTest::newRow("time signed") << 9 << QList<QStringList> { kAnnOn, kAnnOff, kCyOn, kDeeOn, kCyOff };
        QTest::newRow("sign on: the sign-offs first")
            << 10 << QList<QStringList> { kAnnOff, kCyOff, kAnnOn, kCyOn, kDeeOn };
        QTest::newRow("sign off: the sign-ons first")
            << 11 << QList<QStringList> { kAnnOn, kCyOn, kDeeOn, kAnnOff, kCyOff };
    }
    void staffLinesInEachSortOrder()
    {
        QFETCH(int, sort);
        QFETCH(QList<QStringList>, lines);
        Hall hall(staffDays());
        report::BandReport *layout = hall.build(enuRPT_Shifts, sort);
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("Detail"), kShiftFields), lines);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // Every page header shows the range with two-digit years, and the caption of any sort,
    // though only four order the lines.
    void theHeaderShowsTheRangeAndAnySort_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("caption");
        QTest::newRow("start time") << 3 << "Start time";
        QTest::newRow("charge") << 6 << "Charge";
        QTest::newRow("productivity") << 12 << "Productivity";
        QTest::newRow("time used") << 16 << "";
    }
    void theHeaderShowsTheRangeAndAnySort()
    {
        QFETCH(int, sort);
        QFETCH(QString, caption);
        Hall hall(staffDays());
        hall.factory->setLogDateFrom(QStringLiteral("01/03/2005"));
        hall.factory->setLogDateTo(QStringLiteral("05/03/2005"));
        report::BandReport *layout = hall.build(enuRPT_Shifts, sort);
        QVERIFY(layout);
        QList<QStringList> lines = fields(layout->Run(), QStringLiteral("Detail"), kShiftFields);
        std::sort(lines.begin(), lines.end());
        QList<QStringList> all { kAnnOn, kAnnOff, kDeeOn, kCyOn, kCyOff };
        std::sort(all.begin(), all.end());
        QCOMPARE(lines, all);
        QCOMPARE(fields(layout->Run(), QStringLiteral("PageHeader"), { "fldLogDateFrom", "fldLogDateTo", "fldSortBy" }),
            (QList<QStringList> { { "01/Mar/05", "05/Mar/05", caption } }));
    }

    void theRangeNarrowsTheStaffLines()
    {
        Hall hall(staffDays());
        report::BandReport *layout = hall.build(enuRPT_Shifts, enuRPT_ByLogDate, QDate(2005, 10, 27));
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("Detail"), kShiftFields),
            (QList<QStringList> { kDeeOn, kCyOn, kCyOff }));
    }

    // Goods position n of the session lines is goods item n of the main database. Names are
    // kept as a list: "Tea, large" stays one name and the names after it stay in place.
    void oneLinePerGoodsItemWithItsName_data()
    {
        QTest::addColumn<QStringList>("goods");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::newRow("three goods, one name holding a comma") << QStringList {
            "Coffee", "Tea, large", "Crisps"
        } << QList<QStringList> { { "1", "Coffee", "5.00" }, { "2", "Tea, large", "1.25" }, { "3", "Crisps", "2.00" } };
        // The goods of the columns past the list share one line, so the lines add up to the total.
        QTest::newRow("fewer goods than columns: one line per goods item, one for the rest")
            << QStringList { "Coffee", "Tea" }
            << QList<QStringList> { { "1", "Coffee", "5.00" }, { "2", "Tea", "1.25" },
                   { "", "Goods no longer on the list", "2.00" } };
        QList<QStringList> nine;
        QStringList ten;
        for (int i = 1; i <= 10; ++i) {
            ten << QStringLiteral("Item %1").arg(i);
            if (i <= 9)
                nine << QStringList { QString::number(i), QStringLiteral("Item %1").arg(i),
                    i == 1       ? "5.00"
                        : i == 2 ? "1.25"
                        : i == 3 ? "2.00"
                                 : "0.00" };
        }
        QTest::newRow("more goods than columns: one line per column") << ten << nine;
        QTest::newRow("no goods in the main database: one line for all")
            << QStringList() << QList<QStringList> { { "", "Goods no longer on the list", "8.25" } };
    }
    void oneLinePerGoodsItemWithItsName()
    {
        QFETCH(QStringList, goods);
        QFETCH(QList<QStringList>, lines);
        Hall hall;
        hall.setGoods(goods);
        report::BandReport *layout = hall.build(enuRPT_GoodsSummary, enuRPT_ByCharge);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        QCOMPARE(fields(document, QStringLiteral("Detail"), kGoodsFields), lines);
        // 1.5 + 2 + 1 + 0.5 of Goods_1, 1.25 of Goods_2, 2 of Goods_3.
        QCOMPARE(footer(document).field(QStringLiteral("fldE_TotalGoods")), QStringLiteral("8.25"));
        QCOMPARE(report::bandLog(document, QStringLiteral("GroupHeader1")).value(0).field(QStringLiteral("fldSortBy")),
            QStringLiteral("Charge"));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void theRangeNarrowsTheGoodsSums()
    {
        Hall hall;
        hall.setGoods({ "Coffee", "Tea", "Crisps" });
        report::BandReport *layout = hall.build(enuRPT_GoodsSummary, 0, QDate(2005, 10, 26), QDate(2005, 10, 26));
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("Detail"), kGoodsFields),
            (QList<QStringList> { { "1", "Coffee", "3.50" }, { "2", "Tea", "0.00" }, { "3", "Crisps", "0.00" } }));
        QCOMPARE(footer(layout->Run()).field(QStringLiteral("fldE_TotalGoods")), QStringLiteral("3.50"));
        QCOMPARE(report::bandLog(layout->Run(), QStringLiteral("GroupHeader1"))
                     .value(0)
                     .field(QStringLiteral("fldLogDateFrom")),
            QStringLiteral("01/Oct/2005"));
    }

    // A range without sales still sums (to nothing); a database with no goods row at all has
    // nothing to report.
    void aRangeWithoutSalesShowsZeros()
    {
        Hall hall;
        hall.setGoods({ "Coffee" });
        report::BandReport *layout = hall.build(enuRPT_GoodsSummary, 0, QDate(2005, 11, 1), QDate(2005, 11, 30));
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("Detail"), kGoodsFields),
            (QList<QStringList> { { "1", "Coffee", "0.00" } }));
        QCOMPARE(footer(layout->Run()).field(QStringLiteral("fldE_TotalGoods")), QStringLiteral("0.00"));
    }

    void noGoodsRowsFindNoRecords()
    {
        Hall hall({ { date(QDateTime(QDate(2005, 10, 26), QTime(9, 0, 0))),
            text(">> 26/10/2005 09:00:10 Sign On: Ann >>") } });
        hall.setGoods({ "Coffee" });
        auto report = hall.factory->GetReport(enuRPT_GoodsSummary);
        QVERIFY(report->CreateReport(enuRPT_SortUnspecified));
        QVERIFY(!report->CurrentReport());
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.env.messageBox.last().text, QStringLiteral("No records found."));
        QCOMPARE(hall.env.messageBox.last().icon(), vb::Information);
        report->ShowReport();
        QVERIFY(hall.viewer.shown.isEmpty());
    }
};

ORVANE_TEST_MAIN(TestStaffGoods)
#include "tst_staffgoods.moc"
