#pragma once

#include "platform/vbrt/VbError.h"

#include <functional>

namespace testsupport {

// The run-time error an action raises: its number, or 0 when it raises none.
inline int errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const vbrt::VbError &e) {
        return e.number();
    }
    return 0;
}

// The whole error (number 0, "none" when the action raises nothing).
inline vbrt::VbError raised(const std::function<void()> &action)
{
    try {
        action();
    } catch (const vbrt::VbError &e) {
        return e;
    }
    return vbrt::VbError(0, QStringLiteral("none"));
}

} // namespace testsupport
