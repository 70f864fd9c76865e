/*
 * Tests modOV_Login's staff sign-on and sign-off and its logon to the staff accounts. Counter sets
 * the clock, starts the day's log and gives modOV_Login a scripted sign-on/off view. Tests queue
 * OK or cancel answers on the view, call SignOnOff or SignOffMember, and then compare three
 * things. These are the staff list held by the running settings root, the same list reread by a
 * fresh settings root, and the lines written to the day's log and to the shift log. The logon
 * tests swap in a dialog factory or spoil the database to reach each outcome of Logon.
 */
#include "ovpro/core/modOV_Login.h"

#include "ovlogon/ILogonDialog.h"
#include "ovlogon/clsLogonMain.h"
#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <deque>

using consoletest::Console;
using consoletest::fileLines;
using consoletest::quoted;
using ovpro::modOV_Login;
using ovpro::SignOffMode;
using ovpro::SignOnMode;

namespace {

// A logon dialog that accepts at once as account 1. It stores the program ID it was initialised
// with so the test can check what Logon passed on.
class AcceptingLogonDialog : public ovlogon::ILogonDialog
{
public:
    bool Initialise(vbrt::CollectionPtr<ovlogon::clsLogonAccount>, int16_t programID) override
    {
        program = programID;
        return true;
    }
    void ShowModal() override { }
    bool Valid() const override { return true; }
    int LogedOnID() const override { return 1; }
    // Kept static so the value can still be read after Logon has destroyed the dialog the factory
    // made.
    static inline int16_t program = 0;
};

// The same instant the Counter sets on the clock, in the form the sign lines print it.
const QString kNow = QStringLiteral("14/12/2026 21:10:05");

// A console fixture for the sign tests. It owns the scripted view and the modOV_Login built on the
// fixture's root and that view.
struct Counter : Console
{
    Counter()
        : login(root(), view)
    {
        // Fixed at 14/12/2026 so that the log lines hold kNow and the day's log is
        // "14-12-2026.txt".
        env.clock.set(QDateTime(QDate(2026, 12, 14), QTime(21, 10, 5)));
        startLog(true, false);
    }
    // Each Counter ends by calling clsLogonMain::releaseCurrent, so nothing set as current during
    // one test carries into the next.
    ~Counter() { ovlogon::clsLogonMain::releaseCurrent(); }

    QString staff() { return root().OV_RegSettings()->OVRegItem()->SignOnStaff(); }
    // The list as the settings store holds it, read by a settings root of its own.
    QString storedStaff()
    {
        // A separate clsRegMain reads the settings store directly. A list that only changed in
        // memory would not show here, so this proves the change was saved.
        ovdblib::clsRegMain reg;
        reg.GetRegSettings(ovdblib::eOrvane);
        return reg.OVRegItem()->SignOnStaff();
    }
    void setStaff(const QString &list) { root().OV_RegSettings()->OVRegItem()->setSignOnStaff(list); }
    QStringList log() { return fileLines(mainFile(QStringLiteral("14-12-2026.txt"))); }

    // Built in a lambda so that whenDone can be set before modOV_Login takes the view in the
    // constructor.
    testsupport::ScriptedSignOnOffView view = [] {
        testsupport::ScriptedSignOnOffView v;
        v.whenDone = testsupport::ScriptedSignOnOffView::WhenDone::Fail;
        return v;
    }();
    modOV_Login login;
};

} // namespace

class TestSignOn : public QObject
{
    Q_OBJECT

private slots:
    void signOnAddsToTheList()
    {
        Counter counter;
        counter.view.ok(QStringLiteral("Ann"));
        QVERIFY(counter.login.SignOnOff(SignOnMode));
        counter.view.ok(QStringLiteral("Bob, Carl"));
        QVERIFY(counter.login.SignOnOff(SignOnMode));

        // Each sign-on appends the entered text to the list after a comma, exactly as typed: "Bob,
        // Carl" keeps its blank.
        QCOMPARE(counter.staff(), QStringLiteral("Ann,Bob, Carl"));
        QCOMPARE(counter.storedStaff(), QStringLiteral("Ann,Bob, Carl"));
        QCOMPARE(counter.view.captions, (QStringList { "Staff Sign On", "Staff Sign On" }));
        const QStringList lines { quoted(">> " + kNow + " Sign On: Ann >>"),
            quoted(">> " + kNow + " Sign On: Ann,Bob, Carl >>") };
        QCOMPARE(counter.log(), lines);
        // The shift log holds the same two lines after its own first line (the date line), hence
        // mid(1).
        QCOMPARE(fileLines(platform::joinPath(counter.env.dllFolder(), QStringLiteral("sft.tmp"))).mid(1), lines);
        QCOMPARE(counter.env.messageBox.calls.size(), 0);
    }

    void signOffListsEveryEntry()
    {
        Counter counter;
        counter.setStaff(QStringLiteral("Ann,Bob, Carl"));
        counter.view.ok(QStringLiteral(" Carl"));
        QVERIFY(counter.login.SignOnOff(SignOffMode));
        QCOMPARE(counter.view.captions, QStringList { "Staff Sign Off" });
        // The sign-off view is offered the list split at commas, with each entry's blanks kept ("
        // Carl").
        QCOMPARE(counter.view.entries, (QStringList { "Ann", "Bob", " Carl" }));
        QCOMPARE(counter.staff(), QStringLiteral("Ann,Bob"));
        QCOMPARE(counter.storedStaff(), QStringLiteral("Ann,Bob"));
        // The name keeps its leading blank, so the line shows two blanks after "Sign Off:".
        QCOMPARE(counter.log(), QStringList { quoted("<< " + kNow + " Sign Off:  Carl <<") });
    }

