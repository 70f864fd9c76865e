#pragma once

#include "platform/report/IReportViewer.h"
#include "platform/report/ReportDocument.h"

#include <QList>

namespace testsupport {

// A report viewer that keeps what it is asked to show or print, and whether a preview was
// modal.
class RecordingViewer : public report::IReportViewer
{
public:
    void showReport(const report::Document &document, bool modal) override
    {
        shown.append(document);
        modals.append(modal);
    }
    bool printReport(const report::Document &document) override
    {
        printed.append(document);
        return true;
    }
    QList<report::Document> shown;
    QList<bool> modals;
    QList<report::Document> printed;
};

} // namespace testsupport
