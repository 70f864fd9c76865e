#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovdblib/clsHookItem.h"
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"
#include "patronstore/PatronStoreHost.h"

#include <QDateTime>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;

namespace platform {
class FlexGrid;
class TwoPositionSwitch;
} // namespace platform
namespace ovan14 {
class ctlOvan14;
class PanelLibrary;
} // namespace ovan14
namespace ovan21 {
class ucB4Screen;
}
namespace patronaccnt {
class ucPatronAccnt;
struct CurrentMember;
} // namespace patronaccnt

namespace ovpro {

class clsOV_Main;

// The console's main window: every PC of the hall as a row of the station grid, the panel of
// the selected station beside it, and the handlers that turn the panels' button events into
// hook runs, guard messages, log lines, takings, member charges and bills.
//
// Station n is row n of the grid, item n of the station records and element n - 1 of the
// pre-paid panels. The one post-paid panel always shows the selected station; every pre-paid
// element keeps its own station's session and counts down on its own, selected or not.
//
// Guard replies, the control timer, menus, the window layout, the member pane's hosting and
// station selection are handled by the overridable members near the end of the class.
class frmOV_OneWin : public QMainWindow
{
    Q_OBJECT

public:
    // What the window shares with the rest of the console.
    struct Shared
    {
        // The post-paid panels' shared charge engine holder; null: one of the window's own.
        std::shared_ptr<ovan14::PanelLibrary> panelLibrary;
        // The members service of the console; null: the window has no member pane.
        patronstore::HostPtr memberHost;
        std::shared_ptr<patronaccnt::CurrentMember> currentMember;
        // Called before pre-paid element nIndex is made; a number other than 0 is the error
        // the making fails with (6, 7 or 372: out of resources). Empty: never fails.
        std::function<int(int16_t nIndex)> b4PanelLoadFault;
    };

    explicit frmOV_OneWin(clsOV_Main &objMain, Shared shared = {}, QWidget *parent = nullptr);
    ~frmOV_OneWin() override;

    // Sets the window up; False as soon as a step fails (the start-up then ends the console).
    bool Initialise();

    // Start-up and panels.
    bool mbSet_Enviroment();
    bool mSet_OptionFlags();
    bool mbLoadControls(int16_t nIndex);
    bool mbScreenInit();
    bool mbB4ScreenInit(int16_t nIndex);
    bool mbSet_Values();
    bool mbB4AssignValues(int16_t nIndex);
    bool mbLoadB4FromOWMember(int16_t nStation, clsOW_Member &objMember);
    void mSetStatusBar(int16_t nPanel, const QString &sText);
    void mShowPCsInUse();
    bool mbIsPCFree(const clsOW_Member &objMember) const;

    // Station grid and panel exchange.
    bool mbLoadGridSystems();
    void mSetSystemIcon(const clsOW_Member &objMember);
    bool mbGetOWDetailsForOvan(int16_t nStation);
    bool mbGetOWDetailsFromOvan(int16_t nStation);

    // Station and grid helpers.
    QString mBuildWardenMsgText(
        guardlink::EWardenMsg eStatus, int32_t lMinutes, const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC);
    std::shared_ptr<clsOW_Member> mobjGetOWMember(int16_t nStation);
    int16_t mnSelectedStation() const;
    QString msSelectedStationKey() const;
    void mSetRowState(int16_t nRow, int16_t nPicture);
    void mSetRowTime(int16_t nRow, const QString &sText);
    void mRunHook(ovdblib::EHookID eHook);
    void mSetStationInUse(int16_t nStation, bool bInUse);
    void mSetTransferState(int16_t nPanel);
    bool mbEnableDontRunWarden() const;

