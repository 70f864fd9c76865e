// A rate-plan line as the main database holds it ("name,type,minimum=row@row..."): loaded into
// an engine, written back, priced over spans that cross rows, midnight and whole days, and asked
// what amounts buy and what those minutes cost. No answer is compared with another: a plan text
// may price its rows in any order and at any rate, so this looks only for crashes, endless loops
// and what the sanitizers find; the charge engine's tests show, on plans a hall can have, that
// the minutes an amount buys cost what it took.

#include "fuzz/FuzzSupport.h"

#include "ovcalc/clsCalcMain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzsupport::environment();
    const QString line = QString::fromUtf8(fuzzsupport::bytes(data, size));
    ovcalc::clsCalcMain engine;
    engine.CreateCalcElement(line);
    const QString name = line.section(QLatin1Char(','), 0, 0);
    if (!engine.CalcNames() || !engine.CalcNames()->contains(name))
        return 0;

    const ovcalc::CalcNamePtr plan = engine.GetCalcName(name);
    (void)plan->GetValues();
    (void)plan->GetCalcItemsValues();
    static const int spans[][2] = { { 600, 750 }, { 1380, 60 }, { 0, 0 }, { 600, 3000 }, { 1440, 60 } };
    for (const auto &span : spans) {
        (void)plan->Calculate(span[0], span[1]);
        (void)plan->Formula();
    }
    for (const qint64 minutes : { 105, 1439, 1440, 1500, 40000 })
        (void)engine.DeriveSpanCharge(name, QStringLiteral("23:30"), minutes);
    for (double amount : { 0.0, 2.5, 40.0 }) {
        int32_t start = 600;
        const int32_t minutes = engine.DeriveTimeFromCharge(name, amount, start);
        (void)engine.DeriveSpanCharge(name, QStringLiteral("10:00"), minutes);
    }
    return 0;
}
