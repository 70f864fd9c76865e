/*
 * Holds the console's and the reports program's settings objects and creates them on demand.
 * OVRegItem and OVReport create and load a missing object. GetRegSettings and SaveRegSettings
 * rebuild the console's application name from the two folder fields, then pick the object by
 * program. The reports settings always use one fixed application name, while the console's follow
 * m_regPath. GetInstallSettings builds a new collection from three fixed sections on every call.
 */
#include "ovdblib/clsRegMain.h"

#include "common/modErrorHandling.h"

namespace ovdblib {
namespace {
const QString kReportsApp = QStringLiteral("Quenlaris\\OVReports");
} // namespace

clsRegMain::clsRegMain()
    : m_regItem(std::make_shared<clsOVRegItem>())
{ }

std::shared_ptr<clsOVRegItem> clsRegMain::OVRegItem()
{
    // Setting the item to null through the setter leads here again, so the object is recreated and
    // reloaded from the store.
    if (!m_regItem) {
        m_regItem = std::make_shared<clsOVRegItem>();
        GetRegSettings(eOrvane);
    }
    return m_regItem;
}

std::shared_ptr<clsOVReportItem> clsRegMain::OVReport()
{
    if (!m_report) {
        m_report = std::make_shared<clsOVReportItem>();
        GetRegSettings(eReports);
    }
    return m_report;
}

vbrt::CollectionPtr<clsInstallItem> clsRegMain::GetInstallSettings()
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsRegMain:GetInstallSettings"));
    vbrt::CollectionPtr<clsInstallItem> result;
    proc.run([&] {
        // A new collection each call; if the run fails before the end, result stays null.
        m_installs = vbrt::makeCollection<clsInstallItem>();
        for (const char *section : { "OVMemDB", "OVLogViewer", "OVLiveUpdate" }) {
            auto item = std::make_shared<clsInstallItem>();
            item->ReadInstallSettings(QString::fromLatin1(section));
            m_installs->add(item, QString::fromLatin1(section));
        }
        result = m_installs;
    });
    return result;
}

void clsRegMain::GetRegSettings(enuOVPrograms eWhatProgram)
{
    // Recomputed on every call, so folder changes made through the setters apply to the next read
    // or write.
    mSetRegPath();
    switch (eWhatProgram) {
    case eOrvane:
        if (!m_regItem)
            m_regItem = std::make_shared<clsOVRegItem>();
        m_regItem->setRegistry_Path(m_regPath);
        m_regItem->Get_OVRegSettings();
        break;
    case eReports:
        if (!m_report)
            m_report = std::make_shared<clsOVReportItem>();
        m_report->Get_RegSettings(kReportsApp);
        break;
    default:
        break;
    }
}

void clsRegMain::SaveRegSettings(enuOVPrograms eWhatProgram)
{
    mSetRegPath();
    switch (eWhatProgram) {
    case eOrvane: {
        // OVRegItem loads the stored values first when no object is held, so saving right after a
        // null setter writes back what was just read.
        const auto item = OVRegItem();
        item->setRegistry_Path(m_regPath);
        item->Save_OVRegSettings();
        break;
    }
    case eReports:
        OVReport()->Save_RegSettings(kReportsApp);
        break;
    default:
        break;
    }
}

void clsRegMain::mSetRegPath()
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsRegMain:mSetRegPath"));
    proc.run([&] { m_regPath = QStringLiteral("Quenlaris\\") + m_topFolder + QLatin1Char('\\') + m_subFolder; });
}

} // namespace ovdblib
