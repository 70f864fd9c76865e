/*
 * Tests the shared console routines in modOV_CodeShare against a fresh Console fixture per test:
 * station pings and guard commands, ShowFile, IsMemberUsed, the daily and end-of-shift reports,
 * and mbSet_NewValues storing the options dialog. Fakes take the place of the logon dialog, the
 * log report and the options dialog, and each one records what it was asked. Tests then compare
 * those records, the fixture's message box, shell and process calls, the database rows and the
 * settings store with fixed expectations. Network tests bind real loopback peers, so they turn on
 * real event processing before waiting for lines.
 */
#include "ConsoleFixture.h"

#include "ovlogon/ILogonDialog.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/core/modOV_Login.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/GuardPeer.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/TestMain.h"

#include <QFileInfo>
#include <QTest>

using consoletest::Console;
using consoletest::fileLines;

namespace {

// Caption that the end-of-shift message box must carry.
const QString kTitle = QStringLiteral("Orvane Pro");

// Logon dialog whose Valid answer is fixed when it is built; Initialise always succeeds, ShowModal
// does nothing, and the logged-on ID is always 1, which the daily-report test expects as the last
// field of the report call.
class AcceptingLogon : public ovlogon::ILogonDialog
{
public:
    explicit AcceptingLogon(bool valid)
        : m_valid(valid)
    { }
    bool Initialise(vbrt::CollectionPtr<ovlogon::clsLogonAccount>, int16_t) override { return true; }
    void ShowModal() override { }
    bool Valid() const override { return m_valid; }
    int LogedOnID() const override { return 1; }

private:
    bool m_valid;
};

// Log report fake that records every Initialise call as one string of path, end-of-shift flag and
// logon ID, and counts Show calls, so tests can check both the arguments and whether the report
// was displayed.
class RecordingReport : public ovpro::ILogReport
{
public:
    int16_t PROGRAM_ID() const override { return 3; }
    bool Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID) override
    {
        // The bool prints as 1 or 0, giving the " 0 1" and " 1 -1" endings the tests compare
        // against.
        calls << QStringLiteral("%1 %2 %3").arg(sFilePath).arg(bEndOfShift).arg(lLogedOnID);
        // A test sets result to false to make the report fail to initialise, as in the "log could
        // not be read" row of the end-of-shift test.
        return result;
    }
    // This fixed path must appear verbatim in the end-of-shift message box text.
    QString EndOfShiftRptFullPath() const override { return QStringLiteral("/hall/Dll/EOS_14-Dec-2026.sft"); }
    QString SaveFault() const override { return {}; }
    // The daily report expects exactly one Show and the end-of-shift report none.
    void Show() override { ++shown; }
    QStringList calls;
    bool result = true;
    int shown = 0;
};

// Every value read from the dialog is recorded in the order it was read; the read of one chosen
// value fails as a broken dialog would.
class RecordingOptions : public ovpro::IOptionsDialog
{
public:
    // UpdateCancel always answers false, so the dialog never reports a cancel.
    bool Initialise(int) override { return true; }
    void ShowModal() override { }
    bool UpdateCancel() const override { return false; }

