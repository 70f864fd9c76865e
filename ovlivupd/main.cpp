// OVLivUPD, the live update: started by the console with a command line, or on its own with a
// start window.

#include "ovlivupd/widgets/ProgramStart.h"
#include "platform/Context.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OVLivUPD"));

    platform::Context context;
    platform::installWidgetServices();
    ovlivupd::installProgramWindows();
    return ovlivupd::Sub_main(QApplication::arguments());
}
