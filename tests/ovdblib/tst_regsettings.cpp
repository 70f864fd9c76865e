/*
 * Tests how the console settings object reached through clsRegMain loads from and saves to the
 * platform settings store, including its print settings in the OVPrint section. A table of Setting
 * entries binds each property to a text getter and setter, its section and key, and its
 * construction value. Most tests walk that table for first loads, saves, round trips, unreadable
 * stored values and which application name each key lands under. Each test creates its own
 * TestEnvironment before touching the store, then checks the message boxes and pointer states it
 * records.
 */
#include "ovdblib/clsRegMain.h"

#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/FileRewrites.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QTest>

#include <functional>
#include <type_traits>
#include <vector>

using namespace ovdblib;

namespace {

// kConsoleApp is the application name that console and print keys are stored under by default.
const QString kConsoleApp = QStringLiteral("Quenlaris\\Orvane\\P");
// Keys in the LiveUpdate section go under this shorter application name, whatever the console's
// own path is.
const QString kLiveUpdateApp = QStringLiteral("Quenlaris\\Orvane");
// Passed as the default to GetSetting, so a missing key can be told apart from an empty stored
// value.
const QString kAbsent = QStringLiteral("<absent>");

// The getter's type, which decides how changedValue makes up a differing value.
enum class Kind { Truth, Int16, Int32, Text };

// One setting of the console (or of its print settings, reached through OVPrint) as the hall's
// store knows it. Construction values that depend on the library's folder or the default page
// use the placeholders "<dll>" and "<page>". firstLoad is what a load of an empty store gives
// where that differs from the construction value; changed is a value unlike both, where the
// general rule of changedValue() does not give one.
struct Setting
{
    // Used both as the data row name and as the lookup name in setting().
    const char *property;
    // Set when the section is "LiveUpdate"; appOf routes such keys to kLiveUpdateApp.
    bool liveUpdate;
    const char *section;
    const char *key;
    Kind kind;
    const char *construction;
    // Both accessors convert through text, so values of every kind are compared and stored as
    // strings.
    std::function<QString(clsOVRegItem &)> get;
    std::function<void(clsOVRegItem &, const QString &)> set;
    const char *firstLoad = nullptr;
    const char *changed = nullptr;

    // Print settings are reached through OVPrint() and are also written by SavePrintSettings on
    // its own.
    bool isPrint() const { return QLatin1String(section) == QLatin1String("OVPrint"); }
};

// Matches the text form in which truths are stored and compared.
QString truthText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

// The overloads are picked by the getter's return type inside the entry lambdas.
QString asText(bool v)
{
    return truthText(v);
}
QString asText(int16_t v)
{
    return QString::number(v);
}
QString asText(int32_t v)
{
    return QString::number(v);
}
QString asText(const QString &v)
{
    return v;
}

// Parses text back into the setter's type: only the exact text "True" is true, and integers go
// through QString::toInt and then a cast to T.
template <typename T> T fromText(const QString &text)
{
    if constexpr (std::is_same_v<T, bool>)
        return text == QLatin1String("True");
    else if constexpr (std::is_same_v<T, QString>)
        return text;
    else
        return static_cast<T>(text.toInt());
}

// Any type other than bool, int16_t or int32_t is treated as text.
template <typename T> Kind kindOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return Kind::Truth;
    else if constexpr (std::is_same_v<T, int16_t>)
        return Kind::Int16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return Kind::Int32;
    else
        return Kind::Text;
}

// T comes from the getter and SetArg from the setter, so a setter that takes a const reference
// still matches. The lambdas capture the member pointers, and liveUpdate is derived from the
// section name.
template <typename T, typename SetArg>
Setting entry(const char *property, const char *section, const char *key, const char *construction,
    T (clsOVRegItem::*get)() const, void (clsOVRegItem::*set)(SetArg))
{
    return Setting { property, QLatin1String(section) == QLatin1String("LiveUpdate"), section, key, kindOf<T>(),
        construction, [get](clsOVRegItem &o) { return asText((o.*get)()); },
        [set](clsOVRegItem &o, const QString &v) { (o.*set)(fromText<T>(v)); } };
}

// Print entries go through the console item's OVPrint() object, are never live-update, and may
// carry their own firstLoad and changed values.
template <typename T, typename SetArg>
Setting printEntry(const char *property, const char *key, const char *construction, const char *firstLoad,
    const char *changed, T (clsOVRegPrint::*get)() const, void (clsOVRegPrint::*set)(SetArg))
{
    return Setting { property, false, "OVPrint", key, kindOf<T>(), construction,
        [get](clsOVRegItem &o) { return asText((*o.OVPrint().*get)()); },
        [set](clsOVRegItem &o, const QString &v) { (*o.OVPrint().*set)(fromText<T>(v)); }, firstLoad, changed };
}

// Takes a copy by value so that an entry built by SETTING can gain a firstLoad override inline in
// the table.
Setting withFirstLoad(Setting s, const char *firstLoad)
{
    s.firstLoad = firstLoad;
    return s;
}

