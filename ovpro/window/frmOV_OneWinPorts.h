/*
 * Gives the main window's controllers two adapters over the window's private state: TrafficPort
 * answers OneWinPort and CommandsPort answers OneWinCommandsPort. Each holds only a reference to
 * the window, so neither may outlive it, and forwards every call to the window's own procedures,
 * to one of its controllers, or to a control (grid model, panels, switch, pop-up menu, transfer
 * list, member pane). Station numbers outside 1 to m_nPCCount are stopped in the port, giving null
 * or true, before they reach the window's station records. CommandsPort also hands panels out
 * behind IStationPanel wrappers, keeps one per loaded pre-paid element, and turns grid pixels into
 * twips at the window's logical DPI.
 */
#pragma once

// The main window as its controllers see it: frmOV_OneWin's two ports. Only frmOV_OneWin.cpp
// includes this; the ports read the window's private members.

#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinCommandsPort.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinSelection.h"
#include "ovpro/window/OneWinTraffic.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "panes/patronaccnt/ucPatronAccnt.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/TwoPositionSwitch.h"

#include <QAction>
#include <QComboBox>

#include <map>

namespace ovpro {

namespace onewincols {
// Column indexes of the station grid fgSystems; the ports read and set the check box in ColCheck,
// and the other columns are named here for the rest of the window.
constexpr int ColPicture = 0;
constexpr int ColCheck = 1;
constexpr int ColName = 2;
constexpr int ColBookmark = 3;
constexpr int ColTime = 4;
} // namespace onewincols

// The window as OneWinPort: a thin forwarder that reads and writes the window's fields directly
// and null-checks only the member pane and the members it is handed.
class frmOV_OneWin::TrafficPort : public OneWinPort
{
public:
    explicit TrafficPort(frmOV_OneWin &w)
        : w(w)
    { }

    // Dereferences the window's one-window object, so the port may only be asked for it once the
    // window holds one.
    clsOneWindow &m_objOneWindow() override { return *w.m_objOneWindow; }
    int16_t m_nPCCount() const override { return w.m_nPCCount; }
    bool m_bUseWarden() const override { return w.m_bUseWarden; }
    int16_t m_nConnectionMode() const override { return w.m_nConnectionMode; }
    bool m_bHidePatronAccnt() const override { return w.m_bHidePatronAccnt; }
    // A window made without the members service has no pane to show.
    void setHidePatronAccnt(bool bHide) override { w.m_bHidePatronAccnt = bHide || !w.m_ucPatronAccnt1; }
    QObject *Me() override { return &w; }
    void setFormEnabled(bool bEnabled) override { w.setEnabled(bEnabled); }

    // Example: with 12 PCs, station 0 or 13 gives null here and never reaches the window's
    // records.
    std::shared_ptr<clsOW_Member> mobjGetOWMember(int16_t nStation) override
    {
        if (nStation < 1 || nStation > w.m_nPCCount)
            return nullptr;
        return w.mobjGetOWMember(nStation);
    }
    int16_t mnSelectedStation() override { return w.mnSelectedStation(); }
    QString msSelectedStationKey() override { return w.msSelectedStationKey(); }
    void mSetRowState(int16_t nRow, int16_t nPicture) override { w.mSetRowState(nRow, nPicture); }
    void mSetRowTime(int16_t nRow, const QString &sText) override { w.mSetRowTime(nRow, sText); }
    void mSetStationInUse(int16_t nStation, bool bInUse) override { w.mSetStationInUse(nStation, bInUse); }
    void mSetTransferState(int16_t nPanel) override { w.mSetTransferState(nPanel); }
    QString mBuildWardenMsgText(guardlink::EWardenMsg eStatus, int32_t lMinutes, const QString &sPrePaidName,
        int32_t lTimeLimit, int16_t nStation) override
    {
        return w.mBuildWardenMsgText(eStatus, lMinutes, sPrePaidName, lTimeLimit, nStation);
    }
    const guardlink::clsWardenMsg &mobjWardenMsg() const override { return *w.mobjWardenMsg; }
    void mSetStatusBar(int16_t nPanel, const QString &sText) override { w.mSetStatusBar(nPanel, sText); }
    void mShowPCsInUse() override { w.mShowPCsInUse(); }
    // A null member counts as not free, mbLoadB4FromOWMember gives false for it, and
    // mSetSystemIcon leaves every row as it is.
    bool mbIsPCFree(const std::shared_ptr<clsOW_Member> &objMember) override
    {
        return objMember && w.mbIsPCFree(*objMember);
    }
    bool mbLoadB4FromOWMember(int16_t nStation, const std::shared_ptr<clsOW_Member> &objMember) override
    {
        return objMember && w.mbLoadB4FromOWMember(nStation, *objMember);
    }
    void mSetSystemIcon(const std::shared_ptr<clsOW_Member> &objMember) override
    {
        if (objMember)
            w.mSetSystemIcon(*objMember);
    }
    bool mbGetOWDetailsForOvan(int16_t nStation) override { return w.mbGetOWDetailsForOvan(nStation); }
    bool mbGetOWDetailsFromOvan(int16_t nStation) override
    {
        // Before the first selection there is no station whose panel could be kept.
        if (nStation < 1 || nStation > w.m_nPCCount)
            return true;
        return w.mbGetOWDetailsFromOvan(nStation);
    }

