#include "ovlivupd/clsUPDMain.h"

#include "common/modErrorHandling.h"
#include "ovlivupd/frmAsync.h"
#include "ovlivupd/modFunctions.h"

namespace ovlivupd {

clsUPDMain::clsUPDMain()
    : m_frmAsync(std::make_unique<frmAsync>(*this))
{
    program().mainObject = this;
    common::setProgramEnd([] { UnloadAllForms(); });
}

clsUPDMain::~clsUPDMain()
{
    if (program().mainObject == this)
        program().mainObject = nullptr;
}

void clsUPDMain::StartLiveUpdate(const QString &sHostPath, bool bDoRegUpld)
{
    m_sHostPath = sHostPath;
    m_bDoRegUpld = bDoRegUpld;
    program().busy = true;
    if (!m_frmAsync)
        m_frmAsync = std::make_unique<frmAsync>(*this);
    m_frmAsync->StartAsync();
}

void clsUPDMain::Quit()
{
    // The start form goes with this object: Quit may come from a window while the run is still on
    // the stack, and the run stops at its next step once the program has ended.
    common::ignoringErrors([this] {
        if (m_frmAsync)
            m_frmAsync->Stop();
        UnloadAllForms();
    });
}

bool clsUPDMain::IsBusy() const
{
    return program().busy;
}

} // namespace ovlivupd
