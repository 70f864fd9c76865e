/*
 * Tests the member search: Search fills a result collection from the Members table using the
 * criteria set on a member item, and ShowSearchSelect narrows several results to one through a
 * dialog made by the host's installed factory. MembersFixture supplies the table, host and test
 * environment, and addHall loads nine members for most cases. A search containing a wildcard takes
 * a different path from an exact one, and a pattern that breaks the wildcard rules is refused with
 * a message box. ScriptedDialog records through its Script how often it was made, which owner it
 * received and whether the caller closed it. Message boxes are answered by queuing an expected
 * result first.
 */
#include "MembersFixture.h"

#include "patronstore/ISearchSelectDialog.h"
#include "patronstore/clsSerach.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace patronstore;

namespace {

// Compared whole, CR-LF included, against the refusal box text; its title and icon are checked
// separately.
const QString kRefusal = QStringLiteral("Please supply only one parameter containing wildcard.\r\n"
                                        "You cannot use asterisk as a leading wildcard '*str', or embedded wildcard "
                                        "'s*r'");

// Lists member IDs in the collection's iteration order; a null collection, as held before any
// search, gives an empty list.
QStringList ids(const MemberCollection &members)
{
    QStringList result;
    if (members) {
        for (const MemberPtr &member : *members)
            result.append(member->ID());
    }
    return result;
}

// IDs 1 to 9: Smith and Smyth separate exact from near matches, three members named Lee force the
// selection dialog, and A_b/Percent% against Axb/Percentage show that underscore and percent match
// only themselves. The 13/12/2026 given to Joan is what the due-date row finds, and Ann's full row
// supplies the 02/02/2025 that the creation-date row finds.
void addHall(MembersFixture &f)
{
    f.addMember(QStringLiteral("1"), QStringLiteral("John"), QStringLiteral("Smith"));
    f.addMember(QStringLiteral("2"), QStringLiteral("Joan"), QStringLiteral("Smyth"), QStringLiteral("13/12/2026"));
    f.addMember(QStringLiteral("3"), QStringLiteral("Bob"), QStringLiteral("Johnson"));
    f.addMember(QStringLiteral("4"), QStringLiteral("Jo"), QStringLiteral("Lee"));
    f.addMember(QStringLiteral("5"), QStringLiteral("Sean"), QStringLiteral("O'Brien"));
    f.addMember(QStringLiteral("6"), QStringLiteral("Rohan"), QStringLiteral("Lee"));
    f.addMember(QStringLiteral("7"), QStringLiteral("A_b"), QStringLiteral("Percent%"));
    f.addMember(QStringLiteral("8"), QStringLiteral("Axb"), QStringLiteral("Percentage"));
    f.addMemberRow({ "9", "Ann", "Lee", "1 High St", "02/02/2025", "01/01/2030", "02/02/2025", "", "0", "", 0 });
}

// Answers the search from a script instead of a window.
class ScriptedDialog : public ISearchSelectDialog
{
public:
    // Kept by the test and held by reference in each dialog, so what the dialog saw stays readable
    // afterwards, and made stays 0 when no dialog is built.
    struct Script
    {
        QString pick; // "" closes with the close box
        int made = 0;
        bool closedByCode = false;
        QObject *owner = nullptr;
    };
    explicit ScriptedDialog(Script &script)
        : m_script(script)
    {
        ++m_script.made;
    }
    // Keeps the results twice: m_results to pick from, and m_final as the answer when nothing is
    // picked, which hands back the full set unchanged.
    bool Initialise(MemberCollection results) override
    {
        m_results = results;
        m_final = results;
        return true;
    }
    // An empty pick cancels with m_final still the full set; otherwise m_final becomes a new
    // collection holding only the picked member, keyed by its ID.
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
    // Only recorded; the test expects it after a pick and not after a cancel.
    void Close() override { m_script.closedByCode = true; }

private:
    Script &m_script;
    MemberCollection m_results;
    MemberCollection m_final;
    bool m_canceled = false;
};

} // namespace

