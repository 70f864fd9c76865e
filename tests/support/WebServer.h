#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <functional>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A small web server on 127.0.0.1 for tests of code that fetches over HTTP: HTTPS with a
// certificate made for this server when it starts (openssl, an EC key, valid for 127.0.0.1 and
// "localhost" for two days), or plain HTTP. Only a client given clientSslConfiguration() trusts
// it; nothing is added to the system's trust.
//
//     testsupport::WebServer server;
//     QVERIFY2(server.isListening(), qPrintable(server.errorString()));
//     server.serve("/liveupdate/ovp/update.txt", "<Versions=3.8.4=...>\r\n");
//     server.serve("/missing", "<!DOCTYPE html><p>gone", 404);
//     server.redirect("/moved", "http://127.0.0.1:1/file");
//     server.hang("/slow");                       // never answers
//     server.stream("/big", 3'000'000'000);       // 3 GB made as the client takes them
//     server.stream("/stuck", 10'000'000, 65536); // 64 KiB of 10 MB, then nothing more
//     server.drip("/drip", 50);                   // one byte every 50 ms, for ever
//     server.whenAsked("/slow", [] { ... });      // runs once asked, before the answer
//     fetch(server.url("/liveupdate/ovp/update.txt"), server.clientSslConfiguration());
//
// Each request is answered with "Connection: close"; an address with no route gets a 404 with
// an HTML body. requests() lists the paths asked for, in order; bytesSent() counts the body
// bytes a route has handed to its connections, so a test sees how much a client took before it
// stopped.
namespace testsupport {

class WebServer : public QObject
{
    Q_OBJECT

public:
    enum class Scheme { Https, Http };

    explicit WebServer(Scheme scheme = Scheme::Https, QObject *parent = nullptr);
    ~WebServer() override;

    bool isListening() const;
    QString errorString() const { return m_error; }
    quint16 port() const;
    // "https://127.0.0.1:<port>" followed by the path.
    QString url(const QString &path = {}) const;

    void serve(const QString &path, const QByteArray &body, int status = 200,
        const QByteArray &contentType = "application/octet-stream");
    void redirect(const QString &path, const QString &location, int status = 302);
    void hang(const QString &path);
    // A body of the given size ("x" repeated), made a piece at a time as the connection drains,
    // so a body of gigabytes holds no memory here. Only the first stallAfter bytes are sent when
    // it is not negative; the connection then stays open with nothing more coming.
    void stream(const QString &path, qint64 size, qint64 stallAfter = -1);
    // Headers that announce a body of a megabyte, then one byte of it every intervalMs, for ever.
    void drip(const QString &path, int intervalMs);
    void remove(const QString &path);
    // Runs the step when the path is asked for, before anything of the answer goes out: what a
    // test does while a transfer is under way happens at a known point of it, not after a guessed
    // time.
    void whenAsked(const QString &path, std::function<void()> step);

    QStringList requests() const { return m_requests; }
    qint64 bytesSent(const QString &path) const { return m_sent.value(path); }

    // TLS settings for a client that trusts this server's certificate and nothing else.
    QSslConfiguration clientSslConfiguration() const;
    // The certificate in PEM form, as a file (for a child process that must trust it).
    QString certificateFile() const;

private:
    struct Route
    {
        int status = 200;
        QByteArray body;
        QByteArray contentType;
        QByteArray location;
        bool hang = false;
        // A body made as it is sent (stream, drip) instead of the body above.
        qint64 madeSize = -1;
        qint64 stallAfter = -1;
        int dripMs = 0;
    };

    bool makeCertificate();
    void takeConnection(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &request);
    void sendMade(QTcpSocket *socket, const QString &path, const Route &route);

    Scheme m_scheme;
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslKey m_key;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, Route> m_routes;
    QHash<QString, std::function<void()>> m_whenAsked;
    QStringList m_requests;
    QHash<QString, qint64> m_sent;
    QString m_error;
};

// The same server on a thread of its own, so that it sends as fast as the connection takes its
// data whatever the test's thread is busy with: a server on the client's thread can never send
// faster than its client reads.
//
//     testsupport::WebServerThread served;
//     served.call([](testsupport::WebServer &server) { server.stream("/big", 256 << 20); });
//     fetch(served.url("/big"), served.clientSslConfiguration());
class WebServerThread
{
public:
    explicit WebServerThread(WebServer::Scheme scheme = WebServer::Scheme::Https);
    ~WebServerThread();
    WebServerThread(const WebServerThread &) = delete;
    WebServerThread &operator=(const WebServerThread &) = delete;

    // Runs the work on the server's thread and returns once it is done: routes are set, and
    // requests and bytes sent read, this way.
    void call(const std::function<void(WebServer &)> &work);

    bool isListening() const { return m_listening; }
    QString errorString() const { return m_error; }
    QString url(const QString &path = {}) const { return m_base + path; }
    QSslConfiguration clientSslConfiguration() const { return m_clientSsl; }

private:
    QThread m_thread;
    std::unique_ptr<QObject> m_context;
    WebServer *m_server = nullptr;
    bool m_listening = false;
    QString m_error;
    QString m_base;
    QSslConfiguration m_clientSsl;
};

} // namespace testsupport
