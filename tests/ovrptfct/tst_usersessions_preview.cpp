// The customer sessions report in the preview window, as the reports program shows it: page 1
// of a two-page report first, with page navigation and the two contents trees, each category,
// PC and amount once.

#include "tests/ovrptfct/SessionsFixture.h"

#include "ovrptfct/clsRPTFactory.h"
#include "platform/report/widgets/ReportPreview.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

using namespace sessionsfixture;
using namespace ovrptfct;

namespace {

// The contents tree as text, two blanks a level, headings before their entries.
QStringList contents(const QTreeWidget *tree)
{
    // Builds the list depth first, so each heading comes before everything under it. Each level
    // indents by two more blanks. An empty tree gives an empty list.
    QStringList lines;
    // The walk is held in a std::function because a lambda cannot call itself by name. Capturing
    // by reference lets it reach both itself and the list it fills.
    const std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *item, int depth) {
        lines << QString(2 * depth, QLatin1Char(' ')) + item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    // Each top-level item starts at depth 0, so "Users" and "Systems" carry no indent in the
    // expected list below.
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), 0);
    return lines;
}

} // namespace

class TestUserSessionsPreview : public QObject
{
    Q_OBJECT

private slots:
    void aTwoPageReportOpensOnPageOneAndPagesOn()
    {
        testsupport::TestEnvironment env;
        // Sixty more sessions for PC 6 are added to the imported days, with line numbers 100 to
        // 159, each at 0.5. They make the report long enough for the second page that the page
        // label checks below.
        const QString database = importDays(env, { firstDay(), secondDay() });
        for (int i = 0; i < 60; ++i)
            logfixture::exec(database,
                QStringLiteral(
                    "INSERT INTO Session (Date_ID, LineNo, PC_No, StartTime, EndTime, TotalTime, TotalGoods, "
                    "User_ID, UserCharge, Total, MemberID) VALUES (2, ?, 'PC 6', '12:00', '12:20', '0:20', 0, "
                    "1, 0.5, 0.5, ' ')"),
                { 100 + i });

        // The factory gets the viewer, then the database, then the date range, and only then is
        // the report fetched, created and shown.
        report::PreviewViewer viewer;
        clsRPTFactory factory(&viewer);
        factory.Initialize(database);
        factory.setLogDateFrom(QStringLiteral("26/10/2005"));
        factory.setLogDateTo(QStringLiteral("27/10/2005"));
        auto report = factory.GetReport(enuRPT_UserSessions);
        QVERIFY(report->CreateReport(enuRPT_ByPCNumber, QDate(2005, 10, 26), QDate(2005, 10, 27)));
        report->ShowReport();

        // Modeless: the call came back with the window open.
        report::ReportPreview *preview = nullptr;
        // Scans every top-level window for the preview; if there were several previews, the last
        // one found would be kept.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::ReportPreview *>(w))
                preview = p;
        QVERIFY(preview);
        QVERIFY(preview->isVisible() && !preview->isModal());
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Customers Sessions"));

        // Widgets are looked up by object name, so a renamed widget comes back null here.
        auto *label = preview->findChild<QLabel *>(QStringLiteral("lblPage"));
        auto *next = preview->findChild<QPushButton *>(QStringLiteral("btnNext"));
        auto *previous = preview->findChild<QPushButton *>(QStringLiteral("btnPrevious"));
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        auto *tree = preview->findChild<QTreeWidget *>(QStringLiteral("treeContents"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Users"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Systems"));
        // Each category, PC and amount once under its heading, in the order the rows name them;
        // the sixty sessions of PC 6 at 0.5 are one entry.
        QCOMPARE(contents(tree),
            (QStringList { "Users", "  Normal", "    PC 1", "      3.75", "    PC 3", "      1.9", "    PC 4",
                "      2", "    PC 6", "      0.5", "  Student", "    PC 1", "      3", "    PC 2", "      1",
                "  Guest", "    PC 5", "      3.5", "Systems", "  PC 1", "    Normal", "      3.75", "    Student",
                "      3", "  PC 2", "    Student", "      1", "  PC 3", "    Normal", "      1.9", "  PC 4",
                "    Normal", "      2", "  PC 5", "    Guest", "      3.5", "  PC 6", "    Normal", "      0.5" }));
        // Opens the first two levels of "Users" before the optional grab, so the picture shows
        // entries and not only headings. The picture is saved only when ORVANE_SHOT_DIR is set.
        tree->topLevelItem(0)->setExpanded(true);
        tree->topLevelItem(0)->child(0)->setExpanded(true);
        QApplication::processEvents();
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            preview->grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/sessions-preview-1.png"));

        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Page 2 of 2"));
        // currentPage counts from zero, so "Page 2 of 2" is page 1.
        QCOMPARE(preview->currentPage(), 1);
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            preview->grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/sessions-preview-2.png"));
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        // The window is closed here because ShowReport left it open and modeless.
        preview->close();
    }
};

ORVANE_TEST_MAIN(TestUserSessionsPreview)
#include "tst_usersessions_preview.moc"
