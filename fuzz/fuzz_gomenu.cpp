// The Go-menu file "mgi.mgi" that the live update downloads: taken apart into its entries, each
// address then offered to the web-link rule (nothing is opened: the shell is a fake).

#include "fuzz/FuzzSupport.h"

#include "ovpro/core/modOV_Web.h"
#include "platform/files/TextCodec.h"

#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    QList<std::pair<QString, QString>> entries;
    if (ovpro::ParseGoMenu(platform::decodeText(fuzzsupport::bytes(data, size)), entries)) {
        for (const auto &entry : entries)
            ovpro::OpenWebLink(entry.second);
    }
    // Whatever the file holds, only web addresses (scheme http or https) are ever opened.
    for (const QString &opened : env.shell.webAddresses) {
        const QString scheme = QUrl(opened).scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            __builtin_trap();
    }
    env.shell.webAddresses.clear();
    return 0;
}
