/*
 * Tests ucPatronAccnt, the pane that looks up a member and fills member, account and transaction
 * grids, against a real members database built by AccountFixture. ScriptedDialog replaces the
 * host's search dialog through the host's factory, so a choice among several matches is scripted.
 * The tests call FetchMember, Initialise, UpdateBallance or BeginSessionDebit, or type into the
 * account grid's amount cell. They then check the signals, the grid texts, message boxes and the
 * database's rows, and in the fault cases that no balance or row count moved.
 */
#include "PanesFixture.h"

#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/ISearchSelectDialog.h"
#include "patronstore/clsAccountItem.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/patronstore/MembersFixture.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/FullDisk.h"
#include "tests/support/TestMain.h"

#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace patronstore;
using patronaccnt::ucPatronAccnt;

namespace {

// Answers the search from a script instead of a window: picks the member given, or closes.
class ScriptedDialog : public ISearchSelectDialog
{
public:
    // The test owns the Script and shares it with every dialog: pick is the member key to choose,
    // made counts dialogs constructed, and owner records what ShowModal received.
    struct Script
    {
        QString pick; // "" closes with the close box
        int made = 0;
        QObject *owner = nullptr;
    };
    // The count goes up on construction, so made equals the number of dialogs the factory built,
    // whether or not they were shown.
    explicit ScriptedDialog(Script &script)
        : m_script(script)
    {
        ++m_script.made;
    }
    // All matches are kept both as the pool to pick from and as the final answer, so a cancelled
    // dialog still reports every match.
    bool Initialise(MemberCollection results) override
    {
        m_results = results;
        m_final = results;
        return true;
    }
    // With an empty pick the dialog only marks itself cancelled. Otherwise the final results hold
    // just the member whose key is pick, which must be a key in the results.
    void ShowModal(QObject *owner) override
    {
        m_script.owner = owner;
        if (m_script.pick.isEmpty()) {
            m_canceled = true;
            return;
        }
        m_final = vbrt::makeCollection<clsMemberItem>();
        m_final->add(m_results->item(m_script.pick), m_script.pick);
    }
    bool Canceled() const override { return m_canceled; }
    MemberCollection FinalResults() const override { return m_final; }
    void Close() override { }

private:
    // A reference, so the Script must outlive the dialog; the tests keep it as a local of the test
    // function.
    Script &m_script;
    MemberCollection m_results;
    MemberCollection m_final;
    bool m_canceled = false;
};

// John Smith (1) with 125 minutes used and an account of 40 with three transactions; Ann Lee
// (2) and Ann Long (3), each with an account of 10.
struct AccountFixture : MembersFixture
{
    // Member 1's 125 minutes used are shown later as "2:05". shortLockWaits is passed on to
    // MembersFixture.
    explicit AccountFixture(bool shortLockWaits = false)
        : MembersFixture(shortLockWaits)
    {
        addMemberRow(
            { "1", "John", "Smith", "1 High St", "01/01/2026", "01/01/2030", "01/01/2026", "", "0123", "", 125 });
        addMember(QStringLiteral("2"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        addMember(QStringLiteral("3"), QStringLiteral("Ann"), QStringLiteral("Long"));
        // Opening member 1's account with 10 and then updating it to 50 and to 40 leaves three
        // transactions, which the transaction grid shows as rows 1 to 3.
        const AccountPtr john = open(QStringLiteral("1"), 10);
        john->setBallance(50);
        john->Update();
        john->setBallance(40);
        john->Update();
        open(QStringLiteral("2"), 10);
        open(QStringLiteral("3"), 10);
    }

    // Creates the account record for a member through the host, with the comment "Opened", and
    // returns it so the caller can go on updating it.
    AccountPtr open(const QString &id, double balance) const
    {
        auto account = std::make_shared<clsAccountItem>(host);
        account->setMemberID(id);
        account->setBallance(balance);
        account->setComment(QStringLiteral("Opened"));
        account->CreateNewAccount();
        return account;
    }

    QString balanceOf(const QString &id) const
    {
        // Takes the first column of the first row as text; with no account row, QList::value gives
        // an empty string.
        return rows(QStringLiteral("SELECT Ballance FROM Accounts WHERE Member_ID=?"), { id }).value(0).value(0);
    }

    MemberPtr member(const QString &id) const
    {
        MemberPtr found;
        // ValidateMemberID hands the member back through its out parameter.
        factory->ValidateMemberID(id, found);
        return found;
    }
};

// The account grid's entry cell for an amount.
constexpr int ColAmountCell = 3;

// The texts of a row's cells; the Balance cell holds the balance as the pane shows it, in its
// pattern ("40.").
QStringList row(const platform::FlexGrid *grid, int r)
{
    // Collects every column of row r, for comparison as one list.
    QStringList texts;
    for (int col = 0; col < grid->grid().Cols(); ++col)
        texts.append(grid->grid().TextMatrix(r, col));
    return texts;
}

} // namespace

class TestUcPatronAccnt : public QObject
{
    Q_OBJECT

private slots:
    // The host hears of the results first, then of the new member, and only then are the grids
    // filled.
    void oneMatchFillsAllThreeGridsAfterTheEvents()
    {
        AccountFixture f;
        QVERIFY(f.connected);
        ucPatronAccnt pane(f.host);
        pane.setHideTransactions(false);
        QStringList events;
        connect(
            &pane, &ucPatronAccnt::SerachResults, &pane,
            [&](MemberCollection results, bool &show, QObject *&handle) {
                events.append(
                    QStringLiteral("SerachResults %1 %2 %3").arg(results->count()).arg(show).arg(handle == nullptr));
            },
            Qt::DirectConnection);
        connect(
            &pane, &ucPatronAccnt::MemberChanged, &pane,
            [&](const QString &id) {
                events.append(QStringLiteral("MemberChanged %1 account '%2'")
                                  .arg(id, pane.accountGrid()->grid().TextMatrix(1, 1)));
            },
            Qt::DirectConnection);

        // A last name alone matches one member. SerachResults arrives with show true and a null
        // handle, and MemberChanged arrives while the account grid is still empty.
        pane.FetchMember(QString(), QString(), QStringLiteral("Smith"));

        QCOMPARE(events, QStringList({ "SerachResults 1 1 1", "MemberChanged 1 account ''" }));
        QCOMPARE(pane.MemberID(), QStringLiteral("1"));
        // 125 minutes used show as hours and minutes, "2:05".
        QCOMPARE(row(pane.memberGrid(), 1), QStringList({ "1", "John", "Smith", "2:05", "01/01/2030" }));
        // The account row holds the sign column, the member number, the balance as "40.", a blank
        // amount cell and the comment.
        QCOMPARE(row(pane.accountGrid(), 1), QStringList({ "+", "1", "40.", "", "Opened" }));
        const platform::FlexGridModel &trans = pane.transactionGrid()->grid();
        // Five rows: the header, three transactions and an empty last row.
        QCOMPARE(trans.Rows(), 5);
        QCOMPARE(trans.TextMatrix(1, 0), QStringLiteral("1"));
        QCOMPARE(trans.TextMatrix(3, 0), QStringLiteral("3"));
        QCOMPARE(trans.TextMatrix(4, 0), QString());

        pane.resize(640, 260);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // A picture of the pane is saved only when the environment variable names a directory.
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            pane.grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/ucPatronAccnt.png"));
    }

