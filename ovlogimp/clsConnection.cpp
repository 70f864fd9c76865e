/*
 * Wraps a dbgate::clsSignOn that is created on the first SignOn and kept for later calls. Until
 * then, IsConnected answers false and DBConnection answers null. SignOn shows the hourglass while
 * it opens the path. On a raised error it restores the pointer, reports the error under the title
 * given at construction, and returns false.
 */
#include "ovlogimp/clsConnection.h"

#include "dbgate/clsSignOn.h"
#include "ovlogimp/ReportsDatabase.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"

namespace ovlogimp {

clsConnection::clsConnection(common::Deliverable reporter)
    : m_reporter(reporter)
{ }

clsConnection::~clsConnection() = default;

bool clsConnection::IsConnected() const
{
    return m_signOn && m_signOn->IsConnectedOK();
}

std::shared_ptr<db::Connection> clsConnection::DBConnection() const
{
    return m_signOn ? m_signOn->DBConnection() : nullptr;
}

QString clsConnection::defaultPath()
{
    return platform::joinPath(platform::dllFolder(), QString::fromLatin1(ReportsDatabaseFileName));
}

bool clsConnection::SignOn(const QString &sDBPath)
{
    common::Procedure proc(m_reporter, QStringLiteral("clsConnection:SignOn"));
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run(
        [&] {
            proc.step("01");
            if (!m_signOn)
                m_signOn = std::make_unique<dbgate::clsSignOn>();
            proc.step("02");
            // Only an empty or all-blank path falls back to the default. Any other path is used
            // untrimmed, exactly as given.
            const QString path = sDBPath.trimmed().isEmpty() ? defaultPath() : sDBPath;
            m_signOn->setDBPath(path);
            // The result is the sign-on's own connected state after the path is set, so a path
            // that fails to open without raising still returns false.
            result = m_signOn->IsConnectedOK();
        },
        [&](const vbrt::VbError &e) {
            // The pointer is restored before the report, so the message is not shown under the
            // hourglass.
            platform::pointer().setScreen(platform::PointerDefault);
            proc.report(e.number(), e.description() + QStringLiteral("\r\n\r\nError openning Conetion"));
            return true;
        });
    // Covers the success path. After an error the pointer is simply set to the default a second
    // time.
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

} // namespace ovlogimp
