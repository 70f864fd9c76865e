// The member account pane as the main window hosts it: set-up over the members service made by
// its identifier, showing a station's member, and the answers to the pane's events.
#include "tests/ovpro/window/OneWinPortFixture.h"

#include "patronstore/clsMemberItem.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace onewinport;

namespace {

// The members service's front object as the window sees it: three members by name only.
class MemberService : public QObject
{
    Q_OBJECT

public:
    // Each of the two answers below is read fresh on every call, so a test can change them after
    // the object is made and before the pane calls it.
    bool connects = true;
    bool collects = true;
    // Records the names of ConnectTo and CollectAll in call order, so a test can see whether
    // CollectAll was reached after a failed connect.
    QStringList calls;
    // Shared by every member item AllMemebersCollection builds.
    patronstore::HostPtr host = patronstore::PatronStoreHost::create();

    // Ignores its argument and returns whatever connects holds at the time of the call.
    Q_INVOKABLE bool ConnectTo(const QString & = {})
    {
        calls << QStringLiteral("ConnectTo");
        return connects;
    }
    Q_INVOKABLE bool CollectAll()
    {
        calls << QStringLiteral("CollectAll");
        return collects;
    }
    // Builds a new collection on each call with three items keyed "1" to "3", which is where the
    // expected "pane combo 3" in the filled row comes from.
    Q_INVOKABLE patronstore::MemberCollection AllMemebersCollection() const
    {
        auto all = vbrt::makeCollection<patronstore::clsMemberItem>();
        for (int n = 1; n <= 3; ++n)
            all->add(std::make_shared<patronstore::clsMemberItem>(host), QString::number(n));
        return all;
    }
};

struct PaneHall : Hall
{
    // The registered maker counts each creation in made and keeps a non-owning pointer to the
    // newest object. The returned shared_ptr owns it, so service is null until the first creation
    // and valid only while that owner keeps it.
    PaneHall()
        : Hall(3, false)
    {
        console.components.Register(QString::fromLatin1(MemberFactoryProgID), [this] {
            ++made;
            auto object = std::make_shared<MemberService>();
            service = object.get();
            return object;
        });
    }
    // Lets tests tell "never made" (0) from "made once and reused" (1).
    int made = 0;
    MemberService *service = nullptr;
};

} // namespace

class TestOneWinMembers : public QObject
{
    Q_OBJECT

private slots:
    void hiddenPaneNeverCreatesTheService()
    {
        PaneHall hall;
        // Starts the option and the pane in the opposite state to the setting, so the asserts
        // below show that mSetPatronAccnt copied the setting rather than leaving earlier values.
        hall.options().HidePatronAccnt = false;
        hall.window.pane.visible = true;
        hall.settings()->setHidePatronAccnt(true);
        hall.members().mSetPatronAccnt();
        QCOMPARE(hall.made, 0);
        QVERIFY(hall.options().HidePatronAccnt);
        QVERIFY(!hall.window.pane.visible);
        // An empty log means that hiding the pane set none of its properties.
        QCOMPARE(hall.window.log, QStringList());
    }

    void shownPaneIsFilledFromTheService_data()
    {
        QTest::addColumn<bool>("connects");
        QTest::addColumn<bool>("collects");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("filled");
        // The "calls" column shows that a refused connect stops before CollectAll. Both failure
        // rows expect a zero-entry combo and no message box.
        QTest::newRow("every member's identifier listed")
            << true << true << QStringList { "ConnectTo", "CollectAll" } << true;
        QTest::newRow("no members database: an empty list, no report")
            << false << true << QStringList { "ConnectTo" } << false;
        QTest::newRow("members not read: an empty list, no report")
            << true << false << QStringList { "ConnectTo", "CollectAll" } << false;
    }

    void shownPaneIsFilledFromTheService()
    {
        QFETCH(bool, connects);
        QFETCH(bool, collects);
        PaneHall hall;
        hall.settings()->setHidePatronAccnt(false);
        // The service object is made on the root's first read; set its answers then.
        hall.main().DBMember();
        hall.service->connects = connects;
        hall.service->collects = collects;

        hall.members().mSetPatronAccnt();

        // One creation shows that mSetPatronAccnt reused the object DBMember already made instead
        // of asking the factory again.
        QCOMPARE(hall.made, 1);
        QTEST(hall.service->calls, "calls");
        // The four property lines are expected in this order on every row; only the final combo
        // count depends on the service's answers.
        QStringList expected { "pane EditMode 1", "pane HideTransactions 1", "pane OCXBorderStyle 1",
            "pane HideSearch 0" };
        QFETCH(bool, filled);
        // Without the members the list is empty, and an identifier is typed.
        expected << (filled ? QStringLiteral("pane combo 3") : QStringLiteral("pane combo 0"));
        QCOMPARE(hall.window.log, expected);
        QVERIFY(hall.window.pane.visible);
        QVERIFY(!hall.options().HidePatronAccnt);
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
    }

    void searchWithSeveralHitsOffersTheSelection_data()
    {
        QTest::addColumn<int>("hits");
        QTest::addColumn<bool>("offered");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << false;
        QTest::newRow("several") << 2 << true;
    }