    // Removal matches case exactly, but ignores blanks around an entry or the name. It takes out
    // every matching entry, and a list of one entry is emptied whatever name is given.
    void removal_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("left");
        QTest::newRow("last entry with its blank") << "Ann,Bob, Carl"
                                                   << " Carl"
                                                   << "Ann,Bob";
        QTest::newRow("every matching entry") << "Ann,Bob,Ann"
                                              << "Ann"
                                              << "Bob";
        QTest::newRow("case counts") << "Ann,Bob"
                                     << "ann"
                                     << "Ann,Bob";
        // " Bob" in the list and "Bob " as the name still match, so only "Ann" is left.
        QTest::newRow("blanks around do not") << "Ann, Bob"
                                              << "Bob "
                                              << "Ann";
        QTest::newRow("the only entry") << "Ann"
                                        << "Ann"
                                        << "";
        // With a single entry the name is not compared at all.
        QTest::newRow("a single entry goes whatever is named") << "Ann"
                                                               << "Zed"
                                                               << "";
    }

    void removal()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(QString, left);
        Counter counter;
        counter.setStaff(list);
        QVERIFY(counter.login.SignOffMember(name));
        QCOMPARE(counter.staff(), left);
        QCOMPARE(counter.storedStaff(), left);
    }

    void emptyEntryKeepsTheDialogOpen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("sign on") << int(SignOnMode) << "Please enter a name(s) to sign on."
                                 << "Staff Sign On";
        QTest::newRow("sign off") << int(SignOffMode) << "Please select a name to sign off."
                                  << "Staff Sign Off";
    }

    void emptyEntryKeepsTheDialogOpen()
    {
        QFETCH(int, mode);
        QFETCH(QString, message);
        QFETCH(QString, title);
        Counter counter;
        // First an empty OK, which brings the message and shows the dialog again, then a cancel so
        // the test can finish.
        counter.view.ok(QString());
        counter.view.cancel();
        // The cancel that follows the empty entry makes SignOnOff return false.
        QVERIFY(!counter.login.SignOnOff(mode));
        QCOMPARE(counter.env.messageBox.calls.size(), 1);
        QCOMPARE(counter.env.messageBox.last().text, message);
        QCOMPARE(counter.env.messageBox.last().title, title);
        QCOMPARE(counter.env.messageBox.last().icon(), platform::vb::Information);
        if (mode == SignOffMode)
            QCOMPARE(counter.view.entries, QStringList { QString() });
        QCOMPARE(counter.staff(), QString());
        QCOMPARE(counter.log(), QStringList());
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("sign on") << int(SignOnMode);
        QTest::newRow("sign off") << int(SignOffMode);
    }

    void cancelChangesNothing()
    {
        QFETCH(int, mode);
        Counter counter;
        counter.setStaff(QStringLiteral("Ann,Bob"));
        counter.view.cancel();
        QVERIFY(!counter.login.SignOnOff(mode));
        QCOMPARE(counter.staff(), QStringLiteral("Ann,Bob"));
        QCOMPARE(counter.log(), QStringList());
    }

    void unknownModeShowsNothing()
    {
        Counter counter;
        // 4 is neither SignOnMode nor SignOffMode, so no dialog is shown and the call returns
        // false.
        QVERIFY(!counter.login.SignOnOff(4));
        QCOMPARE(counter.view.shown, 0);
    }

    void logonCannotReachTheDatabase()
    {
        Counter counter;
        // Points the database at a folder that does not exist, so the connection cannot open.
        const QString path = counter.env.path(QStringLiteral("gone/ovdb21.mdb"));
        counter.root().OV_RegSettings()->OVRegItem()->setDBFilePath(path);
        counter.env.messageBox.answerAllWith(platform::vb::ResultOK);
        int account = -1;
        QVERIFY(!counter.login.Logon(1, account));
        QCOMPARE(counter.env.messageBox.last().text, QStringLiteral("Cannot connect to the database at \r\n") + path);
        QCOMPARE(counter.env.messageBox.last().icon(), platform::vb::Critical);
        QCOMPARE(counter.env.messageBox.last().title, QStringLiteral("Orvane Pro"));
        // The screen pointer is back to its default even though Logon failed.
        QCOMPARE(counter.env.pointer.screen(), platform::PointerDefault);
    }

    void logonWithoutAccounts()
    {
        Counter counter;
        // With the Account table emptied, the logon data cannot be collected, which is a different
        // message from a database that cannot be reached.
        counter.exec(QStringLiteral("DELETE FROM Account"));
        counter.env.messageBox.answerAllWith(platform::vb::ResultOK);
        int account = -1;
        QVERIFY(!counter.login.Logon(3, account));
        QCOMPARE(counter.env.messageBox.last().text, QStringLiteral("Cannot collect logon information."));
        QCOMPARE(counter.env.messageBox.last().icon(), platform::vb::Critical);
    }

    void logonAccepted()
    {
        Counter counter;
        // Every logon dialog Logon makes is the accepting stub for the length of this call.
        ovlogon::setLogonDialogFactory([] { return std::make_unique<AcceptingLogonDialog>(); });
        int account = -1;
        const bool accepted = counter.login.Logon(3, account);
        // The factory is reset before any check, so a failed QVERIFY cannot leave the stub in
        // place for later tests.
        ovlogon::setLogonDialogFactory({});
        QVERIFY(accepted);
        QCOMPARE(account, 1);
        QCOMPARE(AcceptingLogonDialog::program, int16_t(3));
        // After an accepted logon, LogonMain returns a logon root.
        QVERIFY(counter.login.LogonMain());
        QCOMPARE(counter.env.messageBox.calls.size(), 0);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSignOn)
#include "tst_ovpro_signon.moc"
