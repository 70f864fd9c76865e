#include "ovlivupd/frmAsync.h"

#include "ovlivupd/clsUPDMain.h"
#include "ovlivupd/clsUPDWorker.h"
#include "ovlivupd/modFunctions.h"

namespace ovlivupd {

frmAsync::frmAsync(clsUPDMain &objMain)
    : m_objMain(objMain)
{
    m_tmrAsync.setInterval(500);
    connect(&m_tmrAsync, &QTimer::timeout, this, &frmAsync::tmrAsync_Timer);
}

frmAsync::~frmAsync() = default;

void frmAsync::StartAsync()
{
    m_tmrAsync.start();
}

void frmAsync::Stop()
{
    m_tmrAsync.stop();
}

void frmAsync::tmrAsync_Timer()
{
    // The run lets the event loop go on (transfers, the modal window), so ticks can fall inside
    // it or after it; only the first one runs: a program makes one run.
    if (m_bStarted)
        return;
    m_bStarted = true;
    if (!m_objWorker)
        m_objWorker = std::make_unique<clsUPDWorker>(m_objMain);
    m_objWorker->StartFTP();
    m_tmrAsync.stop();
    if (m_objMain.RunMode() == 0 && !Ended())
        UnloadAllForms();
}

} // namespace ovlivupd
