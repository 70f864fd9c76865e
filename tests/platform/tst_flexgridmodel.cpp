/*
 * Exercises FlexGridModel, a grid model with row and column counts, fixed header rows and columns,
 * a current cell, per-cell properties, signals and file save/load, through Qt Test slots that each
 * build their own grid. Data-driven slots pair a _data method that fills a table with a body that
 * fetches one row at a time. Errors raised by the model are caught with errorOf and compared as
 * numbers, with 0 meaning nothing was raised. Signals are checked with QSignalSpy counts, or by
 * lambdas that append text to a list so that their order is checked too. File tests work inside a
 * QTemporaryDir, which is deleted with its contents when the slot returns.
 */
#include "platform/grid/FlexGridModel.h"

#include "platform/VbColor.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/Raised.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using platform::FlexGridModel;
using platform::OleColor;
using testsupport::errorOf;

namespace {

// A grid of the given size with a header row and every cell named after itself ("r2c1").
void fillNamed(FlexGridModel &grid, int rows, int cols)
{
    // Rows are set before columns, and both before any text is written, so that every (r, c)
    // written below is inside the grid; this includes the fixed header row and column.
    grid.setRows(rows);
    grid.setCols(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
}

// Reads column col from row 0 to Rows() - 1, header included, so that a whole column, and the row
// order after an insert, removal or sort, can be checked with a single QCOMPARE.
QStringList column(const FlexGridModel &grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

// Returns an empty array if the file cannot be opened, so a file that was never written fails the
// byte comparison instead of aborting the test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestFlexGridModel : public QObject
{
    Q_OBJECT

private slots:
    // Checks the size, fixed counts and current cell of a model built without any setter; ColWidth
    // reports -1 for a column whose width was never set.
    void startsWithTheControlsDefaults()
    {
        FlexGridModel grid;
        QCOMPARE(grid.Rows(), 50);
        QCOMPARE(grid.Cols(), 10);
        QCOMPARE(grid.FixedRows(), 1);
        QCOMPARE(grid.FixedCols(), 1);
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 1);
        QCOMPARE(grid.ColWidth(3), -1);
    }

    void growingAndCuttingKeepTheCellsThatRemain()
    {
        FlexGridModel grid;
        fillNamed(grid, 4, 3);
        // The current cell is moved to (3, 2), the last row and column of the 4 x 3 grid, so that
        // the shrink below has to move it.
        grid.setRow(3);
        grid.setCol(2);

        grid.setRows(6);
        grid.setCols(4);
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("r3c2"));
        // Cells added by growing the grid have no text.
        QCOMPARE(grid.TextMatrix(5, 3), QString());

        // The spy is attached only now, so the count below covers only the moves caused by
        // shrinking to 2 x 2.
        QSignalSpy moved(&grid, &FlexGridModel::RowColChange);
        grid.setRows(2);
        grid.setCols(2);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("r1c1"));
        // The current cell never points outside the grid.
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 1);
        // Row 3 is clamped to row 1 and column 2 to column 1; the check is >= 1 because the shrink
        // of rows and the shrink of columns may each report a move.
        QVERIFY(moved.count() >= 1);

