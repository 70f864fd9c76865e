#pragma once

#include <QString>

namespace ovpro {

// What the start-up and the orderly exit need of the console's main window frmOV_OneWin. The
// window itself lives above the console's model; the program hands modOV_Main a factory that
// makes one, so the start-up runs (and is tested) without a window system. The guards' messages
// reach the window from the root object (clsOV_Main::WardenMsgArrived), not from here.
class IOneWin
{
public:
    virtual ~IOneWin() = default;

    // The window's title bar text.
    virtual void setCaption(const QString &sCaption) = 0;
    // Prepares the stations, their recovery, the grid, the control timer and the add-ins list;
    // the window stays hidden. False after a reported failure.
    virtual bool Initialise() = 0;
    // Shows the window without waiting for it and redraws it.
    virtual void Show() = 0;
    // Enables the staff sign-off commands while someone is signed on.
    virtual void CheckSignOff() = 0;
    // Fills the Go menu from the Go-menu file.
    virtual void LoadGoMenu() = 0;
    // Closes the window by code; the object is dropped right after.
    virtual void Unload() = 0;
};

} // namespace ovpro
