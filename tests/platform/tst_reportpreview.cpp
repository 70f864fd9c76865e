// The preview window: page 1 of a two-page report first, page navigation and the contents tree.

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

class TestReportPreview : public QObject
{
    Q_OBJECT

private:
    static void shot(QWidget &window, const QString &name)
    {
        // Pictures to look at, only when asked for (for instance under xvfb-run).
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            window.grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + QLatin1Char('/') + name);
    }

private slots:
    void opensOnPageOneAndPagesBackAndForth()
    {
        ListLayout layout(rows(80));
        const report::Document &document = layout.Run();
        QCOMPARE(document.pages.size(), 2);
        report::ReportPreview preview(document);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));

        auto *label = preview.findChild<QLabel *>(QStringLiteral("lblPage"));
        auto *next = preview.findChild<QPushButton *>(QStringLiteral("btnNext"));
        auto *previous = preview.findChild<QPushButton *>(QStringLiteral("btnPrevious"));
        auto *first = preview.findChild<QPushButton *>(QStringLiteral("btnFirst"));
        auto *last = preview.findChild<QPushButton *>(QStringLiteral("btnLast"));
        QVERIFY(label && next && previous && first && last);

        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        QCOMPARE(preview.currentPage(), 0);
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
        QCOMPARE(tree->topLevelItemCount(), 1);
        QTreeWidgetItem *group = tree->topLevelItem(0);
        QCOMPARE(group->text(0), QStringLiteral("A"));
        QCOMPARE(group->childCount(), 80);
        QTreeWidgetItem *lastItem = group->child(79);
        QCOMPARE(lastItem->text(0), QStringLiteral("Item 80"));
        tree->scrollToItem(lastItem);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(lastItem).center());
        QCOMPARE(preview.currentPage(), 1);
    }

    void theModalPreviewReturnsWhenClosedAndTheModelessAtOnce()
    {
        ListLayout layout(rows(3));
        report::PreviewViewer viewer;
        bool sawModal = false;
        QTimer poll;
        poll.setInterval(10);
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
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::ReportPreview *>(w); p && p->isVisible())
                modeless = p;
        QVERIFY(modeless);
        QVERIFY(!modeless->isModal());
        modeless->close();
        QTRY_VERIFY(modeless.isNull());
    }

    void aReportWithoutContentsHidesTheTree()
    {
        report::BandReport empty;
        empty.addSection(report::Section::Detail, QStringLiteral("Detail"), 10);
        report::ReportPreview preview(empty.Run());
        preview.show();
        QVERIFY(!preview.findChild<QTreeWidget *>(QStringLiteral("treeContents"))->isVisible());
        QCOMPARE(preview.findChild<QLabel *>(QStringLiteral("lblPage"))->text(), QStringLiteral("Page 1 of 1"));
    }
};

ORVANE_TEST_MAIN(TestReportPreview)
#include "tst_reportpreview.moc"
