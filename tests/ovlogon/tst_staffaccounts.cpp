/*
 * Tests the staff-account layer: clsLogonAccount reads an account with its programs and rights
 * from the Account, ProgramAccount, ProgramOptions and OptionAccess tables, clsProgram reads one
 * program and its options, and the password helpers hash and compare passwords. Each test builds a
 * fresh StaffFixture, whose shipped tables hold four accounts and three programs, changes rows
 * through f.exec, then reads them back through the classes or counts rows with SQL. Calls that
 * need an account's programs, such as AddProgram, IsLogonProgram or UpdateAccountPrograms, fail
 * with one error box when made before FetchAccount. Several tests check that the fixture's message
 * box recorder stays empty on ordinary paths.
 */
#include "StaffFixture.h"

#include "ovlogon/StaffPassword.h"
#include "ovlogon/clsLogonAccount.h"
#include "ovlogon/clsProgram.h"
#include "platform/Context.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovlogon;

namespace {

// Builds a new account and fetches it. The object is returned even when FetchAccount fails, so
// callers can check what a failed fetch leaves behind. The outcome is written to result only when
// a pointer is given.
LogonAccountPtr fetched(int accountID, bool *result = nullptr)
{
    auto account = std::make_shared<clsLogonAccount>();
    const bool ok = account->FetchAccount(accountID);
    if (result)
        *result = ok;
    return account;
}

// Gives account 2 ("Manager") the console with the rights whose Option_IDs are listed, each
// with its truth value.
void grantConsole(StaffFixture &f, const QList<QPair<int, bool>> &rights)
{
    // Without this ProgramAccount row, OptionAccess rows alone do not make program 1 a logon
    // program for account 2; writingAnAccountWithoutProgramsRemovesItsAccess relies on the same
    // rule.
    f.exec(QStringLiteral("INSERT INTO ProgramAccount (Program_ID, Account_ID) VALUES (1, 2)"));
    for (const auto &right : rights) {
        // Each pair is bound to the placeholders in order, Option_ID then AccessOK, and adds one
        // row, so a repeated Option_ID in rights would add two rows.
        f.exec(QStringLiteral("INSERT INTO OptionAccess (Account_ID, Option_ID, AccessOK) VALUES (2, ?, ?)"),
            { right.first, right.second });
    }
}

} // namespace

