#pragma once

#include <QString>

namespace ovdblib {

// The suite's own web host: the update location and the update registration page live there.
// A neutral placeholder until the real host is set; every default address of the suite is
// built from this one name, over https.
inline constexpr const char *ProjectHost = "updates.quenlaris.example";

inline QString projectAddress(const char *path)
{
    return QStringLiteral("https://") + QLatin1String(ProjectHost) + QLatin1String(path);
}

} // namespace ovdblib
