#include "patronstore/clsRegistry.h"

#include "common/SettingsTable.h"
#include "patronstore/PatronStoreHost.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <cmath>
#include <limits>

namespace patronstore {
namespace {

const QString kSection = QStringLiteral("Settings");

// The stored text's leading number, to the nearest whole number; nothing when it does not fit
// between low and high.
template <typename T> bool wholeNumber(const QString &text, T &out)
{
    double value = 0;
    try {
        value = vbrt::Round(vbrt::Val(text));
    } catch (const vbrt::VbError &) {
        return false;
    }
    if (!std::isfinite(value) || value < double(std::numeric_limits<T>::min())
        || value > double(std::numeric_limits<T>::max()))
        return false;
    out = static_cast<T>(value);
    return true;
}

// A number key read the members service's way: a text without a number, or one its property
// cannot hold, leaves the property as it was, where the console's settings would raise.
template <auto Member> constexpr common::SettingBinding<clsRegistry> wholeNumberKey()
{
    using T = typename common::settingsdetail::DataMember<decltype(Member)>::Type;
    return { common::settingsdetail::typeOf<T>(), [](clsRegistry &o) { return QString::number(o.*Member); },
        [](clsRegistry &o, const QString &text) { wholeNumber(text, o.*Member); } };
}

} // namespace

std::span<const common::SettingKey<clsRegistry>> clsRegistry::keys()
{
    using C = clsRegistry;
    using common::fixedDefault;
    static const common::SettingKey<C> table[] = {
        { nullptr, nullptr, "StartUpForm", wholeNumberKey<&C::m_StartUpForm>(), fixedDefault("1") },
        { nullptr, nullptr, "DateFormat", wholeNumberKey<&C::m_DateFormat>(), fixedDefault("1") },
        { nullptr, nullptr, "MainLeft", wholeNumberKey<&C::m_MainLeft>(), fixedDefault("100") },
        { nullptr, nullptr, "MainTop", wholeNumberKey<&C::m_MainTop>(), fixedDefault("105") },
        { nullptr, nullptr, "MainWidth", wholeNumberKey<&C::m_MainWidth>(), fixedDefault("9645") },
        { nullptr, nullptr, "MainHeight", wholeNumberKey<&C::m_MainHeight>(), fixedDefault("7200") },
        { nullptr, nullptr, "SearchHeight", wholeNumberKey<&C::m_SearchHeight>(), fixedDefault("4980") },
        { nullptr, nullptr, "SearchWidth", wholeNumberKey<&C::m_SearchWidth>(), fixedDefault("8325") },
        { nullptr, nullptr, "DBPath", common::field<&C::m_DBPath>(), fixedDefault("") },
    };
    return table;
}

clsRegistry::clsRegistry()
    : m_AppName(QStringLiteral("PatronStore\\") + QString::number(PatronStoreMajor) + QLatin1Char('.')
        + QString::number(PatronStoreMinor))
{ }

void clsRegistry::setDateFormat(qint64 value)
{
    m_DateFormat = vbrt::toInt16(value);
}

void clsRegistry::setStartUpForm(qint64 value)
{
    m_StartUpForm = vbrt::toInt16(value);
}

void clsRegistry::SaveSettings()
{
    platform::HourglassScope hourglass;
    try {
        platform::SettingsBatch batch;
        common::saveSettings(*this, keys(), m_AppName, batch, kSection);
        batch.commit();
    } catch (const vbrt::VbError &) {
        // The members service runs on without its settings written; the next save tries again.
    }
}

void clsRegistry::ReadSettings()
{
    platform::HourglassScope hourglass;
    try {
        common::loadSettings(*this, keys(), m_AppName, platform::SettingsReader(), kSection);
    } catch (const vbrt::VbError &) {
        // A settings file that cannot be read leaves every property as it was.
    }
}

} // namespace patronstore
