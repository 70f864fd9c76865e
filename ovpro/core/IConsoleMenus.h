#pragma once

#include <QString>

#include <cstdint>

namespace ovpro {

// A menu control array of the main window: element 0 is built in, the others are loaded at run
// time and carry a caption and a tag.
class IMenuArray
{
public:
    virtual ~IMenuArray() = default;
    // Raises 360 when the element is loaded already.
    virtual void Load(int16_t nIndex) = 0;
    virtual void setCaption(int16_t nIndex, const QString &sCaption) = 0;
    virtual void setTag(int16_t nIndex, const QString &sTag) = 0;
    virtual void setVisible(int16_t nIndex, bool bVisible) = 0;
};

// The main window as the Go menu and the add-ins list fill it.
class IConsoleMenus
{
public:
    virtual ~IConsoleMenus() = default;
    // The window's own mouse pointer (0 default, 11 hourglass).
    virtual void setMousePointer(int nPointer) = 0;
    virtual IMenuArray &mnuGoArray() = 0;
    virtual IMenuArray &mnuViewAddIns() = 0;
    // Appends an entry to the drop-down of a toolbar button.
    virtual void tbrOV_Main_ButtonMenus_Add(
        const QString &sButtonKey, const QString &sKey, const QString &sText, const QString &sTag)
        = 0;
};

} // namespace ovpro
