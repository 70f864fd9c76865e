#include "panes/ovan14/ctlOvan14.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "common/widgets/ovComFuncsWidgets.h"
#include "ovcalc/clsCalcMain.h"
#include "panes/discount/frmDiscount.h"
#include "panes/ovan14/PanelLibrary.h"
#include "panes/sessiontext/SessionText.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/widgets/VbGraphics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>

#include <algorithm>
#include <utility>

namespace ovan14 {
namespace {

using common::Deliverable;
using platform::OleColor;

constexpr Deliverable kLib = Deliverable::Ovan14;
constexpr int MinWidthTwips = 5580;
constexpr int MinHeightTwips = 2880;

// The start text while the clock runs.
const OleColor RunningColor = platform::RGB(150, 200, 255);

const common::Module kModule(kLib, "ctlOvan 14");

// The names the start and end boxes go by in a refusal.
const QString kStartBox = QStringLiteral("Start time");
const QString kEndBox = QStringLiteral("End time");

void setColour(QWidget *widget, QPalette::ColorRole role, OleColor color)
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

QFrame *shape(const QString &name, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setAutoFillBackground(true);
    frame->setFrameShape(QFrame::StyledPanel);
    return frame;
}

QString nowHHMM()
{
    return vbrt::Format(platform::clock().now(), QStringLiteral("HH:mm"));
}

} // namespace

QString GetPCNameFromCaption(const QString &sCaption, int16_t &nPCNo)
{
    return panes::GetPCNameFromCaption(sCaption, nPCNo, kLib, QStringLiteral("modOV_Common:GetPCNameFromCaption"));
}

// Disables the panel's frame while a handler works, so no second click enters the panel. The
// frame and its pointer come back when the outermost handler ends, on every way out.
class ctlOvan14::Bracket
{
public:
    explicit Bracket(ctlOvan14 *panel)
        : m_panel(panel)
    {
        ++m_panel->mBracketDepth;
        m_panel->FraPC->setEnabled(false);
    }
    ~Bracket()
    {
        if (--m_panel->mBracketDepth == 0) {
            m_panel->FraPC->setEnabled(true);
            m_panel->FraPC->unsetCursor();
        }
    }
    Bracket(const Bracket &) = delete;
    Bracket &operator=(const Bracket &) = delete;

private:
    ctlOvan14 *m_panel;
};

ctlOvan14::ctlOvan14(std::shared_ptr<PanelLibrary> library, QWidget *parent)
    : QWidget(parent)
    , mLibrary(library ? std::move(library) : std::make_shared<PanelLibrary>())
{
    mLibrary->attach();
    common::InitTimeSeparator();
    // The panel's small type, as the pre-paid panel's: everything a session needs fits the
    // smallest panel.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    mBuildControls();
    mfrmDiscount = new panes::frmDiscount(this);
    mfrmDiscount->setModal(true);

    // A new panel: only Start.
    cmbFinish->setEnabled(false);
    cmbTime->setEnabled(false);
    cmbSave->setEnabled(false);
    cmbClear->setEnabled(false);
    cboUser->setEnabled(false);
    setColour(cboUser, QPalette::Base, platform::vbcolor::ButtonFace);
    setColour(cboUser, QPalette::Button, platform::vbcolor::ButtonFace);
    mSetShapeColor(platform::vbcolor::ButtonFace);
    mSetStartColor(platform::vbcolor::WindowBackground);
    ucPOS1->setEnabled(false);
    ucPOS1->ChangeDisabledColor(platform::vbcolor::ButtonFace);

    setMinimumSize(platform::twipsToPixelsX(MinWidthTwips, this), platform::twipsToPixelsY(MinHeightTwips, this));
    resize(minimumSize());
}

ctlOvan14::~ctlOvan14()
{
    // The dialog is a child and goes with the panel; the engine stays while another panel of
    // the library lives.
    common::ignoringErrors([&] { mLibrary->detach(); });
}

void ctlOvan14::mBuildControls()
{
    FraPC = new QGroupBox(QStringLiteral("PC No"), this);
    FraPC->setObjectName(QStringLiteral("FraPC"));

    txtStart = new QLineEdit(FraPC);
    txtStart->setObjectName(QStringLiteral("txtStart"));
    txtStart->setAlignment(Qt::AlignCenter);
    txtFinish = new QLineEdit(FraPC);
    txtFinish->setObjectName(QStringLiteral("txtFinish"));
    txtFinish->setAlignment(Qt::AlignCenter);
    txtFinish->setMouseTracking(true);
    txtFinish->installEventFilter(this);
    cboUser = new QComboBox(FraPC);
    cboUser->setObjectName(QStringLiteral("cboUser"));

    cmbStart = new QPushButton(QStringLiteral("Start"), FraPC);
    cmbStart->setObjectName(QStringLiteral("cmbStart"));
    cmbFinish = new QPushButton(QStringLiteral("End"), FraPC);
    cmbFinish->setObjectName(QStringLiteral("cmbFinish"));
    cmbTime = new QPushButton(QStringLiteral("Time"), FraPC);
    cmbTime->setObjectName(QStringLiteral("cmbTime"));
    cmbSave = new QPushButton(QStringLiteral("Save"), FraPC);
    cmbSave->setObjectName(QStringLiteral("cmbSave"));
    cmbClear = new QPushButton(QStringLiteral("Clear"), FraPC);
    cmbClear->setObjectName(QStringLiteral("cmbClear"));
    chkAddDiscount = new QCheckBox(QStringLiteral("%"), FraPC);
    chkAddDiscount->setObjectName(QStringLiteral("chkAddDiscount"));
    chkAddDiscount->setToolTip(QStringLiteral("Add discount"));

    // The shapes lie behind the labels they colour.
    Shape1 = shape(QStringLiteral("Shape1"), FraPC);
    Shape2 = shape(QStringLiteral("Shape2"), FraPC);
    lblTime = amountLabel(QStringLiteral("lblTime"), FraPC);
    lblTime->setAlignment(Qt::AlignCenter);
    lblTime->setMouseTracking(true);
    lblTime->installEventFilter(this);
    lblTimeCharge = amountLabel(QStringLiteral("lblTimeCharge"), FraPC);
    Label1 = new QLabel(QStringLiteral("Services:"), FraPC);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setContentsMargins(0, 0, 3, 0);
    lblTotalGoods = amountLabel(QStringLiteral("lblTotalGoods"), FraPC);
    Label2 = new QLabel(QStringLiteral("Total:"), FraPC);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label2->setContentsMargins(0, 0, 3, 0);
    lblTotal = amountLabel(QStringLiteral("lblTotal"), FraPC);
    QFont bold = lblTotal->font();
    bold.setBold(true);
    lblTotal->setFont(bold);
    Label2->setFont(bold);

    ucPOS1 = new ovpos::ucPOS(FraPC);
    ucPOS1->setObjectName(QStringLiteral("ucPOS1"));
    ucPOS1->ReadProperties({ { QStringLiteral("1"), 1710 }, { QStringLiteral("2"), 405 }, { QStringLiteral("3"), 495 },
        { QStringLiteral("FixedColIsHidden"), true } });
    imgLogo = new QLabel(FraPC);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));

    connect(txtStart, &QLineEdit::editingFinished, this, [this] { mTimeBoxLeft(txtStart); });
    connect(txtFinish, &QLineEdit::editingFinished, this, [this] { mTimeBoxLeft(txtFinish); });
    connect(cboUser, &QComboBox::activated, this, [this](int) { cboUser_Click(); });
    connect(cmbStart, &QPushButton::clicked, this, [this] { cmbStart_Click(); });
    connect(cmbFinish, &QPushButton::clicked, this, [this] { cmbFinish_Click(); });
    connect(cmbTime, &QPushButton::clicked, this, [this] { cmbTime_Click(); });
    connect(cmbSave, &QPushButton::clicked, this, [this] { cmbSave_Click(); });
    connect(cmbClear, &QPushButton::clicked, this, [this] { cmbClear_Click(); });
    connect(
        ucPOS1, &ovpos::ucPOS::GridChanged, this, [this] { ucPOS1_GridChanged(); }, Qt::DirectConnection);
}

