/*
 * Drives one transfer window. GetFile streams an address into a part file in the program folder,
 * renames it into place, then signals GetComplete or ErrorOcured. ProceedWithDownload and
 * UpdateDownloaded use the update entry to decide whether a setup is fetched, kept, deleted or
 * offered for Install. Each visible change goes through an m-helper that records it in a member,
 * which the accessors read back, and forwards it to the ITransferView, so a hidden view still
 * leaves the state readable. mbIsVerifiedSetup compares against m_sSetupDigest, which only
 * ProceedWithDownload or UpdateDownloaded store, so one of them must run before any verification
 * passes.
 */
#include "ovlivupd/frmTransfer.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovlivupd/clsUpdateInfo.h"
#include "ovlivupd/modFunctions.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/Executable.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/net/HttpTransfer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ovlivupd {
namespace {

// Every procedure of this file is made from this deliverable and module name, and its steps ("01",
// "02", ...) mark how far it got.
const common::Module kModule(common::Deliverable::OVLivUPD, "frmTransfer");

// A view that draws nothing: every call is dropped, so what the window would show lives only in
// frmTransfer's own members.
class HiddenTransferView : public ITransferView
{
public:
    void setStatusLine(const QString &) override { }
    void setStatusLog(const QString &) override { }
    void setUpdateInfo(const QString &) override { }
    void setIcon(int, const QString &) override { }
    void setInstallEnabled(bool) override { }
    void setCancelEnabled(bool) override { }
    void Show() override { }
    void ShowModal() override { }
    void Hide() override { }
};

} // namespace

// The default view for a run that shows no window, as ProgramState's makeTransferView describes.
std::unique_ptr<ITransferView> makeHiddenTransferView()
{
    return std::make_unique<HiddenTransferView>();
}

// Takes ownership of the view and the transfer control and hooks their callbacks; each lambda
// captures this, which is why the destructor unhooks StateChanged.
frmTransfer::frmTransfer(std::unique_ptr<ITransferView> view, std::unique_ptr<platform::IHttpTransfer> inet)
    : m_view(std::move(view))
    , m_inet(std::move(inet))
{
    m_view->onInstall = [this] { cmdInstall_Click(); };
    m_view->onCancel = [this] { cmdCancel_Click(); };
    m_inet->StateChanged = [this](int State) { Inet_StateChanged(State); };
    // Each tick of this timer advances the two-icon animation; tmrState_Timer itself changes the
    // interval between 500 and 400 ms.
    m_tmrState.setInterval(500);
    connect(&m_tmrState, &QTimer::timeout, this, &frmTransfer::tmrState_Timer);

    // Loading the window.
    mStartAnimation();
    // The window starts animating with Cancel on and Install off, and stays so until a search
    // result changes them.
    mSetStatusLine(QStringLiteral("Looking for updates..."));
    m_bCancelEnabled = true;
    m_view->setCancelEnabled(true);
    mSetInstallEnabled(false);
}

frmTransfer::~frmTransfer()
{
    // Cleared so a state report from the control cannot call into this object once it is being
    // destroyed.
    m_inet->StateChanged = nullptr;
}

