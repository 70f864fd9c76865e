#include "ovpro/core/widgets/frmOV_About.h"

#include "common/SysInfo.h"
#include "common/modErrorHandling.h"
#include "ovdblib/ProjectHost.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/core/widgets/frmOV_Splash.h"
#include "platform/Services.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace ovpro {

QString ContactPageAddress()
{
    return ovdblib::projectAddress("/contact");
}

frmOV_About::frmOV_About(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOV_About"));
    setWindowTitle(QStringLiteral("About Orvane Pro"));

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(ConsoleLogo(64));

    lblTitle = new QLabel(QStringLiteral("Orvane Pro"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = lblTitle->font();
    title.setPointSize(16);
    title.setBold(true);
    lblTitle->setFont(title);

    lblVersion = new QLabel(QStringLiteral("Version ") + GetAppVersion(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));

    lblDisclaimer = new QLabel(LegalCopyright() + QStringLiteral("\n\n")
            + QStringLiteral("Internet cafe and gaming hall management: stations, sessions, takings and members."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);

    lblContact
        = new QLabel(QStringLiteral("<a href=\"contact\">Contact ") + CompanyName() + QStringLiteral("</a>"), this);
    lblContact->setObjectName(QStringLiteral("lblContact"));
    lblContact->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(lblContact, &QLabel::linkActivated, this, [this] { lblContact_Click(); });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });

    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(18, 18, 18, 12);
    grid->setHorizontalSpacing(16);
    grid->addWidget(picIcon, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(lblTitle, 0, 1);
    grid->addWidget(lblVersion, 1, 1);
    grid->addWidget(lblDisclaimer, 2, 1);
    grid->addWidget(lblContact, 3, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdSysInfo, QDialogButtonBox::ActionRole);
    grid->addWidget(buttons, 4, 0, 1, 2);
    setMinimumWidth(420);
}

void frmOV_About::StartSysInfo()
{
    common::StartSysInfo();
}

bool frmOV_About::GetKeyValue(const QString &KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    return common::GetKeyValue(KeyRoot, KeyName, SubKeyRef, KeyVal);
}

void frmOV_About::lblContact_Click()
{
    common::ignoringErrors([&] { platform::shell().openWebAddress(ContactPageAddress()); });
}

} // namespace ovpro
