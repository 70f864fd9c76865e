// OVPro, the operator console.

#include "ovlogon/frmOV_ProgramLogin.h"
#include "ovpro/ConsoleDialogs.h"
#include "ovpro/ConsoleWindows.h"
#include "ovpro/core/ConsoleInstall.h"
#include "ovpro/core/modOV_LiveUpdate.h"
#include "ovpro/core/modOV_Main.h"
#include "ovpro/core/widgets/frmOV_Login.h"
#include "ovpro/core/widgets/frmOV_Splash.h"
#include "ovprint/widgets/QtPrintServices.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/widgets/frmSearchSelect.h"
#include "platform/Context.h"
#include "platform/net/NetworkState.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orvane Pro"));
    // The splash and the dialogs come and go before the main window; only the orderly exit ends.
    QApplication::setQuitOnLastWindowClosed(false);

    // The context is built first, so it outlasts every object declared after it here.
    platform::Context context;
    platform::installWidgetServices();
    ovlogon::installProgramLogin();
    // A failed install ends the process with code 1 before any window or module exists.
    if (!ovpro::InstallDefaults())
        return 1;

    ovpro::ComponentRegistry components;
    // The one patron store host is captured by copy into the member factory and into the main
    // window factory, so both reach the same store.
    const auto members = patronstore::PatronStoreHost::create();
    patronstore::installSearchSelect(*members);
    components.Register(QLatin1String(patronstore::MemberFactoryProgID),
        [members] { return patronstore::createMemberFactory(members); });

    platform::QtNetworkState network;
    ovpro::modOV_Main::Setup setup;
    // The network state lives on main's stack, so the references the lambdas keep stay valid until
    // main returns.
    setup.createMainWindow = [members, &network](ovpro::modOV_Main &start) {
        return std::make_unique<ovpro::OneWinWindow>(start, members, network);
    };
    setup.autoCheck = [&network](ovpro::modOV_Main &start) {
        if (start.Main())
            ovpro::modOV_LiveUpdate(*start.Main(), network, ovpro::GetAppVersion()).AutoCheck();
    };
    setup.createSplash = [] { return std::make_unique<ovpro::frmOV_Splash>(); };
    setup.createSignOnOffView = [] { return std::make_unique<ovpro::SignOnOffDialogView>(); };
    // Hidden top-level widgets are left as they are.
    setup.unloadOtherForms = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                widget->close();
        }
    };
    // QCoreApplication::exit only stops a running event loop; an end reached inside Sub_Main,
    // before exec, is caught through Ended below.
    setup.endProgram = [](int nExitCode) { QCoreApplication::exit(nExitCode); };
    setup.rootSetup.createPrintServices = [] { return ovprint::makeQtPrintServices(); };

    ovpro::modOV_Main start(components, std::move(setup));
    // Set after construction because the factory captures start itself.
    start.Forms().make.createLogReport = [&start] { return std::make_unique<ovpro::LogReportWindow>(start); };
    ovpro::installConfigurationDialogs(start);
    start.Sub_Main();
    if (start.Ended()) {
        // Deferred deletions run now, so the closed windows go before start, the components and
        // the context are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return start.ExitCode();
    }
    const int result = app.exec();
    // The windows the exit let go of leave before the console's objects do.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
