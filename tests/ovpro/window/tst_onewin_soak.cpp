// Fifty guards talk to the console for 300 rounds of 20 lines, with valid lines, broken lines
// and lines that name another station, while sessions open, end and are saved and the control
// timer ticks. Nothing from the network may open a box, and every saved session is in the daily
// log exactly once.
#include "tests/ovpro/window/OneWinPortFixture.h"

#include "ovpro/core/modOV_CodeShare.h"
#include "tests/support/TestMain.h"

#include <QRandomGenerator>
#include <QTest>

using namespace onewinport;

namespace {

constexpr int Stations = 50;
constexpr int Rounds = 300;

QString randomLine(QRandomGenerator &random, int station)
{
    const int kind = random.bounded(10);
    const QString pc = QString::number(station);
    switch (kind) {
    case 0:
        return QStringLiteral("garbage without fields");
    case 1:
        return pc + QStringLiteral("|77|1|-|-|0|-|h|a"); // unknown status
    case 2:
        return QString::number(random.bounded(Stations + 5)) + QStringLiteral("|2|5|-|-|0|-|h|a"); // maybe another PC
    case 3:
        return pc + QStringLiteral("|x|y|z"); // numbers that are none
    case 4:
        return QString(5000, QLatin1Char('|')); // over-long
    case 5:
        return pc + QStringLiteral("|5|0|-|-|0|-|h|a"); // ping
    case 6:
        return pc + QStringLiteral("|1|-|-|-|0|-|h|a"); // locked
    default: {
        const int limit = random.bounded(3) == 0 ? 30 + random.bounded(60) : 0;
        return pc + QStringLiteral("|2|%1|-|Student|%2|-|h|a").arg(random.bounded(120)).arg(limit);
    }
    }
}

} // namespace

class TestOneWinSoak : public QObject
{
    Q_OBJECT

private slots:
    void fiftyGuardsForThreeHundredRounds()
    {
        Hall hall(Stations);
        hall.console.startLog(true, false);
        hall.settings()->setAutorecoveryMin(1);
        hall.settings()->setPingPeriod(1);
        hall.timer().m_dtLastAutoSave = hall.timer().m_dtLastPing = hall.console.env.clock.now();
        QRandomGenerator random(20261214);
        QStringList saved;

        for (int round = 0; round < Rounds; ++round) {
            for (int i = 0; i < 20; ++i) {
                const int n = 1 + random.bounded(Stations);
                hall.guard(n).send(randomLine(random, n), hall.consolePort);
            }
            // Every line is read before the operator acts: each round does the same work
            // however busy the machine.
            QVERIFY(testsupport::GuardPeer::waitUntilRead(hall.consolePort));

            // The operator saves every session its guard reports locked, as the panels' Save
            // does: one session line, then the station is free again.
            for (int n = 1; n <= Stations; ++n) {
                const auto station = hall.station(n);
                if (station->InUse() && station->WardenStatus() == guardlink::wmActive) {
                    const QString line = QStringLiteral("PC %1,session %2").arg(n).arg(saved.size() + 1);
                    QVERIFY(AppendData(hall.main(), line, 0));
                    saved << line;
                    station->Clear();
                }
            }
            hall.console.env.clock.advanceSeconds(30);
            hall.timer().tmrControl_Timer();
            hall.window.log.clear();
            for (int n = 1; n <= Stations; ++n)
                hall.guard(n).clear();
        }

        QVERIFY2(saved.size() > 10, qPrintable(QString::number(saved.size())));
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
        QCOMPARE(hall.console.env.pointer.screen(), platform::PointerDefault);
        const QStringList daily
            = consoletest::fileLines(hall.console.mainFile(hall.main().LogFile()->GetLogFileName()));
        for (const QString &line : saved)
            QCOMPARE(daily.count(consoletest::quoted(line)), 1);
    }
};

ORVANE_TEST_MAIN(TestOneWinSoak)
#include "tst_onewin_soak.moc"
