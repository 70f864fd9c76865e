#pragma once

#include "panes/ovpos/ucPOS.h"
#include "panes/roles/StationPanel.h"
#include "platform/VbColor.h"

#include <QDateTime>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovcalc {
class clsCalcMain;
}
namespace panes {
class frmDiscount;
}

namespace ovan14 {

class PanelLibrary;

// "PC 12" from "PC 12" or "PC 12 spare", with nPCNo set to 12; this library reports a caption
// of fewer than two words as "modOV_Common:GetPCNameFromCaption" (title "PC Panel").
QString GetPCNameFromCaption(const QString &sCaption, int16_t &nPCNo);

// The post-paid station panel: the operator stamps the start and the end of a session, asks
// for the time used, picks the billing category that prices it, adds the goods sold in the
// goods pane, may grant a discount, saves and clears. It has no timer: the time used is worked
// out from the two clock texts whenever it is asked for.
//
// The console keeps one of these for every post-paid station and swaps the stations' states
// in and out through the OW_ members and ValidateGUI. Hosts connect the events with
// Qt::DirectConnection: each handler runs before the raising statement returns.
class ctlOvan14 : public QWidget, public panes::IPostPaidPanel
{
    Q_OBJECT

public:
    // Panels made with the same library share one charge engine; a null library gives the
    // panel one of its own.
    explicit ctlOvan14(std::shared_ptr<PanelLibrary> library = nullptr, QWidget *parent = nullptr);
    ~ctlOvan14() override;

    // Replaces the charge engine of every panel sharing this panel's library.
    void setOVCalc(std::shared_ptr<ovcalc::clsCalcMain> engine);
    // The host's goods collection, handed to the goods pane by reference; the pane is disabled.
    void setGoodsCollection(const ovpos::POSItemsPtr &goods) override;
    // Appends the rate-plan names to the category list; the list is not emptied first.
    void setAssignUsersCaptions(const QStringList &captions);
    bool CanStart() const override;
    bool CanEnd() const override;

    // Security flags from the console's advanced options; all start False and are not kept.
    void setDisableStartAfterStart(bool value);
    void setEnableClear(bool value);
    void setDisableStartEnd(bool value);
    // Locks (or unlocks) the start and the end text against typing.
    void setLockSartEndText(bool value);
    void setDisableStartAfterEnd(bool value);

    void setSign(const QString &sign);
    bool InUse() const override;
    bool Saved() const override;
    void setInUse(bool value) override;
    // The amount to pay as plain number text; a text that is no number sets 0.
    QString Total() const;
    void setTotal(const QString &value);
    QString LogString() const override;
    void setLogString(const QString &value);
    QString Caption() const override;
    void setCaption(const QString &caption) override;

    // A station's session as the console keeps it between panels.
    QString OW_StartTime() const override;
    void setOW_StartTime(const QString &value);
    QString OW_EndTime() const override;
    void setOW_EndTime(const QString &value);
    // The moments the session began and was ended, which count the whole days it ran; none
    // when only its times of day are known.
    QDateTime OW_StartedAt() const override { return mStartedAt; }
    void setOW_StartedAt(const QDateTime &value) { mStartedAt = value; }
    QDateTime OW_EndedAt() const override { return mEndedAt; }
    void setOW_EndedAt(const QDateTime &value) { mEndedAt = value; }
    QString OW_TotalTime() const override;
    void setOW_TotalTime(const QString &value);
    QString OW_UsersCharge() const;
    void setOW_UsersCharge(const QString &value);
    QString OW_TotalGoods() const;
    void setOW_TotalGoods(const QString &value);
    QString OW_TotalAll() const;
    void setOW_TotalAll(const QString &value);
    // The quantities of the goods grid into vdata's items.
    void OW_RetrivePOS(const ovpos::POSItems &vdata);
    QString OW_UserName() const;
    // Selects the first category equal to the name, without pricing it again.
    void setOW_UserName(const QString &name);

