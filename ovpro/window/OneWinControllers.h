#pragma once

#include "ovpro/window/OneWinConsoleCalls.h"
#include "ovpro/window/OneWinControlTimer.h"
#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinSelection.h"
#include "ovpro/window/OneWinSessions.h"
#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/OneWinTraffic.h"

namespace panes {
class IMemberAccountPane;
}
namespace platform {
class FlexGridModel;
class ISwitchDispatch;
} // namespace platform

namespace ovpro {

class OneWinPort;
class clsOV_Main;

// What the main window's controllers work on: the root object, the station grid's model, the
// window's port and the controls they drive themselves.
struct OneWinControls
{
    platform::FlexGridModel &fgSystems;
    platform::ISwitchDispatch &ucSwitch;
    // Null for a window without a member account pane.
    panes::IMemberAccountPane *ucPatronAccnt1 = nullptr;
    OneWinPopUpItems mnuPopUp;
};

// The main window's controllers, made together: each holds the others it works with. The guard
// traffic takes every message the root object hands on from the guard link, for as long as both
// live.
class OneWinControllers
{
public:
    OneWinControllers(clsOV_Main &objMain, OneWinPort &port, const OneWinControls &controls, OneWinConsoleCalls calls);

    OneWinStations stations;
    OneWinMemberPane memberPane;
    OneWinTraffic traffic;
    OneWinSessions sessions;
    OneWinSelection selection;
    OneWinControlTimer timer;
};

} // namespace ovpro
