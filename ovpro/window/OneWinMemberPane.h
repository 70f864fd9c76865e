#pragma once

#include "ovpro/window/OneWinConsoleCalls.h"
#include "panes/roles/MemberAccountPane.h"
#include "patronstore/PatronStoreHost.h"
#include "platform/vbrt/Currency.h"

#include <QString>

#include <cstdint>

class QObject;

namespace ovpro {

class OneWinPort;
class OneWinStations;
class clsOW_Member;
class clsOV_Main;

// The main window's hosting of the member account pane: the pane's set-up over the members
// service, showing a station's member, and the answers to the pane's events. The members
// service is created only when the pane is shown.
class OneWinMemberPane
{
public:
    // pane: the window's member account pane; null for a window made without the members
    // service, which then shows and keeps no members.
    OneWinMemberPane(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port, panes::IMemberAccountPane *pane,
        OneWinConsoleCalls calls);

    void mSetPatronAccnt();
    // The station's member into the pane, looked up afresh. A look-up the network causes (a
    // guard's report on the selected station) opens no box: the member stays the station's, and
    // what the look-up could not do is told by his Save.
    void mDisplayMemberAccnt(int16_t nStation, panes::LookUpCause eCause = panes::LookUpCause::Operator);
    // A station that begins afresh (a new session on it, or the station free again) keeps
    // nothing of its earlier session, its member least of all: its record is emptied, and the
    // pane, when it shows the station, shows no member. A member is looked up for the next
    // session, or none pays for it.
    void mClearStation(clsOW_Member &objMember);

    // The pane's events (connected directly: the by-reference answers count).
    void ucPatronAccnt1_SerachResults(
        const patronstore::MemberCollection &colMembers, bool &bolShowSelect, QObject *&YourHandle);
    // The pane raises it only for a change whose result the account can hold.
    void ucPatronAccnt1_BeforeBallanceChanged(
        vbrt::Currency curAmount, vbrt::Currency curCurrentBallance, bool &bolCancel);
    void ucPatronAccnt1_MemberChanged(const QString &strMemberID);

private:
    clsOV_Main &m_objMain;
    OneWinStations &m_stations;
    OneWinPort &m_port;
    panes::IMemberAccountPane *m_pane;
    OneWinConsoleCalls m_calls;
};

} // namespace ovpro