        // With no rows left, the fixed row count drops to 0 and Row() reports -1 because there is
        // no current cell.
        grid.setRows(0);
        QCOMPARE(grid.FixedRows(), 0);
        QCOMPARE(grid.Row(), -1);
    }

    void badIndicesAndValuesRaise_data()
    {
        // Each row holds a call to make on a 3 x 3 grid and the error number it must raise.
        // Indices equal to Rows() or Cols() are one past the last valid index.
        QTest::addColumn<std::function<void(FlexGridModel &)>>("call");
        QTest::addColumn<int>("error");
        using Call = std::function<void(FlexGridModel &)>;
        QTest::newRow("text of row -1") << Call([](FlexGridModel &g) { g.TextMatrix(-1, 0); }) << 381;
        QTest::newRow("text of row Rows") << Call([](FlexGridModel &g) { g.TextMatrix(g.Rows(), 0); }) << 381;
        QTest::newRow("text of col Cols") << Call([](FlexGridModel &g) { g.setTextMatrix(0, g.Cols(), "x"); }) << 381;
        // Row 0 is the fixed header row, and RemoveItem refuses it.
        QTest::newRow("remove the header row") << Call([](FlexGridModel &g) { g.RemoveItem(0); }) << 381;
        QTest::newRow("remove past the end") << Call([](FlexGridModel &g) { g.RemoveItem(g.Rows()); }) << 381;
        // AddItem is given a position one past Rows(), which is past where an appended row would
        // go.
        QTest::newRow("add before past the end") << Call([](FlexGridModel &g) { g.AddItem("x", g.Rows() + 1); }) << 381;
        QTest::newRow("row past the end") << Call([](FlexGridModel &g) { g.setRow(g.Rows()); }) << 381;
        QTest::newRow("negative rows") << Call([](FlexGridModel &g) { g.setRows(-1); }) << 380;
        QTest::newRow("more fixed rows than rows")
            << Call([](FlexGridModel &g) { g.setFixedRows(g.Rows() + 1); }) << 380;
        QTest::newRow("colour range past the end")
            << Call([](FlexGridModel &g) { g.setCell(platform::flexcpBackColor, 1, 1, g.Rows(), 1, 255); }) << 381;
        QTest::newRow("displayed text is read only")
            << Call([](FlexGridModel &g) { g.setCell(platform::flexcpTextDisplay, 1, 1, "x"); }) << 383;
        QTest::newRow("check state beyond greyed")
            << Call([](FlexGridModel &g) { g.setCell(platform::flexcpChecked, 1, 1, 3); }) << 380;
        QTest::newRow("data-only file mode")
            << Call([](FlexGridModel &g) { g.SaveGrid("x.sft", platform::flexFileData); }) << 5;
    }

    void badIndicesAndValuesRaise()
    {
        QFETCH(std::function<void(FlexGridModel &)>, call);
        QFETCH(int, error);
        FlexGridModel grid;
        // The 3 x 3 size is what the lambdas' Rows() and Cols() bounds are measured against.
        grid.setRows(3);
        grid.setCols(3);
        QCOMPARE(errorOf([&] { call(grid); }), error);
    }

    void addItemFillsColumnsFromTheFirst()
    {
        FlexGridModel grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.setTextMatrix(1, 0, QStringLiteral("old"));

        // The tab-separated fields fill columns 0, 1 and 2 of a new row appended at the end, so
        // Rows() goes from 2 to 3; the fourth field, "d", has no column and is dropped.
        grid.AddItem(QStringLiteral("a\tb\tc\td"));
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("a"));
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("c")); // a field beyond the columns is dropped

        // Inserting at row 1 pushes "old" down to row 2 and "a" down to row 3, which gives column
        // 0 = ["", "first", "old", "a"].
        grid.AddItem(QStringLiteral("first"), 1);
        QCOMPARE(column(grid, 0), QStringList({ QString(), "first", "old", "a" }));
    }

    void removeItemShiftsTheRowsBelow()
    {
        FlexGridModel grid;
        fillNamed(grid, 5, 2);
        grid.setRow(4);
        // The current row was 4; after row 2 is removed, the old row 4 is now row 3, and Row()
        // follows it.
        grid.RemoveItem(2);
        QCOMPARE(column(grid, 0), QStringList({ "r0c0", "r1c0", "r3c0", "r4c0" }));
        QCOMPARE(grid.Row(), 3);
    }

    void cellChangedComesForEveryRealChange()
    {
        FlexGridModel grid;
        grid.setRows(4);
        grid.setCols(3);
        QSignalSpy changed(&grid, &FlexGridModel::CellChanged);

        grid.setTextMatrix(1, 2, QStringLiteral("x"));
        // Writing the text a cell already holds raises no CellChanged, so only one signal is
        // counted, carrying (row, col) = (1, 2).
        grid.setTextMatrix(1, 2, QStringLiteral("x")); // the same text is no change
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0), QVariantList({ 1, 2 }));

        changed.clear();
        // The range covers rows 2 to 3 and columns 1 to 2, which is 4 cells, and each of them
        // changes from empty to "y".
        grid.setCell(platform::flexcpText, 2, 1, 3, 2, QStringLiteral("y"));
        QCOMPARE(changed.count(), 4);

        changed.clear();
        // With one fixed row and one fixed column, the scrollable area is rows 1 to 3 and columns
        // 1 to 2. Only the 5 cells that held text change when it is cleared; empty cells raise
        // nothing.
        grid.Clear(platform::flexClearScrollable, platform::flexClearText);
        QCOMPARE(changed.count(), 5); // the four "y" and the "x"
    }

    void backColourCoversExactlyTheRange()
    {
        FlexGridModel grid;
        grid.setRows(5);
        grid.setCols(4);
        // Corners given in any order; a system colour held as a negative Long keeps its meaning.
        grid.setCell(platform::flexcpBackColor, 3, 2, 1, 1, qint32(-2147483643));

        // Every cell of the 5 x 4 grid is checked, so a colour leaking outside rows 1 to 3 and
        // columns 1 to 2 fails the test as surely as a missing one. Cell() returns an invalid
        // QVariant where no colour was set.
        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 4; ++c) {
                const QVariant color = grid.Cell(platform::flexcpBackColor, r, c);
                const bool inside = r >= 1 && r <= 3 && c >= 1 && c <= 2;
                QCOMPARE(color.isValid(), inside);
                if (inside)
                    QCOMPARE(color.value<OleColor>(), platform::vbcolor::WindowBackground);
            }
        }

        // Clearing text leaves formatting in place. Clearing formatting in the scrollable area
        // then removes the colour, because (2, 2) lies inside that area.
        grid.Clear(platform::flexClearEverywhere, platform::flexClearText);
        QVERIFY(grid.Cell(platform::flexcpBackColor, 2, 2).isValid());
        grid.Clear(platform::flexClearScrollable, platform::flexClearFormatting);
        QVERIFY(!grid.Cell(platform::flexcpBackColor, 2, 2).isValid());
    }

    // A check box belongs to its cell: the rest of the column has none, and clearing the
    // formatting takes it away with the colours.
    void checkBoxesAreKeptPerCell()
    {
        FlexGridModel grid;
        grid.setRows(4);
        grid.setCols(2);
        // Rows 1 to 2 of column 1 get an unchecked box, then row 2 alone is ticked. Row 3 was
        // never given a box and reads flexNoCheckbox; setting a box leaves the cell's text empty.
        grid.setCell(platform::flexcpChecked, 1, 1, 2, 1, platform::flexUnchecked);
        grid.setCell(platform::flexcpChecked, 2, 1, platform::flexChecked);
        QCOMPARE(grid.Cell(platform::flexcpChecked, 1, 1).toInt(), int(platform::flexUnchecked));
        QCOMPARE(grid.Cell(platform::flexcpChecked, 2, 1).toInt(), int(platform::flexChecked));
        QCOMPARE(grid.Cell(platform::flexcpChecked, 3, 1).toInt(), int(platform::flexNoCheckbox));
        QCOMPARE(grid.TextMatrix(2, 1), QString());
        grid.Clear(platform::flexClearScrollable, platform::flexClearFormatting);
        QCOMPARE(grid.Cell(platform::flexcpChecked, 2, 1).toInt(), int(platform::flexNoCheckbox));
    }

    void clearScrollableLeavesTheHeaders()
    {
        FlexGridModel grid;
        fillNamed(grid, 3, 3);
        // Without arguments, Clear's area covers only the scrollable cells and leaves the header
        // row 0 and the header column 0 as they were; Clear() with no arguments at all also
        // empties the headers.
        grid.Clear(platform::flexClearScrollable);
        QCOMPARE(grid.TextMatrix(0, 2), QStringLiteral("r0c2"));
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("r2c0"));
        QCOMPARE(grid.TextMatrix(1, 1), QString());

        grid.Clear();
        QCOMPARE(grid.TextMatrix(0, 2), QString());
    }

    void displayedTextFollowsTheColumnFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        // Stored text and the text expected for display, per column format. The formatting is
        // digit-placeholder style, so "1" under "####.##" shows as "1." and "0" under "#,###.##"
        // shows as "." because no digit is forced on either side of the point.
        QTest::newRow("grouped") << "#,###.##"
                                 << "1234.5"
                                 << "1,234.5";
        QTest::newRow("whole number keeps its point") << "####.##"
                                                      << "1"
                                                      << "1.";
        QTest::newRow("zero") << "#,###.##"
                              << "0"
                              << ".";
        // Text that already contains a group separator is still read as a number and shown again
        // without it when the format has no grouping.
        QTest::newRow("grouped text is a number") << "####.##"
                                                  << "1,234.5"
                                                  << "1234.5";
        // Text that is not a number, empty text, or a column without a format shows the stored
        // text as it is.
        QTest::newRow("not a number") << "#,###.##"
                                      << "abc"
                                      << "abc";
        QTest::newRow("empty") << "#,###.##"
                               << ""
                               << "";
        QTest::newRow("no format") << ""
                                   << "1234.5"
                                   << "1234.5";
    }

    void displayedTextFollowsTheColumnFormat()
    {
        QFETCH(QString, format);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        FlexGridModel grid;
        // The format is set before the text; row 1 is the first row that is not fixed, and both
        // ways of reading the displayed text must agree. The stored text itself is never changed
        // by the format.
        grid.setColFormat(2, format);
        grid.setTextMatrix(1, 2, stored);
        QCOMPARE(grid.TextDisplay(1, 2), shown);
        QCOMPARE(grid.Cell(platform::flexcpTextDisplay, 1, 2).toString(), shown);
        QCOMPARE(grid.TextMatrix(1, 2), stored);
    }

    void headerCellsAreNotFormatted()
    {
        FlexGridModel grid;
        grid.setColFormat(1, QStringLiteral("#,###.##"));
        // Row 0 is a fixed header row, so "2005" is shown as stored and not as "2,005".
        grid.setTextMatrix(0, 1, QStringLiteral("2005"));
        QCOMPARE(grid.TextDisplay(0, 1), QStringLiteral("2005"));
    }

    void textFilesRoundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        // Each text is one that comma or tab files have to quote or escape, such as commas,
        // quotes, CR/LF, LF, tabs, edge blanks and a non-ASCII sign; the last entry is empty.
        // Every text is tried in both modes.
        const QStringList texts = {
            QStringLiteral("plain"),
            QStringLiteral("Ann,Bob"),
            QStringLiteral("say \"hi\""),
            QStringLiteral("two\r\nlines"),
            QStringLiteral("line\nfeed"),
            QStringLiteral("tab\there"),
            QStringLiteral(" blanks kept "),
            QStringLiteral("\"quoted\""),
            QStringLiteral("£ 3.50"),
            QString(),
        };
        for (int mode : { int(platform::flexFileCommaText), int(platform::flexFileTabText) }) {
            for (const QString &text : texts)
                QTest::addRow("mode %d: [%s]", mode, qPrintable(text)) << mode << text;
        }
    }

    void textFilesRoundTrip()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("map.fgt"));

        FlexGridModel saved;
        fillNamed(saved, 4, 3);
        // The text is placed both inside the grid and in the last column of the last row, where a
        // trailing quote or a line break is hardest to read back.
        saved.setTextMatrix(2, 1, text);
        saved.setTextMatrix(3, 2, text);
        // An empty first cell in the last row checks that the final line is not mistaken for a
        // blank line and dropped.
        saved.setTextMatrix(3, 0, QString()); // the last row's first cell empty too
        saved.SaveGrid(path, platform::SaveLoadSettings(mode));

        FlexGridModel loaded;
        loaded.LoadGrid(path, platform::SaveLoadSettings(mode));
        // The loaded grid takes its 4 x 3 size from the file alone, since it started at the
        // default size.
        QCOMPARE(loaded.Rows(), 4);
        QCOMPARE(loaded.Cols(), 3);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(loaded.TextMatrix(r, c), saved.TextMatrix(r, c));
    }

    void commaTextIsQuotedOnlyWhereNeeded()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("x.csv"));
        FlexGridModel grid;
        grid.setRows(2);
        grid.setCols(3);
        grid.setTextMatrix(0, 0, QStringLiteral("Staff"));
        grid.setTextMatrix(0, 1, QStringLiteral("Ann,Bob"));
        grid.setTextMatrix(0, 2, QStringLiteral("say \"hi\""));
        grid.setColFormat(1, QStringLiteral("#,###.##"));
        grid.setTextMatrix(1, 1, QStringLiteral("1234.5"));

        grid.SaveGrid(path, platform::flexFileCommaText);
        // Only "Ann,Bob" and the text with quotes are wrapped in quotes, with inner quotes
        // doubled. Row 1, column 1 is written as its formatted display text "1,234.5", which has
        // to be quoted because of its comma. Empty cells stay as empty fields, and every line ends
        // with CR LF.
        QCOMPARE(readAll(path), QByteArray("Staff,\"Ann,Bob\",\"say \"\"hi\"\"\"\r\n,\"1,234.5\",\r\n"));

        grid.SaveGrid(path, platform::flexFileTabText);
        // In tab mode a comma needs no quotes, so only the text containing quotes is quoted.
        QCOMPARE(readAll(path), QByteArray("Staff\tAnn,Bob\t\"say \"\"hi\"\"\"\r\n\t1,234.5\t\r\n"));
    }

    void loadingSizesTheGridToTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("in.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // LF endings, a short row and a Windows-1252 pound sign.
        file.write("h1,h2,h3,h4\na\n\xA3"
                   "5,x\n");
        file.close();

        FlexGridModel grid;
        // A colour is set before loading; the checks below cover only the text, size and fixed
        // rows the file gives the grid.
        grid.setCell(platform::flexcpBackColor, 1, 1, 255);
        grid.LoadGrid(path, platform::flexFileCommaText);
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.Cols(), 4);
        QCOMPARE(grid.TextMatrix(1, 0), QStringLiteral("a"));
        QCOMPARE(grid.TextMatrix(1, 3), QString());
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("£5"));
        QCOMPARE(grid.FixedRows(), 1);
    }

    void fileErrors_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("error");
        QTest::newRow("load a missing file") << false << "missing.fgt" << 53;
        // An empty name makes the path the temporary directory itself, so the load is made on a
        // folder.
        QTest::newRow("load a folder") << false << "" << 75;
        QTest::newRow("save into a missing folder") << true << "no/such/map.fgt" << 76;
    }

    void fileErrors()
    {
        QFETCH(bool, save);
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
        // Whatever the error, the text set before the failed call must still be there afterwards.
        const QString path = name.isEmpty() ? dir.path() : dir.filePath(name);
        FlexGridModel grid;
        grid.setTextMatrix(1, 1, QStringLiteral("kept"));
        QCOMPARE(errorOf([&] {
            if (save)
                grid.SaveGrid(path, platform::flexFileCommaText);
            else
                grid.LoadGrid(path, platform::flexFileCommaText);
        }),
            error);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("kept"));
    }

    void wholeGridRoundTripsEveryProperty()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.sft");
        FlexGridModel grid;
        fillNamed(grid, 6, 5);
        // Text with quotes, a comma and CR LF, kept in the file alongside every property set
        // below.
        grid.setTextMatrix(2, 2, QStringLiteral("say \"hi\", then\r\nbye"));
        grid.setTextMatrix(3, 4, QStringLiteral("1234.5"));
        // With no fixed columns, column 0 becomes scrollable, and the loaded grid must restore
        // that count as well.
        grid.setFixedCols(0);
        grid.setCell(platform::flexcpBackColor, 1, 1, 2, 2, platform::vbcolor::ActiveTitleBar);
        grid.setCell(platform::flexcpForeColor, 1, 0, 0xFFFFFFu);
        grid.setCell(platform::flexcpAlignment, 3, 3, platform::flexAlignCenterCenter);
        grid.setCell(platform::flexcpPicture, 4, 1, QStringLiteral("imgPCPink"));
        grid.setCell(platform::flexcpPictureAlignment, 4, 1, platform::flexAlignCenterCenter);
        grid.setCell(platform::flexcpFontBold, 5, 2, true);
        grid.setCell(platform::flexcpFontSize, 5, 3, 10.0);
        grid.setCell(platform::flexcpFormat, 3, 4, QStringLiteral("#,###.##"));
        grid.setColFormat(2, QStringLiteral("####.##"));
        grid.setColAlignment(1, platform::flexAlignRightCenter);
        grid.setColWidth(0, 300);
        grid.setColHidden(3, true);
        grid.setRowHeight(1, 540);
        grid.setMergeCells(platform::flexMergeFree);
        grid.setMergeRow(1, true);
        // flexFileAll saves the text together with cell properties, column and row settings and
        // the merge mode, which are all compared one by one after loading.
        grid.SaveGrid(path, platform::flexFileAll);

        FlexGridModel back;
        back.LoadGrid(path, platform::flexFileAll);
        QCOMPARE(back.Rows(), 6);
        QCOMPARE(back.Cols(), 5);
        QCOMPARE(back.FixedCols(), 0);
        // Every one of the 30 cells is compared for stored text, displayed text and each cell
        // property, followed by each row's height and merge flag.
        for (int r = 0; r < 6; ++r) {
            for (int c = 0; c < 5; ++c) {
                QCOMPARE(back.TextMatrix(r, c), grid.TextMatrix(r, c));
                QCOMPARE(back.TextDisplay(r, c), grid.TextDisplay(r, c));
                for (auto p : { platform::flexcpBackColor, platform::flexcpForeColor, platform::flexcpAlignment,
                         platform::flexcpPicture, platform::flexcpPictureAlignment, platform::flexcpFontBold,
                         platform::flexcpFontSize, platform::flexcpFormat })
                    QCOMPARE(back.Cell(p, r, c), grid.Cell(p, r, c));
            }
            QCOMPARE(back.RowHeight(r), grid.RowHeight(r));
            QCOMPARE(back.MergeRow(r), grid.MergeRow(r));
        }
        // The cell format set on (3, 4) survives the round trip, so that cell still shows its text
        // grouped.
        QCOMPARE(back.TextDisplay(3, 4), QStringLiteral("1,234.5"));
        QCOMPARE(back.ColWidth(0), 300);
        QVERIFY(back.ColHidden(3));
        QCOMPARE(back.ColAlignment(1), int(platform::flexAlignRightCenter));
        QCOMPARE(back.MergeCells(), platform::flexMergeFree);
    }

    void malformedGridFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("mode");
        // Each of the contents below must make LoadGrid raise 321 and leave the grid untouched.
        const int whole = platform::flexFileAll;
        const int comma = platform::flexFileCommaText;
        QTest::newRow("not JSON") << QByteArray("r0c0,r0c1\r\n") << whole;
        // Valid JSON, but without the format marker and version that a whole-grid file carries.
        QTest::newRow("someone else's JSON") << QByteArray(R"({"rows":2,"cols":2})") << whole;
        QTest::newRow("too many rows") << QByteArray(
            R"({"format":"orvane-flexgrid","version":1,"rows":100000000,"cols":2})")
                                       << whole;
        // 1e300 cannot be stored in any integer type, so the count is refused instead of being cut
        // down or cast.
        QTest::newRow("a row count beyond any integer")
            << QByteArray(R"({"format":"orvane-flexgrid","version":1,"rows":1e300,"cols":2})") << whole;
        QTest::newRow("cell outside the grid") << QByteArray(
            R"({"format":"orvane-flexgrid","version":1,"rows":2,"cols":2,"cells":[{"r":5,"c":0,"text":"x"}]})")
                                               << whole;
        QTest::newRow("text of the wrong kind") << QByteArray(
            R"({"format":"orvane-flexgrid","version":1,"rows":2,"cols":2,"cells":[{"r":0,"c":0,"text":5}]})")
                                                << whole;
        QTest::newRow("a colour beyond any integer") << QByteArray(
            R"({"format":"orvane-flexgrid","version":1,"rows":2,"cols":2,"cells":[{"r":0,"c":0,"back":1e300}]})")
                                                     << whole;
        QTest::newRow("a colour with a fraction") << QByteArray(
            R"({"format":"orvane-flexgrid","version":1,"rows":2,"cols":2,"cells":[{"r":0,"c":0,"fore":2.5}]})")
                                                  << whole;
        // A file that declares a higher version than 1 is refused.
        QTest::newRow("a later version") << QByteArray(R"({"format":"orvane-flexgrid","version":2,"rows":2,"cols":2})")
                                         << whole;
        // A few kilobytes of separators that would make a grid of millions of cells.
        QTest::newRow("separators on one line and many lines")
            << QByteArray(900, ',') + QByteArray(1000, '\n') << comma;
        // 1000 commas make 1001 fields on one line.
        QTest::newRow("a line of more than 1000 cells") << QByteArray(1000, ',') << comma;
        // 200002 'x' bytes turned into "x\n" pairs give 100001 lines, one more than the limit of
        // 100000.
        QTest::newRow("more than 100000 lines") << QByteArray(100001 * 2, 'x').replace("xx", "x\n") << comma;
    }

    void malformedGridFilesAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, mode);
        QTemporaryDir dir;
        QFile file(dir.filePath("bad.sft"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        FlexGridModel grid;
        grid.setTextMatrix(1, 1, QStringLiteral("kept"));
        QCOMPARE(errorOf([&] { grid.LoadGrid(file.fileName(), platform::SaveLoadSettings(mode)); }), 321);
        // The grid keeps its default 50 rows and its text, so a refused file changes nothing.
        QCOMPARE(grid.Rows(), 50);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("kept"));
    }

    void mergedCellsAreNeighboursWithTheSameText_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("mergeRow");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // Each row gives the texts of row 1, columns 0 to 4, the column to ask about, and the
        // expected first and last merged columns. Neighbouring blanks " " merge into columns 1 to
        // 3, but empty cells never do, and a row not marked for merging stays a single column.
        QTest::newRow("a run of blanks") << QStringList { "a", " ", " ", " ", "b" } << true << 2 << 1 << 3;
        QTest::newRow("empty cells stay apart") << QStringList { "", "", "", "x", "x" } << true << 1 << 1 << 1;
        QTest::newRow("unmarked row") << QStringList { "a", "a", "a", "a", "a" } << false << 2 << 2 << 2;
        QTest::newRow("run at the end") << QStringList { "a", "b", "c", "c", "c" } << true << 4 << 2 << 4;
    }

    void mergedCellsAreNeighboursWithTheSameText()
    {
        QFETCH(QStringList, texts);
        QFETCH(bool, mergeRow);
        QFETCH(int, col);
        QFETCH(int, first);
        QFETCH(int, last);
        FlexGridModel grid;
        grid.setCols(5);
        for (int c = 0; c < 5; ++c)
            grid.setTextMatrix(1, c, texts.at(c));
        grid.setMergeRow(1, mergeRow);
        // Before the grid's merge mode is set, even a marked row reports only the cell itself.
        QCOMPARE(grid.MergedColumns(1, col), std::make_pair(col, col));
        grid.setMergeCells(platform::flexMergeFree);
        QCOMPARE(grid.MergedColumns(1, col), std::make_pair(first, last));
    }

    void cellFormatOutranksTheColumnFormat()
    {
        FlexGridModel grid;
        grid.setColFormat(2, QStringLiteral("####.##"));
        grid.setTextMatrix(1, 2, QStringLiteral("1234.5"));
        grid.setTextMatrix(2, 2, QStringLiteral("1234.5"));
        grid.setCell(platform::flexcpFormat, 2, 2, QStringLiteral("#,###.##"));
        QCOMPARE(grid.TextDisplay(1, 2), QStringLiteral("1234.5"));
        QCOMPARE(grid.TextDisplay(2, 2), QStringLiteral("1,234.5"));
        grid.Clear(platform::flexClearEverywhere, platform::flexClearFormatting);
        QCOMPARE(grid.TextDisplay(2, 2), QStringLiteral("1234.5"));
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("1234.5"));
    }

    void autoSizeTakesTheWidestShownText()
    {
        FlexGridModel grid;
        grid.setTextMeasurer(
            [](const QString &text, bool bold, double) { return int(text.size()) * (bold ? 200 : 100); });
        grid.setTextMatrix(1, 2, QStringLiteral("abcd"));
        grid.setTextMatrix(2, 2, QStringLiteral("ab"));
        grid.setCell(platform::flexcpFontBold, 2, 2, true);
        grid.setTextMatrix(3, 3, QStringLiteral("x"));
        grid.AutoSize(2, 3);
        QCOMPARE(grid.ColWidth(2), 400 + 120);
        QCOMPARE(grid.ColWidth(3), 100 + 120);
    }

    // The current cell's events, for a move by code as for the user's: RowColChange, EnterCell,
    // then AfterRowColChange with both cells. A handler that moves the cell again (as the
    // options dialog's account list re-selects Admin) ends the first move's events there.
    void currentCellEventsCarryTheMove_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<bool>("handlerMovesOn");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("row only") << 3 << 1 << false
                                  << QStringList { "RowColChange 3/1", "EnterCell 3/1", "After 1/1 -> 3/1" };
        QTest::newRow("row, then column: two moves")
            << 2 << 2 << false
            << QStringList { "RowColChange 2/1", "EnterCell 2/1", "After 1/1 -> 2/1", "RowColChange 2/2",
                   "EnterCell 2/2", "After 2/1 -> 2/2" };
        // Moving to the cell the grid is already on raises no event at all.
        QTest::newRow("same cell: nothing") << 1 << 1 << false << QStringList {};
        // The RowColChange handler sees row 3 and moves back to row 1. That nested move raises its
        // own three events, and the outer move's EnterCell and After are never raised. setCol(1)
        // then changes nothing.
        QTest::newRow("a handler moves on")
            << 3 << 1 << true
            << QStringList { "RowColChange 3/1", "RowColChange 1/1", "EnterCell 1/1", "After 3/1 -> 1/1" };
    }
    void currentCellEventsCarryTheMove()
    {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(bool, handlerMovesOn);
        QFETCH(QStringList, events);
        FlexGridModel grid;
        fillNamed(grid, 5, 3);
        QStringList seen;
        // Reads the grid's current cell while the handler runs, so each entry records where the
        // grid was when the signal came.
        const auto at = [&] { return QStringLiteral("%1/%2").arg(grid.Row()).arg(grid.Col()); };
        connect(&grid, &FlexGridModel::RowColChange, this, [&] {
            seen << QStringLiteral("RowColChange ") + at();
            if (handlerMovesOn && grid.Row() == 3)
                grid.setRow(1);
        });
        connect(&grid, &FlexGridModel::EnterCell, this, [&] { seen << QStringLiteral("EnterCell ") + at(); });
        connect(&grid, &FlexGridModel::AfterRowColChange, this, [&](int oldRow, int oldCol, int newRow, int newCol) {
            seen << QStringLiteral("After %1/%2 -> %3/%4").arg(oldRow).arg(oldCol).arg(newRow).arg(newCol);
        });
        // Row and column are set one at a time, so changing both makes two separate moves, each
        // with its own three events.
        grid.setRow(row);
        grid.setCol(col);
        QCOMPARE(seen, events);
    }

    // Numeric sort on the current column: text read as a number (blank and words as 0), equal
    // values in their old order, and every row keeps its cells, their looks and its data.
    void numericSortMovesWholeRows_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("names");
        // Row 0 is the header and stays first. Keys read as head "", ten 10, nine 9, blank 0, half
        // 2.5, word 0 (from "abc"). Ascending gives blank, word, half, nine, ten; blank stays
        // ahead of word because it was ahead before.
        QTest::newRow("ascending") << int(platform::flexSortNumericAscending)
                                   << QStringList { "head", "blank", "word", "half", "nine", "ten" };
        // Descending gives ten, nine, half, then the two zeros in their original order: blank,
        // word.
        QTest::newRow("descending") << int(platform::flexSortNumericDescending)
                                    << QStringList { "head", "ten", "nine", "half", "blank", "word" };
    }
    void numericSortMovesWholeRows()
    {
        QFETCH(int, order);
        QFETCH(QStringList, names);
        FlexGridModel grid;
        grid.setRows(6);
        grid.setCols(3);
        // With no fixed column, the flexcpData value stored in column 0 is an ordinary cell that
        // must move with its row.
        grid.setFixedCols(0);
        const QStringList keys = { "", "10", "9", "", "2.5", "abc" };
        const QStringList labels = { "head", "ten", "nine", "blank", "half", "word" };
        for (int r = 0; r < 6; ++r) {
            grid.setTextMatrix(r, 1, keys.at(r));
            grid.setTextMatrix(r, 2, labels.at(r));
            grid.setRowData(r, labels.at(r));
            // Each row's cell data is its label's length, so a cell left behind by the sort shows
            // up as a length that does not match.
            grid.setCell(platform::flexcpData, r, 0, labels.at(r).size());
        }
        // The colour is set on row 2, the "nine" row, and must follow that row to wherever the
        // sort puts it.
        grid.setCell(platform::flexcpBackColor, 2, 2, platform::RGB(0, 255, 255));
        // Sorting uses the current column, so column 1, which holds the keys, is made current
        // before the sort is requested.
        grid.setCol(1);
        grid.setSort(static_cast<platform::SortSettings>(order));

        QCOMPARE(column(grid, 2), names);
        for (int r = 0; r < 6; ++r) {
            QCOMPARE(grid.RowData(r).toString(), names.at(r));
            QCOMPARE(grid.Cell(platform::flexcpData, r, 0).toInt(), int(names.at(r).size()));
            QCOMPARE(grid.Cell(platform::flexcpBackColor, r, 2).isValid(), names.at(r) == QLatin1String("nine"));
        }
        // setSort refuses the value 1 and raises 380.
        QCOMPARE(errorOf([&] { grid.setSort(static_cast<platform::SortSettings>(1)); }), 380);
    }

    void rowDataStaysWithItsRow()
    {
        FlexGridModel grid;
        fillNamed(grid, 5, 2);
        for (int r = 1; r < 5; ++r)
            grid.setRowData(r, r * 10);
        // Row data was 10, 20, 30, 40 on rows 1 to 4. Removing row 2 leaves 10, 30, 40 on rows 1
        // to 3, and inserting at row 1 pushes them down to rows 2 to 4, with no data on the new
        // row.
        grid.RemoveItem(2);
        grid.AddItem(QStringLiteral("new"), 1);
        QCOMPARE(grid.RowData(1), QVariant());
        QCOMPARE(grid.RowData(2).toInt(), 10);
        QCOMPARE(grid.RowData(3).toInt(), 30);
        // Clearing everything everywhere still leaves row data in place.
        grid.Clear(platform::flexClearEverywhere, platform::flexClearEverything);
        QCOMPARE(grid.RowData(4).toInt(), 40);
    }

    // The ellipsis button: only the scrollable cells of a "..." column have one, and it
    // belongs to an edit of its cell: BeforeEdit is asked first, then the cell becomes the
    // current one and CellButtonClick is raised.
    void cellButtonsRaiseWhereTheColumnHasThem_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("raised");
        // Only the first row raises the event: a "..." column in an editable grid whose BeforeEdit
        // handler allows the edit, on a scrollable row. A combo list starting with "|" is a
        // drop-down, not a button.
        QTest::newRow("button column") << "..." << true << false << 3 << true;
        QTest::newRow("grid not editable") << "..." << false << false << 3 << false;
        QTest::newRow("BeforeEdit refuses") << "..." << true << true << 3 << false;
        QTest::newRow("header row") << "..." << true << false << 0 << false;
        QTest::newRow("a drop-down list") << "|a|b" << true << false << 3 << false;
        QTest::newRow("plain column") << "" << true << false << 3 << false;
    }
    void cellButtonsRaiseWhereTheColumnHasThem()
    {
        QFETCH(QString, list);
        QFETCH(bool, editable);
        QFETCH(bool, refuse);
        QFETCH(int, row);
        QFETCH(bool, raised);
        FlexGridModel grid;
        fillNamed(grid, 5, 3);
        grid.setColComboList(2, list);
        grid.setEditable(editable ? platform::flexEDKbdMouse : platform::flexEDNone);
        // The handler sets cancel to the row's refuse value, so BeforeEdit can stop the click
        // before the cell becomes current.
        connect(&grid, &FlexGridModel::BeforeEdit, this, [refuse](int, int, bool &cancel) { cancel = refuse; });
        QStringList seen;
        connect(&grid, &FlexGridModel::CellButtonClick, this, [&](int r, int c) {
            // Records the clicked cell together with the grid's current cell at the time of the
            // signal, which checks that the cell became current before the event was raised.
            seen << QStringLiteral("%1/%2 current %3/%4").arg(r).arg(c).arg(grid.Row()).arg(grid.Col());
        });
        grid.clickCellButton(row, 2);
        QCOMPARE(seen, raised ? QStringList { QStringLiteral("3/2 current 3/2") } : QStringList {});
        // Column 1 has no combo list, so none of its cells have a button, whatever the settings.
        QCOMPARE(grid.hasCellButton(row, 1), false);
    }

    // A tick is the cell's content: changing it, by code or by the user, raises CellChanged
    // for each cell whose tick changed.
    void changedTicksAreChangedCells()
    {
        FlexGridModel grid;
        fillNamed(grid, 4, 2);
        grid.setCell(platform::flexcpChecked, 1, 1, platform::flexChecked);
        QSignalSpy changed(&grid, &FlexGridModel::CellChanged);
        // Row 1 goes from ticked to unticked, and rows 2 and 3 go from having no box to unticked,
        // so all 3 cells change. Repeating the same call changes nothing, and the first signal is
        // for (1, 1).
        grid.setCell(platform::flexcpChecked, 1, 1, 3, 1, platform::flexUnchecked);
        QCOMPARE(changed.count(), 3);
        grid.setCell(platform::flexcpChecked, 1, 1, 3, 1, platform::flexUnchecked);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.at(0), QVariantList({ 1, 1 }));
    }

    void keyPressEditGivesTheHandlersKey()
    {
        FlexGridModel grid;
        // The key is passed by reference. In column 2 the handler turns a comma into a point and
        // any other key that is not a digit into 0; keyPressEdit returns whatever value the
        // handler left.
        connect(&grid, &FlexGridModel::KeyPressEdit, this, [](int, int col, int &key) {
            if (col == 2 && key == ',')
                key = '.';
            else if (col == 2 && (key < '0' || key > '9') && key != '.')
                key = 0;
        });
        QCOMPARE(grid.keyPressEdit(1, 2, '7'), int('7'));
        QCOMPARE(grid.keyPressEdit(1, 2, ','), int('.'));
        QCOMPARE(grid.keyPressEdit(1, 2, 'x'), 0);
        // In column 1 the handler changes nothing, so the key comes back as it was given.
        QCOMPARE(grid.keyPressEdit(1, 1, 'x'), int('x'));
    }

    // Damaged grid files (bytes changed, cut short) are refused or read, never more.
    void damagedGridFilesNeverCrash()
    {
        QTemporaryDir dir;
        const QString good = dir.filePath("good.sft");
        FlexGridModel grid;
        fillNamed(grid, 8, 6);
        grid.setCell(platform::flexcpPicture, 2, 2, QStringLiteral("imgPCBlue"));
        grid.setCell(platform::flexcpFontSize, 3, 3, 10.0);
        grid.setMergeCells(platform::flexMergeFree);
        grid.setMergeRow(1, true);
        grid.SaveGrid(good, platform::flexFileAll);
        const QByteArray bytes = readAll(good);
        // A fixed seed makes the 400 damaged files the same on every run, so a failure can be
        // repeated.
        QRandomGenerator random(20261214);
        // Replacement bytes are taken from JSON punctuation, digits and the letters of true, false
        // and null, so that damaged files still often parse and reach the checks that follow
        // parsing.
        const QByteArray alphabet("{}[]\":,0123456789-.eE truefalsnul");
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = bytes;
            // Each round changes 1 to 6 random bytes, and every fifth round also cuts the file at
            // a random length.
            const int changes = 1 + random.bounded(6);
            for (int i = 0; i < changes; ++i)
                damaged[random.bounded(int(damaged.size()))] = alphabet.at(random.bounded(int(alphabet.size())));
            if (round % 5 == 0)
                damaged.truncate(random.bounded(int(damaged.size())));
            const QString path = dir.filePath(QStringLiteral("bad%1.sft").arg(round));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(damaged);
            file.close();
            FlexGridModel loaded;
            const int error = errorOf([&] { loaded.LoadGrid(path, platform::flexFileAll); });
            // The only outcomes allowed are a load without error or error 321. Any other number is
            // shown in the failure message.
            QVERIFY2(error == 0 || error == 321, qPrintable(QString::number(error)));
            if (error == 0) {
                // A file accepted after damage must still give a grid within 100000 rows and 1000
                // columns, and every cell's displayed text is read to run formatting on whatever
                // values got through.
                QVERIFY(loaded.Rows() <= 100000 && loaded.Cols() <= 1000);
                for (int r = 0; r < loaded.Rows(); ++r)
                    for (int c = 0; c < loaded.Cols(); ++c)
                        loaded.TextDisplay(r, c);
            }
        }
    }
};

// The moc include below is needed because the Q_OBJECT class is declared in this .cpp file.
ORVANE_TEST_GUILESS_MAIN(TestFlexGridModel)
#include "tst_flexgridmodel.moc"
