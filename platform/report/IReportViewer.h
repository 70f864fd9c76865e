#pragma once

#include "platform/report/ReportDocument.h"

// Where a finished report goes to be seen or printed. Logic code holds this interface; the
// preview window implements it (platform/report/widgets), tests record what they are given.
namespace report {

class IReportViewer
{
public:
    virtual ~IReportViewer() = default;
    // Modal: returns when the preview is closed. Modeless: returns at once; the preview keeps
    // its own copy of the document.
    virtual void showReport(const Document &document, bool modal) = 0;
    // Straight to the default printer, no dialog.
    virtual bool printReport(const Document &document) = 0;
};

} // namespace report
