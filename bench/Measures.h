#pragma once

#include "bench/Bench.h"

// The measures, in the order they run. A new measure: one measure_<name>.cpp holding its
// function, and one line in each list below.
namespace bench {

void guardSweep(Report &report);
void chargeEngine(Report &report);
void coldStart(Report &report);
void firstStart(Report &report);
void consoleStart(Report &report);
void controlTick(Report &report);
void reports(Report &report);
void collection(Report &report);
void chargeSpans(Report &report);
void floodTick(Report &report);
void hookWait(Report &report);
void logImport(Report &report);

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
    { "control-tick", controlTick },
    { "reports", reports },
    { "collection", collection },
    { "charge-spans", chargeSpans },
    { "flood-tick", floodTick },
    { "hook-wait", hookWait },
    { "log-import", logImport },
};

} // namespace bench
