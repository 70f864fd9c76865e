#pragma once

// The console measures build their hall as the crash-recovery test does: the real main window
// over the real root object, the control timer's controller over the window's procedures.
#include "tests/ovpro/window/RecoveryHall.h"

#include <QString>

namespace bench {

// Every station from 1 to n in use; one in every prePaidEvery (0: none) on its pre-paid panel
// with that panel state, the others post-paid since 09:15 with a few goods.
inline void fillStations(ovpro::frmOV_OneWin &window, int stations, const QString &b4State, int prePaidEvery)
{
    const auto members = recoveryhall::stations(window).oneWindow()->OWMembers();
    for (int n = 1; n <= stations; ++n) {
        auto &member = *members->item(n);
        const bool prePaid = prePaidEvery > 0 && n % prePaidEvery == 0;
        member.setLocalDefault(prePaid);
        if (prePaid) {
            member.setB4StateString(b4State);
        } else {
            member.setStartTime(QStringLiteral("09:15"));
            member.setUserName(QStringLiteral("Example1"));
            member.setTotalUser(QStringLiteral("1.50"));
            member.setTotal(QStringLiteral("1.50"));
        }
        member.setInUse(true);
    }
}

} // namespace bench
