/*
 * Holds the factory for runs that drive no spreadsheet application; it ignores the identifier.
 */
#include "ovprint/ISpreadsheetApp.h"

#include "platform/vbrt/VbError.h"

namespace ovprint {

std::unique_ptr<ISpreadsheetApp> NoSpreadsheetApp(const QString &)
{
    vbrt::raise(vbrt::errnum::CannotCreateObject);
}

} // namespace ovprint
