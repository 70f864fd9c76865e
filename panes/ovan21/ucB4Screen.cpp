#include "panes/ovan21/ucB4Screen.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "common/widgets/ovComFuncsWidgets.h"
#include "ovcalc/clsCalcMain.h"
#include "panes/discount/frmDiscount.h"
#include "panes/ovan21/AlarmWave.h"
#include "panes/ovan21/SessionText.h"
#include "panes/sessiontext/PanelState.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/widgets/VbGraphics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace ovan21 {
namespace {

using common::Deliverable;
using platform::OleColor;

constexpr Deliverable kLib = Deliverable::Ovan21;
constexpr int MinWidthTwips = 5580;
constexpr int MinHeightTwips = 2880;

const OleColor RunningColor = platform::RGB(0, 192, 192);
const OleColor EndedColor = platform::RGB(255, 128, 128);

const char *const LockedProperty = "Locked";

const common::Module kModule(kLib, "ucB4Screen");

// Disables the panel's frame while a handler works, so no second click enters the panel, and
// enables it again on every way out.
class FrameBracket
{
public:
    explicit FrameBracket(QWidget *frame)
        : m_frame(frame)
    {
        m_frame->setEnabled(false);
    }
    ~FrameBracket() { m_frame->setEnabled(true); }
    FrameBracket(const FrameBracket &) = delete;
    FrameBracket &operator=(const FrameBracket &) = delete;

private:
    QWidget *m_frame;
};

void setBase(QWidget *widget, QPalette::ColorRole role, OleColor color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, platform::toQColor(color));
    widget->setPalette(palette);
}

QLabel *amountLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

QLabel *headLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

ucB4Screen::ucB4Screen(QWidget *parent)
    : QWidget(parent)
{
    common::InitTimeSeparator();
    // The panel's small type: everything a session needs fits the smallest panel.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    mBuildControls();
    mfrmDiscount = new panes::frmDiscount(this);
    mfrmDiscount->setModal(true);
    // The alarm is the library's own; a hall may replace the file.
    EnsureAlarmWave();
    mSetIdle();
    setMinimumSize(platform::twipsToPixelsX(MinWidthTwips, this), platform::twipsToPixelsY(MinHeightTwips, this));
    resize(minimumSize());
}

ucB4Screen::~ucB4Screen()
{
    common::ignoringErrors([&] { tmrB4Timer->stop(); });
}

