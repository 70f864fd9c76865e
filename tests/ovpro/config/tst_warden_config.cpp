// The guard connection dialog without its window, over the console's model on a real main
// database: the grid of each connection mode, Skip, the duplicate check, Browse, what OK stores
// and hands to the guard link, and the console's procedure that shows the dialog.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include "guardlink/clsSwitch.h"
#include "guardlink/clsWardenMsg.h"
#include "ovdblib/clsMain.h"
#include "ovpro/config/frmOV_WardenConfigForm.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "tests/support/DatabaseFaults.h"
#include "tests/support/GuardPeer.h"

#include <QTest>

using ovpro::config::frmOV_WardenConfigForm;

namespace {

constexpr int ColPC = frmOV_WardenConfigForm::ColPC;
constexpr int ColConnection = frmOV_WardenConfigForm::ColConnection;
constexpr int ColSkip = frmOV_WardenConfigForm::ColSkip;
constexpr int ColBrowse = frmOV_WardenConfigForm::ColBrowse;

const QString kStaticHeading
    = QStringLiteral("Enter IP address for each remote PC where you have Screen Warden installed.");
const QString kPathHeading = QStringLiteral("Select Network Path for each remote PC. Navigate to directory where you "
                                            "have Screen Warden installed and select 'guard.tmr' file.");

// Five stations: PC 2 has no connection in either mode, PC 4 has none as a path; the guard
// link (when the dialog makes one) listens on a port of its own.
class Hall
{
public:
    explicit Hall(int mode)
    {
        console.setString(9, QStringLiteral("5"));
        console.setup.guardEndpoints
            = { QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(), testsupport::GuardPeer::freePort() };
        console.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(mode);
        const QStringList addresses { "192.168.0.11", "", "192.168.0.13", "192.168.0.14", "192.168.0.15" };
        const QStringList paths { "\\\\client1\\warden\\guard.tmr", "", "\\\\client3\\warden\\guard.tmr", "",
            "\\\\client5\\warden" };
        for (int i = 0; i < 5; ++i) {
            const auto record = records()->item(QStringLiteral("PC %1").arg(i + 1));
            record->setIPAddress(addresses.at(i));
            record->setNetPath(paths.at(i));
        }
        data().Update_PCItems();
    }

    ovdblib::clsMain &data() { return *console.root().OV_Options()->OVDBLib(); }
    vbrt::CollectionPtr<ovdblib::clsIPCItem> records() { return data().PCItems(); }

    // The dialog, set up; its window records what it is asked and runs the script while shown.
    frmOV_WardenConfigForm &open()
    {
        form = std::make_unique<frmOV_WardenConfigForm>(console.root(), [this](frmOV_WardenConfigForm &) {
            auto view = std::make_unique<optionstest::ScriptedView>(calls);
            view->script = [this] {
                if (script)
                    script(*form);
            };
            return view;
        });
        loaded = form->Initialse();
        return *form;
    }

    platform::FlexGridModel &grid() { return form->fgConfig.grid(); }
    QStringList column(int col) { return optionstest::columnTexts(grid(), col); }
    QStringList skips()
    {
        QStringList ticks;
        for (int r = 1; r < grid().Rows(); ++r)
            ticks << (grid().Cell(platform::flexcpChecked, r, ColSkip).toInt() == platform::flexChecked
                    ? QStringLiteral("x")
                    : QStringLiteral("-"));
        return ticks;
    }
    QStringList stored(const QString &column)
    {
        const QString sql = QStringLiteral("SELECT %1 FROM PCItems ORDER BY PC_ID").arg(column);
        QStringList values;
        for (const QStringList &row : console.rows(sql))
            values << row.first();
        return values;
    }

    consoletest::Console console;
    std::unique_ptr<frmOV_WardenConfigForm> form;
    std::function<void(frmOV_WardenConfigForm &)> script;
    QStringList calls;
    bool loaded = false;
};

} // namespace

