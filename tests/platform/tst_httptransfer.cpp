#include "platform/net/HttpTransfer.h"
#include "platform/vbrt/VbError.h"
#include "tests/support/WebServer.h"
#include "tests/support/TestMain.h"

#include <QTest>

using namespace platform;
using testsupport::WebServer;

namespace {

HttpTransferOptions trusting(const WebServer &server, int timeoutMs = 10000)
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
