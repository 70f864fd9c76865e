/*
 * Tests the grid helpers of ovGridCommon on a FlexGridModel that fill shapes like an
 * options-dialog list. Row 0 is the header, and each data row carries a one-letter label in column
 * 0 and the given text in column 1. labels() reads column 0 of the data rows back as one string,
 * so each check sees which rows survived and in what order. Most tests run under a TestEnvironment
 * to prove that no message box appears. Only the out-of-range row in CheckForBlankRows expects
 * one, and the last test calls the helpers in the order the dialog uses after an edit.
 */
#include "common/ovGridCommon.h"

#include "platform/grid/FlexGridModel.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

using platform::FlexGridModel;

namespace {

// An options-dialog list: column 0 the row label, column 1 the edited text. `texts` are the
// data rows' column-1 texts; labels are "a", "b", ... so a test can see which rows remain.
void fill(FlexGridModel &grid, const QStringList &texts)
{
    grid.setCols(2);
    // One extra row for the header: three texts give four rows.
    grid.setRows(1 + int(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        // Labels are single letters from 'a', so the concatenation in labels() reads back without
        // separators.
        grid.setTextMatrix(i + 1, 0, QString(QChar('a' + i)));
        grid.setTextMatrix(i + 1, 1, texts.at(i));
    }
}

QString labels(const FlexGridModel &grid)
{
    QString result;
    // Starts at 1 so that the header text never appears in the result.
    for (int r = 1; r < grid.Rows(); ++r)
        result += grid.TextMatrix(r, 0);
    return result;
}

} // namespace

class TestGridCommon : public QObject
{
    Q_OBJECT

private slots:
    void checkForBlankRows_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("remaining");
        // Row 0 scans every data row, while a positive row checks only that one row.
        QTest::newRow("scan: one blank") << QStringList { "x", "", "y" } << 0 << "ac";
        // Of two adjacent blank rows the pass removes the first and steps over the second.
        QTest::newRow("scan: rows 2 and 3 blank") << QStringList { "x", "", "", "y" } << 0 << "acd";
        // Traced: a, b and c are blank, so a is removed, b is stepped over, c is removed, and b,
        // d, e remain.
        QTest::newRow("scan: three blanks") << QStringList { "", "", "", "d", "e" } << 0 << "bde";
        // A blank last row is removed as well, leaving only "a".
        QTest::newRow("scan: last row blank") << QStringList { "x", "" } << 0 << "a";
        // A single space does not count as blank, so both rows stay.
        QTest::newRow("scan: blanks are not empty") << QStringList { " ", "x" } << 0 << "ab";
        QTest::newRow("one row, blank") << QStringList { "x", "", "y" } << 2 << "ac";
        QTest::newRow("one row, not blank") << QStringList { "x", "", "y" } << 1 << "abc";
        // A negative row leaves even two blank rows in place and shows no box.
        QTest::newRow("negative row does nothing") << QStringList { "", "" } << -1 << "ab";
    }