void frmTransfer::GetFile(const QString &sURL, Download kind, const platform::TransferLimits &limits)
{
    auto proc = kModule.procedure("GetFile");
    QString sPart;
    proc.run(
        [&] {
            proc.step("01");
            // m_bBusy tells cmdCancel_Click that a transfer is under way, so Cancel closes the
            // connection; each way out of GetFile clears it.
            m_bBusy = true;
            m_bTransferCanceled = false;
            // The name is checked before anything is fetched, and the file written is the one it
            // allows.
            proc.step("02");
            const QString sPath = DownloadPath(sURL, kind);
            if (sPath.isEmpty())
                vbrt::raise(vbrt::errnum::BadFileNameOrNumber);
            proc.step("03");
            // Written as it comes, unbuffered, so a write the disk refuses fails the transfer there.
            QDir().mkpath(platform::programFolder());
            // For example, update.txt is written as update.txt.part, so a failed or cut-off
            // transfer never leaves a partial file under the real name.
            sPart = sPath + QStringLiteral(".part");
            QFile part(sPart);
            if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
                vbrt::raise(vbrt::errnum::PathFileAccessError);
            // Cancel can arrive while this transfer is running, through cmdCancel_Click closing
            // the connection.
            const platform::HttpReply reply = m_inet->OpenURL(sURL, part, limits);
            part.close();
            if (!reply.isSuccess()) {
                // The server's error page is no file.
                RemoveFile(sPart);
                m_bBusy = false;
                emit GetComplete(QString());
                return;
            }
            proc.step("04");
            // The old file goes first because QFile::rename does not replace an existing target; a
            // failed rename raises and the handler deletes the part file.
            QFile::remove(sPath);
            if (!QFile::rename(sPart, sPath))
                vbrt::raise(vbrt::errnum::PathFileAccessError);
            proc.step("05");
            m_bBusy = false;
            emit GetComplete(sPath);
        },
        [&](const vbrt::VbError &e) {
            // The part file is removed on every failure; sPart is still empty when the name check
            // raised, and RemoveFile ignores an empty name.
            RemoveFile(sPart);
            m_bBusy = false;
            if (m_bTransferCanceled) {
                // The user stopped it: no error, the end of the run.
                UnloadAllForms();
                emit ErrorOcured();
                return true;
            }
            // Only a timeout in a shown, still running window gets its own message; the window is
            // shown modal, so the run waits there until the user closes it.
            if (e.number() == platform::httperror::TimedOut && m_bShown && !Ended()) {
                mStopAnimation();
                mSetInstallEnabled(false);
                mSetStatusLine(QStringLiteral("The update server did not answer in time."));
                Hide();
                ShowModal();
            }
            emit ErrorOcured();
            // A transfer cut short because the program is ending is no error of its own.
            return Ended();
        });
}

void frmTransfer::UpdateNotFound()
{
    mSetStatusLine(QStringLiteral("No updates found.\n"));
    mSetInstallEnabled(false);
    mStopAnimation();
}

bool frmTransfer::ProceedWithDownload(const clsUpdateInfo &objUI)
{
    auto proc = kModule.procedure("ProceedWithDownload");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        mSetStatusLine(QStringLiteral("Update available!\ndownloading..."));
        proc.step("02");
        // An entry may name anything; only a setup is looked for, fetched or written.
        const QString sPath = DownloadPath(objUI.WebUpdateLocation(), Download::Setup);
        if (sPath.isEmpty())
            vbrt::raise(vbrt::errnum::BadFileNameOrNumber);
        // Upper-cased once, so the kind test, the presence test and the notices all use one
        // spelling: Setup.exe becomes SETUP.EXE.
        const QString sName = QFileInfo(sPath).fileName().toUpper();
        proc.step("03");
        const SetupKind kind = SetupKindOf(sName);
        if (kind == SetupKind::Exe) {
            m_bExe = true;
        } else if (kind == SetupKind::Zip) {
            m_bZip = true;
            mSetInstallEnabled(false);
        }
        proc.step("04");
        const QString sFolder = platform::programFolder();
        if (common::FileExists(sFolder, sName)) {
            // Joined from the name the directory search returns, so sPresent is the path of the
            // file actually there.
            const QString sPresent = platform::joinPath(sFolder, platform::Dir(platform::joinPath(sFolder, sName)));
            // Stored before either branch because mbIsVerifiedSetup compares against this member,
            // not against the entry.
            m_sSetupDigest = objUI.Sha256();
            // A setup under the entry's name that is not the published one is fetched again:
            // kept, it would stand in the setup's place at every later run.
            if (!m_sSetupDigest.isEmpty() && !mbIsVerifiedSetup(sPresent)) {
                // After the removal the code falls through to step 05 and returns True, so the
                // caller fetches the setup again.
                RemoveFile(sPresent);
            } else {
                mStopAnimation();
                mSetIcon(0, QStringLiteral("pink"));
                mShowNotice(QStringLiteral("Update intented for versions: ") + objUI.OldVersions());
                mShowNotice(sName + QStringLiteral(" file is already present in ") + sFolder);
                // The file present is installed only when it is the published setup.
                const bool bVerified = m_bExe && mbIsVerifiedSetup(sPresent) && platform::setExecutable(sPresent);
                m_sSetupFilePath = bVerified ? sPresent : QString();
                mSetInstallEnabled(bVerified);
                // Leaves the lambda with result still False: nothing is fetched.
                return;
            }
        }
        proc.step("05");
        mShowNotice(QStringLiteral("Downloading file from:"));
        mShowNotice(objUI.WebUpdateLocation());
        mShowNotice(QStringLiteral("Update intented for versions: ") + objUI.OldVersions());
        // True asks the caller to fetch the setup; any error raised in an earlier step leaves it
        // False.
        result = true;
    });
    return result;
}

