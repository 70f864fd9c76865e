#pragma once

#include <QString>

// How staff passwords are kept in Account.Password: a salted slow hash (Argon2id) of the
// case-folded password, so the comparison stays case-insensitive while the column never holds
// the password itself. Empty stays empty: an account without a password is not offered for
// logon, and an administrator without one starts the change-password dialog. A value not in
// hash form is a clear password from an older database; it is still honoured and replaced by
// its hash the next time the account is written.
namespace ovlogon {

// True for a value produced by hashPassword.
bool isPasswordHash(const QString &stored);

// True for a stored value that still holds a password in clear: not empty, not blanks only
// (those open nothing and say nothing) and not a hash.
bool isLegacyClearPassword(const QString &stored);

// The hash of the case-folded password. Raises 7 (out of memory) when the hash cannot be
// computed; the error text never carries the password.
QString hashPassword(const QString &password);

// Whether the typed text opens an account holding the stored value: against a hash, the
// case-folded text is verified; against a legacy clear value, the two texts are compared
// without regard to case. An empty stored value matches nothing.
bool passwordMatches(const QString &stored, const QString &typed);

// The value to store for a password held in an account object: a clear password becomes its
// hash; a hash, an empty text and blanks-only text are kept as they are.
QString storedPasswordForm(const QString &password);

} // namespace ovlogon
