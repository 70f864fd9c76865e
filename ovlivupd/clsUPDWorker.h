#pragma once

#include "ovlivupd/clsUpdateInfo.h"
#include "ovlivupd/modFunctions.h"
#include "platform/net/HttpTransfer.h"

#include <QObject>
#include <QString>

#include <memory>

namespace ovlivupd {

class clsUPDMain;
class frmTransfer;

// One run of the live update: fetch the update information "update.txt", refresh the console's
// Go-menu file from "mgi.txt" and, in an interactive run, offer the update for the installed
// version, download its setup and show the result. Every transfer completes before GetFile
// returns; the worker still waits on its flags with the event loop running. A failure is reported
// to the error log, which ends the program; the run stops at its next step. The two information
// files are refused beyond a megabyte; every transfer has a time it must end in. One run at a
// time downloads into the program folder: a second one started meanwhile is reported and ends.
class clsUPDWorker : public QObject
{
    Q_OBJECT

public:
    explicit clsUPDWorker(clsUPDMain &objMain);
    ~clsUPDWorker() override;

    void StartFTP();

    // The entries of the last update information read, in file order.
    const UpdateEntries &Entries() const { return m_colUpdates; }
    // The first entry that lists the version as a whole version; null when none does.
    std::shared_ptr<clsUpdateInfo> mGetEntryForVersion(const QString &sVersion) const;
    // The transfer window (null before the first run).
    frmTransfer *TransferWindow() const { return m_objTransfer.get(); }

private:
    void mGetLiveUpdInfo();
    bool mbReadInfoFile(const QString &sFilePath);
    void mGetMGIFile();
    void mOfferUpdate();
    bool mGetUpdateFile(const QString &sURL);
    // Resets the flags and transfers the address within the limits; True when it completed.
    bool mbTransfer(const QString &sURL, Download kind, const platform::TransferLimits &limits);

    void m_objTransfer_GetComplete(const QString &sLocation);
    void m_objTransfer_ErrorOcured();

    clsUPDMain &m_objMain;
    std::unique_ptr<frmTransfer> m_objTransfer;
    UpdateEntries m_colUpdates;
    bool m_bTransferComplete = false;
    bool m_bTransferError = false;
    QString m_sDownloadedFile;
};

} // namespace ovlivupd
