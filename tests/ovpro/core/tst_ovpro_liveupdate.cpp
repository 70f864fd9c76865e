/*
 * Tests modOV_LiveUpdate, which decides whether and how to start the live-update client: at
 * start-up through AutoCheck, and from the menu through LiveUPDService. Hall bundles a console, a
 * fake network and a fake client, and the module receives that client through a factory lambda, so
 * one test can swap in a client that fails to start. Each test sets values on the console's reg
 * item, queues message-box answers with expect() before the call, and afterwards checks the
 * client's recorded runs, the boxes shown and the stored last-checked date. Dates are written
 * dd/mm/yy, counted from the fake clock's today.
 */
#include "ovpro/core/modOV_LiveUpdate.h"

#include "ConsoleFixture.h"
#include "platform/net/NetworkState.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Format.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovpro;
using namespace platform;

namespace {

using testsupport::FakeLiveUpdateClient;
using Run = FakeLiveUpdateClient::Run;

// The exact text of the first box in an interactive check that is not always-online.
const QString kConnectQuestion = QStringLiteral("Click OK if you are already connected to the Internet.");

} // namespace

class TestLiveUpdate : public QObject
{
    Q_OBJECT

    struct Hall
    {
        consoletest::Console console;
        testsupport::FakeNetworkState network;
        std::shared_ptr<FakeLiveUpdateClient> client = std::make_shared<FakeLiveUpdateClient>();
        // Binds to the client's run list, so it must be declared after client: members are
        // initialised in declaration order.
        QList<Run> &runs = client->runs;
        // Declared after console and network, which it uses. "3.8.4" is the version that each run
        // must carry.
        modOV_LiveUpdate module { console.root(), network, QStringLiteral("3.8.4"), [this] { return client; } };

        // Reads the reg item through OV_RegSettings each time, so the test sees what the module
        // stored.
        std::shared_ptr<ovdblib::clsOVRegItem> settings() { return console.root().OV_RegSettings()->OVRegItem(); }
        QString daysAgo(int days) const
        {
            // A negative count gives a date in the future; in this format string "mm" is the
            // month.
            return vbrt::Format(console.env.clock.today().addDays(-days), QStringLiteral("dd/mm/yy"));
        }
    };

private slots:
    // What the start-up does, by the weekly-check setting, the last interactive check and the
    // connection. "interactive" runs answer the connection question with OK.
    void autoCheckSchedule_data()
    {
        QTest::addColumn<bool>("autoCheck");
        QTest::addColumn<bool>("alwaysOnline");
        // "-N" rows become the date N days before today; any other string, such as "never" or
        // "garbage", is stored as it stands.
        QTest::addColumn<QString>("lastChecked"); // "-N" = N days ago
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("expected"); // "", "silent" or "interactive"

        // Weekly on runs at 7 days but not at 6; weekly off runs silently at 2 days but not at 1.
        QTest::newRow("weekly on, 6 days ago: nothing") << true << false << "-6" << true << "";
        QTest::newRow("weekly on, 7 days ago: asks, then interactive")
            << true << false << "-7" << true << "interactive";
        QTest::newRow("weekly on, always online, 9 days ago: interactive, no question")
            << true << true << "-9" << true << "interactive";
        // An unreadable date counts as 3 days, so the weekly check (needs 7) does nothing while
        // the silent refresh (needs 2) runs.
        QTest::newRow("weekly on, unreadable date counts 3 days: nothing") << true << false << "never" << true << "";
        QTest::newRow("weekly off, connected, 2 days ago: silent") << false << false << "-2" << true << "silent";
        QTest::newRow("weekly off, connected, 1 day ago: nothing") << false << false << "-1" << true << "";
        QTest::newRow("weekly off, not connected: nothing, nothing shown") << false << false << "-30" << false << "";
        QTest::newRow("weekly off, unreadable date counts 3 days: silent")
            << false << false << "garbage" << true << "silent";
        QTest::newRow("weekly off, date in the future: nothing") << false << false << "-(-5)" << true << "";
        // Day first whatever the machine's locale: 12/11 is the 12th of November, 32 days back
        // (read month first it would be 3 days back, and nothing would run).
        QTest::newRow("day-first date, 32 days ago") << true << true << "12/11/26" << true << "interactive";
        QTest::newRow("dashes are read too") << true << true << "07-12-26" << true << "interactive";
    }

