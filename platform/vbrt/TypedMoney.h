#pragma once

#include "platform/vbrt/Currency.h"

#include <QString>

namespace vbrt {

// What a money box or cell takes.
enum class MoneyForm {
    // An amount in the hall's number format: digits, "," only between groups of three, "."
    // before the decimals ("1,234.50", "2.5", ".5", "5."); no sign.
    Amount,
    // As Amount, with an optional leading "-" or "+" (a refund goods item, say).
    SignedAmount,
    // Digits only: a box that counts whole units, or hundredths beside one that does.
    Digits,
};

// Money as a person types it, read straight into whole ten-thousandths, never through a
// double, so that every amount the currency holds is taken to the last digit. Blanks around
// the text are not part of it; digits beyond the fourth decimal place round half to even, as
// the currency itself rounds. Every box and cell where money is typed reads it here, so that
// ".5" or "2,5" mean the same wherever they are typed.
class TypedMoney
{
public:
    enum class Outcome {
        Taken,
        Empty, // nothing but blanks: each field decides whether that is 0 or a refusal
        NotAnAmount,
        BeyondRange,
    };

    static TypedMoney read(const QString &typed, MoneyForm form);

    Outcome outcome() const { return m_outcome; }
    bool taken() const { return m_outcome == Outcome::Taken; }
    // The amount read; zero unless taken().
    Currency amount() const { return m_amount; }

    // The message for a text that was not taken: it names the field ("Amount", "Unit price in
    // row 2") and quotes the text exactly as it was typed. Empty when the text was taken.
    QString refusal(const QString &field) const;

    // The same text refused as beyond the range: for a field that carries what it takes in a
    // narrower form than the currency (a double, say) that cannot hold this amount.
    TypedMoney beyondRange() const { return TypedMoney(Outcome::BeyondRange, m_typed, m_form); }

private:
    TypedMoney(Outcome outcome, const QString &typed, MoneyForm form)
        : m_outcome(outcome)
        , m_typed(typed)
        , m_form(form)
    { }

    Outcome m_outcome;
    QString m_typed;
    MoneyForm m_form;
    Currency m_amount;
};

} // namespace vbrt
