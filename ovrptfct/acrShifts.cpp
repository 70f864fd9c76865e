/*
 * Builds the "Staff Sign On/Off" list from the shared list sections and fills one line per row:
 * the time of the sign, the name under sign-on or sign-off, and the log date. Every date uses
 * two-digit years. reportStart starts the list with that date format. formatRow fills the current
 * row and then moves to the next one, returning true for each line it filled.
 */
#include "ovrptfct/acrShifts.h"

#include "common/modErrorHandling.h"
#include "patronstore/modFunctions.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

namespace {

// Two-digit years, unlike the other reports.
const QString kDate = QStringLiteral("dd/mmm/yy");

// Four columns whose widths add up to the printable width: 100 + 160 + 160 + 103 = 523.
const report::Column kColumns[] = {
    { "Sign Time", "fldSignTime", 0, 100 },
    { "Sign On", "fldSignOn", 100, 160 },
    { "Sign Off", "fldSignOff", 260, 160 },
    { "Log Date", "fldLogDate", 420, 103 },
};

} // namespace

acrShifts::acrShifts(clsRPTFactory &factory)
    : ReportLayout(factory, "acrShifts")
{
    addListSections(QStringLiteral("lblTitle"), QStringLiteral("Staff Sign On/Off"), false, kColumns);
    addStandardPageFooter();
}

void acrShifts::reportStart()
{
    common::Procedure proc = procedure("ActiveReport_ReportStart");
    proc.run([&] {
        proc.step("01");
        startList(kDate);
    });
}

bool acrShifts::formatRow()
{
    common::Procedure proc = procedure("Detail_Format");
    bool printed = false;
    proc.run([&] {
        proc.step("01");
        // Only the time of day is shown here; the date goes in the Log Date column.
        const QString time = vbrt::Format(dateTimeOf(QStringLiteral("SignDateTime")), QStringLiteral("hh:nn:ss"));
        // A sign-on line holds no name under sign-off, and the reverse: that cell stays empty.
        const QString signOff = patronstore::NullToStr(m_rows.Fields(QStringLiteral("SignOff")).Value());
        const QString signOn = patronstore::NullToStr(m_rows.Fields(QStringLiteral("SignOn")).Value());
        const QString day = vbrt::Format(dateOf(QStringLiteral("LogDate")), kDate);
        proc.step("02");
        setText(QStringLiteral("fldSignTime"), time);
        setText(QStringLiteral("fldSignOff"), signOff);
        setText(QStringLiteral("fldSignOn"), signOn);
        setText(QStringLiteral("fldLogDate"), day);
        printed = true;
        proc.step("03");
        // The recordset advances only after all four fields are set.
        m_rows.MoveNext();
    });
    return printed;
}

} // namespace ovrptfct
