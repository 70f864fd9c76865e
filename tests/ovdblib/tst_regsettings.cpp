#include "ovdblib/clsRegMain.h"

#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

#include <functional>
#include <type_traits>
#include <vector>

using namespace ovdblib;

namespace {

const QString kConsoleApp = QStringLiteral("Quenlaris\\Orvane\\P");
const QString kLiveUpdateApp = QStringLiteral("Quenlaris\\Orvane");
const QString kAbsent = QStringLiteral("<absent>");

enum class Kind { Truth, Int16, Int32, Text };

// One console setting as the hall's store knows it. Construction values that depend on the
// library's folder or the default page use the placeholders "<dll>" and "<page>".
struct Setting
{
    const char *property;
    bool liveUpdate;
    const char *section;
    const char *key;
    Kind kind;
    const char *construction;
    std::function<QString(clsOVRegItem &)> get;
    std::function<void(clsOVRegItem &, const QString &)> set;
};

QString truthText(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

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

template <typename T> T fromText(const QString &text)
{
    if constexpr (std::is_same_v<T, bool>)
        return text == QLatin1String("True");
    else if constexpr (std::is_same_v<T, QString>)
        return text;
    else
        return static_cast<T>(text.toInt());
}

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

template <typename T, typename SetArg>
Setting entry(const char *property, const char *section, const char *key, const char *construction,
    T (clsOVRegItem::*get)() const, void (clsOVRegItem::*set)(SetArg))
{
    return Setting { property, QLatin1String(section) == QLatin1String("LiveUpdate"), section, key, kindOf<T>(),
        construction, [get](clsOVRegItem &o) { return asText((o.*get)()); },
        [set](clsOVRegItem &o, const QString &v) { (o.*set)(fromText<T>(v)); } };
}

#define SETTING(prop, section, key, construction)                                                                      \
    entry(#prop, section, key, construction, &clsOVRegItem::prop, &clsOVRegItem::set##prop)

// Every console setting with its stored place, in the order a load reads them.
const std::vector<Setting> &consoleSettings()
{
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
        SETTING(ResetLogAtMidnight, "AdvancedOptions", "ResetLogAtMidnight", "False"),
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
        SETTING(AutoCheck, "LiveUpdate", "AutoCheck", "False"),
        SETTING(LastCheckedDate, "LiveUpdate", "LastCheckedDate", ""),
        SETTING(UseHooks, "Settings", "UseHooks", "False"),
        SETTING(PingPeriod, "Settings", "PingPeriod", "0"),
        SETTING(HideTotal, "Settings", "HideTotal", "False"),
        SETTING(HideDontPrintReciept, "Settings", "HideDontPrintReciept", "False"),
        SETTING(DynamicIPStart, "Settings", "DynamicIPStart", "000.000.000.000"),
        SETTING(DynamicIPEnd, "Settings", "DynamicIPEnd", "000.000.000.000"),
    };
    return settings;
}

const Setting &setting(const QString &property)
{
    for (const Setting &s : consoleSettings()) {
        if (property == QLatin1String(s.property))
            return s;
    }
    qFatal("no setting %s", qPrintable(property));
}

QString appOf(const Setting &s, const QString &consoleApp = kConsoleApp)
{
    return s.liveUpdate ? kLiveUpdateApp : consoleApp;
}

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
    switch (s.kind) {
    case Kind::Truth:
        return truthText(QLatin1String(s.construction) != QLatin1String("True"));
    case Kind::Int16:
        return QString::number(-1000 - index);
    case Kind::Int32:
        return QString::number(100000 + index);
    case Kind::Text:
        return QStringLiteral(" value of %1 with blanks ").arg(QLatin1String(s.key));
    }
    return {};
}

QString stored(const QString &app, const QString &section, const QString &key)
{
    return platform::GetSetting(app, section, key, kAbsent);
}

// The key as it is spelled in the store, not only found without regard to case.
bool storedUnderExactKey(const QString &app, const QString &section, const QString &key)
{
    const auto values = platform::GetAllSettings(app, section);
    for (const auto &value : values) {
        if (value.first == key)
            return true;
    }
    return false;
}

void storeEveryChangedValue(const QString &consoleApp = kConsoleApp)
{
    int index = 0;
    for (const Setting &s : consoleSettings()) {
        platform::SaveSetting(
            appOf(s, consoleApp), QLatin1String(s.section), QLatin1String(s.key), changedValue(s, index++));
    }
}

struct PrintSetting
{
    const char *property;
    const char *key;
    QString construction;
    QString readDefault;
    QString changed;
    std::function<QString(clsOVRegPrint &)> get;
    std::function<void(clsOVRegPrint &, const QString &)> set;
};

// The print settings in the order a load reads them; the prefix's read default is whatever
// it held ("<current>").
const std::vector<PrintSetting> &printSettings()
{
    static const std::vector<PrintSetting> settings = {
        { "DefaultPrinter", "DefaultPrinter", "", "", "Laser at the counter",
            [](clsOVRegPrint &p) { return p.DefaultPrinter(); },
            [](clsOVRegPrint &p, const QString &v) { p.setDefaultPrinter(v); } },
        { "Template", "Template", "", "", "bill template.xls", [](clsOVRegPrint &p) { return p.Template(); },
            [](clsOVRegPrint &p, const QString &v) { p.setTemplate(v); } },
        { "IsVertical", "IsVertical", "False", "True", "False",
            [](clsOVRegPrint &p) { return truthText(p.IsVertical()); },
            [](clsOVRegPrint &p, const QString &v) { p.setIsVertical(v == QLatin1String("True")); } },
        { "OnlyValues", "OnlyValues", "False", "False", "True",
            [](clsOVRegPrint &p) { return truthText(p.OnlyValues()); },
            [](clsOVRegPrint &p, const QString &v) { p.setOnlyValues(v == QLatin1String("True")); } },
        { "ReceiptNo", "LastReceiptNumber", "0", "0", "4711",
            [](clsOVRegPrint &p) { return QString::number(p.ReceiptNo()); },
            [](clsOVRegPrint &p, const QString &v) { p.setReceiptNo(v.toInt()); } },
        { "DontUseExcel", "DontUseExcel", "False", "True", "False",
            [](clsOVRegPrint &p) { return truthText(p.DontUseExcel()); },
            [](clsOVRegPrint &p, const QString &v) { p.setDontUseExcel(v == QLatin1String("True")); } },
        { "ReceiptPrefix", "ReceiptPrefix", "", "<current>", " R- ", [](clsOVRegPrint &p) { return p.ReceiptPrefix(); },
            [](clsOVRegPrint &p, const QString &v) { p.setReceiptPrefix(v); } },
    };
    return settings;
}

} // namespace