    void autoCheckSchedule()
    {
        QFETCH(bool, autoCheck);
        QFETCH(bool, alwaysOnline);
        QFETCH(QString, lastChecked);
        QFETCH(bool, connected);
        QFETCH(QString, expected);

        Hall hall;
        hall.settings()->setAutoCheck(autoCheck);
        hall.settings()->setAlwaysOnline(alwaysOnline);
        QString text = lastChecked;
        // Tested before the general '-' case: "-(-5)" also starts with '-', and mid(1).toInt() of
        // "(-5)" would give 0.
        if (lastChecked == QLatin1String("-(-5)"))
            text = hall.daysAgo(-5);
        else if (lastChecked.startsWith(QLatin1Char('-')))
            text = hall.daysAgo(lastChecked.mid(1).toInt());
        hall.settings()->setLastCheckedDate(text);
        hall.network.connected = connected;
        // Only an interactive run that is not always-online asks the connection question, so only
        // that case queues an OK.
        if (expected == QLatin1String("interactive") && !alwaysOnline)
            hall.console.env.messageBox.expect(vb::ResultOK);

        hall.module.AutoCheck();

        // No answer is left over, so the question was asked exactly when the row expects it.
        QCOMPARE(hall.console.env.messageBox.pendingAnswers(), 0);
        if (expected.isEmpty()) {
            QVERIFY(hall.runs.isEmpty());
            QVERIFY(hall.console.env.messageBox.calls.isEmpty());
            QCOMPARE(hall.settings()->LastCheckedDate(), text);
            return;
        }
        QCOMPARE(hall.runs.size(), 1);
        const Run &run = hall.runs.first();
        QCOMPARE(run.interactive, expected == QLatin1String("interactive"));
        QCOMPARE(run.version, QStringLiteral("3.8.4"));
        QCOMPARE(run.host, platform::programFolder());
        if (expected == QLatin1String("silent")) {
            // The silent refresh leaves the date alone, so it repeats at every start.
            QCOMPARE(hall.settings()->LastCheckedDate(), text);
            QVERIFY(run.page.isEmpty());
        } else {
            // An interactive run moves the stored date to today by the fake clock.
            QCOMPARE(hall.settings()->LastCheckedDate(), QStringLiteral("14/12/26"));
        }
    }

    // The last check was today, so no schedule would run; the menu command runs anyway and passes
    // the LiveUpdateReg page on to the client.
    void interactiveCheckSavesDateAndPage()
    {
        Hall hall;
        hall.settings()->setAlwaysOnline(false);
        hall.settings()->setLastCheckedDate(hall.daysAgo(0));
        hall.settings()->setLiveUpdateReg(QStringLiteral("https://updates.example/thanks"));
        hall.console.env.messageBox.expect(vb::ResultOK);

        QVERIFY(hall.module.LiveUPDService());

        const auto &box = hall.console.env.messageBox.last();
        QCOMPARE(box.text, kConnectQuestion);
        QCOMPARE(box.buttons(), vb::OKCancel);
        QCOMPARE(box.icon(), vb::Information);
        QCOMPARE(box.title, QStringLiteral("Check for Updates"));
        QCOMPARE(hall.runs.size(), 1);
        QCOMPARE(hall.runs.first().page, QStringLiteral("https://updates.example/thanks"));
        QVERIFY(hall.runs.first().interactive);
        // Stored for the next start, not only in memory.
        QCOMPARE(platform::GetSetting(QStringLiteral("Quenlaris\\Orvane"), QStringLiteral("LiveUpdate"),
                     QStringLiteral("LastCheckedDate")),
            QStringLiteral("14/12/26"));
        QCOMPARE(hall.console.env.pointer.screen(), PointerDefault);
    }

