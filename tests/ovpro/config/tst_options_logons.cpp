// "4. Logons ": the accounts list, the programs and options grids with their rules, the
// password box (never showing a stored password, storing only hashes), and the apply step that
// writes every account in one transaction.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include "ovlogon/StaffPassword.h"
#include "tests/support/DatabaseFaults.h"

#include <QSignalSpy>
#include <QTest>

using namespace platform::vb;
using optionstest::columnTexts;
using optionstest::Hall;
using optionstest::tickCell;
using ovpro::config::LogonsTab;

namespace {

// The shade expected on access cells that cannot be edited: Admin's rows and the rows of an
// account without a password.
constexpr platform::OleColor kAqua = platform::RGB(0, 255, 255);

// Reads the check state of the access column for one row; these tests treat 1 as ticked and 2 as
// cleared.
int checked(const platform::FlexGridModel &grid, int row)
{
    return grid.Cell(platform::flexcpChecked, row, LogonsTab::ColAccess).toInt();
}

// Collects the check state of each data row in order, starting at 1 to skip the header row; a grid
// with only its header yields an empty list.
QList<int> ticks(const platform::FlexGridModel &grid)
{
    QList<int> all;
    for (int r = 1; r < grid.Rows(); ++r)
        all << checked(grid, r);
    return all;
}

// Reads the raw stored value, so a hash or an empty string can be compared directly; a NULL
// becomes an empty QString through toString.
QString storedPassword(Hall &hall, int account)
{
    return hall.value(QStringLiteral("SELECT Password FROM Account WHERE Account_ID=?"), { account }).toString();
}

// Counts the programs an account holds in the database, one ProgramAccount row per program.
int programRows(Hall &hall, int account)
{
    return hall.value(QStringLiteral("SELECT count(*) FROM ProgramAccount WHERE Account_ID=?"), { account }).toInt();
}

// Manager with a password and the console with every right, as an earlier Apply left him.
void managerWithConsole(Hall &hall, const QString &password = QStringLiteral("boss"))
{
    // Key "2" is the Manager account, which the tests later choose at list index 1.
    const auto manager = hall.logons->Logons()->item(QStringLiteral("2"));
    manager->setPassword(password);
    // AddProgram(1) gives him program 1, and each of its options is allowed.
    for (const auto &option : *manager->AddProgram(1)->Options())
        option->setAccessOK(true);
    // The account row is written before its programs, and both writes must succeed.
    QVERIFY(manager->UpdateAccount() && manager->UpdateAccountPrograms(2));
    // Reloads the accounts so the form opens on what was just written rather than on the objects
    // edited above.
    hall.logons->GetAllLogons();
}

} // namespace

// In the accounts list, index 0 is Admin, 1 is Manager (account 2), 2 is Supervisor (account 3)
// and 3 is the fourth account.
class TestOptionsLogons : public QObject
{
    Q_OBJECT

private slots:
    void loadsTheAccountsWithAdminFirst()
    {
        Hall hall;
        auto &form = hall.open();
        auto &tab = form.logons();
        // Four accounts, with Admin selected first.
        QCOMPARE(tab.cboLogonAccount.ListCount(), 4);
        QCOMPARE(tab.cboLogonAccount.Text(), QStringLiteral("Admin"));
        const auto &programs = tab.fgPrograms.grid();
        QCOMPARE(columnTexts(programs, LogonsTab::ColName), QStringList({ "Orvane Pro", "OV Reports", "OVLog View" }));
        QCOMPARE(ticks(programs), QList<int>({ 1, 1, 1 }));
        // Row 2 is checked for the shade that marks Admin's access cells as fixed.
        QCOMPARE(programs.Cell(platform::flexcpBackColor, 2, LogonsTab::ColAccess).value<platform::OleColor>(), kAqua);
        QCOMPARE(tab.lblLogonTips.Caption(),
            QStringLiteral("'Admin' account must have access to all programs and options. You cannot modify its "
                           "access options.\r\nUse 'Manager' account to create account with top-level logon access "
                           "rights."));
        // The stored password is never shown.
        QVERIFY(!tab.txtPassword.Text().isEmpty());
        // Beyond being filled, the box must not hold the text of a password.
        QVERIFY(!tab.txtPassword.Text().contains(QStringLiteral("secret")));
    }

