/*
 * Tests the logon root clsLogonMain without a real dialog: connecting, loading accounts and
 * programs, DoLogon's use of the installed dialog factory, the hashing of clear passwords at
 * logon, and which connection loaded record objects write through. ScriptedDialog stands in for
 * the dialog. It records in a DialogScript what it was given and how often it was made and shown,
 * and takes from that script the answer that Valid and LogedOnID return. The test class keeps one
 * DialogScript, reset by init before each slot, and ScriptedFixture installs a factory that builds
 * dialogs over it. Failures show up through the message boxes and mouse pointer recorded by the
 * test environment.
 */
#include "StaffFixture.h"

#include "ovlogon/ILogonDialog.h"
#include "ovlogon/StaffPassword.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovlogon;

namespace {

// Stands for the operator at the logon dialog: answers as scripted and records what it was
// handed.
struct DialogScript
{
    // valid and logedOnID are the scripted answer; the other fields record what DoLogon did with
    // the dialog.
    bool valid = false;
    int logedOnID = 0;
    int created = 0;
    int shown = 0;
    vbrt::CollectionPtr<clsLogonAccount> accounts;
    // Starts at -1 so that a dialog never initialised can be told apart from any program ID passed
    // in.
    int16_t programID = -1;
};

class ScriptedDialog : public ILogonDialog
{
public:
    explicit ScriptedDialog(DialogScript &script)
        : m_script(script)
    {
        // Counts constructions, since the factory makes a new dialog for each DoLogon.
        ++m_script.created;
    }
    bool Initialise(vbrt::CollectionPtr<clsLogonAccount> accounts, int16_t programID) override
    {
        m_script.accounts = std::move(accounts);
        m_script.programID = programID;
        // Always succeeds, so DoLogon goes on to ShowModal.
        return true;
    }
    // Only counts, because the answer is already in the script and nothing needs to block.
    void ShowModal() override { ++m_script.shown; }
    bool Valid() const override { return m_script.valid; }
    int LogedOnID() const override { return m_script.logedOnID; }

private:
    // Held by reference: the script must outlive every dialog the factory makes, and the test
    // class member does.
    DialogScript &m_script;
};

// Compared whole, CRLF line breaks included.
const QString kMissingAccounts
    = QStringLiteral("Cannot locate LogonAccounts information.\r\n"
                     "Possible reason - old version of the database file.\r\n"
                     "Please use database file provided with the application or re-install Orvane.");
const QString kMissingPrograms
    = QStringLiteral("Cannot locate LogonPrograms information.\r\n"
                     "Possible reason - old version of the database file.\r\n"
                     "Please use database file provided with the application or re-install Orvane.");

} // namespace

class TestLogonService : public QObject
{
    Q_OBJECT

private:
    // Shared with the factory lambda by reference; init replaces it with a default before each
    // slot.
    DialogScript script;

    // A staff fixture whose context (as a program's) has the scripted dialog installed.
    struct ScriptedFixture : StaffFixture
    {
        explicit ScriptedFixture(DialogScript &script)
        {
            // Captures the class's script by reference, so every dialog made reports into the same
            // record.
            setLogonDialogFactory([&script] { return std::make_unique<ScriptedDialog>(script); });
        }
    };

private slots:
    void init() { script = DialogScript(); }

    void emptyPathOpensTheDefaultFile()
    {
        // false leaves the root unconnected, so DBConnect can be tried here with an empty path.
        StaffFixture f(false);
        QCOMPARE(clsLogonMain::defaultDatabaseFile(), f.path);
        // An empty path falls back to defaultDatabaseFile, which the check above shows is the file
        // the fixture created.
        QVERIFY(f.root->DBConnect(QString()));
        QVERIFY(f.root->GetAllLogons());
        QCOMPARE(f.env.messageBox.calls.size(), 0);
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    void missingFileIsNotConnected()
    {
        StaffFixture f(false);
        f.env.messageBox.expect(platform::vb::ResultOK);
        // The folder none is never created, so DBConnect fails with a DbGate box and returns
        // false.
        QVERIFY(!f.root->DBConnect(f.env.path(QStringLiteral("none/ovdb21.mdb"))));
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("DbGate"));
        QVERIFY(f.env.messageBox.last().text.startsWith(QLatin1String("Could not find ovdb21.mdb")));
    }