    int fgSystems_Rows() override { return grid().Rows(); }
    QString fgSystems_TextMatrix(int nRow, int nCol) override { return grid().TextMatrix(nRow, nCol); }
    // True only when the check column's flexcpChecked value equals flexChecked; any other value
    // reads as unchecked.
    bool fgSystems_Checked(int nRow) override
    {
        return grid().Cell(platform::flexcpChecked, nRow, onewincols::ColCheck).toInt() == platform::flexChecked;
    }
    void fgSystems_SetChecked(int nRow, bool bChecked) override
    {
        grid().setCell(platform::flexcpChecked, nRow, onewincols::ColCheck,
            bChecked ? platform::flexChecked : platform::flexUnchecked);
    }
    // Selection goes through the window's mSelectCell, as in CommandsPort, rather than setting the
    // grid's cursor directly.
    void fgSystems_Select(int nRow, int nCol) override { w.mSelectCell(nRow, nCol); }

    void ovaScreen_SetVisible(bool bVisible) override { w.m_ovaScreen->setVisible(bVisible); }
    void ovaScreen_ZOrder() override { w.m_ovaScreen->raise(); }
    void ovaScreen_SetCaption(const QString &sCaption) override { w.m_ovaScreen->setCaption(sCaption); }
    void ovaScreen_ClearAll() override { w.m_ovaScreen->ClearAll(); }
    void ovaScreen_ValidateGUI() override { w.m_ovaScreen->ValidateGUI(); }
    bool ovaScreen_CanStart() override { return w.m_ovaScreen->CanStart(); }
    bool ovaScreen_CanEnd() override { return w.m_ovaScreen->CanEnd(); }
    QString ovaScreen_LogString() override { return w.m_ovaScreen->LogString(); }

    // ovaB4Screen gives null for an element that is not loaded and these forwarders dereference
    // it, so Index must name a loaded pre-paid element.
    void ovaB4Screen_SetVisible(int16_t Index, bool bVisible) override { w.ovaB4Screen(Index)->setVisible(bVisible); }
    void ovaB4Screen_ZOrder(int16_t Index) override { w.ovaB4Screen(Index)->raise(); }
    QString ovaB4Screen_ChargeName(int16_t Index) override { return w.ovaB4Screen(Index)->ChargeName(); }
    QString ovaB4Screen_TxtValue1st(int16_t Index) override { return w.ovaB4Screen(Index)->TxtValue1st(); }
    QString ovaB4Screen_TxtValue2nd(int16_t Index) override { return w.ovaB4Screen(Index)->TxtValue2nd(); }
    bool ovaB4Screen_StopTime(int16_t Index) override { return w.ovaB4Screen(Index)->StopTime(); }
    bool ovaB4Screen_CanStart(int16_t Index) override { return w.ovaB4Screen(Index)->CanStart(); }
    bool ovaB4Screen_CanEnd(int16_t Index) override { return w.ovaB4Screen(Index)->CanEnd(); }
    void ovaB4Screen_ClearAll(int16_t Index) override { w.ovaB4Screen(Index)->ClearAll(); }
    QString ovaB4Screen_LogString(int16_t Index) override { return w.ovaB4Screen(Index)->LogString(); }

