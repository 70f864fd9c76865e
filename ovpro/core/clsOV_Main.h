#pragma once

#include "guardlink/GuardEndpoints.h"
#include "guardlink/clsSwitch.h"
#include "guardlink/clsWardenMsg.h"
#include "ovcalc/clsCalcMain.h"
#include "ovdblib/clsHooks.h"
#include "ovdblib/clsRegMain.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/ComponentRegistry.h"
#include "ovpro/core/DayLedger.h"
#include "ovpro/core/ILiveUpdateClient.h"
#include "ovpro/core/clsMenuGoItem.h"
#include "ovpro/core/clsOV_Log.h"
#include "ovpro/core/clsOV_Options.h"
#include "ovpro/core/clsShiftLog.h"
#include "ovprint/clsPrintMain.h"
#include "platform/vbrt/Collection.h"
#include "platform/vbrt/Currency.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace ovpro {

class clsOneWindow;

// The programmatic identifier of the members service's front object.
inline constexpr const char *MemberFactoryProgID = "PatronStore.clsMemberFactory";

// The console's root object: one per start-up (a re-initialisation makes a new one). It creates
// each collaborator when first asked for it and keeps it for its own lifetime, keeps the running
// takings, and answers the guard link's events and the daily log's change of date, which it
// turns into the midnight roll of the daily log. Each message of a guard it hands on as it
// arrives (WardenMsgArrived), to the main window's guard traffic while there is one.
class clsOV_Main : public QObject
{
    Q_OBJECT

public:
    // What the start-up hands each root object it creates.
    struct Setup
    {
        // Makes a live-update client; empty: the client that starts the live-update program.
        std::function<LiveUpdateClientPtr()> createLiveUpdateClient;
        // Where a new guard link listens and sends.
        guardlink::GuardEndpoints guardEndpoints;
        // What the bill printer prints with (the program passes ovprint::makeQtPrintServices);
        // empty: no printer, so a bill reports that it cannot be printed.
        std::function<ovprint::PrintServices()> createPrintServices;
    };

    // The registry belongs to the start-up and outlives this object.
    explicit clsOV_Main(ComponentRegistry &components, Setup setup = {}, QObject *parent = nullptr);
    ~clsOV_Main() override;

    // The component classes add-ins and the members service are created from.
    ComponentRegistry &Components() const { return m_components; }

    // The data service's hooks; raises 91 while there is no options object yet.
    std::shared_ptr<ovdblib::clsHooks> Hooks() const;

    // Takings carried over from the auto-recovery file, for the status bar to go on from.
    QString PreviousTotal() const { return m_previousTotal; }
    void setPreviousTotal(const QString &v) { m_previousTotal = v; }
    // Takings since the start or since the last midnight roll, for the status bar.
    QString Total() const { return m_total; }
    void setTotal(const QString &v) { m_total = v; }
    // The previous and the running total, read as the log's amounts are and added; raises 6
    // when they add up beyond the currency's range.
    vbrt::Currency DeriveRunningTotal() const;
    // The orderly exit's "End Total" lines, each file's the takings of its own session lines
    // after its last "End Total" line (DayLedger.h): the daily log's the day's, the shift log's
    // the shift's (since its opening, across midnight and restarts), the copy's its own. Once
    // the main daily log has its line, the recovery file hears of it (EndTotalWritten). When the
    // main daily log did not take it, when its lines could not be read or added, or when the
    // recovery file could not keep the shift's End Total, the operator is told once, naming the
    // file, and no line is written, the copy's and the shift's included, so those takings stay
    // open for the next close. A shift log that cannot take its own gets it at the next start
    // that can; with bReportFollows (the end-of-shift report is to be made of the shift once it
    // is closed) it stays open instead, for the exit that closes it to make the report. True
    // once the shift log ends with the shift's End Total: the shift is closed.
    bool WriteEndTotal(bool bReportFollows);
    // A start's closing of the earlier days left open: every earlier day whose main file or copy
    // holds session lines after its last "End Total" line (its run was killed, or refreshed,
    // before the day rolled, or an earlier start could not read it) gets that line there, each
    // file the takings of its own lines, as the midnight roll would have written it. The days it
    // cannot read or add are told of in one box, and stay open for the next start.
    void CloseEarlierDay();
    // A day the console has rolled past whose files gave a Save's line back, with the End Total
    // after it (the Save refused after the roll): closed again with its own lines, so the day
    // ends with its End Total without that line, whether it holds sales of its own or none. A
    // file that still ends closed is left as it is, and so is the current day's.
    void CloseRolledDay(const QString &sFileName);