class TestSearch : public QObject
{
    Q_OBJECT

private slots:
    // Exact searches that match nothing return false, but wildcard searches return true even with
    // no match, as the Zz* row and the second injection row show. Jo* with Smith gives 1, 2 and 4
    // (John, Joan, Jo), since the plain last name is dropped once a wildcard is present; *oh*
    // gives John and Rohan.
    void search_data()
    {
        QTest::addColumn<QStringList>("criteria"); // ID, FirstName, LastName, CreateDate, DueDate, Address
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<bool>("refused");

        // Rows give only the leading criteria; the rest are empty strings, which do not narrow the
        // search.
        auto c = [](const char *id, const char *first, const char *last, const char *created = "", const char *due = "",
                     const char *address = "") {
            return QStringList { id, first, last, created, due, address };
        };
        QTest::newRow("exact first and last name") << c("", "John", "Smith") << true << QStringList { "1" } << false;
        QTest::newRow("exact ignores letter case") << c("", "john", "SMITH") << true << QStringList { "1" } << false;
        QTest::newRow("exact that matches no member") << c("", "Nobody", "") << false << QStringList {} << false;
        QTest::newRow("a quote in a name is found") << c("", "", "O'Brien") << true << QStringList { "5" } << false;
        QTest::newRow("creation date compares with CreatedDate")
            << c("", "", "", "02/02/2025") << true << QStringList { "9" } << false;
        QTest::newRow("due date") << c("", "", "", "", "13/12/2026") << true << QStringList { "2" } << false;
        QTest::newRow("identifier") << c("6", "", "") << true << QStringList { "6" } << false;
        QTest::newRow("Jo* ignores the plain last name")
            << c("", "Jo*", "Smith") << true << QStringList { "1", "2", "4" } << false;
        QTest::newRow("wildcards ignore letter case")
            << c("", "jO*", "") << true << QStringList { "1", "2", "4" } << false;
        QTest::newRow("*oh* means contains") << c("", "*oh*", "") << true << QStringList { "1", "6" } << false;
        QTest::newRow("wildcard with a quote") << c("", "", "O'B*") << true << QStringList { "5" } << false;
        QTest::newRow("wildcard that matches no member") << c("", "Zz*", "") << true << QStringList {} << false;
        // A second wildcard criterion, a leading asterisk without a trailing one, or an asterisk
        // inside the text each bring the refusal box and a false result.
        QTest::newRow("two wildcard criteria are refused") << c("", "Jo*", "Sm*") << false << QStringList {} << true;
        QTest::newRow("a leading asterisk alone is refused") << c("", "*ohn", "") << false << QStringList {} << true;
        QTest::newRow("an embedded asterisk is refused") << c("", "J*n", "") << false << QStringList {} << true;
        // A_* finds 7 but not 8 (Axb), and *t%* finds Percent% but not Percentage, so neither sign
        // stands for other characters.
        QTest::newRow("an underscore is a character, not a wildcard")
            << c("", "A_*", "") << true << QStringList { "7" } << false;
        QTest::newRow("a percent sign is a character, not a wildcard")
            << c("", "", "*t%*") << true << QStringList { "7" } << false;
        QTest::newRow("a lone asterisk finds everyone with that field")
            << c("", "", "", "", "", "*") << true << QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9" }
            << false;
        // Quotes and SQL keywords are matched as plain name text, so both rows find nobody and the
        // Members table still holds nine rows afterwards.
        QTest::newRow("injection text in an exact search finds nothing")
            << c("", "", "x' OR '1'='1") << false << QStringList {} << false;
        QTest::newRow("injection text in a wildcard search finds nothing")
            << c("", "", "x' OR 1=1 --*") << true << QStringList {} << false;
        QTest::newRow("no criterion at all") << c("", "", "") << false << QStringList {} << false;
    }

