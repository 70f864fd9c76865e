#pragma once

#include "bench/Bench.h"

#include <QStringList>

// The measures, in the order they run. A new measure: one measure_<name>.cpp holding its
// function, and one line in each list below.
namespace bench {

void guardSweep(Report &report);
void chargeEngine(Report &report);
void coldStart(Report &report);
void firstStart(Report &report);
void consoleStart(Report &report);
void earlierDays(Report &report);
void controlTick(Report &report);
void prePaidHall(Report &report);
void reports(Report &report);
void sessionsView(Report &report);
void collection(Report &report);
void chargeSpans(Report &report);
void floodTick(Report &report);
void hookWait(Report &report);
void logImport(Report &report);
void download(Report &report);

// A console started by prePaidHall in a process of its own; gives the exit code.
int hallChild(const QStringList &args);
// The first Customers Sessions view of a fresh reports program, for sessionsView; gives the
// exit code.
int sessionsViewChild(const QStringList &args);

struct Measure
{
    const char *name;
    void (*run)(Report &);
};

inline const Measure kMeasures[] = {
    { "guard-sweep", guardSweep },
    { "charge-engine", chargeEngine },
    { "cold-start", coldStart },
    { "first-start", firstStart },
    { "console-start", consoleStart },
    { "earlier-days", earlierDays },
    { "control-tick", controlTick },
    { "prepaid-hall", prePaidHall },
    { "reports", reports },
    { "sessions-view", sessionsView },
    { "collection", collection },
    { "charge-spans", chargeSpans },
    { "flood-tick", floodTick },
    { "hook-wait", hookWait },
    { "log-import", logImport },
    { "download", download },
};

} // namespace bench
