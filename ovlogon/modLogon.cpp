/*
 * Finds the database connection that every staff statement runs on, and reads fields that may be
 * Null. logonConnection goes from the current logon root to its connection, and raises
 * ObjectNotSet when either is missing. Each call to the recordset or statement helper looks the
 * root up again, so they follow whichever root is current.
 */
#include "ovlogon/modLogon.h"

#include "dbgate/clsSignOn.h"
#include "ovlogon/clsLogonMain.h"
#include "platform/db/Connection.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

namespace ovlogon {
namespace {

db::Connection &logonConnection()
{
    const std::shared_ptr<clsLogonMain> root = clsLogonMain::current();
    if (!root)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    const std::shared_ptr<db::Connection> connection = root->DBConnection()->DBConnection();
    if (!connection)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *connection;
}

} // namespace

QString NullToStr(const vbrt::Variant &value)
{
    return value.isNull() ? QString() : value.toString();
}

double NullToDbl(const vbrt::Variant &value)
{
    return value.isNull() ? 0.0 : vbrt::Val(value.toString());
}

db::Recordset openLogonRecordset(const QString &sql, const QVariantList &params)
{
    db::Recordset rs;
    // The recordset can be read only once, from front to back, and cannot be used to change rows.
    rs.Open(sql, params, logonConnection(), db::adOpenForwardOnly, db::adLockReadOnly);
    return rs;
}

void executeLogonStatement(const QString &sql, const QVariantList &params)
{
    logonConnection().Execute(sql, params);
}

} // namespace ovlogon