class TestRegSettings : public QObject
{
    Q_OBJECT

private:
    static void consoleRows()
    {
        QTest::addColumn<QString>("property");
        for (const Setting &s : consoleSettings())
            QTest::newRow(s.property) << QString::fromLatin1(s.property);
    }

private slots:
    // ---- console settings ----------------------------------------------------------------

    void firstLoadFromAnEmptyStore_data() { consoleRows(); }

    void firstLoadFromAnEmptyStore()
    {
        QFETCH(QString, property);
        testsupport::TestEnvironment env;
        const Setting &s = setting(property);

        clsOVRegItem fresh;
        QCOMPARE(s.get(fresh), construction(s, env));

        clsRegMain root;
        root.GetRegSettings(eOrvane);
        QString expected = construction(s, env);
        if (property == QLatin1String("ResetLogAtMidnight") || property == QLatin1String("AutoCheck"))
            expected = QStringLiteral("True");
        else if (property == QLatin1String("LastCheckedDate"))
            expected = QStringLiteral("14/12/26"); // the test clock's today, "dd/mm/yy"
        QCOMPARE(s.get(*root.OVRegItem()), expected);
        QVERIFY(env.messageBox.calls.isEmpty());
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void saveWritesEveryKeyInItsPlace_data() { consoleRows(); }

    void saveWritesEveryKeyInItsPlace()
    {
        QFETCH(QString, property);
        testsupport::TestEnvironment env;
        const Setting &s = setting(property);
        const int index = int(&s - consoleSettings().data());
        const QString value = changedValue(s, index);

        clsRegMain root;
        root.GetRegSettings(eOrvane);
        s.set(*root.OVRegItem(), value);
        root.SaveRegSettings(eOrvane);

        QCOMPARE(stored(appOf(s), QLatin1String(s.section), QLatin1String(s.key)), value);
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

        QHash<QString, int> perSection;
        for (const Setting &s : consoleSettings())
            ++perSection[appOf(s) + '|' + s.section];
        for (auto it = perSection.cbegin(); it != perSection.cend(); ++it) {
            const QStringList place = it.key().split('|');
            QCOMPARE(platform::GetAllSettings(place[0], place[1]).size(), it.value());
        }
        QCOMPARE(platform::GetAllSettings(kConsoleApp, QStringLiteral("OVPrint")).size(), int(printSettings().size()));
    }

    void roundTrips_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("value");
        QTest::newRow("32-bit largest") << "FormTop"
                                        << "2147483647";
        QTest::newRow("32-bit smallest") << "FormLeft"
                                         << "-2147483648";
        QTest::newRow("32-bit ping period") << "PingPeriod"
                                            << "2147483647";
        QTest::newRow("16-bit largest") << "NetworkConnectionMode"
                                        << "32767";
        QTest::newRow("16-bit smallest") << "AutorecoveryMin"
                                         << "-32768";
        QTest::newRow("zero") << "FormWidth"
                              << "0";
        QTest::newRow("True") << "UseHooks"
                              << "True";
        QTest::newRow("False") << "BlueDefault"
                               << "False";
        QTest::newRow("path with blanks") << "DBFilePath"
                                          << "  /srv/Hall Data/ovdb21.mdb  ";
        QTest::newRow("windows path from an older hall") << "WEFLocation"
                                                         << "C:\\Program Files\\Orvane\\Dll\\WEF";
        QTest::newRow("empty text") << "WEFLocation"
                                    << "";
        QTest::newRow("staff names") << "SignOnStaff"
                                     << "Ann Lee, Bob";
        QTest::newRow("text with quotes and equals") << "DynamicIPStart"
                                                     << "a=\"b\"; c";
        QTest::newRow("non-ASCII text") << "SignOnStaff"
                                        << "Zoë, Łukasz";
        QTest::newRow("update date") << "LastCheckedDate"
                                     << "05/03/24";
        QTest::newRow("update page") << "LiveUpdateReg"
                                     << "https://hall.example/reg page.htm";
    }

