#pragma once

#include "ovrptfct/SessionsLayout.h"
#include "patronstore/PatronStoreHost.h"

namespace ovrptfct {

// The layout of "Active Members Sessions": one line per session with the member's name, totals
// and five figures of use.
class acrActiveMembers : public SessionsLayout
{
public:
    explicit acrActiveMembers(clsRPTFactory &factory);

    // DBMembers: the members keyed by ID; null when the members database cannot be reached.
    void setDBMembers(patronstore::MemberCollection members) { m_members = std::move(members); }

protected:
    bool formatRow() override;
    void detailAfterPrint() override;
    QString totalTimeText() const override;
    double productivityHours() const override;

private:
    // First and last name; empty for a blank ID, " " for an ID no longer in the collection.
    QString msGetMemberName(const QString &memberID) const;

    patronstore::MemberCollection m_members;
};

} // namespace ovrptfct
