// OVReports, the reports program.

#include "ovlogimp/widgets/frmProgress.h"
#include "ovlogon/frmOV_ProgramLogin.h"
#include "ovreports/modRPTMain.h"
#include "ovreports/widgets/frmOVReports.h"
#include "platform/Context.h"
#include "platform/report/widgets/ReportPreview.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OVReports"));
    // The logon dialog comes and goes before the main window; the program ends with the window.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::Context context;
    platform::installWidgetServices();
    ovlogon::installProgramLogin();
    if (!ovreports::InstallDefaults())
        return 1;

    report::PreviewViewer viewer;
    ovreports::modRPTMain::Setup setup;
    setup.service.viewer = &viewer;
    setup.service.progressWindow = ovlogimp::progressWindowFactory();
    setup.createMainWindow
        = [](ovreports::modRPTMain &start) { return std::make_unique<ovreports::OVReportsWindow>(start); };
    setup.endProgram = [] { QCoreApplication::exit(0); };

    ovreports::modRPTMain start(std::move(setup));
    start.Main();
    int result = 0;
    if (!start.Ended())
        result = app.exec();
    // The windows the end let go of leave before the program's objects do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
