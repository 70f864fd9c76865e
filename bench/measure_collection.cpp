// Collection: 10,000 records keyed "PC n" added, then each found twice in another case (is it
// there, then the record), as the console keys its PC records and a sweep's replies; against a
// plain QHash of the case-folded keys holding the same shared records.

#include "bench/Measures.h"

#include "platform/vbrt/Collection.h"

#include <QHash>
#include <QStringList>

#include <memory>

namespace bench {

void collection(Report &report)
{
    constexpr int kKeys = 10000;
    QStringList keys;
    QStringList lower;
    QStringList mixed;
    for (int i = 1; i <= kKeys; ++i) {
        keys << QStringLiteral("PC %1").arg(i);
        lower << QStringLiteral("pc %1").arg(i);
        mixed << QStringLiteral("Pc %1").arg(i);
    }
    const auto record = std::make_shared<QString>(QStringLiteral("x"));

    int found = 0;
    const double ours = medianMs(7, [&] {
        vbrt::Collection<QString> c;
        for (const QString &key : std::as_const(keys))
            c.add(record, key);
        for (int i = kKeys - 1; i >= 0; --i)
            found += c.contains(lower.at(i)) && c.item(mixed.at(i)) ? 1 : 0;
    });
    const double raw = medianMs(7, [&] {
        QHash<QString, std::shared_ptr<QString>> index;
        for (const QString &key : std::as_const(keys))
            index.insert(key.toCaseFolded(), record);
        for (int i = kKeys - 1; i >= 0; --i)
            found += index.contains(lower.at(i).toCaseFolded()) && index.value(mixed.at(i).toCaseFolded()) ? 1 : 0;
    });
    report.line(QStringLiteral("Collection, %1 keys added, each found twice").arg(kKeys), ours,
        QStringLiteral("QHash of case-folded keys"), raw, found > 0 ? QString() : QStringLiteral("(nothing found?)"));
}

} // namespace bench