    // Without a password for Admin, every choice warns and goes back to Admin, whose box waits
    // for the password; once typed and left, the other accounts can be chosen.
    void adminWithoutPasswordComesFirst()
    {
        Hall hall;
        // Admin's password is cleared directly in the database, then the accounts are reloaded so
        // the form sees the empty password.
        hall.console.exec(QStringLiteral("UPDATE Account SET Password='' WHERE Account_ID=1"));
        hall.logons->GetAllLogons();
        auto &form = hall.open();
        auto &tab = form.logons();
        auto &boxes = hall.console.env.messageBox;
        // Opening the form alone raises the first warning, with the exclamation icon.
        QCOMPARE(boxes.calls.size(), 1);
        QCOMPARE(boxes.last().text, QStringLiteral("You need to specify a password for Admin account."));
        QCOMPARE(boxes.last().icon(), Exclamation);

        QSignalSpy focus(&tab.txtPassword, &ovpro::config::FormControl::focusRequested);
        // Choosing Supervisor is turned back: a second warning, the list back at 0, an empty box
        // and one focus request to it.
        tab.cboLogonAccount.setListIndex(2);
        QCOMPARE(boxes.calls.size(), 2);
        QCOMPARE(tab.cboLogonAccount.ListIndex(), 0);
        QCOMPARE(tab.txtPassword.Text(), QString());
        QCOMPARE(focus.count(), 1);

        // Typing "Root1" must match "root1", so the password is lowercased before it is hashed;
        // losing focus commits it to Admin's account object.
        tab.txtPassword.type(QStringLiteral("Root1"));
        tab.txtPassword.loseFocus();
        QVERIFY(ovlogon::passwordMatches(hall.logons->Logons()->item(QStringLiteral("1"))->Password(), "root1"));
        // With Admin's password set, choosing Supervisor raises no further warning, and the count
        // stays 2.
        tab.cboLogonAccount.setListIndex(2);
        QCOMPARE(boxes.calls.size(), 2);
        QCOMPARE(tab.cboLogonAccount.Text(), QStringLiteral("Supervisor"));
    }

    // The password box never holds a stored password: an account that has one shows a stand-in
    // until the box is edited. Unchanged keeps the stored hash; emptied removes it; typed (or
    // pasted, outer blanks trimmed) becomes the new password, stored only as its hash.
    void passwordBox_data()
    {
        // opens is the password the stored hash must match afterwards; an empty value means no
        // password may be stored.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("opens");
        QTest::newRow("left unchanged") << "none"
                                        << ""
                                        << "old";
        // A typed "\b" is a backspace, which leaves the box empty here, so no password is stored.
        QTest::newRow("emptied") << "type"
                                 << "\b"
                                 << "";
        QTest::newRow("typed over the stand-in") << "type"
                                                 << "New1"
                                                 << "new1";
        // A quote passes into the password and is lowercased with the rest.
        QTest::newRow("typed with a quote") << "type"
                                            << "O'Brien"
                                            << "o'brien";
        QTest::newRow("pasted with outer blanks") << "paste"
                                                  << "  pw9  "
                                                  << "pw9";
    }
    void passwordBox()
    {
        QFETCH(QString, action);
        QFETCH(QString, input);
        QFETCH(QString, opens);
        Hall hall;
        // Manager's password is set to the hash of "old", so before holds that hash.
        managerWithConsole(hall, ovlogon::hashPassword(QStringLiteral("old")));
        const QString before = storedPassword(hall, 2);
        auto &form = hall.open();
        auto &tab = form.logons();
        // Index 1 is Manager, account 2.
        tab.cboLogonAccount.setListIndex(1);
        QCOMPARE(tab.txtPassword.Text(), LogonsTab::storedPasswordStandIn());
        if (action == QLatin1String("type"))
            tab.txtPassword.type(input);
        else if (action == QLatin1String("paste"))
            tab.txtPassword.setText(input);
        // Losing focus commits the box to the account before apply runs; apply(3) then writes the
        // accounts.
        tab.txtPassword.loseFocus();
        hall.apply(3);

        const QString stored = storedPassword(hall, 2);
        if (opens.isEmpty()) {
            QCOMPARE(stored, QString());
            return;
        }
        QVERIFY(ovlogon::isPasswordHash(stored));
        QVERIFY(ovlogon::passwordMatches(stored, opens));
        // Left unchanged, the exact stored hash is kept rather than hashed again; after typing,
        // the new hash must no longer match "old".
        if (action == QLatin1String("none"))
            QCOMPARE(stored, before);
        else
            QVERIFY(!ovlogon::passwordMatches(stored, QStringLiteral("old")));
    }

