/*
 * Tests frmSearchSelect, the dialog that lists member search results in a grid and returns the one
 * picked, and the clsSerach path that shows it modally. Most tests build members in memory with
 * member() and three() and call Initialise directly; the last uses the fixture's database and a
 * polling timer to answer the modal dialog. Checks cover the caption, label and column layout,
 * rows in result order, light red marking of due members and debts, which keys or clicks pick,
 * cancel or do nothing, and the smallest window size.
 */
#include "MembersFixture.h"

#include "patronstore/clsSerach.h"
#include "patronstore/widgets/frmSearchSelect.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QTest>
#include <QTimer>

using namespace patronstore;

namespace {

// The only back colour the dialog is expected to set; colouredColumns returns {-1} on any other
// colour so a wrong shade fails the comparison.
constexpr platform::OleColor kLightRed = platform::RGB(255, 128, 128);

// IsDue is set directly and the balance through the member's Account, so a row's colouring depends
// only on the due and ballance arguments.
MemberPtr member(const HostPtr &host, const QString &id, bool due, double ballance, int minutes = 0)
{
    auto m = std::make_shared<clsMemberItem>(host);
    m->setID(id);
    m->setFirstName(QStringLiteral("First ") + id);
    m->setLastName(QStringLiteral("Last ") + id);
    m->setAddress(QStringLiteral("1 High St"));
    m->setCreateDate(QStringLiteral("01/01/2026"));
    m->setDueDate(QStringLiteral("01/01/2027"));
    m->setE_mail(id + QStringLiteral("@example.org"));
    m->setComments(QStringLiteral("note ") + id);
    m->setMinutesUsed(minutes);
    m->setIsDue(due);
    m->Account()->setBallance(ballance);
    return m;
}

// Three members in key order A1, B2, C3: B2 is due and owing, C3 has a fractional balance and 125
// minutes.
MemberCollection three(const HostPtr &host)
{
    auto results = vbrt::makeCollection<clsMemberItem>();
    results->add(member(host, QStringLiteral("A1"), false, 0), QStringLiteral("A1"));
    results->add(member(host, QStringLiteral("B2"), true, -5), QStringLiteral("B2"));
    results->add(member(host, QStringLiteral("C3"), false, 12.5, 125), QStringLiteral("C3"));
    return results;
}

platform::FlexGrid *gridOf(QWidget *dialog)
{
    return dialog->findChild<platform::FlexGrid *>(QStringLiteral("fgMembers"));
}

QList<int> colouredColumns(const platform::FlexGridModel &grid, int row)
{
    QList<int> cols;
    for (int col = 0; col < grid.Cols(); ++col) {
        // An invalid QVariant means no back colour was set on that cell.
        const QVariant colour = grid.Cell(platform::flexcpBackColor, row, col);
        if (colour.isValid()) {
            if (colour.value<platform::OleColor>() != kLightRed)
                return { -1 };
            cols.append(col);
        }
    }
    return cols;
}

} // namespace

