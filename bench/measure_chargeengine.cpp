// The charge engine: DeriveSpanCharge, the price every station panel asks for, over the sample
// plans of a new hall, sessions within a day and sessions of days, each against a plain loop that
// reads the same "H:MM" start texts and prices the same minutes from the same rate rows held in
// an array.

#include "bench/Measures.h"

#include "ovcalc/clsCalcMain.h"
#include "ovdblib/MainDatabase.h"

#include <QStringList>

#include <algorithm>
#include <vector>

namespace bench {
namespace {

struct Row
{
    int end = 0;
    double charge = 0;
    bool byMinute = false;
    double rate = 0;
};

// The rows of a plan's text, read once up front: the baseline does no parsing per span.
std::vector<Row> rowsOf(const QString &data)
{
    std::vector<Row> rows;
    const QString text = data.section(QLatin1Char('='), 1);
    for (QString row : text.split(QLatin1Char('@'))) {
        if (!row.contains(QLatin1Char('I'), Qt::CaseInsensitive))
            row.replace(QLatin1Char(','), QLatin1Char('I'));
        const QStringList f = row.split(QLatin1Char('I'));
        const int slice = f.value(4).toInt();
        const double charge = f.value(2).toDouble();
        rows.push_back({ f.value(6).toInt(), charge, f.value(3).toInt() == 1, slice > 0 ? charge / slice : 0.0 });
    }
    return rows;
}

// "H:MM" as minutes of the day, the plain way.
int minutesOf(QStringView text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    return text.left(colon).toInt() * 60 + text.mid(colon + 1).toInt();
}

double plainCharge(const std::vector<Row> &rows, int minutes)
{
    for (const Row &row : rows) {
        if (minutes <= row.end)
            return row.byMinute ? minutes * row.rate : row.charge;
    }
    return rows.empty() ? 0.0 : rows.back().charge;
}

} // namespace

void chargeEngine(Report &report)
{
    ovcalc::clsCalcMain engine;
    QStringList names;
    std::vector<std::vector<Row>> plans;
    for (const auto &sample : ovdblib::sampleCalcNames()) {
        const QString name = QString::fromLatin1(sample.CalcName);
        const QString line = name + QLatin1Char(',') + QString::fromLatin1(sample.CalcData);
        engine.CreateCalcElement(line);
        names << name;
        plans.push_back(rowsOf(line));
    }

    // Sessions started through the day: of 5 minutes to 5 hours, and of one to three days.
    struct Span
    {
        QString start;
        qint64 minutes = 0;
    };
    const auto hhmm = [](int m) { return QStringLiteral("%1:%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0')); };
    std::vector<Span> withinADay;
    std::vector<Span> ofDays;
    for (int i = 0; i < 200; ++i) {
        const int start = (i * 37) % 1440;
        withinADay.push_back({ hhmm(start), 5 + (i * 53) % 300 });
        ofDays.push_back({ hhmm(start), 1440 + (i * 97) % 2880 });
    }

    constexpr int kRounds = 20;
    double sink = 0;
    const auto measure = [&](const QString &what, const std::vector<Span> &spans) {
        const int calls = static_cast<int>(names.size() * spans.size()) * kRounds;
        const double ours = medianMs(7, [&] {
            for (int round = 0; round < kRounds; ++round)
                for (const QString &name : names)
                    for (const Span &span : spans)
                        sink += engine.DeriveSpanCharge(name, span.start, span.minutes);
        });
        const double raw = medianMs(7, [&] {
            // The same texts in, the same rows walked: the start read, each whole day at the
            // rows' price of a day, the rest priced by its row and never above a day.
            for (int round = 0; round < kRounds; ++round)
                for (const auto &rows : plans) {
                    const double fullDay = plainCharge(rows, 1440);
                    for (const Span &span : spans) {
                        if (minutesOf(span.start) > 1440) {
                            sink -= 1.0;
                            continue;
                        }
                        sink += static_cast<double>(span.minutes / 1440) * fullDay
                            + std::min(plainCharge(rows, static_cast<int>(span.minutes % 1440)), fullDay);
                    }
                }
        });
        report.line(QStringLiteral("DeriveSpanCharge, %1 %2 (per call)").arg(calls).arg(what), ours / calls,
            QStringLiteral("plain loop over rows"), raw / calls, sink > 0 ? QString() : QStringLiteral("(no charge?)"));
    };
    measure(QStringLiteral("in a day"), withinADay);
    measure(QStringLiteral("of days"), ofDays);
}

} // namespace bench
