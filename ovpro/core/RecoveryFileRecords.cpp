#include "ovpro/core/RecoveryFileRecords.h"

#include <QLocale>

#include <cmath>

namespace ovpro {
namespace {

const QLatin1Char kSeparator('@');

QString markOf(RecoveryKind eKind)
{
    switch (eKind) {
    case RecoveryKind::Station:
        return {};
    case RecoveryKind::Total:
        return QStringLiteral("#");
    case RecoveryKind::Note:
        return QStringLiteral("!");
    case RecoveryKind::DebitNote:
        return QStringLiteral("!!");
    case RecoveryKind::KeptLine:
        return QStringLiteral("~");
    case RecoveryKind::LackingEndTotal:
        return QStringLiteral("=");
    case RecoveryKind::GoodsSold:
        return QStringLiteral("$");
    }
    return {};
}

} // namespace

RecoveryKind RecoveryKindOf(const QString &sRecord)
{
    // The longer mark first: a debit's note begins as a note does.
    for (const RecoveryKind kind : { RecoveryKind::DebitNote, RecoveryKind::Note, RecoveryKind::Total,
             RecoveryKind::KeptLine, RecoveryKind::LackingEndTotal, RecoveryKind::GoodsSold }) {
        if (sRecord.startsWith(markOf(kind)))
            return kind;
    }
    return RecoveryKind::Station;
}

QString RecoveryRecordOf(RecoveryKind eKind, const QStringList &fields)
{
    return markOf(eKind) + fields.join(kSeparator);
}

std::optional<QStringList> RecoveryFields(const QString &sRecord, std::optional<int> nLeading)
{
    const QString body = sRecord.mid(markOf(RecoveryKindOf(sRecord)).size());
    if (!nLeading)
        return body.split(kSeparator);
    QStringList fields;
    qsizetype from = 0;
    for (int i = 0; i < *nLeading; ++i) {
        const qsizetype end = body.indexOf(kSeparator, from);
        if (end < 0)
            return std::nullopt;
        fields << body.mid(from, end - from);
        from = end + 1;
    }
    fields << body.mid(from);
    return fields;
}

QStringList SessionMomentFields(const SessionMoments &moments)
{
    if (!moments.startedAt.isValid())
        return {};
    const auto text
        = [](const QDateTime &moment) { return moment.isValid() ? moment.toUTC().toString(Qt::ISODate) : QString(); };
    return { text(moments.startedAt), text(moments.endedAt) };
}

std::optional<SessionMoments> ReadSessionMoments(const QStringList &fields, int nFrom)
{
    constexpr int kFields = 2;
    QDateTime read[kFields];
    for (int i = 0; i < kFields; ++i) {
        const QString text = fields.value(nFrom + i);
        if (text.isEmpty())
            continue;
        read[i] = QDateTime::fromString(text, Qt::ISODate);
        if (!read[i].isValid())
            return std::nullopt;
        read[i] = read[i].toLocalTime();
    }
    return SessionMoments { read[0], read[1] };
}

QStringList GoodsSoldFields(int nStation, const ovdblib::clsPOSItem &sold)
{
    // The shortest text that reads back as the same price, whatever the machine's locale.
    return { QString::number(nStation), QString::number(sold.Qty()),
        QString::number(sold.UnitPrice(), 'g', QLocale::FloatingPointShortest), sold.POSName() };
}

std::optional<std::pair<int, ovdblib::clsPOSItem>> ReadGoodsSold(const QString &sRecord)
{
    if (RecoveryKindOf(sRecord) != RecoveryKind::GoodsSold)
        return std::nullopt;
    const std::optional<QStringList> fields = RecoveryFields(sRecord, 3);
    if (!fields)
        return std::nullopt;
    bool station = false;
    bool quantity = false;
    bool price = false;
    const int number = fields->at(0).toInt(&station);
    const int count = fields->at(1).toInt(&quantity);
    const double unitPrice = fields->at(2).toDouble(&price);
    if (!station || !quantity || !price || !std::isfinite(unitPrice))
        return std::nullopt;
    ovdblib::clsPOSItem sold;
    sold.SetValues(unitPrice, fields->at(3), 0);
    sold.setQty(count);
    return std::make_pair(number, sold);
}

} // namespace ovpro
