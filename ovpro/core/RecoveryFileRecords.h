#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace ovpro {

// The kinds of record the recovery file "arf.dat" holds, one a line, each told by its first
// characters, its fields separated by "@".
enum class RecoveryKind {
    // A station in use: its fields, no mark (clsOneWindow.h).
    Station,
    // "#" and the running total.
    Total,
    // "!": the line of a Save under way (NotedLine.h).
    Note,
    // "!!": the same, with the member's debit that goes with the line.
    DebitNote,
    // "~": a line a refused Save left in a file that could not be cut back (modOV_CodeShare.h).
    KeptLine,
};

RecoveryKind RecoveryKindOf(const QString &sRecord);
// A record of that kind: its mark, then the fields joined by "@". Only the last field may hold
// "@" of its own (RecoveryFields gives it back whole).
QString RecoveryRecordOf(RecoveryKind eKind, const QStringList &fields);
// The fields of a record after its mark. nLeading: that many fields separated by "@", then the
// rest of the record as one field, "@" and all; none when the record has fewer separators.
// Without nLeading, the record split at every "@".
std::optional<QStringList> RecoveryFields(const QString &sRecord, std::optional<int> nLeading = std::nullopt);

} // namespace ovpro
