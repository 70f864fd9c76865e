#pragma once

#include "common/modErrorHandling.h"
#include "ovpro/core/clsItemSession.h"
#include "platform/vbrt/Collection.h"
#include "platform/vbrt/Currency.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace ovlogon {
class clsLogonMain;
}
namespace platform {
class FlexGridModel;
}

namespace ovpro {

// What the program hosting the report supplies: the console, or the log viewer.
struct ReportHost
{
    // The name of the daily log file the host writes into now ("DD-MM-YYYY.txt"), for a log that
    // names no day of its own: the console's GetCurrentLogFileName, the log viewer's
    // GetLogFileName.
    std::function<QString()> GetLogFileName;
    // The program's staff logon root, whose accounts' rights for PROGRAM_ID govern the menus.
    std::function<std::shared_ptr<ovlogon::clsLogonMain>()> LogonRoot;
    // Whose title the report's boxes carry, and under which the report's failures are reported.
    common::Deliverable deliverable = common::Deliverable::OVPro;
};

// What the report needs of its window.
class IReportView
{
public:
    virtual ~IReportView() = default;
    // The size in twips of one of the form's pictures ("imgTitle", "imgPCBlue", ...).
    virtual QSize PictureSize(const QString &key) const = 0;
    // The grid prints itself; with the printer dialog first when asked. False only when the
    // print failed (a dialog the user cancelled is no failure).
    virtual bool PrintGrid(const QString &docName, bool showDialog) = 0;
    // Closes the window by code.
    virtual void Unload() = 0;
};

// The log report: one daily log, or the shift log, read into the report grid with its totals;
// opening another log or a saved end-of-shift report, saving, exporting and printing. Every
// decision is here; the window (frmOV_Report) shows the grid and the menus and hands the menu
// clicks, the close box and the mouse to this object.
class frmOV_ReportForm : public QObject
{
    Q_OBJECT

public:
    // The staff program whose option rights govern the menus.
    static constexpr int16_t PROGRAM_ID = 3;

    frmOV_ReportForm(platform::FlexGridModel &grid, IReportView &view, ReportHost host, QObject *parent = nullptr);
    ~frmOV_ReportForm() override;

    QString EndOfShiftRptFullPath() const { return m_eosPath; }
    // Why the last save of the report could not write its file, in words: the file and what the
    // system said; empty when it did, or was declined.
    QString SaveFault() const { return m_saveFault; }

    // An empty report for the account (-1: none).
    bool LoadBlank(int lLogedOnID);
    // Reads the log into the grid. In end-of-shift mode the report is saved at once beside the
    // log, and the result is whether that save wrote the file; one that could not is not told
    // here (SaveFault says why), since what becomes of the log it was made of is the caller's to
    // say.
    bool Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID);

    void mnuFileOpenLog_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrintSetup_Click();
    void mnuFilePrint_Click();
    void mnuFileExit_Click();
    // The user closes the window (close box, system menu): true cancels the close.
    bool QueryUnload();
    // The mouse is over grid row mouseRow (-1: none).
    void fgReport_MouseMove(int mouseRow);

    // What the window shows.
    QString Caption() const { return m_caption; }
    struct MenuState
    {
        bool openLog = true;
        bool saveAs = true;
        bool printSetup = true;
        bool print = true;
        bool exit = true;
    };
    const MenuState &Menus() const { return m_menus; }

    bool EndOfShift() const { return m_endOfShift; }
    int LogedOnID() const { return m_logedOnID; }
    int RowBase() const { return m_rowBase; }
    QString LogDate() const { return m_logDate; }
    QString LogFolder() const { return m_logFolder; }
    QString LogFileName() const { return m_logFileName; }
    QString StaffList() const { return m_staffList; }
    const vbrt::Collection<clsItemSession> &Sessions() const { return *m_sessions; }
    vbrt::Currency GoodsSum() const { return m_goodsSum; }
    vbrt::Currency TimeChargeSum() const { return m_timeChargeSum; }
    vbrt::Currency TotalSum() const { return m_totalSum; }
    int32_t MinutesSum() const { return m_minutesSum; }

    // The program's title, on the report's boxes.
    QString Title() const;

signals:
    // Caption or menu states changed.
    void captionsChanged();

private:
    void mSetCaptionsAndRights();
    bool mbIsDateLine(const QString &sRecord);
    void mAddStaffName(const QString &sRecord);
    void mBuildGrid();
    void mFormatGrid();
    void mAddHeader();
    void mAddColumnTitles();
    void mAddRow(const clsItemSession &objSession);
    void mAddTotals();
    // Writes the report: in end-of-shift mode the whole grid, otherwise the grid as comma- or,
    // with bTabs, tab-separated text. A write that fails is kept in SaveFault, in words.
    bool mbSaveReport(const QString &sFullPath, bool bTabs);
    bool mbAutoSaveEndOfShift();
    // Print and Print Set-up.
    void mPrint(bool bShowDialog);
    QString mTimeStamp() const;
    common::Procedure procedure(const char *name) const;

    platform::FlexGridModel &m_grid;
    IReportView &m_view;
    ReportHost m_host;

    int32_t m_rowBase = 1;
    vbrt::CollectionPtr<clsItemSession> m_sessions;
    // Added as currency, so a day of thousands of sessions still totals to the cent.
    vbrt::Currency m_goodsSum;
    vbrt::Currency m_timeChargeSum;
    vbrt::Currency m_totalSum;
    int32_t m_minutesSum = 0;
    QString m_logFolder;
    QString m_logFileName;
    QString m_logDate;
    bool m_endOfShift = false;
    QString m_staffList;
    QString m_eosPath;
    QString m_saveFault;
    int m_logedOnID = -1;

    QString m_caption = QStringLiteral("Daily Report");
    MenuState m_menus;
    int m_hoverRow = 0;
};

} // namespace ovpro
