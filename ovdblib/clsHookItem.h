#pragma once

#include <QString>

#include <cstdint>

namespace ovdblib {

// The hook points: 1 and 2 are the console's start and end; 3 to 10 the station panel's start,
// end, save and clear, before and after each.
enum EHookID : int32_t {
    hiUnidentified = 0,
    hiAfterOVStart = 1,
    hiBeforeOVEnd = 2,
    hiBeforeStart = 3,
    hiAfterStart = 4,
    hiBeforeEnd = 5,
    hiAfterEnd = 6,
    hiBeforeSave = 7,
    hiAfterSave = 8,
    hiBeforeClear = 9,
    hiAfterClear = 10,
};

// One hook (table Hooks).
class clsHookItem
{
public:
    QString Description() const { return m_description; }
    void setDescription(const QString &v) { m_description = v; }

    // 1 when the console waits for the program to end, 0 when not.
    int16_t Wait() const { return m_wait; }
    void setWait(int16_t v) { m_wait = v; }

    // Empty when the point has no program.
    QString AppExecPath() const { return m_path; }
    void setAppExecPath(const QString &v) { m_path = v; }

    EHookID HookID() const { return m_id; }
    void setHookID(EHookID v) { m_id = v; }

private:
    QString m_description;
    int16_t m_wait = 0;
    QString m_path;
    EHookID m_id = hiUnidentified;
};

} // namespace ovdblib
