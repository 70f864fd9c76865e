#pragma once

#include <QString>

#include <cstdint>

namespace ovdblib {

// The console keeps one settings string of each kind.
enum enumStringID : int32_t {
    eLogFilePath = 1,
    eLogCopyPath = 2,
    eCreateLogCopy = 3,
    ePassword = 4,
    eMinTimePeriod = 5,
    eFirst15 = 6,
    eEvery15 = 7,
    eSign = 8,
    eArrMax = 9,
};

// One settings string (table StringData).
class clsStringData
{
public:
    enumStringID StringID() const { return m_id; }
    void setStringID(enumStringID id) { m_id = id; }

    QString StringDesc() const { return m_desc; }
    void setStringDesc(const QString &desc) { m_desc = desc; }

private:
    enumStringID m_id = static_cast<enumStringID>(0);
    QString m_desc;
};

} // namespace ovdblib
