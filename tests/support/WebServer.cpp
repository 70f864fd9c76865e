/*
 * Runs a loopback HTTP or HTTPS server whose answers come from a table of routes keyed by URL
 * path. For HTTPS the constructor first makes a self-signed certificate with openssl, then listens
 * on a port the system picks. Each accepted socket gathers bytes in a dynamic property until the
 * headers end. answer() then picks a route and writes a whole response, stays silent, or hands
 * over to sendMade(), which makes the body as the connection drains. WebServerThread builds the
 * same server on a worker thread and reaches it only through blocking queued calls.
 */
#include "tests/support/WebServer.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace testsupport {
namespace {

// Name of the dynamic property in which each socket keeps the request bytes read so far, since
// headers can arrive over several readyRead signals.
const char *const BufferProperty = "webserver.request";

// Reason phrase for the status line. Any status not listed, such as 303, gets the word "Status".
QByteArray reasonOf(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

WebServer::WebServer(Scheme scheme, QObject *parent)
    : QObject(parent)
    , m_scheme(scheme)
{
    if (m_scheme == Scheme::Https) {
        // Without a certificate no server object is made, so isListening() returns false and
        // port() returns 0, with m_error already set by makeCertificate().
        if (!makeCertificate())
            return;
        auto ssl = std::make_unique<QSslServer>();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(m_certificate);
        configuration.setPrivateKey(m_key);
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(configuration);
        m_server = std::move(ssl);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    // Drains every pending connection each time the signal fires, since several may queue before
    // it is handled.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (m_server->hasPendingConnections())
            takeConnection(m_server->nextPendingConnection());
    });
    // Port 0 lets the system choose a free port; port() reads it back.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        m_error = m_server->errorString();
}

WebServer::~WebServer() = default;

bool WebServer::makeCertificate()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    // m_dir is the temporary directory that holds the key and certificate files for this server's
    // lifetime.
    if (openssl.isEmpty() || !m_dir.isValid()) {
        m_error = QStringLiteral("openssl is needed to make the test server's certificate");
        return false;
    }
    const QString keyFile = m_dir.filePath(QStringLiteral("key.pem"));
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(openssl,
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-keyout"), keyFile, QStringLiteral("-out"), certificateFile(), QStringLiteral("-days"),
            QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
            QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost") });
    // Waits up to 30 seconds. Both output channels are merged, so the error text carries whatever
    // openssl printed.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        m_error = QStringLiteral("openssl failed: ") + QString::fromLocal8Bit(process.readAll());
        return false;
    }
    QFile key(keyFile);
    QFile certificate(certificateFile());
    if (!key.open(QIODevice::ReadOnly) || !certificate.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("the test certificate cannot be read");
        return false;
    }
    // The key is read as an EC key, matching the "-newkey ec" request above.
    m_key = QSslKey(key.readAll(), QSsl::Ec);
    m_certificate = QSslCertificate(certificate.readAll());
    if (m_key.isNull() || m_certificate.isNull()) {
        m_error = QStringLiteral("the test certificate is not valid");
        return false;
    }
    return true;
}

bool WebServer::isListening() const
{
    return m_server && m_server->isListening();
}

quint16 WebServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

QString WebServer::url(const QString &path) const
{
    const QString scheme = m_scheme == Scheme::Https ? QStringLiteral("https") : QStringLiteral("http");
    // Always the numeric loopback address, which the certificate names in its subjectAltName.
    return scheme + QStringLiteral("://127.0.0.1:") + QString::number(port()) + path;
}

void WebServer::serve(const QString &path, const QByteArray &body, int status, const QByteArray &contentType)
{
    Route route;
    route.status = status;
    route.body = body;
    route.contentType = contentType;
    // Setting a path again replaces its earlier route, whether that came from serve, redirect,
    // hang, stream or drip.
    m_routes.insert(path, route);
}

void WebServer::redirect(const QString &path, const QString &location, int status)
{
    Route route;
    route.status = status;
    // A redirect has an empty body and no content type, so it goes out with "Content-Length: 0".
    route.location = location.toUtf8();
    m_routes.insert(path, route);
}

void WebServer::hang(const QString &path)
{
    Route route;
    route.hang = true;
    m_routes.insert(path, route);
}

void WebServer::stream(const QString &path, qint64 size, qint64 stallAfter)
{
    Route route;
    route.madeSize = size;
    route.stallAfter = stallAfter;
    m_routes.insert(path, route);
}

void WebServer::drip(const QString &path, int intervalMs)
{
    Route route;
    // The megabyte only sets the announced Content-Length and the count at which the timer stops
    // writing.
    route.madeSize = 1024 * 1024;
    route.dripMs = intervalMs;
    m_routes.insert(path, route);
}

void WebServer::remove(const QString &path)
{
    m_routes.remove(path);
}

void WebServer::whenAsked(const QString &path, std::function<void()> step)
{
    // One step per path, and a later call replaces it. It runs on every request for that path, not
    // only the first.
    m_whenAsked.insert(path, std::move(step));
}

QSslConfiguration WebServer::clientSslConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This server's certificate becomes the only CA, replacing the system roots, so verification
    // of any other host fails.
    configuration.setCaCertificates({ m_certificate });
    return configuration;
}

QString WebServer::certificateFile() const
{
    return m_dir.filePath(QStringLiteral("certificate.pem"));
}