// The property name is stringised for the row name, and the getter is paired with a setter named
// "set" plus the property.
#define SETTING(prop, section, key, construction)                                                                      \
    entry(#prop, section, key, construction, &clsOVRegItem::prop, &clsOVRegItem::set##prop)
#define PRINT_SETTING(prop, key, construction, firstLoad, changed)                                                     \
    printEntry(#prop, key, construction, firstLoad, changed, &clsOVRegPrint::prop, &clsOVRegPrint::set##prop)

// Every console setting with its stored place, in the order a load reads them; the print
// settings last, as the console loads them after its own.
const std::vector<Setting> &consoleSettings()
{
    // Built once. The position of each entry matters: it is the index that changedValue folds into
    // integer values, and some tests recover it by pointer difference against data().
    static const std::vector<Setting> settings = {
        SETTING(FormLeft, "Position", "OV_FormLeft", "1000"),
        SETTING(FormHeight, "Position", "OV_FormHeight", "7095"),
        SETTING(FormTop, "Position", "OV_FormTop", "1000"),
        SETTING(FormWidth, "Position", "OV_FormWidth", "9495"),
        SETTING(DisableStartAfterEnd, "AdvancedOptions", "DisableSartAfterEnd", "False"),
        SETTING(DisableStartAfterStart, "AdvancedOptions", "DisableSartAfterStart", "False"),
        SETTING(DisableStartEnd, "AdvancedOptions", "DisableStartEnd", "False"),
        SETTING(EnableClear, "AdvancedOptions", "EnableClear", "False"),
        SETTING(LockSartEndText, "AdvancedOptions", "LockSartEndText", "False"),
        SETTING(WriteLogOnClear, "AdvancedOptions", "WriteLogOnClear", "False"),
        SETTING(WriteLogOnStart, "AdvancedOptions", "WriteLogOnStart", "False"),
        SETTING(AddToLogCopy, "AdvancedOptions", "AddToLogCopy", "False"),
        SETTING(DisableDontRunWarden, "AdvancedOptions", "DisableDontRuneWarden", "False"),
        withFirstLoad(SETTING(ResetLogAtMidnight, "AdvancedOptions", "ResetLogAtMidnight", "False"), "True"),
        SETTING(BlueDefault, "Settings", "BlueDefault", "True"),
        SETTING(UseBookmark, "Settings", "UseBookmarks", "False"),
        SETTING(UseWardenGeneral, "Settings", "UseWardenGeneral", "False"),
        SETTING(NetworkConnectionMode, "Settings", "ConnectionMode", "2"),
        SETTING(UsePrint, "Settings", "UsePrint", "False"),
        SETTING(AskBeforePrint, "Settings", "AskBeforePrint", "True"),
        SETTING(HidePatronAccnt, "Settings", "HidePatronAccnt", "False"),
        SETTING(AutorecoveryMin, "Settings", "Autorecovery", "0"),
        SETTING(DBFilePath, "Settings", "DBFilePath", "<dll>/ovdb21.mdb"),
        SETTING(UseWEF, "Settings", "UseWEF", "False"),
        SETTING(WEFLocation, "Settings", "WEFLocation", "<dll>/WEF"),
        SETTING(ForceSignOnOff, "SignOnOff", "ForceSignOnOff", "False"),
        SETTING(SignOnStaff, "SignOnOff", "SignOnStaff", ""),
        SETTING(LiveUpdateReg, "LiveUpdate", "Reg", "<page>"),
        SETTING(AlwaysOnline, "LiveUpdate", "AlwaysOnline", "False"),
        withFirstLoad(SETTING(AutoCheck, "LiveUpdate", "AutoCheck", "False"), "True"),
        // The test clock's today, "dd/mm/yy".
        withFirstLoad(SETTING(LastCheckedDate, "LiveUpdate", "LastCheckedDate", ""), "14/12/26"),
        SETTING(UseHooks, "Settings", "UseHooks", "False"),
        SETTING(PingPeriod, "Settings", "PingPeriod", "0"),
        SETTING(HideTotal, "Settings", "HideTotal", "False"),
        SETTING(HideDontPrintReciept, "Settings", "HideDontPrintReciept", "False"),
        SETTING(DynamicIPStart, "Settings", "DynamicIPStart", "000.000.000.000"),
        SETTING(DynamicIPEnd, "Settings", "DynamicIPEnd", "000.000.000.000"),
        // A new print object holds empty texts, false and 0; the read defaults apply to a load.
        PRINT_SETTING(DefaultPrinter, "DefaultPrinter", "", nullptr, "Laser at the counter"),
        PRINT_SETTING(Template, "Template", "", nullptr, "bill template.xls"),
        PRINT_SETTING(IsVertical, "IsVertical", "False", "True", "False"),
        PRINT_SETTING(OnlyValues, "OnlyValues", "False", nullptr, "True"),
        PRINT_SETTING(ReceiptNo, "LastReceiptNumber", "0", nullptr, "4711"),
        PRINT_SETTING(DontUseExcel, "DontUseExcel", "False", "True", "False"),
        PRINT_SETTING(ReceiptPrefix, "ReceiptPrefix", "", nullptr, " R- "),
    };
    return settings;
}

// Linear lookup by property name; an unknown name stops the whole test run through qFatal.
const Setting &setting(const QString &property)
{
    for (const Setting &s : consoleSettings()) {
        if (property == QLatin1String(s.property))
            return s;
    }
    qFatal("no setting %s", qPrintable(property));
}

// consoleApp is replaced only for non-live-update keys, which lets a test store under a different
// console path.
QString appOf(const Setting &s, const QString &consoleApp = kConsoleApp)
{
    return s.liveUpdate ? kLiveUpdateApp : consoleApp;
}

// Placeholders are filled at test time, so "<dll>/WEF" becomes the environment's library folder
// followed by "/WEF".
QString construction(const Setting &s, const testsupport::TestEnvironment &env)
{
    QString value = QString::fromLatin1(s.construction);
    value.replace(QLatin1String("<dll>"), env.dllFolder());
    value.replace(QLatin1String("<page>"), DefaultLiveUpdatePage());
    return value;
}

// A value unlike the construction value, different for every setting.
QString changedValue(const Setting &s, int index)
{
    // An explicit changed value wins; print entries use it where the general rule below would not
    // differ from the loaded value.
    if (s.changed)
        return QString::fromLatin1(s.changed);
    switch (s.kind) {
    case Kind::Truth:
        // Truths flip their construction value.
        return truthText(QLatin1String(s.construction) != QLatin1String("True"));
    case Kind::Int16:
        // An Int16 at index 5 gives -1005, and an Int32 at index 2 gives 100002. Each is unique
        // per setting and far from every construction value.
        return QString::number(-1000 - index);
    case Kind::Int32:
        return QString::number(100000 + index);
    case Kind::Text:
        // Leading and trailing blanks check that text is stored untrimmed.
        return QStringLiteral(" value of %1 with blanks ").arg(QLatin1String(s.key));
    }
    return {};
}

// Reads directly from the store, bypassing the classes under test; a missing key yields kAbsent.
QString stored(const QString &app, const QString &section, const QString &key)
{
    return platform::GetSetting(app, section, key, kAbsent);
}

// The key as it is spelled in the store, not only found without regard to case.
bool storedUnderExactKey(const QString &app, const QString &section, const QString &key)
{
    // Compares the listed key names case-sensitively, unlike a lookup through GetSetting.
    const auto values = platform::GetAllSettings(app, section);
    for (const auto &value : values) {
        if (value.first == key)
            return true;
    }
    return false;
}

// Writes every setting's changed value straight to the store, using the same indices as
// changedValue elsewhere. Later loads can then be checked against the table entry by entry.
void storeEveryChangedValue(const QString &consoleApp = kConsoleApp)
{
    int index = 0;
    for (const Setting &s : consoleSettings()) {
        platform::SaveSetting(
            appOf(s, consoleApp), QLatin1String(s.section), QLatin1String(s.key), changedValue(s, index++));
    }
}

} // namespace

class TestRegSettings : public QObject
{
    Q_OBJECT

private:
    // One data row per table entry, named after its property.
    static void consoleRows()
    {
        QTest::addColumn<QString>("property");
        for (const Setting &s : consoleSettings())
            QTest::newRow(s.property) << QString::fromLatin1(s.property);
    }

private slots:
    // ---- console settings, print settings included ---------------------------------------

    void firstLoadFromAnEmptyStore_data() { consoleRows(); }

    // Checks two values: a fresh object's construction value, then the value after loading an
    // empty store. firstLoad overrides the second where the two differ.
    void firstLoadFromAnEmptyStore()
    {
        QFETCH(QString, property);
        testsupport::TestEnvironment env;
        const Setting &s = setting(property);

        clsOVRegItem fresh;
        QCOMPARE(s.get(fresh), construction(s, env));

        clsRegMain root;
        root.GetRegSettings(eOrvane);
        const QString expected = s.firstLoad ? QString::fromLatin1(s.firstLoad) : construction(s, env);
        QCOMPARE(s.get(*root.OVRegItem()), expected);
        // The print object records the console's application name as its path during the load.
        QCOMPARE(root.OVRegItem()->OVPrint()->Registry_Path(), kConsoleApp);
        QVERIFY(env.messageBox.calls.isEmpty());
        // The print settings show the hourglass while they load.
        QVERIFY(env.pointer.history.contains(platform::PointerHourglass));
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void saveWritesEveryKeyInItsPlace_data() { consoleRows(); }

    void saveWritesEveryKeyInItsPlace()
    {
        QFETCH(QString, property);
        testsupport::TestEnvironment env;
        const Setting &s = setting(property);
        // The pointer difference works because the vector stores its entries contiguously. It
        // gives the same index as a loop over the table, so the value matches what
        // storeEveryChangedValue would write.
        const int index = int(&s - consoleSettings().data());
        const QString value = changedValue(s, index);

        clsRegMain root;
        root.GetRegSettings(eOrvane);
        // The load comes first so the save writes over loaded state, not over a never-loaded
        // object.
        s.set(*root.OVRegItem(), value);
        root.SaveRegSettings(eOrvane);

        QCOMPARE(stored(appOf(s), QLatin1String(s.section), QLatin1String(s.key)), value);
        // The key must be spelled exactly as the table has it, not merely found by a
        // case-insensitive read.
        QVERIFY(storedUnderExactKey(appOf(s), QLatin1String(s.section), QLatin1String(s.key)));

        // And a new root reads it back.
        clsRegMain again;
        again.GetRegSettings(eOrvane);
        QCOMPARE(s.get(*again.OVRegItem()), value);
    }

    void saveWritesNothingElse()
    {
        testsupport::TestEnvironment env;
        clsRegMain root;
        root.GetRegSettings(eOrvane);
        root.SaveRegSettings(eOrvane);

        // Counts table keys per application name and section. For example, the Position section
        // expects exactly its four window keys, so any extra key written by the save shows up as a
        // size mismatch.
        QHash<QString, int> perSection;
        for (const Setting &s : consoleSettings())
            ++perSection[appOf(s) + '|' + s.section];
        for (auto it = perSection.cbegin(); it != perSection.cend(); ++it) {
            const QStringList place = it.key().split('|');
            QCOMPARE(platform::GetAllSettings(place[0], place[1]).size(), it.value());
        }
    }

    // A save puts the whole group on disk in one rewrite of the file, not one per key: the
    // console's save with its print settings, and the bill printer's save of its own.
    void aSaveRewritesTheSettingsFileOnce_data()
    {
        QTest::addColumn<QString>("save");
        QTest::addColumn<bool>("storeFilled");
        QTest::newRow("console, every key changed") << "console" << true;
        QTest::newRow("console, first save into an empty store") << "console" << false;
        QTest::newRow("bill printer, every key changed") << "printer" << true;
    }

    void aSaveRewritesTheSettingsFileOnce()
    {
        QFETCH(QString, save);
        QFETCH(bool, storeFilled);
        testsupport::TestEnvironment env;
        clsRegMain root;
        root.GetRegSettings(eOrvane);
        clsOVRegItem &item = *root.OVRegItem();
        // A first save fills the store; then every setting gets a differing value, so the second
        // save must rewrite every key.
        if (storeFilled) {
            root.SaveRegSettings(eOrvane);
            for (const Setting &s : consoleSettings()) {
                QString value = changedValue(s, int(&s - consoleSettings().data()));
                // Two truths read as True from an empty store already.
                if (s.get(item) == value && s.kind == Kind::Truth)
                    value = truthText(value != QLatin1String("True"));
                // Proves each set call really changes the held value before the measured save.
                QVERIFY2(s.get(item) != value, s.property);
                s.set(item, value);
            }
        }

        // Counting starts only after the setup saves, so only the measured save's rewrites are
        // seen.
        testsupport::FileRewrites rewrites(env.settingsFile());
        QVERIFY(rewrites.isWatching());
        if (save == QLatin1String("console"))
            root.SaveRegSettings(eOrvane);
        else
            item.OVPrint()->SavePrintSettings(kConsoleApp);
        // The whole group has to reach disk in a single rewrite of the settings file.
        QCOMPARE(rewrites.count(), 1);

        // Every value saved made it into the file.
        for (const Setting &s : consoleSettings()) {
            // After a printer-only save, only print keys are required to match the held values.
            if (save == QLatin1String("console") || s.isPrint())
                QVERIFY2(stored(appOf(s), QLatin1String(s.section), QLatin1String(s.key)) == s.get(item), s.key);
        }
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    // byPrinter: saved on its own by the bill printer, with the path the object was loaded
    // from, and with every other print setting changed too; otherwise by the console's save.
    void roundTrips_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("byPrinter");
        // These rows test the bounds of each integer width, plus empty text, blanks, quotes,
        // equals signs and non-ASCII text surviving the store unchanged.
        QTest::newRow("32-bit largest") << "FormTop"
                                        << "2147483647" << false;
        QTest::newRow("32-bit smallest") << "FormLeft"
                                         << "-2147483648" << false;
        QTest::newRow("32-bit ping period") << "PingPeriod"
                                            << "2147483647" << false;
        QTest::newRow("16-bit largest") << "NetworkConnectionMode"
                                        << "32767" << false;
        QTest::newRow("16-bit smallest") << "AutorecoveryMin"
                                         << "-32768" << false;
        QTest::newRow("zero") << "FormWidth"
                              << "0" << false;
        QTest::newRow("True") << "UseHooks"
                              << "True" << false;
        QTest::newRow("False") << "BlueDefault"
                               << "False" << false;
        QTest::newRow("path with blanks") << "DBFilePath"
                                          << "  /srv/Hall Data/ovdb21.mdb  " << false;
        QTest::newRow("windows path from an older hall") << "WEFLocation"
                                                         << "C:\\Program Files\\Orvane\\Dll\\WEF" << false;
        QTest::newRow("empty text") << "WEFLocation"
                                    << "" << false;
        QTest::newRow("staff names") << "SignOnStaff"
                                     << "Ann Lee, Bob" << false;
        QTest::newRow("text with quotes and equals") << "DynamicIPStart"
                                                     << "a=\"b\"; c" << false;
        QTest::newRow("non-ASCII text") << "SignOnStaff"
                                        << "Zoë, Łukasz" << false;
        QTest::newRow("update date") << "LastCheckedDate"
                                     << "05/03/24" << false;
        QTest::newRow("update page") << "LiveUpdateReg"
                                     << "https://hall.example/reg page.htm" << false;
        // The receipt counter is tested both through the printer's own save and through the
        // console's save.
        QTest::newRow("receipt counter at its largest") << "ReceiptNo"
                                                        << "2147483647" << true;
        QTest::newRow("receipt counter at its smallest") << "ReceiptNo"
                                                         << "-2147483648" << true;
        QTest::newRow("receipt counter through the console") << "ReceiptNo"
                                                             << "2147483647" << false;
        QTest::newRow("receipt prefix") << "ReceiptPrefix"
                                        << "Bill No. " << true;
        QTest::newRow("empty receipt prefix") << "ReceiptPrefix"
                                              << "" << true;
        QTest::newRow("printer name") << "DefaultPrinter"
                                      << "\\\\counter\\Laser Jet" << true;
    }

    void roundTrips()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        QFETCH(bool, byPrinter);
        testsupport::TestEnvironment env;
        const Setting &s = setting(property);

        clsRegMain root;
        clsOVRegItem &item = *root.OVRegItem();
        // A printer-only save first changes every print setting, then applies the row's value. The
        // save passes the path the object recorded during the load.
        if (byPrinter) {
            root.GetRegSettings(eOrvane);
            int index = 0;
            for (const Setting &p : consoleSettings()) {
                if (p.isPrint())
                    p.set(item, changedValue(p, index));
                ++index;
            }
            s.set(item, value);
            const auto print = item.OVPrint();
            print->SavePrintSettings(print->Registry_Path());
            for (const Setting &p : consoleSettings()) {
                if (!p.isPrint())
                    continue;
                // Every print key must be written under its exact spelling and hold the value held
                // in memory.
                QVERIFY2(storedUnderExactKey(kConsoleApp, QStringLiteral("OVPrint"), QLatin1String(p.key)), p.key);
                QVERIFY2(stored(kConsoleApp, QStringLiteral("OVPrint"), QLatin1String(p.key)) == p.get(item), p.key);
            }
        } else {
            s.set(item, value);
            root.SaveRegSettings(eOrvane);
        }
        QCOMPARE(stored(appOf(s), QLatin1String(s.section), QLatin1String(s.key)), value);

        clsRegMain again;
        // A new root must read back what was saved; for printer saves, every print setting must
        // round-trip too.
        again.GetRegSettings(eOrvane);
        QCOMPARE(s.get(*again.OVRegItem()), value);
        if (byPrinter) {
            for (const Setting &p : consoleSettings()) {
                if (p.isPrint())
                    QVERIFY2(p.get(*again.OVRegItem()) == p.get(item), p.property);
            }
        }
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void truthValuesReadAsTheRunTimeConverts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("lower-case true") << "true" << true;
        QTest::newRow("upper-case FALSE") << "FALSE" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("-1") << "-1" << true;
    }

    // Stored truths are read case-insensitively, and as numbers too: 0 reads as false, while 1 and
    // -1 read as true.
    void truthValuesReadAsTheRunTimeConverts()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        testsupport::TestEnvironment env;
        platform::SaveSetting(kConsoleApp, QStringLiteral("Settings"), QStringLiteral("UsePrint"), text);
        clsRegMain root;
        root.GetRegSettings(eOrvane);
        QCOMPARE(root.OVRegItem()->UsePrint(), value);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    // A stored value of the wrong type or out of range costs only its own key, which takes the
    // value a missing key gives; every other key loads, the keys that took their default are
    // reported once (the console's load without a step marker, the print settings' load as
    // "clsPrinterSettings"), and the save at exit writes back everything the operator set.
    void aValueThatDoesNotConvertCostsOnlyItsKey_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        const QString console = QStringLiteral("/clsOVRegItem:Get_OVRegSettings");
        const QString print = QStringLiteral("00/clsPrinterSettings:GetPrintSettings");
        QTest::addColumn<QString>("place");
        // Going by the row names, values out of range expect number 6 and values that do not parse
        // expect 13.
        QTest::newRow("ConnectionMode 40000") << "NetworkConnectionMode"
                                              << "40000" << 6 << console;
        QTest::newRow("first key not a number") << "FormLeft"
                                                << "abc" << 13 << console;
        QTest::newRow("UsePrint neither word nor number") << "UsePrint"
                                                          << "maybe" << 13 << console;
        QTest::newRow("Autorecovery below 16 bits") << "AutorecoveryMin"
                                                    << "-32769" << 6 << console;
        QTest::newRow("PingPeriod past 32 bits") << "PingPeriod"
                                                 << "2147483648" << 6 << console;
        QTest::newRow("AutoCheck not a word") << "AutoCheck"
                                              << "yes" << 13 << console;
        QTest::newRow("receipt counter past 32 bits") << "ReceiptNo"
                                                      << "2147483648" << 6 << print;
        QTest::newRow("receipt counter not a number") << "ReceiptNo"
                                                      << "12a" << 13 << print;
        QTest::newRow("IsVertical not a word") << "IsVertical"
                                               << "yes" << 13 << print;
        QTest::newRow("DontUseExcel not a word") << "DontUseExcel"
                                                 << "Y" << 13 << print;
    }

    void aValueThatDoesNotConvertCostsOnlyItsKey()
    {
        QFETCH(QString, property);
        QFETCH(QString, text);
        QFETCH(int, number);
        QFETCH(QString, place);
        testsupport::TestEnvironment env;
        // Every key starts with a readable changed value; then only the bad key is overwritten
        // with unreadable text.
        storeEveryChangedValue();
        const Setting &bad = setting(property);
        platform::SaveSetting(appOf(bad), QLatin1String(bad.section), QLatin1String(bad.key), text);

        clsRegMain root;
        root.GetRegSettings(eOrvane);

        // One box covers the whole load, however the bad key is reached.
        QCOMPARE(env.messageBox.calls.size(), 1);
        const auto &box = env.messageBox.last();
        // The box text opens with the number and the load's place, each followed by CRLF, and it
        // names the failing section and key.
        QVERIFY2(box.text.startsWith(QString::number(number) + "\r\n" + place + "\r\n"), qPrintable(box.text));
        QVERIFY2(box.text.contains(QLatin1String(bad.section) + QLatin1Char('\\') + QLatin1String(bad.key)),
            qPrintable(box.text));
        QCOMPARE(box.title, QStringLiteral("OV DB Server.dll"));
        QCOMPARE(box.icon(), platform::vb::Critical);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);

        // Every key other than the bad one must keep its stored value. The bad one takes the value
        // an empty store gives: firstLoad if set, otherwise the construction value.
        const auto loadedAsStored = [&](clsRegMain &loaded) {
            int index = 0;
            for (const Setting &s : consoleSettings()) {
                const QString expected = &s != &bad ? changedValue(s, index)
                    : s.firstLoad                   ? QString::fromLatin1(s.firstLoad)
                                                    : construction(s, env);
                QVERIFY2(s.get(*loaded.OVRegItem()) == expected, s.property);
                ++index;
            }
        };
        loadedAsStored(root);

        // The save at exit writes what was loaded: nothing the operator set goes back to its
        // default, and the spoilt value is replaced by a readable one.
        root.SaveRegSettings(eOrvane);
        clsRegMain again;
        again.GetRegSettings(eOrvane);
        // Still one box after the reload, because the save replaced the unreadable text with a
        // readable value.
        QCOMPARE(env.messageBox.calls.size(), 1);
        loadedAsStored(again);
    }

    void aSecondLoadKeepsInMemoryChangesForAbsentKeys()
    {
        testsupport::TestEnvironment env;
        platform::SaveSetting(
            kConsoleApp, QStringLiteral("Position"), QStringLiteral("OV_FormTop"), QStringLiteral("250"));
        clsRegMain root;
        root.GetRegSettings(eOrvane);
        const auto item = root.OVRegItem();
        item->setFormTop(900);
        item->setFormLeft(33);
        item->setUseHooks(true);
        item->setAutoCheck(false);
        item->OVPrint()->setReceiptPrefix(QStringLiteral("No. "));
        item->OVPrint()->setReceiptNo(12);
        // A second load into the same object overwrites only keys that are present. Absent keys
        // keep their in-memory values, except AutoCheck and ReceiptNo, which take fixed defaults.
        root.GetRegSettings(eOrvane);
        QCOMPARE(item->FormTop(), 250); // present: the store wins
        QCOMPARE(item->FormLeft(), 33); // absent: kept
        QVERIFY(item->UseHooks()); // absent: kept
        QVERIFY(item->AutoCheck()); // absent, fixed default true
        QCOMPARE(item->OVPrint()->ReceiptPrefix(), QStringLiteral("No. ")); // absent: kept
        QCOMPARE(item->OVPrint()->ReceiptNo(), 0); // absent, fixed default 0
    }

    void blankUpdatePageReadsAndSavesAsTheDefaultPage_data()
    {
        QTest::addColumn<QString>("held");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
    }

    void blankUpdatePageReadsAndSavesAsTheDefaultPage()
    {
        QFETCH(QString, held);
        testsupport::TestEnvironment env;
        clsRegMain root;
        // This happens on an object that was never loaded; the property itself turns empty or
        // blank input into the default page.
        root.OVRegItem()->setLiveUpdateReg(held);
        const QString page = root.OVRegItem()->LiveUpdateReg();
        QCOMPARE(page, DefaultLiveUpdatePage());
        // The default page is fetched over https only.
        QVERIFY(page.startsWith(QLatin1String("https://")));
        QVERIFY(page.endsWith(QLatin1String("/liveupdate/regupdate.htm")));

        root.OVRegItem()->setLiveUpdateReg(held);
        root.SaveRegSettings(eOrvane);
        // The save writes the default page, not the blank text that was set.
        QCOMPARE(stored(kLiveUpdateApp, QStringLiteral("LiveUpdate"), QStringLiteral("Reg")), page);

        // A stored blank page reads as the default too, once read through the property.
        platform::SaveSetting(kLiveUpdateApp, QStringLiteral("LiveUpdate"), QStringLiteral("Reg"), held);
        clsRegMain again;
        again.GetRegSettings(eOrvane);
        QCOMPARE(again.OVRegItem()->LiveUpdateReg(), page);
    }

    void liveUpdateValuesStayUnderOrvaneWhateverTheConsolePath()
    {
        testsupport::TestEnvironment env;
        const QString otherApp = QStringLiteral("Quenlaris\\Elsewhere\\Q");
        clsRegMain root;
        // The two folders change the console's application name; the LiveUpdate keys must still go
        // to kLiveUpdateApp.
        root.setProgramTopFolder(QStringLiteral("Elsewhere"));
        root.setProgramSubFolder(QStringLiteral("Q"));
        root.GetRegSettings(eOrvane);
        QCOMPARE(root.OVRegItem()->Registry_Path(), otherApp);

        int index = 0;
        for (const Setting &s : consoleSettings())
            s.set(*root.OVRegItem(), changedValue(s, index++));
        root.SaveRegSettings(eOrvane);

        index = 0;
        for (const Setting &s : consoleSettings()) {
            const QString app = s.liveUpdate ? kLiveUpdateApp : otherApp;
            QVERIFY2(stored(app, QLatin1String(s.section), QLatin1String(s.key)) == changedValue(s, index++), s.key);
            // Nothing is written under the default console name, whichever app each key went to.
            QVERIFY2(stored(kConsoleApp, QLatin1String(s.section), QLatin1String(s.key)) == kAbsent, s.key);
        }
        // Live-update keys are never stored under the moved console name.
        QVERIFY(platform::GetAllSettings(otherApp, QStringLiteral("LiveUpdate")).isEmpty());

        // Reading from the other place finds the live-update values under "Quenlaris\Orvane".
        clsRegMain again;
        again.setProgramTopFolder(QStringLiteral("Elsewhere"));
        again.setProgramSubFolder(QStringLiteral("Q"));
        again.GetRegSettings(eOrvane);
        index = 0;
        for (const Setting &s : consoleSettings())
            QVERIFY2(s.get(*again.OVRegItem()) == changedValue(s, index++), s.property);
    }

    void saveBeforeAnyLoadKeepsTheStoredPrintSettings()
    {
        testsupport::TestEnvironment env;
        platform::SaveSetting(
            kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("Template"), QStringLiteral("hall.xls"));
        clsRegMain root;
        // A save made before any load leaves a stored print value in place.
        root.SaveRegSettings(eOrvane);
        QCOMPARE(
            stored(kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("Template")), QStringLiteral("hall.xls"));
    }

    // ---- print settings ------------------------------------------------------------------

    void printStoredEmptyPrefixClearsIt()
    {
        testsupport::TestEnvironment env;
        // A key stored as empty counts as present and clears the held prefix, unlike an absent
        // key, which keeps the held value.
        platform::SaveSetting(kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("ReceiptPrefix"), QString());
        clsOVRegPrint print;
        print.setReceiptPrefix(QStringLiteral("R"));
        print.GetPrintSettings(kConsoleApp);
        QCOMPARE(print.ReceiptPrefix(), QString());
    }

    // ---- settings root -------------------------------------------------------------------

    void otherProgramsReadAndWriteNothing_data()
    {
        QTest::addColumn<int>("program");
        QTest::newRow("eMemDatabase") << int(eMemDatabase);
        // Besides two named programs, plain integers outside the named ones are cast to the enum.
        QTest::newRow("eWardenCP") << int(eWardenCP);
        QTest::newRow("unknown 0") << 0;
        QTest::newRow("unknown 5") << 5;
    }

    void otherProgramsReadAndWriteNothing()
    {
        QFETCH(int, program);
        testsupport::TestEnvironment env;
        storeEveryChangedValue();
        clsRegMain root;
        root.GetRegSettings(static_cast<enuOVPrograms>(program));
        // The load is skipped, so FormTop keeps its construction value of 1000 despite the stored
        // changed value.
        QCOMPARE(root.OVRegItem()->FormTop(), 1000);

        // Nothing written over the stored values either.
        root.SaveRegSettings(static_cast<enuOVPrograms>(program));
        // FormTop is third in the table, so index 2 reproduces the value storeEveryChangedValue
        // wrote.
        QCOMPARE(stored(kConsoleApp, QStringLiteral("Position"), QStringLiteral("OV_FormTop")),
            changedValue(setting(QStringLiteral("FormTop")), 2));
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void reportsSettingsLiveUnderOVReports()
    {
        testsupport::TestEnvironment env;
        const QString app = QStringLiteral("Quenlaris\\OVReports");
        {
            // The reports settings are read when the root is built, with no GetRegSettings call;
            // with nothing stored, the path is empty. The inner scope ends this root before the
            // store is written.
            clsRegMain root;
            QCOMPARE(root.OVReport()->DBFilePath(), QString());
        }
        platform::SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("DBFilePath"),
            QStringLiteral("/srv/Hall Reports/ovrpt.mdb"));
        clsRegMain root;
        QCOMPARE(root.OVReport()->DBFilePath(), QStringLiteral("/srv/Hall Reports/ovrpt.mdb"));

        root.OVReport()->setDBFilePath(QStringLiteral("/srv/other.mdb"));
        // The eReports save writes the path under its exact key name.
        root.SaveRegSettings(eReports);
        QCOMPARE(
            stored(app, QStringLiteral("Settings"), QStringLiteral("DBFilePath")), QStringLiteral("/srv/other.mdb"));
        QVERIFY(storedUnderExactKey(app, QStringLiteral("Settings"), QStringLiteral("DBFilePath")));
    }

    void reportsSettingsWithoutApplicationNameTouchNothing()
    {
        testsupport::TestEnvironment env;
        platform::SaveSetting(QStringLiteral("Quenlaris\\OVReports"), QStringLiteral("Settings"),
            QStringLiteral("DBFilePath"), QStringLiteral("/stored.mdb"));
        clsOVReportItem item;
        item.setDBFilePath(QStringLiteral("/held.mdb"));
        // With an empty application name, both the read and the save leave the held value and the
        // store unchanged.
        item.Get_RegSettings(QString());
        QCOMPARE(item.DBFilePath(), QStringLiteral("/held.mdb"));
        item.Save_RegSettings(QString());
        QCOMPARE(
            stored(QStringLiteral("Quenlaris\\OVReports"), QStringLiteral("Settings"), QStringLiteral("DBFilePath")),
            QStringLiteral("/stored.mdb"));
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void installRecordsAreAlwaysThree_data()
    {
        QTest::addColumn<bool>("storeOne");
        QTest::newRow("empty store") << false;
        QTest::newRow("one program installed") << true;
    }

    void installRecordsAreAlwaysThree()
    {
        QFETCH(bool, storeOne);
        testsupport::TestEnvironment env;
        const QString app = QStringLiteral("Quenlaris\\Install");
        if (storeOne) {
            platform::SaveSetting(
                app, QStringLiteral("OVLogViewer"), QStringLiteral("Name"), QStringLiteral("Log Viewer"));
            platform::SaveSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Path"),
                QStringLiteral("/opt/orvane/bin/ovlogview"));
            platform::SaveSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Object"), QStringLiteral(" "));
            platform::SaveSetting(app, QStringLiteral("OVLogViewer"), QStringLiteral("Key"), QStringLiteral("LV"));
        }

        clsRegMain root;
        // Three records come back with or without stored sections. They are keyed in a fixed order
        // and reached by one-based keyAt and item.
        const auto records = root.GetInstallSettings();
        QVERIFY(records);
        QCOMPARE(records->count(), 3);
        const QStringList sections { "OVMemDB", "OVLogViewer", "OVLiveUpdate" };
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(records->keyAt(i + 1), sections[i]);
            const auto &record = records->item(i + 1);
            const bool filled = storeOne && sections[i] == QLatin1String("OVLogViewer");
            QCOMPARE(record->Name(), filled ? QStringLiteral("Log Viewer") : QString());
            QCOMPARE(record->Path(), filled ? QStringLiteral("/opt/orvane/bin/ovlogview") : QString());
            // A stored single space is kept as is; absent sections give empty strings in every
            // field.
            QCOMPARE(record->Object(), filled ? QStringLiteral(" ") : QString());
            QCOMPARE(record->Key(), filled ? QStringLiteral("LV") : QString());
        }
        // Rebuilt on every call.
        QVERIFY(root.GetInstallSettings() != records);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void installRecordReadsFromAnotherApplicationName()
    {
        testsupport::TestEnvironment env;
        platform::SaveSetting(QStringLiteral("Vendor\\Setup"), QStringLiteral("OVMemDB"), QStringLiteral("Name"),
            QStringLiteral("Members"));
        clsInstallItem item;
        // Points this record at a different application name before reading its section.
        item.RegistryPath(QStringLiteral("Vendor\\Setup"));
        item.ReadInstallSettings(QStringLiteral("OVMemDB"));
        QCOMPARE(item.Name(), QStringLiteral("Members"));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestRegSettings)
#include "tst_regsettings.moc"
