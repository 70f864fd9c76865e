#pragma once

#include "ovlivupd/ITransferView.h"
#include "ovlivupd/clsUPDMain.h"
#include "ovlivupd/clsUPDWorker.h"
#include "ovlivupd/frmAsync.h"
#include "ovlivupd/frmTransfer.h"
#include "ovlivupd/modFunctions.h"
#include "platform/AppPaths.h"
#include "platform/net/HttpTransfer.h"
#include "platform/settings/SettingsStore.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WebServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

// A live-update program run as the console starts it, against a real HTTPS server on 127.0.0.1
// that only this test's client trusts. The transfer window is a recording stand-in whose modal
// showing is answered by the test (Cancel unless told otherwise); the end of the program is
// recorded instead of leaving the test's event loop.
namespace liveupdatetest {

inline const QString kLocationPath = QStringLiteral("/liveupdate/ovp");

// What a whole run may take on a busy two-core machine under the sanitizers; a run ends far
// sooner, and a test that fails waits this long once.
inline constexpr int kRunWaitMs = 60000;

class RecordingView : public ovlivupd::ITransferView
{
public:
    void setStatusLine(const QString &text) override { statusLine = text; }
    void setStatusLog(const QString &text) override { statusLog = text; }
    void setUpdateInfo(const QString &text) override { updateInfo = text; }
    void setIcon(int index, const QString &key) override { icons[index] = key; }
    void setInstallEnabled(bool enabled) override { installEnabled = enabled; }
    void setCancelEnabled(bool enabled) override { cancelEnabled = enabled; }
    void Show() override
    {
        ++shown;
        visible = true;
    }
    void ShowModal() override
    {
        ++shownModal;
        visible = true;
        modalStatusLine = statusLine;
        if (whenModal)
            whenModal(*this);
        else if (onCancel)
            onCancel();
    }
    void Hide() override { visible = false; }

    // What the user does while the window is modal; default: Cancel.
    std::function<void(RecordingView &)> whenModal;

    QString statusLine;
    QString modalStatusLine;
    QString statusLog;
    QString updateInfo;
    QString icons[2];
    bool installEnabled = false;
    bool cancelEnabled = false;
    bool visible = false;
    int shown = 0;
    int shownModal = 0;
};

inline QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

inline QByteArray fileContent(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

inline void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

class Run
{
public:
    Run()
    {
        env.pump.processRealEvents = true;
        ovlivupd::ProgramState &state = ovlivupd::program();
        state.endProcess = [this] { ++ends; };
        state.makeTransfer = [this] {
            platform::HttpTransferOptions options;
            options.systemProxy = false;
            options.ssl = server.clientSslConfiguration();
            options.transferTimeoutMs = transferTimeoutMs;
            return std::make_unique<platform::HttpTransfer>(options);
        };
        state.makeTransferView = [this] {
            auto made = std::make_unique<RecordingView>();
            view = made.get();
            view->whenModal = whenModal;
            return made;
        };
        setLocation(server.url(kLocationPath));
        writeFile(goMenuFile(), "Old,https://old.example/");
    }

    static void setLocation(const QString &location)
    {
        platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane"), QStringLiteral("LiveUpdate"),
            QStringLiteral("UpdateLocation"), location);
    }

    void publish(const QString &name, const QByteArray &body, int status = 200)
    {
        server.serve(kLocationPath + QLatin1Char('/') + name, body, status);
    }

    // The console's program folder, where the Go menu lives; the program's own folder is the
    // same, as it is when both are installed together.
    QString hostFolder() const { return env.programFolder(); }
    QString goMenuFile() const { return env.dllFolder() + QStringLiteral("/mgi.mgi"); }
    QString download(const QString &name) const { return env.programFolder() + QLatin1Char('/') + name; }
    QString errorLog() const { return QString::fromUtf8(fileContent(download(QStringLiteral("ovluelog.dat")))); }

    // Starts a run as the console does and waits until the program has ended.
    // The host folder is the console's program folder unless one is given.
    bool start(const QString &version, bool interactive, const QString &page = {},
        const std::optional<QString> &host = std::nullopt)
    {
        objMain = std::make_unique<ovlivupd::clsUPDMain>();
        objMain->setCurrentVersion(version);
        objMain->setLiveUpdRegUserPage(page);
        objMain->StartLiveUpdate(host ? *host : hostFolder(), interactive);
        return QTest::qWaitFor([] { return ovlivupd::Ended(); }, kRunWaitMs);
    }

    ovlivupd::frmTransfer *window() const
    {
        auto *worker = objMain ? objMain->StartForm()->Worker() : nullptr;
        return worker ? worker->TransferWindow() : nullptr;
    }

    testsupport::TestEnvironment env;
    testsupport::WebServer server;
    int transferTimeoutMs = 30000;
    std::function<void(RecordingView &)> whenModal;
    RecordingView *view = nullptr;
    int ends = 0;
    std::unique_ptr<ovlivupd::clsUPDMain> objMain;
};

} // namespace liveupdatetest
