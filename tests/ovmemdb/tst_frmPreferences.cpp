// The preferences window over a real members database and settings file: the start-up view
// stored at once, and the date format with the rewrite of the dates already stored.

#include "tests/ovmemdb/MemDBFixture.h"

#include "ovmemdb/widgets/frmPreferences.h"
#include "tests/support/TestMain.h"

#include <QComboBox>
#include <QRadioButton>

using namespace ovmemdb;
using namespace memdbtest;

namespace {

struct PreferencesFixture : MemDBFixture
{
    std::unique_ptr<frmPreferences> preferences;

    bool open()
    {
        preferences = std::make_unique<frmPreferences>(*program);
        return preferences->Initialise();
    }
    QRadioButton *option(const char *name) const { return child<QRadioButton>(preferences.get(), name); }
    // What the next start reads.
    patronstore::clsRegistry stored() const
    {
        patronstore::clsRegistry registry;
        registry.ReadSettings();
        return registry;
    }
    QList<QStringList> dates() const
    {
        return rows(QStringLiteral("SELECT CreatedDate,DueDate,LastUpdateDate FROM Members ORDER BY ID"));
    }
};

const QString kQuestion = QStringLiteral(
    "You are about to change date format.\r\nDo you want to update already existing entries in the database?");

} // namespace

