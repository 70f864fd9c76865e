#pragma once

#include <QByteArray>
#include <QString>

class QFileDevice;
class QSaveFile;

// VB's statements on whole files and folders, with the run time's error numbers (52 blank name,
// 53 file not found, 75 access refused or read-only, 76 missing folder).
namespace platform {

// FileLen: the length in bytes. Raises 52, 53 (76 when the folder is missing).
qint64 FileLen(const QString &path);

// Kill: deletes the files the pattern names ("*" and "?" allowed, matched without regard to
// case). As on Windows, hidden files and folders are not taken, and a read-only file is refused
// with 75: callers make a file normal (SetAttr 0) before they delete it. Nothing matching: 53.
void Kill(const QString &pattern);

// FileCopy: copies over an existing file. The destination is replaced in one step, so a failed
// copy leaves it as it was; it takes the source's read-only and hidden marks, as a copy did on
// Windows. Raises 52, 53 (no source), 75 (a folder, or a read-only destination), 76.
void FileCopy(const QString &source, const QString &destination);

// MkDir: one new folder. Raises 52, 75 (already there, or refused), 76 (parent missing).
void MkDir(const QString &path);

// A delete whose errors are ignored ("On Error Resume Next: Kill"): true when the file went.
bool removeFileQuietly(const QString &path);

// Replaces a file that is always written whole by the given bytes in one step: after a crash
// or a failed write the file holds either its old or its new content, never a part of it.
// Raises 52, 75 (a folder, a read-only file, or the file could not be put in place), 76, and
// 61 (disk full) or 57 when the bytes could not be written.
void writeWholeFile(const QString &path, const QByteArray &bytes);

// The two checked steps of every file the suite writes through a QSaveFile. Qt's commit()
// puts in place whatever a failed buffered write left (on a full disk: an empty or cut file
// over the good one) and says it succeeded, so the bytes are checked on their way out and once
// more before the commit.
//  writeChecked: raises 61 (disk full) or 57 (any other failed write) unless every byte was
//    taken.
//  commitChecked: flushes what is buffered, checks the file's state, puts the new content on
//    the disk itself (one fdatasync) and then in the file's place, by the steps of Qt's commit
//    without its second sync. On any failure (a sync, a link or a rename the disk refuses
//    included) the new content is dropped, the old file stays whole, and 61 or 57 as the system
//    said, or 75 (the file could not be put in place), is raised.
//  openChecked: opens the file for its new content; raises 61 (disk full), 57 (an I/O error) or
//    75, as the system said.
void openChecked(QSaveFile &file);
void writeChecked(QFileDevice &file, const QByteArray &bytes);
void commitChecked(QSaveFile &file);

// Makes sure the folder's disk takes that many bytes more, by writing them into a scratch file
// there, putting it on the disk and removing it again, for a file that another library writes
// and whose write cannot be checked from outside (the settings file). Raises what the system
// said when it does not (61 disk full, 57 an I/O error, 19 a read-only file system, 70 not
// permitted; 75 for any other refusal to make the file), 76 when the folder is missing.
void requireRoom(const QString &folder, qint64 bytes);

// Whether the system lets this program write at the path (into the folder, for a folder), asked
// of the system alone, so nothing is made or changed: 0 when it does, else its reason as the
// run time's number (19 a read-only file system, 70 not permitted, 75 anything else).
int writeRefusal(const QString &path);

// What a failed write of a file met, in the operator's words, from the run-time number the
// write raised (what the system said, read by the one rule of the file statements): "the disk
// is full", "it is on a read-only file system", ... The wording every program of the suite
// tells a failed write in.
QString writeFailureWords(int number);

} // namespace platform
