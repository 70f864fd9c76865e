#pragma once

#include <QString>

// The About boxes' "System Info..." button, one behaviour for every program of the suite.
namespace common {

// Starts the system information tool the machine names (its "MSINFO" values), or says "System
// Information Is Unavailable At This Time" when there is none or it cannot start.
void StartSysInfo();

// One value of the machine-wide registry, as the About boxes read it: text, or "&h" and hex
// digits for a number. Only "HKEY_LOCAL_MACHINE" is looked at.
bool GetKeyValue(const QString &KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

} // namespace common