    void severalMatchesAskTheHostsDialog_data()
    {
        QTest::addColumn<bool>("showSelect");
        QTest::addColumn<QString>("pick");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("lastName");
        // Two members named Ann match. Picking 3 switches to that member; a closed dialog, or a
        // host that asks for none, keeps member 1, whose grids are filled again.
        QTest::newRow("picked") << true << "3" << 1 << "3"
                                << "Long";
        QTest::newRow("closed without a choice") << true << "" << 1 << "1"
                                                 << "Smith";
        QTest::newRow("host wants no dialog") << false << "3" << 0 << "1"
                                              << "Smith";
    }

    void severalMatchesAskTheHostsDialog()
    {
        QFETCH(bool, showSelect);
        QFETCH(QString, pick);
        QFETCH(int, dialogs);
        QFETCH(QString, member);
        QFETCH(QString, lastName);
        AccountFixture f;
        ScriptedDialog::Script script;
        script.pick = pick;
        // Each request builds a fresh ScriptedDialog that shares the same script.
        f.host->setSearchSelectDialogFactory([&] { return std::make_unique<ScriptedDialog>(script); });
        QWidget owner;
        ucPatronAccnt pane(f.host);
        // Member 1 is shown first, so the rows that pick nobody have a member to fall back to.
        QVERIFY(pane.Initialise(f.member(QStringLiteral("1"))));
        connect(
            &pane, &ucPatronAccnt::SerachResults, &pane,
            [&](MemberCollection results, bool &show, QObject *&handle) {
                QCOMPARE(results->count(), 2);
                // The host's answer goes back through the reference arguments, which only works
                // because the connection is direct and runs before emit returns.
                show = showSelect;
                handle = &owner;
            },
            Qt::DirectConnection);

        // The console empties the member row before it asks for a member.
        pane.ClearAll(1);
        pane.FetchMember(QString(), QStringLiteral("Ann"));

        QCOMPARE(script.made, dialogs);
        if (dialogs)
            QCOMPARE(script.owner, &owner);
        QCOMPARE(pane.MemberID(), member);
        // Without a choice the grids show the member kept, filled again.
        QCOMPARE(pane.memberGrid()->grid().TextMatrix(1, 2), lastName);
        // Member 1's account holds 40; the others' hold 10.
        QCOMPARE(pane.accountGrid()->grid().TextMatrix(1, 2), member == QLatin1String("1") ? "40." : "10.");
    }

