// The member details window in its three modes over a real members database: the proposed
// identifier, the amount box and the balance, the checks before OK, creating, updating and
// viewing, and the dates in both formats.

#include "tests/ovmemdb/MemDBFixture.h"

#include "ovmemdb/widgets/frmMemberDetails.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ovmemdb;
using namespace memdbtest;

namespace {

// One details window, shown (not modally) and active, so that leaving a box counts.
struct DetailsFixture : MemDBFixture
{
    std::unique_ptr<frmMemberDetails> details;

    bool open(int mode, const patronstore::MemberPtr &member = nullptr)
    {
        details = std::make_unique<frmMemberDetails>(*program);
        if (!details->Initialise(mode, member))
            return false;
        details->show();
        QApplication::setActiveWindow(details.get());
        return QTest::qWaitForWindowActive(details.get());
    }

    // The member as the program's lists hold it.
    patronstore::MemberPtr listed(const QString &id) const
    {
        patronstore::clsMemberFactory &factory = program->Globals().DBMember();
        factory.CollectAll();
        return factory.AllMemebersCollection()->item(id);
    }

    template <typename T = QLineEdit> T *box(const char *name) const { return child<T>(details.get(), name); }
    QString balance() const { return box<QLabel>("lblAccntBallance")->text(); }
    QPushButton *ok() const { return box<QPushButton>("cmdOK"); }

    // Types into a box as the user does: the box takes the focus, the text goes in, and the
    // focus moves on to the next box.
    void type(const char *name, const QString &text) const
    {
        QLineEdit *edit = box(name);
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClicks(edit, text);
        leave(edit);
    }
    // Leaves for another box (leaving for Exit checks nothing).
    void leave(QWidget *widget) const
    {
        widget->setFocus(Qt::TabFocusReason);
        QLineEdit *comments = box("txtComments");
        (widget == comments ? box("txtEmail") : comments)->setFocus(Qt::TabFocusReason);
    }
    // Into the amount box as a person gets there: Shift+Tab back from the box after it, which
    // selects the amount the box shows, the text typed over it, and Tab on (unless told to stay).
    void typeAmount(const QString &text, bool tabOn = true) const
    {
        QLineEdit *after = box("txtAccntComents");
        after->setFocus(Qt::TabFocusReason);
        QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
        QLineEdit *amount = box("txtAmount");
        QVERIFY(amount->hasFocus());
        QCOMPARE(amount->selectedText(), amount->text());
        QTest::keyClicks(amount, text);
        if (tabOn)
            QTest::keyClick(amount, Qt::Key_Tab);
    }
    // The stored balance of the member, and the credit and debit of its last transaction, as
    // another program reads them from the file.
    QStringList storedMoney(const QString &id) const
    {
        return QStringList { balanceOf(id) }
        + rows(QStringLiteral("SELECT Credit,Debit FROM Transactions WHERE AccountNo=(SELECT AccountNo FROM "
                              "Accounts WHERE Member_ID=?) ORDER BY Transact_ID DESC LIMIT 1"),
            { id })
              .value(0);
    }
    void choose(bool increase) const { box<QRadioButton>(increase ? "optCreditDebit0" : "optCreditDebit1")->click(); }
    void fillRequired(const QString &id) const
    {
        box<QComboBox>("cboMemberID")->setEditText(id);
        box("txtFirstName")->setText(QStringLiteral("Dee"));
        box("txtLastName")->setText(QStringLiteral("Fox"));
    }
    QStringList proposed() const
    {
        QStringList items;
        const auto *combo = box<QComboBox>("cboMemberID");
        for (int i = 0; i < combo->count(); ++i)
            items.append(combo->itemText(i));
        return items;
    }
};

} // namespace

class TestFrmMemberDetails : public QObject
{
    Q_OBJECT

private slots:
    // The count of members plus one is proposed only while no member has it.
    void theProposedIdentifierIsAFreeOne()
    {
        DetailsFixture f;
        for (const char *id : { "1", "2", "3", "5" })
            f.addMember(QLatin1String(id), QStringLiteral("A"), QStringLiteral("B"));
        QString next;
        f.factory->GetNextAutoID(next);
        QCOMPARE(next, QStringLiteral("5"));

        QVERIFY(f.open(eCreate));
        QCOMPARE(f.proposed(), QStringList { "6" });
        QCOMPARE(f.box<QComboBox>("cboMemberID")->currentText(), QString());
        QCOMPARE(f.details->windowTitle(), QStringLiteral("Create New Member"));
        QCOMPARE(f.ok()->text(), QStringLiteral("C&reate"));
        QCOMPARE(f.box("txtCreateDate")->text(), QStringLiteral("14/12/2026"));
        QCOMPARE(f.box("txtDueDate")->text(), QStringLiteral("14/12/2026"));
        QCOMPARE(f.box<QLabel>("lblTimeUsed")->text(), QStringLiteral("00:00"));
        QVERIFY(f.box("txtMinutesUsed")->isReadOnly());
        QVERIFY(!f.box<QPushButton>("cmdPrint")->isEnabled());
        QVERIFY(!f.box<platform::StatusBar>("sbrStatus")->panel(QStringLiteral("Modified"))->isVisible());
    }

