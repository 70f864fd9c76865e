#pragma once

#include "platform/vbrt/Collection.h"

#include <QDateTime>
#include <QString>

namespace ovdblib {
class clsPOSItem;
}

// The station panels as their host's controllers drive them. The panels are controls of their
// own libraries; the console reaches them only through these roles, which the panel classes
// (ovan21::ucB4Screen, ovan14::ctlOvan14) implement themselves.
namespace panes {

// What both panel kinds offer: the session's state and text, the two buttons a host may press,
// and the panel as a control of the host (shown or not, in front).
class IStationPanel
{
public:
    virtual ~IStationPanel() = default;

    virtual bool InUse() const = 0;
    virtual QString LogString() const = 0;
    virtual QString Caption() const = 0;
    virtual bool CanStart() const = 0;
    virtual bool CanEnd() const = 0;
    // The session on the panel is paid and booked (the Saved state): Clear is all that is left.
    virtual bool Saved() const = 0;
    virtual bool Start() = 0;
    virtual bool StopTime() = 0;
    virtual void ClearAll() = 0;

    virtual void setVisible(bool bVisible) = 0;
    // Brings the panel in front of the others in its place.
    virtual void ZOrder() = 0;
};

// A pre-paid panel: one station's own session, counting down by itself.
class IPrePaidPanel : public IStationPanel
{
public:
    virtual QString ChargeName() const = 0;
    // The hours and the minutes boxes (what is left while the session runs).
    virtual QString TxtValue1st() const = 0;
    virtual QString TxtValue2nd() const = 0;
    virtual QString TimeUsed() const = 0;
    // The don't-run-guard box is ticked.
    virtual bool DontRunWarden() const = 0;
    virtual void setEnableDontRunWarden(bool bEnable) = 0;
    // The station state string.
    virtual QString OW_GetState() = 0;
    // The station state string and the moment its countdown began: a running session counts on
    // from that moment, whole days included; without one (only its start's time of day is
    // known), from its start's time of day within the last day.
    virtual bool OW_SetState(const QString &sState, const QDateTime &startedAt) = 0;
    // The moment the countdown began; none when only its start's time of day is known.
    virtual QDateTime OW_StartedAt() const = 0;
};

// The post-paid panel: one for all post-paid stations, showing the selected one.
class IPostPaidPanel : public IStationPanel
{
public:
    virtual void setCaption(const QString &sCaption) = 0;
    virtual void setInUse(bool bInUse) = 0;
    virtual QString OW_StartTime() const = 0;
    virtual QString OW_EndTime() const = 0;
    virtual QString OW_TotalTime() const = 0;
    // The moments Start and End were pressed, which count the whole days the session ran; none
    // when only its times of day are known.
    virtual QDateTime OW_StartedAt() const = 0;
    virtual QDateTime OW_EndedAt() const = 0;
    // The goods of the station shown: the goods pane works on this collection itself, so a
    // quantity typed goes to that station's record.
    virtual void setGoodsCollection(const vbrt::CollectionPtr<ovdblib::clsPOSItem> &goods) = 0;
    // Sets every control's state from the texts now in the panel.
    virtual void ValidateGUI() = 0;
};

} // namespace panes
