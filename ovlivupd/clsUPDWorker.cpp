/*
 * Runs one live update. StartFTP takes a lock file in the program folder and creates the transfer
 * window once, wiring its completion and error signals to two flags. It then downloads the update
 * information, copies the Go-menu file and, when DoRegUpld is set, offers the update. Each
 * download goes through mbTransfer, which clears the flags and the stored path, starts GetFile and
 * waits until a handler sets a flag. The next step reads, copies or removes the path the
 * completion handler stored. Ended is checked after each step, so a run whose program has ended
 * stops there.
 */
#include "ovlivupd/clsUPDWorker.h"

#include "common/modErrorHandling.h"
#include "ovlivupd/clsUPDMain.h"
#include "ovlivupd/frmTransfer.h"
#include "ovlivupd/modFunctions.h"
#include "platform/AppPaths.h"
#include "platform/files/TextCodec.h"
#include "platform/net/HttpTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace ovlivupd {
namespace {

const common::Module kModule(common::Deliverable::OVLivUPD, "clsUPDWorker");

// "update.txt" and "mgi.txt" are a few lines; anything bigger is not what was published.
constexpr qint64 InfoFileMaxBytes = 1024 * 1024;

// The size limit is fixed; the time limit is read from the program state on each call.
platform::TransferLimits infoFileLimits()
{
    return { InfoFileMaxBytes, program().infoTransferLimitMs };
}

std::unique_ptr<frmTransfer> makeTransferWindow()
{
    const ProgramState &state = program();
    // Factories in the program state win; without them the window shows nothing and transfers use
    // HttpTransfer.
    auto view = state.makeTransferView ? state.makeTransferView() : makeHiddenTransferView();
    auto inet = state.makeTransfer ? state.makeTransfer() : std::make_unique<platform::HttpTransfer>();
    return std::make_unique<frmTransfer>(std::move(view), std::move(inet));
}

} // namespace

clsUPDWorker::clsUPDWorker(clsUPDMain &objMain)
    : m_objMain(objMain)
{ }

clsUPDWorker::~clsUPDWorker() = default;

void clsUPDWorker::StartFTP()
{
    auto proc = kModule.procedure("StartFTP");
    proc.run(
        [&] {
            proc.step("01");
            program().busy = true;
            // Two runs downloading into one folder truncate and delete each other's files: the
            // second says so and ends. The lock goes with the run, whatever the run's length; one
            // left by a killed run is taken over.
            const QString sFolder = platform::programFolder();
            QDir().mkpath(sFolder);
            // The lock lives in this lambda's scope, so it is released when the run returns or
            // raises.
            QLockFile lock(platform::joinPath(sFolder, QStringLiteral("ovlivupd.lck")));
            lock.setStaleLockTime(0);
            // tryLock(0) does not wait: a lock held by another run raises at once.
            if (!lock.tryLock(0))
                vbrt::raise(vbrt::errnum::FileAlreadyOpen,
                    QStringLiteral("Another run of the live update is downloading into ") + sFolder);
            proc.step("02");
            // Created once per worker and kept, so later runs reuse it and the signals are
            // connected only once.
            if (!m_objTransfer) {
                m_objTransfer = makeTransferWindow();
                // Direct connections set the flags inside the emitting call, so they are already
                // set when WaitWhile checks them.
                connect(m_objTransfer.get(), &frmTransfer::GetComplete, this, &clsUPDWorker::m_objTransfer_GetComplete,
                    Qt::DirectConnection);
                connect(m_objTransfer.get(), &frmTransfer::ErrorOcured, this, &clsUPDWorker::m_objTransfer_ErrorOcured,
                    Qt::DirectConnection);
            }
            proc.step("03");
            // Only an interactive run shows the window; other runs download with it hidden.
            if (m_objMain.DoRegUpld())
                m_objTransfer->Show();
            proc.step("04");
            mGetLiveUpdInfo();
            // Stops the run once the program has ended, for instance after a failure inside the
            // step was reported.
            if (Ended())
                return;
            proc.step("05");
            mGetMGIFile();
            if (Ended())
                return;
            proc.step("06");
            if (m_objMain.DoRegUpld())
                mOfferUpdate();
            if (Ended())
                return;
            proc.step("07");
            program().busy = false;
        },
        [](const vbrt::VbError &) {
            program().busy = false;
            return false;
        });
}

bool clsUPDWorker::mbTransfer(const QString &sURL, Download kind, const platform::TransferLimits &limits)
{
    // Clearing first keeps a previous transfer's path or flags from being taken as this one's
    // result.
    m_bTransferComplete = false;
    m_bTransferError = false;
    m_sDownloadedFile.clear();
    m_objTransfer->GetFile(sURL, kind, limits);
    // Waits while neither handler has reported.
    WaitWhile([this] { return !m_bTransferComplete && !m_bTransferError; });
    // A completion that arrives after the program ended still counts as failure.
    return m_bTransferComplete && !m_bTransferError && !Ended();
}

