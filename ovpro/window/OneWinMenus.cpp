/*
 * Builds the main window's menu bar, the station pop-up menu and the toolbar, and keeps menu items
 * that are loaded by index at run time. MenuActionArray keys a menu's actions by index: element 0
 * is made with the array, and later elements are loaded into the menu in index order. Every
 * per-element call goes through at(), which raises for an index that is not loaded. OneWinMenus
 * makes each fixed item through item(), which also puts any Ctrl shortcut on the window. It then
 * builds the toolbar, whose buttons emit ButtonClick with their key and whose applaunch drop-down
 * emits ButtonMenuClick with an entry's tag.
 */
#include "ovpro/window/OneWinMenus.h"

#include "platform/vbrt/VbError.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace ovpro {

MenuActionArray::MenuActionArray(QMenu *menu, const QString &sName)
    : m_menu(menu)
    , m_name(sName)
{
    // Element 0 always exists; it goes to the menu's current end, gets the name "<name>_0" (e.g.
    // mnuViewAddIns_0), and its caption is copied into every element loaded later.
    auto *element = new QAction(QString(), m_menu);
    element->setObjectName(QStringLiteral("%1_0").arg(m_name));
    m_menu->addAction(element);
    m_elements.insert(0, element);
}

void MenuActionArray::Load(int16_t nIndex)
{
    // Negative indexes and indexes already loaded both raise, so each index maps to exactly one
    // action.
    if (nIndex < 0)
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    if (m_elements.contains(nIndex))
        vbrt::raise(vbrt::errnum::ObjectAlreadyLoaded);
    auto *element = new QAction(m_elements.value(0)->text(), m_menu);
    element->setObjectName(QStringLiteral("%1_%2").arg(m_name).arg(nIndex));
    // In index order within the menu: before the next element, or just after the last one.
    auto next = m_elements.upperBound(nIndex);
    if (next != m_elements.end()) {
        m_menu->insertAction(next.value(), element);
    } else {
        // With no higher index, the new action goes right after the last element's place in the
        // menu, ahead of any other item that follows. It is appended only when that element is the
        // menu's final action.
        const QList<QAction *> actions = m_menu->actions();
        const qsizetype last = actions.indexOf(std::prev(m_elements.end()).value());
        if (last + 1 < actions.size())
            m_menu->insertAction(actions.at(last + 1), element);
        else
            m_menu->addAction(element);
    }
    // The new element is recorded only after it is placed, so the look-up above still sees the
    // earlier last element.
    m_elements.insert(nIndex, element);
}

// Every setter and Tag() rely on this raise, so touching an unloaded index fails instead of
// dereferencing null.
QAction *MenuActionArray::at(int16_t nIndex) const
{
    QAction *element = m_elements.value(nIndex);
    if (!element)
        vbrt::raise(vbrt::errnum::ControlArrayElementMissing);
    return element;
}

bool MenuActionArray::isLoaded(int16_t nIndex) const
{
    // Lets a caller test an index without the raise that at() would give.
    return m_elements.contains(nIndex);
}

void MenuActionArray::setCaption(int16_t nIndex, const QString &sCaption)
{
    at(nIndex)->setText(sCaption);
}

void MenuActionArray::setTag(int16_t nIndex, const QString &sTag)
{
    // The tag is kept as the action's data string, which Tag() reads back.
    at(nIndex)->setData(sTag);
}

void MenuActionArray::setVisible(int16_t nIndex, bool bVisible)
{
    at(nIndex)->setVisible(bVisible);
}

QString MenuActionArray::Tag(int16_t nIndex) const
{
    return at(nIndex)->data().toString();
}

// Maps a triggered action back to its index by a linear scan; returns -1 for an action the array
// does not hold.
int16_t MenuActionArray::indexOf(const QAction *action) const
{
    for (auto it = m_elements.cbegin(); it != m_elements.cend(); ++it) {
        if (it.value() == action)
            return it.key();
    }
    return -1;
}

namespace {

// key is the action's text, the tail of its object name and the argument of ButtonClick. imageKey
// is stored as the action's data, and picture picks the standard icon.
struct ToolbarButton
{
    const char *key;
    const char *tooltip;
    const char *imageKey;
    QStyle::StandardPixmap picture;
};

// Left to right. The pictures stand in for the original image list, by image key.
constexpr ToolbarButton ToolbarButtons[] = {
    { "Refresh", "Refresh", "Refresh", QStyle::SP_BrowserReload },
    { "Options", "Configuration", "Options", QStyle::SP_FileDialogDetailedView },
    { "WardenConfig", "Warden configuration", "Wardenconfig", QStyle::SP_DriveNetIcon },
    { "Reports", "OV Reports", "Reports", QStyle::SP_FileDialogContentsView },
    { "signon", "Staff sign on ", "signon", QStyle::SP_DialogYesButton },
    { "signoff", "Staff sign off", "signoff", QStyle::SP_DialogNoButton },
    { "endofshift", "Create End of Shift report", "endofshift", QStyle::SP_DialogSaveButton },
    { "applaunch", "Application launch", "applaunch", QStyle::SP_DesktopIcon },
    { "Logview", "Log view (Daily report)", "Logview", QStyle::SP_FileIcon },
    { "Updates", "News and Updates", "LiveUpdate", QStyle::SP_ArrowDown },
    { "home", "OV Home page", "home", QStyle::SP_DirHomeIcon },
    { "help", "Help", "help", QStyle::SP_DialogHelpButton },
};

} // namespace

