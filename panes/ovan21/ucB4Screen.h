#pragma once

#include "panes/ovpos/ucPOS.h"
#include "platform/VbColor.h"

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
class QRadioButton;
class QTimer;

namespace ovcalc {
class clsCalcMain;
}
namespace panes {
class frmDiscount;
}

namespace ovan21 {

// The pre-paid station panel: the operator picks a billing category, buys time by money or by
// minutes, prices it with Ready, starts the countdown, ends, resumes, extends it with Add Time
// and saves the session, with the goods sold alongside in the goods pane. The countdown works
// the time left out afresh from the tick count at every tick, so a late or skipped tick never
// lengthens or shortens a session.
//
// Hosts connect the events with Qt::DirectConnection: each handler runs before the raising
// statement returns, and StartCick's handler may change the minutes to run.
class ucB4Screen : public QWidget
{
    Q_OBJECT

public:
    explicit ucB4Screen(QWidget *parent = nullptr);
    ~ucB4Screen() override;

    QString ChargeName() const;
    bool CanStart() const;
    bool CanEnd() const;
    QString TimeUsed() const;
    // The charge engine shared with the other panels.
    void setOVCalc(std::shared_ptr<ovcalc::clsCalcMain> engine);
    // The host's goods collection, handed to the goods pane by reference.
    void setGoodsCollection(const ovpos::POSItemsPtr &goods);
    void OW_RetrivePOS(const ovpos::POSItems &vdata);
    // Appends the rate-plan names to the category list; the list is not emptied first.
    void setAssignUsersCaptions(const QStringList &captions);
    bool InUse() const;
    // The amount to pay as plain number text.
    QString Total() const;
    QString LogString() const;
    bool DontRunWarden() const;
    QString TxtValue1st() const;
    QString TxtValue2nd() const;
    // False also unticks the box.
    void setEnableDontRunWarden(bool enable);
    void setSign(const QString &sign);
    QString Caption() const;
    void setCaption(const QString &caption);
    void UserControl_Resize();
    // Runs the action button's handler when the button is enabled, whatever its caption.
    bool Start();
    bool StopTime();
    void ClearAll();
    QString OW_GetState();
    bool OW_SetState(const QString &sState);

    // The host form's property bag: "Sign", default "£".
    void ReadProperties(const QVariantMap &bag);
    void WriteProperties(QVariantMap &bag) const;

    // The countdown's tick (the timer calls it every 1000 ms while it runs).
    void tmrB4Timer_Timer();
    bool isCountingDown() const;

    // The two controls of the panel that are not plain widgets, for the host's tests and the
    // screenshots.
    ovpos::ucPOS *goodsPane() const { return ucPOS1; }
    panes::frmDiscount *discountDialog() const { return mfrmDiscount; }

signals:
    void EndClick();
    void StartCick(QString &sTime);
    void SaveClick(double dTotal, double UserCharge, double TotalGoods, const QString &DetailedGoods);
    void ClearClick();
    void AddTimeCick(qint32 lMinutesToUse, qint32 lNewTimeLimit);
    void MinuteElapsed(qint32 lMinutesLeft);
    void DontRunWarden(qint32 nValue, qint32 lTimeLeft, qint32 lTimeLimit);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void cboUser_Click();
    void optMoney_Click();
    void optTime_Click();
    void cmdReady_Click();
    void cmdAction_Click();
    void cmbSave_Click();
    void cmbClear_Click();
    void cmdAddTime_Click();
    void chkDontWarden_Click();
    void ucPOS1_GridChanged();

    void mStart();
    void mEnd();
    void mCalculateAndDisplayTotals();
    void mUpdateTimeSpent();
    void mConstructLogEntry(QString &sGoods);
    void mSetInputsEnabled(bool enable);
    void mShowDiscount(double dTotal);
    int32_t mGetMinutesFromInputs() const;
    static int32_t mAddMinutesWrapped(int32_t start, int32_t minutes);
    qint64 mStartOffset() const;
    QString mMoney(double amount) const;
    QString mNowHHMM() const;
    void mSetIdle();
    void mSetCategoryLocked(bool locked);
    void mSetBoxColor(platform::OleColor color);
    void mSetShapeColor(platform::OleColor color);
    void mSetCheck(QCheckBox *box, bool ticked);
    void mBuildControls();

    std::shared_ptr<ovcalc::clsCalcMain> mobjCalc;
    panes::frmDiscount *mfrmDiscount = nullptr;
    QString msCalcName;
    QString msLeftHours;
    QString msLeftMinutes;
    bool mbTimerRan = false;
    QString msLogString;
    QString msCaption;
    double mdTotal = 0.0;
    bool mbInUse = false;
    double mdUserCharge = 0.0;
    double mdTotalGoods = 0.0;
    QString msSign = QStringLiteral("£");
    // Milliseconds of the steady tick count (64-bit: it never wraps), plus the start offset.
    qint64 mlStartTick = 0;
    qint64 mlLimitMs = 0;
    QString msStartTime;
    bool mbTimeAdded = false;

    QGroupBox *fraPC;
    QComboBox *cboUser;
    QRadioButton *optMoney;
    QRadioButton *optTime;
    QFrame *shpMoneyTime;
    QLabel *lblB4Start;
    QLineEdit *txt1stValue;
    QLabel *lblB4Middle;
    QLineEdit *txt2ndValue;
    QPushButton *cmdReady;
    QPushButton *cmdAction;
    QPushButton *cmbSave;
    QPushButton *cmbClear;
    QPushButton *cmdAddTime;
    QCheckBox *chkDontWarden;
    QCheckBox *chkAddDiscount;
    QLabel *lblB4Time;
    QLabel *lblTimeSpent;
    QLabel *lblTotalTimeCharge;
    QLabel *lblTimeCharge;
    QLabel *lblTotalGoods;
    QLabel *lblTotal;
    QLabel *lblHeadB4Time;
    QLabel *lblHeadTimeSpent;
    QLabel *lblHeadTotalTimeCharge;
    QLabel *lblHeadTimeCharge;
    QLabel *lblHeadTotalGoods;
    QLabel *lblHeadTotal;
    ovpos::ucPOS *ucPOS1;
    QTimer *tmrB4Timer;
    QLabel *Image1;
    bool mbCheckSignals = true;
};

} // namespace ovan21
