#pragma once

#include "platform/SwitchDispatch.h"

#include <QString>

#include <cstdint>
#include <memory>

class QWidget;

namespace ovpro {

class clsOneWindow;
class clsOW_Member;

// What the menus, the toolbar and the layout use of a station panel: the shared post-paid panel
// or one pre-paid element. Both panel kinds have these members, so StationPanelOf below wraps
// either without this header knowing them.
class IStationPanel
{
public:
    virtual ~IStationPanel() = default;
    virtual bool InUse() const = 0;
    virtual QString LogString() const = 0;
    virtual void ClearAll() = 0;
    virtual bool Start() = 0;
    virtual bool StopTime() = 0;
    // The panel as a control of the window: its extender (position, size, visibility, front).
    virtual QWidget *widget() const = 0;
};

template <typename Panel> class StationPanelOf : public IStationPanel
{
public:
    explicit StationPanelOf(Panel *panel)
        : m_panel(panel)
    { }
    bool InUse() const override { return m_panel->InUse(); }
    QString LogString() const override { return m_panel->LogString(); }
    void ClearAll() override { m_panel->ClearAll(); }
    bool Start() override { return m_panel->Start(); }
    bool StopTime() override { return m_panel->StopTime(); }
    QWidget *widget() const override { return m_panel; }

private:
    Panel *m_panel;
};

// The main window as its menus, toolbar, operator commands and layout see it: its form-level
// fields, the controls they drive, the window's own procedures they call, and the console's
// shared procedures behind the commands. The window implements it (forwarding the shared
// procedures to the start-up module), tests implement it with a recording fake.
class OneWinCommandsPort
{
public:
    virtual ~OneWinCommandsPort() = default;

    // Form-level fields of the window.
    virtual clsOneWindow &m_objOneWindow() = 0;
    virtual int16_t m_nPCCount() const = 0;
    virtual bool m_bUseWarden() const = 0;
    virtual bool m_bHidePatronAccnt() const = 0;
    virtual void setM_nScreenMode(int16_t nMode) = 0;

    // Controls of the window.
    // The station grid: row count, the check box state of a cell (1 = ticked), the row under
    // the pointer at the last mouse event, selecting a cell (which raises the selection change),
    // and the left position and width of a column in twips.
    virtual int fgSystems_Rows() const = 0;
    virtual int fgSystems_CellChecked(int nRow, int nCol) const = 0;
    virtual int fgSystems_MouseRow() const = 0;
    virtual void fgSystems_Select(int nRow, int nCol) = 0;
    virtual int fgSystems_ColPos(int nCol) const = 0;
    virtual int fgSystems_ColWidth(int nCol) const = 0;
    virtual IStationPanel &ovaScreen() = 0;
    // Element nIndex of the pre-paid panel array; nullptr while it is not loaded.
    virtual IStationPanel *ovaB4Screen(int16_t nIndex) = 0;
    virtual void ovaB4Screen_Unload(int16_t nIndex) = 0;
    // The switch's properties by dispatch identifier.
    virtual bool ucSwitch_dispGet(int32_t nDispId) const = 0;
    virtual void ucSwitch_dispSet(int32_t nDispId, bool bValue) = 0;

    // The window's start-up and panels.
    virtual void mSet_OptionFlags() = 0;
    virtual bool mbLoadControls(int16_t nIndex) = 0;

    // The window's guard traffic.
    virtual int16_t mnSelectedStation() const = 0;
    virtual QString msSelectedStationKey() const = 0;
    virtual void mPingAll() = 0;
    virtual void mDoWardenUpdateForCheckedSystems(int32_t nStatus) = 0;
    virtual void mSetStationInUse(int16_t nPCIndex, bool bInUse) = 0;
    virtual void mSetPopUpState() = 0;
    virtual QString mBuildWardenMsgText(
        int32_t nStatus, int32_t lMinutes, const QString &sRatePlan, int32_t lTimeLimit, int16_t nStation)
        = 0;

    // The window's station grid and panel exchange.
    virtual bool mbGetOWDetailsFromOvan(int16_t nStation) = 0;
    virtual void mShowPCsInUse() = 0;
    virtual void mSetSystemIcon(clsOW_Member &objMember) = 0;
    virtual std::shared_ptr<clsOW_Member> mobjGetOWMember(int16_t nStation) = 0;

    // The window's station selection.
    virtual void mUpdatePCConnections() = 0;

    // The console's shared procedures.
    // The orderly exit. False when the operator declined to exit at its staff question: the
    // console then runs on, so the callers write the recovery file again. True when the console
    // has ended: the window is on its way out and the callers touch nothing more.
    virtual bool QuitProgram() = 0;
    virtual void Re_Initialise() = 0;
    virtual void ShowFile(int16_t nWhat, const QString &sTarget) = 0;
    virtual void CreateDailyReport() = 0;
    virtual void CreateEndOfShiftReport() = 0;
    virtual bool SignOnOff(int32_t nMode) = 0;
    virtual bool Logon(int16_t nProgramID, int &accountID) = 0;
    virtual bool ShowFormOptions(int accountID) = 0;
    virtual bool ShowWardenConfig() = 0;
    virtual int16_t PingPC(const QString &sPCName, QString &sNetworkPath) = 0;
    virtual void Updatewarden(const QString &sPCName, const QString &sData) = 0;
    virtual bool LiveUPDService() = 0;
};

} // namespace ovpro
