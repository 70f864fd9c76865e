// The main window's control timer on the clock fake: when it writes the recovery file, which
// grid times it writes and when, and when it pings the guards.
#include "tests/ovpro/window/OneWinPortFixture.h"
#include "platform/files/RecordReader.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

using namespace onewinport;

namespace {

QDateTime at(const QString &hhmmss, int dayOffset = 0)
{
    return QDateTime(QDate(2026, 12, 14).addDays(dayOffset), QTime::fromString(hhmmss, QStringLiteral("HH:mm:ss")));
}

// A recovery file that can never be written.
class RefusingFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;

protected:
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

class TestOneWinTimer : public QObject
{
    Q_OBJECT

private slots:
    void autoSaveMoment_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QStringList>("ticks");
        QTest::addColumn<QList<bool>>("saved");

        QTest::newRow("one minute: the first boundary passed saves")
            << 1 << "10:00:50" << QStringList { "10:01:20", "10:01:50", "10:02:20" }
            << QList<bool> { true, false, true };
        QTest::newRow("one minute: no boundary yet saves nothing")
            << 1 << "10:00:00" << QStringList { "10:00:30", "10:01:00" } << QList<bool> { false, true };
        QTest::newRow("two minutes counted from the last save, not the last tick")
            << 2 << "10:00:50" << QStringList { "10:01:20", "10:01:50", "10:02:20", "10:02:50", "10:03:20" }
            << QList<bool> { false, false, true, false, false };
        QTest::newRow("zero switches it off")
            << 0 << "10:00:00" << QStringList { "10:30:00", "11:00:00" } << QList<bool> { false, false };
    }

    void autoSaveMoment()
    {
        QFETCH(int, period);
        QFETCH(QString, started);
        QFETCH(QStringList, ticks);
        QFETCH(QList<bool>, saved);
        Hall hall(3, false);
        hall.options().UseWarden = false;
        hall.settings()->setAutorecoveryMin(static_cast<int16_t>(period));
        hall.station(1)->setInUse(true);
        // Station 2's session runs on the panel in front.
        hall.station(2)->setInUse(true);
        hall.select(2);
        hall.timer().m_dtLastAutoSave = hall.timer().m_dtLastPing = at(started);

        for (int i = 0; i < ticks.size(); ++i) {
            QFile::remove(clsOneWindow::ARFilePath());
            hall.window.log.clear();
            hall.console.env.clock.set(at(ticks.at(i)));
            hall.timer().tmrControl_Timer();
            QCOMPARE(QFile::exists(clsOneWindow::ARFilePath()), saved.at(i));
            // The panel in front is stored into its record just before the save.
            QCOMPARE(hall.window.logged(QStringLiteral("fromOvan 2")), saved.at(i));
        }
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
    }

    // A panel its Save has set free while its record is still in use is a Save under way behind
    // a box: the timer saves the station as its record holds it, running, and leaves setting it
    // free to the Save, with the line's note.
    void aPanelItsSaveSetFreeIsNotTakenIntoItsRecord()
    {
        Hall hall(3, false);
        hall.options().UseWarden = false;
        hall.settings()->setAutorecoveryMin(1);
        hall.station(2)->setInUse(true);
        hall.select(2);
        hall.window.postPaid.inUse = false;
        hall.timer().m_dtLastAutoSave = at("10:00:00");

        hall.console.env.clock.set(at("10:01:10"));
        hall.timer().tmrControl_Timer();
        QCOMPARE(hall.window.logged(QStringLiteral("fromOvan 2")), 0);
        QVERIFY(hall.station(2)->InUse());
        const QStringList records
            = platform::RecordReader::readAll(clsOneWindow::ARFilePath(), platform::RecordReader::Mode::Line);
        QCOMPARE(records.filter(QRegularExpression(QStringLiteral("^2@"))).size(), 1);
    }

