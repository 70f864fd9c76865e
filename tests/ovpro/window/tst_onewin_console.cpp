// The console started as the program starts it, with its real main window: the window's own
// Exit command runs the orderly exit, which ends the console and lets go of the window.
#include "tests/ovpro/core/StartupFixture.h"

#include "ovpro/ConsoleWindows.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "platform/net/NetworkState.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/TestMain.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace platform::vb;

namespace {

// The update check finds no connection and asks nothing.
struct Offline : testsupport::FakeNetworkState
{
    Offline() { connected = false; }
};

} // namespace

class TestOneWinConsole : public QObject
{
    Q_OBJECT

private slots:
    // Exit from the window's File menu with a session running: the orderly exit ends the
    // console, the recovery file stays deleted, the end total is logged and the window goes.
    // Declined at the staff question, the console runs on with its session recoverable.
    void exitFromTheMenu_data()
    {
        QTest::addColumn<bool>("staffSignedOn");
        QTest::newRow("nobody signed on: the console ends") << false;
        QTest::newRow("staff signed on, exit declined: the console runs on") << true;
    }
    void exitFromTheMenu()
    {
        QFETCH(bool, staffSignedOn);
        startuptest::Console c;
        Offline network;
        ovpro::OneWinWindow *made = nullptr;
        c.setup.createMainWindow = [&](ovpro::modOV_Main &start) {
            auto window = std::make_unique<ovpro::OneWinWindow>(start, nullptr, network);
            made = window.get();
            return window;
        };
        c.start().Sub_Main();
        QVERIFY(!c.start().Ended());
        QVERIFY(made);
        QPointer<ovpro::frmOV_OneWin> window = made->window();
        QVERIFY(window && window->isVisible());

        window->findChild<QPushButton *>(QStringLiteral("cmbStart"))->click();
        QVERIFY(window->oneWindow()->OWMembers()->item(1)->InUse());
        window->oneWindow()->AutoSave();
        QVERIFY(QFile::exists(ovpro::clsOneWindow::ARFilePath()));

        c.env.messageBox.expect(ResultYes);
        if (staffSignedOn) {
            c.start().Main()->OV_RegSettings()->OVRegItem()->setSignOnStaff(QStringLiteral("Ann"));
            c.env.messageBox.expect(ResultNo);
        }
        window->menus()->mnuExit->trigger();

        QCOMPARE(c.start().Ended(), !staffSignedOn);
        QCOMPARE(QFile::exists(ovpro::clsOneWindow::ARFilePath()), staffSignedOn);
        QCOMPARE(c.env.messageBox.calls.size(), staffSignedOn ? 2 : 1);
        QCOMPARE(c.env.messageBox.calls.first().text, QStringLiteral("Do you wish to exit?"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (staffSignedOn) {
            QVERIFY(window && window->isVisible());
            QVERIFY(window->oneWindow()->OWMembers()->item(1)->InUse());
            return;
        }
        QCOMPARE(c.events.list.constLast(), QStringLiteral("end"));
        QVERIFY(startuptest::fileLines(c.dailyLog()).constLast().contains(QStringLiteral("End Total ")));
        QVERIFY(window.isNull());
    }

    // Refresh from the window's File menu: the console starts again with a new window that
    // recovers the running session, and the old window goes.
    void refreshFromTheMenuBuildsANewWindow()
    {
        startuptest::Console c;
        Offline network;
        ovpro::OneWinWindow *made = nullptr;
        c.setup.createMainWindow = [&](ovpro::modOV_Main &start) {
            auto window = std::make_unique<ovpro::OneWinWindow>(start, nullptr, network);
            made = window.get();
            return window;
        };
        c.start().Sub_Main();
        QPointer<ovpro::frmOV_OneWin> old = made->window();
        QVERIFY(old);
        old->findChild<QPushButton *>(QStringLiteral("cmbStart"))->click();

        old->menus()->mnuRefresh->trigger();
        QVERIFY(QTest::qWaitFor([&] { return made->window() && made->window() != old.data(); }, 3000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(old.isNull());
        QVERIFY(!c.start().Ended());
        QVERIFY(made->window()->isVisible());
        QVERIFY(made->window()->oneWindow()->OWMembers()->item(1)->InUse());
        QVERIFY(c.env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_MAIN(TestOneWinConsole)
#include "tst_onewin_console.moc"
