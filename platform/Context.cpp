#include "platform/Context.h"

#include <algorithm>

namespace platform {
namespace {

// The root's own handle, as qApp is Qt's: the one pointer through which the accessors find the
// running program's context.
Context *g_current = nullptr;

} // namespace

Context::Context()
    : m_previous(g_current)
{
    m_defaults = makeHeadlessServices(*this);
    m_services = m_defaults;
    g_current = this;
}

Context::~Context()
{
    // The libraries' objects go first, last made first, while every service, folder and the
    // error object they may still use on their way out are here.
    while (!m_shared.empty()) {
        std::shared_ptr<void> object = std::move(m_shared.back().second);
        m_shared.pop_back();
        object.reset();
    }
    while (!m_adopted.empty()) {
        std::shared_ptr<void> object = std::move(m_adopted.back());
        m_adopted.pop_back();
        object.reset();
    }
    if (g_current == this)
        g_current = m_previous;
}

Context &Context::current()
{
    if (!g_current) {
        // For code that runs before any program or test built its context. It makes itself
        // current and stays for the rest of the process, under every context built later.
        new Context;
    }
    return *g_current;
}

void *Context::find(std::type_index type) const
{
    const auto it
        = std::find_if(m_shared.begin(), m_shared.end(), [&](const auto &entry) { return entry.first == type; });
    return it == m_shared.end() ? nullptr : it->second.get();
}

void Context::keep(std::type_index type, std::shared_ptr<void> object)
{
    m_shared.emplace_back(type, std::move(object));
}

} // namespace platform
