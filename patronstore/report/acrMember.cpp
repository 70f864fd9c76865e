/*
 * Lays out and fills a member statement: the constructor builds a group header with the member's
 * fields and a column caption bar, a one-row detail band over a shaded background label, and the
 * standard page footer. Initialise must supply the members first, and reportStart resets the walk.
 * Each call of detailFormat then yields one detail band, or false when nothing is left, and moves
 * through members and their transactions by 1-based positions, where -1 means finished.
 * groupHeaderFormat fills the header from the member that detailFormat last loaded.
 */
#include "patronstore/report/acrMember.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "patronstore/report/IReport.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"

namespace patronstore {

namespace {

// Two decimals with thousands groups, so 1234.5 prints as 1,234.50.
const QString kMoney = QStringLiteral("#,##0.00");
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kPaleYellow(0xFF, 0xFF, 0xC0); // &HC0FFFF is blue-green-red

// Each entry gives the caption, the field name, x and width; each x is the previous x plus its
// width (0+40=40, 40+110=150, … 448+75=523). The caption bar and the detail fields share these
// names, and detailFormat fills the fields by them.
const report::Column kColumns[] = {
    { "No", "fldTransNo", 0, 40 },
    { "Date", "fldTransDate", 40, 110 },
    { "Details", "fldDetails", 150, 150 },
    { "Credit", "fldCredit", 300, 74, Qt::AlignRight },
    { "Debit", "fldDebit", 374, 74, Qt::AlignRight },
    { "Balance", "fldBallance", 448, 75, Qt::AlignRight },
};

const common::Module kModule(common::Deliverable::PatronStore, "acrMember");

} // namespace

acrMember::acrMember()
{
    setTitle(QStringLiteral("Member details"));
    // The title line and the row background both span this width, so they reach the right margin
    // at any page size.
    const double w = printableWidth();

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 150);
    addTitle(header, QStringLiteral("Label33"), QStringLiteral("Member Statement"), QRectF(0, 4, 300, 24))
        .font.setPointSizeF(16);
    addLine(header, QStringLiteral("linTitle"), QPointF(0, 30), QPointF(w, 30));
    // Each label is 66 wide and its field starts 68 to the right of it, 190 wide. The right-hand
    // pairs at x 262 therefore begin 4 past the left field's end at 258.
    const auto pair = [&](const char *label, const char *caption, const char *field, double x, double y) {
        addLabel(header, QLatin1String(label), QLatin1String(caption), QRectF(x, y, 66, 13), arial(9, true));
        addField(header, QLatin1String(field), QRectF(x + 68, y, 190, 13), arial(9));
    };
    pair("Label32", "ID", "fldID", 0, 36);
    pair("Label26", "First Name:", "fldFirstName", 0, 51);
    pair("Label27", "Last Name:", "fldSurname", 262, 51);
    pair("Label17", "Address:", "fldAddress", 0, 66);
    pair("Label28", "Email:", "fldEmail", 0, 81);
    pair("Label29", "Telephone:", "fldPhoneNo", 262, 81);
    pair("Label15", "Start Date:", "fldStartDate", 0, 96);
    pair("Label16", "End Date:", "fldEndDate", 262, 96);
    pair("Label30", "Time Used:", "fldTimeUsed", 0, 111);
    pair("Label34", "Balance", "fldEndBalance", 262, 111);
    // Placed at 130, just below the last pair row, which ends at 111+13=124.
    addCaptionBar(header, kColumns, 130);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    // The empty label fills the whole 15-high band behind the columns; it is opaque so that the
    // backColor set for each row shows as alternating shading.
    auto &back = addLabel(detail, QStringLiteral("lblTransBack"), QString(), QRectF(0, 0, w, 15), arial(8));
    back.opaque = true;
    addColumnFields(detail, kColumns, 1, 13);

    addStandardPageFooter();
}

bool acrMember::Initialise(MemberCollection colMembers)
{
    // A null collection gives false. An empty but valid one gives true, and reportStart then ends
    // the walk at once.
    m_members = std::move(colMembers);
    return m_members != nullptr;
}

TransactionCollection acrMember::transactionsOf(const MemberPtr &member) const
{
    // A null member gives an empty collection, so callers must test the result before counting or
    // indexing it.
    return member ? member->Account()->Transactions() : TransactionCollection();
}

void acrMember::reportStart()
{
    // Collections are indexed from 1; -1 means no member is left to print.
    m_memberPosition = m_members && m_members->count() > 0 ? 1 : -1;
    m_transPosition = -1;
    m_member.reset();
    m_headerShown = false;
    // The shading starts pale yellow, so the first toggle in detailFormat makes the first row
    // white.
    m_back = kPaleYellow;
}

