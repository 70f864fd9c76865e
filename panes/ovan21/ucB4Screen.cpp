/*
 * Runs one pre-paid PC session panel: the operator picks a charge category, enters time or money,
 * prices it with Ready through the calc engine, then starts a one-second countdown that can be
 * ended, extended, saved or cleared. The displayed state, called the face, is held in fields that
 * handlers change and that mShow copies onto the controls. Controls write back only through their
 * signal handlers, which mShow blocks while it copies. The controls are built on first showing, so
 * until then methods work on the face alone. Results reach the host by signals, and
 * OW_GetState/OW_SetState turn a session into a state string and back.
 */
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
#include "platform/vbrt/Currency.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/FormatCurrency.h"
#include "platform/vbrt/TypedMoney.h"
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
#include <tuple>
#include <utility>

namespace ovan21 {
namespace {

using common::Deliverable;
using platform::OleColor;

// Tag that every procedure, time conversion and module name in this file is given.
constexpr Deliverable kLib = Deliverable::Ovan21;
// The smallest panel size, in twips. The constructor and UserControl_Resize both convert it to
// pixels for this widget, and the layout never goes below it.
constexpr int MinWidthTwips = 5580;
constexpr int MinHeightTwips = 2880;

// Colour of the two entry boxes while the countdown runs (mSetInputsEnabled(false)).
const OleColor RunningColor = platform::RGB(0, 192, 192);
// Colour of the entry boxes once a session is ended by End or has run out.
const OleColor EndedColor = platform::RGB(255, 128, 128);

// Gives every handler its named procedure and gives message boxes their title.
const common::Module kModule(kLib, "ucB4Screen");

// The money boxes as a refusal names them.
const QString kUnitsBox = QStringLiteral("Money, whole units");
// Named both by TypedMoney's refusal and by the "more than 99 hundredths" message.
const QString kHundredthsBox = QStringLiteral("Money, hundredths");
// Names the two boxes together when the joined amount is refused.
const QString kMoneyBoxes = QStringLiteral("Money");
// The Add Time prompt, as its title and a refusal name it.
const QString kAddTimeBox = QStringLiteral("Add time");

// Replaces the palette only when that role's colour differs, so mShow, which runs on every tick,
// does not set a new palette each second.
void setBase(QWidget *widget, QPalette::ColorRole role, OleColor color)
{
    const QColor wanted = platform::toQColor(color);
    if (widget->palette().color(role) == wanted)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, wanted);
    widget->setPalette(palette);
}

void setText(QLineEdit *box, const QString &text)
{
    // The same text again leaves the operator's cursor where it is.
    if (box->text() != text)
        box->setText(text);
}

// One of the six right-aligned, sunken amount displays in the right-hand column.
QLabel *amountLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    return label;
}

// Left-aligned heading placed to the left of an amount display.
QLabel *headLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

// Disables the panel's frame while a handler works, so no second click enters the panel, and
// enables it again on every way out, the face shown.
class ucB4Screen::FrameBracket
{
public:
    // fraPC can still be null here, because handlers such as OW_SetState and the timer can run
    // before the controls are built.
    explicit FrameBracket(ucB4Screen &panel)
        : m_panel(panel)
    {
        if (m_panel.fraPC)
            m_panel.fraPC->setEnabled(false);
    }
    // Runs on every way out, including when the handler throws. mShow then copies whatever the
    // handler changed in the face. Brackets nest: an inner one (mCalculateAndDisplayTotals,
    // mConstructLogEntry) enables the frame again when it ends, which is why handlers call
    // mHoldFrame again before they emit.
    ~FrameBracket()
    {
        if (m_panel.fraPC)
            m_panel.fraPC->setEnabled(true);
        m_panel.mShow();
    }
    // Copying is disabled so that exactly one destructor enables the frame and shows the face for
    // each bracket.
    FrameBracket(const FrameBracket &) = delete;
    FrameBracket &operator=(const FrameBracket &) = delete;

private:
    ucB4Screen &m_panel;
};

// The goods pane and the timer are made here, but the other controls wait for the first showing.
// Until then mSetIdle and every handler change only the face, and mShow returns early.
ucB4Screen::ucB4Screen(QWidget *parent)
    : QWidget(parent)
    , ucPOS1(new ovpos::ucPOS(this))
    , tmrB4Timer(new QTimer(this))
{
    common::InitTimeSeparator();
    // The panel's small type: everything a session needs fits the smallest panel.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The goods pane goes into the frame once there is one.
    ucPOS1->setObjectName(QStringLiteral("ucPOS1"));
    // Stays hidden and outside any frame until mBuildControls moves it into fraPC.
    ucPOS1->hide();
    ucPOS1->ReadProperties({ { QStringLiteral("1"), 1710 }, { QStringLiteral("2"), 405 }, { QStringLiteral("3"), 495 },
        { QStringLiteral("FixedColIsHidden"), true } });
    // Direct connection, so the totals are recomputed inside the goods pane's own change call
    // rather than later.
    connect(
        ucPOS1, &ovpos::ucPOS::GridChanged, this, [this] { ucPOS1_GridChanged(); }, Qt::DirectConnection);
    tmrB4Timer->setObjectName(QStringLiteral("tmrB4Timer"));
    // One tick a second. The timer stays stopped until mStart, OW_SetState (for a running session)
    // or a successful Add Time starts it.
    tmrB4Timer->setInterval(1000);
    connect(tmrB4Timer, &QTimer::timeout, this, [this] { tmrB4Timer_Timer(); });
    // The alarm is the library's own; a hall may replace the file.
    EnsureAlarmWave();
    mSetIdle();
    // The minimum size in pixels also becomes the starting size.
    setMinimumSize(platform::twipsToPixelsX(MinWidthTwips, this), platform::twipsToPixelsY(MinHeightTwips, this));
    resize(minimumSize());
}

ucB4Screen::~ucB4Screen()
{
    // Stopping the timer during destruction must not throw out of the destructor.
    common::ignoringErrors([&] { tmrB4Timer->stop(); });
}

void ucB4Screen::setVisible(bool visible)
{
    // A first real showing builds the controls. A widget that already has fraPC skips this.
    if (visible && !fraPC) {
        mBuildControls();
        // Already shown behind the others: the new controls are not shown along with it.
        if (isVisible())
            fraPC->show();
    }
    QWidget::setVisible(visible);
}

void ucB4Screen::showBehind()
{
    // Waits for the panel to be raised only when its controls are not built yet.
    m_bWaitForFront = !fraPC;
    QWidget::setVisible(true);
}

bool ucB4Screen::event(QEvent *event)
{
    // The panel was shown behind others by showBehind and has now been raised, so its controls are
    // built on the z-order change.
    if (event->type() == QEvent::ZOrderChange && !fraPC && m_bWaitForFront && isVisible()) {
        mBuildControls();
        fraPC->show();
    }
    return QWidget::event(event);
}

void ucB4Screen::showEvent(QShowEvent *event)
{
    // Shown along with a parent that was already on screen.
    if (!fraPC && !m_bWaitForFront) {
        mBuildControls();
        fraPC->show();
    }
    QWidget::showEvent(event);
}