    void failedSaveWaitsAFullPeriod()
    {
        Hall hall(2, false);
        hall.options().UseWarden = false;
        hall.saveFile = [](const QString &path) { return std::make_unique<RefusingFile>(path); };
        hall.settings()->setAutorecoveryMin(1);
        hall.station(1)->setInUse(true);
        hall.timer().m_dtLastAutoSave = at("10:00:00");

        hall.console.env.clock.set(at("10:01:10"));
        hall.timer().tmrControl_Timer();
        QCOMPARE(hall.console.env.messageBox.calls.size(), 1); // the recovery file's own report
        QCOMPARE(hall.timer().m_dtLastAutoSave, at("10:01:10"));

        // The next tick is within the same minute of the failed try: no second try, no box.
        hall.console.env.clock.set(at("10:01:40"));
        hall.timer().tmrControl_Timer();
        QCOMPARE(hall.console.env.messageBox.calls.size(), 1);
        QCOMPARE(hall.timer().m_dtLastAutoSave, at("10:01:10"));
    }

    void gridTimesOfPostPaidStations()
    {
        Hall hall(4, false);
        hall.options().UseWarden = false;
        hall.settings()->setAutorecoveryMin(0);
        // 2: post-paid since 23:50; 3: pre-paid; 4: post-paid but saved (not in use).
        hall.station(2)->setInUse(true);
        hall.station(2)->setStartTime(QStringLiteral("23:50"));
        hall.station(3)->setInUse(true);
        hall.station(3)->setLocalDefault(true);
        hall.station(3)->setStartTime(QStringLiteral("23:00"));
        hall.station(4)->setStartTime(QStringLiteral("22:00"));
        hall.grid.setTextMatrix(3, ColTime, QStringLiteral("00:42"));

        hall.console.env.clock.set(at("00:10:00", 1));
        hall.timer().tmrControl_Timer();
        QCOMPARE(hall.rowTimes(), (QMap<int, QString> { { 2, "00:20" }, { 3, "00:42" } }));

        // Every second tick only: once a minute.
        for (int n = 1; n <= 4; ++n)
            hall.grid.setTextMatrix(n, ColTime, QString());
        hall.console.env.clock.set(at("00:10:30", 1));
        hall.timer().tmrControl_Timer();
        QVERIFY(hall.rowTimes().isEmpty());
        hall.console.env.clock.set(at("00:11:00", 1));
        hall.timer().tmrControl_Timer();
        QCOMPARE(hall.rowTimes(), (QMap<int, QString> { { 2, "00:21" } }));
    }

    void timedPing_data()
    {
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("useWarden");
        QTest::addColumn<QString>("tick");
        QTest::addColumn<bool>("pinged");
        QTest::newRow("period reached") << 5 << true << "10:05:00" << true;
        QTest::newRow("period not reached") << 5 << true << "10:04:59" << false;
        QTest::newRow("guard not in use") << 5 << false << "11:00:00" << false;
        QTest::newRow("zero switches it off") << 0 << true << "11:00:00" << false;
    }

    void timedPing()
    {
        QFETCH(int, period);
        QFETCH(bool, useWarden);
        QFETCH(QString, tick);
        QFETCH(bool, pinged);
        Hall hall(2);
        hall.options().UseWarden = useWarden;
        hall.settings()->setAutorecoveryMin(0);
        hall.settings()->setPingPeriod(period);
        hall.timer().m_dtLastAutoSave = hall.timer().m_dtLastPing = at("10:00:00");

        hall.console.env.clock.set(at(tick));
        hall.timer().tmrControl_Timer();

        QCOMPARE(hall.guard(1).waitForLines(1, pinged ? 2000 : 100), pinged);
        QCOMPARE(hall.timer().m_dtLastPing, pinged ? at(tick) : at("10:00:00"));
    }

    // Switching the guard on later pings at the next tick once the period has passed since
    // the start.
    void pingAfterTheGuardIsSwitchedOn()
    {
        Hall hall(2);
        hall.options().UseWarden = false;
        hall.settings()->setAutorecoveryMin(0);
        hall.settings()->setPingPeriod(5);
        hall.timer().m_dtLastAutoSave = hall.timer().m_dtLastPing = at("10:00:00");
        hall.console.env.clock.set(at("10:20:00"));
        hall.timer().tmrControl_Timer();
        QVERIFY(!hall.guard(1).waitForLines(1, 100));

        hall.options().UseWarden = true;
        hall.console.env.clock.set(at("10:20:30"));
        hall.timer().tmrControl_Timer();
        QVERIFY(hall.guard(1).waitForLines(1));
    }
};

ORVANE_TEST_MAIN(TestOneWinTimer)
#include "tst_onewin_timer.moc"