    // The panels' events.
    void ovaScreen_StartCick();
    void ovaScreen_EndClick();
    void ovaScreen_SaveClick(double dTotal, double UserCharge, double TotalGoods, const QString &DetailedGoods);
    void ovaScreen_ClearClick();
    void ovaB4Screen_StartCick(int16_t Index, QString &sTime);
    void ovaB4Screen_AddTimeCick(int16_t Index, int32_t lMinutesToUse, int32_t lNewTimeLimit);
    void ovaB4Screen_MinuteElapsed(int16_t Index, int32_t lMinutesLeft);
    void ovaB4Screen_DontRunWarden(int16_t Index, int32_t nValue, int32_t lTimeLeft, int32_t lTimeLimit);
    void ovaB4Screen_EndClick(int16_t Index);
    void ovaB4Screen_SaveClick(
        int16_t Index, double dTotal, double UserCharge, double TotalGoods, const QString &DetailedGoods);
    void ovaB4Screen_ClearClick(int16_t Index);
    void chkDontPrintBills_Click();

    // Controls.
    platform::FlexGrid *fgSystems() const { return m_fgSystems; }
    ovan14::ctlOvan14 *ovaScreen() const { return m_ovaScreen; }
    // Element nIndex of the pre-paid panels; raises 340 when it is not loaded.
    ovan21::ucB4Screen *ovaB4Screen(int16_t nIndex) const;
    bool isB4Loaded(int16_t nIndex) const;
    platform::TwoPositionSwitch *ucSwitch() const { return m_ucSwitch; }
    patronaccnt::ucPatronAccnt *ucPatronAccnt1() const { return m_ucPatronAccnt1; }
    QCheckBox *chkDontPrintBills() const { return m_chkDontPrintBills; }
    QComboBox *cboTransfer() const { return m_cboTransfer; }
    QLabel *lblTransfer() const { return m_lblTransfer; }
    QTimer *tmrControl() const { return m_tmrControl; }
    QToolBar *tbrOV_Main() const { return m_tbrOV_Main; }
    // The text of status bar panel 1, 2 or 3.
    QString statusPanelText(int16_t nPanel) const;
    // The pictures of the image list imgSystems by key.
    const QHash<QString, QPixmap> &imgSystems() const { return m_imgSystems; }

    // The commands that need the guard (menu items and the toolbar's guard configuration
    // button); the menus put them where the operator finds them.
    QAction *mnuPopUpPing = nullptr;
    QAction *mnuPopUpRestart = nullptr;
    QAction *mnuPopUpShutdown = nullptr;
    QAction *mnuWardenConfig = nullptr;
    QAction *tbrWardenConfig = nullptr;
    QAction *mnuActionRestart = nullptr;
    QAction *mnuActionShutdown = nullptr;
    QAction *mnuActionLockSelected = nullptr;
    QAction *mnuActionUnLockSelected = nullptr;
    QAction *mnuActionResetAll = nullptr;
    QAction *mnuActionPingAll = nullptr;

    // Window state the other pieces of the window read and renew.
    clsOneWindow *oneWindow() const { return m_objOneWindow.get(); }
    int16_t pcCount() const { return m_nPCCount; }
    int32_t screenMode() const { return m_nScreenMode; }
    void setScreenMode(int32_t nMode) { m_nScreenMode = nMode; }
    const QStringList &userCaptions() const { return m_vUserCaptions; }
    bool useWarden() const { return m_bUseWarden; }
    bool useBookmark() const { return m_bUseBookmark; }
    bool hidePatronAccnt() const { return m_bHidePatronAccnt; }
    bool disableDontRunWarden() const { return m_bDisableDontRunWarden; }
    bool useHooks() const { return m_bUseHooks; }
    int16_t connectionMode() const { return m_nConnectionMode; }
    QDateTime lastAutoSave() const { return m_dtLastAutoSave; }
    void setLastAutoSave(const QDateTime &dt) { m_dtLastAutoSave = dt; }
    QDateTime lastPing() const { return m_dtLastPing; }
    void setLastPing(const QDateTime &dt) { m_dtLastPing = dt; }
    // The window's one outgoing guard message, null before the first was built.
    guardlink::clsWardenMsg *wardenMsg() const { return mobjWardenMsg.get(); }
    clsOV_Main &root() const { return m_objMain; }

