/*
 * Checks the question that asks for a station's guard file again: the request it hands the file
 * dialog, what Show_RefreshPath returns for each kind of answer, and that the pointer is set back.
 * testsupport::TestEnvironment plays scripted dialog answers in order and records every request,
 * box and pointer change made while it lives.
 */
#include "guardlink/frmRefreshPath.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace guardlink;

class TestRefreshPath : public QObject
{
    Q_OBJECT

private slots:
    void dialogIsPreparedForTheGuardFile_data()
    {
        QTest::addColumn<QString>("oldPath");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("initialDir");
        // The starting folder is the path up to and including its last slash.
        QTest::newRow("conventional name") << "/mnt/pc3/guard.tmr"
                                           << "/mnt/pc3/guard.tmr"
                                           << "/mnt/pc3/";
        // Blanks around the old path are trimmed before it is offered.
        QTest::newRow("blanks around") << "  /mnt/pc3/guard.tmr "
                                       << "/mnt/pc3/guard.tmr"
                                       << "/mnt/pc3/";
        // A name with no slash is offered whole, both as the file name and as the starting folder.
        QTest::newRow("nine characters or fewer") << "guard.tmr"
                                                  << "guard.tmr"
                                                  << "guard.tmr";
    }

    void dialogIsPreparedForTheGuardFile()
    {
        QFETCH(QString, oldPath);
        QFETCH(QString, fileName);
        QFETCH(QString, initialDir);
        testsupport::TestEnvironment env;
        // Only one answer is scripted, so a second dialog would find none.
        env.fileDialog.expect(QStringLiteral("/mnt/new/guard.tmr"));
        frmRefreshPath question;
        QVERIFY(question.Show_RefreshPath(QStringLiteral("PC 3"), oldPath));
        QCOMPARE(question.RefreshedPath(), QStringLiteral("/mnt/new/guard.tmr"));
        QCOMPARE(env.fileDialog.requests.size(), 1);
        const platform::FileDialogRequest &r = env.fileDialog.requests.first();
        QCOMPARE(r.title, QStringLiteral("Select Network path for PC 3"));
        QCOMPARE(r.filter, QStringLiteral("Guard File(*.tmr)|*.tmr"));
        QCOMPARE(r.defaultExt, QStringLiteral(".tmr"));
        QCOMPARE(r.fileName, fileName);
        QCOMPARE(r.initialDir, initialDir);
        // The pointer shows the hourglass while the question runs and goes back to default
        // afterwards.
        QCOMPARE(env.pointer.history, (QList<int> { platform::PointerHourglass, platform::PointerDefault }));
    }

    void answers_data()
    {
        QTest::addColumn<QStringList>("script"); // "!n": the dialog raises n; "" cancels
        QTest::addColumn<bool>("picked");
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("boxes");
        QTest::newRow("another file") << QStringList { "/mnt/b/guard.tmr" } << true << 1 << 0;
        // Picking the path already held counts as no change.
        QTest::newRow("the same file") << QStringList { "/mnt/a/guard.tmr" } << false << 1 << 0;
        QTest::newRow("cancel") << QStringList { "" } << false << 1 << 0;
        // The first dialog raises an error and a second one is opened; its answer decides the
        // result.
        QTest::newRow("invalid name, then a file") << QStringList { "!20477", "/mnt/b/guard.tmr" } << true << 2 << 0;
        // Cancelling the second dialog offered " " must not count as picking " ".
        QTest::newRow("invalid name, then cancel") << QStringList { "!20477", "" } << false << 2 << 0;
        // Any other dialog error ends the question with a report box and no pick.
        QTest::newRow("dialog failure is reported") << QStringList { "!5" } << false << 1 << 1;
    }

    void answers()
    {
        QFETCH(QStringList, script);
        QFETCH(bool, picked);
        QFETCH(int, dialogs);
        QFETCH(int, boxes);
        testsupport::TestEnvironment env;
        // Each step queues either an error code or an answer, used up in order by successive
        // dialogs.
        for (const QString &step : script) {
            if (step.startsWith(QLatin1Char('!')))
                env.fileDialog.expectError(step.mid(1).toInt());
            else
                env.fileDialog.expect(step);
        }
        frmRefreshPath question;
        QCOMPARE(question.Show_RefreshPath(QStringLiteral("PC 1"), QStringLiteral("/mnt/a/guard.tmr")), picked);
        QCOMPARE(env.fileDialog.requests.size(), dialogs);
        // The retry opened after the invalid-name error offers a single blank as the file name.
        if (dialogs == 2)
            QCOMPARE(env.fileDialog.requests.last().fileName, QStringLiteral(" "));
        QCOMPARE(env.messageBox.calls.size(), boxes);
        if (boxes) {
            QCOMPARE(env.messageBox.last().title, QStringLiteral("GuardLink"));
            QVERIFY(env.messageBox.last().text.contains(QStringLiteral("frmRefreshPath:Show_RefreshPath")));
        }
        // Whatever the outcome, the pointer ends at default.
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestRefreshPath)
#include "tst_refreshpath.moc"
