#include "ovpro/core/clsOV_Main.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovdblib/clsOVRegPrint.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/DayLedger.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/core/clsUPDMain.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <functional>
#include <map>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "clsOV_Main");

} // namespace

clsOV_Main::clsOV_Main(ComponentRegistry &components, Setup setup, QObject *parent)
    : QObject(parent)
    , m_components(components)
    , m_setup(std::move(setup))
{
    common::InitTimeSeparator();
}

clsOV_Main::~clsOV_Main()
{
    common::ignoringErrors([&] { m_objOptions.reset(); });
    common::ignoringErrors([&] { m_objRegSettings.reset(); });
    common::ignoringErrors([&] { setGuardLink(nullptr); });
    common::ignoringErrors([&] { m_objLiveUpdate.reset(); });
    if (m_objLogFile)
        m_objLogFile->disconnect(this);
}

std::shared_ptr<ovdblib::clsHooks> clsOV_Main::Hooks() const
{
    if (!m_objOptions || !m_objOptions->OVDBLib())
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return m_objOptions->OVDBLib()->Hooks();
}

vbrt::Currency clsOV_Main::DeriveRunningTotal() const
{
    return common::ValMoney(m_previousTotal) + common::ValMoney(m_total);
}

std::optional<OpenTakings> clsOV_Main::mOpenTakings(const QString &sPath, QStringList &whys)
{
    try {
        OpenTakings open = TakingsAfterLastEndTotal(sPath);
        if (const QString told = UntoldEndTotalsOfNoMoney(sPath, open.endTotalsOfNoMoney); !told.isEmpty())
            whys << told;
        return open;
    } catch (const TakingsBeyondRange &e) {
        whys << QStringLiteral("The takings of the daily log cannot be added up: ") + e.description()
                + QStringLiteral("\r\n")
                + QStringLiteral(
                    "No End Total line is written; the takings stay open until the amount in that line is corrected.");
    } catch (const vbrt::VbError &e) {
        whys << QStringLiteral("The takings of the daily log ") + sPath + QStringLiteral(" cannot be added up: ")
                + ReadFaultReason(sPath, e.number()) + QStringLiteral(".\r\n")
                + QStringLiteral("No End Total line is written; the takings stay open until the file can be read.");
    }
    return std::nullopt;
}

void clsOV_Main::mTellUnclosed(const QStringList &whys)
{
    if (!whys.isEmpty())
        platform::MsgBox(whys.join(QStringLiteral("\r\n")), platform::vb::Exclamation, kModule.title());
}

QString clsOV_Main::mLogFolder()
{
    const auto strings = OV_Options()->Strings();
    if (!strings)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return strings->LogFileDefault();
}

