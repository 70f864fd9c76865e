#include "ovpro/core/modOV_CodeShare.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/BookFaults.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_Login.h"
#include "ovpro/core/modOV_Reciept.h"
#include "platform/AppPaths.h"
#include "platform/ProgramCommand.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "modOV_CodeShare");

// Between two writes the day's main file is read-only and hidden, so each kind is looked for.
bool logFileIsThere(const QString &path)
{
    return !platform::Dir(path, platform::vb::Normal).isEmpty() || !platform::Dir(path, platform::vb::Hidden).isEmpty()
        || !platform::Dir(path, platform::vb::ReadOnly).isEmpty();
}

qint64 lengthOf(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() ? info.size() : 0;
}

// Writes one record into the files of the books, in the order a line goes: the copy (while it is
// on), the day's main file, the shift log (a text line of mode 0 alone). The day's log and the
// shift log book a sale together: when either cannot take the record, every file that got it is
// cut back to its length before it (the length the recovery file's note gives), so the record is
// in none and a second try books it once. The copy that cannot take it is told, and the books go
// on without it. Every failure is noted for the operator (BookFaults.h).
class BooksWrite
{
public:
    enum Outcome { Booked, DayLogRefused, ShiftLogRefused };

    BooksWrite(clsOV_Main &objMain, const QString &sMainFolder, const QString &sCopyFolder, bool bDailyRoll)
        : m_main(objMain)
        , m_log(objMain.LogFile())
        , m_mainFolder(sMainFolder)
        , m_copyFolder(sCopyFolder)
        , m_dailyRoll(bDailyRoll)
    { }

    Outcome line(const QString &sFileName, const QString &sText)
    {
        m_got.clear();
        if (!m_copyFolder.isEmpty())
            copy(sFileName, sText, true);
        if (!mainFile(sFileName, sText, true)) {
            takeBack();
            return DayLogRefused;
        }
        // The last of the files: when it cannot take the line, it has none of it to take back.
        if (!m_main.ShiftLogFile()->AddToLog(sText)) {
            takeBack();
            return ShiftLogRefused;
        }
        return Booked;
    }

    // A text for the copy alone (a comment line) or the date line of a day: no sale, nothing to
    // take back.
    void copyOnly(const QString &sFileName, const QVariant &vRecord)
    {
        if (!m_copyFolder.isEmpty())
            copy(sFileName, vRecord, false);
    }
    bool dateLine(const QString &sFileName, const QVariant &vRecord) { return mainFile(sFileName, vRecord, false); }

private:
    struct Got
    {
        QString path;
        qint64 length = 0;
        bool mainFile = false;
    };

    void copy(const QString &sFileName, const QVariant &vRecord, bool bKeep)
    {
        const QString path = platform::joinPath(m_copyFolder, sFileName);
        const qint64 length = lengthOf(path);
        if (m_log->WriteLog(m_copyFolder, vRecord, sFileName)) {
            if (bKeep)
                m_got.append({ path, length, false });
        } else {
            NoteWriterFault(*m_log, BookFile::Copy);
        }
    }

    bool mainFile(const QString &sFileName, const QVariant &vRecord, bool bKeep)
    {
        const QString path = platform::joinPath(m_mainFolder, sFileName);
        const qint64 length = lengthOf(path);
        // A day's file of the daily roll is made by its first record; the file the console started
        // with, gone since (the roll off), is made by a start alone: there is no file to write.
        if (logFileIsThere(path)) {
            m_log->SetFileAttribute(m_mainFolder, 0, sFileName);
        } else if (!m_dailyRoll) {
            NoteBookFault({ BookFile::DayLog, path, WriteFaultReason(path, vbrt::errnum::FileNotFound) });
            return false;
        }
        const bool written = m_log->WriteLog(m_mainFolder, vRecord, sFileName);
        if (!written)
            NoteWriterFault(*m_log, BookFile::DayLog);
        common::ignoringErrors([&] { m_log->SetFileAttribute(m_mainFolder, 3, sFileName); });
        if (written && bKeep)
            m_got.append({ path, length, true });
        return written;
    }

