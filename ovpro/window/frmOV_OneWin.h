#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovdblib/clsHookItem.h"
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinConsoleCalls.h"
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

class QCheckBox;
class QComboBox;
class QLabel;
class QTimer;
class QToolBar;

namespace common {
class Procedure;
}
namespace platform {
class FlexGrid;
class TwoPositionSwitch;
} // namespace platform
namespace ovan14 {
class ctlOvan14;
class PanelLibrary;
} // namespace ovan14
class QFrame;
namespace ovan21 {
class ucB4Screen;
}
namespace patronaccnt {
class ucPatronAccnt;
struct CurrentMember;
} // namespace patronaccnt

namespace ovpro {

class clsOV_Main;
class OneWinCommands;
class OneWinControlTimer;
class OneWinLayout;
class OneWinMemberPane;
class OneWinMenus;
class OneWinSelection;
class OneWinTraffic;

// The console's main window: every PC of the hall as a row of the station grid, the panel of
// the selected station beside it, and the handlers that turn the panels' button events into
// hook runs, guard messages, log lines, takings, member charges and bills.
//
// Station n is row n of the grid, item n of the station records and element n - 1 of the
// pre-paid panels. The one post-paid panel always shows the selected station; every pre-paid
// element keeps its own station's session and counts down on its own, selected or not.
//
// Guard replies, the control timer, station selection and the member pane's hosting are the
// business of the window's controllers (OneWinTraffic, OneWinControlTimer, OneWinSelection,
// OneWinMemberPane), which see the window through OneWinPort; the menus, toolbar, operator
// commands and layout (OneWinMenus, OneWinCommands, OneWinLayout) see it through
// OneWinCommandsPort. The window owns them all and routes its events to them.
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
        // The console's procedures behind the commands, from the start-up that owns the window.
        // An empty one does nothing (and answers False).
        struct Console
        {
            // The orderly exit; True when the console has ended (the window is then on its way
            // out), False when the operator declined and the console runs on.
            std::function<bool()> QuitProgram;
            std::function<void()> Re_Initialise;
            std::function<void()> CreateDailyReport;
            std::function<void()> CreateEndOfShiftReport;
            std::function<bool(int32_t nMode)> SignOnOff;
            std::function<bool(int16_t nProgramID, int &accountID)> Logon;
            std::function<bool(int accountID)> ShowFormOptions;
            std::function<bool()> ShowWardenConfig;
            std::function<bool()> LiveUPDService;
        } console;
        // The guard sends and the member search; empty: the shared procedures on objMain.
        OneWinConsoleCalls calls;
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
    QToolBar *tbrOV_Main() const;
    // The text of status bar panel 1, 2 or 3.
    QString statusPanelText(int16_t nPanel) const;
    // The pictures of the image list imgSystems by key.
    const QHash<QString, QPixmap> &imgSystems() const { return m_imgSystems; }

    // The menus, toolbar and pop-up; the operator's commands; the layout.
    OneWinMenus *menus() const { return m_menus; }
    OneWinCommands *commands() const { return m_commands; }
    OneWinLayout *windowLayout() const { return m_layout; }
    // The guard traffic, control timer, selection and member pane hosting.
    OneWinTraffic &traffic() const { return *m_traffic; }
    OneWinControlTimer &controlTimer() const { return *m_timer; }
    OneWinSelection &selection() const { return *m_selection; }
    OneWinMemberPane &memberPane() const { return *m_memberPane; }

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
    QDateTime lastAutoSave() const;
    QDateTime lastPing() const;
    // The window's one outgoing guard message, as the last build left it.
    guardlink::clsWardenMsg *wardenMsg() const { return mobjWardenMsg.get(); }
    clsOV_Main &root() const { return m_objMain; }

    // One message of a client guard for its station.
    void ProcessWardenMsg(guardlink::clsWardenMsg *objWM);
    void tmrControl_Timer();
    // The Go menu from the Go-menu file; sign-off enabled while someone is signed on.
    void LoadGoMenu();
    void CheckSignOff();
    // Hands a guard line to the guard link; a status the guard does not take gives no text,
    // and nothing goes out.
    void Updatewarden(const QString &sKey, const QString &sText);
    // Drops pre-paid element nIndex (the switch back to post-paid of a free station).
    void mUnloadB4Element(int16_t nIndex);

