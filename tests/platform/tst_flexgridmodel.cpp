#include "platform/grid/FlexGridModel.h"

#include "platform/vbrt/VbError.h"
#include "tests/support/Raised.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using testsupport::errorOf;
using platform::FlexGridModel;
using platform::OleColor;

namespace {

// A grid of the given size with a header row and every cell named after itself ("r2c1").
void fillNamed(FlexGridModel &grid, int rows, int cols)
{
    grid.setRows(rows);
    grid.setCols(cols);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            grid.setTextMatrix(r, c, QStringLiteral("r%1c%2").arg(r).arg(c));
}

QStringList column(const FlexGridModel &grid, int col)
{
    QStringList texts;
    for (int r = 0; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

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
        grid.setRow(3);
        grid.setCol(2);

        grid.setRows(6);
        grid.setCols(4);
        QCOMPARE(grid.TextMatrix(3, 2), QStringLiteral("r3c2"));
        QCOMPARE(grid.TextMatrix(5, 3), QString());

        QSignalSpy moved(&grid, &FlexGridModel::RowColChange);
        grid.setRows(2);
        grid.setCols(2);
        QCOMPARE(grid.TextMatrix(1, 1), QStringLiteral("r1c1"));
        // The current cell never points outside the grid.
        QCOMPARE(grid.Row(), 1);
        QCOMPARE(grid.Col(), 1);
        QVERIFY(moved.count() >= 1);

        grid.setRows(0);
        QCOMPARE(grid.FixedRows(), 0);
        QCOMPARE(grid.Row(), -1);
    }

    void badIndicesAndValuesRaise_data()
    {
        QTest::addColumn<std::function<void(FlexGridModel &)>>("call");
        QTest::addColumn<int>("error");
        using Call = std::function<void(FlexGridModel &)>;
        QTest::newRow("text of row -1") << Call([](FlexGridModel &g) { g.TextMatrix(-1, 0); }) << 381;
        QTest::newRow("text of row Rows") << Call([](FlexGridModel &g) { g.TextMatrix(g.Rows(), 0); }) << 381;
        QTest::newRow("text of col Cols") << Call([](FlexGridModel &g) { g.setTextMatrix(0, g.Cols(), "x"); }) << 381;
        QTest::newRow("remove the header row") << Call([](FlexGridModel &g) { g.RemoveItem(0); }) << 381;
        QTest::newRow("remove past the end") << Call([](FlexGridModel &g) { g.RemoveItem(g.Rows()); }) << 381;
        QTest::newRow("add before past the end") << Call([](FlexGridModel &g) { g.AddItem("x", g.Rows() + 1); }) << 381;
        QTest::newRow("row past the end") << Call([](FlexGridModel &g) { g.setRow(g.Rows()); }) << 381;
        QTest::newRow("negative rows") << Call([](FlexGridModel &g) { g.setRows(-1); }) << 380;
        QTest::newRow("more fixed rows than rows")
            << Call([](FlexGridModel &g) { g.setFixedRows(g.Rows() + 1); }) << 380;
        QTest::newRow("colour range past the end")
            << Call([](FlexGridModel &g) { g.setCell(platform::flexcpBackColor, 1, 1, g.Rows(), 1, 255); }) << 381;
        QTest::newRow("displayed text is read only")
            << Call([](FlexGridModel &g) { g.setCell(platform::flexcpTextDisplay, 1, 1, "x"); }) << 383;
        QTest::newRow("whole-grid file mode")
            << Call([](FlexGridModel &g) { g.SaveGrid("x.sft", platform::flexFileAll); }) << 5;
    }

    void badIndicesAndValuesRaise()
    {
        QFETCH(std::function<void(FlexGridModel &)>, call);
        QFETCH(int, error);
        FlexGridModel grid;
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

        grid.AddItem(QStringLiteral("a\tb\tc\td"));
        QCOMPARE(grid.Rows(), 3);
        QCOMPARE(grid.TextMatrix(2, 0), QStringLiteral("a"));
        QCOMPARE(grid.TextMatrix(2, 2), QStringLiteral("c")); // a field beyond the columns is dropped

        grid.AddItem(QStringLiteral("first"), 1);
        QCOMPARE(column(grid, 0), QStringList({ QString(), "first", "old", "a" }));
    }

    void removeItemShiftsTheRowsBelow()
    {
        FlexGridModel grid;
        fillNamed(grid, 5, 2);
        grid.setRow(4);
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
        grid.setTextMatrix(1, 2, QStringLiteral("x")); // the same text is no change
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0), QVariantList({ 1, 2 }));

        changed.clear();
        grid.setCell(platform::flexcpText, 2, 1, 3, 2, QStringLiteral("y"));
        QCOMPARE(changed.count(), 4);

        changed.clear();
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

        for (int r = 0; r < 5; ++r) {
            for (int c = 0; c < 4; ++c) {
                const QVariant color = grid.Cell(platform::flexcpBackColor, r, c);
                const bool inside = r >= 1 && r <= 3 && c >= 1 && c <= 2;
                QCOMPARE(color.isValid(), inside);
                if (inside)
                    QCOMPARE(color.value<OleColor>(), platform::vbcolor::WindowBackground);
            }
        }

        grid.Clear(platform::flexClearEverywhere, platform::flexClearText);
        QVERIFY(grid.Cell(platform::flexcpBackColor, 2, 2).isValid());
        grid.Clear(platform::flexClearScrollable, platform::flexClearFormatting);
        QVERIFY(!grid.Cell(platform::flexcpBackColor, 2, 2).isValid());
    }

    void clearScrollableLeavesTheHeaders()
    {
        FlexGridModel grid;
        fillNamed(grid, 3, 3);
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
        QTest::newRow("grouped") << "#,###.##"
                                 << "1234.5"
                                 << "1,234.5";
        QTest::newRow("whole number keeps its point") << "####.##"
                                                      << "1"
                                                      << "1.";
        QTest::newRow("zero") << "#,###.##"
                              << "0"
                              << ".";
        QTest::newRow("grouped text is a number") << "####.##"
                                                  << "1,234.5"
                                                  << "1234.5";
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
        grid.setTextMatrix(0, 1, QStringLiteral("2005"));
        QCOMPARE(grid.TextDisplay(0, 1), QStringLiteral("2005"));
    }

    void textFilesRoundTrip_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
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
        saved.setTextMatrix(2, 1, text);
        saved.setTextMatrix(3, 2, text);
        saved.setTextMatrix(3, 0, QString()); // the last row's first cell empty too
        saved.SaveGrid(path, platform::SaveLoadSettings(mode));

        FlexGridModel loaded;
        loaded.LoadGrid(path, platform::SaveLoadSettings(mode));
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
        QCOMPARE(readAll(path), QByteArray("Staff,\"Ann,Bob\",\"say \"\"hi\"\"\"\r\n,\"1,234.5\",\r\n"));

        grid.SaveGrid(path, platform::flexFileTabText);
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
        QTest::newRow("load a folder") << false << "" << 75;
        QTest::newRow("save into a missing folder") << true << "no/such/map.fgt" << 76;
    }

    void fileErrors()
    {
        QFETCH(bool, save);
        QFETCH(QString, name);
        QFETCH(int, error);
        QTemporaryDir dir;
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
};

QTEST_GUILESS_MAIN(TestFlexGridModel)
#include "tst_flexgridmodel.moc"
