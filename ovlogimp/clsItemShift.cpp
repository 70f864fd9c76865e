/*
 * Reads one staff sign-on (">>") or sign-off ("<<") line into a time and a names text, and inserts
 * it as a Shift row. The marker is removed, the text split at the "Sign On:" or "Sign Off:" label,
 * the part before it read as a date with dots taken as slashes, and the part after it kept as the
 * names.
 */
#include "ovlogimp/clsItemShift.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/ImportStatements.h"
#include "platform/vbrt/Convert.h"

namespace ovlogimp {

bool clsItemShift::SetUp(const QString &line, int field)
{
    common::Procedure proc(common::Deliverable::OVLogImp, QStringLiteral("clsItemShift:SetUp"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const bool signOn = field == 3;
        // Any other field number sets nothing and still reports success.
        if (!signOn && field != 4) {
            result = true;
            return;
        }
        const QString marker = signOn ? QStringLiteral(">>") : QStringLiteral("<<");
        const QString label = signOn ? QStringLiteral("Sign On:") : QStringLiteral("Sign Off:");
        const QString text = QString(line).remove(marker).trimmed();
        const qsizetype at = text.indexOf(label, 0, Qt::CaseInsensitive);
        QStringList pieces;
        // The label matches in any case; without it the whole text is read as the date.
        if (at >= 0)
            pieces = { text.left(at), text.mid(at + label.size()) };
        else
            pieces = { text };
        proc.step("02");
        QString when = vbrt::field(pieces, 0);
        // A date written with dots is read as one written with slashes.
        when.replace(QLatin1Char('.'), QLatin1Char('/'));
        m_time = vbrt::CDate(when.trimmed());
        proc.step("03");
        const QString names = vbrt::field(pieces, 1).trimmed();
        // Only the field matching the line's kind is filled; the other is cleared.
        if (signOn) {
            m_signOn = names;
            m_signOff.clear();
        } else {
            m_signOff = names;
            m_signOn.clear();
        }
        result = true;
    });
    return result;
}

bool clsItemShift::DBUpdate(oveDBAction, ImportStatements &statements)
{
    common::Procedure proc(common::Deliverable::OVLogImp, QStringLiteral("clsItemShift:DBUpdate"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        statements.insertShift({ m_shiftId, m_dateId, static_cast<int>(m_lineNo), m_signOn, m_signOff, m_time });
        result = true;
    });
    return result;
}

} // namespace ovlogimp