bool clsOV_Main::mCloseDay(
    const QString &sFileName, CloseWhen eWhen, const QSet<QString> &keeping, QStringList &whys, ShiftClose *pShift)
{
    // A file that cannot take the close's line lacks the End Total: that is what it costs.
    BookFaults closing(BookStep::Close);
    const auto log = LogFile();
    const QString logFolder = mLogFolder();
    const auto takesLine = [eWhen](const OpenTakings &open) {
        switch (eWhen) {
        case CloseWhen::SessionsOpen:
            return open.sessions > 0;
        case CloseWhen::NotClosed:
            return open.sessions > 0 || !open.endTotalSeen;
        case CloseWhen::Always:
            break;
        }
        return true;
    };

    // The day's End Total: the takings of the day's log after its last End Total. One whose
    // takings cannot be read or added closes nothing, the copy and the shift included.
    const QString mainPath = platform::joinPath(logFolder, sFileName);
    const std::optional<OpenTakings> day = mTakingsWithoutKeptLine(mainPath, BookFile::DayLog, keeping, whys);
    if (!day)
        return false;
    if (takesLine(*day)) {
        const QString dayEndTotal = EndTotalLine(*day, m_total);
        const qint64 dayPlace = BookPlace(mainPath);
        // The shift the exit closes is the shift log the last run left open, or one begun now. It
        // lacks its End Total until it holds it, whatever instant the exit is cut off at: the
        // recovery file keeps that before the day's log takes the day's, or nothing takes an End
        // Total and the day and the shift stay open.
        std::shared_ptr<clsShiftLog> shiftLog;
        if (pShift) {
            shiftLog = ShiftLogFile();
            clsShiftLog::LacksEndTotal(dayEndTotal, sFileName, dayPlace);
            if (m_recoveryFile && !m_recoveryFile->KeepEndTotal()) {
                clsShiftLog::LetEndTotalGo(sFileName, dayPlace);
                return false;
            }
        }
        bool closed = false;
        log->WhileWritable(logFolder, sFileName, [&] { closed = log->WriteLog(logFolder, dayEndTotal, sFileName); });
        if (!closed) {
            NoteWriterFault(*log, BookFile::DayLog);
            if (pShift) {
                clsShiftLog::LetEndTotalGo(sFileName, dayPlace);
                // A line the disk did not confirm may still be in the day's log, where a start
                // would take it for the day's close and close the shift by it: one whose report is
                // to follow stays open for the exit that closes it.
                if (pShift->reportFollows && m_recoveryFile)
                    m_recoveryFile->EndTotalNotOwed();
            }
            return false;
        }
        if (pShift)
            pShift->closed = mCloseShift(*shiftLog, sFileName, dayPlace, pShift->reportFollows, keeping);
    }

    // The copy follows the day's log: closed, with its own lines, once the day's log is.
    mCloseCopy(sFileName, takesLine, keeping, whys);
    return true;
}

std::optional<OpenTakings> clsOV_Main::mTakingsWithoutKeptLine(
    const QString &sPath, BookFile eFile, const QSet<QString> &keeping, QStringList &whys)
{
    // A line of a refused Save that a file keeps is no sale of its day: it goes first, or the day
    // stays open while it is there.
    if (keeping.contains(sPath)) {
        bool takenBack = false;
        if (eFile == BookFile::DayLog) {
            LogFile()->WhileWritable(
                mLogFolder(), QFileInfo(sPath).fileName(), [&] { takenBack = TakeBackKeptLine(sPath, eFile); });
        } else
            takenBack = TakeBackKeptLine(sPath, eFile);
        if (!takenBack)
            return std::nullopt;
    }
    return mOpenTakings(sPath, whys);
}

void clsOV_Main::mCloseCopy(const QString &sFileName, const std::function<bool(const OpenTakings &)> &takesLine,
    const QSet<QString> &keeping, QStringList &whys)
{
    // The copy holds the lines it was given, which need not be the main file's: its day is
    // closed with its own.
    const QString copyFolder = LogCopyFolder();
    if (copyFolder.isEmpty())
        return;
    const std::optional<OpenTakings> copy
        = mTakingsWithoutKeptLine(platform::joinPath(copyFolder, sFileName), BookFile::Copy, keeping, whys);
    const auto log = LogFile();
    if (copy && takesLine(*copy) && !log->WriteLog(copyFolder, EndTotalLine(*copy, m_total), sFileName))
        NoteWriterFault(*log, BookFile::Copy);
}

bool clsOV_Main::mCloseShift(
    clsShiftLog &shiftLog, const QString &sDayFile, qint64 nDayPlace, bool bReportFollows, const QSet<QString> &keeping)
{
    // The shift log takes its own takings, those of its session lines since its opening or its
    // last End Total, across midnight and restarts. One that cannot take it now gets it at a start
    // that can, after the sales it lacks; unless its report is to follow: a start would close it
    // and begin the next shift without that report, so it stays open for the exit that closes it
    // to make the report. A line the disk did not confirm closes it all the same: the next start
    // reads it there.
    const QString shiftPath = clsShiftLog::FullFilePath();
    bool closed = (!keeping.contains(shiftPath) || TakeBackKeptLine(shiftPath, BookFile::ShiftLog))
        && shiftLog.AppendOwnEndTotal(m_total);
    if (!closed && bReportFollows)
        closed = shiftLog.IsClosed();
    if (closed || bReportFollows)
        clsShiftLog::LetEndTotalGo(sDayFile, nDayPlace);
    return closed;
}

