// The member search window over a real members database: when Search can be pressed, what a
// search lists and says, Clear, the member a row selects and what is done with it.

#include "tests/ovmemdb/MemDBFixture.h"

#include "ovmemdb/widgets/frmMemberDetails.h"
#include "ovmemdb/widgets/frmSearch.h"
#include "patronstore/clsSerach.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/support/TestMain.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace ovmemdb;
using namespace memdbtest;
using platform::ListView;

namespace {

// Each test gets its own fixture: the three members from threeMembers, then a search window made
// by the program and shown, with its result list and status bar looked up by object name.
struct SearchFixture : MemDBFixture
{
    SearchFixture()
    {
        threeMembers();
        search = program->NewSearchWindow();
        search->show();
        // The lookups run after show() so every test starts from the loaded window; the three
        // pointers stay null until then.
        list = child<ListView>(search, "lvwSearch");
        status = child<platform::StatusBar>(search, "stbSearch");
    }
    frmSearch *search = nullptr;
    ListView *list = nullptr;
    platform::StatusBar *status = nullptr;

    // Criteria boxes are looked up by object name on each call, so a name that is not a child
    // fails where the test uses it.
    QLineEdit *box(const char *name) const { return child<QLineEdit>(search, name); }
    // Types the criterion over what the box holds and clicks Search.
    void find(const char *boxName, const QString &text) const
    {
        QLineEdit *criterion = box(boxName);
        // Focus and selectAll make the typed text replace whatever the box held rather than append
        // to it.
        criterion->setFocus(Qt::TabFocusReason);
        criterion->selectAll();
        QTest::keyClicks(criterion, text);
        // Search is pressed with a real mouse click, so a disabled button takes no click and the
        // list keeps its old content.
        QTest::mouseClick(child<QPushButton>(search, "cmdSearch"), Qt::LeftButton);
    }
    // Reads a status bar panel by its key; a panel that was never set reads as an empty string.
    QString panel(const char *key) const { return status->panelText(QLatin1String(key)); }
};

} // namespace

