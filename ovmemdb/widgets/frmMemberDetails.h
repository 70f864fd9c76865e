#pragma once

#include "patronstore/MembersDatabase.h"
#include "patronstore/clsMemberItem.h"
#include "platform/vbrt/Currency.h"

#include <QDialog>
#include <QString>

#include <cstdint>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTimer;

namespace platform {
class StatusBar;
}

namespace ovmemdb {

class modMain;

// Creates a member (mode 1), updates one (mode 2) or shows one read-only (mode 3), with the
// member's prepaid account: the balance is raised or lowered by amounts typed here and written
// with the member by OK. Run modally, a new window for each use.
class frmMemberDetails : public QDialog
{
    Q_OBJECT

public:
    explicit frmMemberDetails(modMain &program, QWidget *parent = nullptr);
    ~frmMemberDetails() override;

    bool Initialise(int eMemberDetails, const patronstore::MemberPtr &objMember_IN);
    // The main window's lists must be reloaded.
    bool RefreshMain() const { return m_RefreshMain; }
    int Mode() const { return m_mode; }
    patronstore::MemberPtr Member() const { return m_member; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    void mBuildControls();
    bool mbSet_GUI();
    void mFillFields();
    void mShowDueImage();
    void mSetTextBackColor(bool editable);
    void mSetAmountState();
    // True when no member has the identifier; *failed is set when the search itself failed.
    bool mbDoesMemberIDExist(const QString &sID, bool *failed = nullptr);
    void mProposeMemberID();
    void cboMemberID_LostFocus();
    void txtAmount_Change();
    // False when the amount was refused and the box has the focus again.
    bool txtAmount_LostFocus();
    // False when the new balance would leave the currency's range (refused with a message).
    bool mUpdateBallance(vbrt::Currency amount, bool bIncrease);
    void mRefuseAmount(const QString &message);
    void mShowBallance(vbrt::Currency balance);
    void txtMinutesUsed_Validate();
    void txtDueDate_Validate();
    void cmdOK_Click();
    bool mbValidate();
    void mTakeFields(patronstore::clsMemberItem &member) const;
    void cmdPrint_Click();
    void mClearForm();
    QString mAddress() const;
    int tx(int twips) const;
    int ty(int twips) const;

    modMain &m_program;
    int m_mode = 0;
    patronstore::MemberPtr m_member;
    QString m_datePattern;
    bool m_RefreshMain = false;
    // The balance and minutes the file held when the member was opened: OK writes the changes
    // made here over what the file holds by then.
    patronstore::StoredMoney m_openedBallance;
    // The balance OK writes, to the ten-thousandth: what the file held plus the amounts typed,
    // never read back from the label, which shows it cut to the cent.
    patronstore::StoredMoney m_ballance;
    int32_t m_openedMinutes = 0;

    QGroupBox *fraMemberID = nullptr;
    QComboBox *cboMemberID = nullptr;
    QLabel *lblMemberID = nullptr;
    QGroupBox *fraPersonalDetails = nullptr;
    QLineEdit *txtFirstName = nullptr;
    QLineEdit *txtLastName = nullptr;
    QPlainTextEdit *txtAddress = nullptr;
    QLineEdit *txtPhoneNo = nullptr;
    QLineEdit *txtEmail = nullptr;
    QGroupBox *fraDates = nullptr;
    QLineEdit *txtCreateDate = nullptr;
    QLineEdit *txtDueDate = nullptr;
    QLabel *lblDFormat = nullptr;
    QLabel *lblDateFormat = nullptr;
    QLineEdit *txtComments = nullptr;
    QLineEdit *txtMinutesUsed = nullptr;
    QLabel *lblTimeUsed = nullptr;
    QGroupBox *fraAccountDetails = nullptr;
    QLabel *lblAccntBallance = nullptr;
    QRadioButton *optIncrease = nullptr;
    QRadioButton *optDecrease = nullptr;
    QLineEdit *txtAmount = nullptr;
    QLineEdit *txtAccntComents = nullptr;
    QLineEdit *txtTransComments = nullptr;
    QLabel *imgGoodStanding = nullptr;
    QLabel *imgDue = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdClear = nullptr;
    QPushButton *cmdCancel = nullptr;
    QPushButton *cmdPrint = nullptr;
    platform::StatusBar *sbrStatus = nullptr;
    QTimer *tmrClock = nullptr;
};

} // namespace ovmemdb