    // The dispatch ids pass to the switch unchanged; the port gives them no meaning.
    bool ucSwitch_Get(int nDispId) override { return w.m_ucSwitch->dispGet(nDispId); }
    void ucSwitch_Set(int nDispId, bool bValue) override { w.m_ucSwitch->dispSet(nDispId, bValue); }

    // Each of these reaches into the menus object the window owns, so the menus must be built
    // before the controllers call them.
    void mnuPopUpSwitchMode_SetEnabled(bool bEnabled) override { w.m_menus->mnuPopUpSwitchMode->setEnabled(bEnabled); }
    void mnuPopUpPing_SetEnabled(bool bEnabled) override { w.m_menus->mnuPopUpPing->setEnabled(bEnabled); }
    void mnuPopUpStart_SetEnabled(bool bEnabled) override { w.m_menus->mnuPopUpStart->setEnabled(bEnabled); }
    void mnuPopUpEnd_SetEnabled(bool bEnabled) override { w.m_menus->mnuPopUpEnd->setEnabled(bEnabled); }
    void mnuPopUpRestart_SetEnabled(bool bEnabled) override { w.m_menus->mnuPopUpRestart->setEnabled(bEnabled); }
    void mnuPopUpShutdown_SetEnabled(bool bEnabled) override { w.m_menus->mnuPopUpShutdown->setEnabled(bEnabled); }

    void cboTransfer_Clear() override { w.m_cboTransfer->clear(); }
    void cboTransfer_AddItem(const QString &sItem) override { w.m_cboTransfer->addItem(sItem); }
    QString cboTransfer_Text() override { return w.m_cboTransfer->currentText(); }
    void cboTransfer_SetListIndex(int nIndex) override { w.m_cboTransfer->setCurrentIndex(nIndex); }

    // Every member pane call does nothing when the window has no pane, and ucPatronAccnt1_MemberID
    // then returns an empty string.
    void ucPatronAccnt1_SetVisible(bool bVisible) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->setVisible(bVisible);
    }
    void ucPatronAccnt1_SetEditMode(int nMode) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->setEditMode(nMode);
    }
    void ucPatronAccnt1_SetHideTransactions(bool bHide) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->setHideTransactions(bHide);
    }
    void ucPatronAccnt1_SetOCXBorderStyle(int nStyle) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->setOCXBorderStyle(nStyle);
    }
    void ucPatronAccnt1_SetHideSearch(bool bHide) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->setHideSearch(bHide);
    }
    void ucPatronAccnt1_SetMemberIDsCombo(const patronstore::MemberCollection &colMembers) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->SetMemberIDsCombo(colMembers);
    }
    void ucPatronAccnt1_ClearAll(int32_t lngWhatGrid) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->ClearAll(lngWhatGrid);
    }
    void ucPatronAccnt1_FetchMember(const QString &strMemID) override
    {
        if (auto *pane = w.m_ucPatronAccnt1)
            pane->FetchMember(strMemID);
    }
    QString ucPatronAccnt1_MemberID() override
    {
        return w.m_ucPatronAccnt1 ? w.m_ucPatronAccnt1->MemberID() : QString();
    }

private:
    // The model behind the grid widget; rows, text and check states are all read from it rather
    // than from the view.
    platform::FlexGridModel &grid() { return w.m_fgSystems->grid(); }

    frmOV_OneWin &w;
};

