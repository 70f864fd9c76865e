/*
 * A dialog that creates, updates or shows one member record, chosen by the mode passed to
 * Initialise, which must run before the dialog is shown. The constructor builds every control
 * once, and mbSet_GUI then fills and enables them for the mode. Leaving four watched boxes runs
 * their checks through eventFilter. A typed amount changes only m_ballance in memory, through
 * mUpdateBallance. cmdOK_Click writes the record through the member factory; on update it merges
 * the typed balance and minutes with what the file holds by then, using m_openedBallance and
 * m_openedMinutes recorded by mFillFields.
 */
#include "ovmemdb/widgets/frmMemberDetails.h"

#include "common/ovComFuncs.h"
#include "common/widgets/ovComFuncsWidgets.h"
#include "ovmemdb/MemberRefresh.h"
#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsGlobals.h"
#include "ovmemdb/widgets/MemDBPictures.h"
#include "ovmemdb/widgets/MemberLists.h"
#include "ovmemdb/widgets/modMain.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsSerach.h"
#include "platform/Services.h"
#include "platform/VbColor.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/VbGraphics.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace ovmemdb {
namespace {

// Every procedure of the window is taken from this module, so each step marker and error report it
// makes carries the same module name.
constexpr common::Module kModule(Program, "frmMembersDetails");

// Reports with the error's description as the text.
bool reportWithDescription(const common::Procedure &proc, const vbrt::VbError &e)
{
    // Serves as the error handler of proc.run in mbSet_GUI, mbDoesMemberIDExist and
    // mUpdateBallance, so each report shows the error's own number and description.
    proc.report(e.number(), e.description());
    return true;
}

// Only the Base role changes, which is the fill of a text box. Editable boxes get the window
// background and the others get the button face, so boxes that cannot be changed look like the
// window around them.
void setBackColor(QWidget *control, bool editable)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base,
        platform::toQColor(editable ? platform::vbcolor::WindowBackground : platform::vbcolor::ButtonFace));
    control->setPalette(palette);
}

