/*
 * Builds the "Warden Configuration" layout. The header shows the usage text and the connection
 * mode, and each detail pass shows line m_line, counting from 1 up to lineCount. In dynamic mode
 * the two lines are the start and end of the range from the settings; otherwise there is one line
 * per PC item. reportStart resets m_line, and only detailAfterPrint advances it, so detailFormat
 * shows the same line until that line has been printed.
 */
#include "ovrptfct/acrWardenConnections.h"

#include "common/modErrorHandling.h"

namespace ovrptfct {

namespace {

const report::Column kColumns[] = {
    { "PC Name", "fldPCName", 0, 120 },
    { "IP Address", "fldIPAddress", 120, 160 },
    { "Network Path", "fldNetworkaddress", 280, 243 },
};

// The dynamic-address mode of the guard link.
constexpr int kDynamic = 3;

} // namespace

acrWardenConnections::acrWardenConnections(clsRPTFactory &factory)
    : FactoryLayout(factory, "acrWardenConnections")
{
    setTitle(QStringLiteral("Warden Configuration"));

    auto &page = addSection(report::Section::PageHeader, QStringLiteral("PageHeader"), 40);
    addPageTitle(page, QStringLiteral("Label8"), QStringLiteral("Warden Configuration"), true);

    auto &header = addSection(report::Section::GroupHeader, QStringLiteral("GroupHeader1"), 70);
    addBox(header, QStringLiteral("Shape1"), QRectF(0, 4, 360, 40));
    addLabelledField(header, QStringLiteral("Label9"), QStringLiteral("Warden usage mode:"),
        QStringLiteral("fldWardenUsage"), QRectF(8, 9, 120, 14), 224);
    addLabelledField(header, QStringLiteral("Label10"), QStringLiteral("Selected connection:"),
        QStringLiteral("flsConnectionMode"), QRectF(8, 26, 120, 14), 224);
    addCaptionBar(header, kColumns, 50);

    auto &detail = addSection(report::Section::Detail, QStringLiteral("Detail"), 15);
    addColumnFields(detail, kColumns, 1, 12);
    addRowRule(detail, 14.5);

    addStandardPageFooter();
}

void acrWardenConnections::setRegObject(std::shared_ptr<ovdblib::clsOVRegItem> settings)
{
    m_settings = std::move(settings);
    // An error while reading the mode is ignored, leaving m_mode and the mode text as they were.
    common::ignoringErrors([&] { mSetConnectionMode(m_settings->NetworkConnectionMode()); });
}

void acrWardenConnections::mSetConnectionMode(int mode)
{
    m_mode = mode;
    // Any mode other than 2 or 3 is shown as a static address.
    QString name = QStringLiteral("Static IP Address");
    if (mode == 2)
        name = QStringLiteral("Network Path");
    else if (mode == kDynamic)
        name = QStringLiteral("Dynamic IP Address");
    setText(QStringLiteral("flsConnectionMode"), name);
}

int acrWardenConnections::lineCount() const
{
    // Dynamic mode always gives two lines, whatever PC items are set; with no items set, no lines
    // are shown.
    if (m_mode == kDynamic)
        return 2;
    return m_pcItems ? m_pcItems->count() : 0;
}

void acrWardenConnections::reportStart()
{
    m_line = 1;
}

bool acrWardenConnections::detailFormat()
{
    if (m_line > lineCount())
        return false;
    if (m_mode == kDynamic) {
        const bool start = m_line == 1;
        setText(QStringLiteral("fldPCName"), start ? QStringLiteral("Range Strat:") : QStringLiteral("Range End:"));
        setText(QStringLiteral("fldIPAddress"),
            m_settings ? (start ? m_settings->DynamicIPStart() : m_settings->DynamicIPEnd()) : QString());
        setText(QStringLiteral("fldNetworkaddress"), QStringLiteral("n/a"));
        return true;
    }
    // m_line is passed to item() as it stands, running from 1 to the item count.
    const ovdblib::PCItemPtr &pc = m_pcItems->item(m_line);
    setText(QStringLiteral("fldPCName"), pc->PCID());
    setText(QStringLiteral("fldIPAddress"), pc->IPAddress());
    setText(QStringLiteral("fldNetworkaddress"), pc->NetPath());
    return true;
}

void acrWardenConnections::detailAfterPrint()
{
    ++m_line;
}

} // namespace ovrptfct
