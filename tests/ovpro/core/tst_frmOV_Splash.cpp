/*
 * Checks the splash form's labels and the width of its progress bar in twips, and the about box's
 * system information button and contact link. The environment's fake message box, process runner
 * and shell record what the forms did.
 */
#include "ovpro/core/widgets/frmOV_About.h"
#include "ovpro/core/widgets/frmOV_Splash.h"
#include "platform/widgets/VbGraphics.h"
#include "tests/support/ProgramPath.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

class tst_frmOV_Splash : public QObject
{
    Q_OBJECT

private slots:
    void showsNameAndVersion()
    {
        testsupport::TestEnvironment env;
        ovpro::frmOV_Splash splash;
        splash.Show();
        QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("lblHeading"))->text(), QStringLiteral("ORVANE PRO"));
        QCOMPARE(splash.findChild<QLabel *>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 3.8.4"));
        QVERIFY(!splash.findChild<QLabel *>(QStringLiteral("lblAuthor"))->text().isEmpty());
        // Before any SetProgress the progress bar is hidden.
        QVERIFY(splash.findChild<QLabel *>(QStringLiteral("lblProgress"))->isHidden());
        splash.SetProgress(60);
        QVERIFY(splash.grab().save(QStringLiteral("/tmp/ovpro_splash.png")));
    }

    void progressBar_data()
    {
        // The bar width is the percent of 8295 twips, rounded: 20 gives 1659; zero or below hides
        // the bar with width 0, and anything past 100 stays at 8295.
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("twips");
        QTest::newRow("none") << 0 << false << 0;
        QTest::newRow("below none") << -5 << false << 0;
        QTest::newRow("one") << 1 << true << 83; // 8295 / 100 = 82.95
        QTest::newRow("start-up's first step") << 20 << true << 1659;
        QTest::newRow("full") << 100 << true << 8295;
        QTest::newRow("above full is the fixed width") << 250 << true << 8295;
    }
    void progressBar()
    {
        QFETCH(int, percent);
        QFETCH(bool, visible);
        QFETCH(int, twips);
        testsupport::TestEnvironment env;
        ovpro::frmOV_Splash splash;
        splash.Show();
        splash.SetProgress(int16_t(percent));
        auto *bar = splash.findChild<QLabel *>(QStringLiteral("lblProgress"));
        QCOMPARE(bar->isVisible(), visible);
        QCOMPARE(splash.ProgressWidthTwips(), twips);
        // The pixel width must match the stored twips converted for this form.
        QCOMPARE(bar->width(), platform::twipsToPixelsX(twips, &splash));
        // The bar never runs past the splash.
        QVERIFY(bar->geometry().right() < splash.width());
    }

    void aboutBoxSystemInfo_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::newRow("no system-information program: the box says so") << QStringList {};
        QTest::newRow("hardinfo installed: it starts") << QStringList { "hardinfo" };
    }

    void aboutBoxSystemInfo()
    {
        QFETCH(QStringList, installed);
        testsupport::TestEnvironment env;
        // Makes only the listed programs findable while this object lives.
        testsupport::ProgramPath programs(installed);
        if (installed.isEmpty())
            env.messageBox.expect(platform::vb::ResultOK);
        ovpro::frmOV_About about;
        about.show();
        if (installed.isEmpty())
            QVERIFY(about.grab().save(QStringLiteral("/tmp/ovpro_about.png")));
        // The button either starts the found program or shows the box, never both, as the two
        // branches check.
        about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"))->click();
        if (installed.isEmpty()) {
            QCOMPARE(env.messageBox.calls.size(), 1);
            QCOMPARE(env.messageBox.last().text, QStringLiteral("System Information Is Unavailable At This Time"));
            QCOMPARE(env.messageBox.last().style, platform::vb::OKOnly);
            QVERIFY(env.processes.calls.isEmpty());
        } else {
            QVERIFY(env.messageBox.calls.isEmpty());
            QCOMPARE(env.processes.calls.size(), 1);
            // The runner gets the full path of the found program, not its bare name.
            QCOMPARE(env.processes.calls.first().program, programs.path(installed.first()));
        }
    }

    void contactOpensTheVendorsPage()
    {
        testsupport::TestEnvironment env;
        ovpro::frmOV_About about;
        auto *contact = about.findChild<QLabel *>(QStringLiteral("lblContact"));
        // Emitting the label's signal does what a click on its link would.
        emit contact->linkActivated(QStringLiteral("contact"));
        // Exactly one address is opened, the one ContactPageAddress returns.
        QCOMPARE(env.shell.webAddresses, QStringList { ovpro::ContactPageAddress() });
        QVERIFY(ovpro::ContactPageAddress().startsWith(QStringLiteral("https://")));
    }
};

ORVANE_TEST_MAIN(tst_frmOV_Splash)
#include "tst_frmOV_Splash.moc"