bool acrMember::detailFormat()
{
    // The walk over members and, inside each, their transactions. A member's header prints
    // above its first band; a member without transactions gets one hidden band, so the header
    // prints and no row under it.
    report::Section &detail = *section(report::Section::Detail);
    while (m_memberPosition > 0) {
        // A member is loaded on the first call that reaches it; m_member is reset once its rows
        // are done.
        if (!m_member) {
            bool ok = false;
            common::Procedure proc = kModule.procedure("GroupHeader1_AfterPrint ");
            proc.run([&] {
                platform::HourglassScope hourglass;
                proc.step("01");
                m_member = m_members->item(m_memberPosition);
                m_headerShown = false;
                m_runningBalance.clear();
                const TransactionCollection transactions = transactionsOf(m_member);
                // With no transactions this is -1, and the member falls through to the
                // header-alone band below.
                m_transPosition = transactions && transactions->count() > 0 ? 1 : -1;
                ok = true;
            });
            // If loading did not reach its end, the whole walk stops so the same failing member is
            // not retried on every call.
            if (!ok) {
                m_memberPosition = -1;
                return false;
            }
        }
        setGroupBreak(m_memberPosition);
        if (m_transPosition > 0) {
            bool printed = false;
            common::Procedure proc = kModule.procedure("Detail_Format ");
            proc.run([&] {
                platform::HourglassScope hourglass;
                proc.step("01");
                const TransactionCollection transactions = transactionsOf(m_member);
                const auto &item = transactions->item(m_transPosition);
                m_runningBalance.add(item->CreditStored());
                m_runningBalance.add(item->DebitStored());
                proc.step("02");
                // Rows alternate white, pale yellow, white and so on.
                m_back = m_back == kPaleYellow ? kWhite : kPaleYellow;
                control(QStringLiteral("lblTransBack")).backColor = m_back;
                setText(QStringLiteral("fldTransNo"), QString::number(item->TransactionID()));
                setText(QStringLiteral("fldTransDate"), vbrt::GeneralDate(item->TransactionDate()));
                setText(QStringLiteral("fldDetails"), item->Comment());
                setMoneyFigure(*this, QStringLiteral("fldCredit"), item->CreditStored(), kMoney);
                setMoneyFigure(*this, QStringLiteral("fldDebit"), item->DebitStored(), kMoney);
                m_runningBalance.show(*this, QStringLiteral("fldBallance"), kMoney);
                printed = true;
                proc.step("03");
                // Past the last row it becomes -1; with 3 transactions, position 3 gives 4 > 3, so
                // -1.
                m_transPosition = m_transPosition + 1 > transactions->count() ? -1 : m_transPosition + 1;
            });
            // A row that failed ends this member's transactions, and its band is hidden instead of
            // printing stale text.
            if (!printed)
                m_transPosition = -1;
            detail.visible = printed;
            m_headerShown = true;
            return true;
        }
        if (!m_headerShown) {
            m_headerShown = true;
            return headerAlone();
        }
        // The member is done: on to the next one.
        m_member.reset();
        // After the last member, for example position 5 of 5, this becomes -1, the loop ends and
        // false is returned.
        m_memberPosition = m_memberPosition + 1 > m_members->count() ? -1 : m_memberPosition + 1;
    }
    return false;
}

void acrMember::groupHeaderFormat()
{
    common::Procedure proc = kModule.procedure("GroupHeader1_Format ");
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        // Before detailFormat has loaded any member there is nothing to show, and the fields keep
        // their text.
        if (!m_member)
            return;
        setText(QStringLiteral("fldID"), m_member->ID());
        setText(QStringLiteral("fldFirstName"), m_member->FirstName());
        setText(QStringLiteral("fldSurname"), m_member->LastName());
        setText(QStringLiteral("fldAddress"), m_member->Address());
        setText(QStringLiteral("fldEmail"), m_member->E_mail());
        setText(QStringLiteral("fldPhoneNo"), m_member->PhoneNo());
        setText(QStringLiteral("fldStartDate"), m_member->CreateDate());
        setText(QStringLiteral("fldEndDate"), m_member->DueDate());
        proc.step("02");
        setText(QStringLiteral("fldTimeUsed"), common::MinutesToTimeStringColon(m_member->MinutesUsed()));
        // The stored account balance is shown here, not the running sum of the printed rows.
        setMoneyFigure(*this, QStringLiteral("fldEndBalance"), m_member->Account()->BallanceStored(), kMoney);
    });
}

void acrMember::pageFooterFormat(int page)
{
    // A failure in the footer is ignored so the page still prints.
    common::ignoringErrors([&] {
        setText(QStringLiteral("fldPage"), QStringLiteral("Page ") + QString::number(page));
        setText(QStringLiteral("fldVersion"), QStringLiteral("Member details. ") + ServiceVersion());
        setText(QStringLiteral("fldPrintedAt"), vbrt::GeneralDate(platform::clock().now()));
        // Each page whose header shows an ID adds a contents entry of the form Members\<ID>-<first
        // name> <surname>.
        if (!text(QStringLiteral("fldID")).trimmed().isEmpty())
            addTocEntry(QStringLiteral("Members\\") + text(QStringLiteral("fldID")) + QLatin1Char('-')
                + text(QStringLiteral("fldFirstName")) + QLatin1Char(' ') + text(QStringLiteral("fldSurname")));
    });
}

} // namespace patronstore
