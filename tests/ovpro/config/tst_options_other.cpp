// "6. Other": the live-update options and the PC bookmarks, written at every apply while they
// are in use.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include <QTest>

using optionstest::columnTexts;
using optionstest::editCell;
using optionstest::Hall;
using ovpro::config::OtherTab;

namespace {

QStringList storedBookmarks(Hall &hall)
{
    return testsupport::dbpeek::column(
        hall.console.dbPath, QStringLiteral("SELECT Bookmark FROM PCItems ORDER BY CAST(substr(PC_ID, 4) AS INTEGER)"));
}

} // namespace

class TestOptionsOther : public QObject
{
    Q_OBJECT

private slots:
    void liveUpdateOptions()
    {
        Hall hall;
        hall.settings().setAlwaysOnline(true);
        hall.settings().setAutoCheck(false);
        auto &form = hall.open();
        QVERIFY(form.other().chkAlwaysOnLine.Ticked());
        form.other().chkAutoCheck.setValue(ovpro::config::vbGrayed);
        hall.apply(5);
        QVERIFY(form.AlwaysOnline());
        QVERIFY(!form.AutoCheck());
    }

    // Bookmarks off: an empty, disabled grid, and no write to the PC records.
    void bookmarksOffWriteNothing()
    {
        Hall hall(3);
        hall.settings().setUseBookmark(false);
        const auto before = storedBookmarks(hall);
        auto &form = hall.open();
        auto &tab = form.other();
        QVERIFY(!tab.fraBookmark.Enabled());
        QCOMPARE(columnTexts(tab.fgBookmarks.grid(), OtherTab::ColBookmark).join(QString()), QString());
        hall.apply(5);
        QVERIFY(!form.UseBookmarks());
        QCOMPARE(storedBookmarks(hall), before);
    }

    // What is typed is stored as typed (outer blanks, quotes and all) and shown trimmed the next
    // time; the PC ID column takes no typing.
    void bookmarksAreStoredAsTyped()
    {
        Hall hall(3);
        hall.settings().setUseBookmark(true);
        auto &form = hall.open();
        auto &grid = form.other().fgBookmarks.grid();
        QCOMPARE(columnTexts(grid, OtherTab::ColPCID), QStringList({ "PC 1", "PC 2", "PC 3" }));
        QVERIFY(!editCell(grid, 1, OtherTab::ColPCID, QStringLiteral("PC 9")));
        QVERIFY(editCell(grid, 1, OtherTab::ColBookmark, QStringLiteral(" Front desk ")));
        QVERIFY(editCell(grid, 2, OtherTab::ColBookmark, QStringLiteral("O'Brien's corner")));
        hall.apply(5);
        QVERIFY(form.UseBookmarks());
        QCOMPARE(storedBookmarks(hall), QStringList({ " Front desk ", "O'Brien's corner", " " }));

        // Opened again, over the records just written.
        hall.data().Get_PCItems();
        auto &reopened = hall.open();
        QCOMPARE(columnTexts(reopened.other().fgBookmarks.grid(), OtherTab::ColBookmark),
            QStringList({ "Front desk", "O'Brien's corner", "" }));
    }

    // Ticking the box again reloads the stored bookmarks over what was typed.
    void tickingAgainReloadsTheStoredBookmarks()
    {
        Hall hall(2);
        hall.settings().setUseBookmark(true);
        auto &form = hall.open();
        auto &tab = form.other();
        auto &grid = tab.fgBookmarks.grid();
        QVERIFY(editCell(grid, 1, OtherTab::ColBookmark, QStringLiteral("Typed")));
        tab.chkUseBookmark.click();
        QVERIFY(!form.UseBookmarks());
        QCOMPARE(grid.TextMatrix(1, OtherTab::ColBookmark), QString());
        tab.chkUseBookmark.click();
        QVERIFY(form.UseBookmarks());
        QCOMPARE(grid.TextMatrix(1, OtherTab::ColBookmark), QString());
        QCOMPARE(grid.TextMatrix(1, OtherTab::ColPCID), QStringLiteral("PC 1"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestOptionsOther)
#include "tst_options_other.moc"