class TestWardenConfig : public QObject
{
    Q_OBJECT

private slots:
    // Static IP shows the addresses without Browse; network path shows the paths with Browse;
    // dynamic IP (opened from the main window) shows the addresses under the network-path
    // heading and caption, with Browse. Skip is ticked on either kind of "not configured"
    // value.
    void eachModeShapesTheGrid_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QStringList>("connections");
        QTest::addColumn<QStringList>("skips");
        QTest::newRow("static IP") << 1 << kStaticHeading << "IP Address:" << false
                                   << QStringList { "192.168.0.11", "000.000.000.000", "192.168.0.13", "192.168.0.14",
                                          "192.168.0.15" }
                                   << QStringList { "-", "x", "-", "-", "-" };
        QTest::newRow("network path") << 2 << kPathHeading << "Network Path:" << true
                                      << QStringList { "\\\\client1\\warden\\guard.tmr", "C:\\",
                                             "\\\\client3\\warden\\guard.tmr", "C:\\", "\\\\client5\\warden" }
                                      << QStringList { "-", "x", "-", "x", "-" };
        QTest::newRow("dynamic IP") << 3 << kPathHeading << "Network Path:" << true
                                    << QStringList { "192.168.0.11", "000.000.000.000", "192.168.0.13", "192.168.0.14",
                                           "192.168.0.15" }
                                    << QStringList { "-", "x", "-", "-", "-" };
    }
    void eachModeShapesTheGrid()
    {
        QFETCH(int, mode);
        QFETCH(QString, heading);
        QFETCH(QString, header);
        QFETCH(bool, browse);
        QFETCH(QStringList, connections);
        QFETCH(QStringList, skips);
        Hall hall(mode);
        hall.open();
        QVERIFY(hall.loaded);
        QCOMPARE(hall.form->lblHeading.Caption(), heading);
        QCOMPARE(hall.grid().TextMatrix(0, ColConnection), header);
        QCOMPARE(hall.grid().ColHidden(ColBrowse), !browse);
        QCOMPARE(hall.column(ColPC), QStringList({ "PC 1", "PC 2", "PC 3", "PC 4", "PC 5" }));
        QCOMPARE(hall.column(ColConnection), connections);
        QCOMPARE(hall.skips(), skips);
        QVERIFY(!hall.grid().requestEdit(1, ColPC));
        QVERIFY(hall.grid().requestEdit(1, ColConnection));
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    // Skip ticked takes the connection away; unticked it leaves the cell alone. A typed
    // connection that another PC has already is refused with the PC named, and the row falls
    // back to "not configured" (letter case ignored); "not configured" itself is never a
    // duplicate; in dynamic mode nothing typed is checked.
    void editingAConnection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QString>("message");
        QTest::newRow("static: Skip ticked") << 1 << 3 << ColSkip << "x"
                                             << "000.000.000.000"
                                             << "x"
                                             << "";
        QTest::newRow("static: Skip unticked") << 1 << 2 << ColSkip << "-"
                                               << "000.000.000.000"
                                               << "-"
                                               << "";
        QTest::newRow("path: Skip ticked") << 2 << 1 << ColSkip << "x"
                                           << "C:\\"
                                           << "x"
                                           << "";
        QTest::newRow("static: a new address") << 1 << 2 << ColConnection << "192.168.0.12"
                                               << "192.168.0.12"
                                               << "-"
                                               << "";
        QTest::newRow("static: row 3 given row 5's address") << 1 << 3 << ColConnection << "192.168.0.15"
                                                             << "000.000.000.000"
                                                             << "x"
                                                             << "You already have this connection for PC 5";
        QTest::newRow("path: the same file in other letters")
            << 2 << 5 << ColConnection << "\\\\CLIENT3\\WARDEN\\GUARD.TMR"
            << "C:\\"
            << "x"
            << "You already have this connection for PC 3";
        QTest::newRow("static: not configured twice") << 1 << 3 << ColConnection << "000.000.000.000"
                                                      << "000.000.000.000"
                                                      << "-"
                                                      << "";
        QTest::newRow("path: not configured twice") << 2 << 1 << ColConnection << "C:\\"
                                                    << "C:\\"
                                                    << "-"
                                                    << "";
        QTest::newRow("dynamic: not checked") << 3 << 3 << ColConnection << "192.168.0.15"
                                              << "192.168.0.15"
                                              << "-"
                                              << "";
    }
    void editingAConnection()
    {
        QFETCH(int, mode);
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, skip);
        QFETCH(QString, message);
        Hall hall(mode);
        hall.open();
        if (col == ColSkip)
            QVERIFY(optionstest::tickCell(hall.grid(), row, ColSkip, typed == QLatin1String("x")));
        else
            QVERIFY(optionstest::editCell(hall.grid(), row, ColConnection, typed));
        QCOMPARE(hall.grid().TextMatrix(row, ColConnection), shown);
        QCOMPARE(hall.skips().at(row - 1), skip);
        if (message.isEmpty()) {
            QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        } else {
            QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
            QCOMPARE(hall.console.env.messageBox.last().text, message);
            QCOMPARE(hall.console.env.messageBox.last().title, QStringLiteral("Orvane Pro"));
            QCOMPARE(hall.console.env.messageBox.last().icon(), platform::vb::Exclamation);
        }
    }

    // Browse opens the file dialog on the row's guard file: in its folder with the file named
    // when the path holds guard.tmr, otherwise on the path with no name. The chosen file goes
    // into the row (Skip cleared); a cancel leaves the row as it was.
    void browse_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("skip");
        QTest::newRow("a guard file chosen") << 1 << "\\\\client1\\guard2\\guard.tmr"
                                             << "\\\\client1\\warden\\"
                                             << "\\\\client1\\warden\\guard.tmr"
                                             << "\\\\client1\\guard2\\guard.tmr"
                                             << "-";
        QTest::newRow("a folder without the file, cancelled") << 5 << ""
                                                              << "\\\\client5\\warden"
                                                              << ""
                                                              << "\\\\client5\\warden"
                                                              << "-";
        QTest::newRow("not configured, a file chosen") << 2 << "\\\\client2\\warden\\guard.tmr"
                                                       << "C:\\"
                                                       << ""
                                                       << "\\\\client2\\warden\\guard.tmr"
                                                       << "-";
        QTest::newRow("not configured, cancelled") << 4 << ""
                                                   << "C:\\"
                                                   << ""
                                                   << "C:\\"
                                                   << "x";
    }
    void browse()
    {
        QFETCH(int, row);
        QFETCH(QString, answer);
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QFETCH(QString, shown);
        QFETCH(QString, skip);
        Hall hall(2);
        hall.open();
        hall.console.env.fileDialog.expect(answer);
        hall.grid().clickCellButton(row, ColBrowse);
        QCOMPARE(hall.console.env.fileDialog.requests.size(), 1);
        const auto &request = hall.console.env.fileDialog.requests.first();
        QCOMPARE(request.title, QStringLiteral("Select Network path for PC %1").arg(row));
        QCOMPARE(request.filter, QStringLiteral("Guard File(*.tmr)|*.tmr"));
        QCOMPARE(request.defaultExt, QStringLiteral(".tmr"));
        QCOMPARE(request.initialDir, folder);
        QCOMPARE(request.fileName, name);
        QCOMPARE(hall.grid().TextMatrix(row, ColConnection), shown);
        QCOMPARE(hall.skips().at(row - 1), skip);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    // OK writes the connections into the data service's own records, stores them, and makes
    // them the guard link's list (making the link when there is none yet); in dynamic mode the
    // records are stored as they were.
    void okStoresTheConnectionsAndHandsThemToTheLink_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("stored");
        QTest::newRow("static IP") << 1 << "IPAddress"
                                   << "127.0.0.42"
                                   << QStringList { "192.168.0.11", "127.0.0.42", "192.168.0.13", "192.168.0.14",
                                          "192.168.0.15" };
        QTest::newRow("network path") << 2 << "NetPath"
                                      << "\\\\client2\\w\\guard.tmr"
                                      << QStringList { "\\\\client1\\warden\\guard.tmr", "\\\\client2\\w\\guard.tmr",
                                             "\\\\client3\\warden\\guard.tmr", "C:\\", "\\\\client5\\warden" };
        QTest::newRow("dynamic IP") << 3 << "IPAddress"
                                    << "127.0.0.42"
                                    << QStringList { "192.168.0.11", "000.000.000.000", "192.168.0.13", "192.168.0.14",
                                           "192.168.0.15" };
    }
    void okStoresTheConnectionsAndHandsThemToTheLink()
    {
        QFETCH(int, mode);
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, stored);
        Hall hall(mode);
        if (mode == 2) {
            // A network-path link of its own, so none is made over a share.
            hall.console.root().setGuardLink(std::make_shared<guardlink::clsSwitch>(hall.console.setup.guardEndpoints));
        }
        const auto records = hall.records();
        hall.open();
        QVERIFY(optionstest::editCell(hall.grid(), 2, ColConnection, typed));
        hall.form->cmdOK.click();
        QCOMPARE(hall.calls, QStringList { "unload" });
        QVERIFY(!hall.form->Canceled());
        QCOMPARE(hall.stored(column), stored);
        QCOMPARE(hall.records(), records);
        const auto record = records->item(QStringLiteral("PC 2"));
        QCOMPARE(column == QLatin1String("IPAddress") ? record->IPAddress() : record->NetPath(), stored.at(1));
        const auto link = hall.console.root().GuardLink();
        QVERIFY(link);
        QCOMPARE(link->PCItems(), records);
        QVERIFY(hall.console.env.messageBox.calls.isEmpty());
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }

    // In static-IP mode the link believes a station only at its recorded address: after OK a
    // reply of PC 2 from its new address is taken, one from the address it had is dropped.
    void theLinkHearsAStationAtItsNewAddressOnly()
    {
        Hall hall(1);
        hall.records()->item(QStringLiteral("PC 2"))->setIPAddress(QStringLiteral("127.0.0.41"));
        hall.data().Update_PCItems();
        hall.open();
        QVERIFY(optionstest::editCell(hall.grid(), 2, ColConnection, QStringLiteral("127.0.0.42")));
        hall.form->cmdOK.click();
        const auto link = hall.console.root().GuardLink();
        QVERIFY(link);
        QStringList heard;
        QObject::connect(
            link.get(), &guardlink::clsSwitch::DataArrived, link.get(), [&heard](guardlink::clsWardenMsg *message) {
                heard << message->PCNo() + QLatin1Char(' ') + message->HostName();
            });

        testsupport::GuardPeer oldPlace(QStringLiteral("127.0.0.41"));
        testsupport::GuardPeer newPlace(QStringLiteral("127.0.0.42"));
        const quint16 port = hall.console.setup.guardEndpoints.localPort;
        QVERIFY(oldPlace.send(QStringLiteral("2|1|-|-|-|0|-|old|"), port));
        QVERIFY(newPlace.send(QStringLiteral("2|1|-|-|-|0|-|new|"), port));
        // The old address's line came first: once the new one is in, the old one has been dealt
        // with.
        QTRY_VERIFY(!heard.isEmpty());
        QCOMPARE(heard, QStringList { QStringLiteral("2 new") });
    }

    // A store that fails says so and goes on: the records keep the new values and the link
    // still gets them.
    void aFailedStoreStillReachesTheLink()
    {
        Hall hall(1);
        hall.open();
        QVERIFY(optionstest::editCell(hall.grid(), 2, ColConnection, QStringLiteral("127.0.0.42")));
        testsupport::DatabaseFaults faults;
        faults.failStatement(QStringLiteral("UPDATE PCItems"), 1, vbrt::errnum::E_FAIL);
        hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
        hall.form->cmdOK.click();
        QCOMPARE(hall.calls, QStringList { "unload" });
        QCOMPARE(
            hall.console.env.messageBox.last().text, QStringLiteral("Could not update Data Base with new Connections"));
        QCOMPARE(hall.console.env.messageBox.last().title, QStringLiteral("Warden Config"));
        QCOMPARE(hall.console.env.messageBox.last().icon(), platform::vb::Exclamation);
        QCOMPARE(hall.records()->item(QStringLiteral("PC 2"))->IPAddress(), QStringLiteral("127.0.0.42"));
        QCOMPARE(hall.console.root().GuardLink()->PCItems(), hall.records());
    }

    // The console's ShowWardenConfig: True only when the dialog was set up and not cancelled
    // (the close box counts as OK). Cancel writes nothing; a PC record missing under its key
    // stops the set-up, and the dialog is not shown.
    void showWardenConfig_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<QString>("address");
        QTest::newRow("OK") << "ok" << true << QStringList { "show", "unload" } << "127.0.0.42";
        QTest::newRow("Cancel") << "cancel" << false << QStringList { "show", "hide" } << "000.000.000.000";
        QTest::newRow("the close box") << "close" << true << QStringList { "show" } << "000.000.000.000";
        QTest::newRow("a PC record missing") << "missing" << false << QStringList {} << "000.000.000.000";
    }
    void showWardenConfig()
    {
        QFETCH(QString, how);
        QFETCH(bool, result);
        QFETCH(QStringList, calls);
        QFETCH(QString, address);
        Hall hall(1);
        if (how == QLatin1String("missing"))
            hall.records()->remove(QStringLiteral("PC 3"));
        hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
        hall.script = [how](frmOV_WardenConfigForm &form) {
            optionstest::editCell(form.fgConfig.grid(), 2, ColConnection, QStringLiteral("127.0.0.42"));
            if (how == QLatin1String("ok"))
                form.cmdOK.click();
            else if (how == QLatin1String("cancel"))
                form.cmdCAnce.click();
        };
        ovpro::ConsoleForms forms;
        forms.make.createWardenConfig = [&hall] {
            auto made = std::make_unique<frmOV_WardenConfigForm>(hall.console.root(), [&hall](auto &form) {
                auto view = std::make_unique<optionstest::ScriptedView>(hall.calls);
                view->script = [&hall, &form] { hall.script(form); };
                return view;
            });
            return made;
        };
        QCOMPARE(ovpro::ShowWardenConfig(forms), result);
        QCOMPARE(hall.calls, calls);
        QCOMPARE(hall.stored(QStringLiteral("IPAddress")).at(1), address);
        if (how == QLatin1String("missing")) {
            QCOMPARE(hall.console.env.messageBox.calls.size(), 2);
            QVERIFY(
                hall.console.env.messageBox.calls.at(0).text.contains(QStringLiteral("/Warden Config:mobjConnection")));
            QVERIFY(hall.console.env.messageBox.calls.at(1).text.contains(QStringLiteral("/Warden Config:mbLoadGrid")));
        }
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestWardenConfig)
#include "tst_warden_config.moc"
