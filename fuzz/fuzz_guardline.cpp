// A guard line as it comes off the network: Windows-1252 bytes of one datagram, parsed the way
// the link parses every datagram, then written back in both directions.

#include "fuzz/FuzzSupport.h"

#include "guardlink/clsWardenMsg.h"
#include "platform/files/TextCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::environment();
    guardlink::clsWardenMsg message;
    if (message.TranslateData(
            platform::fromWindows1252(fuzzsupport::bytes(data, size)), guardlink::clsWardenMsg::ParseErrors::Quiet)) {
        (void)message.CreateDataForClient();
        (void)message.CreateDataForServer();
        (void)message.HostName();
        (void)message.IPAddress();
    }
    return 0;
}
