// OVMemDB, the members program.

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsConnector.h"
#include "ovmemdb/widgets/modMain.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/PatronStoreHost.h"
#include "patronstore/widgets/frmSearchSelect.h"
#include "platform/Context.h"
#include "platform/InstanceLock.h"
#include "platform/report/widgets/ReportPreview.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(ovmemdb::Title);
    // Windows come and go (the quick-check window hides while the main window is shown); the
    // program ends when its module says so.
    QApplication::setQuitOnLastWindowClosed(false);

    platform::Context context;
    platform::installWidgetServices();
    // What the installer left on a hall's first machine, as every program of the suite makes it;
    // the start reports a database it cannot open.
    if (!patronstore::InstallHallsDatabases(ovmemdb::Title))
        return 1;

    const auto members = patronstore::PatronStoreHost::create();
    patronstore::installSearchSelect(*members);
    report::PreviewViewer viewer;
    platform::InstanceLock instance(QStringLiteral("ovmemdb"));

    std::unique_ptr<ovmemdb::clsConnector> connector;
    ovmemdb::ProgramSetup setup;
    setup.viewer = &viewer;
    setup.endProgram = [] { QCoreApplication::exit(0); };
    setup.anotherInstanceRunning = [&instance] { return !instance.tryLock(); };
    // Other programs reach the one running copy from the moment it knows it is the only one; a
    // desktop without a session bus has no one to offer it to.
    setup.afterInstanceCheck = [&connector] { connector->Register(); };
    ovmemdb::modMain program(members, std::move(setup));
    connector = std::make_unique<ovmemdb::clsConnector>(program);
    program.Main();
    int result = 0;
    if (!program.Ended())
        result = app.exec();
    connector.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return result;
}
