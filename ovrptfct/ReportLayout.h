#pragma once

#include "common/modErrorHandling.h"
#include "platform/db/Recordset.h"
#include "platform/report/TableLayout.h"

#include <QDate>
#include <QString>

#include <cstdint>
#include <span>

namespace ovrptfct {

class clsRPTFactory;

// What every layout of the factory shares: the page footer, the title with the logo, the box
// of the range and sort, and the "Sort by:" text.
class FactoryLayout : public report::TableLayout
{
public:
    // moduleLabel: a string literal, the place the reports name.
    FactoryLayout(clsRPTFactory &factory, const char *moduleLabel);

    // RPTSort: the text of the header field fldSortBy.
    void setRPTSort(const QString &sort);

protected:
    void pageFooterFormat(int page) override;

    // The title, the rule under it and the product logo at the right, from the top of the
    // section; the title of the reports of sessions stands at the left, the others centred in
    // navy.
    void addPageTitle(report::Section &section, const QString &name, const QString &caption, bool centred);
    // The framed box of "Log Date From:", "Log Date To:" and "Sort by:" with their fields.
    void addRangeBox(report::Section &section, double top);
    // fldLogDateFrom and fldLogDateTo: the factory's range in that date format.
    void fillRange(const QString &format);

    // name: a string literal.
    common::Procedure procedure(const char *name) const { return m_module.procedure(name); }

    clsRPTFactory &m_factory;
    common::Module m_module;
};

// A layout of the rows of a query on the reports database: one detail band per row, in the
// order of the rows.
class ReportLayout : public FactoryLayout
{
public:
    using FactoryLayout::FactoryLayout;

    // RPTRecordSet
    void setRPTRecordSet(db::Recordset rows) { m_rows = std::move(rows); }

protected:
    // Moves to the first row; layouts do more at the start and call it first.
    void reportStart() override;
    // Formats the rows one after the other: a row that cannot be shown is reported (by
    // formatRow) and passed over, so the rows after it still print and the same row is never
    // tried again.
    bool detailFormat() override;
    void reportEnd() override;

    // Fills the detail fields from the current row, adds it to the totals and moves to the
    // next row; false when it failed (reported).
    virtual bool formatRow() = 0;

    // The current row's value of a column: its default text, a number, a date, a time of day.
    QString textOf(const QString &column) const;
    double numberOf(const QString &column) const;
    QDate dateOf(const QString &column) const;
    QDateTime dateTimeOf(const QString &column) const;

    // What the lists of the reports database share: a page header of the title and the box of
    // the range and sort, the caption bar above the first line and a detail line of the
    // columns' fields with a rule under it.
    void addListSections(
        const QString &titleName, const QString &title, bool centred, std::span<const report::Column> columns);
    // Moves to the first row and puts the range, in that date format, into the page header.
    void startList(const QString &dateFormat);

    db::Recordset m_rows;
};

// dividend / divisor; a divisor of 0 gives 0 (shown 0.00) rather than failing the footer it
// stands in.
double ratio(double dividend, double divisor);

// The display pattern of the reports' money and hours.
inline const QString kMoneyFormat = QStringLiteral("#,##0.00");

} // namespace ovrptfct
