// The members program's main window over a real members database: its lists, the member a
// row selects, deleting, printing, the account pane's identifier list, sorting and its size.

#include "tests/ovmemdb/MemDBFixture.h"

#include "ovmemdb/widgets/frmMain.h"
#include "ovmemdb/widgets/frmMemberDetails.h"
#include "ovmemdb/widgets/frmPreferences.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "patronstore/clsMemberFactory.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>

using namespace ovmemdb;
using namespace memdbtest;
using platform::ListView;

namespace {

// The program started in the view given, with the three members of the fixture.
struct MainFixture : MemDBFixture
{
    // The view defaults to all members; the quick-start view is the one that needs the extra
    // Show_Main call below.
    explicit MainFixture(int view = eShowAll)
    {
        // The three members and their accounts are written before Main runs, so whichever list the
        // start-up view fills reads them from the database.
        threeMembers();
        // store saves the settings at once, so Main reads this view as the start-up form, as it
        // would on a later start.
        store(&patronstore::clsRegistry::setStartUpForm, view);
        program->Main();
        // The quick start opens the main window from the quick-check window, in its own view.
        if (view == eQuickStart)
            program->Show_Main(eQuickStart);
        // The widgets are looked up only after the main window exists; child warns and gives null
        // for a name the window lacks.
        main = program->MainWindow();
        all = child<ListView>(main, "lvwAll");
        due = child<ListView>(main, "lvwDue");
        status = child<platform::StatusBar>(main, "stbMain");
    }
    // The in-class initializers run before the constructor body, so these nulls are only the state
    // before the assignments above.
    frmMain *main = nullptr;
    ListView *all = nullptr;
    ListView *due = nullptr;
    platform::StatusBar *status = nullptr;

    // Fires the named menu or toolbar action as a click would, and returns once its handler has
    // run.
    void trigger(const char *action) const { child<QAction>(main, action)->trigger(); }
    // The row of a member in the list's current order, or -1 when the identifier is not listed.
    int rowOf(const ListView *list, const QString &id) const { return int(idsOf(list).indexOf(id)); }
};

} // namespace

