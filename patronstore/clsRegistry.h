#pragma once

#include <QString>

#include <cstdint>
#include <span>

namespace common {
template <typename Object> struct SettingKey;
} // namespace common

namespace patronstore {

enum enumDateFormat : int16_t {
    eEuro = 1,
    eUSA = 2,
};

enum enumStartUpForm : int16_t {
    eBlank = 1,
    eMainAll = 2,
    eMainDue = 3,
};

// The members service's own settings: where the members database lies, day or month first in
// the dates it keeps as text, and the members program's start window and window places. They
// live in section "Settings" under "PatronStore\<major>.<minor>", so another version of the
// library keeps a separate set. Nothing is read until ReadSettings.
class clsRegistry
{
public:
    clsRegistry();

    void setDBPath(const QString &value) { m_DBPath = value; }
    QString DBPath() const { return m_DBPath; }
    int32_t MainLeft() const { return m_MainLeft; }
    void setMainLeft(int32_t value) { m_MainLeft = value; }
    int32_t MainTop() const { return m_MainTop; }
    void setMainTop(int32_t value) { m_MainTop = value; }
    int32_t MainWidth() const { return m_MainWidth; }
    void setMainWidth(int32_t value) { m_MainWidth = value; }
    int32_t MainHeight() const { return m_MainHeight; }
    void setMainHeight(int32_t value) { m_MainHeight = value; }
    int32_t SearchWidth() const { return m_SearchWidth; }
    void setSearchWidth(int32_t value) { m_SearchWidth = value; }
    int32_t SearchHeight() const { return m_SearchHeight; }
    void setSearchHeight(int32_t value) { m_SearchHeight = value; }
    // Held in 16 bits: a value outside -32768..32767 raises overflow (6) to the caller.
    int16_t DateFormat() const { return m_DateFormat; }
    void setDateFormat(qint64 value);
    int16_t StartUpForm() const { return m_StartUpForm; }
    void setStartUpForm(qint64 value);

    // Writes all nine keys in one rewrite of the settings file; settings that cannot be written
    // stay unwritten, without a word.
    void SaveSettings();
    // Reads all nine keys, with the defaults for missing ones. A stored text without a number,
    // or whose number does not fit its property, leaves the property as it was.
    void ReadSettings();

    // "PatronStore\2.0".
    const QString &AppName() const { return m_AppName; }

private:
    static std::span<const common::SettingKey<clsRegistry>> keys();

    QString m_DBPath;
    int32_t m_MainLeft = 0;
    int32_t m_MainTop = 0;
    int32_t m_MainWidth = 0;
    int32_t m_MainHeight = 0;
    int32_t m_SearchWidth = 0;
    int32_t m_SearchHeight = 0;
    int16_t m_DateFormat = 0;
    int16_t m_StartUpForm = 0;
    QString m_AppName;
};

} // namespace patronstore
