/*
 * Loads, keeps and writes one member's Members row. SetAttributes fills the record from a
 * recordset's current row, UpdateMemberDetails writes every column back by ID, and the account is
 * either made on first read or reloaded by member ID through the host's connection. Each operation
 * runs inside a reporting procedure whose steps name the place a failure is reported from, and it
 * returns true only when its body ran to the end.
 */
#include "patronstore/clsMemberItem.h"

#include "common/modErrorHandling.h"
#include "patronstore/modFunctions.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vbrt/Convert.h"

namespace patronstore {

clsMemberItem::clsMemberItem(HostPtr host)
    : m_host(std::move(host))
{ }

AccountPtr clsMemberItem::Account()
{
    // After the first read the same account object is returned each time, so changes made through
    // it stay with the member until setAccount or FetchAccount replaces it.
    if (!m_Account)
        m_Account = std::make_shared<clsAccountItem>(m_host);
    return m_Account;
}

bool clsMemberItem::FetchAccount()
{
    common::Procedure proc(common::Deliverable::PatronStore, QStringLiteral("clsMemberItem:FetchAccount "));
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("00");
        // The account is replaced before loading, so a load that fails still leaves the member
        // holding this new account rather than the earlier one.
        m_Account = std::make_shared<clsAccountItem>(m_host);
        proc.step("01");
        result = m_Account->FetchAccount(m_ID);
    });
    return result;
}

bool clsMemberItem::SetAttributes(const db::Recordset &objRS)
{
    common::Procedure proc(common::Deliverable::PatronStore, QStringLiteral("clsMemberItem:SetAttributes "));
    proc.step(QString());
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        auto field = [&](const char *name) { return objRS.Fields(QLatin1String(name)).Value(); };
        setID(field("ID").toString());
        setFirstName(NullToStr(field("FirstName")));
        setLastName(NullToStr(field("LastName")));
        setAddress(NullToStr(field("Address")));
        setCreateDate(field("CreatedDate").toString());
        setDueDate(field("DueDate").toString());
        setLastUpdateDate(field("LastUpdateDate").toString());
        setE_mail(NullToStr(field("Email")));
        setPhoneNo(field("PhoneNo").toString());
        setComments(NullToStr(field("Comments")));
        // MinutesUsed is rounded before it becomes a whole number, so a stored 12.6 becomes 13; a
        // Null is first turned into a number by NullToDbl.
        setMinutesUsed(vbrt::CLng(vbrt::Round(NullToDbl(field("MinutesUsed")))));
        result = true;
    });
    return result;
}

bool clsMemberItem::UpdateMemberDetails()
{
    common::Procedure proc(common::Deliverable::PatronStore, QStringLiteral("clsMemberItem.UpdateMemberDetails"));
    bool result = false;
    proc.run([&] {
        proc.step("00");
        const QString sql = QStringLiteral(
            "UPDATE Members SET FirstName=?,LastName=?,Address=?,CreatedDate=?,DueDate=?,LastUpdateDate=?,Email=?,"
            "PhoneNo=?,Comments=?,MinutesUsed=? WHERE ID=?");
        // The values follow the placeholders' order, with the ID last for the WHERE clause;
        // changing one list without the other writes values into the wrong columns.
        const QVariantList values { m_FirstName, m_LastName, m_Address, m_CreateDate, m_DueDate, m_LastUpdateDate,
            m_E_mail, m_PhoneNo, m_Comments, m_MinutesUsed, m_ID };
        proc.step("01");
        m_host->connection()->Execute(sql, values);
        // The result tells that the statement ran, not how many rows it changed.
        result = true;
    });
    return result;
}

} // namespace patronstore
