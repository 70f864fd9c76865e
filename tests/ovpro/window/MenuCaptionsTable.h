/*
 * Declares four string columns of a Qt data-driven test and adds one row per main-window menu
 * item: its menu, control name, caption and shortcut. It calls QTest::addColumn and QTest::newRow,
 * so it belongs in a test's data function. Each row is tagged with its control's name, so a
 * failure points at that item. An ampersand marks the item's mnemonic letter, as in Qt menu text.
 */
#pragma once

#include <QString>
#include <QTest>

// The main window's menu items with their captions and shortcuts, as the operator finds them:
// one data row per item, named after its control.
namespace onewintest {

inline void addMenuCaptionRows()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");
    // The control name is used twice: as the row's tag and as its "control" value. Every argument
    // is read as Latin-1.
    const auto row = [](const char *menu, const char *control, const char *caption, const char *shortcut) {
        QTest::newRow(control) << QString::fromLatin1(menu) << QString::fromLatin1(control)
                               << QString::fromLatin1(caption) << QString::fromLatin1(shortcut);
    };
    row("&File", "mnuRefresh", "&Refresh", "Ctrl+R");
    row("&File", "mnuFileSelectPrinter", "Select &Printer...", "Ctrl+P");
    // Ctrl+C belongs to Receipt Setup here, not to copying.
    row("&File", "mnuFilePageSetup", "Re&ceipt Setup...", "Ctrl+C");
    // An empty shortcut stands for an item that has none.
    row("&File", "mnuFileSaveExit", "&Save and Exit", "");
    row("&File", "mnuExit", "E&xit", "Ctrl+Q");
    row("&View", "mnuViewIconLegend", "PC status legend", "");
    row("&View", "mnuViewLogFile", "&Log File (Daily report)", "Ctrl+L");
    row("&View", "mnuViewReports", "R&eports...", "Ctrl+E");
    row("&Staff", "mnuStaffSignOn", "Sign On...", "Ctrl+N");
    row("&Staff", "mnuStaffSignOff", "Sign Off...", "Ctrl+F");
    row("&Staff", "mnuStaffEndOfShift", "Create End of &Shift report...", "");
    row("PC &Action", "mnuActionPingAll", "P&ing All", "Ctrl+I");
    row("PC &Action", "mnuActionResetAll", "Reset All", "");
    row("PC &Action", "mnuActionLockSelected", "&Lock selected PCs", "");
    row("PC &Action", "mnuActionUnLockSelected", "&Unlock selected PCs", "");
    row("PC &Action", "mnuActionRestart", "&Restart selected PCs", "");
    row("PC &Action", "mnuActionShutdown", "&Shutdown selected PCs", "");
    row("&Tools", "mnuWardenConfig", "&Warden Connections..", "Ctrl+S");
    row("&Tools", "mnuOptions", "&OV Configurations...", "Ctrl+O");
    // "F1" is part of the caption text, while the shortcut column holds Ctrl+H.
    row("&Help", "mnuContents", "F1   Help &Contents", "Ctrl+H");
    row("&Help", "mnuHelpLiveUpdate", "News and Updates page...", "Ctrl+U");
    row("&Help", "mnuHomePage", "&Home page...", "");
    row("&Help", "mnuHelpContactpage", "C&ontact page...", "");
    row("&Help", "mnuAbout", "&About...", "");
}

} // namespace onewintest