    // An amount typed in edit mode 1 is asked about with the balance before it, then booked.
    void anAmountTypedInEditMode1ChangesTheBalance()
    {
        AccountFixture f;
        ucPatronAccnt pane(f.host);
        // In the account edit mode, the amount column 3 is shown.
        pane.setEditMode(patronaccnt::enuEditAccount);
        pane.setHideTransactions(false);
        QVERIFY(!pane.accountGrid()->grid().ColHidden(3));
        QVERIFY(pane.Initialise(f.member(QStringLiteral("1"))));
        QList<std::pair<double, double>> asked;
        connect(
            &pane, &ucPatronAccnt::BeforeBallanceChanged, &pane,
            [&](vbrt::Currency amount, vbrt::Currency balance, bool &) {
                asked.append({ amount.toDouble(), balance.toDouble() });
            },
            Qt::DirectConnection);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));

        platform::FlexGrid *grid = pane.accountGrid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 3));
        // A key on the amount cell opens the editor named amountEditor, and the first key is kept
        // in it, so "-" then "5" reads "-5".
        QTest::keyClick(grid, '-');
        auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("amountEditor"));
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("5"));
        QCOMPARE(editor->text(), QStringLiteral("-5"));
        QTest::keyClick(editor, Qt::Key_Return);

        QTRY_COMPARE(asked.size(), 1);
        // The host is asked once, with the amount −5 and the balance before it, 40. The database
        // then holds 35, and the transaction grid gains a row whose amount is −5.
        QCOMPARE(asked, (QList<std::pair<double, double>> { { -5.0, 40.0 } }));
        QCOMPARE(f.balanceOf(QStringLiteral("1")), QStringLiteral("35"));
        QCOMPARE(row(grid, 1), QStringList({ "+", "1", "35.", "", "Opened" }));
        QCOMPARE(pane.transactionGrid()->grid().Rows(), 6);
        QCOMPARE(pane.transactionGrid()->grid().TextMatrix(4, 3), QStringLiteral("-5"));
    }

    // The amount cell reads what is typed as the rest of the suite reads money: "2,5" or "1-2"
    // are refused with the text quoted and credit nothing; dropping the comma would credit 25,
    // and a cut at the inner sign would credit 1.
    void theAmountCellReadsMoneyAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<QString>("message");
        const QString notAnAmount = QStringLiteral("Amount +/-: \"%1\" is not an amount. Type digits with \".\" "
                                                   "before the decimals, as in 1,234.50, .5 or -2.50.");
        // Grouped thousands are accepted: 40 + 1,000 = 1040, 40 + .5 = 40.5 and 40 − 2.25 = 37.75.
        // A comma used as the decimal point, or a sign inside the number, gets a box quoting the
        // text.
        QTest::newRow("a comma for the point") << "2,5"
                                               << "40" << notAnAmount.arg(QStringLiteral("2,5"));
        QTest::newRow("a sign inside") << "1-2"
                                       << "40" << notAnAmount.arg(QStringLiteral("1-2"));
        QTest::newRow("grouped thousands") << "1,000"
                                           << "1040" << QString();
        QTest::newRow("a leading point") << ".5"
                                         << "40.5" << QString();
        QTest::newRow("taken off") << "-2.25"
                                   << "37.75" << QString();
    }
    void theAmountCellReadsMoneyAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, balance);
        QFETCH(QString, message);
        AccountFixture f;
        ucPatronAccnt pane(f.host);
        pane.setEditMode(patronaccnt::enuEditAccount);
        pane.setHideTransactions(false);
        QVERIFY(pane.Initialise(f.member(QStringLiteral("1"))));
        const int transactions = f.count(QStringLiteral("Transactions"));
        // The message box is told to answer OK when a refused amount is expected.
        if (!message.isEmpty())
            f.env.messageBox.expect(platform::vb::ResultOK);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));

        platform::FlexGrid *grid = pane.accountGrid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 3));
        // The first character goes to the grid to open the editor; the rest are typed into it.
        QTest::keyClick(grid, typed.at(0).toLatin1());
        auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("amountEditor"));
        QVERIFY(editor);
        QTest::keyClicks(editor, typed.mid(1));
        QCOMPARE(editor->text(), typed);
        QTest::keyClick(editor, Qt::Key_Return);

        if (message.isEmpty()) {
            QTRY_COMPARE(f.balanceOf(QStringLiteral("1")), balance);
            QCOMPARE(f.count(QStringLiteral("Transactions")), transactions + 1);
            QVERIFY(f.env.messageBox.calls.isEmpty());
        } else {
            QTRY_COMPARE(f.env.messageBox.calls.size(), 1);
            QCOMPARE(f.env.messageBox.last().text, message);
            QCOMPARE(f.env.messageBox.last().title, QStringLiteral("PatronAccnt.ocx"));
            QCOMPARE(f.balanceOf(QStringLiteral("1")), balance);
            QCOMPARE(f.count(QStringLiteral("Transactions")), transactions);
        }
        // The amount cell is emptied afterwards, whether the amount was booked or refused.
        QCOMPARE(grid->grid().TextMatrix(1, ColAmountCell), QString());
    }

    void aCancelledChangeKeepsEverything()
    {
        AccountFixture f;
        ucPatronAccnt pane(f.host);
        pane.setHideTransactions(false);
        QVERIFY(pane.Initialise(f.member(QStringLiteral("1"))));
        connect(
            &pane, &ucPatronAccnt::BeforeBallanceChanged, &pane,
            [&](vbrt::Currency, vbrt::Currency, bool &cancel) { cancel = true; }, Qt::DirectConnection);
        const int transactions = f.count(QStringLiteral("Transactions"));

        QVERIFY(!pane.UpdateBallance(vbrt::Currency::fromDouble(-5), QStringLiteral("PC 1")));

        QCOMPARE(f.balanceOf(QStringLiteral("1")), QStringLiteral("40"));
        QCOMPARE(f.count(QStringLiteral("Transactions")), transactions);
        QCOMPARE(row(pane.accountGrid(), 1), QStringList({ "+", "1", "40.", "", "Opened" }));
        // The transaction grid keeps its five rows: no transaction was added.
        QCOMPARE(pane.transactionGrid()->grid().Rows(), 5);
        QCOMPARE(pane.MemberID(), QStringLiteral("1"));
    }

    // A top-up made in the members program after the member was shown is not written over.
    void theBalanceChangeStartsFromTheFile()
    {
        AccountFixture f;
        ucPatronAccnt pane(f.host);
        const MemberPtr john = f.member(QStringLiteral("1"));
        QVERIFY(pane.Initialise(john));
        // The balance is changed to 100 in the file behind the pane's back. The change must start
        // from the 100 read from the file, not the 40 the pane showed, so −5 gives 95.
        f.exec(QStringLiteral("UPDATE Accounts SET Ballance=100 WHERE Member_ID='1'"));
        double seen = 0;
        connect(
            &pane, &ucPatronAccnt::BeforeBallanceChanged, &pane,
            [&](vbrt::Currency, vbrt::Currency balance, bool &) { seen = balance.toDouble(); }, Qt::DirectConnection);

        QVERIFY(pane.UpdateBallance(vbrt::Currency::fromDouble(-5), QStringLiteral("PC 1")));

        QCOMPARE(seen, 100.0);
        QCOMPARE(f.balanceOf(QStringLiteral("1")), QStringLiteral("95"));
        QCOMPARE(pane.accountGrid()->grid().TextMatrix(1, 2), QStringLiteral("95."));
    }

    // Minutes added in the members program after the member was shown are kept by a session's
    // debit.
    void minutesAreAddedToThoseInTheFile()
    {
        AccountFixture f;
        ucPatronAccnt pane(f.host);
        QVERIFY(pane.Initialise(f.member(QStringLiteral("1"))));
        // The minutes used become 200 in the file after the member was shown. The debit of 30 then
        // gives 230, not the 155 that the shown 125 would give.
        f.exec(QStringLiteral("UPDATE Members SET MinutesUsed=200 WHERE ID='1'"));

        const auto debit = pane.BeginSessionDebit(QStringLiteral("1"), 30, vbrt::Currency(), QStringLiteral("PC 1"));
        QVERIFY(debit->Commit());

        QCOMPARE(f.rows(QStringLiteral("SELECT MinutesUsed FROM Members WHERE ID='1'")).value(0).value(0),
            QStringLiteral("230"));
    }

    // The members database held by another program past the wait, or on a disk that refuses it, is the
    // hall's to put right: a top-up typed into the amount cell or a look-up that meets it is told
    // in one box in words, naming the member (and the amount) and why; nothing changes.
    void aMembersDatabaseThatCannotBeWrittenIsToldInWords_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("told");
        // The text after the colon is shared by the rows; each row prefixes the member and, for a
        // top-up, the amount 5.00.
        const QString locked = QStringLiteral("the members database is held by another program (database is locked).");
        // The disk refusing to let the file grow: told as a full disk, with the system's reason.
        const QString full = QStringLiteral("the disk is full (disk I/O error: File too large).");
        QTest::newRow("a top-up while another program holds the file")
            << "top-up 1"
            << "locked" << QStringLiteral("The balance of member 1 cannot be changed by 5.00: ") + locked;
        QTest::newRow("a top-up the disk refuses")
            << "top-up 1"
            << "full" << QStringLiteral("The balance of member 1 cannot be changed by 5.00: ") + full;
        QTest::newRow("a look-up while another program holds the file")
            << "look-up 1"
            << "locked" << QStringLiteral("Member 1 cannot be looked up: ") + locked;
        QTest::newRow("a look-up of a member whose account is yet to be made, the disk refusing it")
            << "look-up 4"
            << "full" << QStringLiteral("Member 4 cannot be looked up: ") + full;
    }
    void aMembersDatabaseThatCannotBeWrittenIsToldInWords()
    {
        QFETCH(QString, action);
        QFETCH(QString, fault);
        QFETCH(QString, told);
        // The other program holds the file past any wait: the pane need not sit out the full one.
        AccountFixture f(fault == QLatin1String("locked"));
        // Member 4 has no account, so looking member 4 up needs a write that the full disk
        // refuses.
        f.addMember(QStringLiteral("4"), QStringLiteral("Bob"), QStringLiteral("Hill"));
        ucPatronAccnt pane(f.host);
        pane.setEditMode(patronaccnt::enuEditAccount);
        pane.setHideTransactions(false);
        const QString id = action.section(QLatin1Char(' '), 1);
        const bool topUp = action.startsWith(QLatin1String("top-up"));
        // Only a top-up needs a member already shown; a look-up starts from an empty pane.
        if (topUp)
            QVERIFY(pane.Initialise(f.member(id)));
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The counts are taken before any fault, so the final checks prove nothing was added.
        const int accounts = f.count(QStringLiteral("Accounts"));
        const int transactions = f.count(QStringLiteral("Transactions"));
        {
            // The fault lives only in this block: the lock and the full disk are released before
            // the final checks.
            testsupport::dbpeek::OtherProgram other(f.path);
            std::unique_ptr<testsupport::FullDisk> disk;
            if (fault == QLatin1String("locked"))
                QVERIFY(other.lockForWriting());
            else
                disk = std::make_unique<testsupport::FullDisk>(6000);
            if (topUp) {
                platform::FlexGrid *grid = pane.accountGrid();
                grid->setFocus();
                grid->setCurrentIndex(grid->model()->index(1, ColAmountCell));
                // Typing 5 opens the editor with the amount 5, and Return ends the edit.
                QTest::keyClick(grid, '5');
                auto *editor = grid->findChild<QLineEdit *>(QStringLiteral("amountEditor"));
                QVERIFY(editor);
                QTest::keyClick(editor, Qt::Key_Return);
            } else {
                pane.FetchMember(id);
            }
            // The edit ends with the events Return posted, and the database waits for the file
            // within it: the box is there once they are delivered, however long the wait took.
            QCoreApplication::sendPostedEvents();
            QCOMPARE(f.env.messageBox.calls.size(), 1);
            disk.reset();
            other.letGo();
        }
        // Still one box after the lock and the disk are released: nothing was retried or reported
        // again.
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.calls.constFirst().text, told);
        QCOMPARE(f.env.messageBox.calls.constFirst().style, platform::vb::Exclamation);
        // Member 1 keeps 40, and the Accounts and Transactions counts are unchanged, so member 4's
        // account was not created.
        QCOMPARE(f.balanceOf(QStringLiteral("1")), QStringLiteral("40"));
        QCOMPARE(f.count(QStringLiteral("Accounts")), accounts);
        QCOMPARE(f.count(QStringLiteral("Transactions")), transactions);
    }

    void aFailedUpdateRestoresTheBalance()
    {
        AccountFixture f;
        ucPatronAccnt pane(f.host);
        pane.setHideTransactions(false);
        const MemberPtr john = f.member(QStringLiteral("1"));
        QVERIFY(pane.Initialise(john));
        testsupport::DatabaseFaults faults;
        // Only the first insert into Transactions fails, with E_FAIL, after the balance change has
        // begun.
        faults.failStatement(QStringLiteral("INSERT INTO Transactions"), 1, vbrt::errnum::E_FAIL);
        f.env.messageBox.expect(platform::vb::ResultOK);

        QVERIFY(!pane.UpdateBallance(vbrt::Currency::fromDouble(-5), QStringLiteral("PC 1")));

        // The member's in-memory account is put back to 40 as well as the database, and the grids
        // stay as they were.
        QCOMPARE(john->Account()->Ballance(), 40.0);
        QCOMPARE(f.balanceOf(QStringLiteral("1")), QStringLiteral("40"));
        QCOMPARE(row(pane.accountGrid(), 1), QStringList({ "+", "1", "40.", "", "Opened" }));
        QCOMPARE(pane.transactionGrid()->grid().Rows(), 5);
        QCOMPARE(f.env.messageBox.calls.size(), 1);
    }
};

ORVANE_TEST_MAIN(TestUcPatronAccnt)
#include "tst_ucPatronAccnt.moc"
