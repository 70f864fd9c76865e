#pragma once

#include "common/modErrorHandling.h"
#include "platform/db/Connection.h"

#include <QString>

#include <memory>

// DbGate's one class: opens a database file for its holder and explains to the operator, in
// words, why it could not. Each holder (data service, staff logon root, report factory, log
// import) keeps its own clsSignOn and so its own connection.
//
//     dbgate::clsSignOn signOn;
//     signOn.setDBPath(path);              // every failure box has been shown when this returns
//     if (signOn.IsConnectedOK())
//         signOn.DBConnection()->Execute(...);
namespace dbgate {

class clsSignOn
{
public:
    clsSignOn() = default;
    // The members service keeps its own sign-on, whose boxes and reports carry the service's
    // title instead of DbGate's.
    explicit clsSignOn(common::Deliverable owner)
        : m_owner(owner)
    { }
    clsSignOn(const clsSignOn &) = delete;
    clsSignOn &operator=(const clsSignOn &) = delete;

    // The connection held, open or not; null before the first attempt that got past the file
    // test. Shared: a holder that keeps it keeps it open after the sign-on is gone; the
    // connection closes when its last holder lets it go.
    std::shared_ptr<db::Connection> DBConnection() const { return m_connection; }

    // Stores the path and opens the file, trying the providers 3.51, 3.50 and 4.0 in turn.
    // A missing file leaves the connection held so far untouched; past the file test a new
    // connection replaces it.
    void setDBPath(const QString &path);

    // True when the last assignment to DBPath opened the database.
    bool IsConnectedOK() const { return m_connected; }
    // True when the last assignment to DBPath found the file held locked by another program in
    // the middle of a write; the operator has been told, and any other file would be no answer.
    bool IsInUse() const { return m_inUse; }

private:
    bool mbSet_DBConnection();
    bool mbIsFileExist(const QString &path);
    bool ExtractAll(const QString &fullPath, QString &fileName, QString &folder, QString &drive);
    QString title() const { return common::errorTitle(m_owner); }

    common::Deliverable m_owner = common::Deliverable::DbGate;
    QString m_path;
    // The file actually opened: the stored path, or the folder's entry whose name differs
    // only in case (the file test matches names without regard to case).
    QString m_foundPath;
    std::shared_ptr<db::Connection> m_connection;
    bool m_connected = false;
    bool m_inUse = false;
    int m_providerMissingCount = 0; // error 3706
    int m_failCount = 0; // E_FAIL
};

} // namespace dbgate
