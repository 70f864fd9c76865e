// The income history on days imported by the log import: one entry per day with its takings
// and hours, the two bars scaled to the largest day of the range, the totals, the sort orders,
// and days of nothing.

#include "tests/ovrptfct/HallFixture.h"

#include "tests/support/TestMain.h"

#include <QTest>

using namespace hallfixture;
using namespace ovrptfct;

namespace {

const QStringList kDayFields { "fldLogDate", "fldTotal", "fldTimeSpent" };

// The widths of a bar on each day as shares of the chart column.
QList<double> barShares(const report::Document &document, const QString &bar)
{
    double chart = 0;
    QList<double> shares;
    for (const report::PlacedBand *band : document.bands()) {
        for (const report::Control &c : band->controls) {
            if (c.name == QLatin1String("lblChart"))
                chart = c.rect.width();
            if (c.name == bar && band->kind == report::Section::Detail)
                shares << (chart > 0 ? c.rect.width() / chart : -1);
        }
    }
    return shares;
}

bool near(const QList<double> &actual, const QList<double> &expected)
{
    if (actual.size() != expected.size())
        return false;
    for (int i = 0; i < actual.size(); ++i)
        if (std::abs(actual.at(i) - expected.at(i)) > 1e-9)
            return false;
    return true;
}

} // namespace

class TestIncomeHistory : public QObject
{
    Q_OBJECT

private slots:
    void oneEntryPerDayWithBarsAndTotals()
    {
        Hall hall;
        report::BandReport *layout = hall.build(enuRPT_IncomeHistory, enuRPT_ByLogDate);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        // 225, 195 and 1590 minutes (a session of 25:30 among them).
        QCOMPARE(fields(document, QStringLiteral("Detail"), kDayFields),
            (QList<QStringList> { { "26/Oct/2005", "9.65", "3.75" }, { "27/Oct/2005", "5.5", "3.25" },
                { "28/Oct/2005", "24.75", "26.50" } }));
        QVERIFY(near(barShares(document, QStringLiteral("shpScore")), { 9.65 / 24.75, 5.5 / 24.75, 1.0 }));
        QVERIFY(near(barShares(document, QStringLiteral("shpTimeSpent")), { 3.75 / 26.5, 3.25 / 26.5, 1.0 }));
        QCOMPARE(fields(document, QStringLiteral("GroupFooter1"),
                     { "fldE_TotalPaid", "fldE_TotalTime", "fldE_Productivity" }),
            (QList<QStringList> { { "39.90", "33.50", "1.19" } }));
        QCOMPARE(fields(document, QStringLiteral("PageHeader"), { "fldLogDateFrom", "fldLogDateTo", "fldSortBy" }),
            (QList<QStringList> { { "01/Oct/2005", "31/Oct/2005", "Log Date" } }));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // The largest day is looked for in the range, so a range of one day fills both bars.
    void theBarsScaleToTheLargestDayOfTheRange()
    {
        Hall hall;
        const QDate second(2005, 10, 27);
        report::BandReport *layout = hall.build(enuRPT_IncomeHistory, enuRPT_ByLogDate, second, second);
        QVERIFY(layout);
        QCOMPARE(column(layout->Run(), QStringLiteral("fldLogDate")), (QStringList { "27/Oct/2005" }));
        QVERIFY(near(barShares(layout->Run(), QStringLiteral("shpScore")), { 1.0 }));
        QVERIFY(near(barShares(layout->Run(), QStringLiteral("shpTimeSpent")), { 1.0 }));

        layout = hall.build(enuRPT_IncomeHistory, enuRPT_ByLogDate, QDate(2005, 10, 26), second);
        QVERIFY(layout);
        QVERIFY(near(barShares(layout->Run(), QStringLiteral("shpScore")), { 1.0, 5.5 / 9.65 }));
        QVERIFY(near(barShares(layout->Run(), QStringLiteral("shpTimeSpent")), { 1.0, 3.25 / 3.75 }));
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("days");
        QTest::newRow("time spent, most first") << 5 << QStringList { "27/Oct/2005", "26/Oct/2005" };
        QTest::newRow("total paid, most first") << 7 << QStringList { "26/Oct/2005", "27/Oct/2005" };
        QTest::newRow("log date") << 8 << QStringList { "26/Oct/2005", "27/Oct/2005" };
    }
    void sortOrders()
    {
        QFETCH(int, sort);
        QFETCH(QStringList, days);
        Hall hall({ firstDay(), secondDay() });
        // Two more hours on the second day: it has the most hours, the first the most money.
        hall.addSession(2, QStringLiteral("PC 9"), QStringLiteral("2:00"), 0, 0);
        report::BandReport *layout = hall.build(enuRPT_IncomeHistory, sort);
        QVERIFY(layout);
        QCOMPARE(column(layout->Run(), QStringLiteral("fldLogDate")), days);
    }

    // Days of no takings and no time: bars of no length and a productivity of 0.00, every day
    // printed and no error box.
    void daysOfNothingDrawNoBars()
    {
        Hall hall({ firstDay(), secondDay() });
        logfixture::exec(hall.reports, QStringLiteral("UPDATE DateRange SET DateTotal = 0"));
        logfixture::exec(hall.reports, QStringLiteral("UPDATE Session SET TotalTime = '0:00'"));
        report::BandReport *layout = hall.build(enuRPT_IncomeHistory, enuRPT_ByLogDate);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        QCOMPARE(fields(document, QStringLiteral("Detail"), kDayFields),
            (QList<QStringList> { { "26/Oct/2005", "0", "0.00" }, { "27/Oct/2005", "0", "0.00" } }));
        QVERIFY(near(barShares(document, QStringLiteral("shpScore")), { 0, 0 }));
        QVERIFY(near(barShares(document, QStringLiteral("shpTimeSpent")), { 0, 0 }));
        QCOMPARE(footer(document).field(QStringLiteral("fldE_Productivity")), QStringLiteral("0.00"));
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    void aDayOfNoTakingsHasAMoneyBarOfNoLength()
    {
        Hall hall({ firstDay(), secondDay() });
        logfixture::exec(hall.reports, QStringLiteral("UPDATE DateRange SET DateTotal = 0 WHERE Date_ID = 2"));
        report::BandReport *layout = hall.build(enuRPT_IncomeHistory, enuRPT_ByLogDate);
        QVERIFY(layout);
        QVERIFY(near(barShares(layout->Run(), QStringLiteral("shpScore")), { 1.0, 0 }));
        QVERIFY(near(barShares(layout->Run(), QStringLiteral("shpTimeSpent")), { 1.0, 3.25 / 3.75 }));
    }
};

ORVANE_TEST_MAIN(TestIncomeHistory)
#include "tst_incomehistory.moc"
