// A busy month: 30 days of 2,000 sessions each, imported by the log import. The sessions
// reports print every one of the 60,000 sessions and count and total them all, with no error
// box on the way.

#include "tests/ovrptfct/BusyMonth.h"
#include "tests/ovrptfct/SessionsFixture.h"

#include "ovrptfct/clsRPTFactory.h"
#include "patronstore/MembersDatabase.h"
#include "platform/AppPaths.h"
#include "platform/report/BandReport.h"
#include "platform/vbrt/Format.h"

#include "tests/support/TestMain.h"

#include <QTest>

using namespace ovrptfct;

namespace {

// 30 days of 2,000 sessions give the 60,000 Detail lines and the "60000 users" footer that both
// tests expect.
constexpr int kDays = 30;
constexpr int kPerDay = 2000;

} // namespace

class TestManySessions : public QObject
{
    Q_OBJECT

private:
    // Created in initTestCase and reset in cleanupTestCase, so every slot shares one environment
    // and one imported month.
    std::unique_ptr<testsupport::TestEnvironment> env;
    // The path returned by importBusyMonth; initTestCase fails if it is empty.
    QString database;
    // The expected total time, formatted as "#,##0.00" from the minutes the generator gives.
    QString hours;

    // The detail bands of the report of that type and the texts of its footer fields.
    QStringList run(int type, const QStringList &names, int *lines)
    {
        // Each call makes a fresh factory on the imported database, so the two slots do not share
        // a report object.
        clsRPTFactory factory;
        factory.Initialize(database);
        auto report = factory.GetReport(type);
        // If any step fails, run returns an empty list and leaves *lines untouched, so the
        // caller's count stays 0 and both QCOMPAREs fail.
        if (!report || !report->CreateReport(enuRPT_ByLogDate) || !report->CurrentReport())
            return {};
        const report::Document &document = report->CurrentReport()->Run();
        *lines = 0;
        for (const report::PlacedBand *band : document.bands())
            if (band->kind == report::Section::Detail)
                ++*lines;
        // The first GroupFooter1 band, or a default LoggedBand when none was logged.
        const report::LoggedBand footer = report::bandLog(document, QStringLiteral("GroupFooter1")).value(0);
        QStringList texts;
        for (const QString &name : names)
            texts << footer.field(name);
        return texts;
    }

private slots:
    void initTestCase()
    {
        env = std::make_unique<testsupport::TestEnvironment>();
        // A new members database is created in the environment's DLL folder before the month is
        // imported.
        patronstore::CreateNewMembersDatabase(
            platform::joinPath(env->dllFolder(), QString::fromLatin1(patronstore::MembersDatabaseFileName)));
        database = busymonth::importBusyMonth(env->path(QString()), kDays, kPerDay);
        QVERIFY(!database.isEmpty());
        // The minutes of one day's 2,000 sessions, multiplied by 30 days and divided by 60. For
        // example, 600 minutes a day would give 600 * 30 / 60 = 300.00 hours.
        qint64 minutes = 0;
        for (int i = 0; i < kPerDay; ++i)
            minutes += busymonth::sessionOf(i).minutes;
        hours = vbrt::Format(minutes * kDays / 60.0, QStringLiteral("#,##0.00"));
    }
    void cleanupTestCase() { env.reset(); }

    void theCustomerSessionsReportCountsEverySession()
    {
        int lines = 0;
        const QStringList totals = run(enuRPT_UserSessions, { "fldETotalUsers", "fldE_TotalTimeSpent" }, &lines);
        QCOMPARE(lines, kDays * kPerDay);
        QCOMPARE(totals, (QStringList { "60000 users", hours + QStringLiteral(" hrs.") }));
        QCOMPARE(env->messageBox.calls.size(), 0);
    }

    void theMembersSessionsReportCountsEverySession()
    {
        int lines = 0;
        const QStringList totals = run(enuRPT_ActiveMembers, { "fldETotalUsers", "fldUtilisation" }, &lines);
        QCOMPARE(lines, kDays * kPerDay);
        // 60,000 sessions on 40 PCs.
        QCOMPARE(totals, (QStringList { "60000 users", "1,500.00" }));
        QCOMPARE(env->messageBox.calls.size(), 0);
    }
};

ORVANE_TEST_MAIN(TestManySessions)
#include "tst_manysessions.moc"
