#pragma once

#include "ovpro/core/clsOW_Member.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace ovpro {

class clsOV_Main;

// The console's shared procedures that the main window's controllers and commands call. over()
// gives those of the root object; the ones that belong to the start-up (the exit, the refresh,
// the reports, the staff dialogs, the options, the guard connections, the update check) do
// nothing there and answer False, until the start-up that owns the window puts its own in.
// Tests wrap them to see what the window asked, and in which order.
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
    // 0 starts an add-in or a file, 1 opens the help, 4 starts the reports program.
    std::function<void(int16_t nWhat, const QString &sTarget)> ShowFile;

    // The orderly exit; True when the console has ended (the window is then on its way out),
    // False when the operator declined and the console runs on.
    std::function<bool()> QuitProgram;
    std::function<void()> Re_Initialise;
    std::function<void()> CreateDailyReport;
    std::function<void()> CreateEndOfShiftReport;
    std::function<bool(int32_t nMode)> SignOnOff;
    std::function<bool(int16_t nProgramID, int &accountID)> Logon;
    std::function<bool(int accountID)> ShowFormOptions;
    std::function<bool()> ShowWardenConfig;
    std::function<bool()> LiveUPDService;

    static OneWinConsoleCalls over(clsOV_Main &objMain);
};

} // namespace ovpro