    void search()
    {
        QFETCH(QStringList, criteria);
        QFETCH(bool, result);
        QFETCH(QStringList, found);
        QFETCH(bool, refused);
        MembersFixture f;
        addHall(f);
        clsMemberItem wanted(f.host);
        wanted.setID(criteria[0]);
        wanted.setFirstName(criteria[1]);
        wanted.setLastName(criteria[2]);
        wanted.setCreateDate(criteria[3]);
        wanted.setDueDate(criteria[4]);
        wanted.setAddress(criteria[5]);
        // An OK answer is queued only for refused rows; the count check below confirms that no box
        // appears on the others.
        if (refused)
            f.env.messageBox.expect(platform::vb::ResultOK);

        clsSerach search(f.host);
        // Before Search the collection is null, not merely empty.
        QVERIFY(!search.SearchResultsCollection());
        QCOMPARE(search.Search(wanted), result);
        QCOMPARE(ids(search.SearchResultsCollection()), found);
        QCOMPARE(f.env.messageBox.calls.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(f.env.messageBox.last().text, kRefusal);
            QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Search"));
            QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
        }
        // The pointer is back to default, the table keeps nine rows and the criteria item is
        // unchanged, so a search neither writes rows nor rewrites the wildcard it was given.
        QCOMPARE(f.env.pointer.screen(), platform::PointerDefault);
        QCOMPARE(f.count(QStringLiteral("Members")), 9);
        QCOMPARE(wanted.FirstName(), criteria[1]);
    }

    // Found members are full objects: Joan (2) is due and John (1) is not, and Jo's (4) account
    // points back to member 4 with an account number above 0.
    void foundMembersCarryTheirAccountAndDueFlag()
    {
        MembersFixture f;
        addHall(f);
        clsMemberItem wanted(f.host);
        wanted.setFirstName(QStringLiteral("Jo*"));
        clsSerach search(f.host);
        QVERIFY(search.Search(wanted));
        const MemberCollection results = search.SearchResultsCollection();
        QVERIFY(results->item(QStringLiteral("2"))->IsDue());
        QVERIFY(!results->item(QStringLiteral("1"))->IsDue());
        QCOMPARE(results->item(QStringLiteral("4"))->Account()->MemberID(), QStringLiteral("4"));
        QVERIFY(results->item(QStringLiteral("4"))->Account()->AccountNo() > 0);
    }

    // Here the two wildcards that are refused on the filled table give false with no box and an
    // empty collection that is not null, so count() can be called on it.
    void aWildcardSearchOfAnEmptyTableGivesFalse()
    {
        MembersFixture f;
        clsMemberItem wanted(f.host);
        wanted.setFirstName(QStringLiteral("Jo*"));
        wanted.setLastName(QStringLiteral("Sm*"));
        clsSerach search(f.host);
        QVERIFY(!search.Search(wanted));
        QCOMPARE(search.SearchResultsCollection()->count(), 0);
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }

