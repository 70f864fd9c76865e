#pragma once

#include <QString>

#include <span>

namespace common {
template <typename Object> struct SettingKey;
} // namespace common

namespace ovdblib {

// Where a sibling program is installed, as its installer recorded it. The console turns each
// record into an add-ins entry: Name is the caption (an empty Name is skipped), Key the
// drop-down key, and the entry launches Object when it is not blank and Path otherwise.
// An installer writes these values, or the console's first start for the programs it finds
// beside it (recordSuitePrograms).
class clsInstallItem
{
public:
    QString Name() const { return m_name; }
    QString Key() const { return m_key; }
    QString Path() const { return m_path; }
    QString Object() const { return m_object; }

    // Replaces the application name the records are read from.
    void RegistryPath(const QString &vData) { m_registryPath = vData; }

    // Reads "Name", "Path", "Object" and "Key" of one section; absent values read as empty.
    void ReadInstallSettings(const QString &sProgramSection);

private:
    static std::span<const common::SettingKey<clsInstallItem>> keys();

    QString m_registryPath = QStringLiteral("Quenlaris\\Install");
    QString m_section;
    QString m_name;
    QString m_path;
    QString m_key;
    QString m_object;
};

} // namespace ovdblib
