// "3. Screen Warden": the connection mode and what it enables, the entry-file folder and its
// files, the address range boxes with their messages, the ping period.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include "platform/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace platform::vb;
using optionstest::Hall;
using ovpro::config::WardenTab;

namespace {

// Stores the three settings the warden tab reads on opening, so tests call it before hall.open();
// modesEnableTheirControls overwrites the first one afterwards to open with the guards off.
void guardsOn(Hall &hall, int mode, bool useWEF = false)
{
    hall.settings().setUseWardenGeneral(true);
    hall.settings().setNetworkConnectionMode(int16_t(mode));
    hall.settings().setUseWEF(useWEF);
}

} // namespace

class TestOptionsWarden : public QObject
{
    Q_OBJECT

private slots:
    // The stored mode chooses the option (anything but 1 and 3 is the network path), and the
    // tip; the choice goes back into the settings object at once.
    void storedModeChoosesTheOption_data()
    {
        // The option index and the mode number differ: stored is what goes into the settings,
        // option is the button expected to be selected, and mode is what the settings hold after
        // loading and after Apply.
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("tip");
        const QString staticTip
            = "Select 'Static IP Address' option if you have permanent IP addresses for client computers.";
        const QString pathTip = "Select 'Network Path' option if you do not use TCP/IP protocol in your network";
        const QString dynamicTip
            = "Select 'Dynamic IP Address' option if IP addresses are allocated dynamicaly by network router/server";
        QTest::newRow("static") << 1 << 1 << 1 << staticTip;
        QTest::newRow("network path") << 2 << 2 << 2 << pathTip;
        // Mode 3 selects the button at index 0, not 3, while the settings keep 3.
        QTest::newRow("dynamic") << 3 << 0 << 3 << dynamicTip;
        QTest::newRow("0 reads as network path") << 0 << 2 << 2 << pathTip;
        QTest::newRow("4 reads as network path") << 4 << 2 << 2 << pathTip;
    }
    void storedModeChoosesTheOption()
    {
        QFETCH(int, stored);
        QFETCH(int, option);
        QFETCH(int, mode);
        QFETCH(QString, tip);
        Hall hall;
        guardsOn(hall, stored);
        auto &form = hall.open();
        auto &tab = form.warden();
        // Exactly one button may be on: each index is compared with i == option.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(tab.optConnectionMode(i).Value(), i == option);
        QCOMPARE(tab.lblScreenWarden_1.Caption(), tip);
        QCOMPARE(int(hall.settings().NetworkConnectionMode()), mode);
        // After Apply the form reports the same mode the settings hold, and the guards stay in
        // use.
        hall.apply(2);
        QCOMPARE(form.NetConnectionMode(), mode);
        QVERIFY(form.UseOfWardenGeneral());
    }

    // What each mode enables, with the guards in use; with them off, everything is off.
    void modesEnableTheirControls_data()
    {
        QTest::addColumn<bool>("guards");
        QTest::addColumn<int>("option");
        QTest::addColumn<bool>("entryFiles");
        QTest::addColumn<bool>("config");
        QTest::addColumn<bool>("range");
        QTest::newRow("static") << true << 1 << false << true << false;
        QTest::newRow("network path") << true << 2 << true << true << false;
        QTest::newRow("dynamic") << true << 0 << false << false << true;
        QTest::newRow("guards not used") << false << 2 << false << false << false;
    }
    void modesEnableTheirControls()
    {
        QFETCH(bool, guards);
        QFETCH(int, option);
        QFETCH(bool, entryFiles);
        QFETCH(bool, config);
        QFETCH(bool, range);
        Hall hall;
        // Mode 2 is stored first so every row opens on the network path; the click then moves to
        // the row's option.
        guardsOn(hall, 2);
        hall.settings().setUseWardenGeneral(guards);
        auto &form = hall.open();
        auto &tab = form.warden();
        tab.optConnectionMode(option).click();
        // The folder box and Browse follow the Allow box besides (off here).
        QCOMPARE(tab.chkUseWEF.Enabled(), entryFiles);
        // The Allow box is unticked here (guardsOn's default), so the folder box stays disabled in
        // every row whatever the mode.
        QVERIFY(!tab.txtWardenEntryFile.Enabled());
        QCOMPARE(tab.cmdWardenConfig.Enabled(), config);
        QCOMPARE(tab.txtDynamicIPRange_0.Enabled(), range);
        // The To box is checked through Locked rather than Enabled, so a mode other than dynamic
        // makes it read-only while the From box is disabled.
        QCOMPARE(tab.txtDynamicIPRange_1.Locked(), !range);
        QCOMPARE(tab.imgWarden.Visible(), guards);
        QCOMPARE(tab.txtAutoPing.Enabled(), guards);
    }