// ---- properties ---------------------------------------------------------------------------

void ctlOvan14::setOVCalc(std::shared_ptr<ovcalc::clsCalcMain> engine)
{
    common::Procedure proc = kModule.procedure("OVCalc");
    proc.run([&] { mLibrary->setEngine(std::move(engine)); });
}

void ctlOvan14::setGoodsCollection(const ovpos::POSItemsPtr &goods)
{
    ucPOS1->Initialize(goods);
    ucPOS1->setEnabled(false);
}

void ctlOvan14::setAssignUsersCaptions(const QStringList &captions)
{
    // A list that was empty would select its first entry by itself: the choice stays the
    // operator's.
    const int kept = cboUser->currentIndex();
    const QSignalBlocker block(cboUser);
    cboUser->addItems(captions);
    cboUser->setCurrentIndex(kept);
}

bool ctlOvan14::CanStart() const
{
    return cmbStart->isEnabled();
}

bool ctlOvan14::CanEnd() const
{
    return cmbFinish->isEnabled();
}

void ctlOvan14::setDisableStartAfterStart(bool value)
{
    mbDisableStartAfterStart = value;
}

void ctlOvan14::setEnableClear(bool value)
{
    mbEnableClear = value;
}

void ctlOvan14::setDisableStartEnd(bool value)
{
    mbDisableStartEnd = value;
}

