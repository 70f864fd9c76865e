#pragma once

#include <QString>

namespace ovdblib {

// The currency sign stands beside every amount of the daily log and the recovery file, whose
// readers take a digit or one of ". , - + | @ \"" as part of an amount or of the line around it.
// One rule says which signs may stand there, for the General tab that takes a sign and for every
// program that reads the stored one (the console, its test bench, the reports program).

// The most characters a sign holds.
inline constexpr int MaxCurrencySignLength = 8;

// The sign as the General tab shows the field in its messages.
QString CurrencySignField();

// What a sign must be, as the messages that refuse one say it: "at most 8 characters, with no
// digit and none of " . , - + | @".
QString CurrencySignRule();

// Whether the sign may stand beside the amounts. An empty sign is no sign, and may.
bool CurrencySignTaken(const QString &sSign);

// The sign as every program uses the stored settings string: the text itself when the rule takes
// it, else no sign, so that no amount is logged or read with a digit of the sign in it.
QString UsableCurrencySign(const QString &sStored);

} // namespace ovdblib
