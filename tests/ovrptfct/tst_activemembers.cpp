// The members sessions report on days imported by the log import, with the members' names from
// the members database: the sessions paid through a member account (never those without a
// member), the names and contents, totals and usage figures, sort orders, and a members
// database that cannot be reached.

#include "tests/ovrptfct/HallFixture.h"

#include <QFile>
#include "tests/support/TestMain.h"

#include <QTest>

using namespace hallfixture;
using namespace ovrptfct;

namespace {

const QStringList kFields { "fldMemberID", "fldMemberName", "fldTimeSpent", "fldTotalGoods", "fldCharge",
    "fldTotalPaid", "fldLogDate" };

const QStringList kMary1 { "M17", "Mary Major", "1:30", "1.5", "2.25", "3.75", "26/Oct/2005" };
const QStringList kMary2 { "M17", "Mary Major", "1:00", "3.75", "1", "4.75", "28/Oct/2005" };
// A member no longer in the members database.
const QStringList kGone { "M99", " ", "0:00", "0", "0", "0", "28/Oct/2005" };
const QStringList kNina { "M20", "Nina Night", "25:30", "0", "20", "20", "28/Oct/2005" };

QStringList contents(const report::Document &document)
{
    QStringList paths;
    for (const report::TocEntry &entry : document.toc)
        paths << entry.path;
    return paths;
}

} // namespace

class TestActiveMembers : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Hall> hall;

private slots:
    void init()
    {
        hall = std::make_unique<Hall>();
        hall->addMember(QStringLiteral("M17"), QStringLiteral("Mary"), QStringLiteral("Major"));
        hall->addMember(QStringLiteral("M20"), QStringLiteral("Nina"), QStringLiteral("Night"));
    }
    void cleanup() { hall.reset(); }

    // Eight of the twelve sessions have no member (stored as one blank): they are not listed.
    void theSessionsOfMembersWithTheirNames()
    {
        report::BandReport *layout = hall->build(enuRPT_ActiveMembers, enuRPT_ByLogDate);
        QVERIFY(layout);
        const report::Document &document = layout->Run();
        QCOMPARE(
            fields(document, QStringLiteral("Detail"), kFields), (QList<QStringList> { kMary1, kMary2, kGone, kNina }));
        QCOMPARE(contents(document),
            (QStringList { "Members\\Mary Major\\3.75", "Members\\Mary Major\\4.75", "Members\\Nina Night\\20" }));
        QCOMPARE(report::bandLog(document, QStringLiteral("PageHeader")).value(0).field(QStringLiteral("fldSortBy")),
            QStringLiteral("Log Date"));
        QCOMPARE(hall->env.messageBox.calls.size(), 0);
    }

    // 90 + 60 + 0 + 1530 minutes; six PCs in the whole Session table.
    void totalsAndFigures()
    {
        report::BandReport *layout = hall->build(enuRPT_ActiveMembers, enuRPT_ByLogDate);
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("GroupFooter1"),
                     { "fldETotalUsers", "fldE_TotalTimeSpent", "fldE_TotalGoods", "fldE_TotalCharge", "fldE_TotalPaid",
                         "fldProductivity", "fldAverageIncome", "fldSystemUsage", "fldUtilisation",
                         "fldSystemEffectivity" }),
            (QList<QStringList> {
                { "4 users", "28:00", "5.25", "23.25", "28.5", "1.02", "7.13", "4.67", "0.67", "4.75" } }));
    }

    // The PC count is that of the whole table, so a narrow range still divides by six.
    void aNarrowRangeStillCountsEveryPC()
    {
        const QDate first(2005, 10, 26);
        report::BandReport *layout = hall->build(enuRPT_ActiveMembers, enuRPT_ByLogDate, first, first);
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("Detail"), kFields), (QList<QStringList> { kMary1 }));
        QCOMPARE(fields(layout->Run(), QStringLiteral("GroupFooter1"),
                     { "fldETotalUsers", "fldE_TotalTimeSpent", "fldProductivity", "fldSystemEffectivity" }),
            (QList<QStringList> { { "1 users", "1:30", "2.50", "0.63" } }));
    }

    void sortOrders_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QList<QStringList>>("lines");
        QTest::newRow("time spent as stored") << 5 << QList<QStringList> { kGone, kMary2, kMary1, kNina };
        QTest::newRow("charge") << 6 << QList<QStringList> { kGone, kMary2, kMary1, kNina };
        QTest::newRow("total paid") << 7 << QList<QStringList> { kGone, kMary1, kMary2, kNina };
        // Each member's sessions together, by line number only, whatever their dates.
        QTest::newRow("member, then line") << 13 << QList<QStringList> { kMary1, kMary2, kNina, kGone };
    }
    void sortOrders()
    {
        QFETCH(int, sort);
        QFETCH(QList<QStringList>, lines);
        report::BandReport *layout = hall->build(enuRPT_ActiveMembers, sort);
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("Detail"), kFields), lines);
    }

    // Members of no time at all: the figures divided by the hours show 0.00, no error box.
    void noTimeGivesZeroFigures()
    {
        logfixture::exec(hall->reports, QStringLiteral("UPDATE Session SET TotalTime = '0:00'"));
        report::BandReport *layout = hall->build(enuRPT_ActiveMembers, enuRPT_ByLogDate);
        QVERIFY(layout);
        QCOMPARE(fields(layout->Run(), QStringLiteral("GroupFooter1"),
                     { "fldE_TotalTimeSpent", "fldProductivity", "fldSystemUsage", "fldAverageIncome" }),
            (QList<QStringList> { { "0:00", "0.00", "0.00", "7.13" } }));
        QCOMPARE(hall->env.messageBox.calls.size(), 0);
    }

    // Without the members database the names stay empty and the contents hold nothing; the
    // rest of the report is the same.
    void withoutTheMembersDatabaseNamesStayEmpty()
    {
        QVERIFY(QFile::remove(hall->members));
        hall->env.messageBox.answerAllWith(platform::vb::ResultOK);
        report::BandReport *layout = hall->build(enuRPT_ActiveMembers, enuRPT_ByLogDate);
        QVERIFY(layout);
        QCOMPARE(column(layout->Run(), QStringLiteral("fldMemberName")), (QStringList { "", "", "", "" }));
        QCOMPARE(column(layout->Run(), QStringLiteral("fldMemberID")), (QStringList { "M17", "M17", "M99", "M20" }));
        QVERIFY(layout->Run().toc.isEmpty());
        QCOMPARE(footer(layout->Run()).field(QStringLiteral("fldE_TotalPaid")), QStringLiteral("28.5"));
    }

    void aRangeWithoutMembersFindsNoRecords()
    {
        const QDate second(2005, 10, 27);
        auto report = hall->factory->GetReport(enuRPT_ActiveMembers);
        QVERIFY(report->CreateReport(enuRPT_ByLogDate, second, second));
        QVERIFY(!report->CurrentReport());
        QCOMPARE(hall->env.messageBox.calls.size(), 1);
        QCOMPARE(hall->env.messageBox.last().text, QStringLiteral("No records found."));
    }
};

ORVANE_TEST_MAIN(TestActiveMembers)
#include "tst_activemembers.moc"
