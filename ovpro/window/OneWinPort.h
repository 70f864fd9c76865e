#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovpro/core/clsOW_Member.h"
#include "patronstore/PatronStoreHost.h"
#include "platform/SwitchDispatch.h"

#include <QString>

#include <cstdint>
#include <memory>

class QObject;

namespace ovpro {

class clsOneWindow;

// What the main window's guard traffic, control timer, station selection and member pane
// hosting need of the window itself: its state, its small station and grid procedures, and its
// controls. The window implements every member with its own procedure of the same name, so
// these controllers never see a widget.
class OneWinPort
{
public:
    virtual ~OneWinPort() = default;

    // ---- window state ----------------------------------------------------------------------
    virtual clsOneWindow &m_objOneWindow() = 0;
    virtual int16_t m_nPCCount() const = 0;
    virtual bool m_bUseWarden() const = 0;
    virtual int16_t m_nConnectionMode() const = 0;
    virtual bool m_bHidePatronAccnt() const = 0;
    // The member pane's set-up takes the flag from the settings each time it runs.
    virtual void setHidePatronAccnt(bool bHide) = 0;
    // The window itself (the owner of the pane's selection dialog).
    virtual QObject *Me() = 0;
    // The whole window enabled or disabled while a handler runs.
    virtual void setFormEnabled(bool bEnabled) = 0;

    // ---- station and grid procedures ---------------------------------------------------------
    // 0, or a number without a station, gives no station.
    virtual std::shared_ptr<clsOW_Member> mobjGetOWMember(int16_t nStation) = 0;
    virtual int16_t mnSelectedStation() = 0;
    virtual QString msSelectedStationKey() = 0;
    virtual void mSetRowState(int16_t nRow, int16_t nPicture) = 0;
    virtual void mSetRowTime(int16_t nRow, const QString &sText) = 0;
    virtual void mSetStationInUse(int16_t nStation, bool bInUse) = 0;
    // -1: the post-paid panel; otherwise a pre-paid element's index.
    virtual void mSetTransferState(int16_t nPanel) = 0;
    // Fills the window's one guard message object and gives the line for the guard; a station
    // number of 0 names the selected station.
    virtual QString mBuildWardenMsgText(guardlink::EWardenMsg eStatus, int32_t lMinutes, const QString &sPrePaidName,
        int32_t lTimeLimit, int16_t nStation)
        = 0;
    // The window's one guard message object, as the last build left it.
    virtual const guardlink::clsWardenMsg &mobjWardenMsg() const = 0;
    virtual void mSetStatusBar(int16_t nPanel, const QString &sText) = 0;
    virtual void mShowPCsInUse() = 0;
    virtual bool mbIsPCFree(const std::shared_ptr<clsOW_Member> &objMember) = 0;
    virtual bool mbLoadB4FromOWMember(int16_t nStation, const std::shared_ptr<clsOW_Member> &objMember) = 0;
    virtual void mSetSystemIcon(const std::shared_ptr<clsOW_Member> &objMember) = 0;
    virtual bool mbGetOWDetailsForOvan(int16_t nStation) = 0;
    virtual bool mbGetOWDetailsFromOvan(int16_t nStation) = 0;

    // ---- the station grid fgSystems ----------------------------------------------------------
    virtual int fgSystems_Rows() = 0;
    virtual QString fgSystems_TextMatrix(int nRow, int nCol) = 0;
    // The check box of column 1.
    virtual bool fgSystems_Checked(int nRow) = 0;
    virtual void fgSystems_SetChecked(int nRow, bool bChecked) = 0;
    // Moves the current cell; the window's selection handler runs as for the operator's click.
    virtual void fgSystems_Select(int nRow, int nCol) = 0;

    // ---- the shared post-paid panel ovaScreen ------------------------------------------------
    virtual void ovaScreen_SetVisible(bool bVisible) = 0;
    virtual void ovaScreen_ZOrder() = 0;
    virtual void ovaScreen_SetCaption(const QString &sCaption) = 0;
    virtual void ovaScreen_ClearAll() = 0;
    virtual void ovaScreen_ValidateGUI() = 0;
    virtual bool ovaScreen_CanStart() = 0;
    virtual bool ovaScreen_CanEnd() = 0;
    virtual QString ovaScreen_LogString() = 0;

    // ---- the pre-paid panel array ovaB4Screen (element Index is station Index + 1) -----------
    virtual void ovaB4Screen_SetVisible(int16_t Index, bool bVisible) = 0;
    virtual void ovaB4Screen_ZOrder(int16_t Index) = 0;
    virtual QString ovaB4Screen_ChargeName(int16_t Index) = 0;
    virtual QString ovaB4Screen_TxtValue1st(int16_t Index) = 0;
    virtual QString ovaB4Screen_TxtValue2nd(int16_t Index) = 0;
    // Presses the element's action button when it is enabled.
    virtual bool ovaB4Screen_StopTime(int16_t Index) = 0;
    virtual bool ovaB4Screen_CanStart(int16_t Index) = 0;
    virtual bool ovaB4Screen_CanEnd(int16_t Index) = 0;
    virtual void ovaB4Screen_ClearAll(int16_t Index) = 0;
    virtual QString ovaB4Screen_LogString(int16_t Index) = 0;

    // ---- the panel switch ucSwitch -----------------------------------------------------------
    virtual bool ucSwitch_Get(int nDispId) = 0;
    virtual void ucSwitch_Set(int nDispId, bool bValue) = 0;

    // ---- the station pop-up menu mnuPopUp ----------------------------------------------------
    virtual void mnuPopUpSwitchMode_SetEnabled(bool bEnabled) = 0;
    virtual void mnuPopUpPing_SetEnabled(bool bEnabled) = 0;
    virtual void mnuPopUpStart_SetEnabled(bool bEnabled) = 0;
    virtual void mnuPopUpEnd_SetEnabled(bool bEnabled) = 0;
    virtual void mnuPopUpRestart_SetEnabled(bool bEnabled) = 0;
    virtual void mnuPopUpShutdown_SetEnabled(bool bEnabled) = 0;

    // ---- the transfer list cboTransfer -------------------------------------------------------
    virtual void cboTransfer_Clear() = 0;
    virtual void cboTransfer_AddItem(const QString &sItem) = 0;
    virtual QString cboTransfer_Text() = 0;
    virtual void cboTransfer_SetListIndex(int nIndex) = 0;

    // ---- the member account pane ucPatronAccnt1 ----------------------------------------------
    virtual void ucPatronAccnt1_SetVisible(bool bVisible) = 0;
    virtual void ucPatronAccnt1_SetEditMode(int nMode) = 0;
    virtual void ucPatronAccnt1_SetHideTransactions(bool bHide) = 0;
    virtual void ucPatronAccnt1_SetOCXBorderStyle(int nStyle) = 0;
    virtual void ucPatronAccnt1_SetHideSearch(bool bHide) = 0;
    virtual void ucPatronAccnt1_SetMemberIDsCombo(const patronstore::MemberCollection &colMembers) = 0;
    virtual void ucPatronAccnt1_ClearAll(int32_t lngWhatGrid) = 0;
    virtual void ucPatronAccnt1_FetchMember(const QString &strMemID) = 0;
    virtual QString ucPatronAccnt1_MemberID() = 0;
};

} // namespace ovpro
