#pragma once

#include <QByteArray>
#include <QSslConfiguration>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileDevice;
class QNetworkAccessManager;
class QNetworkReply;

// The internet transfer control as the live update used it: one GET at a time whose body comes
// back as bytes, with the control's state numbers reported on the way. The call waits with the
// event loop running, so windows stay alive while a transfer is under way.
//
// Over QNetworkAccessManager: the system proxy, a transfer time-out between data, and redirects
// followed only when they are no less safe (an https address is never given up for http). A
// transfer into a file may also be held to a size and an overall time. A transfer that gets
// no answer (no connection, certificate refused, time-out, unsafe redirect) raises; an answer
// with a status outside 2xx is given back as such, so the caller never takes an error page for
// the file it asked for.
namespace platform {

// The state numbers of the transfer control; their texts belong to the window that shows them.
namespace httpstate {
inline constexpr int None = 0;
inline constexpr int ResolvingHost = 1;
inline constexpr int HostResolved = 2;
inline constexpr int Connecting = 3;
inline constexpr int Connected = 4;
inline constexpr int Requesting = 5;
inline constexpr int RequestSent = 6;
inline constexpr int ReceivingResponse = 7;
inline constexpr int ResponseReceived = 8;
inline constexpr int Disconnecting = 9;
inline constexpr int Disconnected = 10;
inline constexpr int Error = 11;
inline constexpr int ResponseCompleted = 12;
} // namespace httpstate

// Numbers a failed transfer raises, in the transfer control's range.
namespace httperror {
inline constexpr int RequestFailed = 35755;
inline constexpr int TimedOut = 35761;
inline constexpr int StillExecuting = 35764;
} // namespace httperror

// What one GET was answered with.
struct HttpReply
{
    int status = 0;
    QString reason;
    QByteArray body;
    bool isSuccess() const { return status >= 200 && status < 300; }
};

// What one transfer into a file may take: a body of at most maxBytes, and overallTimeoutMs in
// all, however steadily its data come (0: no limit of that kind).
struct TransferLimits
{
    qint64 maxBytes = 0;
    int overallTimeoutMs = 0;
};

class IHttpTransfer
{
public:
    virtual ~IHttpTransfer() = default;

    // Fetches the address. Raises (numbers above) when no answer came.
    virtual HttpReply OpenURL(const QString &url) = 0;
    // Fetches the address into the file as the body comes, so a body of any size, however fast
    // it comes, takes a megabyte or two of memory, and the event loop keeps taking the window's
    // events (Execute("CLOSE") among them) between its pieces. The reply carries no body, and an
    // answer that is no success writes nothing. Raises as the other OpenURL does, and also
    // RequestFailed for a body larger than the limit, TimedOut for a transfer that outlasts its
    // time, and 61 (disk full) or 57 for a write the file refused.
    // Here the body is fetched whole first; the real transfer streams it.
    virtual HttpReply OpenURL(const QString &url, QFileDevice &file, const TransferLimits &limits);
    // The status and reason of the last answer, or of the failure.
    virtual int ResponseCode() const = 0;
    virtual QString ResponseInfo() const = 0;
    // "CLOSE" and "QUIT" end a transfer under way; anything else is ignored.
    virtual void Execute(const QString &operation) = 0;

    // Called with each state number as the transfer goes on.
    std::function<void(int state)> StateChanged;
};

struct HttpTransferOptions
{
    int transferTimeoutMs = 60000;
    // The proxy the system names for each address; off gives a direct connection.
    bool systemProxy = true;
    // The TLS settings (trusted certificates); unset keeps the system's.
    std::optional<QSslConfiguration> ssl;
};

class HttpTransfer : public IHttpTransfer
{
public:
    explicit HttpTransfer(HttpTransferOptions options = {});
    ~HttpTransfer() override;

    HttpReply OpenURL(const QString &url) override;
    HttpReply OpenURL(const QString &url, QFileDevice &file, const TransferLimits &limits) override;
    int ResponseCode() const override { return m_responseCode; }
    QString ResponseInfo() const override { return m_responseInfo; }
    void Execute(const QString &operation) override;

private:
    HttpReply fetch(const QString &url, QFileDevice *file, const TransferLimits &limits);
    void raiseState(int state);

    HttpTransferOptions m_options;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    QNetworkReply *m_reply = nullptr;
    int m_responseCode = 0;
    QString m_responseInfo;
};

// The last segment of the address's path, percent-decoded ("" when the path ends in "/").
QString lastPathSegment(const QString &url);

// folder + "/" + name when name is a plain file name: letters, digits, ".", "_" and "-" only,
// not "." or "..", and the joined path stays inside the folder. "" for anything else.
QString safeChildPath(const QString &folder, const QString &name);

} // namespace platform