    void UserControl_Resize();
    // Run the Start or End button's handler whatever the button's state.
    bool Start() override;
    bool StopTime() override;
    void ClearAll() override;
    // Sets every control's state from the texts now in the panel.
    void ValidateGUI() override;

    // The panel as a control of its host.
    void setVisible(bool visible) override { QWidget::setVisible(visible); }
    void ZOrder() override { raise(); }

    // The host form's property bag: "Sign", default "£".
    void ReadProperties(const QVariantMap &bag);
    void WriteProperties(QVariantMap &bag) const;

    // The two controls of the panel that are not plain widgets, for the host's tests and the
    // screenshots.
    ovpos::ucPOS *goodsPane() const { return ucPOS1; }
    panes::frmDiscount *discountDialog() const { return mfrmDiscount; }

signals:
    void EndClick();
    void StartCick();
    void SaveClick(double dTotal, double UserCharge, double TotalGoods, const QString &DetailedGoods);
    void ClearClick();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Bracket;

    void cboUser_Click();
    void cmbStart_Click();
    void cmbFinish_Click();
    void cmbTime_Click();
    void cmbSave_Click();
    void cmbClear_Click();
    void ucPOS1_GridChanged();
    void txtFinish_MouseMove();
    void lblTime_MouseMove();

    QString mvTotalGoods();
    void mSetTime(QLineEdit *box, const QString &text);
    bool mbTimeBoxTaken(QLineEdit *box, bool bEmptyTaken);
    void mTimeBoxLeft(QLineEdit *box);
    bool mbTypedTimesTaken(bool bEndNeeded);
    bool mbShownTimeStands();
    bool mbReprice();
    void mTakeBackToUntimed();
    void mCalculateAndDisplayTotals();
    double mdValueFromCaption(const QString &caption) const;
    qint64 mMinutesRun(int32_t startMinute, int32_t endMinute) const;
    void mConstructLogEntry(QString &sGoods);
    void mShowDiscount(double dTotal);
    void mLockPanel();
    void mEnableUser(bool bEnable);
    void mEnableSave();
    QString mMoney(double amount) const;
    void mSetStartColor(platform::OleColor color);
    void mSetShapeColor(platform::OleColor color);
    void mBuildControls();

    std::shared_ptr<PanelLibrary> mLibrary;
    bool mbSkipUserClick = false;
    QString msLogString;
    QString msCaption;
    // The start and end times: what the clock stamped, the host wrote or a box was left with
    // that reads as a time of day. Text typed into a box that is none stays in the box only.
    QString msStartTime;
    QString msEndTime;
    QDateTime mStartedAt;
    QDateTime mEndedAt;
    // The rate plan the amounts shown were priced with: the one last chosen, or the one the host
    // names for the session it writes in.
    QString msPricedPlan;
    double mdTotal = 0.0;
    bool mbInUse = false;
    double mdUserCharge = 0.0;
    double mdTotalGoods = 0.0;
    QString msSign = QStringLiteral("£");
    panes::frmDiscount *mfrmDiscount = nullptr;
    bool mbEnableClear = false;
    bool mbDisableStartEnd = false;
    bool mbLockSartEndText = false;
    bool mbDisableStartAfterEnd = false;
    bool mbDisableStartAfterStart = false;
    // Handlers call one another; the frame comes back only when the outermost one ends.
    int mBracketDepth = 0;

    QGroupBox *FraPC;
    QLineEdit *txtStart;
    QLineEdit *txtFinish;
    QComboBox *cboUser;
    QPushButton *cmbStart;
    QPushButton *cmbFinish;
    QPushButton *cmbTime;
    QPushButton *cmbSave;
    QPushButton *cmbClear;
    QCheckBox *chkAddDiscount;
    QLabel *lblTime;
    QLabel *lblTimeCharge;
    QLabel *Label1;
    QLabel *lblTotalGoods;
    QLabel *Label2;
    QLabel *lblTotal;
    QFrame *Shape1;
    QFrame *Shape2;
    ovpos::ucPOS *ucPOS1;
    QLabel *imgLogo;
};

} // namespace ovan14
