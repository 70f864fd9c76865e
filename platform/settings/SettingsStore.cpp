#include "platform/settings/SettingsStore.h"

#include "platform/AppPaths.h"
#include "platform/files/FileStatements.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
namespace {

std::unique_ptr<QSettings> openStore()
{
    return std::make_unique<QSettings>(settingsFile(), QSettings::IniFormat);
}

// The registry path of a section as its parts: "\" and "/" both separate, empty parts vanish.
QStringList nodeParts(const QString &appName, const QString &section)
{
    static const QRegularExpression separators(QStringLiteral("[\\\\/]"));
    return (appName + QLatin1Char('\\') + section).split(separators, Qt::SkipEmptyParts);
}

// The stored spelling of a name among candidates: the exact one, else the first that differs
// only in case.
std::optional<QString> storedSpelling(const QStringList &candidates, const QString &name)
{
    if (candidates.contains(name))
        return name;
    for (const QString &candidate : candidates) {
        if (candidate.compare(name, Qt::CaseInsensitive) == 0)
            return candidate;
    }
    return std::nullopt;
}

// Enters the node of the section. With create false, stops and gives false at the first part
// the store lacks; with create true, a missing part is entered under the spelling given (QSettings
// creates groups as values are written into them).
bool enterNode(QSettings &store, const QStringList &parts, bool create)
{
    for (const QString &part : parts) {
        const std::optional<QString> stored = storedSpelling(store.childGroups(), part);
        if (!stored && !create)
            return false;
        store.beginGroup(stored.value_or(part));
    }
    return true;
}

QString valueText(const QVariant &value)
{
    // A value written by hand with an unquoted comma comes back as a list.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

void leaveNode(QSettings &store)
{
    while (!store.group().isEmpty())
        store.endGroup();
}

// QSettings writes its file through a QSaveFile of its own, whose commit (Qt 6.4) puts a file
// cut short by a full disk in place of the whole one, losing every setting after the cut. So
// before anything goes into the store, the disk has to show room for the whole new file (the old
// file, what the change adds with every character escaped, and a margin): without it nothing is
// written (61). Should the write fail all the same, the file's bytes of before go back, and the
// failure is told by what the system says to that write.
void rewrite(qint64 growth, const std::function<void(QSettings &)> &change)
{
    const QFileInfo info(settingsFile());
    if (!QDir().mkpath(info.absolutePath()))
        vbrt::raise(vbrt::errnum::PathFileAccessError);
    QByteArray before;
    const bool existed = info.exists();
    if (existed) {
        QFile file(info.filePath());
        if (file.open(QIODevice::ReadOnly))
            before = file.readAll();
    }
    constexpr qint64 Margin = 4096;
    requireRoom(info.absolutePath(), before.size() + growth + Margin);
    bool written = false;
    {
        auto store = openStore();
        change(*store);
        store->sync();
        written = store->status() == QSettings::NoError;
    }
    // The store has gone first: it writes what it still holds when it goes.
    if (!written) {
        // The store keeps no word of what the system said. The file's bytes of before go back by a
        // write of the same kind (new content beside the file, put in place), and what the system
        // says to that is why the store's failed; a file that was not there is not left there.
        int refused = vbrt::errnum::PathFileAccessError;
        try {
            writeWholeFile(info.filePath(), before);
            if (!existed)
                QFile::remove(info.filePath());
        } catch (const vbrt::VbError &e) {
            refused = e.number();
        }
        vbrt::raise(refused);
    }
}

// The most a value can add to the file: every character of its names and text escaped (a
// character outside Latin-1 as up to twelve), and the line's own marks.
qint64 mostBytesOf(const QStringList &parts, const QString &key, const QString &value)
{
    qint64 characters = key.size() + value.size();
    for (const QString &part : parts)
        characters += part.size() + 1;
    return characters * 12 + 16;
}

// The stored value of the key in an open store, or defaultValue.
QString readValue(
    QSettings &store, const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    const QStringList parts = nodeParts(appName, section);
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty() || parts.isEmpty())
        return defaultValue;
    if (!enterNode(store, parts, false)) {
        leaveNode(store);
        return defaultValue;
    }
    const std::optional<QString> storedKey = storedSpelling(store.childKeys(), key);
    const QString value = storedKey ? valueText(store.value(*storedKey)) : defaultValue;
    leaveNode(store);
    return value;
}

} // namespace

QString GetSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    auto store = openStore();
    return readValue(*store, appName, section, key, defaultValue);
}

void SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    SettingsBatch batch;
    batch.save(appName, section, key, value);
    batch.commit();
}

SettingsReader::SettingsReader()
    : m_store(openStore())
{ }

SettingsReader::~SettingsReader() = default;

QString SettingsReader::value(
    const QString &appName, const QString &section, const QString &key, const QString &defaultValue) const
{
    return readValue(*m_store, appName, section, key, defaultValue);
}

SettingsBatch::SettingsBatch() = default;

SettingsBatch::~SettingsBatch() = default;

void SettingsBatch::save(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    QStringList parts = nodeParts(appName, section);
    if (appName.isEmpty() || section.isEmpty() || key.isEmpty() || parts.isEmpty())
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    m_values.append({ std::move(parts), key, value });
}

void SettingsBatch::commit()
{
    if (m_values.isEmpty())
        return;
    const QList<Value> values = std::exchange(m_values, {});
    qint64 growth = 0;
    for (const Value &v : values)
        growth += mostBytesOf(v.parts, v.key, v.value);
    rewrite(growth, [&](QSettings &store) {
        for (const Value &v : values) {
            enterNode(store, v.parts, true);
            store.setValue(storedSpelling(store.childKeys(), v.key).value_or(v.key), v.value);
            leaveNode(store);
        }
    });
}

void DeleteSetting(const QString &appName, const QString &section, const QString &key)
{
    const QStringList parts = nodeParts(appName, section);
    if (appName.isEmpty() || section.isEmpty() || parts.isEmpty())
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    {
        // Nothing to remove writes nothing.
        auto store = openStore();
        if (!enterNode(*store, parts, false))
            return;
        if (!key.isEmpty() && !storedSpelling(store->childKeys(), key))
            return;
    }
    rewrite(0, [&](QSettings &store) {
        enterNode(store, parts, false);
        if (key.isEmpty())
            store.remove(QString());
        else
            store.remove(*storedSpelling(store.childKeys(), key));
    });
}

QList<std::pair<QString, QString>> GetAllSettings(const QString &appName, const QString &section)
{
    QList<std::pair<QString, QString>> values;
    const QStringList parts = nodeParts(appName, section);
    if (parts.isEmpty())
        return values;
    auto store = openStore();
    if (!enterNode(*store, parts, false))
        return values;
    const QStringList keys = store->childKeys();
    for (const QString &key : keys)
        values.append({ key, valueText(store->value(key)) });
    return values;
}

bool readMachineValue(const QString &keyPath, const QString &valueName, QString &value)
{
    // The one machine value the suite reads is where the system information tool lives; here
    // that is the desktop's own system-information program, when one is on the program path.
    if (keyPath.compare(QLatin1String("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), Qt::CaseInsensitive) != 0
        || valueName.compare(QLatin1String("PATH"), Qt::CaseInsensitive) != 0)
        return false;
    for (const char *name : { "hardinfo", "gnome-system-monitor" }) {
        const QString found = QStandardPaths::findExecutable(QLatin1String(name));
        if (!found.isEmpty()) {
            value = found;
            return true;
        }
    }
    return false;
}

} // namespace platform
