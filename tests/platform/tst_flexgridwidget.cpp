/*
 * Qt Test cases for the FlexGrid view. Each test fills a FlexGridModel with a small rates table,
 * either the one the view owns through view.grid() or one built first and passed to the view. It
 * then checks what the view's item model reports, how the view sizes, paints and edits cells, and
 * how the current cell follows the grid. The change helper applies named mutations one by one, so
 * that QAbstractItemModelTester can watch the item model through each kind of change.
 */
#include "platform/widgets/FlexGrid.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/TestMain.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using platform::FlexGrid;
using platform::FlexGridModel;

namespace {

// A small rates list as the configuration dialogs show one.
void fillRates(FlexGridModel &grid)
{
    // Row 0 holds the header, so six rows give five rates; the loops below start items at row 1.
    grid.setRows(6);
    grid.setCols(4);
    const QStringList header = { "No", "Name", "Id", "Price" };
    for (int c = 0; c < 4; ++c)
        grid.setTextMatrix(0, c, header.at(c));
    const QStringList names = { "Coffee", "Tea", "Printing", "Scanning", "Snack" };
    const QStringList prices = { "1.5", "1", "1234.5", "0.25", "12" };
    for (int r = 1; r < 6; ++r) {
        grid.setTextMatrix(r, 0, QString::number(r));
        grid.setTextMatrix(r, 1, names.at(r - 1));
        grid.setTextMatrix(r, 2, QString::number(100 + r));
        grid.setTextMatrix(r, 3, prices.at(r - 1));
    }
    // The tests expect 1234.5 in column 3 to read back as "1,234.5": grouping is added and no
    // trailing zero is padded.
    grid.setColFormat(3, QStringLiteral("#,###.##"));
    // The Id column stays hidden; columnSettingsSurviveChangesOfShape checks that this survives
    // added and removed rows.
    grid.setColHidden(2, true);
    grid.setColWidth(0, 450);
    // Widths are in twips; 1440 twips is one inch, which the tests compare with the view's logical
    // DPI.
    grid.setColWidth(1, 1440);
    grid.setColWidth(3, 1245);
    // Colours the block from row 2, column 1 to row 3, column 3. The tests read it back at (3,3),
    // find it painted at (2,1) and find no colour at (5,1).
    grid.setCell(platform::flexcpBackColor, 2, 1, 3, 3, platform::RGB(255, 128, 128));
}

// One change of the kinds the console's code makes to a grid while a view shows it.
void change(FlexGridModel &grid, const QString &what)
{
    // Each name selects one mutation; a name not listed here changes nothing.
    if (what == QLatin1String("rows"))
        grid.setRows(9);
    else if (what == QLatin1String("fewer rows"))
        grid.setRows(2);
    else if (what == QLatin1String("cols"))
        grid.setCols(7);
    else if (what == QLatin1String("fewer cols"))
        grid.setCols(1);
    else if (what == QLatin1String("no rows"))
        grid.setRows(0);
    else if (what == QLatin1String("add"))
        grid.AddItem(QStringLiteral("6\tChips\t106\t2"), 2);
    else if (what == QLatin1String("remove"))
        grid.RemoveItem(3);
    else if (what == QLatin1String("clear"))
        grid.Clear();
    else if (what == QLatin1String("sort")) {
        // Column 3, the prices, is made current before the numeric descending sort is asked for.
        grid.setCol(3);
        grid.setSort(platform::flexSortNumericDescending);
    } else if (what == QLatin1String("text"))
        grid.setTextMatrix(4, 1, QStringLiteral("Cake"));
    else if (what == QLatin1String("colour"))
        grid.setCell(platform::flexcpBackColor, 1, 0, grid.Rows() - 1, grid.Cols() - 1, platform::RGB(0, 0, 255));
    else if (what == QLatin1String("check"))
        grid.setCell(platform::flexcpChecked, 2, 1, platform::flexChecked);
    else if (what == QLatin1String("column"))
        grid.setColFormat(grid.Cols() - 1, QStringLiteral("0.00"));
    else if (what == QLatin1String("merge")) {
        // Both the merge mode and the row flag are set; mergedRowsSpanAndRowHeightsFollowTheGrid
        // shows that the row flag alone leaves spans at 1.
        grid.setMergeCells(platform::flexMergeFree);
        grid.setMergeRow(1, true);
    }
}

} // namespace

