#pragma once

#include "ovlivupd/ITransferView.h"
#include "ovlivupd/modFunctions.h"
#include "platform/net/HttpTransfer.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <array>
#include <memory>

namespace ovlivupd {

class clsUpdateInfo;

// The transfer window without its widgets: the HTTP transfer of one file into the program folder
// (GetFile), the connection and information logs, the state line and the animated pair of state
// icons, the offer of an update and the launch of its setup. What it decides is drawn by an
// ITransferView.
//
// A setup becomes runnable, and can be installed, only when its name ends in ".EXE" and the
// SHA-256 of its bytes equals the digest of its update entry; anything else takes the ".ZIP" road
// (no Install, the instructions shown). A setup whose bytes differ from its entry's digest is not
// kept at all.
class frmTransfer : public QObject
{
    Q_OBJECT

public:
    frmTransfer(std::unique_ptr<ITransferView> view, std::unique_ptr<platform::IHttpTransfer> inet);
    ~frmTransfer() override;

    bool IsCanceled() const { return m_bCanceled; }
    QString FilePath() const { return m_sFilePath; }
    void setFilePath(const QString &sFilePath) { m_sFilePath = sFilePath; }
    bool IsBusy() const { return m_bBusy; }

    // Fetches the address into the program folder, under the last segment of its path when
    // DownloadPath allows that name for what is fetched, and raises GetComplete with the file's
    // path before it returns. The body goes to disk as it comes, into the part file (that name
    // and ".part"), which takes the file's name once it is whole. An answer that is not a success
    // (a 404 page) keeps nothing and completes with an empty path. A name that is not allowed,
    // or a transfer that fails or exceeds its limits, keeps nothing, raises ErrorOcured and is
    // reported to the error log, which ends the program; a shown window first says when the
    // server did not answer in time, until Cancel. Cancel during the transfer stops it and ends
    // the program without a report.
    void GetFile(const QString &sURL, Download kind, const platform::TransferLimits &limits = {});

    void UpdateNotFound();
    // Announces the update; False when its setup file is already in the program folder. An entry
    // whose address names no setup (DownloadPath) is refused before anything is looked at,
    // fetched or written: reported to the error log, which ends the program. A present setup that
    // fails its entry's digest is deleted (and fetched again).
    bool ProceedWithDownload(const clsUpdateInfo &objUI);
    void UpdateDownloaded(const QString &sFilePath, const clsUpdateInfo &objUI);

    void Show();
    void ShowModal();
    void Hide();

    void cmdInstall_Click();
    void cmdCancel_Click();
    void tmrState_Timer();
    void Inet_StateChanged(int State);

    // What the window shows.
    QString StatusLine() const { return m_lblStatus; }
    QString StatusLog() const { return m_txtStatus; }
    QString UpdateInfo() const { return m_txtUpdateInfo; }
    QString Icon(int index) const { return m_icons.at(static_cast<size_t>(index)); }
    bool InstallEnabled() const { return m_bInstallEnabled; }
    bool CancelEnabled() const { return m_bCancelEnabled; }
    bool Animating() const { return m_tmrState.isActive(); }
    // The downloaded setup, set by UpdateDownloaded (or the verified one already present).
    QString SetupFilePath() const { return m_sSetupFilePath; }

    // The text a state number gives in the connection log.
    QString StateText(int State) const;

signals:
    void GetComplete(const QString &sLocation);
    void ErrorOcured();

private:
    void mStartAnimation();
    void mStopAnimation();
    void mSetIcon(int index, const QString &key);
    void mSetStatusLine(const QString &text);
    void mShowNotice(const QString &text);
    void mSetInstallEnabled(bool enabled);
    bool mbIsVerifiedSetup(const QString &sPath) const;

    std::unique_ptr<ITransferView> m_view;
    std::unique_ptr<platform::IHttpTransfer> m_inet;
    QTimer m_tmrState;
    int m_nStep = 0;

    QString m_lblStatus;
    QString m_txtStatus;
    QString m_txtUpdateInfo;
    std::array<QString, 2> m_icons;
    bool m_bInstallEnabled = false;
    bool m_bCancelEnabled = true;

    QString m_sSetupFilePath;
    QString m_sSetupDigest;
    bool m_bExe = false;
    bool m_bZip = false;
    bool m_bCanceled = false;
    // Cancel came while a transfer was under way.
    bool m_bTransferCanceled = false;
    // The window has been shown: an interactive run.
    bool m_bShown = false;
    bool m_bBusy = false;
    QString m_sFilePath;
};

} // namespace ovlivupd
