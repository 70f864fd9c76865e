// OVLogView, the log viewer: one daily log or end-of-shift report in the console's log report
// window.

#include "ovlogon/frmOV_ProgramLogin.h"
#include "ovlogview/modMain.h"
#include "ovlogview/widgets/LogViewWindow.h"
#include "platform/Context.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OVLogView"));
    // The logon dialog comes and goes before the report window; the program ends with the window.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::Context context;
    platform::installWidgetServices();
    ovlogon::installProgramLogin();
    if (!ovlogview::InstallDefaults())
        return 1;

    ovlogview::modMain *running = nullptr;
    ovlogview::modMain::Setup setup;
    setup.createReportWindow = [&running](ovpro::ReportHost host) {
        return std::make_unique<ovlogview::LogViewWindow>(std::move(host), [&running] {
            if (running)
                running->EndProgram();
        });
    };
    setup.endProgram = [] { QCoreApplication::exit(0); };

    ovlogview::modMain start(std::move(setup));
    running = &start;
    start.Main();
    int result = 0;
    if (!start.Ended())
        result = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    running = nullptr;
    return result;
}
