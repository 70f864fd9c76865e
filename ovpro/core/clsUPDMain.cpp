/*
 * Starts the live-update program as a detached process. Arguments builds its command line from the
 * held version and registration page, and StartLiveUpdate passes it on. A failed start raises
 * error 429.
 */
#include "ovpro/core/clsUPDMain.h"

#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/vbrt/VbError.h"

namespace ovpro {

QString clsUPDMain::ProgramPath()
{
    return platform::joinPath(platform::installFolder(), QStringLiteral("ovlivupd"));
}

QStringList clsUPDMain::Arguments(const QString &sHostPath, bool bDoRegUpld) const
{
    // The version is always passed, even when it was never set and is empty.
    QStringList arguments { QStringLiteral("--client"), QStringLiteral("--host"), sHostPath,
        QStringLiteral("--version"), m_currentVersion };
    if (bDoRegUpld)
        arguments << QStringLiteral("--interactive");
    if (!m_page.isEmpty())
        arguments << QStringLiteral("--page") << m_page;
    return arguments;
}

void clsUPDMain::StartLiveUpdate(const QString &sHostPath, bool bDoRegUpld)
{
    // A false result from startDetached is the only failure checked here.
    if (!platform::processes().startDetached(ProgramPath(), Arguments(sHostPath, bDoRegUpld)))
        vbrt::raise(vbrt::errnum::CannotCreateObject, QStringLiteral("ActiveX component can't create object"));
}

} // namespace ovpro