    // The charge engine, filled with the rate plans on the first read.
    std::shared_ptr<ovcalc::clsCalcMain> OVCalculation();
    void setOVCalculation(std::shared_ptr<ovcalc::clsCalcMain> v) { m_objCalc = std::move(v); }

    // The bill printer, on the console's print settings. When no spreadsheet application can be
    // started the settings are switched to text bills (not saved: the next run finds out again).
    std::shared_ptr<ovprint::clsPrintMain> OVPrint();
    void setOVPrint(std::shared_ptr<ovprint::clsPrintMain> v) { m_objPrint = std::move(v); }

    // The guard link. With none yet, the read runs InitialiseWarden and gives no link when that
    // fails (the link made stays, so a later read gives it).
    std::shared_ptr<guardlink::clsSwitch> GuardLink();
    void setGuardLink(std::shared_ptr<guardlink::clsSwitch> v);

    std::shared_ptr<clsOV_Options> OV_Options();
    void setOV_Options(std::shared_ptr<clsOV_Options> v) { m_objOptions = std::move(v); }

    // The data service's settings root, taken from the options object on the first read.
    std::shared_ptr<ovdblib::clsRegMain> OV_RegSettings();
    void setOV_RegSettings(std::shared_ptr<ovdblib::clsRegMain> v) { m_objRegSettings = std::move(v); }

    vbrt::CollectionPtr<clsMenuGoItem> GoMenus();
    void setGoMenus(vbrt::CollectionPtr<clsMenuGoItem> v) { m_colGoMenus = std::move(v); }

    // The members service's front object, created by its identifier on the first read; raises
    // 429 when no members service is registered.
    std::shared_ptr<QObject> DBMember();
    void setDBMember(std::shared_ptr<QObject> v) { m_objMember = std::move(v); }

    LiveUpdateClientPtr LiveUpdate();
    void setLiveUpdate(LiveUpdateClientPtr v) { m_objLiveUpdate = std::move(v); }

    // The daily log writer whose change of date this object answers.
    std::shared_ptr<clsOV_Log> LogFile();
    void setLogFile(std::shared_ptr<clsOV_Log> v);

    // The folder of the daily log's copy while the copy is on and its folder is there; "" else.
    // A copy folder that is not there is told once a run (the daily log goes on without its
    // copy), not at each write; the lines the copy misses then are not made up later.
    QString LogCopyFolder();

    std::shared_ptr<clsShiftLog> ShiftLogFile();
    void setShiftLogFile(std::shared_ptr<clsShiftLog> v) { m_objShiftLog = std::move(v); }
    // The stations' recovery file ("arf.dat"), which keeps an exit's End Total the shift log
    // lacks until the shift log holds it: set by the collection that writes it while it lives.
    // With none (no window) an exit writes its End Totals all the same.
    void setRecoveryFile(clsOneWindow *objRecovery) { m_recoveryFile = objRecovery; }

    // The name of the day's log file when the console started; the daily log goes on into it
    // while ResetLogAtMidnight is off. Set by the start-up.
    QString StartUpLogFileName() const { return m_startUpLogFileName; }
    void setStartUpLogFileName(const QString &v) { m_startUpLogFileName = v; }
    // The start-up's part of the daily log writer: its file form ("DD-MM-YYYY.txt", quoted
    // records) and the day's name it starts with; returns that name.
    QString StartLogFile();