// Parented to the window, so it is deleted with it. The menus are added to the bar in the order
// they are built here.
OneWinMenus::OneWinMenus(QMainWindow *window)
    : QObject(window)
    , m_window(window)
{
    setObjectName(QStringLiteral("OneWinMenus"));
    QMenuBar *bar = window->menuBar();

    mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuRefresh = item(mnuFile, "mnuRefresh", "&Refresh", "R");
    mnuFile->addSeparator();
    mnuFileSelectPrinter = item(mnuFile, "mnuFileSelectPrinter", "Select &Printer...", "P");
    mnuFilePageSetup = item(mnuFile, "mnuFilePageSetup", "Re&ceipt Setup...", "C");
    mnuFile->addSeparator();
    mnuFileSaveExit = item(mnuFile, "mnuFileSaveExit", "&Save and Exit");
    mnuExit = item(mnuFile, "mnuExit", "E&xit", "Q");

    mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewIconLegend = item(mnuView, "mnuViewIconLegend", "PC status legend");
    mnuViewLogFile = item(mnuView, "mnuViewLogFile", "&Log File (Daily report)", "L");
    mnuViewReports = item(mnuView, "mnuViewReports", "R&eports...", "E");
    mnuView->addSeparator();
    // The add-ins array is built after the separator, so its element 0 and every loaded add-in
    // follow it.
    m_addInsArray = new MenuActionArray(mnuView, QStringLiteral("mnuViewAddIns"));

    mnuStaff = bar->addMenu(QStringLiteral("&Staff"));
    mnuStaff->setObjectName(QStringLiteral("mnuStaff"));
    mnuStaffSignOn = item(mnuStaff, "mnuStaffSignOn", "Sign On...", "N");
    mnuStaffSignOff = item(mnuStaff, "mnuStaffSignOff", "Sign Off...", "F");
    mnuStaff->addSeparator();
    mnuStaffEndOfShift = item(mnuStaff, "mnuStaffEndOfShift", "Create End of &Shift report...");

    mnuAction = bar->addMenu(QStringLiteral("PC &Action"));
    mnuAction->setObjectName(QStringLiteral("mnuAction"));
    mnuActionPingAll = item(mnuAction, "mnuActionPingAll", "P&ing All", "I");
    mnuActionResetAll = item(mnuAction, "mnuActionResetAll", "Reset All");
    mnuAction->addSeparator();
    mnuActionLockSelected = item(mnuAction, "mnuActionLockSelected", "&Lock selected PCs");
    mnuActionUnLockSelected = item(mnuAction, "mnuActionUnLockSelected", "&Unlock selected PCs");
    mnuActionRestart = item(mnuAction, "mnuActionRestart", "&Restart selected PCs");
    mnuActionShutdown = item(mnuAction, "mnuActionShutdown", "&Shutdown selected PCs");

    mnuTools = bar->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuWardenConfig = item(mnuTools, "mnuWardenConfig", "&Warden Connections..", "S");
    mnuTools->addSeparator();
    mnuOptions = item(mnuTools, "mnuOptions", "&OV Configurations...", "O");

    mnuGo = bar->addMenu(QStringLiteral("&Go"));
    mnuGo->setObjectName(QStringLiteral("mnuGo"));
    // The Go array is the menu's only content.
    m_goArray = new MenuActionArray(mnuGo, QStringLiteral("mnuGoArray"));

    mnuHelp = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuContents = item(mnuHelp, "mnuContents", "F1   Help &Contents", "H");
    mnuHelp->addSeparator();
    mnuHelpLiveUpdate = item(mnuHelp, "mnuHelpLiveUpdate", "News and Updates page...", "U");
    mnuHomePage = item(mnuHelp, "mnuHomePage", "&Home page...");
    mnuHelpContactpage = item(mnuHelp, "mnuHelpContactpage", "C&ontact page...");
    mnuHelp->addSeparator();
    mnuAbout = item(mnuHelp, "mnuAbout", "&About...");

    // The station pop-up is a top-level menu that never shows in the menu bar.
    mnuPopUp = new QMenu(QStringLiteral("PopUp"), window);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    mnuPopUpSwitchMode = item(mnuPopUp, "mnuPopUpSwitchMode", "Switch mode");
    mnuPopUpPing = item(mnuPopUp, "mnuPopUpPing", "Ping");
    mnuPopUp->addSeparator();
    mnuPopUpStart = item(mnuPopUp, "mnuPopUpStart", "Start");
    mnuPopUpEnd = item(mnuPopUp, "mnuPopUpEnd", "End");
    mnuPopUp->addSeparator();
    mnuPopUpRestart = item(mnuPopUp, "mnuPopUpRestart", "Restart");
    mnuPopUpShutdown = item(mnuPopUp, "mnuPopUpShutdown", "Shutdown");

    buildToolbar();
}

