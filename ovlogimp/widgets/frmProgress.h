#pragma once

#include "ovlogimp/IProgressWindow.h"

#include <memory>

class QProgressDialog;

namespace ovlogimp {

// The import's progress window: a modeless Qt progress dialog without a cancel button, caption
// " Please Wait...", bar prgBar and note lblNote.
class frmProgress : public IProgressWindow
{
public:
    frmProgress();
    ~frmProgress() override;

    void Initilise(int lMax, const QString &sLogFilePath) override;
    void UpdateProgress(int lCount) override;
    void SetLabel(const QString &sNote) override;
    void Reset() override;
    void Show() override;
    void Hide() override;

    QProgressDialog *dialog() const { return m_dialog.get(); }

private:
    std::unique_ptr<QProgressDialog> m_dialog;
};

// What the reports program hands to clsLogAnalysis.
ProgressWindowFactory progressWindowFactory();

} // namespace ovlogimp
