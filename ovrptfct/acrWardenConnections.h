#pragma once

#include "ovdblib/clsIPCItem.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovrptfct/ReportLayout.h"
#include "platform/vbrt/Collection.h"

namespace ovrptfct {

// The layout of "Warden Configuration": the usage and connection mode, then one line per
// station, or the two bounds of the scanned range in dynamic-address mode.
class acrWardenConnections : public FactoryLayout
{
public:
    explicit acrWardenConnections(clsRPTFactory &factory);

    // RegObject: the console's settings; its connection mode names the mode shown.
    void setRegObject(std::shared_ptr<ovdblib::clsOVRegItem> settings);
    // WardenUsage: the text of fldWardenUsage.
    void setWardenUsage(const QString &usage) { setText(QStringLiteral("fldWardenUsage"), usage); }
    void setPCItems(vbrt::CollectionPtr<ovdblib::clsIPCItem> items) { m_pcItems = std::move(items); }
    vbrt::CollectionPtr<ovdblib::clsIPCItem> PCItems() const { return m_pcItems; }

protected:
    void reportStart() override;
    bool detailFormat() override;
    void detailAfterPrint() override;

private:
    void mSetConnectionMode(int mode);
    int lineCount() const;

    std::shared_ptr<ovdblib::clsOVRegItem> m_settings;
    vbrt::CollectionPtr<ovdblib::clsIPCItem> m_pcItems;
    int m_mode = 1;
    int m_line = 1;
};

} // namespace ovrptfct