// Each private slot is one test; a slot ending in _data supplies the rows its namesake runs once
// each.
class TestFrmMain : public QObject
{
    Q_OBJECT

private slots:
    // One damaged member row among fifty ends nothing: the list of the start-up view opens with
    // every member, the damaged one as far as its row can be read, and the damage is reported
    // once.
    void aDamagedRowAmongFifty_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("view");
        QTest::addColumn<int>("listed");
        for (const char *fixture : { "unreadable-due-date.sql", "minutes-beyond-any-count.sql" }) {
            // All 50 are listed: the 49 members added in the loop plus member 25 from the fixture.
            QTest::addRow("%s, all members", fixture) << fixture << int(eShowAll) << 50;
            // Due counts the multiples of 5 up to 50 without 25: 5, 10, 15, 20, 30, 35, 40, 45 and
            // 50, that is 9.
            QTest::addRow("%s, due members", fixture) << fixture << int(eShowDue) << 9;
        }
    }
    void aDamagedRowAmongFifty()
    {
        QFETCH(QString, fixture);
        QFETCH(int, view);
        QFETCH(int, listed);
        MemDBFixture f;
        // Every fifth member is due; member 25 comes from the fixture.
        for (int id = 1; id <= 50; ++id) {
            // Member 25 is left out so that the fixture script can write it with its damaged
            // field.
            if (id != 25)
                f.addMember(QString::number(id), QStringLiteral("Al"), QStringLiteral("Ash"),
                    id % 5 == 0 ? QStringLiteral("01/01/2026") : QStringLiteral("01/01/2030"));
        }
        // The fixture runs after the loop, so its damaged row sits among rows that read correctly.
        f.applyFixture(fixture.toLatin1().constData());
        f.store(&patronstore::clsRegistry::setStartUpForm, view);
        // Every message box is answered OK, so the damage report does not hold up the start.
        f.env.messageBox.answerAllWith(platform::vb::ResultOK);

        f.program->Main();

        // The end-program callback was never called, so the damage did not stop the program.
        QCOMPARE(f.ended, 0);
        frmMain *main = f.program->MainWindow();
        QVERIFY(main && main->isVisible());
        const ListView *list = child<ListView>(main, view == eShowAll ? "lvwAll" : "lvwDue");
        QCOMPARE(list->itemCount(), listed);
        if (view == eShowAll) {
            // A missing row makes this pointer null, which the QVERIFY on the next line catches.
            const QTreeWidgetItem *damaged = list->topLevelItem(int(idsOf(list).indexOf(QStringLiteral("25"))));
            QVERIFY(damaged);
            // Columns 1 and 2 hold the first and last names, which still read from the damaged
            // row.
            QCOMPARE(damaged->text(1) + QLatin1Char(' ') + damaged->text(2), QStringLiteral("Dan Fox"));
        }
        // Exactly one box: the damage is reported once, not once for each list or each row.
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Membership DB Service"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Critical);
        // The report names the member on its own line, ended by a carriage return and a line feed.
        QVERIFY2(f.env.messageBox.last().text.contains(QStringLiteral("Member ID: 25\r\n")),
            qPrintable(f.env.messageBox.last().text));
    }

    // The window opens at the stored place, but always whole on the screen, its frame (the
    // title bar) included.
    void opensOnTheScreen_data() { addStoredPlaces(); }
    void opensOnTheScreen()
    {
        QFETCH(int, left);
        QFETCH(int, top);
        MemDBFixture f;
        // Left and top are set without saving; the store call below saves them with the start-up
        // form.
        f.registry().setMainLeft(left);
        f.registry().setMainTop(top);
        f.store(&patronstore::clsRegistry::setStartUpForm, eShowAll);
        f.program->Main();
        frmMain *main = f.program->MainWindow();
        // The frame geometry only holds once the window is shown and exposed.
        QVERIFY(QTest::qWaitForWindowExposed(main));
        // Pending events are run so that any move made after showing has happened before the
        // check.
        QCoreApplication::processEvents();
        QByteArray where;
        // On failure the message gives the frame's place and size as frameOnScreen wrote them.
        QVERIFY2(frameOnScreen(main, &where), where.constData());
    }

    void showAllAndShowDue()
    {
        MainFixture f(eQuickStart);
        // Started in quick start, the all list is not filled until Show All runs.
        QCOMPARE(f.all->itemCount(), 0);
        f.trigger("tbr_ShowDue");
        // Only member 2 is due: its due date, 01/01/2026, lies before the fixture clock's
        // 14/12/2026.
        QCOMPARE(idsOf(f.due), QStringList { "2" });
        QCOMPARE(f.due->smallIconOf(f.due->topLevelItem(0)), QStringLiteral("userdue"));
        QCOMPARE(f.status->panelText(QStringLiteral("TotalDue")), QStringLiteral("Due Members: 1"));
        // Tab 1 holds the due list and tab 0 the all list, as the checks below show.
        QCOMPARE(child<QTabWidget>(f.main, "SSTab")->currentIndex(), 1);
        QCOMPARE(f.main->ViewMode(), int(eShowDue));

        f.trigger("mnuAllMembers");
        QCOMPARE(idsOf(f.all), QStringList({ "1", "2", "3" }));
        QCOMPARE(f.all->smallIconOf(f.all->topLevelItem(0)), QStringLiteral("user"));
        QCOMPARE(f.status->panelText(QStringLiteral("TotalAll")), QStringLiteral("Total Members: 3"));
        QCOMPARE(child<QTabWidget>(f.main, "SSTab")->currentIndex(), 0);
        QCOMPARE(f.main->ViewMode(), int(eShowAll));
        // The date panel shows the clock's day in day-first order.
        QCOMPARE(f.status->panelText(QStringLiteral("Date")), QStringLiteral("14/12/2026"));
        QCOMPARE(f.status->panelText(QStringLiteral("Status")), QStringLiteral("Ready"));

        // A tab click changes the mode, not the lists.
        f.exec(QStringLiteral("DELETE FROM Members WHERE ID='3'"));
        child<QTabWidget>(f.main, "SSTab")->setCurrentIndex(1);
        QCOMPARE(f.main->ViewMode(), int(eShowDue));
        // Still 3 rows: switching tabs set the mode but read nothing again.
        QCOMPARE(f.all->itemCount(), 3);
    }

    // A row of the due list and the same member's row of the all list select one object: the
    // member of the collection of all members.
    void aMemberSelectedInEitherListIsTheSameObject()
    {
        MainFixture f(eShowAll);
        f.trigger("tbr_ShowDue");
        // The window must be shown, because clickRow clicks at a row's place on screen.
        f.main->show();
        // The due tab is brought forward so that its list is visible and can take the click.
        child<QTabWidget>(f.main, "SSTab")->setCurrentIndex(1);
        clickRow(f.due, 0);
        const patronstore::MemberPtr fromDue = f.main->SelectedMember();
        child<QTabWidget>(f.main, "SSTab")->setCurrentIndex(0);
        // The row is looked up by identifier, since member 2 is not at the same row in both lists.
        clickRow(f.all, f.rowOf(f.all, QStringLiteral("2")));
        QVERIFY(fromDue);
        // The shared pointers compare equal only when both rows give the very same member object.
        QCOMPARE(f.main->SelectedMember(), fromDue);
        QCOMPARE(f.main->SelectedMember(),
            f.program->Globals().DBMember().AllMemebersCollection()->item(QStringLiteral("2")));
        // The pane shows the member selected.
        auto *pane = child<patronaccnt::ucPatronAccnt>(f.main, "ucPatronAccnt1");
        // Clicking the row also passed the member to the account pane.
        QCOMPARE(pane->MemberID(), QStringLiteral("2"));
    }

    void aKeyReleasedInAnEmptyListDoesNothing()
    {
        // Quick start leaves the all list empty, so the key has no row to move to.
        MainFixture f(eQuickStart);
        f.main->show();
        f.all->setFocus();
        QTest::keyClick(f.all, Qt::Key_Down);
        QVERIFY(!f.main->SelectedMember());
        // No box was shown, not even a warning.
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    void theKeysSelectInTheAllList()
    {
        MainFixture f(eShowAll);
        f.main->show();
        // With the first row current, Down moves to the second, member 2, in the order 1, 2, 3.
        f.all->setCurrentItem(f.all->topLevelItem(0));
        f.all->setFocus();
        QTest::keyClick(f.all, Qt::Key_Down);
        QCOMPARE(f.main->SelectedMember()->ID(), QStringLiteral("2"));
    }

    // The pane's identifier list holds every member, also while the due list is shown.
    void thePanesIdentifierListHoldsAllMembers()
    {
        // Started in the due view, where the due list holds member 2 alone.
        MainFixture f(eShowDue);
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main));
        auto *pane = child<patronaccnt::ucPatronAccnt>(f.main, "ucPatronAccnt1");
        platform::FlexGrid *grid = pane->memberGrid();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        // F2 opens the cell's identifier editor, a combo box named idEditor.
        QTest::keyClick(grid, Qt::Key_F2);
        auto *editor = grid->findChild<QComboBox *>(QStringLiteral("idEditor"));
        QVERIFY(editor);
        QStringList ids;
        for (int i = 0; i < editor->count(); ++i)
            ids.append(editor->itemText(i));
        // All three identifiers are offered, not just the one due member.
        QCOMPARE(ids, QStringList({ "1", "2", "3" }));
    }

    // The toolbar's Delete deletes at once; the menu's asks first.
    void deleting_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("deleted");
        // An answer of 0 means no question is expected and none is queued.
        QTest::newRow("toolbar, no question") << "tbr_Delete" << 0 << true;
        QTest::newRow("menu, Yes") << "mnuDelete" << int(platform::vb::ResultYes) << true;
        QTest::newRow("menu, No") << "mnuDelete" << int(platform::vb::ResultNo) << false;
        QTest::newRow("pop-up, Yes") << "mnuDeletePup" << int(platform::vb::ResultYes) << true;
    }
    void deleting()
    {
        QFETCH(QString, action);
        QFETCH(int, answer);
        QFETCH(bool, deleted);
        MainFixture f(eShowAll);
        f.main->show();
        clickRow(f.all, f.rowOf(f.all, QStringLiteral("3")));
        // The answer is queued for the one confirmation box the menu actions show.
        if (answer)
            f.env.messageBox.expect(answer);

        f.trigger(action.toLatin1().constData());

        // Only the menu and pop-up deletes show a box; the toolbar shows none.
        QCOMPARE(f.env.messageBox.calls.size(), answer ? 1 : 0);
        if (answer) {
            QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Delete Member with Member ID=3"));
            QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Delete Confirmation."));
            // The question is asked with Yes and No buttons and a question icon.
            QCOMPARE(f.env.messageBox.last().style, platform::vb::YesNo | platform::vb::Question);
        }
        // The database count shows whether the row was really deleted, not only taken from the
        // list.
        QCOMPARE(f.count(QStringLiteral("Members")), deleted ? 2 : 3);
        QCOMPARE(idsOf(f.all), deleted ? QStringList({ "1", "2" }) : QStringList({ "1", "2", "3" }));
        // The status bar is back at Ready after the delete, whether or not it went ahead.
        QCOMPARE(f.status->panelText(QStringLiteral("Status")), QStringLiteral("Ready"));
    }

    void deletingWithoutASelectedMember()
    {
        MainFixture f(eShowAll);
        // With nothing selected the menu's Delete shows nothing at all.
        f.trigger("mnuDelete");
        QVERIFY(f.env.messageBox.calls.isEmpty());
        f.trigger("tbr_Delete");
        // The toolbar's Delete shows a single warning instead.
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Please select member first."));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
        // All three members are still in the database.
        QCOMPARE(f.count(QStringLiteral("Members")), 3);
    }

    // Deleting in the due view refills only the due list, which then leaves out the
    // member (it is made from the members Show All read), while the all list keeps its rows
    // until the next Show All.
    void deletingInTheDueViewRefillsTheDueListWithoutTheMember()
    {
        MainFixture f(eShowAll);
        // Member 4 is written after the start, so Show All has to run to read it.
        f.addMember(QStringLiteral("4"), QStringLiteral("Cy"), QStringLiteral("Day"), QStringLiteral("02/02/2026"));
        f.trigger("tbr_ShowAll");
        f.trigger("tbr_ShowDue");
        // Members 2 and 4 are due, both of their due dates lying before the fixture's clock.
        QCOMPARE(idsOf(f.due), QStringList({ "2", "4" }));
        f.main->show();
        clickRow(f.due, 0);
        QCOMPARE(f.main->SelectedMember()->ID(), QStringLiteral("2"));

        // The toolbar deletes member 2 at once, without a question.
        f.trigger("tbr_Delete");

        QCOMPARE(f.count(QStringLiteral("Members")), 3);
        // The due list is filled again without member 2.
        QCOMPARE(idsOf(f.due), QStringList { "4" });
        // The all list was not filled again and still shows member 2.
        QCOMPARE(idsOf(f.all), QStringList({ "1", "2", "3", "4" }));
        QCOMPARE(f.status->panelText(QStringLiteral("Status")), QStringLiteral("Ready"));
    }

    void printing()
    {
        MainFixture f(eShowAll);
        f.trigger("mnuFilePrintPreview");
        // This message has no closing full stop, unlike the delete and update warnings.
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Please select member first"));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Information);
        QVERIFY(f.viewer.shown.isEmpty());

        f.main->show();
        clickRow(f.all, f.rowOf(f.all, QStringLiteral("1")));
        f.trigger("mnuFilePrintPreview");
        // One statement shown, and shown without a modal wait.
        QCOMPARE(f.viewer.modals, QList<bool> { false });
        QCOMPARE(f.viewer.shown.first().title, QStringLiteral("Member details"));
        // The pop-up menu's Print prints the statement already shown.
        f.trigger("mnuPopUpPrint");
        QCOMPARE(f.viewer.printed.size(), 1);
    }

    void aRightClickOffersThePopUpMenu()
    {
        MainFixture f(eShowAll);
        f.main->show();
        // A right click selects the row as well as opening the pop-up.
        clickRow(f.all, 0, Qt::RightButton);
        auto *popUp = child<QMenu>(f.main, "mnuPopUp");
        // QTRY_VERIFY keeps running the event loop until the menu shows or the wait times out.
        QTRY_VERIFY(popUp->isVisible());
        // The menu is hidden so that it does not stay open for the check and the cleanup.
        popUp->hide();
        QCOMPARE(f.main->SelectedMember()->ID(), QStringLiteral("1"));
    }

    // A member created from the main window is listed when the window closes.
    void aMemberCreatedReloadsTheLists()
    {
        MainFixture f(eShowAll);
        // drive is held to the end of the test, so the callback is in place when tbr_NewMember
        // opens the details dialog modally.
        auto drive = testsupport::whenModalShows<frmMemberDetails>([](frmMemberDetails *details) {
            child<QComboBox>(details, "cboMemberID")->setEditText(QStringLiteral("9"));
            child<QLineEdit>(details, "txtFirstName")->setText(QStringLiteral("Dee"));
            child<QLineEdit>(details, "txtLastName")->setText(QStringLiteral("Fox"));
            child<QLineEdit>(details, "txtDueDate")->setText(QStringLiteral("01/02/2027"));
            child<QPushButton>(details, "cmdOK")->click();
            // reject follows the OK click, so the modal loop ends whether or not OK closed the
            // dialog.
            details->reject();
        });
        f.trigger("tbr_NewMember");
        // Member 9 joins the end of the all list.
        QCOMPARE(idsOf(f.all), QStringList({ "1", "2", "3", "9" }));
        // Its due date, 01/02/2027, lies after the clock, so the due list is unchanged.
        QCOMPARE(idsOf(f.due), QStringList { "2" });
        QCOMPARE(child<QTabWidget>(f.main, "SSTab")->currentIndex(), 0);
        QVERIFY(f.main->isEnabled());
        // The window and its client area are enabled again once the dialog has gone.
        QVERIFY(child<QWidget>(f.main, "client")->isEnabled());
    }

    void updateAndViewWithoutASelectedMember()
    {
        MainFixture f(eShowAll);
        f.trigger("mnuViewMember");
        f.trigger("tbr_UpdateMember");
        // Each action showed one warning, two in all.
        QCOMPARE(f.env.messageBox.calls.size(), 2);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Please select member first."));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
    }

    // Preferences that rewrote the stored dates reload the lists.
    void preferencesThatRewroteDatesReloadTheLists()
    {
        MainFixture f(eShowAll);
        // The first name is changed behind the lists, so only a reload can show Anna.
        f.exec(QStringLiteral("UPDATE Members SET FirstName='Anna' WHERE ID='1'"));
        // The answer for the box that the change of date order shows.
        f.env.messageBox.expect(platform::vb::ResultOK);
        auto drive = testsupport::whenModalShows<frmPreferences>([](frmPreferences *preferences) {
            child<QRadioButton>(preferences, "optUSA")->setChecked(true);
            preferences->close();
        });
        f.trigger("mnuPreferences");
        // Anna shows that the lists were read again.
        QCOMPARE(f.all->topLevelItem(0)->text(1), QStringLiteral("Anna"));
        QCOMPARE(f.all->topLevelItem(0)->text(5), QStringLiteral("01/01/2030"));
        QCOMPARE(f.all->topLevelItem(0)->text(4), QStringLiteral("01/01/2026"));
        // These dates read the same in either order, so the stored value is unchanged.
        QCOMPARE(f.rows(QStringLiteral("SELECT DueDate FROM Members WHERE ID='2'")).value(0).value(0),
            QStringLiteral("01/01/2026"));
    }

    // Preferences that rewrote the stored dates in the other order leave nothing shown in the
    // order left: the pane shows the member picked with its dates as the list shows them, the
    // member picked is the one read again, so an update writes the dates in the new order, and
    // the status bar's date follows.
    void thePaneShowsTheDatesInTheOrderChosen_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("dueDate");
        QTest::addColumn<QString>("today");
        // Day first, 10/12/2027 is shown month first as 12/10/2027, and the clock's 14/12/2026 as
        // 12/14/2026.
        QTest::newRow("switched to month first") << QStringList() << "10/12/2027"
                                                 << "optUSA"
                                                 << "12/10/2027"
                                                 << "12/14/2026";
        // This row first switches to month first and then back, so the pane starts with the
        // month-first date.
        QTest::newRow("switched back to day first") << QStringList { "optUSA" } << "12/10/2027"
                                                    << "optEuro"
                                                    << "10/12/2027"
                                                    << "14/12/2026";
    }
    void thePaneShowsTheDatesInTheOrderChosen()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, picked);
        QFETCH(QString, after);
        QFETCH(QString, dueDate);
        QFETCH(QString, today);
        MainFixture f(eShowAll);
        // A date whose day and month differ, so that the two orders give different texts.
        f.exec(QStringLiteral("UPDATE Members SET DueDate='10/12/2027' WHERE ID='2'"));
        // Show All reads the changed date into the list.
        f.trigger("tbr_ShowAll");
        f.main->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.main));
        // Each choice queues the OK for the preferences' box, arms the dialog callback and opens
        // the dialog; the callback lives only until that trigger returns.
        const auto choose = [&f](const QString &option) {
            f.env.messageBox.expect(platform::vb::ResultOK);
            auto drive = testsupport::whenModalShows<frmPreferences>([&option](frmPreferences *preferences) {
                // A real mouse click on the option, rather than the setChecked used in the test
                // above.
                QTest::mouseClick(child<QRadioButton>(preferences, option.toLatin1().constData()), Qt::LeftButton);
                preferences->close();
            });
            f.trigger("mnuPreferences");
        };
        for (const QString &option : std::as_const(before))
            choose(option);
        // Member 2 is picked only after the earlier options, so the pane shows it in the order
        // they left.
        clickRow(f.all, f.rowOf(f.all, QStringLiteral("2")));
        auto *pane = child<patronaccnt::ucPatronAccnt>(f.main, "ucPatronAccnt1");
        // Row 1, column 4 of the pane's grid is the picked member's due date.
        const auto paneDueDate = [pane] { return pane->memberGrid()->grid().TextMatrix(1, 4); };
        QCOMPARE(paneDueDate(), picked);

        choose(after);

        QCOMPARE(f.all->topLevelItem(f.rowOf(f.all, QStringLiteral("2")))->text(5), dueDate);
        QCOMPARE(paneDueDate(), dueDate);
        // The member picked was read again, so its object holds the date in the new order.
        QCOMPARE(f.main->SelectedMember()->DueDate(), dueDate);
        QCOMPARE(f.status->panelText(QStringLiteral("Date")), today);
    }

    // A column sorts ascending on the first click, descending on the second.
    void aColumnClickedTwiceSortsUpThenDown()
    {
        MainFixture f(eShowAll);
        f.main->show();
        QHeaderView *header = f.all->header();
        // The middle of section 2, the last name column's header.
        const QPoint lastName(header->sectionViewportPosition(2) + header->sectionSize(2) / 2, header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, lastName);
        // Up by last name: Lee, Long, Ray, that is members 1, 3, 2.
        QCOMPARE(idsOf(f.all), QStringList({ "1", "3", "2" }));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, lastName);
        // Down: Ray, Long, Lee, that is members 2, 3, 1.
        QCOMPARE(idsOf(f.all), QStringList({ "2", "3", "1" }));
        // The sort holds when the list is filled again.
        f.trigger("tbr_ShowAll");
        // Show All fills the list again and the down sort holds.
        QCOMPARE(idsOf(f.all), QStringList({ "2", "3", "1" }));
    }

    // Smaller than its design the window does not become; larger than the screen it does not
    // stay.
    void size()
    {
        MainFixture f(eShowAll);
        f.main->show();
        // Asked to shrink to 100 by 100, the window stops at its design size.
        f.main->resize(100, 100);
        QCOMPARE(f.main->width(), platform::twipsToPixelsX(9645, f.main));
        QCOMPARE(f.main->height(), platform::twipsToPixelsY(8490, f.main));
        const QRect screen = f.main->screen()->availableGeometry();
        f.main->resize(screen.width() + 300, f.main->height());
        // Asked to grow wider than the screen, the window comes back to 200 twips less than the
        // screen's width.
        QCOMPARE(f.main->width(), screen.width() - platform::twipsToPixelsX(200, f.main));
        // The lists sit below the pane, inside the window.
        const QWidget *tab = child<QWidget>(f.main, "SSTab");
        const QWidget *pane = child<QWidget>(f.main, "ucPatronAccnt1");
        // The pane's bottom lies above the tab's top, so the two do not overlap.
        QVERIFY(pane->geometry().bottom() < tab->geometry().top());
        QVERIFY(tab->geometry().bottom() < child<QWidget>(f.main, "client")->height());
    }

    // The window comes where it was left, and leaves its place for the next start.
    void thePlaceOfTheWindowIsKept()
    {
        MemDBFixture f;
        // The size is set in twips and then saved, with the start-up form, by the store call
        // below.
        f.registry().setMainWidth(10500);
        f.registry().setMainHeight(8700);
        f.store(&patronstore::clsRegistry::setStartUpForm, eShowAll);
        f.program->Main();
        frmMain *main = f.program->MainWindow();
        QCOMPARE(main->width(), platform::twipsToPixelsX(10500, main));
        QCOMPARE(main->height(), platform::twipsToPixelsY(8700, main));
        // Widened to 11100 twips while its height stays as it was.
        main->resize(platform::twipsToPixelsX(11100, main), main->height());
        // Exit saves the window's place and size.
        child<QAction>(main, "mnuExit")->trigger();
        // A fresh registry reads the saved settings, as the next start would.
        patronstore::clsRegistry stored;
        stored.ReadSettings();
        // The pixel width comes back as exactly 11100 twips.
        QCOMPARE(stored.MainWidth(), 11100);
        QCOMPARE(stored.MainHeight(), 8700);
    }

    // The pane's own search says when it found nobody.
    void thePanesSearchThatFindsNobody()
    {
        MainFixture f(eShowAll);
        auto *pane = child<patronaccnt::ucPatronAccnt>(f.main, "ucPatronAccnt1");
        // The select flag and owner go with the signal, as the pane's own search would send them.
        bool select = true;
        QObject *owner = nullptr;
        // The signal is emitted with an empty collection, as from a search that found nobody.
        emit pane->SerachResults(vbrt::makeCollection<patronstore::clsMemberItem>(), select, owner);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("No records found."));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Information);
    }
};

ORVANE_TEST_MAIN(TestFrmMain)
#include "tst_frmMain.moc"
