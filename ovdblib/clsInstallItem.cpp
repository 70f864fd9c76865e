/*
 * Reads one installed program's name, path, object and key from a section of the settings store.
 * It uses a table that maps each value name to its member, with an empty default, and it keeps the
 * section it was last asked for.
 */
#include "ovdblib/clsInstallItem.h"

#include "common/SettingsTable.h"

#include "common/modErrorHandling.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"

namespace ovdblib {

using common::field;
using common::fixedDefault;
using common::loadSettings;
using common::SettingKey;

// Read in this order from the program's own section; an installer writes them (or
// recordSuitePrograms), this class never does.
std::span<const SettingKey<clsInstallItem>> clsInstallItem::keys()
{
    using C = clsInstallItem;
    // Static, so the table is built once on the first call, and the span returned stays valid for
    // the rest of the program's run.
    static const SettingKey<C> table[] = {
        { nullptr, nullptr, "Name", field<&C::m_name>(), fixedDefault("") },
        { nullptr, nullptr, "Path", field<&C::m_path>(), fixedDefault("") },
        { nullptr, nullptr, "Object", field<&C::m_object>(), fixedDefault("") },
        { nullptr, nullptr, "Key", field<&C::m_key>(), fixedDefault("") },
    };
    return table;
}

void clsInstallItem::ReadInstallSettings(const QString &sProgramSection)
{
    common::Procedure proc(common::Deliverable::OVDBLib, QStringLiteral("clsInstallItem:ReadInstallSettings"));
    proc.run([&] {
        platform::HourglassScope hourglass;
        m_section = sProgramSection;
        // Reads under the application name held in m_registryPath, so RegistryPath must be called
        // before this to read somewhere else.
        loadSettings(*this, keys(), m_registryPath, platform::SettingsReader(), m_section);
    });
}

} // namespace ovdblib