    // Mutable because the READ getters are const overrides that still have to append their own
    // names.
    mutable QStringList reads;
    // Name of the one getter that raises instead of returning; when no getter has this name, every
    // read returns its value.
    QString failAt;
    // Returned by B4AsDefault; the stored BlueDefault setting must come out as its inverse.
    bool b4AsDefault = false;
    // Returned by UseHooks; when it is false the Hooks getter must never be read.
    bool useHooks = true;
    // Returned by Users and Hooks; the tests fill them from the hall's own database library.
    vbrt::CollectionPtr<ovdblib::clsUserItem> users;
    vbrt::CollectionPtr<ovdblib::clsHookItem> hooks;

// Each expansion defines a const override that appends its name to reads, raises TypeMismatch
// through vbrt::raise when that name equals failAt, and otherwise returns the given value, so
// after a failure the last entry in reads is the failing getter.
#define READ(type, name, value)                                                                                        \
    type name() const override                                                                                         \
    {                                                                                                                  \
        reads << QStringLiteral(#name);                                                                                \
        if (failAt == QLatin1String(#name))                                                                            \
            vbrt::raise(vbrt::errnum::TypeMismatch);                                                                   \
        return value;                                                                                                  \
    }
    // The order of these getters does not matter; kTableOrder holds the order in which the code
    // under test reads them.
    READ(vbrt::CollectionPtr<ovdblib::clsUserItem>, Users, users)
    READ(vbrt::CollectionPtr<ovdblib::clsHookItem>, Hooks, hooks)
    READ(bool, HideDontPrintReciept, true)
    READ(bool, B4AsDefault, b4AsDefault)
    READ(bool, UsePrint, true)
    READ(bool, AskBeforePrint, false)
    READ(bool, DontUseExcel, true)
    READ(bool, HideMemDBAccount, true)
    READ(bool, HideTotal, true)
    READ(bool, UseWEF, true)
    READ(bool, UseOfWardenGeneral, true)
    READ(bool, ForceSignOnOff, true)
    READ(bool, DisableDontRunWarden, true)
    READ(bool, EnableClear, true)
    READ(bool, DisableStartEnd, true)
    READ(bool, LockSartEndText, true)
    READ(bool, DisableStartAfterEnd, true)
    READ(bool, DisableStartAfterStart, true)
    READ(bool, WriteLogOnClear, true)
    READ(bool, WriteLogOnStart, true)
    READ(bool, AddToLogCopy, true)
    READ(bool, ResetLogAtMidnight, false)
    READ(bool, UseHooks, useHooks)
    READ(bool, AlwaysOnline, true)
    READ(bool, AutoCheck, false)
    READ(bool, UseBookmarks, true)
    READ(int16_t, AutorecoveryMin, int16_t(7))
    READ(int32_t, NetConnectionMode, 3)
    READ(int32_t, PingPeriod, 12)
    READ(QString, WEFLocation, QStringLiteral("/srv/wef"))
    READ(QString, DynamicIPStart, QStringLiteral("10.0.0.5"))
    READ(QString, DynamicIPEnd, QStringLiteral("10.0.0.9"))
#undef READ
};

// Exact sequence of reads mbSet_NewValues must make. UseHooks appears twice because it is read
// before Hooks and again later. Any reordering, any extra read or any skipped read makes the
// comparison with dialog.reads fail.
const QStringList kTableOrder { "Users", "UseHooks", "Hooks", "DisableStartEnd", "EnableClear", "LockSartEndText",
    "DisableStartAfterEnd", "WriteLogOnClear", "WriteLogOnStart", "AddToLogCopy", "ResetLogAtMidnight",
    "ForceSignOnOff", "DisableStartAfterStart", "UseHooks", "NetConnectionMode", "UseOfWardenGeneral", "UseWEF",
    "WEFLocation", "PingPeriod", "HideMemDBAccount", "DisableDontRunWarden", "HideTotal", "AutorecoveryMin",
    "AskBeforePrint", "AutoCheck", "AlwaysOnline", "B4AsDefault", "UseBookmarks", "UsePrint", "DontUseExcel",
    "HideDontPrintReciept", "DynamicIPStart", "DynamicIPEnd" };

QString storedSetting(const QString &section, const QString &key)
{
    return platform::GetSetting(QStringLiteral("Quenlaris\\Orvane\\P"), section, key, QStringLiteral("<none>"));
}

} // namespace

class tst_ovpro_codeshare : public QObject
{
    Q_OBJECT

private slots:
    // The version string must be exactly three dot-separated numbers.
    void appVersionIsThreeNumbers() { QCOMPARE(ovpro::GetAppVersion(), QStringLiteral("3.8.4")); }

    // In address mode (connection mode 1), PingPC sends a packet only to a station whose record
    // has an IP address. PC 2 has none. Both calls return the same code, 5, and the call for PC 2
    // leaves the path argument untouched.
    void pingGoesOnlyToAStationWithAnAddress()
    {
        Console hall;
        // Without real event processing the socket data would never reach the peers while the test
        // waits.
        hall.env.pump.processRealEvents = true;
        // Both peers listen on this one free port, which is the third field of the console's guard
        // endpoints.
        const quint16 guardPort = testsupport::GuardPeer::freePort();
        hall.setup.guardEndpoints
            = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(), guardPort };
        const auto records = hall.root().OV_Options()->OVDBLib()->PCItems();
        records->item(QStringLiteral("PC 1"))->setIPAddress(QStringLiteral("127.0.0.21"));
        hall.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(1);
        testsupport::GuardPeer pc1(QStringLiteral("127.0.0.21"), guardPort);
        testsupport::GuardPeer pc2(QStringLiteral("127.0.0.22"), guardPort);
        // Binding to these loopback addresses can fail; the test stops here rather than wait for
        // lines that could never arrive.
        QVERIFY(pc1.isBound() && pc2.isBound());

        QString path = QStringLiteral("untouched");
        QCOMPARE(ovpro::PingPC(hall.root(), QStringLiteral("PC 2"), path), int16_t(5));
        QCOMPARE(path, QStringLiteral("untouched"));
        QCOMPARE(ovpro::PingPC(hall.root(), QStringLiteral("PC 1"), path), int16_t(5));
        QVERIFY(pc1.waitForLines(1));
        // Gives a stray packet time to reach pc2 before collecting, so an empty list means nothing
        // was sent rather than nothing has arrived yet.
        QTest::qWait(100);
        pc2.collect();
        QCOMPARE(pc2.lines().size(), 0);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // A guard command in address mode is sent to the station's peer and leaves the whole PCItems
    // table unchanged, compared row by row before and after.
    void guardCommandInAddressModeStoresNoRecords()
    {
        Console hall;
        hall.env.pump.processRealEvents = true;
        const quint16 guardPort = testsupport::GuardPeer::freePort();
        hall.setup.guardEndpoints
            = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(), guardPort };
        const auto records = hall.root().OV_Options()->OVDBLib()->PCItems();
        records->item(QStringLiteral("PC 1"))->setIPAddress(QStringLiteral("127.0.0.23"));
        hall.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(1);
        testsupport::GuardPeer pc1(QStringLiteral("127.0.0.23"), guardPort);
        const auto before = hall.rows(QStringLiteral("SELECT * FROM PCItems ORDER BY 1"));

        ovpro::Updatewarden(hall.root(), QStringLiteral("PC 1"), QStringLiteral("1|2|-|-|-|0|-|H|A"));
        QVERIFY(pc1.waitForLines(1));
        QCOMPARE(hall.rows(QStringLiteral("SELECT * FROM PCItems ORDER BY 1")), before);
    }

    // Each row gives the numeric choice, an optional target, the documents expected to be opened
    // through the shell and the programs expected to be started; <install>, <program> and <tmp>
    // are placeholders that fill expands inside the test.
    void showFile_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QStringList>("opened");
        QTest::addColumn<QStringList>("started");

        QTest::newRow("help") << 1 << QString() << QStringList { "<install>/OVHelp.chm" } << QStringList {};
        QTest::newRow("log") << 2 << QString() << QStringList { "<program>/14-12-2026.txt" } << QStringList {};
        QTest::newRow("members program") << 3 << QString() << QStringList {} << QStringList { "<install>/ovmemdb" };
        QTest::newRow("reports program") << 4 << QString() << QStringList {} << QStringList { "<install>/ovreports" };
        QTest::newRow("nothing for 9") << 9 << QString() << QStringList {} << QStringList {};
        // A target path overrides the numeric choice; only the part before the argument is
        // started.
        QTest::newRow("a path wins over the number")
            << 1 << QStringLiteral("/opt/addins/tool --quiet") << QStringList {} << QStringList { "/opt/addins/tool" };
        QTest::newRow("a document opens")
            << 4 << QStringLiteral("<tmp>/notes.txt") << QStringList { "<tmp>/notes.txt" } << QStringList {};
        // The file "my tool" is created as an executable below, so its whole name, blank included,
        // is treated as the program and it gets no arguments, which the loop over process calls
        // checks.
        QTest::newRow("a program with blanks in its name runs as it is")
            << 0 << QStringLiteral("<tmp>/my tool") << QStringList {} << QStringList { "<tmp>/my tool" };
        QTest::newRow("backslash is a separator too")
            << 0 << QStringLiteral("addins\\tool") << QStringList {} << QStringList { "addins\\tool" };
    }
    void showFile()
    {
        QFETCH(int, what);
        QFETCH(QString, target);
        QFETCH(QStringList, opened);
        QFETCH(QStringList, started);

        Console hall;
        // Points the install folder into the test area so <install> expands to a real, writable
        // place.
        platform::setInstallFolder(hall.env.path(QStringLiteral("install")));
        // The text parameter is a copy, so chaining replace leaves the caller's strings unchanged.
        const auto fill = [&](QString text) {
            return text.replace(QLatin1String("<install>"), platform::installFolder())
                .replace(QLatin1String("<program>"), hall.logFolder)
                .replace(QLatin1String("<tmp>"), QFileInfo(hall.env.path(QStringLiteral("x"))).absolutePath());
        };
        // The document and the executable must exist for the "a document opens" and "my tool" rows
        // to take their file-based branches.
        QFile document(fill(QStringLiteral("<tmp>/notes.txt")));
        QVERIFY(document.open(QIODevice::WriteOnly));
        document.close();
        QFile program(fill(QStringLiteral("<tmp>/my tool")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.close();
        program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
        // Sets up the log file in hall.logFolder that choice 2 opens.
        hall.startLog(false, false);

        ovpro::ShowFile(hall.root(), int16_t(what), fill(target));

        QStringList expectedOpened, expectedStarted, actualStarted;
        for (const QString &o : opened)
            expectedOpened << fill(o);
        for (const QString &s : started)
            expectedStarted << fill(s);
        // Collects the started program names and requires an empty argument list whenever the
        // started program is "my tool".
        for (const auto &call : hall.env.processes.calls) {
            actualStarted << call.program;
            QVERIFY(call.program == fill(QStringLiteral("<tmp>/my tool")) ? call.arguments.isEmpty() : true);
        }
        QCOMPARE(hall.env.shell.documents, expectedOpened);
        QCOMPARE(actualStarted, expectedStarted);
        // No row may raise an error box, including the choice 9 row where nothing at all happens.
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // A target that is not a file is created as a registered component, exactly once. An unknown
    // identifier shows one error box whose text starts with the error number and the routine's
    // location tag, and nothing is opened or started.
    void showFileCreatesAnAddInByItsIdentifier()
    {
        Console hall;
        int made = 0;
        hall.components.Register(QStringLiteral("Addin.Thing"), [&] {
            ++made;
            return std::make_shared<QObject>();
        });
        ovpro::ShowFile(hall.root(), 0, QStringLiteral("Addin.Thing"));
        QCOMPARE(made, 1);

        hall.env.messageBox.expect(platform::vb::ResultOK);
        ovpro::ShowFile(hall.root(), 0, QStringLiteral("No.Such.Addin"));
        QCOMPARE(hall.env.messageBox.calls.size(), 1);
        QVERIFY(hall.env.messageBox.last().text.startsWith(QStringLiteral("429\r\n04/modOV_CodeShare:ShowFile")));
        QVERIFY(hall.env.shell.documents.isEmpty() && hall.env.processes.calls.isEmpty());
    }

    // Each station string is "member:inUse". nPC starts at 99, so rows that find nothing must
    // leave it untouched.
    void memberInUse_data()
    {
        QTest::addColumn<QStringList>("stations"); // "member:inUse" per station
        QTest::addColumn<QString>("member");
        QTest::addColumn<bool>("found");
        QTest::addColumn<int>("station");

        QTest::newRow("blanks only") << QStringList { "   :1" } << QStringLiteral("   ") << false << 99;
        QTest::newRow("held but not in use") << QStringList { "M1:0", "M2:1" } << QStringLiteral("M1") << false << 99;
        // Stations 2 and 3 both hold M1 and are in use; the first match wins, so nPC becomes 2.
        QTest::newRow("first of two") << QStringList { "M2:0", "M1:1", "M1:1" } << QStringLiteral("M1") << true << 2;
        QTest::newRow("case matters") << QStringList { "m1:1" } << QStringLiteral("M1") << false << 99;
        QTest::newRow("blanks matter") << QStringList { "M1 :1" } << QStringLiteral("M1") << false << 99;
        QTest::newRow("no stations") << QStringList {} << QStringLiteral("M1") << false << 99;
    }
    void memberInUse()
    {
        QFETCH(QStringList, stations);
        QFETCH(QString, member);
        QFETCH(bool, found);
        QFETCH(int, station);

        testsupport::TestEnvironment env;
        auto members = vbrt::makeCollection<ovpro::clsOW_Member>();
        int n = 0;
        for (const QString &s : stations) {
            auto m = std::make_shared<ovpro::clsOW_Member>();
            // The member ID is the text before the first colon with its blanks kept, which the
            // "blanks" rows depend on.
            m->setMemberID(s.section(QLatin1Char(':'), 0, 0));
            m->setInUse(s.section(QLatin1Char(':'), 1) == QLatin1String("1"));
            // Stations are keyed "PC 1", "PC 2" and so on, in list order.
            members->add(m, QStringLiteral("PC %1").arg(++n));
        }
        int16_t nPC = 99;
        QCOMPARE(ovpro::IsMemberUsed(members, member, nPC), found);
        QCOMPARE(int(nPC), station);
    }

    // Whether the log resets at midnight decides which day's file the daily report must be given.
    void dailyReportReadsTheFileTheLinesGoTo_data()
    {
        QTest::addColumn<bool>("resetAtMidnight");
        QTest::addColumn<QString>("file");
        // The console ran past midnight: without the reset it still writes the file it started with.
        QTest::newRow("reset off: the start-up file") << false << QStringLiteral("14-12-2026.txt");
        QTest::newRow("reset on: today's file") << true << QStringLiteral("15-12-2026.txt");
    }
    void dailyReportReadsTheFileTheLinesGoTo()
    {
        QFETCH(bool, resetAtMidnight);
        QFETCH(QString, file);
        Console hall;
        hall.startLog(resetAtMidnight, false);
        // The clock moves on 15 hours between starting the log and making the report.
        hall.env.clock.advanceMinutes(15 * 60);
        ovlogon::setLogonDialogFactory([] { return std::make_unique<AcceptingLogon>(true); });
        testsupport::ScriptedSignOnOffView view;
        ovpro::modOV_Login login(hall.root(), view);
        ovpro::ConsoleForms forms;
        RecordingReport *report = nullptr;
        // forms owns the report it creates; the raw pointer lets the test inspect the report after
        // CreateDailyReport returns.
        forms.make.createLogReport = [&] {
            auto r = std::make_unique<RecordingReport>();
            report = r.get();
            return r;
        };

        ovpro::CreateDailyReport(hall.root(), login, forms);

        QVERIFY(report);
        // The daily report gets the main log file, the flag 0 for not end of shift, and logon ID
        // 1.
        QCOMPARE(report->calls, QStringList { hall.mainFile(file) + QStringLiteral(" 0 1") });
        QCOMPARE(report->shown, 1);
    }

    // With the logon refused, the report already placed in forms is neither initialised nor shown,
    // and no message box appears.
    void refusedLogonShowsNoReport()
    {
        Console hall;
        hall.startLog(false, false);
        ovlogon::setLogonDialogFactory([] { return std::make_unique<AcceptingLogon>(false); });
        testsupport::ScriptedSignOnOffView view;
        ovpro::modOV_Login login(hall.root(), view);
        ovpro::ConsoleForms forms;
        auto made = std::make_unique<RecordingReport>();
        RecordingReport *report = made.get();
        // The report is handed over ready-made instead of through the factory; the raw pointer
        // stays valid while forms lives.
        forms.logReport = std::move(made);
        ovpro::CreateDailyReport(hall.root(), login, forms);
        QVERIFY(report->calls.isEmpty());
        QCOMPARE(report->shown, 0);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
    }

    // The shift log is restarted only when the end-of-shift report reports success.
    void endOfShiftRestartsTheShiftLogOnlyWhenSaved_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("log could not be read") << false;
    }
    void endOfShiftRestartsTheShiftLogOnlyWhenSaved()
    {
        QFETCH(bool, saved);
        Console hall;
        hall.startLog(false, false);
        const auto shift = hall.root().ShiftLogFile();
        // After one added entry the file holds two lines, which is the count the failed case must
        // keep.
        shift->AddToLog(QStringLiteral("PC 3,45,3.75"));
        const int linesBefore = fileLines(shift->FullFilePath()).size();
        QCOMPARE(linesBefore, 2);
        ovpro::ConsoleForms forms;
        auto made = std::make_unique<RecordingReport>();
        made->result = saved;
        RecordingReport *report = made.get();
        forms.logReport = std::move(made);
        // Only the successful path shows a box, so an OK answer is queued only then.
        if (saved)
            hall.env.messageBox.expect(platform::vb::ResultOK);

        ovpro::CreateEndOfShiftReport(hall.root(), forms);

        // The end-of-shift report gets the shift log path, the flag 1 and the ID -1, and it is
        // never shown.
        QCOMPARE(report->calls, QStringList { shift->FullFilePath() + QStringLiteral(" 1 -1") });
        QCOMPARE(report->shown, 0);
        if (saved) {
            QCOMPARE(hall.env.messageBox.calls.size(), 1);
            QCOMPARE(hall.env.messageBox.last().text,
                QStringLiteral("End of Shift report created in: \r\n/hall/Dll/EOS_14-Dec-2026.sft"));
            QCOMPARE(hall.env.messageBox.last().style, platform::vb::Information);
            QCOMPARE(hall.env.messageBox.last().title, kTitle);
            // After a successful save the shift log holds one line and counts as blank; after a
            // failure it keeps every line.
            QCOMPARE(fileLines(shift->FullFilePath()).size(), 1);
            QVERIFY(shift->IsBlank());
        } else {
            QCOMPARE(hall.env.messageBox.calls.size(), 0);
            QCOMPARE(fileLines(shift->FullFilePath()).size(), linesBefore);
            QVERIFY(!shift->IsBlank());
        }
    }

    // With every read succeeding, mbSet_NewValues returns true, reads in kTableOrder and writes
    // the values into their sections of the settings store. A rebuilt root then loads them back.
    void newValuesAreReadAndStoredInOrder()
    {
        Console hall;
        RecordingOptions dialog;
        dialog.users = hall.root().OV_Options()->OVDBLib()->UsersCollection();
        dialog.hooks = hall.root().OV_Options()->OVDBLib()->Hooks()->Hooks();
        ovpro::ConsoleForms forms;
        forms.options = &dialog;

        QVERIFY(ovpro::mbSet_NewValues(hall.root(), forms));

        QCOMPARE(dialog.reads, kTableOrder);
        QCOMPARE(hall.env.messageBox.calls.size(), 0);
        QCOMPARE(storedSetting(QStringLiteral("Settings"), QStringLiteral("ConnectionMode")), QStringLiteral("3"));
        QCOMPARE(storedSetting(QStringLiteral("Settings"), QStringLiteral("Autorecovery")), QStringLiteral("7"));
        QCOMPARE(storedSetting(QStringLiteral("Settings"), QStringLiteral("DynamicIPEnd")), QStringLiteral("10.0.0.9"));
        QCOMPARE(storedSetting(QStringLiteral("SignOnOff"), QStringLiteral("ForceSignOnOff")), QStringLiteral("True"));

        // What the next start reads.
        hall.dropRoot();
        // After dropRoot, root() builds a fresh root that loads its settings from the store.
        const auto settings = hall.root().OV_RegSettings()->OVRegItem();
        QCOMPARE(settings->PingPeriod(), 12);
        QCOMPARE(settings->WEFLocation(), QStringLiteral("/srv/wef"));
        QVERIFY(settings->OVPrint()->DontUseExcel());
        // The dialog's HideMemDBAccount value is the one loaded back as HidePatronAccnt.
        QVERIFY(settings->HidePatronAccnt());
    }

    // Each row names the getter that fails and the step tag the error text must carry.
    void aFailingStepLeavesTheStoreAlone_data()
    {
        QTest::addColumn<QString>("failAt");
        QTest::addColumn<QString>("step");
        QTest::newRow("users") << QStringLiteral("Users") << QStringLiteral("01");
        QTest::newRow("advanced options") << QStringLiteral("AddToLogCopy") << QStringLiteral("05");
        QTest::newRow("connection mode") << QStringLiteral("NetConnectionMode") << QStringLiteral("07");
        QTest::newRow("last one") << QStringLiteral("DynamicIPEnd") << QStringLiteral("11");
    }
    void aFailingStepLeavesTheStoreAlone()
    {
        QFETCH(QString, failAt);
        QFETCH(QString, step);
        Console hall;
        RecordingOptions dialog;
        dialog.failAt = failAt;
        dialog.users = hall.root().OV_Options()->OVDBLib()->UsersCollection();
        dialog.hooks = hall.root().OV_Options()->OVDBLib()->Hooks()->Hooks();
        ovpro::ConsoleForms forms;
        forms.options = &dialog;
        hall.env.messageBox.expect(platform::vb::ResultOK);

        // A failed read makes the call return false and show one error box; even a failure at the
        // last read leaves PingPeriod and EnableClear unwritten, so nothing is stored until all
        // reads succeed.
        QVERIFY(!ovpro::mbSet_NewValues(hall.root(), forms));

        QCOMPARE(dialog.reads.constLast(), failAt);
        QVERIFY(hall.env.messageBox.last().text.contains(step + QStringLiteral("/modOV_CodeShare:mbSet_NewValues")));
        QCOMPARE(storedSetting(QStringLiteral("Settings"), QStringLiteral("PingPeriod")), QStringLiteral("<none>"));
        QCOMPARE(
            storedSetting(QStringLiteral("AdvancedOptions"), QStringLiteral("EnableClear")), QStringLiteral("<none>"));
    }

    // BlueDefault is stored as the inverse of B4AsDefault: true gives "False".
    void preferredPanelIsStoredInverted_data()
    {
        QTest::addColumn<bool>("b4AsDefault");
        QTest::newRow("pre-paid default") << true;
        QTest::newRow("post-paid default") << false;
    }
    void preferredPanelIsStoredInverted()
    {
        QFETCH(bool, b4AsDefault);
        Console hall;
        RecordingOptions dialog;
        dialog.b4AsDefault = b4AsDefault;
        dialog.users = hall.root().OV_Options()->OVDBLib()->UsersCollection();
        ovpro::ConsoleForms forms;
        forms.options = &dialog;
        QVERIFY(ovpro::mbSet_NewValues(hall.root(), forms));
        QCOMPARE(storedSetting(QStringLiteral("Settings"), QStringLiteral("BlueDefault")),
            b4AsDefault ? QStringLiteral("False") : QStringLiteral("True"));
    }

    // With hooks off, Hooks is never read, the hook rows stay exactly as they were, and UseHooks
    // is stored as "False". The dialog offers an empty hook collection, so storing it would have
    // changed the rows.
    void hooksOffKeepsTheHookRows()
    {
        Console hall;
        const auto before = hall.rows(QStringLiteral("SELECT HookID, HookData FROM Hooks ORDER BY HookID"));
        QVERIFY(!before.isEmpty());
        RecordingOptions dialog;
        dialog.useHooks = false;
        dialog.users = hall.root().OV_Options()->OVDBLib()->UsersCollection();
        dialog.hooks = vbrt::makeCollection<ovdblib::clsHookItem>();
        ovpro::ConsoleForms forms;
        forms.options = &dialog;
        QVERIFY(ovpro::mbSet_NewValues(hall.root(), forms));
        QVERIFY(!dialog.reads.contains(QStringLiteral("Hooks")));
        QCOMPARE(hall.rows(QStringLiteral("SELECT HookID, HookData FROM Hooks ORDER BY HookID")), before);
        QCOMPARE(storedSetting(QStringLiteral("Settings"), QStringLiteral("UseHooks")), QStringLiteral("False"));
    }
};

ORVANE_TEST_GUILESS_MAIN(tst_ovpro_codeshare)
#include "tst_ovpro_codeshare.moc"