class TestFrmSearch : public QObject
{
    Q_OBJECT

private slots:
    // One data row for each of the six criterion boxes, each checked on its own.
    void searchNeedsACriterion_data()
    {
        QTest::addColumn<QString>("box");
        for (const char *name :
            { "txtMemberID", "txtForename", "txtSurname", "txtAddress", "txtCreateDate", "txtDueDate" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void searchNeedsACriterion()
    {
        QFETCH(QString, box);
        SearchFixture f;
        auto *search = child<QPushButton>(f.search, "cmdSearch");
        QVERIFY(!search->isEnabled());
        // Any one box with text enables Search; clearing it again disables it, so an empty box
        // never counts as a criterion.
        f.box(box.toLatin1().constData())->setText(QStringLiteral("x"));
        QVERIFY(search->isEnabled());
        f.box(box.toLatin1().constData())->clear();
        QVERIFY(!search->isEnabled());
    }

    void aSearchListsItsMatches()
    {
        SearchFixture f;
        // Before any search the panels show the stored date pattern (day first by default) and
        // Ready, with no count.
        QCOMPARE(f.panel("DateFormat"), QStringLiteral("Date Format:dd/mm/yyyy"));
        QCOMPARE(f.panel("SearchStatus"), QStringLiteral("Ready"));
        f.find("txtForename", QStringLiteral("Ann"));
        // In the fixture's members, Ann is the forename of 1 and 3, listed in that order.
        QCOMPARE(idsOf(f.list), QStringList({ "1", "3" }));
        QCOMPARE(f.panel("MatchesFound"), QStringLiteral("Matches Found:2"));
        QCOMPARE(f.panel("SearchStatus"), QStringLiteral("Done"));
        QVERIFY(f.search->isEnabled());

        // A search that matches nobody leaves an empty list, counted.
        f.box("txtForename")->clear();
        // The forename box was cleared just before, so Zed* in the surname box is the only
        // criterion.
        f.find("txtSurname", QStringLiteral("Zed*"));
        QCOMPARE(f.list->itemCount(), 0);
        QCOMPARE(f.panel("SearchStatus"), QStringLiteral("Done"));
        QCOMPARE(f.panel("MatchesFound"), QStringLiteral("Matches Found:0"));

        // Clear empties the boxes, returns the status to Ready and blanks the count rather than
        // writing zero.
        child<QPushButton>(f.search, "cmdClear")->click();
        QCOMPARE(f.box("txtSurname")->text(), QString());
        QCOMPARE(f.panel("SearchStatus"), QStringLiteral("Ready"));
        QCOMPARE(f.panel("MatchesFound"), QString());
    }

    // A search that ran and found nobody is done, whether its criterion was exact or a
    // pattern: an empty list, "Done", and a count of none, never the count of the search
    // before; a search that failed stays at "Searching..." and counts nothing.
    void aSearchThatFindsNobodyIsDone_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("criterion");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("count");
        QTest::newRow("an exact name") << "txtForename"
                                       << "Zed" << false << "Done"
                                       << "Matches Found:0";
        QTest::newRow("an exact identifier") << "txtMemberID"
                                             << "99" << false << "Done"
                                             << "Matches Found:0";
        QTest::newRow("a pattern") << "txtSurname"
                                   << "Zed*" << false << "Done"
                                   << "Matches Found:0";
        QTest::newRow("a search that fails") << "txtForename"
                                             << "Zed" << true << "Searching..."
                                             << "";
    }
    void aSearchThatFindsNobodyIsDone()
    {
        QFETCH(QString, box);
        QFETCH(QString, criterion);
        QFETCH(bool, fails);
        QFETCH(QString, status);
        QFETCH(QString, count);
        SearchFixture f;
        // A first search leaves a count of 2, so a later count of 0 or blank shows it was replaced
        // and not kept.
        f.find("txtForename", QStringLiteral("Ann"));
        QCOMPARE(f.panel("MatchesFound"), QStringLiteral("Matches Found:2"));
        f.box("txtForename")->clear();
        // The fault stays armed for the rest of the test only when fails is set; otherwise no
        // statement is touched.
        testsupport::DatabaseFaults faults;
        if (fails) {
            faults.failStatement(QStringLiteral("FROM Members"), 1, vbrt::errnum::E_FAIL);
            // Every message box is answered OK, so the error report from the failed query cannot
            // block the test.
            f.env.messageBox.answerAllWith(platform::vb::ResultOK);
        }

        f.find(box.toLatin1().constData(), criterion);

        QCOMPARE(f.list->itemCount(), 0);
        QCOMPARE(f.panel("SearchStatus"), status);
        QCOMPARE(f.panel("MatchesFound"), count);
        // A failed query reports once; a search that simply finds nobody shows no message box at
        // all.
        QCOMPARE(f.env.messageBox.calls.size(), fails ? 1 : 0);
        QVERIFY(f.search->isEnabled());
    }

    // Criteria go to the service as values: a quote is a letter like any other.
    void aNameWithAQuoteIsFound()
    {
        SearchFixture f;
        // Member 9's surname holds an apostrophe, both as an exact name and inside the O'B*
        // pattern below.
        f.addMember(QStringLiteral("9"), QStringLiteral("Chris"), QStringLiteral("O'Brien"));
        f.find("txtSurname", QStringLiteral("O'Brien"));
        QCOMPARE(idsOf(f.list), QStringList { "9" });
        f.box("txtSurname")->clear();
        f.find("txtSurname", QStringLiteral("O'B*"));
        QCOMPARE(idsOf(f.list), QStringList { "9" });
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }

    void theDatePatternFollowsThePreference()
    {
        SearchFixture f;
        f.store(&patronstore::clsRegistry::setDateFormat, 2);
        // Form_Load rereads the stored format, so the panel changes only after it runs: format 2
        // shows mm/dd/yyyy.
        f.search->Form_Load();
        QCOMPARE(f.panel("DateFormat"), QStringLiteral("Date Format:mm/dd/yyyy"));
    }

    // A member opened from the list is the member the search found, not one rebuilt from the
    // list's cells: the address keeps its line breaks (the cell shows them as blanks) and the
    // minutes are the member's; an update writes them back as they were.
    void aMemberOpenedFromTheListIsTheOneFound_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::newRow("update") << "mnuUpdatePup"
                                << "Update Member details";
        QTest::newRow("view") << "mnuViewPup"
                              << "View Member details";
    }
    void aMemberOpenedFromTheListIsTheOneFound()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        SearchFixture f;
        // The address has a CR LF break and the member has 125 minutes; the list shows them as "1
        // High St Town" and as 2:5, since 125 minutes is 2 hours and 5 minutes.
        f.addMemberRow(
            { "8", "Eve", "Ash", "1 High St\r\nTown", "01/01/2026", "01/01/2030", "02/01/2026", "", "0", "", 125 });
        f.openAccount(QStringLiteral("8"), 5);
        f.find("txtMemberID", QStringLiteral("8"));
        QCOMPARE(f.list->topLevelItem(0)->text(3), QStringLiteral("1 High St Town"));
        QCOMPARE(f.list->topLevelItem(0)->text(ColTimeUsed), QStringLiteral("2:5"));
        // The right click selects the row and pops up the menu; the menu is hidden so the action
        // can be triggered directly below.
        clickRow(f.list, 0, Qt::RightButton);
        child<QMenu>(f.search, "mnuPopUp")->hide();
        QString shownTitle;
        QString address;
        QString minutes;
        // The driver runs the lambda once the details dialog shows modally and must stay alive
        // until trigger() returns.
        auto drive = testsupport::whenModalShows<frmMemberDetails>([&](frmMemberDetails *details) {
            shownTitle = details->windowTitle();
            address = child<QPlainTextEdit>(details, "txtAddress")->toPlainText();
            minutes = child<QLineEdit>(details, "txtMinutesUsed")->text();
            auto *ok = child<QPushButton>(details, "cmdOK");
            // A disabled OK marks the view mode: the dialog is rejected unchanged, so the phone
            // number stays 0.
            if (!ok->isEnabled()) {
                details->reject();
                return;
            }
            child<QLineEdit>(details, "txtPhoneNo")->setText(QStringLiteral("0999"));
            ok->click();
        });
        child<QAction>(f.search, action.toLatin1().constData())->trigger();
        QCOMPARE(shownTitle, title);
        // The edit box shows the break as a bare line feed, yet the row written back still holds
        // CR LF.
        QCOMPARE(address, QStringLiteral("1 High St\nTown"));
        QCOMPARE(minutes, QStringLiteral("125"));
        const QString phone = action == QLatin1String("mnuUpdatePup") ? QStringLiteral("0999") : QStringLiteral("0");
        QCOMPARE(f.rows(QStringLiteral("SELECT Address,PhoneNo,MinutesUsed FROM Members WHERE ID='8'")),
            QList<QStringList>({ { "1 High St\r\nTown", phone, "125" } }));
    }