OneWinMenus::~OneWinMenus()
{
    // The arrays are not QObjects and so are deleted by hand; their actions belong to the menus.
    delete m_goArray;
    delete m_addInsArray;
}

// A null shortcutLetter gives no shortcut; "R" gives Ctrl+R. The action is owned by its menu.
QAction *OneWinMenus::item(QMenu *menu, const char *name, const char *caption, const char *shortcutLetter)
{
    auto *action = new QAction(QString::fromLatin1(caption), menu);
    action->setObjectName(QString::fromLatin1(name));
    if (shortcutLetter) {
        action->setShortcut(QKeySequence(QStringLiteral("Ctrl+") + QLatin1String(shortcutLetter)));
        // The window owns the shortcuts, so they work whichever control has the focus.
        action->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window as well is what lets a window-context shortcut fire
        // while the menu is closed.
        m_window->addAction(action);
    }
    menu->addAction(action);
    return action;
}

void OneWinMenus::buildToolbar()
{
    tbrOV_Main = new QToolBar(m_window);
    tbrOV_Main->setObjectName(QStringLiteral("tbrOV_Main"));
    tbrOV_Main->setMovable(false);
    tbrOV_Main->setFloatable(false);
    // Falls back to the application style when the window has none, so standardIcon always has a
    // style to ask.
    QStyle *style = m_window->style() ? m_window->style() : QApplication::style();
    for (const ToolbarButton &button : ToolbarButtons) {
        const QString key = QString::fromLatin1(button.key);
        auto *action = new QAction(style->standardIcon(button.picture), key, tbrOV_Main);
        action->setObjectName(QStringLiteral("tbr_") + key);
        action->setToolTip(QString::fromLatin1(button.tooltip));
        action->setData(QString::fromLatin1(button.imageKey));
        // Only the applaunch button gets a drop-down. Its entries report their data, the tag given
        // to tbrOV_Main_ButtonMenus_Add, through ButtonMenuClick.
        if (key == QLatin1String("applaunch")) {
            m_applaunchMenu = new QMenu(m_window);
            m_applaunchMenu->setObjectName(QStringLiteral("applaunchMenu"));
            action->setMenu(m_applaunchMenu);
            connect(m_applaunchMenu, &QMenu::triggered, this,
                [this](QAction *entry) { emit ButtonMenuClick(entry->data().toString()); });
        }
        tbrOV_Main->addAction(action);
        // The button's widget exists only after addAction, so the popup mode is set here.
        // MenuButtonPopup keeps the button's main part emitting ButtonClick while its arrow opens
        // the menu.
        if (key == QLatin1String("applaunch")) {
            if (auto *toolButton = qobject_cast<QToolButton *>(tbrOV_Main->widgetForAction(action)))
                toolButton->setPopupMode(QToolButton::MenuButtonPopup);
        }
        connect(action, &QAction::triggered, this, [this, key] { emit ButtonClick(key); });
        // Buttons are looked up by key; no two entries of ToolbarButtons share one.
        m_buttons.insert(key, action);
    }
    m_window->addToolBar(Qt::TopToolBarArea, tbrOV_Main);
}

void OneWinMenus::setMousePointer(int nPointer)
{
    // Only 11 shows the wait cursor; every other value clears the window's own cursor.
    if (nPointer == 11)
        m_window->setCursor(Qt::WaitCursor);
    else
        m_window->unsetCursor();
}

void OneWinMenus::tbrOV_Main_ButtonMenus_Add(
    const QString &sButtonKey, const QString &sKey, const QString &sText, const QString &sTag)
{
    // Only the applaunch button takes entries; any other key, or a missing applaunch menu, raises.
    if (sButtonKey != QLatin1String("applaunch") || !m_applaunchMenu)
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    // sKey names the entry's object, and sTag is what ButtonMenuClick later emits for it.
    auto *entry = m_applaunchMenu->addAction(sText);
    entry->setObjectName(QStringLiteral("applaunch_") + sKey);
    entry->setData(sTag);
}

} // namespace ovpro
