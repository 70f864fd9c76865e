#pragma once

#include <QString>
#include <QVarLengthArray>

#include <cstdint>

namespace ovcalc {

// The readable trace of a calculation ("30 * 0.05 + 2.5"). Every station's charge is worked
// out again and again while the trace is read only now and then, so the trace keeps its parts
// (the numbers they show) and writes its text only when it is read. The text is always what
// joining the parts' texts with " + " gives, empty parts included.
class FormulaText
{
public:
    FormulaText() = default;

    // An amount as the trace shows it.
    static FormulaText amount(double value);
    // "minutes * rate".
    static FormulaText perMinute(int32_t minutes, double rate);
    // "...", where whole cycles were left out.
    static FormulaText ellipsis();

    void clear() { m_terms.clear(); }

    // The trace becomes its own text, " + " and the other's text (either may be empty).
    void append(const FormulaText &other) { appendRepeated(other, 1); }
    // As append, that many times.
    void appendRepeated(const FormulaText &other, qint64 times);

    QString text() const;

private:
    struct Term
    {
        enum Kind : quint8 { Blank, Amount, PerMinute, Ellipsis };
        Kind kind = Blank;
        int32_t minutes = 0;
        double value = 0.0;
        qint64 times = 1; // the same text that many times, joined by " + "
    };

    explicit FormulaText(const Term &term) { m_terms.append(term); }
    static QString textOf(const Term &term);

    // No terms is the empty text, the same as one blank term.
    QVarLengthArray<Term, 4> m_terms;
};

} // namespace ovcalc
