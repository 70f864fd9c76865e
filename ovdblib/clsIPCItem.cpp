/*
 * Setters of a PC record that store the unconfigured IP address or network path for a blank value,
 * and a single space for an empty bookmark.
 */
#include "ovdblib/clsIPCItem.h"

namespace ovdblib {

void clsPCItem::setIPAddress(const QString &v)
{
    m_ip = v.trimmed().isEmpty() ? QString::fromLatin1(UnconfiguredIPAddress) : v;
}

void clsPCItem::setNetPath(const QString &v)
{
    m_netPath = v.trimmed().isEmpty() ? QString::fromLatin1(UnconfiguredNetPath) : v;
}

void clsPCItem::setBookmark(const QString &v)
{
    m_bookmark = v.isEmpty() ? QStringLiteral(" ") : v;
}

} // namespace ovdblib
