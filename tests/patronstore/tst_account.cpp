/*
 * Tests clsAccountItem against a real members file built by MembersFixture: fetching or creating
 * an account with its opening transaction, updates that turn a balance change into a credit or
 * debit row, deletion, and reads that meet Null columns. Each test builds its own fixture, so
 * every file starts empty and expected rows carry the fixture's clock time, or five minutes later
 * where a test advances it. The helpers read rows back through a separate connection, so checks
 * see what reached the file rather than the object's cached state. Fault tests make DatabaseFaults
 * fail one statement and pre-answer the error box through the environment.
 */
#include "MembersFixture.h"

#include "patronstore/clsRegistry.h"
#include "platform/vbrt/Convert.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace patronstore;

namespace {

// The transactions of an account as "number|credit|debit|balance line|date|comment", by number.
QStringList transactions(const MembersFixture &f, int accountNo)
{
    QStringList result;
    // Ordering by Transact_ID makes the list index follow the transaction number, so value(1) in a
    // test is the second transaction of the account.
    for (const QStringList &row :
        f.rows(QStringLiteral("SELECT Transact_ID,Credit,Debit,BallanceLine,TransDate,Comments FROM Transactions "
                              "WHERE AccountNo=? ORDER BY Transact_ID"),
            { accountNo }))
        result.append(row.join(QLatin1Char('|')));
    return result;
}

QStringList accountRow(const MembersFixture &f, int accountNo)
{
    // value(0) yields an empty list when no row matches, so a missing account fails the comparison
    // instead of indexing past the end.
    return f
        .rows(QStringLiteral("SELECT AccountNo,Member_ID,Ballance,Comments FROM Accounts WHERE AccountNo=?"),
            { accountNo })
        .value(0);
}

// An account for member id created with an opening balance.
AccountPtr openedAccount(MembersFixture &f, const QString &id, double opening)
{
    auto account = std::make_shared<clsAccountItem>(f.host);
    account->setMemberID(id);
    account->setBallance(opening);
    account->setComment(QStringLiteral("Opened"));
    // Null on failure lets callers QVERIFY the pointer; tests that use it unchecked depend on
    // creation succeeding.
    if (!account->CreateNewAccount())
        return nullptr;
    return account;
}

} // namespace

class TestAccount : public QObject
{
    Q_OBJECT

private slots:
    // Account 4 already exists for another member, so fetching for member 7, who has none, creates
    // number 4 + 1 = 5. Its first transaction is numbered 1. The comment uses the day-first
    // display format while TransDate reads back in ISO form.
    void aMemberWithoutAccountGetsOneWithItsOpeningTransaction()
    {
        MembersFixture f;
        f.exec(QStringLiteral("INSERT INTO Accounts VALUES (4, 'other', 0, 'x')"));
        clsAccountItem account(f.host);
        QVERIFY(account.FetchAccount(QStringLiteral("7")));
        QCOMPARE(account.AccountNo(), 5);
        QCOMPARE(account.MemberID(), QStringLiteral("7"));
        QCOMPARE(account.Comment(), QStringLiteral("Account created on 14/12/2026 10:00:00"));
        QCOMPARE(accountRow(f, 5), QStringList({ "5", "7", "0", "Account created on 14/12/2026 10:00:00" }));
        QCOMPARE(transactions(f, 5), QStringList({ "1|0|0|0|2026-12-14 10:00:00|Opening balance" }));
        QVERIFY(account.Transactions());
        QCOMPARE(account.Transactions()->count(), 1);
        QCOMPARE(account.Transactions()->item(QStringLiteral("1"))->Comment(), QStringLiteral("Opening balance"));
        QCOMPARE(account.Transactions()->item(QStringLiteral("1"))->TransactionDate(),
            QDateTime(QDate(2026, 12, 14), QTime(10, 0, 0)));
    }

    void theCreationCommentFollowsTheDateFormat()
    {
        MembersFixture f;
        // With the USA format the same moment is written month first: 14/12 becomes 12/14.
        f.host->Registry().setDateFormat(eUSA);
        clsAccountItem account(f.host);
        QVERIFY(account.FetchAccount(QStringLiteral("7")));
        QCOMPARE(account.Comment(), QStringLiteral("Account created on 12/14/2026 10:00:00"));
    }

    // No account exists before, so the opened one is number 1, and fetching for member 7 loads it
    // instead of creating a second, as the count of 1 confirms.
    void anExistingAccountIsLoadedWithItsTransactions()
    {
        MembersFixture f;
        QVERIFY(openedAccount(f, QStringLiteral("7"), 25));
        clsAccountItem account(f.host);
        QVERIFY(account.FetchAccount(QStringLiteral("7")));
        QCOMPARE(account.AccountNo(), 1);
        QCOMPARE(account.Ballance(), 25.0);
        QCOMPARE(account.Comment(), QStringLiteral("Opened"));
        QCOMPARE(account.Transactions()->count(), 1);
        QCOMPARE(account.Transactions()->item(1)->Credit(), 25.0);
        QCOMPARE(f.count(QStringLiteral("Accounts")), 1);
    }

