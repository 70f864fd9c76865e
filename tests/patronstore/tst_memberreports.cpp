// The membership reports: the three report objects, their queries and orders, and the list and
// statement layouts read back through the band log and as files.

#include "tests/patronstore/MembersFixture.h"
#include "tests/platform/ReadBack.h"

#include "patronstore/report/MemberReports.h"
#include "platform/report/BandLog.h"
#include "platform/report/BandReport.h"
#include "platform/report/IReportViewer.h"
#include "tests/support/RecordingViewer.h"
#include "platform/report/PageRenderer.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

using namespace patronstore;
using report::bandLog;

namespace {

using testsupport::RecordingViewer;

// Maps a report type to its report object: the statement for ertMemberDetails, the valid list for
// ertValidMembers, and the expired list for every other value. An out-of-range type therefore
// still yields a report here, unlike GetReport, which the tests show returning null for 3.
std::unique_ptr<IReport> makeReport(int type, const HostPtr &host, report::IReportViewer *viewer)
{
    switch (type) {
    case ertMemberDetails:
        return std::make_unique<clsRTransactions>(host, viewer);
    case ertValidMembers:
        return std::make_unique<clsRValidMembers>(host, viewer);
    default:
        return std::make_unique<clsRDueMembers>(host, viewer);
    }
}

// Collects one field's text from each logged band, in band order; an empty band list gives an
// empty list.
QStringList column(const QList<report::LoggedBand> &bands, const QString &field)
{
    QStringList texts;
    for (const auto &band : bands)
        texts.append(band.field(field));
    return texts;
}

// The captions of the labels of the first band of a section (the band log holds fields only).
QStringList labels(const report::Document &document, const QString &section)
{
    QStringList texts;
    // controls and shown are parallel lists, so index i of shown holds what was drawn for control
    // i. The loop stops after the first band whose section matches, so a header repeated per
    // member contributes its captions once, and a section with no band gives an empty list.
    for (const report::PlacedBand *band : document.bands()) {
        if (band->section != section)
            continue;
        for (qsizetype i = 0; i < band->controls.size(); ++i)
            if (band->controls.at(i).kind == report::Control::Label)
                texts.append(band->shown.at(i).text);
        break;
    }
    return texts;
}

} // namespace

class TestMemberReports : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and dropped in cleanup, so each test starts from a fresh database and an
    // empty message-box record.
    std::unique_ptr<MembersFixture> fx;
    // Records what the reports hand to the viewer: shown documents, modal flags and printed
    // documents. init resets it so every count starts at zero in each test.
    RecordingViewer viewer;

    // A member with an account holding the balance; the clock's today is 14/12/2026.
    void addMember(const QString &id, const QString &first, const QString &last, const QString &due, double minutes,
        double balance, int accountNo)
    {
        // The member's row: the start date and the third date are fixed at 01/01/2026, the email
        // is the lowercased first name at example.org, and the phone is 0123. The minutes feed the
        // time columns, so 125 minutes prints as 2:05.
        fx->addMemberRow({ id, first, last, QStringLiteral("1 High St"), QStringLiteral("01/01/2026"), due,
            QStringLiteral("01/01/2026"), QStringLiteral("%1@example.org").arg(first.toLower()), QStringLiteral("0123"),
            QString(), minutes });
        // One account per member, so the account number ties the transactions added by
        // addTransaction to this member. The balance here is what the lists show, and it is what
        // the statement header shows as its end balance.
        fx->exec(QStringLiteral("INSERT INTO Accounts (AccountNo,Member_ID,Ballance,Comments) VALUES (?,?,?,'')"),
            { accountNo, id, balance });
    }
    void addTransaction(int accountNo, int number, double credit, double debit, const QString &comment)
    {
        // The date is derived from the transaction number: number 1 falls on 01/12/2026 at 09:30,
        // number 2 on 02/12/2026, and so on, so numbering also fixes date order. BallanceLine is
        // stored as 0, while the running balances the tests expect (10, 6, 1,240.50) follow the
        // credits and debits.
        fx->exec(QStringLiteral("INSERT INTO Transactions (AccountNo,Transact_ID,Credit,Debit,TransDate,BallanceLine,"
                                "Comments) VALUES (?,?,?,?,?,0,?)"),
            { accountNo, number, credit, debit, QDateTime(QDate(2026, 12, 1).addDays(number - 1), QTime(9, 30)),
                comment });
    }
    report::BandReport *create(
        IReport &report, int sort = ersUnspecified, const std::optional<QString> &member = std::nullopt)
    {
        // Returns null on a failed Create, so the callers' QVERIFY(layout) stops the test before
        // CurrentReport is reached. CurrentReport throws VbError while no Create has succeeded.
        if (!report.Create(sort, member))
            return nullptr;
        return report.CurrentReport();
    }