void clsUPDWorker::mGetLiveUpdInfo()
{
    // Cleared before downloading, so a failed transfer leaves no entries from an earlier run.
    m_colUpdates.clear();
    if (!mbTransfer(UpdateLocation() + QStringLiteral("/update.txt"), Download::Information, infoFileLimits()))
        return;
    // An answer that was no file (an error page) leaves the run without entries.
    if (!m_sDownloadedFile.isEmpty() && !mbIsRobotsReply(m_sDownloadedFile) && !Ended())
        mbReadInfoFile(m_sDownloadedFile);
    // The downloaded file is removed whether or not it was read.
    RemoveFile(m_sDownloadedFile);
}

bool clsUPDWorker::mbReadInfoFile(const QString &sFilePath)
{
    auto proc = kModule.procedure("mbReadInfoFile");
    bool result = false;
    proc.run(
        [&] {
            proc.step("01");
            m_colUpdates.clear();
            QFile file(sFilePath);
            // Raising here goes to the handler below.
            if (!file.open(QIODevice::ReadOnly))
                vbrt::raise(vbrt::errnum::FileNotFound);
            proc.step("02");
            const QString sText = platform::decodeText(file.readAll());
            file.close();
            proc.step("03");
            // ParseUpdateInfo raises on text with no line break, which also lands in the handler.
            m_colUpdates = ParseUpdateInfo(sText);
            result = true;
        },
        [&](const vbrt::VbError &) {
            // The report ends the program: what could not be read goes first.
            RemoveFile(sFilePath);
            return false;
        });
    return result;
}

void clsUPDWorker::mGetMGIFile()
{
    // Without the console's folder there is nowhere to put the Go menu: nothing is written at the
    // root of a drive or next to this program instead.
    const QString sHost = m_objMain.HostPath().trimmed();
    const QString sLocalHost = platform::joinPath(sHost, QString());
    if (sHost.isEmpty() || !QFileInfo(sLocalHost).isDir())
        return;
    if (!mbTransfer(UpdateLocation() + QStringLiteral("/mgi.txt"), Download::Information, infoFileLimits()))
        return;
    const QString sDestination = platform::joinPath(sHost, QStringLiteral("Dll\\mgi.mgi"));
    // When the download already sits at the destination, copying it onto itself is skipped.
    if (QDir::cleanPath(m_sDownloadedFile) != QDir::cleanPath(sDestination))
        CopyDownloadedFile(m_sDownloadedFile, sDestination);
    RemoveFile(m_sDownloadedFile);
}

std::shared_ptr<clsUpdateInfo> clsUPDWorker::mGetEntryForVersion(const QString &sVersion) const
{
    return EntryForVersion(m_colUpdates, sVersion);
}

bool clsUPDWorker::mGetUpdateFile(const QString &sURL)
{
    // Setup files get no size limit (0) but their own time limit; an empty path counts as failure.
    if (!mbTransfer(sURL, Download::Setup, { 0, program().setupTransferLimitMs }) || m_sDownloadedFile.isEmpty())
        return false;
    // A reply mbIsRobotsReply recognises is deleted and treated as no setup file.
    if (mbIsRobotsReply(m_sDownloadedFile)) {
        RemoveFile(m_sDownloadedFile);
        return false;
    }
    return !Ended();
}

void clsUPDWorker::mOfferUpdate()
{
    // The first entry whose version list holds the installed version decides the offer.
    const auto objUI = mGetEntryForVersion(m_objMain.CurrentVersion());
    if (!objUI) {
        m_objTransfer->UpdateNotFound();
        // Hidden first because an interactive run already shows it non-modally; ShowModal then
        // waits for Install or Cancel.
        m_objTransfer->Hide();
        m_objTransfer->ShowModal();
    } else if (!m_objTransfer->ProceedWithDownload(*objUI)) {
        if (Ended())
            return;
        m_objTransfer->Hide();
        m_objTransfer->ShowModal();
    } else if (mGetUpdateFile(objUI->WebUpdateLocation())) {
        m_objTransfer->UpdateDownloaded(m_sDownloadedFile, *objUI);
        m_objTransfer->Hide();
        m_objTransfer->ShowModal();
    }
    if (Ended())
        return;
    // Each path that has not ended the program finishes here by opening the closing page.
    ShellOpenFile(m_objMain.LiveUpdRegUserPage());
}

void clsUPDWorker::m_objTransfer_GetComplete(const QString &sLocation)
{
    // Runs inside GetFile's emitting call; mbTransfer's caller then reads the path.
    m_bTransferComplete = true;
    m_sDownloadedFile = sLocation;
}

void clsUPDWorker::m_objTransfer_ErrorOcured()
{
    m_bTransferError = true;
}

} // namespace ovlivupd
