/*
 * Builds the billing options report from the main database, with no query of its own: the layout
 * receives the users collection and the values collection of data().
 */
#include "ovrptfct/clsR_BillingOptions.h"

#include "ovdblib/clsMain.h"
#include "ovrptfct/acrBillingOptions.h"

namespace ovrptfct {

clsR_BillingOptions::clsR_BillingOptions(clsRPTFactory &factory)
    : MainDataReport(factory, "clsR_BillingOptions")
{ }

std::unique_ptr<FactoryLayout> clsR_BillingOptions::makeLayout()
{
    auto layout = std::make_unique<acrBillingOptions>(factory());
    layout->setUsersCollection(data().UsersCollection());
    layout->setGoodsCollection(data().ValuesCollection());
    return layout;
}

} // namespace ovrptfct