void ucB4Screen::paintEvent(QPaintEvent *event)
{
    // A panel shown behind the others that comes to light without being raised (the one in
    // front of it hidden).
    if (!fraPC) {
        mBuildControls();
        fraPC->show();
        update();
    }
    QWidget::paintEvent(event);
}

panes::frmDiscount *ucB4Screen::discountDialog()
{
    // Created on first need, modal and owned by the panel. Later calls return the same dialog.
    if (!mfrmDiscount) {
        mfrmDiscount = new panes::frmDiscount(this);
        mfrmDiscount->setModal(true);
    }
    return mfrmDiscount;
}

vbrt::Currency ucB4Screen::mDiscountAmnt() const
{
    // Before any dialog exists there is no discount, so a zero amount is returned.
    return mfrmDiscount ? mfrmDiscount->DiscountAmnt() : vbrt::Currency();
}

double ucB4Screen::mDiscountPrcnt() const
{
    // No dialog means a 0 percent discount.
    return mfrmDiscount ? mfrmDiscount->DiscountPrcnt() : 0.0;
}

// Callers check that fraPC is null first, because each call creates a full new set of controls.
// The final mShow and layout put the current face on them.
void ucB4Screen::mBuildControls()
{
    // Without a caption the frame is titled "PC No". mShow keeps this title in step with
    // msCaption.
    fraPC = new QGroupBox(msCaption.isEmpty() ? QStringLiteral("PC No") : msCaption, this);
    fraPC->setObjectName(QStringLiteral("fraPC"));

    cboUser = new QComboBox(fraPC);
    cboUser->setObjectName(QStringLiteral("cboUser"));
    // Lets eventFilter swallow the operator's input while the category is locked.
    cboUser->installEventFilter(this);
    optMoney = new QRadioButton(QStringLiteral("Money"), fraPC);
    optMoney->setObjectName(QStringLiteral("optMoney"));
    optTime = new QRadioButton(QStringLiteral("Time"), fraPC);
    optTime->setObjectName(QStringLiteral("optTime"));

    shpMoneyTime = new QFrame(fraPC);
    shpMoneyTime->setObjectName(QStringLiteral("shpMoneyTime"));
    shpMoneyTime->setAutoFillBackground(true);
    shpMoneyTime->setFrameShape(QFrame::StyledPanel);
    lblB4Start = new QLabel(fraPC);
    lblB4Start->setObjectName(QStringLiteral("lblB4Start"));
    lblB4Start->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txt1stValue = new QLineEdit(fraPC);
    txt1stValue->setObjectName(QStringLiteral("txt1stValue"));
    txt1stValue->setAlignment(Qt::AlignRight);
    lblB4Middle = new QLabel(fraPC);
    lblB4Middle->setObjectName(QStringLiteral("lblB4Middle"));
    lblB4Middle->setAlignment(Qt::AlignCenter);
    txt2ndValue = new QLineEdit(fraPC);
    txt2ndValue->setObjectName(QStringLiteral("txt2ndValue"));
    cmdReady = new QPushButton(QStringLiteral("Ready"), fraPC);
    cmdReady->setObjectName(QStringLiteral("cmdReady"));

    cmdAction = new QPushButton(fraPC);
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

    // The goods pane moves from the panel itself into the frame and becomes visible there.
    ucPOS1->setParent(fraPC);
    ucPOS1->show();
    // Given zero size by the layout.
    Image1 = new QLabel(fraPC);
    Image1->setObjectName(QStringLiteral("Image1"));

    // What the operator enters (or a host sets on the controls) goes into the face before any
    // handler reads it; the face shown on the controls passes none of this back.
    connect(cboUser, &QComboBox::currentIndexChanged, this, [this](int index) { m.category = index; });
    connect(cboUser, &QComboBox::activated, this, [this] {
        // A category chosen on a panel with no session in use begins a new one: goods the pane
        // still shows or holds are an earlier session's, booked already, whichever panel kind
        // the station had then.
        if (!mbInUse)
            ucPOS1->ClearQuantities();
        cboUser_Click();
    });
    // toggled keeps the face's mode in step with the operator's choice. The separate clicked
    // connections below run the mode handlers.
    connect(optMoney, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            m.timeMode = false;
    });
    connect(optTime, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            m.timeMode = true;
    });
    // clicked fires only for an operator's click, not for setChecked in mShow, so these handlers
    // run only on a real choice.
    connect(optMoney, &QRadioButton::clicked, this, [this] { optMoney_Click(); });
    connect(optTime, &QRadioButton::clicked, this, [this] { optTime_Click(); });
    connect(txt1stValue, &QLineEdit::textChanged, this, [this](const QString &text) { m.txt1 = text; });
    connect(txt2ndValue, &QLineEdit::textChanged, this, [this](const QString &text) { m.txt2 = text; });
    connect(cmdReady, &QPushButton::clicked, this, [this] { cmdReady_Click(); });
    connect(cmdAction, &QPushButton::clicked, this, [this] { cmdAction_Click(); });
    connect(cmbSave, &QPushButton::clicked, this, [this] { cmbSave_Click(); });
    connect(cmbClear, &QPushButton::clicked, this, [this] { cmbClear_Click(); });
    connect(cmdAddTime, &QPushButton::clicked, this, [this] { cmdAddTime_Click(); });
    // An operator tick goes through mSetDontWarden, which emits DontRunWarden. mShow blocks this
    // box's signals, so copying the face never emits it.
    connect(chkDontWarden, &QCheckBox::toggled, this, [this](bool checked) { mSetDontWarden(checked); });
    connect(chkAddDiscount, &QCheckBox::toggled, this, [this](bool checked) { m.addDiscount = checked; });

    mShow();
    UserControl_Resize();
}

void ucB4Screen::mHoldFrame()
{
    // What the host does with the event happens with the panel closed to clicks.
    mShow();
    if (fraPC)
        fraPC->setEnabled(false);
}

