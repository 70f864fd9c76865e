// A session line of the daily log as the console's log report and the log viewer read it back
// (the current layout and the older all-comma one), line by line.

#include "fuzz/FuzzSupport.h"

#include "ovpro/core/clsItemSession.h"
#include "platform/vbrt/VbError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::environment();
    const QString text = QString::fromUtf8(fuzzsupport::bytes(data, size));
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        ovpro::clsItemSession session;
        if (session.SetUp(line)) {
            (void)session.Total();
            (void)session.TotalTime();
        }
        try {
            (void)ovpro::clsItemSession::CleanUpMoney(line);
        } catch (const vbrt::VbError &) {
            // An amount no number holds: the readers of a line report it in their procedure.
        }
    }
    return 0;
}
