#pragma once

#include "platform/vbrt/Currency.h"

#include <QString>

namespace ovpro {

// What in a record of the recovery file "arf.dat" no Save, exit or timed save writes: a hand's, or
// damage. Such a record is damaged (RecoveryFileRecords.h, NotedLine.h), and restores or debits
// nothing.

// Why an amount is none the console writes into a record of the file, in words ("not in whole
// cents", "beyond money"); "" for one it writes: whole cents, as many as the currency holds whole
// amounts, which leaves a session's other amounts room beside it.
QString AmountNotWritten(vbrt::Currency curAmount);

// A debit's note, ordinary or owed, whose debit no Save writes (its amount not in whole cents,
// below zero or beyond money, or its minutes below zero, or either not its line's: a Save notes
// its line's charge and time): what it would debit and why it debits nothing, in words; "" for
// any other record. ReadNoteRecord takes no such note.
QString UnwrittenDebitWords(const QString &sRecord);

} // namespace ovpro