void frmTransfer::UpdateDownloaded(const QString &sFilePath, const clsUpdateInfo &objUI)
{
    mStopAnimation();
    m_sSetupFilePath = sFilePath;
    m_sSetupDigest = objUI.Sha256();
    // With an empty digest this test is skipped and the file is kept, but the next test still
    // refuses Install because mbIsVerifiedSetup needs a digest.
    if (!m_sSetupDigest.isEmpty() && !mbIsVerifiedSetup(sFilePath)) {
        // Not the published setup: kept, it would be found "already present" by every later run
        // and never fetched again.
        RemoveFile(sFilePath);
        m_sSetupFilePath.clear();
        mSetInstallEnabled(false);
        mSetStatusLine(QStringLiteral("The download failed its check."));
        mShowNotice(QFileInfo(sFilePath).fileName().toUpper()
            + QStringLiteral(" did not match its update entry and was deleted."));
        return;
    }
    // Only an .EXE whose bytes match and that could be made executable is offered; a matching ZIP
    // or a failed setExecutable falls to the lines below.
    if (m_bExe && mbIsVerifiedSetup(sFilePath) && platform::setExecutable(sFilePath)) {
        mSetStatusLine(QStringLiteral("Ready to Install!"));
        mShowNotice(QStringLiteral("File downloaded to ") + sFilePath);
        mShowNotice(QStringLiteral("Click Install now or Cancel to install later."));
        mSetInstallEnabled(true);
        return;
    }
    // Not a setup that can be trusted to run: it stays in the program folder for the user.
    mSetInstallEnabled(false);
    if (!objUI.Instructions().isEmpty()) {
        mSetIcon(0, QStringLiteral("rainbow"));
        mSetStatusLine(QStringLiteral("Cannot auto install.\nPlease read bellow."));
        mShowNotice(QStringLiteral("File downloaded to ") + sFilePath);
        mShowNotice(QStringLiteral("SPECIAL INSTRUCTIONS: "));
        mShowNotice(objUI.Instructions());
    } else {
        mSetIcon(0, QStringLiteral("grey"));
        mShowNotice(QStringLiteral("File downloaded to ") + sFilePath);
    }
}

void frmTransfer::Show()
{
    // m_bShown marks an interactive run; GetFile reads it to decide whether a timeout is shown to
    // the user.
    m_bShown = true;
    m_view->Show();
}

void frmTransfer::ShowModal()
{
    m_view->ShowModal();
}

void frmTransfer::Hide()
{
    m_view->Hide();
}

void frmTransfer::cmdInstall_Click()
{
    mSetStatusLine(QStringLiteral("Launching setup file..."));
    mShowNotice(QStringLiteral("Launching setup file..."));
    // Checked again at the moment of starting: the file must still be the one verified.
    if (m_bInstallEnabled && mbIsVerifiedSetup(m_sSetupFilePath))
        platform::processes().startDetached(m_sSetupFilePath, {});
    // The window hides whether or not the setup was started.
    Hide();
}

void frmTransfer::cmdCancel_Click()
{
    // m_bCanceled is what IsCanceled reports; only a transfer under way is also closed, and
    // m_bTransferCanceled then makes GetFile's handler end the program without a report.
    m_bCanceled = true;
    if (m_bBusy) {
        m_bTransferCanceled = true;
        m_inet->Execute(QStringLiteral("CLOSE"));
    }
    Hide();
}