void ctlOvan14::setLockSartEndText(bool value)
{
    mbLockSartEndText = value;
    txtStart->setReadOnly(value);
    txtFinish->setReadOnly(value);
}

void ctlOvan14::setDisableStartAfterEnd(bool value)
{
    mbDisableStartAfterEnd = value;
}

void ctlOvan14::setSign(const QString &sign)
{
    msSign = sign;
}

bool ctlOvan14::InUse() const
{
    return mbInUse;
}

bool ctlOvan14::Saved() const
{
    // Started, ended, timed and priced, and no longer in use: Save has been through.
    return !mbInUse && !msStartTime.isEmpty() && !msEndTime.isEmpty() && !lblTime->text().isEmpty()
        && !lblTimeCharge->text().isEmpty();
}

void ctlOvan14::setInUse(bool value)
{
    mbInUse = value;
}

QString ctlOvan14::Total() const
{
    return vbrt::CStr(mdTotal);
}

void ctlOvan14::setTotal(const QString &value)
{
    mdTotal = !value.isEmpty() && vbrt::IsNumeric(value) ? vbrt::CDbl(value) : 0.0;
}

QString ctlOvan14::LogString() const
{
    return msLogString;
}

void ctlOvan14::setLogString(const QString &value)
{
    msLogString = value;
}

QString ctlOvan14::Caption() const
{
    return msCaption;
}

void ctlOvan14::setCaption(const QString &caption)
{
    // Another caption, another station's session on the panel: the "%" box ticked for the
    // session before asks for no discount on this one.
    if (caption != msCaption)
        chkAddDiscount->setChecked(false);
    msCaption = caption;
    FraPC->setTitle(caption);
}

QString ctlOvan14::OW_StartTime() const
{
    return msStartTime;
}

void ctlOvan14::setOW_StartTime(const QString &value)
{
    mSetTime(txtStart, value);
}

QString ctlOvan14::OW_EndTime() const
{
    return msEndTime;
}

void ctlOvan14::setOW_EndTime(const QString &value)
{
    mSetTime(txtFinish, value);
}

QString ctlOvan14::OW_TotalTime() const
{
    return lblTime->text();
}

void ctlOvan14::setOW_TotalTime(const QString &value)
{
    lblTime->setText(value);
}

QString ctlOvan14::OW_UsersCharge() const
{
    return lblTimeCharge->text();
}

void ctlOvan14::setOW_UsersCharge(const QString &value)
{
    lblTimeCharge->setText(value);
    if (!value.isEmpty())
        mEnableSave();
}

QString ctlOvan14::OW_TotalGoods() const
{
    return lblTotalGoods->text();
}

void ctlOvan14::setOW_TotalGoods(const QString &value)
{
    lblTotalGoods->setText(value);
    if (!value.isEmpty())
        mEnableSave();
}

QString ctlOvan14::OW_TotalAll() const
{
    return lblTotal->text();
}

void ctlOvan14::setOW_TotalAll(const QString &value)
{
    lblTotal->setText(value);
    if (!value.isEmpty())
        mEnableSave();
}

void ctlOvan14::OW_RetrivePOS(const ovpos::POSItems &vdata)
{
    ucPOS1->GetPOSs(vdata);
}

QString ctlOvan14::OW_UserName() const
{
    return cboUser->currentText();
}

void ctlOvan14::setOW_UserName(const QString &name)
{
    msPricedPlan = name;
    for (int i = 0; i < cboUser->count(); ++i) {
        if (cboUser->itemText(i) == name) {
            mbSkipUserClick = true;
            {
                const QSignalBlocker block(cboUser);
                cboUser->setCurrentIndex(i);
            }
            // The click that the selection makes; the flag keeps it from pricing anew.
            cboUser_Click();
            return;
        }
    }
}

