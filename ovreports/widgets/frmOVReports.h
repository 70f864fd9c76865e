#pragma once

#include "ovreports/LogImportTab.h"
#include "ovreports/MaintenanceTab.h"
#include "ovreports/ReportsTab.h"
#include "ovreports/modRPTMain.h"
#include "ovreports/widgets/frmDateControl.h"

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

namespace ovreports {

// Fills a report-style list with the log files: key "a" and the file name, "Status" and "Date
// last imported " from the item; every column sized to its header and contents.
void gPopulateListView(QTreeWidget &list, const vbrt::Collection<clsLogFileItem> &collection);

// The reports program's main window "OV Reports": the log files import, the reports and the
// maintenance of the reports database, one tab each, each open to the staff rights of its
// option. The tabs' decisions are LogImportTab, ReportsTab and MaintenanceTab; this window holds
// their controls.
class frmOVReports : public QWidget
{
    Q_OBJECT

public:
    explicit frmOVReports(modRPTMain &start, QWidget *parent = nullptr);
    ~frmOVReports() override;

    // False when the reports database is not connected: the window then stays unloaded.
    bool Form_Load();

    // The date window, once a date button made it.
    frmDateControl *DateWindow() const { return m_objCalendar; }
    const LogImportTab &ImportTab() const { return m_importTab; }

    void SSTab1_Click(int tab);
    void mPopulateLogFilesList();
    void cmdImport_Click();
    void cmdBrowse_Click();
    void mShowBadLines(const QString &sBadLines);
    void optReportType_Click();
    void cmdSelectDate_Click(int index);
    void m_objCalendar_CalendarDblCliked();
    void cmdOVReportView_Click();
    void cmdSaveRPT_Click();
    void mPopulateHistoryCombos(int tab);
    void cboDelLogDate_Click();
    void cmdDeleteLogDate_Click();
    void cmdDBBrowse_Click();
    void cmdSaveDBPath_Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *mBuildImportTab();
    QWidget *mBuildReportsTab();
    QWidget *mBuildMaintenanceTab();
    void mPopulateSortCombo(int reportType);
    QIcon mGetReportIcon(int option) const;
    int mChosenOption() const;
    // View is enabled when both dates are given, or at once for a report that takes none.
    void mEnableViewReport();
    void mResetPointers();

    modRPTMain &m_start;
    clsRPTMain &m_rptMain;
    LogImportTab m_importTab;
    ReportsTab m_reportsTab;
    MaintenanceTab m_maintenanceTab;

    QTabWidget *SSTab1 = nullptr;

    QLabel *Label1 = nullptr;
    QTreeWidget *lstLogFiles = nullptr;
    std::array<QRadioButton *, 2> optView {};
    QCheckBox *chkDeleteAfterImport = nullptr;
    QPushButton *cmdImport = nullptr;
    QPushButton *cmdBrowse = nullptr;

    std::array<QRadioButton *, ReportsTab::OptionCount> optReportType {};
    QButtonGroup *m_reportOptions = nullptr;
    std::array<QLabel *, 2> Label4 {};
    QLabel *imgOV = nullptr;
    QLabel *imgMembers = nullptr;
    QList<QIcon> imlIcons;
    QGroupBox *fraSortOrder = nullptr;
    QComboBox *cmbSortOrder = nullptr;
    QGroupBox *fraReportRange = nullptr;
    std::array<QLabel *, 2> Label2 {};
    std::array<QLineEdit *, 2> txtLogDate {};
    std::array<QPushButton *, 2> cmdSelectDate {};
    QPushButton *cmdOVReportView = nullptr;
    QPushButton *cmdSaveRPT = nullptr;

    QLabel *lblDBLocation = nullptr;
    QPushButton *cmdDBBrowse = nullptr;
    QPushButton *cmdSaveDBPath = nullptr;
    QComboBox *cboDelLogDate = nullptr;
    QPushButton *cmdDeleteLogDate = nullptr;
    std::array<QLabel *, 2> Label3 {};

    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    int m_dateIndex = 0;
    QPointer<frmDateControl> m_objCalendar;
};

// The main window as the start-up holds it: letting go of it closes and deletes the window
// once control is back in the event loop, so the window may end the program from its own
// handlers.
class OVReportsWindow : public IOVReportsWindow
{
public:
    explicit OVReportsWindow(modRPTMain &start);
    ~OVReportsWindow() override;

    bool Load() override;
    void Show() override;

    frmOVReports *window() const { return m_window; }

private:
    QPointer<frmOVReports> m_window;
};

} // namespace ovreports
