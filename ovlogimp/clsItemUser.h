#pragma once

#include <QString>

namespace ovlogimp {

class clsConnection;

// One billing category met in session lines: a row of User.
class clsItemUser
{
public:
    qint32 User_ID() const { return m_userId; }
    void setUser_ID(qint32 id) { m_userId = id; }
    QString UserName() const { return m_userName; }
    void setUserName(const QString &name) { m_userName = name; }

    bool Insert(const clsConnection &connection);

private:
    qint32 m_userId = 0;
    QString m_userName;
};

} // namespace ovlogimp
