#pragma once

#include "platform/Context.h"

#include <QString>

#include <functional>

namespace platform {

// Told of each file a write has just closed, by its full path: the daily logs, the shift log,
// the recovery file, the members database once a member's debit is committed. Nothing listens in a program; a test's
// console listens to stop at a chosen write and be killed there, as a power cut would stop it.
struct WriteWatch
{
    std::function<void(const QString &path)> written;
};

inline void tellWritten(const QString &path)
{
    if (const auto &written = Context::current().shared<WriteWatch>().written)
        written(path);
}

} // namespace platform