    // Choosing a mode writes it into the settings object at once: a Cancel keeps it there.
    void aChosenModeStaysAfterCancel()
    {
        Hall hall;
        guardsOn(hall, 2, true);
        auto &form = hall.open();
        // Button 1 is static IP, so the settings take mode 1 straight from the click.
        form.warden().optConnectionMode_1.click();
        QCOMPARE(int(hall.settings().NetworkConnectionMode()), 1);
        // The Allow box follows the stored setting, and is off in static mode.
        QVERIFY(form.warden().chkUseWEF.Ticked());
        // The tick survives from the stored setting even though static mode disables the box.
        QVERIFY(!form.warden().chkUseWEF.Enabled());
        form.cmdCancel.click();
        QCOMPARE(int(hall.settings().NetworkConnectionMode()), 1);
    }

    void clearingUseScreenWardenClearsTheAllowBox()
    {
        Hall hall;
        guardsOn(hall, 2, true);
        // The stored entry-file folder is made first, so the form opens with the folder present
        // and its box enabled.
        QDir().mkpath(hall.settings().WEFLocation());
        auto &form = hall.open();
        auto &tab = form.warden();
        QVERIFY(tab.chkUseWEF.Ticked());
        QVERIFY(tab.txtWardenEntryFile.Enabled());
        // The click clears the use box that guardsOn ticked; the Allow box loses both its tick and
        // its enabled state, and Apply then stores both as off.
        tab.chkUseOfWardenGeneral.click();
        QVERIFY(!tab.chkUseWEF.Ticked());
        QVERIFY(!tab.chkUseWEF.Enabled());
        hall.apply(2);
        QVERIFY(!form.UseWEF());
        QVERIFY(!form.UseOfWardenGeneral());
    }

