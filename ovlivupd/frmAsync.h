#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

namespace ovlivupd {

class clsUPDMain;
class clsUPDWorker;

// The start form, never shown: its timer lets StartLiveUpdate return to its caller before the
// run begins. The first tick runs the worker; a run started by a client ends the program after.
class frmAsync : public QObject
{
    Q_OBJECT

public:
    explicit frmAsync(clsUPDMain &objMain);
    ~frmAsync() override;

    void StartAsync();
    // Disarms the timer.
    void Stop();
    void tmrAsync_Timer();

    clsUPDWorker *Worker() const { return m_objWorker.get(); }
    bool TimerEnabled() const { return m_tmrAsync.isActive(); }

private:
    clsUPDMain &m_objMain;
    QTimer m_tmrAsync;
    std::unique_ptr<clsUPDWorker> m_objWorker;
    bool m_bStarted = false;
};

} // namespace ovlivupd
