#include "platform/vbrt/Variant.h"

#include "platform/vbrt/Convert.h"
#include "platform/vbrt/VbError.h"

namespace vbrt {
namespace {

bool isText(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

bool isBool(const QVariant &v)
{
    return v.metaType().id() == QMetaType::Bool;
}

// VB's True is -1 when it becomes a number.
double boolNumber(const QVariant &v)
{
    return v.toBool() ? -1.0 : 0.0;
}

} // namespace

// m_kind is initialised first, so m_value can test it; Null keeps an invalid QVariant, as value()
// promises.
Variant::Variant(const QVariant &value)
    : m_kind(value.isValid() && !value.isNull() ? Kind::Value : Kind::Null)
    , m_value(m_kind == Kind::Value ? value : QVariant())
{ }

Variant::Variant(const QString &text)
    : m_kind(Kind::Value)
    , m_value(text)
{ }

Variant::Variant(const char *text)
    : Variant(QString::fromUtf8(text))
{ }

Variant::Variant(double number)
    : m_kind(Kind::Value)
    , m_value(number)
{ }

Variant::Variant(int number)
    : m_kind(Kind::Value)
    , m_value(number)
{ }

Variant::Variant(qint64 number)
    : m_kind(Kind::Value)
    , m_value(number)
{ }

Variant::Variant(bool truth)
    : m_kind(Kind::Value)
    , m_value(truth)
{ }

Variant Variant::Null()
{
    // A default Variant is Empty; only the kind changes, and m_value stays invalid.
    Variant v;
    v.m_kind = Kind::Null;
    return v;
}

QString Variant::toString() const
{
    if (m_kind == Kind::Null)
        raise(errnum::InvalidUseOfNull);
    if (m_kind == Kind::Empty)
        return QString();
    if (isText(m_value))
        return m_value.toString();
    if (isBool(m_value))
        return CStr(m_value.toBool());
    // Integer types use QVariant's own text, while doubles go through CStr for VB's number text.
    switch (m_value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return m_value.toString();
    case QMetaType::Double:
    case QMetaType::Float:
        return CStr(m_value.toDouble());
    default:
        return m_value.toString();
    }
}

double Variant::toDouble() const
{
    if (m_kind == Kind::Null)
        raise(errnum::InvalidUseOfNull);
    if (m_kind == Kind::Empty)
        return 0.0;
    if (isText(m_value))
        return CDbl(m_value.toString());
    if (isBool(m_value))
        return boolNumber(m_value);
    bool ok = false;
    const double number = m_value.toDouble(&ok);
    // A type that QVariant cannot turn into a number raises 13.
    if (!ok)
        raise(errnum::TypeMismatch);
    return number;
}

int16_t Variant::toInt() const
{
    if (m_kind != Kind::Value || !isText(m_value))
        return CInt(toDouble());
    return CInt(m_value.toString());
}

int32_t Variant::toLong() const
{
    if (m_kind != Kind::Value || !isText(m_value))
        return CLng(toDouble());
    return CLng(m_value.toString());
}

bool Variant::toBool() const
{
    if (m_kind == Kind::Null)
        raise(errnum::InvalidUseOfNull);
    if (m_kind == Kind::Empty)
        return false;
    if (isBool(m_value))
        return m_value.toBool();
    if (isText(m_value))
        return CBool(m_value.toString());
    // Any other value is True when its number is non-zero.
    return toDouble() != 0.0;
}

bool operator==(const Variant &a, const Variant &b)
{
    // Null equals Null and Empty equals Empty whatever m_value holds; only values compare their
    // QVariants.
    return a.m_kind == b.m_kind && (a.m_kind != Variant::Kind::Value || a.m_value == b.m_value);
}

} // namespace vbrt
