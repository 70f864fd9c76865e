// The preview window: page 1 of a two-page report first, page navigation and the contents tree,
// each text once under its heading in the order the report named it.

#include "tests/platform/ReportFixture.h"

#include "platform/report/widgets/ReportPreview.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace reportfixture;

// Each test builds a report::Document, either through the fixture's ListLayout or by hand, and
// opens a ReportPreview on it. It then drives the preview through child widgets found by object
// name and reads back the page label and currentPage.
class TestReportPreview : public QObject
{
    Q_OBJECT

private:
    // Does nothing unless ORVANE_SHOT_DIR is set. When it is set, the window is grabbed and saved
    // under that directory with the given name, so the checks run the same either way.
    static void shot(QWidget &window, const QString &name)
    {
        // Pictures to look at, only when asked for (for instance under xvfb-run).
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            window.grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + QLatin1Char('/') + name);
    }

private slots:
    void opensOnPageOneAndPagesBackAndForth()
    {
        // The navigation checks below rely on rows(80) giving exactly two pages, which the next
        // QCOMPARE confirms.
        ListLayout layout(rows(80));
        const report::Document &document = layout.Run();
        QCOMPARE(document.pages.size(), 2);
        report::ReportPreview preview(document);
        preview.show();
        // Clicks and grabs need the window to be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));

        // Each widget is looked up by its object name. If a child is renamed, the lookup returns
        // null and the QVERIFY below fails before any click is made.
        auto *label = preview.findChild<QLabel *>(QStringLiteral("lblPage"));
        auto *next = preview.findChild<QPushButton *>(QStringLiteral("btnNext"));
        auto *previous = preview.findChild<QPushButton *>(QStringLiteral("btnPrevious"));
        auto *first = preview.findChild<QPushButton *>(QStringLiteral("btnFirst"));
        auto *last = preview.findChild<QPushButton *>(QStringLiteral("btnLast"));
        QVERIFY(label && next && previous && first && last);

        // currentPage counts from 0 while the label counts from 1, so page index 0 reads "Page 1
        // of 2".
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(preview.currentPage(), 0);
        // On the first page the backward buttons are disabled and Next is enabled. On the last
        // page, checked below, Next and Last are disabled.
        QVERIFY(!previous->isEnabled());
        QVERIFY(!first->isEnabled());
        QVERIFY(next->isEnabled());
        shot(preview, QStringLiteral("preview-page1.png"));

        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Page 2 of 2"));
        QVERIFY(!next->isEnabled());
        QVERIFY(!last->isEnabled());
        shot(preview, QStringLiteral("preview-page2.png"));

        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        // Last and First jump straight to index 1 and index 0, wherever the view is.
        QTest::mouseClick(last, Qt::LeftButton);
        QCOMPARE(preview.currentPage(), 1);
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(preview.currentPage(), 0);
    }

    void aContentsEntryLeadsToItsPage()
    {
        ListLayout layout(rows(80));
        const report::Document &document = layout.Run();
        report::ReportPreview preview(document);
        preview.show();
        auto *tree = preview.findChild<QTreeWidget *>(QStringLiteral("treeContents"));
        QVERIFY(tree && tree->isVisible());
        // The fixture's 80 rows give one heading, "A", with 80 children. The child at index 79 is
        // "Item 80".
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *group = tree->topLevelItem(0);
        QCOMPARE(group->text(0), QStringLiteral("A"));
        QCOMPARE(group->childCount(), 80);
        QTreeWidgetItem *lastItem = group->child(79);
        QCOMPARE(lastItem->text(0), QStringLiteral("Item 80"));
        // Scrolling first puts the item's rectangle inside the viewport, where the click at its
        // centre lands.
        tree->scrollToItem(lastItem);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(lastItem).center());
        // Item 80 lies on the second page, so clicking it moves the preview to index 1.
        QCOMPARE(preview.currentPage(), 1);
    }

    // The contents tree holds one entry per distinct text under each heading, in the order the
    // report first named it, and each entry leads to the page of the entry that first named it.
    // Read back as a person reads it: every heading opened, every entry clicked.
    void theContentsTreeHoldsEachTextOnceWhereFirstNamed_data()
    {
        // Backslashes separate the levels of each path. For example, "3|B\\y" puts y under heading
        // B, leading to page 3.
        QTest::addColumn<QStringList>("entries"); // "page|path"
        // The expected lines are in depth-first order, indented two blanks per level. For example,
        // "  [z] 4" is a child entry z that shows page 4 when clicked.
        QTest::addColumn<QStringList>("tree"); // two blanks a level, [text] and the page clicked to
        QTest::newRow("a path named again adds nothing and keeps its first page")
            << QStringList { "1|A\\x", "2|A\\x", "3|A\\x" } << QStringList { "[A] 1", "  [x] 1" };
        QTest::newRow("entries keep the order they came in, unsorted") << QStringList { "1|A\\b", "1|A\\a", "2|A\\c",
            "2|A\\a" } << QStringList { "[A] 1", "  [b] 1", "  [a] 1", "  [c] 2" };
        QTest::newRow("a heading first named on a later page leads there") << QStringList { "1|A\\x", "3|B\\y",
            "4|A\\z", "5|B\\x" } << QStringList { "[A] 1", "  [x] 1", "  [z] 4", "[B] 3", "  [y] 3", "  [x] 5" };
        QTest::newRow("the same amount under two PCs and two categories is an entry under each")
            << QStringList { "1|Users\\Normal\\PC 1\\3.5", "1|Systems\\PC 1\\Normal\\3.5",
                   "2|Users\\Student\\PC 1\\3.5", "2|Systems\\PC 1\\Student\\3.5", "3|Users\\Normal\\PC 2\\3.5",
                   "3|Systems\\PC 2\\Normal\\3.5", "4|Users\\Normal\\PC 1\\1.75", "4|Systems\\PC 1\\Normal\\1.75",
                   "5|Users\\Normal\\PC 1\\3.5", "5|Systems\\PC 1\\Normal\\3.5" }
            << QStringList { "[Users] 1", "  [Normal] 1", "    [PC 1] 1", "      [3.5] 1", "      [1.75] 4",
                   "    [PC 2] 3", "      [3.5] 3", "  [Student] 2", "    [PC 1] 2", "      [3.5] 2", "[Systems] 1",
                   "  [PC 1] 1", "    [Normal] 1", "      [3.5] 1", "      [1.75] 4", "    [Student] 2",
                   "      [3.5] 2", "  [PC 2] 3", "    [Normal] 3", "      [3.5] 3" };
        QTest::newRow("another case or a trailing blank is another text") << QStringList { "1|A\\x", "1|A\\X",
            "2|A\\x ", "2|a\\x" } << QStringList { "[A] 1", "  [x] 1", "  [X] 1", "  [x ] 2", "[a] 2", "  [x] 2" };
        QTest::newRow("a text at two depths is two entries")
            << QStringList { "1|A\\A\\A", "2|A\\A" } << QStringList { "[A] 1", "  [A] 1", "    [A] 1" };
        // In the C++ source "A\\\\b" is A, two backslashes, then b, so the path has an empty
        // middle level. The tree has heading A, an empty entry under it and b under that, while
        // "Solo" has one level and becomes a heading of its own.
        QTest::newRow("two backslashes together make an entry of no text; one level is a heading")
            << QStringList { "1|A\\\\b", "2|Solo", "3|A\\\\c" }
            << QStringList { "[A] 1", "  [] 1", "    [b] 1", "    [c] 3", "[Solo] 2" };
    }
    void theContentsTreeHoldsEachTextOnceWhereFirstNamed()
    {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, tree);
        report::Document document;
        document.title = QStringLiteral("Contents");
        document.pageSize = QSizeF(595, 842);
        // Six empty pages cover every page number the rows use, up to 5, so each can be shown.
        document.pages.resize(6);
        for (const QString &entry : entries)
            document.toc.append({ entry.section(QLatin1Char('|'), 1), entry.section(QLatin1Char('|'), 0, 0).toInt() });
        report::ReportPreview preview(document);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto *contents = preview.findChild<QTreeWidget *>(QStringLiteral("treeContents"));
        QVERIFY(contents && contents->isVisible());
        // Expanding every heading makes each child visible and clickable.
        contents->expandAll();

        QStringList shown;
        // An explicit stack of items paired with their depth. Children are pushed in reverse, so
        // takeLast pops them in tree order and gives a preorder walk. For example, roots A and B
        // are pushed as B then A, so A is popped first.
        QList<QPair<QTreeWidgetItem *, int>> open;
        for (int i = contents->topLevelItemCount() - 1; i >= 0; --i)
            open.append({ contents->topLevelItem(i), 0 });
        while (!open.isEmpty()) {
            const auto [item, depth] = open.takeLast();
            contents->scrollToItem(item);
            // The page recorded for each line is the one the preview shows after this item's
            // click.
            QTest::mouseClick(contents->viewport(), Qt::LeftButton, {}, contents->visualItemRect(item).center());
            shown << QString(2 * depth, QLatin1Char(' ')) + QLatin1Char('[') + item->text(0) + QStringLiteral("] ")
                    + QString::number(preview.currentPage() + 1);
            for (int i = item->childCount() - 1; i >= 0; --i)
                open.append({ item->child(i), depth + 1 });
        }
        QCOMPARE(shown, tree);
    }

    // With true, showReport returns only after the modal preview closes, so a 10 ms timer running
    // in its event loop closes it. With false, showReport returns at once and leaves the window
    // open.
    void theModalPreviewReturnsWhenClosedAndTheModelessAtOnce()
    {
        ListLayout layout(rows(3));
        report::PreviewViewer viewer;
        bool sawModal = false;
        QTimer poll;
        poll.setInterval(10);
        // The lambda runs while the modal loop is running. It closes whichever ReportPreview is
        // the active modal widget and records that one was seen.
        connect(&poll, &QTimer::timeout, this, [&] {
            if (auto *open = qobject_cast<report::ReportPreview *>(QApplication::activeModalWidget())) {
                sawModal = true;
                open->close();
            }
        });
        poll.start();
        viewer.showReport(layout.Run(), true);
        poll.stop();
        QVERIFY(sawModal);

        viewer.showReport(layout.Run(), false);
        QPointer<report::ReportPreview> modeless;
        // showReport does not hand back the modeless window, so it is found among the top-level
        // widgets as a visible ReportPreview.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::ReportPreview *>(w); p && p->isVisible())
                modeless = p;
        QVERIFY(modeless);
        QVERIFY(!modeless->isModal());
        modeless->close();
        // The QPointer turns null once the widget is deleted. QTRY_VERIFY keeps processing events
        // until that happens, so closing the modeless window must lead to its deletion.
        QTRY_VERIFY(modeless.isNull());
    }

    void aReportWithoutContentsHidesTheTree()
    {
        // A report with one Detail section and no contents entries. The label check below shows
        // that its Run gives a single page.
        report::BandReport empty;
        empty.addSection(report::Section::Detail, QStringLiteral("Detail"), 10);
        report::ReportPreview preview(empty.Run());
        preview.show();
        // The result of findChild is used directly, so the tree must exist even when it is hidden.
        QVERIFY(!preview.findChild<QTreeWidget *>(QStringLiteral("treeContents"))->isVisible());
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 1 of 1"));
    }
};

ORVANE_TEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
