// The customer sessions report in the preview window, as the reports program shows it: page 1
// of a two-page report first, with page navigation and the two contents trees.

#include "tests/ovrptfct/SessionsFixture.h"

#include "ovrptfct/clsRPTFactory.h"
#include "platform/report/widgets/ReportPreview.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace sessionsfixture;
using namespace ovrptfct;

class TestUserSessionsPreview : public QObject
{
    Q_OBJECT

private slots:
    void aTwoPageReportOpensOnPageOneAndPagesOn()
    {
        testsupport::TestEnvironment env;
        const QString database = importDays(env, { firstDay(), secondDay() });
        for (int i = 0; i < 60; ++i)
            logfixture::exec(database,
                QStringLiteral(
                    "INSERT INTO Session (Date_ID, LineNo, PC_No, StartTime, EndTime, TotalTime, TotalGoods, "
                    "User_ID, UserCharge, Total, MemberID) VALUES (2, ?, 'PC 6', '12:00', '12:20', '0:20', 0, "
                    "1, 0.5, 0.5, ' ')"),
                { 100 + i });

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
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *p = qobject_cast<report::ReportPreview *>(w))
                preview = p;
        QVERIFY(preview);
        QVERIFY(preview->isVisible() && !preview->isModal());
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->windowTitle(), QStringLiteral("Customers Sessions"));

        auto *label = preview->findChild<QLabel *>(QStringLiteral("lblPage"));
        auto *next = preview->findChild<QPushButton *>(QStringLiteral("btnNext"));
        auto *previous = preview->findChild<QPushButton *>(QStringLiteral("btnPrevious"));
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        auto *tree = preview->findChild<QTreeWidget *>(QStringLiteral("treeContents"));
        QCOMPARE(tree->topLevelItemCount(), 2);
        QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("Users"));
        QCOMPARE(tree->topLevelItem(1)->text(0), QStringLiteral("Systems"));
        tree->topLevelItem(0)->setExpanded(true);
        tree->topLevelItem(0)->child(0)->setExpanded(true);
        QApplication::processEvents();
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            preview->grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/sessions-preview-1.png"));

        QTest::mouseClick(next, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Page 2 of 2"));
        QCOMPARE(preview->currentPage(), 1);
        if (qEnvironmentVariableIsSet("ORVANE_SHOT_DIR"))
            preview->grab().save(qEnvironmentVariable("ORVANE_SHOT_DIR") + QStringLiteral("/sessions-preview-2.png"));
        QTest::mouseClick(previous, Qt::LeftButton);
        QCOMPARE(label->text(), QStringLiteral("Page 1 of 2"));
        preview->close();
    }
};

ORVANE_TEST_MAIN(TestUserSessionsPreview)
#include "tst_usersessions_preview.moc"
