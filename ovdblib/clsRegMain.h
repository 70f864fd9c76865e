#pragma once

#include "ovdblib/clsInstallItem.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovdblib/clsOVReportItem.h"
#include "ovdblib/enuOVPrograms.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <memory>

namespace ovdblib {

// The settings root: decides which application name each family of settings lives under
// (the settings objects decide sections, keys and defaults). Owns the console's settings,
// the reports program's settings and the install records of the sibling programs.
class clsRegMain
{
public:
    clsRegMain();

    // Together they make the console's application name "Quenlaris\<top>\<sub>".
    void setProgramTopFolder(const QString &v) { m_topFolder = v; }
    void setProgramSubFolder(const QString &v) { m_subFolder = v; }

    // The console's settings; when none is held, a new object is created and loaded.
    std::shared_ptr<clsOVRegItem> OVRegItem();
    void setOVRegItem(std::shared_ptr<clsOVRegItem> v) { m_regItem = std::move(v); }

    // The reports program's settings; created and loaded on first use.
    std::shared_ptr<clsOVReportItem> OVReport();
    void setOVReport(std::shared_ptr<clsOVReportItem> v) { m_report = std::move(v); }

    // The install records of "OVMemDB", "OVLogViewer" and "OVLiveUpdate", keyed by section,
    // always all three. Null after a failure.
    vbrt::CollectionPtr<clsInstallItem> GetInstallSettings();

    // Read or write the settings of one program; other programs than the console and the
    // reports program have nothing here. Failures reach the caller.
    void GetRegSettings(enuOVPrograms eWhatProgram);
    void SaveRegSettings(enuOVPrograms eWhatProgram);

private:
    void mSetRegPath();

    std::shared_ptr<clsOVRegItem> m_regItem;
    std::shared_ptr<clsOVReportItem> m_report;
    vbrt::CollectionPtr<clsInstallItem> m_installs;
    QString m_topFolder = QStringLiteral("Orvane");
    QString m_subFolder = QStringLiteral("P");
    QString m_regPath;
};

} // namespace ovdblib
