#pragma once

#include "ovpro/core/IConsoleMenus.h"
#include "ovpro/window/OneWinTraffic.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace ovpro {

// A menu control array: element 0 is designed in (an action with an empty caption), the others
// are loaded after it, before the marker action that ends the array in its menu.
class MenuActionArray : public IMenuArray
{
public:
    MenuActionArray(QMenu *menu, const QString &sName);

    void Load(int16_t nIndex) override;
    void setCaption(int16_t nIndex, const QString &sCaption) override;
    void setTag(int16_t nIndex, const QString &sTag) override;
    void setVisible(int16_t nIndex, bool bVisible) override;

    // Raises 340 when the element is not loaded.
    QAction *at(int16_t nIndex) const;
    bool isLoaded(int16_t nIndex) const;
    QString Tag(int16_t nIndex) const;
    int16_t indexOf(const QAction *action) const;

private:
    QMenu *m_menu;
    QString m_name;
    QMap<int16_t, QAction *> m_elements;
};

// The main window's menu bar, station pop-up menu and toolbar, with every item named after its
// control (objectName) so handlers and tests find them. Installs itself onto the window given;
// the handlers are connected by OneWinCommands.
class OneWinMenus : public QObject, public IConsoleMenus
{
    Q_OBJECT

public:
    // The toolbar goes into the window's top toolbar area.
    explicit OneWinMenus(QMainWindow *window);
    ~OneWinMenus() override;

    void setMousePointer(int nPointer) override;
    IMenuArray &mnuGoArray() override { return *m_goArray; }
    IMenuArray &mnuViewAddIns() override { return *m_addInsArray; }
    void tbrOV_Main_ButtonMenus_Add(
        const QString &sButtonKey, const QString &sKey, const QString &sText, const QString &sTag) override;

    MenuActionArray &goArray() { return *m_goArray; }
    MenuActionArray &addInsArray() { return *m_addInsArray; }

    // The toolbar button of a key; nullptr for an unknown key.
    QAction *tbrOV_Main_Button(const QString &sKey) const { return m_buttons.value(sKey); }
    // The drop-down of the "applaunch" button.
    QMenu *applaunchMenu() const { return m_applaunchMenu; }
    // The items of the station pop-up, as the guard traffic sets them.
    OneWinPopUpItems popUpItems() const
    {
        return { mnuPopUpSwitchMode, mnuPopUpPing, mnuPopUpStart, mnuPopUpEnd, mnuPopUpRestart, mnuPopUpShutdown };
    }

    QMenu *mnuFile = nullptr;
    QMenu *mnuView = nullptr;
    QMenu *mnuStaff = nullptr;
    QMenu *mnuAction = nullptr;
    QMenu *mnuTools = nullptr;
    QMenu *mnuGo = nullptr;
    QMenu *mnuHelp = nullptr;
    QMenu *mnuPopUp = nullptr;

    QAction *mnuRefresh = nullptr;
    QAction *mnuFileSelectPrinter = nullptr;
    QAction *mnuFilePageSetup = nullptr;
    QAction *mnuFileSaveExit = nullptr;
    QAction *mnuExit = nullptr;
    QAction *mnuViewIconLegend = nullptr;
    QAction *mnuViewLogFile = nullptr;
    QAction *mnuViewReports = nullptr;
    QAction *mnuStaffSignOn = nullptr;
    QAction *mnuStaffSignOff = nullptr;
    QAction *mnuStaffEndOfShift = nullptr;
    QAction *mnuActionPingAll = nullptr;
    QAction *mnuActionResetAll = nullptr;
    QAction *mnuActionLockSelected = nullptr;
    QAction *mnuActionUnLockSelected = nullptr;
    QAction *mnuActionRestart = nullptr;
    QAction *mnuActionShutdown = nullptr;
    QAction *mnuWardenConfig = nullptr;
    QAction *mnuOptions = nullptr;
    QAction *mnuContents = nullptr;
    QAction *mnuHelpLiveUpdate = nullptr;
    QAction *mnuHomePage = nullptr;
    QAction *mnuHelpContactpage = nullptr;
    QAction *mnuAbout = nullptr;

    QAction *mnuPopUpSwitchMode = nullptr;
    QAction *mnuPopUpPing = nullptr;
    QAction *mnuPopUpStart = nullptr;
    QAction *mnuPopUpEnd = nullptr;
    QAction *mnuPopUpRestart = nullptr;
    QAction *mnuPopUpShutdown = nullptr;

    QToolBar *tbrOV_Main = nullptr;

signals:
    // A toolbar button was pressed (its key) or a drop-down entry of "applaunch" chosen (its tag).
    void ButtonClick(const QString &sKey);
    void ButtonMenuClick(const QString &sTag);

private:
    QAction *item(QMenu *menu, const char *name, const char *caption, const char *shortcutLetter = nullptr);
    void buildToolbar();

    QMainWindow *m_window;
    MenuActionArray *m_goArray = nullptr;
    MenuActionArray *m_addInsArray = nullptr;
    QMap<QString, QAction *> m_buttons;
    QMenu *m_applaunchMenu = nullptr;
};

} // namespace ovpro