    void everyAccountIsLoadedInTableOrder()
    {
        StaffFixture f;
        QVERIFY(f.root->GetAllLogons());
        const auto logons = f.root->Logons();
        QCOMPARE(logons->count(), 4);
        const QStringList names { QStringLiteral("Admin"), QStringLiteral("Manager"), QStringLiteral("Supervisor"),
            QStringLiteral("User") };
        // Keys and positions both start at 1: keyAt(1) is "1", and item(1) is Admin.
        for (int i = 1; i <= 4; ++i) {
            QCOMPARE(logons->keyAt(i), QString::number(i));
            QCOMPARE(logons->item(i)->AccountName(), names[i - 1]);
        }
        // Accounts without a program are listed all the same.
        QCOMPARE(logons->item(QStringLiteral("2"))->Programs()->count(), 0);
        // Account 1 lists all three programs without any ProgramAccount rows.
        QCOMPARE(logons->item(QStringLiteral("1"))->Programs()->count(), 3);
    }

    void everyProgramIsLoadedWithEveryRight()
    {
        StaffFixture f;
        QVERIFY(f.root->GetPrograms());
        const auto programs = f.root->Programs();
        QCOMPARE(programs->count(), 3);
        QCOMPARE(programs->item(QStringLiteral("2"))->ProgramName(), QStringLiteral("OV Reports"));
        int rights = 0;
        // Rights load with no account attached: every one has Account_ID 0 and AccessOK false.
        for (const ProgramPtr &program : *programs) {
            for (const ProgramOptionPtr &option : *program->Options()) {
                QCOMPARE(option->Account_ID(), 0);
                QVERIFY(!option->AccessOK());
                ++rights;
            }
        }
        QCOMPARE(rights, 13);
    }

    void emptyTablesLeaveTheListsUnloaded()
    {
        StaffFixture f;
        f.exec(QStringLiteral("DELETE FROM Account"));
        f.exec(QStringLiteral("DELETE FROM Program"));
        // Empty tables make both loads return false without a box, and they leave the collections
        // null rather than empty.
        QVERIFY(!f.root->GetAllLogons());
        QVERIFY(!f.root->GetPrograms());
        QVERIFY(!f.root->Logons());
        QVERIFY(!f.root->Programs());
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    void missingTableExplainsItself_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("programs");
        QTest::addColumn<QString>("text");
        QTest::newRow("accounts") << "Account" << false << kMissingAccounts;
        QTest::newRow("programs") << "Program" << true << kMissingPrograms;
    }

    void missingTableExplainsItself()
    {
        QFETCH(QString, table);
        QFETCH(bool, programs);
        QFETCH(QString, text);
        StaffFixture f;
        f.exec(QStringLiteral("DROP TABLE ") + table);
        f.env.messageBox.expect(platform::vb::ResultOK);
        // A dropped table gives the explanatory box, with the load returning false.
        QVERIFY(programs ? !f.root->GetPrograms() : !f.root->GetAllLogons());
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        const auto &box = f.env.messageBox.last();
        QCOMPARE(box.text, text);
        QCOMPARE(box.title, QStringLiteral("OV Logon"));
        QCOMPARE(box.icon(), platform::vb::Exclamation);
        QCOMPARE(box.buttons(), platform::vb::OKOnly);
        QVERIFY(!f.root->Logons());
        QVERIFY(!f.root->Programs());
        // The pointer is back to the default even after the failed load.
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    void loadingBeforeAConnectionIsReported()
    {
        StaffFixture f(false);
        f.env.messageBox.expect(platform::vb::ResultOK);
        QVERIFY(!f.root->GetAllLogons());
        // Only the first two CRLF-separated lines are compared: the number and the routine name.
        QCOMPARE(f.env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("91\r\n/clsMainLogons:GetAllLogons"));
    }

    void doLogonAnswers_data()
    {
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("answeredID");
        QTest::newRow("cancelled") << false << 0;
        QTest::newRow("accepted") << true << 3;
    }

    void doLogonAnswers()
    {
        QFETCH(bool, valid);
        QFETCH(int, answeredID);
        ScriptedFixture f(script);
        script.valid = valid;
        script.logedOnID = answeredID;
        // Starts at 77 to show that DoLogon overwrites it with the dialog's LogedOnID, which is 0
        // for the cancelled row.
        int account = 77;
        QCOMPARE(f.root->DoLogon(2, account), valid);
        QCOMPARE(account, answeredID);
        QCOMPARE(script.shown, 1);
        QCOMPARE(script.programID, 2);
    }

    void doLogonLoadsTheAccountsFirst()
    {
        ScriptedFixture f(script);
        QVERIFY(!f.root->Logons());
        int account = 0;
        // With nothing loaded beforehand, DoLogon loads the accounts itself and hands the dialog
        // the same collection the root holds.
        f.root->DoLogon(1, account);
        QVERIFY(f.root->Logons());
        QCOMPARE(script.accounts, f.root->Logons());
        QCOMPARE(script.accounts->count(), 4);

        // Loaded accounts are not loaded again by the next logon.
        const auto loaded = f.root->Logons();
        f.root->DoLogon(1, account);
        // The second DoLogon reuses the same collection instead of loading a new one.
        QCOMPARE(f.root->Logons(), loaded);
    }

    void doLogonWithoutADialogIsReported()
    {
        StaffFixture f;
        // An empty factory leaves DoLogon with no dialog; it reports and returns false but, unlike
        // a cancelled logon, leaves the account at 77.
        setLogonDialogFactory({});
        f.env.messageBox.expect(platform::vb::ResultOK);
        int account = 77;
        QVERIFY(!f.root->DoLogon(1, account));
        QCOMPARE(account, 77);
        QVERIFY(f.env.messageBox.last().text.startsWith(QLatin1String("429\r\n02/clsMainLogons:DoLogon")));
    }

    // A clear password left by an older database is replaced by its hash at the first logon
    // that proves it; a refused logon changes nothing.
    void legacyPasswordIsHashedAtLogon_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }

