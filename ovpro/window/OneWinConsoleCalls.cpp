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
    return calls;
}

} // namespace ovpro