void ucB4Screen::mBuildControls()
{
    fraPC = new QGroupBox(QStringLiteral("PC No"), this);
    fraPC->setObjectName(QStringLiteral("fraPC"));

    cboUser = new QComboBox(fraPC);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    cboUser->installEventFilter(this);
    optMoney = new QRadioButton(QStringLiteral("Money"), fraPC);
    optMoney->setObjectName(QStringLiteral("optMoney"));
    optTime = new QRadioButton(QStringLiteral("Time"), fraPC);
    optTime->setObjectName(QStringLiteral("optTime"));
    optTime->setChecked(true);

    shpMoneyTime = new QFrame(fraPC);
    shpMoneyTime->setObjectName(QStringLiteral("shpMoneyTime"));
    shpMoneyTime->setAutoFillBackground(true);
    shpMoneyTime->setFrameShape(QFrame::StyledPanel);
    lblB4Start = new QLabel(fraPC);
    lblB4Start->setObjectName(QStringLiteral("lblB4Start"));
    lblB4Start->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt1stValue = new QLineEdit(QStringLiteral("0"), fraPC);
    txt1stValue->setObjectName(QStringLiteral("txt1stValue"));
    txt1stValue->setAlignment(Qt::AlignRight);
    lblB4Middle = new QLabel(QStringLiteral(":"), fraPC);
    lblB4Middle->setObjectName(QStringLiteral("lblB4Middle"));
    lblB4Middle->setAlignment(Qt::AlignCenter);
    txt2ndValue = new QLineEdit(QStringLiteral("00"), fraPC);
    txt2ndValue->setObjectName(QStringLiteral("txt2ndValue"));
    cmdReady = new QPushButton(QStringLiteral("Ready"), fraPC);
    cmdReady->setObjectName(QStringLiteral("cmdReady"));

    cmdAction = new QPushButton(QStringLiteral("Start"), fraPC);
    cmdAction->setObjectName(QStringLiteral("cmdAction"));
    cmbSave = new QPushButton(QStringLiteral("Save"), fraPC);
    cmbSave->setObjectName(QStringLiteral("cmbSave"));
    cmbClear = new QPushButton(QStringLiteral("Clear"), fraPC);
    cmbClear->setObjectName(QStringLiteral("cmbClear"));
    cmdAddTime = new QPushButton(QStringLiteral("Add Time"), fraPC);
    cmdAddTime->setObjectName(QStringLiteral("cmdAddTime"));
    chkDontWarden = new QCheckBox(QStringLiteral("Don't run Warden."), fraPC);
    chkDontWarden->setObjectName(QStringLiteral("chkDontWarden"));
    chkAddDiscount = new QCheckBox(QStringLiteral("%"), fraPC);
    chkAddDiscount->setObjectName(QStringLiteral("chkAddDiscount"));
    chkAddDiscount->setToolTip(QStringLiteral("Add discount"));

    lblB4Time = amountLabel(QStringLiteral("lblB4Time"), fraPC);
    lblTimeSpent = amountLabel(QStringLiteral("lblTimeSpent"), fraPC);
    lblTotalTimeCharge = amountLabel(QStringLiteral("lblTotalTimeCharge"), fraPC);
    lblTimeCharge = amountLabel(QStringLiteral("lblTimeCharge"), fraPC);
    lblTotalGoods = amountLabel(QStringLiteral("lblTotalGoods"), fraPC);
    lblTotal = amountLabel(QStringLiteral("lblTotal"), fraPC);
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    lblHeadB4Time = headLabel(QStringLiteral("lblHeadB4Time"), QStringLiteral("Bought"), fraPC);
    lblHeadB4Time->setToolTip(QStringLiteral("Time bought"));
    lblHeadTimeSpent = headLabel(QStringLiteral("lblHeadTimeSpent"), QStringLiteral("Spent"), fraPC);
    lblHeadTimeSpent->setToolTip(QStringLiteral("Time spent"));
    lblHeadTotalTimeCharge = headLabel(QStringLiteral("lblHeadTotalTimeCharge"), QStringLiteral("Price"), fraPC);
    lblHeadTotalTimeCharge->setToolTip(QStringLiteral("Price of the time bought"));
    lblHeadTimeCharge = headLabel(QStringLiteral("lblHeadTimeCharge"), QStringLiteral("Used"), fraPC);
    lblHeadTimeCharge->setToolTip(QStringLiteral("Charge for the time spent"));
    lblHeadTotalGoods = headLabel(QStringLiteral("lblHeadTotalGoods"), QStringLiteral("Goods"), fraPC);
    lblHeadTotal = headLabel(QStringLiteral("lblHeadTotal"), QStringLiteral("Total:"), fraPC);
    lblHeadTotal->setFont(bold);

    ucPOS1 = new ovpos::ucPOS(fraPC);
    ucPOS1->setObjectName(QStringLiteral("ucPOS1"));
    ucPOS1->ReadProperties({ { QStringLiteral("1"), 1710 }, { QStringLiteral("2"), 405 }, { QStringLiteral("3"), 495 },
        { QStringLiteral("FixedColIsHidden"), true } });
    Image1 = new QLabel(fraPC);
    Image1->setObjectName(QStringLiteral("Image1"));

    tmrB4Timer = new QTimer(this);
    tmrB4Timer->setObjectName(QStringLiteral("tmrB4Timer"));
    tmrB4Timer->setInterval(1000);

    connect(cboUser, &QComboBox::activated, this, [this](int) { cboUser_Click(); });
    connect(optMoney, &QRadioButton::clicked, this, [this] { optMoney_Click(); });
    connect(optTime, &QRadioButton::clicked, this, [this] { optTime_Click(); });
    connect(cmdReady, &QPushButton::clicked, this, [this] { cmdReady_Click(); });
    connect(cmdAction, &QPushButton::clicked, this, [this] { cmdAction_Click(); });
    connect(cmbSave, &QPushButton::clicked, this, [this] { cmbSave_Click(); });
    connect(cmbClear, &QPushButton::clicked, this, [this] { cmbClear_Click(); });
    connect(cmdAddTime, &QPushButton::clicked, this, [this] { cmdAddTime_Click(); });
    connect(chkDontWarden, &QCheckBox::toggled, this, [this] { chkDontWarden_Click(); });
    connect(
        ucPOS1, &ovpos::ucPOS::GridChanged, this, [this] { ucPOS1_GridChanged(); }, Qt::DirectConnection);
    connect(tmrB4Timer, &QTimer::timeout, this, [this] { tmrB4Timer_Timer(); });
}

// The state of a new panel: nothing chosen, nothing to enter.
void ucB4Screen::mSetIdle()
{
    mSetCategoryLocked(false);
    cboUser->setCurrentIndex(-1);
    optMoney->setEnabled(false);
    optTime->setEnabled(false);
    optTime->setChecked(true);
    lblB4Start->clear();
    lblB4Middle->setText(QStringLiteral(":"));
    mSetShapeColor(platform::vbcolor::ButtonFace);
    for (QLineEdit *box : { txt1stValue, txt2ndValue }) {
        box->setEnabled(false);
        box->setReadOnly(false);
    }
    txt1stValue->setText(QStringLiteral("0"));
    txt2ndValue->setText(QStringLiteral("00"));
    mSetBoxColor(platform::vbcolor::ButtonFace);
    cmbClear->setEnabled(false);
    cmdReady->setEnabled(false);
    cmdAction->setText(QStringLiteral("Start"));
    cmdAction->setEnabled(false);
    cmbSave->setEnabled(false);
    cmdAddTime->setEnabled(false);
    ucPOS1->setEnabled(false);
}

// ---- properties ---------------------------------------------------------------------------

QString ucB4Screen::ChargeName() const
{
    return cboUser->currentText();
}

bool ucB4Screen::CanStart() const
{
    return cmdAction->isEnabled() && cmdAction->text() == QLatin1String("Start");
}

bool ucB4Screen::CanEnd() const
{
    return cmdAction->isEnabled() && cmdAction->text() == QLatin1String("End");
}

QString ucB4Screen::TimeUsed() const
{
    return lblTimeSpent->text();
}

void ucB4Screen::setOVCalc(std::shared_ptr<ovcalc::clsCalcMain> engine)
{
    common::Procedure proc = kModule.procedure("OVCalc");
    proc.run([&] { mobjCalc = std::move(engine); });
}

