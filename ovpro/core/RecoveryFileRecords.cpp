#include "ovpro/core/RecoveryFileRecords.h"

#include "common/LoggedMoney.h"
#include "ovpro/core/UnwrittenRecords.h"
#include "panes/sessiontext/PanelState.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Currency.h"
#include "platform/vbrt/VbError.h"

#include <QLocale>

#include <cmath>
#include <limits>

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
    case RecoveryKind::Unkept:
        return QStringLiteral("?");
    }
    return {};
}

} // namespace

RecoveryKind RecoveryKindOf(const QString &sRecord)
{
    // The longer mark first: a debit's note begins as a note does.
    for (const RecoveryKind kind : { RecoveryKind::DebitNote, RecoveryKind::Note, RecoveryKind::Total,
             RecoveryKind::KeptLine, RecoveryKind::LackingEndTotal, RecoveryKind::GoodsSold, RecoveryKind::Unkept }) {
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

int RecoveryStation(const QString &sRecord)
{
    const double number = vbrt::CDbl(vbrt::field(RecoveryFields(sRecord).value(), 0));
    if (number != std::trunc(number) || number < 1 || !vbrt::fitsWhole<int>(number))
        return 0;
    return vbrt::toWhole<int>(number);
}

QString AmountNotWritten(vbrt::Currency curAmount)
{
    constexpr qint64 kUnitsPerCent = vbrt::Currency::kUnitsPerWhole / 100;
    const qint64 units = curAmount.units();
    if (units % kUnitsPerCent != 0)
        return QStringLiteral("not in whole cents");
    // As many cents as the currency holds whole amounts: a session's other amounts have room
    // beside it.
    if (qAbs(units / kUnitsPerCent) > std::numeric_limits<qint64>::max() / vbrt::Currency::kUnitsPerWhole)
        return QStringLiteral("beyond money");
    return {};
}

namespace {

// A price the console sells at: an amount it writes (the goods list keeps its prices in whole
// cents; a price the currency would round to them, such as 1e-300, is none): a price beyond that
// would refuse every Save of its station.
bool isPriceInWholeCents(const QString &sPrice)
{
    bool number = false;
    const double price = sPrice.toDouble(&number);
    if (!number || !vbrt::Currency::fits(price))
        return false;
    const vbrt::Currency amount = vbrt::Currency::fromDouble(price);
    return AmountNotWritten(amount).isEmpty() && amount.toDouble() == price;
}

// The goods line a "$" record holds and what it comes to, as the goods pane carries it (the
// quantity times the price, written as the pane writes an amount and read as money); raises 13 for
// one the console could not have sold, 6 for one whose amount is beyond money, which the pane
// could not add up at its station's Save.
ovdblib::clsPOSItem readGoodsSold(const QString &sRecord, vbrt::Currency &curAmount)
{
    const std::optional<QStringList> fields = RecoveryFields(sRecord, 3);
    if (!fields)
        vbrt::raise(vbrt::errnum::SubscriptOutOfRange);
    bool quantity = false;
    const int count = fields->at(1).toInt(&quantity);
    if (!quantity || count < 1 || !isPriceInWholeCents(fields->at(2)))
        vbrt::raise(vbrt::errnum::TypeMismatch);
    ovdblib::clsPOSItem sold;
    sold.SetValues(fields->at(2).toDouble(), fields->at(3), 0);
    sold.setQty(count);
    curAmount = common::ValMoney(vbrt::CStr(sold.Calculate(count)));
    return sold;
}

} // namespace

RecoveryRecord ReadRecoveryRecord(const QString &sRecord)
{
    RecoveryRecord record;
    if (RecoveryKindOf(sRecord) == RecoveryKind::Total) {
        record.isTotal = true;
        record.fields = RecoveryFields(sRecord, 0).value();
        // The takings go on from this amount: it has to be one the currency holds.
        vbrt::CDbl(record.fields.at(0));
        common::ValMoney(record.fields.at(0));
        return record;
    }
    record.station = RecoveryStation(sRecord);
    if (RecoveryKindOf(sRecord) == RecoveryKind::GoodsSold) {
        record.goodsSold = readGoodsSold(sRecord, record.goodsAmount);
        return record;
    }
    record.fields = RecoveryFields(sRecord).value();
    record.prePaid = vbrt::CBool(vbrt::field(record.fields, 1));
    const auto quantities = [&](int field) {
        const QString &text = vbrt::field(record.fields, field);
        if (!text.isEmpty()) {
            for (const QString &quantity : text.split(QLatin1Char(',')))
                vbrt::CLng(quantity);
        }
    };
    // The times and amounts are read again by the window and its timer, at every tick: what
    // they could not read is refused here, once.
    const auto minutes = [&](int field) {
        const QStringList parts = vbrt::field(record.fields, field).split(QLatin1Char(':'));
        vbrt::CLng(vbrt::Val(parts.value(0)) * 60 + vbrt::Val(parts.value(1)));
    };
    if (record.prePaid) {
        panes::checkPanelState(vbrt::field(record.fields, 2));
        quantities(3);
        vbrt::field(record.fields, 4);
    } else {
        minutes(2);
        minutes(3);
        minutes(4);
        for (int amount : { 6, 8, 9 })
            vbrt::Val(vbrt::field(record.fields, amount));
        quantities(7);
        vbrt::field(record.fields, 10);
    }
    const std::optional<SessionMoments> moments = ReadSessionMoments(record.fields, record.prePaid ? 5 : 11);
    if (!moments)
        vbrt::raise(vbrt::errnum::TypeMismatch);
    record.moments = *moments;
    return record;
}

} // namespace ovpro
