// The list view of the common controls: items by key, the sort a program switches on, and the
// events it reports.

#include "platform/vbrt/VbError.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/StatusBar.h"
#include "tests/support/TestMain.h"

#include <QHeaderView>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using platform::ListView;

namespace {

// Three rows of two columns: key, first text, second text.
void fill(ListView &list)
{
    list.addColumn(QStringLiteral("ID"), QStringLiteral("ID"));
    list.addColumn(QStringLiteral("Name"), QStringLiteral("Name"));
    // The shown IDs are added in the order 1, 10, 2, which is already their ascending text order,
    // so the unsorted order and the sorted order by column 0 look the same.
    const char *rows[][3] = { { "a1", "1", "Lee" }, { "a10", "10", "Ray" }, { "a2", "2", "Fox" } };
    for (const auto &row : rows)
        list.addItem(QLatin1String(row[0]), QLatin1String(row[1]))->setText(1, QLatin1String(row[2]));
}

// Reads column col from every top-level row in the order the view shows them now.
QStringList column(const ListView &list, int col)
{
    QStringList texts;
    for (int row = 0; row < list.itemCount(); ++row)
        texts.append(list.topLevelItem(row)->text(col));
    return texts;
}

} // namespace

class TestListView : public QObject
{
    Q_OBJECT

private slots:
    void itemsByKey()
    {
        ListView list;
        fill(list);
        // Key lookup ignores case: "A10" finds the row added as "a10".
        QCOMPARE(list.itemByKey(QStringLiteral("A10"))->text(1), QStringLiteral("Ray"));
        QCOMPARE(list.keyOf(list.topLevelItem(2)), QStringLiteral("a2"));
        // An unknown key gives a null item instead of raising.
        QVERIFY(!list.itemByKey(QStringLiteral("a3")));
        // A key that differs only in case counts as taken. It raises 35602, and the count below
        // shows no row was added.
        try {
            list.addItem(QStringLiteral("A1"), QStringLiteral("x"));
            QFAIL("a key used twice was taken");
        } catch (const vbrt::VbError &e) {
            QCOMPARE(e.number(), 35602);
        }
        QCOMPARE(list.itemCount(), 3);
        // Clearing the items also frees their keys, so "a1" can be added again.
        list.clearItems();
        QVERIFY(!list.itemByKey(QStringLiteral("a1")));
        list.addItem(QStringLiteral("a1"), QStringLiteral("1"));
        QCOMPARE(list.itemCount(), 1);
    }

    // Sorting compares the shown texts ("10" before "2"), and holds for rows added later once
    // refreshed.
    void sortByShownText_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("identifier up") << 0 << int(Qt::AscendingOrder) << QStringList({ "1", "10", "2" });
        QTest::newRow("identifier down") << 0 << int(Qt::DescendingOrder) << QStringList({ "2", "10", "1" });
        // Sorted by name text, the rows come out as Fox, Lee, Ray, which gives IDs 2, 1, 10.
        QTest::newRow("name up") << 1 << int(Qt::AscendingOrder) << QStringList({ "2", "1", "10" });
    }
    void sortByShownText()
    {
        QFETCH(int, key);
        QFETCH(int, order);
        QFETCH(QStringList, ids);
        ListView list;
        fill(list);
        list.setSortKey(key);
        list.setSortOrder(Qt::SortOrder(order));
        // Setting the sort key and order does not reorder the rows by itself; only setSorted(true)
        // does.
        QCOMPARE(column(list, 0), QStringList({ "1", "10", "2" }));
        list.setSorted(true);
        QCOMPARE(column(list, 0), ids);
        list.clearItems();
        // The rows are re-added in reverse of the expected order, so only refreshSort can put them
        // right. The check is made only for key 0 because every name is "n", which leaves the
        // order by column 1 open.
        for (int i = ids.size() - 1; i >= 0; --i)
            list.addItem(QStringLiteral("k") + ids.at(i), ids.at(i))->setText(1, QStringLiteral("n"));
        list.refreshSort();
        if (key == 0)
            QCOMPARE(column(list, 0), ids);
    }

    // A header click is reported, not acted on; a column sized with its header is at least as
    // wide as the header text.
    void headerClickAndSizes()
    {
        ListView list;
        fill(list);
        list.resize(400, 200);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QSignalSpy clicks(&list, &ListView::ColumnClick);
        QHeaderView *header = list.header();
        // Clicks the middle of the second header section, which is column 1.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2));
        QCOMPARE(clicks.size(), 1);
        // The first argument of the signal is the index of the clicked column.
        QCOMPARE(clicks.first().first().toInt(), 1);
        QCOMPARE(column(list, 0), QStringList({ "1", "10", "2" }));

        // Sizing with the header must fit the header text; sizing without it must not be wider.
        list.autoSizeColumns(true);
        const int withHeader = header->sectionSize(0);
        QVERIFY(withHeader >= header->fontMetrics().horizontalAdvance(QStringLiteral("ID")));
        list.autoSizeColumns(false);
        QVERIFY(header->sectionSize(0) <= withHeader);
    }

    void statusBarPanelsByKey()
    {
        platform::StatusBar bar;
        bar.addPanel(QStringLiteral("Status"), QStringLiteral("Ready"));
        bar.addPanel(QString(), QStringLiteral("x"), QStringLiteral("tip"));
        QCOMPARE(bar.panelText(QStringLiteral("Status")), QStringLiteral("Ready"));
        // Panel indices start at 1, and a panel added with an empty key can still be reached by
        // its index.
        QCOMPARE(bar.panel(2)->toolTip(), QStringLiteral("tip"));
        bar.setPanelText(QStringLiteral("Status"), QStringLiteral("Done"));
        QCOMPARE(bar.panel(1)->text(), QStringLiteral("Done"));
        QVERIFY(!bar.panel(QStringLiteral("none")));
        // Setting the text of an unknown key does nothing, and only two panels exist, so index 3
        // gives null.
        bar.setPanelText(QStringLiteral("none"), QStringLiteral("ignored"));
        QVERIFY(!bar.panel(3));
    }
};

ORVANE_TEST_MAIN(TestListView)
#include "tst_listview.moc"
