// The live-update program for the tests that start it as the console does: the program's own
// entry (Sub_main, the real windows), with three things of the test's:
//   - the test web server's certificate is trusted, from the file ORVANE_TEST_CA, and no proxy;
//   - the settings file and the program folder are ORVANE_TEST_SETTINGS and
//     ORVANE_TEST_PROGRAM_FOLDER;
//   - a user who answers the modal transfer window: prints "modal: " and its state line (line
//     breaks as "|"), then presses Cancel; and a shell that prints "open: " and each address
//     instead of starting a browser.

#include "ovlivupd/modFunctions.h"
#include "ovlivupd/widgets/ProgramStart.h"
#include "ovlivupd/widgets/TransferDialog.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/net/HttpTransfer.h"
#include "platform/widgets/WidgetServices.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>
#include <QTimer>

#include <cstdio>

namespace {

class PrintingShell : public platform::IShell
{
public:
    bool openWebAddress(const QString &url) override
    {
        std::printf("open: %s\n", qPrintable(url));
        std::fflush(stdout);
        return true;
    }
    bool openDocument(const QString &path) override { return openWebAddress(path); }
    void beep() override { }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    platform::Context context;
    platform::installWidgetServices();
    PrintingShell shell;
    platform::Services services;
    services.shell = &shell;
    platform::install(services);
    platform::setSettingsFile(qEnvironmentVariable("ORVANE_TEST_SETTINGS"));
    platform::setProgramFolder(qEnvironmentVariable("ORVANE_TEST_PROGRAM_FOLDER"));

    ovlivupd::installProgramWindows();
    QFile ca(qEnvironmentVariable("ORVANE_TEST_CA"));
    if (ca.open(QIODevice::ReadOnly)) {
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setCaCertificates(QSslCertificate::fromData(ca.readAll()));
        ovlivupd::program().makeTransfer = [ssl] {
            platform::HttpTransferOptions options;
            options.systemProxy = false;
            options.ssl = ssl;
            return std::make_unique<platform::HttpTransfer>(options);
        };
    }

    QTimer user;
    QObject::connect(&user, &QTimer::timeout, [] {
        auto *window = qobject_cast<ovlivupd::TransferDialog *>(QApplication::activeModalWidget());
        if (!window)
            return;
        QString status = window->findChild<QLabel *>(QStringLiteral("lblStatus"))->text();
        status.replace(QLatin1Char('\n'), QLatin1Char('|'));
        std::printf("modal: %s\n", qPrintable(status));
        std::fflush(stdout);
        window->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
    });
    user.start(20);

    return ovlivupd::Sub_main(QApplication::arguments());
}
