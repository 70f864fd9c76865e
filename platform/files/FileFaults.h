#pragma once

#include <QString>

// Why a file or a folder outside the books could not be made, in the operator's words, as the
// books' boxes word a write that failed (the console's WriteFaultReason).
namespace platform {

// What stands in the place of a file that is not a regular one, in words ("a folder stands in its
// place", "a pipe ...", "it is a link to nothing"); "" for a file, or nothing there.
QString StandingInPlace(const QString &sPath);

// Why a write of the file at that path failed, from the run-time number the write raised: what
// stands in the file's place, or else the number in words (writeFailureWords).
QString WriteFaultWords(const QString &sPath, int nNumber);

// Why a call that makes, writes, syncs or puts in place the file at that path failed, from what
// the system said to it (an errno): what stands in the file's place, or else the run time's number
// by the one rule (systemFailure: no room, an I/O error, ...) in words.
QString SystemFaultReason(const QString &sPath, int nSaid);

// Makes the folder, and each folder above it that is missing. "" once it stands; otherwise why not,
// in words naming the folder that cannot be made: something standing in its place (or in the place
// of a folder above it), or what the system said (SystemFaultReason).
QString MakeFolder(const QString &sFolder);

} // namespace platform
