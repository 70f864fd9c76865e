#pragma once

#include <QString>

namespace ovdblib {

// One billing category (table CalcNames): its name and the rest of its rate-plan text
// (model number, ",", minimum charge, "=", rate rows joined by "@").
class clsUserItem
{
public:
    QString CalcName() const { return m_name; }
    void setCalcName(const QString &name) { m_name = name; }

    QString CalcData() const { return m_data; }
    void setCalcData(const QString &data) { m_data = data; }

private:
    QString m_name;
    QString m_data;
};

} // namespace ovdblib
