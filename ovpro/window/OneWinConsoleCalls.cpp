/*
 * Builds the console procedures bound to one root object. The guard send, the ping and the file
 * launcher call the shared procedures with that object, and the member search is the shared
 * function itself. The start-up procedures do nothing and answer False. The lambdas hold objMain
 * by reference, so the returned calls must not outlive it.
 */
#include "ovpro/window/OneWinConsoleCalls.h"

#include "ovpro/core/modOV_CodeShare.h"

namespace ovpro {

OneWinConsoleCalls OneWinConsoleCalls::over(clsOV_Main &objMain)
{
    OneWinConsoleCalls calls;
    calls.Updatewarden
        = [&objMain](const QString &sPCName, const QString &sData) { ovpro::Updatewarden(objMain, sPCName, sData); };
    calls.PingPC = [&objMain](const QString &sPCName, QString &sNetworkPath) {
        return ovpro::PingPC(objMain, sPCName, sNetworkPath);
    };
    calls.IsMemberUsed = &ovpro::IsMemberUsed;
    calls.ShowFile = [&objMain](int16_t nWhat, const QString &sTarget) { ovpro::ShowFile(objMain, nWhat, sTarget); };
    // With these calls a confirmed close is still refused, because the exit answers False.
    calls.QuitProgram = [] { return false; };
    calls.Re_Initialise = [] {};
    calls.CreateDailyReport = [] {};
    calls.CreateEndOfShiftReport = [] {};
    calls.SignOnOff = [](int32_t) { return false; };
    calls.Logon = [](int16_t, int &) { return false; };
    calls.ShowFormOptions = [](int) { return false; };
    calls.ShowWardenConfig = [] { return false; };
    calls.LiveUPDService = [] { return false; };
    return calls;
}

} // namespace ovpro