    // A search that fails says nothing about the identifier: the proposing stops with it, once,
    // instead of counting on as if every identifier were taken.
    void aFailingSearchProposesNothing_data()
    {
        QTest::addColumn<QStringList>("members");
        QTest::addColumn<int>("failing");
        QTest::newRow("the first candidate") << QStringList { "1" } << 1;
        QTest::newRow("the one after a taken candidate") << QStringList { "1", "2", "3", "5" } << 2;
    }
    void aFailingSearchProposesNothing()
    {
        QFETCH(QStringList, members);
        QFETCH(int, failing);
        DetailsFixture f;
        for (const QString &id : std::as_const(members))
            f.addMember(id, QStringLiteral("A"), QStringLiteral("B"));
        testsupport::DatabaseFaults faults;
        faults.failStatement(QStringLiteral("FROM Members WHERE"), failing, vbrt::errnum::E_FAIL);
        f.env.messageBox.answerAllWith(platform::vb::ResultOK);

        QVERIFY(f.open(eCreate));

        QCOMPARE(f.proposed(), QStringList());
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Membership DB Service"));
    }

    // An amount is read as the hall writes numbers, straight into money: what is typed stays in
    // the box as typed, the balance shows it to the cent, and Create stores the member's first
    // payment to the ten-thousandth, however large.
    void anAmountIsTakenAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a leading point is half, not fifty") << ".5"
                                                            << "0.50"
                                                            << "0.5";
        QTest::newRow("a leading point, a quarter") << ".25"
                                                    << "0.25"
                                                    << "0.25";
        QTest::newRow("a blank after the digits") << "5 "
                                                  << "5.00"
                                                  << "5";
        QTest::newRow("groups of three") << "1,234.50"
                                         << "1234.50"
                                         << "1234.5";
        QTest::newRow("a fourth decimal place kept") << "20.005"
                                                     << "20.00"
                                                     << "20.005";
        QTest::newRow("beyond what a double holds exactly") << "900000000000005"
                                                            << "900000000000005.00"
                                                            << "900000000000005";
        QTest::newRow("the largest amount") << "922337203685477.5807"
                                            << "922337203685477.58"
                                            << "922337203685477.5807";
    }
    void anAmountIsTakenAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        f.fillRequired(QStringLiteral("1"));
        f.choose(true);

        f.typeAmount(typed, false);
        QCOMPARE(f.box("txtAmount")->text(), typed);
        QTest::keyClick(f.box("txtAmount"), Qt::Key_Tab);

        QVERIFY(f.env.messageBox.calls.isEmpty());
        QCOMPARE(f.balance(), shown);
        QCOMPARE(f.box("txtAmount")->text(), QStringLiteral("0.00"));
        QVERIFY(f.ok()->isEnabled());
        QTest::mouseClick(f.ok(), Qt::LeftButton);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Created successfully!"));
        QCOMPARE(f.storedMoney(QStringLiteral("1")), QStringList({ stored, stored, "0" }));
    }

    // The box keeps the text as it is typed: nothing is put into shape under the caret.
    void theAmountBoxKeepsWhatIsTyped()
    {
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        QLineEdit *amount = f.box("txtAmount");
        QVERIFY(amount->isReadOnly());
        f.choose(false);
        QVERIFY(!amount->isReadOnly());
        amount->setFocus(Qt::TabFocusReason);
        for (const QString &typed :
            { QStringLiteral("."), QStringLiteral(".5"), QStringLiteral(".5."), QStringLiteral(".5.3") }) {
            QTest::keyClick(amount, typed.back().toLatin1());
            QCOMPARE(amount->text(), typed);
            QVERIFY(!f.ok()->isEnabled());
        }
    }

    // Leaving the amount box applies it to the balance shown; the account changes only with OK.
    void changingTheBalance_data()
    {
        QTest::addColumn<bool>("increase");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("balance");
        QTest::newRow("increase") << true << "5" << 0 << "15.00";
        QTest::newRow("decrease") << false << "4" << 0 << "6.00";
        QTest::newRow("below zero, No") << false << "15" << int(platform::vb::ResultNo) << "10.00";
        QTest::newRow("below zero, Yes") << false << "15" << int(platform::vb::ResultYes) << "-5.00";
        QTest::newRow("zero changes nothing") << true << "0" << 0 << "10.00";
    }
    void changingTheBalance()
    {
        QFETCH(bool, increase);
        QFETCH(QString, amount);
        QFETCH(int, answer);
        QFETCH(QString, balance);
        DetailsFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.openAccount(QStringLiteral("1"), 10);
        QVERIFY(f.open(eUpdate, f.listed(QStringLiteral("1"))));
        QCOMPARE(f.balance(), QStringLiteral("10.00"));
        if (answer)
            f.env.messageBox.expect(answer);

        f.choose(increase);
        f.type("txtAmount", amount);

        QCOMPARE(f.env.messageBox.calls.size(), answer ? 1 : 0);
        if (answer) {
            QCOMPARE(f.env.messageBox.last().text,
                QStringLiteral("Are you sure you want to create negative ballance for this member?"));
            QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Update Member details"));
        }
        QCOMPARE(f.balance(), balance);
        // An amount taken is cleared; nothing taken leaves the box as typed.
        QCOMPARE(f.box("txtAmount")->text(), amount == QLatin1String("0") ? amount : QStringLiteral("0.00"));
        QVERIFY(f.ok()->isEnabled());
        QCOMPARE(f.balanceOf(QStringLiteral("1")), QStringLiteral("10"));
    }

    // Creating keeps the window open with what was typed, so members can be created in one go;
    // the proposed identifier leaves the list.
    void creatingAMemberWithAFirstPayment()
    {
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        QCOMPARE(f.proposed(), QStringList { "1" });
        f.fillRequired(QStringLiteral("1"));
        f.box<QPlainTextEdit>("txtAddress")->setPlainText(QStringLiteral("1 High St\nTown"));
        f.box("txtEmail")->setText(QStringLiteral("dee@example.org"));
        f.choose(true);
        f.type("txtAmount", QStringLiteral("25"));
        f.box("txtAccntComents")->setText(QStringLiteral("Regular"));
        f.box("txtTransComments")->setText(QStringLiteral("First payment"));
        QCOMPARE(f.balance(), QStringLiteral("25.00"));

        f.ok()->click();

        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Created successfully!"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Information);
        QVERIFY(f.details->isVisible());
        QVERIFY(f.details->RefreshMain());
        QCOMPARE(f.proposed(), QStringList());
        QCOMPARE(f.box("txtFirstName")->text(), QStringLiteral("Dee"));
        QCOMPARE(f.rows(QStringLiteral("SELECT ID,FirstName,LastName,Address,CreatedDate,DueDate,LastUpdateDate,"
                                       "Email,MinutesUsed FROM Members")),
            QList<QStringList>({ { "1", "Dee", "Fox", "1 High St\r\nTown", "14/12/2026", "14/12/2026", "14/12/2026",
                "dee@example.org", "0" } }));
        QCOMPARE(f.rows(QStringLiteral("SELECT Ballance,Comments FROM Accounts WHERE Member_ID='1'")),
            QList<QStringList>({ { "25", "Regular" } }));
        QCOMPARE(f.rows(QStringLiteral("SELECT Credit,Comments FROM Transactions")),
            QList<QStringList>({ { "25", "First payment" } }));
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
    }

    void clearInCreateModeProposesTheIdentifierAgain()
    {
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        f.fillRequired(QStringLiteral("7"));
        f.box<QPushButton>("cmdClear")->click();
        QCOMPARE(f.proposed(), QStringList({ "1", "1" }));
        QCOMPARE(f.box("txtFirstName")->text(), QString());
        QCOMPARE(f.box("txtDueDate")->text(), QStringLiteral("14/12/2026"));
        QCOMPARE(f.box("txtAmount")->text(), QStringLiteral("0.00"));
        QVERIFY(!f.box<QRadioButton>("optCreditDebit0")->isChecked());
        QVERIFY(f.box("txtAmount")->isReadOnly());
    }

    void aDueDateThatIsNoDateDisablesOK()
    {
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        f.fillRequired(QStringLiteral("1"));
        f.type("txtDueDate", QStringLiteral("soon"));
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Due Date is invalid"));
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("frmMembersDetails"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
        QVERIFY(!f.ok()->isEnabled());
        f.type("txtDueDate", QStringLiteral("01/01/2027"));
        QVERIFY(f.ok()->isEnabled());
        // A required box left empty keeps it disabled.
        f.box("txtLastName")->clear();
        f.type("txtDueDate", QStringLiteral("02/01/2027"));
        QVERIFY(!f.ok()->isEnabled());
    }

    // A due date is a date as the suite reads every date: day first, "/", "-" or "." between
    // the numbers, or the ISO form.
    void dueDateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("date");
        QTest::newRow("slashes") << "31/01/2027" << true;
        QTest::newRow("dashes") << "31-01-2027" << true;
        QTest::newRow("points") << "31.01.2027" << true;
        QTest::newRow("ISO") << "2027-01-31" << true;
        QTest::newRow("two-digit year") << "31/01/27" << true;
        QTest::newRow("no such day") << "31/02/2027" << false;
        QTest::newRow("words") << "next week" << false;
    }
    void dueDateTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, date);
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        f.fillRequired(QStringLiteral("1"));
        f.type("txtDueDate", text);
        QCOMPARE(f.ok()->isEnabled(), date);
        QCOMPARE(f.env.messageBox.calls.size(), date ? 0 : 1);
    }

    void blankRequiredBoxes_data()
    {
        QTest::addColumn<QString>("blank");
        QTest::addColumn<QString>("message");
        QTest::newRow("first name") << "txtFirstName"
                                    << "First Name cannot be blank.";
        QTest::newRow("last name") << "txtLastName"
                                   << "Last Name cannot be blank.";
        QTest::newRow("create date") << "txtCreateDate"
                                     << "Create Date cannot be blank.";
        QTest::newRow("due date") << "txtDueDate"
                                  << "Due Date cannot be blank.";
    }
    void blankRequiredBoxes()
    {
        QFETCH(QString, blank);
        QFETCH(QString, message);
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        f.fillRequired(QStringLiteral("1"));
        f.box(blank.toLatin1().constData())->clear();
        f.ok()->setFocus();
        f.ok()->click();
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text, message);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Create New Member"));
        QCOMPARE(f.count(QStringLiteral("Members")), 0);
        QCOMPARE(QApplication::focusWidget(), f.box("txtFirstName"));
    }

    void anIdentifierAlreadyTaken()
    {
        DetailsFixture f;
        f.addMember(QStringLiteral("4"), QStringLiteral("A"), QStringLiteral("B"));
        QVERIFY(f.open(eCreate));
        auto *id = f.box<QComboBox>("cboMemberID");
        id->setFocus(Qt::TabFocusReason);
        id->setEditText(QStringLiteral("4"));
        f.box("txtFirstName")->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.env.messageBox.last().text,
            QStringLiteral("Membership with ID 4 already exists.\r\nPlease type a different ID number."));
        QCOMPARE(QApplication::focusWidget(), id);
        id->setEditText(QString());
        f.box("txtFirstName")->setFocus(Qt::TabFocusReason);
        QVERIFY(!f.ok()->isEnabled());
        QCOMPARE(f.env.messageBox.calls.size(), 1);
    }

    // Opening the identifier list is no leaving of the box: the proposed identifier picked from
    // it keeps Create enabled once the names are typed.
    void pickingTheProposedIdentifierFromTheList()
    {
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        auto *id = f.box<QComboBox>("cboMemberID");
        id->setFocus(Qt::TabFocusReason);
        id->showPopup();
        QTRY_VERIFY(QApplication::activePopupWidget());
        QVERIFY(f.ok()->isEnabled());
        QTest::keyClick(id->view(), Qt::Key_Down);
        QTest::keyClick(id->view(), Qt::Key_Return);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QCOMPARE(id->currentText(), QStringLiteral("1"));
        f.type("txtFirstName", QStringLiteral("Dee"));
        f.type("txtLastName", QStringLiteral("Fox"));
        QVERIFY(f.ok()->isEnabled());
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    void minutesUsedTakeDigitsOnly()
    {
        DetailsFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "", "01/01/2026", "01/01/2030", "02/01/2026", "", "0", "", 65 });
        QVERIFY(f.open(eUpdate, f.listed(QStringLiteral("1"))));
        QCOMPARE(f.box<QLabel>("lblTimeUsed")->text(), QStringLiteral("1:5"));
        QLineEdit *minutes = f.box("txtMinutesUsed");
        minutes->setFocus();
        minutes->selectAll();
        QTest::keyClicks(minutes, QStringLiteral("1a2-5"));
        QCOMPARE(minutes->text(), QStringLiteral("125"));
        f.leave(minutes);
        QCOMPARE(f.box<QLabel>("lblTimeUsed")->text(), QStringLiteral("2:5"));
    }

    void viewingChangesNothing()
    {
        DetailsFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "1 High St\r\nTown", "01/01/2026", "01/01/2026", "02/01/2026",
            "ann@example.org", "0123", "vip", 125 });
        f.openAccount(QStringLiteral("1"), 12.5);
        QVERIFY(f.open(eView, f.listed(QStringLiteral("1"))));
        QCOMPARE(f.details->windowTitle(), QStringLiteral("View Member details"));
        QCOMPARE(f.box<QPlainTextEdit>("txtAddress")->toPlainText(), QStringLiteral("1 High St\nTown"));
        QCOMPARE(f.balance(), QStringLiteral("12.50"));
        QCOMPARE(f.box("txtMinutesUsed")->text(), QStringLiteral("125"));
        for (const char *frame : { "fraPersonalDetails", "fraDates", "fraAccountDetails" })
            QVERIFY2(!f.box<QGroupBox>(frame)->isEnabled(), frame);
        QVERIFY(!f.ok()->isEnabled());
        QVERIFY(f.box<QComboBox>("cboMemberID")->property("Locked").toBool());
        QVERIFY(f.box<QLabel>("Image1_3")->isVisible());
        QVERIFY(!f.box<QLabel>("Image1_2")->isVisible());
        QCOMPARE(f.box<platform::StatusBar>("sbrStatus")->panelText(QStringLiteral("Modified")),
            QStringLiteral("Last Upodated: 02/01/2026"));
        QCOMPARE(f.box<platform::StatusBar>("sbrStatus")->panelText(QStringLiteral("Mode")),
            QStringLiteral("View Membership"));

        f.box<QPushButton>("cmdPrint")->click();
        QCOMPARE(f.viewer.modals, QList<bool> { true });
        f.box<QPushButton>("cmdCancel")->click();
        QVERIFY(!f.details->isVisible());
        QVERIFY(!f.details->RefreshMain());
    }

    // An update writes the member with today in the date pattern as its last change, and
    // decides again whether the membership is due, by the due date as the pattern wrote it.
    void updatingInEitherDateFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<QString>("lastUpdate");
        QTest::addColumn<bool>("due");
        QTest::newRow("day first, due yesterday") << 1 << "13/12/2026"
                                                  << "14/12/2026" << true;
        QTest::newRow("day first, due tomorrow") << 1 << "15/12/2026"
                                                 << "14/12/2026" << false;
        QTest::newRow("month first, due yesterday") << 2 << "12/13/2026"
                                                    << "12/14/2026" << true;
        QTest::newRow("month first, due tomorrow") << 2 << "12/15/2026"
                                                   << "12/14/2026" << false;
    }
    void updatingInEitherDateFormat()
    {
        QFETCH(int, format);
        QFETCH(QString, dueDate);
        QFETCH(QString, lastUpdate);
        QFETCH(bool, due);
        DetailsFixture f;
        f.store(&patronstore::clsRegistry::setDateFormat, format);
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.openAccount(QStringLiteral("1"), 10);
        const patronstore::MemberPtr member = f.listed(QStringLiteral("1"));
        QVERIFY(f.open(eUpdate, member));
        QCOMPARE(f.box<QLabel>("lblDateFormat")->text(), format == 2 ? "mm/dd/yyyy" : "dd/mm/yyyy");
        QVERIFY(!f.box<QPushButton>("cmdClear")->isEnabled());
        f.box("txtDueDate")->setText(dueDate);

        f.ok()->click();

        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Updated successfully!"));
        QVERIFY(!f.details->isVisible());
        QVERIFY(f.details->RefreshMain());
        QCOMPARE(member->IsDue(), due);
        QCOMPARE(f.rows(QStringLiteral("SELECT DueDate,LastUpdateDate FROM Members")),
            QList<QStringList>({ { dueDate, lastUpdate } }));
    }

    // The console books sessions on the same file while the window is open: the change made
    // here goes over what the file holds by then, and the booking stays.
    void aSessionBookedMeanwhileIsKept()
    {
        DetailsFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "", "01/01/2026", "01/01/2030", "02/01/2026", "", "0", "", 100 });
        f.openAccount(QStringLiteral("1"), 40);
        QVERIFY(f.open(eUpdate, f.listed(QStringLiteral("1"))));
        f.choose(true);
        f.type("txtAmount", QStringLiteral("10"));
        QCOMPARE(f.balance(), QStringLiteral("50.00"));

        // The console's pane over the same file charges a session of 30 minutes.
        const auto console = patronstore::PatronStoreHost::create();
        auto consoleFactory = patronstore::createMemberFactory(console);
        QVERIFY(consoleFactory->ConnectTo(f.path));
        patronaccnt::ucPatronAccnt pane(console);
        patronstore::MemberPtr member;
        QVERIFY(consoleFactory->ValidateMemberID(QStringLiteral("1"), member));
        QVERIFY(pane.Initialise(member));
        const auto debit
            = pane.BeginSessionDebit(QStringLiteral("1"), 30, vbrt::Currency::fromDouble(5), QStringLiteral("PC 3"));
        QVERIFY(debit->Commit());

        f.ok()->click();

        QCOMPARE(f.balanceOf(QStringLiteral("1")), QStringLiteral("45"));
        QCOMPARE(f.rows(QStringLiteral("SELECT MinutesUsed FROM Members")).value(0).value(0), QStringLiteral("130"));
        QCOMPARE(f.rows(QStringLiteral("SELECT Credit,Debit,BallanceLine FROM Transactions ORDER BY Transact_ID")),
            QList<QStringList>({ { "40", "0", "40" }, { "0", "-5", "35" }, { "10", "0", "45" } }));
    }

    // Every new member starts from a balance of nothing: what was credited to the member
    // created before, or typed before Clear, is not credited again.
    void aNewMemberStartsFromNothing_data()
    {
        QTest::addColumn<bool>("created");
        QTest::newRow("after Create") << true;
        QTest::newRow("after Clear") << false;
    }
    void aNewMemberStartsFromNothing()
    {
        QFETCH(bool, created);
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        f.fillRequired(QStringLiteral("1"));
        f.choose(true);
        f.type("txtAmount", QStringLiteral("25"));
        QCOMPARE(f.balance(), QStringLiteral("25.00"));
        f.box<QPushButton>(created ? "cmdOK" : "cmdClear")->click();
        QCOMPARE(f.balance(), QStringLiteral("0.00"));

        f.fillRequired(QStringLiteral("2"));
        f.choose(true);
        f.type("txtAmount", QStringLiteral("5"));
        QCOMPARE(f.balance(), QStringLiteral("5.00"));
        f.ok()->click();

        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Created successfully!"));
        QCOMPARE(f.balanceOf(QStringLiteral("2")), QStringLiteral("5"));
        QCOMPARE(f.rows(QStringLiteral("SELECT Credit,Comments FROM Transactions WHERE AccountNo="
                                       "(SELECT AccountNo FROM Accounts WHERE Member_ID='2')")),
            QList<QStringList>({ { "5", "Payment in." } }));
    }

    // A top-up is worked out from the balance the file holds and the amount as typed, in whole
    // ten-thousandths: neither a double nor the balance as the label shows it (cut to the
    // cent) takes any of it away, also in a file an earlier release made, whose money columns
    // held numbers.
    void aTopUpIsAddedToTheStoredBalanceExactly_data()
    {
        QTest::addColumn<bool>("earlierFile");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("five on a balance beyond 2^53 ten-thousandths")
            << false << "900000000000000" << true << "5"
            << "900000000000005.00" << QStringList { "900000000000005", "5", "0" };
        QTest::newRow("five on a balance with a fourth decimal place") << false << "20.005" << true << "5"
                                                                       << "25.00" << QStringList { "25.005", "5", "0" };
        QTest::newRow("a cent on the largest whole balance")
            << false << "922337203685477" << true << "0.01"
            << "922337203685477.01" << QStringList { "922337203685477.01", "0.01", "0" };
        QTest::newRow("half a cent off") << false << "20.005" << false << ".005"
                                         << "20.00" << QStringList { "20", "0", "-0.005" };
        QTest::newRow("five on 2^53 ten-thousandths, in an earlier file")
            << true << "900000000000000" << true << "5"
            << "900000000000005.00" << QStringList { "900000000000005", "5", "0" };
        QTest::newRow("a cent on the largest whole balance, in an earlier file")
            << true << "922337203685477" << true << "0.01"
            << "922337203685477.01" << QStringList { "922337203685477.01", "0.01", "0" };
    }
    void aTopUpIsAddedToTheStoredBalanceExactly()
    {
        QFETCH(bool, earlierFile);
        QFETCH(QString, balance);
        QFETCH(bool, increase);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QStringList, stored);
        DetailsFixture f;
        if (earlierFile)
            f.applyFixture("earlier-money-layout.sql");
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.exec(QStringLiteral("INSERT INTO Accounts VALUES (1,'1',?,'Opened')"), { balance });
        f.exec(QStringLiteral("INSERT INTO Transactions VALUES (1,1,?,0,'2026-01-01 10:00:00',?,'Opening balance')"),
            { balance, balance });
        // The program starts on the file.
        QVERIFY(f.factory->ConnectTo(f.path));
        QVERIFY(f.open(eUpdate, f.listed(QStringLiteral("1"))));

        f.choose(increase);
        f.typeAmount(typed);

        QVERIFY(f.env.messageBox.calls.isEmpty());
        QCOMPARE(f.balance(), shown);
        QTest::mouseClick(f.ok(), Qt::LeftButton);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Updated successfully!"));
        QCOMPARE(f.storedMoney(QStringLiteral("1")), stored);
    }

    // An amount that is no amount in the hall's number format, or carries a sign, is refused in
    // a message that names the box and quotes the text exactly as typed; a balance that would
    // leave the currency's range gets the window's own message. Nothing of it is credited, and
    // the amount typed next counts on its own.
    void aRefusedAmountCreditsNothing_data()
    {
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("increase");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString range = QStringLiteral(
            "Amount: the balance would leave the range an account holds (922337203685477.58 either way).");
        const auto refusal = [](const char *typed) {
            return vbrt::TypedMoney::read(QLatin1String(typed), vbrt::MoneyForm::Amount)
                .refusal(QStringLiteral("Amount"));
        };
        QTest::newRow("a comma before the decimals") << "10" << true << "2,5" << refusal("2,5");
        QTest::newRow("an exponent") << "10" << true << "1e300" << refusal("1e300");
        QTest::newRow("a minus sign") << "10" << true << "-5" << refusal("-5");
        QTest::newRow("a plus sign") << "10" << false << "+5" << refusal("+5");
        QTest::newRow("letters after the digits") << "10" << true << "12abc" << refusal("12abc");
        QTest::newRow("a second point") << "10" << true << "1.2.3" << refusal("1.2.3");
        QTest::newRow("beyond the currency's range")
            << "10" << true << "922337203685477.5808" << refusal("922337203685477.5808");
        QTest::newRow("a balance beyond the range plus a little") << "1.5e15" << true << "5" << range;
        QTest::newRow("a sum beyond the range") << "922337203685477.5" << true << ".0808" << range;
        QTest::newRow("a difference beyond the range") << "-922337203685477.5" << false << ".0809" << range;
    }
    void aRefusedAmountCreditsNothing()
    {
        QFETCH(QString, balance);
        QFETCH(bool, increase);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        DetailsFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.openAccount(QStringLiteral("1"), 10);
        f.exec(QStringLiteral("UPDATE Accounts SET Ballance=?"), { balance });
        f.exec(QStringLiteral("UPDATE Transactions SET Credit=?,BallanceLine=?"), { balance, balance });
        QVERIFY(f.open(eUpdate, f.listed(QStringLiteral("1"))));
        const QString shown = f.balance();
        const QList<QStringList> before = f.everything();

        f.choose(increase);
        f.typeAmount(typed);

        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text, message);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Update Member details"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
        QCOMPARE(f.balance(), shown);
        QCOMPARE(f.box("txtAmount")->text(), typed);
        QVERIFY(!f.ok()->isEnabled());
        QCOMPARE(f.everything(), before);

        if (balance != QLatin1String("10"))
            return;
        // The refused text stays selected in the box, for the amount typed over it.
        QLineEdit *amount = f.box("txtAmount");
        QCOMPARE(QApplication::focusWidget(), amount);
        QCOMPARE(amount->selectedText(), typed);
        QTest::keyClicks(amount, QStringLiteral("2"));
        QTest::keyClick(amount, Qt::Key_Tab);
        QCOMPARE(f.balance(), increase ? QStringLiteral("12.00") : QStringLiteral("8.00"));
        QTest::mouseClick(f.ok(), Qt::LeftButton);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Updated successfully!"));
        QCOMPARE(f.balanceOf(QStringLiteral("1")), increase ? QStringLiteral("12") : QStringLiteral("8"));
    }

    // A member is created whole or not at all: the member row, its account and its first
    // transaction are written together, so a failure on the way is reported and leaves nothing
    // behind, and the window does not say the member was created.
    void aCreationThatCannotBeStoredWholeStoresNothing_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("failing");
        QTest::newRow("the account cannot be written") << ""
                                                       << "INSERT INTO Accounts";
        QTest::newRow("the first transaction cannot be written") << ""
                                                                 << "INSERT INTO Transactions";
        QTest::newRow("the Transactions table is missing") << "missing-transactions-table.sql"
                                                           << "";
    }
    void aCreationThatCannotBeStoredWholeStoresNothing()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, failing);
        DetailsFixture f;
        if (!fixture.isEmpty())
            f.applyFixture(fixture.toLatin1().constData());
        f.env.messageBox.answerAllWith(platform::vb::ResultOK);
        QVERIFY(f.open(eCreate));
        const QStringList proposed = f.proposed();
        f.fillRequired(QStringLiteral("7"));
        f.choose(true);
        f.typeAmount(QStringLiteral("25"));
        const QList<QStringList> before = f.everything();
        testsupport::DatabaseFaults faults;
        if (!failing.isEmpty())
            faults.failStatement(failing, 1, vbrt::errnum::E_FAIL);

        QTest::mouseClick(f.ok(), Qt::LeftButton);

        const auto said = f.env.messageBox.calls;
        QVERIFY(!said.isEmpty());
        for (const auto &box : said) {
            QVERIFY2(box.text != QStringLiteral("Created successfully!"), qPrintable(box.text));
            QCOMPARE(box.title, QStringLiteral("Membership DB Service"));
            QCOMPARE(box.icon(), platform::vb::Critical);
        }
        QCOMPARE(f.everything(), before);
        QVERIFY(f.details->isVisible());
        QVERIFY(!f.details->RefreshMain());
        QCOMPARE(f.proposed(), proposed);
        QCOMPARE(f.balance(), QStringLiteral("25.00"));
    }

    // Money is added as currency: the amounts stored carry no binary noise.
    void theAmountsStoredAreExactToTheCent()
    {
        DetailsFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.openAccount(QStringLiteral("1"), 10.15);
        QVERIFY(f.open(eUpdate, f.listed(QStringLiteral("1"))));
        f.choose(false);
        f.type("txtAmount", QStringLiteral("7.05"));
        QCOMPARE(f.balance(), QStringLiteral("3.10"));

        f.ok()->click();

        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Updated successfully!"));
        QCOMPARE(f.rows(QStringLiteral("SELECT Ballance=3.1 FROM Accounts")), QList<QStringList>({ { "1" } }));
        QCOMPARE(f.rows(QStringLiteral("SELECT Credit=0,Debit=-7.05,BallanceLine=3.1 FROM Transactions "
                                       "WHERE Transact_ID=2")),
            QList<QStringList>({ { "1", "1", "1" } }));
    }

    // An update whose account or transaction cannot be written is not reported as stored: the
    // failure is reported, the window stays open, and the file is as it was (the member row,
    // the balance and the transaction are written together or not at all).
    void anUpdateThatCannotBeWrittenStoresNothing_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("the Transactions table is missing") << "missing-transactions-table.sql";
        QTest::newRow("the balance is not a number") << "balance-not-a-number.sql";
        QTest::newRow("the account number is beyond 32 bits") << "account-number-beyond-32-bits.sql";
        QTest::newRow("the last transaction number is 2^31-1") << "last-transaction-id-at-limit.sql";
        QTest::newRow("the last transaction date cannot be read") << "unreadable-transaction-date.sql";
    }
    void anUpdateThatCannotBeWrittenStoresNothing()
    {
        QFETCH(QString, fixture);
        DetailsFixture f;
        f.applyFixture(fixture.toLatin1().constData());
        f.env.messageBox.answerAllWith(platform::vb::ResultOK);
        QVERIFY(f.open(eUpdate, f.listed(QStringLiteral("1"))));
        const QList<QStringList> before = f.everything();
        f.type("txtFirstName", QStringLiteral("Anne"));
        f.choose(true);
        f.type("txtAmount", QStringLiteral("5"));
        const qsizetype boxes = f.env.messageBox.calls.size();

        f.ok()->click();

        const auto said = f.env.messageBox.calls.mid(boxes);
        QVERIFY(!said.isEmpty());
        for (const auto &box : said) {
            QVERIFY2(box.text != QStringLiteral("Updated successfully!"), qPrintable(box.text));
            QCOMPARE(box.title, QStringLiteral("Membership DB Service"));
            QCOMPARE(box.icon(), platform::vb::Critical);
        }
        QVERIFY(f.details->isVisible());
        QVERIFY(!f.details->RefreshMain());
        QCOMPARE(f.everything(), before);
    }

    // Exit closes the window also after a member was created, whose identifier the box still
    // shows: leaving for Exit checks no identifier.
    void exitClosesTheWindowAfterACreation()
    {
        DetailsFixture f;
        QVERIFY(f.open(eCreate));
        f.fillRequired(QStringLiteral("2"));
        f.ok()->click();
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Created successfully!"));
        const qsizetype boxes = f.env.messageBox.calls.size();
        auto *id = f.box<QComboBox>("cboMemberID");
        id->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), id);

        QTest::mouseClick(f.box<QPushButton>("cmdCancel"), Qt::LeftButton);

        QCOMPARE(f.env.messageBox.calls.size(), boxes);
        QVERIFY(!f.details->isVisible());
        QVERIFY(f.details->RefreshMain());
    }

    // Opened later, the window shows what the file holds, not what the lists read earlier.
    void theWindowShowsTheBalanceTheFileHolds()
    {
        DetailsFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.openAccount(QStringLiteral("1"), 40);
        const patronstore::MemberPtr member = f.listed(QStringLiteral("1"));
        f.exec(QStringLiteral("UPDATE Accounts SET Ballance=33 WHERE Member_ID='1'"));
        f.exec(QStringLiteral("UPDATE Members SET MinutesUsed=90 WHERE ID='1'"));
        QVERIFY(f.open(eView, member));
        QCOMPARE(f.balance(), QStringLiteral("33.00"));
        QCOMPARE(f.box("txtMinutesUsed")->text(), QStringLiteral("90"));
    }
};

ORVANE_TEST_MAIN(TestFrmMemberDetails)
#include "tst_frmMemberDetails.moc"
