// The options dialog as a whole: tab rights, Apply and OK, Cancel and the close box, the
// progress bar, help, the test button, and what reaches the disk when.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsRegMain.h"
#include "ovlogon/StaffPassword.h"
#include "ovpro/core/modOV_CodeShare.h"

#include <QSignalSpy>
#include <QTest>

using namespace platform::vb;
using optionstest::Hall;

namespace {

// A bench that records what it was opened with.
class RecordingBench : public ovpro::config::ISettingsTest
{
public:
    using Seen = std::function<void(std::shared_ptr<ovcalc::clsCalcMain>, const ovpro::IOptionsDialog &)>;
    // Keeps the callback and binds the caller's flag by reference, so the flag must outlive the
    // bench; ShowModal writes through that reference and the test reads it after the click.
    RecordingBench(Seen seen, bool &shown)
        : m_seen(std::move(seen))
        , m_shown(shown)
    { }
    // Passes the engine and the dialog straight to the callback and returns true unconditionally,
    // so the caller always goes on to ShowModal.
    bool Initialse(std::shared_ptr<ovcalc::clsCalcMain> objCalcMain, const ovpro::IOptionsDialog &options) override
    {
        m_seen(std::move(objCalcMain), options);
        return true;
    }
    // Only records that the bench was shown; no window is opened.
    void ShowModal() override { m_shown = true; }

private:
    Seen m_seen;
    // A reference rather than a copy, so the test sees the change made by ShowModal.
    bool &m_shown;
};

// Gives account 2 ("Manager") a password and the console with exactly these rights.
void grantManager(Hall &hall, const QList<int> &rights)
{
    // The account is looked up by its string key "2" in the logon list, then given a password so
    // that it can sign on.
    const auto manager = hall.logons->Logons()->item(QStringLiteral("2"));
    manager->setPassword(QStringLiteral("boss"));
    // AddProgram(1) gives the account a console entry. Each option's AccessOK is then set true
    // only when its InternalID is in rights, so every other right is turned off. For example,
    // rights {1, 3} leaves only IDs 1 and 3 allowed.
    const auto console = manager->AddProgram(1);
    for (const auto &option : *console->Options())
        option->setAccessOK(rights.contains(option->InternalID()));
}

// Gathers each tab's enabled flag in index order, so one QCOMPARE checks all six tabs against the
// expected list.
QList<bool> tabsEnabled(const optionstest::frmOV_OptionsForm &form)
{
    QList<bool> enabled;
    for (int i = 0; i < form.SSTabOptions.Tabs(); ++i)
        enabled << form.SSTabOptions.TabEnabled(i);
    return enabled;
}

} // namespace

// Every slot builds its own Hall, so no settings, database rows or message-box calls carry over
// from one test to the next.
class TestOptionsFrame : public QObject
{
    Q_OBJECT

private slots:
    void tabsCarryTheirCaptions()
    {
        Hall hall;
        auto &form = hall.open();
        // The expected captions must match exactly, including the trailing space on the fourth.
        QCOMPARE(form.SSTabOptions.Tabs(), 6);
        const QStringList captions
            = { "1. General", "2. Billing Options", "3. Screen Warden", "4. Logons ", "5. Advanced", "6. Other" };
        for (int i = 0; i < 6; ++i)
            QCOMPARE(form.SSTabOptions.TabCaption(i), captions.at(i));
    }