private slots:
    void init()
    {
        fx = std::make_unique<MembersFixture>();
        QVERIFY(fx->connected);
        // Assigning a fresh viewer clears the recordings left by the previous test.
        viewer = RecordingViewer();
    }
    void cleanup() { fx.reset(); }

    void namesAndTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        // The type column doubles as ReportType's value: 0, 1 and 2 are the statement, the valid
        // list and the expired list.
        QTest::newRow("statement") << 0 << "Member Account Details";
        QTest::newRow("valid") << 1 << "Valid Memberships";
        QTest::newRow("expired") << 2 << "Expired Memberships";
    }
    void namesAndTypes()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        auto report = makeReport(type, fx->host, &viewer);
        QCOMPARE(report->Name(), name);
        QCOMPARE(int(report->ReportType()), type);
        // Nothing to show before a successful Create.
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, report->Show());
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, report->CurrentReport());
    }

    void sortTexts_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("statement");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("sortBy");
        // Sort codes 0 and 7 both give a single space and "Not specified", so a code outside 1 to
        // 4 falls back to no ORDER BY. Only the minutes sort differs between the reports: the
        // statement orders MinutesUsed ascending and the lists descending, and both break ties by
        // ID.
        QTest::newRow("unspecified") << 0 << " "
                                     << " "
                                     << "Not specified";
        QTest::newRow("id") << 1 << " ORDER BY Members.ID"
                            << " ORDER BY Members.ID"
                            << "MemberID";
        QTest::newRow("minutes") << 2 << " ORDER BY Members.MinutesUsed, Members.ID"
                                 << " ORDER BY Members.MinutesUsed DESC, Members.ID"
                                 << "Time Used";
        QTest::newRow("first") << 3 << " ORDER BY Members.FirstName, Members.LastName"
                               << " ORDER BY Members.FirstName, Members.LastName"
                               << "First Name";
        QTest::newRow("last") << 4 << " ORDER BY Members.LastName, Members.FirstName"
                              << " ORDER BY Members.LastName, Members.FirstName"
                              << "Last Name";
        QTest::newRow("other") << 7 << " "
                               << " "
                               << "Not specified";
    }
    void sortTexts()
    {
        QFETCH(int, sort);
        QFETCH(QString, statement);
        QFETCH(QString, list);
        QFETCH(QString, sortBy);
        QCOMPARE(ReportOrderText(ertMemberDetails, sort), statement);
        QCOMPARE(ReportOrderText(ertDueMembers, sort), list);
        QCOMPARE(SortByText(sort), sortBy);
        // With no member, the statement's SQL ends in the order text and binds no parameters.
        QVariantList params;
        QVERIFY(clsRTransactions::sqlText(sort, std::nullopt, &params).endsWith(statement));
        QVERIFY(params.isEmpty());

        // One member whose due date is after today, so the valid list has a page header, and its
        // fldSortBy must show SortByText for the same code.
        addMember(
            QStringLiteral("7"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 5, 0, 1);
        clsRValidMembers valid(fx->host, &viewer);
        report::BandReport *layout = create(valid, sort);
        QVERIFY(layout);
        QCOMPARE(
            bandLog(layout->Run(), QStringLiteral("PageHeader")).first().field(QStringLiteral("fldSortBy")), sortBy);
    }

    void minutesSortRunsUpForTheStatementAndDownForTheLists()
    {
        // Minutes are 90, 30 and 30. Ascending with ID as the tiebreak gives 2, 3, 1 for the
        // statement; descending gives 1, 2, 3 for the valid list, with the two 30s still in ID
        // order.
        addMember(
            QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 90, 0, 1);
        addMember(
            QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Cole"), QStringLiteral("01/01/2030"), 30, 0, 2);
        addMember(
            QStringLiteral("3"), QStringLiteral("Cy"), QStringLiteral("Dean"), QStringLiteral("01/01/2030"), 30, 0, 3);
        clsRTransactions statement(fx->host, &viewer);
        report::BandReport *layout = create(statement, ersMinutesUsed);
        QVERIFY(layout);
        QCOMPARE(column(bandLog(layout->Run(), QStringLiteral("GroupHeader1")), QStringLiteral("fldID")),
            QStringList({ "2", "3", "1" }));
        clsRValidMembers valid(fx->host, &viewer);
        layout = create(valid, ersMinutesUsed);
        QVERIFY(layout);
        QCOMPARE(column(bandLog(layout->Run(), QStringLiteral("Detail")), QStringLiteral("fldID")),
            QStringList({ "1", "2", "3" }));
        // Every due date is in 2030, after the clock's 14/12/2026, so the expired list has no
        // Detail bands whatever the order.
        clsRDueMembers due(fx->host, &viewer);
        layout = create(due, ersLastName);
        QVERIFY(layout);
        QCOMPARE(bandLog(layout->Run(), QStringLiteral("Detail")).size(), 0);
    }

    void anUnknownMemberFindsNoRecords_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("unknown") << "999";
        // The ID is bound, so text that would widen a written condition finds nobody either.
        QTest::newRow("condition text") << "1' OR '1'='1";
    }
    void anUnknownMemberFindsNoRecords()
    {
        QFETCH(QString, id);
        addMember(
            QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 0, 0, 1);
        clsRTransactions statement(fx->host, &viewer);
        // A failed Create raises exactly one "No records found" box, with the Exclamation icon and
        // the service title. It leaves nothing to show, so Show throws and the viewer records
        // nothing.
        QVERIFY(!statement.Create(ersUnspecified, id));
        QCOMPARE(fx->env.messageBox.calls.size(), 1);
        QCOMPARE(fx->env.messageBox.calls[0].text, QStringLiteral("No records found"));
        QCOMPARE(fx->env.messageBox.calls[0].icon(), int(platform::vb::Exclamation));
        QCOMPARE(fx->env.messageBox.calls[0].title, QStringLiteral("Membership DB Service"));
        QVERIFY_THROWS_EXCEPTION(vbrt::VbError, statement.Show());
        QVERIFY(viewer.shown.isEmpty());

        // The known member alone, and a failed Create keeps the statement made before it.
        QVERIFY(statement.Create(ersUnspecified, QStringLiteral("1")));
        report::BandReport *before = statement.CurrentReport();
        // The failure leaves CurrentReport pointing at the same report object, which still runs to
        // member 1 alone.
        QVERIFY(!statement.Create(ersUnspecified, id));
        QCOMPARE(statement.CurrentReport(), before);
        QCOMPARE(column(bandLog(before->Run(), QStringLiteral("GroupHeader1")), QStringLiteral("fldID")),
            QStringList({ "1" }));
        // Show(true) records one modal viewing, and PrintIt records one printed document.
        statement.Show(true);
        QCOMPARE(viewer.modals, QList<bool>({ true }));
        statement.PrintIt();
        QCOMPARE(viewer.printed.size(), 1);
    }

    void printMemberPreviewsOrPrintsOneMember()
    {
        addMember(
            QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 0, 0, 1);
        addMember(
            QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Cole"), QStringLiteral("01/01/2030"), 0, 0, 2);
        // GetReport, unlike makeReport, gives null for a type outside the three. For a known type
        // it returns a report of that type.
        QVERIFY(!GetReport(fx->host, 3, &viewer));
        QCOMPARE(int(GetReport(fx->host, ertDueMembers, &viewer)->ReportType()), int(ertDueMembers));

        MemberPtr bob = fx->newMember();
        bob->setID(QStringLiteral("2"));
        // The third argument is bModal and the fourth sends to the printer. Previewing hands one
        // document to the viewer, modally, and that document holds only Bob's group header.
        PrintMember(fx->host, bob, true, false, &viewer);
        QCOMPARE(viewer.shown.size(), 1);
        QCOMPARE(viewer.modals, QList<bool>({ true }));
        QCOMPARE(column(bandLog(viewer.shown[0], QStringLiteral("GroupHeader1")), QStringLiteral("fldID")),
            QStringList({ "2" }));
        // To the printer: no preview, whatever bModal says.
        PrintMember(fx->host, bob, true, true, &viewer);
        // The shown count stays at the one earlier preview while the printed count becomes one.
        QCOMPARE(viewer.shown.size(), 1);
        QCOMPARE(viewer.printed.size(), 1);

        MemberPtr nobody = fx->newMember();
        nobody->setID(QStringLiteral("9"));
        // An ID with no rows shows nothing new and raises one "No records found" box.
        PrintMember(fx->host, nobody, false, false, &viewer);
        QCOMPARE(viewer.shown.size(), 1);
        QCOMPARE(fx->env.messageBox.calls.size(), 1);
        QCOMPARE(fx->env.messageBox.calls[0].text, QStringLiteral("No records found"));
        // A null member raises no box: the count stays at the one raised for the unknown member.
        PrintMember(fx->host, nullptr, false, false, &viewer);
        QCOMPARE(fx->env.messageBox.calls.size(), 1);
    }

    void validVersusExpiredByDueDate()
    {
        // Due dates sit around the clock's today of 14/12/2026. Only a due date after today is
        // valid (Tomorrow), and only one before today is expired (Yesterday and LastYear, in ID
        // order 1, 4). A due date equal to today falls in neither list.
        addMember(QStringLiteral("1"), QStringLiteral("Yesterday"), QStringLiteral("A"), QStringLiteral("13/12/2026"),
            0, 0, 1);
        addMember(
            QStringLiteral("2"), QStringLiteral("Today"), QStringLiteral("B"), QStringLiteral("14/12/2026"), 0, 0, 2);
        addMember(QStringLiteral("3"), QStringLiteral("Tomorrow"), QStringLiteral("C"), QStringLiteral("15/12/2026"), 0,
            0, 3);
        addMember(QStringLiteral("4"), QStringLiteral("LastYear"), QStringLiteral("D"), QStringLiteral("20/12/2025"), 0,
            0, 4);
        clsRValidMembers valid(fx->host, &viewer);
        report::BandReport *layout = create(valid, ersMemberID);
        QVERIFY(layout);
        QCOMPARE(column(bandLog(layout->Run(), QStringLiteral("Detail")), QStringLiteral("fldFirstName")),
            QStringList({ "Tomorrow" }));
        clsRDueMembers due(fx->host, &viewer);
        layout = create(due, ersMemberID);
        QVERIFY(layout);
        QCOMPARE(column(bandLog(layout->Run(), QStringLiteral("Detail")), QStringLiteral("fldFirstName")),
            QStringList({ "Yesterday", "LastYear" }));
        // The first label of the expired list's page header is its heading, so both lists share
        // one layout and differ only in that heading.
        QCOMPARE(labels(layout->Run(), QStringLiteral("PageHeader")).first(), QStringLiteral("Expired Memberships"));
    }

    void listLayout()
    {
        // Balances are 12.5, 1234.25 and 0, with minutes 125, 60 and 5. The footer totals are
        // therefore 1246.75 and 190 minutes, printed as 3:10.
        addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 125,
            12.5, 1);
        addMember(QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Cole"), QStringLiteral("02/01/2030"), 60,
            1234.25, 2);
        addMember(
            QStringLiteral("3"), QStringLiteral("Cy"), QStringLiteral("Dean"), QStringLiteral("03/01/2030"), 5, 0, 3);
        clsRValidMembers valid(fx->host, &viewer);
        report::BandReport *layout = create(valid, ersMemberID);
        QVERIFY(layout);
        const report::Document &doc = layout->Run();
        // The document title is neither the heading label nor the report's Name.
        QCOMPARE(doc.title, QStringLiteral("OV Memberships"));
        const auto header = bandLog(doc, QStringLiteral("PageHeader")).first();
        QCOMPARE(labels(doc, QStringLiteral("PageHeader")),
            QStringList({ "Valid Memberships", "Report Date:", "Sort by:" }));
        QCOMPARE(header.field(QStringLiteral("fldReportDate")), QStringLiteral("14/12/2026"));
        QCOMPARE(header.field(QStringLiteral("fldSortBy")), QStringLiteral("MemberID"));
        // The group header's labels are the column titles, in the same order as the Detail texts
        // below.
        const auto titles = labels(doc, QStringLiteral("GroupHeader1"));
        QCOMPARE(titles,
            QStringList(
                { "ID", "First Name", "Last Name", "Start Date", "End Date", "Email", "Balance", "Time spent" }));
        const auto rows = bandLog(doc, QStringLiteral("Detail"));
        QCOMPARE(rows.size(), 3);
        // A Detail row's texts run in column order. List balances print with no fixed decimals and
        // no grouping (12.5, 0), unlike the statement's 12.50.
        QCOMPARE(rows[0].texts,
            QStringList({ "1", "Ann", "Bell", "01/01/2026", "01/01/2030", "ann@example.org", "12.5", "2:05" }));
        QCOMPARE(column(rows, QStringLiteral("fldBalance")), QStringList({ "12.5", "1234.25", "0" }));
        QCOMPARE(column(rows, QStringLiteral("fldTimeSpent")), QStringList({ "2:05", "1:00", "0:05" }));
        const auto totals = bandLog(doc, QStringLiteral("GroupFooter1")).first();
        // The count is written with the word "users" even for a single member, as the file tests
        // show with "1 users".
        QCOMPARE(totals.field(QStringLiteral("fldETotalUsers")), QStringLiteral("3 users"));
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalBalance")), QStringLiteral("1246.75"));
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalTimeSpent")), QStringLiteral("3:10"));
        const auto footer = bandLog(doc, QStringLiteral("PageFooter")).first();
        QCOMPARE(footer.field(QStringLiteral("fldPage")), QStringLiteral("Page 1"));
        QCOMPARE(footer.field(QStringLiteral("fldVersion")), QStringLiteral("Members summary 2.0.0"));
        // The printed-at field comes from the fixture clock through GeneralDate, so the expected
        // text follows the clock rather than a fixed string.
        QCOMPARE(footer.field(QStringLiteral("fldPrintedAt")), vbrt::GeneralDate(fx->env.clock.now()));
    }

    void anEmptyListCountsNoUsers()
    {
        // With no members and the default sort, the list still emits one group header and one
        // footer, and the footer counts "0 users".
        clsRDueMembers due(fx->host, &viewer);
        report::BandReport *layout = create(due);
        QVERIFY(layout);
        const auto totals = bandLog(layout->Run(), QStringLiteral("GroupFooter1"));
        QCOMPARE(totals.size(), 1);
        QCOMPARE(totals[0].field(QStringLiteral("fldETotalUsers")), QStringLiteral("0 users"));
        QCOMPARE(bandLog(layout->Run(), QStringLiteral("GroupHeader1")).size(), 1);
    }

    void statementLayout()
    {
        // Ann has balance 12.5 and credits of 10 and 1234.5 with a debit of -4 between them;
        // debits are stored negative and shown so. Bob has an account but no transactions, and Cy
        // has balance 2 with one credit of 2.
        addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 125,
            12.5, 1);
        addTransaction(1, 1, 10, 0, QStringLiteral("Opening"));
        addTransaction(1, 2, 0, -4, QStringLiteral("Time"));
        addTransaction(1, 3, 1234.5, 0, QStringLiteral("Top up"));
        addMember(
            QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Cole"), QStringLiteral("01/01/2030"), 0, 0, 2);
        addMember(
            QStringLiteral("3"), QStringLiteral("Cy"), QStringLiteral("Dean"), QStringLiteral("01/01/2030"), 0, 2, 3);
        addTransaction(3, 1, 2, 0, QStringLiteral("Opening"));
        clsRTransactions statement(fx->host, &viewer);
        report::BandReport *layout = create(statement, ersMemberID);
        QVERIFY(layout);
        const report::Document &doc = layout->Run();
        QCOMPARE(doc.title, QStringLiteral("Member details"));

        const auto headers = bandLog(doc, QStringLiteral("GroupHeader1"));
        // Bob appears among the headers although his account holds no transaction.
        QCOMPARE(column(headers, QStringLiteral("fldID")), QStringList({ "1", "2", "3" }));
        const auto &ann = headers[0];
        QCOMPARE(labels(doc, QStringLiteral("GroupHeader1")),
            QStringList({ "Member Statement", "ID", "First Name:", "Last Name:", "Address:", "Email:", "Telephone:",
                "Start Date:", "End Date:", "Time Used:", "Balance", "No", "Date", "Details", "Credit", "Debit",
                "Balance" }));
        QCOMPARE(ann.field(QStringLiteral("fldFirstName")), QStringLiteral("Ann"));
        QCOMPARE(ann.field(QStringLiteral("fldSurname")), QStringLiteral("Bell"));
        QCOMPARE(ann.field(QStringLiteral("fldAddress")), QStringLiteral("1 High St"));
        QCOMPARE(ann.field(QStringLiteral("fldEmail")), QStringLiteral("ann@example.org"));
        QCOMPARE(ann.field(QStringLiteral("fldPhoneNo")), QStringLiteral("0123"));
        QCOMPARE(ann.field(QStringLiteral("fldStartDate")), QStringLiteral("01/01/2026"));
        QCOMPARE(ann.field(QStringLiteral("fldEndDate")), QStringLiteral("01/01/2030"));
        QCOMPARE(ann.field(QStringLiteral("fldTimeUsed")), QStringLiteral("2:05"));
        // The header's end balance comes from the account with two decimals, 12.50, while the list
        // shows the same balance as 12.5.
        QCOMPARE(ann.field(QStringLiteral("fldEndBalance")), QStringLiteral("12.50"));

        // Bob's account holds no transaction: his header stands right before Cy's.
        QList<QString> order;
        // Only group headers and details are kept, so page headers and footers don't break up the
        // member order.
        for (const report::PlacedBand *band : doc.bands())
            if (band->kind == report::Section::GroupHeader || band->kind == report::Section::Detail)
                order.append(band->section);
        QCOMPARE(order,
            QStringList({ "GroupHeader1", "Detail", "Detail", "Detail", "GroupHeader1", "GroupHeader1", "Detail" }));

        const auto rows = bandLog(doc, QStringLiteral("Detail"));
        // The date column is GeneralDate of the stored TransDate, here 01/12/2026 09:30 from
        // transaction number 1.
        QCOMPARE(rows[0].texts,
            QStringList({ "1", vbrt::GeneralDate(QDateTime(QDate(2026, 12, 1), QTime(9, 30))), "Opening", "10.00",
                "0.00", "10.00" }));
        QCOMPARE(column(rows, QStringLiteral("fldDebit")), QStringList({ "0.00", "-4.00", "0.00", "0.00" }));
        // The running balance adds credit and debit row by row and restarts for each member: 10,
        // then 10 - 4 = 6, then 6 + 1234.5 = 1,240.50 with thousands grouping. Cy then starts
        // again at 2.00.
        QCOMPARE(column(rows, QStringLiteral("fldBallance")), QStringList({ "10.00", "6.00", "1,240.50", "2.00" }));

        // Row colours alternate from white and run on across members.
        QList<QColor> colours;
        // Each row's background colour is read from its lblTransBack control; Bob's header-only
        // group contributes none.
        for (const report::PlacedBand *band : doc.bands())
            for (const report::Control &control : band->controls)
                if (control.name == QLatin1String("lblTransBack"))
                    colours.append(control.backColor);
        const QColor white(0xFF, 0xFF, 0xFF);
        const QColor pale(0xFF, 0xFF, 0xC0);
        // Ann's three rows are white, pale, white and Cy's single row is pale, so the alternation
        // carries on across members instead of restarting.
        QCOMPARE(colours, QList<QColor>({ white, pale, white, pale }));

        const auto footer = bandLog(doc, QStringLiteral("PageFooter")).first();
        QCOMPARE(footer.field(QStringLiteral("fldPage")), QStringLiteral("Page 1"));
        // The statement's footer version text differs from the list's.
        QCOMPARE(footer.field(QStringLiteral("fldVersion")), QStringLiteral("Member details. 2.0.0"));
        QCOMPARE(footer.field(QStringLiteral("fldPrintedAt")), vbrt::GeneralDate(fx->env.clock.now()));
    }

    void longStatementsPageAndListTheirMembers()
    {
        // Ann gets 40 credits of 1 and Bob 28 debits of -1, enough rows to run onto a second page.
        addMember(
            QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 0, 0, 1);
        for (int i = 1; i <= 40; ++i)
            addTransaction(1, i, 1, 0, QStringLiteral("Top up"));
        addMember(
            QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Cole"), QStringLiteral("01/01/2030"), 0, 0, 2);
        for (int i = 1; i <= 28; ++i)
            addTransaction(2, i, 0, -1, QStringLiteral("Time"));
        clsRTransactions statement(fx->host, &viewer);
        report::BandReport *layout = create(statement, ersMemberID);
        QVERIFY(layout);
        const report::Document &doc = layout->Run();
        QCOMPARE(doc.pages.size(), 2);
        const auto footers = bandLog(doc, QStringLiteral("PageFooter"));
        // Each page carries its own footer, with a one-based page number.
        QCOMPARE(footers.size(), doc.pages.size());
        for (int i = 0; i < footers.size(); ++i)
            QCOMPARE(footers[i].field(QStringLiteral("fldPage")), QStringLiteral("Page %1").arg(i + 1));
        // Bob's balance restarts at zero, so after 28 debits of -1 it ends at -28.00 and not at 40
        // - 28.
        QCOMPARE(bandLog(doc, QStringLiteral("Detail")).last().field(QStringLiteral("fldBallance")),
            QStringLiteral("-28.00"));
        // One entry per page, under "Members", for the member whose header the page shows last.
        QCOMPARE(doc.toc.size(), doc.pages.size());
        // Entry paths join "Members" and "ID-First Last" with a backslash. Table page numbers are
        // one-based, so the last entry's page equals the page count.
        QCOMPARE(doc.toc.first().path, QStringLiteral("Members\\1-Ann Bell"));
        QCOMPARE(doc.toc.last().path, QStringLiteral("Members\\2-Bob Cole"));
        QCOMPARE(doc.toc.last().page, doc.pages.size());

        // When this environment variable is set, the statement is also written as a PDF into that
        // directory; no assertion depends on the variable.
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            QVERIFY(report::writePdf(doc, qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/statement.pdf")));
    }

    void saveByEnding_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("written");
        // The ending picks the file type. rtf, txt in any case, and xls files are written; a doc
        // file is not written and raises one message box instead.
        QTest::newRow("rtf lower case") << "list.rtf" << true;
        QTest::newRow("text") << "list.TXT" << true;
        QTest::newRow("workbook") << "list.xls" << true;
        QTest::newRow("word") << "list.doc" << false;
    }
    void saveByEnding()
    {
        QFETCH(QString, name);
        QFETCH(bool, written);
        addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 125,
            12.5, 1);
        clsRValidMembers valid(fx->host, &viewer);
        QVERIFY(valid.Create(ersMemberID));
        const QString path = fx->env.path(name);
        valid.SaveIt(path);
        QCOMPARE(QFile::exists(path), written);
        QCOMPARE(fx->env.messageBox.calls.size(), written ? 0 : 1);
        // The workbook must hold the detail row and the footer row of count, total balance and
        // total time.
        if (name.endsWith(QLatin1String(".xls"))) {
            QString error;
            const QList<QStringList> rows = readback::workbookRows(path, &error);
            // An empty result together with an error means the reading helper could not open the
            // file, so the test is skipped rather than failed.
            if (rows.isEmpty() && !error.isEmpty())
                QSKIP(qPrintable(QStringLiteral("openpyxl cannot read it: ") + error));
            QVERIFY(rows.contains(
                QStringList({ "1", "Ann", "Bell", "01/01/2026", "01/01/2030", "ann@example.org", "12.5", "2:05" })));
            QVERIFY(rows.contains(QStringList({ "1 users", "12.5", "2:05" })));
        }
        if (name.endsWith(QLatin1String(".TXT"))) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The text file is tab-separated with CRLF line ends, one member per line in the
            // list's column order.
            QVERIFY(file.readAll().contains("1\tAnn\tBell\t01/01/2026\t01/01/2030\tann@example.org\t12.5\t2:05\r\n"));
        }
        // The RTF content check runs only where unrtf is installed.
        if (written && name.endsWith(QLatin1String(".rtf")) && readback::have(QStringLiteral("unrtf"))) {
            const QString text = readback::rtfAsText(path);
            for (const char *expected : { "Valid Memberships", "Ann", "12.5", "2:05", "1 users" })
                QVERIFY2(text.contains(QLatin1String(expected)), expected);
        }
    }

    // A long list adds its balances up to the cent: a hundred balances of 0.10 summed as doubles
    // print "9.99999999999998".
    void theTotalBalanceIsExact()
    {
        // Each member gets an account numbered like its ID, holding 0.1.
        for (int i = 1; i <= 100; ++i)
            addMember(QString::number(i), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"),
                0, 0.1, i);
        clsRValidMembers valid(fx->host, &viewer);
        report::BandReport *layout = create(valid, ersMemberID);
        QVERIFY(layout);
        const auto totals = bandLog(layout->Run(), QStringLiteral("GroupFooter1")).first();
        // A hundred balances of 0.1 total exactly 10, printed with no decimals.
        QCOMPARE(totals.field(QStringLiteral("fldE_TotalBalance")), QStringLiteral("10"));
    }

    // A workbook holds the money of both reports as numbers in the pattern shown, so that a
    // spreadsheet can add them up; names, dates and times stay text.
    void workbookFiguresAreNumbers_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QList<double>>("numbers");
        QTest::addColumn<QString>("format");
        // For the list, the numbers are the balance 12.5 and its footer total 12.5, both in
        // General format. For the statement, they are 12.5 from the header's end balance, then the
        // credit, debit and running balance of each transaction (10, 0, 10 and 0, -4, 6), all in
        // #,##0.00.
        QTest::newRow("member list: balances and their total")
            << int(ertValidMembers) << QStringList({ "Ann", "2:05", "1 users" }) << QList<double>({ 12.5, 12.5 })
            << "General";
        QTest::newRow("statement: credit, debit, balance")
            << int(ertMemberDetails) << QStringList({ "Ann", "Opening", "Time" })
            << QList<double>({ 12.5, 10, 0, 10, 0, -4, 6 }) << "#,##0.00";
    }
    void workbookFiguresAreNumbers()
    {
        QFETCH(int, type);
        QFETCH(QStringList, texts);
        QFETCH(QList<double>, numbers);
        QFETCH(QString, format);
        addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 125,
            12.5, 1);
        // Ann's account gets two transactions, which only the statement shows; the list reports
        // ignore them.
        addTransaction(1, 1, 10, 0, QStringLiteral("Opening"));
        addTransaction(1, 2, 0, -4, QStringLiteral("Time"));
        const std::unique_ptr<IReport> report = makeReport(type, fx->host, &viewer);
        QVERIFY(report->Create(ersMemberID, std::nullopt));
        const QString path = fx->env.path(QStringLiteral("report.xls"));
        report->SaveIt(path);
        QString error;
        const QList<QList<readback::WorkbookCell>> rows = readback::workbookCells(path, &error);
        if (rows.isEmpty() && !error.isEmpty())
            QSKIP(qPrintable(QStringLiteral("openpyxl cannot read it: ") + error));
        QList<double> found;
        QStringList foundTexts;
        for (const auto &row : rows) {
            for (const readback::WorkbookCell &cell : row) {
                // Every numeric cell must carry the case's format. Strings are gathered for the
                // text check, and other cell kinds are ignored.
                if (cell.value.isDouble()) {
                    found.append(cell.value.toDouble());
                    QCOMPARE(cell.format, format);
                } else if (cell.value.isString()) {
                    foundTexts.append(cell.value.toString());
                }
            }
        }
        // The number of the transaction and the member's ID are texts of the report.
        QCOMPARE(found, numbers);
        for (const QString &text : texts)
            QVERIFY2(foundTexts.contains(text), qPrintable(text));
    }

    void thePdfShowsTheList()
    {
        // The test is skipped where pdftotext is missing, since it reads the list back from the
        // PDF.
        if (!readback::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed (poppler-utils)");
        addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Bell"), QStringLiteral("01/01/2030"), 125,
            12.5, 1);
        addMember(QStringLiteral("2"), QStringLiteral("Bob"), QStringLiteral("Cole"), QStringLiteral("02/01/2030"), 60,
            1234.25, 2);
        clsRValidMembers valid(fx->host, &viewer);
        report::BandReport *layout = create(valid, ersLastName);
        QVERIFY(layout);
        const QString path = fx->env.path(QStringLiteral("list.pdf"));
        QVERIFY(report::writePdf(layout->Run(), path));
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            QFile::copy(path, qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/list.pdf"));
        const QString text = readback::pdfAsText(path);
        // "3:05" is the total of 125 and 60 minutes, and "2 users" counts both members, sorted by
        // last name.
        for (const char *expected : { "Valid Memberships", "Report Date:", "Last Name", "Time spent", "1234.25",
                 "2 users", "3:05", "Page 1", "Members summary 2.0.0" })
            QVERIFY2(text.contains(QLatin1String(expected)), expected);
    }

    // Five members, the first with a balance near the range's top, stored exactly as the members
    // program stores it. Each report lists all five and adds the amounts to the ten-thousandth:
    // the lists count five users and total the balances; the statement shows five members and
    // member 1's transactions, which are the same five amounts, with their running balance. A
    // sum beyond the range on the way that comes back is still right; one that ends beyond it
    // is shown as out of range, with no box.
    void reportsNearTheRangesTopListCountAndTotalEveryMember_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("amounts");
        QTest::addColumn<QStringList>("shown"); // the balances listed, or the statement's running balance
        QTest::addColumn<QString>("total");
        // The balance these rows call the top; every case starts with it as member 1's amount.
        const QString top = QStringLiteral("922337203685477.58");
        // The running sums for fits are top - 100.25 = …377.33, then + 12.5 = …389.83, then + 0,
        // then - 12.25 = …377.58, so every step stays within range.
        const QStringList fits { top, QStringLiteral("-100.25"), QStringLiteral("12.5"), QStringLiteral("0"),
            QStringLiteral("-12.25") };
        // For backAgain, top + 12.5 passes the top and the statement shows it as out of range.
        // Then -100 brings the sum back to …390.08, + 0 leaves it there, and + 0.1 ends it at
        // …390.18, so the total is still exact.
        const QStringList backAgain { top, QStringLiteral("12.5"), QStringLiteral("-100"), QStringLiteral("0"),
            QStringLiteral("0.1") };
        // For beyond, top + 12.5 passes the top and the later amounts only add to it, so every
        // later running balance and the total are out of range.
        const QStringList beyond { top, QStringLiteral("12.5"), QStringLiteral("1234.25"), QStringLiteral("0"),
            QStringLiteral("0.1") };
        const struct
        {
            int type;
            const char *name;
        } reports[] = { { ertValidMembers, "Valid Memberships" }, { ertDueMembers, "Expired Memberships" },
            { ertMemberDetails, "the statement" } };
        for (const auto &report : reports) {
            // The statement shows grouped running balances and a grouped total. The lists show
            // each stored balance as given, with an ungrouped total.
            const bool statement = report.type == ertMemberDetails;
            // Each row's name joins the report's name and the case's phrase.
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QLatin1String(report.name) + QLatin1String(what)));
            };
            row(" totals a sum that fits to the cent")
                << report.type << fits
                << (statement ? QStringList { "922,337,203,685,477.58", "922,337,203,685,377.33",
                        "922,337,203,685,389.83", "922,337,203,685,389.83", "922,337,203,685,377.58" }
                              : fits)
                << (statement ? "922,337,203,685,377.58" : "922337203685377.58");
            row(" totals a sum that passes the top and comes back")
                << report.type << backAgain
                << (statement ? QStringList { "922,337,203,685,477.58", "out of range", "922,337,203,685,390.08",
                        "922,337,203,685,390.08", "922,337,203,685,390.18" }
                              : backAgain)
                << (statement ? "922,337,203,685,390.18" : "922337203685390.18");
            // The lists also give "out of range" as their total here, while their rows still show
            // each balance.
            row(" shows a sum beyond the top as out of range")
                << report.type << beyond
                << (statement ? QStringList { "922,337,203,685,477.58", "out of range", "out of range", "out of range",
                        "out of range" }
                              : beyond)
                << "out of range";
        }
    }
    void reportsNearTheRangesTopListCountAndTotalEveryMember()
    {
        QFETCH(int, type);
        QFETCH(QStringList, amounts);
        QFETCH(QStringList, shown);
        QFETCH(QString, total);
        // Turns the amount text into the value stored for it: it is read as a signed amount,
        // wrapped as StoredMoney, and bound as the query value.
        const auto stored = [](const QString &amount) {
            return StoredMoney(vbrt::TypedMoney::read(amount, vbrt::MoneyForm::SignedAmount).amount()).bound();
        };
        // 01/01/2025 is before the clock's today, so every member is expired for the expired list.
        // The 2030 date makes every member valid for the other two reports.
        const QString due = type == ertDueMembers ? QStringLiteral("01/01/2025") : QStringLiteral("01/01/2030");
        for (int i = 1; i <= 5; ++i) {
            const QString id = QString::number(i);
            // Each member gets 60 minutes, so the lists' time total is 5:00; the email is left
            // empty.
            fx->addMemberRow({ id, QStringLiteral("First%1").arg(i), QStringLiteral("Last"),
                QStringLiteral("1 High St"), QStringLiteral("01/01/2026"), due, QStringLiteral("01/01/2026"), QString(),
                QStringLiteral("0123"), QString(), 60 });
            // Member i's own account holds amount i, which the lists show as that member's
            // balance.
            fx->exec(QStringLiteral("INSERT INTO Accounts (AccountNo,Member_ID,Ballance,Comments) VALUES (?,?,?,'')"),
                { i, id, stored(amounts.at(i - 1)) });
            // The leading minus decides the column: a negative amount goes into Debit as its
            // negative stored value, and any other amount, including 0, goes into Credit. The
            // other column gets 0.
            const bool credit = !amounts.at(i - 1).startsWith(QLatin1Char('-'));
            // Every transaction goes to account 1, so member 1's statement lists all five amounts
            // on days 1 to 5 of December, and members 2 to 5 show headers alone.
            fx->exec(QStringLiteral("INSERT INTO Transactions (AccountNo,Transact_ID,Credit,Debit,TransDate,"
                                    "BallanceLine,Comments) VALUES (1,?,?,?,?,0,'')"),
                { i, credit ? stored(amounts.at(i - 1)) : QVariant(0), credit ? QVariant(0) : stored(amounts.at(i - 1)),
                    QDateTime(QDate(2026, 12, i), QTime(9, 30)) });
        }
        const std::unique_ptr<IReport> report = makeReport(type, fx->host, &viewer);
        report::BandReport *layout = create(*report, ersMemberID);
        QVERIFY(layout);
        const report::Document &doc = layout->Run();
        // Fails, showing the text, if the last message box raised during Create or Run had any
        // text.
        const QString box = fx->env.messageBox.calls.isEmpty() ? QString() : fx->env.messageBox.last().text;
        QVERIFY2(box.isEmpty(), qPrintable(box));

        if (type == ertMemberDetails) {
            const auto headers = bandLog(doc, QStringLiteral("GroupHeader1"));
            QCOMPARE(column(headers, QStringLiteral("fldID")), QStringList({ "1", "2", "3", "4", "5" }));
            // Member 1's header shows the stored near-top balance itself, with grouping.
            QCOMPARE(headers.first().field(QStringLiteral("fldEndBalance")), QStringLiteral("922,337,203,685,477.58"));
            const auto rows = bandLog(doc, QStringLiteral("Detail"));
            QCOMPARE(column(rows, QStringLiteral("fldBallance")), shown);
            // The final running balance is the statement's total.
            QCOMPARE(rows.last().field(QStringLiteral("fldBallance")), total);
        } else {
            const auto rows = bandLog(doc, QStringLiteral("Detail"));
            QCOMPARE(column(rows, QStringLiteral("fldID")), QStringList({ "1", "2", "3", "4", "5" }));
            const auto totals = bandLog(doc, QStringLiteral("GroupFooter1")).first();
            QCOMPARE(totals.field(QStringLiteral("fldETotalUsers")), QStringLiteral("5 users"));
            QCOMPARE(totals.field(QStringLiteral("fldE_TotalTimeSpent")), QStringLiteral("5:00"));
            QCOMPARE(column(rows, QStringLiteral("fldBalance")), shown);
            QCOMPARE(totals.field(QStringLiteral("fldE_TotalBalance")), total);
        }

        // The page as printed says the same.
        if (readback::have(QStringLiteral("pdftotext"))) {
            const QString path = fx->env.path(QStringLiteral("report.pdf"));
            QVERIFY(report::writePdf(doc, path));
            const QString text = readback::pdfAsText(path);
            QVERIFY2(text.contains(total), qPrintable(text));
            if (type != ertMemberDetails)
                QVERIFY2(text.contains(QLatin1String("5 users")), qPrintable(text));
        }
    }

    // A balance near the range's top is wider than the lists' Balance column. On the printed
    // page it and the total stand whole inside their boxes, drawn smaller than the time beside
    // them, so no part is cut off to leave another number; an ordinary balance keeps the type
    // of the time beside it.
    void figuresArePrintedWholeInTheirBoxes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("beside"); // the field of the same band in the row's own type
        QTest::addColumn<bool>("smaller");
        const struct
        {
            int type;
            const char *name;
        } reports[] = { { ertValidMembers, "Valid Memberships" }, { ertDueMembers, "Expired Memberships" } };
        for (const auto &report : reports) {
            const auto row = [&](const char *what) -> QTestData & {
                return QTest::newRow(qPrintable(QLatin1String(report.name) + QLatin1String(what)));
            };
            // Each list has three cases. The near-top balance, and its total with -100.25 (…477.58
            // - 100.25 = …377.33), must print smaller than the time beside them. The ordinary
            // balance -100.25 must print at the time's height.
            row(" prints the balance near the top whole and smaller") << report.type << "Detail"
                                                                      << "fldBalance"
                                                                      << "922337203685477.58"
                                                                      << "fldTimeSpent" << true;
            row(" prints the total near the top whole and smaller") << report.type << "GroupFooter1"
                                                                    << "fldE_TotalBalance"
                                                                    << "922337203685377.33"
                                                                    << "fldE_TotalTimeSpent" << true;
            row(" prints an ordinary balance in its row's type") << report.type << "Detail"
                                                                 << "fldBalance"
                                                                 << "-100.25"
                                                                 << "fldTimeSpent" << false;
        }
    }
    void figuresArePrintedWholeInTheirBoxes()
    {
        QFETCH(int, type);
        QFETCH(QString, section);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, beside);
        QFETCH(bool, smaller);
        if (!readback::have(QStringLiteral("pdftotext")))
            QSKIP("pdftotext is not installed (poppler-utils)");
        // The due dates are chosen as in the range test, so both members appear in whichever list
        // is under test.
        const QString due = type == ertDueMembers ? QStringLiteral("01/01/2025") : QStringLiteral("01/01/2030");
        const QStringList balances { QStringLiteral("922337203685477.58"), QStringLiteral("-100.25") };
        for (int i = 1; i <= balances.size(); ++i) {
            const QString id = QString::number(i);
            fx->addMemberRow({ id, QStringLiteral("First%1").arg(i), QStringLiteral("Last"),
                QStringLiteral("1 High St"), QStringLiteral("01/01/2026"), due, QStringLiteral("01/01/2026"), QString(),
                QStringLiteral("0123"), QString(), 60 });
            const vbrt::TypedMoney balance = vbrt::TypedMoney::read(balances.at(i - 1), vbrt::MoneyForm::SignedAmount);
            fx->exec(QStringLiteral("INSERT INTO Accounts (AccountNo,Member_ID,Ballance,Comments) VALUES (?,?,?,'')"),
                { i, id, StoredMoney(balance.amount()).bound() });
        }
        const std::unique_ptr<IReport> report = makeReport(type, fx->host, &viewer);
        report::BandReport *layout = create(*report, ersMemberID);
        QVERIFY(layout);
        const report::Document &doc = layout->Run();
        const QString path = fx->env.path(QStringLiteral("list.pdf"));
        QVERIFY(report::writePdf(doc, path));
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            QFile::copy(path, qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/list-near-top.pdf"));

        // The box each field's text is drawn into, in points of the page, and the band it stands in.
        const report::PlacedBand *band = nullptr;
        const report::Control *figure = nullptr;
        // Finds the band of the section whose named control shows exactly the expected text; if
        // several bands match, the last one is kept.
        for (const report::PlacedBand *placed : doc.bands()) {
            if (placed->section != section)
                continue;
            for (qsizetype i = 0; i < placed->controls.size(); ++i)
                if (placed->controls.at(i).name == field && placed->shown.at(i).text == text) {
                    band = placed;
                    figure = &placed->controls.at(i);
                }
        }
        QVERIFY2(figure, qPrintable(field + QLatin1String(" never shows ") + text));
        const auto boxOf = [&](const report::Control &control) {
            // A control's rect is relative to its band. It is shifted across by the page margin
            // and down by the band's top, then narrowed by one point on each side.
            return control.rect.translated(doc.margin, band->top).adjusted(1, 0, -1, 0);
        };
        const report::Control *neighbour = nullptr;
        QString neighbourText;
        // The neighbour is the named control in the same band, and its drawn text is the word that
        // must be found beside the figure.
        for (qsizetype i = 0; i < band->controls.size(); ++i)
            if (band->controls.at(i).name == beside) {
                neighbour = &band->controls.at(i);
                neighbourText = band->shown.at(i).text;
            }
        QVERIFY(neighbour);
        // The word of that text printed in that box's line.
        const QList<readback::Word> words = readback::pdfWords(path);
        // Matches a PDF word by its exact text and by a vertical midpoint strictly inside the box,
        // so the same number printed on another line doesn't count.
        const auto wordIn = [&](const QRectF &box, const QString &wanted) -> std::optional<readback::Word> {
            for (const readback::Word &word : words)
                if (word.text == wanted && (word.top + word.bottom) / 2 > box.top()
                    && (word.top + word.bottom) / 2 < box.bottom())
                    return word;
            return std::nullopt;
        };
        const QRectF box = boxOf(*figure);
        const std::optional<readback::Word> printed = wordIn(box, text);
        QVERIFY2(printed, qPrintable(text + QLatin1String(" is not printed in its line")));
        const std::optional<readback::Word> besides = wordIn(boxOf(*neighbour), neighbourText);
        QVERIFY2(besides, qPrintable(neighbourText + QLatin1String(" is not printed in its line")));

        // Half a point of tolerance applies to every edge and to the height comparison.
        const double slack = 0.5;
        const QString where
            = QStringLiteral("%1 printed from %2 to %3 across, %4 to %5 down; its box %6 to %7, %8 to %9")
                  .arg(text)
                  .arg(printed->left)
                  .arg(printed->right)
                  .arg(printed->top)
                  .arg(printed->bottom)
                  .arg(box.left())
                  .arg(box.right())
                  .arg(box.top())
                  .arg(box.bottom());
        // All four edges of the printed word must lie within its box, so that no digit is cut off.
        QVERIFY2(printed->left >= box.left() - slack, qPrintable(where));
        QVERIFY2(printed->right <= box.right() + slack, qPrintable(where));
        QVERIFY2(printed->top >= box.top() - slack, qPrintable(where));
        QVERIFY2(printed->bottom <= box.bottom() + slack, qPrintable(where));
        const double height = printed->bottom - printed->top;
        const double besideHeight = besides->bottom - besides->top;
        // "Smaller" means a word height more than half a point below the neighbour's. Otherwise
        // the two heights must agree to a hundredth of a point.
        if (smaller)
            QVERIFY2(height < besideHeight - slack, qPrintable(where));
        else
            QCOMPARE(qRound(height * 100), qRound(besideHeight * 100));
    }
};

ORVANE_TEST_MAIN(TestMemberReports)
#include "tst_memberreports.moc"
