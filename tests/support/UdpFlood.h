#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace testsupport {

// A UDP sender for a thread of its own, as another machine on the hall's network: a busy
// console cannot slow it down. Sending is a plain system call, safe from any thread.
//
//     RawUdpSender stranger("127.0.0.2");
//     std::thread flood([&] { for (...) stranger.send("3|1|-|-|-|0|-|H|A", consolePort); });
class RawUdpSender
{
public:
    explicit RawUdpSender(const QString &address);
    ~RawUdpSender();
    RawUdpSender(const RawUdpSender &) = delete;
    RawUdpSender &operator=(const RawUdpSender &) = delete;

    bool isBound() const { return m_bound; }
    // One datagram to 127.0.0.1 at that port; whether the system took it is not asked.
    void send(const QByteArray &bytes, quint16 port) const;

private:
    int m_fd = -1;
    bool m_bound = false;
};

// Counts the turns of the event loop, and the most work done within one turn: an event the
// object posts to itself marks each turn (it is posted again as soon as it is delivered, so it
// comes once on every turn), and count() notes one piece of work in the turn under way. Code
// that holds the event loop shows up as many pieces in one turn, however fast the machine.
//
//     testsupport::LoopTurns turns;
//     connect(&dispatch, &frmDispatch::DataArrived, [&] { turns.count(); });
//     QTRY_COMPARE(...);   // the loop runs
//     QVERIFY(turns.mostInOneTurn() <= frmDispatch::DatagramsPerTurn);
//
// While it lives the event loop never waits for events: keep it to the test that needs it.
class LoopTurns : public QObject
{
public:
    LoopTurns();

    void count();
    int turns() const { return m_turns; }
    int counted() const { return m_counted; }
    int mostInOneTurn() const { return m_most; }

protected:
    bool event(QEvent *event) override;

private:
    int m_turns = 0;
    int m_counted = 0;
    int m_thisTurn = 0;
    int m_most = 0;
};

} // namespace testsupport
