#pragma once

#include "patronstore/MembersDatabase.h"
#include "patronstore/report/MoneyFigures.h"
#include "platform/report/TableLayout.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace patronstore {

// One line of a member list, as read from the members joined with their accounts.
struct MemberListRow
{
    QString ID;
    QString FirstName;
    QString LastName;
    QString CreatedDate;
    QString DueDate;
    QString Email;
    // As the members file holds it, to the ten-thousandth however large.
    StoredMoney Ballance;
    double MinutesUsed = 0;
};

// The member lists ("Valid Memberships", "Expired Memberships"): one line per member and the
// totals of balance, members and time at the end.
class acrAllMembers : public report::TableLayout
{
public:
    acrAllMembers();

    // RPTRecordSet: the rows to list, in the order they are to print.
    void setRPTRecordSet(QList<MemberListRow> rows) { m_rows = std::move(rows); }
    // ReportName: the caption of lblName.
    void setReportName(const QString &name);
    // SortBy: the text of fldSortBy.
    void setSortBy(int eSort);

protected:
    void reportStart() override;
    void groupHeaderFormat() override;
    bool detailFormat() override;
    void groupFooterFormat() override;
    void pageFooterFormat(int page) override;
    void reportEnd() override;

private:
    QList<MemberListRow> m_rows;
    int m_position = 0;
    // Added in whole ten-thousandths, so a long list adds up to the cent and a balance near the
    // range's top is counted like any other.
    MoneySum m_totalBalance;
    int16_t m_memberCount = 0;
    int32_t m_totalMinutes = 0;
};

} // namespace patronstore