    // A member whose due date is no date is found as far as its row reads, with the members
    // after it, and the damage is reported once, from the search.
    void anUnreadableDueDateIsFoundAndReportedOnce_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QString>("place");
        QTest::newRow("exact") << "Ann"
                               << "clsSerach:mbDirectSearch Method";
        QTest::newRow("wildcard") << "An*"
                                  << "clsSerach:mbWildCardSearch Method";
    }
    // Ann's second row has the due date "abc"; all three Anns still come back in order, one box
    // appears, and its second line is "00/" plus the exact or wildcard search method, for Ann and
    // An* respectively.
    void anUnreadableDueDateIsFoundAndReportedOnce()
    {
        QFETCH(QString, firstName);
        QFETCH(QString, place);
        MembersFixture f;
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"));
        f.addMember(QStringLiteral("2"), QStringLiteral("Ann"), QStringLiteral("Ray"), QStringLiteral("abc"));
        f.addMember(QStringLiteral("3"), QStringLiteral("Ann"), QStringLiteral("Day"));
        f.env.messageBox.expect(platform::vb::ResultOK);
        clsMemberItem wanted(f.host);
        wanted.setFirstName(firstName);
        clsSerach search(f.host);
        QVERIFY(search.Search(wanted));
        QCOMPARE(ids(search.SearchResultsCollection()), QStringList({ "1", "2", "3" }));
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text.section(QStringLiteral("\r\n"), 1, 1), QStringLiteral("00/") + place);
    }

    // A bare host has no connection, so Search gives false and reports 91 from the direct search
    // path, taken because Ann has no asterisk.
    void aSearchWithoutConnectionFails()
    {
        testsupport::TestEnvironment env;
        env.messageBox.expect(platform::vb::ResultOK);
        auto host = PatronStoreHost::create();
        clsMemberItem wanted(host);
        wanted.setFirstName(QStringLiteral("Ann"));
        clsSerach search(host);
        QVERIFY(!search.Search(wanted));
        QCOMPARE(env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("91\r\n00/clsSerach:mbDirectSearch Method"));
    }

    // With no search run the collection is null, so selection reports error 91 with the
    // object-not-set text and returns false.
    void selectionBeforeAnySearchFails()
    {
        MembersFixture f;
        f.env.messageBox.expect(platform::vb::ResultOK);
        clsSerach search(f.host);
        QVERIFY(!search.ShowSearchSelect());
        QCOMPARE(f.env.messageBox.last().text,
            QStringLiteral("91\r\n00/clsSerach:ShowSearchSelect\r\nObject variable or With block variable not set"));
    }

    void noneOrOneResultNeedsNoDialog_data()
    {
        QTest::addColumn<QString>("firstName");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("one") << "Sean" << QStringList { "5" };
        QTest::newRow("none") << "Zz*" << QStringList {};
    }

    // One or zero results return true without building a dialog, made stays 0, and the collection
    // compares equal to the one held before.
    void noneOrOneResultNeedsNoDialog()
    {
        QFETCH(QString, firstName);
        QFETCH(QStringList, found);
        MembersFixture f;
        addHall(f);
        ScriptedDialog::Script script;
        // The factory captures script by reference, so every dialog it builds counts itself there.
        f.host->setSearchSelectDialogFactory([&] { return std::make_unique<ScriptedDialog>(script); });
        clsMemberItem wanted(f.host);
        wanted.setFirstName(firstName);
        clsSerach search(f.host);
        search.Search(wanted);
        const MemberCollection before = search.SearchResultsCollection();
        QVERIFY(search.ShowSearchSelect());
        QCOMPARE(script.made, 0);
        QCOMPARE(search.SearchResultsCollection(), before);
        QCOMPARE(ids(before), found);
    }

    void selectionFromSeveral_data()
    {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("closed with the close box") << "" << false << QStringList { "4", "6", "9" };
        QTest::newRow("one picked") << "6" << true << QStringList { "6" };
    }

    // Last name Lee gives 4, 6 and 9, so the dialog is made once. A cancel returns false with all
    // three kept and no Close; picking 6 returns true, calls Close and leaves only 6.
    void selectionFromSeveral()
    {
        QFETCH(QString, pick);
        QFETCH(bool, result);
        QFETCH(QStringList, after);
        MembersFixture f;
        addHall(f);
        ScriptedDialog::Script script;
        script.pick = pick;
        f.host->setSearchSelectDialogFactory([&] { return std::make_unique<ScriptedDialog>(script); });
        clsMemberItem wanted(f.host);
        wanted.setLastName(QStringLiteral("Lee"));
        clsSerach search(f.host);
        QVERIFY(search.Search(wanted));
        QObject owner;
        // The owner passed here must reach ShowModal unchanged, which script.owner records.
        QCOMPARE(search.ShowSearchSelect(&owner), result);
        QCOMPARE(script.made, 1);
        QCOMPARE(script.owner, &owner);
        QCOMPARE(script.closedByCode, result);
        QCOMPARE(ids(search.SearchResultsCollection()), after);
        if (result)
            QVERIFY(search.SearchResultsCollection()->contains(pick));
    }

    // With no dialog factory installed, three results bring error 429 on the box's first line, and
    // the three results stay in place.
    void severalResultsWithoutAnInstalledDialogFail()
    {
        MembersFixture f;
        addHall(f);
        clsMemberItem wanted(f.host);
        wanted.setLastName(QStringLiteral("Lee"));
        clsSerach search(f.host);
        QVERIFY(search.Search(wanted));
        f.env.messageBox.expect(platform::vb::ResultOK);
        QVERIFY(!search.ShowSearchSelect());
        QCOMPARE(f.env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 0), QStringLiteral("429"));
        QCOMPARE(search.SearchResultsCollection()->count(), 3);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestSearch)
#include "tst_search.moc"
