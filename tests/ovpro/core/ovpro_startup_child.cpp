// The second copy of the console for the one-copy tests.
//
//     ovpro_startup_child start <lock folder> <program folder> <settings file>
//         runs the start-up headless; exit code 3 when it ended at once.
//     ovpro_startup_child hold <lock folder>
//         takes the one-copy lock, says "held" and waits to be killed.

#include "ovpro/core/modOV_Main.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/InstanceLock.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

class NoWindow : public ovpro::IOneWin
{
public:
    void setCaption(const QString &) override { }
    bool Initialise() override { return true; }
    void Show() override { }
    void CheckSignOff() override { }
    void LoadGoMenu() override { }
    void Unload() override { }
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args.at(1) == QLatin1String("hold")) {
        platform::InstanceLock lock(QStringLiteral("ovpro"), args.at(2));
        if (!lock.tryLock())
            return 2;
        std::printf("held\n");
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    }
    if (args.size() < 5 || args.at(1) != QLatin1String("start"))
        return 1;

    platform::Context context;
    platform::setProgramFolder(args.at(3));
    platform::setSettingsFile(args.at(4));
    ovpro::ComponentRegistry components;
    ovpro::modOV_Main::Setup setup;
    setup.instanceLockFolder = args.at(2);
    setup.createMainWindow = [](ovpro::modOV_Main &) { return std::make_unique<NoWindow>(); };
    ovpro::modOV_Main start(components, std::move(setup));
    start.Sub_Main();
    return start.Ended() ? 3 : 0;
}
