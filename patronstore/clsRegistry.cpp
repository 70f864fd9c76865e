#include "patronstore/clsRegistry.h"

#include "patronstore/PatronStoreHost.h"
#include "platform/Services.h"
#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <cmath>
#include <functional>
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

int16_t checked16(qint64 value)
{
    return vbrt::toInt16(value);
}

} // namespace

clsRegistry::clsRegistry()
    : m_AppName(QStringLiteral("PatronStore\\") + QString::number(PatronStoreMajor) + QLatin1Char('.')
        + QString::number(PatronStoreMinor))
{ }

void clsRegistry::setDateFormat(qint64 value)
{
    m_DateFormat = checked16(value);
}

void clsRegistry::setStartUpForm(qint64 value)
{
    m_StartUpForm = checked16(value);
}

QString clsRegistry::readKey(const QString &key, const QString &defaultValue) const
{
    return platform::GetSetting(m_AppName, kSection, key, defaultValue);
}

void clsRegistry::saveKey(const QString &key, const QString &value)
{
    platform::SaveSetting(m_AppName, kSection, key, value);
}

void clsRegistry::SaveSettings()
{
    platform::HourglassScope hourglass;
    const std::pair<const char *, QString> keys[] = {
        { "StartUpForm", QString::number(m_StartUpForm) },
        { "DateFormat", QString::number(m_DateFormat) },
        { "MainLeft", QString::number(m_MainLeft) },
        { "MainTop", QString::number(m_MainTop) },
        { "MainWidth", QString::number(m_MainWidth) },
        { "MainHeight", QString::number(m_MainHeight) },
        { "SearchHeight", QString::number(m_SearchHeight) },
        { "SearchWidth", QString::number(m_SearchWidth) },
        { "DBPath", m_DBPath },
    };
    for (const auto &[key, value] : keys) {
        try {
            saveKey(QLatin1String(key), value);
        } catch (const vbrt::VbError &) {
            // One unwritable key does not stop the others.
        }
    }
}

void clsRegistry::ReadSettings()
{
    platform::HourglassScope hourglass;
    auto read = [this](const char *key, const char *defaultValue, const std::function<void(const QString &)> &store) {
        try {
            store(readKey(QLatin1String(key), QLatin1String(defaultValue)));
        } catch (const vbrt::VbError &) { }
    };
    auto read32 = [&](const char *key, const char *defaultValue, int32_t &property) {
        read(key, defaultValue, [&](const QString &text) { wholeNumber(text, property); });
    };
    auto read16 = [&](const char *key, const char *defaultValue, int16_t &property) {
        read(key, defaultValue, [&](const QString &text) { wholeNumber(text, property); });
    };

    read("DBPath", "", [this](const QString &text) { m_DBPath = text; });
    read32("MainLeft", "100", m_MainLeft);
    read32("MainTop", "105", m_MainTop);
    read32("MainWidth", "9645", m_MainWidth);
    read32("MainHeight", "7200", m_MainHeight);
    read32("SearchWidth", "8325", m_SearchWidth);
    read32("SearchHeight", "4980", m_SearchHeight);
    read16("DateFormat", "1", m_DateFormat);
    read16("StartUpForm", "1", m_StartUpForm);
}

} // namespace patronstore
