#pragma once

#include <cstdint>

namespace ovpro {

// The splash frmOV_Splash as the start-up drives it.
class ISplash
{
public:
    virtual ~ISplash() = default;

    // Shows it without waiting and redraws it.
    virtual void Show() = 0;
    // 1 or more shows the bar at that percentage; 0 or less hides it.
    virtual void SetProgress(int16_t nPercent) = 0;
    virtual void Unload() = 0;
};

} // namespace ovpro
