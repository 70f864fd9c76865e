#include "ovmemdb/widgets/frmAbout.h"

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/widgets/MemDBPictures.h"

namespace ovmemdb {

QString ProgramVersion()
{
    return QStringLiteral("%1.%2.%3").arg(ORVANE_VERSION_MAJOR).arg(ORVANE_VERSION_MINOR).arg(ORVANE_VERSION_PATCH);
}

frmAbout::frmAbout(QWidget *parent)
    : common::AboutBox(Title, MemberPicture(QStringLiteral("group"), 64), parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    addText("lblVersion", QStringLiteral("Version ") + ProgramVersion());
    addText("lblDescription", QStringLiteral("The members of the hall: memberships, due dates and prepaid accounts."));
    addText("lblDisclaimer", QStringLiteral("Copyright \u00A9 Quenlaris. All rights reserved."));
}

} // namespace ovmemdb
