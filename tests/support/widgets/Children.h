#pragma once

#include <QObject>
#include <QtGlobal>

namespace testsupport {

// The child of that type and name (a widget of a window, a control of a form); the test stops
// at once when there is none, so a renamed control reads as such rather than as a crash.
template <typename T> T *child(const QObject *parent, const char *name)
{
    T *found = parent->findChild<T *>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

} // namespace testsupport
