#pragma once

#include "common/modErrorHandling.h"
#include "platform/db/Connection.h"

#include <QString>

#include <memory>

namespace dbgate {
class clsSignOn;
}

// The report side's way into the reports database. The log import owns one, the report
// factory another; each reports its failures under its own title, given at construction.
namespace ovlogimp {

class clsConnection
{
public:
    explicit clsConnection(common::Deliverable reporter = common::Deliverable::OVLogImp);
    ~clsConnection();
    clsConnection(const clsConnection &) = delete;
    clsConnection &operator=(const clsConnection &) = delete;

    // The sign-on's IsConnectedOK; False before the first SignOn.
    bool IsConnected() const;
    // The open connection; null before the first SignOn.
    std::shared_ptr<db::Connection> DBConnection() const;

    // Opens the reports database: sDBPath exactly as given, or "ovrpt.mdb" in the library's
    // own folder when it is empty or only blanks. A second call reuses the sign-on object.
    bool SignOn(const QString &sDBPath = {});

    // The file an empty path stands for.
    static QString defaultPath();

private:
    common::Deliverable m_reporter;
    std::unique_ptr<dbgate::clsSignOn> m_signOn;
};

} // namespace ovlogimp
