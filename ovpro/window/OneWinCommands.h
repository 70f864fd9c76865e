#pragma once

#include "ovpro/window/OneWinConsoleCalls.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class QWidget;

namespace panes {
class IStationPanel;
}
namespace platform {
class FlexGrid;
class ISwitchDispatch;
} // namespace platform

namespace ovpro {

class OneWinControllers;
class OneWinLayout;
class OneWinMenus;
class OneWinPort;
class clsOV_Main;

// The web pages of the Help menu; settings of the console with neutral placeholder defaults.
struct OneWinLinks
{
    QString sHomePage;
    QString sContactPage;
    // Reads them from the console's settings.
    static OneWinLinks fromSettings();
};

// What the commands work on besides the controllers: the window's menus, layout and grid, the
// switch, and the console's procedures.
struct OneWinCommandControls
{
    QWidget *window = nullptr;
    OneWinMenus *menus = nullptr;
    OneWinLayout *layout = nullptr;
    // The station grid as drawn (the row under the pointer).
    platform::FlexGrid *fgSystems = nullptr;
    platform::ISwitchDispatch *ucSwitch = nullptr;
};

// Every command behind the main window's menus, station pop-up and toolbar. Connects itself to
// the menus given; each handler is public so the window (and its tests) may call it directly.
class OneWinCommands : public QObject
{
    Q_OBJECT

public:
    // imgSystems: the station grid's pictures, for the legend. showAbout: a new about box shown
    // modally.
    OneWinCommands(OneWinControllers &controllers, OneWinPort &port, const OneWinCommandControls &controls,
        OneWinConsoleCalls calls, OneWinLinks links = OneWinLinks::fromSettings(),
        std::function<QList<QIcon>()> imgSystems = {}, std::function<void()> showAbout = {});

    // Sign off and its toolbar button only while someone is signed on.
    void CheckSignOff();

    void mnuRefresh_Click();
    void mnuFileSelectPrinter_Click();
    void mnuFilePageSetup_Click();
    void mnuFileSaveExit_Click();
    void mnuExit_Click();
    void mnuViewIconLegend_Click();
    void mnuViewLogFile_Click();
    void mnuViewReports_Click();
    void mnuViewAddIns_Click(int16_t Index);
    void mnuStaff_Click();
    void mnuStaffSignOn_Click();
    void mnuStaffSignOff_Click();
    void mnuStaffEndOfShift_Click();
    void mnuAction_Click();
    void mnuActionPingAll_Click();
    void mnuActionResetAll_Click();
    void mnuActionLockSelected_Click();
    void mnuActionUnLockSelected_Click();
    void mnuActionRestart_Click();
    void mnuActionShutdown_Click();
    void mnuWardenConfig_Click();
    void mnuOptions_Click();
    void mnuGoArray_Click(int16_t Index);
    void mnuContents_Click();
    void mnuHelpLiveUpdate_Click();
    void mnuHomePage_Click();
    void mnuHelpContactpage_Click();
    void mnuAbout_Click();

    void mnuPopUpSwitchMode_Click();
    void mnuPopUpPing_Click();
    void mnuPopUpStart_Click();
    void mnuPopUpEnd_Click();
    void mnuPopUpRestart_Click();
    void mnuPopUpShutdown_Click();

    void tbrOV_Main_ButtonClick(const QString &sKey);
    // sTag: the drop-down entry's tag.
    void tbrOV_Main_ButtonMenuClick(const QString &sTag);

    // Button 2 is the right button; the row is the grid's row under the pointer.
    void fgSystems_MouseUp(int Button, int Shift, float X, float Y);
    void Form_MouseDown(int Button, int Shift, float X, float Y);

private:
    void mGuardCommandOnChecked(int32_t nStatus, const QString &sQuestion);
    void mGuardCommandOnSelected(int32_t nStatus);
    // The selected station's panel: its pre-paid element or the post-paid panel.
    panes::IStationPanel &mSelectedPanel();
    void connectMenus();

    OneWinControllers &m_controllers;
    OneWinPort &m_port;
    clsOV_Main &m_objMain;
    OneWinMenus &m_menus;
    OneWinLayout &m_layout;
    QWidget *m_window;
    platform::FlexGrid *m_fgSystems;
    platform::ISwitchDispatch &m_ucSwitch;
    OneWinConsoleCalls m_calls;
    OneWinLinks m_links;
    std::function<QList<QIcon>()> m_imgSystems;
    std::function<void()> m_showAbout;
};

} // namespace ovpro
