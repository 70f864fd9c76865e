/*
 * Tests the point-of-sale pane ucPOS. Each test builds a goods collection through the fixture's
 * goods() helper and hands it to Initialize. It then reads back the grid's cell texts, the
 * GridChanged count, GetTotal, GetLogString and the items' own Qty. Edits reach the pane in two
 * ways: real key and mouse input on a shown, active window (ShownPane), or the grid's BeforeEdit
 * and AfterEdit signals emitted directly. Row 0 holds the headers and goods rows start at 1;
 * column 1 is the name, 2 the quantity and 3 the quantity times the price, although its header
 * reads "Price".
 */
#include "PanesFixture.h"

#include "panes/ovpos/PosGrid.h"
#include "panes/ovpos/ucPOS.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace panestest;
using ovpos::ucPOS;

namespace {

// Cola 1.25 (none sold), Crisps 0.50 (two sold), Coffee 2.50 (four sold).
std::vector<Goods> hallGoods()
{
    // Amounts are quantity times price: Crisps 0.5 × 2 = 1 and Coffee 2.5 × 4 = 10, so the total
    // is 11. Cola sells none, which tests that a zero quantity shows as blank cells.
    return { { 1, QStringLiteral("Cola"), 1.25, 0 }, { 2, QStringLiteral("Crisps"), 0.5, 2 },
        { 3, QStringLiteral("Coffee"), 2.5, 4 } };
}

// Reads the text the pane's grid model holds at row and column; row 0 gives the header texts.
QString cell(ucPOS &pane, int row, int col)
{
    return pane.grid()->grid().TextMatrix(row, col);
}

// Gives the centre of the cell's visual rectangle in viewport coordinates, for use as a mouse
// position. The result only points at the cell once the pane is shown and laid out, which is why
// the click tests use ShownPane.
QPoint cellCentre(ucPOS &pane, int row, int col)
{
    auto *grid = pane.grid();
    return grid->visualRect(grid->model()->index(row, col)).center();
}

// A pane shown on screen, so clicks and keys reach its grid.
struct ShownPane
{
    // The size and activation let visualRect map to on-screen cells and let key clicks reach the
    // focused grid. If activation times out, only a warning is logged and the test goes on.
    ShownPane()
    {
        pane.resize(320, 200);
        pane.show();
        QApplication::setActiveWindow(&pane);
        if (!QTest::qWaitForWindowActive(&pane))
            qWarning("pane window not active");
    }
    ucPOS pane;
};

} // namespace

class tst_ucPOS : public QObject
{
    Q_OBJECT

private slots:
    void initializeFillsRowsAndLeavesUnsoldGoodsBlank();
    void logString_data();
    void logString();
    void typedQuantity_data();
    void typedQuantity();
    void nameAndAmountCellsRefuseEditing_data();
    void nameAndAmountCellsRefuseEditing();
    void clickOnANameMovesToItsQuantity();
    void countsClicksOnTheAmountCell();
    void clickElsewhereOnlyMovesTheCursor_data();
    void clickElsewhereOnlyMovesTheCursor();
    void rightClickAtZeroWritesZero();
    void clearEmptiesTheGridButNotTheItems();
    void totalAddsTheAmountsAsCurrency_data();
    void totalAddsTheAmountsAsCurrency();
    void propertyBag();
    void goodsShowInTheirOrderWhateverTheirNumbers();
    void anEditGoesToTheItemOfItsRow();
};