bool clsOV_Main::WriteEndTotal(bool bReportFollows)
{
    auto proc = kModule.procedure("WriteEndTotal");
    BookFaults faults;
    QString fileName;
    proc.run([&] {
        proc.step("01");
        const auto strings = OV_Options()->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // A change of date rolls the day that ends before this line's takings are read.
        fileName = OpenLogFileFor(*this, QStringLiteral("End Total "), 0);
    });
    if (fileName.isEmpty())
        return false;
    QStringList whys;
    bool written = false;
    ShiftClose shift;
    shift.reportFollows = bReportFollows;
    proc.run([&] {
        proc.step("02");
        written = mCloseDay(fileName, CloseWhen::Always, FilesKeepingLines(), whys, &shift);
    });
    mTellUnclosed(whys);
    if (!written)
        return false;
    if (m_recoveryFile)
        m_recoveryFile->EndTotalWritten();
    return shift.closed;
}

void clsOV_Main::CloseEarlierDay()
{
    auto proc = kModule.procedure("CloseEarlierDay");
    BookFaults faults;
    QStringList whys;
    proc.run([&] {
        proc.step("01");
        const QDate today = platform::clock().now().date();
        // The days of the main files and of the copies: a day may be open in either. A folder in
        // a day file's place is a day that cannot be read, told of like one.
        QStringList folders { mLogFolder() };
        if (const QString copyFolder = LogCopyFolder(); !copyFolder.isEmpty())
            folders << copyFolder;
        std::map<QDate, QString, std::greater<>> earlier;
        for (const QString &folder : std::as_const(folders)) {
            for (const QString &name : QDir(folder).entryList({ QStringLiteral("\?\?-\?\?-\?\?\?\?.txt") },
                     QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
                const QDate day = DayOfLogFile(name);
                if (day.isValid() && day < today)
                    earlier.emplace(day, name);
            }
        }

        proc.step("02");
        // Every earlier day, whichever days around it are closed: a start killed while it closed
        // some, or one that could not read a day, leaves the rest to this one. Each file is read
        // only back to its last "End Total" line, and asked about a kept line only when the
        // recovery file named it.
        const QSet<QString> keeping = FilesKeepingLines();
        for (const auto &[day, name] : earlier)
            mCloseDay(name, CloseWhen::SessionsOpen, keeping, whys);
    });
    mTellUnclosed(whys);
}

void clsOV_Main::CloseRolledDay(const QString &sFileName)
{
    auto proc = kModule.procedure("CloseRolledDay");
    QStringList whys;
    proc.run([&] {
        proc.step("01");
        if (sFileName.compare(LineLogFileName(*this), Qt::CaseInsensitive) == 0)
            return;
        proc.step("02");
        mCloseDay(sFileName, CloseWhen::NotClosed, FilesKeepingLines(), whys);
    });
    mTellUnclosed(whys);
}

std::shared_ptr<ovcalc::clsCalcMain> clsOV_Main::OVCalculation()
{
    if (!m_objCalc) {
        m_objCalc = std::make_shared<ovcalc::clsCalcMain>();
        PopulateCalculationObject(*m_objCalc);
    }
    return m_objCalc;
}

std::shared_ptr<ovprint::clsPrintMain> clsOV_Main::OVPrint()
{
    if (!m_objPrint) {
        const auto service = OV_Options()->OVDBLib();
        if (!service)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const std::shared_ptr<ovdblib::clsOVRegPrint> settings = service->OVRegObj()->OVRegItem()->OVPrint();
        auto printer = std::make_shared<ovprint::clsPrintMain>(
            m_setup.createPrintServices ? m_setup.createPrintServices() : ovprint::PrintServices {});
        printer->setPrintSettings(settings);
        if (!printer->IsExcelInstalled())
            settings->setDontUseExcel(true);
        m_objPrint = std::move(printer);
    }
    return m_objPrint;
}

std::shared_ptr<guardlink::clsSwitch> clsOV_Main::GuardLink()
{
    if (!mobjGuardLink && !InitialiseWarden())
        return nullptr;
    return mobjGuardLink;
}

void clsOV_Main::setGuardLink(std::shared_ptr<guardlink::clsSwitch> v)
{
    if (mobjGuardLink)
        mobjGuardLink->disconnect(this);
    mobjGuardLink = std::move(v);
    m_bGuardLinkStarted = false;
    if (mobjGuardLink) {
        connect(mobjGuardLink.get(), &guardlink::clsSwitch::DataArrived, this, &clsOV_Main::mobjGuardLink_DataArrived,
            Qt::DirectConnection);
        connect(mobjGuardLink.get(), &guardlink::clsSwitch::IPAddressChanged, this,
            &clsOV_Main::mobjGuardLink_IPAddressChanged, Qt::DirectConnection);
    }
}

std::shared_ptr<clsOV_Options> clsOV_Main::OV_Options()
{
    if (!m_objOptions)
        m_objOptions = std::make_shared<clsOV_Options>();
    return m_objOptions;
}

std::shared_ptr<ovdblib::clsRegMain> clsOV_Main::OV_RegSettings()
{
    if (!m_objRegSettings) {
        const auto service = OV_Options()->OVDBLib();
        if (!service)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        m_objRegSettings = service->OVRegObj();
    }
    return m_objRegSettings;
}

vbrt::CollectionPtr<clsMenuGoItem> clsOV_Main::GoMenus()
{
    if (!m_colGoMenus)
        m_colGoMenus = vbrt::makeCollection<clsMenuGoItem>();
    return m_colGoMenus;
}

std::shared_ptr<QObject> clsOV_Main::DBMember()
{
    if (!m_objMember)
        m_objMember = m_components.CreateObject(QLatin1String(MemberFactoryProgID));
    return m_objMember;
}

LiveUpdateClientPtr clsOV_Main::LiveUpdate()
{
    if (!m_objLiveUpdate) {
        m_objLiveUpdate
            = m_setup.createLiveUpdateClient ? m_setup.createLiveUpdateClient() : std::make_shared<clsUPDMain>();
    }
    return m_objLiveUpdate;
}

std::shared_ptr<clsOV_Log> clsOV_Main::LogFile()
{
    if (!m_objLogFile)
        setLogFile(std::make_shared<clsOV_Log>());
    return m_objLogFile;
}

QString clsOV_Main::StartLogFile()
{
    const auto log = LogFile();
    log->Initialize(QStringLiteral(".txt"), QStringLiteral("DD-MM-YYYY"), false);
    m_startUpLogFileName = log->GetLogFileName();
    return m_startUpLogFileName;
}

void clsOV_Main::setLogFile(std::shared_ptr<clsOV_Log> v)
{
    if (m_objLogFile)
        m_objLogFile->disconnect(this);
    m_objLogFile = std::move(v);
    if (m_objLogFile) {
        connect(m_objLogFile.get(), &clsOV_Log::FileNameChanged, this, &clsOV_Main::m_objLogFile_FileNameChanged,
            Qt::DirectConnection);
    }
}

QString clsOV_Main::LogCopyFolder()
{
    const auto strings = OV_Options()->Strings();
    if (!strings || strings->CreateLogFileCopy() != 1)
        return {};
    const QString folder = strings->LogFileCopy();
    if (QFileInfo(folder).isDir())
        return folder;
    if (!m_bCopyFolderMissingTold) {
        m_bCopyFolderMissingTold = true;
        platform::MsgBox(QStringLiteral("The folder for the copy of the daily log cannot be found:")
                + QStringLiteral("\r\n") + folder + QStringLiteral("\r\n")
                + QStringLiteral("The daily log goes on without its copy until the folder is there again."),
            platform::vb::Exclamation, kModule.title());
    }
    return {};
}

std::shared_ptr<clsShiftLog> clsOV_Main::ShiftLogFile()
{
    if (!m_objShiftLog)
        m_objShiftLog = std::make_shared<clsShiftLog>();
    return m_objShiftLog;
}

void clsOV_Main::PopulateCalculationObject(ovcalc::clsCalcMain &objCalc)
{
    auto proc = kModule.procedure("PopulateCalculationObject");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const auto users = OV_Options()->OVDBLib()->UsersCollection();
        if (!users)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        proc.step("02");
        for (const auto &user : *users)
            objCalc.CreateCalcElement(user->CalcName() + objCalc.TOKEN_CalcName() + user->CalcData());
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

bool clsOV_Main::InitialiseWarden()
{
    auto proc = kModule.procedure("InitialiseWarden");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        setGuardLink(std::make_shared<guardlink::clsSwitch>(m_setup.guardEndpoints));
        proc.step("02");
        const auto options = OV_Options();
        mobjGuardLink->setPCItems(options->OVDBLib()->PCItems());
        // In dynamic mode the link moves a station only to an address of the configured range.
        if (const auto range = options->DynamicIPCollection()) {
            QStringList addresses;
            for (const auto &item : *range)
                addresses << item->URL();
            mobjGuardLink->setDynamicIPCollection(addresses);
        }
        proc.step("03");
        const auto settings = OV_RegSettings()->OVRegItem();
        result = mobjGuardLink->Switch_Initialize(
            settings->NetworkConnectionMode(), settings->UseWEF(), settings->WEFLocation());
    });
    m_bGuardLinkStarted = result;
    return result;
}