    // Each tab follows the console right of its number; the General frame follows tab 0; the
    // test button follows right 7 alone.
    void tabRightsFollowTheAccount_data()
    {
        QTest::addColumn<int>("account");
        QTest::addColumn<QList<int>>("rights");
        QTest::addColumn<QList<bool>>("tabs");
        QTest::addColumn<bool>("testButton");
        // Account 1 is not passed through grantManager, yet every tab and the test button come up
        // enabled.
        QTest::newRow("Admin: everything")
            << 1 << QList<int> {} << QList<bool> { true, true, true, true, true, true } << true;
        // Right n enables the tab at index n-1: rights 1 and 3 turn on "1. General" (index 0) and
        // "3. Screen Warden" (index 2).
        QTest::newRow("General and Screen Warden only")
            << 2 << QList<int> { 1, 3 } << QList<bool> { true, false, true, false, false, false } << false;
        // Right 7 alone leaves every tab off but still enables the test button.
        QTest::newRow("no tab, the test bench only")
            << 2 << QList<int> { 7 } << QList<bool> { false, false, false, false, false, false } << true;
    }
    void tabRightsFollowTheAccount()
    {
        QFETCH(int, account);
        QFETCH(QList<int>, rights);
        QFETCH(QList<bool>, tabs);
        QFETCH(bool, testButton);
        Hall hall;
        // Only account 2 gets explicit rights; account 1 is used as it stands.
        if (account == 2)
            grantManager(hall, rights);
        auto &form = hall.open(account);
        // hall.loaded shows that the dialog actually opened, so the checks below run on a live
        // form.
        QVERIFY(hall.loaded);
        QCOMPARE(tabsEnabled(form), tabs);
        // The General frame's enabled state is expected to equal tab 0's, whichever rights apply.
        QCOMPARE(form.general().fraTabGeneral.Enabled(), tabs.first());
        QCOMPARE(form.cmdConfigurationTest.Enabled(), testButton);
        // After loading, the mouse pointer must be back to the default shape.
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
        // Cancel works whatever the rights.
        form.cmdCancel.click();
        // Cancel sets UpdateCancel even when every tab is disabled.
        QVERIFY(form.UpdateCancel());
    }

    // An account that is not a staff account, or has no rights for the console, opens no
    // dialog: the failure is reported under Initialise.
    void anAccountWithoutConsoleRightsOpensNothing_data()
    {
        QTest::addColumn<int>("account");
        // Account 9 does not exist. Account 3 exists but, as the row name says, has no rights for
        // the console.
        QTest::newRow("no such account") << 9;
        QTest::newRow("no rights for the console") << 3;
    }
    void anAccountWithoutConsoleRightsOpensNothing()
    {
        QFETCH(int, account);
        Hall hall;
        hall.open(account, false);
        QVERIFY(!hall.loaded);
        // Exactly one message box, with the critical icon, is expected; its text names the
        // Initialise routine as the place of failure.
        QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
        QVERIFY(hall.console.env.messageBox.last().text.contains(QStringLiteral("/frmOptions:Initialise")));
        QCOMPARE(hall.console.env.messageBox.last().icon(), Critical);
    }

    // OK waits for the first Apply; any tab's Apply applies all six tabs, those the account
    // cannot open included.
    void anyApplyAppliesEveryTab()
    {
        Hall hall;
        // With right 6 only, tab index 5 is the one usable tab, yet its Apply must carry values
        // from all six tabs.
        grantManager(hall, { 6 });
        hall.settings().setAutorecoveryMin(7);
        hall.settings().setHideTotal(true);
        hall.settings().setUseHooks(true);
        hall.settings().setPingPeriod(5);
        hall.settings().setAlwaysOnline(true);
        auto &form = hall.open(2);
        QVERIFY(!form.cmdOK.Enabled());
        // Before any Apply the dialog hands back 0, not the stored 7; its values are filled only
        // by Apply.
        QCOMPARE(form.AutorecoveryMin(), int16_t(0));

        // Uses the last tab's Apply button.
        hall.apply(5);
        QVERIFY(form.cmdOK.Enabled());
        QVERIFY(form.Me.Enabled());
        QCOMPARE(form.AutorecoveryMin(), int16_t(7));
        QVERIFY(form.HideTotal());
        QVERIFY(form.UseHooks());
        QCOMPARE(form.Hooks()->count(), 10);
        QCOMPARE(form.PingPeriod(), 5);
        QVERIFY(form.AlwaysOnline());
        // AddToLogCopy was never set, so it stays false after Apply.
        QVERIFY(!form.AddToLogCopy());
        QCOMPARE(form.Users()->count(), 3);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
        // Once Apply finishes, the progress bar is no longer visible and the pointer is back to
        // default.
        QVERIFY(!form.lblProgress.Visible());
    }