void tst_ucPOS::initializeFillsRowsAndLeavesUnsoldGoodsBlank()
{
    testsupport::TestEnvironment env;
    ucPOS pane;
    auto items = goods(hallGoods());
    pane.Initialize(items);

    const QStringList headers
        = { QStringLiteral("No"), QStringLiteral("Name"), QStringLiteral("Qty"), QStringLiteral("Price") };
    for (int col = 0; col < 4; ++col)
        QCOMPARE(cell(pane, 0, col), headers.at(col));
    // Four rows: the header plus one row for each of the three goods.
    QCOMPARE(pane.grid()->grid().Rows(), 4);
    QCOMPARE(cell(pane, 1, 1), QStringLiteral("Cola"));
    // An unsold line shows a blank quantity and a blank amount, not "0".
    QCOMPARE(cell(pane, 1, 2), QString());
    QCOMPARE(cell(pane, 1, 3), QString());
    QCOMPARE(cell(pane, 2, 2), QStringLiteral("2"));
    QCOMPARE(cell(pane, 2, 3), QStringLiteral("1"));
    QCOMPARE(cell(pane, 3, 3), QStringLiteral("10"));
    QCOMPARE(pane.GetTotal(), 11.0);
    // Both the name column and the amount column carry the ButtonFace back colour; the quantity
    // cells are the ones left for typing.
    QCOMPARE(pane.grid()->grid().Cell(platform::flexcpBackColor, 1, 1).value<platform::OleColor>(),
        platform::vbcolor::ButtonFace);
    QCOMPARE(pane.grid()->grid().Cell(platform::flexcpBackColor, 3, 3).value<platform::OleColor>(),
        platform::vbcolor::ButtonFace);
    QVERIFY(env.messageBox.calls.isEmpty());

    // An empty collection leaves only the header row and a total of 0, with no message box.
    ucPOS empty;
    empty.Initialize(goods({}));
    QCOMPARE(empty.grid()->grid().Rows(), 1);
    QCOMPARE(empty.GetTotal(), 0.0);
}

void tst_ucPOS::logString_data()
{
    QTest::addColumn<QList<int>>("quantities");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<QString>("expected");
    // Prices are 2.5, 1.0 and 5.0 and the quantities are 1, 0 and 2. That gives amounts 2.5, blank
    // and 10, joined by commas, with the unsold line as an empty field.
    QTest::newRow("amounts 2.5, none and 10") << QList<int> { 1, 0, 2 } << false << QStringLiteral("2.5,,10");
    // Clear blanks every amount but keeps the rows, so three goods still give two commas.
    QTest::newRow("three goods after Clear") << QList<int> { 1, 0, 2 } << true << QStringLiteral(",,");
    // With no goods there is no field at all, so the result is the empty string rather than a lone
    // separator.
    QTest::newRow("no goods at all") << QList<int> {} << false << QString();
}

void tst_ucPOS::logString()
{
    QFETCH(QList<int>, quantities);
    QFETCH(bool, clear);
    QFETCH(QString, expected);
    testsupport::TestEnvironment env;
    std::vector<Goods> lines;
    // Only three prices exist, so a data row may list at most three quantities.
    const double prices[] = { 2.5, 1.0, 5.0 };
    for (int i = 0; i < quantities.size(); ++i)
        lines.push_back({ i + 1, QStringLiteral("G%1").arg(i + 1), prices[i], quantities.at(i) });
    ucPOS pane;
    pane.Initialize(goods(lines));
    if (clear)
        pane.Clear();
    QCOMPARE(pane.GetLogString(), expected);
}

void tst_ucPOS::typedQuantity_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("gridChanged");
    // Coffee costs 2.5: from "12a" the digits 12 are kept, giving 12 × 2.5 = 30 and one
    // GridChanged.
    QTest::newRow("12a keeps the digits") << QStringLiteral("12a") << QStringLiteral("12") << QStringLiteral("30") << 1;
    // With no digits the cell keeps Coffee's 4 and amount 10, and no GridChanged is raised.
    QTest::newRow("letters alone leave the cell")
        << QStringLiteral("ab") << QStringLiteral("4") << QStringLiteral("10") << 0;
    // The pane keeps an edited-down quantity as "0" in the amount; only Initialize leaves it blank.
    QTest::newRow("edited down to 0 shows amount 0")
        << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << 1;
}