// The window as OneWinCommandsPort: the same forwarding as TrafficPort, plus pixel-to-twip
// measures of the grid and IStationPanel wrappers for the post-paid panel and for each loaded
// pre-paid element.
class frmOV_OneWin::CommandsPort : public OneWinCommandsPort
{
public:
    // m_ovaScreen wraps whatever post-paid panel the window holds at this moment and is never
    // renewed, so the port must be made after that panel.
    explicit CommandsPort(frmOV_OneWin &w)
        : w(w)
        , m_ovaScreen(w.m_ovaScreen)
    { }

    clsOneWindow &m_objOneWindow() override { return *w.m_objOneWindow; }
    int16_t m_nPCCount() const override { return w.m_nPCCount; }
    bool m_bUseWarden() const override { return w.m_bUseWarden; }
    bool m_bHidePatronAccnt() const override { return w.m_bHidePatronAccnt; }
    void setM_nScreenMode(int16_t nMode) override { w.m_nScreenMode = nMode; }

    int fgSystems_Rows() const override { return grid().Rows(); }
    // Returns the raw flexcpChecked value for any column, unlike TrafficPort's true or false for
    // the check column alone.
    int fgSystems_CellChecked(int nRow, int nCol) const override
    {
        return grid().Cell(platform::flexcpChecked, nRow, nCol).toInt();
    }
    int fgSystems_MouseRow() const override { return w.m_fgSystems->MouseRow(); }
    void fgSystems_Select(int nRow, int nCol) override { w.mSelectCell(nRow, nCol); }
    // Measured on the grid as drawn, so the splitter lands right behind the last column
    // whatever the font made of the designed widths.
    int fgSystems_ColPos(int nCol) const override
    {
        const auto *view = w.m_fgSystems;
        // Example: frame 1 px, column 0 of 20 px, column 1 of 30 px, nCol 2: 1 + 20 + 30 = 51 px,
        // which at 96 DPI is 51 * 1440 / 96 = 765 twips; an nCol beyond the last column stops at
        // the last one.
        int pixels = view->frameWidth();
        for (int c = 0; c < nCol && c < grid().Cols(); ++c)
            if (!grid().ColHidden(c))
                pixels += view->columnWidth(c);
        return twips(pixels);
    }
    int fgSystems_ColWidth(int nCol) const override
    {
        // A hidden column measures 0 twips, matching ColPos, which skips hidden columns.
        return grid().ColHidden(nCol) ? 0 : twips(w.m_fgSystems->columnWidth(nCol));
    }
    IStationPanel &ovaScreen() override { return m_ovaScreen; }
    IStationPanel *ovaB4Screen(int16_t nIndex) override
    {
        // An element that is not loaded loses any wrapper kept for it, so a later load of the same
        // index starts from a new one.
        if (!w.isB4Loaded(nIndex)) {
            m_elements.erase(nIndex);
            return nullptr;
        }
        auto *element = w.ovaB4Screen(nIndex);
        auto &panel = m_elements[nIndex];
        // A wrapper is rebuilt when the widget under the index has been replaced, so a reloaded
        // element never gets the wrapper of the one it replaced.
        if (!panel || panel->widget() != element)
            panel = std::make_unique<StationPanelOf<ovan21::ucB4Screen>>(element);
        return panel.get();
    }
    void ovaB4Screen_Unload(int16_t nIndex) override
    {
        // The wrapper goes before the element is unloaded, so m_elements holds no wrapper for a
        // widget the window has dropped.
        m_elements.erase(nIndex);
        w.mUnloadB4Element(nIndex);
    }
    bool ucSwitch_dispGet(int32_t nDispId) const override { return w.m_ucSwitch->dispGet(nDispId); }
    void ucSwitch_dispSet(int32_t nDispId, bool bValue) override { w.m_ucSwitch->dispSet(nDispId, bValue); }

    void mSet_OptionFlags() override { w.mSet_OptionFlags(); }
    bool mbLoadControls(int16_t nIndex) override { return w.mbLoadControls(nIndex); }

