#pragma once

#include <QList>
#include <QString>

#include <utility>

namespace platform {
class INetworkState;
}

namespace ovpro {

class clsOV_Main;
class IConsoleMenus;

// The Go-menu file the live-update program writes into the program's Dll folder.
QString GoMenuFilePath();

// The entries (name, address) of a Go-menu file's text: records joined by "|", each a name
// and an address separated by ",", the file's line breaks ignored. False when a record has
// fewer than two fields; entries then holds nothing.
bool ParseGoMenu(const QString &sText, QList<std::pair<QString, QString>> &entries);

// Fills the root object's GoMenus from the Go-menu file. False, with nothing added and nothing
// said, when the file is missing or a record has fewer than two fields.
bool ReadGoMenuItems(clsOV_Main &objMain);

// Puts the Go-menu entries into the window's Go menu; without a readable file the menu keeps its
// built-in item.
void LoadGoMenu(clsOV_Main &objMain, IConsoleMenus &frm);

// Opens a web address in the browser. The addresses come from a downloaded file and from the
// settings, so only http and https are opened; anything else is ignored.
void OpenWebLink(const QString &sURL);

// True when the system reports an internet connection.
bool IsIternetConnected(platform::INetworkState &network);

} // namespace ovpro
