#pragma once

#include "ovpro/core/ILiveUpdateClient.h"

#include <QString>
#include <QStringList>

namespace ovpro {

// The live-update program seen from the console: each run starts the program on its own with a
// command line that carries what the console set, and forgets it.
//     ovlivupd --client --host <folder> --version <x.y.z> [--interactive] [--page <url>]
class clsUPDMain : public ILiveUpdateClient
{
public:
    QString CurrentVersion() const override { return m_currentVersion; }
    void setCurrentVersion(const QString &sVersion) override { m_currentVersion = sVersion; }

    QString LiveUpdRegUserPage() const override { return m_page; }
    void setLiveUpdRegUserPage(const QString &sPage) override { m_page = sPage; }

    // Raises 429 when the program cannot be started.
    void StartLiveUpdate(const QString &sHostPath, bool bDoRegUpld) override;

    // The program started and its arguments, for the values held now.
    static QString ProgramPath();
    QStringList Arguments(const QString &sHostPath, bool bDoRegUpld) const;

private:
    QString m_currentVersion;
    QString m_page;
};

} // namespace ovpro
