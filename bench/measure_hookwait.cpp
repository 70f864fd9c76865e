// Hook wait: a hook the console waits for, a script that ends at once, run through clsHooks
// (the console's timers and windows keep running while it waits); against QProcess starting
// the same script and blocking until it ends.

#include "bench/Measures.h"

#include "ovdblib/clsHooks.h"

#include <QFile>
#include <QProcess>

#include <memory>

namespace bench {

void hookWait(Report &report)
{
    Scratch scratch;
    const QString script = scratch.path(QStringLiteral("hook.sh"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\ntrue\n") < 0) {
        report.note(QStringLiteral("the hook script could not be written; hook wait skipped"));
        return;
    }
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);

    ovdblib::clsHooks hooks;
    auto hook = std::make_shared<ovdblib::clsHookItem>();
    hook->setHookID(ovdblib::hiBeforeSave);
    hook->setAppExecPath(script);
    hook->setWait(1);
    hooks.AddOverWrite(hook);

    const double ours = medianMs(15, [&] { hooks.ExecuteHook(ovdblib::hiBeforeSave); });
    const double raw = medianMs(15, [&] {
        QProcess process;
        process.start(script, {});
        process.waitForFinished();
    });
    report.line(QStringLiteral("hook waited for, a script that ends at once"), ours,
        QStringLiteral("QProcess, blocking wait"), raw);
}

} // namespace bench
