// Runs one import in a process of its own for the kill test, and stops dead at a chosen point so
// the test can kill it there: "read <n>" at the n-th line read, "update <n>" at the n-th Session
// row written, "none" runs to the end. Prints "PAUSE" when it has stopped, "DONE <result>" at
// the end.
//
//     logimport_child <database> <log> <mode> [n]

#include "ovlogimp/clsLogAnalysis.h"
#include "platform/db/Hooks.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

namespace {

[[noreturn]] void pauseForever()
{
    std::printf("PAUSE\n");
    std::fflush(stdout);
    for (;;)
        QThread::sleep(60);
}

class PausingProgress : public ovlogimp::IProgressWindow
{
public:
    explicit PausingProgress(int at)
        : m_at(at)
    { }
    void Initilise(int, const QString &) override { }
    void UpdateProgress(int lCount) override
    {
        if (lCount == m_at)
            pauseForever();
    }
    void SetLabel(const QString &) override { }
    void Reset() override { }
    void Show() override { }
    void Hide() override { }

private:
    int m_at;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 4)
        return 2;
    const QString mode = args.at(3);
    const int at = args.value(4).toInt();

    int sessionRows = 0;
    if (mode == QLatin1String("update")) {
        db::Hooks hooks;
        hooks.statement = [&](const QString &sql, const QVariantList &) {
            if (sql.startsWith(QLatin1String("INSERT INTO Session")) && ++sessionRows == at)
                pauseForever();
        };
        db::setHooks(hooks);
    }

    ovlogimp::clsLogAnalysis import([&]() -> std::unique_ptr<ovlogimp::IProgressWindow> {
        return std::make_unique<PausingProgress>(mode == QLatin1String("read") ? at : -1);
    });
    import.Initialize(args.at(1));
    const bool result = import.ProcessLogFile(args.at(2));
    std::printf("DONE %d\n", result ? 1 : 0);
    return result ? 0 : 1;
}
