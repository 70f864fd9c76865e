#pragma once

#include "ovlogon/clsProgramOption.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <cstdint>
#include <memory>

namespace ovlogon {

// One program that asks for a staff logon, with its rights: all of them (read for no account)
// or those one account holds.
class clsProgram
{
public:
    // Keyed by the decimal text of each Option_ID; null until the rights are fetched.
    vbrt::CollectionPtr<clsProgramOption> Options() const { return m_Options; }
    void setOptions(vbrt::CollectionPtr<clsProgramOption> value) { m_Options = std::move(value); }

    const QString &ProgramName() const { return m_ProgramName; }
    void setProgramName(const QString &value) { m_ProgramName = value; }

    int16_t Program_ID() const { return m_Program_ID; }
    void setProgram_ID(int16_t value) { m_Program_ID = value; }

    bool FetchProgram(int16_t intProgramID);
    // Account 0 reads every right of the program; any other account only the rights it has
    // an OptionAccess row for.
    bool FetchProgramOptions(int16_t intProgramID, int intAccountID);
    // Writes the name into the row of the object's own Program_ID; the argument is not used.
    bool UpdateProgram(int16_t intProgramID);
    bool UpdateProgramOptions(int16_t intProgramID);
    bool CanHaveAccess(int16_t intInternalID);

private:
    vbrt::CollectionPtr<clsProgramOption> m_Options;
    QString m_ProgramName;
    int16_t m_Program_ID = 0;
};

using ProgramPtr = std::shared_ptr<clsProgram>;

} // namespace ovlogon
