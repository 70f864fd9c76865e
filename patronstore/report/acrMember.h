#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"
#include "patronstore/report/MoneyFigures.h"
#include "platform/report/TableLayout.h"

#include <cstdint>

namespace patronstore {

// The member statement ("Member Account Details"): for each member a header with the member's
// details and balance, then the account's transactions with a running balance. A member whose
// account holds no transaction shows the header alone.
class acrMember : public report::TableLayout
{
public:
    acrMember();

    // Keeps the members (accounts and transactions loaded); False for none.
    bool Initialise(MemberCollection colMembers);

protected:
    void reportStart() override;
    void groupHeaderFormat() override;
    bool detailFormat() override;
    void pageFooterFormat(int page) override;

private:
    TransactionCollection transactionsOf(const MemberPtr &member) const;

    MemberPtr m_member;
    int32_t m_transPosition = -1;
    // Added in whole ten-thousandths, so a long statement adds up to the cent and amounts near
    // the range's top show to their last digit.
    MoneySum m_runningBalance;
    MemberCollection m_members;
    int32_t m_memberPosition = -1;
    bool m_headerShown = false;
    QColor m_back;
};

} // namespace patronstore
