#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The pre-paid panel's state string: sixteen fields joined by "~" (category, time mode, the two
// entry boxes, start tick, limit, time spent, time bought, four amounts, the don't-run box, Ready,
// the action caption, start time). The console keeps one per station and writes it into the
// recovery file, so it comes back from a file that anything may have spoilt. Its numbers are
// checked where they are read: a state that cannot be restored is refused once, instead of
// overflowing in the countdown every second.
namespace panes {

// The fields of the state, by their place in it: every writer and reader of the state names its
// fields by these.
enum PanelStateField : int {
    StateCategory,
    StateTimeMode,
    StateFirstValue,
    StateSecondValue,
    StateStartTick,
    StateLimitMs,
    StateTimeSpent,
    StateTimeBought,
    StateTotalTimeCharge,
    StateTimeCharge,
    StateTotalGoods,
    StateTotal,
    StateDontWarden,
    StateReady,
    StateAction,
    StateStartTime,
    StateFieldCount
};

// A state with every field empty, for a writer to fill in by the names above.
QStringList emptyPanelState();
// The fields as one state, and a state's fields again.
QString joinPanelState(const QStringList &fields);
QStringList splitPanelState(const QString &state);
// The state's field, "" when it has none.
QString panelStateField(const QString &state, PanelStateField field);

// The most minutes a panel counts: its time spent is a 16-bit count of minutes, so a time bought
// or a limit beyond it could never be shown.
inline constexpr int32_t MaxPanelMinutes = 32767;

// Field 4, the start tick: a number a 64-bit tick count can hold. Raises 13 for text that is no
// number, 6 for one out of range.
qint64 panelStartTick(const QString &field);
// Field 5, the limit in milliseconds, rounded: 0 to MaxPanelMinutes minutes. Raises 13 or 6.
qint64 panelLimitMs(const QString &field);
// A time of the state ("H:MM" or empty; fields 6, 7 and 15) in minutes, each part read as the
// number it begins with: 0 to MaxPanelMinutes, else 6; 9 for a time without its minutes.
int32_t panelMinutes(const QString &field);

// Reads every field a restore converts, with the checks above and these: fewer than 16 fields
// raise 9; fields 1 and 13 must be truth values (13); the entry boxes (2, 3) must read as
// numbers a double holds and the don't-run box (12) as a 16-bit number (6); the times (6, 7, 15,
// "H:MM" or empty) must come to 0 to MaxPanelMinutes minutes (6). Returns the fields.
QStringList checkPanelState(const QString &state);

} // namespace panes
