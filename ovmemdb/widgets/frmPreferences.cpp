/*
 * A preferences dialog with a combo box of start-up views and two radio buttons for the member
 * date format. Initialise loads both from the registry and the program's date pattern. Each later
 * choice is written to the registry at once. A new date format is only stored after the operator
 * confirms, and only when the member factory rewrites the stored dates or no member exists yet.
 * RefreshMain then tells the caller whether stored dates changed.
 */
#include "ovmemdb/widgets/frmPreferences.h"

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsGlobals.h"
#include "ovmemdb/widgets/MemberLists.h"
#include "ovmemdb/widgets/modMain.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsRegistry.h"
#include "platform/Services.h"
#include "platform/widgets/VbGraphics.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace ovmemdb {
namespace {

constexpr common::Module kModule(Program, "Preferences");
// mbSet_GUI compares the program's pattern with kDayFirst only, so any other pattern checks the
// month-first button.
const QString kDayFirst = QStringLiteral("dd/mm/yyyy");
const QString kMonthFirst = QStringLiteral("mm/dd/yyyy");

struct StartUpItem
{
    const char *text;
    int value;
};
// mbSet_GUI selects row StartUpForm() - 1, so the row order must follow that numbering, while
// cboStartUpFrom_Click finds the row by its text and stores its value.
constexpr StartUpItem kStartUpItems[] = {
    { "Quick start", eQuickStart },
    { "Show All memberships", eShowAll },
    { "Show Due memberships", eShowDue },
    { "Create new member", eNewMember },
};

} // namespace

frmPreferences::frmPreferences(modMain &program, QWidget *parent)
    : QDialog(parent)
    , m_program(program)
{
    setObjectName(QStringLiteral("frmPreferences"));
    setWindowTitle(QStringLiteral("Preferences"));

    Label4 = new QLabel(QStringLiteral("Select Startup view:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    cboStartUpFrom = new QComboBox(this);
    cboStartUpFrom->setObjectName(QStringLiteral("cboStartUpFrom"));
    Label3 = new QLabel(QStringLiteral("Select Date format:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    optEuro = new QRadioButton(QStringLiteral("dd/mm/yyyy"), this);
    optEuro->setObjectName(QStringLiteral("optEuro"));
    optUSA = new QRadioButton(QStringLiteral("mm/dd/yyyy"), this);
    optUSA->setObjectName(QStringLiteral("optUSA"));

    auto *layout = new QGridLayout(this);
    const int margin = platform::twipsToPixelsX(240, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->setVerticalSpacing(platform::twipsToPixelsY(120, this));
    layout->addWidget(Label4, 0, 0);
    layout->addWidget(cboStartUpFrom, 0, 1);
    layout->addWidget(Label3, 1, 0);
    auto *formats = new QHBoxLayout;
    formats->addWidget(optEuro);
    formats->addWidget(optUSA);
    formats->addStretch();
    layout->addLayout(formats, 1, 1);
    layout->setColumnStretch(1, 1);
    setMinimumWidth(platform::twipsToPixelsX(5400, this));

    // The selection made in mbSet_GUI's step "02" also comes through here and stores the same
    // value back.
    connect(cboStartUpFrom, &QComboBox::currentIndexChanged, this, &frmPreferences::cboStartUpFrom_Click);
    // Only the button being switched on acts, so one click calls mChangeDateFormat once, not once
    // per button.
    connect(optEuro, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            mChangeDateFormat(false);
    });
    connect(optUSA, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            mChangeDateFormat(true);
    });
}

bool frmPreferences::Initialise()
{
    platform::pointer().setScreen(platform::PointerHourglass);
    const bool result = mbSet_GUI();
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool frmPreferences::mbSet_GUI()
{
    common::Procedure proc = kModule.procedure("mbSet_GUI");
    bool result = false;
    // result stays false unless the lambda runs to its end.
    proc.run([&] {
        platform::pointer().setScreen(platform::PointerHourglass);
        proc.step("00");
        if (m_program.DatePattern() == kDayFirst)
            optEuro->setChecked(true);
        else
            optUSA->setChecked(true);
        proc.step("01");
        {
            // Adding an item selects nothing yet.
            const QSignalBlocker quiet(cboStartUpFrom);
            for (const StartUpItem &item : kStartUpItems)
                cboStartUpFrom->addItem(QLatin1String(item.text));
            // Adding to an empty combo box selects the first row, so the index is reset to -1;
            // otherwise a stored value of 1 (row 0) would change nothing at step "02" and emit no
            // signal.
            cboStartUpFrom->setCurrentIndex(-1);
        }
        proc.step("02");
        cboStartUpFrom->setCurrentIndex(m_program.Globals().Registry().StartUpForm() - 1);
        result = true;
    });
    return result;
}

void frmPreferences::cboStartUpFrom_Click()
{
    common::ignoringErrors([&] {
        const QString chosen = cboStartUpFrom->currentText();
        // The texts are distinct, so at most one row matches and the settings are saved once.
        for (const StartUpItem &item : kStartUpItems) {
            if (chosen == QLatin1String(item.text)) {
                patronstore::clsRegistry &registry = m_program.Globals().Registry();
                registry.setStartUpForm(item.value);
                registry.SaveSettings();
            }
        }
    });
}

void frmPreferences::mChangeDateFormat(bool monthFirst)
{
    common::Procedure proc = kModule.procedure("mChangeDateFormat");
    proc.run([&] {
        WindowBusy busy(this);
        proc.step("00");
        patronstore::clsRegistry &registry = m_program.Globals().Registry();
        const int stored = registry.DateFormat();
        // The dialog asks only when the choice differs from the stored format; any stored value
        // other than eEuro counts as month-first.
        const bool asks = (stored == patronstore::eEuro && monthFirst) || (stored != patronstore::eEuro && !monthFirst);
        if (!asks)
            return;
        proc.step("01");
        const int answer = platform::MsgBox(QStringLiteral("You are about to change date format.\r\n")
                + QStringLiteral("Do you want to update already existing entries in the database?"),
            platform::vb::OKCancel | platform::vb::Question, Title);
        if (answer != platform::vb::ResultOK) {
            // The window shows the stored format again.
            (monthFirst ? optEuro : optUSA)->setChecked(true);
            return;
        }
        proc.step("02");
        patronstore::clsMemberFactory &factory = m_program.Globals().DBMember();
        const QString pattern = monthFirst ? kMonthFirst : kDayFirst;
        // A false result means the stored dates were not rewritten to the new pattern.
        bool rewritten = factory.ChangeDate(pattern);
        if (!rewritten) {
            // With no member there is no date to rewrite, and the new format still holds for
            // the members created from now on.
            QString next;
            factory.GetNextAutoID(next);
            // A next automatic ID of "1" is taken to mean no member has been created.
            if (next == QLatin1String("1")) {
                registry.setDateFormat(monthFirst ? patronstore::eUSA : patronstore::eEuro);
                registry.SaveSettings();
                return;
            }
            if (!monthFirst)
                m_RefreshMain = false;
            return;
        }
        proc.step("03");
        // The caller reloads the main window's lists when this is set.
        m_RefreshMain = true;
        registry.setDateFormat(monthFirst ? patronstore::eUSA : patronstore::eEuro);
        registry.SaveSettings();
    });
}

} // namespace ovmemdb
