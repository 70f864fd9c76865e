/*
 * Builds the modal logon dialog that the library's factory hands to DoLogon. It has two modes,
 * chosen from the administrator's stored password. When account 1 has a blank password, the dialog
 * asks for a new one twice, stores it on OK and logs on as account 1. Otherwise it lists the
 * accounts that have a password, and checks the selected account's right to the program and then
 * the typed password. Initialise must run before ShowModal, because it stores the accounts and the
 * program ID and lays out the mode. OK and Cancel only hide the dialog; the caller reads the
 * outcome afterwards.
 */
#include "ovlogon/frmOV_ProgramLogin.h"

#include "common/modErrorHandling.h"
#include "ovlogon/StaffPassword.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovlogon {
namespace {

using common::Deliverable;

// Refusals carry the library's own title, not the reporter's "OV Logon".
const QString kRefusalTitle = QStringLiteral("OVLogon");

// The dialog reports under the name halls' support notes quote.
common::Place place(const char *procedure)
{
    return common::Place("frmOV_Login", procedure);
}

// The dialog's picture: a padlock, drawn so the library needs no image files.
QPixmap padlockPixmap()
{
    const int size = 48;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);

    QPen shackle(QColor(0x6b, 0x73, 0x7d), 5, Qt::SolidLine, Qt::FlatCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    QPainterPath arc;
    // The shackle is the top half of a 19-pixel circle. The path rises from (14.5, 24) to the
    // circle's left point at (14.5, 15), sweeps clockwise from 180° to 0° over the top, then drops
    // to (33.5, 24).
    arc.moveTo(14.5, 24);
    arc.lineTo(14.5, 15);
    arc.arcTo(QRectF(14.5, 5.5, 19, 19), 180, -180);
    arc.lineTo(33.5, 24);
    p.drawPath(arc);

    QLinearGradient body(0, 21, 0, 45);
    body.setColorAt(0, QColor(0xf3, 0xc6, 0x4a));
    body.setColorAt(1, QColor(0xc9, 0x8b, 0x10));
    p.setPen(QPen(QColor(0x8a, 0x5e, 0x08), 1.5));
    p.setBrush(body);
    // The body is drawn after the shackle, so it covers the shackle's lower ends.
    p.drawRoundedRect(QRectF(7.5, 21.5, 33, 24), 4, 4);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x4a, 0x33, 0x05));
    // A round hole with a slot below it forms the keyhole.
    p.drawEllipse(QPointF(24, 31), 3.5, 3.5);
    p.drawRect(QRectF(22.5, 32, 3, 7.5));
    return pixmap;
}

} // namespace