class TestFrmPreferences : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheStoredChoices_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("startUp");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("view");
        QTest::newRow("day first") << 1 << 2 << "optEuro"
                                   << "Show All memberships";
        QTest::newRow("month first") << 2 << 4 << "optUSA"
                                     << "Create new member";
    }
    void opensWithTheStoredChoices()
    {
        QFETCH(int, format);
        QFETCH(int, startUp);
        QFETCH(QString, chosen);
        QFETCH(QString, view);
        PreferencesFixture f;
        f.store(&patronstore::clsRegistry::setDateFormat, format);
        f.store(&patronstore::clsRegistry::setStartUpForm, startUp);
        QVERIFY(f.open());
        QVERIFY(f.option(chosen.toLatin1().constData())->isChecked());
        auto *views = child<QComboBox>(f.preferences.get(), "cboStartUpFrom");
        QCOMPARE(views->count(), 4);
        QCOMPARE(views->currentText(), view);
        QVERIFY(f.env.messageBox.calls.isEmpty());
        QVERIFY(!f.preferences->RefreshMain());
    }

    // A stored format that is neither day nor month first asks at once, as a change to day
    // first; Cancel leaves month first shown and nothing written.
    void anUnknownStoredFormatAsksAtOnce()
    {
        PreferencesFixture f;
        f.threeMembers();
        f.store(&patronstore::clsRegistry::setDateFormat, 7);
        f.env.messageBox.expect(platform::vb::ResultCancel);
        QVERIFY(f.open());
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text, kQuestion);
        QCOMPARE(f.env.messageBox.last().style, platform::vb::OKCancel | platform::vb::Question);
        QVERIFY(f.option("optUSA")->isChecked());
        QCOMPARE(f.stored().DateFormat(), 7);
    }

    void cancellingAChangeRestoresTheChoice()
    {
        PreferencesFixture f;
        f.threeMembers();
        QVERIFY(f.open());
        const QList<QStringList> before = f.dates();
        f.env.messageBox.expect(platform::vb::ResultCancel);
        f.option("optUSA")->click();
        QVERIFY(f.option("optEuro")->isChecked());
        QCOMPARE(f.dates(), before);
        QCOMPARE(f.stored().DateFormat(), 1);
        QVERIFY(!f.preferences->RefreshMain());
        QVERIFY(f.preferences->isEnabled());
    }

    void agreeingRewritesEveryDateAndStoresTheFormat()
    {
        PreferencesFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "", "02/03/2026", "13/12/2026", "05/03/2026", "", "0", "", 0 });
        QVERIFY(f.open());
        f.env.messageBox.expect(platform::vb::ResultOK);
        f.option("optUSA")->click();
        QCOMPARE(f.dates(), QList<QStringList>({ { "03/02/2026", "12/13/2026", "03/05/2026" } }));
        QCOMPARE(f.stored().DateFormat(), 2);
        QVERIFY(f.preferences->RefreshMain());
    }

    // Each rewrite reads the dates in the format they are stored in: switching to the other
    // format and back leaves every date as it was, days of 12 or less as well as the others.
    void aRoundTripLeavesEveryDate_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("switched");
        QTest::newRow("day first, then month first and back")
            << 1 << QStringList { "10/12/2026", "25/12/2026", "01/02/2026" }
            << QStringList { "12/10/2026", "12/25/2026", "02/01/2026" };
        QTest::newRow("month first, then day first and back")
            << 2 << QStringList { "12/10/2026", "12/25/2026", "02/01/2026" }
            << QStringList { "10/12/2026", "25/12/2026", "01/02/2026" };
    }
    void aRoundTripLeavesEveryDate()
    {
        QFETCH(int, format);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, switched);
        PreferencesFixture f;
        f.store(&patronstore::clsRegistry::setDateFormat, format);
        f.addMemberRow({ "1", "Ann", "Lee", "", stored[0], stored[1], stored[2], "", "0", "", 0 });
        const char *other = format == 1 ? "optUSA" : "optEuro";
        const char *back = format == 1 ? "optEuro" : "optUSA";
        QVERIFY(f.open());

        f.env.messageBox.expect(platform::vb::ResultOK);
        f.option(other)->click();
        QCOMPARE(f.dates(), QList<QStringList> { switched });
        QCOMPARE(f.stored().DateFormat(), format == 1 ? 2 : 1);

        f.env.messageBox.expect(platform::vb::ResultOK);
        f.option(back)->click();
        QCOMPARE(f.dates(), QList<QStringList> { stored });
        QCOMPARE(f.stored().DateFormat(), format);
        QCOMPARE(f.env.messageBox.calls.size(), 2);
    }

    // A rewrite that fails leaves the stored format; a failed rewrite to day first also takes
    // back the request to reload.
    void aFailedRewriteStoresNothing()
    {
        PreferencesFixture f;
        f.addMemberRow({ "1", "Ann", "Lee", "", "02/03/2026", "13/12/2026", "05/03/2026", "", "0", "", 0 });
        QVERIFY(f.open());
        f.env.messageBox.expect(platform::vb::ResultOK);
        f.option("optUSA")->click();
        QVERIFY(f.preferences->RefreshMain());
        f.exec(QStringLiteral("UPDATE Members SET DueDate='soon'"));
        f.env.messageBox.expect(platform::vb::ResultOK);
        f.env.messageBox.expect(platform::vb::ResultOK);
        f.option("optEuro")->click();
        QCOMPARE(f.env.messageBox.last().title, QStringLiteral("Membership DB Service"));
        QCOMPARE(f.stored().DateFormat(), 2);
        QVERIFY(!f.preferences->RefreshMain());
    }

    // Without members there is no date to rewrite; the format chosen still holds for the
    // members created from now on.
    void aNewFormatHoldsOnAnEmptyDatabase()
    {
        PreferencesFixture f;
        QVERIFY(f.open());
        f.env.messageBox.expect(platform::vb::ResultOK);
        f.option("optUSA")->click();
        QCOMPARE(f.stored().DateFormat(), 2);
        QVERIFY(f.option("optUSA")->isChecked());
    }

    void aStartUpViewIsStoredAtOnce()
    {
        PreferencesFixture f;
        QVERIFY(f.open());
        child<QComboBox>(f.preferences.get(), "cboStartUpFrom")->setCurrentIndex(2);
        QCOMPARE(f.stored().StartUpForm(), 3);
        QVERIFY(f.env.messageBox.calls.isEmpty());
    }
};

ORVANE_TEST_MAIN(TestFrmPreferences)
#include "tst_frmPreferences.moc"
