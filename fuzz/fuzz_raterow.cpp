// One rate-row text of a plan ("I" fields, or "," fields in older texts): read, written back
// and priced for a range of minutes.

#include "fuzz/FuzzSupport.h"

#include "ovcalc/clsCalcItem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::environment();
    ovcalc::clsCalcItem row;
    row.SetValues(QString::fromUtf8(fuzzsupport::bytes(data, size)));
    (void)row.GetValues();
    for (int32_t minutes : { 0, 1, 59, 60, 61, 1440, 100000 })
        (void)row.Calculate(minutes);
    return 0;
}
