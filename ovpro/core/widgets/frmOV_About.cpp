#include "ovpro/core/widgets/frmOV_About.h"

#include "common/modErrorHandling.h"
#include "ovdblib/ProjectHost.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/core/widgets/frmOV_Splash.h"
#include "platform/Services.h"

#include <QLabel>

namespace ovpro {

QString ContactPageAddress()
{
    return ovdblib::projectAddress("/contact");
}

frmOV_About::frmOV_About(QWidget *parent)
    : common::AboutBox(QStringLiteral("Orvane Pro"), ConsoleLogo(64), parent)
{
    setObjectName(QStringLiteral("frmOV_About"));
    addText("lblVersion", QStringLiteral("Version ") + GetAppVersion());
    addText("lblDisclaimer",
        LegalCopyright() + QStringLiteral("\n\n")
            + QStringLiteral("Internet cafe and gaming hall management: stations, sessions, takings and members."));
    // The href text is not used: any activated link runs lblContact_Click.
    lblContact
        = new QLabel(QStringLiteral("<a href=\"contact\">Contact ") + CompanyName() + QStringLiteral("</a>"), this);
    lblContact->setObjectName(QStringLiteral("lblContact"));
    lblContact->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(lblContact, &QLabel::linkActivated, this, [this] { lblContact_Click(); });
    addRow(lblContact);
}

void frmOV_About::lblContact_Click()
{
    // A failure to start the browser is ignored, so the about box stays usable.
    common::ignoringErrors([&] { platform::shell().openWebAddress(ContactPageAddress()); });
}

} // namespace ovpro
