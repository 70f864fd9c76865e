#pragma once

#include "platform/Context.h"

#include <QString>

#include <functional>

namespace platform {

// Told of each file a write has just closed, by its full path: the daily logs, the shift log,
// the recovery file; and of each file whose lines have just reached the disk itself (synced).
// Nothing listens in a program; a test's console listens to stop at a chosen write and be
// killed there, as a power cut would stop it, and to see what was on the disk by then.
struct WriteWatch
{
    std::function<void(const QString &path)> written;
    std::function<void(const QString &path)> synced;
};

inline void tellWritten(const QString &path)
{
    if (const auto &written = Context::current().shared<WriteWatch>().written)
        written(path);
}

inline void tellSynced(const QString &path)
{
    if (const auto &synced = Context::current().shared<WriteWatch>().synced)
        synced(path);
}

} // namespace platform
