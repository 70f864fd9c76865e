#pragma once

#include <QString>

namespace ovpro {

// One entry of the Go menu: its caption and the address it opens. The options object reuses it
// for the dynamic client addresses, with the dotted address in URL.
class clsMenuGoItem
{
public:
    QString Name() const { return m_name; }
    void setName(const QString &sName) { m_name = sName; }

    QString URL() const { return m_url; }
    void setURL(const QString &sURL) { m_url = sURL; }

private:
    QString m_name;
    QString m_url;
};

} // namespace ovpro