    void roundTrips()
    {
        QFETCH(QString, property);
        QFETCH(QString, value);
        testsupport::TestEnvironment env;
        const Setting &s = setting(property);

        clsRegMain root;
        s.set(*root.OVRegItem(), value);
        root.SaveRegSettings(eOrvane);
        QCOMPARE(stored(appOf(s), QLatin1String(s.section), QLatin1String(s.key)), value);

        clsRegMain again;
        again.GetRegSettings(eOrvane);
        QCOMPARE(s.get(*again.OVRegItem()), value);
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

    void aValueThatDoesNotConvertStopsTheLoad_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("ConnectionMode 40000") << "NetworkConnectionMode"
                                              << "40000" << 6;
        QTest::newRow("first key not a number") << "FormLeft"
                                                << "abc" << 13;
        QTest::newRow("UsePrint neither word nor number") << "UsePrint"
                                                          << "maybe" << 13;
        QTest::newRow("Autorecovery below 16 bits") << "AutorecoveryMin"
                                                    << "-32769" << 6;
        QTest::newRow("PingPeriod past 32 bits") << "PingPeriod"
                                                 << "2147483648" << 6;
        QTest::newRow("AutoCheck not a word") << "AutoCheck"
                                              << "yes" << 13;
    }

    void aValueThatDoesNotConvertStopsTheLoad()
    {
        QFETCH(QString, property);
        QFETCH(QString, text);
        QFETCH(int, number);
        testsupport::TestEnvironment env;
        storeEveryChangedValue();
        const Setting &bad = setting(property);
        platform::SaveSetting(appOf(bad), QLatin1String(bad.section), QLatin1String(bad.key), text);
        platform::SaveSetting(
            kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("DefaultPrinter"), QStringLiteral("Laser"));

        clsRegMain root;
        // Print settings held before the load, not loaded (the console's path is still empty).
        const auto print = root.OVRegItem()->OVPrint();
        root.GetRegSettings(eOrvane);

        QCOMPARE(env.messageBox.calls.size(), 1);
        const auto &box = env.messageBox.last();
        QVERIFY2(box.text.startsWith(QString::number(number) + "\r\n/clsOVRegItem:Get_OVRegSettings\r\n"),
            qPrintable(box.text));
        QCOMPARE(box.title, QStringLiteral("OV DB Server.dll"));
        QCOMPARE(box.icon(), platform::vb::Critical);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);

