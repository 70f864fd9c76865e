/*
 * Builds the sign-on and sign-off dialog over a frmOV_LoginForm that owns every decision. The
 * constructor shows the user name box in sign-on mode or the sign-off list in sign-off mode, and
 * OK and Cancel are passed to the form. ShowModal runs one dialog to its end with exec.
 */
#include "ovpro/core/widgets/frmOV_Login.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ovpro {

frmOV_Login::frmOV_Login(frmOV_LoginForm &form, QWidget *parent)
    : QDialog(parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("frmOV_Login"));
    setWindowTitle(form.Caption());
    const bool signOff = form.Mode() == SignOffMode;

    lblUserName = new QLabel(form.UserNameCaption(), this);
    lblUserName->setObjectName(QStringLiteral("lblUserName"));
    txtUserName = new QLineEdit(this);
    txtUserName->setObjectName(QStringLiteral("txtUserName"));
    cboSignOff = new QComboBox(this);
    cboSignOff->setObjectName(QStringLiteral("cboSignOff"));
    cboSignOff->addItems(form.SignOffEntries());
    lblPassword = new QLabel(QStringLiteral("Password:"), this);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);

    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    imgSignOn = new QLabel(this);
    imgSignOn->setObjectName(QStringLiteral("imgSignOn"));
    imgSignOn->setPixmap(style()->standardIcon(QStyle::SP_ArrowRight).pixmap(iconSize, iconSize));
    imgSignOff = new QLabel(this);
    imgSignOff->setObjectName(QStringLiteral("imgSignOff"));
    imgSignOff->setPixmap(style()->standardIcon(QStyle::SP_ArrowLeft).pixmap(iconSize, iconSize));

    lblSignOnNote = new QLabel(form.Note(), this);
    lblSignOnNote->setObjectName(QStringLiteral("lblSignOnNote"));
    lblSignOnNote->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    txtUserName->setVisible(!signOff);
    cboSignOff->setVisible(signOff);
    lblPassword->setVisible(false);
    txtPassword->setVisible(false);
    imgSignOn->setVisible(!signOff);
    imgSignOff->setVisible(signOff);
    // The label's mnemonic moves focus to whichever control the mode shows.
    lblUserName->setBuddy(signOff ? static_cast<QWidget *>(cboSignOff) : txtUserName);

    auto *grid = new QGridLayout;
    grid->addWidget(lblUserName, 0, 0);
    grid->addWidget(txtUserName, 0, 1);
    // The name box and the sign-off list share one cell, as do the two arrows; the visibility set
    // above leaves one of each showing.
    grid->addWidget(cboSignOff, 0, 1);
    grid->addWidget(imgSignOn, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(imgSignOff, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(lblSignOnNote, 1, 1, Qt::AlignTop);
    grid->setColumnStretch(1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    connect(cmdOK, &QPushButton::clicked, this, &frmOV_Login::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmOV_Login::reject);

    // The width is set to 380 pixels and the height to what the layout needs, then the size is
    // locked.
    resize(380, sizeHint().height());
    setFixedSize(size());
}

void frmOV_Login::cmdOK_Click()
{
    // Sign-off mode passes the chosen list entry, sign-on mode the typed name.
    const QString text = m_form.Mode() == SignOffMode ? cboSignOff->currentText() : txtUserName->text();
    // The dialog closes only when the form accepts the text; otherwise it stays open for another
    // try.
    if (m_form.cmdOK_Click(text))
        accept();
}

void frmOV_Login::reject()
{
    // Esc, the close box and Cancel all come here, so the form hears of the cancel before the
    // dialog closes.
    m_form.cmdCancel_Click();
    QDialog::reject();
}

void SignOnOffDialogView::ShowModal(frmOV_LoginForm &form)
{
    frmOV_Login dialog(form);
    // Blocks until the dialog is accepted or rejected; the dialog lives on the stack and has no
    // owner window.
    dialog.exec();
}

} // namespace ovpro
