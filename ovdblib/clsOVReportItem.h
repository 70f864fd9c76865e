#pragma once

#include <QString>

#include <span>

namespace common {
template <typename Object> struct SettingKey;
} // namespace common

namespace ovdblib {

// The reports program's one setting: where its database is.
class clsOVReportItem
{
public:
    // Full path of the reports database; empty until read.
    QString DBFilePath() const { return m_dbFilePath; }
    void setDBFilePath(const QString &v) { m_dbFilePath = v; }

    // For the settings root only. Key "DBFilePath" of section "Settings" under sRegPath; an
    // empty application name leaves both the object and the store alone.
    void Get_RegSettings(const QString &sRegPath);
    void Save_RegSettings(const QString &sRegPath);

private:
    static std::span<const common::SettingKey<clsOVReportItem>> keys();

    QString m_dbFilePath;
};

} // namespace ovdblib
