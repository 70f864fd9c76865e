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
//     fetch(server.url("/liveupdate/ovp/update.txt"), server.clientSslConfiguration());
//
// Each request is answered with "Connection: close"; an address with no route gets a 404 with
// an HTML body. requests() lists the paths asked for, in order.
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
    void remove(const QString &path);

    QStringList requests() const { return m_requests; }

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
    };

    bool makeCertificate();
    void takeConnection(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &request);

    Scheme m_scheme;
    QTemporaryDir m_dir;
    QSslCertificate m_certificate;
    QSslKey m_key;
    std::unique_ptr<QTcpServer> m_server;
    QHash<QString, Route> m_routes;
    QStringList m_requests;
    QString m_error;
};

} // namespace testsupport
