#include "platform/net/HttpTransfer.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/WebServer.h"
#include "tests/support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_TEST_ASAN 1
#endif
#endif
#ifdef ORVANE_TEST_ASAN
// The checker's own count of the heap in use (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

using namespace platform;
using testsupport::WebServer;
using testsupport::WebServerThread;

namespace {

template <typename Server> HttpTransferOptions trusting(const Server &server, int timeoutMs = 10000)
{
    HttpTransferOptions options;
    options.systemProxy = false;
    options.ssl = server.clientSslConfiguration();
    options.transferTimeoutMs = timeoutMs;
    return options;
}

// The number the transfer raised, 0 when it gave an answer.
int raisedBy(HttpTransfer &transfer, const QString &url, HttpReply *reply = nullptr)
{
    try {
        const HttpReply answer = transfer.OpenURL(url);
        if (reply)
            *reply = answer;
        return 0;
    } catch (const vbrt::VbError &e) {
        return e.number();
    }
}

constexpr qint64 kMegabyte = 1024 * 1024;

// A download's file on a disk slower than the network (fifty megabytes a second), as a
// hall's server disk is next to a fast line; every write is counted as it reaches the disk.
class SlowDiskFile : public QFile
{
public:
    using QFile::QFile;

    std::function<void(qint64 written)> onWrite;
    qint64 written = 0;

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        QThread::usleep(static_cast<unsigned long>(length / 50));
        const qint64 done = QFile::writeData(data, length);
        if (done > 0) {
            written += done;
            if (onWrite)
                onWrite(written);
        }
        return done;
    }
};

// What the process holds in memory, in bytes: its resident set. Under AddressSanitizer, the heap
// in use instead: the checker keeps a quarter of a gigabyte of freed blocks aside, which the
// resident set would count.
qint64 heldBytes()
{
#ifdef ORVANE_TEST_ASAN
    return static_cast<qint64>(__sanitizer_get_current_allocated_bytes());
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return -1;
#endif
}

} // namespace

class TestHttpTransfer : public QObject
{
    Q_OBJECT

private slots:
    // A file arrives as its bytes, with the states a window shows along the way.
    void fileArrivesWithItsStates()
    {
        WebServer server;
        QVERIFY2(server.isListening(), qPrintable(server.errorString()));
        const QByteArray body("<Versions=3.8.4=https://x/setup.exe=>\r\n\xff\x00 binary", 40);
        server.serve(QStringLiteral("/ovp/update.txt"), body);
        HttpTransfer transfer(trusting(server));
        QList<int> states;
        transfer.StateChanged = [&](int state) { states << state; };

        HttpReply reply;
        QCOMPARE(raisedBy(transfer, server.url(QStringLiteral("/ovp/update.txt")), &reply), 0);

        QCOMPARE(reply.body, body);
        QVERIFY(reply.isSuccess());
        QCOMPARE(transfer.ResponseCode(), 200);
        QCOMPARE(states, (QList<int> { 1, 3, 5, 7, 8, 12 }));
    }