void ucB4Screen::setGoodsCollection(const ovpos::POSItemsPtr &goods)
{
    ucPOS1->Initialize(goods);
    ucPOS1->setEnabled(false);
    if (cboUser->currentIndex() >= 0) {
        ucPOS1->setEnabled(true);
        ucPOS1->ChangeDisabledColor(platform::vbcolor::Button3DLight);
    }
}

void ucB4Screen::OW_RetrivePOS(const ovpos::POSItems &vdata)
{
    ucPOS1->GetPOSs(vdata);
}

void ucB4Screen::setAssignUsersCaptions(const QStringList &captions)
{
    // A list that was empty would select its first entry by itself: the choice stays the
    // operator's.
    const int kept = cboUser->currentIndex();
    const QSignalBlocker block(cboUser);
    cboUser->addItems(captions);
    cboUser->setCurrentIndex(kept);
}

bool ucB4Screen::InUse() const
{
    return mbInUse;
}

QString ucB4Screen::Total() const
{
    return vbrt::CStr(mdTotal);
}

QString ucB4Screen::LogString() const
{
    return msLogString;
}

bool ucB4Screen::DontRunWarden() const
{
    return chkDontWarden->isChecked();
}

QString ucB4Screen::TxtValue1st() const
{
    return txt1stValue->text();
}

QString ucB4Screen::TxtValue2nd() const
{
    return txt2ndValue->text();
}

void ucB4Screen::setEnableDontRunWarden(bool enable)
{
    chkDontWarden->setEnabled(enable);
    if (!enable)
        mSetCheck(chkDontWarden, false);
}

void ucB4Screen::setSign(const QString &sign)
{
    msSign = sign;
}

QString ucB4Screen::Caption() const
{
    return msCaption;
}

void ucB4Screen::setCaption(const QString &caption)
{
    msCaption = caption;
    fraPC->setTitle(caption);
}

void ucB4Screen::ReadProperties(const QVariantMap &bag)
{
    common::ignoringErrors([&] { msSign = bag.value(QStringLiteral("Sign"), QStringLiteral("£")).toString(); });
}

void ucB4Screen::WriteProperties(QVariantMap &bag) const
{
    common::ignoringErrors([&] { bag.insert(QStringLiteral("Sign"), msSign); });
}

bool ucB4Screen::isCountingDown() const
{
    return tmrB4Timer->isActive();
}

bool ucB4Screen::Start()
{
    try {
        if (cmdAction->isEnabled())
            cmdAction_Click();
        return true;
    } catch (...) {
        return false;
    }
}

bool ucB4Screen::StopTime()
{
    return Start();
}

// ---- small routines -----------------------------------------------------------------------

QString ucB4Screen::mMoney(double amount) const
{
    return msSign + common::FormatMoney(amount);
}

QString ucB4Screen::mNowHHMM() const
{
    return vbrt::Format(platform::clock().now(), QStringLiteral("hh:mm"));
}

int32_t ucB4Screen::mGetMinutesFromInputs() const
{
    return vbrt::CLng(vbrt::Val(txt1stValue->text()) * 60 + vbrt::Val(txt2ndValue->text()));
}

int32_t ucB4Screen::mAddMinutesWrapped(int32_t start, int32_t minutes)
{
    int32_t end = start + minutes;
    if (end >= 1441)
        end -= 1440;
    return end;
}

qint64 ucB4Screen::mStartOffset() const
{
    return qint64(common::GetMinutesFromTime(msStartTime, kLib)) * 60000;
}

void ucB4Screen::mSetBoxColor(OleColor color)
{
    setBase(txt1stValue, QPalette::Base, color);
    setBase(txt2ndValue, QPalette::Base, color);
}

void ucB4Screen::mSetShapeColor(OleColor color)
{
    setBase(shpMoneyTime, QPalette::Window, color);
}

void ucB4Screen::mSetCategoryLocked(bool locked)
{
    cboUser->setProperty(LockedProperty, locked);
}

void ucB4Screen::mSetCheck(QCheckBox *box, bool ticked)
{
    box->setChecked(ticked);
}

