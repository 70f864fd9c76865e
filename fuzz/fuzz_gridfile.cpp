// A grid file as a user, a full disk or another program may have left it: an end-of-shift
// report (the whole grid) and comma- and tab-separated exports, each read into a grid, which is
// then shown cell by cell. A file is read or refused, never more than the grid file limits.

#include "fuzz/FuzzSupport.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/VbError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    const QString path = env.path(QStringLiteral("grid.sft"));
    if (!fuzzsupport::writeInput(path, fuzzsupport::bytes(data, size)))
        return 0;
    for (const auto mode : { platform::flexFileAll, platform::flexFileCommaText, platform::flexFileTabText }) {
        platform::FlexGridModel grid;
        try {
            grid.LoadGrid(path, mode);
        } catch (const vbrt::VbError &) {
            continue;
        }
        if (grid.Rows() > 100000 || grid.Cols() > 1000 || qint64(grid.Rows()) * grid.Cols() > 500000)
            __builtin_trap();
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c)
                (void)grid.TextDisplay(r, c);
    }
    return 0;
}
