// A file of quoted records (daily logs, shift logs, reply files), read back both ways the suite
// reads them and in both text encodings.

#include "fuzz/FuzzSupport.h"

#include "platform/files/RecordReader.h"
#include "platform/vbrt/VbError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    const QString path = env.path(QStringLiteral("records.dat"));
    if (!fuzzsupport::writeInput(path, fuzzsupport::bytes(data, size)))
        return 0;
    using platform::RecordReader;
    for (auto mode : { RecordReader::Mode::Line, RecordReader::Mode::Input }) {
        for (auto encoding : { platform::TextEncoding::Utf8, platform::TextEncoding::Windows1252 }) {
            try {
                (void)RecordReader::readAll(path, mode, encoding);
            } catch (const vbrt::VbError &) {
                // A file the reader refuses is reported to the caller as a run-time error.
            }
        }
    }
    return 0;
}
