// The update information file "update.txt" as a server sends it: read into entries (a malformed
// text raises, as the reader reports it), and each entry asked for a few versions.

#include "fuzz/FuzzSupport.h"

#include "ovlivupd/clsUpdateInfo.h"
#include "platform/files/TextCodec.h"
#include "platform/vbrt/VbError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::environment();
    try {
        const ovlivupd::UpdateEntries entries
            = ovlivupd::ParseUpdateInfo(platform::decodeText(fuzzsupport::bytes(data, size)));
        for (const QString &version : { QStringLiteral("3.8.4"), QStringLiteral("3.8.1"), QString() }) {
            if (const auto entry = ovlivupd::EntryForVersion(entries, version))
                (void)entry->Sha256();
        }
    } catch (const vbrt::VbError &) { }
    return 0;
}
