// The Go-menu file "mgi.mgi" that the live update downloads: taken apart into its entries, each
// address then offered to the web-link rule (nothing is opened: the shell is a fake).

#include "fuzz/FuzzSupport.h"

#include "ovpro/core/modOV_Web.h"
#include "platform/files/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    QList<std::pair<QString, QString>> entries;
    if (ovpro::ParseGoMenu(platform::decodeText(fuzzsupport::bytes(data, size)), entries)) {
        for (const auto &entry : entries)
            ovpro::OpenWebLink(entry.second);
    }
    // Whatever the file holds, only web addresses are ever opened.
    for (const QString &opened : env.shell.webAddresses) {
        if (!opened.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
            && !opened.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
            __builtin_trap();
    }
    env.shell.webAddresses.clear();
    return 0;
}
