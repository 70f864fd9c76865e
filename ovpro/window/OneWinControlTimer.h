#pragma once

#include <QDateTime>

namespace ovpro {

class OneWinPort;
class OneWinStations;
class OneWinTraffic;
class clsOV_Main;

// The main window's control timer: every 30 seconds it may write the recovery file, on every
// second tick it shows the time used on the post-paid stations, and it pings the guards when
// the ping period has passed. Both periods are read afresh on each tick, so a change in the
// options dialog counts from the next tick.
class OneWinControlTimer
{
public:
    static constexpr int Interval = 30000; // ms

    OneWinControlTimer(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port, OneWinTraffic &traffic);

    // The timer's handler: a failing step is passed over and the tick goes on. Before the
    // stations are made there is nothing to do.
    void tmrControl_Timer();

    // Set to the start-up moment by the window when it starts the timer.
    QDateTime m_dtLastAutoSave;
    QDateTime m_dtLastPing;
    // The grid times are written on the ticks where it is false.
    bool m_bGridTimeTick = false;

private:
    clsOV_Main &m_objMain;
    OneWinStations &m_stations;
    OneWinPort &m_port;
    OneWinTraffic &m_traffic;
};

} // namespace ovpro
