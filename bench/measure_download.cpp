// Download: a 256 MB setup from an HTTPS server on 127.0.0.1 that sends from a thread of its own
// as fast as the connection takes it, fetched by the live update's transfer into a file (a
// megabyte at most held between the network and the disk). The baseline fetches the same body
// with a bare QNetworkAccessManager that writes whatever has come at each readyRead, holding as
// much as the server gets ahead.

#include "bench/Measures.h"

#include "platform/net/HttpTransfer.h"
#include "tests/support/WebServer.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace bench {

void download(Report &report)
{
    constexpr qint64 Body = 256LL * 1024 * 1024;
    testsupport::WebServerThread served;
    if (!served.isListening()) {
        report.note(QStringLiteral("the test server did not start (%1); download skipped").arg(served.errorString()));
        return;
    }
    served.call([](testsupport::WebServer &server) { server.stream(QStringLiteral("/setup.exe"), Body); });
    const QString url = served.url(QStringLiteral("/setup.exe"));
    Scratch scratch;
    const QString path = scratch.path(QStringLiteral("setup.exe.part"));

    bool whole = true;
    const double ours = medianMs(3, [&] {
        platform::HttpTransferOptions options;
        options.systemProxy = false;
        options.ssl = served.clientSslConfiguration();
        platform::HttpTransfer transfer(options);
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        transfer.OpenURL(url, file, {});
        whole = whole && file.size() == Body;
    });
    const double raw = medianMs(3, [&] {
        QNetworkAccessManager manager;
        manager.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest request(url);
        request.setSslConfiguration(served.clientSslConfiguration());
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        QNetworkReply *reply = manager.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] { file.write(reply->readAll()); });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        file.write(reply->readAll());
        whole = whole && file.size() == Body;
        delete reply;
    });
    report.line(QStringLiteral("setup download, 256 MB over HTTPS"), ours,
        QStringLiteral("QNetworkAccessManager, readAll"), raw, whole ? QString() : QStringLiteral("BODY CUT SHORT"));
}

} // namespace bench
