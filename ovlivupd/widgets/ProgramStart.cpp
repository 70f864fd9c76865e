#include "ovlivupd/widgets/ProgramStart.h"

#include "ovlivupd/CommandLine.h"
#include "ovlivupd/clsUPDMain.h"
#include "ovlivupd/modFunctions.h"
#include "ovlivupd/widgets/TransferDialog.h"
#include "ovlivupd/widgets/frmStart.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>

namespace ovlivupd {

void installProgramWindows()
{
    ProgramState &state = program();
    state.makeTransferView = [] { return std::make_unique<TransferDialog>(); };
    state.unloadForms = [] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                widget->close();
        }
    };
}

int Sub_main(const QStringList &arguments)
{
    const CommandLine command = ParseCommandLine(arguments);
    if (!command.error.isEmpty()) {
        std::fprintf(stderr, "ovlivupd: %s\n", qPrintable(command.error));
        std::fprintf(
            stderr, "usage: ovlivupd [--client --host <folder> --version <x.y.z> [--interactive] [--page <url>]]\n");
        return 2;
    }
    // The program ends by itself (UnloadAllForms), not when its last window goes: the transfer
    // window is hidden between its two showings.
    QApplication::setQuitOnLastWindowClosed(false);

    {
        clsUPDMain objMain;
        std::unique_ptr<frmStart> start;
        if (command.client) {
            objMain.setCurrentVersion(command.client->version);
            objMain.setLiveUpdRegUserPage(command.client->page);
            objMain.StartLiveUpdate(command.client->host, command.client->interactive);
        } else {
            objMain.setRunMode(1);
            start = std::make_unique<frmStart>();
            start->show();
        }
        if (!Ended())
            QApplication::exec();
    }
    // What the run let go of (its windows, its transfers) goes before the process does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}

} // namespace ovlivupd