    void checkForBlankRows()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, row);
        QFETCH(QString, remaining);
        testsupport::TestEnvironment env;
        FlexGridModel grid;
        fill(grid, texts);
        common::CheckForBlankRows(grid, 1, int16_t(row));
        QCOMPARE(labels(grid), remaining);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void checkForBlankRowsReportsARowOutsideTheGrid()
    {
        testsupport::TestEnvironment env;
        // Queues the OK answer for the box this call is expected to show.
        env.messageBox.expect(platform::vb::ResultOK);
        FlexGridModel grid;
        fill(grid, { "x" });
        // Row 5 lies beyond a grid with one data row.
        common::CheckForBlankRows(grid, 1, 5);
        QCOMPARE(env.messageBox.calls.size(), 1);
        QCOMPARE(env.messageBox.last().title, QStringLiteral("Orvane Pro"));
        // Only the number line and the step/place line are compared, not the description.
        QCOMPARE(env.messageBox.last().text.section(QStringLiteral("\r\n"), 0, 1),
            QStringLiteral("381\r\n01/ovGridCommon:CheckForBlankRows"));
        // The failing call leaves the grid as it was.
        QCOMPARE(labels(grid), QStringLiteral("a"));
    }

    void addRowIfNeeded_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rows");
        // fill gives four rows; editing row 3, the last, adds one for five. Row 2 leaves four, and
        // row 4, past the end, also leaves four without a box.
        QTest::newRow("last row edited") << 3 << 5;
        QTest::newRow("an earlier row") << 2 << 4;
        QTest::newRow("past the end") << 4 << 4;
    }

    void addRowIfNeeded()
    {
        QFETCH(int, row);
        QFETCH(int, rows);
        testsupport::TestEnvironment env;
        FlexGridModel grid;
        fill(grid, { "x", "y", "z" });
        common::AddRowIfNeeded(grid, row);
        QCOMPARE(grid.Rows(), rows);
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void setColumnForAllRowsNumbersTheDataRows()
    {
        FlexGridModel grid;
        fill(grid, { "x", "y", "z" });
        grid.setTextMatrix(0, 0, QStringLiteral("No"));
        // Data rows are numbered from 1 in column 0, and the header text stays.
        common::SetColumnForAllRows(grid, 0);
        QCOMPARE(grid.TextMatrix(0, 0), QStringLiteral("No"));
        QCOMPARE(labels(grid), QStringLiteral("123"));

        testsupport::TestEnvironment env; // a column outside the grid is ignored without a box
        // Column 7 lies beyond the two columns.
        common::SetColumnForAllRows(grid, 7);
        QCOMPARE(labels(grid), QStringLiteral("123"));
        QCOMPARE(env.messageBox.calls.size(), 0);
    }

    void addGridRowAddsOne()
    {
        FlexGridModel grid;
        fill(grid, { "x" });
        common::AddGridRow(grid);
        // One data row plus the header is 2, and AddGridRow makes it 3.
        QCOMPARE(grid.Rows(), 3);
    }

    void removeGridRow_data()
    {
        QTest::addColumn<QVariant>("row");
        QTest::addColumn<QString>("remaining");
        QTest::newRow("number") << QVariant(2) << "ac";
        // A numeric string removes the same row as the number 2, which is b.
        QTest::newRow("text") << QVariant(QStringLiteral("2")) << "ac";
        // 1.0 is taken as row 1 and removes a.
        QTest::newRow("decimal") << QVariant(1.0) << "bc";
        // Text that is not a number, the header row, a row past the end and an empty QVariant all
        // leave the rows unchanged.
        QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << "abc";
        QTest::newRow("the header row") << QVariant(0) << "abc";
        QTest::newRow("past the end") << QVariant(9) << "abc";
        QTest::newRow("nothing") << QVariant() << "abc";
    }

    void removeGridRow()
    {
        QFETCH(QVariant, row);
        QFETCH(QString, remaining);
        testsupport::TestEnvironment env; // errors are ignored: no box
        FlexGridModel grid;
        fill(grid, { "x", "y", "z" });
        grid.setTextMatrix(0, 1, QStringLiteral("Name"));
        common::RemoveGridRow(grid, row);
        QCOMPARE(labels(grid), remaining);
        QCOMPARE(env.messageBox.calls.size(), 0);
        // The header text still in row 0 shows that no case removed or shifted the header.
        QCOMPARE(grid.TextMatrix(0, 1), QStringLiteral("Name"));
    }

    // The options dialog after an edit: blank rows out, a new row after the last, renumbered.
    void editCycleOfTheOptionsDialog()
    {
        testsupport::TestEnvironment env;
        FlexGridModel grid;
        fill(grid, { "Coffee", "", "Tea" });
        // Removes the blank row b, leaving three rows.
        common::CheckForBlankRows(grid, 1, 0);
        // Row 2 is now the last row, so one empty row is added, giving four.
        common::AddRowIfNeeded(grid, grid.Rows() - 1);
        common::SetColumnForAllRows(grid, 0);
        QCOMPARE(grid.Rows(), 4);
        QCOMPARE(labels(grid), QStringLiteral("123"));
        // Tea has moved up to row 2, and the added row 3 is still empty.
        QCOMPARE(grid.TextMatrix(2, 1), QStringLiteral("Tea"));
        QCOMPARE(grid.TextMatrix(3, 1), QString());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestGridCommon)
#include "tst_gridcommon.moc"
