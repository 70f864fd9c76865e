#include "ovpro/core/NotedLine.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovpro/core/DayLedger.h"
#include "ovpro/core/RecoveryFileRecords.h"
#include "ovpro/core/UnwrittenRecords.h"
#include "ovpro/core/clsItemSession.h"
#include "platform/AppPaths.h"
#include "platform/files/RecordWriter.h"
#include "platform/files/TextCodec.h"
#include "platform/files/VbFile.h"

#include <QFileInfo>
#include <QStringList>

namespace ovpro {
namespace {

// The file's name, the three lengths and the line's size come before the line; a debit's field
// before them all.
constexpr int kFieldsBeforeLine = 5;

QString lengthText(const std::optional<qint64> &length)
{
    return length ? QString::number(*length) : QString();
}

std::optional<qint64> readLength(const QString &text, bool &ok)
{
    if (text.isEmpty())
        return std::nullopt;
    bool read = false;
    const qint64 length = text.toLongLong(&read);
    ok = ok && read && length >= 0;
    return length;
}

// Where the run of NUL bytes that ends the file begins, not before nFrom: the file's size when
// its last byte is no NUL byte; -1 when the file cannot be read whole.
qint64 zerosFrom(platform::VbFile &file, qint64 nFrom)
{
    constexpr qint64 kStretch = 4096;
    qint64 end = file.LOF();
    while (end > nFrom) {
        const qint64 start = qMax(nFrom, end - kStretch);
        const QByteArray bytes = file.getBytes(start, end - start);
        if (bytes.size() != end - start)
            return -1;
        qsizetype kept = bytes.size();
        while (kept > 0 && bytes.at(kept - 1) == '\0')
            --kept;
        if (kept > 0)
            return start + kept;
        end = start;
    }
    return end;
}

// The sale a note's line books, as the ledger reads its amount (DayLedger.h) and as a Save works
// out the minutes of its time for the member's debit (clsOW_Member::DeriveTotalMinutesUsed); none
// for a line that carries none. Read without a word: what a line cannot give is the note's damage.
struct LineSale
{
    vbrt::Currency amount;
    int32_t minutes = 0;
};
std::optional<LineSale> saleOf(const QString &sLine)
{
    common::ReportCollector quiet(common::Deliverable::OVPro);
    clsItemSession session;
    if (!session.SetUp(sLine))
        return std::nullopt;
    const LineSale sale { session.Total(), common::GetMinutesFromTime(session.TotalTime()) };
    if (!quiet.reports().isEmpty())
        return std::nullopt;
    return sale;
}

// What in a member's debit no Save writes beside its line, in words; "" for a debit a Save
// writes: an amount it takes off a balance (in whole cents, not below zero, within money) and the
// minutes he used, each the line's, since a Save notes its line's charge and time. With no line
// (a record cut short), the debit alone is judged.
QString debitNotWritten(const patronstore::DebitNote &debit, const std::optional<QString> &line)
{
    if (debit.amount < vbrt::Currency())
        return QStringLiteral("the amount is below zero");
    if (const QString amount = AmountNotWritten(debit.amount); !amount.isEmpty())
        return QStringLiteral("the amount is ") + amount;
    if (debit.minutes < 0)
        return QStringLiteral("the minutes are below zero");
    if (!line)
        return {};
    const std::optional<LineSale> sale = saleOf(*line);
    if (!sale)
        return QStringLiteral("its line is no sale");
    if (debit.amount != sale->amount)
        return QStringLiteral("the amount is not its line's, ") + vbrt::CStr(sale->amount);
    if (debit.minutes != sale->minutes)
        return QStringLiteral("the minutes are not its line's, ") + QString::number(sale->minutes);
    return {};
}

} // namespace

QString NoteRecord(const NotedLine &note)
{
    QStringList fields { note.file, QString::number(note.main), lengthText(note.copy), lengthText(note.shift),
        QString::number(note.line.size()), note.line };
    if (note.debit)
        fields.prepend(note.debit->text());
    return RecoveryRecordOf(note.debit ? RecoveryKind::DebitNote : RecoveryKind::Note, fields);
}

bool IsNoteRecord(const QString &sRecord)
{
    const RecoveryKind kind = RecoveryKindOf(sRecord);
    return kind == RecoveryKind::Note || kind == RecoveryKind::DebitNote;
}

std::optional<NotedLine> ReadNoteRecord(const QString &sRecord)
{
    if (!IsNoteRecord(sRecord))
        return std::nullopt;
    const bool debited = RecoveryKindOf(sRecord) == RecoveryKind::DebitNote;
    std::optional<QStringList> fields = RecoveryFields(sRecord, kFieldsBeforeLine + (debited ? 1 : 0));
    if (!fields)
        return std::nullopt;
    NotedLine note;
    if (debited) {
        note.debit = patronstore::DebitNote::read(fields->takeFirst());
        if (!note.debit || !debitNotWritten(*note.debit, fields->at(kFieldsBeforeLine)).isEmpty())
            return std::nullopt;
    }
    note.file = fields->at(0);
    note.line = fields->at(kFieldsBeforeLine);
    bool ok = !fields->at(1).isEmpty();
    note.main = readLength(fields->at(1), ok).value_or(0);
    note.copy = readLength(fields->at(2), ok);
    note.shift = readLength(fields->at(3), ok);
    bool sizeRead = false;
    const qsizetype size = fields->at(4).toLongLong(&sizeRead);
    if (!ok || !sizeRead || size != note.line.size() || note.file.isEmpty() || note.line.isEmpty())
        return std::nullopt;
    return note;
}

QString UnwrittenDebitWords(const QString &sRecord)
{
    if (RecoveryKindOf(sRecord) != RecoveryKind::DebitNote)
        return {};
    const std::optional<QStringList> fields = RecoveryFields(sRecord, 1);
    const std::optional<patronstore::DebitNote> debit
        = fields ? patronstore::DebitNote::read(fields->constFirst()) : std::nullopt;
    // The line is the record's last field, its size before it; a record cut short holds none.
    std::optional<QString> line;
    if (const std::optional<QStringList> whole = RecoveryFields(sRecord, kFieldsBeforeLine + 1);
        whole && whole->at(kFieldsBeforeLine) == QString::number(whole->constLast().size()))
        line = whole->constLast();
    const QString why = debit ? debitNotWritten(*debit, line) : QString();
    if (why.isEmpty())
        return {};
    return QStringLiteral("The account of member ") + debit->memberID
        + QStringLiteral(" is not debited for the session of ") + debit->details
        + QStringLiteral(": its noted debit of ") + vbrt::CStr(debit->amount) + QStringLiteral(" and ")
        + QString::number(debit->minutes) + QStringLiteral(" minutes is none a Save writes (") + why
        + QStringLiteral(").");
}

PlaceRead ReadNotedPlace(const QString &sPath, qint64 nFrom, const QString &sLine)
{
    PlaceRead read;
    const QFileInfo info(sPath);
    if (!info.exists() && !info.isSymLink()) {
        if (nFrom == 0) {
            read.place = NotedPlace::Nothing;
            read.missing = platform::encodeText(
                platform::RecordWriter::textRecord(sLine) + QStringLiteral("\r\n"), platform::TextEncoding::Utf8);
        }
        return read;
    }
    // What cannot be read there (no regular file, a read the disk refuses) is no place.
    common::ignoringErrors([&] {
        platform::VbFile file;
        file.openForBinary(sPath);
        if (file.LOF() < nFrom)
            return;
        // The writer puts a line end first when the file does not end with one (a line cut short).
        QByteArray lead;
        if (nFrom > 0) {
            const QByteArray last = file.getBytes(nFrom - 1, 1);
            lead = last == "\r" ? QByteArray("\n") : last == "\n" ? QByteArray() : QByteArray("\r\n");
        }
        const QByteArray whole = lead
            + platform::encodeText(
                platform::RecordWriter::textRecord(sLine) + QStringLiteral("\r\n"), platform::TextEncoding::Utf8);
        // The bytes up to the zeros a power cut left are what was written.
        const qint64 end = zerosFrom(file, nFrom);
        if (end < 0)
            return;
        const qint64 size = qMin<qint64>(whole.size(), end - nFrom);
        const QByteArray there = file.getBytes(nFrom, size);
        if (there.size() != size)
            return;
        if (there == whole) {
            read.place = NotedPlace::WholeLine;
        } else if (nFrom + size == end && whole.startsWith(there)) {
            read.place = there.isEmpty() ? NotedPlace::Nothing : NotedPlace::Beginning;
            read.missing = whole.mid(there.size());
        } else {
            return;
        }
        if (end < file.LOF())
            read.cutTo = end;
        read.endsFile = nFrom + size == end;
    });
    return read;
}

void CompleteNotedPlace(const QString &sPath, const PlaceRead &read)
{
    platform::VbFile::mendEnd(sPath, read.cutTo, read.missing);
}

bool NoteNamesItsDay(const NotedLine &note, const QDate &today)
{
    const QDate day = DayOfLogFile(note.file);
    return day.isValid() && day <= today && common::IsSessionLine(note.line);
}

PlaceRead ReadTrustedNote(const NotedLine &note, const QString &sLogFolder, const QDate &today)
{
    if (!NoteNamesItsDay(note, today))
        return {};
    return ReadNotedPlace(platform::joinPath(sLogFolder, note.file), note.main, note.line);
}

} // namespace ovpro
