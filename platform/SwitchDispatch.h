#pragma once

// The dispatch identifiers of the two-position switch's three properties, by which the console's
// code reads and writes the switch (platform/widgets/TwoPositionSwitch.h). They live apart from
// the widget so that window-free code can name them.
namespace platform::switchdisp {

inline constexpr int IsPrePaid = 0x68030000; // read only
inline constexpr int IsPostPaid = 0x68030001; // read and written
inline constexpr int Enabled = 0x68030002; // read and written

} // namespace platform::switchdisp

namespace platform {

// The switch as the console's code drives it: its properties by dispatch identifier.
class ISwitchDispatch
{
public:
    virtual ~ISwitchDispatch() = default;
    virtual bool dispGet(int dispId) const = 0;
    virtual void dispSet(int dispId, bool value) = 0;
};

} // namespace platform
