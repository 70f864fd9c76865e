#pragma once

#include "ovpro/core/ILogReport.h"
#include "ovpro/core/IOneWin.h"

#include <QPointer>

#include <memory>

class QAction;
class QMainWindow;
class QTableWidget;

namespace ovpro {

class frmOV_Report;
class modOV_Main;

// The console's log report window as the shared procedures see it.
class LogReportWindow : public ILogReport
{
public:
    explicit LogReportWindow(modOV_Main &start);
    ~LogReportWindow() override;

    int16_t PROGRAM_ID() const override;
    bool Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID) override;
    QString EndOfShiftRptFullPath() const override;
    void Show() override;

private:
    QPointer<frmOV_Report> m_form;
};

// A plain console window that lists the stations and offers the start-up's own commands, until
// the full main window takes its place.
class StationListWindow : public IOneWin
{
public:
    explicit StationListWindow(modOV_Main &start);
    ~StationListWindow() override;

    void setCaption(const QString &sCaption) override;
    bool Initialise() override;
    void Show() override;
    void CheckSignOff() override;
    void LoadGoMenu() override { }
    void ProcessWardenMsg(guardlink::clsWardenMsg *) override { }
    void Unload() override;

private:
    modOV_Main &m_start;
    QPointer<QMainWindow> m_window;
    QTableWidget *m_grid = nullptr;
    QAction *m_signOff = nullptr;
};

} // namespace ovpro
