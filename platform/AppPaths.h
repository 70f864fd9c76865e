#pragma once

#include <QString>

// Where the suite keeps its files. "The program folder" of the original (App.Path) is one
// writable base folder; its "Dll" sub-folder stands for every library's own folder (default
// databases, shift log, Go menu, bill templates). Tests point both, and the settings file, at
// temporary folders.
namespace platform {

// The folders a Context holds; empty means the default below.
struct Paths
{
    QString programFolder;
    QString installFolder;
    QString settingsFile;
};

// Default: the per-user data folder, e.g. ~/.local/share/Quenlaris/Orvane.
QString programFolder();
void setProgramFolder(const QString &folder);

// programFolder() + "/Dll".
QString dllFolder();

// The read-only folder of the installed programs and the help file "OVHelp.chm": the folder of
// the running program unless set (tests set it).
QString installFolder();
void setInstallFolder(const QString &folder);

// The one settings file shared by every program of the suite.
// Default: $XDG_CONFIG_HOME/Quenlaris/program-settings.ini.
QString settingsFile();
void setSettingsFile(const QString &path);

// Joins path pieces with "/" and accepts "\" in them as the original's separator.
QString joinPath(const QString &folder, const QString &name);

} // namespace platform