void tst_ucPOS::typedQuantity()
{
    QFETCH(QString, typed);
    QFETCH(QString, quantity);
    QFETCH(QString, amount);
    QFETCH(int, gridChanged);
    testsupport::TestEnvironment env;
    ShownPane shown;
    ucPOS &pane = shown.pane;
    auto items = goods(hallGoods());
    pane.Initialize(items);
    QSignalSpy changed(&pane, &ucPOS::GridChanged);
    pane.grid()->grid().setRow(3);
    pane.grid()->grid().setCol(2);
    pane.grid()->setFocus();

    // The first key goes to the grid, which may open its editor. The rest go to the editor if one
    // opened, otherwise to the grid, so a leading letter works whether or not it starts an edit.
    QTest::keyClicks(pane.grid(), typed.left(1));
    if (pane.grid()->isEditing())
        QTest::keyClicks(pane.grid()->editor(), typed.mid(1));
    else
        QTest::keyClicks(pane.grid(), typed.mid(1));
    // Return is sent only when an edit is open; otherwise there is nothing to commit.
    if (pane.grid()->isEditing())
        QTest::keyClick(pane.grid()->editor(), Qt::Key_Return);

    QCOMPARE(cell(pane, 3, 2), quantity);
    QCOMPARE(cell(pane, 3, 3), amount);
    QCOMPARE(changed.count(), gridChanged);
    // The host's own item "3" has the quantity at once, before any GetPOSs.
    QCOMPARE(items->item(QStringLiteral("3"))->Qty(), quantity.toInt());
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ucPOS::nameAndAmountCellsRefuseEditing_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<bool>("refused");
    QTest::newRow("name") << 1 << true;
    QTest::newRow("quantity") << 2 << false;
    QTest::newRow("amount") << 3 << true;
}

void tst_ucPOS::nameAndAmountCellsRefuseEditing()
{
    QFETCH(int, col);
    QFETCH(bool, refused);
    testsupport::TestEnvironment env;
    ucPOS pane;
    pane.Initialize(goods(hallGoods()));
    bool cancel = false;
    // BeforeEdit is emitted with cancel passed by reference, so the pane's handler sets it before
    // emit returns. It sets it for the name and amount columns and leaves it for the quantity
    // column.
    emit pane.grid()->BeforeEdit(2, col, cancel);
    QCOMPARE(cancel, refused);

    // Through the grid itself: the amount cell as the current cell takes no edit.
    if (col == 3) {
        pane.grid()->grid().setRow(2);
        pane.grid()->grid().setCol(3);
        // Starting an edit on the current amount cell fails and opens no editor.
        QVERIFY(!pane.grid()->EditCell());
        QVERIFY(!pane.grid()->isEditing());
    }
}

void tst_ucPOS::clickOnANameMovesToItsQuantity()
{
    testsupport::TestEnvironment env;
    ShownPane shown;
    shown.pane.Initialize(goods(hallGoods()));
    // A left click on row 2's name moves the cursor to the quantity cell of the same row.
    QTest::mouseClick(shown.pane.grid()->viewport(), Qt::LeftButton, {}, cellCentre(shown.pane, 2, 1));
    QCOMPARE(shown.pane.grid()->grid().Row(), 2);
    QCOMPARE(shown.pane.grid()->grid().Col(), 2);
}

