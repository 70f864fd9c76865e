/*
 * A fixture report whose band hooks fill its fields from a list of rows and record, in events, the
 * order the engine calls them. The constructor lays out five sections on the printable width, then
 * each run hands out rows through detailFormat until it returns false. m_next is the cursor into
 * the rows and is always one past the row last formatted, so the group header and the total both
 * look one row behind it. m_total sums amounts as detailAfterPrint reports each printed row and is
 * reset by each group header. rows() builds test data whose amounts grow by 1.5 a row.
 */
#pragma once

#include "platform/report/BandReport.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

// A small layout driven as the report code drives its own: rows of (group, item, amount), a
// page header, a caption bar, one detail line per row, group totals and a page footer.
namespace reportfixture {

struct Row
{
    // With breakOnGroup set, this value is handed to setGroupBreak, so a change from one row to
    // the next closes a group.
    QString group;
    QString item;
    double amount = 0;
};

class ListLayout : public report::BandReport
{
public:
    // With breakOnGroup false no break value is ever set, so the whole list forms a single group.
    explicit ListLayout(QList<Row> rows, bool breakOnGroup = false)
        : m_rows(std::move(rows))
        , m_breakOnGroup(breakOnGroup)
    {
        setTitle(QStringLiteral("Item list"));
        const QFont plain(QStringLiteral("Arial"), 8);
        QFont bold(QStringLiteral("Arial"), 9);
        bold.setBold(true);
        const double w = printableWidth();

        auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 40);
        QFont title(QStringLiteral("Times New Roman"), 18);
        title.setBold(true);
        addLabel(page, QStringLiteral("lblTitle"), QStringLiteral("Item list"), QRectF(0, 0, w, 28), title);
        addLine(page, QStringLiteral("linTitle"), QPointF(0, 32), QPointF(w, 32));

        auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 18);
        addLabel(header, QStringLiteral("lblGroup"), QStringLiteral("Group"), QRectF(0, 2, 120, 14), bold);
        addLabel(header, QStringLiteral("lblItem"), QStringLiteral("Item"), QRectF(120, 2, 200, 14), bold);
        addLabel(header, QStringLiteral("lblAmount"), QStringLiteral("Amount"), QRectF(320, 2, 80, 14), bold,
            Qt::AlignRight | Qt::AlignVCenter);
        // Carries the name of the group being opened, filled by groupHeaderFormat.
        addField(header, QStringLiteral("fldGroupName"), QRectF(400, 2, 100, 14), bold);

        auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 14);
        addField(detail, QStringLiteral("fldGroup"), QRectF(0, 1, 120, 12), plain);
        addField(detail, QStringLiteral("fldItem"), QRectF(120, 1, 200, 12), plain);
        addField(detail, QStringLiteral("fldAmount"), QRectF(320, 1, 80, 12), plain, Qt::AlignRight | Qt::AlignVCenter);

        auto &footer = addSection(report::Section::GroupFooter, QStringLiteral("GroupFooter1"), 20);
        addField(footer, QStringLiteral("fldTotal"), QRectF(320, 2, 80, 14), bold, Qt::AlignRight | Qt::AlignVCenter);

        auto &pageFooter = addSection(report::Section::PageFooter, QStringLiteral("PageFooter"), 24);
        addLine(pageFooter, QStringLiteral("linFooter"), QPointF(0, 2), QPointF(w, 2));
        addField(pageFooter, QStringLiteral("fldPage"), QRectF(w - 100, 6, 100, 14), plain,
            Qt::AlignRight | Qt::AlignVCenter);
    }

    // The hook names in call order; the tests compare it to check the engine's sequence.
    QStringList events;

protected:
    void reportStart() override { events << QStringLiteral("start"); }
    void reportEnd() override { events << QStringLiteral("end"); }
    void groupHeaderFormat() override
    {
        events << QStringLiteral("header");
        // The engine formats the first row before this header, so m_next - 1 is the row that opens
        // the group; with no rows m_next is 0 and the name stays empty.
        shown(QStringLiteral("fldGroupName")).text = m_next > 0 ? m_rows.at(m_next - 1).group : QString();
        m_total = 0;
    }
    // Returning false is how the fixture ends the rows; each call consumes one row.
    bool detailFormat() override
    {
        if (m_next >= m_rows.size())
            return false;
        const Row &row = m_rows.at(m_next++);
        shown(QStringLiteral("fldGroup")).text = row.group;
        shown(QStringLiteral("fldItem")).text = row.item;
        shown(QStringLiteral("fldAmount")).text = QString::number(row.amount, 'f', 2);
        if (m_breakOnGroup)
            setGroupBreak(row.group);
        events << QStringLiteral("detail");
        return true;
    }
    // Runs only once the row is printed, so a row formatted at a group break is not yet counted in
    // the closing group's total.
    void detailAfterPrint() override
    {
        const Row &row = m_rows.at(m_next - 1);
        m_total += row.amount;
        // The entry path is group and item joined by a backslash, such as "A\Item 3".
        addTocEntry(row.group + QLatin1Char('\\') + row.item);
    }
    void groupFooterFormat() override
    {
        events << QStringLiteral("footer");
        // At a break the row that opened the next group is formatted but not yet counted.
        shown(QStringLiteral("fldTotal")).text = QString::number(m_total, 'f', 2);
    }
    void pageFooterFormat(int page) override
    {
        shown(QStringLiteral("fldPage")).text = QStringLiteral("Page %1").arg(page);
    }

private:
    QList<Row> m_rows;
    bool m_breakOnGroup;
    // Index of the next row to hand out.
    int m_next = 0;
    // Sum of printed amounts since the last group header.
    double m_total = 0;
};

// Items are numbered from 1 again on every call; rows(3) gives amounts 1.5, 3.0 and 4.5, which
// total 9.00.
inline QList<Row> rows(int count, const QString &group = QStringLiteral("A"))
{
    QList<Row> list;
    for (int i = 1; i <= count; ++i)
        list.append({ group, QStringLiteral("Item %1").arg(i), i * 1.5 });
    return list;
}

} // namespace reportfixture
