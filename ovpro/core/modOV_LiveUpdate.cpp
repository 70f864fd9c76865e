/*
 * Decides when the console runs the live-update client and runs it. AutoCheck picks a path from
 * the AutoCheck setting and the days since the stored LastCheckedDate: the interactive
 * LiveUPDService, or the silent mSilentUpdateCheck. Both paths go through mDoLiveUpdate, which
 * builds a fresh client for each run. Only LiveUPDService writes a new LastCheckedDate and saves
 * the settings.
 */
#include "ovpro/core/modOV_LiveUpdate.h"

#include "common/modErrorHandling.h"
#include "ovdblib/enuOVPrograms.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsUPDMain.h"
#include "ovpro/core/modOV_Web.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovpro {

namespace {
const char *const Label = "modOV_LiveUpdate";
}

modOV_LiveUpdate::modOV_LiveUpdate(clsOV_Main &objMain, platform::INetworkState &network, QString sAppVersion,
    std::function<LiveUpdateClientPtr()> createClient)
    : m_objMain(objMain)
    , m_network(network)
    , m_appVersion(std::move(sAppVersion))
    , m_createClient(std::move(createClient))
{ }

void modOV_LiveUpdate::AutoCheck()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(Label, "AutoCheck"));
    proc.run([&] {
        const bool bAutoCheck = m_objMain.OV_RegSettings()->OVRegItem()->AutoCheck();
        // With the weekly check on, only 7 or more days since the last check start the interactive
        // check. With it off, the silent check is tried on every call instead.
        if (bAutoCheck && mnDaysSinceLastCheck() > 6)
            LiveUPDService();
        if (!bAutoCheck)
            mSilentUpdateCheck();
    });
}

void modOV_LiveUpdate::mSilentUpdateCheck()
{
    // The connection is tested before the day count. With no readable date the count is 3, so the
    // silent check runs.
    if (IsIternetConnected(m_network) && mnDaysSinceLastCheck() >= 2) {
        bool bInteractive = false;
        mDoLiveUpdate(bInteractive);
    }
}

int modOV_LiveUpdate::mnDaysSinceLastCheck()
{
    // This value stands when the stored date is not a date or reading it fails. It is 3 because 3
    // > 6 is false and 3 >= 2 is true: the interactive check is skipped and the silent one runs.
    int result = 3;
    common::ignoringErrors([&] {
        const QString sLast = m_objMain.OV_RegSettings()->OVRegItem()->LastCheckedDate();
        if (!vbrt::IsDate(sLast))
            return;
        // Whole days from the stored date to now. For example, a check 8 days ago gives 8.
        result = static_cast<int>(vbrt::DateDiff(QStringLiteral("d"), vbrt::CDate(sLast), platform::clock().now()));
    });
    return result;
}

bool modOV_LiveUpdate::LiveUPDService()
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(Label, "LiveUPDService"));
    bool result = false;
    proc.run([&] {
        auto regItem = m_objMain.OV_RegSettings()->OVRegItem();
        // With AlwaysOnline set, there is no prompt and no connection test, and the update starts
        // at once.
        if (!regItem->AlwaysOnline()) {
            proc.step("01");
            if (!AskBeforeConnect(QStringLiteral("Check for Updates")))
                return;
            if (!IsIternetConnected(m_network)) {
                platform::MsgBox(QStringLiteral("Cannot detect active Internet connection.")
                        + QStringLiteral("Check for Updates aborted... Please try later."),
                    platform::vb::OKOnly | platform::vb::Exclamation, common::errorTitle(common::Deliverable::OVPro));
                return;
            }
        }
        proc.step("02");
        bool bInteractive = true;
        mDoLiveUpdate(bInteractive);
        proc.step("03");
        // The date is recorded only after the client has been started, in the dd/mm/yy form that
        // IsDate reads back on the next start-up.
        regItem->setLastCheckedDate(vbrt::Format(platform::clock().today(), QStringLiteral("dd/mm/yy")));
        m_objMain.OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        platform::pointer().setScreen(platform::PointerDefault);
        result = true;
    });
    return result;
}

bool modOV_LiveUpdate::AskBeforeConnect(const QString &sTitle)
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(Label, "AskBeforeConnect"));
    bool result = false;
    proc.run([&] {
        const int answer = platform::MsgBox(QStringLiteral("Click OK if you are already connected to the Internet."),
            platform::vb::OKCancel | platform::vb::Information,
            sTitle.isEmpty() ? common::errorTitle(common::Deliverable::OVPro) : sTitle);
        // Any answer other than Cancel counts as connected.
        result = answer != platform::vb::ResultCancel;
    });
    return result;
}

void modOV_LiveUpdate::mDoLiveUpdate(bool &bInteractive)
{
    common::Procedure proc(common::Deliverable::OVPro, common::Place(Label, "mDoLiveUpdate"));
    proc.run([&] {
        // The factory, when set, replaces the default clsUPDMain. Either way, each call gets its
        // own client.
        LiveUpdateClientPtr objLiveUpdate = m_createClient ? m_createClient() : std::make_shared<clsUPDMain>();
        proc.step("01");
        objLiveUpdate->setCurrentVersion(m_appVersion);
        // The registration page is passed only on the interactive path.
        if (bInteractive)
            objLiveUpdate->setLiveUpdRegUserPage(m_objMain.OV_RegSettings()->OVRegItem()->LiveUpdateReg());
        proc.step("02");
        objLiveUpdate->StartLiveUpdate(platform::programFolder(), bInteractive);
    });
}

} // namespace ovpro