    void legacyPasswordIsHashedAtLogon()
    {
        QFETCH(bool, accepted);
        ScriptedFixture f(script);
        // Puts a clear value back for account 2, as an older database would hold it.
        f.exec(QStringLiteral("UPDATE Account SET Password='Secret' WHERE Account_ID=2"));
        script.valid = accepted;
        script.logedOnID = accepted ? 2 : 0;
        int account = 0;
        QCOMPARE(f.root->DoLogon(2, account), accepted);
        const QString stored = f.storedPassword(2);
        if (accepted) {
            QVERIFY(isPasswordHash(stored));
            // The new hash matches SECRET without case, the loaded object holds the same hash, and
            // the Name column is unchanged.
            QVERIFY(passwordMatches(stored, QStringLiteral("SECRET")));
            QCOMPARE(f.root->Logons()->item(QStringLiteral("2"))->Password(), stored);
            QCOMPARE(f.value(QStringLiteral("SELECT Name FROM Account WHERE Account_ID=2")).toString(),
                QStringLiteral("Manager"));
        } else {
            QCOMPARE(stored, QStringLiteral("Secret"));
        }
    }

    // The record objects reach the database only through the current root.
    void aNewRootTakesOverTheStatements()
    {
        StaffFixture f;
        QVERIFY(f.root->GetAllLogons());
        // Fetched from the first root; the checks below show that its UpdateAccount writes through
        // whichever root is current.
        const LogonAccountPtr manager = f.root->Logons()->item(QStringLiteral("2"));

        const QString secondPath = f.env.path(QStringLiteral("second.mdb"));
        QFile::copy(f.path, secondPath);
        // create makes the new root current, which the next line checks.
        auto second = clsLogonMain::create();
        QCOMPARE(clsLogonMain::current(), second);
        QVERIFY(second->DBConnect(secondPath));

        manager->setAccountName(QStringLiteral("Moved"));
        QVERIFY(manager->UpdateAccount());
        QCOMPARE(f.value(QStringLiteral("SELECT Name FROM Account WHERE Account_ID=2")).toString(),
            QStringLiteral("Manager"));
        db::Connection other;
        other.Open(secondPath);
        db::Recordset rs = other.query(QStringLiteral("SELECT Name FROM Account WHERE Account_ID=2"));
        QCOMPARE(rs.Fields(0).Value().toString(), QStringLiteral("Moved"));
    }

    // A second DBConnect replaces the connection the loaded objects write through.
    void reconnectingMovesTheLoadedObjects()
    {
        StaffFixture f;
        QVERIFY(f.root->GetAllLogons());
        const QString secondPath = f.env.path(QStringLiteral("second.mdb"));
        QFile::copy(f.path, secondPath);
        // Reconnects the same root to the copy; accounts loaded before the switch then write to
        // the copy, and the original keeps Manager.
        QVERIFY(f.root->DBConnect(secondPath));
        const LogonAccountPtr manager = f.root->Logons()->item(QStringLiteral("2"));
        manager->setAccountName(QStringLiteral("Moved"));
        QVERIFY(manager->UpdateAccount());
        QCOMPARE(f.value(QStringLiteral("SELECT Name FROM Account WHERE Account_ID=2")).toString(),
            QStringLiteral("Manager"));
    }

    void releasingTheLastHolderClosesTheConnection()
    {
        StaffFixture f;
        // The connection stays open while any root holds it. Here the fixture's pointer and
        // clsLogonMain's current root both do, so it closes only at releaseCurrent.
        const std::shared_ptr<db::Connection> connection = f.root->DBConnection()->DBConnection();
        QCOMPARE(connection->State(), db::adStateOpen);
        f.root.reset();
        QCOMPARE(connection->State(), db::adStateOpen); // still the current root
        clsLogonMain::releaseCurrent();
        QCOMPARE(connection->State(), db::adStateClosed);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestLogonService)
#include "tst_logonservice.moc"