    // An empty detail gives the standard comment: "Payment in." for a positive opening and
    // "Payment out." for a negative one. A negative amount goes to Debit with its sign kept, -5,
    // while Credit stays 0. The apostrophe row checks that quoted text reaches the file unchanged.
    void theOpeningTransactionOfANewBalance_data()
    {
        QTest::addColumn<double>("opening");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("expected");
        QTest::newRow("credit without details") << 25.0 << ""
                                                << "1|25|0|25|2026-12-14 10:00:00|Payment in.";
        QTest::newRow("credit with details") << 25.0 << "Joining fee from O'Brien"
                                             << "1|25|0|25|2026-12-14 10:00:00|Joining fee from O'Brien";
        QTest::newRow("debit without details") << -5.0 << ""
                                               << "1|0|-5|-5|2026-12-14 10:00:00|Payment out.";
    }

    void theOpeningTransactionOfANewBalance()
    {
        QFETCH(double, opening);
        QFETCH(QString, details);
        QFETCH(QString, expected);
        MembersFixture f;
        clsAccountItem account(f.host);
        account.setMemberID(QStringLiteral("7"));
        account.setBallance(opening);
        account.setTransactDetails(details);
        QVERIFY(account.CreateNewAccount());
        QCOMPARE(transactions(f, 1), QStringList({ expected }));
    }

    // The change from the last balance line to the balance is the transaction's amount.
    void updateWritesTheChangeAsCreditOrDebit_data()
    {
        // Worked: 100 - 40 = 60 is a credit; 30 - 40 = -10, -20 - 10 = -30 are debits kept
        // negative; 5 - (-15) = 20 is a credit. The sign alone picks the column, and the balance
        // line is the new balance.
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("details");
        QTest::addColumn<QString>("expected");
        QTest::newRow("100 after 40: credit 60") << 40.0 << 100.0 << ""
                                                 << "2|60|0|100|2026-12-14 10:05:00|Payment in.";
        QTest::newRow("30 after 40: debit -10") << 40.0 << 30.0 << ""
                                                << "2|0|-10|30|2026-12-14 10:05:00|Payment out.";
        QTest::newRow("-20 after 10: debit -30") << 10.0 << -20.0 << ""
                                                 << "2|0|-30|-20|2026-12-14 10:05:00|Payment out.";
        QTest::newRow("5 after -15: credit 20") << -15.0 << 5.0 << ""
                                                << "2|20|0|5|2026-12-14 10:05:00|Payment in.";
        QTest::newRow("details replace the standard comment") << 40.0 << 30.0 << "PC 3, 0:45"
                                                              << "2|0|-10|30|2026-12-14 10:05:00|PC 3, 0:45";
    }

    void updateWritesTheChangeAsCreditOrDebit()
    {
        QFETCH(double, last);
        QFETCH(double, balance);
        QFETCH(QString, details);
        QFETCH(QString, expected);
        MembersFixture f;
        const AccountPtr account = openedAccount(f, QStringLiteral("7"), last);
        QVERIFY(account);
        // Moving the clock five minutes tells the update's row (10:05) apart from the opening row
        // (10:00).
        f.env.clock.advanceMinutes(5);
        account->setBallance(balance);
        account->setTransactDetails(details);
        account->setComment(QStringLiteral("Changed"));
        QVERIFY(account->Update());
        QCOMPARE(transactions(f, 1).value(1), expected);
        QCOMPARE(transactions(f, 1).size(), 2);
        // The expected Ballance text comes from vbrt::CStr applied to the same double the test
        // set.
        QCOMPARE(accountRow(f, 1), QStringList({ "1", "7", vbrt::CStr(balance), "Changed" }));
        // Update must end its database transaction; a transaction left open would hold later
        // writes.
        QVERIFY(!f.host->connection()->inTransaction());
    }