    // The bar: shown from 1 per cent, hidden at 0, never shrinking within a run, full above 100.
    void progressBar_data()
    {
        QTest::addColumn<QList<int>>("percents");
        QTest::addColumn<QStringList>("shown");
        // Traced: 50 shows 50, 100 shows 100, and 0 hides the bar.
        QTest::newRow("a tab's steps") << QList<int> { 50, 100, 0 } << QStringList { "50", "100", "hidden" };
        // A lower value within a run is ignored: 30, 20, 60 shows 30, 30, 60.
        QTest::newRow("never shrinks") << QList<int> { 30, 20, 60 } << QStringList { "30", "30", "60" };
        // 105 is clamped to 100; the later 5 cannot shrink it.
        QTest::newRow("over 100 is full") << QList<int> { 105, 5 } << QStringList { "100", "100" };
        // 0 hides the bar without resetting its high mark, so 40, 0, 10 shows 40, hidden, 40.
        QTest::newRow("0 only hides") << QList<int> { 40, 0, 10 } << QStringList { "40", "hidden", "40" };
    }
    void progressBar()
    {
        QFETCH(QList<int>, percents);
        QFETCH(QStringList, shown);
        Hall hall;
        auto &form = hall.open();
        QStringList seen;
        for (int percent : percents) {
            form.mShowProgress(percent);
            // After each call, records either the bar's value or "hidden", for one comparison at
            // the end.
            seen << (form.lblProgress.Visible() ? QString::number(form.lblProgress.Value()) : QStringLiteral("hidden"));
        }
        QCOMPARE(seen, shown);
    }

    void okTellsAboutRefreshAndHides()
    {
        Hall hall;
        auto &form = hall.open();
        // Clears the message-box log after Apply, so the count below holds only what OK itself
        // shows.
        hall.apply();
        hall.console.env.messageBox.calls.clear();
        form.cmdOK.click();
        QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
        const auto &box = hall.console.env.messageBox.last();
        // The message text joins its two lines with CR LF, and the comparison requires exactly
        // that.
        QCOMPARE(box.text,
            QStringLiteral("Some changes will take effect only after you select Refresh from File menu\r\nor restart "
                           "the program."));
        QCOMPARE(box.icon(), Information);
        QCOMPARE(box.title, QStringLiteral("Orvane Pro"));
        // OK hides the view ("hide") rather than unloading it, and leaves UpdateCancel false.
        QCOMPARE(hall.viewCalls, QStringList { "hide" });
        QVERIFY(!form.UpdateCancel());
    }

