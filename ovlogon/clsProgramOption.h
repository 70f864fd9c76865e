#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace ovlogon {

// One right of one program as one account holds it (or as no account holds it, for the
// master list of a program's rights).
class clsProgramOption
{
public:
    int16_t InternalID() const { return m_InternalID; }
    void setInternalID(int16_t value) { m_InternalID = value; }

    // 0 when the right was read for no account.
    int Account_ID() const { return m_Account_ID; }
    void setAccount_ID(int value) { m_Account_ID = value; }

    bool AccessOK() const { return m_AccessOK; }
    void setAccessOK(bool value) { m_AccessOK = value; }

    int16_t Option_ID() const { return m_Option_ID; }
    void setOption_ID(int16_t value) { m_Option_ID = value; }

    int16_t Program_ID() const { return m_Program_ID; }
    void setProgram_ID(int16_t value) { m_Program_ID = value; }

    const QString &OptionName() const { return m_OptionName; }
    void setOptionName(const QString &value) { m_OptionName = value; }

private:
    int16_t m_InternalID = 0;
    int m_Account_ID = 0;
    bool m_AccessOK = false;
    int16_t m_Option_ID = 0;
    int16_t m_Program_ID = 0;
    QString m_OptionName;
};

using ProgramOptionPtr = std::shared_ptr<clsProgramOption>;

} // namespace ovlogon