    // Only a result of two or more items sets show and hands back the window as owner; zero or one
    // hit leaves both outputs at their starting values.
    void searchWithSeveralHitsOffersTheSelection()
    {
        QFETCH(int, hits);
        QFETCH(bool, offered);
        PaneHall hall;
        const auto host = patronstore::PatronStoreHost::create();
        auto found = vbrt::makeCollection<patronstore::clsMemberItem>();
        for (int n = 1; n <= hits; ++n)
            found->add(std::make_shared<patronstore::clsMemberItem>(host), QString::number(n));
        bool show = false;
        QObject *owner = nullptr;
        hall.members().ucPatronAccnt1_SerachResults(found, show, owner);
        QCOMPARE(show, offered);
        QCOMPARE(owner, offered ? hall.window.Me() : nullptr);
        // The pointer must be back at its default after the search handler returns, whatever the
        // hit count.
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    void negativeBalanceQuestion_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("balance");
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::addColumn<bool>("cancelled");
        // The rows ask only when amount is nonzero and amount plus balance falls below 0. For
        // example, -10 on 5 leaves -5 and asks, -10 on 10 leaves exactly 0 and does not, and 0 on
        // -5 books nothing and does not.
        QTest::newRow("nothing booked") << 0.0 << -5.0 << 0 << false;
        QTest::newRow("balance stays above 0") << -5.0 << 10.0 << 0 << false;
        QTest::newRow("balance comes to 0 exactly") << -10.0 << 10.0 << 0 << false;
        QTest::newRow("a top-up that leaves the account in debt still asks")
            << 5.0 << -10.0 << int(platform::vb::ResultYes) << false;
        QTest::newRow("below 0, operator says Yes") << -10.0 << 5.0 << int(platform::vb::ResultYes) << false;
        QTest::newRow("below 0, operator says No") << -10.0 << 5.0 << int(platform::vb::ResultNo) << true;
    }

    void negativeBalanceQuestion()
    {
        QFETCH(double, amount);
        QFETCH(double, balance);
        QFETCH(int, answer);
        PaneHall hall;
        // The answer is queued only for rows that must ask; the call count below then proves that
        // no other row opened a box.
        if (answer)
            hall.console.env.messageBox.expect(answer);
        bool cancel = false;
        hall.members().ucPatronAccnt1_BeforeBallanceChanged(
            vbrt::Currency::fromDouble(amount), vbrt::Currency::fromDouble(balance), cancel);
        // Only a No answer sets cancel; a Yes lets the debt through.
        QTEST(cancel, "cancelled");
        QCOMPARE(hall.console.env.messageBox.calls.size(), answer ? 1 : 0);
        if (answer) {
            const auto &box = hall.console.env.messageBox.last();
            QCOMPARE(box.text, QStringLiteral("Are you sure you want to create negative balance for this member?"));
            QCOMPARE(box.style, platform::vb::YesNo + platform::vb::Question);
            QCOMPARE(box.title, QStringLiteral("Orvane Pro"));
        }
    }

    void memberChosenInThePane_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("otherInUse");
        QTest::addColumn<int>("answer"); // 0: no question
        QTest::addColumn<QString>("selectedHolds");
        QTest::addColumn<QStringList>("paneCalls");

        QTest::newRow("the station's own member asks nothing") << "M1" << true << 0 << "M1" << QStringList {};
        QTest::newRow("clearing the member detaches it") << "" << true << 0 << "" << QStringList {};
        QTest::newRow("a member a free station still lists asks nothing")
            << "M2" << false << 0 << "M2" << QStringList {};
        QTest::newRow("a member in use elsewhere, Yes: both hold it")
            << "M2" << true << int(platform::vb::ResultYes) << "M2" << QStringList {};
        QTest::newRow("a member in use elsewhere, No: the pane shows the station's own again")
            << "M2" << true << int(platform::vb::ResultNo) << "M1" << QStringList { "pane clear 0", "pane fetch M1" };
    }

    void memberChosenInThePane()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, otherInUse);
        QFETCH(int, answer);
        PaneHall hall;
        // Station 1 is the selected one and holds M1; station 3 holds M2, and each row decides
        // whether station 3 counts as in use.
        hall.select(1);
        hall.station(1)->setInUse(true);
        hall.station(1)->setMemberID(QStringLiteral("M1"));
        hall.station(3)->setInUse(otherInUse);
        hall.station(3)->setMemberID(QStringLiteral("M2"));
        // The question is asked only when the chosen member is held by another station that is in
        // use; a free station's stale ID is ignored.
        if (answer)
            hall.console.env.messageBox.expect(answer);

        hall.members().ucPatronAccnt1_MemberChanged(chosen);

        QTEST(hall.station(1)->MemberID(), "selectedHolds");
        // No row takes M2 away from station 3, even when both stations end up holding it.
        QCOMPARE(hall.station(3)->MemberID(), QStringLiteral("M2"));
        QTEST(hall.window.log, "paneCalls");
        QCOMPARE(hall.console.env.messageBox.calls.size(), answer ? 1 : 0);
        if (answer) {
            // The text names the other station (3) and the selected one (1) by number.
            QCOMPARE(hall.console.env.messageBox.last().text,
                QStringLiteral(
                    "This member is used already on PC 3. Do you want to assgin his membership account on PC 1"));
            QCOMPARE(hall.console.env.messageBox.last().style, platform::vb::YesNo + platform::vb::Question);
        }
    }

    void stationMemberShown_data()
    {
        QTest::addColumn<int>("station");
        QTest::addColumn<QStringList>("paneCalls");
        QTest::newRow("a station's member is looked up afresh") << 2 << QStringList { "pane clear 0", "pane fetch M5" };
        QTest::newRow("no station, nothing shown") << 0 << QStringList {};
    }

    // Station 2 holds M5; any other station number passed here has no member set.
    void stationMemberShown()
    {
        QFETCH(int, station);
        PaneHall hall;
        hall.station(2)->setMemberID(QStringLiteral("M5"));
        // The pane is cleared before the fetch so that it shows M5 freshly looked up, while
        // station 0 leaves the log empty.
        hall.members().mDisplayMemberAccnt(static_cast<int16_t>(station));
        QTEST(hall.window.log, "paneCalls");
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
    }
};

ORVANE_TEST_MAIN(TestOneWinMembers)
#include "tst_onewin_members.moc"
