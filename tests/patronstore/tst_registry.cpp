/*
 * Checks the object that carries nine program and window settings: ReadSettings loads them from
 * the settings store with fallbacks, setters change memory only, and SaveSettings writes all nine
 * keys back. Most tests build their own TestEnvironment first, plant or inspect stored text
 * through the platform SaveSetting and GetSetting calls, and watch the mouse pointer and message
 * boxes through its recorders. A fresh object holds zeros until ReadSettings runs, and a stored
 * number that does not fit its property leaves the held value in place. The final test shows a
 * host's shared instance rereading the store only when a member factory is created.
 */
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsRegistry.h"
#include "platform/AppPaths.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/Raised.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTest>

using patronstore::clsRegistry;

namespace {

const QString kApp = QStringLiteral("PatronStore\\2.0");
const QString kSection = QStringLiteral("Settings");

// Reads one stored value as text; the "<missing>" default keeps an absent key from passing as an
// empty string.
QString stored(const QString &key)
{
    return platform::GetSetting(kApp, kSection, key, QStringLiteral("<missing>"));
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    // The value 500 is stored before the object exists, yet MainLeft still reads 0, so
    // construction alone loads nothing and every property starts at zero or empty.
    void aNewObjectHoldsNothingUntilRead()
    {
        testsupport::TestEnvironment env;
        platform::SaveSetting(kApp, kSection, QStringLiteral("MainLeft"), QStringLiteral("500"));
        clsRegistry registry;
        QCOMPARE(registry.AppName(), kApp);
        QCOMPARE(registry.MainLeft(), 0);
        QCOMPARE(registry.DateFormat(), int16_t(0));
        QVERIFY(registry.DBPath().isEmpty());
    }

    // Nothing is stored, so each property takes its fallback, for example 9645 by 7200 for the
    // main window, and the empty GetAllSettings shows that reading writes none of them back. The
    // pointer history starts with the hourglass and the screen ends on the default pointer.
    void defaultsWithoutStoredSettingsAndNothingWritten()
    {
        testsupport::TestEnvironment env;
        clsRegistry registry;
        registry.ReadSettings();
        QCOMPARE(registry.StartUpForm(), int16_t(1));
        QCOMPARE(registry.DateFormat(), int16_t(1));
        QCOMPARE(registry.MainLeft(), 100);
        QCOMPARE(registry.MainTop(), 105);
        QCOMPARE(registry.MainWidth(), 9645);
        QCOMPARE(registry.MainHeight(), 7200);
        QCOMPARE(registry.SearchWidth(), 8325);
        QCOMPARE(registry.SearchHeight(), 4980);
        QCOMPARE(registry.DBPath(), QString());
        QVERIFY(platform::GetAllSettings(kApp, kSection).isEmpty());
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
        QCOMPARE(env.pointer.history.first(), platform::PointerHourglass);
    }

    // Only three properties change, yet nine keys are written, the rest keeping their read values
    // such as SearchHeight 4980; eUSA is stored as the text "2".
    void saveWritesAllNineKeys()
    {
        testsupport::TestEnvironment env;
        clsRegistry registry;
        registry.ReadSettings();
        registry.setDateFormat(patronstore::eUSA);
        registry.setMainTop(777);
        registry.setDBPath(QStringLiteral("/data/memdb.mdb"));
        registry.SaveSettings();
        QCOMPARE(platform::GetAllSettings(kApp, kSection).size(), 9);
        QCOMPARE(stored(QStringLiteral("StartUpForm")), QStringLiteral("1"));
        QCOMPARE(stored(QStringLiteral("DateFormat")), QStringLiteral("2"));
        QCOMPARE(stored(QStringLiteral("MainTop")), QStringLiteral("777"));
        QCOMPARE(stored(QStringLiteral("SearchHeight")), QStringLiteral("4980"));
        QCOMPARE(stored(QStringLiteral("DBPath")), QStringLiteral("/data/memdb.mdb"));
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    // The settings are the members service's convenience: a settings file that cannot be
    // written stops nothing and says nothing.
    void anUnwritableSettingsFileIsPassedOverQuietly()
    {
        testsupport::TestEnvironment env;
        clsRegistry registry;
        registry.ReadSettings();
        registry.setMainTop(777);
        // A plain file named blocker makes any settings path beneath it impossible to create, so
        // the save cannot succeed.
        QFile blocker(env.path(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        platform::setSettingsFile(env.path(QStringLiteral("blocker/program-settings.ini")));
        registry.SaveSettings();
        // The failed write leaves the in-memory value as it was set.
        QCOMPARE(registry.MainTop(), 777);
        QVERIFY(env.messageBox.calls.isEmpty());
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    // Texts are read by their leading number: "abc" gives 0, "12abc" gives 12, and "12.5" rounds
    // half to even, giving 12. 70000 is above the int16_t maximum 32767 and 3000000000 is above
    // the int maximum 2147483647, so neither text is taken.
    void storedTextsReadAsNumbers_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");

        QTest::newRow("no leading number reads 0") << "MainWidth"
                                                   << "abc" << 0;
        QTest::newRow("leading number of a longer text") << "MainWidth"
                                                         << "12abc" << 12;
        QTest::newRow("negative left edge") << "MainLeft"
                                            << "-300" << -300;
        QTest::newRow("a half goes to the even neighbour") << "MainTop"
                                                           << "12.5" << 12;
        QTest::newRow("start-up form 4 of the members program") << "StartUpForm"
                                                                << "4" << 4;
        // The property keeps the value it had: 0 in an object read for the first time.
        QTest::newRow("start-up form beyond 16 bits is left alone") << "StartUpForm"
                                                                    << "70000" << 0;
        QTest::newRow("width beyond 32 bits is left alone") << "MainWidth"
                                                            << "3000000000" << 0;
    }

    void storedTextsReadAsNumbers()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(int, expected);
        testsupport::TestEnvironment env;
        platform::SaveSetting(kApp, kSection, key, text);
        clsRegistry registry;
        registry.ReadSettings();
        // Picks the getter named by the row's key; any other key, here only StartUpForm, falls to
        // the last branch, whose int16_t value widens to int for the comparison.
        const int value = key == QLatin1String("MainWidth") ? registry.MainWidth()
            : key == QLatin1String("MainLeft")              ? registry.MainLeft()
            : key == QLatin1String("MainTop")               ? registry.MainTop()
                                                            : registry.StartUpForm();
        QCOMPARE(value, expected);
    }

    // Setting 3 before reading shows that the out-of-range text keeps a nonzero held value rather
    // than resetting it to the 0 of a fresh object.
    void anOutOfRangeStoredNumberKeepsTheValueHeld()
    {
        testsupport::TestEnvironment env;
        clsRegistry registry;
        registry.setStartUpForm(3);
        platform::SaveSetting(kApp, kSection, QStringLiteral("StartUpForm"), QStringLiteral("70000"));
        registry.ReadSettings();
        QCOMPARE(registry.StartUpForm(), int16_t(3));
    }

    // A second object reading after the save proves that the value 4 makes the round trip through
    // the store.
    void startUpForm4RoundTrips()
    {
        testsupport::TestEnvironment env;
        clsRegistry registry;
        registry.ReadSettings();
        registry.setStartUpForm(4);
        registry.SaveSettings();
        clsRegistry other;
        other.ReadSettings();
        QCOMPARE(other.StartUpForm(), int16_t(4));
    }

    // 40000 is above the int16_t maximum 32767 and -32769 is one below the minimum -32768, so both
    // setters raise Overflow; -32768 itself is accepted, pinning the lower bound exactly.
    void sixteenBitPropertiesRefuseLargerValues()
    {
        clsRegistry registry;
        QCOMPARE(testsupport::errorOf([&] { registry.setDateFormat(40000); }), vbrt::errnum::Overflow);
        QCOMPARE(testsupport::errorOf([&] { registry.setStartUpForm(-32769); }), vbrt::errnum::Overflow);
        registry.setStartUpForm(-32768);
        QCOMPARE(registry.StartUpForm(), int16_t(-32768));
    }

    // The host's shared settings see another instance's save only when a factory is made.
    void theSharedInstanceRereadsWhenAFactoryIsMade()
    {
        testsupport::TestEnvironment env;
        auto host = patronstore::PatronStoreHost::create();
        auto first = patronstore::createMemberFactory(host);
        // The store was empty when the first factory was made, so the shared instance holds eEuro,
        // equal to the fallback format 1.
        QCOMPARE(host->Registry().DateFormat(), int16_t(patronstore::eEuro));

        clsRegistry program;
        program.ReadSettings();
        program.setDateFormat(patronstore::eUSA);
        program.SaveSettings();
        // The separate object's save of eUSA has reached the store but not the shared instance.
        QCOMPARE(host->Registry().DateFormat(), int16_t(patronstore::eEuro));

        auto second = patronstore::createMemberFactory(host);
        // Making a second factory rereads the store into the shared instance, yet MemberFactory
        // still returns the first factory.
        QCOMPARE(host->Registry().DateFormat(), int16_t(patronstore::eUSA));
        QCOMPARE(host->MemberFactory(), first);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
