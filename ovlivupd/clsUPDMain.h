#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace ovlivupd {

class frmAsync;

// The service object of the live-update program. A client (the console, through the program's
// command line) sets the installed version and the closing page and calls StartLiveUpdate, which
// returns at once; the run goes on from the start form's timer and the program ends by itself
// when it is over. Stand-alone (run mode 1), the start window starts the run and waits while
// IsBusy.
//
// Creating one makes it the program's main object and routes the error reporter's end of the
// program to UnloadAllForms.
class clsUPDMain
{
public:
    clsUPDMain();
    ~clsUPDMain();
    clsUPDMain(const clsUPDMain &) = delete;
    clsUPDMain &operator=(const clsUPDMain &) = delete;

    QString HostPath() const { return m_sHostPath; }
    bool DoRegUpld() const { return m_bDoRegUpld; }
    // Stores both, sets the busy flag and arms the start form's timer.
    void StartLiveUpdate(const QString &sHostPath, bool bDoRegUpld);
    // Ends the program; errors are ignored.
    void Quit();
    bool IsBusy() const;

    QString LiveUpdRegUserPage() const { return m_sPage; }
    void setLiveUpdRegUserPage(const QString &sPage) { m_sPage = sPage; }
    QString CurrentVersion() const { return m_sVersion; }
    void setCurrentVersion(const QString &sVersion) { m_sVersion = sVersion; }
    // 0: created by a client (the program ends after the run); 1: stand-alone.
    int16_t RunMode() const { return m_nRunMode; }
    void setRunMode(int16_t nRunMode) { m_nRunMode = nRunMode; }

    frmAsync *StartForm() const { return m_frmAsync.get(); }

private:
    std::unique_ptr<frmAsync> m_frmAsync;
    QString m_sHostPath;
    bool m_bDoRegUpld = false;
    QString m_sPage;
    QString m_sVersion;
    int16_t m_nRunMode = 0;
};

} // namespace ovlivupd