    void addressesAreNormalised_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("result");
        // Each number above 255 is clamped to 255, leading zeros are dropped ("010" becomes "10"),
        // and an empty number becomes 0. Any count other than four numbers returns false and
        // leaves the text exactly as typed.
        QTest::newRow("a number above 255") << "10.0.0.300" << true << "10.0.0.255";
        QTest::newRow("leading zeros") << "010.000.001.002" << true << "10.0.1.2";
        QTest::newRow("an empty number") << "1..2.3" << true << "1.0.2.3";
        QTest::newRow("three numbers") << "10.0.1" << false << "10.0.1";
        QTest::newRow("five numbers") << "1.2.3.4.5" << false << "1.2.3.4.5";
    }
    void addressesAreNormalised()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, result);
        // A copy is passed because the call rewrites its argument in place, which the second
        // comparison checks.
        QString address = typed;
        QCOMPARE(WardenTab::mbIsValidIPAddress(address), valid);
        QCOMPARE(address, result);
    }

    // Leaving a range box: its message (if any), what the box then holds, and whether Apply and
    // OK stay enabled. The range is compared number by number.
    void leavingARangeBox_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // left is the index of the box that loses focus: 0 for From, 1 for To.
        QTest::addColumn<int>("left");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("fromAfter");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("a good range") << "192.168.0.1"
                                      << "192.168.0.50" << 1 << ""
                                      << "192.168.0.1" << true;
        QTest::newRow("From normalised") << "010.000.000.001"
                                         << "10.0.0.9" << 0 << ""
                                         << "10.0.0.1" << true;
        // An empty From gives no message, but Apply and OK are turned off until it is filled.
        QTest::newRow("the box left empty") << ""
                                            << "192.168.0.5" << 0 << ""
                                            << "" << false;
        QTest::newRow("To still empty") << "192.168.0.1"
                                        << "" << 0 << ""
                                        << "192.168.0.1" << false;
        QTest::newRow("the same address")
            << "10.0.0.1"
            << "10.0.0.1" << 0 << "Same IP Address entered. Please enter range of addresses"
            << "10.0.0.1" << false;
        QTest::newRow("three numbers") << "10.0.1"
                                       << "10.0.0.9" << 0 << "Incorrect IP address syntax"
                                       << "10.0.1" << false;
        QTest::newRow("zeros") << "000.000.000.000"
                               << "10.0.0.9" << 0 << ""
                               << "0.0.0.0" << false;
        QTest::newRow("To before From") << "192.168.0.20"
                                        << "192.168.0.5" << 1
                                        << "Incorrect range of dynamic IP Addresses!\r\n5 should be before 20"
                                        << "192.168.0.20" << false;
        QTest::newRow("higher as a whole, lower in its last number")
            << "192.168.0.200"
            << "192.168.1.10" << 1 << "Incorrect range of dynamic IP Addresses!\r\n10 should be before 200"
            << "192.168.0.200" << false;
        // Only From loses focus, so the malformed To raises no message here, but Apply and OK
        // still go off.
        QTest::newRow("To with three numbers left behind") << "10.0.0.1"
                                                           << "10.0.2" << 0 << ""
                                                           << "10.0.0.1" << false;
    }
    void leavingARangeBox()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, left);
        QFETCH(QString, message);
        QFETCH(QString, fromAfter);
        QFETCH(bool, enabled);
        Hall hall;
        guardsOn(hall, 3);
        auto &form = hall.open();
        // Apply is pressed first to give a known start in which OK is enabled, so each row shows
        // whether leaving the box turns it off.
        hall.apply(2);
        QVERIFY(form.cmdOK.Enabled());
        auto &tab = form.warden();
        // Both texts are set without any check; only the box named by left runs its leave handler.
        tab.txtDynamicIPRange_0.setText(from);
        tab.txtDynamicIPRange_1.setText(to);
        tab.txtDynamicIPRange(left).loseFocus();
        auto &boxes = hall.console.env.messageBox;
        if (message.isEmpty()) {
            // An empty expected message means no message box was shown at all.
            QVERIFY(boxes.calls.isEmpty());
        } else {
            QCOMPARE(boxes.calls.size(), 1);
            QCOMPARE(boxes.last().text, message);
            QCOMPARE(boxes.last().icon(), Exclamation);
            QCOMPARE(boxes.last().title, QStringLiteral("Orvane Pro"));
        }
        QCOMPARE(tab.txtDynamicIPRange_0.Text(), fromAfter);
        QCOMPARE(form.cmdApply(2).Enabled(), enabled);
        QCOMPARE(form.cmdOK.Enabled(), enabled);
    }

    // Keys: digits only in the ping box (60 or more becomes 15); digits, dots and backspace in
    // the range boxes.
    void keyFilters_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        // The x is refused, leaving 60, which the box turns into 15; in "5.9" the dot is refused
        // and 59 stays below the limit.
        QTest::newRow("ping: 6 then 0") << "ping"
                                        << "6x0"
                                        << "15";
        QTest::newRow("ping: 59") << "ping"
                                  << "5.9"
                                  << "59";
        // The a and the - are refused, so the box holds 19.2; the backspace removes the 2 and the
        // 3 follows, giving 19.3.
        QTest::newRow("range") << "range"
                               << "1a9.2-\b3"
                               << "19.3";
    }
    void keyFilters()
    {
        QFETCH(QString, box);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        Hall hall;
        guardsOn(hall, 3);
        auto &form = hall.open();
        // "ping" selects the ping box; any other value selects the From range box.
        auto &target = box == QLatin1String("ping") ? form.warden().txtAutoPing : form.warden().txtDynamicIPRange_0;
        // The box is cleared so that only the typed keys decide the result.
        target.setText(QString());
        target.type(keys);
        QCOMPARE(target.Text(), text);
    }

    void pingPeriod_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("shown");
        // A period of 0 shows an empty box and still comes back as 0 after Apply.
        QTest::newRow("off") << 0 << "";
        QTest::newRow("every 5 minutes") << 5 << "5";
    }
    void pingPeriod()
    {
        QFETCH(int, stored);
        QFETCH(QString, shown);
        Hall hall;
        guardsOn(hall, 1);
        hall.settings().setPingPeriod(stored);
        auto &form = hall.open();
        QCOMPARE(form.warden().txtAutoPing.Text(), shown);
        hall.apply(2);
        QCOMPARE(form.PingPeriod(), stored);
    }

    // The folder choice: the folder of the file chosen, with an entry file for every PC; a
    // cancelled choice, or a folder the files cannot be made in, empties the box.
    void choosingTheEntryFileFolder_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a folder") << "wef" << true << true;
        QTest::newRow("cancelled") << "" << true << false;
        QTest::newRow("no such folder") << "missing" << false << false;
    }
    void choosingTheEntryFileFolder()
    {
        QFETCH(QString, answer);
        QFETCH(bool, writable);
        QFETCH(bool, kept);
        // Three PC entry files are expected below with 3 passed here, and two with 2 in
        // allowingMakesTheMissingFolder.
        Hall hall(3);
        guardsOn(hall, 2, true);
        QDir().mkpath(hall.settings().WEFLocation());
        const QString folder = hall.console.env.path(answer);
        // The "missing" row never makes its folder, so creating the files in it fails.
        if (writable && !answer.isEmpty())
            QDir().mkpath(folder);
        auto &form = hall.open();
        // The dialog's answer is a file inside the chosen folder, or an empty string when it is
        // cancelled; the box keeps only the folder part.
        hall.console.env.fileDialog.expect(answer.isEmpty() ? QString() : platform::joinPath(folder, "clients.wlf"));
        form.warden().cmdBrowseWEF.click();
        QCOMPARE(form.warden().txtWardenEntryFile.Text(), kept ? folder : QString());
        const auto &request = hall.console.env.fileDialog.requests.last();
        // The dialog is always asked for with the same title and default file name, whether or not
        // the choice is cancelled.
        QCOMPARE(request.title, QStringLiteral("Select folder"));
        QCOMPARE(request.fileName, QStringLiteral("clients.wlf"));
        if (kept) {
            // One file named "PC n.wlf" is made for each PC, numbered from 1.
            QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({ "PC 1.wlf", "PC 2.wlf", "PC 3.wlf" }));
        } else if (!answer.isEmpty()) {
            // A folder the files cannot be made in shows a message naming the click handler; a
            // cancelled choice is not checked for a message.
            QVERIFY(hall.console.env.messageBox.last().text.contains(QStringLiteral("frmOptions:cmdBrowseS_Click")));
        }
    }

    // Ticking the Allow box in network-path mode makes the stored folder, with its entry
    // files, when it is missing.
    void allowingMakesTheMissingFolder()
    {
        Hall hall(2);
        guardsOn(hall, 2);
        const QString folder = hall.console.env.path(QStringLiteral("replies"));
        hall.settings().setWEFLocation(folder);
        auto &form = hall.open();
        // The folder must not exist yet, so the tick on the next line is what makes it.
        QVERIFY(!QFile::exists(folder));
        form.warden().chkUseWEF.click();
        QCOMPARE(form.warden().txtWardenEntryFile.Text(), folder);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({ "PC 1.wlf", "PC 2.wlf" }));
        hall.apply(2);
        QVERIFY(form.UseWEF());
        QCOMPARE(form.WEFLocation(), folder);
    }

    void wardenConfigOpensTheConnectionDialog()
    {
        Hall hall;
        guardsOn(hall, 1);
        auto &form = hall.open();
        form.warden().cmdWardenConfig.click();
        // The Config button goes through the view layer, which records a single "warden config"
        // call and nothing else.
        QCOMPARE(hall.viewCalls, QStringList { "warden config" });
    }
};

ORVANE_TEST_GUILESS_MAIN(TestOptionsWarden)
#include "tst_options_warden.moc"
