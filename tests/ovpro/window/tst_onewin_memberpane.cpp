// The member pane hosted for real: the real account pane over a real members database, the
// members service made by its identifier, and a session's save booking the minutes and the
// amount on the member the station holds, once.
#include "tests/ovpro/window/OneWinPortFixture.h"

#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/AppPaths.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace onewinport;
using patronaccnt::ucPatronAccnt;

namespace {

// The real pane, noting how many members it is given for its list of identifiers.
class CountingPane : public ucPatronAccnt
{
public:
    using ucPatronAccnt::ucPatronAccnt;
    void SetMemberIDsCombo(const patronstore::MemberCollection &colMembers) override
    {
        listed = colMembers ? colMembers->count() : -1;
        ucPatronAccnt::SetMemberIDsCombo(colMembers);
    }
    int listed = -2;
};

// A hall of three stations and a members database of two members with accounts of 40 and 10.
struct MemberHall
{
    MemberHall()
    {
        const QString path = platform::joinPath(
            hall.console.env.dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName));
        patronstore::CreateNewMembersDatabase(path);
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
        // The window's part: the pane's events go to the member pane hosting.
        QObject::connect(
            pane, &ucPatronAccnt::BeforeBallanceChanged, pane,
            [this](vbrt::Currency amount, vbrt::Currency balance, bool &cancel) {
                hall.members().ucPatronAccnt1_BeforeBallanceChanged(amount, balance, cancel);
            },
            Qt::DirectConnection);
        QObject::connect(
            pane, &ucPatronAccnt::MemberChanged, pane,
            [this](const QString &id) { hall.members().ucPatronAccnt1_MemberChanged(id); }, Qt::DirectConnection);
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

    // The pane shown on the window, with member 1's account at station 1 in use.
    void showMemberOneOnStationOne()
    {
        hall.settings()->setHidePatronAccnt(false);
        hall.members().mSetPatronAccnt();
        hall.station(1)->setInUse(true);
        hall.station(1)->setMemberID(QStringLiteral("1"));
        hall.members().mDisplayMemberAccnt(1);
    }

    // What the panels' Save does for the station's member: the minutes and the amount paid, as
    // one debit.
    void save(int32_t minutes, double amount, int station)
    {
        const auto debit = pane->BeginSessionDebit(hall.station(station)->MemberID(), minutes,
            vbrt::Currency::fromDouble(amount), QStringLiteral("PC %1").arg(station));
        QVERIFY(debit->Commit());
    }

    patronstore::HostPtr host = patronstore::PatronStoreHost::create();
    // The window's member account pane, which the hall owns.
    CountingPane *pane = nullptr;
    Hall hall { 3, false, [this]() -> std::unique_ptr<panes::IMemberAccountPane> {
                   auto made = std::make_unique<CountingPane>(host);
                   pane = made.get();
                   return made;
               } };
    QString membersPath;
    std::shared_ptr<patronstore::clsMemberFactory> factory;
    int made = 0;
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
        f.hall.members().mSetPatronAccnt();
        QCOMPARE(f.made, 1);
        QCOMPARE(f.pane->listed, 2);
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
        f.hall.options().HidePatronAccnt = false;
        f.hall.select(1);
        for (int n : { 1, 2 }) {
            f.hall.station(n)->setInUse(true);
            f.hall.station(n)->setMemberID(QString::number(n));
        }
        f.hall.members().mDisplayMemberAccnt(1);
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
        f.hall.members().mDisplayMemberAccnt(1);
        f.hall.console.env.messageBox.expect(answer);
        f.pane->UpdateBallance(vbrt::Currency::fromDouble(-50), QStringLiteral("PC 1"));
        QTEST(f.balanceOf("1"), "balance");
        QCOMPARE(f.hall.console.env.messageBox.last().text,
            QStringLiteral("Are you sure you want to create negative balance for this member?"));
    }