    // Where the console's tests stand in for the controllers; the window itself routes each to
    // its controller or to the console.
    virtual void mPingAll();
    virtual void fgSystems_AfterRowColChange(int nOldRow, int nOldCol, int nNewRow, int nNewCol);
    virtual void mSetPatronAccnt();
    virtual void mDisplayMemberAccnt(int16_t nStation);
    virtual void LoadAddInsMenu();
    // True when the console has ended.
    virtual bool QuitProgram();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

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

private:
    // The ports the controllers see the window through (their member names clash with the
    // window's fields).
    class TrafficPort;
    class CommandsPort;

    void mBuildControls();
    void mBuildControllers();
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
    // The recovery file written again after a change of a station's state; for a pre-paid
    // station (its number given) once its panel has finished the change.
    void mAutoSaveAfterChange(int16_t nPrePaidStation = 0);
    void mChargeMember(clsOW_Member &objMember, const QString &sTimeUsed, double dTotal, const QString &sCaption);
    void mSetPointer(bool bHourglass);
    // The frame of the window's set-up procedures: the hourglass while the body runs, an error
    // reported under the procedure's label; the body's own result, false after an error.
    bool mbWithHourglass(const char *label, const std::function<bool(common::Procedure &)> &body);
    // The same frame for the panels' event handlers: the pointer comes back however the body ends.
    void mWithHourglass(const char *label, const std::function<void(common::Procedure &)> &body);
    // The station's record, for handlers that cannot go on without it (error 91 otherwise).
    std::shared_ptr<clsOW_Member> mobjOWMemberOrRaise(int16_t nStation);
    void fgSystems_RowColChange();
    void mFitMinimumWidth();
    // Moves the grid's current cell; the selection handler runs once.
    void mSelectCell(int nRow, int nCol);
    // The station pop-up of a right click on the grid, now or once the window is enabled.
    void mPopUpWhenEnabled();

    clsOV_Main &m_objMain;
    Shared m_shared;
    std::unique_ptr<guardlink::clsWardenMsg> mobjWardenMsg;

    QHash<QString, QPixmap> m_imgSystems;
    platform::FlexGrid *m_fgSystems = nullptr;
    QWidget *m_client = nullptr;
    QFrame *m_imgSplitter = nullptr;
    QFrame *m_picSplitter = nullptr;
    // The member pane, or the place kept for it when the window has none.
    QWidget *m_paneSlot = nullptr;
    ovan14::ctlOvan14 *m_ovaScreen = nullptr;
    std::vector<QPointer<ovan21::ucB4Screen>> m_ovaB4Screen;
    platform::TwoPositionSwitch *m_ucSwitch = nullptr;
    patronaccnt::ucPatronAccnt *m_ucPatronAccnt1 = nullptr;
    QCheckBox *m_chkDontPrintBills = nullptr;
    QLabel *m_lblTransfer = nullptr;
    QComboBox *m_cboTransfer = nullptr;
    QTimer *m_tmrControl = nullptr;
    QLabel *m_sbPanels[3] = {};
    int m_lastRow = -1;
    int m_lastCol = -1;
    bool m_bMovingCell = false;
    bool m_bPopUpPending = false;

    std::unique_ptr<TrafficPort> m_trafficPort;
    std::unique_ptr<CommandsPort> m_commandsPort;
    std::unique_ptr<OneWinTraffic> m_traffic;
    std::unique_ptr<OneWinControlTimer> m_timer;
    std::unique_ptr<OneWinMemberPane> m_memberPane;
    std::unique_ptr<OneWinSelection> m_selection;
    OneWinMenus *m_menus = nullptr;
    OneWinLayout *m_layout = nullptr;
    OneWinCommands *m_commands = nullptr;
};

} // namespace ovpro