void tst_ucPOS::countsClicksOnTheAmountCell()
{
    testsupport::TestEnvironment env;
    ShownPane shown;
    ucPOS &pane = shown.pane;
    auto items = goods(hallGoods());
    pane.Initialize(items);
    QSignalSpy changed(&pane, &ucPOS::GridChanged);
    pane.grid()->grid().setRow(2);
    pane.grid()->grid().setCol(3);

    QWidget *viewport = pane.grid()->viewport();
    const QPoint amount = cellCentre(pane, 2, 3);
    // With the cursor already on Crisps' amount (quantity 2, price 0.5), two left clicks raise the
    // quantity to 4 and a right click lowers it to 3. The amount becomes 3 × 0.5 = 1.5, with one
    // GridChanged for each click, and the cursor stays in the amount column.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, amount);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, amount);
    QTest::mousePress(viewport, Qt::RightButton, {}, amount);
    QTest::mouseRelease(viewport, Qt::RightButton, {}, amount);

    QCOMPARE(cell(pane, 2, 2), QStringLiteral("3"));
    QCOMPARE(cell(pane, 2, 3), QStringLiteral("1.5"));
    QCOMPARE(items->item(QStringLiteral("2"))->Qty(), 3);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(pane.grid()->grid().Col(), 3);
}

void tst_ucPOS::clickElsewhereOnlyMovesTheCursor_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("button");
    // Each row clicks a cell other than the current one (row 3, amount), or uses a button there
    // that must not count first.
    QTest::newRow("left on another row's name") << 1 << 1 << int(Qt::LeftButton);
    QTest::newRow("left on another row's quantity") << 1 << 2 << int(Qt::LeftButton);
    QTest::newRow("left on another row's amount") << 1 << 3 << int(Qt::LeftButton);
    QTest::newRow("right on another row's amount") << 2 << 3 << int(Qt::RightButton);
    QTest::newRow("left on the same row's name") << 3 << 1 << int(Qt::LeftButton);
}

// The cursor on Coffee's amount (after its quantity was typed): a click on any other cell sells
// nothing, neither Coffee nor the row clicked; it only moves the cursor. Once the cursor is on
// an amount cell, a click there counts.
void tst_ucPOS::clickElsewhereOnlyMovesTheCursor()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, button);
    testsupport::TestEnvironment env;
    ShownPane shown;
    ucPOS &pane = shown.pane;
    auto items = goods(hallGoods());
    pane.Initialize(items);
    auto &grid = pane.grid()->grid();
    grid.setRow(3);
    grid.setCol(2);
    pane.grid()->setFocus();
    // Typing 5 into Coffee's quantity and committing leaves item 3 at 5 before the cursor moves to
    // the amount cell.
    QTest::keyClick(pane.grid(), Qt::Key_5);
    QTest::keyClick(pane.grid()->editor(), Qt::Key_Return);
    grid.setCol(3);
    QSignalSpy changed(&pane, &ucPOS::GridChanged);
    const auto &clicked = items->item(QString::number(row));
    const int before = clicked->Qty();

    QWidget *viewport = pane.grid()->viewport();
    QTest::mouseClick(viewport, Qt::MouseButton(button), {}, cellCentre(pane, row, col));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(items->item(QStringLiteral("3"))->Qty(), 5);
    QCOMPARE(cell(pane, 3, 2), QStringLiteral("5"));
    QCOMPARE(clicked->Qty(), before);
    QCOMPARE(grid.Row(), row);

    // The cursor is where the click put it: on an amount cell the next click counts.
    if (col == 3) {
        QTest::mouseClick(viewport, Qt::MouseButton(button), {}, cellCentre(pane, row, col));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(clicked->Qty(), before + (button == Qt::LeftButton ? 1 : -1));
    }
}