class TestFrmSearchSelect : public QObject
{
    Q_OBJECT

private slots:
    void captionLabelAndHeaders()
    {
        testsupport::TestEnvironment env;
        frmSearchSelect dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select"));
        const auto *label = dialog.findChild<QLabel *>(QStringLiteral("lblSelect"));
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Press Enter key or Double click on the member  you wish to select."));
        const platform::FlexGridModel &grid = gridOf(&dialog)->grid();
        // Ten columns and one fixed header row, so data rows begin at 1.
        QCOMPARE(grid.Cols(), 10);
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 0);
        QStringList headers;
        for (int col = 0; col < grid.Cols(); ++col)
            headers.append(grid.TextMatrix(0, col));
        QCOMPARE(headers,
            QStringList({ "ID", "First Name", "Last Name", "Address", "Start Date", "Due Date", "Email", "Ballance",
                "Minutes", "Comment" }));
        QCOMPARE(grid.ColWidth(0), 810);
        QCOMPARE(grid.ColWidth(3), 2175);
        QVERIFY(gridOf(&dialog)->horizontalHeader()->stretchLastSection());
        QCOMPARE(gridOf(&dialog)->selectionBehavior(), QAbstractItemView::SelectRows);
    }

    void rowsFollowTheResultsInOrder()
    {
        testsupport::TestEnvironment env;
        auto host = PatronStoreHost::create();
        frmSearchSelect dialog;
        QVERIFY(dialog.Initialise(three(host)));
        const platform::FlexGridModel &grid = gridOf(&dialog)->grid();
        // Three results plus the header row give 4 rows.
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("ID"));
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("A1"));
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("B2"));
        QCOMPARE(grid.TextMatrix(3, 0), QStringLiteral("C3"));
        QStringList row3;
        for (int col = 0; col < 10; ++col)
            row3.append(grid.TextDisplay(3, col));
        // The display text shows the balance as 12.5 and minutes as 125.
        QCOMPARE(row3,
            QStringList({ "C3", "First C3", "Last C3", "1 High St", "01/01/2026", "01/01/2027", "C3@example.org",
                "12.5", "125", "note C3" }));
        dialog.resize(1000, 260);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.grab().save(QStringLiteral("/tmp/frmSearchSelect-three.png"));
    }

    void initialiseWithoutResultsFails()
    {
        testsupport::TestEnvironment env;
        frmSearchSelect dialog;
        // A null collection makes Initialise fail without any message box.
        QVERIFY(!dialog.Initialise(nullptr));
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void redMarksDueAndDebt_data()
    {
        QTest::addColumn<bool>("due");
        QTest::addColumn<double>("ballance");
        QTest::addColumn<QList<int>>("coloured");
        // Worked: due and owing colours all 10 columns; due alone colours ID (0) and due date (5);
        // a debt of just one cent colours only the balance (7). Row 2 (Y, not due, balance 1) is
        // never coloured.
        QTest::newRow("due and owing: the whole row") << true << -5.0 << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 };
        QTest::newRow("due, nothing owed: ID and due date") << true << 0.0 << QList<int> { 0, 5 };
        QTest::newRow("not due, owing a penny: the balance") << false << -0.01 << QList<int> { 7 };
        QTest::newRow("not due, nothing owed: no colour") << false << 0.0 << QList<int> {};
    }

    void redMarksDueAndDebt()
    {
        QFETCH(bool, due);
        QFETCH(double, ballance);
        QFETCH(QList<int>, coloured);
        testsupport::TestEnvironment env;
        auto host = PatronStoreHost::create();
        auto results = vbrt::makeCollection<clsMemberItem>();
        results->add(member(host, QStringLiteral("X"), due, ballance), QStringLiteral("X"));
        results->add(member(host, QStringLiteral("Y"), false, 1), QStringLiteral("Y"));
        frmSearchSelect dialog;
        QVERIFY(dialog.Initialise(results));
        QCOMPARE(colouredColumns(gridOf(&dialog)->grid(), 1), coloured);
        QCOMPARE(colouredColumns(gridOf(&dialog)->grid(), 2), QList<int> {});
    }

    void choosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Enter") << "enter" << true;
        QTest::newRow("keypad Enter") << "keypad" << true;
        QTest::newRow("double click") << "double" << true;
        QTest::newRow("Escape does nothing") << "escape" << false;
        QTest::newRow("a letter does nothing") << "letter" << false;
    }

    void choosing()
    {
        QFETCH(QString, how);
        QFETCH(bool, chosen);
        testsupport::TestEnvironment env;
        auto host = PatronStoreHost::create();
        const MemberCollection results = three(host);
        frmSearchSelect dialog;
        QVERIFY(dialog.Initialise(results));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        platform::FlexGrid *grid = gridOf(&dialog);
        grid->setFocus();
        // Grid row 2 is B2, since row 0 holds the headers.
        grid->grid().setRow(2);
        grid->grid().setCol(1);
        if (how == QLatin1String("enter")) {
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (how == QLatin1String("keypad")) {
            QTest::keyClick(grid, Qt::Key_Enter, Qt::KeypadModifier);
        } else if (how == QLatin1String("double")) {
            // Row 1 is made current first, so a pick of B2 can come only from the double-clicked
            // cell.
            grid->grid().setRow(1);
            const QRect cell = grid->visualRect(grid->model()->index(2, 3));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        } else if (how == QLatin1String("escape")) {
            QTest::keyClick(grid, Qt::Key_Escape);
            // Escape is sent to the grid and to the dialog itself; the dialog must still stay
            // open.
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            QTest::keyClick(grid, Qt::Key_A);
        }
        // A pick hides the dialog but Canceled stays false; the results shrink to the picked
        // member, the same object held at position 2 of the input.
        QCOMPARE(dialog.isVisible(), !chosen);
        QVERIFY(!dialog.Canceled());
        if (chosen) {
            QCOMPARE(dialog.FinalResults()->count(), 1);
            QCOMPARE(dialog.FinalResults()->item(QStringLiteral("B2")), results->item(2));
        } else {
            QCOMPARE(dialog.FinalResults(), results);
        }
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void theCloseBoxCancels()
    {
        testsupport::TestEnvironment env;
        auto host = PatronStoreHost::create();
        const MemberCollection results = three(host);
        frmSearchSelect dialog;
        QVERIFY(dialog.Initialise(results));
        dialog.show();
        // The close box hides the dialog, sets Canceled and leaves the results as given.
        QVERIFY(dialog.close());
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.Canceled());
        QCOMPARE(dialog.FinalResults(), results);
    }

    void theWindowKeepsItsSmallestSize()
    {
        testsupport::TestEnvironment env;
        frmSearchSelect dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The smallest size is given in twips and turned into pixels for this screen.
        const int minWidth = platform::twipsToPixelsX(10000, &dialog);
        const int minHeight = platform::twipsToPixelsX(3000, &dialog);
        dialog.resize(minWidth - 100, minHeight + 50);
        // QTRY polls, since the shrink below the minimum is pushed back after the resize.
        QTRY_COMPARE(dialog.width(), minWidth);
        dialog.resize(minWidth + 200, minHeight - 40);
        QTRY_COMPARE(dialog.height(), minHeight);
        dialog.resize(minWidth + 200, minHeight + 100);
        // At a larger size the grid fills the width less an equal margin on each side.
        QTRY_COMPARE(gridOf(&dialog)->width(), dialog.width() - 2 * gridOf(&dialog)->x());
    }

    // The whole road: two matches in the database, the dialog shown modally, Enter. As soon as
    // the dialog opens, the first member is the current row and the keys go to the list.
    void theSearchShowsTheDialogAndKeepsThePick_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("Enter on row 2") << 2 << QStringLiteral("2");
        QTest::newRow("Enter at once: the first member") << 0 << QStringLiteral("1");
    }
    void theSearchShowsTheDialogAndKeepsThePick()
    {
        QFETCH(int, row);
        // Row 0 means no key moves the current row, so Enter picks the first member.
        QFETCH(QString, chosen);
        MembersFixture f;
        installSearchSelect(*f.host);
        // Due 13/12/2026, the day before the clock, so member 1 is due, while member 2 keeps the
        // default due date in 2030.
        f.addMember(QStringLiteral("1"), QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("13/12/2026"));
        f.addMember(QStringLiteral("2"), QStringLiteral("Ann"), QStringLiteral("Ray"));
        clsMemberItem wanted(f.host);
        wanted.setFirstName(QStringLiteral("Ann"));
        clsSerach search(f.host);
        QVERIFY(search.Search(wanted));

        QWidget owner;
        owner.show();
        bool answered = false;
        QTimer poll;
        // Polls every 10 ms until the modal dialog is active; answered makes the checks and the
        // key press happen once only.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || answered)
                return;
            answered = true;
            QCOMPARE(dialog->parentWidget(), &owner);
            platform::FlexGrid *grid = gridOf(dialog);
            // Member 1 is due with nothing owed, so only ID and due date are red.
            QCOMPARE(colouredColumns(grid->grid(), 1), QList<int>({ 0, 5 }));
            dialog->grab().save(QStringLiteral("/tmp/frmSearchSelect.png"));
            if (row > 0)
                grid->grid().setRow(row);
            // The key goes where the keyboard goes: the dialog's focus widget.
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
            // A dialog the key left open is closed, so the test ends either way.
            QTimer::singleShot(2000, dialog, [dialog] { dialog->close(); });
        });
        poll.start(10);
        // ShowSearchSelect blocks in the modal dialog until the key or the two-second close ends
        // it; the search results then hold only the chosen member.
        QVERIFY(search.ShowSearchSelect(&owner));
        QVERIFY(answered);
        QCOMPARE(search.SearchResultsCollection()->count(), 1);
        QVERIFY(search.SearchResultsCollection()->contains(chosen));
        QCOMPARE(f.env.messageBox.calls.size(), 0);
    }
};

ORVANE_TEST_MAIN(TestFrmSearchSelect)
#include "tst_frmSearchSelect.moc"
