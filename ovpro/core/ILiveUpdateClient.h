#pragma once

#include <QString>

#include <memory>

namespace ovpro {

// The console's side of the live-update program: it is told the console's version and the page
// to open afterwards, and asked to start a run. The run goes on in the live-update program; the
// call returns at once and nothing comes back.
class ILiveUpdateClient
{
public:
    virtual ~ILiveUpdateClient() = default;

    virtual QString CurrentVersion() const = 0;
    virtual void setCurrentVersion(const QString &sVersion) = 0;

    virtual QString LiveUpdRegUserPage() const = 0;
    virtual void setLiveUpdRegUserPage(const QString &sPage) = 0;

    // sHostPath: the console's program folder, where the Go-menu file is refreshed;
    // bDoRegUpld: an interactive run that offers a setup and opens the page at its end.
    virtual void StartLiveUpdate(const QString &sHostPath, bool bDoRegUpld) = 0;
};

using LiveUpdateClientPtr = std::shared_ptr<ILiveUpdateClient>;

} // namespace ovpro
