#pragma once

#include "ovdblib/clsPOSItem.h"
#include "ovdblib/clsUserItem.h"
#include "ovrptfct/ReportLayout.h"
#include "platform/vbrt/Collection.h"

#include <QStringList>

namespace ovrptfct {

// The layout of "Billing and Service Options": per billing category a header with its name and
// rate model and one line per rate row; at the end the goods and their unit prices.
class acrBillingOptions : public FactoryLayout
{
public:
    explicit acrBillingOptions(clsRPTFactory &factory);

    // UsersCollection and GoodsCollection: the data service's categories and goods.
    void setUsersCollection(vbrt::CollectionPtr<ovdblib::clsUserItem> users) { m_users = std::move(users); }
    void setGoodsCollection(vbrt::CollectionPtr<ovdblib::clsPOSItem> goods) { m_goods = std::move(goods); }

    // The name of a rate model: 0 "Simple", 1 "Use Day time", 2 "Linked Time Slices", else "".
    static QString mGetChargeTypeName(int model);

protected:
    void reportStart() override;
    void groupHeaderFormat() override;
    bool detailFormat() override;
    void reportFooterFormat() override;

private:
    // Makes category n the current one: its rate rows and rate model.
    void startCategory(int n);
    void formatRateRow(const QString &row);

    vbrt::CollectionPtr<ovdblib::clsUserItem> m_users;
    vbrt::CollectionPtr<ovdblib::clsPOSItem> m_goods;
    int m_category = 0;
    QStringList m_rateRows;
    int m_rowIndex = 0;
    int m_model = 0;
    bool m_headerShown = false;
};

} // namespace ovrptfct