void ctlOvan14::ReadProperties(const QVariantMap &bag)
{
    common::ignoringErrors([&] { msSign = bag.value(QStringLiteral("Sign"), QStringLiteral("£")).toString(); });
}

void ctlOvan14::WriteProperties(QVariantMap &bag) const
{
    common::ignoringErrors([&] { bag.insert(QStringLiteral("Sign"), msSign); });
}

bool ctlOvan14::Start()
{
    try {
        cmbStart_Click();
        return true;
    } catch (...) {
        return false;
    }
}

bool ctlOvan14::StopTime()
{
    try {
        cmbFinish_Click();
        return true;
    } catch (...) {
        return false;
    }
}

// ---- small routines -----------------------------------------------------------------------

QString ctlOvan14::mMoney(double amount) const
{
    return msSign + common::FormatMoney(amount);
}

void ctlOvan14::mSetStartColor(OleColor color)
{
    setColour(txtStart, QPalette::Base, color);
}

void ctlOvan14::mSetShapeColor(OleColor color)
{
    setColour(Shape1, QPalette::Window, color);
    setColour(Shape2, QPalette::Window, color);
}

double ctlOvan14::mdValueFromCaption(const QString &caption) const
{
    return panes::mdValueFromCaption(caption, msSign);
}

void ctlOvan14::mEnableUser(bool bEnable)
{
    cboUser->setEnabled(bEnable);
    const OleColor colour = bEnable ? platform::vbcolor::WindowBackground : platform::vbcolor::ButtonFace;
    setColour(cboUser, QPalette::Base, colour);
    setColour(cboUser, QPalette::Button, colour);
    if (!bEnable) {
        const QSignalBlocker block(cboUser);
        cboUser->setCurrentIndex(-1);
    }
}

void ctlOvan14::mEnableSave()
{
    common::ignoringErrors([&] { cmbSave->setEnabled(true); });
    common::ignoringErrors([&] { cmbClear->setEnabled(false); });
}

void ctlOvan14::mLockPanel()
{
    common::ignoringErrors([&] { cboUser->setEnabled(false); });
    common::ignoringErrors([&] {
        cmbSave->setEnabled(false);
        cmbStart->setEnabled(false);
        cmbTime->setEnabled(false);
        cmbFinish->setEnabled(false);
        cmbClear->setEnabled(true);
    });
    common::ignoringErrors([&] { mSetShapeColor(platform::vbcolor::ButtonFace); });
    common::ignoringErrors([&] {
        ucPOS1->ChangeDisabledColor(platform::vbcolor::ButtonFace);
        ucPOS1->setEnabled(false);
    });
    common::ignoringErrors([&] { mfrmDiscount->Reset(); });
}

// The time used, "HH:MM", from the start text to the end text (or to now while the end text is
// empty). A start later than the end ran past midnight.
QString ctlOvan14::mvTotalGoods()
{
    QString used;
    common::Procedure proc = kModule.procedure("mvTotalGoods");
    proc.run([&] {
        // An empty start counts from midnight; a text the reader refuses gives no time used.
        const common::TypedTime start = common::TypedTime::read(msStartTime);
        QString endText = msEndTime;
        if (endText.isEmpty())
            endText = nowHHMM();
        const common::TypedTime finish = common::TypedTime::read(endText);
        if ((!start.taken() && start.outcome() != common::TypedTime::Outcome::Empty) || !finish.taken())
            return;
        used = common::FormatMyTime(-1, static_cast<int32_t>(mMinutesRun(start.minutes(), finish.minutes())), kLib);
    });
    return used;
}

// The minutes from the start's minute of the day to the end's, with the whole days the session
// ran: counted to the moment End was pressed, or to now while it runs or when the end came from
// elsewhere.
qint64 ctlOvan14::mMinutesRun(int32_t startMinute, int32_t endMinute) const
{
    const QDateTime now = platform::clock().now();
    const QDateTime ended = !msEndTime.isEmpty() && mEndedAt.isValid() ? mEndedAt : now;
    return panes::minutesRun(startMinute, endMinute, mStartedAt, ended);
}

