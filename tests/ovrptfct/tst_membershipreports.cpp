// The three membership reports reached through the factory: which report of the members
// service each type gives, how the sort orders translate, that the range narrows none of them,
// and what a report without a built members report raises.

#include "tests/ovrptfct/HallFixture.h"

#include "ovrptfct/clsR_MemDBReports.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/vbrt/VbError.h"

#include "tests/support/TestMain.h"

#include <QTest>

using namespace hallfixture;
using namespace ovrptfct;

// Tests of the membership reports. init gives each slot a fresh Hall holding one day of log and
// four members, and cleanup drops it.
class TestMembershipReports : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<Hall> hall;

private slots:
    void init()
    {
        // Four members with ID, first name, last name, expiry and a time-used number. The
        // time-used sort orders them most first: B2 30, C3 20, A1 10, D4 5.
        hall = std::make_unique<Hall>(QList<QStringList> { firstDay() });
        hall->addMember(QStringLiteral("A1"), QStringLiteral("Cleo"), QStringLiteral("Zane"), "01/01/2030", 10);
        hall->addMember(QStringLiteral("B2"), QStringLiteral("Abe"), QStringLiteral("Young"), "01/01/2030", 30);
        hall->addMember(QStringLiteral("C3"), QStringLiteral("Bea"), QStringLiteral("Xu"), "01/06/2026", 20);
        hall->addMember(QStringLiteral("D4"), QStringLiteral("Dan"), QStringLiteral("Wolf"), "01/01/2031", 5);
    }
    void cleanup() { hall.reset(); }

    // The clock stands in December 2026: C3's membership ran out in June.
    void eachTypeGivesItsMembersReport_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("members");
        // Valid memberships leave out C3, whose expiry has passed.
        QTest::newRow("valid memberships") << int(enuRPT_ValidMembers) << "Detail"
                                           << "OV Memberships" << QStringList { "A1", "B2", "D4" };
        QTest::newRow("expired memberships") << int(enuRPT_ExpiredMembers) << "Detail"
                                             << "OV Memberships" << QStringList { "C3" };
        // The statement lists all four members in its group headers, the expired C3 included.
        QTest::newRow("members statement: the account details")
            << int(enuRPT_MembersStatement) << "GroupHeader1"
            << "Member details" << QStringList { "A1", "B2", "C3", "D4" };
    }
    void eachTypeGivesItsMembersReport()
    {
        QFETCH(int, type);
        QFETCH(QString, section);
        QFETCH(QString, title);
        QFETCH(QStringList, members);
        auto report = hall->factory->GetReport(type);
        QVERIFY(report);
        // GetReport records the asked type as the factory's current one.
        QCOMPARE(hall->factory->CurrentReportType(), type);
        // A range chosen in the reports program does not narrow the members.
        QVERIFY(report->CreateReport(enuRPT_ByMemberID, QDate(2005, 10, 26), QDate(2005, 10, 26)));
        QStringList ids;
        for (const report::LoggedBand &band : report::bandLog(report->CurrentReport()->Run(), section))
            ids << band.field(QStringLiteral("fldID"));
        QCOMPARE(ids, members);
        report->ShowReport();
        QCOMPARE(hall->viewer.shown.size(), 1);
        // The viewer gets the report as non-modal, with the expected title.
        QCOMPARE(hall->viewer.modals.first(), false);
        QCOMPARE(hall->viewer.shown.first().title, title);
    }

    void sortOrdersTranslate_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("members");
        // Sorts 13 to 16 leave out the expired C3. By first name the order is Abe, Cleo, Dan; by
        // last name it is Wolf, Young, Zane; by time used it is 30, 10, 5.
        QTest::newRow("member ID") << 13 << "MemberID" << QStringList { "A1", "B2", "D4" };
        QTest::newRow("first name") << 14 << "First Name" << QStringList { "B2", "A1", "D4" };
        QTest::newRow("last name") << 15 << "Last Name" << QStringList { "D4", "B2", "A1" };
        QTest::newRow("time used, most first") << 16 << "Time Used" << QStringList { "B2", "A1", "D4" };
        // Sorts 8 and 1 have no members order: the caption reads "Not specified", and the test
        // does not fix an order for them.
        QTest::newRow("log date has no members sort") << 8 << "Not specified" << QStringList();
        QTest::newRow("PC number has none either") << 1 << "Not specified" << QStringList();
    }
    void sortOrdersTranslate()
    {
        QFETCH(int, sort);
        QFETCH(QString, caption);
        QFETCH(QStringList, members);
        auto report = hall->factory->GetReport(enuRPT_ValidMembers);
        QVERIFY(report->CreateReport(sort));
        const report::Document &document = report->CurrentReport()->Run();
        QCOMPARE(report::bandLog(document, QStringLiteral("PageHeader")).value(0).field(QStringLiteral("fldSortBy")),
            caption);
        QStringList ids;
        for (const report::LoggedBand &band : report::bandLog(document, QStringLiteral("Detail")))
            ids << band.field(QStringLiteral("fldID"));
        // When no order is expected, the IDs are sorted so that only the set of valid members is
        // compared.
        if (members.isEmpty())
            ids.sort();
        QCOMPARE(ids, members.isEmpty() ? (QStringList { "A1", "B2", "D4" }) : members);
    }

    // The members service is made and connected once and serves every membership report.
    void theMembersServiceIsConnectedOnce()
    {
        // MemDBFactory returns the same pointer on the second call, so the service is made only
        // once.
        const auto first = hall->factory->MemDBFactory();
        QVERIFY(first);
        QCOMPARE(hall->factory->MemDBFactory(), first);
        const patronstore::MemberCollection all = hall->factory->AllMembersCollection();
        QVERIFY(all);
        // The full collection counts all four members, the expired one included.
        QCOMPARE(all->count(), 4);
        QCOMPARE(all->item(QStringLiteral("B2"))->FirstName(), QStringLiteral("Abe"));
        QCOMPARE(hall->env.messageBox.calls.size(), 0);
        QCOMPARE(hall->env.pointer.screen(), platform::PointerDefault);
    }

    // The type is the factory's last asked for: after type 0 the report object makes nothing,
    // and showing or handing out what was never made raises to the caller.
    void aReportOfNoMembersTypeMakesNothing()
    {
        auto report = hall->factory->GetReport(enuRPT_ExpiredMembers);
        QVERIFY(report);
        // Every box is answered OK so that the failing CreateReport does not wait on a dialog.
        hall->env.messageBox.answerAllWith(platform::vb::ResultOK);
        // Asking for enuRPT_Unspecified returns null but still becomes the factory's type, so the
        // earlier report object now makes nothing.
        QVERIFY(!hall->factory->GetReport(enuRPT_Unspecified));
        QVERIFY(!report->CreateReport(enuRPT_ByMemberID));
        try {
            // ShowReport must raise a VbError numbered ObjectNotSet; QFAIL fires if it returns
            // normally.
            report->ShowReport();
            QFAIL("nothing raised");
        } catch (const vbrt::VbError &e) {
            QCOMPARE(e.number(), vbrt::errnum::ObjectNotSet);
        }
        // CurrentReport raises too, and the viewer shows nothing.
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, report->CurrentReport());
        QVERIFY(hall->viewer.shown.isEmpty());
    }
};

ORVANE_TEST_MAIN(TestMembershipReports)
#include "tst_membershipreports.moc"