void tst_ucPOS::rightClickAtZeroWritesZero()
{
    testsupport::TestEnvironment env;
    ShownPane shown;
    ucPOS &pane = shown.pane;
    pane.Initialize(goods(hallGoods()));
    QSignalSpy changed(&pane, &ucPOS::GridChanged);
    pane.grid()->grid().setRow(1);
    pane.grid()->grid().setCol(3);
    // Only a press is sent. On Cola's amount at quantity 0, a right press writes "0" into both the
    // quantity and the amount, not blanks, and raises one GridChanged.
    QTest::mousePress(pane.grid()->viewport(), Qt::RightButton, {}, cellCentre(pane, 1, 3));
    QCOMPARE(cell(pane, 1, 2), QStringLiteral("0"));
    QCOMPARE(cell(pane, 1, 3), QStringLiteral("0"));
    QCOMPARE(changed.count(), 1);

    // A press while the cursor is on a quantity counts nothing.
    pane.grid()->grid().setCol(2);
    // With the cursor on a quantity column, a left press on Coffee's quantity leaves it at 4 and
    // raises nothing.
    QTest::mousePress(pane.grid()->viewport(), Qt::LeftButton, {}, cellCentre(pane, 3, 2));
    QCOMPARE(cell(pane, 3, 2), QStringLiteral("4"));
    QCOMPARE(changed.count(), 1);
}

void tst_ucPOS::clearEmptiesTheGridButNotTheItems()
{
    testsupport::TestEnvironment env;
    ucPOS pane;
    auto items = goods(hallGoods());
    pane.Initialize(items);
    // Clear zeroes what the grid shows, but the items keep their quantities; item 3 is still 4.
    pane.Clear();
    QCOMPARE(pane.GetTotal(), 0.0);
    QCOMPARE(pane.GetLogString(), QStringLiteral(",,"));
    QCOMPARE(items->item(QStringLiteral("3"))->Qty(), 4);

    // The host reads the quantities back into its station record's own items.
    auto record = goods(hallGoods());
    // GetPOSs copies the grid's quantities into another collection. Its goods start at 0, 2 and 4,
    // and after Clear every one reads 0.
    pane.GetPOSs(*record);
    for (const auto &item : *record)
        QCOMPARE(item->Qty(), 0);
}

void tst_ucPOS::totalAddsTheAmountsAsCurrency_data()
{
    QTest::addColumn<QList<double>>("prices");
    QTest::addColumn<QString>("total");
    // A refund is a goods line of a negative price; its amount and a sale's nearly cancel out.
    QTest::newRow("a sale of 12.30 and a refund of 12.10") << QList<double> { 12.3, -12.1 } << QStringLiteral("0.2");
    QTest::newRow("2.335 and 10.10 less a refund of 12.10")
        << QList<double> { 2.335, 10.1, -12.1 } << QStringLiteral("0.335");
}

// The operator types a quantity of 1 into each goods row; the total is what the panels log.
void tst_ucPOS::totalAddsTheAmountsAsCurrency()
{
    QFETCH(QList<double>, prices);
    QFETCH(QString, total);
    testsupport::TestEnvironment env;
    ShownPane shown;
    ucPOS &pane = shown.pane;
    std::vector<Goods> lines;
    for (int i = 0; i < prices.size(); ++i)
        lines.push_back({ i + 1, QStringLiteral("G%1").arg(i + 1), prices.at(i), 0 });
    pane.Initialize(goods(lines));
    // For each goods row, the test types "1" into the quantity and commits it with Return.
    for (int row = 1; row <= prices.size(); ++row) {
        pane.grid()->grid().setRow(row);
        pane.grid()->grid().setCol(2);
        pane.grid()->setFocus();
        QTest::keyClicks(pane.grid(), QStringLiteral("1"));
        // Typing a digit on a quantity cell must open the editor; otherwise Return would go
        // nowhere.
        QVERIFY(pane.grid()->isEditing());
        QTest::keyClick(pane.grid()->editor(), Qt::Key_Return);
        QCOMPARE(cell(pane, row, 2), QStringLiteral("1"));
    }
    // The total is formatted with CStr, as the panels log it, so the comparison is on text and not
    // on doubles.
    QCOMPARE(vbrt::CStr(pane.GetTotal()), total);
    QVERIFY(env.messageBox.calls.isEmpty());
}

