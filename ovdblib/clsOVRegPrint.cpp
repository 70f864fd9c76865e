#include "ovdblib/clsOVRegPrint.h"

#include "common/SettingsTable.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"

namespace ovdblib {

using common::field;
using common::fixedDefault;
using common::keepCurrent;
using common::loadSettings;
using common::saveSettings;
using common::SettingKey;
namespace {

// The class reports under the name halls' support notes quote.
const QString kPlace = QStringLiteral("clsPrinterSettings");

} // namespace

// Section "OVPrint" of the application the load or save is given, in the order a load reads
// them. The read defaults apply only to a load: a new object holds empty texts, false and 0.
std::span<const SettingKey<clsOVRegPrint>> clsOVRegPrint::keys()
{
    using C = clsOVRegPrint;
    static const SettingKey<C> table[] = {
        { nullptr, "OVPrint", "DefaultPrinter", field<&C::m_defaultPrinter>(), fixedDefault("") },
        { nullptr, "OVPrint", "Template", field<&C::m_template>(), fixedDefault("") },
        { nullptr, "OVPrint", "IsVertical", field<&C::m_isVertical>(), fixedDefault("True") },
        { nullptr, "OVPrint", "OnlyValues", field<&C::m_onlyValues>(), fixedDefault("False") },
        { nullptr, "OVPrint", "LastReceiptNumber", field<&C::m_receiptNo>(), fixedDefault("0") },
        { nullptr, "OVPrint", "DontUseExcel", field<&C::m_dontUseExcel>(), fixedDefault("True") },
        { nullptr, "OVPrint", "ReceiptPrefix", field<&C::m_receiptPrefix>(), keepCurrent },
    };
    return table;
}

void clsOVRegPrint::GetPrintSettings(const QString &sRegPath)
{
    loadPrintSettings(sRegPath, platform::SettingsReader());
}

void clsOVRegPrint::SavePrintSettings(const QString &sRegPath)
{
    platform::SettingsBatch batch;
    savePrintSettings(sRegPath, batch);
    // The commit reports under this procedure too, as a write of the file always did.
    common::Procedure proc(common::Deliverable::OVDBLib, common::Place(kPlace, "SavePrintSettings"));
    proc.run([&] {
        platform::HourglassScope hourglass;
        batch.commit();
    });
}

void clsOVRegPrint::loadPrintSettings(const QString &sRegPath, const platform::SettingsReader &store)
{
    common::Procedure proc(common::Deliverable::OVDBLib, common::Place(kPlace, "GetPrintSettings"));
    const bool loaded = proc.run(
        [&] {
            platform::HourglassScope hourglass;
            m_registryPath = sRegPath;
            loadSettings(*this, keys(), sRegPath, store);
        },
        [&](const vbrt::VbError &e) {
            // The console settings load these again at start: the same keys found spoilt again
            // were reported already.
            const bool reported = e.description() == m_reportedLoadFailure;
            m_reportedLoadFailure = e.description();
            return reported;
        });
    if (loaded)
        m_reportedLoadFailure.clear();
}

void clsOVRegPrint::savePrintSettings(const QString &sRegPath, platform::SettingsBatch &batch)
{
    common::Procedure proc(common::Deliverable::OVDBLib, common::Place(kPlace, "SavePrintSettings"));
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_registryPath = sRegPath;
        saveSettings(*this, keys(), sRegPath, batch);
    });
}

} // namespace ovdblib