    void cancelledOrOfflineCheckChangesNothing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("cancel at the question") << int(vb::ResultCancel) << true << QStringList { kConnectQuestion };
        // The two parts of the message follow each other without a blank.
        QTest::newRow("no connection")
            << int(vb::ResultOK) << false
            << QStringList { kConnectQuestion,
                   QStringLiteral(
                       "Cannot detect active Internet connection.Check for Updates aborted... Please try later.") };
    }

    void cancelledOrOfflineCheckChangesNothing()
    {
        QFETCH(int, answer);
        QFETCH(bool, connected);
        QFETCH(QStringList, boxes);
        Hall hall;
        hall.settings()->setAlwaysOnline(false);
        hall.settings()->setLastCheckedDate(QStringLiteral("01/01/26"));
        hall.network.connected = connected;
        hall.console.env.messageBox.expect(answer);
        // The second answer is for the OK-only box that reports the missing connection.
        if (boxes.size() > 1)
            hall.console.env.messageBox.expect(vb::ResultOK);

        QVERIFY(!hall.module.LiveUPDService());

        QStringList shown;
        for (const auto &call : hall.console.env.messageBox.calls)
            shown << call.text;
        QCOMPARE(shown, boxes);
        if (boxes.size() > 1) {
            const auto &box = hall.console.env.messageBox.last();
            QCOMPARE(box.style, vb::OKOnly | vb::Exclamation);
            QCOMPARE(box.title, QStringLiteral("Orvane Pro"));
        }
        QVERIFY(hall.runs.isEmpty());
        // Both ways out leave the stored date as it was, so the next start still counts from it.
        QCOMPARE(hall.settings()->LastCheckedDate(), QStringLiteral("01/01/26"));
    }

    void askBeforeConnectTitle()
    {
        Hall hall;
        hall.console.env.messageBox.expect(vb::ResultOK);
        // With an empty argument the question's title falls back to "Orvane Pro", unlike the
        // "Check for Updates" title that LiveUPDService uses.
        QVERIFY(hall.module.AskBeforeConnect(QString()));
        QCOMPARE(hall.console.env.messageBox.last().title, QStringLiteral("Orvane Pro"));
    }

    // A live-update program that cannot start is reported; the menu command still counts as
    // done and moves the date.
    void programThatCannotStartIsReported()
    {
        consoletest::Console console;
        testsupport::FakeNetworkState network;
        struct FailingClient : FakeLiveUpdateClient
        {
            // Error 429 is raised at the client's start, inside the module's update procedure.
            void StartLiveUpdate(const QString &, bool) override { vbrt::raise(429); }
        };
        modOV_LiveUpdate module(
            console.root(), network, QStringLiteral("3.8.4"), [] { return std::make_shared<FailingClient>(); });
        // Always-online skips the question, so the single queued OK answers the error report.
        console.root().OV_RegSettings()->OVRegItem()->setAlwaysOnline(true);
        console.env.messageBox.expect(vb::ResultOK);

        QVERIFY(module.LiveUPDService());

        QCOMPARE(console.env.messageBox.calls.size(), 1);
        // The report starts with the error number and names the procedure where the error was
        // raised.
        QVERIFY(console.env.messageBox.last().text.startsWith(QStringLiteral("429")));
        QVERIFY(console.env.messageBox.last().text.contains(QStringLiteral("modOV_LiveUpdate:mDoLiveUpdate")));
        QCOMPARE(console.root().OV_RegSettings()->OVRegItem()->LastCheckedDate(), QStringLiteral("14/12/26"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestLiveUpdate)
#include "tst_ovpro_liveupdate.moc"
