// A daily log and a shift log through the console's log report (the log viewer's too): read
// into the report grid with its totals, in daily mode and in end-of-shift mode, which saves
// the report beside the log.

#include "fuzz/FuzzSupport.h"

#include "ovpro/window/frmOV_ReportForm.h"
#include "platform/grid/FlexGridModel.h"

#include <QDir>

namespace {

class View : public ovpro::IReportView
{
public:
    QSize PictureSize(const QString &) const override { return QSize(480, 300); }
    bool PrintGrid(const QString &, bool) override { return true; }
    void Unload() override { }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    testsupport::TestEnvironment &env = fuzzsupport::environment();
    const QString folder = env.path(QStringLiteral("logs"));
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(QStringLiteral("26-10-2005.txt"));
    if (!fuzzsupport::writeInput(path, fuzzsupport::bytes(data, size)))
        return 0;
    platform::FlexGridModel grid;
    View view;
    ovpro::ReportHost host;
    host.GetLogFileName = [] { return QStringLiteral("26-10-2005.txt"); };
    host.LogonRoot = [] { return std::shared_ptr<ovlogon::clsLogonMain>(); };
    ovpro::frmOV_ReportForm report(grid, view, host);
    report.Initialise(path, false, -1);
    report.Initialise(path, true, -1);
    return 0;
}
