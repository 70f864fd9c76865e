#include "ovpro/window/OneWinConsoleCalls.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/clsOV_Main.h"
#include "platform/Services.h"

namespace ovpro {

OneWinConsoleCalls OneWinConsoleCalls::over(clsOV_Main &objMain)
{
    OneWinConsoleCalls calls;
    calls.Updatewarden = [&objMain](const QString &sPCName, const QString &sData) {
        common::Procedure proc(common::Deliverable::OVPro, common::Place("modOV_CodeShare", "Updatewarden"));
        platform::HourglassScope hourglass;
        proc.run([&] {
            proc.step("01");
            const auto link = objMain.GuardLink();
            if (!link || !link->DoNeedToConnect(sPCName))
                return;
            proc.step("02");
            if (link->UpdateWardenStatus(sPCName, sData)
                && objMain.OV_RegSettings()->OVRegItem()->NetworkConnectionMode() == 2 && link->PerformUpdate()) {
                proc.step("03");
                objMain.OV_Options()->OVDBLib()->Update_PCItems();
            }
        });
    };
    calls.PingPC = [&objMain](const QString &sPCName, QString &sNetworkPath) -> int16_t {
        platform::HourglassScope hourglass;
        common::ignoringErrors([&] {
            const auto link = objMain.GuardLink();
            if (!link || !link->DoNeedToConnect(sPCName))
                return;
            sNetworkPath = link->NetworkPath();
            platform::DoEvents();
            link->PingWarden(sPCName);
        });
        return guardlink::wmPing;
    };
    calls.IsMemberUsed
        = [](const vbrt::CollectionPtr<clsOW_Member> &colMembers, const QString &sMemberID, int16_t &nPC) {
              if (sMemberID.trimmed().isEmpty() || !colMembers)
                  return false;
              int16_t position = 0;
              for (const auto &member : *colMembers) {
                  ++position;
                  if (member->InUse() && member->MemberID() == sMemberID) {
                      nPC = position;
                      return true;
                  }
              }
              return false;
          };
    return calls;
}

} // namespace ovpro