    // Every file that got the record goes back to its length before it, on the disk itself.
    void takeBack()
    {
        for (const Got &got : std::as_const(m_got)) {
            common::ignoringErrors([&] {
                if (got.mainFile)
                    platform::SetAttr(got.path, 0);
                platform::VbFile file;
                file.openForAppend(got.path);
                file.cutBack(got.length);
                file.flushToDisk();
                file.close();
            });
            if (got.mainFile)
                common::ignoringErrors([&] { platform::SetAttr(got.path, 3); });
        }
        m_got.clear();
    }

    clsOV_Main &m_main;
    std::shared_ptr<clsOV_Log> m_log;
    QString m_mainFolder;
    QString m_copyFolder;
    bool m_dailyRoll = false;
    QList<Got> m_got;
};

} // namespace

bool AppendData(clsOV_Main &objMain, const QString &sText, int16_t nMode)
{
    auto proc = kModule.procedure("AppendData");
    // Whatever this record meets is told once, with what the work around it meets.
    BookFaults faults;
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const auto strings = objMain.OV_Options()->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const auto log = objMain.LogFile();
        const bool dailyRoll = objMain.OV_RegSettings()->OVRegItem()->ResetLogAtMidnight();

        proc.step("02");
        const QString fileName = OpenLogFileFor(objMain, sText, nMode);
        BooksWrite books(objMain, strings->LogFileDefault(), objMain.LogCopyFolder(), dailyRoll);
        if (sText.isEmpty()) {
            proc.step("08");
            result = books.dateLine(fileName, platform::clock().now());
            proc.step("11");
            books.copyOnly(fileName, platform::clock().now());
            return;
        }
        if (nMode != 0) {
            proc.step("03");
            books.copyOnly(fileName, sText);
            result = true;
            return;
        }
        proc.step("04");
        BooksWrite::Outcome outcome = books.line(fileName, sText);
        // A line of the day that ends is in that day's files: now the day rolls, with the line in
        // its End Total. When its main file could not take the line, the new day's files take
        // it, so the sale is booked. A line the shift log refused goes nowhere: the next try
        // books it in the day that ends, which rolls then.
        if (dailyRoll && fileName != log->TodaysName() && outcome != BooksWrite::ShiftLogRefused) {
            proc.step("05");
            const QString today = log->GetLogFileName();
            if (outcome == BooksWrite::DayLogRefused && fileName != today) {
                proc.step("06");
                outcome = books.line(today, sText);
            }
        }
        result = outcome == BooksWrite::Booked;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

QString LineLogFileName(clsOV_Main &objMain, const QString &sText, int16_t nMode)
{
    if (!objMain.OV_RegSettings()->OVRegItem()->ResetLogAtMidnight())
        return objMain.StartUpLogFileName();
    const auto log = objMain.LogFile();
    const QString today = log->TodaysName();
    const QString last = log->RememberedName();
    // A session line begun before a midnight the log has not rolled past yet is booked on the
    // day it was sold: the day that ends takes it, and rolls after it.
    if (!sText.isEmpty() && nMode == 0 && !last.isEmpty() && last.compare(today, Qt::CaseInsensitive) != 0
        && BelongsToDayThatEnds(sText))
        return last;
    return today;
}

QString OpenLogFileFor(clsOV_Main &objMain, const QString &sText, int16_t nMode)
{
    const QString name = LineLogFileName(objMain, sText, nMode);
    if (objMain.OV_RegSettings()->OVRegItem()->ResetLogAtMidnight() && name == objMain.LogFile()->TodaysName())
        objMain.LogFile()->GetLogFileName();
    return name;
}

QString CommentLogEntry(const QString &sStationNumber, int16_t nKind, const QVariant &vOtherStation)
{
    auto proc = kModule.procedure("CommentLogEntry");
    QString result;
    proc.run([&] {
        proc.step("01");
        const QString head = QStringLiteral("****** ") + vbrt::Format(platform::clock().now(), QStringLiteral("HH:mm"))
            + QLatin1Char(' ');
        proc.step("02");
        switch (nKind) {
        case 1:
            result = head + QStringLiteral("PC ") + sStationNumber + QStringLiteral(" was started: ");
            break;
        case 2:
            result = head + QStringLiteral("PC ") + sStationNumber + QStringLiteral(" was cleared: ");
            break;
        case 3:
            result = head + QStringLiteral("RESET: ");
            break;
        case 4:
            result = head + QStringLiteral("PC ") + sStationNumber + QStringLiteral(" was transfered to ")
                + QStringLiteral("PC ") + vOtherStation.toString() + QStringLiteral(": ");
            break;
        default:
            break;
        }
    });
    return result;
}

void DoPrint(clsOV_Main &objMain, const QString &sLogString)
{
    auto proc = kModule.procedure("DoPrint");
    proc.run([&] {
        proc.step("01");
        const auto settings = objMain.OV_RegSettings()->OVRegItem();
        if (!settings->UsePrint())
            return;

        proc.step("02");
        if (settings->AskBeforePrint()
            && platform::MsgBox(QStringLiteral("Do you want to print a bill?"),
                   platform::vb::Question | platform::vb::YesNo, kModule.title())
                != platform::vb::ResultYes)
            return;

        proc.step("03");
        const QString sData = FormatForPrint(objMain, sLogString);
        // The builder has already said what is wrong; an empty bill would only add more boxes.
        if (sData.isEmpty())
            return;

        proc.step("04");
        objMain.OVPrint()->PrintData(sData, QString(), QString(), QString(), QString());
    });
}

QString GetPCKey(clsOV_Main &objMain, int16_t nPC)
{
    QString result;
    common::ignoringErrors([&] {
        result = objMain.OV_Options()->OVDBLib()->KeyPrefix();
        result += QString::number(nPC);
    });
    return result;
}

} // namespace ovpro

