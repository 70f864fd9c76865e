#pragma once

#include <cstdint>

namespace ovcalc {

// The rate model of a plan; the digit is what the plan text stores.
enum ECalcType : int32_t {
    ctSimple = 0,
    ctDayTime = 1,
    ctLinkTimeSlices = 2,
};

} // namespace ovcalc