void ctlOvan14::mCalculateAndDisplayTotals()
{
    Bracket bracket(this);
    common::Procedure proc = kModule.procedure("mCalculateAndDisplayTotals");
    proc.run([&] {
        const bool priced = !cboUser->currentText().isEmpty();
        const common::TypedTime start = common::TypedTime::read(msStartTime);
        const common::TypedTime end = common::TypedTime::read(msEndTime);
        // The time is priced only from two times of day; a host's text that is none leaves the
        // charge as it was.
        if (!priced || (start.taken() && end.taken())) {
            mdUserCharge = 0;
            if (priced) {
                const std::shared_ptr<ovcalc::clsCalcMain> engine = mLibrary->engine();
                if (!engine)
                    vbrt::raise(vbrt::errnum::ObjectNotSet);
                mdUserCharge = engine->DeriveSpanCharge(
                    cboUser->currentText(), start.text(), mMinutesRun(start.minutes(), end.minutes()));
            }
        }
        proc.step("04");
        mdTotalGoods = ucPOS1->GetTotal();
        mdTotal = mdTotalGoods + mdUserCharge - mfrmDiscount->DiscountAmnt().toDouble();
        proc.step("05");
        lblTotalGoods->setText(mMoney(mdTotalGoods));
        lblTimeCharge->setText(mMoney(mdUserCharge));
        lblTotal->setText(mMoney(mdTotal));
    });
}

void ctlOvan14::mConstructLogEntry(QString &sGoods)
{
    Bracket bracket(this);
    common::Procedure proc = kModule.procedure("mConstructLogEntry");
    proc.run([&] {
        panes::SessionLine line;
        int16_t pcNo = 0;
        line.pcName = GetPCNameFromCaption(msCaption, pcNo);
        line.firstTime = msStartTime;
        line.secondTime = msEndTime.isEmpty() ? QStringLiteral("--:--") : msEndTime;
        line.thirdTime = lblTime->text();
        const QString category = cboUser->currentText();
        line.user = panes::userWithDiscount(category.isEmpty() ? QStringLiteral("Unknown") : category,
            mfrmDiscount->DiscountAmnt(), mfrmDiscount->DiscountPrcnt());
        proc.step("01");
        line.timeCharge = panes::signedAmount(msSign, lblTimeCharge->text());
        line.total = panes::signedAmount(msSign, lblTotal->text());
        proc.step("02");
        line.goods = ucPOS1->GetLogString();
        sGoods = line.goods;
        msLogString = panes::composeSessionText(line);
    });
}

// A box and the time the panel keeps for it, together.
void ctlOvan14::mSetTime(QLineEdit *box, const QString &text)
{
    box->setText(text);
    (box == txtStart ? msStartTime : msEndTime) = text;
}

// One box read as a time of day. A time taken becomes the panel's time, shown as the panel
// stamps it ("9.05" becomes "09:05"), so the session text carries times every reader of the log
// takes. Any other text is refused with a message naming the box, which takes the focus with
// its text selected; the panel, and through it the host, keeps the time it had.
bool ctlOvan14::mbTimeBoxTaken(QLineEdit *box, bool bEmptyTaken)
{
    const common::TypedTime time = common::TypedTime::read(box->text());
    if (time.taken()) {
        mSetTime(box, time.text());
        return true;
    }
    if (bEmptyTaken && time.outcome() == common::TypedTime::Outcome::Empty) {
        mSetTime(box, QString());
        return true;
    }
    platform::MsgBox(time.refusal(box == txtStart ? kStartBox : kEndBox), platform::vb::Exclamation, kModule.title());
    common::SafeSetFocus(box);
    box->selectAll();
    return false;
}

// An emptied end box means the session runs on; an emptied start box is taken only while the
// panel has no start to lose.
void ctlOvan14::mTimeBoxLeft(QLineEdit *box)
{
    if (mbTimeBoxTaken(box, box == txtFinish || msStartTime.isEmpty()))
        mbShownTimeStands();
}

// Nothing is worked out from the boxes before both read as times of day: the start always, the
// end when it is needed (Time takes an empty end as the clock now).
bool ctlOvan14::mbTypedTimesTaken(bool bEndNeeded)
{
    return mbTimeBoxTaken(txtStart, false) && mbTimeBoxTaken(txtFinish, !bEndNeeded);
}

// The Time box, and the charge and the Save that follow from it, stand only while they are the
// end less the start of the session as it stands: a start or an end typed again, Start or End
// pressed again, or an end that came with no End click read against a later clock. Once the
// Time box is no longer that (or the end is emptied, the session running on), the panel goes
// back to an ended session not yet timed: no time used, no rate plan and so no time charge, Save
// off until Time and a plan price it again. So a Save books only what the panel showed when it
// was clicked. Gives whether what the panel shows stands.
bool ctlOvan14::mbShownTimeStands()
{
    if (!mbInUse || lblTime->text().isEmpty() || (!msEndTime.isEmpty() && lblTime->text() == mvTotalGoods()))
        return true;
    mTakeBackToUntimed();
    ValidateGUI();
    return false;
}

