/*
 * Hashes, verifies and classifies staff passwords in libsodium's Argon2 string form, using the
 * work factors in PasswordCost::current(). Every path that calls into libsodium first calls
 * ensureSodium. Passwords go through SecretBytes, which case-folds them to UTF-8 before hashing
 * and zeroes those bytes afterwards. Hashes travel as Latin-1 text.
 */
#include "ovlogon/StaffPassword.h"

#include "ovlogon/PasswordCost.h"
#include "platform/vbrt/VbError.h"

#include <QByteArray>

#include <sodium.h>

namespace ovlogon {
namespace {

const QLatin1String kHashPrefix("$argon2");

void ensureSodium()
{
    // The static runs sodium_init once per process. A failure is remembered and raised as error 7
    // on every later call.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        vbrt::raise(vbrt::errnum::OutOfMemory);
}

// The secret bytes are wiped as soon as the hash call is done with them.
class SecretBytes
{
public:
    explicit SecretBytes(const QString &text)
        : m_bytes(text.toCaseFolded().toUtf8())
    { }
    // Zeroes only this UTF-8 copy made by toUtf8; the caller's QString is untouched.
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes &) = delete;
    SecretBytes &operator=(const SecretBytes &) = delete;

    const char *data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

bool isPasswordHash(const QString &stored)
{
    if (!stored.startsWith(kHashPrefix))
        return false;
    // Only a hash string libsodium can read counts: a password that merely begins like one
    // is a password, to be hashed and to be matched.
    ensureSodium();
    const QByteArray hash = stored.toLatin1();
    const PasswordCost &cost = PasswordCost::current();
    // needs_rehash returns -1 only for a string it cannot parse as a hash of this algorithm. Both
    // 0 and 1 mean a readable hash, whether or not its factors match the current ones.
    return crypto_pwhash_str_needs_rehash(hash.constData(), cost.opsLimit, cost.memLimit) != -1;
}

bool isLegacyClearPassword(const QString &stored)
{
    return !stored.trimmed().isEmpty() && !isPasswordHash(stored);
}

QString hashPassword(const QString &password)
{
    ensureSodium();
    const SecretBytes secret(password);
    // crypto_pwhash_STRBYTES is the most that crypto_pwhash_str writes, including the terminating
    // zero.
    char out[crypto_pwhash_STRBYTES];
    const PasswordCost &cost = PasswordCost::current();
    if (crypto_pwhash_str(out, secret.data(), secret.size(), cost.opsLimit, cost.memLimit) != 0) {
        vbrt::raise(vbrt::errnum::OutOfMemory);
    }
    return QString::fromLatin1(out);
}

bool passwordMatches(const QString &stored, const QString &typed)
{
    if (stored.isEmpty())
        return false;
    if (!isPasswordHash(stored))
        return stored.compare(typed, Qt::CaseInsensitive) == 0;
    ensureSodium();
    const SecretBytes secret(typed);
    const QByteArray hash = stored.toLatin1();
    return crypto_pwhash_str_verify(hash.constData(), secret.data(), secret.size()) == 0;
}

QString storedPasswordForm(const QString &password)
{
    if (!isLegacyClearPassword(password))
        return password;
    return hashPassword(password);
}

} // namespace ovlogon