void ucB4Screen::mShow()
{
    // Before the controls exist, the face is simply kept until the first build.
    if (!fraPC)
        return;
    fraPC->setTitle(msCaption.isEmpty() ? QStringLiteral("PC No") : msCaption);
    {
        // Blocking signals keeps the copy from writing back into the face or running
        // cboUser_Click.
        const QSignalBlocker quiet(cboUser);
        // The list is rebuilt only when its count differs from the face's categories.
        // setAssignUsersCaptions only appends, so new entries always change the count.
        if (cboUser->count() != m.categories.size()) {
            cboUser->clear();
            cboUser->addItems(m.categories);
        }
        // Category -1 clears the selection in the combo box.
        if (cboUser->currentIndex() != m.category)
            cboUser->setCurrentIndex(m.category);
        // Only a dynamic property. The actual lock on input is done by eventFilter from
        // categoryLocked.
        cboUser->setProperty("Locked", m.categoryLocked);
    }
    for (QRadioButton *mode : { optMoney, optTime }) {
        const QSignalBlocker quiet(mode);
        mode->setEnabled(m.modesEnabled);
        // Exactly one button is checked: optTime when the face is in time mode, optMoney
        // otherwise.
        mode->setChecked(m.timeMode == (mode == optTime));
    }
    setBase(shpMoneyTime, QPalette::Window, m.shapeColor);
    lblB4Start->setText(m.startText);
    lblB4Middle->setText(m.middleText);
    lblB4Middle->setVisible(m.middleShown);
    for (QLineEdit *box : { txt1stValue, txt2ndValue }) {
        const QSignalBlocker quiet(box);
        box->setEnabled(m.boxesEnabled);
        box->setReadOnly(m.boxesReadOnly);
        setBase(box, QPalette::Base, m.boxColor);
        // Goes through setText, so text that has not changed keeps the operator's cursor.
        setText(box, box == txt1stValue ? m.txt1 : m.txt2);
    }
    cmdReady->setEnabled(m.readyEnabled);
    cmdAction->setText(m.action);
    cmdAction->setEnabled(m.actionEnabled);
    cmbSave->setEnabled(m.saveEnabled);
    cmbClear->setEnabled(m.clearEnabled);
    cmdAddTime->setEnabled(m.addTimeEnabled);
    // The discount box is always enabled. The Warden box follows dontWardenEnabled.
    for (auto [box, ticked, enabled] : { std::tuple { chkDontWarden, m.dontWarden, m.dontWardenEnabled },
             std::tuple { chkAddDiscount, m.addDiscount, true } }) {
        const QSignalBlocker quiet(box);
        box->setChecked(ticked);
        box->setEnabled(enabled);
    }
    lblB4Time->setText(m.b4Time);
    lblTimeSpent->setText(m.timeSpent);
    lblTotalTimeCharge->setText(m.totalTimeCharge);
    lblTimeCharge->setText(m.timeCharge);
    lblTotalGoods->setText(m.totalGoods);
    lblTotal->setText(m.total);
}

// The state of a new panel: nothing chosen, nothing to enter.
void ucB4Screen::mSetIdle()
{
    // Unlike ClearAll, this leaves the amounts, timer, goods and log text alone. It runs only from
    // the constructor.
    m.categoryLocked = false;
    m.category = -1;
    m.modesEnabled = false;
    m.timeMode = true;
    m.startText.clear();
    m.middleText = QStringLiteral(":");
    m.shapeColor = platform::vbcolor::ButtonFace;
    m.boxesEnabled = false;
    m.boxesReadOnly = false;
    m.txt1 = QStringLiteral("0");
    m.txt2 = QStringLiteral("00");
    m.boxColor = platform::vbcolor::ButtonFace;
    m.clearEnabled = false;
    m.readyEnabled = false;
    m.action = QStringLiteral("Start");
    m.actionEnabled = false;
    m.saveEnabled = false;
    m.addTimeEnabled = false;
    // The goods pane stays closed until a category is chosen (cboUser_Click or
    // setGoodsCollection).
    ucPOS1->setEnabled(false);
    mShow();
}

// ---- properties ---------------------------------------------------------------------------

QString ucB4Screen::mCategoryText() const
{
    // Empty when nothing is selected (-1) or when the index is past the list.
    return m.category >= 0 && m.category < m.categories.size() ? m.categories.at(m.category) : QString();
}

QString ucB4Screen::ChargeName() const
{
    return mCategoryText();
}

bool ucB4Screen::CanStart() const
{
    // Decided by the action button's text, so a face whose button reads "End" can never be started
    // through here.
    return m.actionEnabled && m.action == QLatin1String("Start");
}

bool ucB4Screen::CanEnd() const
{
    return m.actionEnabled && m.action == QLatin1String("End");
}

QString ucB4Screen::TimeUsed() const
{
    return m.timeSpent;
}

void ucB4Screen::setOVCalc(std::shared_ptr<ovcalc::clsCalcMain> engine)
{
    // The engine is shared. Ready, the totals, Add Time and OW_SetState raise ObjectNotSet while
    // it is missing.
    common::Procedure proc = kModule.procedure("OVCalc");
    proc.run([&] { mobjCalc = std::move(engine); });
}

