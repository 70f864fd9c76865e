#pragma once

#include "patronstore/PatronStoreHost.h"
#include "patronstore/SessionDebit.h"
#include "platform/vbrt/Currency.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace panes {

// What a look-up of a member in the members database came to.
enum class LookUp {
    Found,
    // The database answered and holds no such member.
    NotFound,
    // The database could not answer (held by another program, a full disk): told in words.
    Unanswered,
};

// Whose doing a look-up is. What the members database cannot answer for the operator's look-up
// is told in a box; one the network causes (a guard's report on the selected station) opens no
// box, and what it could not do is told by the member's Save.
enum class LookUpCause {
    Operator,
    Network,
};

// The member account pane as its host drives it (patronaccnt::ucPatronAccnt implements it): its
// look, the member it shows, and the bookings of a session.
class IMemberAccountPane
{
public:
    virtual ~IMemberAccountPane() = default;

    virtual void setVisible(bool bVisible) = 0;
    virtual void setEditMode(int value) = 0;
    virtual void setHideTransactions(bool value) = 0;
    virtual void setOCXBorderStyle(int value) = 0;
    virtual void setHideSearch(bool value) = 0;
    virtual void SetMemberIDsCombo(const patronstore::MemberCollection &colMembers) = 0;

    virtual QString MemberID() const = 0;
    virtual void ClearAll(int32_t lngWhatGrid) = 0;
    // The member asked for, looked up; the pane keeps one it cannot show (NotFound, Unanswered) by
    // his identifier. With every text empty the pane is emptied, and nothing is found.
    virtual LookUp FetchMember(const QString &strMemID = {}, const QString &strFirstName = {},
        const QString &strLastName = {}, qintptr lngWndHndl = 0, LookUpCause eCause = LookUpCause::Operator)
        = 0;
    // A member's session as his account takes it, the pane's events asked first
    // (BeforeMinutesChanged, then BeforeBallanceChanged with minus the charge): the minutes and
    // the charge written in one transaction of the members database, waiting uncommitted for the
    // books to take the session's line. Never null: its Failure() says why the account cannot
    // take it.
    virtual std::unique_ptr<patronstore::SessionDebit> BeginSessionDebit(
        const QString &strMemberID, int32_t lMinutes, vbrt::Currency curCharge, const QString &strTransDetails)
        = 0;
};

} // namespace panes
