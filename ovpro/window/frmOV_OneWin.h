#pragma once

#include "ovpro/window/OneWinConsoleCalls.h"
#include "ovpro/window/OneWinFrame.h"
#include "ovpro/window/OneWinPort.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "patronstore/PatronStoreHost.h"

#include <QComboBox>
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QFrame;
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
class PanelLibrary;
}
namespace patronaccnt {
class ucPatronAccnt;
struct CurrentMember;
} // namespace patronaccnt

namespace ovpro {

class clsOV_Main;
class OneWinCommands;
class OneWinControllers;
class OneWinSessions;
class OneWinLayout;
class OneWinMenus;
class OpenWindowWatch;

// The console's main window: every PC of the hall as a row of the station grid, the panel of
// the selected station beside it, the member account pane below, the menus and the toolbar.
//
// Station n is row n of the grid, item n of the station records and element n - 1 of the
// pre-paid panels. The one post-paid panel always shows the selected station; every pre-paid
// element keeps its own station's session and counts down on its own, selected or not.
//
// The window builds the controls and sets them up at start; what the controls' events mean is
// the business of its controllers (OneWinControllers), which reach the window through its port,
// and of its menus, commands and layout. The guards' messages reach the controllers from the
// root object directly.
class frmOV_OneWin : public QMainWindow, public OneWinPort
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
        // The console's procedures the window calls; none given: those of the root object, the
        // start-up's doing nothing.
        OneWinConsoleCalls calls;
    };

    explicit frmOV_OneWin(clsOV_Main &objMain, Shared shared = {}, QWidget *parent = nullptr);
    ~frmOV_OneWin() override;

    // Sets the window up; False as soon as a step fails (the start-up then ends the console).
    bool Initialise();
    // Closes the window by code: hidden and out of reach at once, gone once the handler that
    // asked for it is over.
    void Unload();
    // The Go menu from the Go-menu file; sign-off enabled while someone is signed on.
    void LoadGoMenu();
    void CheckSignOff();

    // Start-up and panels.
    bool mbSet_Enviroment();
    bool mSet_OptionFlags() override;
    bool mbLoadControls(int16_t nIndex) override;
    bool mbScreenInit();
    bool mbB4ScreenInit(int16_t nIndex);
    bool mbSet_Values();
    bool mbB4AssignValues(int16_t nIndex);
    bool mbLoadB4FromOWMember(int16_t nStation, clsOW_Member &objMember) override;
    void mUnloadB4Element(int16_t nIndex) override;
    bool mbGetOWDetailsForOvan(int16_t nStation, panes::LookUpCause eCause = panes::LookUpCause::Operator) override;
    bool mbGetOWDetailsFromOvan(int16_t nStation) override;
    void chkDontPrintBills_Click();

    // The controllers: the window's state and station procedures, guard traffic, session
    // events, selection, member pane and control timer.
    OneWinControllers &controllers() const { return *m_controllers; }
    OneWinMenus *menus() const { return m_menus; }
    OneWinCommands *commands() const { return m_commands; }
    OneWinLayout *windowLayout() const { return m_layout; }

    // Controls.
    platform::FlexGrid *fgSystems() const { return m_frame.fgSystems; }
    ovan14::ctlOvan14 *ovaScreen() override { return m_frame.ovaScreen; }
    // Element nIndex of the pre-paid panels; null while it is not loaded.
    ovan21::ucB4Screen *ovaB4Screen(int16_t nIndex) override;
    platform::TwoPositionSwitch *ucSwitch() const { return m_frame.ucSwitch; }
    patronaccnt::ucPatronAccnt *ucPatronAccnt1() const { return m_frame.ucPatronAccnt1; }
    QCheckBox *chkDontPrintBills() const { return m_frame.chkDontPrintBills; }
    TransferList &cboTransfer() override { return *m_frame.cboTransfer; }
    QLabel *lblTransfer() const { return m_frame.lblTransfer; }
    QTimer *tmrControl() const { return m_frame.tmrControl; }
    QToolBar *tbrOV_Main() const;
    // The text of status bar panel 1, 2 or 3.
    QString statusPanelText(int16_t nPanel) const;
    // The pictures of the image list imgSystems by key.
    const QHash<QString, QPixmap> &imgSystems() const { return m_imgSystems; }

    // The rest of the port.
    void setMousePointer(int16_t nPointer) override;
    void EnableForm(bool bEnabled) override { setEnabled(bEnabled); }
    void showStatus(int16_t nPanel, const QString &sText) override;
    QObject *Me() override { return this; }
    bool mbWaitForWindow(std::function<void()> whenClosed) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void mBuildControllers();
    // Nothing more reaches the window's handlers: its control timer stops, and its menus,
    // grid, panels and member pane raise nothing into it.
    void mCutOff();
    void mLoadB4Element(int16_t nIndex);
    // Element nIndex, for the procedures that cannot go on without it (340 otherwise).
    ovan21::ucB4Screen &mB4(int16_t nIndex);
    // The frame of the window's own procedures (its set-up, a station's session between its record
    // and the panels): the hourglass while the body runs, an error reported under the procedure's
    // label; the body's own result, false after an error. No step of the window: what waits for
    // one waits for the handler that calls it (OneWinStations::mRunStep).
    bool mbRunProcedure(const char *label, const std::function<bool(common::Procedure &)> &body);
    // The station pop-up of a right click on the grid, now or once the window is enabled.
    void mPopUpWhenEnabled();

    clsOV_Main &m_objMain;
    Shared m_shared;

    QHash<QString, QPixmap> m_imgSystems;
    OneWinFrame m_frame;
    std::vector<QPointer<ovan21::ucB4Screen>> m_ovaB4Screen;
    bool m_bPopUpPending = false;
    // The window open over the console, which mbWaitForWindow watches.
    OpenWindowWatch *m_windowWatch = nullptr;

    std::unique_ptr<OneWinControllers> m_controllers;
    OneWinMenus *m_menus = nullptr;
    OneWinLayout *m_layout = nullptr;
    OneWinCommands *m_commands = nullptr;
};

} // namespace ovpro