void ucB4Screen::setGoodsCollection(const ovpos::POSItemsPtr &goods)
{
    // Giving the pane new goods disables it. It is enabled again only when a category is already
    // chosen.
    ucPOS1->Initialize(goods);
    ucPOS1->setEnabled(false);
    if (m.category >= 0) {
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
    // The choice stays the operator's: nothing is selected by the new entries.
    m.categories << captions;
    mShow();
}

bool ucB4Screen::InUse() const
{
    return mbInUse;
}

bool ucB4Screen::Saved() const
{
    // The plan list stays locked from Start until Clear; of those states only Save's leaves the
    // panel out of use.
    return !mbInUse && m.categoryLocked;
}

QString ucB4Screen::Total() const
{
    // The raw total with no sign or money format, unlike the displayed total.
    return vbrt::CStr(mdTotal);
}

QString ucB4Screen::LogString() const
{
    return msLogString;
}

bool ucB4Screen::DontRunWarden() const
{
    return m.dontWarden;
}

QString ucB4Screen::TxtValue1st() const
{
    return m.txt1;
}

QString ucB4Screen::TxtValue2nd() const
{
    return m.txt2;
}

void ucB4Screen::setEnableDontRunWarden(bool enable)
{
    m.dontWardenEnabled = enable;
    // Disabling the box also unticks it, which emits DontRunWarden when it was ticked.
    if (!enable)
        mSetDontWarden(false);
    mShow();
}

void ucB4Screen::mSetDontWarden(bool ticked)
{
    // Only a real change is stored and reported, so the host gets one DontRunWarden per change.
    if (m.dontWarden == ticked)
        return;
    m.dontWarden = ticked;
    mShow();
    chkDontWarden_Click();
}

void ucB4Screen::setSign(const QString &sign)
{
    // Only stored. Amounts already formatted keep their old sign until the next totals or Ready.
    msSign = sign;
}

QString ucB4Screen::Caption() const
{
    return msCaption;
}

void ucB4Screen::setCaption(const QString &caption)
{
    msCaption = caption;
    mShow();
}

void ucB4Screen::ReadProperties(const QVariantMap &bag)
{
    // A panel saved without a Sign gets "£".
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
    // Runs whichever action the button shows, Start or End. It returns true also when the action
    // is disabled and nothing ran, and false only when the action throws.
    try {
        if (m.actionEnabled)
            cmdAction_Click();
        return true;
    } catch (...) {
        return false;
    }
}

bool ucB4Screen::StopTime()
{
    // The same call as Start: the action button both starts and stops.
    return Start();
}

// ---- small routines -----------------------------------------------------------------------

QString ucB4Screen::mMoney(double amount) const
{
    return msSign + common::FormatMoney(amount);
}

QString ucB4Screen::mMoney(vbrt::Currency amount) const
{
    // For example, 1234.5 shows as "£1,234.50" with sign "£".
    return msSign + vbrt::Format(amount, QStringLiteral("#,##0.00"));
}

QString ucB4Screen::mNowHHMM() const
{
    // The current time of day, which is the form that the engine and GetMinutesFromTime take.
    return vbrt::Format(platform::clock().now(), QStringLiteral("hh:mm"));
}

int32_t ucB4Screen::mGetMinutesFromInputs() const
{
    // Hours times 60 plus minutes, read from the two boxes. For example, "1" and "30" give 90, and
    // empty boxes read 0.
    return vbrt::CLng(vbrt::Val(m.txt1) * 60 + vbrt::Val(m.txt2));
}

qint64 ucB4Screen::mStartOffset() const
{
    // The start's time of day in milliseconds, for example "14:05" gives 845 × 60000 = 50,700,000.
    // It is added when the start tick is stored and again in every elapsed time, so the two
    // cancel. msStartTime must not change between the two.
    return qint64(common::GetMinutesFromTime(msStartTime, kLib)) * 60000;
}

bool ucB4Screen::eventFilter(QObject *watched, QEvent *event)
{
    // A locked list shows its choice but takes no new one.
    if (watched == cboUser && m.categoryLocked) {
        // Mouse, wheel and every key except Tab and Backtab are swallowed, so focus can still
        // leave the list.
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
    // The boxes always stay enabled so their text stays readable. Locking makes them read-only and
    // gives them the running colour.
    m.boxesEnabled = true;
    m.boxesReadOnly = !enable;
    m.boxColor = enable ? platform::vbcolor::WindowBackground : RunningColor;
    m.modesEnabled = enable;
    m.readyEnabled = enable;
    m.clearEnabled = enable;
}

// ---- handlers -----------------------------------------------------------------------------

void ucB4Screen::cboUser_Click()
{
    // A cleared or out-of-range selection leaves the panel as it was. A real choice opens entry
    // and the goods, and marks the session in use.
    FrameBracket bracket(*this);
    common::Procedure proc = kModule.procedure("cboUser_Click");
    proc.run([&] {
        if (mCategoryText().isEmpty())
            return;
        msCalcName = mCategoryText();
        proc.step("01");
        mSetInputsEnabled(true);
        ucPOS1->setEnabled(true);
        ucPOS1->ChangeDisabledColor(platform::vbcolor::Button3DLight);
        mbInUse = true;
    });
}

void ucB4Screen::optMoney_Click()
{
    // Money mode shows the sign before the whole units and "." between the boxes. Each step
    // ignores its own errors.
    common::ignoringErrors([&] { m.startText = msSign; });
    common::ignoringErrors([&] { m.middleText = QStringLiteral("."); });
    common::ignoringErrors([&] { m.readyEnabled = true; });
    mShow();
}

void ucB4Screen::optTime_Click()
{
    // Time mode shows no sign and ":" between hours and minutes.
    common::ignoringErrors([&] { m.startText.clear(); });
    common::ignoringErrors([&] { m.middleText = QStringLiteral(":"); });
    common::ignoringErrors([&] { m.readyEnabled = true; });
    mShow();
}

void ucB4Screen::cmdReady_Click()
{
    // The refusal is shown only after the bracket closes, so the message appears with the frame
    // enabled and the face shown, and focus can then go to the refused box.
    QString refusal;
    QLineEdit *refusedBox = nullptr;
    {
        FrameBracket bracket(*this);
        common::Procedure proc = kModule.procedure("cmdReady_Click");
        proc.run([&] {
            // The action is disabled first. A refused or failed pricing leaves Start off until a
            // later Ready succeeds.
            m.actionEnabled = false;
            m.b4Time.clear();
            m.totalTimeCharge.clear();
            m.timeSpent = QStringLiteral("00:00");
            // Minutes since midnight now, for example 14:05 gives 845. Only the money branch hands
            // it to the engine.
            int32_t startMinute = common::GetMinutesFromTime(mNowHHMM(), kLib);
            if (!mobjCalc)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            if (!m.timeMode) {
                proc.step("01");
                // Whole units in the first box, hundredths in the second, each in digits alone:
                // "2,50" or "1e3" is no amount to guess at, so nothing is priced and the box is
                // named. An emptied box counts 0.
                const vbrt::TypedMoney units = vbrt::TypedMoney::read(m.txt1, vbrt::MoneyForm::Digits);
                const vbrt::TypedMoney hundredths = vbrt::TypedMoney::read(m.txt2, vbrt::MoneyForm::Digits);
                // An empty box is not refused. It reads as 0 in the amount below.
                const auto refused = [](const vbrt::TypedMoney &money) {
                    return !money.taken() && money.outcome() != vbrt::TypedMoney::Outcome::Empty;
                };
                if (refused(units) || refused(hundredths)) {
                    const bool first = refused(units);
                    refusal = first ? units.refusal(kUnitsBox) : hundredths.refusal(kHundredthsBox);
                    refusedBox = first ? txt1stValue : txt2ndValue;
                    return;
                }
                // A hundred hundredths are a unit of the first box, not more of the second.
                const qint64 cents = hundredths.amount().units() / vbrt::Currency::kUnitsPerWhole;
                if (cents > 99) {
                    refusal = kHundredthsBox + QStringLiteral(": \"") + m.txt2
                        + QStringLiteral("\" is more than 99 hundredths. Type 0 to 99.");
                    refusedBox = txt2ndValue;
                    return;
                }
                // The amount as the boxes show it, with the "." between them: units at the top of
                // the range with hundredths above its last cents leave it.
                const vbrt::TypedMoney typed
                    = vbrt::TypedMoney::read(QString::number(units.amount().units() / vbrt::Currency::kUnitsPerWhole)
                            + QLatin1Char('.') + common::TwoDigits(static_cast<int32_t>(cents)),
                        vbrt::MoneyForm::Amount);
                if (!typed.taken()) {
                    refusal = typed.refusal(kMoneyBoxes);
                    refusedBox = txt1stValue;
                    return;
                }
                // The engine converts in doubles: the amount it charges for the minutes is read
                // into the currency once, and an amount it leaves as it was keeps every digit
                // typed, which a double does not hold beyond fifteen.
                const double offered = typed.amount().toDouble();
                double taken = offered;
                proc.step("02");
                // taken goes in as the offered amount and may come back changed by the engine. The
                // returned minutes become the time bought.
                const int32_t minutes = mobjCalc->DeriveTimeFromCharge(msCalcName, taken, startMinute);
                // If the engine left the amount unchanged, the exact typed currency is kept rather
                // than a value that went through a double.
                const vbrt::Currency charge = taken == offered ? typed.amount() : vbrt::Currency::fromDouble(taken);
                proc.step("03");
                m.totalTimeCharge = mMoney(charge);
                proc.step("04");
                m.b4Time = common::FormatMyTime(-1, minutes, kLib);
            } else {
                proc.step("05");
                // For example, boxes 1:30 give 90 minutes, priced as a span starting now.
                const int32_t minutes = mGetMinutesFromInputs();
                m.b4Time = common::FormatMyTime(-1, minutes, kLib);
                proc.step("06");
                const double charge = mobjCalc->DeriveSpanCharge(msCalcName, mNowHHMM(), minutes);
                proc.step("07");
                m.totalTimeCharge = mMoney(charge);
            }
            proc.step("08");
            // The shape turns to the light colour, and Start is enabled only when pricing
            // finished.
            m.shapeColor = platform::vbcolor::Button3DLight;
            m.actionEnabled = true;
            mShow();
            common::SafeSetFocus(cmdAction);
        });
    }
    if (!refusal.isEmpty()) {
        platform::MsgBox(refusal, platform::vb::Exclamation, kModule.title());
        common::SafeSetFocus(refusedBox);
    }
}

void ucB4Screen::cmdAction_Click()
{
    // Decided by the button's text: "End" ends the session, and anything else starts or resumes
    // it.
    if (m.action == QLatin1String("End"))
        mEnd();
    else
        mStart();
}

void ucB4Screen::mStart()
{
    FrameBracket bracket(*this);
    common::Procedure proc = kModule.procedure("cmdAction_Click");
    // run returns whether the steps finished. The countdown starts only then.
    const bool started = proc.run([&] {
        proc.step("01");
        m.action = QStringLiteral("End");
        m.categoryLocked = true;
        m.middleText = QStringLiteral(":");
        m.middleShown = true;
        m.startText.clear();
        m.saveEnabled = false;
        m.shapeColor = platform::vbcolor::Button3DLight;
        proc.step("02");
        mSetInputsEnabled(false);
        // After the timer has run (a session ended and resumed), the boxes keep the time left from
        // the last tick. A fresh start splits the time bought instead.
        if (mbTimerRan) {
            proc.step("03");
            m.txt1 = msLeftHours;
            m.txt2 = msLeftMinutes;
        } else {
            proc.step("04");
            const QString bought = m.b4Time;
            if (bought.size() < 3)
                vbrt::raise(vbrt::errnum::InvalidProcedureCall);
            // Everything before ":MM" is the hours, so "01:30" gives "01" and "30", and "100:00"
            // gives "100". Text shorter than 3 characters raises.
            m.txt1 = bought.left(bought.size() - 3);
            m.txt2 = bought.right(2);
        }
        proc.step("06");
        // Totals come before the log entry so that the log carries the current amounts.
        mCalculateAndDisplayTotals();
        proc.step("08");
        QString goods;
        mConstructLogEntry(goods);
        m.addTimeEnabled = true;
        mSetDontWarden(false);
        // The minutes in the boxes as text, for example "90". The host is given it, and it sets
        // the limit: 90 × 60 × 1000 = 5,400,000 ms.
        QString sTime = vbrt::CStr(double(mGetMinutesFromInputs()));
        // The host's StartCick handler runs with the face shown and the panel closed to clicks.
        mHoldFrame();
        emit StartCick(sTime);
        // The start time is set before the start tick because mStartOffset reads it. A resumed
        // session also counts its time left from now.
        msStartTime = mNowHHMM();
        mStartedAt = platform::clock().now();
        mlStartTick = platform::clock().tickMs() + mStartOffset();
        mlLimitMs = vbrt::toWhole<qint64>(vbrt::Round(vbrt::Val(sTime) * 60 * 1000));
    });
    if (started)
        tmrB4Timer->start();
}

void ucB4Screen::mEnd()
{
    FrameBracket bracket(*this);
    common::Procedure proc = kModule.procedure("cmdAction_Click");
    // The countdown stops with the boxes at the time left. The action button then reads Start
    // again and resumes from them, because mbTimerRan stays set.
    proc.run([&] {
        proc.step("09");
        tmrB4Timer->stop();
        m.action = QStringLiteral("Start");
        m.actionEnabled = true;
        m.saveEnabled = true;
        m.shapeColor = platform::vbcolor::ButtonFace;
        // Marks the boxes as ended, as a run-out session does.
        m.boxColor = EndedColor;
        // The blinking separator may have been caught hidden.
        m.middleShown = true;
        proc.step("010");
        mCalculateAndDisplayTotals();
        proc.step("012");
        QString goods;
        mConstructLogEntry(goods);
        // The host's EndClick handler runs with the panel closed to clicks. Afterwards CanStart is
        // true, unlike after a run-out.
        mHoldFrame();
        emit EndClick();
    });
}

void ucB4Screen::tmrB4Timer_Timer()
{
    common::Procedure proc = kModule.procedure("tmrB4Timer_Timer");
    proc.run([&] {
        proc.step("01");
        mbTimerRan = true;
        // The shown values are taken first, so the minute check below compares the new minutes
        // against those on screen.
        msLeftHours = m.txt1;
        msLeftMinutes = m.txt2;
        proc.step("02");
        // Worked out afresh from the tick count: a late or skipped tick changes nothing.
        const qint64 elapsed = platform::clock().tickMs() - mlStartTick + mStartOffset();
        const qint64 left = mlLimitMs - elapsed;
        // Less than a millisecond left counts as run out.
        if (left < 1) {
            proc.step("05");
            msLeftHours = QStringLiteral("00");
            msLeftMinutes = QStringLiteral("00");
            m.txt1 = msLeftHours;
            m.txt2 = msLeftMinutes;
            m.middleShown = true;
            tmrB4Timer->stop();
            m.boxColor = EndedColor;
            mCalculateAndDisplayTotals();
            m.saveEnabled = true;
            // With the action disabled and action still "End", CanStart and CanEnd are both false.
            // That is how a run-out session differs from one ended by End.
            m.actionEnabled = false;
            // The box keeps its tick but can no longer be changed.
            m.dontWardenEnabled = false;
            proc.step("06");
            platform::ISound &sound = platform::sound();
            // With no wave output device the alarm is two beeps. Otherwise the file plays without
            // blocking the tick.
            if (sound.waveOutDeviceCount() == 0) {
                sound.beep();
                sound.beep();
            } else {
                sound.playAsync(AlarmWavePath(), true);
            }
            proc.step("07");
            mShow();
            emit EndClick();
            return;
        }
        proc.step("03");
        // Whole seconds left, rounded. For example, 5,399,400 ms gives 5399 s, which is 1 hour and
        // 1799 s, shown as 01:29.
        qint64 seconds = std::llround(double(left) / 1000.0);
        qint64 hours = 0;
        if (seconds >= 3600) {
            hours = seconds / 3600;
            seconds -= hours * 3600;
        }
        // Under a minute left shows 00 minutes, so the boxes read 00:00 for up to the last 59
        // seconds.
        const qint64 minutes = seconds > 59 ? seconds / 60 : 0;
        proc.step("04");
        msLeftHours = common::TwoDigits(vbrt::toInt32(hours));
        const bool minuteChanged = vbrt::Val(msLeftMinutes) != double(minutes);
        // The new minutes are in place before the totals: new hours with the old minutes would
        // price an hour too much for a minute each time the hours change (01:00 -> 00:59).
        msLeftMinutes = common::TwoDigits(vbrt::toInt32(minutes));
        if (minuteChanged) {
            mCalculateAndDisplayTotals();
            mShow();
            // Sends the total minutes left, for example 01:29 gives 89. It is sent only when the
            // minutes change.
            emit MinuteElapsed(vbrt::toInt32(hours * 60 + minutes));
        }
        mUpdateTimeSpent();
        // The first tick after Add Time reprices even when the shown minute did not change.
        if (mbTimeAdded) {
            mCalculateAndDisplayTotals();
            mbTimeAdded = false;
        }
        proc.step("08");
        m.txt1 = msLeftHours;
        m.txt2 = msLeftMinutes;
        // The separator shows on every other tick, which makes it blink.
        m.middleShown = !m.middleShown;
    });
    mShow();
}

void ucB4Screen::mUpdateTimeSpent()
{
    // Before any tick, the time spent stays as Ready or a restore left it.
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
        if (m.b4Time.isEmpty())
            m.b4Time = QStringLiteral("00:00");
        const int32_t bought = common::GetMinutesFromTime(m.b4Time, kLib);
        proc.step("02");
        // Time bought minus time left. For example, "01:30" bought (90) and 01:29 left (89) give
        // 1, shown as "00:01". A negative difference is turned positive.
        int16_t spent = vbrt::CInt(bought - left);
        proc.step("03");
        if (spent < 0)
            spent = vbrt::CInt(-double(spent));
        proc.step("04");
        m.timeSpent = common::FormatMyTime(-1, spent, kLib);
    });
}

