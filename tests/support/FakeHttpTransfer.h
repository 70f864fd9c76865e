#pragma once

#include "platform/net/HttpTransfer.h"
#include "platform/vbrt/VbError.h"

#include <QHash>
#include <QStringList>

// A scripted HTTP transfer: each address answers with its reply, or raises the number it is
// given; an address without a script raises a failed request. Every address asked for and every
// Execute is recorded. For tests of what a window makes of a transfer; tests of the transfer
// itself use the real one against tests/support/WebServer.
namespace testsupport {

class FakeHttpTransfer : public platform::IHttpTransfer
{
public:
    void answer(const QString &url, const platform::HttpReply &reply) { m_replies.insert(url, reply); }
    void fail(const QString &url, int number, const QString &info) { m_failures.insert(url, { number, info }); }

    platform::HttpReply OpenURL(const QString &url) override
    {
        requested << url;
        if (m_replies.contains(url)) {
            const platform::HttpReply reply = m_replies.value(url);
            code = reply.status;
            info = reply.reason;
            if (StateChanged)
                StateChanged(reply.isSuccess() ? platform::httpstate::ResponseCompleted : platform::httpstate::Error);
            return reply;
        }
        const auto failure = m_failures.value(url, { platform::httperror::RequestFailed, QStringLiteral("no script") });
        code = failure.first;
        info = failure.second;
        if (StateChanged)
            StateChanged(platform::httpstate::Error);
        vbrt::raise(failure.first, failure.second);
    }
    int ResponseCode() const override { return code; }
    QString ResponseInfo() const override { return info; }
    void Execute(const QString &operation) override { executed << operation; }

    int code = 0;
    QString info;
    QStringList requested;
    QStringList executed;

private:
    QHash<QString, platform::HttpReply> m_replies;
    QHash<QString, std::pair<int, QString>> m_failures;
};

} // namespace testsupport
