/*
 * Drives the staff logon dialog with Qt Test, both on its own and through the logon root's
 * DoLogon, against a fresh main database for each test. A typical test builds a StaffFixture and
 * usually seeds four accounts with seedStaff. It then initialises the dialog with the root's
 * loaded Logons and a program ID, types, clicks or presses keys, and checks Valid, LogedOnID,
 * visibility, the stored Password column and the message boxes the test environment records. Two
 * modes are covered: logon mode, with an account list, and change-password mode, shown while
 * account 1 has no password, where the new password is hashed and stored. A refusal must raise
 * exactly one OK-only exclamation box, whose answer the test queues first with expect(ResultOK).
 */
#include "StaffFixture.h"

#include "ovlogon/StaffPassword.h"
#include "ovlogon/frmOV_ProgramLogin.h"
#include "tests/support/TestMain.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ovlogon;
using platform::vb::ResultOK;

namespace {

// The dialog's refusal texts, compared whole against the box text, so a change of wording in the
// dialog must be made here too.
const QString kNoAccess = QStringLiteral("Selected logon Account does not have access rights");
const QString kWrongPassword = QStringLiteral("Invalid password for selected logon Account.");
const QString kNoPassword = QStringLiteral("Please enter a password.");
const QString kMismatch = QStringLiteral("Passwords do not match. Please try again.");

// Aborts the whole run with qFatal when the named control is missing, so every caller can use the
// pointer without a null check.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// The hall's staff as the tests meet them:
//  1 Admin       "Boss" (hashed)       every program, with no rows of its own
//  2 Manager     "Secret" (hashed)     the reports program only
//  3 Supervisor  no password           not offered
//  4 User        "Pass4" in clear      the reports program, from an older database
void seedStaff(StaffFixture &f)
{
    // Hashes come from the library's own hashPassword, so logon mode must compare typed text
    // against a hash; account 4 keeps a clear value to exercise the older-database path.
    f.exec(
        QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"), { hashPassword(QStringLiteral("Boss")) });
    f.exec(
        QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=2"), { hashPassword(QStringLiteral("Secret")) });
    f.exec(QStringLiteral("UPDATE Account SET Password='Pass4' WHERE Account_ID=4"));
    // Program 2 is granted only to accounts 2 and 4; account 1 gets no rows, yet logonChecks still
    // accepts it for program 3.
    f.exec(QStringLiteral("INSERT INTO ProgramAccount (Program_ID, Account_ID) VALUES (2, 2), (2, 4)"));
    // Reloads the root's account collection; a dialog built from Logons() sees only what was
    // loaded, so all seeding edits must come before this call.
    QVERIFY(f.root->GetAllLogons());
}

void selectAccount(QWidget *dialog, const QString &name)
{
    // The list shows account names and carries Account_IDs as item data, so a test picks by name
    // and needs no knowledge of the order.
    auto *list = child<QComboBox>(dialog, "cboLogonAccount");
    const int index = list->findText(name);
    // Fails the test, naming the account, when the list lacks it; for example, Supervisor is
    // absent after seedStaff.
    QVERIFY2(index >= 0, qPrintable(name));
    list->setCurrentIndex(index);
}

// Acts on the logon dialog once DoLogon has shown it modally.
std::unique_ptr<QTimer> whenLoginShows(std::function<void(frmOV_ProgramLogin *)> action)
{
    // DoLogon blocks in the modal dialog, so the action is arranged beforehand; each test keeps
    // the returned timer in a local across its DoLogon call.
    return testsupport::whenModalShows(std::move(action));
}

} // namespace

// Each slot and each data row builds its own fixture, so database edits and queued message-box
// answers never carry over.
class TestProgramLogin : public QObject
{
    Q_OBJECT

private slots:
    void logonModeListsAccountsWithAPassword()
    {
        StaffFixture f;
        // Three blanks are enough to keep Supervisor in the list, which gives four entries.
        // Without this edit, as in listLeavesOutAccountsWithoutAPassword, account 3 is dropped.
        f.exec(QStringLiteral("UPDATE Account SET Password='   ' WHERE Account_ID=3"));
        seedStaff(f);
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 2));
        dialog.show();

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Login"));
        auto *list = child<QComboBox>(&dialog, "cboLogonAccount");
        QCOMPARE(list->count(), 4);
        const QStringList names { QStringLiteral("Admin"), QStringLiteral("Manager"), QStringLiteral("Supervisor"),
            QStringLiteral("User") };
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(list->itemText(i), names[i]);
            // Item data is the Account_ID, 1 to 4 here in table order, not the row index.
            QCOMPARE(list->itemData(i).toInt(), i + 1);
        }
        QCOMPARE(list->currentIndex(), 0);
        QVERIFY(list->isVisible());
        // txtPassword1 belongs to change-password mode and stays hidden while account 1 has a
        // password.
        QVERIFY(!child<QLineEdit>(&dialog, "txtPassword1")->isVisible());
        QCOMPARE(child<QLabel>(&dialog, "lblLogonAccount")->text(), QStringLiteral("&Account:"));
        QCOMPARE(child<QLabel>(&dialog, "lblPassword")->text(), QStringLiteral("&Password:"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QPushButton>(&dialog, "cmdOK")->text(), QStringLiteral("&OK"));
        QCOMPARE(child<QPushButton>(&dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));
        QVERIFY(child<QPushButton>(&dialog, "cmdOK")->isEnabled());
        // Because OK is the default button, Return in the password box presses it; logonChecks
        // submits this way.
        QVERIFY(child<QPushButton>(&dialog, "cmdOK")->isDefault());
    }