void ucB4Screen::mCalculateAndDisplayTotals()
{
    // Time is charged on minutes spent from the session's start, goods come from the pane, and the
    // discount amount (not its percent) is taken off. For example, 3.50 goods plus 2.00 time minus
    // 0.50 gives 5.00.
    FrameBracket bracket(*this);
    common::Procedure proc = kModule.procedure("mCalculateAndDisplayTotals");
    proc.run([&] {
        // The charge is reset first, so an empty time spent prices no time at all.
        mdUserCharge = 0;
        mUpdateTimeSpent();
        proc.step("01");
        if (!m.timeSpent.trimmed().isEmpty()) {
            const int32_t spent = common::GetMinutesFromTime(m.timeSpent, kLib);
            proc.step("02");
            if (!mobjCalc)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            mdUserCharge = mobjCalc->DeriveSpanCharge(msCalcName, msStartTime, spent);
        }
        proc.step("04");
        mdTotalGoods = ucPOS1->GetTotal();
        mdTotal = mdTotalGoods + mdUserCharge - mDiscountAmnt().toDouble();
        proc.step("05");
        m.totalGoods = mMoney(mdTotalGoods);
        m.timeCharge = mMoney(mdUserCharge);
        m.total = mMoney(mdTotal);
    });
}

void ucB4Screen::mShowDiscount(double dTotal)
{
    common::ignoringErrors([&] {
        // The dialog opens modally on the current total. Any error leaves the totals as they were.
        discountDialog()->Initialsie(dTotal);
        mfrmDiscount->exec();
    });
}

