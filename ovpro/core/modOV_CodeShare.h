#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

namespace ovpro {

class clsOV_Main;

// The console's shared procedures. Each reaches the console's collaborators through the root
// object it is given.

// Writes one line into the log files. Mode 0 writes a text into the copy (when switched on),
// the main file and the shift log; any other mode into the copy only. An empty text writes a
// date line into the main file and the copy, whatever the mode. False when the line did not
// reach the main file, so a caller can keep a session whose line is not on disk.
bool AppendData(clsOV_Main &objMain, const QString &sText, int16_t nMode);

// The head of a comment line for the copy of the log: kind 1 started, 2 cleared, 3 reset,
// 4 transferred to vOtherStation; any other kind gives "".
QString CommentLogEntry(const QString &sStationNumber, int16_t nKind, const QVariant &vOtherStation = {});

// Prints the bill of a session just saved, from the panel's log string, when printing is on;
// with AskBeforePrint the operator is asked first. A log string the bill cannot be built from
// has been reported by the builder and prints nothing.
void DoPrint(clsOV_Main &objMain, const QString &sLogString);

// The key of a station in the PC records and every collection keyed like them ("PC 7").
QString GetPCKey(clsOV_Main &objMain, int16_t nPC);

} // namespace ovpro
