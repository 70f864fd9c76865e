/*
 * Maps error numbers to their standard descriptions, builds the VbError exception, and reaches the
 * Err object. standardDescription looks the number up in a table built once. VbError fills in an
 * empty description from that table and prepares its what() text at construction. raise always
 * throws. Err hands back the ErrObject held by the current platform Context.
 */
#include "platform/vbrt/VbError.h"

#include "platform/Context.h"

#include <QHash>

namespace vbrt {

QString standardDescription(int number)
{
    // The static table is built once, on the first call, and shared by every later call.
    static const QHash<int, QString> texts = {
        { errnum::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument") },
        { errnum::Overflow, QStringLiteral("Overflow") },
        { errnum::OutOfMemory, QStringLiteral("Out of memory") },
        { errnum::SubscriptOutOfRange, QStringLiteral("Subscript out of range") },
        { errnum::TypeMismatch, QStringLiteral("Type mismatch") },
        { errnum::ReadOnlyFileSystem, QStringLiteral("Read-only file system") },
        { errnum::InternalError, QStringLiteral("Internal error") },
        { errnum::BadFileNameOrNumber, QStringLiteral("Bad file name or number") },
        { errnum::FileNotFound, QStringLiteral("File not found") },
        { errnum::FileAlreadyOpen, QStringLiteral("File already open") },
        { errnum::InputPastEndOfFile, QStringLiteral("Input past end of file") },
        { errnum::PermissionDenied, QStringLiteral("Permission denied") },
        { errnum::PathFileAccessError, QStringLiteral("Path/File access error") },
        { errnum::PathNotFound, QStringLiteral("Path not found") },
        { errnum::ObjectNotSet, QStringLiteral("Object variable or With block variable not set") },
        { errnum::InvalidUseOfNull, QStringLiteral("Invalid use of Null") },
        { errnum::WaitTimeout, QStringLiteral("The wait operation timed out") },
        { errnum::ControlArrayElementMissing, QStringLiteral("Control array element doesn't exist") },
        { errnum::ObjectAlreadyLoaded, QStringLiteral("Object already loaded") },
        { errnum::FailedToLoadControl, QStringLiteral("Failed to load control") },
        { errnum::CannotCreateObject, QStringLiteral("ActiveX component can't create object") },
        { errnum::DuplicateKey, QStringLiteral("This key is already associated with an element of this collection") },
        { errnum::ProviderNotFound, QStringLiteral("Provider cannot be found. It may not be properly installed.") },
        { errnum::AddressFamilyNotSupported, QStringLiteral("Address family not supported") },
        { errnum::ConnectionReset, QStringLiteral("Connection is reset by remote side") },
        { errnum::InvalidFileName, QStringLiteral("Invalid file name") },
        { errnum::CancelSelected, QStringLiteral("Cancel was selected.") },
        { errnum::WrongProtocolOrState,
            QStringLiteral("Wrong protocol or connection state for the requested transaction or request") },
        { errnum::E_FAIL, QStringLiteral("Unspecified error") },
        { errnum::TableNotFound, QStringLiteral("The table could not be found") },
        { errnum::TableExists, QStringLiteral("The table already exists") },
    };
    // A number missing from the table, such as 1234, gets the application-defined text.
    return texts.value(number, QStringLiteral("Application-defined or object-defined error"));
}

// m_what reads m_description, so it depends on m_description being declared before it in the
// class.
VbError::VbError(int number, QString description)
    : m_number(number)
    , m_description(description.isEmpty() ? standardDescription(number) : std::move(description))
    , m_what(QStringLiteral("%1: %2").arg(number).arg(m_description).toUtf8())
{ }

void raise(int number, const QString &description)
{
    // The description passes through unchanged, so an empty one is filled from the table by the
    // constructor.
    throw VbError(number, description);
}

ErrObject &Err()
{
    // The error state belongs to the current Context, not to a global.
    return platform::Context::current().err();
}

} // namespace vbrt
