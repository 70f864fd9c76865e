// The member pane hosted for real: the real account pane over a real members database, the
// members service made by its identifier, and a session's save booking the minutes and the
// amount on the member the station holds, once.
#include "tests/ovpro/window/OneWinPortFixture.h"

#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/AppPaths.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace onewinport;
using patronaccnt::ucPatronAccnt;

namespace {

// The stand-in window with the real pane in it.
class PaneWindow : public FakeWindow
{
public:
    PaneWindow(clsOV_Main &objMain, clsOneWindow &oneWindow, ucPatronAccnt &pane)
        : FakeWindow(objMain, oneWindow)
        , m_pane(pane)
    { }
    void ucPatronAccnt1_SetVisible(bool b) override { m_pane.setVisible(b); }
    void ucPatronAccnt1_SetEditMode(int n) override { m_pane.setEditMode(n); }
    void ucPatronAccnt1_SetHideTransactions(bool b) override { m_pane.setHideTransactions(b); }
    void ucPatronAccnt1_SetOCXBorderStyle(int n) override { m_pane.setOCXBorderStyle(n); }
    void ucPatronAccnt1_SetHideSearch(bool b) override { m_pane.setHideSearch(b); }
    void ucPatronAccnt1_SetMemberIDsCombo(const patronstore::MemberCollection &c) override
    {
        m_pane.SetMemberIDsCombo(c);
        listed = c ? c->count() : -1;
    }
    void ucPatronAccnt1_ClearAll(int32_t n) override { m_pane.ClearAll(n); }
    void ucPatronAccnt1_FetchMember(const QString &id) override { m_pane.FetchMember(id); }
    QString ucPatronAccnt1_MemberID() override { return m_pane.MemberID(); }
    int listed = -2;

private:
    ucPatronAccnt &m_pane;
};

// A hall of three stations and a members database of two members with accounts of 40 and 10.
struct MemberHall
{
    MemberHall()
    {
        const QString path = platform::joinPath(
            hall.console.env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        patronstore::CreateMembersDatabase(path);
        for (const char *id : { "1", "2" }) {
            testsupport::dbpeek::exec(path,
                QStringLiteral("INSERT INTO Members (ID,FirstName,LastName,Address,CreatedDate,DueDate,"
                               "LastUpdateDate,Email,PhoneNo,Comments,MinutesUsed) VALUES (?,?,?,?,?,?,?,?,?,?,?)"),
                { QString::fromLatin1(id), QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("1 High St"),
                    QStringLiteral("01/01/2026"), QStringLiteral("01/01/2030"), QStringLiteral("01/01/2026"), QString(),
                    QStringLiteral("0123"), QString(), 100 });
        }
        membersPath = path;
        hall.console.components.Register(QString::fromLatin1(MemberFactoryProgID), [this] {
            ++made;
            return patronstore::createMemberFactory(host);
        });
        // The members program's own factory, kept as the service's first one.
        factory = patronstore::createMemberFactory(host);
        QVERIFY(factory->ConnectTo(path));
        for (const auto &[id, balance] : { std::pair { "1", 40.0 }, std::pair { "2", 10.0 } }) {
            auto account = std::make_shared<patronstore::clsAccountItem>(host);
            account->setMemberID(QString::fromLatin1(id));
            account->setBallance(balance);
            account->setComment(QStringLiteral("Opened"));
            account->CreateNewAccount();
        }
        pane = std::make_unique<ucPatronAccnt>(host);
        window = std::make_unique<PaneWindow>(hall.main(), *hall.oneWindow, *pane);
        members = std::make_unique<OneWinMemberPane>(*window, hall.main(), hall.calls);
        QObject::connect(
            pane.get(), &ucPatronAccnt::BeforeBallanceChanged, pane.get(),
            [this](double amount, double balance, bool &cancel) {
                members->ucPatronAccnt1_BeforeBallanceChanged(amount, balance, cancel);
            },
            Qt::DirectConnection);
        QObject::connect(
            pane.get(), &ucPatronAccnt::MemberChanged, pane.get(),
            [this](const QString &id) { members->ucPatronAccnt1_MemberChanged(id); }, Qt::DirectConnection);
    }

    QString balanceOf(const QString &id) const
    {
        return testsupport::dbpeek::value(
            membersPath, QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), { id })
            .toString();
    }
    QString minutesOf(const QString &id) const
    {
        return testsupport::dbpeek::value(
            membersPath, QStringLiteral("SELECT MinutesUsed FROM Members WHERE ID=?"), { id })
            .toString();
    }

