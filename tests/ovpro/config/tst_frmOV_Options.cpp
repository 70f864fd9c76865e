// The options dialog's window: every tab laid out whole with a hall's data (and drawn to a
// picture), the tabs an account has no right to, typing through the logic's rules, and the ways
// the window closes.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/ovpro/config/WindowChecks.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsHooks.h"
#include "ovpro/config/widgets/frmOV_Options.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/widgets/Children.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using optionstest::Hall;
using ovpro::config::frmOV_Options;

namespace {

// A hall with something in every tab, and the dialog's window over it.
struct Shown
{
    explicit Shown(int account = 1, const std::function<void(Hall &)> &prepare = {})
    {
        auto &settings = hall.settings();
        settings.setUseWardenGeneral(true);
        settings.setNetworkConnectionMode(3);
        settings.setDynamicIPStart(QStringLiteral("192.168.0.20"));
        settings.setDynamicIPEnd(QStringLiteral("192.168.0.60"));
        settings.setPingPeriod(5);
        settings.setUseHooks(true);
        settings.setUseBookmark(true);
        settings.setUsePrint(true);
        settings.setAutorecoveryMin(10);
        hall.console.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES "
                                         "(1,'Coffee',1.5),(2,'Printing',0.1),(3,'Sandwich',3.25)"));
        hall.data().Get_ValuesCollection();
        hall.console.root().Hooks()->CreateHookItem(QStringLiteral("1,/opt/orvane/hooks/open-hall.sh,1"));
        hall.data().PCItems()->item(QStringLiteral("PC 1"))->setBookmark(QStringLiteral("Window seat"));
        if (prepare)
            prepare(hall);
        hall.form = std::make_unique<optionstest::frmOV_OptionsForm>(
            hall.host(), [this](optionstest::frmOV_OptionsForm &form) {
                auto made = std::make_unique<frmOV_Options>(form);
                window = made.get();
                return made;
            });
        hall.loaded = hall.form->Initialise(account);
    }

    template <typename T> T *child(const char *name) const { return testsupport::child<T>(window, name); }

    Hall hall;
    frmOV_Options *window = nullptr;
};

} // namespace

class TestFrmOVOptions : public QObject
{
    Q_OBJECT

private slots:
    void everyTabShowsWhole_data()
    {
        QTest::addColumn<int>("tab");
        for (int tab = 0; tab < 6; ++tab)
            QTest::addRow("tab %d", tab + 1) << tab;
    }
    void everyTabShowsWhole()
    {
        QFETCH(int, tab);
        Shown shown;
        QVERIFY(shown.hall.loaded);
        frmOV_Options &window = *shown.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("OV Configuration"));
        window.tabs()->setCurrentIndex(tab);
        QCOMPARE(shown.hall.form->HelpContextID(), 2001 + tab);
        QWidget *page = window.tabs()->widget(tab);
        QTest::qWait(20);
        QCOMPARE(windowcheck::clipped(page), QStringList());
        const QString picture = QDir::current().filePath(QStringLiteral("options_tab_%1.png").arg(tab + 1));
        QVERIFY(window.grab().save(picture));
    }

    void tabsWithoutTheRightAreDisabled()
    {
        Shown shown(2, [](Hall &hall) {
            const auto manager = hall.logons->Logons()->item(QStringLiteral("2"));
            manager->setPassword(QStringLiteral("boss"));
            for (const auto &option : *manager->AddProgram(1)->Options())
                option->setAccessOK(option->InternalID() == 1 || option->InternalID() == 6);
        });
        QVERIFY(shown.hall.loaded);
        QTabWidget *tabs = shown.window->tabs();
        QList<bool> enabled;
        for (int i = 0; i < tabs->count(); ++i)
            enabled << tabs->isTabEnabled(i);
        QCOMPARE(enabled, QList<bool>({ true, false, false, false, false, true }));
        QVERIFY(!tabs->widget(1)->isEnabled());
        QVERIFY(!shown.child<QPushButton>("cmdConfigurationTest")->isEnabled());
        QVERIFY(shown.child<QPushButton>("cmdCancel")->isEnabled());
        QVERIFY(!shown.child<QPushButton>("cmdOK")->isEnabled());
    }

    // Typing goes through the tab's key rules: the ping box takes digits only and turns 60 into
    // 15; the password box is masked and takes no blank.
    void typingFollowsTheRules()
    {
        Shown shown;
        shown.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.window));
        shown.window->tabs()->setCurrentIndex(2);
        auto *ping = shown.child<QLineEdit>("txtAutoPing");
        ping->clear();
        QTest::keyClicks(ping, QStringLiteral("6x0"));
        QCOMPARE(ping->text(), QStringLiteral("15"));
        QCOMPARE(shown.hall.form->warden().txtAutoPing.Text(), QStringLiteral("15"));

        shown.window->tabs()->setCurrentIndex(3);
        auto *password = shown.child<QLineEdit>("txtPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto *accounts = shown.child<QComboBox>("cboLogonAccount");
        accounts->setCurrentIndex(2);
        emit accounts->activated(2);
        QTest::keyClicks(password, QStringLiteral("a b"));
        QCOMPARE(password->text(), QStringLiteral("ab"));
        QCOMPARE(shown.hall.console.env.shell.beeps, 1);
        // The programs grid follows the typed password: ticks can now be given.
        auto *programs = shown.child<platform::FlexGrid>("fgPrograms");
        QVERIFY(programs->model()->setData(programs->model()->index(1, 1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(shown.hall.logons->Logons()->item(QStringLiteral("3"))->IsLogonProgram(1));
    }

    // Escape and the close box leave with UpdateCancel; OK after Apply hides the window.
    void leavingTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("Escape") << "escape" << true;
        QTest::newRow("the close box") << "close" << true;
        QTest::newRow("Apply, then OK") << "ok" << false;
    }
    void leavingTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(bool, cancelled);
        Shown shown;
        shown.hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
        auto driver = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *window) {
            if (how == QLatin1String("escape")) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                window->close();
            } else {
                shown.child<QPushButton>("cmdApply_0")->click();
                shown.child<QPushButton>("cmdOK")->click();
            }
        });
        shown.hall.form->ShowModal();
        QCOMPARE(shown.hall.form->UpdateCancel(), cancelled);
        QVERIFY(!shown.window->isVisible());
    }
};

ORVANE_TEST_MAIN(TestFrmOVOptions)
#include "tst_frmOV_Options.moc"
