#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// File attributes and directory listings as VB's GetAttr, SetAttr, Dir and FileDateTime gave
// them. On Linux read-only (1) is the absence of every write permission bit, hidden (2) is the
// extended attribute "user.vb.hidden" (not kept where the file system refuses it), folder (16)
// is a directory; system and archive are never set. A file is never renamed to hide it: the
// suite's file names are fixed.
namespace platform {

namespace vb {
inline constexpr int Normal = 0;
inline constexpr int ReadOnly = 1;
inline constexpr int Hidden = 2;
inline constexpr int System = 4;
inline constexpr int Directory = 16;
} // namespace vb

// Raises 52 for a blank name, 53 when nothing is there.
int GetAttr(const QString &path);
// Only ReadOnly and Hidden are kept; other bits are ignored. Raises 52, 53, or what the system
// said when the permissions cannot be changed (19 a read-only file system, 70 not permitted, 57
// an I/O error, else 75).
void SetAttr(const QString &path, int attributes);

// Starts a directory search and gives the first name found, or "" when none. The pattern is a
// folder and a name that may hold "*" and "?" ("C:\Logs\*.txt", a folder ending in a separator
// lists everything). Names match without regard to case and come back as stored on disk; when the
// pattern names one file, a name of exactly that spelling comes first. The filter works as on
// Windows: normal and read-only files always qualify, Hidden, System and Directory add those
// entries. A missing folder gives "".
QString Dir(const QString &pattern, int attributes = vb::Normal);
// The next name of the search Dir started, or "" after the last one. Raises 5 when no search
// was started.
QString DirNext();

// The time the file was last written, local time, whole seconds. Raises 52, 53.
QDateTime FileDateTime(const QString &path);

// The files of a folder whose names match the pattern, hidden ones included, sorted without
// regard to case (a file list control). A missing folder gives an empty list.
QStringList listFiles(const QString &folder, const QString &pattern);

} // namespace platform
