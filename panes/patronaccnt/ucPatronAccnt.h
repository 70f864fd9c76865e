#pragma once

#include "panes/roles/MemberAccountPane.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberItem.h"

#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <memory>

class QFrame;
class QGroupBox;
class QPushButton;

namespace platform {
class FlexGrid;
}

namespace patronaccnt {

enum enumMemOCXEditMode {
    enuEditNone = 0,
    enuEditAccount = 1,
    enuEditTransactions = 2,
    enuEditAll = 3,
};

enum enumMemOCXBorderStyle {
    enuBorderNone = 0,
    enuBorderFixed = 1,
};

// The member the panes of one host show. Every pane made with the same object shows and
// changes the same member; the host that makes the panes owns it.
struct CurrentMember
{
    patronstore::MemberPtr member;
};

// The member account pane: one member's details, the account with its balance and the
// account's transactions, a search by identifier or names, and an amount cell that credits or
// debits the account. It holds no data of its own: everything comes from the members service
// of the host given.
//
// Hosts connect the events with Qt::DirectConnection: each handler runs before the raising
// statement goes on, so the by-reference answers count.
class ucPatronAccnt : public QWidget, public panes::IMemberAccountPane
{
    Q_OBJECT

public:
    // Panes made with the same CurrentMember share it; a null one gives the pane its own.
    explicit ucPatronAccnt(
        patronstore::HostPtr host, std::shared_ptr<CurrentMember> current = nullptr, QWidget *parent = nullptr);
    ~ucPatronAccnt() override;

    // The current member's identifier, or the one the host asked for whom the members database
    // could not answer for or does not hold (the pane shows his identifier alone); "" when there
    // is none.
    QString MemberID() const override;
    int OCXBorderStyle() const { return meOCXBorderStyle; }
    void setOCXBorderStyle(int value) override;
    bool HideSearch() const { return mbHideSearch; }
    void setHideSearch(bool value) override;
    // Takes effect at the next appearance update (another property set, or ClearAll(0)).
    int EditMode() const { return meEditMode; }
    void setEditMode(int value) override;
    bool HideTransactions() const { return mbHideTransactions; }
    void setHideTransactions(bool value) override;

    bool Initialise(const patronstore::MemberPtr &objMember);
    // Searches by the texts given; with all three empty it clears the pane instead. A member whom
    // the members database cannot answer for (held by another program, a full disk) is told in
    // words, unless the network caused the look-up; he, and one it does not hold, stays the pane's
    // member by his identifier, for the host to charge or refuse: a look-up never takes a member
    // off, the operator does (an emptied identifier cell, the Clear button).
    panes::LookUp FetchMember(const QString &strMemID = {}, const QString &strFirstName = {},
        const QString &strLastName = {}, qintptr lngWndHndl = 0,
        panes::LookUpCause eCause = panes::LookUpCause::Operator) override;
    // 0 everything (and no current member), 1 the member row, 2 the account row, 3 the
    // transactions.
    void ClearAll(int32_t lngWhatGrid) override;
    // The identifiers of the members as the drop-down list of the identifier cell.
    void SetMemberIDsCombo(const patronstore::MemberCollection &colMembers) override;
    // Adds the amount (negative to take off) to the current member's balance, with the details
    // as the transaction's comment. False when the host cancelled, the balance would leave the
    // range an account holds (refused with the members program's message), or the account could
    // not be written; the balance is then as it was.
    bool UpdateBallance(vbrt::Currency curDCAmount, const QString &strTransDetails = {});
    // Shows the member's account as it stands once the debit is in the file, when the pane shows
    // that member.
    std::unique_ptr<patronstore::SessionDebit> BeginSessionDebit(const QString &strMemberID, int32_t lMinutes,
        vbrt::Currency curCharge, const QString &strTransDetails) override;

    // The pane as a control of its host.
    void setVisible(bool visible) override { QWidget::setVisible(visible); }

    // The host form's property bag.
    void ReadProperties(const QVariantMap &bag);
    void WriteProperties(QVariantMap &bag) const;

    void UserControl_Resize();

    // For the host's tests and screenshots.
    platform::FlexGrid *memberGrid() const { return fgMemDetails; }
    platform::FlexGrid *accountGrid() const { return fgAccnt; }
    platform::FlexGrid *transactionGrid() const { return fgTrans; }
    QPushButton *searchButton() const { return cmdSearch; }
    QPushButton *clearButton() const { return cmdClear; }

signals:
    void SerachResults(patronstore::MemberCollection colMembers, bool &bolShowSelect, QObject *&YourHandle);
    // Raised only for a change whose result the account can hold.
    void BeforeBallanceChanged(vbrt::Currency curAmount, vbrt::Currency curCurrentBallance, bool &bolCancel);
    void MemberChanged(const QString &strMemberID);
    void BeforeMinutesChanged(int32_t lMinutes, bool &bCancel);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class CellDelegate;
    class ShownDebit;

    void mBuildControls();
    void mSetGUI();
    void mSetMemIDComboList();
    // The search of the member row's texts (the identifier alone when bIDOnly). Unanswered is told
    // in words here, for the operator's look-up.
    panes::LookUp mbSerach(bool bIDOnly, panes::LookUpCause eCause = panes::LookUpCause::Operator);
    // The operator's way to take the member off (the identifier cell emptied, Clear): the pane
    // empties, and the host hears of it, so that his session is sold without a member.
    void mTakeMemberOff();
    // What the member row asks for, as a box names it: the identifier, else the names.
    QString msSearchedFor(bool bIDOnly) const;
    // After a look-up that gave the pane no member: it shows the member it holds again, or none.
    void mShowHeldMember();
    void cmdSearch_Click();
    void fgMemDetails_BeforeEdit(int row, int col, bool &cancel);
    void fgMemDetails_AfterEdit(int row, int col);
    void fgAccnt_BeforeEdit(int row, int col, bool &cancel);
    void fgAccnt_AfterEdit(int row, int col);
    void fgAccnt_Click(int row, int col);
    void mPopulateGrids(int32_t lngWhatGrid);
    void mShowDebited(const patronstore::DebitNote &note);
    void mPopulateMemberGrid(const patronstore::MemberPtr &objMember);
    void mPopulateAccntGrid(const patronstore::AccountPtr &objAccount);
    void mPopulateTransactionsGrid(const patronstore::AccountPtr &objAccount);
    QString msCreateMemIDComboString(const patronstore::MemberCollection &colMembers);
    patronstore::MemberPtr &current() const { return mCurrent->member; }

    patronstore::HostPtr mHost;
    std::shared_ptr<CurrentMember> mCurrent;
    bool mbHideTransactions = false;
    int meEditMode = enuEditNone;
    int meOCXBorderStyle = enuBorderNone;
    bool mbHideSearch = false;
    QString msMemIDComboList;
    // The member the pane holds without showing him: asked for by the host while the members
    // database could not answer, or did not hold him.
    QString msHeldID;

    QFrame *fraMemDetails;
    QGroupBox *fraSearch;
    QFrame *fraButtons;
    QPushButton *cmdSearch;
    QPushButton *cmdClear;
    platform::FlexGrid *fgMemDetails;
    platform::FlexGrid *fgAccnt;
    platform::FlexGrid *fgTrans;
    CellDelegate *mIdDelegate;
    CellDelegate *mAmountDelegate;
};

} // namespace patronaccnt
