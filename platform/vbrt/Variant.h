#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>

// VB's Variant as the suite meets it: a database field's value. It keeps Empty (never
// assigned) and Null (SQL NULL) apart from real values, because the suite tests for Null
// ("IsNull", NullToStr, NullToDbl) and relies on VB raising 94 when a Null is read into text
// or a number.
namespace vbrt {

class Variant
{
public:
    // Empty.
    Variant() = default;
    // A value taken from the database or from code. A null or invalid QVariant is Null
    // (that is how Qt SQL hands out SQL NULL), never Empty.
    explicit Variant(const QVariant &value);
    Variant(const QString &text);
    Variant(const char *text);
    Variant(double number);
    Variant(int number);
    Variant(qint64 number);
    Variant(bool truth);

    static Variant Null();

    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNull() const { return m_kind == Kind::Null; }

    // The raw value: an invalid QVariant for Empty and for Null.
    const QVariant &value() const { return m_value; }

    // Conversions as VB's CStr, CDbl, CInt, CLng, CBool do them (vbrt/Convert.h). Null raises
    // 94 "Invalid use of Null" in each; Empty gives "", 0 or False. Text that is not a number
    // (or a truth value) raises 13; 16/32-bit overflow raises 6.
    QString toString() const;
    double toDouble() const;
    int16_t toInt() const;
    int32_t toLong() const;
    bool toBool() const;

    // Same kind and same value; Null equals Null here (unlike VB's "=") so tests can compare.
    friend bool operator==(const Variant &a, const Variant &b);

private:
    enum class Kind { Empty, Null, Value };
    Kind m_kind = Kind::Empty;
    QVariant m_value;
};

inline bool IsNull(const Variant &value)
{
    return value.isNull();
}
inline bool IsEmpty(const Variant &value)
{
    return value.isEmpty();
}

} // namespace vbrt