    void listLeavesOutAccountsWithoutAPassword()
    {
        StaffFixture f;
        seedStaff(f);
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 2));
        auto *list = child<QComboBox>(&dialog, "cboLogonAccount");
        // In a fresh database account 3 has no password, which leaves three entries: Admin,
        // Manager and User.
        QCOMPARE(list->count(), 3);
        QCOMPARE(list->findText(QStringLiteral("Supervisor")), -1);
    }

    // The program right is tested before the password, and passwords match without case.
    void logonChecks_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("accepted"); // the account logged on, or 0
        QTest::addColumn<QString>("message");
        // Admin holds no ProgramAccount rows but is accepted for program 3, so account 1 passes
        // the right check for every program.
        QTest::newRow("administrator, any program, capitals") << "Admin" << 3 << "BOSS" << 1 << "";
        QTest::newRow("manager, own program, mixed case") << "Manager" << 2 << "sEcReT" << 2 << "";
        QTest::newRow("clear password of an older database") << "User" << 2 << "PASS4" << 4 << "";
        // This row and the next differ only in the typed text and both expect kNoAccess, since
        // Manager does not hold program 1.
        QTest::newRow("right password, program not held") << "Manager" << 1 << "Secret" << 0 << kNoAccess;
        QTest::newRow("wrong password, program not held") << "Manager" << 1 << "wrong" << 0 << kNoAccess;
        QTest::newRow("wrong password") << "Manager" << 2 << "wrong" << 0 << kWrongPassword;
        QTest::newRow("wrong clear password") << "User" << 2 << "Pass" << 0 << kWrongPassword;
        // Blanks count as no password and give kNoPassword, not kWrongPassword, even though Admin
        // has a stored hash.
        QTest::newRow("blanks only") << "Admin" << 1 << "   " << 0 << kNoPassword;
    }

    void logonChecks()
    {
        QFETCH(QString, account);
        QFETCH(int, program);
        QFETCH(QString, typed);
        QFETCH(int, accepted);
        QFETCH(QString, message);
        StaffFixture f;
        seedStaff(f);
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), program));
        dialog.show();
        selectAccount(&dialog, account);
        auto *password = child<QLineEdit>(&dialog, "txtPassword");
        QTest::keyClicks(password, typed);
        // The answer is queued before Return because the refusal box is raised inside that key
        // press.
        if (!accepted)
            f.env.messageBox.expect(ResultOK);
        // An accepted logon hides the dialog; a refused one leaves it shown for another try.
        QTest::keyClick(password, Qt::Key_Return);

        QCOMPARE(dialog.Valid(), accepted != 0);
        QCOMPARE(dialog.LogedOnID(), accepted);
        QCOMPARE(dialog.isVisible(), accepted == 0);
        if (accepted) {
            QCOMPARE(f.env.messageBox.calls.size(), 0);
            return;
        }
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        const auto &box = f.env.messageBox.last();
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, QStringLiteral("OVLogon"));
        QCOMPARE(box.icon(), platform::vb::Exclamation);
        QCOMPARE(box.buttons(), platform::vb::OKOnly);
        // After a refusal the password box is emptied and OK is disabled until something is typed
        // again.
        QCOMPARE(password->text(), QString());
        QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
    }

    // OK is enabled when the dialog opens; an empty box gets words, not an empty box.
    void okOnAnEmptyPasswordAsksForOne()
    {
        StaffFixture f;
        seedStaff(f);
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 1));
        dialog.show();
        f.env.messageBox.expect(ResultOK);
        // This works without typing because OK starts enabled; the click gets kNoPassword and then
        // disables OK.
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);
        QCOMPARE(f.env.messageBox.last().text, kNoPassword);
        QVERIFY(!dialog.Valid());
        QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
        // A single typed character is enough to enable OK again; nothing is checked until OK is
        // pressed.
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPassword"), QStringLiteral("b"));
        QVERIFY(child<QPushButton>(&dialog, "cmdOK")->isEnabled());
    }

    void changePasswordModeStartsWhileTheAdministratorHasNone_data()
    {
        // Both an empty and an all-blank stored value for account 1 must open change-password
        // mode.
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }

    void changePasswordModeStartsWhileTheAdministratorHasNone()
    {
        QFETCH(QString, stored);
        StaffFixture f;
        // Only account 1's password decides the mode, and GetAllLogons runs after the edit so the
        // loaded collection sees it.
        f.exec(QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"), { stored });
        QVERIFY(f.root->GetAllLogons());
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 1));
        dialog.show();
        // The two labels get new texts: lblLogonAccount now labels txtPassword1, and lblPassword
        // labels the confirmation box.
        QCOMPARE(child<QLabel>(&dialog, "lblLogonAccount")->text(), QStringLiteral("&New Password:"));
        QCOMPARE(child<QLabel>(&dialog, "lblPassword")->text(), QStringLiteral("C&onfirm:"));
        QVERIFY(!child<QComboBox>(&dialog, "cboLogonAccount")->isVisible());
        QVERIFY(child<QLineEdit>(&dialog, "txtPassword1")->isVisible());
        QCOMPARE(child<QLineEdit>(&dialog, "txtPassword1")->echoMode(), QLineEdit::Password);
        QCOMPARE(child<QLineEdit>(&dialog, "txtPassword")->echoMode(), QLineEdit::Password);
        // Unlike logon mode, OK starts disabled here and waits for text in both boxes.
        QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
    }

    void changePasswordStoresAHashAndLogsOnTheAdministrator()
    {
        StaffFixture f;
        // The rename comes before GetAllLogons, so the loaded account carries Root; the check at
        // the end expects Admin in the table after the password is stored.
        f.exec(QStringLiteral("UPDATE Account SET Name='Root' WHERE Account_ID=1"));
        QVERIFY(f.root->GetAllLogons());
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 3));
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPassword1"), QStringLiteral("NewPass"));
        QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
        // The confirmation differs from NewPass only in case and still counts as a match, which
        // enables OK.
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPassword"), QStringLiteral("newpass"));
        QVERIFY(child<QPushButton>(&dialog, "cmdOK")->isEnabled());
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdOK"), Qt::LeftButton);

        QVERIFY(dialog.Valid());
        QCOMPARE(dialog.LogedOnID(), 1);
        QVERIFY(!dialog.isVisible());
        const QString stored = f.storedPassword(1);
        // The stored value must be a hash, must not contain the typed text in any case, and must
        // match NEWPASS.
        QVERIFY2(isPasswordHash(stored), qPrintable(stored));
        QVERIFY(!stored.contains(QLatin1String("newpass"), Qt::CaseInsensitive));
        QVERIFY(passwordMatches(stored, QStringLiteral("NEWPASS")));
        // The loaded account object holds the same new hash, so later logons through this root
        // check against it without a reload.
        QCOMPARE(f.root->Logons()->item(QStringLiteral("1"))->Password(), stored);
        QCOMPARE(
            f.value(QStringLiteral("SELECT Name FROM Account WHERE Account_ID=1")).toString(), QStringLiteral("Admin"));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void differentNewPasswordsAreRefused()
    {
        StaffFixture f;
        QVERIFY(f.root->GetAllLogons());
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 1));
        dialog.show();
        auto *first = child<QLineEdit>(&dialog, "txtPassword1");
        auto *second = child<QLineEdit>(&dialog, "txtPassword");
        // abc and abd differ by a letter, not by case, so the confirmation fails.
        QTest::keyClicks(first, QStringLiteral("abc"));
        QTest::keyClicks(second, QStringLiteral("abd"));
        f.env.messageBox.expect(ResultOK);
        QTest::keyClick(second, Qt::Key_Return);

        QCOMPARE(f.env.messageBox.last().text, kMismatch);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OVLogon"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
        // A mismatch empties both boxes and disables OK; the dialog stays open and account 1 still
        // has no stored password.
        QCOMPARE(first->text(), QString());
        QCOMPARE(second->text(), QString());
        QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.Valid());
        QCOMPARE(f.storedPassword(1), QString());
    }

    // The administrator is never accepted with an empty password: OK waits for text in both
    // boxes, and Enter does nothing meanwhile.
    void blankNewPasswordIsNeverStored_data()
    {
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::newRow("both empty") << ""
                                    << "";
        QTest::newRow("both blanks") << "   "
                                     << "   ";
        QTest::newRow("confirmation missing") << "abc"
                                              << "";
        QTest::newRow("new password missing") << ""
                                              << "abc";
        // Two blanks against abc: blanks count as empty, so OK stays disabled just as when a box
        // is missing.
        QTest::newRow("blanks and text") << "  "
                                         << "abc";
    }

    void blankNewPasswordIsNeverStored()
    {
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        StaffFixture f;
        QVERIFY(f.root->GetAllLogons());
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 1));
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPassword1"), newPassword);
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPassword"), confirmation);
        QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
        // Return with OK disabled must neither store anything nor raise a box, which the zero
        // message-box count checks.
        QTest::keyClick(child<QLineEdit>(&dialog, "txtPassword"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.Valid());
        QCOMPARE(f.storedPassword(1), QString());
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    // OK stays disabled for a blank password; should it be pressed all the same, the answer
    // is words and nothing is stored.
    void blankNewPasswordGetsWordsIfOkIsPressedAnyway()
    {
        StaffFixture f;
        QVERIFY(f.root->GetAllLogons());
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 1));
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPassword1"), QStringLiteral("  "));
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtPassword"), QStringLiteral("  "));
        f.env.messageBox.expect(ResultOK);
        // OK is disabled, so the click handler is invoked by name through the meta-object system;
        // this only works while cmdOK_Click is a slot.
        QVERIFY(QMetaObject::invokeMethod(&dialog, "cmdOK_Click"));
        QCOMPARE(f.env.messageBox.last().text, kNoPassword);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OVLogon"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtPassword1")->text(), QString());
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.Valid());
        QCOMPARE(f.storedPassword(1), QString());
    }

    void withoutTheAdministratorTheSetUpIsReported_data()
    {
        // Only the start of the report is compared: a number followed by the routine name. The
        // number differs between a missing account 1 and a missing collection.
        QTest::addColumn<bool>("noCollection");
        QTest::addColumn<QString>("report");
        QTest::newRow("no account 1") << false << "5\r\n01/frmOV_Login:mbSet_GUI\r\n";
        QTest::newRow("no accounts at all") << true << "91\r\n01/frmOV_Login:mbSet_GUI\r\n";
    }

    void withoutTheAdministratorTheSetUpIsReported()
    {
        QFETCH(bool, noCollection);
        QFETCH(QString, report);
        StaffFixture f;
        // Removes the administrator the set-up needs. For the noCollection row the pointer below
        // stays null instead of holding the loaded accounts.
        f.exec(QStringLiteral("DELETE FROM Account WHERE Account_ID=1"));
        f.env.messageBox.expect(ResultOK);
        vbrt::CollectionPtr<clsLogonAccount> accounts;
        if (!noCollection) {
            QVERIFY(f.root->GetAllLogons());
            accounts = f.root->Logons();
        }
        frmOV_ProgramLogin dialog;
        // Initialise fails and reports once, in a box titled OV Logon with a space (unlike the
        // OVLogon title of refusals), and leaves the list empty.
        QVERIFY(!dialog.Initialise(accounts, 1));
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QVERIFY2(f.env.messageBox.last().text.startsWith(report), qPrintable(f.env.messageBox.last().text));
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("OV Logon"));
        QCOMPARE(child<QComboBox>(&dialog, "cboLogonAccount")->count(), 0);
    }

    // Through the logon service, as the programs call it.
    void doLogonAccepts()
    {
        StaffFixture f;
        // Called in each DoLogon test here before DoLogon, so the dialog DoLogon shows is the
        // frmOV_ProgramLogin the actions work on.
        installProgramLogin();
        seedStaff(f);
        // The actions run only once DoLogon has shown the dialog modally; MANAGER's hash is
        // matched in capitals.
        auto timer = whenLoginShows([](frmOV_ProgramLogin *dialog) {
            selectAccount(dialog, QStringLiteral("Manager"));
            QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), QStringLiteral("SECRET"));
            QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        });
        int account = 0;
        QVERIFY(f.root->DoLogon(2, account));
        QCOMPARE(account, 2);
    }

    void doLogonWithoutAnAnswer_data()
    {
        // Three ways out without OK: Cancel, Escape in the password box, and closing the window.
        // Each must make DoLogon return false and zero the account.
        QTest::addColumn<int>("way");
        QTest::newRow("Cancel") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void doLogonWithoutAnAnswer()
    {
        QFETCH(int, way);
        StaffFixture f;
        installProgramLogin();
        seedStaff(f);
        auto timer = whenLoginShows([way](frmOV_ProgramLogin *dialog) {
            QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), QStringLiteral("Boss"));
            if (way == 0)
                QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
            else if (way == 1)
                QTest::keyClick(child<QLineEdit>(dialog, "txtPassword"), Qt::Key_Escape);
            else
                dialog->close();
        });
        // Starts at 99 so the check shows that DoLogon writes 0 when no one logs on.
        int account = 99;
        QVERIFY(!f.root->DoLogon(1, account));
        QCOMPARE(account, 0);
    }

    // With no account in the table the dialog still shows, reports its set-up, and only
    // Cancel leads out.
    void doLogonWithNoAccounts()
    {
        StaffFixture f;
        installProgramLogin();
        // With the table empty nothing loads, so Logons() stays null and the dialog reports its
        // set-up but still opens.
        f.exec(QStringLiteral("DELETE FROM Account"));
        f.env.messageBox.expect(ResultOK);
        auto timer = whenLoginShows([](frmOV_ProgramLogin *dialog) {
            QCOMPARE(child<QComboBox>(dialog, "cboLogonAccount")->count(), 0);
            QTest::mouseClick(child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
        });
        // Starts at 5 to show that DoLogon resets it to 0 when left by Cancel.
        int account = 5;
        QVERIFY(!f.root->DoLogon(3, account));
        QCOMPARE(account, 0);
        QVERIFY(!f.root->Logons());
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QVERIFY(f.env.messageBox.last().text.startsWith(QLatin1String("91\r\n01/frmOV_Login:mbSet_GUI")));
    }

    void firstLogonSetsTheAdministratorsPassword()
    {
        StaffFixture f;
        installProgramLogin();
        // In a fresh database account 1 has no password, so the first DoLogon opens in
        // change-password mode.
        auto timer = whenLoginShows([](frmOV_ProgramLogin *dialog) {
            QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword1"), QStringLiteral("Tiger"));
            QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), QStringLiteral("TIGER"));
            QTest::keyClick(child<QLineEdit>(dialog, "txtPassword"), Qt::Key_Return);
        });
        int account = 0;
        QVERIFY(f.root->DoLogon(1, account));
        QCOMPARE(account, 1);
        // The hash of Tiger matches tiger as well, since passwords compare without case.
        QVERIFY(passwordMatches(f.storedPassword(1), QStringLiteral("tiger")));

        // The next logon is in logon mode, against the stored hash.
        timer = whenLoginShows([](frmOV_ProgramLogin *dialog) {
            QVERIFY(child<QComboBox>(dialog, "cboLogonAccount")->isVisible());
            // No account is picked: in a fresh database only account 1 has a password, so it is
            // the only entry and the current one.
            QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), QStringLiteral("Tiger"));
            QTest::keyClick(child<QLineEdit>(dialog, "txtPassword"), Qt::Key_Return);
        });
        account = 0;
        QVERIFY(f.root->DoLogon(2, account));
        QCOMPARE(account, 1);
    }

    // The clear value is honoured once, then only its hash is left.
    void clearPasswordIsReplacedByItsHashOnLogon()
    {
        StaffFixture f;
        installProgramLogin();
        seedStaff(f);
        // The lower-case pass proves the clear Pass4 and replaces it; the capitals pass must then
        // match the stored hash.
        for (const QString &typed : { QStringLiteral("pass4"), QStringLiteral("PASS4") }) {
            auto timer = whenLoginShows([typed](frmOV_ProgramLogin *dialog) {
                selectAccount(dialog, QStringLiteral("User"));
                QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), typed);
                QTest::keyClick(child<QLineEdit>(dialog, "txtPassword"), Qt::Key_Return);
            });
            int account = 0;
            QVERIFY(f.root->DoLogon(2, account));
            QCOMPARE(account, 4);
            QVERIFY(isPasswordHash(f.storedPassword(4)));
        }
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    // A plain, tidy dialog: every control inside the window, labels left of their boxes,
    // nothing overlapping, the buttons below the boxes.
    void layoutIsTidy_data()
    {
        QTest::addColumn<QString>("adminPassword");
        QTest::newRow("logon mode") << "Boss";
        QTest::newRow("change-password mode") << "";
    }

    void layoutIsTidy()
    {
        QFETCH(QString, adminPassword);
        StaffFixture f;
        // An empty data value stores a null password, so that row opens change-password mode.
        f.exec(QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"),
            { adminPassword.isEmpty() ? QString() : hashPassword(adminPassword) });
        QVERIFY(f.root->GetAllLogons());
        frmOV_ProgramLogin dialog;
        QVERIFY(dialog.Initialise(f.root->Logons(), 1));
        dialog.show();
        // Geometry is read only once the window is exposed, after the layout has placed the
        // controls.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        const QRect inside = dialog.rect();
        QList<QWidget *> shown;
        // Only visible direct children count, so the controls of the other mode are skipped.
        for (QWidget *w : dialog.findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (w->isVisible()) {
                QVERIFY2(inside.contains(w->geometry()), qPrintable(w->objectName()));
                shown.append(w);
            }
        }
        QCOMPARE(shown.size(), 7); // picture, two labels, two boxes, two buttons
        // Each pair is compared once, with i below j, so seven widgets make 21 overlap checks.
        for (int i = 0; i < shown.size(); ++i)
            for (int j = i + 1; j < shown.size(); ++j)
                QVERIFY2(!shown[i]->geometry().intersects(shown[j]->geometry()),
                    qPrintable(shown[i]->objectName() + QLatin1String(" / ") + shown[j]->objectName()));

        // The upper box is txtPassword1 in change-password mode and the account list in logon
        // mode; the checks below hold for either.
        QWidget *firstBox = adminPassword.isEmpty() ? static_cast<QWidget *>(child<QLineEdit>(&dialog, "txtPassword1"))
                                                    : child<QComboBox>(&dialog, "cboLogonAccount");
        auto *password = child<QLineEdit>(&dialog, "txtPassword");
        auto *ok = child<QPushButton>(&dialog, "cmdOK");
        auto *cancel = child<QPushButton>(&dialog, "cmdCancel");
        QVERIFY(child<QLabel>(&dialog, "lblLogonAccount")->geometry().right() < firstBox->geometry().left());
        QVERIFY(child<QLabel>(&dialog, "lblPassword")->geometry().right() < password->geometry().left());
        QCOMPARE(firstBox->geometry().left(), password->geometry().left());
        QVERIFY(firstBox->geometry().bottom() < password->geometry().top());
        QVERIFY(password->geometry().bottom() < ok->geometry().top());
        QCOMPARE(ok->geometry().top(), cancel->geometry().top());
        QVERIFY(ok->geometry().right() < cancel->geometry().left());

        // A screenshot is saved only when this variable names a folder. The data tag becomes part
        // of the name with blanks as dashes, for example frmOV_ProgramLogin-logon-mode.png.
        const QString folder = qEnvironmentVariable("ORVANE_SCREENSHOTS");
        if (!folder.isEmpty()) {
            dialog.grab().save(folder + QLatin1String("/frmOV_ProgramLogin-")
                + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'))
                + QLatin1String(".png"));
        }
    }
};

ORVANE_TEST_MAIN(TestProgramLogin)
#include "tst_frmOV_ProgramLogin.moc"
