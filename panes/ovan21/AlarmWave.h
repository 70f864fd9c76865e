#pragma once

#include <QByteArray>
#include <QString>

namespace ovan21 {

// The panel's alarm, "B4alarm.wav": three short tones made here, 8 kHz 16-bit mono PCM.
QByteArray AlarmWave();

// The alarm's place: "B4alarm.wav" in the libraries' folder.
QString AlarmWavePath();

// Writes the alarm into the libraries' folder when it is not there yet; false when it could
// not be written. An existing file (a hall's own alarm) is left alone.
bool EnsureAlarmWave();

} // namespace ovan21