namespace ovpro {
namespace {

bool hasPathSeparator(const QString &text)
{
    return text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'));
}

// The installed sibling program that stood as "<name>.exe" in the program folder.
QString siblingProgram(const QString &exeName)
{
    QString name = exeName.toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return platform::joinPath(platform::installFolder(), name);
}

// A staff-configured path: a program starts with no arguments, any other existing file opens
// as a document, anything else is read as a program and its arguments. Never through a shell.
void openConfiguredPath(const QString &sPath)
{
    const QFileInfo info(sPath);
    if (info.isFile() && !info.isExecutable()) {
        platform::shell().openDocument(info.absoluteFilePath());
        return;
    }
    platform::startConfigured(sPath);
}

} // namespace

int16_t PingPC(clsOV_Main &objMain, const QString &sPCName, QString &sNetworkPath)
{
    constexpr int16_t wmPing = 5;
    platform::pointer().setScreen(platform::PointerHourglass);
    common::ignoringErrors([&] {
        const auto link = objMain.GuardLink();
        if (!link)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (!link->DoNeedToConnect(sPCName))
            return;
        sNetworkPath = link->NetworkPath();
        platform::DoEvents();
        link->PingWarden(sPCName);
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return wmPing;
}

void Updatewarden(clsOV_Main &objMain, const QString &sPCName, const QString &sData)
{
    auto proc = kModule.procedure("Updatewarden");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const auto link = objMain.GuardLink();
        if (!link)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        proc.step("02");
        if (!link->DoNeedToConnect(sPCName))
            return;
        proc.step("03");
        const bool sent = link->UpdateWardenStatus(sPCName, sData);
        proc.step("04");
        if (sent && objMain.OV_RegSettings()->OVRegItem()->NetworkConnectionMode() == 2 && link->PerformUpdate())
            objMain.OV_Options()->OVDBLib()->Update_PCItems();
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void ShowFile(clsOV_Main &objMain, int16_t nWhat, const QString &sTarget)
{
    auto proc = kModule.procedure("ShowFile");
    proc.run([&] {
        if (!sTarget.isEmpty()) {
            if (hasPathSeparator(sTarget)) {
                proc.step("03");
                openConfiguredPath(sTarget);
            } else {
                proc.step("04");
                // The add-in shows itself when it is created; nothing keeps it after this call.
                const std::shared_ptr<QObject> addIn = objMain.Components().CreateObject(sTarget);
                Q_UNUSED(addIn);
            }
            return;
        }
        proc.step("05");
        switch (nWhat) {
        case sfHelp:
            platform::shell().openDocument(platform::joinPath(platform::installFolder(), QStringLiteral("OVHelp.chm")));
            break;
        case sfCurrentLog:
            platform::shell().openDocument(CurrentLogFilePath(objMain));
            break;
        case sfMembersProgram:
            platform::processes().startDetached(siblingProgram(QStringLiteral("OVMemDB.exe")), {});
            break;
        case sfReportsProgram:
            platform::processes().startDetached(siblingProgram(QStringLiteral("OVReports.exe")), {});
            break;
        default:
            break;
        }
    });
}

bool IsMemberUsed(const vbrt::CollectionPtr<clsOW_Member> &colMembers, const QString &sMemberID, int16_t &nPC)
{
    auto proc = kModule.procedure("IsMemberUsed");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (sMemberID.trimmed().isEmpty() || !colMembers || colMembers->count() == 0)
            return;
        proc.step("02");
        int16_t position = 0;
        for (const auto &member : *colMembers) {
            ++position;
            if (member->InUse() && member->MemberID() == sMemberID) {
                nPC = position;
                result = true;
                return;
            }
        }
    });
    return result;
}

QString CurrentLogFilePath(clsOV_Main &objMain)
{
    const auto strings = objMain.OV_Options()->Strings();
    if (!strings)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return platform::joinPath(strings->LogFileDefault(), OpenLogFileFor(objMain, QString(), 0));
}

void CreateDailyReport(clsOV_Main &objMain, modOV_Login &login, ConsoleForms &forms)
{
    auto proc = kModule.procedure("CreateDailyReport");
    proc.run([&] {
        proc.step("01");
        if (!forms.logReport)
            forms.logReport = forms.make.createLogReport();
        proc.step("02");
        int accountID = -1;
        if (!login.Logon(forms.logReport->PROGRAM_ID(), accountID))
            return;
        proc.step("03");
        // The file the lines actually go to: without the reset at midnight the console goes on
        // writing into the file it started with, whatever the date.
        const QString path = CurrentLogFilePath(objMain);
        proc.step("04");
        if (forms.logReport->Initialise(path, false, accountID)) {
            proc.step("05");
            forms.logReport->Show();
        }
    });
}

void CreateEndOfShiftReport(clsOV_Main &objMain, ConsoleForms &forms)
{
    auto proc = kModule.procedure("CreateEndOfShiftReport");
    proc.run([&] {
        proc.step("01");
        if (!forms.logReport)
            forms.logReport = forms.make.createLogReport();
        proc.step("02");
        const auto shiftLog = objMain.ShiftLogFile();
        const QString path = shiftLog->FullFilePath();
        proc.step("03");
        if (!forms.logReport->Initialise(path, true, -1))
            return;
        proc.step("04");
        shiftLog->Initialise();
        proc.step("05");
        platform::MsgBox(QStringLiteral("End of Shift report created in: ") + QStringLiteral("\r\n")
                + forms.logReport->EndOfShiftRptFullPath(),
            platform::vb::Information, kModule.title());
    });
}

QString GetCurrentLogFileName(clsOV_Main &objMain)
{
    return LineLogFileName(objMain);
}

QString GetAppVersion()
{
    return QString::number(ORVANE_VERSION_MAJOR) + QLatin1Char('.') + QString::number(ORVANE_VERSION_MINOR)
        + QLatin1Char('.') + QString::number(ORVANE_VERSION_PATCH);
}

bool ShowFormOptions(clsOV_Main &objMain, ConsoleForms &forms, int accountID)
{
    auto proc = kModule.procedure("ShowFormOptions");
    bool result = false;
    std::unique_ptr<IOptionsDialog> dialog;
    proc.run([&] {
        proc.step("01");
        dialog = forms.make.createOptions();
        forms.options = dialog.get();
        proc.step("02");
        if (!dialog->Initialise(accountID))
            return;
        proc.step("03");
        platform::pointer().setScreen(platform::PointerDefault);
        dialog->ShowModal();
        proc.step("04");
        if (!dialog->UpdateCancel())
            result = mbSet_NewValues(objMain, forms);
    });
    common::ignoringErrors([&] {
        forms.options = nullptr;
        dialog.reset();
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool mbSet_NewValues(clsOV_Main &objMain, ConsoleForms &forms)
{
    auto proc = kModule.procedure("mbSet_NewValues");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (!forms.options)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const IOptionsDialog &dlg = *forms.options;
        const auto service = objMain.OV_Options()->OVDBLib();
        if (!service)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        service->setUsersCollection(dlg.Users());

        proc.step("02");
        if (dlg.UseHooks()) {
            service->Hooks()->setHooks(dlg.Hooks());
            service->Update_Hooks();
        }
        service->Update_Users();

        proc.step("04");
        service->Update_Values();

        proc.step("14");
        objMain.OV_Options()->Update_Strings();

        proc.step("05");
        const auto settings = objMain.OV_RegSettings()->OVRegItem();
        settings->setDisableStartEnd(dlg.DisableStartEnd());
        settings->setEnableClear(dlg.EnableClear());
        settings->setLockSartEndText(dlg.LockSartEndText());
        settings->setDisableStartAfterEnd(dlg.DisableStartAfterEnd());
        settings->setWriteLogOnClear(dlg.WriteLogOnClear());
        settings->setWriteLogOnStart(dlg.WriteLogOnStart());
        settings->setAddToLogCopy(dlg.AddToLogCopy());
        settings->setResetLogAtMidnight(dlg.ResetLogAtMidnight());

        proc.step("06");
        settings->setForceSignOnOff(dlg.ForceSignOnOff());
        settings->setDisableStartAfterStart(dlg.DisableStartAfterStart());
        settings->setUseHooks(dlg.UseHooks());

        proc.step("07");
        settings->setNetworkConnectionMode(static_cast<int16_t>(vbrt::CInt(dlg.NetConnectionMode())));
        settings->setUseWardenGeneral(dlg.UseOfWardenGeneral());
        settings->setUseWEF(dlg.UseWEF());
        settings->setWEFLocation(dlg.WEFLocation());
        settings->setPingPeriod(dlg.PingPeriod());

        proc.step("08");
        settings->setHidePatronAccnt(dlg.HideMemDBAccount());
        settings->setDisableDontRunWarden(dlg.DisableDontRunWarden());
        settings->setHideTotal(dlg.HideTotal());

        proc.step("09");
        settings->setAutorecoveryMin(dlg.AutorecoveryMin());

        proc.step("10");
        settings->setAskBeforePrint(dlg.AskBeforePrint());
        settings->setAutoCheck(dlg.AutoCheck());
        settings->setAlwaysOnline(dlg.AlwaysOnline());

        proc.step("11");
        settings->setBlueDefault(!dlg.B4AsDefault());
        settings->setUseBookmark(dlg.UseBookmarks());
        settings->setUsePrint(dlg.UsePrint());
        settings->OVPrint()->setDontUseExcel(dlg.DontUseExcel());
        settings->setHideDontPrintReciept(dlg.HideDontPrintReciept());
        settings->setDynamicIPStart(dlg.DynamicIPStart());
        settings->setDynamicIPEnd(dlg.DynamicIPEnd());

        proc.step("12");
        objMain.OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool ShowWardenConfig(ConsoleForms &forms)
{
    auto proc = kModule.procedure("ShowWardenConfig");
    bool result = false;
    std::unique_ptr<IWardenConfigDialog> dialog;
    proc.run([&] {
        proc.step("01");
        if (!forms.make.createWardenConfig)
            return;
        dialog = forms.make.createWardenConfig();
        proc.step("02");
        if (!dialog || !dialog->Initialse())
            return;
        proc.step("03");
        dialog->ShowModal();
        result = !dialog->Canceled();
    });
    common::ignoringErrors([&] { dialog.reset(); });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

} // namespace ovpro
