/*
 * Splits and joins the pre-paid panel's "~"-separated state, and converts its numeric fields,
 * raising an error for any that is out of range. checkPanelState runs every conversion once, so a
 * restore can refuse a bad state before it is used.
 */
#include "panes/sessiontext/PanelState.h"

#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

namespace panes {

QStringList emptyPanelState()
{
    // Sixteen empty strings, so a writer can set any field by its index before joining.
    return QStringList(StateFieldCount);
}

QString joinPanelState(const QStringList &fields)
{
    return fields.join(QLatin1Char('~'));
}

QStringList splitPanelState(const QString &state)
{
    return state.split(QLatin1Char('~'));
}

QString panelStateField(const QString &state, PanelStateField field)
{
    // QList::value gives an empty string for an index past the end, so a short state yields ""
    // here instead of failing.
    return splitPanelState(state).value(field);
}

int32_t panelMinutes(const QString &field)
{
    if (field.isEmpty())
        return 0;
    // Hours and minutes both, as the countdown reads the time at every tick.
    const QStringList parts = field.split(QLatin1Char(':'));
    const double minutes = vbrt::Val(vbrt::field(parts, 0)) * 60 + vbrt::Val(vbrt::field(parts, 1));
    // The range test is negated, so a NaN fails it too. "1:30" gives 1*60+30 = 90, while "600:00"
    // gives 36000 and raises Overflow.
    if (!(minutes >= 0 && minutes <= MaxPanelMinutes))
        vbrt::raise(vbrt::errnum::Overflow);
    return static_cast<int32_t>(minutes);
}

qint64 panelStartTick(const QString &field)
{
    return vbrt::toWhole<qint64>(vbrt::Round(vbrt::CDbl(field)));
}

qint64 panelLimitMs(const QString &field)
{
    const double limit = vbrt::Round(vbrt::CDbl(field));
    if (!(limit >= 0 && limit <= double(MaxPanelMinutes) * 60000))
        vbrt::raise(vbrt::errnum::Overflow);
    return static_cast<qint64>(limit);
}

QStringList checkPanelState(const QString &state)
{
    const QStringList f = splitPanelState(state);
    // Every result here is discarded: each call is made only so that a field it cannot convert
    // raises.
    vbrt::field(f, StateFieldCount - 1);
    vbrt::CBool(f.at(StateTimeMode));
    vbrt::Val(f.at(StateFirstValue));
    vbrt::Val(f.at(StateSecondValue));
    panelStartTick(f.at(StateStartTick));
    panelLimitMs(f.at(StateLimitMs));
    panelMinutes(f.at(StateTimeSpent));
    panelMinutes(f.at(StateTimeBought));
    vbrt::CInt(vbrt::Val(f.at(StateDontWarden)));
    vbrt::CBool(f.at(StateReady));
    panelMinutes(f.at(StateStartTime));
    return f;
}

} // namespace panes