void clsOV_Main::mobjGuardLink_DataArrived(guardlink::clsWardenMsg *objWM)
{
    // What the window makes of a guard's line is its own business: nothing of it is reported.
    common::ignoringErrors([&] {
        if (objWM)
            emit WardenMsgArrived(*objWM);
    });
}

void clsOV_Main::mobjGuardLink_IPAddressChanged(const QString &sPCName, const QString &sNewIP)
{
    auto proc = kModule.procedure("mobjGuardLink_IPAddressChanged");
    proc.run([&] {
        proc.step("01");
        const auto service = OV_Options()->OVDBLib();
        const auto records = service->PCItems();
        if (!records)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        records->item(sPCName)->setIPAddress(sNewIP);
        proc.step("02");
        for (const auto &record : *records) {
            if (record->PCID() != sPCName && record->IPAddress() == sNewIP)
                record->setIPAddress(QLatin1String(ovdblib::UnconfiguredIPAddress));
        }
        proc.step("03");
        service->Update_PCItems();
    });
}

void clsOV_Main::m_objLogFile_FileNameChanged(const QString &sOldName, const QString &sNewName)
{
    auto proc = kModule.procedure("m_objLogFile_FileNameChanged");
    BookFaults faults;
    QStringList whys;
    proc.run([&] {
        proc.step("00");
        if (!OV_RegSettings()->OVRegItem()->ResetLogAtMidnight())
            return;
        const auto log = LogFile();
        const QString logFolder = mLogFolder();
        const QString copyFolder = LogCopyFolder();

        proc.step("03");
        // The day ends with the takings of its own file's session lines that no "End Total" line
        // holds yet, whichever run wrote them. A line of that day being written now is already
        // in it: the console writes each record into the file LineLogFileName names, so no
        // record is pending here.
        mCloseDay(sOldName, CloseWhen::Always, FilesKeepingLines(), whys);

        proc.step("06");
        m_previousTotal = QStringLiteral("0");
        m_total = QStringLiteral("0");

        proc.step("07");
        // A file of the new day that is already there (the clock was set back) keeps its lines.
        if (!clsOV_Log::IsThere(logFolder, sNewName) && !log->CreateFile(logFolder, sNewName))
            NoteWriterFault(*log, BookFile::DayLog);
        if (!copyFolder.isEmpty() && !clsOV_Log::IsThere(copyFolder, sNewName)
            && !log->CreateFile(copyFolder, sNewName))
            NoteWriterFault(*log, BookFile::Copy);

        proc.step("08");
        AppendData(*this, QString(), 0);
    });
    mTellUnclosed(whys);
}

} // namespace ovpro
