#pragma once

#include <QString>
#include <QStringList>

class QFileDevice;

// Pieces shared by the file statements, the attributes and VbFile. Not for use outside
// platform/files.
namespace platform::filedetail {

// The run time's numbers that vbrt::errnum does not name.
inline constexpr int BadFileMode = 54;
inline constexpr int DeviceIOError = 57;
inline constexpr int DiskFull = 61;

// A path as the suite writes it ("\" was its separator on Windows) made local. Raises 52 for a
// blank name or one the file system cannot hold.
QString checkedPath(const QString &path);

// The folder a path lives in ("." for a bare name).
QString parentFolder(const QString &path);

// Raises 76 when the folder the path lives in is missing.
void requireParentFolder(const QString &path);

// Read-only is the absence of every write permission bit. The check is ours, not the kernel's,
// so a read-only file stays read-only for a program running as root, as on Windows.
bool isReadOnly(const QString &path);
// Adds the owner's write bit or removes every write bit. False when the mode cannot be changed.
bool setReadOnly(const QString &path, bool readOnly);

// Hidden is the extended attribute "user.vb.hidden". Where the file system refuses extended
// attributes the bit is simply not kept: setHidden then changes nothing and reports nothing.
bool isHidden(const QString &path);
void setHidden(const QString &path, bool hidden);

// Without regard to case, ties in stored spelling order.
void sortNames(QStringList &names);

// VB's wildcard match ("*", "?"), without regard to case; "*.*" matches every name.
bool matchesPattern(const QString &name, const QString &pattern);

// The directory search under Dir and Kill: the names in the pattern's folder that match its
// last part and pass the attribute filter, sorted without regard to case, a name spelled exactly
// as a wildcard-free pattern first. A missing folder gives none.
QStringList findEntries(const QString &localPattern, int attributes);

// VB's attribute bits of an existing entry.
int attributesOf(const QString &path);

[[noreturn]] void raiseFileError(int number);

// The one rule from what the system said (an errno) to the run time's number, for every call
// that writes a file, puts it on the disk, cuts it, makes it or puts it in place: no room (the
// disk, the quota, or the largest file the disk takes) is 61, an I/O error 57, a disk mounted
// read-only 19, a write the system does not permit 70, anything else the number the caller gives
// for its kind of call.
int systemFailure(int said, int otherwise);
// What the system said when a file's write failed (the file's error and errno as the failing
// call left it), as the run time's number: systemFailure, 57 for anything else.
int writeFailure(const QFileDevice &file, int said);
// Raises what the system said when a file could not be opened for writing (errno as the failed
// open left it): systemFailure, 75 for anything else.
[[noreturn]] void raiseOpenFailure(const QFileDevice &file);

} // namespace platform::filedetail
