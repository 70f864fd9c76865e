// A hook line as the main database holds it ("point,program,wait"): parsed into the hook list
// and written back. Nothing is run.

#include "fuzz/FuzzSupport.h"

#include "ovdblib/clsHooks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::environment();
    ovdblib::clsHooks hooks;
    hooks.Reset();
    // A list may hold several lines, as the table does; a later point replaces an earlier one.
    const QString text = QString::fromUtf8(fuzzsupport::bytes(data, size));
    for (const QString &line : text.split(QLatin1Char('\n')))
        hooks.CreateHookItem(line);
    if (hooks.Hooks()) {
        for (const auto &hook : *hooks.Hooks())
            (void)hooks.CreateLine(*hook);
    }
    return 0;
}
