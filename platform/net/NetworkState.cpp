/*
 * Answers whether the machine is online from Qt's network information, loading the default backend
 * on first use; only a reported reachability short of the internet counts as offline.
 */
#include "platform/net/NetworkState.h"

#include <QNetworkInformation>

namespace platform {

bool QtNetworkState::isConnected()
{
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true;
    QNetworkInformation *info = QNetworkInformation::instance();
    if (!info || !info->supports(QNetworkInformation::Feature::Reachability))
        return true;
    switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected:
    case QNetworkInformation::Reachability::Local:
    case QNetworkInformation::Reachability::Site:
        return false;
    // Online and Unknown both come here.
    default:
        return true;
    }
}

} // namespace platform
