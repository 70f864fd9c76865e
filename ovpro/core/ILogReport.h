#pragma once

#include <QString>

#include <cstdint>

namespace ovpro {

// The log report form frmOV_Report as the console's shared procedures use it: one daily report
// or end-of-shift report, read from a log file.
class ILogReport
{
public:
    virtual ~ILogReport() = default;

    // The staff program whose rights govern the report's menus (3).
    virtual int16_t PROGRAM_ID() const = 0;
    // Reads the file; in end-of-shift mode also saves the report file. lLogedOnID -1: no
    // account. False for a blank path, a file that cannot be read (reported by the form), or an
    // end-of-shift report that was not saved (SaveFault says why when it could not be).
    virtual bool Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID) = 0;
    // The report file saved, or to be saved, by the last end-of-shift Initialise.
    virtual QString EndOfShiftRptFullPath() const = 0;
    // Why the last end-of-shift Initialise could not save its report, in words: the file and
    // what the system said ("... cannot be written: the disk is full."), for the caller to tell
    // with what becomes of the shift; empty when nothing failed.
    virtual QString SaveFault() const = 0;
    // Shows the form without waiting for it.
    virtual void Show() = 0;
};

} // namespace ovpro