    // What the panels' Save does for a member: the minutes, then the amount paid as a debit.
    void save(int32_t minutes, double amount, int station)
    {
        pane->UpdateMinutes(minutes);
        pane->UpdateBallance(-amount, QStringLiteral("PC %1").arg(station));
    }

    Hall hall { 3, false };
    patronstore::HostPtr host = patronstore::PatronStoreHost::create();
    QString membersPath;
    std::shared_ptr<patronstore::clsMemberFactory> factory;
    int made = 0;
    std::unique_ptr<ucPatronAccnt> pane;
    std::unique_ptr<PaneWindow> window;
    std::unique_ptr<OneWinMemberPane> members;
};

} // namespace

class TestOneWinMemberPane : public QObject
{
    Q_OBJECT

private slots:
    void paneIsSetUpOverTheServiceMadeByName()
    {
        MemberHall f;
        f.hall.settings()->setHidePatronAccnt(false);
        f.members->mSetPatronAccnt();
        QCOMPARE(f.made, 1);
        QCOMPARE(f.window->listed, 2);
        QCOMPARE(f.pane->EditMode(), int(patronaccnt::enuEditAccount));
        QVERIFY(f.pane->HideTransactions());
        QCOMPARE(f.hall.console.env.messageBox.calls.size(), 0);
    }

    // Answering No to "used already" puts the station's own member back in the pane, so the
    // save books on the member the station holds, and only once.
    void saveChargesTheStationsMemberOnce_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("balances"); // member 1, member 2
        QTest::addColumn<QStringList>("minutes");
        QTest::newRow("No: the station's own member pays")
            << int(platform::vb::ResultNo) << QStringList { "35", "10" } << QStringList { "130", "100" };
        QTest::newRow("Yes: the member chosen pays")
            << int(platform::vb::ResultYes) << QStringList { "40", "5" } << QStringList { "100", "130" };
    }

    void saveChargesTheStationsMemberOnce()
    {
        QFETCH(int, answer);
        MemberHall f;
        f.window->hidePatronAccnt = false;
        f.window->selected = 1;
        for (int n : { 1, 2 }) {
            f.hall.station(n)->setInUse(true);
            f.hall.station(n)->setMemberID(QString::number(n));
        }
        f.members->mDisplayMemberAccnt(1);
        QCOMPARE(f.pane->MemberID(), QStringLiteral("1"));

        f.hall.console.env.messageBox.expect(answer);
        f.pane->FetchMember(QStringLiteral("2")); // the operator picks member 2 in the pane
        QCOMPARE(f.hall.console.env.messageBox.calls.size(), 1);

        f.save(30, 5, 1);

        QTEST((QStringList { f.balanceOf("1"), f.balanceOf("2") }), "balances");
        QTEST((QStringList { f.minutesOf("1"), f.minutesOf("2") }), "minutes");
        QCOMPARE(f.hall.station(1)->MemberID(), answer == platform::vb::ResultYes ? QStringLiteral("2") : "1");
        QCOMPARE(f.hall.console.env.messageBox.calls.size(), 1);
    }

    void debtIsBookedOnlyAfterTheOperatorAgrees_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("balance");
        QTest::newRow("Yes books the debt") << int(platform::vb::ResultYes) << "-10";
        QTest::newRow("No leaves the account") << int(platform::vb::ResultNo) << "40";
    }

    void debtIsBookedOnlyAfterTheOperatorAgrees()
    {
        QFETCH(int, answer);
        MemberHall f;
        f.hall.station(1)->setInUse(true);
        f.hall.station(1)->setMemberID(QStringLiteral("1"));
        f.members->mDisplayMemberAccnt(1);
        f.hall.console.env.messageBox.expect(answer);
        f.pane->UpdateBallance(-50, QStringLiteral("PC 1"));
        QTEST(f.balanceOf("1"), "balance");
        QCOMPARE(f.hall.console.env.messageBox.last().text,
            QStringLiteral("Are you sure you want to create negative balance for this member?"));
    }
};

ORVANE_TEST_MAIN(TestOneWinMemberPane)
#include "tst_onewin_memberpane.moc"
