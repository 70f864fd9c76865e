#include "panes/sessiontext/PanelState.h"

#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

namespace panes {
namespace {

constexpr int FieldCount = 16;

} // namespace

int32_t panelMinutes(const QString &field)
{
    if (field.isEmpty())
        return 0;
    // Hours and minutes both, as the countdown reads the time at every tick.
    const QStringList parts = field.split(QLatin1Char(':'));
    const double minutes = vbrt::Val(vbrt::field(parts, 0)) * 60 + vbrt::Val(vbrt::field(parts, 1));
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
    const QStringList f = state.split(QLatin1Char('~'));
    vbrt::field(f, FieldCount - 1);
    vbrt::CBool(f.at(1));
    vbrt::Val(f.at(2));
    vbrt::Val(f.at(3));
    panelStartTick(f.at(4));
    panelLimitMs(f.at(5));
    panelMinutes(f.at(6));
    panelMinutes(f.at(7));
    vbrt::CInt(vbrt::Val(f.at(12)));
    vbrt::CBool(f.at(13));
    panelMinutes(f.at(15));
    return f;
}

} // namespace panes
