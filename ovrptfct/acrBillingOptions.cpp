/*
 * The Billing and Service Options report, driven by m_users, not a recordset. It walks the
 * categories from 1 to count, splitting each category's CalcData into a charge model and
 * '@'-separated rate rows. Each rate row prints as one detail line under a header naming the
 * category. m_category, m_rateRows, m_rowIndex, m_model and m_headerShown carry the walk between
 * detailFormat calls: reportStart resets them to category 1, and startCategory moves on. The
 * report footer lists each goods item of m_goods with its unit price in two multi-line fields
 * sized to the item count.
 */
#include "ovrptfct/acrBillingOptions.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "ovrptfct/modRPTFunc.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovrptfct {

namespace {

const report::Column kColumns[] = {
    { "Minutes", "fldMinutes", 0, 100, Qt::AlignHCenter },
    { "Charge", "fldCharge", 100, 100, Qt::AlignRight },
    { "By 1 minute", "fldBy1Minute", 210, 100 },
    { "Time Slice", "fldTimeSlice", 310, 100, Qt::AlignHCenter },
    { "Rate Per Minute", "fldRatePerMinute", 410, 113, Qt::AlignHCenter },
};

// One line of the multi-line goods fields.
constexpr double kServiceLine = 11;

} // namespace

acrBillingOptions::acrBillingOptions(clsRPTFactory &factory)
    : FactoryLayout(factory, "acrBillingOptions")
{
    setTitle(QStringLiteral("Billing and Service Options"));
    const double w = printableWidth();

    auto &top = addSection(report::Section::ReportHeader, QStringLiteral("ReportHeader"), 40);
    addTitle(top, QStringLiteral("Label8"), QStringLiteral("Billing and Service Options"), QRectF(0, 0, w, 28), true);
    addLine(top, QStringLiteral("Line4"), QPointF(0, 33), QPointF(w, 33));

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 84);
    addBox(header, QStringLiteral("Shape1"), QRectF(0, 6, w, 52));
    addLabel(
        header, QStringLiteral("Label11"), QStringLiteral("Billing Options"), QRectF(8, 9, 200, 14), arial(10, true))
        .foreColor
        = navy();
    addLabelledField(header, QStringLiteral("Label1"), QStringLiteral("Charge Category"), QStringLiteral("fldName"),
        QRectF(8, 25, 100, 13), 250);
    addLabelledField(header, QStringLiteral("Label20"), QStringLiteral("Charge type:"), QStringLiteral("fldChargeType"),
        QRectF(8, 40, 100, 13), 250);
    addPicture(header, QStringLiteral("Image1"), QRectF(w - 140, 10, 134, 17), ProductLogo());
    // Captions at y 63 sit just below the category box, which spans y 6 to 58.
    addCaptionBar(header, kColumns, 63);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, kColumns, 1, 12);
    addRowRule(detail, 14.5);

    addStandardPageFooter();

    // The 80 height is a starting value; reportFooterFormat resizes the footer to fit the goods
    // list.
    auto &services = addSection(report::Section::ReportFooter, QStringLiteral("ReportFooter"), 80);
    addBox(services, QStringLiteral("Shape2"), QRectF(0, 10, w, 28));
    addLabel(services, QStringLiteral("Label18"), QStringLiteral("Additional Services"), QRectF(8, 17, 200, 14),
        arial(10, true))
        .foreColor
        = navy();
    addPicture(services, QStringLiteral("Image2"), QRectF(w - 140, 15, 134, 17), ProductLogo());
    // Names are right-aligned so each "name = " ends just before the price column, which starts at
    // 270.
    const report::Column goods[] = {
        { "Name", "fldServiceName", 0, 260, Qt::AlignRight },
        { "Unit price", "fldServiceRate", 270, 150 },
    };
    addCaptionBar(services, goods, 44);
    for (const report::Column &c : goods) {
        // Each field starts one line high and top-aligned; reportFooterFormat stretches it to one
        // line per goods item.
        auto &field = addField(services, QLatin1String(c.field), c.cell(64, kServiceLine), arial(8),
            (c.align & Qt::AlignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        field.multiLine = true;
    }
}

QString acrBillingOptions::mGetChargeTypeName(int model)
{
    // Models 0 to 2 have names; any other model shows a blank charge type.
    switch (model) {
    case 0:
        return QStringLiteral("Simple");
    case 1:
        return QStringLiteral("Use Day time");
    case 2:
        return QStringLiteral("Linked Time Slices");
    default:
        return QString();
    }
}

void acrBillingOptions::reportStart()
{
    const int count = m_users ? m_users->count() : 0;
    // No categories: no category header at all, only the services.
    section(report::Section::GroupHeader)->visible = count > 0;
    // Categories are indexed from 1, matching item(n) for n up to count().
    startCategory(1);
}

void acrBillingOptions::startCategory(int n)
{
    m_category = n;
    m_rateRows.clear();
    m_rowIndex = 0;
    m_model = 0;
    m_headerShown = false;
    // Past the last category, or with no collection, the cleared state stays and detailFormat's
    // loop condition fails.
    if (!m_users || n > m_users->count())
        return;
    // Before '=' is the model, the first comma-separated value. After it come the rate rows, split
    // at '@'. A CalcData with no '=' gives an empty second part, so the category has no rows.
    const QStringList parts = m_users->item(n)->CalcData().split(QLatin1Char('='));
    m_model = static_cast<int>(vbrt::Val(parts.at(0).section(QLatin1Char(','), 0, 0)));
    // An empty row ends the category's lines.
    for (const QString &row : parts.value(1).split(QLatin1Char('@'))) {
        if (row.isEmpty())
            break;
        m_rateRows.append(row);
    }
}

void acrBillingOptions::groupHeaderFormat()
{
    common::Procedure proc = procedure("GroupHeader1_Format");
    proc.run([&] {
        proc.step("01");
        if (!m_users || m_category > m_users->count())
            return;
        setText(QStringLiteral("fldName"), m_users->item(m_category)->CalcName());
        setText(QStringLiteral("fldChargeType"), mGetChargeTypeName(m_model));
    });
}

bool acrBillingOptions::detailFormat()
{
    report::Section &detail = *section(report::Section::Detail);
    // Each call returns after at most one line. The loop repeats only to move past a finished
    // category.
    while (m_users && m_category <= m_users->count()) {
        setGroupBreak(m_category);
        if (m_rowIndex < m_rateRows.size()) {
            const QString row = m_rateRows.at(m_rowIndex++);
            common::Procedure proc = procedure("Detail_Format");
            // A row that cannot be read is reported and left out; its category still shows.
            detail.visible = proc.run([&] { formatRateRow(row); });
            // Once a line or a lone header has printed, a category whose rows are used up moves on
            // to the next one.
            m_headerShown = true;
            return true;
        }
        if (!m_headerShown) {
            // A category without rate rows prints its header and no line.
            m_headerShown = true;
            return headerAlone();
        }
        startCategory(m_category + 1);
    }
    return false;
}

void acrBillingOptions::formatRateRow(const QString &row)
{
    QString text = row;
    // Rate-row fields are separated by 'I'. A row with no 'I' or 'i' is taken as comma-separated
    // and converted first. Fields 1 to 4 give the end minute, charge, by-one-minute flag and time
    // slice.
    if (!text.contains(QLatin1Char('I'), Qt::CaseInsensitive))
        text.replace(QLatin1Char(','), QLatin1Char('I'));
    const QStringList fields = text.split(QLatin1Char('I'));
    const double endMinute = vbrt::Val(vbrt::field(fields, 1));
    const double charge = vbrt::Val(vbrt::field(fields, 2));
    const bool byOneMinute = vbrt::Val(vbrt::field(fields, 3)) != 0;
    const int32_t timeSlice = vbrt::CLng(vbrt::Val(vbrt::field(fields, 4)));

    setText(QStringLiteral("fldBy1Minute"), byOneMinute ? QStringLiteral("Yes") : QString());
    setFigure(QStringLiteral("fldCharge"), vbrt::Round(charge, 2), kMoneyFormat);
    if (m_model == 1) {
        // Day-time plans count in minutes of the day.
        setText(QStringLiteral("fldMinutes"),
            common::FormatMyTime(-1, vbrt::CLng(endMinute), common::Deliverable::OVRptFct));
        setText(QStringLiteral("fldTimeSlice"), common::FormatMyTime(-1, timeSlice, common::Deliverable::OVRptFct));
    } else {
        setFigure(QStringLiteral("fldMinutes"), endMinute);
        setFigure(QStringLiteral("fldTimeSlice"), timeSlice);
    }
    // Charge over slice, rounded to three places, or 0 for a zero slice. Charge 2 over slice 30
    // gives 0.067, shown as 0.07 by the money format.
    const double rate = timeSlice == 0 ? 0.0 : vbrt::Round(charge / timeSlice, 3);
    // Only by-one-minute rows get a rate; the others show "n/a".
    if (byOneMinute)
        setFigure(QStringLiteral("fldRatePerMinute"), rate, kMoneyFormat);
    else
        setText(QStringLiteral("fldRatePerMinute"), QStringLiteral("n/a"));
}

void acrBillingOptions::reportFooterFormat()
{
    common::Procedure proc = procedure("ReportFooter_Format");
    proc.run([&] {
        proc.step("01");
        QString names;
        QString prices;
        const int count = m_goods ? m_goods->count() : 0;
        // Goods items are read from 1 to count, one name and one price per line.
        for (int i = 1; i <= count; ++i) {
            names += m_goods->item(i)->POSName() + QStringLiteral(" = ") + QLatin1Char('\n');
            prices += vbrt::CStr(m_goods->item(i)->UnitPrice()) + QLatin1Char('\n');
        }
        setText(QStringLiteral("fldServiceName"), names);
        setText(QStringLiteral("fldServiceRate"), prices);
        // The two lists stand side by side, one goods item a line: the footer grows with them.
        const double height = std::max(1, count) * kServiceLine;
        control(QStringLiteral("fldServiceName")).rect.setHeight(height);
        control(QStringLiteral("fldServiceRate")).rect.setHeight(height);
        section(report::Section::ReportFooter)->height = 64 + height + 6;
    });
}

} // namespace ovrptfct
