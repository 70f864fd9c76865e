#pragma once

#include <QString>

namespace ovpro {

// The shift log "sft.tmp" in the program's Dll folder: the start of the shift, then every text
// line written into the main daily log since, for the end-of-shift report. Creating the object
// starts a new shift log.
class clsShiftLog
{
public:
    clsShiftLog();

    QString FullFilePath() const;
    // True while no line holding "PC" (in any case) was added since the last Initialise.
    bool IsBlank() const { return !m_hasStationLine; }

    // Empties the file and writes the present date and time as its first record.
    void Initialise();
    void AddToLog(const QString &sLine);

private:
    QString m_folder;
    bool m_hasStationLine = false;
};

} // namespace ovpro
