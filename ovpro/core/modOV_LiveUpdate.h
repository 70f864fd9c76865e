#pragma once

#include "ovpro/core/ILiveUpdateClient.h"

#include <QString>

#include <functional>

namespace platform {
class INetworkState;
}

namespace ovpro {

class clsOV_Main;

// When the console asks the live-update program for news and updates: an interactive check at
// the first start-up once a week has passed (or a silent refresh every start-up from the second
// day, when the weekly check is off), and the Help menu's check at any time.
class modOV_LiveUpdate
{
public:
    // createClient: a new client per run; empty gives the client that starts the live-update
    // program. sAppVersion: the console's version text.
    modOV_LiveUpdate(clsOV_Main &objMain, platform::INetworkState &network, QString sAppVersion,
        std::function<LiveUpdateClientPtr()> createClient = {});

    // The start-up schedule (the first start-up only; a re-initialisation does not call it).
    void AutoCheck();
    // The interactive check; True unless the operator cancelled or no connection was found.
    bool LiveUPDService();
    bool AskBeforeConnect(const QString &sTitle);
    void mDoLiveUpdate(bool &bInteractive);

private:
    void mSilentUpdateCheck();
    int mnDaysSinceLastCheck();

    clsOV_Main &m_objMain;
    platform::INetworkState &m_network;
    QString m_appVersion;
    std::function<LiveUpdateClientPtr()> m_createClient;
};

} // namespace ovpro
