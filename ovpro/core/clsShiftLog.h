#pragma once

#include <QByteArray>
#include <QString>

namespace ovpro {

// The shift log "sft.tmp" in the program's Dll folder: the start of the shift, then every text
// line written into the main daily log since, for the end-of-shift report.
//
// A shift outlives the console's runs that are broken off: creating the object goes on with the
// shift log the last run left when that run ended in a Refresh or a crash. Only the first start
// after an orderly exit, whose "End Total" line is the last of the file, and the end-of-shift
// report (Initialise) begin a new shift.
class clsShiftLog
{
public:
    clsShiftLog();

    // "sft.tmp" in the program's Dll folder, where every shift log is kept.
    static QString FullFilePath();
    // True while no line holding "PC" (in any case) was added since the last Initialise.
    bool IsBlank() const { return !m_hasStationLine; }

    // Empties the file and writes its opening as its first record.
    void Initialise();
    // The record a shift log begins with: the present date and time, as the file holds it.
    static QByteArray Opening();
    // False when the line could not be written; the failure is noted for the operator
    // (BookFaults.h).
    bool AddToLog(const QString &sLine);
    // Counts a line the file holds now, however it got there (AddToLog, or the rest written of a
    // line the file kept from a refused Save): one holding "PC" makes the shift no blank one.
    void CountLine(const QString &sLine);

private:
    // Goes on with the shift log on file; false when a new one is to begin.
    bool mbContinue();

    bool m_hasStationLine = false;
};

} // namespace ovpro