void frmTransfer::tmrState_Timer()
{
    // Five steps: 0 and 1 tick at 500 ms, step 2 sets 400 ms for steps 3 and 4, and the default
    // case restores 500 ms and wraps to 0.
    switch (m_nStep) {
    case 0:
        mSetIcon(0, QStringLiteral("blue"));
        mSetIcon(1, QStringLiteral("darkblue"));
        m_nStep = 1;
        break;
    case 1:
        mSetIcon(0, QStringLiteral("netblue"));
        mSetIcon(1, QStringLiteral("darkblue"));
        m_nStep = 2;
        break;
    case 2:
        mSetIcon(0, QStringLiteral("netblue"));
        mSetIcon(1, QStringLiteral("green"));
        m_tmrState.setInterval(400);
        m_nStep = 3;
        break;
    case 3:
        mSetIcon(0, QStringLiteral("netgreen"));
        mSetIcon(1, QStringLiteral("green"));
        m_nStep = 4;
        break;
    default:
        mSetIcon(0, QStringLiteral("blue"));
        mSetIcon(1, QStringLiteral("netgreen"));
        m_tmrState.setInterval(500);
        m_nStep = 0;
        break;
    }
}

QString frmTransfer::StateText(int State) const
{
    switch (State) {
    case 0:
        return QStringLiteral("No state information is available.");
    case 1:
        return QStringLiteral("Looking up the IP address for the remote server.");
    case 2:
        return QStringLiteral("Found the IP address for the remote server.");
    case 3:
        return QStringLiteral("Connecting to the remote server.");
    case 4:
        return QStringLiteral("Connected to the remote server.");
    case 5:
        return QStringLiteral("Requesting information from the remote server.");
    case 6:
        return QStringLiteral("The request was sent successfully to the remote server.");
    case 7:
        return QStringLiteral("Receiving a response from the remote server.");
    case 8:
        return QStringLiteral("The response was received successfully from the remote server.");
    case 9:
        return QStringLiteral("Disconnecting from the remote server.");
    case 10:
        return QStringLiteral("Disconnected from the remote server.");
    case 11:
        // State 11 also reads the control's response code and text, so the log line carries the
        // server's own reason.
        return QStringLiteral("An error has occurred while communicating with the ") + QStringLiteral("remote server.")
            + QLatin1Char('\n') + QStringLiteral("ErrorCode: ") + QString::number(m_inet->ResponseCode())
            + QStringLiteral(" : ") + m_inet->ResponseInfo();
    case 12:
        return QStringLiteral("The request was completed, all data has been received.");
    default:
        return QStringLiteral("Unknown state: ") + QString::number(State);
    }
}

void frmTransfer::Inet_StateChanged(int State)
{
    // Each state appends one line to the connection log; an error also closes the connection and
    // is copied to the information log.
    if (State == platform::httpstate::Error) {
        m_inet->Execute(QStringLiteral("CLOSE"));
        m_inet->Execute(QStringLiteral("QUIT"));
    }
    const QString sText = StateText(State);
    m_txtStatus += sText + QLatin1Char('\n');
    m_view->setStatusLog(m_txtStatus);
    if (State == platform::httpstate::Error)
        mShowNotice(sText);
}

void frmTransfer::mStartAnimation()
{
    m_tmrState.start();
}

void frmTransfer::mStopAnimation()
{
    // The timer stops before the closed icon is set, so no later tick replaces it.
    m_tmrState.stop();
    platform::DoEvents();
    mSetIcon(0, QStringLiteral("closed"));
    mSetIcon(1, QString());
}

void frmTransfer::mSetIcon(int index, const QString &key)
{
    // index must be 0 or 1: m_icons holds two keys, and at() throws std::out_of_range for any
    // other.
    m_icons.at(static_cast<size_t>(index)) = key;
    m_view->setIcon(index, key);
}

void frmTransfer::mSetStatusLine(const QString &text)
{
    m_lblStatus = text;
    m_view->setStatusLine(text);
}

void frmTransfer::mShowNotice(const QString &text)
{
    // The information log only grows: each notice adds one line and the whole text is sent to the
    // view again.
    m_txtUpdateInfo += text + QLatin1Char('\n');
    m_view->setUpdateInfo(m_txtUpdateInfo);
}

void frmTransfer::mSetInstallEnabled(bool enabled)
{
    // cmdInstall_Click tests this member, so the view's button alone cannot start a setup.
    m_bInstallEnabled = enabled;
    m_view->setInstallEnabled(enabled);
}

bool frmTransfer::mbIsVerifiedSetup(const QString &sPath) const
{
    // False for an empty path, an empty stored digest or an unreadable file (FileSha256 gives "");
    // both sides are lower-case hex, so equal bytes compare equal.
    return !sPath.isEmpty() && !m_sSetupDigest.isEmpty() && FileSha256(sPath) == m_sSetupDigest;
}

} // namespace ovlivupd
