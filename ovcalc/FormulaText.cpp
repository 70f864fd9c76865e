/*
 * Keeps a calculation trace as terms (amounts, "minutes * rate", "...", blanks), each with a
 * repeat count, and builds the " + "-joined text only when text() is called.
 */
#include "ovcalc/FormulaText.h"

#include "platform/vbrt/Convert.h"

namespace ovcalc {

FormulaText FormulaText::amount(double value)
{
    Term term;
    term.kind = Term::Amount;
    term.value = value;
    return FormulaText(term);
}

FormulaText FormulaText::perMinute(int32_t minutes, double rate)
{
    Term term;
    term.kind = Term::PerMinute;
    term.minutes = minutes;
    term.value = rate;
    return FormulaText(term);
}

FormulaText FormulaText::ellipsis()
{
    Term term;
    term.kind = Term::Ellipsis;
    return FormulaText(term);
}

void FormulaText::appendRepeated(const FormulaText &other, qint64 times)
{
    if (times <= 0)
        return;
    // Appending a trace to itself would read m_terms while it grows, so a copy is appended
    // instead.
    if (&other == this) {
        const FormulaText copy = other;
        appendRepeated(copy, times);
        return;
    }
    // A leading blank term stands for the empty text on the left, e.g. an empty trace after
    // append(amount(2.5)) reads " + 2.5".
    if (m_terms.isEmpty())
        m_terms.append(Term());
    if (other.m_terms.isEmpty()) {
        Term blank;
        blank.times = times;
        m_terms.append(blank);
    } else if (other.m_terms.size() == 1) {
        Term term = other.m_terms.first();
        term.times *= times;
        m_terms.append(term);
    } else {
        for (qint64 i = 0; i < times; ++i)
            m_terms.append(other.m_terms.constData(), other.m_terms.size());
    }
}

QString FormulaText::textOf(const Term &term)
{
    switch (term.kind) {
    case Term::Amount:
        return vbrt::CStr(term.value);
    case Term::PerMinute:
        return QString::number(term.minutes) + QStringLiteral(" * ") + vbrt::CStr(term.value);
    case Term::Ellipsis:
        return QStringLiteral("...");
    case Term::Blank:
        break;
    }
    return QString();
}

QString FormulaText::text() const
{
    QString result;
    bool first = true;
    for (const Term &term : m_terms) {
        const QString part = textOf(term);
        for (qint64 i = 0; i < term.times; ++i) {
            // Every part but the first, blank ones included, gets " + " in front of it.
            if (!first)
                result += QStringLiteral(" + ");
            result += part;
            first = false;
        }
    }
    return result;
}

} // namespace ovcalc