    // The operator types an amount into the pane's "Amount +/-" cell as it comes: every key
    // reaches the cell, Backspace mends a typo, and the amount is judged when the edit ends.
    // What the money reader does not take credits nothing; a top-up is added to the stored
    // balance to its last ten-thousandth; a balance the account cannot hold is refused as the
    // members program refuses it. The keys hold "\b" for Backspace.
    void anAmountTypedIntoTheCellIsJudgedWhenTheEditEnds_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("endKey");
        QTest::addColumn<QString>("balance"); // as the members file holds it
        QTest::addColumn<QString>("message"); // "" for none
        const QString notAnAmount = QStringLiteral("Amount +/-: \"%1\" is not an amount. Type digits with \".\" "
                                                   "before the decimals, as in 1,234.50, .5 or -2.50.");
        const QString beyondRange = QStringLiteral(
            "Amount: the balance would leave the range an account holds (922337203685477.58 either way).");
        QTest::newRow("a plain top-up of 25 ended by Return makes 40 into 65")
            << "25" << int(Qt::Key_Return) << "65" << QString();
        QTest::newRow("a plain top-up of 25 ended by Tab makes 40 into 65")
            << "25" << int(Qt::Key_Tab) << "65" << QString();
        QTest::newRow("-2.50 takes 2.50 off 40, leaving 37.5") << "-2.50" << int(Qt::Key_Return) << "37.5" << QString();
        QTest::newRow("1e3 is refused, not read as 13")
            << "1e3" << int(Qt::Key_Tab) << "40" << notAnAmount.arg(QStringLiteral("1e3"));
        QTest::newRow("1O0 with the letter O is refused, not read as 10")
            << "1O0" << int(Qt::Key_Return) << "40" << notAnAmount.arg(QStringLiteral("1O0"));
        QTest::newRow("12 mended by Backspace into 15 credits 15, not 125")
            << "12\b5" << int(Qt::Key_Return) << "55" << QString();
        QTest::newRow("922337203685477 on 40 is beyond the range: the members program's message, nothing stored")
            << "922337203685477" << int(Qt::Key_Return) << "40" << beyondRange;
        QTest::newRow("900000000000000.0001 keeps its last ten-thousandth")
            << "900000000000000.0001" << int(Qt::Key_Tab) << "900000000000040.0001" << QString();
    }
    void anAmountTypedIntoTheCellIsJudgedWhenTheEditEnds()
    {
        QFETCH(QString, keys);
        QFETCH(int, endKey);
        QFETCH(QString, balance);
        QFETCH(QString, message);
        MemberHall f;
        f.showMemberOneOnStationOne();
        QCOMPARE(f.pane->MemberID(), QStringLiteral("1"));
        const QString transactions = QStringLiteral("SELECT COUNT(*) FROM Transactions");
        const QString before = testsupport::dbpeek::value(f.membersPath, transactions, {}).toString();
        if (!message.isEmpty())
            f.hall.console.env.messageBox.expect(platform::vb::ResultOK);
        f.pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.pane));

        // The operator goes to the cell and types; the first key opens the edit.
        platform::FlexGrid *grid = f.pane->accountGrid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 3));
        QLineEdit *editor = nullptr;
        for (const QChar key : keys) {
            QWidget *target = editor ? static_cast<QWidget *>(editor) : grid;
            if (key == QLatin1Char('\b'))
                QTest::keyClick(target, Qt::Key_Backspace);
            else
                QTest::keyClick(target, key.toLatin1());
            if (!editor)
                editor = grid->findChild<QLineEdit *>(QStringLiteral("amountEditor"));
            QVERIFY(editor);
        }
        QTest::keyClick(editor, Qt::Key(endKey));

        QTRY_VERIFY(!grid->findChild<QLineEdit *>(QStringLiteral("amountEditor"))
            || !grid->findChild<QLineEdit *>(QStringLiteral("amountEditor"))->isVisible());
        QCOMPARE(f.balanceOf("1"), balance);
        const QString after = testsupport::dbpeek::value(f.membersPath, transactions, {}).toString();
        if (message.isEmpty()) {
            QCOMPARE(f.hall.console.env.messageBox.calls.size(), 0);
            QCOMPARE(after.toInt(), before.toInt() + 1);
        } else {
            QCOMPARE(f.hall.console.env.messageBox.calls.size(), 1);
            QCOMPARE(f.hall.console.env.messageBox.last().text, message);
            QCOMPARE(f.hall.console.env.messageBox.last().style, platform::vb::Exclamation);
            QCOMPARE(after, before);
        }
        QCOMPARE(grid->grid().TextMatrix(1, 3), QString());
    }

    // While the pane shows no member's account the "Amount +/-" cell cannot be edited: the
    // operator double-clicks it, types 1 and presses Return, and nothing is credited to anyone
    // and no box comes (neither a programmer's error for no member, nor a credit to a member the
    // pane no longer shows).
    void theAmountCellWaitsForAMemberShown_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("boxes"); // shown before the amount is typed
        QTest::newRow("member 1 looked up, then the pane's Clear") << "clear" << 0;
        QTest::newRow("No to \"This member is used already on PC 2\"") << "no" << 1;
        QTest::newRow("member 1 shown, then an identifier that matches nothing") << "unknown" << 0;
    }
    void theAmountCellWaitsForAMemberShown()
    {
        QFETCH(QString, how);
        QFETCH(int, boxes);
        MemberHall f;
        f.hall.settings()->setHidePatronAccnt(false);
        f.hall.members().mSetPatronAccnt();
        f.hall.select(1);
        f.hall.station(1)->setInUse(true);
        if (how == QLatin1String("no")) {
            f.hall.station(2)->setInUse(true);
            f.hall.station(2)->setMemberID(QStringLiteral("2"));
            f.hall.console.env.messageBox.expect(platform::vb::ResultNo);
        }
        if (how == QLatin1String("unknown")) {
            f.hall.station(1)->setMemberID(QStringLiteral("1"));
            f.hall.members().mDisplayMemberAccnt(1);
        }
        f.pane->show();
        QApplication::setActiveWindow(f.pane);
        QVERIFY(QTest::qWaitForWindowActive(f.pane));

        // The operator types an identifier into the member row and presses Return.
        const QString typedID = how == QLatin1String("clear") ? QStringLiteral("1")
            : how == QLatin1String("no")                      ? QStringLiteral("2")
                                                              : QStringLiteral("9");
        platform::FlexGrid *members = f.pane->memberGrid();
        members->setFocus();
        members->setCurrentIndex(members->model()->index(1, 0));
        QTest::keyClick(members, Qt::Key_F2);
        const QPointer<QComboBox> idEditor = members->findChild<QComboBox *>(QStringLiteral("idEditor"));
        QVERIFY(idEditor);
        QTest::keyClick(idEditor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(idEditor, typedID);
        QTest::keyClick(idEditor, Qt::Key_Return);
        QTRY_VERIFY(!idEditor || !idEditor->isVisible());
        if (how == QLatin1String("clear")) {
            QCOMPARE(f.pane->MemberID(), QStringLiteral("1"));
            QTest::mouseClick(f.pane->clearButton(), Qt::LeftButton);
        }
        QCOMPARE(f.hall.console.env.messageBox.calls.size(), boxes);
        const QString transactions = QStringLiteral("SELECT COUNT(*) FROM Transactions");
        const QString before = testsupport::dbpeek::value(f.membersPath, transactions, {}).toString();

        platform::FlexGrid *grid = f.pane->accountGrid();
        QCOMPARE(grid->grid().TextMatrix(1, 1), QString());
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(1, 3)).center());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();

        const auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("amountEditor"));
        QVERIFY(!editor || !editor->isVisible());
        QCOMPARE(f.hall.console.env.messageBox.calls.size(), boxes);
        QCOMPARE(f.balanceOf("1"), QStringLiteral("40"));
        QCOMPARE(f.balanceOf("2"), QStringLiteral("10"));
        QCOMPARE(testsupport::dbpeek::value(f.membersPath, transactions, {}).toString(), before);
        QCOMPARE(grid->grid().TextMatrix(1, 3), QString());
    }

    // The Balance cell shows the balance the members file holds in the pane's pattern, every
    // digit of it however large, never a rounded number or an exponent.
    void theBalanceCellShowsTheStoredBalanceWhole_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("900000000000040.0001 shows as 900,000,000,000,040.") << "900000000000040.0001"
                                                                            << "900,000,000,000,040.";
        QTest::newRow("the range's top 922337203685477.5807 shows its last cents") << "922337203685477.5807"
                                                                                   << "922,337,203,685,477.58";
        QTest::newRow("the range's foot -922337203685477.5808 shows its last cents") << "-922337203685477.5808"
                                                                                     << "-922,337,203,685,477.58";
        QTest::newRow("an ordinary 1234.5 shows in the pattern") << "1234.5"
                                                                 << "1,234.5";
    }
    void theBalanceCellShowsTheStoredBalanceWhole()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        MemberHall f;
        const vbrt::TypedMoney amount = vbrt::TypedMoney::read(stored, vbrt::MoneyForm::SignedAmount);
        QVERIFY(amount.taken());
        testsupport::dbpeek::exec(f.membersPath, QStringLiteral("UPDATE Accounts SET Ballance=? WHERE Member_ID='1'"),
            { patronstore::StoredMoney(amount.amount()).bound() });
        QCOMPARE(f.balanceOf("1"), stored);
        f.showMemberOneOnStationOne();
        QCOMPARE(f.pane->MemberID(), QStringLiteral("1"));

        const platform::FlexGrid *grid = f.pane->accountGrid();
        QCOMPARE(grid->model()->index(0, 2).data().toString(), QStringLiteral("Balance"));
        QCOMPARE(grid->model()->index(1, 2).data().toString(), shown);
    }
};

ORVANE_TEST_MAIN(TestOneWinMemberPane)
#include "tst_onewin_memberpane.moc"