class TestStaffAccounts : public QObject
{
    Q_OBJECT

private slots:
    // Pins the shipped contents the other tests rely on: four accounts, 7, 3 and 3 options for
    // programs 1 to 3, and no grants at all, so every grant a test sees is one it made itself.
    void shippedTablesHoldTheAdministratorAndThreePrograms()
    {
        StaffFixture f;
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Account")), 4);
        QCOMPARE(f.storedPassword(1), QString());
        QCOMPARE(f.value(QStringLiteral("SELECT ProgramName FROM Program WHERE Program_ID=3")).toString(),
            QStringLiteral("OVLog View"));
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramOptions WHERE Program_ID=1")), 7);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramOptions WHERE Program_ID=2")), 3);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramOptions WHERE Program_ID=3")), 3);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramAccount")), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM OptionAccess")), 0);
    }

    void creatingTheTablesTwiceChangesNothing()
    {
        StaffFixture f;
        // A row is changed first, so a second run that rebuilt or refilled the tables would show
        // up as a lost name or more than four accounts.
        f.exec(QStringLiteral("UPDATE Account SET Name='Kept' WHERE Account_ID=2"));
        // On a database that already holds the tables this returns false, and it must not leave
        // the fixture's own connection inside an open transaction.
        QVERIFY(!ovdblib::CreateNewMainDatabase(f.path));
        QVERIFY(!f.own->inTransaction());
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Account")), 4);
        QCOMPARE(
            f.value(QStringLiteral("SELECT Name FROM Account WHERE Account_ID=2")).toString(), QStringLiteral("Kept"));
    }

    // Account 1 needs no rows in ProgramAccount or OptionAccess, and its stored name is not
    // what it is called.
    void administratorHoldsEveryProgramAndRight()
    {
        StaffFixture f;
        // Account 1 is read as the administrator whatever its Name holds: AccountName still comes
        // back "Admin" although the row now says Root.
        f.exec(QStringLiteral("UPDATE Account SET Name='Root' WHERE Account_ID=1"));
        bool ok = false;
        const LogonAccountPtr admin = fetched(1, &ok);
        QVERIFY(ok);
        QCOMPARE(admin->AccountName(), QStringLiteral("Admin"));
        // The administrator gets every row of Program, three here, with no ProgramAccount rows
        // behind them.
        QCOMPARE(admin->Programs()->count(), 3);
        // Expected option counts for programs 1, 2 and 3, indexed by id - 1.
        const QList<int> rightsPerProgram { 7, 3, 3 };
        for (int id = 1; id <= 3; ++id) {
            // Programs() is keyed by the program id as text, so item("1") is program 1.
            const ProgramPtr program = admin->Programs()->item(QString::number(id));
            QCOMPARE(program->Program_ID(), id);
            QCOMPARE(program->Options()->count(), rightsPerProgram[id - 1]);
            // Every option the administrator gets is granted and carries Account_ID 1, and
            // CanHaveAccess answers true for each option's InternalID.
            for (const ProgramOptionPtr &option : *program->Options()) {
                QVERIFY(option->AccessOK());
                QCOMPARE(option->Account_ID(), 1);
                QVERIFY(program->CanHaveAccess(option->InternalID()));
            }
            QVERIFY(admin->IsLogonProgram(id));
        }
        // A plain fetch must raise no error box.
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void administratorWithoutProgramsHasNoProgramList()
    {
        StaffFixture f;
        // With no programs at all, the administrator fetch fails and leaves Programs() null,
        // unlike an ordinary account without grants, which gets an empty list.
        f.exec(QStringLiteral("DELETE FROM Program"));
        // ok starts true so the check below proves the fetch wrote false into it.
        bool ok = true;
        const LogonAccountPtr admin = fetched(1, &ok);
        QVERIFY(!ok);
        QVERIFY(!admin->Programs());
    }

    void accountWithoutRightsHoldsNoProgram()
    {
        StaffFixture f;
        bool ok = true;
        // Account 2 exists but holds no program: FetchAccount still returns false, yet it fills
        // the name and an empty program list.
        const LogonAccountPtr manager = fetched(2, &ok);
        QVERIFY(!ok);
        QCOMPARE(manager->AccountName(), QStringLiteral("Manager"));
        QVERIFY(manager->Programs());
        QCOMPARE(manager->Programs()->count(), 0);
        for (int id = 1; id <= 3; ++id)
            QVERIFY(!manager->IsLogonProgram(id));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void missingAccountKeepsTheObject()
    {
        StaffFixture f;
        // An id with no Account row leaves the object untouched: the name set beforehand stays,
        // and no program list is made.
        auto account = std::make_shared<clsLogonAccount>();
        account->setAccountName(QStringLiteral("Before"));
        QVERIFY(!account->FetchAccount(42));
        QCOMPARE(account->AccountName(), QStringLiteral("Before"));
        QVERIFY(!account->Programs());
    }

    void rightsAreThoseTheAccountHolds_data()
    {
        // Each row gives an InternalID and whether program 1 must allow it once account 2 holds
        // option 1 granted and option 2 refused; 3 has no OptionAccess row, and 99 is a number no
        // option has.
        QTest::addColumn<int>("internalID");
        QTest::addColumn<bool>("access");
        QTest::newRow("granted right") << 1 << true;
        QTest::newRow("refused right") << 2 << false;
        QTest::newRow("right without a row") << 3 << false;
        QTest::newRow("number no right has") << 99 << false;
    }

    void rightsAreThoseTheAccountHolds()
    {
        QFETCH(int, internalID);
        QFETCH(bool, access);
        StaffFixture f;
        // With option 2 refused, Options() still holds two entries, so a refused row is read
        // rather than dropped, while an option with no row is left out of the list.
        grantConsole(f, { { 1, true }, { 2, false } });
        bool ok = false;
        const LogonAccountPtr manager = fetched(2, &ok);
        QVERIFY(ok);
        QVERIFY(manager->IsLogonProgram(1));
        // Program 2 was never put in ProgramAccount for account 2.
        QVERIFY(!manager->IsLogonProgram(2));
        const ProgramPtr console = manager->Programs()->item(QStringLiteral("1"));
        QCOMPARE(console->ProgramName(), QStringLiteral("Orvane Pro"));
        QCOMPARE(console->Options()->count(), 2);
        QCOMPARE(console->CanHaveAccess(internalID), access);
    }

    void firstRightWithTheNumberAnswers()
    {
        StaffFixture f;
        // Gives option 2 the InternalID of option 1, so two options share number 1. Option 1 is
        // then refused and option 2 granted.
        f.exec(QStringLiteral("UPDATE ProgramOptions SET Internal_ID=1 WHERE Option_ID=2"));
        grantConsole(f, { { 1, false }, { 2, true } });
        const ProgramPtr console = fetched(2)->Programs()->item(QStringLiteral("1"));
        QCOMPARE(console->Options()->count(), 2);
        // CanHaveAccess stops at the first option with the number in Options() order, here option
        // 1's refusal, so the later grant under the same number is not seen.
        QVERIFY(!console->CanHaveAccess(1));
    }

    void nullFieldsReadAsEmptyAndZero()
    {
        StaffFixture f;
        // A NULL Password reads as an empty string and a NULL Internal_ID reads as 0, and neither
        // raises an error box.
        f.exec(QStringLiteral("UPDATE Account SET Password=NULL WHERE Account_ID=2"));
        f.exec(QStringLiteral("UPDATE ProgramOptions SET Internal_ID=NULL WHERE Option_ID=8"));
        const LogonAccountPtr manager = fetched(2);
        QCOMPARE(manager->Password(), QString());
        clsProgram reports;
        // Reads program 2's options for account 0; item("8") shows that Option_ID 8 is one of
        // them.
        QVERIFY(reports.FetchProgramOptions(2, 0));
        QCOMPARE(reports.Options()->item(QStringLiteral("8"))->InternalID(), 0);
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void rightsReadForNoAccountBelongToNobody()
    {
        StaffFixture f;
        clsProgram viewer;
        // Reading for account 0 gives every option of program 3 with Account_ID 0 and AccessOK
        // false, because no account holds them.
        QVERIFY(viewer.FetchProgram(3));
        QVERIFY(viewer.FetchProgramOptions(3, 0));
        QCOMPARE(viewer.ProgramName(), QStringLiteral("OVLog View"));
        QCOMPARE(viewer.Options()->count(), 3);
        for (const ProgramOptionPtr &option : *viewer.Options()) {
            QCOMPARE(option->Account_ID(), 0);
            QVERIFY(!option->AccessOK());
            QCOMPARE(option->Program_ID(), 3);
        }
        // Options are keyed by Option_ID as text; the second entry of program 3 is option 11.
        QCOMPARE(viewer.Options()->keyAt(1), QStringLiteral("11"));
        QCOMPARE(viewer.Options()->item(QStringLiteral("13"))->OptionName(), QStringLiteral("Print"));
        // A missing program id fails and leaves the program already loaded, 3, in place.
        QVERIFY(!viewer.FetchProgram(9));
        QCOMPARE(viewer.Program_ID(), 3);
    }

    // The configuration dialog's way of granting a program: AddProgram, tick rights, write.
    void addingAProgramWritesOneRowPerRight()
    {
        StaffFixture f;
        const LogonAccountPtr manager = fetched(2);
        // AddProgram builds the program with all of its options for this account, none granted. It
        // exists only in memory until UpdateAccountPrograms writes it.
        const ProgramPtr console = manager->AddProgram(1);
        QVERIFY(console);
        QCOMPARE(console->Options()->count(), 7);
        for (const ProgramOptionPtr &option : *console->Options()) {
            QCOMPARE(option->Account_ID(), 2);
            QVERIFY(!option->AccessOK());
        }
        // Only option 3 is ticked; the six others must still be written, as refused rows.
        console->Options()->item(QStringLiteral("3"))->setAccessOK(true);
        QVERIFY(manager->UpdateAccountPrograms(0));
        QVERIFY(manager->UpdateAccountPrograms(0)); // writing again adds no rows

        // One access row and seven rights rows, one of them granted, prove that the second write
        // updated the rows instead of adding more.
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramAccount WHERE Account_ID=2 AND Program_ID=1")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramAccount")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM OptionAccess WHERE Account_ID=2")), 7);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM OptionAccess WHERE Account_ID=2 AND AccessOK=1")), 1);
        // On a one-column select, count reads the AccessOK value itself, where 1 means granted.
        QCOMPARE(f.count(QStringLiteral("SELECT AccessOK FROM OptionAccess WHERE Account_ID=2 AND Option_ID=3")), 1);

        // A fresh fetch shows the written rows are read back as grants.
        const LogonAccountPtr reread = fetched(2);
        const ProgramPtr rereadConsole = reread->Programs()->item(QStringLiteral("1"));
        QVERIFY(rereadConsole->CanHaveAccess(3));
        QVERIFY(!rereadConsole->CanHaveAccess(1));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void addingAHeldProgramReturnsTheHeldObject()
    {
        StaffFixture f;
        grantConsole(f, { { 1, true } });
        const LogonAccountPtr manager = fetched(2);
        const ProgramPtr held = manager->Programs()->item(QStringLiteral("1"));
        // AddProgram of a program already held returns the very object in Programs(). It neither
        // adds a second entry nor widens its one granted option to all seven.
        QCOMPARE(manager->AddProgram(1), held);
        QCOMPARE(manager->Programs()->count(), 1);
        QCOMPARE(held->Options()->count(), 1);
    }

    void removeProgram_data()
    {
        // Each row gives the id passed, what RemoveProgram returns, and how many of account 2's
        // one program, program 1, remain. A program not held still returns true and leaves the
        // list as it is; zero and negative ids return false.
        QTest::addColumn<int>("programID");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("programsLeft");
        QTest::newRow("held program") << 1 << true << 0;
        QTest::newRow("program not held") << 2 << true << 1;
        QTest::newRow("zero") << 0 << false << 1;
        QTest::newRow("negative") << -1 << false << 1;
    }

    void removeProgram()
    {
        QFETCH(int, programID);
        QFETCH(bool, result);
        QFETCH(int, programsLeft);
        StaffFixture f;
        grantConsole(f, { { 1, true } });
        const LogonAccountPtr manager = fetched(2);
        QCOMPARE(manager->RemoveProgram(programID), result);
        QCOMPARE(manager->Programs()->count(), programsLeft);
    }

    // Rights of a program taken away stay in OptionAccess; only the access row goes.
    void writingAnAccountWithoutProgramsRemovesItsAccess()
    {
        StaffFixture f;
        grantConsole(f, { { 1, true }, { 2, true } });
        const LogonAccountPtr manager = fetched(2);
        // Removal happens in memory. UpdateAccountPrograms then deletes the ProgramAccount row but
        // leaves both OptionAccess rows.
        QVERIFY(manager->RemoveProgram(1));
        QVERIFY(manager->UpdateAccountPrograms(2));
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramAccount WHERE Account_ID=2")), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM OptionAccess WHERE Account_ID=2")), 2);
        // Without the access row, program 1 is no logon program, even though its rights rows are
        // still granted.
        QVERIFY(!fetched(2)->IsLogonProgram(1));
    }

    void updateAccountStoresOnlyAHash_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain word") << "Secret";
        // A clear value that only begins with the hash prefix is still hashed, because it is not a
        // whole hash.
        QTest::newRow("begins like a hash") << "$argon2id$Secret";
    }

    void updateAccountStoresOnlyAHash()
    {
        QFETCH(QString, password);
        StaffFixture f;
        const LogonAccountPtr manager = fetched(2);
        manager->setPassword(password);
        QVERIFY(manager->UpdateAccount());
        const QString stored = f.storedPassword(2);
        // The stored value must begin with the argon2id version field and pass isPasswordHash; on
        // failure, qPrintable shows what was stored.
        QVERIFY2(stored.startsWith(QLatin1String("$argon2id$v=")) && isPasswordHash(stored), qPrintable(stored));
        QVERIFY(!stored.contains(QLatin1String("Secret"), Qt::CaseInsensitive));
        // UpdateAccount also puts the hash back into the object, so Password() then equals the
        // stored text.
        QCOMPARE(manager->Password(), stored);
        // Matching ignores letter case, so the upper and lower forms both match, while dropping
        // the last character does not.
        QVERIFY(passwordMatches(stored, password.toUpper()));
        QVERIFY(passwordMatches(stored, password.toLower()));
        QVERIFY(!passwordMatches(stored, password.chopped(1)));

        // Writing the account again keeps the hash as it is.
        QVERIFY(manager->UpdateAccount());
        // Password() now holds a hash, so the second UpdateAccount must recognise it and not hash
        // it again.
        QCOMPARE(f.storedPassword(2), stored);
    }

    void passwordsThatHoldNothingAreKeptAsTheyAre_data()
    {
        QTest::addColumn<QString>("password");
        // Empty and all-blank passwords are written unchanged, not hashed.
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
    }

    void passwordsThatHoldNothingAreKeptAsTheyAre()
    {
        QFETCH(QString, password);
        StaffFixture f;
        const LogonAccountPtr manager = fetched(2);
        manager->setPassword(password);
        QVERIFY(manager->UpdateAccount());
        QCOMPARE(f.storedPassword(2), password);
    }

    void passwordMatching_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("matches");
        // The test environment exists while the hashes are made, so these rows use its lowest work
        // factors.
        testsupport::TestEnvironment env;
        const QString hash = hashPassword(QStringLiteral("Tiger Lily"));
        QTest::newRow("hash, same text") << hash << "Tiger Lily" << true;
        QTest::newRow("hash, capitals") << hash << "TIGER LILY" << true;
        QTest::newRow("hash, other text") << hash << "Tiger Lil" << false;
        QTest::newRow("hash, empty text") << hash << "" << false;
        // A stored value that is not a hash is compared with the typed text as clear text, still
        // ignoring case.
        QTest::newRow("clear value, other case") << "Tiger"
                                                 << "tIGER" << true;
        QTest::newRow("clear value, other text") << "Tiger"
                                                 << "Tigers" << false;
        // An empty stored value never matches, not even an empty typed one.
        QTest::newRow("no password") << ""
                                     << "" << false;
        // Case folding reaches beyond ASCII letters.
        QTest::newRow("non-ASCII letters") << hashPassword(QStringLiteral("Ärger")) << "äRGER" << true;
        // A clear stored value with the hash prefix is still compared as clear text, because it is
        // not a whole hash.
        QTest::newRow("clear value that begins like a hash") << "$argon2id$Tiger"
                                                             << "$ARGON2ID$tiger" << true;
    }

    void passwordMatching()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, matches);
        QCOMPARE(passwordMatches(stored, typed), matches);
    }

    // A program hashes at the interactive work factors of its own context; a test environment
    // lowers them to the least there is. A hash carries its factors, so each opens under the
    // other's.
    void hashWorkIsTheProgramsOwnAndTheLeastInTests()
    {
        QString programHash;
        QString testHash;
        {
            platform::Context program;
            programHash = hashPassword(QStringLiteral("Tiger"));
            {
                testsupport::TestEnvironment env;
                testHash = hashPassword(QStringLiteral("Tiger"));
                // The program's hash opens under the test factors, and below the test hash opens
                // under the program's, because each encoded string carries its own m, t and p
                // fields.
                QVERIFY(passwordMatches(programHash, QStringLiteral("TIGER")));
            }
            QVERIFY(passwordMatches(testHash, QStringLiteral("tiger")));
        }
        // The factor fields in each prefix show which context made the hash.
        QVERIFY2(programHash.startsWith(QLatin1String("$argon2id$v=19$m=65536,t=2,p=1$")), qPrintable(programHash));
        QVERIFY2(testHash.startsWith(QLatin1String("$argon2id$v=19$m=8,t=1,p=1$")), qPrintable(testHash));
        QVERIFY(isPasswordHash(testHash));
    }

    // Values go to the database bound, so a quote is stored like any other character.
    void quotesAreStored()
    {
        StaffFixture f;
        grantConsole(f, { { 1, true } });
        const LogonAccountPtr manager = fetched(2);
        manager->setAccountName(QStringLiteral("O'Brien"));
        manager->setPassword(QStringLiteral("it's"));
        QVERIFY(manager->UpdateAccount());
        const ProgramPtr console = manager->Programs()->item(QStringLiteral("1"));
        // The option name changes in memory only; UpdateAccountPrograms writes it, and
        // UpdateProgram writes the program name.
        console->Options()->item(QStringLiteral("1"))->setOptionName(QStringLiteral("Manager's tab"));
        QVERIFY(manager->UpdateAccountPrograms(2));
        console->setProgramName(QStringLiteral("Bob's Pro"));
        QVERIFY(console->UpdateProgram(0));

        const LogonAccountPtr reread = fetched(2);
        QCOMPARE(reread->AccountName(), QStringLiteral("O'Brien"));
        QVERIFY(passwordMatches(reread->Password(), QStringLiteral("IT'S")));
        const ProgramPtr rereadConsole = reread->Programs()->item(QStringLiteral("1"));
        QCOMPARE(rereadConsole->ProgramName(), QStringLiteral("Bob's Pro"));
        QCOMPARE(rereadConsole->Options()->item(QStringLiteral("1"))->OptionName(), QStringLiteral("Manager's tab"));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void updatingAnAccountWithoutARowChangesNothing()
    {
        StaffFixture f;
        // An account id with no row: UpdateAccount still returns true, yet it neither inserts a
        // row nor changes any.
        clsLogonAccount ghost;
        ghost.setAccount_ID(99);
        ghost.setAccountName(QStringLiteral("Ghost"));
        QVERIFY(ghost.UpdateAccount());
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Account WHERE Name='Ghost'")), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Account")), 4);
    }

    void insertNewCreatesNothing()
    {
        StaffFixture f;
        clsLogonAccount account;
        // InsertNew returns true but adds no Account row.
        QVERIFY(account.InsertNew());
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM Account")), 4);
    }

    // A holder saves many accounts in one transaction on the root's connection and may take
    // it all back.
    void updatesRunInTheHoldersTransaction()
    {
        StaffFixture f;
        const LogonAccountPtr manager = fetched(2);
        // The transaction is opened on the connection object the classes write through, reached
        // from the fixture's root. Their updates must not commit on their own, or the rollback
        // would not remove the password and both grant rows.
        const std::shared_ptr<db::Connection> connection = f.root->DBConnection()->DBConnection();
        connection->BeginTrans();
        manager->setPassword(QStringLiteral("Secret"));
        QVERIFY(manager->UpdateAccount());
        // AddProgram(2), then ticking option 8, readies program 2 for writing inside the same
        // transaction.
        manager->AddProgram(2)->Options()->item(QStringLiteral("8"))->setAccessOK(true);
        QVERIFY(manager->UpdateAccountPrograms(2));
        connection->RollbackTrans();

        // The password is back to its shipped empty value.
        QCOMPARE(f.storedPassword(2), QString());
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM ProgramAccount")), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT count(*) FROM OptionAccess")), 0);
    }

    void failuresAreReportedUnderTheirPlace_data()
    {
        // Each row gives an action number for the switch in the test and the start of the box text
        // it must show: a first line, then a line ending in the class and method where the failure
        // happened.
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("report");
        QTest::newRow("IsLogonProgram before a fetch") << 0 << "91\r\n/clsLogonAccount:IsLogonProgram\r\n";
        QTest::newRow("UpdateAccountPrograms before a fetch")
            << 1 << "91\r\n02/clsLogonAccount:UpdateAccountPrograms\r\n";
        QTest::newRow("CanHaveAccess before the rights are read") << 2 << "91\r\n01/clsProgram:CanHaveAccess\r\n";
        QTest::newRow("UpdateProgramOptions before the rights are read")
            << 3 << "91\r\n/clsProgram:UpdateProgramOptions\r\n";
        QTest::newRow("two access rows for one program") << 4 << "457\r\n03/clsLogonAccount:mbGetAllowedPrograms\r\n";
        QTest::newRow("identifier beyond 16 bits") << 5 << "6\r\n03/clsProgram:FetchProgramOptions\r\n";
    }

    void failuresAreReportedUnderTheirPlace()
    {
        QFETCH(int, action);
        QFETCH(QString, report);
        StaffFixture f;
        // One OK answer is queued for the single box the failure shows.
        f.env.messageBox.expect(platform::vb::ResultOK);
        // Starts true, so each case must turn it false.
        bool result = true;
        switch (action) {
        case 0:
            // Default-constructed objects here were never fetched or read.
            result = clsLogonAccount().IsLogonProgram(1);
            break;
        case 1:
            result = clsLogonAccount().UpdateAccountPrograms(0);
            break;
        case 2:
            result = clsProgram().CanHaveAccess(1);
            break;
        case 3:
            result = clsProgram().UpdateProgramOptions(1);
            break;
        case 4:
            // Two identical ProgramAccount rows for account 2 and program 1 make the fetch fail.
            f.exec(QStringLiteral("INSERT INTO ProgramAccount (Program_ID, Account_ID) VALUES (1, 2), (1, 2)"));
            fetched(2, &result);
            break;
        case 5:
            // 40000 is above 32767, the largest signed 16-bit value, so FetchProgramOptions fails
            // on reading it.
            f.exec(QStringLiteral("UPDATE ProgramOptions SET Option_ID=40000 WHERE Option_ID=1"));
            result = clsProgram().FetchProgramOptions(1, 0);
            break;
        }
        // Every failure returns false, shows exactly one box under the logon title, and leaves the
        // mouse pointer at its default.
        QVERIFY(!result);
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QVERIFY2(f.env.messageBox.last().text.startsWith(report), qPrintable(f.env.messageBox.last().text));
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OV Logon"));
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    void addProgramBeforeAFetchGivesNoObject()
    {
        StaffFixture f;
        // Every box is answered OK; the test asks only that the last one names AddProgram.
        f.env.messageBox.answerAllWith(platform::vb::ResultOK);
        clsLogonAccount account;
        // Before a fetch, AddProgram gives a null pointer.
        QVERIFY(!account.AddProgram(1));
        QVERIFY(!f.env.messageBox.calls.isEmpty());
        QVERIFY(f.env.messageBox.last().text.contains(QLatin1String("clsLogonAccount:AddProgram")));
    }
};

// A main without a GUI application, since these tests show no window.
ORVANE_TEST_GUILESS_MAIN(TestStaffAccounts)
#include "tst_staffaccounts.moc"
