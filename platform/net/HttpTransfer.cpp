#include "platform/net/HttpTransfer.h"

#include "platform/files/FileStatements.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDevice>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>

#include <optional>

namespace platform {
namespace {

class SystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override { return systemProxyForQuery(query); }
};

// Errors of the connection itself (1-99) and of a proxy (101-199): no answer came from the
// server. Everything else that carries an HTTP status is the server's answer.
bool isTransportError(QNetworkReply::NetworkError error)
{
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

[[noreturn]] void raiseTooLarge(qint64 maxBytes)
{
    vbrt::raise(httperror::RequestFailed, QStringLiteral("The file is larger than %1 bytes").arg(maxBytes));
}

// A body on its way to a file is held to this much between the network and the file: the
// connection waits while it is full, so a server faster than the disk costs no memory, and the
// events that carry the body never crowd out the window's own (Cancel among them).
constexpr qint64 ReadBufferBytes = 1024 * 1024;
// And taken from it in pieces of this size, each written before the next is read.
constexpr qint64 WriteChunkBytes = 64 * 1024;

} // namespace

HttpReply IHttpTransfer::OpenURL(const QString &url, QFileDevice &file, const TransferLimits &limits)
{
    HttpReply reply = OpenURL(url);
    if (!reply.isSuccess())
        return reply;
    if (limits.maxBytes > 0 && reply.body.size() > limits.maxBytes)
        raiseTooLarge(limits.maxBytes);
    writeChecked(file, reply.body);
    reply.body.clear();
    return reply;
}

HttpTransfer::HttpTransfer(HttpTransferOptions options)
    : m_options(std::move(options))
    , m_manager(std::make_unique<QNetworkAccessManager>())
{
    if (m_options.systemProxy)
        m_manager->setProxyFactory(new SystemProxyFactory);
    else
        m_manager->setProxy(QNetworkProxy::NoProxy);
    m_manager->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

HttpTransfer::~HttpTransfer()
{
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->abort();
    }
}

void HttpTransfer::raiseState(int state)
{
    if (StateChanged)
        StateChanged(state);
}

HttpReply HttpTransfer::OpenURL(const QString &url)
{
    return fetch(url, nullptr, {});
}

HttpReply HttpTransfer::OpenURL(const QString &url, QFileDevice &file, const TransferLimits &limits)
{
    return fetch(url, &file, limits);
}

HttpReply HttpTransfer::fetch(const QString &url, QFileDevice *file, const TransferLimits &limits)
{
    if (m_reply)
        vbrt::raise(httperror::StillExecuting, QStringLiteral("Still executing last request"));
    m_responseCode = 0;
    m_responseInfo.clear();

    const QUrl address(url, QUrl::StrictMode);
    if (!address.isValid() || address.host().isEmpty()) {
        m_responseCode = httperror::RequestFailed;
        m_responseInfo = QStringLiteral("The address is not valid: ") + url;
        raiseState(httpstate::Error);
        vbrt::raise(httperror::RequestFailed, m_responseInfo);
    }

    QNetworkRequest request(address);
    request.setTransferTimeout(m_options.transferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (m_options.ssl)
        request.setSslConfiguration(*m_options.ssl);
    // HTTP/2 tops its receive windows up whether or not the body has been read, so the read
    // buffer below would not hold the server back; HTTP/1.1 stops reading the connection instead.
    if (file)
        request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);

    raiseState(httpstate::ResolvingHost);
    raiseState(httpstate::Connecting);
    QNetworkReply *reply = m_manager->get(request);
    if (file)
        reply->setReadBufferSize(ReadBufferBytes);
    m_reply = reply;
    raiseState(httpstate::Requesting);

    bool receiving = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (!receiving) {
            receiving = true;
            raiseState(httpstate::ReceivingResponse);
        }
    });
    // Execute("CLOSE") during the wait aborts the reply, which then finishes as cancelled.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    // Into a file, the body is written as it comes and held to its limits; what ends the
    // transfer early is raised once the wait is over.
    std::optional<vbrt::VbError> failure;
    qint64 received = 0;
    const auto take = [&](const QByteArray &data) {
        if (failure || data.isEmpty())
            return;
        received += data.size();
        try {
            if (limits.maxBytes > 0 && received > limits.maxBytes)
                raiseTooLarge(limits.maxBytes);
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status >= 200 && status < 300)
                writeChecked(*file, data);
        } catch (const vbrt::VbError &e) {
            failure = e;
            reply->abort();
        }
    };
    const auto drain = [&] {
        while (!failure && reply->isOpen() && reply->bytesAvailable() > 0)
            take(reply->read(WriteChunkBytes));
    };
    if (file)
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, drain);
    // The time-out between data does not end a transfer whose data keep coming, however slowly.
    QTimer overall;
    if (limits.overallTimeoutMs > 0) {
        overall.setSingleShot(true);
        QObject::connect(&overall, &QTimer::timeout, &loop, [reply] { reply->abort(); });
        overall.start(limits.overallTimeoutMs);
    }
    if (!reply->isFinished())
        loop.exec();
    overall.stop();
    if (file)
        drain();
    // The wait also ends when the program leaves its event loops; the transfer goes with it.
    const bool cancelled = m_reply == nullptr || !reply->isFinished();
    m_reply = nullptr;
    if (!reply->isFinished())
        reply->abort();

    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    HttpReply answer;
    answer.status = status.isValid() ? status.toInt() : 0;
    answer.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (!file && reply->isOpen())
        answer.body = reply->readAll();
    const QString errorText = reply->errorString();
    reply->deleteLater();

    if (failure) {
        m_responseCode = failure->number();
        m_responseInfo = failure->description();
        raiseState(httpstate::Error);
        throw *failure;
    }
    if (cancelled || isTransportError(error) || answer.status == 0) {
        const bool timedOut
            = !cancelled && (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError);
        const int number = timedOut ? httperror::TimedOut : httperror::RequestFailed;
        m_responseCode = answer.status ? answer.status : number;
        m_responseInfo = timedOut ? QStringLiteral("Request timed out") : errorText;
        raiseState(httpstate::Error);
        vbrt::raise(number, m_responseInfo);
    }

    m_responseCode = answer.status;
    m_responseInfo = answer.reason;
    if (!answer.isSuccess()) {
        raiseState(httpstate::Error);
        return answer;
    }
    raiseState(httpstate::ResponseReceived);
    raiseState(httpstate::ResponseCompleted);
    return answer;
}

void HttpTransfer::Execute(const QString &operation)
{
    const QString op = operation.trimmed().toUpper();
    if (op != QLatin1String("CLOSE") && op != QLatin1String("QUIT"))
        return;
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->abort();
    }
}

QString lastPathSegment(const QString &url)
{
    // Split first, decode after: an encoded "/" ("%2F") stays inside the name, where the
    // name check refuses it.
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    return QUrl::fromPercentEncoding(segment.toUtf8());
}

QString safeChildPath(const QString &folder, const QString &name)
{
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9._-]+$"));
    if (folder.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || !plainName.match(name).hasMatch())
        return {};
    const QString base = QDir::cleanPath(QDir(folder).absolutePath());
    const QString joined = QDir::cleanPath(base + QLatin1Char('/') + name);
    if (!joined.startsWith(base + QLatin1Char('/')))
        return {};
    return joined;
}

} // namespace platform
