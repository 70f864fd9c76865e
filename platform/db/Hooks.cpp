/*
 * Keeps the database hooks in the current Context; setHooks swaps in a new set and returns the old
 * one.
 */
#include "platform/db/Hooks.h"

#include "platform/Context.h"

#include <utility>

namespace db {

Hooks setHooks(Hooks hooks)
{
    return std::exchange(platform::Context::current().dbHooks(), std::move(hooks));
}

const Hooks &hooks()
{
    return platform::Context::current().dbHooks();
}

} // namespace db
