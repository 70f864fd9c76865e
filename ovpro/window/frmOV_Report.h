#pragma once

#include "ovpro/window/frmOV_ReportForm.h"

#include <QMainWindow>

class QAction;

namespace platform {
class FlexGrid;
}

namespace ovpro {

// The log report window: the report grid filling the window and the File menu. What it shows
// and does is decided by frmOV_ReportForm; the console and the log viewer each build one with
// their own ReportHost.
class frmOV_Report : public QMainWindow, public IReportView
{
    Q_OBJECT

public:
    static constexpr int16_t PROGRAM_ID = frmOV_ReportForm::PROGRAM_ID;

    explicit frmOV_Report(ReportHost host, QWidget *parent = nullptr);
    ~frmOV_Report() override;

    QString EndOfShiftRptFullPath() const { return m_form->EndOfShiftRptFullPath(); }
    QString SaveFault() const { return m_form->SaveFault(); }
    bool LoadBlank(int lLogedOnID) { return m_form->LoadBlank(lLogedOnID); }
    bool Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID)
    {
        return m_form->Initialise(sFilePath, bEndOfShift, lLogedOnID);
    }

    frmOV_ReportForm &form() { return *m_form; }
    platform::FlexGrid &fgReport() { return *m_grid; }

    // IReportView
    QSize PictureSize(const QString &key) const override;
    bool PrintGrid(const QString &docName, bool showDialog) override;
    void Unload() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void mSyncCaptions();
    void mMakePictures();

    platform::FlexGrid *m_grid = nullptr;
    std::unique_ptr<frmOV_ReportForm> m_form;
    QAction *mnuFileOpenLog = nullptr;
    QAction *mnuFileSaveAs = nullptr;
    QAction *mnuFilePrintSetup = nullptr;
    QAction *mnuFilePrint = nullptr;
    QAction *mnuFileExit = nullptr;
    bool m_unloading = false;
};

} // namespace ovpro