frmOV_ProgramLogin::frmOV_ProgramLogin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOV_ProgramLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);
    // This is only a fixed-size hint for Windows; mFitSize sets the actual size.
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint);

    imgLogon = new QLabel(this);
    imgLogon->setObjectName(QStringLiteral("imgLogon"));
    imgLogon->setPixmap(padlockPixmap());
    imgLogon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblLogonAccount = new QLabel(QStringLiteral("&Account:"), this);
    lblLogonAccount->setObjectName(QStringLiteral("lblLogonAccount"));

    txtPassword1 = new QLineEdit(this);
    txtPassword1->setObjectName(QStringLiteral("txtPassword1"));
    txtPassword1->setEchoMode(QLineEdit::Password);
    // The box stays hidden until mbSet_GUI switches to the new-password mode.
    txtPassword1->setVisible(false);
    txtPassword1->setMinimumWidth(200);

    cboLogonAccount = new QComboBox(this);
    cboLogonAccount->setObjectName(QStringLiteral("cboLogonAccount"));
    cboLogonAccount->setEditable(false);
    cboLogonAccount->setMinimumWidth(200);

    lblPassword = new QLabel(QStringLiteral("&Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));

    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtPassword->setMinimumWidth(200);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    // Enter presses OK, and Cancel is kept from becoming the default button when it has focus.
    cmdOK->setDefault(true);

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    lblLogonAccount->setBuddy(cboLogonAccount);
    lblPassword->setBuddy(txtPassword);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->setVerticalSpacing(8);
    fields->addWidget(imgLogon, 0, 0, 2, 1, Qt::AlignTop);
    fields->addWidget(lblLogonAccount, 0, 1);
    // The list and the new-password box share the first row; only one of them is shown.
    fields->addWidget(cboLogonAccount, 0, 2);
    fields->addWidget(txtPassword1, 0, 2);
    fields->addWidget(lblPassword, 1, 1);
    fields->addWidget(txtPassword, 1, 2);
    fields->setColumnStretch(2, 1);
    fields->setColumnMinimumWidth(0, 56);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 12);
    layout->setSpacing(14);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    // Fitting here, with the controls of the logon mode, gives the dialog a size before
    // Initialise. mbSet_GUI fits it again for the mode it chooses.
    mFitSize();

    // The hidden new-password box comes first, so it leads the tab order whenever it is shown.
    setTabOrder(txtPassword1, cboLogonAccount);
    setTabOrder(cboLogonAccount, txtPassword);
    setTabOrder(txtPassword, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    connect(cmdOK, &QPushButton::clicked, this, &frmOV_ProgramLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOV_ProgramLogin::cmdCancel_Click);
    // Each edit in either box checks again whether OK may be pressed.
    connect(txtPassword, &QLineEdit::textChanged, this, &frmOV_ProgramLogin::txtPassword_Change);
    connect(txtPassword1, &QLineEdit::textChanged, this, &frmOV_ProgramLogin::txtPassword1_Change);
}

frmOV_ProgramLogin::~frmOV_ProgramLogin() = default;

bool frmOV_ProgramLogin::Initialise(vbrt::CollectionPtr<clsLogonAccount> colLogonAccounts, int16_t intProgramID)
{
    common::Procedure proc(Deliverable::OVLogon, place("Initialise"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        m_colLogonAccounts = std::move(colLogonAccounts);
        m_intProgramID = intProgramID;
        proc.step("02");
        result = mbSet_GUI();
    });
    // mbSet_GUI sets the wait cursor; this clears it even when the procedure stops before
    // mbSet_GUI returns.
    unsetCursor();
    return result;
}

void frmOV_ProgramLogin::ShowModal()
{
    // exec returns once OK or Cancel hides the dialog.
    exec();
}

bool frmOV_ProgramLogin::mbSet_GUI()
{
    common::Procedure proc(Deliverable::OVLogon, place("mbSet_GUI"));
    bool result = false;
    setCursor(Qt::WaitCursor);
    proc.run([&] {
        proc.step("01");
        if (!m_colLogonAccounts)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The administrator is looked up by the fixed key "1", the decimal text of its Account_ID.
        const LogonAccountPtr admin = m_colLogonAccounts->item(QStringLiteral("1"));
        // The password is trimmed first, so a stored password of spaces also starts the
        // new-password mode.
        if (admin->Password().trimmed().isEmpty()) {
            proc.step("02");
            // This flag switches cmdOK_Click and mEnableOK to the two-box rules.
            m_bChangePassword = true;
            lblPassword->setText(QStringLiteral("C&onfirm:"));
            cboLogonAccount->setVisible(false);
            txtPassword1->setVisible(true);
            txtPassword1->setEchoMode(QLineEdit::Password);
            txtPassword->setEchoMode(QLineEdit::Password);
            lblLogonAccount->setText(QStringLiteral("&New Password:"));
            lblLogonAccount->setBuddy(txtPassword1);
            // An administrator must never end up with an empty password: OK waits for text in
            // both boxes.
            mEnableOK(txtPassword);
        } else {
            proc.step("03");
            for (const LogonAccountPtr &account : *m_colLogonAccounts) {
                // This test is not trimmed, unlike the administrator test. An account with an
                // empty password is never listed, so it cannot log on through this dialog.
                if (!account->Password().isEmpty())
                    cboLogonAccount->addItem(account->AccountName(), account->Account_ID());
            }
            proc.step("04");
            lblLogonAccount->setText(QStringLiteral("&Account:"));
            lblLogonAccount->setBuddy(cboLogonAccount);
            lblPassword->setText(QStringLiteral("&Password:"));
            cboLogonAccount->setEnabled(true);
            cboLogonAccount->setVisible(true);
            txtPassword1->setVisible(false);
            txtPassword->setEchoMode(QLineEdit::Password);
            proc.step("05");
            cboLogonAccount->setCurrentIndex(0);
        }
        result = true;
    });
    mFitSize();
    unsetCursor();
    return result;
}

// The dialog is not resizable; its size follows the controls the mode shows. Set before the
// window exists, so no window system has to be asked to change it.
void frmOV_ProgramLogin::mFitSize()
{
    layout()->activate();
    setFixedSize(sizeHint());
}

void frmOV_ProgramLogin::txtPassword_Change()
{
    mEnableOK(txtPassword);
}

void frmOV_ProgramLogin::txtPassword1_Change()
{
    mEnableOK(txtPassword1);
}

void frmOV_ProgramLogin::mEnableOK(const QLineEdit *changed)
{
    if (m_bChangePassword) {
        // In the new-password mode, OK needs non-blank text in both boxes after trimming. In the
        // logon mode, only the box that changed is tested, without trimming.
        cmdOK->setEnabled(!txtPassword->text().trimmed().isEmpty() && !txtPassword1->text().trimmed().isEmpty());
    } else {
        cmdOK->setEnabled(!changed->text().isEmpty());
    }
}

void frmOV_ProgramLogin::cmdOK_Click()
{
    common::Procedure proc(Deliverable::OVLogon, place("cmdOK_Click"));
    proc.run([&] {
        proc.step("01");
        if (m_bChangePassword) {
            proc.step("02");
            // The blank test comes before the match test, so two empty boxes report a missing
            // password rather than a mismatch.
            if (txtPassword->text().trimmed().isEmpty() || txtPassword1->text().trimmed().isEmpty()) {
                mRefuse(QStringLiteral("Please enter a password."));
                return;
            }
            // The entries are compared without regard to case. "Secret" and "SECRET" therefore
            // match, and the Confirm box's text is the one stored.
            if (txtPassword->text().compare(txtPassword1->text(), Qt::CaseInsensitive) != 0) {
                mRefuse(QStringLiteral("Passwords do not match. Please try again."));
                return;
            }
            proc.step("03");
            const LogonAccountPtr admin = m_colLogonAccounts->item(QStringLiteral("1"));
            // UpdateAccount keeps only the hash, in the object as in the table.
            admin->setPassword(txtPassword->text());
            admin->UpdateAccount();
            // A first-run password logs the administrator straight on, whatever program ID was
            // given.
            m_LogedOnID = 1;
            mAccept();
        } else {
            proc.step("04");
            QString message;
            if (mbCheckPassword(message)) {
                proc.step("05");
                m_LogedOnID = mGetSelectedAccount();
                mAccept();
            } else {
                mRefuse(message);
            }
        }
    });
    unsetCursor();
}

void frmOV_ProgramLogin::cmdCancel_Click()
{
    // Cancel only hides the dialog, leaving m_Valid and m_LogedOnID as they were.
    hide();
}

bool frmOV_ProgramLogin::mbCheckPassword(QString &message)
{
    // Whitespace alone counts as no password.
    if (txtPassword->text().trimmed().isEmpty()) {
        message = QStringLiteral("Please enter a password.");
        return false;
    }
    const LogonAccountPtr account = m_colLogonAccounts->item(QString::number(mGetSelectedAccount()));
    // The program right is tested first, so a refusal says nothing about the password.
    if (!account->IsLogonProgram(m_intProgramID)) {
        message = QStringLiteral("Selected logon Account does not have access rights");
        return false;
    }
    // passwordMatches compares the typed text with the account's stored form, rather than testing
    // the two strings for equality.
    if (passwordMatches(account->Password(), txtPassword->text()))
        return true;
    message = QStringLiteral("Invalid password for selected logon Account.");
    return false;
}

int16_t frmOV_ProgramLogin::mGetSelectedAccount()
{
    const int index = cboLogonAccount->currentIndex();
    // An empty list, as when no account has a password, leaves the index at -1 and raises error
    // 381.
    if (index < 0)
        vbrt::raise(381, QStringLiteral("Invalid property array index"));
    // The item data is the int Account_ID. It goes through double and CInt to come back as a
    // 16-bit ID, so 12 stays 12.
    return vbrt::CInt(cboLogonAccount->itemData(index).toDouble());
}

void frmOV_ProgramLogin::mAccept()
{
    unsetCursor();
    // Only this path sets m_Valid, which DoLogon reads as the logon result.
    m_Valid = true;
    hide();
}

void frmOV_ProgramLogin::mRefuse(const QString &message)
{
    platform::MsgBox(message, platform::vb::Exclamation | platform::vb::OKOnly, kRefusalTitle);
    unsetCursor();
    // Both boxes are emptied after every refusal, so the password must be typed again in full.
    txtPassword->clear();
    txtPassword1->clear();
    // Clearing an empty box changes nothing, so the OK state is set here as well.
    mEnableOK(txtPassword);
}

void installProgramLogin()
{
    // Each DoLogon call gets a new dialog from this factory and destroys it afterwards.
    setLogonDialogFactory([]() -> std::unique_ptr<ILogonDialog> { return std::make_unique<frmOV_ProgramLogin>(); });
}

} // namespace ovlogon
