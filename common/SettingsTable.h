#pragma once

#include "platform/settings/SettingsStore.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <span>
#include <type_traits>

// The suite's settings objects keep each group of settings as one table of keys: where a value lives
// (application, section, key), its type and the default a load passes for a missing key. The
// same table drives the load and the save, so a key cannot be spelt one way when read and
// another when written, and a whole group goes through the store at once.
//
//     const SettingKey<clsOVReportItem> keys[] = {
//         { nullptr, "Settings", "DBFilePath", field<&clsOVReportItem::m_dbFilePath>(), keepCurrent },
//     };
//     loadSettings(*this, std::span(keys), sRegPath, platform::SettingsReader());
namespace common {

// How a value is kept as text: truth values as the run time writes them ("True", "False"),
// whole numbers in decimal, texts as they are.
enum class SettingType { Truth, Int16, Int32, Text };

// The default a load passes to the store for a missing key.
struct ReadDefault
{
    enum Kind { Current, Fixed, Computed };
    Kind kind = Current;
    const char *text = nullptr;
    QString (*compute)() = nullptr;
};

// What the object holds now: a missing key leaves the value as it was.
inline constexpr ReadDefault keepCurrent {};
// A fixed text, converted like a stored one.
constexpr ReadDefault fixedDefault(const char *text)
{
    return { ReadDefault::Fixed, text, nullptr };
}
// A text worked out at the moment of the load (today's date, say).
constexpr ReadDefault computedDefault(QString (*compute)())
{
    return { ReadDefault::Computed, nullptr, compute };
}

// How a key reaches its value in the object: the value as stored text, and the stored text
// converted back (raising 6 or 13 as the run time's conversions did) into the object.
template <typename Object> struct SettingBinding
{
    SettingType type;
    QString (*text)(Object &);
    void (*assign)(Object &, const QString &);
};

// One key of a group. A null application or section means the one the load or save is given.
template <typename Object> struct SettingKey
{
    const char *app;
    const char *section;
    const char *key;
    SettingBinding<Object> binding;
    ReadDefault readDefault;
};

namespace settingsdetail {

template <typename T> constexpr SettingType typeOf()
{
    if constexpr (std::is_same_v<T, bool>)
        return SettingType::Truth;
    else if constexpr (std::is_same_v<T, int16_t>)
        return SettingType::Int16;
    else if constexpr (std::is_same_v<T, int32_t>)
        return SettingType::Int32;
    else {
        static_assert(std::is_same_v<T, QString>, "a setting is a truth value, a 16/32-bit integer or a text");
        return SettingType::Text;
    }
}

template <typename T> QString toText(const T &value)
{
    if constexpr (std::is_same_v<T, bool>)
        return vbrt::CStr(value);
    else if constexpr (std::is_same_v<T, QString>)
        return value;
    else
        return QString::number(value);
}

template <typename T> T fromText(const QString &text)
{
    if constexpr (std::is_same_v<T, bool>)
        return vbrt::CBool(text);
    else if constexpr (std::is_same_v<T, int16_t>)
        return vbrt::CInt(text);
    else if constexpr (std::is_same_v<T, int32_t>)
        return vbrt::CLng(text);
    else
        return text;
}

template <typename> struct DataMember;
template <typename C, typename T> struct DataMember<T C::*>
{
    using Object = C;
    using Type = T;
};

template <typename> struct Getter;
template <typename C, typename R> struct Getter<R (C::*)() const>
{
    using Object = C;
    using Type = std::remove_cvref_t<R>;
};

} // namespace settingsdetail

// A key bound straight to a field (declared where the field is accessible).
template <auto Member> constexpr auto field()
{
    using Object = typename settingsdetail::DataMember<decltype(Member)>::Object;
    using T = typename settingsdetail::DataMember<decltype(Member)>::Type;
    return SettingBinding<Object> { settingsdetail::typeOf<T>(),
        [](Object &o) { return settingsdetail::toText<T>(o.*Member); },
        [](Object &o, const QString &text) { o.*Member = settingsdetail::fromText<T>(text); } };
}

// A key bound to a property whose read does more than return its field.
template <auto Get, auto Set> constexpr auto property()
{
    using Object = typename settingsdetail::Getter<decltype(Get)>::Object;
    using T = typename settingsdetail::Getter<decltype(Get)>::Type;
    return SettingBinding<Object> { settingsdetail::typeOf<T>(),
        [](Object &o) { return settingsdetail::toText<T>((o.*Get)()); },
        [](Object &o, const QString &text) { (o.*Set)(settingsdetail::fromText<T>(text)); } };
}

namespace settingsdetail {
inline QString place(const char *fixed, const QString &given)
{
    return fixed ? QString::fromLatin1(fixed) : given;
}
} // namespace settingsdetail

// Reads every key of the table in its order. A stored text that does not convert (the wrong
// type, or a number out of the type's range: "OV_FormLeft=abc", "UsePrint=maybe", 40000 for a
// 16-bit value) costs only its own key, which takes the default a missing key takes; the keys
// after it still load. Once every key is read, one VbError (the first failure's number) names
// the keys that took their default, for the caller to report once. So a spoilt value never
// leaves later keys unread, and the save after the load writes back what the operator set.
template <typename Object>
void loadSettings(Object &object, std::span<const SettingKey<Object>> keys, const QString &ownApp,
    const platform::SettingsReader &store, const QString &ownSection = {})
{
    QStringList defaulted;
    int firstError = 0;
    for (const SettingKey<Object> &key : keys) {
        QString defaultValue;
        switch (key.readDefault.kind) {
        case ReadDefault::Current:
            defaultValue = key.binding.text(object);
            break;
        case ReadDefault::Fixed:
            defaultValue = QString::fromLatin1(key.readDefault.text);
            break;
        case ReadDefault::Computed:
            defaultValue = key.readDefault.compute();
            break;
        }
        const QString section = settingsdetail::place(key.section, ownSection);
        try {
            key.binding.assign(object,
                store.value(
                    settingsdetail::place(key.app, ownApp), section, QString::fromLatin1(key.key), defaultValue));
        } catch (const vbrt::VbError &e) {
            if (defaulted.isEmpty())
                firstError = e.number();
            defaulted << section + QLatin1Char('\\') + QString::fromLatin1(key.key);
            // A default that does not convert either (none of ours) leaves the value as it was.
            try {
                key.binding.assign(object, defaultValue);
            } catch (const vbrt::VbError &) { }
        }
    }
    if (!defaulted.isEmpty()) {
        vbrt::raise(firstError,
            vbrt::standardDescription(firstError) + QStringLiteral("\r\nSettings that took their default value: ")
                + defaulted.join(QStringLiteral(", ")));
    }
}

// Puts every key of the table into the batch; nothing reaches the file before the batch is
// committed.
template <typename Object>
void saveSettings(Object &object, std::span<const SettingKey<Object>> keys, const QString &ownApp,
    platform::SettingsBatch &batch, const QString &ownSection = {})
{
    for (const SettingKey<Object> &key : keys) {
        batch.save(settingsdetail::place(key.app, ownApp), settingsdetail::place(key.section, ownSection),
            QString::fromLatin1(key.key), key.binding.text(object));
    }
}

} // namespace common