        // What was read before the failure keeps its new value; the rest keeps what it held.
        bool before = true;
        int index = 0;
        for (const Setting &s : consoleSettings()) {
            if (&s == &bad)
                before = false;
            const QString expected = before ? changedValue(s, index) : construction(s, env);
            QVERIFY2(s.get(*root.OVRegItem()) == expected, s.property);
            ++index;
        }
        QCOMPARE(print->DefaultPrinter(), QString());
        QCOMPARE(print->Registry_Path(), QString());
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
        root.GetRegSettings(eOrvane);
        QCOMPARE(item->FormTop(), 250); // present: the store wins
        QCOMPARE(item->FormLeft(), 33); // absent: kept
        QVERIFY(item->UseHooks()); // absent: kept
        QVERIFY(item->AutoCheck()); // absent, fixed default true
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
        root.OVRegItem()->setLiveUpdateReg(held);
        const QString page = root.OVRegItem()->LiveUpdateReg();
        QCOMPARE(page, DefaultLiveUpdatePage());
        // The default page is fetched over https only.
        QVERIFY(page.startsWith(QLatin1String("https://")));
        QVERIFY(page.endsWith(QLatin1String("/liveupdate/regupdate.htm")));

        root.OVRegItem()->setLiveUpdateReg(held);
        root.SaveRegSettings(eOrvane);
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
        root.setProgramTopFolder(QStringLiteral("Elsewhere"));
        root.setProgramSubFolder(QStringLiteral("Q"));
        root.GetRegSettings(eOrvane);
        QCOMPARE(root.OVRegItem()->Registry_Path(), otherApp);

        int index = 0;
        for (const Setting &s : consoleSettings())
            s.set(*root.OVRegItem(), changedValue(s, index++));
        root.OVRegItem()->OVPrint()->setReceiptNo(77);
        root.SaveRegSettings(eOrvane);

        index = 0;
        for (const Setting &s : consoleSettings()) {
            const QString app = s.liveUpdate ? kLiveUpdateApp : otherApp;
            QVERIFY2(stored(app, QLatin1String(s.section), QLatin1String(s.key)) == changedValue(s, index++), s.key);
            QVERIFY2(stored(kConsoleApp, QLatin1String(s.section), QLatin1String(s.key)) == kAbsent, s.key);
        }
        QVERIFY(platform::GetAllSettings(otherApp, QStringLiteral("LiveUpdate")).isEmpty());
        QCOMPARE(
            stored(otherApp, QStringLiteral("OVPrint"), QStringLiteral("LastReceiptNumber")), QStringLiteral("77"));
        QCOMPARE(stored(kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("LastReceiptNumber")), kAbsent);