    // What does not count as the file: the server's other answers come back as such (the caller
    // writes nothing); transfers that got no answer raise.
    void answersAndFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("raised");
        QTest::addColumn<int>("status");
        QTest::newRow("404 with an HTML page: an answer, not a file") << "/missing.txt" << 0 << 404;
        QTest::newRow("500: an answer, not a file") << "/broken" << 0 << 500;
        QTest::newRow("redirect to https on the same server is followed") << "/moved" << 0 << 200;
        QTest::newRow("redirect to http is refused") << "/downgrade" << int(httperror::RequestFailed) << 302;
        QTest::newRow("a server that never answers times out") << "/slow" << int(httperror::TimedOut) << 0;
    }
    void answersAndFailures()
    {
        QFETCH(QString, path);
        QFETCH(int, raised);
        QFETCH(int, status);
        WebServer server;
        WebServer plain(WebServer::Scheme::Http);
        QVERIFY2(server.isListening(), qPrintable(server.errorString()));
        server.serve(QStringLiteral("/file"), "content");
        server.serve(QStringLiteral("/broken"), "oops", 500, "text/plain");
        server.redirect(QStringLiteral("/moved"), server.url(QStringLiteral("/file")));
        server.redirect(QStringLiteral("/downgrade"), plain.url(QStringLiteral("/file")));
        plain.serve(QStringLiteral("/file"), "not from here");
        server.hang(QStringLiteral("/slow"));
        HttpTransfer transfer(trusting(server, 400));
        QList<int> states;
        transfer.StateChanged = [&](int state) { states << state; };

        HttpReply reply;
        QCOMPARE(raisedBy(transfer, server.url(path), &reply), raised);

        QVERIFY(plain.requests().isEmpty());
        if (raised) {
            QCOMPARE(states.constLast(), httpstate::Error);
            QVERIFY(!transfer.ResponseInfo().isEmpty());
            return;
        }
        QCOMPARE(reply.status, status);
        QCOMPARE(transfer.ResponseCode(), status);
        QCOMPARE(reply.isSuccess(), status == 200);
        QCOMPARE(states.constLast(), status == 200 ? httpstate::ResponseCompleted : httpstate::Error);
        if (status == 200)
            QCOMPARE(reply.body, QByteArray("content"));
    }

    // A body far bigger than a download may hold, from a server on a thread of its own that sends
    // as fast as the connection takes it, faster than the disk writes: the body reaches the file
    // whole, while what the process holds grows by a few megabytes, not with the body.
    void aFastBodyGoesToTheFileNotToMemory()
    {
        constexpr qint64 Body = 64 * kMegabyte;
        WebServerThread served;
        QVERIFY2(served.isListening(), qPrintable(served.errorString()));
        served.call([](WebServer &server) { server.stream(QStringLiteral("/setup.exe"), Body); });
        HttpTransfer transfer(trusting(served));
        QTemporaryDir dir;
        SlowDiskFile file(dir.filePath(QStringLiteral("setup.exe.part")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const qint64 before = heldBytes();
        QVERIFY(before > 0);
        qint64 most = before;
        file.onWrite = [&](qint64) { most = qMax(most, heldBytes()); };

        const HttpReply reply = transfer.OpenURL(served.url(QStringLiteral("/setup.exe")), file, {});

        QVERIFY(reply.isSuccess());
        QVERIFY(reply.body.isEmpty());
        QCOMPARE(file.written, Body);
        QVERIFY2(most - before < 16 * kMegabyte,
            qPrintable(QStringLiteral("%1 MB more held").arg((most - before) / kMegabyte)));
    }

    // While a body comes in faster than the disk writes, the event loop keeps turning: between
    // two of its turns no more than a few megabytes reach the file, so a click waiting for its
    // turn (Cancel) is taken at once. A close given at a turn ends the transfer there, with
    // nothing written after it.
    void theEventLoopTurnsDuringAFastBody()
    {
        WebServerThread served;
        QVERIFY2(served.isListening(), qPrintable(served.errorString()));
        served.call([](WebServer &server) { server.stream(QStringLiteral("/setup.exe"), 3'000'000'000LL); });
        HttpTransfer transfer(trusting(served));
        QTemporaryDir dir;
        SlowDiskFile file(dir.filePath(QStringLiteral("setup.exe.part")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Unbuffered));

        // One turn of the event loop: a call that queues itself again each time it runs.
        QObject user;
        qint64 atLastTurn = 0;
        qint64 mostInOneTurn = 0;
        qint64 closedAt = -1;
        std::function<void()> turn = [&] {
            mostInOneTurn = qMax(mostInOneTurn, file.written - atLastTurn);
            atLastTurn = file.written;
            if (file.written >= 32 * kMegabyte) {
                closedAt = file.written;
                transfer.Execute(QStringLiteral("CLOSE"));
                return;
            }
            QMetaObject::invokeMethod(&user, turn, Qt::QueuedConnection);
        };
        QMetaObject::invokeMethod(&user, turn, Qt::QueuedConnection);

        int raised = 0;
        try {
            transfer.OpenURL(served.url(QStringLiteral("/setup.exe")), file, {});
        } catch (const vbrt::VbError &e) {
            raised = e.number();
        }

        QVERIFY2(mostInOneTurn <= 4 * kMegabyte,
            qPrintable(QStringLiteral("%1 MB written in one turn").arg(mostInOneTurn / kMegabyte)));
        QCOMPARE(raised, int(httperror::RequestFailed));
        QVERIFY(closedAt >= 32 * kMegabyte);
        QCOMPARE(file.written, closedAt);
    }

    // Only the test's own certificate is trusted by the test's client, and only by it: without
    // it the same server is refused, as is a closed port.
    void untrustedServerOrNoServerRaises()
    {
        WebServer server;
        QVERIFY2(server.isListening(), qPrintable(server.errorString()));
        server.serve(QStringLiteral("/file"), "content");
        HttpTransferOptions systemTrust;
        systemTrust.systemProxy = false;
        HttpTransfer untrusting(systemTrust);
        QCOMPARE(raisedBy(untrusting, server.url(QStringLiteral("/file"))), int(httperror::RequestFailed));
        QVERIFY(server.requests().isEmpty());

        HttpTransfer transfer(trusting(server));
        QCOMPARE(raisedBy(transfer, QStringLiteral("https://127.0.0.1:1/file")), int(httperror::RequestFailed));
    }

    // The name a download is saved under: the URL path's last segment, decoded after the split,
    // and only a plain file name inside the folder.
    void downloadNames_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain setup") << "https://h/ovp/OrvaneSetup-3.9_1.EXE"
                                     << "OrvaneSetup-3.9_1.EXE" << true;
        QTest::newRow("query is not part of the name") << "https://h/ovp/setup.exe?x=1"
                                                       << "setup.exe" << true;
        QTest::newRow("encoded slash stays in the name") << "https://h/ovp/..%2F..%2Fevil.exe"
                                                         << "../../evil.exe" << false;
        QTest::newRow("encoded dots") << "https://h/ovp/%2E%2E"
                                      << ".." << false;
        QTest::newRow("dot-dot segment") << "https://h/ovp/.."
                                         << ".." << false;
        QTest::newRow("single dot") << "https://h/ovp/."
                                    << "." << false;
        QTest::newRow("folder address") << "https://h/ovp/"
                                        << "" << false;
        QTest::newRow("blank in the name") << "https://h/ovp/my%20setup.exe"
                                           << "my setup.exe" << false;
        QTest::newRow("backslash in the name") << "https://h/ovp/a%5Cb.exe"
                                               << "a\\b.exe" << false;
        QTest::newRow("non-ASCII letter") << "https://h/ovp/%C3%BC.exe" << QString::fromUtf8("\xc3\xbc.exe") << false;
    }
    void downloadNames()
    {
        QFETCH(QString, url);
        QFETCH(QString, segment);
        QFETCH(bool, accepted);
        QCOMPARE(lastPathSegment(url), segment);
        const QString path = safeChildPath(QStringLiteral("/tmp/downloads"), segment);
        QCOMPARE(path.isEmpty(), !accepted);
        if (accepted)
            QCOMPARE(path, QStringLiteral("/tmp/downloads/") + segment);
    }
};

ORVANE_TEST_GUILESS_MAIN(TestHttpTransfer)
#include "tst_httptransfer.moc"