    int16_t mnSelectedStation() const override { return w.mnSelectedStation(); }
    QString msSelectedStationKey() const override { return w.msSelectedStationKey(); }
    void mPingAll() override { w.mPingAll(); }
    void mDoWardenUpdateForCheckedSystems(int32_t nStatus) override
    {
        // The commands pass the warden status as a plain integer, and it is cast to
        // guardlink::EWardenMsg as it stands; mBuildWardenMsgText below does the same.
        w.m_traffic->mDoWardenUpdateForCheckedSystems(static_cast<guardlink::EWardenMsg>(nStatus));
    }
    void mSetStationInUse(int16_t nPCIndex, bool bInUse) override { w.mSetStationInUse(nPCIndex, bInUse); }
    void mSetPopUpState() override { w.m_traffic->mSetPopUpState(); }
    QString mBuildWardenMsgText(
        int32_t nStatus, int32_t lMinutes, const QString &sRatePlan, int32_t lTimeLimit, int16_t nStation) override
    {
        return w.mBuildWardenMsgText(
            static_cast<guardlink::EWardenMsg>(nStatus), lMinutes, sRatePlan, lTimeLimit, nStation);
    }

    bool mbGetOWDetailsFromOvan(int16_t nStation) override { return w.mbGetOWDetailsFromOvan(nStation); }
    void mShowPCsInUse() override { w.mShowPCsInUse(); }
    void mSetSystemIcon(clsOW_Member &objMember) override { w.mSetSystemIcon(objMember); }
    // Same station range check as TrafficPort: a station outside 1 to m_nPCCount gives null.
    std::shared_ptr<clsOW_Member> mobjGetOWMember(int16_t nStation) override
    {
        if (nStation < 1 || nStation > w.m_nPCCount)
            return nullptr;
        return w.mobjGetOWMember(nStation);
    }

    void mUpdatePCConnections() override { w.m_selection->mUpdatePCConnections(); }

    bool QuitProgram() override { return w.QuitProgram(); }
    // Each console procedure may be empty: a void call then does nothing, and one that returns
    // bool gives false without being called.
    void Re_Initialise() override
    {
        if (console().Re_Initialise)
            console().Re_Initialise();
    }
    void ShowFile(int16_t nWhat, const QString &sTarget) override { ovpro::ShowFile(w.m_objMain, nWhat, sTarget); }
    void CreateDailyReport() override
    {
        if (console().CreateDailyReport)
            console().CreateDailyReport();
    }
    void CreateEndOfShiftReport() override
    {
        if (console().CreateEndOfShiftReport)
            console().CreateEndOfShiftReport();
    }
    bool SignOnOff(int32_t nMode) override { return console().SignOnOff && console().SignOnOff(nMode); }
    bool Logon(int16_t nProgramID, int &accountID) override
    {
        return console().Logon && console().Logon(nProgramID, accountID);
    }
    bool ShowFormOptions(int accountID) override
    {
        return console().ShowFormOptions && console().ShowFormOptions(accountID);
    }
    bool ShowWardenConfig() override { return console().ShowWardenConfig && console().ShowWardenConfig(); }
    int16_t PingPC(const QString &sPCName, QString &sNetworkPath) override
    {
        return w.m_shared.calls.PingPC(sPCName, sNetworkPath);
    }
    void Updatewarden(const QString &sPCName, const QString &sData) override { w.Updatewarden(sPCName, sData); }
    bool LiveUPDService() override { return console().LiveUPDService && console().LiveUPDService(); }

private:
    const platform::FlexGridModel &grid() const { return w.m_fgSystems->grid(); }
    // 1440 twips to the inch: at 96 DPI, 48 px gives 48 * 1440 / 96 = 720 twips; integer division
    // drops any remainder, and the max keeps a DPI of 0 from dividing by zero.
    int twips(int pixels) const { return pixels * 1440 / std::max(1, w.logicalDpiX()); }
    const Shared::Console &console() const { return w.m_shared.console; }

    frmOV_OneWin &w;
    StationPanelOf<ovan14::ctlOvan14> m_ovaScreen;
    // Wrappers for the pre-paid elements by element index, made on the first ovaB4Screen call for
    // a loaded element and dropped on unload or when the element is found unloaded.
    std::map<int16_t, std::unique_ptr<StationPanelOf<ovan21::ucB4Screen>>> m_elements;
};

} // namespace ovpro