        // Reading from the other place finds the live-update values under "Quenlaris\Orvane".
        clsRegMain again;
        again.setProgramTopFolder(QStringLiteral("Elsewhere"));
        again.setProgramSubFolder(QStringLiteral("Q"));
        again.GetRegSettings(eOrvane);
        index = 0;
        for (const Setting &s : consoleSettings())
            QVERIFY2(s.get(*again.OVRegItem()) == changedValue(s, index++), s.property);
        QCOMPARE(again.OVRegItem()->OVPrint()->ReceiptNo(), 77);
    }

    void saveBeforeAnyLoadKeepsTheStoredPrintSettings()
    {
        testsupport::TestEnvironment env;
        platform::SaveSetting(
            kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("Template"), QStringLiteral("hall.xls"));
        clsRegMain root;
        root.SaveRegSettings(eOrvane);
        QCOMPARE(
            stored(kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("Template")), QStringLiteral("hall.xls"));
    }

    // ---- print settings ------------------------------------------------------------------

    void printFirstLoadFromAnEmptyStore_data()
    {
        QTest::addColumn<QString>("property");
        for (const PrintSetting &p : printSettings())
            QTest::newRow(p.property) << QString::fromLatin1(p.property);
    }

    void printFirstLoadFromAnEmptyStore()
    {
        QFETCH(QString, property);
        testsupport::TestEnvironment env;
        const PrintSetting *p = nullptr;
        for (const PrintSetting &each : printSettings()) {
            if (property == QLatin1String(each.property))
                p = &each;
        }
        QVERIFY(p);

        clsOVRegPrint fresh;
        QCOMPARE(p->get(fresh), p->construction);

        // Created but not loaded: the console's path is still empty.
        clsOVRegItem item;
        QCOMPARE(p->get(*item.OVPrint()), p->construction);

        clsOVRegPrint loaded;
        loaded.setReceiptPrefix(QStringLiteral("No. "));
        loaded.GetPrintSettings(kConsoleApp);
        const QString expected = p->readDefault == QLatin1String("<current>") ? QStringLiteral("No. ") : p->readDefault;
        QCOMPARE(p->get(loaded), expected);
        QCOMPARE(loaded.Registry_Path(), kConsoleApp);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
        QVERIFY(env.pointer.history.contains(platform::PointerHourglass));
    }

    void printSaveAndLoadGiveEveryValueBack_data()
    {
        QTest::addColumn<QString>("receiptNo");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("receipt counter at its largest") << "2147483647"
                                                        << " R- ";
        QTest::newRow("receipt counter at its smallest") << "-2147483648"
                                                         << "";
        QTest::newRow("ordinary number") << "4711"
                                         << "Bill No. ";
    }

    void printSaveAndLoadGiveEveryValueBack()
    {
        QFETCH(QString, receiptNo);
        QFETCH(QString, prefix);
        testsupport::TestEnvironment env;
        clsRegMain root;
        root.GetRegSettings(eOrvane);
        const auto print = root.OVRegItem()->OVPrint();
        for (const PrintSetting &p : printSettings())
            p.set(*print, p.changed);
        print->setReceiptNo(receiptNo.toInt());
        print->setReceiptPrefix(prefix);
        // The bill printer saves on its own with the path the object was loaded from.
        print->SavePrintSettings(print->Registry_Path());

        for (const PrintSetting &p : printSettings()) {
            QVERIFY2(storedUnderExactKey(kConsoleApp, QStringLiteral("OVPrint"), QLatin1String(p.key)), p.key);
            QVERIFY2(stored(kConsoleApp, QStringLiteral("OVPrint"), QLatin1String(p.key)) == p.get(*print), p.key);
        }
        QCOMPARE(stored(kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("LastReceiptNumber")), receiptNo);

        clsRegMain again;
        again.GetRegSettings(eOrvane);
        const auto back = again.OVRegItem()->OVPrint();
        for (const PrintSetting &p : printSettings())
            QVERIFY2(p.get(*back) == p.get(*print), p.property);
        QCOMPARE(QString::number(back->ReceiptNo()), receiptNo);
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void printStoredEmptyPrefixClearsIt()
    {
        testsupport::TestEnvironment env;
        platform::SaveSetting(kConsoleApp, QStringLiteral("OVPrint"), QStringLiteral("ReceiptPrefix"), QString());
        clsOVRegPrint print;
        print.setReceiptPrefix(QStringLiteral("R"));
        print.GetPrintSettings(kConsoleApp);
        QCOMPARE(print.ReceiptPrefix(), QString());
    }

    void printAValueThatDoesNotConvertStopsTheLoad_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("receipt counter past 32 bits") << "LastReceiptNumber"
                                                      << "2147483648" << 6;
        QTest::newRow("receipt counter not a number") << "LastReceiptNumber"
                                                      << "12a" << 13;
        QTest::newRow("IsVertical not a word") << "IsVertical"
                                               << "yes" << 13;
        QTest::newRow("DontUseExcel not a word") << "DontUseExcel"
                                                 << "Y" << 13;
    }

    void printAValueThatDoesNotConvertStopsTheLoad()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, number);
        testsupport::TestEnvironment env;
        for (const PrintSetting &p : printSettings())
            platform::SaveSetting(kConsoleApp, QStringLiteral("OVPrint"), QLatin1String(p.key), p.changed);
        platform::SaveSetting(kConsoleApp, QStringLiteral("OVPrint"), key, text);

        clsOVRegPrint print;
        print.GetPrintSettings(kConsoleApp);

        QCOMPARE(env.messageBox.calls.size(), 1);
        QVERIFY2(env.messageBox.last().text.startsWith(
                     QString::number(number) + "\r\n00/clsPrinterSettings:GetPrintSettings\r\n"),
            qPrintable(env.messageBox.last().text));
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
        bool before = true;
        for (const PrintSetting &p : printSettings()) {
            if (key == QLatin1String(p.key))
                before = false;
            // Later values keep the construction values, not the read defaults.
            QVERIFY2(p.get(print) == (before ? p.changed : p.construction), p.property);
        }
    }

    // ---- settings root -------------------------------------------------------------------

    void otherProgramsReadAndWriteNothing_data()
    {
        QTest::addColumn<int>("program");
        QTest::newRow("eMemDatabase") << int(eMemDatabase);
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
        QCOMPARE(root.OVRegItem()->FormTop(), 1000);

        // Nothing written over the stored values either.
        root.SaveRegSettings(static_cast<enuOVPrograms>(program));
        QCOMPARE(stored(kConsoleApp, QStringLiteral("Position"), QStringLiteral("OV_FormTop")),
            changedValue(setting(QStringLiteral("FormTop")), 2));
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void reportsSettingsLiveUnderOVReports()
    {
        testsupport::TestEnvironment env;
        const QString app = QStringLiteral("Quenlaris\\OVReports");
        {
            clsRegMain root;
            QCOMPARE(root.OVReport()->DBFilePath(), QString());
        }
        platform::SaveSetting(app, QStringLiteral("Settings"), QStringLiteral("DBFilePath"),
            QStringLiteral("/srv/Hall Reports/ovrpt.mdb"));
        clsRegMain root;
        QCOMPARE(root.OVReport()->DBFilePath(), QStringLiteral("/srv/Hall Reports/ovrpt.mdb"));

        root.OVReport()->setDBFilePath(QStringLiteral("/srv/other.mdb"));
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
        item.RegistryPath(QStringLiteral("Vendor\\Setup"));
        item.ReadInstallSettings(QStringLiteral("OVMemDB"));
        QCOMPARE(item.Name(), QStringLiteral("Members"));
    }
};

QTEST_GUILESS_MAIN(TestRegSettings)
#include "tst_regsettings.moc"
