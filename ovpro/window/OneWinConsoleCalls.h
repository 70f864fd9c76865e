#pragma once

#include "ovpro/core/clsOW_Member.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace ovpro {

class clsOV_Main;

// The console's shared procedures that the window's guard traffic, selection and member pane
// call: the two entries to the guard link and the search for a member on the stations.
// over(objMain) gives the console's shared procedures on that root object; tests wrap them to
// see the order of the sends.
struct OneWinConsoleCalls
{
    // Sends one line to the guard of the station with that key, when the station has a
    // connection.
    std::function<void(const QString &sPCName, const QString &sData)> Updatewarden;
    // Pings the guard of the station with that key; the network path comes back. Always 5.
    std::function<int16_t(const QString &sPCName, QString &sNetworkPath)> PingPC;
    // The first station in use that holds the member, by number.
    std::function<bool(const vbrt::CollectionPtr<clsOW_Member> &colMembers, const QString &sMemberID, int16_t &nPC)>
        IsMemberUsed;

    static OneWinConsoleCalls over(clsOV_Main &objMain);
};

} // namespace ovpro
