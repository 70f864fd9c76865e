#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class QSettings;

// VB's per-user application settings (GetSetting, SaveSetting, DeleteSetting, GetAllSettings),
// kept in the one INI file that every program of the suite shares (platform::settingsFile()).
//
// A value lives at application name, section and key, standing for the registry key
// "HKCU\Software\VB and VBA Program Settings\<app>\<section>" and its value <key>. Application
// names and sections nest at "\" (and "/") as registry keys did: application "Quenlaris" with
// section "Install\OV" and application "Quenlaris\Install" with section "OV" are one node. Like
// the registry, each part of the name is matched without regard to case: a read finds the stored
// spelling, and a save to an existing node under another spelling writes to the stored one.
// Values are text, stored exactly as given.
namespace platform {

// The stored text, or defaultValue when the value is absent (or a name is empty).
QString GetSetting(
    const QString &appName, const QString &section, const QString &key, const QString &defaultValue = {});

// Writes the value and puts it on disk at once, since the console, the members program, the
// reports program and the live update share the file. Raises 5 for an empty application name,
// section or key, 61 when the disk has no room for the new file (the file stays as it was), and
// 75 when the file cannot be written.
void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value);

// Removes one value, or the whole section with every value and sub-section in it when key is
// empty. Nothing to remove is not an error; an empty application name or section raises 5.
void DeleteSetting(const QString &appName, const QString &section, const QString &key = {});

// The values of one section, as key and text, in the order the store lists them (sorted by key).
QList<std::pair<QString, QString>> GetAllSettings(const QString &appName, const QString &section);

// Many values read with one read of the file: a program loads a whole group of settings at
// once. Reads follow GetSetting's rules; the file is read when the reader is made.
class SettingsReader
{
public:
    SettingsReader();
    ~SettingsReader();
    SettingsReader(const SettingsReader &) = delete;
    SettingsReader &operator=(const SettingsReader &) = delete;

    QString value(
        const QString &appName, const QString &section, const QString &key, const QString &defaultValue = {}) const;

private:
    std::unique_ptr<QSettings> m_store;
};

// Many values put on disk with one read and one rewrite of the file, so that saving a whole
// group of settings costs one rewrite and not one per value. Nothing reaches the file before
// commit(); a batch dropped uncommitted writes nothing.
class SettingsBatch
{
public:
    SettingsBatch();
    ~SettingsBatch();
    SettingsBatch(const SettingsBatch &) = delete;
    SettingsBatch &operator=(const SettingsBatch &) = delete;

    // Takes the value as SaveSetting would (a later value for the same key wins). Raises 5 for
    // an empty application name, section or key, at once.
    void save(const QString &appName, const QString &section, const QString &key, const QString &value);

    // Writes every value taken and puts the file on disk once; an empty batch leaves the file
    // alone. Raises 75 when the file cannot be written. The batch is empty afterwards.
    void commit();

    bool isEmpty() const { return m_values.isEmpty(); }

private:
    struct Value
    {
        QStringList parts;
        QString key;
        QString value;
    };
    QList<Value> m_values;
};

// A machine-wide registry value (HKEY_LOCAL_MACHINE). Linux has no such store; the one value
// that has a meaning here is "PATH" of "SOFTWARE\Microsoft\Shared Tools\MSINFO", the system
// information tool: the desktop's system-information program ("hardinfo", else
// "gnome-system-monitor") found on the program path. Anything else, or no such program: false,
// and value is left as it was.
bool readMachineValue(const QString &keyPath, const QString &valueName, QString &value);

} // namespace platform
