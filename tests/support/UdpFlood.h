#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace testsupport {

// How many times longer a timing bound may be in this build: code under AddressSanitizer runs
// two to three times slower, and a bound on the event loop's lateness must stay a bound on the
// code, not on the instrumentation.
constexpr int timingAllowance()
{
#if defined(__SANITIZE_ADDRESS__)
    return 3;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return 3;
#else
    return 1;
#endif
#else
    return 1;
#endif
}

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

// Runs the event loop, with a timer asking to tick every intervalMs, until done() holds (asked
// every 20 ms); gives the worst lateness of a tick in milliseconds.
qint64 worstTickLateness(const std::function<bool()> &done, int intervalMs = 5);

} // namespace testsupport