void WebServer::takeConnection(QTcpSocket *socket)
{
    if (!socket)
        return;
    // Parented to the server, so sockets still open are deleted with it; otherwise each one is
    // deleted once its peer disconnects.
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        // Bytes accumulate until the blank line that ends the headers. A request body after it is
        // never waited for.
        QByteArray request = socket->property(BufferProperty).toByteArray() + socket->readAll();
        socket->setProperty(BufferProperty, request);
        if (request.contains("\r\n\r\n"))
            answer(socket, request);
    });
}

void WebServer::answer(QTcpSocket *socket, const QByteArray &request)
{
    // Answered once: a request line like "GET /path?query HTTP/1.1".
    socket->setProperty(BufferProperty, QByteArray());
    // Example: for "GET /a%20b?x=1 HTTP/1.1", words[1] is "/a%20b?x=1" and the path is "/a%20b".
    // The encoding is kept and the query dropped, so routes must be registered in that form.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = words.size() >= 2 ? QString::fromUtf8(words.at(1)) : QString();
    const QString path = QUrl(target).path(QUrl::FullyEncoded);
    m_requests.append(path);
    // The step runs before the route lookup, so it can add, change or remove the route that this
    // very request gets.
    if (const auto step = m_whenAsked.value(path))
        step();

    Route route;
    const auto found = m_routes.constFind(path);
    if (found != m_routes.constEnd()) {
        route = *found;
    } else {
        route.status = 404;
        route.body = "<!DOCTYPE html>\n<html><body><h1>404 Not Found</h1></body></html>\n";
        route.contentType = "text/html";
    }
    // A hung request gets no bytes, and this side never closes it; the socket remains until the
    // client leaves.
    if (route.hang)
        return;
    if (route.madeSize >= 0) {
        sendMade(socket, path, route);
        return;
    }

    QByteArray response = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonOf(route.status) + "\r\n";
    if (!route.location.isEmpty())
        response += "Location: " + route.location + "\r\n";
    if (!route.contentType.isEmpty())
        response += "Content-Type: " + route.contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += route.body;
    socket->write(response);
    // Called after the write, so the data already queued still goes out before the connection
    // ends.
    socket->disconnectFromHost();
}

void WebServer::sendMade(QTcpSocket *socket, const QString &path, const Route &route)
{
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + QByteArray::number(route.madeSize) + "\r\nConnection: close\r\n\r\n");
    // Shared by the lambdas, so each connection keeps its own count between calls, while m_sent
    // sums bytes per path over all connections.
    auto sent = std::make_shared<qint64>(0);
    if (route.dripMs > 0) {
        auto *timer = new QTimer(socket);
        connect(timer, &QTimer::timeout, socket, [this, socket, path, sent, size = route.madeSize] {
            // Stops at the announced size or when the socket is no longer connected. The timer
            // lives until the socket is deleted.
            if (*sent < size && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write("x", 1);
                ++*sent;
                ++m_sent[path];
            }
        });
        timer->start(route.dripMs);
        return;
    }
    // A piece more each time the connection has taken what it was given.
    const qint64 size = route.madeSize;
    // Example: stream("/stuck", 10'000'000, 65536) gives a limit of 65536. Once that is sent,
    // *sent never equals size, so the connection stays open. A stallAfter above size is capped at
    // size.
    const qint64 limit = route.stallAfter >= 0 ? qMin(route.stallAfter, size) : size;
    auto *ssl = qobject_cast<QSslSocket *>(socket);
    const auto more = [this, socket, ssl, path, sent, size, limit] {
        constexpr qint64 Piece = 64 * 1024;
        // Over TLS, both the plain and the encrypted backlog count, so neither buffer grows past
        // about one piece.
        const auto queued = [&] { return socket->bytesToWrite() + (ssl ? ssl->encryptedBytesToWrite() : 0); };
        // Keeps the queue just under 64 KiB on each call. For example, a 100,000-byte body goes
        // out as 65,536 bytes, then 34,464 once bytesWritten reports progress.
        while (*sent < limit && queued() < Piece && socket->state() == QAbstractSocket::ConnectedState) {
            const qint64 piece = qMin(Piece, limit - *sent);
            socket->write(QByteArray(piece, 'x'));
            *sent += piece;
            m_sent[path] += piece;
        }
        // Only a body sent in full closes the connection.
        if (*sent == size)
            socket->disconnectFromHost();
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, more);
    if (ssl)
        connect(ssl, &QSslSocket::encryptedBytesWritten, socket, more);
    // This call starts the flow; later calls come from bytesWritten or encryptedBytesWritten as
    // the queue drains.
    more();
}

WebServerThread::WebServerThread(WebServer::Scheme scheme)
    : m_context(std::make_unique<QObject>())
{
    m_thread.start();
    // The thread is started first, so its event loop can run the queued call on the context
    // object.
    m_context->moveToThread(&m_thread);
    QMetaObject::invokeMethod(
        m_context.get(),
        [&] {
            // Made on the worker thread, so the server and its sockets belong to that thread. The
            // values copied out let the test read them without crossing threads.
            m_server = new WebServer(scheme);
            m_listening = m_server->isListening();
            m_error = m_server->errorString();
            m_base = m_server->url();
            m_clientSsl = m_server->clientSslConfiguration();
        },
        Qt::BlockingQueuedConnection);
}

WebServerThread::~WebServerThread()
{
    QMetaObject::invokeMethod(
        m_context.get(), [this] { delete m_server; }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void WebServerThread::call(const std::function<void(WebServer &)> &work)
{
    QMetaObject::invokeMethod(
        m_context.get(), [&] { work(*m_server); }, Qt::BlockingQueuedConnection);
}

} // namespace testsupport
