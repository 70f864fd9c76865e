#pragma once

#include "platform/vbrt/Currency.h"

#include <QString>

// Money carried as plain number text, read back into whole ten-thousandths: the amounts of the
// daily log (the console writes each as plain number text, the charge and the total with the
// currency sign in front) and the goods pane's amount cells, of which the log's goods part is
// made. The console's log report, the log import and the goods pane read them here, so each sees
// the same amount, to the last digit the currency holds.
namespace common {

// The number a text begins with, as Val reads it (blanks, tabs and line feeds dropped wherever
// they stand, then a sign, digits, one ".", an exponent; "," ends the number, so "1,234.50" is
// 1), straight into the currency without a double on the way: "922337203685477.58" is kept to
// the cent. No number gives 0; digits beyond the fourth decimal place round half to even; a
// number beyond the currency's range raises 6 (Overflow).
vbrt::Currency ValMoney(const QString &text);

// The amount in a money text that may begin with a currency sign: every character up to the
// first digit is skipped, then the number is read as ValMoney reads it. A "-" standing right
// before the first digit (after the sign, if any) makes it negative, so a refund stays one:
// "£-5" is -5, "EUR 13.95" is 13.95, "" or a lone sign is 0.
vbrt::Currency CleanUpMoney(const QString &text);

// Whether a record of the daily log is an "End Total" line, the line that closes the takings of
// the session lines before it: its first nine characters are "End Total" in any case. The
// console's ledger, its shift log and the log import all ask here, so each closes a day's
// takings at the same lines.
bool IsEndTotalLine(const QString &record);

// Whether an "End Total" line closes the takings before it: what follows "End Total" (after one
// blank) is an amount as the console writes one (a sign, digits, a point and the cents, within the
// currency's range), or nothing (a run that took nothing before any takings). One that is no
// money ("End Total abc", "End Total 1e3", "End Total NaN") is a hand's or damage, and closes
// nothing: the day's ledger and the shift log read past it, and the recovery file's record of
// an End Total the shift log lacks holding one is damaged.
bool IsEndTotalOfMoney(const QString &record);

// Whether a record of the daily log is a session line, the line a Save writes: it begins with
// "PC", the station's name, in those capitals. The console's ledger, the note of a Save, the
// shift log, the midnight roll and the log import all ask here, so each takes the same lines for
// sales; what a reader needs beyond that (the line's amounts, its start time) it reads on top.
bool IsSessionLine(const QString &record);

} // namespace common