    void blanksAndUntypeableKeysAreRefused()
    {
        Hall hall;
        auto &form = hall.open();
        auto &tab = form.logons();
        tab.cboLogonAccount.setListIndex(3);
        // The blank and the é are dropped with a beep each, so "a béc" leaves "abc" and two beeps.
        tab.txtPassword.type(QStringLiteral("a b\u00e9c"));
        QCOMPARE(tab.txtPassword.Text(), QStringLiteral("abc"));
        QCOMPARE(hall.console.env.shell.beeps, 2);
        // The box takes at most 10 characters: of the ten typed after "abc", only "defghij" is
        // kept, giving "abcdefghij".
        tab.txtPassword.type(QStringLiteral("defghijklm"));
        QCOMPARE(tab.txtPassword.Text(), QStringLiteral("abcdefghij"));
    }

    // Clearing a Manager's password takes every program from him: the ticks clear and the
    // column is shaded; after Apply he has no ProgramAccount row and no password.
    void anAccountWithoutPasswordKeepsNoProgram()
    {
        Hall hall;
        managerWithConsole(hall);
        // managerWithConsole left exactly one program row.
        QCOMPARE(programRows(hall, 2), 1);
        auto &form = hall.open();
        auto &tab = form.logons();
        tab.cboLogonAccount.setListIndex(1);
        const auto &programs = tab.fgPrograms.grid();
        // Manager holds only program 1, so its row reads 1 and the other two read 2.
        QCOMPARE(ticks(programs), QList<int>({ 1, 2, 2 }));
        // Clearing the password clears every tick at once and shades the column, and no tick can
        // then be set.
        tab.txtPassword.type(QStringLiteral("\b"));
        QCOMPARE(ticks(programs), QList<int>({ 2, 2, 2 }));
        QCOMPARE(programs.Cell(platform::flexcpBackColor, 1, LogonsTab::ColAccess).value<platform::OleColor>(), kAqua);
        QVERIFY(!tickCell(tab.fgPrograms.grid(), 1, LogonsTab::ColAccess, true));
        // Once committed and applied, both the program row and the password are gone from the
        // database.
        tab.txtPassword.loseFocus();
        hall.apply(3);
        QCOMPARE(programRows(hall, 2), 0);
        QCOMPARE(storedPassword(hall, 2), QString());
    }

    // Ticking a program allows all its options; clearing the last allowed option clears the
    // program's tick and takes the program away.
    void programAndOptionTicks()
    {
        Hall hall;
        auto &form = hall.open();
        auto &tab = form.logons();
        tab.cboLogonAccount.setListIndex(2);
        // Supervisor gets a password first, since an account without one can hold no program.
        tab.txtPassword.type(QStringLiteral("sup"));
        tab.txtPassword.loseFocus();
        auto &programs = tab.fgPrograms.grid();
        auto &options = tab.fgOptions.grid();
        const auto supervisor = hall.logons->Logons()->item(QStringLiteral("3"));

        // tickCell returns whether the change was taken; ticking program 2 gives it to Supervisor
        // and ticks its three options.
        QVERIFY(tickCell(programs, 2, LogonsTab::ColAccess, true));
        QVERIFY(supervisor->IsLogonProgram(2));
        QCOMPARE(
            columnTexts(options, LogonsTab::ColName), QStringList({ "Log files import", "Reports", "Maintenance" }));
        QCOMPARE(ticks(options), QList<int>({ 1, 1, 1 }));

        // Clearing options 1 and 3 leaves option 2 allowed, so program 2 stays ticked. Clearing
        // option 2, the last one, sets the program to 2 and takes the program away.
        QVERIFY(tickCell(options, 1, LogonsTab::ColAccess, false));
        QVERIFY(tickCell(options, 3, LogonsTab::ColAccess, false));
        QCOMPARE(checked(programs, 2), 1);
        QVERIFY(tickCell(options, 2, LogonsTab::ColAccess, false));
        QCOMPARE(checked(programs, 2), 2);
        QVERIFY(!supervisor->IsLogonProgram(2));

        // Program 1 is ticked, then option 3 is cleared. The expected rows hold all seven options
        // of program 1 with AccessOK 1, except Internal_ID 3 at 0.
        QVERIFY(tickCell(programs, 1, LogonsTab::ColAccess, true));
        QVERIFY(tickCell(options, 3, LogonsTab::ColAccess, false));
        hall.apply(3);
        QCOMPARE(hall.rows(QStringLiteral("SELECT ProgramOptions.Internal_ID, OptionAccess.AccessOK FROM OptionAccess "
                                          "JOIN ProgramOptions ON ProgramOptions.Option_ID=OptionAccess.Option_ID "
                                          "WHERE Account_ID=3 AND Program_ID=1 ORDER BY Internal_ID")),
            QList<QStringList>(
                { { "1", "1" }, { "2", "1" }, { "3", "0" }, { "4", "1" }, { "5", "1" }, { "6", "1" }, { "7", "1" } }));
    }

