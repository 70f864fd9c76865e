/*
 * Writes one billing category as a User row with its identifier and name bound as parameters;
 * Insert gives false when the statement raises.
 */
#include "ovlogimp/clsItemUser.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsConnection.h"

namespace ovlogimp {

bool clsItemUser::Insert(const clsConnection &connection)
{
    common::Procedure proc(common::Deliverable::OVLogImp, QStringLiteral("clsItemUser:Insert"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        connection.DBConnection()->Execute(
            QStringLiteral("INSERT INTO User (User_ID,USerName) VALUES (?,?)"), { m_userId, m_userName });
        result = true;
    });
    return result;
}

} // namespace ovlogimp