// Prices the timed session shown again, as the chosen rate plan and the goods price it now: a plan
// or a goods price edited and read again (a Refresh), or the panel's session brought back with
// amounts priced before, is priced here, where the operator sees it, before a Save can book it;
// one whose plan the list no longer holds (a list read again without it) goes back to an ended
// session not yet timed, rather than take whatever plan the shared list shows. Gives whether the
// amounts shown were what it prices.
bool ctlOvan14::mbReprice()
{
    if (!mbInUse || lblTime->text().isEmpty() || lblTimeCharge->text().isEmpty())
        return true;
    if (cboUser->currentText() != msPricedPlan) {
        mTakeBackToUntimed();
        return false;
    }
    const QStringList shown { lblTimeCharge->text(), lblTotalGoods->text(), lblTotal->text() };
    mCalculateAndDisplayTotals();
    QString goods;
    mConstructLogEntry(goods);
    return shown == QStringList { lblTimeCharge->text(), lblTotalGoods->text(), lblTotal->text() };
}

// An ended session not yet timed: no time used, no rate plan and so no time charge.
void ctlOvan14::mTakeBackToUntimed()
{
    lblTime->clear();
    mEnableUser(false);
    mCalculateAndDisplayTotals();
    QString goods;
    mConstructLogEntry(goods);
}

void ctlOvan14::mShowDiscount(double dTotal)
{
    mfrmDiscount->Initialsie(dTotal);
    mfrmDiscount->exec();
}

// ---- handlers -----------------------------------------------------------------------------

void ctlOvan14::cboUser_Click()
{
    const bool prices = !cboUser->currentText().trimmed().isEmpty() && !mbSkipUserClick;
    if (prices && (!mbTypedTimesTaken(true) || !mbShownTimeStands())) {
        mbSkipUserClick = false;
        return;
    }
    {
        Bracket bracket(this);
        common::Procedure proc = kModule.procedure("cboUser_Click");
        proc.run([&] {
            if (cboUser->currentText().trimmed().isEmpty() || mbSkipUserClick)
                return;
            msPricedPlan = cboUser->currentText();
            mEnableSave();
            proc.step("01");
            mCalculateAndDisplayTotals();
            proc.step("03");
            QString goods;
            mConstructLogEntry(goods);
        });
    }
    mbSkipUserClick = false;
}

void ctlOvan14::cmbStart_Click()
{
    Bracket bracket(this);
    common::Procedure proc = kModule.procedure("cmbStart_Click");
    proc.run([&] {
        cmbFinish->setEnabled(true);
        cmbClear->setEnabled(!mbEnableClear);
        mSetShapeColor(platform::vbcolor::Button3DLight);
        ucPOS1->setEnabled(true);
        ucPOS1->ChangeDisabledColor(platform::vbcolor::Button3DLight);
        proc.step("01");
        mSetTime(txtStart, nowHHMM());
        mStartedAt = platform::clock().now();
        mEndedAt = QDateTime();
        mSetStartColor(RunningColor);
        mbInUse = true;
        mbShownTimeStands();
        proc.step("06");
        mCalculateAndDisplayTotals();
        proc.step("03");
        QString goods;
        mConstructLogEntry(goods);
        proc.step("04");
        emit StartCick();
        proc.step("05");
        if (mbDisableStartAfterStart)
            cmbStart->setEnabled(false);
    });
}

void ctlOvan14::cmbFinish_Click()
{
    Bracket bracket(this);
    common::Procedure proc = kModule.procedure("cmbFinish_Click");
    proc.run([&] {
        cmbTime->setEnabled(true);
        mSetTime(txtFinish, nowHHMM());
        mEndedAt = platform::clock().now();
        mbShownTimeStands();
        proc.step("01");
        if (mbDisableStartAfterEnd)
            cmbStart->setEnabled(false);
        proc.step("02");
        QString goods;
        mConstructLogEntry(goods);
        proc.step("03");
        emit EndClick();
    });
}

void ctlOvan14::cmbTime_Click()
{
    if (!mbTypedTimesTaken(false))
        return;
    Bracket bracket(this);
    common::Procedure proc = kModule.procedure("cmbTime_Click");
    proc.run([&] {
        mEnableUser(true);
        proc.step("01");
        if (mbDisableStartEnd) {
            cmbStart->setEnabled(false);
            cmbFinish->setEnabled(false);
        }
        mSetStartColor(platform::vbcolor::WindowBackground);
        proc.step("04");
        lblTime->setText(mvTotalGoods());
        proc.step("03");
        QString goods;
        mConstructLogEntry(goods);
    });
}