void tst_ucPOS::propertyBag()
{
    testsupport::TestEnvironment env;
    ucPOS pane;
    // An empty property bag gives the default column widths 1700, 400 and 500, with the fixed
    // column shown.
    pane.ReadProperties({});
    QCOMPARE(pane.ColWidth_1(), 1700);
    QCOMPARE(pane.ColWidth_2(), 400);
    QCOMPARE(pane.ColWidth_3(), 500);
    QCOMPARE(pane.FixedColIsHidden(), false);

    // Keys "1", "2" and "3" hold the widths of columns 1 to 3; WriteProperties writes the same
    // keys back.
    pane.ReadProperties({ { QStringLiteral("1"), 1710 }, { QStringLiteral("2"), 405 }, { QStringLiteral("3"), 495 },
        { QStringLiteral("FixedColIsHidden"), true } });
    QVariantMap bag;
    pane.WriteProperties(bag);
    QCOMPARE(bag.value(QStringLiteral("1")).toInt(), 1710);
    QCOMPARE(bag.value(QStringLiteral("2")).toInt(), 405);
    QCOMPARE(bag.value(QStringLiteral("3")).toInt(), 495);
    QCOMPARE(bag.value(QStringLiteral("FixedColIsHidden")).toBool(), true);
    // FixedColIsHidden also hides grid column 0, not just the stored flag.
    QVERIFY(pane.grid()->grid().ColHidden(0));
}

void tst_ucPOS::goodsShowInTheirOrderWhateverTheirNumbers()
{
    testsupport::TestEnvironment env;
    ucPOS pane;
    // The first numbered 5, the second 1, a session's own line without a number: a row each, in
    // the collection's order, without a word.
    pane.Initialize(goods({ { 5, QStringLiteral("Odd"), 1.0, 1 }, { 1, QStringLiteral("Cola"), 1.25, 2 },
        { 0, QStringLiteral("Tea"), 2.0, 1 } }));
    // Neither a report nor a changed pointer may come of the odd numbering.
    QCOMPARE(reports(env).size(), 0);
    QCOMPARE(pane.grid()->grid().Rows(), 4);
    QCOMPARE(QStringList({ cell(pane, 1, 0), cell(pane, 1, 1), cell(pane, 1, 2) }), QStringList({ "5", "Odd", "1" }));
    QCOMPARE(QStringList({ cell(pane, 2, 0), cell(pane, 2, 1), cell(pane, 2, 2) }), QStringList({ "1", "Cola", "2" }));
    QCOMPARE(QStringList({ cell(pane, 3, 0), cell(pane, 3, 1), cell(pane, 3, 2) }), QStringList({ "", "Tea", "1" }));
    QCOMPARE(pane.GetTotal(), 1.0 + 2.5 + 2.0);
    QCOMPARE(env.pointer.screen(), platform::PointerDefault);
}

void tst_ucPOS::anEditGoesToTheItemOfItsRow()
{
    testsupport::TestEnvironment env;
    ucPOS pane;
    // Keyed by name, numbered 7: the edit of row 1 goes to the collection's first item.
    auto items = vbrt::makeCollection<ovdblib::clsPOSItem>();
    auto cola = std::make_shared<ovdblib::clsPOSItem>();
    cola->SetValues(1.25, QStringLiteral("Cola"), 7);
    items->add(cola, QStringLiteral("Cola"));
    pane.Initialize(items);
    QSignalSpy changed(&pane, &ucPOS::GridChanged);
    // Writing the cell text and then emitting AfterEdit imitates a finished edit without opening
    // an editor.
    pane.grid()->grid().setTextMatrix(1, 2, QStringLiteral("2"));
    emit pane.grid()->AfterEdit(1, 2);
    QCOMPARE(reports(env).size(), 0);
    QCOMPARE(cola->Qty(), 2);
    QCOMPARE(cell(pane, 1, 3), QStringLiteral("2.5"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(env.pointer.screen(), platform::PointerDefault);
}

ORVANE_TEST_MAIN(tst_ucPOS)
#include "tst_ucPOS.moc"
