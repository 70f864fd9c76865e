#pragma once

#include <QString>

#include <exception>

// The run-time errors of the original platform. Layer code throws VbError with the number the
// callers test for; each procedure with a handler catches it at its boundary (see
// common/modErrorHandling.h for the one idiom every procedure uses).
namespace vbrt {

namespace errnum {
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int TypeMismatch = 13;
// A write the disk refuses whole, being mounted to take none (Windows' "the media is write
// protected" has this number).
inline constexpr int ReadOnlyFileSystem = 19;
inline constexpr int InternalError = 51;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int ObjectNotSet = 91;
inline constexpr int InvalidUseOfNull = 94;
inline constexpr int WaitTimeout = 258;
inline constexpr int ControlArrayElementMissing = 340;
inline constexpr int ObjectAlreadyLoaded = 360;
inline constexpr int FailedToLoadControl = 372;
inline constexpr int CannotCreateObject = 429;
inline constexpr int DuplicateKey = 457;
inline constexpr int ProviderNotFound = 3706;
inline constexpr int AddressFamilyNotSupported = 10047;
inline constexpr int ConnectionReset = 10054;
inline constexpr int InvalidFileName = 20477;
inline constexpr int CancelSelected = 32755;
inline constexpr int WrongProtocolOrState = 40006;
inline constexpr int E_FAIL = -2147467259; // 0x80004005
inline constexpr int TableNotFound = -2147217865; // 0x80040E37
inline constexpr int TableExists = -2147217900; // 0x80040E14
} // namespace errnum

// The run time's own description of a number ("Overflow", "Subscript out of range", ...);
// "Application-defined or object-defined error" for numbers it does not know.
QString standardDescription(int number);

class VbError : public std::exception
{
public:
    explicit VbError(int number, QString description = {});

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

// Throws VbError; an empty description takes the standard one.
[[noreturn]] void raise(int number, const QString &description = {});

// VB's Err object: the error a handler is dealing with. A handler sets it when it takes an
// error, so the reporter can show "the current error's description" when given no text. The
// program's Context holds it; the suite runs its handlers on the user-interface thread.
struct ErrObject
{
    int Number = 0;
    QString Description;

    void Clear()
    {
        Number = 0;
        Description.clear();
    }
};

ErrObject &Err();

} // namespace vbrt