    void cancelAndTheCloseBoxSetUpdateCancel_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QStringList>("calls");
        // The Cancel button unloads the view; the close box cancels without any view call; closing
        // by code leaves UpdateCancel false.
        QTest::newRow("Cancel") << "cancel" << true << QStringList { "unload" };
        QTest::newRow("the close box") << "close box" << true << QStringList {};
        QTest::newRow("closed by code") << "code" << false << QStringList {};
    }
    void cancelAndTheCloseBoxSetUpdateCancel()
    {
        QFETCH(QString, how);
        QFETCH(bool, cancelled);
        QFETCH(QStringList, calls);
        Hall hall;
        auto &form = hall.open();
        bool refuse = false;
        if (how == QLatin1String("cancel"))
            form.cmdCancel.click();
        else
            form.Form_QueryUnload(refuse, how == QLatin1String("close box") ? 0 : 1);
        // In every case refuse stays false, so closing is never blocked.
        QVERIFY(!refuse);
        QCOMPARE(form.UpdateCancel(), cancelled);
        QCOMPARE(hall.viewCalls, calls);
    }

    void helpFollowsTheTab_data()
    {
        QTest::addColumn<int>("tab");
        // One data row for each tab index from 0 to 5.
        for (int tab = 0; tab < 6; ++tab)
            QTest::addRow("tab %d", tab) << tab;
    }
    void helpFollowsTheTab()
    {
        QFETCH(int, tab);
        Hall hall;
        auto &form = hall.open();
        // 5 - tab never equals tab because 5 is odd, so the second setTab is always a real change
        // of tab.
        form.SSTabOptions.setTab(5 - tab);
        form.SSTabOptions.setTab(tab);
        form.cmdHelp.click();
        QCOMPARE(hall.console.env.help.calls.size(), 1);
        // The help ID is the second item of the recorded call and equals 2001 plus the tab index;
        // for example, tab 3 gives 2004.
        QCOMPARE(hall.console.env.help.calls.first().second, 2001 + tab);
    }

    // The test button applies first (OK stays as it was), then opens the bench on the dialog's
    // own engine and the dialog itself, whose values it reads.
    void testConfigurationAppliesFirst()
    {
        Hall hall;
        hall.settings().setAutorecoveryMin(9);
        // These locals capture what the bench was handed, for checking after the click.
        std::shared_ptr<ovcalc::clsCalcMain> given;
        const ovpro::IOptionsDialog *dialog = nullptr;
        int16_t seen = 0;
        bool shown = false;
        // The factory builds a new RecordingBench each time the dialog asks for one.
        hall.settingsTest = [&] {
            return std::make_unique<RecordingBench>(
                [&](auto engine, const ovpro::IOptionsDialog &options) {
                    given = engine;
                    dialog = &options;
                    // Reading AutorecoveryMin at Initialse time and getting 9 proves that Apply
                    // ran before the bench opened.
                    seen = options.AutorecoveryMin();
                },
                shown);
        };
        auto &form = hall.open();
        form.cmdConfigurationTest.click();
        QCOMPARE(seen, int16_t(9));
        // The test button's Apply does not enable OK.
        QVERIFY(!form.cmdOK.Enabled());
        // A shared_ptr comparison: the bench gets the very engine that the billing tab holds.
        QCOMPARE(given, form.billing().CalcMain());
        QCOMPARE(dialog, static_cast<const ovpro::IOptionsDialog *>(&form));
        QVERIFY(shown);
        QVERIFY(hall.console.env.messageBox.calls.isEmpty());
    }

    // A value a tab refuses: the bench does not open on it, the tab comes to the front and the
    // field asks for the focus. A tab the account cannot use refuses without a word (nobody
    // could mend the value there), keeps what it had, and the bench opens.
    void testConfigurationAfterARefusal_data()
    {
        QTest::addColumn<bool>("generalRight");
        QTest::newRow("a tab the account uses") << true;
        QTest::newRow("a tab the account cannot use") << false;
    }
    void testConfigurationAfterARefusal()
    {
        QFETCH(bool, generalRight);
        Hall hall;
        // With generalRight the account has rights 1, 6 and 7; without it, General (right 1) is
        // left out.
        grantManager(hall, generalRight ? QList<int> { 1, 6, 7 } : QList<int> { 6, 7 });
        // A count stored beyond what the box takes.
        hall.console.root().OV_Options()->Strings()->setArrMax(1000);
        bool shown = false;
        hall.settingsTest = [&] { return std::make_unique<RecordingBench>([](auto, const auto &) {}, shown); };
        auto &form = hall.open(2);
        // Starting on the last tab makes the jump to tab 0 on refusal visible.
        form.SSTabOptions.setTab(5);
        // Counts how often the General count box asks for the focus.
        QSignalSpy focus(&form.general().txtArrMax, &ovpro::config::FormControl::focusRequested);
        form.cmdConfigurationTest.click();
        QCOMPARE(shown, !generalRight);
        // Reported as the dialog opens, then refused.
        QCOMPARE(hall.console.env.messageBox.calls.size(), generalRight ? 2 : 0);
        QCOMPARE(focus.count(), generalRight ? 1 : 0);
        QCOMPARE(form.SSTabOptions.Tab(), generalRight ? 0 : 5);
        // The stored 1000 is left untouched in both cases.
        QCOMPARE(int(hall.console.root().OV_Options()->Strings()->ArrMax()), 1000);
    }

    // Cancel after changes, with or without Apply: the settings file and the database hold only
    // what the Apply writes at once (staff accounts, bookmarks); without Apply, nothing.
    void cancelWritesOnlyWhatApplyWritesAtOnce_data()
    {
        QTest::addColumn<bool>("applied");
        QTest::newRow("no Apply: nothing on disk") << false;
        QTest::newRow("Apply: accounts and bookmarks only") << true;
    }
    void cancelWritesOnlyWhatApplyWritesAtOnce()
    {
        QFETCH(bool, applied);
        Hall hall;
        // Bookmarks are switched on and saved first, so the snapshot below already includes them.
        hall.settings().setUseBookmark(true);
        hall.console.root().OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        // Snapshot of the settings file and the database, used to compare byte for byte when
        // nothing is applied.
        const QByteArray before = hall.diskState();
        const auto goodsBefore = hall.rows(QStringLiteral("SELECT * FROM Goods ORDER BY Goods_ID"));
        ovpro::ConsoleForms forms;
        // The form is built with a ScriptedView whose script stands in for a user editing several
        // tabs, then cancelling.
        forms.make.createOptions = [&] {
            return std::make_unique<optionstest::frmOV_OptionsForm>(hall.host(), [&](auto &form) {
                auto view = std::make_unique<optionstest::ScriptedView>(hall.viewCalls);
                view->script = [&form, applied] {
                    form.general().txtArrMax.setText(QStringLiteral("16"));
                    form.general().chkAutorecovery.click();
                    form.general().txtAutorecovery.setText(QStringLiteral("5"));
                    form.billing().chkHideTotal.click();
                    form.other().fgBookmarks.grid().setTextMatrix(2, 1, QStringLiteral("O'Brien's desk"));
                    // Picks list entry 1, types a password, then moves the focus out of the box.
                    form.logons().cboLogonAccount.setListIndex(1);
                    form.logons().txtPassword.type(QStringLiteral("boss"));
                    form.logons().txtPassword.loseFocus();
                    if (applied)
                        form.cmdApply(0).click();
                    form.cmdCancel.click();
                };
                return view;
            });
        };
        // ShowFormOptions returns false when the dialog ends with Cancel.
        QVERIFY(!ovpro::ShowFormOptions(hall.console.root(), forms, 1));
        if (!applied) {
            // Without Apply the disk must be byte-for-byte as before, so the test ends here.
            QCOMPARE(hall.diskState(), before);
            return;
        }
        QCOMPARE(hall.value(QStringLiteral("SELECT Bookmark FROM PCItems WHERE PC_ID='PC 2'")).toString(),
            QStringLiteral("O'Brien's desk"));
        QVERIFY(ovlogon::passwordMatches(
            hall.value(QStringLiteral("SELECT Password FROM Account WHERE Account_ID=2")).toString(),
            QStringLiteral("BOSS")));
        // Even after Apply the Goods table is unchanged.
        QCOMPARE(hall.rows(QStringLiteral("SELECT * FROM Goods ORDER BY Goods_ID")), goodsBefore);
        // String 9 keeps its earlier text rather than the typed 16, because this value is stored
        // only by OK.
        QCOMPARE(hall.value(QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=9")).toString(),
            QStringLiteral("12"));
        ovdblib::clsRegMain stored;
        stored.GetRegSettings(ovdblib::eOrvane);
        // The settings file still holds the earlier AutorecoveryMin and HideTotal, despite the
        // Apply.
        QCOMPARE(stored.OVRegItem()->AutorecoveryMin(), int16_t(0));
        QVERIFY(!stored.OVRegItem()->HideTotal());
    }

    // OK after Apply: the console stores every value, in the settings file and the database.
    void okStoresTheAppliedValues()
    {
        Hall hall;
        ovpro::ConsoleForms forms;
        forms.make.createOptions = [&] {
            return std::make_unique<optionstest::frmOV_OptionsForm>(hall.host(), [&](auto &form) {
                auto view = std::make_unique<optionstest::ScriptedView>(hall.viewCalls);
                view->script = [&form] {
                    form.general().txtArrMax.setText(QStringLiteral("16"));
                    form.general().txtCurrencySign.setText(QStringLiteral(" EUR "));
                    form.general().chkAutorecovery.click();
                    form.general().txtAutorecovery.setText(QStringLiteral("5"));
                    form.general().optMoneyB4.click();
                    form.billing().chkHideTotal.click();
                    form.advanced().chkEnableClear.click();
                    form.other().chkAlwaysOnLine.click();
                    // Applies from tab 2, then confirms with OK, which stores every value.
                    form.cmdApply(2).click();
                    form.cmdOK.click();
                };
                return view;
            });
        };
        // ShowFormOptions returns true when the dialog ends with OK.
        QVERIFY(ovpro::ShowFormOptions(hall.console.root(), forms, 1));
        QCOMPARE(hall.value(QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=9")).toString(),
            QStringLiteral("16"));
        // The currency sign typed with spaces around it is stored trimmed.
        QCOMPARE(hall.value(QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=8")).toString(),
            QStringLiteral("EUR"));
        ovdblib::clsRegMain stored;
        stored.GetRegSettings(ovdblib::eOrvane);
        const auto settings = stored.OVRegItem();
        QCOMPARE(settings->AutorecoveryMin(), int16_t(5));
        // After the optMoneyB4 click, BlueDefault reads false.
        QVERIFY(!settings->BlueDefault());
        QVERIFY(settings->HideTotal());
        QVERIFY(settings->EnableClear());
        QVERIFY(settings->AlwaysOnline());
        QVERIFY(settings->AutoCheck());
    }
};

ORVANE_TEST_GUILESS_MAIN(TestOptionsFrame)
#include "tst_options_frame.moc"
