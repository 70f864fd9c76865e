#include "patronstore/report/acrMember.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "patronstore/report/IReport.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"

namespace patronstore {

namespace {

const QString kMoney = QStringLiteral("#,##0.00");
const QColor kWhite(0xFF, 0xFF, 0xFF);
const QColor kPaleYellow(0xFF, 0xFF, 0xC0); // &HC0FFFF is blue-green-red

struct Column
{
    const char *caption;
    const char *field;
    double left;
    double width;
    bool right;
};

const Column kColumns[] = {
    { "No", "fldTransNo", 0, 40, false },
    { "Date", "fldTransDate", 40, 110, false },
    { "Details", "fldDetails", 150, 150, false },
    { "Credit", "fldCredit", 300, 74, true },
    { "Debit", "fldDebit", 374, 74, true },
    { "Balance", "fldBallance", 448, 75, true },
};

QRectF cell(const Column &c, double top, double height)
{
    return QRectF(c.left + 2, top, c.width - 6, height);
}

const common::Module kModule(common::Deliverable::PatronStore, "acrMember");

} // namespace

acrMember::acrMember()
{
    setTitle(QStringLiteral("Member details"));
    const double w = printableWidth();

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 150);
    QFont title(QStringLiteral("Times New Roman"));
    title.setPointSizeF(16);
    title.setBold(true);
    addLabel(header, QStringLiteral("Label33"), QStringLiteral("Member Statement"), QRectF(0, 4, 300, 24), title);
    addLine(header, QStringLiteral("linTitle"), QPointF(0, 30), QPointF(w, 30));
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
    auto &bar = addBox(header, QStringLiteral("shpCaptionBar"), QRectF(0, 130, w, 17));
    bar.opaque = true;
    bar.backColor = QColor(0x00, 0x00, 0x80);
    bar.foreColor = bar.backColor;
    for (const Column &c : kColumns) {
        auto &label = addLabel(header, QStringLiteral("lbl") + QLatin1String(c.field + 3), QLatin1String(c.caption),
            cell(c, 130, 17), arial(9, true), alignOf(c.right));
        label.foreColor = Qt::white;
    }

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    auto &back = addLabel(detail, QStringLiteral("lblTransBack"), QString(), QRectF(0, 0, w, 15), arial(8));
    back.opaque = true;
    for (const Column &c : kColumns)
        addField(detail, QLatin1String(c.field), cell(c, 1, 13), arial(8), alignOf(c.right));

    addStandardPageFooter();
}

bool acrMember::Initialise(MemberCollection colMembers)
{
    m_members = std::move(colMembers);
    return m_members != nullptr;
}

void acrMember::setText(const char *field, const QString &text)
{
    control(QLatin1String(field)).text = text;
}

QString acrMember::text(const char *field)
{
    return control(QLatin1String(field)).text;
}

TransactionCollection acrMember::transactionsOf(const MemberPtr &member) const
{
    return member ? member->Account()->Transactions() : TransactionCollection();
}

void acrMember::reportStart()
{
    m_memberPosition = m_members && m_members->count() > 0 ? 1 : -1;
    m_transPosition = -1;
    m_member.reset();
    m_headerShown = false;
    m_back = kPaleYellow;
}

bool acrMember::detailFormat()
{
    // The walk over members and, inside each, their transactions. A member's header prints
    // above its first band; a member without transactions gets one hidden band, so the header
    // prints and no row under it.
    report::Section &detail = *section(report::Section::Detail);
    while (m_memberPosition > 0) {
        if (!m_member) {
            bool ok = false;
            common::Procedure proc = kModule.procedure("GroupHeader1_AfterPrint ");
            proc.run([&] {
                platform::HourglassScope hourglass;
                proc.step("01");
                m_member = m_members->item(m_memberPosition);
                m_headerShown = false;
                m_runningBalance = 0;
                const TransactionCollection transactions = transactionsOf(m_member);
                m_transPosition = transactions && transactions->count() > 0 ? 1 : -1;
                ok = true;
            });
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
                m_runningBalance = m_runningBalance + item->Credit() + item->Debit();
                proc.step("02");
                m_back = m_back == kPaleYellow ? kWhite : kPaleYellow;
                control(QStringLiteral("lblTransBack")).backColor = m_back;
                setText("fldTransNo", QString::number(item->TransactionID()));
                setText("fldTransDate", vbrt::GeneralDate(item->TransactionDate()));
                setText("fldDetails", item->Comment());
                setText("fldCredit", vbrt::Format(item->Credit(), kMoney));
                setText("fldDebit", vbrt::Format(item->Debit(), kMoney));
                setText("fldBallance", vbrt::Format(m_runningBalance, kMoney));
                printed = true;
                proc.step("03");
                m_transPosition = m_transPosition + 1 > transactions->count() ? -1 : m_transPosition + 1;
            });
            if (!printed)
                m_transPosition = -1;
            detail.visible = printed;
            m_headerShown = true;
            return true;
        }
        if (!m_headerShown) {
            detail.visible = false;
            m_headerShown = true;
            return true;
        }
        // The member is done: on to the next one.
        m_member.reset();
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
        if (!m_member)
            return;
        setText("fldID", m_member->ID());
        setText("fldFirstName", m_member->FirstName());
        setText("fldSurname", m_member->LastName());
        setText("fldAddress", m_member->Address());
        setText("fldEmail", m_member->E_mail());
        setText("fldPhoneNo", m_member->PhoneNo());
        setText("fldStartDate", m_member->CreateDate());
        setText("fldEndDate", m_member->DueDate());
        proc.step("02");
        setText("fldTimeUsed", common::MinutesToTimeStringColon(m_member->MinutesUsed()));
        setText("fldEndBalance", vbrt::Format(m_member->Account()->Ballance(), kMoney));
    });
}

void acrMember::pageFooterFormat(int page)
{
    common::ignoringErrors([&] {
        setText("fldPage", QStringLiteral("Page ") + QString::number(page));
        setText("fldVersion", QStringLiteral("Member details. ") + ServiceVersion());
        setText("fldPrintedAt", vbrt::GeneralDate(platform::clock().now()));
        if (!text("fldID").trimmed().isEmpty())
            addTocEntry(QStringLiteral("Members\\") + text("fldID") + QLatin1Char('-') + text("fldFirstName")
                + QLatin1Char(' ') + text("fldSurname"));
    });
}

} // namespace patronstore
