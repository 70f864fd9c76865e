/*
 * Builds the warden connections report layout from the main data: the registry settings, the
 * station items, and one sentence on whether the general warden setting is on.
 */
#include "ovrptfct/clsR_WardenConnections.h"

#include "ovdblib/clsMain.h"
#include "ovrptfct/acrWardenConnections.h"

namespace ovrptfct {

clsR_WardenConnections::clsR_WardenConnections(clsRPTFactory &factory)
    : MainDataReport(factory, "clsR_WardenConnections")
{ }

std::unique_ptr<FactoryLayout> clsR_WardenConnections::makeLayout()
{
    auto layout = std::make_unique<acrWardenConnections>(factory());
    // The settings object is fetched once; the layout keeps it, and the same object decides the
    // usage sentence below.
    const std::shared_ptr<ovdblib::clsOVRegItem> settings = data().OVRegObj()->OVRegItem();
    layout->setRegObject(settings);
    layout->setPCItems(data().PCItems());
    layout->setWardenUsage(settings->UseWardenGeneral() ? QStringLiteral("You are using Screen Warden.")
                                                        : QStringLiteral("Screen Warden is not used."));
    return layout;
}

} // namespace ovrptfct