// A focus that leaves for another control of the window (not for a box or a menu that opens,
// nor for the list of the identifier box, which takes the focus while it is open).
bool leavesForAControl(const QEvent *event)
{
    // Any focus-out that happens while a popup is active is ignored. This covers the identifier
    // box's open list and menus, so the checks do not run when a list merely opens.
    if (event->type() != QEvent::FocusOut || QApplication::activePopupWidget())
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    // Losing the focus because the window went inactive, or because a popup opened, does not count
    // as leaving. Only moves to another control, by Tab or a click, run the checks.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

// The title starts as create mode, but the controls are only set up for a mode once Initialise
// runs.
frmMemberDetails::frmMemberDetails(modMain &program, QWidget *parent)
    : QDialog(parent)
    , m_program(program)
{
    setObjectName(QStringLiteral("frmMemberDetails"));
    setWindowTitle(QStringLiteral("Create New Member"));
    mBuildControls();
}

frmMemberDetails::~frmMemberDetails() = default;

// Measures in this window are given in twips and converted per axis for this widget's screen; ty
// does the same vertically.
int frmMemberDetails::tx(int twips) const
{
    return platform::twipsToPixelsX(twips, this);
}

int frmMemberDetails::ty(int twips) const
{
    return platform::twipsToPixelsY(twips, this);
}

// Builds the ID frame, the personal, dates and account groups, the picture and button column and
// the status bar in one grid. It then fixes the tab order, watches the four boxes that are checked
// on leaving, and connects the buttons and options.
void frmMemberDetails::mBuildControls()
{
    const auto lineEdit = [](QWidget *parent, const char *name) {
        auto *edit = new QLineEdit(parent);
        edit->setObjectName(QLatin1String(name));
        return edit;
    };
    const auto caption = [](QWidget *parent, const char *text, QWidget *buddy) {
        auto *label = new QLabel(QLatin1String(text), parent);
        label->setBuddy(buddy);
        return label;
    };

    fraMemberID = new QGroupBox(QStringLiteral("&Member ID"), this);
    fraMemberID->setObjectName(QStringLiteral("fraMemberID"));
    cboMemberID = new QComboBox(fraMemberID);
    cboMemberID->setObjectName(QStringLiteral("cboMemberID"));
    // With NoInsert, typed text never becomes a list item. The only item is the proposed ID added
    // by mProposeMemberID, and it is removed after a create.
    cboMemberID->setEditable(true);
    cboMemberID->setInsertPolicy(QComboBox::NoInsert);
    cboMemberID->setFixedWidth(tx(1800));
    lblMemberID
        = new QLabel(QStringLiteral("Enter member's ID or select next available from the data base"), fraMemberID);
    lblMemberID->setObjectName(QStringLiteral("lblMemberID"));
    lblMemberID->setWordWrap(true);
    auto *idLayout = new QHBoxLayout(fraMemberID);
    idLayout->addWidget(cboMemberID);
    idLayout->addWidget(lblMemberID, 1);
    idLayout->addStretch();
    // The frame's own key goes to the box in it.
    connect(fraMemberID, &QGroupBox::clicked, cboMemberID, [this] { cboMemberID->setFocus(Qt::ShortcutFocusReason); });

    fraPersonalDetails = new QGroupBox(QStringLiteral("Personal details:"), this);
    fraPersonalDetails->setObjectName(QStringLiteral("fraPersonalDetails"));
    txtFirstName = lineEdit(fraPersonalDetails, "txtFirstName");
    txtLastName = lineEdit(fraPersonalDetails, "txtLastName");
    txtAddress = new QPlainTextEdit(fraPersonalDetails);
    txtAddress->setObjectName(QStringLiteral("txtAddress"));
    // Tab moves on to the phone box instead of typing a tab into the address, and the box is two
    // line heights tall.
    txtAddress->setTabChangesFocus(true);
    txtAddress->setFixedHeight(txtFirstName->sizeHint().height() * 2 + 6);
    txtPhoneNo = lineEdit(fraPersonalDetails, "txtPhoneNo");
    txtEmail = lineEdit(fraPersonalDetails, "txtEmail");
    auto *personal = new QGridLayout(fraPersonalDetails);
    personal->addWidget(caption(fraPersonalDetails, "&First Name:", txtFirstName), 0, 0);
    personal->addWidget(txtFirstName, 0, 1);
    personal->addWidget(caption(fraPersonalDetails, "&Last Name:", txtLastName), 1, 0);
    personal->addWidget(txtLastName, 1, 1);
    personal->addWidget(caption(fraPersonalDetails, "&Address:", txtAddress), 2, 0, Qt::AlignTop);
    personal->addWidget(txtAddress, 2, 1);
    personal->addWidget(caption(fraPersonalDetails, "&Phone No:", txtPhoneNo), 3, 0);
    personal->addWidget(txtPhoneNo, 3, 1);
    personal->addWidget(caption(fraPersonalDetails, "&E-mail:", txtEmail), 4, 0);
    personal->addWidget(txtEmail, 4, 1);
    // The empty last row takes the spare height, so the fields stay packed at the top of the
    // group.
    personal->setRowStretch(5, 1);

    fraDates = new QGroupBox(QStringLiteral("Membership details:"), this);
    fraDates->setObjectName(QStringLiteral("fraDates"));
    txtCreateDate = lineEdit(fraDates, "txtCreateDate");
    txtDueDate = lineEdit(fraDates, "txtDueDate");
    lblDFormat = new QLabel(QStringLiteral("Enter Dates in following format:"), fraDates);
    lblDFormat->setObjectName(QStringLiteral("lblDFormat"));
    lblDateFormat = new QLabel(fraDates);
    lblDateFormat->setObjectName(QStringLiteral("lblDateFormat"));
    txtComments = lineEdit(fraDates, "txtComments");
    txtMinutesUsed = lineEdit(fraDates, "txtMinutesUsed");
    lblTimeUsed = new QLabel(fraDates);
    lblTimeUsed->setObjectName(QStringLiteral("lblTimeUsed"));
    auto *dates = new QGridLayout(fraDates);
    dates->addWidget(caption(fraDates, "C&reate Date:", txtCreateDate), 0, 0);
    // The date boxes span columns 1 and 2, the same width as the format caption and the pattern
    // label below them.
    dates->addWidget(txtCreateDate, 0, 1, 1, 2);
    dates->addWidget(caption(fraDates, "Du&e Date:", txtDueDate), 1, 0);
    dates->addWidget(txtDueDate, 1, 1, 1, 2);
    dates->addWidget(lblDFormat, 2, 0, 1, 2);
    dates->addWidget(lblDateFormat, 2, 2);
    dates->addWidget(caption(fraDates, "&Comments:", txtComments), 3, 0);
    dates->addWidget(txtComments, 3, 1, 1, 2);
    auto *minutesLabel = caption(fraDates, "Minutes &used:", txtMinutesUsed);
    minutesLabel->setObjectName(QStringLiteral("lblMinutesUsed"));
    dates->addWidget(minutesLabel, 4, 0);
    dates->addWidget(txtMinutesUsed, 4, 1);
    dates->addWidget(lblTimeUsed, 4, 2);
    dates->setColumnStretch(1, 1);
    dates->setRowStretch(5, 1);

    fraAccountDetails = new QGroupBox(QStringLiteral("Account details:"), this);
    fraAccountDetails->setObjectName(QStringLiteral("fraAccountDetails"));
    lblAccntBallance = new QLabel(QStringLiteral("0.00"), fraAccountDetails);
    lblAccntBallance->setObjectName(QStringLiteral("lblAccntBallance"));
    QFont bold = lblAccntBallance->font();
    bold.setBold(true);
    lblAccntBallance->setFont(bold);
    optIncrease = new QRadioButton(QStringLiteral("&Increase"), fraAccountDetails);
    optIncrease->setObjectName(QStringLiteral("optCreditDebit0"));
    optDecrease = new QRadioButton(QStringLiteral("&Decrease"), fraAccountDetails);
    optDecrease->setObjectName(QStringLiteral("optCreditDebit1"));
    txtAmount = lineEdit(fraAccountDetails, "txtAmount");
    // The amount box starts at "0.00". Every successful create or update of the balance puts it
    // back to this value.
    txtAmount->setText(QStringLiteral("0.00"));
    txtAccntComents = lineEdit(fraAccountDetails, "txtAccntComents");
    txtTransComments = lineEdit(fraAccountDetails, "txtTransComments");
    auto *account = new QGridLayout(fraAccountDetails);
    account->setHorizontalSpacing(tx(180));
    account->addWidget(new QLabel(QStringLiteral("Balance:"), fraAccountDetails), 0, 0);
    account->addWidget(lblAccntBallance, 0, 1);
    auto *options = new QHBoxLayout;
    options->addWidget(optIncrease);
    options->addWidget(optDecrease);
    options->addStretch();
    account->addLayout(options, 1, 0, 1, 2);
    account->addWidget(caption(fraAccountDetails, "Am&ount:", txtAmount), 2, 0);
    account->addWidget(txtAmount, 2, 1);
    account->addWidget(caption(fraAccountDetails, "Accou&nt Comments:", txtAccntComents), 0, 2);
    account->addWidget(txtAccntComents, 0, 3);
    account->addWidget(caption(fraAccountDetails, "&Transaction Comments:", txtTransComments), 1, 2);
    account->addWidget(txtTransComments, 1, 3);
    account->setColumnStretch(1, 1);
    account->setColumnStretch(3, 2);

    imgGoodStanding = new QLabel(this);
    imgGoodStanding->setObjectName(QStringLiteral("Image1_2"));
    imgGoodStanding->setPixmap(MemberPicture(QStringLiteral("user"), 48));
    imgGoodStanding->setToolTip(QStringLiteral("Membership is OK."));
    // Both pictures stay hidden until mShowDueImage, which runs in update and view mode, shows one
    // of them.
    imgGoodStanding->hide();
    imgDue = new QLabel(this);
    imgDue->setObjectName(QStringLiteral("Image1_3"));
    imgDue->setPixmap(MemberPicture(QStringLiteral("userdue"), 48));
    imgDue->setToolTip(QStringLiteral("Membership is expired."));
    imgDue->hide();

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdClear = new QPushButton(QStringLiteral("C&lear"), this);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdCancel = new QPushButton(QStringLiteral("E&xit"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdPrint = new QPushButton(QStringLiteral("&Preview..."), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    // No button becomes the dialog's default, so Enter in a text box does not press Create or
    // Update.
    for (QPushButton *button : { cmdOK, cmdClear, cmdCancel, cmdPrint })
        button->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    auto *pictures = new QHBoxLayout;
    pictures->addStretch();
    pictures->addWidget(imgGoodStanding);
    pictures->addWidget(imgDue);
    pictures->addStretch();
    buttons->addLayout(pictures);
    buttons->addSpacing(ty(120));
    for (QPushButton *button : { cmdOK, cmdClear, cmdCancel, cmdPrint })
        buttons->addWidget(button);
    buttons->addStretch();

    sbrStatus = new platform::StatusBar(this);
    sbrStatus->setObjectName(QStringLiteral("sbrStatus"));
    sbrStatus->addPanel(QStringLiteral("Mode"), QStringLiteral("Create Member"));
    sbrStatus->addPanel(QStringLiteral("Time"), QString(), QStringLiteral("Today's time"));
    sbrStatus->addPanel(QStringLiteral("Date"), QString(), QStringLiteral("Today's Date"));
    sbrStatus->addPanel(QStringLiteral("Modified"), QStringLiteral("Last modified:"));
    tmrClock = new QTimer(this);
    tmrClock->setInterval(1000);
    const auto showTime = [this] {
        sbrStatus->setPanelText(QStringLiteral("Time"), vbrt::Format(platform::clock().now(), QStringLiteral("hh:nn")));
    };
    connect(tmrClock, &QTimer::timeout, this, showTime);
    // Called once straight away so the Time panel is not empty for the first second before the
    // timer fires.
    showTime();
    tmrClock->start();

    auto *grid = new QGridLayout;
    grid->addWidget(fraMemberID, 0, 0, 1, 2);
    grid->addWidget(fraPersonalDetails, 1, 0);
    grid->addWidget(fraDates, 1, 1);
    grid->addWidget(fraAccountDetails, 2, 0, 1, 2);
    // The picture and button column sits in column 2 and spans all three rows of groups.
    grid->addLayout(buttons, 0, 2, 3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(tx(120), ty(120), tx(120), ty(60));
    body->addLayout(grid);
    outer->addLayout(body, 1);
    outer->addWidget(sbrStatus);

    // The tab order follows the screen from the ID through each group to the buttons, whatever
    // order the widgets were created in.
    setTabOrder(cboMemberID, txtFirstName);
    setTabOrder(txtFirstName, txtLastName);
    setTabOrder(txtLastName, txtAddress);
    setTabOrder(txtAddress, txtPhoneNo);
    setTabOrder(txtPhoneNo, txtEmail);
    setTabOrder(txtEmail, txtCreateDate);
    setTabOrder(txtCreateDate, txtDueDate);
    setTabOrder(txtDueDate, txtComments);
    setTabOrder(txtComments, txtMinutesUsed);
    setTabOrder(txtMinutesUsed, optIncrease);
    setTabOrder(optIncrease, optDecrease);
    setTabOrder(optDecrease, txtAmount);
    setTabOrder(txtAmount, txtAccntComents);
    setTabOrder(txtAccntComents, txtTransComments);
    setTabOrder(txtTransComments, cmdOK);
    setTabOrder(cmdOK, cmdClear);
    setTabOrder(cmdClear, cmdCancel);
    setTabOrder(cmdCancel, cmdPrint);

    // These four boxes are watched: minutes for keys, and all four for the focus leaving them.
    cboMemberID->installEventFilter(this);
    txtAmount->installEventFilter(this);
    txtMinutesUsed->installEventFilter(this);
    txtDueDate->installEventFilter(this);

    // Typing an amount turns OK off until the box is left and the amount is taken, so an amount
    // not yet applied cannot be saved.
    connect(txtAmount, &QLineEdit::textChanged, this, &frmMemberDetails::txtAmount_Change);
    connect(optIncrease, &QRadioButton::clicked, this, &frmMemberDetails::mSetAmountState);
    connect(optDecrease, &QRadioButton::clicked, this, &frmMemberDetails::mSetAmountState);
    connect(cmdOK, &QPushButton::clicked, this, &frmMemberDetails::cmdOK_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmMemberDetails::mClearForm);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdPrint, &QPushButton::clicked, this, &frmMemberDetails::cmdPrint_Click);
}

// The member passed in is kept only for update and view; create mode ignores it. The hourglass
// pointer covers the whole setup, and the result is what mbSet_GUI reports.
bool frmMemberDetails::Initialise(int eMemberDetails, const patronstore::MemberPtr &objMember_IN)
{
    platform::pointer().setScreen(platform::PointerHourglass);
    m_mode = eMemberDetails;
    if (m_mode == eUpdate || m_mode == eView)
        m_member = objMember_IN;
    const bool result = mbSet_GUI();
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

// Reads the program's date pattern each time, so the format label, today's date and the dates
// written later all use it. It then sets the title, the OK text, the status panels and which
// controls are enabled for the mode. Focus goes to the first field only if setup succeeded.
bool frmMemberDetails::mbSet_GUI()
{
    common::Procedure proc = kModule.procedure("mbSet_GUI");
    bool result = false;
    setCursor(Qt::WaitCursor);
    proc.run(
        [&] {
            using common::EnableControls;
            const auto rule = common::TextControlRule::KeepEnabled;
            proc.step("00");
            m_datePattern = m_program.DatePattern();
            lblDateFormat->setText(m_datePattern);
            const QString today = vbrt::Format(platform::clock().today(), m_datePattern);
            sbrStatus->setPanelText(QStringLiteral("Date"), today);
            switch (m_mode) {
            case eCreate:
                proc.step("01");
                setWindowTitle(QStringLiteral("Create New Member"));
                cmdOK->setText(QStringLiteral("C&reate"));
                lblMemberID->setVisible(true);
                sbrStatus->setPanelText(QStringLiteral("Mode"), QStringLiteral("Create new Membership"));
                sbrStatus->panel(QStringLiteral("Modified"))->setVisible(false);
                txtCreateDate->setText(today);
                txtDueDate->setText(today);
                txtAmount->setText(QStringLiteral("0.00"));
                // Every new member starts from nothing plus what is typed for it.
                m_openedBallance = vbrt::Currency();
                mShowBallance(vbrt::Currency());
                txtMinutesUsed->setText(QStringLiteral("0"));
                lblTimeUsed->setText(QStringLiteral("00:00"));
                // The ID box and Create are enabled before the proposal is made. The minutes and
                // Preview are then turned off, because a new member starts at zero minutes and has
                // no stored record to print.
                EnableControls(true, { cboMemberID, cmdOK }, rule);
                proc.step("02");
                mProposeMemberID();
                proc.step("03");
                EnableControls(false, { txtMinutesUsed, cmdPrint }, rule);
                break;
            case eUpdate:
                proc.step("04");
                setWindowTitle(QStringLiteral("Update Member details"));
                cmdOK->setText(QStringLiteral("&Update"));
                EnableControls(true, { cmdOK, txtMinutesUsed, cmdPrint }, rule);
                // On update the ID cannot change, and Clear is turned off.
                EnableControls(false, { cmdClear, cboMemberID }, rule);
                lblMemberID->setVisible(false);
                sbrStatus->setPanelText(QStringLiteral("Mode"), QStringLiteral("Update Membership"));
                sbrStatus->panel(QStringLiteral("Modified"))->setVisible(true);
                // Update and view dereference m_member here and in mFillFields, so Initialise must
                // have been given a member in these modes.
                sbrStatus->setPanelText(
                    QStringLiteral("Modified"), QStringLiteral("Last updated:") + m_member->LastUpdateDate());
                proc.step("05");
                mFillFields();
                mShowDueImage();
                mSetTextBackColor(true);
                break;
            case eView:
                proc.step("06");
                setWindowTitle(QStringLiteral("View Member details"));
                cmdOK->setText(QStringLiteral("OK"));
                // View turns off the whole groups along with OK. Preview is then turned on
                // explicitly, and Exit stays usable and gets the focus.
                EnableControls(false,
                    { cmdOK, cboMemberID, fraDates, fraPersonalDetails, fraAccountDetails, txtComments,
                        txtMinutesUsed },
                    rule);
                lblMemberID->setVisible(false);
                sbrStatus->setPanelText(QStringLiteral("Mode"), QStringLiteral("View Membership"));
                sbrStatus->panel(QStringLiteral("Modified"))->setVisible(true);
                sbrStatus->setPanelText(
                    QStringLiteral("Modified"), QStringLiteral("Last Upodated: ") + m_member->LastUpdateDate());
                proc.step("07");
                mFillFields();
                cmdPrint->setEnabled(true);
                mShowDueImage();
                mSetTextBackColor(false);
                break;
            default:
                break;
            }
            proc.step("08");
            // Runs last in every mode: the amount box is enabled only once Increase or Decrease is
            // chosen.
            mSetAmountState();
            result = true;
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
    unsetCursor();
    if (result) {
        // Create starts at the ID box, update at the first name, and view at Exit.
        QWidget *first = m_mode == eCreate ? static_cast<QWidget *>(cboMemberID)
            : m_mode == eUpdate            ? static_cast<QWidget *>(txtFirstName)
                                           : static_cast<QWidget *>(cmdCancel);
        first->setFocus(Qt::OtherFocusReason);
    }
    return result;
}

// Starts from the factory's next automatic ID and steps up by one while a member with that ID is
// found. For example, if 17 is taken the loop tries 18. The result is added as the only list item,
// while the text already typed in the box is put back, so the proposal is offered in the list
// rather than typed over.
void frmMemberDetails::mProposeMemberID()
{
    QString id;
    m_program.Globals().DBMember().GetNextAutoID(id);
    bool failed = false;
    while (!mbDoesMemberIDExist(id, &failed)) {
        // A search that failed tells nothing about the identifier; nothing is proposed then.
        if (failed)
            return;
        id = vbrt::CStr(vbrt::Val(id) + 1);
    }
    const QString typed = cboMemberID->currentText();
    cboMemberID->addItem(id);
    cboMemberID->setCurrentIndex(-1);
    cboMemberID->setEditText(typed);
}

// The record is refreshed from the file first. Then m_openedBallance and m_openedMinutes record
// the values shown, which cmdOK_Click compares against later to merge changes made meanwhile.
void frmMemberDetails::mFillFields()
{
    // What the file holds now: the console may have booked a session on the member since the
    // lists were read.
    RefreshBalanceAndMinutes(m_program.Globals().host(), *m_member);
    cboMemberID->setEditText(m_member->ID());
    txtFirstName->setText(m_member->FirstName());
    txtLastName->setText(m_member->LastName());
    QString address = m_member->Address();
    // The stored address uses CR LF between lines and the plain text box uses LF; mAddress turns
    // it back.
    address.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtAddress->setPlainText(address);
    txtPhoneNo->setText(m_member->PhoneNo());
    txtEmail->setText(m_member->E_mail());
    txtCreateDate->setText(m_member->CreateDate());
    txtDueDate->setText(m_member->DueDate());
    txtComments->setText(m_member->Comments());
    txtMinutesUsed->setText(QString::number(m_member->MinutesUsed()));
    lblTimeUsed->setText(common::MinutesToTimeStringUnpadded(m_member->MinutesUsed()));
    const patronstore::AccountPtr account = m_member->Account();
    // m_openedBallance is the stored balance, while the label shows account->Ballance(). Typed
    // amounts start from the stored value kept in m_ballance.
    m_openedBallance = account->BallanceStored();
    m_ballance = m_openedBallance;
    lblAccntBallance->setText(vbrt::Format(account->Ballance(), QStringLiteral("####0.00")));
    txtAccntComents->setText(account->Comment());
    txtTransComments->setText(account->TransactDetails());
    txtAmount->setText(QStringLiteral("0.00"));
    // Long texts show from their start, as typed.
    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->setCursorPosition(0);
    m_openedMinutes = m_member->MinutesUsed();
}

void frmMemberDetails::mShowDueImage()
{
    // With no member the due picture stays hidden and the good-standing picture is shown.
    const bool due = m_member && m_member->IsDue();
    imgDue->setVisible(due);
    imgGoodStanding->setVisible(!due);
}

void frmMemberDetails::mSetTextBackColor(bool editable)
{
    // The ID box and the amount box are not in this list and keep their own background.
    for (QWidget *box : std::initializer_list<QWidget *> { txtAddress, txtComments, txtAccntComents, txtCreateDate,
             txtDueDate, txtEmail, txtFirstName, txtLastName, txtPhoneNo, txtTransComments, txtMinutesUsed })
        setBackColor(box, editable);
}

void frmMemberDetails::mSetAmountState()
{
    common::ignoringErrors([&] {
        const bool chosen = optIncrease->isChecked() || optDecrease->isChecked();
        common::EnableControls(chosen, { txtAmount }, common::TextControlRule::KeepEnabled);
    });
}

// Returns true only when the search ran and found no member with this ID, meaning the ID is free.
// It returns false when a member is found, when the ID is empty (no search is made), or on
// failure; failure also sets *failed. For example, ID "17" with member 17 stored gives a count of
// 1 and returns false.
bool frmMemberDetails::mbDoesMemberIDExist(const QString &sID, bool *failed)
{
    common::Procedure proc = kModule.procedure("mbDoesMemberIDExist");
    bool result = false;
    setCursor(Qt::WaitCursor);
    const bool ran = proc.run(
        [&] {
            proc.step("00");
            if (sID.isEmpty())
                return;
            proc.step("01");
            patronstore::clsMemberItem criteria(m_program.Globals().host());
            criteria.setID(sID);
            patronstore::clsSerach &search = m_program.Globals().Search();
            // Err is cleared first so that an error number left from earlier is not taken as this
            // search's failure.
            vbrt::Err().Clear();
            search.Search(criteria);
            if (vbrt::Err().Number != 0) {
                // The service has reported it.
                if (failed)
                    *failed = true;
                return;
            }
            proc.step("02");
            const patronstore::MemberCollection found = search.SearchResultsCollection();
            // A null result collection counts as no match.
            result = !found || found->count() == 0;
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
    // proc.run returns false when its handler ran, so a thrown error also counts as a failed
    // search.
    if (!ran && failed)
        *failed = true;
    unsetCursor();
    return result;
}

bool frmMemberDetails::eventFilter(QObject *watched, QEvent *event)
{
    // Printable characters typed in the minutes box go through NumericKeyFilter. If it sets the
    // key code to 0, the key is swallowed. Control characters such as Backspace, and Delete, are
    // not filtered.
    if (event->type() == QEvent::KeyPress && watched == txtMinutesUsed) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127) {
            int16_t keyCode = static_cast<int16_t>(text.at(0).unicode());
            common::NumericKeyFilter(txtMinutesUsed, keyCode);
            if (keyCode == 0)
                return true;
        }
    }
    // Leaving for Exit checks nothing: the window closes without storing anything.
    if (leavesForAControl(event) && QApplication::focusWidget() != cmdCancel) {
        if (watched == cboMemberID) {
            // In create mode this can return the focus to the ID box, so the field after it is not
            // reached with a taken ID.
            cboMemberID_LostFocus();
        } else if (watched == txtAmount) {
            // A refused amount has taken the focus back with its text selected, to be typed
            // over: the box is not told it was left, which would drop the selection. The
            // window's own focus is asked, as the message box may have left the window
            // inactive for a moment.
            if (!txtAmount_LostFocus() && focusWidget() == txtAmount)
                return true;
        } else if (watched == txtMinutesUsed) {
            txtMinutesUsed_Validate();
        } else if (watched == txtDueDate) {
            txtDueDate_Validate();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// An empty ID turns OK off in any mode. Only create mode looks the ID up, trimmed. If a member
// with it is found, the user is told and the focus goes back to the box.
void frmMemberDetails::cboMemberID_LostFocus()
{
    const QString text = cboMemberID->currentText();
    if (text.isEmpty()) {
        cmdOK->setEnabled(false);
        return;
    }
    if (m_mode != eCreate)
        return;
    if (!mbDoesMemberIDExist(text.trimmed())) {
        platform::MsgBox(QStringLiteral("Membership with ID ") + text + QStringLiteral(" already exists.\r\n")
                + QStringLiteral("Please type a different ID number."),
            platform::vb::Exclamation, Title);
        cboMemberID->setFocus(Qt::OtherFocusReason);
    }
}

void frmMemberDetails::txtAmount_Change()
{
    // The box keeps the text as it is typed; it is read when the box is left.
    cmdOK->setEnabled(false);
}

// Returns false only when the amount was refused or could not be applied, which tells eventFilter
// to keep the focus. With no option chosen, nothing is read and OK is left as it is.
bool frmMemberDetails::txtAmount_LostFocus()
{
    if (!optIncrease->isChecked() && !optDecrease->isChecked())
        return true;
    const vbrt::TypedMoney typed = vbrt::TypedMoney::read(txtAmount->text(), vbrt::MoneyForm::Amount);
    switch (typed.outcome()) {
    case vbrt::TypedMoney::Outcome::NotAnAmount:
    case vbrt::TypedMoney::Outcome::BeyondRange:
        mRefuseAmount(typed.refusal(QStringLiteral("Amount")));
        return false;
    case vbrt::TypedMoney::Outcome::Taken:
        // Only an amount above zero changes the balance, and the direction comes from the option,
        // not a sign. For example, a balance of 10.00 with Decrease and 15.00 gives -5.00, which
        // triggers the question about a negative balance.
        if (typed.amount() > vbrt::Currency()) {
            if (!mUpdateBallance(typed.amount(), optIncrease->isChecked()))
                return false;
            // Put back to 0.00 so that leaving the box again does not apply the same amount a
            // second time.
            txtAmount->setText(QStringLiteral("0.00"));
        }
        break;
    case vbrt::TypedMoney::Outcome::Empty:
        // An empty box credits nothing.
        break;
    }
    // Reached for an empty box, an amount of zero or less, or an amount taken, so OK is usable
    // again.
    cmdOK->setEnabled(true);
    return true;
}

void frmMemberDetails::mRefuseAmount(const QString &message)
{
    platform::MsgBox(message, platform::vb::Exclamation, windowTitle());
    // The amount stays for the user to mend; OK waits for an amount that can be taken.
    txtAmount->selectAll();
    txtAmount->setFocus(Qt::OtherFocusReason);
}

// Keeps m_ballance and the label in step. m_ballance is what Create writes and what Update merges.
void frmMemberDetails::mShowBallance(vbrt::Currency balance)
{
    m_ballance = balance;
    lblAccntBallance->setText(BallanceText(balance));
}

// Returns true when the amount was applied, and also when the user refused a negative balance; in
// that case the amount box is reset and the balance stays as it was. Returns false on an overflow
// refusal or on a reported error.
bool frmMemberDetails::mUpdateBallance(vbrt::Currency amount, bool bIncrease)
{
    common::Procedure proc = kModule.procedure("mUpdateBallance");
    bool result = false;
    setCursor(Qt::WaitCursor);
    proc.run(
        [&] {
            proc.step("00");
            // Added in whole ten-thousandths to the balance the file holds plus what was typed
            // before, never to the balance as shown; a balance the currency cannot hold takes
            // no amount.
            vbrt::Currency balance;
            try {
                balance = bIncrease ? m_ballance.amount() + amount : m_ballance.amount() - amount;
            } catch (const vbrt::VbError &e) {
                if (e.number() != vbrt::errnum::Overflow)
                    throw;
                // The wait cursor is removed before any message box, so the user is not asked
                // under it.
                unsetCursor();
                mRefuseAmount(patronstore::BallanceBeyondRange);
                return;
            }
            proc.step("01");
            // For example, 5.00 minus 8.00 gives -3.00 and asks the question; answering Yes goes
            // on to show -3.00.
            if (balance < vbrt::Currency()) {
                unsetCursor();
                const int answer = platform::MsgBox(
                    QStringLiteral("Are you sure you want to create negative ballance for this member?"),
                    platform::vb::YesNo | platform::vb::Question, windowTitle());
                if (answer == platform::vb::ResultNo) {
                    txtAmount->setText(QStringLiteral("0.00"));
                    result = true;
                    return;
                }
            }
            proc.step("02");
            mShowBallance(balance);
            result = true;
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
    unsetCursor();
    return result;
}

void frmMemberDetails::txtMinutesUsed_Validate()
{
    common::Procedure proc = kModule.procedure("txtMinutesUsed_Validate");
    proc.run([&] {
        // The text is read with Val and CLng, so a non-numeric text still gives a number to show
        // as a time.
        lblTimeUsed->setText(common::MinutesToTimeStringUnpadded(vbrt::CLng(vbrt::Val(txtMinutesUsed->text()))));
    });
}

void frmMemberDetails::txtDueDate_Validate()
{
    // A date that can be read turns OK on. The check after it turns OK off again if any required
    // field is blank.
    if (vbrt::IsDate(txtDueDate->text())) {
        cmdOK->setEnabled(true);
    } else {
        platform::MsgBox(
            QStringLiteral("Due Date is invalid"), platform::vb::Exclamation, QStringLiteral("frmMembersDetails"));
        cmdOK->setEnabled(false);
    }
    if (txtLastName->text().isEmpty() || txtDueDate->text().isEmpty() || txtCreateDate->text().isEmpty()
        || txtFirstName->text().isEmpty())
        cmdOK->setEnabled(false);
}

// Checks the fields in order: first name, last name, create date, due date. Only the first blank
// one is reported, and the focus always goes to the first name, whichever field was blank.
bool frmMemberDetails::mbValidate()
{
    const std::pair<QLineEdit *, const char *> required[] = {
        { txtFirstName, "First Name cannot be blank." },
        { txtLastName, "Last Name cannot be blank." },
        { txtCreateDate, "Create Date cannot be blank." },
        { txtDueDate, "Due Date cannot be blank." },
    };
    for (const auto &[box, message] : required) {
        if (box->text().isEmpty()) {
            platform::MsgBox(QLatin1String(message), platform::vb::Exclamation, windowTitle());
            common::SafeSetFocus(txtFirstName);
            return false;
        }
    }
    return true;
}

QString frmMemberDetails::mAddress() const
{
    QString address = txtAddress->toPlainText();
    address.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return address;
}

// Copies the personal and date fields and stamps today as the last update in the program's
// pattern. The balance, account texts and minutes are set by cmdOK_Click.
void frmMemberDetails::mTakeFields(patronstore::clsMemberItem &member) const
{
    member.setID(cboMemberID->currentText());
    member.setFirstName(txtFirstName->text());
    member.setLastName(txtLastName->text());
    member.setAddress(mAddress());
    member.setCreateDate(txtCreateDate->text());
    member.setDueDate(txtDueDate->text());
    member.setLastUpdateDate(vbrt::Format(platform::clock().today(), m_datePattern));
    member.setE_mail(txtEmail->text());
    member.setPhoneNo(txtPhoneNo->text());
    member.setComments(txtComments->text());
}

// The required fields are checked before anything is written. A create keeps the window open for
// the next member, while a successful update closes it. Every return inside the run leaves it
// open.
void frmMemberDetails::cmdOK_Click()
{
    common::Procedure proc = kModule.procedure("cmdOK_Click");
    bool close = false;
    if (!mbValidate())
        return;
    proc.run([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        WindowBusy busy(this);
        proc.step("00");
        patronstore::clsMemberFactory &factory = m_program.Globals().DBMember();
        if (m_mode == eCreate) {
            proc.step("01");
            auto member = std::make_shared<patronstore::clsMemberItem>(m_program.Globals().host());
            mTakeFields(*member);
            const patronstore::AccountPtr account = member->Account();
            // In create mode m_ballance starts at zero, plus any amounts taken while the window
            // was open.
            account->setBallanceAmount(m_ballance.amount());
            account->setComment(txtAccntComents->text());
            account->setTransactDetails(txtTransComments->text());
            proc.step("02");
            // If the insert fails, the window stays open with everything still typed.
            if (!factory.InsertNew(member))
                return;
            m_RefreshMain = true;
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(QStringLiteral("Created successfully!"), platform::vb::Information, Title);
            // The next member starts from nothing.
            mShowBallance(vbrt::Currency());
            if (cboMemberID->count() > 0) {
                const QString typed = cboMemberID->currentText();
                // Removes the proposed ID from the list while keeping the typed text, so the ID
                // just used is not offered again.
                cboMemberID->removeItem(0);
                cboMemberID->setCurrentIndex(-1);
                cboMemberID->setEditText(typed);
            }
            // With no member, Preview does nothing after a create.
            m_member.reset();
        } else if (m_mode == eUpdate) {
            proc.step("03");
            // The typed minutes are read before the refresh, which replaces MinutesUsed with the
            // file's value.
            const int32_t typedMinutes = vbrt::CLng(vbrt::Val(txtMinutesUsed->text()));
            mTakeFields(*m_member);
            // The changes made here go over what the file holds by now, so a session the
            // console booked meanwhile is not written over.
            RefreshBalanceAndMinutes(m_program.Globals().host(), *m_member);
            const patronstore::AccountPtr account = m_member->Account();
            // The balance is written only if it was changed here. If the file still holds the
            // opened value, the typed balance is written as it is; otherwise the change is added
            // to the fresh value. For example, opened 10.00, typed 15.00, file now 12.00 gives
            // 12.00 + 5.00 = 17.00.
            if (m_ballance != m_openedBallance) {
                const patronstore::StoredMoney fresh = account->BallanceStored();
                try {
                    account->setBallanceAmount(fresh == m_openedBallance
                            ? m_ballance.amount()
                            : fresh.amount() + (m_ballance.amount() - m_openedBallance.amount()));
                } catch (const vbrt::VbError &e) {
                    if (e.number() != vbrt::errnum::Overflow)
                        throw;
                    platform::pointer().setScreen(platform::PointerDefault);
                    platform::MsgBox(patronstore::BallanceBeyondRange, platform::vb::Exclamation, windowTitle());
                    return;
                }
            }
            const int32_t freshMinutes = m_member->MinutesUsed();
            // Merged the same way as the balance. For example, opened 100, typed 120, file now 130
            // gives 130 + 120 - 100 = 150. The sum is taken in 64 bits before toInt32 converts it.
            m_member->setMinutesUsed(freshMinutes == m_openedMinutes
                    ? typedMinutes
                    : vbrt::toInt32(qint64(freshMinutes) + typedMinutes - m_openedMinutes));
            account->setComment(txtAccntComents->text());
            account->setTransactDetails(txtTransComments->text());
            proc.step("04");
            if (!factory.UpdateExisting(m_member))
                return;
            proc.step("05");
            bool due = false;
            // Due status is worked out again from the due date just saved, so the picture matches
            // it.
            factory.CheckDue(m_member->DueDate(), due);
            m_member->setIsDue(due);
            mShowDueImage();
            m_RefreshMain = true;
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(QStringLiteral("Updated successfully!"), platform::vb::Information, Title);
            close = true;
        }
    });
    // Runs on every path, including early returns and errors inside the run, so the hourglass
    // never stays.
    platform::pointer().setScreen(platform::PointerDefault);
    if (close)
        accept();
}

void frmMemberDetails::cmdPrint_Click()
{
    // There is only a member to print in update and view mode.
    if (m_member)
        m_program.PrintMember(m_member, true, false);
}

// Clears every line edit except the combo box's own editor, whose parent is the QComboBox, so the
// ID text stays. The options cannot be unchecked while they are auto-exclusive, so exclusivity is
// turned off for the uncheck. mbSet_GUI then puts back the mode's defaults.
void frmMemberDetails::mClearForm()
{
    common::ignoringErrors([&] {
        for (QLineEdit *box : findChildren<QLineEdit *>()) {
            if (!qobject_cast<QComboBox *>(box->parentWidget()))
                box->clear();
        }
        txtAddress->clear();
        for (QRadioButton *option : { optIncrease, optDecrease }) {
            option->setAutoExclusive(false);
            option->setChecked(false);
            option->setAutoExclusive(true);
        }
        lblDateFormat->setText(m_datePattern);
        mbSet_GUI();
    });
}

// Every way of closing, whether accept, reject or Exit, stops the clock and drops the member.
void frmMemberDetails::done(int result)
{
    tmrClock->stop();
    m_member.reset();
    QDialog::done(result);
}

} // namespace ovmemdb
