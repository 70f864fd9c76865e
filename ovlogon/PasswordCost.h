#pragma once

#include "platform/Context.h"

#include <sodium/crypto_pwhash.h>

#include <cstddef>

// The work factors of the staff password hash, held once per program in its context. A
// program hashes at libsodium's interactive limits; a test environment lowers them to the least
// libsodium allows, so a suite that hashes hundreds of passwords stays quick on a busy machine.
// A stored hash carries its own factors: lowering them never stops an older hash from opening.
//
//     ovlogon::PasswordCost::current() = ovlogon::PasswordCost::least();
namespace ovlogon {

struct PasswordCost
{
    unsigned long long opsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
    std::size_t memLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

    static PasswordCost least() { return { crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN }; }
    static PasswordCost &current() { return platform::Context::current().shared<PasswordCost>(); }
};

} // namespace ovlogon
