#pragma once

#include "panes/ovpos/ucPOS.h"
#include "panes/roles/StationPanel.h"
#include "platform/VbColor.h"
#include "platform/vbrt/Currency.h"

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
// A hall keeps one panel per station, most of them never looked at: the panel holds what its
// controls show (the session, the countdown, the goods) from the start, and builds the controls
// only when it is first shown. Built controls show that state and hand the operator's entries
// back to it.
//
// Hosts connect the events with Qt::DirectConnection: each handler runs before the raising
// statement returns, and StartCick's handler may change the minutes to run.
class ucB4Screen : public QWidget, public panes::IPrePaidPanel
{
    Q_OBJECT

public:
    explicit ucB4Screen(QWidget *parent = nullptr);
    ~ucB4Screen() override;

    QString ChargeName() const override;
    bool CanStart() const override;
    bool CanEnd() const override;
    QString TimeUsed() const override;
    // The charge engine shared with the other panels.
    void setOVCalc(std::shared_ptr<ovcalc::clsCalcMain> engine);
    // The host's goods collection, handed to the goods pane by reference.
    void setGoodsCollection(const ovpos::POSItemsPtr &goods);
    void OW_RetrivePOS(const ovpos::POSItems &vdata);
    // Appends the rate-plan names to the category list; the list is not emptied first.
    void setAssignUsersCaptions(const QStringList &captions);
    bool InUse() const override;
    bool Saved() const override;
    // The amount to pay as plain number text.
    QString Total() const;
    QString LogString() const override;
    bool DontRunWarden() const override;
    QString TxtValue1st() const override;
    QString TxtValue2nd() const override;
    // False also unticks the box.
    void setEnableDontRunWarden(bool enable) override;
    void setSign(const QString &sign);
    QString Caption() const override;
    void setCaption(const QString &caption);
    void UserControl_Resize();
    // Runs the action button's handler when the button is enabled, whatever its caption.
    bool Start() override;
    bool StopTime() override;
    void ClearAll() override;
    QString OW_GetState() override;
    bool OW_SetState(const QString &sState, const QDateTime &startedAt) override;
    QDateTime OW_StartedAt() const override { return mStartedAt; }

    // The panel as a control of its host; shown for the first time, it builds its controls.
    void setVisible(bool visible) override;
    // Shown beneath the panel in front of it, as a host shows the panels of a whole hall: the
    // controls wait until the panel comes in front (raised, or painted), so a hall of panels
    // that nobody looks at costs none.
    void showBehind();
    void ZOrder() override { raise(); }

    // The host form's property bag: "Sign", default "£".
    void ReadProperties(const QVariantMap &bag);
    void WriteProperties(QVariantMap &bag) const;

    // The countdown's tick (the timer calls it every 1000 ms while it runs).
    void tmrB4Timer_Timer();
    bool isCountingDown() const;

    // The two controls of the panel that are not plain widgets, for the host's tests and the
    // screenshots; the discount dialog is made on first call.
    ovpos::ucPOS *goodsPane() const { return ucPOS1; }
    panes::frmDiscount *discountDialog();

signals:
    void EndClick();
    void StartCick(QString &sTime);
    void SaveClick(double dTotal, double UserCharge, double TotalGoods, const QString &DetailedGoods);
    void ClearClick();
    void AddTimeCick(qint32 lMinutesToUse, qint32 lNewTimeLimit);
    void MinuteElapsed(qint32 lMinutesLeft);
    void DontRunWarden(qint32 nValue, qint32 lTimeLeft, qint32 lTimeLimit);

protected:
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class FrameBracket;

    // What the controls show. The names follow the controls: cboUser, optMoney and optTime,
    // shpMoneyTime, lblB4Start, txt1stValue and txt2ndValue, lblB4Middle, the buttons, the two
    // check boxes and the six amount labels.
    struct Face
    {
        QStringList categories;
        int category = -1;
        bool categoryLocked = false;
        bool timeMode = true;
        bool modesEnabled = false;
        platform::OleColor shapeColor = platform::vbcolor::ButtonFace;
        QString startText;
        QString middleText = QStringLiteral(":");
        bool middleShown = true;
        QString txt1 = QStringLiteral("0");
        QString txt2 = QStringLiteral("00");
        bool boxesEnabled = false;
        bool boxesReadOnly = false;
        platform::OleColor boxColor = platform::vbcolor::ButtonFace;
        bool readyEnabled = false;
        QString action = QStringLiteral("Start");
        bool actionEnabled = false;
        bool saveEnabled = false;
        bool clearEnabled = false;
        bool addTimeEnabled = false;
        bool dontWarden = false;
        bool dontWardenEnabled = true;
        bool addDiscount = false;
        QString b4Time;
        QString timeSpent;
        QString totalTimeCharge;
        QString timeCharge;
        QString totalGoods;
        QString total;
    };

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
    vbrt::Currency mDiscountAmnt() const;
    double mDiscountPrcnt() const;
    int32_t mGetMinutesFromInputs() const;
    qint64 mStartOffset() const;
    QString mMoney(double amount) const;
    QString mMoney(vbrt::Currency amount) const;
    QString mNowHHMM() const;
    QString mCategoryText() const;
    void mSetIdle();
    // Ticks or clears the don't-run-guard box; a change tells the host, as the box's own
    // toggle does.
    void mSetDontWarden(bool ticked);
    void mBuildControls();
    // Shows the face on the built controls.
    void mShow();
    // Shows the face and keeps the frame disabled until the handler's end.
    void mHoldFrame();

    std::shared_ptr<ovcalc::clsCalcMain> mobjCalc;
    panes::frmDiscount *mfrmDiscount = nullptr;
    Face m;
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
    // The moment msStartTime names, which counts the whole days the countdown ran.
    QDateTime mStartedAt;
    bool mbTimeAdded = false;

    ovpos::ucPOS *ucPOS1;
    QTimer *tmrB4Timer;

    // The controls, once built.
    QGroupBox *fraPC = nullptr;
    // Shown behind the others; the controls are built once it comes in front.
    bool m_bWaitForFront = false;
    QComboBox *cboUser = nullptr;
    QRadioButton *optMoney = nullptr;
    QRadioButton *optTime = nullptr;
    QFrame *shpMoneyTime = nullptr;
    QLabel *lblB4Start = nullptr;
    QLineEdit *txt1stValue = nullptr;
    QLabel *lblB4Middle = nullptr;
    QLineEdit *txt2ndValue = nullptr;
    QPushButton *cmdReady = nullptr;
    QPushButton *cmdAction = nullptr;
    QPushButton *cmbSave = nullptr;
    QPushButton *cmbClear = nullptr;
    QPushButton *cmdAddTime = nullptr;
    QCheckBox *chkDontWarden = nullptr;
    QCheckBox *chkAddDiscount = nullptr;
    QLabel *lblB4Time = nullptr;
    QLabel *lblTimeSpent = nullptr;
    QLabel *lblTotalTimeCharge = nullptr;
    QLabel *lblTimeCharge = nullptr;
    QLabel *lblTotalGoods = nullptr;
    QLabel *lblTotal = nullptr;
    QLabel *lblHeadB4Time = nullptr;
    QLabel *lblHeadTimeSpent = nullptr;
    QLabel *lblHeadTotalTimeCharge = nullptr;
    QLabel *lblHeadTimeCharge = nullptr;
    QLabel *lblHeadTotalGoods = nullptr;
    QLabel *lblHeadTotal = nullptr;
    QLabel *Image1 = nullptr;
};

} // namespace ovan21