    // A balance reached by adding doubles (a session charged on the console's pane, say) is
    // stored as the currency holds it, and the change is worked out as currency: no binary
    // remainder reaches the file.
    void moneyIsStoredExactToTheCent_data()
    {
        QTest::addColumn<double>("last");
        QTest::addColumn<double>("change");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("balance");
        // In doubles 0.1 + 0.2 is 0.30000000000000004, and 10.15 - 7.05 is not exactly 3.1; each
        // row expects the cent value instead.
        QTest::newRow("10.15 less 7.05") << 10.15 << -7.05 << 0.0 << -7.05 << 3.1;
        QTest::newRow("0.10 and 0.20") << 0.1 << 0.2 << 0.2 << 0.0 << 0.3;
        QTest::newRow("1000.10 less 0.30") << 1000.1 << -0.3 << 0.0 << -0.3 << 999.8;
    }
    void moneyIsStoredExactToTheCent()
    {
        QFETCH(double, last);
        QFETCH(double, change);
        QFETCH(double, credit);
        QFETCH(double, debit);
        QFETCH(double, balance);
        MembersFixture f;
        const AccountPtr account = openedAccount(f, QStringLiteral("7"), last);
        QVERIFY(account);
        account->setBallance(account->Ballance() + change);
        QVERIFY(account->Update());
        // The equality tests run in the database against the bound doubles, each yielding 1 on a
        // match, so the stored values are compared directly and not through formatted text.
        QCOMPARE(f.rows(QStringLiteral("SELECT Credit=?,Debit=?,BallanceLine=? FROM Transactions WHERE Transact_ID=2"),
                     { credit, debit, balance }),
            QList<QStringList>({ { "1", "1", "1" } }));
        QCOMPARE(
            f.rows(QStringLiteral("SELECT Ballance=? FROM Accounts"), { balance }), QList<QStringList>({ { "1" } }));
    }

    void anUnchangedBalanceWritesNoTransaction()
    {
        MembersFixture f;
        const AccountPtr account = openedAccount(f, QStringLiteral("7"), 40);
        // Only the comment changes; the zero change in balance must add no transaction, yet the
        // account row is still rewritten.
        account->setComment(QStringLiteral("New comment"));
        QVERIFY(account->Update());
        QCOMPARE(transactions(f, 1).size(), 1);
        QCOMPARE(accountRow(f, 1).value(3), QStringLiteral("New comment"));
    }