    // Admin's rows cannot be edited in either grid, and Apply writes him as "Admin" with every
    // program and every option allowed.
    void adminIsWrittenWithEveryRight()
    {
        Hall hall;
        auto &form = hall.open();
        auto &tab = form.logons();
        // Both tickCell calls on Admin's first row are refused.
        QVERIFY(!tickCell(tab.fgPrograms.grid(), 1, LogonsTab::ColAccess, false));
        QVERIFY(!tickCell(tab.fgOptions.grid(), 1, LogonsTab::ColAccess, false));
        hall.apply(3);
        QCOMPARE(hall.value(QStringLiteral("SELECT Name FROM Account WHERE Account_ID=1")).toString(),
            QStringLiteral("Admin"));
        // After apply, Admin holds all 3 programs and 13 allowed option rows, covering the options
        // of the three programs.
        QCOMPARE(programRows(hall, 1), 3);
        QCOMPARE(
            hall.value(QStringLiteral("SELECT count(*) FROM OptionAccess WHERE Account_ID=1 AND AccessOK=1")).toInt(),
            13);
    }

    // One account's write failing (its name and password, or its programs) leaves every account
    // as it was in the database, and the next Apply writes them all.
    void aFailedAccountRollsEveryAccountBack_data()
    {
        // statement and occurrence choose which execution of a statement fails; each row name says
        // which account's write that failure hits.
        QTest::addColumn<QString>("statement");
        QTest::addColumn<int>("occurrence");
        QTest::newRow("the second account's password") << "UPDATE Account" << 2;
        QTest::newRow("the second account's programs") << "INSERT INTO ProgramAccount" << 4;
    }
    void aFailedAccountRollsEveryAccountBack()
    {
        QFETCH(QString, statement);
        QFETCH(int, occurrence);
        Hall hall;
        // Manager gets one ProgramAccount row, so a rollback can be seen on it.
        managerWithConsole(hall);
        const QString adminBefore = storedPassword(hall, 1);
        auto &form = hall.open();
        auto &tab = form.logons();
        // The "\b" clears Admin's shown text, then "newroot" is typed as his new password.
        tab.txtPassword.type(QStringLiteral("\bnewroot"));
        tab.txtPassword.loseFocus();
        {
            // The faults live only in this block, so the second apply runs without them.
            testsupport::DatabaseFaults faults;
            faults.failStatement(statement, occurrence, vbrt::errnum::E_FAIL);
            hall.apply(3);
        }
        // A message is shown, Admin's stored password is unchanged and Manager keeps his one
        // program row. So the writes made before the failure were undone as well.
        QVERIFY(!hall.console.env.messageBox.calls.isEmpty());
        QCOMPARE(storedPassword(hall, 1), adminBefore);
        QCOMPARE(programRows(hall, 2), 1);

        // The retry writes the new Admin password and keeps Manager's row, with nothing lost from
        // the failed attempt.
        hall.apply(3);
        QVERIFY(ovlogon::passwordMatches(storedPassword(hall, 1), QStringLiteral("newroot")));
        QCOMPARE(programRows(hall, 2), 1);
    }

    // Apply follows the difference from the stored unticked state, and grey counts as a change,
    // unlike the print box where grey reads as not ticked. The checked box is then applied with 0
    // and handed back as on.
    void forceBoxEnablesApplyWhenChanged()
    {
        Hall hall;
        hall.settings().setForceSignOnOff(false);
        auto &form = hall.open();
        auto &box = form.logons().chkForceSignOn;
        box.click();
        QVERIFY(form.cmdApply(3).Enabled());
        box.click();
        QVERIFY(!form.cmdApply(3).Enabled());
        box.setValue(ovpro::config::vbGrayed);
        QVERIFY(form.cmdApply(3).Enabled());
        box.setValue(ovpro::config::vbChecked);
        hall.apply(0);
        QVERIFY(form.ForceSignOnOff());
    }
};

// The moc include after this line compiles the meta-object code for a Q_OBJECT class declared in
// this .cpp file.
ORVANE_TEST_GUILESS_MAIN(TestOptionsLogons)
#include "tst_options_logons.moc"
