#pragma once

#include "platform/db/Recordset.h"
#include "platform/vbrt/Variant.h"

#include <QString>
#include <QVariantList>

// Helpers shared by the staff record classes.
namespace ovlogon {

// A Null field gives ""; any other value its text.
QString NullToStr(const vbrt::Variant &value);
// A Null field gives 0; any other value is read as a number from the start of its text.
double NullToDbl(const vbrt::Variant &value);

// Every staff statement runs on the connection of the current logon root, so a holder can
// wrap several updates in one transaction begun on that connection. Both raise 91 when there
// is no current root or it has no connection yet.
db::Recordset openLogonRecordset(const QString &sql, const QVariantList &params = {});
void executeLogonStatement(const QString &sql, const QVariantList &params = {});

} // namespace ovlogon
