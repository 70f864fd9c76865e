#include "platform/db/Hooks.h"

#include <utility>

namespace db {
namespace {

Hooks &installed()
{
    static Hooks hooks;
    return hooks;
}

} // namespace

Hooks setHooks(Hooks hooks)
{
    return std::exchange(installed(), std::move(hooks));
}

const Hooks &hooks()
{
    return installed();
}

} // namespace db