void ctlOvan14::cmbSave_Click()
{
    if (!mbTypedTimesTaken(true) || !mbShownTimeStands())
        return;
    // A Save books only the amounts shown when it was clicked.
    if (!mbReprice()) {
        ValidateGUI();
        return;
    }
    Bracket bracket(this);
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
        mLockPanel();
        mbInUse = false;
        proc.step("04");
        emit SaveClick(mdTotal, mdUserCharge, mdTotalGoods, goods);
    });
}

void ctlOvan14::cmbClear_Click()
{
    common::ignoringErrors([&] { ClearAll(); });
    common::ignoringErrors([&] { emit ClearClick(); });
}

void ctlOvan14::ClearAll()
{
    common::ignoringErrors([&] {
        mfrmDiscount->Reset();
        chkAddDiscount->setChecked(false);
    });
    // The host's ClearClick handler reads the cleared session's text.
    common::ignoringErrors([&] {
        QString goods;
        mConstructLogEntry(goods);
    });
    common::ignoringErrors([&] {
        mLockPanel();
        mEnableUser(false);
    });
    common::ignoringErrors([&] {
        cmbStart->setEnabled(true);
        cmbClear->setEnabled(false);
    });
    common::ignoringErrors([&] {
        mSetStartColor(platform::vbcolor::WindowBackground);
        mSetTime(txtStart, QString());
        mSetTime(txtFinish, QString());
        mStartedAt = QDateTime();
        mEndedAt = QDateTime();
        for (QLabel *label : { lblTime, lblTimeCharge, lblTotalGoods, lblTotal })
            label->clear();
    });
    common::ignoringErrors([&] {
        mdTotal = 0;
        mdUserCharge = 0;
        mdTotalGoods = 0;
        ucPOS1->Clear();
        mbInUse = false;
    });
}

void ctlOvan14::ValidateGUI()
{
    if (msStartTime.isEmpty()) {
        ClearAll();
        return;
    }
    ucPOS1->setEnabled(true);
    ucPOS1->ChangeDisabledColor(platform::vbcolor::Button3DLight);
    cmbFinish->setEnabled(true);
    cmbClear->setEnabled(!mbEnableClear);
    mSetShapeColor(platform::vbcolor::Button3DLight);

    if (msEndTime.isEmpty()) {
        // Still running.
        cmbTime->setEnabled(false);
        mEnableUser(false);
        cmbSave->setEnabled(false);
        cmbClear->setEnabled(!mbEnableClear);
        cmbStart->setEnabled(!mbDisableStartAfterStart);
        mSetStartColor(RunningColor);
        return;
    }

    cmbTime->setEnabled(true);
    cmbStart->setEnabled(!mbDisableStartAfterEnd);
    mbReprice();
    if (lblTime->text().isEmpty()) {
        mSetStartColor(RunningColor);
        mEnableUser(false);
        cmbSave->setEnabled(false);
        cmbClear->setEnabled(!mbEnableClear);
        return;
    }
    mSetStartColor(platform::vbcolor::WindowBackground);
    cmbFinish->setEnabled(!mbDisableStartEnd);
    if (Saved()) {
        // A saved session, paid and booked: it comes back as Save left it, with nothing to end,
        // price or save a second time. Clear frees the panel.
        mLockPanel();
        return;
    }
    if (!lblTimeCharge->text().isEmpty()) {
        mEnableSave();
        cmbClear->setEnabled(!mbEnableClear);
    }
    mEnableUser(true);
}

void ctlOvan14::ucPOS1_GridChanged()
{
    mCalculateAndDisplayTotals();
}

// ---- tooltips -----------------------------------------------------------------------------

void ctlOvan14::txtFinish_MouseMove()
{
    common::ignoringErrors([&] {
        const QString used = mvTotalGoods();
        if (msStartTime.isEmpty())
            txtFinish->setToolTip(QStringLiteral("Time: ") + used);
        else if (msEndTime.isEmpty())
            txtFinish->setToolTip(QStringLiteral("Time elapsed: ") + used);
        else
            txtFinish->setToolTip(QStringLiteral("Timer stoped"));
    });
}

void ctlOvan14::lblTime_MouseMove()
{
    common::ignoringErrors([&] {
        if (lblTime->text().isEmpty() && !msEndTime.isEmpty())
            lblTime->setToolTip(QStringLiteral("Time spent: ") + mvTotalGoods());
    });
}