// Each private slot is a separate Qt Test case, and each builds its own view and grid, so no state
// carries from one to the next.
class TestFlexGridWidget : public QObject
{
    Q_OBJECT

private slots:
    void showsTheGridAsTheControlDid()
    {
        FlexGrid view;
        fillRates(view.grid());
        view.resize(360, 170);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QAbstractItemModel *items = view.model();
        QCOMPARE(items->rowCount(), 6);
        // Row 3 is "Printing", whose price "1234.5" passes through the column format.
        QCOMPARE(items->data(items->index(3, 3)).toString(), QStringLiteral("1,234.5"));
        QCOMPARE(items->data(items->index(3, 3), Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 128, 128));
        // Header cells take the button face unless coloured.
        QCOMPARE(items->data(items->index(0, 2), Qt::BackgroundRole).value<QBrush>().color(),
            QApplication::palette().color(QPalette::Button));
        // Row 5 lies outside the coloured block, so no background brush is returned at all.
        QVERIFY(!items->data(items->index(5, 1), Qt::BackgroundRole).isValid());
        // Prices align right while names align left; only the horizontal bits are compared.
        QCOMPARE(
            items->data(items->index(3, 3), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
        QCOMPARE(
            items->data(items->index(3, 1), Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask,
            Qt::AlignLeft);

        QVERIFY(view.isColumnHidden(2));
        QCOMPARE(view.columnWidth(1), view.logicalDpiX()); // 1440 twips is one inch
        // 1245 twips is not a whole inch, so the expected width comes from the same
        // twips-to-pixels conversion.
        QCOMPARE(view.columnWidth(3), platform::twipsToPixelsX(1245, &view));

        // The grab is saved and reloaded, so the check below reads actual painted pixels rather
        // than model data.
        const QString png = QDir::current().filePath(QStringLiteral("flexgrid.png"));
        QVERIFY(view.grab().save(png));
        QImage image(png);
        QVERIFY(!image.isNull());
        // The coloured range is painted.
        const QRect cell = view.visualRect(items->index(2, 1));
        // visualRect is in viewport coordinates, so the viewport's offset is added to reach the
        // same point in the grabbed image of the whole widget.
        QCOMPARE(image.pixelColor(cell.center() + view.viewport()->pos() + QPoint(cell.width() / 3, 0)),
            QColor(255, 128, 128));
    }

    void columnSettingsSurviveChangesOfShape()
    {
        FlexGrid view;
        fillRates(view.grid());
        // Appends a seventh row, then removes the first data row, so both an insertion and a
        // removal happen before the column settings are checked.
        view.grid().AddItem(QStringLiteral("6\tChips\t106\t2"));
        view.grid().RemoveItem(1);
        QVERIFY(view.isColumnHidden(2));
        QCOMPARE(view.columnWidth(1), view.logicalDpiX());

        view.grid().setColHidden(2, false);
        QVERIFY(!view.isColumnHidden(2));
    }

    void currentCellFollowsRowAndColBothWays()
    {
        FlexGrid view;
        fillRates(view.grid());
        FlexGridModel &grid = view.grid();

        // Setting Row and Col on the grid moves the view's current index, and setting the view's
        // index updates Row and Col.
        grid.setRow(4);
        grid.setCol(3);
        QCOMPARE(view.currentIndex(), view.model()->index(4, 3));

        view.setCurrentIndex(view.model()->index(2, 1));
        QCOMPARE(grid.Row(), 2);
        QCOMPARE(grid.Col(), 1);

        // Shrinking to two rows leaves row 1 as the last row. The current index moves there and
        // keeps column 1.
        grid.setRows(2);
        QCOMPARE(view.currentIndex(), view.model()->index(1, 1));
    }

    // Typing into a cell: every character goes through KeyPressEdit first, which swallows,
    // passes or replaces it; the text reaches the cell when the edit ends.
    void typedKeysPassThroughKeyPressEdit()
    {
        FlexGridModel grid;
        fillRates(grid);
        // Editing is enabled on the grid before the view is built on it.
        grid.setEditable(platform::flexEDKbdMouse);
        FlexGrid view(grid);
        view.resize(360, 170);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        // Only column 3 is filtered. A comma becomes a point, while backspace (8), digits and
        // points pass; any other key is set to 0 and swallowed. Typed keys 1 a 2 , 5 x therefore
        // arrive as "12.5".
        connect(&grid, &FlexGridModel::KeyPressEdit, this, [](int, int col, int &key) {
            if (col != 3)
                return;
            if (key == ',')
                key = '.';
            else if (key != 8 && (key < '0' || key > '9') && key != '.')
                key = 0;
        });
        QStringList edits;
        // TextMatrix is read inside AfterEdit, so each record holds the text that was committed to
        // the cell.
        connect(&grid, &FlexGridModel::AfterEdit, this, [&](int row, int col) {
            edits << QStringLiteral("%1/%2 %3").arg(row).arg(col).arg(grid.TextMatrix(row, col));
        });

        grid.setRow(2);
        grid.setCol(3);
        // The first key opens the editor and is typed into it; the rest go to the editor.
        QTest::keyClick(&view, '1');
        auto *editor = view.findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("a2,5x"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over once the event loop runs.
        QTRY_COMPARE(edits, QStringList { QStringLiteral("2/3 12.5") });
    }

    // The ellipsis button of a "..." column: a press on it raises CellButtonClick for its cell;
    // a press on the cell's text only moves the current cell there.
    void cellButtonTakesThePress()
    {
        FlexGridModel grid;
        fillRates(grid);
        grid.setEditable(platform::flexEDKbdMouse);
        // CellButtonList gives column 1 an ellipsis button; column 3 has none, so its button rect
        // is empty.
        grid.setColComboList(1, QString::fromLatin1(platform::CellButtonList));
        FlexGrid view(grid);
        view.resize(360, 170);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QStringList pressed;
        connect(&grid, &FlexGridModel::CellButtonClick, this,
            [&](int row, int col) { pressed << QStringLiteral("%1/%2").arg(row).arg(col); });

        const QRect button = view.cellButtonRect(4, 1);
        QVERIFY(!button.isEmpty());
        QVERIFY(view.cellButtonRect(4, 3).isEmpty());
        // Pressing the button raises CellButtonClick for (4,1) and also makes row 4 current.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, button.center());
        QCOMPARE(pressed, QStringList { QStringLiteral("4/1") });
        QCOMPARE(grid.Row(), 4);

        const QRect cell = view.visualRect(view.model()->index(2, 1));
        // A point three pixels inside the cell's top-left corner hits the text, not the button, so
        // no further click is recorded.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(3, 3));
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(grid.Row(), 2);
    }

    void mergedRowsSpanAndRowHeightsFollowTheGrid()
    {
        FlexGrid view;
        FlexGridModel &grid = view.grid();
        grid.setRows(4);
        grid.setCols(6);
        // Columns 1 to 4 of row 1 hold the same text, so they match each other and not the empty
        // columns 0 and 5.
        for (int c = 1; c <= 4; ++c)
            grid.setTextMatrix(1, c, QStringLiteral(" "));
        grid.setMergeRow(1, true);
        QCOMPARE(view.columnSpan(1, 1), 1);
        grid.setMergeCells(platform::flexMergeFree);
        // In free merge mode the four matching cells span from column 1, which gives 4.
        QCOMPARE(view.columnSpan(1, 1), 4);
        // A cell that stops matching breaks the merged cell.
        grid.setTextMatrix(1, 3, QStringLiteral("x"));
        // With "x" at column 3, columns 1 and 2 still match (span 2), while column 4 no longer
        // touches a match and stands alone.
        QCOMPARE(view.columnSpan(1, 1), 2);
        QCOMPARE(view.columnSpan(1, 4), 1);

        // The row height is also in twips and is converted to pixels the same way as column
        // widths.
        grid.setRowHeight(2, 540);
        QCOMPARE(view.rowHeight(2), platform::twipsToPixelsY(540, &view));
        grid.setCell(platform::flexcpFontBold, 2, 2, true);
        grid.setCell(platform::flexcpForeColor, 2, 2, platform::RGB(255, 255, 255));
        grid.setCell(platform::flexcpAlignment, 2, 2, platform::flexAlignCenterCenter);
        const QAbstractItemModel *items = view.model();
        QVERIFY(items->data(items->index(2, 2), Qt::FontRole).value<QFont>().bold());
        QCOMPARE(items->data(items->index(2, 2), Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
        QCOMPARE(items->data(items->index(2, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignHCenter | Qt::AlignVCenter);
    }

    // Qt's own checker of item models watches the view's model through every kind of change.
    void itemModelKeepsTheRulesOfItemModels_data()
    {
        // Each row lists change names that are applied in order to one freshly filled grid.
        QTest::addColumn<QStringList>("changes");
        QTest::newRow("more and fewer rows") << QStringList { "rows", "fewer rows", "no rows", "rows" };
        QTest::newRow("more and fewer columns") << QStringList { "cols", "fewer cols", "cols" };
        QTest::newRow("rows added, removed, sorted, cleared") << QStringList { "add", "remove", "sort", "clear" };
        QTest::newRow("cells changed") << QStringList { "text", "colour", "check", "column", "merge" };
        // Shrinking first makes the range-based changes work on a one-column, two-row grid.
        QTest::newRow("cells changed after a shrink") << QStringList { "fewer rows", "fewer cols", "colour", "column" };
    }

    void itemModelKeepsTheRulesOfItemModels()
    {
        QFETCH(QStringList, changes);
        FlexGrid view;
        fillRates(view.grid());
        // In QtTest mode the tester turns any broken item-model rule into a failure of this test,
        // checked on every signal the model emits.
        QAbstractItemModelTester tester(view.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const QString &what : changes) {
            change(view.grid(), what);
            // The check runs after each change, so the failure message names the change that broke
            // a rule.
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after ") + what));
        }
    }
};

ORVANE_TEST_MAIN(TestFlexGridWidget)
#include "tst_flexgridwidget.moc"