    // The list's member stays the one it shows even after another window searched meanwhile.
    void aRowSelectsTheMemberItShows()
    {
        SearchFixture f;
        f.find("txtForename", QStringLiteral("Ann"));
        // A second search through the shared search object for ID 2 replaces its results while the
        // list still shows members 1 and 3.
        patronstore::clsMemberItem other(f.host);
        other.setID(QStringLiteral("2"));
        f.program->Globals().Search().Search(other);
        clickRow(f.list, 1);
        // Row 1 is member 3, with the account balance of 10 the fixture gave it, not member 2 from
        // the later search.
        QCOMPARE(f.search->SelectedMember()->ID(), QStringLiteral("3"));
        QCOMPARE(f.search->SelectedMember()->Account()->Ballance(), 10.0);
    }

    void deletingFromThePopUpMenuLeavesTheRow()
    {
        SearchFixture f;
        // With nothing selected, delete only shows this message titled Search and does nothing
        // else.
        child<QAction>(f.search, "mnuDeletePup")->trigger();
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Please select member first."));
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Search"));

        f.find("txtForename", QStringLiteral("Ann"));
        clickRow(f.list, 0);
        child<QAction>(f.search, "mnuDeletePup")->trigger();
        // After a row is selected, delete shows no further message box; the test expects two
        // Members and two Accounts rows afterwards while the list still shows 1 and 3.
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.count(QStringLiteral("Members")), 2);
        QCOMPARE(f.count(QStringLiteral("Accounts")), 2);
        QCOMPARE(idsOf(f.list), QStringList({ "1", "3" }));
    }

    void aDoubleClickViews()
    {
        SearchFixture f;
        f.find("txtSurname", QStringLiteral("Ray"));
        QString title;
        auto drive = testsupport::whenModalShows<frmMemberDetails>([&](frmMemberDetails *details) {
            title = details->windowTitle();
            details->reject();
        });
        clickRow(f.list, 0);
        // The double-click goes to the viewport at the centre of row 0, because list rows take
        // their mouse events through it.
        QTest::mouseDClick(
            f.list->viewport(), Qt::LeftButton, {}, f.list->visualItemRect(f.list->topLevelItem(0)).center());
        QCOMPARE(title, QStringLiteral("View Member details"));
    }

    // The quick-check window hands over its results; the window lists them as they are.
    void showResultsForTheQuickCheck()
    {
        SearchFixture f;
        patronstore::clsMemberItem criteria(f.host);
        criteria.setFirstName(QStringLiteral("Ann"));
        // The quick-check path: criteria go through the shared search object, and
        // ShowResultsForTurret lists its results and fills the panels as a search does.
        f.program->Globals().Search().Search(criteria);
        QVERIFY(f.search->ShowResultsForTurret());
        QCOMPARE(idsOf(f.list), QStringList({ "1", "3" }));
        QCOMPARE(f.panel("MatchesFound"), QStringLiteral("Matches Found:2"));
        QCOMPARE(f.panel("SearchStatus"), QStringLiteral("Done"));
    }

    // The size the window is left at is the size it opens with.
    void theSizeIsKept()
    {
        SearchFixture f;
        // The size is given in twips and turned into pixels for this window; closing it stores the
        // size back in twips.
        f.search->resize(platform::twipsToPixelsX(9000, f.search), platform::twipsToPixelsY(6000, f.search));
        f.search->close();
        patronstore::clsRegistry stored;
        stored.ReadSettings();
        QCOMPARE(stored.SearchWidth(), 9000);
        QCOMPARE(stored.SearchHeight(), 6000);
        // A new window opens at the stored 9000 twips wide.
        frmSearch *again = f.program->NewSearchWindow();
        QCOMPARE(again->width(), platform::twipsToPixelsX(9000, again));
        // Shrinking to 10 by 10 pixels is expected to stop at 8325 by 4980 twips.
        again->resize(10, 10);
        QCOMPARE(again->width(), platform::twipsToPixelsX(8325, again));
        QCOMPARE(again->height(), platform::twipsToPixelsY(4980, again));
    }
};

ORVANE_TEST_MAIN(TestFrmSearch)
#include "tst_frmSearch.moc"
