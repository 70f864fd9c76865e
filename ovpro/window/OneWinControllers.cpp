/*
 * Makes the main window's controllers in their declaration order, each taking references to the
 * ones made before it. Two links cannot come through that order, so they are closed afterwards.
 */
#include "ovpro/window/OneWinControllers.h"

#include "ovpro/core/clsOV_Main.h"

namespace ovpro {

OneWinControllers::OneWinControllers(
    clsOV_Main &objMain, OneWinPort &port, const OneWinControls &controls, OneWinConsoleCalls calls)
    : stations(objMain, controls.fgSystems, port)
    , memberPane(objMain, stations, port, controls.ucPatronAccnt1, calls)
    , traffic(objMain, stations, port, controls.ucSwitch, memberPane, controls.mnuPopUp, calls)
    , sessions(objMain, stations, port, controls.ucSwitch, controls.ucPatronAccnt1, memberPane, calls)
    , selection(objMain, stations, port, controls.ucSwitch, traffic, memberPane, calls)
    , timer(objMain, stations, port, traffic)
{
    // The selection is made after the traffic, so the traffic cannot take it in its constructor
    // and reaches it through this callback instead.
    traffic.setShowStation([this](int16_t nStation) { selection.mShowStation(nStation); });
    // A direct connection: ProcessWardenMsg runs inside the root object's emit, on the emitting
    // thread.
    QObject::connect(
        &objMain, &clsOV_Main::WardenMsgArrived, &traffic, &OneWinTraffic::ProcessWardenMsg, Qt::DirectConnection);
}

} // namespace ovpro
