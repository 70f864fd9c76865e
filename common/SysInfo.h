#pragma once

#include <QString>

// The About boxes' "System Info..." button, shared by the console's and the members program's
// About boxes: it starts the system information tool where the machine-wide values say it is
// (the desktop's system-information program, see platform::readMachineValue), and says so when
// there is none.
namespace common {

// One machine-wide value: text as it is kept. False when the key or value cannot be read (only
// "HKEY_LOCAL_MACHINE" holds any); KeyVal then keeps what it had.
bool GetKeyValue(const QString &KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);

// Starts the system information tool with a normal window; shows "System Information Is
// Unavailable At This Time" (OK, no icon) when there is none or it cannot be started.
void StartSysInfo();

} // namespace common