bool ctlOvan14::eventFilter(QObject *watched, QEvent *event)
{
    // The tooltips follow the clock: they are worked out as the mouse passes.
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip) {
        if (watched == txtFinish)
            txtFinish_MouseMove();
        else if (watched == lblTime)
            lblTime_MouseMove();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- layout -------------------------------------------------------------------------------

void ctlOvan14::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void ctlOvan14::UserControl_Resize()
{
    common::ignoringErrors([&] {
        const int minW = platform::twipsToPixelsX(MinWidthTwips, this);
        const int minH = platform::twipsToPixelsY(MinHeightTwips, this);
        if (width() < minW || height() < minH)
            resize(std::max(width(), minW), std::max(height(), minH));
    });
    common::ignoringErrors([&] { FraPC->setGeometry(0, 0, width(), height() - platform::twipsToPixelsY(60, this)); });
    common::ignoringErrors([&] {
        const QFontMetrics fm(font());
        const int gap = 3;
        const int rowH = std::max(20, fm.height() + 7);
        const int top = fm.height() + 3;
        const int left = 6;
        const int inner = FraPC->width() - 2 * left;

        // First line: each clock text beside its button, then the time used beside Time, packed
        // to the left so that a wide panel gives the room to the goods.
        const int colW = std::max(76, fm.horizontalAdvance(QStringLiteral("Clear")) + 20);
        const int pairW = (inner - 2 * gap) / 3;
        const int buttonW = std::min(colW, pairW / 2);
        const int boxW = std::min(pairW - buttonW - gap, fm.horizontalAdvance(QStringLiteral("00:00")) + 40);
        const std::pair<QWidget *, QPushButton *> pairs[]
            = { { txtStart, cmbStart }, { txtFinish, cmbFinish }, { Shape1, cmbTime } };
        int x = left;
        for (const auto &[box, button] : pairs) {
            box->setGeometry(x, top, boxW, rowH);
            button->setGeometry(x + boxW + gap, top, buttonW, rowH);
            x += std::min(pairW, boxW + buttonW + 3 * gap) + gap;
        }
        lblTime->setGeometry(Shape1->geometry().adjusted(2, 2, -2, -2));

        // The right-hand column below: the discount box, Save and Clear, with the goods to
        // their left, a quarter of a button short of them.
        const int rightX = left + inner - colW;
        const int secondTop = top + rowH + gap;
        chkAddDiscount->setGeometry(rightX, secondTop, colW, rowH);
        cboUser->setGeometry(left, secondTop, std::min(rightX - colW / 4 - left, 220), rowH);

        // The amounts, in their own band above the goods, as wide as they need.
        const int bandTop = secondTop + rowH + gap;
        const int bandH = rowH + 2 * gap;
        const int label1W = fm.horizontalAdvance(Label1->text()) + 9;
        const int label2W = QFontMetrics(Label2->font()).horizontalAdvance(Label2->text()) + 9;
        const int amountW = std::min((inner - 2 * gap - label1W - label2W - 2 * gap) / 3,
            fm.horizontalAdvance(QStringLiteral("£00,000.00")) + 16);
        const int amountTop = bandTop + gap;
        x = left + gap;
        lblTimeCharge->setGeometry(x, amountTop, amountW, rowH);
        x += amountW + gap;
        Label1->setGeometry(x, amountTop, label1W, rowH);
        x += label1W;
        lblTotalGoods->setGeometry(x, amountTop, amountW, rowH);
        x += amountW + gap;
        Label2->setGeometry(x, amountTop, label2W, rowH);
        x += label2W;
        lblTotal->setGeometry(x, amountTop, amountW, rowH);
        x += amountW + gap;
        Shape2->setGeometry(left, bandTop, x - left, bandH);

        const int buttonsTop = Shape2->geometry().bottom() + 1 + gap;
        cmbSave->setGeometry(rightX, buttonsTop, colW, rowH);
        cmbClear->setGeometry(rightX, buttonsTop + rowH + gap, colW, rowH);

        const int logoH = 0;
        imgLogo->setGeometry(rightX, FraPC->height() - logoH, colW, logoH);

        const int goodsTop = Shape2->y() + Shape2->height();
        ucPOS1->setGeometry(
            left, goodsTop, cmbClear->x() - cmbClear->width() / 4 - left, FraPC->height() - goodsTop - 6);
    });
}

} // namespace ovan14