void ucB4Screen::cmbSave_Click()
{
    FrameBracket bracket(*this);
    common::Procedure proc = kModule.procedure("cmbSave_Click");
    proc.run([&] {
        proc.step("01");
        mCalculateAndDisplayTotals();
        proc.step("02");
        // The discount dialog opens only when the % box is ticked, and the totals are redone
        // afterwards so the discount is subtracted.
        if (m.addDiscount) {
            mShowDiscount(mdTotal);
            mCalculateAndDisplayTotals();
        }
        proc.step("03");
        QString goods;
        // The log is built while the face still shows the session as it ran.
        mConstructLogEntry(goods);
        mHoldFrame();
        proc.step("04");
        m.clearEnabled = true;
        m.actionEnabled = false;
        m.saveEnabled = false;
        // A saved session is paid and booked: more time is a new session, not this one run on
        // and saved again with its time and goods.
        m.addTimeEnabled = false;
        m.shapeColor = platform::vbcolor::ButtonFace;
        m.boxColor = platform::vbcolor::ButtonFace;
        ucPOS1->setEnabled(false);
        ucPOS1->ChangeDisabledColor(platform::vbcolor::ButtonFace);
        // Reset comes after mdTotal is fixed, so the total emitted below still includes the
        // discount.
        if (mfrmDiscount)
            mfrmDiscount->Reset();
        // Out of use with the list still locked: Saved() now returns true, and only Clear unlocks
        // the list.
        mbInUse = false;
        // Shows the saved face and closes the panel for the host's SaveClick handler.
        mHoldFrame();
        emit SaveClick(mdTotal, mdUserCharge, mdTotalGoods, goods);
    });
}

void ucB4Screen::cmbClear_Click()
{
    // Clearing comes first, so the host's handler sees an empty panel and the cleared session's
    // log text.
    common::ignoringErrors([&] { ClearAll(); });
    common::ignoringErrors([&] { emit ClearClick(); });
}