    // Guard replies, pings, the control timer, station selection, the member pane, the
    // add-ins menu, the console's exit and the layout are the business of the console's other
    // window pieces; these are where they come in. The defaults do the least that keeps a
    // window usable on its own.
    virtual void ProcessWardenMsg(guardlink::clsWardenMsg *objWM);
    virtual void mPingAll();
    virtual void tmrControl_Timer();
    virtual void fgSystems_AfterRowColChange(int nOldRow, int nOldCol, int nNewRow, int nNewCol);
    // Default: takes the hide setting and hides the pane when it is set or absent.
    virtual void mSetPatronAccnt();
    virtual void mDisplayMemberAccnt(int16_t nStation);
    virtual void LoadAddInsMenu();
    virtual void QuitProgram();
    // Default: hands the text to the guard link when the PC has an address or guard file.
    virtual void Updatewarden(const QString &sKey, const QString &sText);
    // Default: the grid on the left, the switch and the panels on the right, the member pane
    // under the panels.
    virtual void SizeControls();

protected:
    void resizeEvent(QResizeEvent *event) override;

    std::unique_ptr<clsOneWindow> m_objOneWindow;
    int16_t m_nPCCount = 0;
    int32_t m_nScreenMode = 1;
    QStringList m_vUserCaptions;
    bool m_bUseWarden = false;
    bool m_bUseBookmark = false;
    bool m_bHidePatronAccnt = true;
    bool m_bDisableDontRunWarden = false;
    bool m_bUseHooks = false;
    int16_t m_nConnectionMode = 0;
    QDateTime m_dtLastAutoSave;
    QDateTime m_dtLastPing;

private:
    void mBuildControls();
    void mBuildPictures();
    void mLoadB4Element(int16_t nIndex);
    void mConnectB4Element(ovan21::ucB4Screen *element, int16_t nIndex);
    void mEnableSwitchFor(const clsOW_Member &objMember);
    void mSendWardenMsg(const QString &sKey, guardlink::EWardenMsg eStatus, int32_t lMinutes,
        const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC = 0);
    bool mbWriteComment(int16_t nStation, int16_t nKind, const QString &sLogString);
    bool mbWriteSessionLine(
        int16_t nStation, clsOW_Member &objMember, const QString &sLogString, const QString &sPreviousTotal);
    void mAddToTakings(double dTotal);
    void mChargeMember(clsOW_Member &objMember, const QString &sTimeUsed, double dTotal, const QString &sCaption);
    void mSetPointer(bool bHourglass);
    void fgSystems_RowColChange();

    clsOV_Main &m_objMain;
    Shared m_shared;
    std::unique_ptr<guardlink::clsWardenMsg> mobjWardenMsg;

    QHash<QString, QPixmap> m_imgSystems;
    platform::FlexGrid *m_fgSystems = nullptr;
    QWidget *m_fraPanels = nullptr;
    ovan14::ctlOvan14 *m_ovaScreen = nullptr;
    std::vector<QPointer<ovan21::ucB4Screen>> m_ovaB4Screen;
    platform::TwoPositionSwitch *m_ucSwitch = nullptr;
    patronaccnt::ucPatronAccnt *m_ucPatronAccnt1 = nullptr;
    QCheckBox *m_chkDontPrintBills = nullptr;
    QLabel *m_lblTransfer = nullptr;
    QComboBox *m_cboTransfer = nullptr;
    QTimer *m_tmrControl = nullptr;
    QToolBar *m_tbrOV_Main = nullptr;
    QLabel *m_sbPanels[3] = {};
    int m_lastRow = -1;
    int m_lastCol = -1;
};

} // namespace ovpro
