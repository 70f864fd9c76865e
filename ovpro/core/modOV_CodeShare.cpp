#include "ovpro/core/modOV_CodeShare.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_Reciept.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

namespace ovpro {
namespace {

common::Procedure procedure(const char *name)
{
    return common::Procedure(common::Deliverable::OVPro, QStringLiteral("modOV_CodeShare:") + QLatin1String(name));
}

} // namespace

bool AppendData(clsOV_Main &objMain, const QString &sText, int16_t nMode)
{
    auto proc = procedure("AppendData");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        const auto settings = objMain.OV_RegSettings()->OVRegItem();
        const auto strings = objMain.OV_Options()->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const auto log = objMain.LogFile();
        const QString fileName = settings->ResetLogAtMidnight() ? QString() : objMain.StartUpLogFileName();
        const bool copyOn = strings->CreateLogFileCopy() == 1;
        const bool mainLine = !sText.isEmpty() && nMode == 0;

        // The change of date is noticed before anything is written, with the main-file line as
        // the pending record: the midnight roll puts a line that belongs to the day that ends
        // into that day's files and takes it. Comment lines stay out of it (they are for the
        // copy only) and go to the new day.
        bool dailyFiles = true;
        if (fileName.isEmpty()) {
            proc.step("02");
            QVariant pending = mainLine ? QVariant(sText) : QVariant();
            log->GetLogFileName(pending);
            dailyFiles = !(mainLine && clsOV_Log::IsEmptyValue(pending));
        }

        bool mainWritten = true;
        if (!sText.isEmpty()) {
            if (dailyFiles) {
                if (copyOn) {
                    proc.step("03");
                    log->WriteLog(strings->LogFileCopy(), sText, fileName);
                }
                if (nMode == 0) {
                    proc.step("04");
                    log->SetFileAttribute(strings->LogFileDefault(), 0, fileName);
                    proc.step("05");
                    mainWritten = log->WriteLog(strings->LogFileDefault(), sText, fileName);
                    proc.step("06");
                    log->SetFileAttribute(strings->LogFileDefault(), 3, fileName);
                }
            }
            if (nMode == 0) {
                proc.step("07");
                objMain.ShiftLogFile()->AddToLog(sText);
            }
        } else {
            proc.step("08");
            log->SetFileAttribute(strings->LogFileDefault(), 0, fileName);
            proc.step("09");
            mainWritten = log->WriteLog(strings->LogFileDefault(), platform::clock().now(), fileName);
            proc.step("10");
            log->SetFileAttribute(strings->LogFileDefault(), 3, fileName);
            if (copyOn) {
                proc.step("11");
                log->WriteLog(strings->LogFileCopy(), platform::clock().now(), fileName);
            }
        }
        result = mainWritten;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

QString CommentLogEntry(const QString &sStationNumber, int16_t nKind, const QVariant &vOtherStation)
{
    auto proc = procedure("CommentLogEntry");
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
    auto proc = procedure("DoPrint");
    proc.run([&] {
        proc.step("01");
        const auto settings = objMain.OV_RegSettings()->OVRegItem();
        if (!settings->UsePrint())
            return;

        proc.step("02");
        if (settings->AskBeforePrint()
            && platform::MsgBox(QStringLiteral("Do you want to print a bill?"),
                   platform::vb::Question | platform::vb::YesNo, QStringLiteral("Orvane Pro"))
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