    // The account row is written inside the same database transaction as the transaction row.
    void aFailingTransactionRowLeavesTheAccountAsItWas_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("place");
        // failing picks which statement DatabaseFaults makes fail; place is the routine expected
        // on the second line of the error box.
        QTest::newRow("the insert fails") << "INSERT INTO Transactions"
                                          << "00/clsTransaction:Insert ";
        // Without its number the row would have been written as number 0.
        QTest::newRow("the next number cannot be read") << "MaxTransactID"
                                                        << "00/clsTransaction:mlGetNextID ";
    }

    void aFailingTransactionRowLeavesTheAccountAsItWas()
    {
        QFETCH(QString, failing);
        QFETCH(QString, place);
        MembersFixture f;
        const AccountPtr account = openedAccount(f, QStringLiteral("7"), 40);
        // Faults are armed only after the account is opened, so the opening transaction writes
        // normally.
        testsupport::DatabaseFaults faults;
        faults.failStatement(failing, 1, vbrt::errnum::E_FAIL, QStringLiteral("disk I/O error"));
        // One OK answer is queued, matching the single error box the failure should raise.
        f.env.messageBox.expect(platform::vb::ResultOK);
        account->setBallance(100);
        QVERIFY(!account->Update());
        // Balance 40 and comment "Opened" remain: the account row written in the same database
        // transaction was undone.
        QCOMPARE(accountRow(f, 1), QStringList({ "1", "7", "40", "Opened" }));
        QCOMPARE(transactions(f, 1).size(), 1);
        QCOMPARE(f.rows(QStringLiteral("SELECT COUNT(*) FROM Transactions WHERE Transact_ID=0")).value(0).value(0),
            QStringLiteral("0"));
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Membership DB Service"));
        // The box text is error number, place and description joined by CRLF, as the Null test
        // below shows; section 1 is the place.
        QCOMPARE(f.env.messageBox.last().text.section(QStringLiteral("\r\n"), 1, 1), place);
        QVERIFY(!f.host->connection()->inTransaction());
        // The mouse pointer must be back to the default after the error path.
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    // Fetching for member 7 would create an account; when its opening row cannot be numbered,
    // neither the account nor any transaction remains and AccountNo stays 0.
    void aNewAccountWhoseOpeningRowFailsIsNotCreated()
    {
        MembersFixture f;
        testsupport::DatabaseFaults faults;
        faults.failStatement(QStringLiteral("MaxTransactID"), 1, vbrt::errnum::E_FAIL);
        f.env.messageBox.expect(platform::vb::ResultOK);
        clsAccountItem account(f.host);
        QVERIFY(!account.FetchAccount(QStringLiteral("7")));
        QCOMPARE(account.AccountNo(), 0);
        QCOMPARE(f.count(QStringLiteral("Accounts")), 0);
        QCOMPARE(f.count(QStringLiteral("Transactions")), 0);
    }

    // Numbers run per account: account 1 gets 1, 2, 3 while account 2 starts again at 1.
    void transactionNumbersRunPerAccount()
    {
        MembersFixture f;
        const AccountPtr a = openedAccount(f, QStringLiteral("7"), 10);
        const AccountPtr b = openedAccount(f, QStringLiteral("8"), 20);
        a->setBallance(15);
        QVERIFY(a->Update());
        a->setBallance(12);
        QVERIFY(a->Update());
        QCOMPARE(transactions(f, 1).size(), 3);
        QCOMPARE(transactions(f, 2).value(0).section(QLatin1Char('|'), 0, 0), QStringLiteral("1"));
        // After deleting number 3 the next number is 3 again, one past the highest left. The
        // change is taken from the last stored balance line, 15, not the object's previous 12: 30
        // - 15 = 15 credit.
        f.exec(QStringLiteral("DELETE FROM Transactions WHERE AccountNo=1 AND Transact_ID=3"));
        a->setBallance(30);
        QVERIFY(a->Update());
        QCOMPARE(transactions(f, 1).value(2), QStringLiteral("3|15|0|30|2026-12-14 10:00:00|Payment in."));
    }

    // With no rows left GetTransactions returns false, keeps the collection it had and shows no
    // message.
    void getTransactionsOfAnAccountWithoutRowsKeepsTheCollection()
    {
        MembersFixture f;
        const AccountPtr account = openedAccount(f, QStringLiteral("7"), 10);
        const TransactionCollection before = account->Transactions();
        f.exec(QStringLiteral("DELETE FROM Transactions"));
        QVERIFY(!account->GetTransactions());
        QCOMPARE(account->Transactions(), before);
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    // Never fetched or created, the account has no number of its own; Update refuses, writes
    // nothing and leaves no database transaction open.
    void updateOfAnAccountNeverFetchedWritesNothing()
    {
        MembersFixture f;
        clsAccountItem account(f.host);
        account.setMemberID(QStringLiteral("7"));
        account.setBallance(50);
        QVERIFY(!account.Update());
        QCOMPARE(f.count(QStringLiteral("Accounts")), 0);
        QCOMPARE(f.count(QStringLiteral("Transactions")), 0);
        QVERIFY(!f.host->connection()->inTransaction());
    }

    // Rows of the number that were never loaded go too, so a later account given the same
    // number starts with its own history only.
    void deleteRemovesEveryTransactionOfTheAccount()
    {
        MembersFixture f;
        const AccountPtr account = openedAccount(f, QStringLiteral("7"), 10);
        // This row belongs to account 1 but was never loaded, as the count of 1 shows; Delete must
        // still remove it.
        f.exec(QStringLiteral("INSERT INTO Transactions VALUES (1, 2, 5, 0, '2026-12-14 10:00:00', 15, 'later')"));
        QCOMPARE(account->Transactions()->count(), 1);
        QVERIFY(account->Delete());
        QVERIFY(!account->Transactions());
        QCOMPARE(f.count(QStringLiteral("Accounts")), 0);
        QCOMPARE(f.count(QStringLiteral("Transactions")), 0);

        // With the tables empty the next account reuses number 1, and its history holds only its
        // own opening row.
        const AccountPtr next = openedAccount(f, QStringLiteral("8"), 0);
        QCOMPARE(next->AccountNo(), 1);
        QCOMPARE(transactions(f, 1), QStringList({ "1|0|0|0|2026-12-14 10:00:00|Opening balance" }));
    }

    void aNullCommentFailsTheRead()
    {
        MembersFixture f;
        // A Null Comments column fails the whole fetch with error 94 from PopulateFileds.
        f.exec(QStringLiteral("INSERT INTO Accounts VALUES (1, '7', 3, NULL)"));
        f.env.messageBox.expect(platform::vb::ResultOK);
        clsAccountItem account(f.host);
        QVERIFY(!account.FetchAccount(QStringLiteral("7")));
        QCOMPARE(f.env.messageBox.last().text,
            QStringLiteral("94\r\n00/clsAccountItem:PopulateFileds \r\nInvalid use of Null"));
    }

    void aTransactionWithANullCommentIsLeftOut()
    {
        MembersFixture f;
        QVERIFY(openedAccount(f, QStringLiteral("7"), 10));
        // A Null comment on one transaction drops only that row, with one error box; the fetch
        // still succeeds with the opening row.
        f.exec(QStringLiteral("INSERT INTO Transactions VALUES (1, 2, 5, 0, '2026-12-14 10:00:00', 15, NULL)"));
        f.env.messageBox.expect(platform::vb::ResultOK);
        clsAccountItem account(f.host);
        QVERIFY(account.FetchAccount(QStringLiteral("7")));
        QCOMPARE(account.Transactions()->count(), 1);
        QVERIFY(account.Transactions()->contains(QStringLiteral("1")));
        QCOMPARE(f.env.messageBox.calls.size(), 1);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestAccount)
#include "tst_account.moc"