    // Adds every rate plan of the main database to the engine ("name,CalcData" each).
    void PopulateCalculationObject(ovcalc::clsCalcMain &objCalc);
    // Creates and starts a new guard link on the data service's own PC records.
    bool InitialiseWarden();
    // True while the guard link the last InitialiseWarden made has started.
    bool GuardLinkStarted() const { return mobjGuardLink && m_bGuardLinkStarted; }

signals:
    // One message of a client guard, as the guard link delivered it. Connect directly: the link
    // refills the message for its next line.
    void WardenMsgArrived(const guardlink::clsWardenMsg &objWM);

private:
    void mobjGuardLink_DataArrived(guardlink::clsWardenMsg *objWM);
    void mobjGuardLink_IPAddressChanged(const QString &sPCName, const QString &sNewIP);
    void m_objLogFile_FileNameChanged(const QString &sOldName, const QString &sNewName);
    // The takings of the daily log file at that path after its last "End Total" line; none when
    // its lines cannot be read or added, and then what to tell the operator (naming the file) is
    // added to whys, as are End Total lines of no money no reading of the run told yet.
    std::optional<OpenTakings> mOpenTakings(const QString &sPath, QStringList &whys);
    // Tells the operator, in one box, of every file whose takings could not be read or added, or
    // hold an End Total line of no money.
    void mTellUnclosed(const QStringList &whys);
    // Which files a day's close gives its "End Total" line: every file (Exit, the midnight roll);
    // one with session lines after its last such line (a start closing an earlier day, which
    // leaves a day without sales as it is); or one whose day is not closed, which holds such
    // lines or none at all (a day closed again after its End Total went back with a refused
    // Save's line, so that it ends as the roll left it).
    enum class CloseWhen { Always, SessionsOpen, NotClosed };
    // The shift an exit's close of the day closes with it.
    struct ShiftClose
    {
        // The end-of-shift report is to be made of it once it is closed (WriteEndTotal).
        bool reportFollows = false;
        // Set once the shift log ends with the shift's End Total.
        bool closed = false;
    };
    // The one close of a day (the exit's, the midnight roll's, a start's of an earlier day): the
    // "End Total" line of the main file's open takings into the main file (read-only and hidden
    // again after), as eWhen says, then, with the copy on, that of the copy's own into the copy,
    // as eWhen says of them. The copy follows the day's log: a main file whose takings cannot be
    // read or added (whys says why), that keeps a line of keeping (FilesKeepingLines) it cannot
    // cut back, or that refuses its line leaves its copy open too, for the close that closes it.
    // With pShift (the exit's) the day's End Total is kept by the recovery file for the shift log
    // before the day's log takes it (one it cannot keep closes nothing), and the shift log takes
    // its own after it (mCloseShift). False when the day's log is left open so.
    bool mCloseDay(const QString &sFileName, CloseWhen eWhen, const QSet<QString> &keeping, QStringList &whys,
        ShiftClose *pShift = nullptr);
    // The folder of the daily log's main files; 91 without the settings strings.
    QString mLogFolder();
    // The takings of that file of the books after its last "End Total" line, its kept line cut
    // back first when it is a file of keeping; none while it keeps it, or when they cannot be
    // read or added (whys says why).
    std::optional<OpenTakings> mTakingsWithoutKeptLine(
        const QString &sPath, BookFile eFile, const QSet<QString> &keeping, QStringList &whys);
    // The copy's day closed with its own lines, when the copy is on and takesLine says so.
    void mCloseCopy(const QString &sFileName, const std::function<bool(const OpenTakings &)> &takesLine,
        const QSet<QString> &keeping, QStringList &whys);
    // The shift's own takings into shiftLog, the shift log it closes, once the day's log holds the exit's
    // End Total at nDayPlace of sDayFile: true once the shift log ends with its End Total.
    bool mCloseShift(clsShiftLog &shiftLog, const QString &sDayFile, qint64 nDayPlace, bool bReportFollows,
        const QSet<QString> &keeping);

    ComponentRegistry &m_components;
    Setup m_setup;

    std::shared_ptr<ovdblib::clsRegMain> m_objRegSettings;
    std::shared_ptr<clsOV_Options> m_objOptions;
    vbrt::CollectionPtr<clsMenuGoItem> m_colGoMenus;
    LiveUpdateClientPtr m_objLiveUpdate;
    std::shared_ptr<ovprint::clsPrintMain> m_objPrint;
    std::shared_ptr<ovcalc::clsCalcMain> m_objCalc;
    std::shared_ptr<QObject> m_objMember;
    QString m_total;
    QString m_previousTotal;
    std::shared_ptr<clsShiftLog> m_objShiftLog;
    clsOneWindow *m_recoveryFile = nullptr;
    std::shared_ptr<guardlink::clsSwitch> mobjGuardLink;
    bool m_bGuardLinkStarted = false;
    std::shared_ptr<clsOV_Log> m_objLogFile;
    QString m_startUpLogFileName;
    bool m_bCopyFolderMissingTold = false;
};

} // namespace ovpro