bool ucB4Screen::eventFilter(QObject *watched, QEvent *event)
{
    // A locked list shows its choice but takes no new one.
    if (watched == cboUser && cboUser->property(LockedProperty).toBool()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ucB4Screen::mSetInputsEnabled(bool enable)
{
    for (QLineEdit *box : { txt1stValue, txt2ndValue }) {
        box->setEnabled(true);
        box->setReadOnly(!enable);
    }
    mSetBoxColor(enable ? platform::vbcolor::WindowBackground : RunningColor);
    optMoney->setEnabled(enable);
    optTime->setEnabled(enable);
    cmdReady->setEnabled(enable);
    cmbClear->setEnabled(enable);
}

// ---- handlers -----------------------------------------------------------------------------

void ucB4Screen::cboUser_Click()
{
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("cboUser_Click");
    proc.run([&] {
        if (cboUser->currentText().isEmpty())
            return;
        msCalcName = cboUser->currentText();
        proc.step("01");
        mSetInputsEnabled(true);
        ucPOS1->setEnabled(true);
        ucPOS1->ChangeDisabledColor(platform::vbcolor::Button3DLight);
        mbInUse = true;
    });
}

void ucB4Screen::optMoney_Click()
{
    common::ignoringErrors([&] { lblB4Start->setText(msSign); });
    common::ignoringErrors([&] { lblB4Middle->setText(QStringLiteral(".")); });
    common::ignoringErrors([&] {
        if (!cmdReady->isEnabled())
            cmdReady->setEnabled(true);
    });
}

void ucB4Screen::optTime_Click()
{
    common::ignoringErrors([&] { lblB4Start->clear(); });
    common::ignoringErrors([&] { lblB4Middle->setText(QStringLiteral(":")); });
    common::ignoringErrors([&] {
        if (!cmdReady->isEnabled())
            cmdReady->setEnabled(true);
    });
}

void ucB4Screen::cmdReady_Click()
{
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("cmdReady_Click");
    proc.run([&] {
        cmdAction->setEnabled(false);
        lblB4Time->clear();
        lblTotalTimeCharge->clear();
        lblTimeSpent->setText(QStringLiteral("00:00"));
        int32_t startMinute = common::GetMinutesFromTime(mNowHHMM(), kLib);
        if (!mobjCalc)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (optMoney->isChecked()) {
            proc.step("01");
            double charge = vbrt::Val(txt1stValue->text()) + vbrt::Val(txt2ndValue->text()) / 100;
            proc.step("02");
            const int32_t minutes = mobjCalc->DeriveTimeFromCharge(msCalcName, charge, startMinute);
            proc.step("03");
            lblTotalTimeCharge->setText(mMoney(charge));
            proc.step("04");
            lblB4Time->setText(common::FormatMyTime(-1, minutes, kLib));
        } else {
            proc.step("05");
            const int32_t minutes = mGetMinutesFromInputs();
            lblB4Time->setText(common::FormatMyTime(-1, minutes, kLib));
            proc.step("06");
            const int32_t endMinute = mAddMinutesWrapped(startMinute, minutes);
            const double charge
                = mobjCalc->DeriveCharge(msCalcName, mNowHHMM(), common::FormatMyTime(-1, endMinute, kLib));
            proc.step("07");
            lblTotalTimeCharge->setText(mMoney(charge));
        }
        proc.step("08");
        mSetShapeColor(platform::vbcolor::Button3DLight);
        cmdAction->setEnabled(true);
        common::SafeSetFocus(cmdAction);
    });
}

void ucB4Screen::cmdAction_Click()
{
    if (cmdAction->text() == QLatin1String("End"))
        mEnd();
    else
        mStart();
}

void ucB4Screen::mStart()
{
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("cmdAction_Click");
    const bool started = proc.run([&] {
        proc.step("01");
        cmdAction->setText(QStringLiteral("End"));
        mSetCategoryLocked(true);
        lblB4Middle->setText(QStringLiteral(":"));
        lblB4Middle->setVisible(true);
        lblB4Start->clear();
        cmbSave->setEnabled(false);
        mSetShapeColor(platform::vbcolor::Button3DLight);
        proc.step("02");
        mSetInputsEnabled(false);
        if (mbTimerRan) {
            proc.step("03");
            txt1stValue->setText(msLeftHours);
            txt2ndValue->setText(msLeftMinutes);
        } else {
            proc.step("04");
            const QString bought = lblB4Time->text();
            if (bought.size() < 3)
                vbrt::raise(vbrt::errnum::InvalidProcedureCall);
            txt1stValue->setText(bought.left(bought.size() - 3));
            txt2ndValue->setText(bought.right(2));
        }
        proc.step("06");
        mCalculateAndDisplayTotals();
        proc.step("08");
        QString goods;
        mConstructLogEntry(goods);
        fraPC->setEnabled(false);
        cmdAddTime->setEnabled(true);
        mSetCheck(chkDontWarden, false);
        QString sTime = vbrt::CStr(double(mGetMinutesFromInputs()));
        emit StartCick(sTime);
        msStartTime = mNowHHMM();
        mlStartTick = platform::clock().tickMs() + mStartOffset();
        mlLimitMs = vbrt::toWhole<qint64>(vbrt::Round(vbrt::Val(sTime) * 60 * 1000));
    });
    if (started)
        tmrB4Timer->start();
}

void ucB4Screen::mEnd()
{
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("cmdAction_Click");
    proc.run([&] {
        proc.step("09");
        tmrB4Timer->stop();
        cmdAction->setText(QStringLiteral("Start"));
        cmdAction->setEnabled(true);
        cmbSave->setEnabled(true);
        mSetShapeColor(platform::vbcolor::ButtonFace);
        mSetBoxColor(EndedColor);
        // The blinking separator may have been caught hidden.
        lblB4Middle->setVisible(true);
        proc.step("010");
        mCalculateAndDisplayTotals();
        proc.step("012");
        QString goods;
        mConstructLogEntry(goods);
        fraPC->setEnabled(false);
        emit EndClick();
    });
}

void ucB4Screen::tmrB4Timer_Timer()
{
    common::Procedure proc = kModule.procedure("tmrB4Timer_Timer");
    proc.run([&] {
        proc.step("01");
        mbTimerRan = true;
        msLeftHours = txt1stValue->text();
        msLeftMinutes = txt2ndValue->text();
        proc.step("02");
        // Worked out afresh from the tick count: a late or skipped tick changes nothing.
        const qint64 elapsed = platform::clock().tickMs() - mlStartTick + mStartOffset();
        const qint64 left = mlLimitMs - elapsed;
        if (left < 1) {
            proc.step("05");
            msLeftHours = QStringLiteral("00");
            msLeftMinutes = QStringLiteral("00");
            txt1stValue->setText(msLeftHours);
            txt2ndValue->setText(msLeftMinutes);
            lblB4Middle->setVisible(true);
            tmrB4Timer->stop();
            mSetBoxColor(EndedColor);
            mCalculateAndDisplayTotals();
            cmbSave->setEnabled(true);
            cmdAction->setEnabled(false);
            chkDontWarden->setEnabled(false);
            proc.step("06");
            platform::ISound &sound = platform::sound();
            if (sound.waveOutDeviceCount() == 0) {
                sound.beep();
                sound.beep();
            } else {
                sound.playAsync(AlarmWavePath(), true);
            }
            proc.step("07");
            emit EndClick();
            return;
        }
        proc.step("03");
        qint64 seconds = std::llround(double(left) / 1000.0);
        qint64 hours = 0;
        if (seconds >= 3600) {
            hours = seconds / 3600;
            seconds -= hours * 3600;
        }
        const qint64 minutes = seconds > 59 ? seconds / 60 : 0;
        proc.step("04");
        msLeftHours = common::TwoDigits(vbrt::toInt32(hours));
        const bool minuteChanged = vbrt::Val(msLeftMinutes) != double(minutes);
        // The new minutes are in place before the totals: new hours with the old minutes would
        // price an hour too much for a minute each time the hours change (01:00 -> 00:59).
        msLeftMinutes = common::TwoDigits(vbrt::toInt32(minutes));
        if (minuteChanged) {
            mCalculateAndDisplayTotals();
            emit MinuteElapsed(vbrt::toInt32(hours * 60 + minutes));
        }
        mUpdateTimeSpent();
        if (mbTimeAdded) {
            mCalculateAndDisplayTotals();
            mbTimeAdded = false;
        }
        proc.step("08");
        txt1stValue->setText(msLeftHours);
        txt2ndValue->setText(msLeftMinutes);
        lblB4Middle->setVisible(!lblB4Middle->isVisible());
    });
}

void ucB4Screen::mUpdateTimeSpent()
{
    if (!mbTimerRan)
        return;
    common::Procedure proc = kModule.procedure("mUpdateTimeSpent");
    proc.run([&] {
        if (msLeftHours.isEmpty())
            msLeftHours = QStringLiteral("00");
        if (msLeftMinutes.isEmpty())
            msLeftMinutes = QStringLiteral("00");
        const double left = vbrt::Val(msLeftHours) * 60 + vbrt::Val(msLeftMinutes);
        proc.step("01");
        if (lblB4Time->text().isEmpty())
            lblB4Time->setText(QStringLiteral("00:00"));
        const int32_t bought = common::GetMinutesFromTime(lblB4Time->text(), kLib);
        proc.step("02");
        int16_t spent = vbrt::CInt(bought - left);
        proc.step("03");
        if (spent < 0)
            spent = vbrt::CInt(-double(spent));
        proc.step("04");
        lblTimeSpent->setText(common::FormatMyTime(-1, spent, kLib));
    });
}

void ucB4Screen::mCalculateAndDisplayTotals()
{
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("mCalculateAndDisplayTotals");
    proc.run([&] {
        mdUserCharge = 0;
        mUpdateTimeSpent();
        proc.step("01");
        if (!lblTimeSpent->text().trimmed().isEmpty()) {
            const int32_t endMinute = mAddMinutesWrapped(
                common::GetMinutesFromTime(msStartTime, kLib), common::GetMinutesFromTime(lblTimeSpent->text(), kLib));
            proc.step("02");
            if (!mobjCalc)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            mdUserCharge = mobjCalc->DeriveCharge(msCalcName, msStartTime, common::FormatMyTime(-1, endMinute, kLib));
        }
        proc.step("04");
        mdTotalGoods = ucPOS1->GetTotal();
        mdTotal = mdTotalGoods + mdUserCharge - mfrmDiscount->DiscountAmnt();
        proc.step("05");
        lblTotalGoods->setText(mMoney(mdTotalGoods));
        lblTimeCharge->setText(mMoney(mdUserCharge));
        lblTotal->setText(mMoney(mdTotal));
    });
}

void ucB4Screen::mShowDiscount(double dTotal)
{
    common::ignoringErrors([&] {
        mfrmDiscount->Initialsie(dTotal);
        mfrmDiscount->exec();
    });
}

void ucB4Screen::cmbSave_Click()
{
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("cmbSave_Click");
    proc.run([&] {
        proc.step("01");
        mCalculateAndDisplayTotals();
        proc.step("02");
        if (chkAddDiscount->isChecked()) {
            mShowDiscount(mdTotal);
            mCalculateAndDisplayTotals();
        }
        proc.step("03");
        QString goods;
        mConstructLogEntry(goods);
        fraPC->setEnabled(false);
        proc.step("04");
        cmbClear->setEnabled(true);
        cmdAction->setEnabled(false);
        cmbSave->setEnabled(false);
        mSetShapeColor(platform::vbcolor::ButtonFace);
        mSetBoxColor(platform::vbcolor::ButtonFace);
        ucPOS1->setEnabled(false);
        ucPOS1->ChangeDisabledColor(platform::vbcolor::ButtonFace);
        mfrmDiscount->Reset();
        mbInUse = false;
        emit SaveClick(mdTotal, mdUserCharge, mdTotalGoods, goods);
    });
}

void ucB4Screen::cmbClear_Click()
{
    common::ignoringErrors([&] { ClearAll(); });
    common::ignoringErrors([&] { emit ClearClick(); });
}

void ucB4Screen::ClearAll()
{
    common::ignoringErrors([&] {
        mfrmDiscount->Reset();
        mSetCheck(chkAddDiscount, false);
    });
    // The host's ClearClick handler finds the cleared session's text.
    common::ignoringErrors([&] {
        QString goods;
        mConstructLogEntry(goods);
    });
    common::ignoringErrors([&] {
        tmrB4Timer->stop();
        msLeftHours.clear();
        msLeftMinutes.clear();
    });
    common::ignoringErrors([&] {
        cboUser->setCurrentIndex(-1);
        mSetCategoryLocked(false);
    });
    common::ignoringErrors([&] {
        optMoney->setEnabled(false);
        optTime->setEnabled(false);
        optTime->setChecked(true);
        lblB4Start->clear();
        lblB4Middle->setText(QStringLiteral(":"));
        lblB4Middle->setVisible(true);
    });
    common::ignoringErrors([&] {
        for (QLabel *label : { lblB4Time, lblTimeSpent, lblTotalTimeCharge, lblTimeCharge, lblTotalGoods, lblTotal })
            label->clear();
        mSetShapeColor(platform::vbcolor::ButtonFace);
    });
    common::ignoringErrors([&] {
        txt1stValue->setEnabled(false);
        txt1stValue->setText(QStringLiteral("0"));
        txt2ndValue->setEnabled(false);
        txt2ndValue->setText(QStringLiteral("00"));
        for (QLineEdit *box : { txt1stValue, txt2ndValue })
            box->setReadOnly(false);
        mSetBoxColor(platform::vbcolor::ButtonFace);
    });
    common::ignoringErrors([&] {
        cmbClear->setEnabled(false);
        cmdReady->setEnabled(false);
        cmdAction->setText(QStringLiteral("Start"));
        cmdAction->setEnabled(false);
        cmdAddTime->setEnabled(false);
        mSetCheck(chkDontWarden, false);
    });
    mdTotal = 0;
    mdUserCharge = 0;
    mdTotalGoods = 0;
    common::ignoringErrors([&] {
        ucPOS1->Clear();
        ucPOS1->ChangeDisabledColor(platform::vbcolor::ButtonFace);
        ucPOS1->setEnabled(false);
    });
    mbInUse = false;
    mbTimerRan = false;
}

void ucB4Screen::cmdAddTime_Click()
{
    if (!mbTimerRan)
        return;
    tmrB4Timer->stop();
    common::Procedure proc = kModule.procedure("cmdAddTime_Click");
    const bool done = proc.run([&] {
        const QString answer = platform::inputBox().ask(
            QStringLiteral("Type time you wish to add in minutes. For example: type 70 if you want to add 1 hour "
                           "and 10 minutes."),
            QStringLiteral("Add time"));
        if (answer.isEmpty() || vbrt::Val(answer) <= 0)
            return;
        proc.step("01");
        const int32_t spent = common::GetMinutesFromTime(lblTimeSpent->text(), kLib);
        proc.step("02");
        const int32_t left = vbrt::CLng(vbrt::Val(answer) + mGetMinutesFromInputs());
        lblB4Time->setText(common::FormatMyTime(-1, left + spent, kLib));
        proc.step("03");
        const int32_t endMinute = mAddMinutesWrapped(common::GetMinutesFromTime(msStartTime, kLib), left + spent);
        proc.step("05");
        if (!mobjCalc)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const double charge
            = mobjCalc->DeriveCharge(msCalcName, msStartTime, common::FormatMyTime(-1, endMinute, kLib));
        proc.step("06");
        lblTotalTimeCharge->setText(mMoney(charge));
        proc.step("08");
        // The start stays where it was: the new limit is the time already run plus the new time
        // left, so the session keeps counting from its start time (and a restore agrees).
        const qint64 elapsed = platform::clock().tickMs() - mlStartTick + mStartOffset();
        mlLimitMs = elapsed + qint64(left) * 60000;
        emit AddTimeCick(left, left + spent);
        mbTimeAdded = true;
        cmdAction->setText(QStringLiteral("End"));
        cmdAction->setEnabled(true);
        cmbSave->setEnabled(false);
        mSetCheck(chkDontWarden, false);
        mSetInputsEnabled(false);
        lblB4Middle->setText(QStringLiteral(":"));
        mSetShapeColor(platform::vbcolor::Button3DLight);
    });
    if (done)
        tmrB4Timer->start();
}

void ucB4Screen::chkDontWarden_Click()
{
    emit DontRunWarden(chkDontWarden->isChecked() ? 1 : 0, mGetMinutesFromInputs(),
        common::GetMinutesFromTime(lblB4Time->text(), kLib));
}

void ucB4Screen::ucPOS1_GridChanged()
{
    mCalculateAndDisplayTotals();
}

// ---- session text and state string --------------------------------------------------------

void ucB4Screen::mConstructLogEntry(QString &sGoods)
{
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("mConstructLogEntry");
    proc.run([&] {
        proc.step("01");
        const QString secondTime = txt1stValue->text() + QLatin1Char(':') + txt2ndValue->text();
        proc.step("02");
        panes::SessionLine line;
        line.secondTime = secondTime;
        line.timeCharge = panes::signedAmount(msSign, lblTimeCharge->text());
        line.total = panes::signedAmount(msSign, lblTotal->text());
        proc.step("03");
        sGoods = ucPOS1->GetLogString();
        line.goods = sGoods;
        int16_t pcNo = 0;
        line.pcName = GetPCNameFromCaption(msCaption, pcNo);
        line.user = panes::userWithDiscount(
            cboUser->currentText(), mfrmDiscount->DiscountAmnt(), mfrmDiscount->DiscountPrcnt());
        proc.step("04");
        line.firstTime = lblB4Time->text();
        line.thirdTime = lblTimeSpent->text();
        msLogString = panes::composeSessionText(line);
    });
}

QString ucB4Screen::OW_GetState()
{
    QString state;
    common::Procedure proc = kModule.procedure("OW_GetState");
    proc.run([&] {
        const QStringList fields = {
            cboUser->currentText(),
            vbrt::CStr(optTime->isChecked()),
            txt1stValue->text(),
            txt2ndValue->text(),
            QString::number(mlStartTick),
            QString::number(mlLimitMs),
            lblTimeSpent->text(),
            lblB4Time->text(),
            lblTotalTimeCharge->text(),
            lblTimeCharge->text(),
            lblTotalGoods->text(),
            lblTotal->text(),
            chkDontWarden->isChecked() ? QStringLiteral("1") : QStringLiteral("0"),
            vbrt::CStr(cmdReady->isEnabled()),
            cmdAction->text(),
            msStartTime,
        };
        proc.step("03");
        state = fields.join(QLatin1Char('~'));
    });
    return state;
}

bool ucB4Screen::OW_SetState(const QString &sState)
{
    bool restored = false;
    FrameBracket bracket(fraPC);
    common::Procedure proc = kModule.procedure("OW_SetState");
    proc.run([&] {
        const QStringList f = sState.split(QLatin1Char('~'));
        proc.step("01");
        const int index = cboUser->findText(vbrt::field(f, 0), Qt::MatchExactly | Qt::MatchCaseSensitive);
        proc.step("02");
        {
            const QSignalBlocker block(cboUser);
            cboUser->setCurrentIndex(index);
        }
        cboUser_Click();
        fraPC->setEnabled(false);
        msCalcName = cboUser->currentText();
        proc.step("03");
        if (vbrt::CBool(vbrt::field(f, 1))) {
            optTime->setChecked(true);
            optTime_Click();
        } else {
            optMoney->setChecked(true);
            optMoney_Click();
        }
        proc.step("04");
        // Every number is checked before the countdown can start on it: a state from a spoilt
        // file is refused here, once, rather than overflowing at every tick.
        vbrt::Val(vbrt::field(f, 2));
        vbrt::Val(vbrt::field(f, 3));
        txt1stValue->setText(vbrt::field(f, 2));
        txt2ndValue->setText(vbrt::field(f, 3));
        msLeftHours = vbrt::field(f, 2);
        msLeftMinutes = vbrt::field(f, 3);
        // The stored start tick must read as a number, but the start is rebuilt from the start
        // time below: a tick count means nothing after a restart.
        panes::panelStartTick(vbrt::field(f, 4));
        mlLimitMs = panes::panelLimitMs(vbrt::field(f, 5));
        proc.step("05");
        panes::panelMinutes(vbrt::field(f, 6));
        panes::panelMinutes(vbrt::field(f, 7));
        lblTimeSpent->setText(vbrt::field(f, 6));
        lblB4Time->setText(vbrt::field(f, 7));
        proc.step("06");
        lblTotalTimeCharge->setText(vbrt::field(f, 8));
        lblTimeCharge->setText(vbrt::field(f, 9));
        proc.step("07");
        lblTotalGoods->setText(vbrt::field(f, 10));
        lblTotal->setText(vbrt::field(f, 11));
        proc.step("08");
        mSetCheck(chkDontWarden, vbrt::CInt(vbrt::Val(vbrt::field(f, 12))) != 0);
        proc.step("09");
        cmdReady->setEnabled(vbrt::CBool(vbrt::field(f, 13)));
        cmdAction->setText(vbrt::field(f, 14));
        panes::panelMinutes(vbrt::field(f, 15));
        msStartTime = vbrt::field(f, 15);
        proc.step("19");
        const int32_t startMinute = common::GetMinutesFromTime(msStartTime, kLib);
        qint64 ran = common::GetMinutesFromTime(mNowHHMM(), kLib) - startMinute;
        // A session that ran past midnight started "later" than now on the clock face.
        if (ran < 0)
            ran += 1440;
        mlStartTick = platform::clock().tickMs() - ran * 60000 + mStartOffset();
        proc.step("10");
        if (cmdAction->text() == QLatin1String("End") && !cmdReady->isEnabled()) {
            mSetCategoryLocked(true);
            proc.step("11");
            mSetInputsEnabled(false);
            cmdAction->setEnabled(true);
            tmrB4Timer->start();
            cmdAddTime->setEnabled(true);
            lblB4Start->clear();
            lblB4Middle->setText(QStringLiteral(":"));
            proc.step("12");
            const int32_t endMinute
                = mAddMinutesWrapped(startMinute, common::GetMinutesFromTime(lblB4Time->text(), kLib));
            if (!mobjCalc)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            const double price
                = mobjCalc->DeriveCharge(msCalcName, msStartTime, common::FormatMyTime(-1, endMinute, kLib));
            proc.step("07");
            lblTotalTimeCharge->setText(mMoney(price));
            mCalculateAndDisplayTotals();
        } else if (cmdAction->text() == QLatin1String("Start") && !cmdReady->isEnabled() && !msStartTime.isEmpty()) {
            // The session was ended and not yet paid ("ready to pay"). It comes back as End left
            // it: the entry closed, Save to bill it, the action button to resume it and Add Time
            // to extend it, both counting on from the time left; Clear still discards it.
            proc.step("13");
            mSetCategoryLocked(true);
            mSetInputsEnabled(false);
            cmbClear->setEnabled(true);
            mSetShapeColor(platform::vbcolor::ButtonFace);
            mSetBoxColor(EndedColor);
            lblB4Start->clear();
            lblB4Middle->setText(QStringLiteral(":"));
            mbTimerRan = true;
            cmdAction->setEnabled(true);
            cmdAddTime->setEnabled(true);
            cmbSave->setEnabled(true);
        }
        restored = true;
    });
    return restored;
}

// ---- layout -------------------------------------------------------------------------------

void ucB4Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void ucB4Screen::UserControl_Resize()
{
    common::ignoringErrors([&] {
        const int minW = platform::twipsToPixelsX(MinWidthTwips, this);
        const int minH = platform::twipsToPixelsY(MinHeightTwips, this);
        const int w = std::max(width(), minW);
        const int h = std::max(height(), minH);
        fraPC->setGeometry(0, 0, w, h - platform::twipsToPixelsY(60, this));

        const QFontMetrics fm(font());
        const int gap = 3;
        const int rowH = std::max(20, fm.height() + 7);
        const int top = fm.height() + 3;
        const int left = 6;
        const int inner = fraPC->width() - 2 * left;

        // The right-hand column: the check boxes, the buttons, then the amounts, one to a line.
        const int colW = std::max(76, fm.horizontalAdvance(QStringLiteral("Add Time")) + 20);
        const int rightB = left + inner - colW;
        const int rightA = rightB - gap - colW;
        const int rightW = 2 * colW + gap;
        const int discountW = fm.horizontalAdvance(chkAddDiscount->text()) + 24;
        chkAddDiscount->setGeometry(rightA + rightW - discountW, top, discountW, rowH);
        chkDontWarden->setGeometry(rightA, top, rightW - discountW, rowH);
        cmdAction->setGeometry(rightA, top + rowH + gap, colW, rowH);
        cmdAddTime->setGeometry(rightB, top + rowH + gap, colW, rowH);
        cmbClear->setGeometry(rightA, top + 2 * (rowH + gap), colW, rowH);
        cmbSave->setGeometry(rightB, top + 2 * (rowH + gap), colW, rowH);

        const int headW = fm.horizontalAdvance(QStringLiteral("Bought")) + 8;
        const int amountTop = top + 3 * (rowH + gap);
        const int lineH = std::clamp((fraPC->height() - 4 - amountTop) / 6, fm.height() + 2, fm.height() + 8);
        int line = 0;
        for (auto [head, value] :
            { std::pair { lblHeadB4Time, lblB4Time }, std::pair { lblHeadTotalTimeCharge, lblTotalTimeCharge },
                std::pair { lblHeadTimeSpent, lblTimeSpent }, std::pair { lblHeadTimeCharge, lblTimeCharge },
                std::pair { lblHeadTotalGoods, lblTotalGoods }, std::pair { lblHeadTotal, lblTotal } }) {
            head->setGeometry(rightA, amountTop + line * lineH, headW, lineH);
            value->setGeometry(rightA + headW, amountTop + line * lineH, rightW - headW, lineH);
            ++line;
        }

        // The left-hand column: category and mode, the entry, then the goods.
        const int leftW = rightA - left - gap;
        const int optTimeW = fm.horizontalAdvance(optTime->text()) + 26;
        const int optMoneyW = fm.horizontalAdvance(optMoney->text()) + 26;
        optTime->setGeometry(left + leftW - optTimeW, top, optTimeW, rowH);
        optMoney->setGeometry(optTime->x() - optMoneyW, top, optMoneyW, rowH);
        cboUser->setGeometry(left, top, std::min(optMoney->x() - left - gap, 200), rowH);

        const int shapeTop = top + rowH + gap;
        const int shapeH = rowH + 2 * gap;
        shpMoneyTime->setGeometry(left, shapeTop, leftW, shapeH);
        const int entryTop = shapeTop + gap;
        const int signW = fm.horizontalAdvance(QStringLiteral("£")) + 4;
        const int digitsW = fm.horizontalAdvance(QStringLiteral("0000")) + 10;
        lblB4Start->setGeometry(left + gap, entryTop, signW, rowH);
        txt1stValue->setGeometry(lblB4Start->geometry().right() + 1, entryTop, digitsW, rowH);
        lblB4Middle->setGeometry(txt1stValue->geometry().right() + 1, entryTop, 8, rowH);
        txt2ndValue->setGeometry(
            lblB4Middle->geometry().right() + 1, entryTop, fm.horizontalAdvance(QStringLiteral("000")) + 10, rowH);
        const int readyLeft = txt2ndValue->geometry().right() + 1 + gap;
        cmdReady->setGeometry(readyLeft, entryTop, std::min(90, left + leftW - gap - readyLeft), rowH);

        const int logoH = 0;
        Image1->setGeometry(left, fraPC->height() - logoH - 2, 0, logoH);

        // The goods run from the entry to the frame's bottom, and stop a quarter of a button
        // short of the Clear button.
        const int goodsTop = shpMoneyTime->geometry().bottom() + 1;
        const int goodsWidth = cmbClear->x() - cmbClear->width() / 4 - left;
        ucPOS1->setGeometry(left, goodsTop, goodsWidth, fraPC->height() - goodsTop - 6);
    });
}

} // namespace ovan21