void ucB4Screen::ClearAll()
{
    common::ignoringErrors([&] {
        // Forgets any discount and unticks the % box for the next session.
        if (mfrmDiscount)
            mfrmDiscount->Reset();
        m.addDiscount = false;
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
    // The face goes back to the idle state field by field, and the amounts are emptied too.
    m.category = -1;
    m.categoryLocked = false;
    m.modesEnabled = false;
    m.timeMode = true;
    m.startText.clear();
    m.middleText = QStringLiteral(":");
    m.middleShown = true;
    for (QString *label : { &m.b4Time, &m.timeSpent, &m.totalTimeCharge, &m.timeCharge, &m.totalGoods, &m.total })
        label->clear();
    m.shapeColor = platform::vbcolor::ButtonFace;
    m.boxesEnabled = false;
    m.txt1 = QStringLiteral("0");
    m.txt2 = QStringLiteral("00");
    m.boxesReadOnly = false;
    m.boxColor = platform::vbcolor::ButtonFace;
    m.clearEnabled = false;
    m.readyEnabled = false;
    m.action = QStringLiteral("Start");
    m.actionEnabled = false;
    m.addTimeEnabled = false;
    // Unticking emits DontRunWarden if the box was ticked.
    common::ignoringErrors([&] { mSetDontWarden(false); });
    mdTotal = 0;
    mdUserCharge = 0;
    mdTotalGoods = 0;
    common::ignoringErrors([&] {
        ucPOS1->Clear();
        ucPOS1->ChangeDisabledColor(platform::vbcolor::ButtonFace);
        ucPOS1->setEnabled(false);
    });
    mbInUse = false;
    // Without a tick on record, the next Start reads the time bought rather than a time left.
    mbTimerRan = false;
    mStartedAt = QDateTime();
    mShow();
}

void ucB4Screen::cmdAddTime_Click()
{
    // Works only once the countdown has ticked at least once, or for a session restored as ended.
    if (!mbTimerRan)
        return;
    // The countdown runs on while the box is open: the station's time runs out when it is up, and
    // its guard locks it then, however long the answer takes. What the answer adds is worked out
    // from the panel as it stands once the box has closed: the time spent and left then.
    common::Procedure proc = kModule.procedure("cmdAddTime_Click");
    bool added = false;
    proc.run([&] {
        proc.step("00");
        const auto spentNow = [this] { return common::GetMinutesFromTime(m.timeSpent, kLib); };
        int32_t minutes = 0;
        // The answer is read in digits alone, as the money boxes read whole units. A text that
        // is no whole number of minutes within what a panel counts (the time spent, the time left
        // and the time added) is refused, naming the box and what it takes, and asked for again
        // as it was typed; 0, an empty answer or Cancel add nothing.
        QString answer;
        // Each refusal opens the box again with the previous answer filled in.
        for (;;) {
            answer = platform::inputBox().ask(
                QStringLiteral("Type time you wish to add in minutes. For example: type 70 if you want to add 1 "
                               "hour and 10 minutes."),
                kAddTimeBox, answer);
            const vbrt::TypedMoney typed = vbrt::TypedMoney::read(answer, vbrt::MoneyForm::Digits);
            if (typed.outcome() == vbrt::TypedMoney::Outcome::Empty)
                return;
            // The room left under the panel's limit. For example, with 30 minutes spent and 60
            // left, the largest amount accepted is MaxPanelMinutes − 90.
            const int32_t most = panes::MaxPanelMinutes - spentNow() - mGetMinutesFromInputs();
            const qint64 typedMinutes = typed.amount().units() / vbrt::Currency::kUnitsPerWhole;
            if (typed.taken() && typedMinutes <= most) {
                minutes = static_cast<int32_t>(typedMinutes);
                break;
            }
            platform::MsgBox(kAddTimeBox + QStringLiteral(": \"") + answer
                    + QStringLiteral("\" is not a whole number of minutes from 1 to %1.").arg(most),
                platform::vb::Exclamation, kModule.title());
        }
        // A session saved or cleared while the box was open takes no more time.
        if (minutes == 0 || !mbTimerRan || !m.addTimeEnabled)
            return;
        proc.step("01");
        const int32_t spent = spentNow();
        proc.step("02");
        // New time left is the answer plus the boxes. For example, 30 added to 00:45 gives 75, and
        // with 45 spent the time bought becomes 120 minutes.
        const int32_t left = minutes + mGetMinutesFromInputs();
        m.b4Time = common::FormatMyTime(-1, left + spent, kLib);
        proc.step("03");
        proc.step("05");
        if (!mobjCalc)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The whole new time bought is priced from the session's original start.
        const double charge = mobjCalc->DeriveSpanCharge(msCalcName, msStartTime, left + spent);
        proc.step("06");
        m.totalTimeCharge = mMoney(charge);
        proc.step("08");
        // The start stays where it was: the new limit is the time already run plus the new time
        // left, so the session keeps counting from its start time (and a restore agrees).
        const qint64 elapsed = platform::clock().tickMs() - mlStartTick + mStartOffset();
        // For example, 45 minutes run (2,700,000 ms) plus 75 minutes gives a limit of 7,200,000,
        // so the next tick shows 75 minutes left.
        mlLimitMs = elapsed + qint64(left) * 60000;
        mShow();
        // Sends the new time left and the new total time bought, then marks the next tick to
        // reprice.
        emit AddTimeCick(left, left + spent);
        mbTimeAdded = true;
        m.action = QStringLiteral("End");
        m.actionEnabled = true;
        m.saveEnabled = false;
        mSetDontWarden(false);
        // Also closes entry for a session that had been ended, and puts it back into the running
        // look.
        mSetInputsEnabled(false);
        m.middleText = QStringLiteral(":");
        m.shapeColor = platform::vbcolor::Button3DLight;
        added = true;
    });
    // Shows the face whether or not time was added, so a refused or cancelled prompt still leaves
    // the controls current.
    mShow();
    // Ended or run out, the panel runs again with the time added; with none added, it stays as it
    // stands.
    if (added)
        tmrB4Timer->start();
}

void ucB4Screen::chkDontWarden_Click()
{
    // Sends the tick as 1 or 0, the minutes left in the boxes, and the minutes bought.
    emit DontRunWarden(m.dontWarden ? 1 : 0, mGetMinutesFromInputs(), common::GetMinutesFromTime(m.b4Time, kLib));
}

void ucB4Screen::ucPOS1_GridChanged()
{
    // Any change to the goods grid reprices at once, because the connection is direct.
    mCalculateAndDisplayTotals();
}

// ---- session text and state string --------------------------------------------------------

void ucB4Screen::mConstructLogEntry(QString &sGoods)
{
    // The boxes make the second time (time left), the time bought the first, and the time spent
    // the third. sGoods also hands the goods text back to callers.
    FrameBracket bracket(*this);
    common::Procedure proc = kModule.procedure("mConstructLogEntry");
    proc.run([&] {
        proc.step("01");
        const QString secondTime = m.txt1 + QLatin1Char(':') + m.txt2;
        proc.step("02");
        panes::SessionLine line;
        line.secondTime = secondTime;
        line.timeCharge = panes::signedAmount(msSign, m.timeCharge);
        line.total = panes::signedAmount(msSign, m.total);
        proc.step("03");
        sGoods = ucPOS1->GetLogString();
        line.goods = sGoods;
        int16_t pcNo = 0;
        // Only the name is used, and the PC number is discarded.
        line.pcName = GetPCNameFromCaption(msCaption, pcNo);
        line.user = panes::userWithDiscount(mCategoryText(), mDiscountAmnt(), mDiscountPrcnt());
        proc.step("04");
        line.firstTime = m.b4Time;
        line.thirdTime = m.timeSpent;
        msLogString = panes::composeSessionText(line);
    });
}

QString ucB4Screen::OW_GetState()
{
    // Stays empty when building the state fails.
    QString state;
    common::Procedure proc = kModule.procedure("OW_GetState");
    proc.run([&] {
        QStringList fields = panes::emptyPanelState();
        fields[panes::StateCategory] = mCategoryText();
        fields[panes::StateTimeMode] = vbrt::CStr(m.timeMode);
        fields[panes::StateFirstValue] = m.txt1;
        fields[panes::StateSecondValue] = m.txt2;
        // The raw start tick and limit are stored. OW_SetState only checks the tick and rebuilds
        // the start from the start time.
        fields[panes::StateStartTick] = QString::number(mlStartTick);
        fields[panes::StateLimitMs] = QString::number(mlLimitMs);
        fields[panes::StateTimeSpent] = m.timeSpent;
        fields[panes::StateTimeBought] = m.b4Time;
        fields[panes::StateTotalTimeCharge] = m.totalTimeCharge;
        fields[panes::StateTimeCharge] = m.timeCharge;
        fields[panes::StateTotalGoods] = m.totalGoods;
        fields[panes::StateTotal] = m.total;
        fields[panes::StateDontWarden] = m.dontWarden ? QStringLiteral("1") : QStringLiteral("0");
        fields[panes::StateReady] = vbrt::CStr(m.readyEnabled);
        fields[panes::StateAction] = m.action;
        fields[panes::StateStartTime] = msStartTime;
        proc.step("03");
        state = panes::joinPanelState(fields);
    });
    return state;
}

bool ucB4Screen::OW_SetState(const QString &sState, const QDateTime &startedAt)
{
    // Set before anything else so the minutes run can count whole days since the session began.
    mStartedAt = startedAt;
    bool restored = false;
    FrameBracket bracket(*this);
    common::Procedure proc = kModule.procedure("OW_SetState");
    proc.run([&] {
        const QStringList f = panes::splitPanelState(sState);
        proc.step("01");
        // A category that is no longer listed gives index -1. cboUser_Click then changes nothing,
        // and entry stays closed.
        const int index = m.categories.indexOf(vbrt::field(f, panes::StateCategory));
        proc.step("02");
        m.category = index;
        // Selecting the category first opens entry and the goods, and marks the panel in use,
        // before the saved fields overwrite the face.
        cboUser_Click();
        mHoldFrame();
        msCalcName = mCategoryText();
        proc.step("03");
        // Runs the mode handlers too, so the sign and separator match the saved mode.
        if (vbrt::CBool(vbrt::field(f, panes::StateTimeMode))) {
            m.timeMode = true;
            optTime_Click();
        } else {
            m.timeMode = false;
            optMoney_Click();
        }
        proc.step("04");
        // Every number is checked before the countdown can start on it: a state from a spoilt
        // file is refused here, once, rather than overflowing at every tick.
        vbrt::Val(vbrt::field(f, panes::StateFirstValue));
        vbrt::Val(vbrt::field(f, panes::StateSecondValue));
        m.txt1 = vbrt::field(f, panes::StateFirstValue);
        m.txt2 = vbrt::field(f, panes::StateSecondValue);
        msLeftHours = vbrt::field(f, panes::StateFirstValue);
        msLeftMinutes = vbrt::field(f, panes::StateSecondValue);
        // The stored start tick must read as a number, but the start is rebuilt from the start
        // time below: a tick count means nothing after a restart.
        panes::panelStartTick(vbrt::field(f, panes::StateStartTick));
        // The limit is kept as stored. The time left is this limit minus the minutes run worked
        // out below.
        mlLimitMs = panes::panelLimitMs(vbrt::field(f, panes::StateLimitMs));
        proc.step("05");
        panes::panelMinutes(vbrt::field(f, panes::StateTimeSpent));
        panes::panelMinutes(vbrt::field(f, panes::StateTimeBought));
        m.timeSpent = vbrt::field(f, panes::StateTimeSpent);
        m.b4Time = vbrt::field(f, panes::StateTimeBought);
        proc.step("06");
        m.totalTimeCharge = vbrt::field(f, panes::StateTotalTimeCharge);
        m.timeCharge = vbrt::field(f, panes::StateTimeCharge);
        proc.step("07");
        m.totalGoods = vbrt::field(f, panes::StateTotalGoods);
        m.total = vbrt::field(f, panes::StateTotal);
        proc.step("08");
        // Restoring the tick emits DontRunWarden if it differs from the panel's.
        mSetDontWarden(vbrt::CInt(vbrt::Val(vbrt::field(f, panes::StateDontWarden))) != 0);
        proc.step("09");
        m.readyEnabled = vbrt::CBool(vbrt::field(f, panes::StateReady));
        m.action = vbrt::field(f, panes::StateAction);
        // The start time must also read as minutes before it is accepted.
        panes::panelMinutes(vbrt::field(f, panes::StateStartTime));
        msStartTime = vbrt::field(f, panes::StateStartTime);
        proc.step("19");
        // The moment the session began holds the whole days it ran; its start's time of day
        // alone holds none.
        const qint64 ran = panes::minutesRun(common::GetMinutesFromTime(msStartTime, kLib),
            common::GetMinutesFromTime(mNowHHMM(), kLib), mStartedAt, platform::clock().now());
        // The start tick is set so that the elapsed time reads the minutes run. For example, 40
        // minutes run puts it 2,400,000 ms before now, plus the offset.
        mlStartTick = platform::clock().tickMs() - ran * 60000 + mStartOffset();
        proc.step("10");
        // A session that was counting when saved starts counting again at once.
        if (m.action == QLatin1String("End") && !m.readyEnabled) {
            m.categoryLocked = true;
            proc.step("11");
            mSetInputsEnabled(false);
            m.actionEnabled = true;
            tmrB4Timer->start();
            m.addTimeEnabled = true;
            m.startText.clear();
            m.middleText = QStringLiteral(":");
            proc.step("12");
            if (!mobjCalc)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            // The price of the whole time bought is worked out again from the start time rather
            // than read back from the text.
            const double price
                = mobjCalc->DeriveSpanCharge(msCalcName, msStartTime, common::GetMinutesFromTime(m.b4Time, kLib));
            proc.step("07");
            m.totalTimeCharge = mMoney(price);
            mCalculateAndDisplayTotals();
        } else if (m.action == QLatin1String("Start") && !m.readyEnabled && !msStartTime.isEmpty()) {
            // The session was ended and not yet paid ("ready to pay"). It comes back as End left
            // it: the entry closed, Save to bill it, the action button to resume it and Add Time
            // to extend it, both counting on from the time left; Clear still discards it.
            proc.step("13");
            m.categoryLocked = true;
            mSetInputsEnabled(false);
            m.clearEnabled = true;
            m.shapeColor = platform::vbcolor::ButtonFace;
            m.boxColor = EndedColor;
            m.startText.clear();
            m.middleText = QStringLiteral(":");
            // Counts as having ticked, so Start resumes from the boxes and Add Time accepts more
            // time.
            mbTimerRan = true;
            m.actionEnabled = true;
            m.addTimeEnabled = true;
            m.saveEnabled = true;
        }
        // Any other saved state, such as a priced but unstarted session, is kept just as its
        // fields say.
        restored = true;
    });
    return restored;
}

// ---- layout -------------------------------------------------------------------------------

void ucB4Screen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // There is nothing to lay out until the controls are built.
    if (fraPC)
        UserControl_Resize();
}

void ucB4Screen::UserControl_Resize()
{
    // All positions are in pixels from the font. The frame fills the widget but never goes below
    // the minimum size, and it leaves 60 twips at the bottom.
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
        // The six amount lines share the height left below the buttons, each between the font
        // height plus 2 and plus 8. For example, a 13-pixel font gives lines of 15 to 21 pixels.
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
        // The category list fills the space up to the mode buttons but is never wider than 200
        // pixels.
        cboUser->setGeometry(left, top, std::min(optMoney->x() - left - gap, 200), rowH);

        const int shapeTop = top + rowH + gap;
        const int shapeH = rowH + 2 * gap;
        shpMoneyTime->setGeometry(left, shapeTop, leftW, shapeH);
        const int entryTop = shapeTop + gap;
        const int signW = fm.horizontalAdvance(QStringLiteral("£")) + 4;
        // Wide enough for four digits of hours. The minutes box is sized for three.
        const int digitsW = fm.horizontalAdvance(QStringLiteral("0000")) + 10;
        lblB4Start->setGeometry(left + gap, entryTop, signW, rowH);
        txt1stValue->setGeometry(lblB4Start->geometry().right() + 1, entryTop, digitsW, rowH);
        lblB4Middle->setGeometry(txt1stValue->geometry().right() + 1, entryTop, 8, rowH);
        txt2ndValue->setGeometry(
            lblB4Middle->geometry().right() + 1, entryTop, fm.horizontalAdvance(QStringLiteral("000")) + 10, rowH);
        const int readyLeft = txt2ndValue->geometry().right() + 1 + gap;
        // Ready takes whatever is left of the entry row, up to 90 pixels.
        cmdReady->setGeometry(readyLeft, entryTop, std::min(90, left + leftW - gap - readyLeft), rowH);

        // Zero height, so the image takes no space.
        const int logoH = 0;
        Image1->setGeometry(left, fraPC->height() - logoH - 2, 0, logoH);

        // The goods run from the entry to the frame's bottom, and stop a quarter of a button
        // short of the Clear button.
        const int goodsTop = shpMoneyTime->geometry().bottom() + 1;
        // Ends a quarter of a button before the Clear button's left edge.
        const int goodsWidth = cmbClear->x() - cmbClear->width() / 4 - left;
        ucPOS1->setGeometry(left, goodsTop, goodsWidth, fraPC->height() - goodsTop - 6);
    });
}

} // namespace ovan21
