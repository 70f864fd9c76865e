/*
 * A search dialog that matches members against six criteria boxes and lists the matches. Search
 * stays disabled until some box has text. A search copies the boxes into one reusable criteria
 * member, runs the shared search service and lists its result collection. Releasing the mouse on a
 * row looks that member up in the listed collection and fetches its account into m_selected.
 * Double-click and the pop-up menu then view, update or delete that member. The window's size
 * comes from the registry at construction and is saved back when the dialog closes.
 */
#include "ovmemdb/widgets/frmSearch.h"

#include "ovmemdb/MemberTexts.h"
#include "ovmemdb/clsGlobals.h"
#include "ovmemdb/widgets/MemberLists.h"
#include "ovmemdb/widgets/modMain.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsMemberFactory.h"
#include "patronstore/clsRegistry.h"
#include "patronstore/clsSerach.h"
#include "platform/Services.h"
#include "platform/widgets/ListView.h"
#include "platform/widgets/StatusBar.h"
#include "platform/widgets/VbGraphics.h"

#include <QCursor>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovmemdb {
namespace {

constexpr common::Module kModule(Program, "Search");

// Sizes are in twips, at 1440 to the inch, converted per axis by tx and ty; 8325 × 4980 twips is
// about 5.8 × 3.5 inches.
constexpr int kMinHeight = 4980;
constexpr int kMinWidth = 8325;

} // namespace

frmSearch::frmSearch(modMain &program, QWidget *parent)
    : QDialog(parent)
    , m_program(program)
{
    setObjectName(QStringLiteral("frmSearch"));
    setWindowTitle(QStringLiteral("Search"));
    setSizeGripEnabled(true);

    fraFullSearch = new QGroupBox(this);
    fraFullSearch->setObjectName(QStringLiteral("fraFullSearch"));
    fraPersonalDetails = new QGroupBox(fraFullSearch);
    fraPersonalDetails->setObjectName(QStringLiteral("fraPersonalDetails"));
    auto *criteria = new QGridLayout(fraPersonalDetails);
    // Each criterion is a label-and-box pair in grid columns 2c and 2c+1; the label is the box's
    // buddy, so its mnemonic focuses the box. Every box is kept in m_criteriaBoxes, which
    // mEnableSearch and mClearAll walk.
    const auto box = [&](const char *name, const char *caption, int row, int column) {
        auto *edit = new QLineEdit(fraPersonalDetails);
        edit->setObjectName(QLatin1String(name));
        auto *label = new QLabel(QLatin1String(caption), fraPersonalDetails);
        label->setBuddy(edit);
        criteria->addWidget(label, row, column * 2);
        criteria->addWidget(edit, row, column * 2 + 1);
        connect(edit, &QLineEdit::textChanged, this, &frmSearch::mEnableSearch);
        m_criteriaBoxes.append(edit);
        return edit;
    };
    txtMemberID = box("txtMemberID", "&Member ID:", 0, 0);
    txtForename = box("txtForename", "&Forename:", 1, 0);
    txtSurname = box("txtSurname", "S&urname:", 2, 0);
    txtAddress = box("txtAddress", "&Address:", 0, 1);
    txtCreateDate = box("txtCreateDate", "&Create Date:", 1, 1);
    txtDueDate = box("txtDueDate", "&Due Date:", 2, 1);
    // Only the two box columns, 1 and 3, take extra width.
    criteria->setColumnStretch(1, 1);
    criteria->setColumnStretch(3, 1);

    cmdSearch = new QPushButton(QStringLiteral("Search"), fraFullSearch);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setEnabled(false);
    // Enter runs Search; Clear is kept from becoming the default when focused, so Enter never
    // clears the criteria.
    cmdSearch->setDefault(true);
    cmdClear = new QPushButton(QStringLiteral("&Clear"), fraFullSearch);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));
    cmdClear->setAutoDefault(false);
    connect(cmdSearch, &QPushButton::clicked, this, &frmSearch::cmdSearch_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmSearch::mClearAll);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdSearch);
    buttons->addWidget(cmdClear);
    buttons->addStretch();
    auto *full = new QHBoxLayout(fraFullSearch);
    full->addWidget(fraPersonalDetails, 1);
    full->addLayout(buttons);

    Label0 = new QLabel(QStringLiteral("Search Results:"), this);
    Label0->setObjectName(QStringLiteral("Label0"));
    lvwSearch = new platform::ListView(this);
    lvwSearch->setObjectName(QStringLiteral("lvwSearch"));
    SetUpMemberList(*lvwSearch);
    connect(lvwSearch, &platform::ListView::MouseUp, this,
        [this](Qt::MouseButton button, const QPoint &) { lvwSearch_MouseUp(button); });
    // A double-click acts on the m_selected set by the mouse release of its first click.
    connect(lvwSearch, &QTreeWidget::itemDoubleClicked, this, &frmSearch::mViewMember);
    connect(lvwSearch, &platform::ListView::ColumnClick, this,
        [this](int column) { SortOnColumnClick(*lvwSearch, column); });

    stbSearch = new platform::StatusBar(this);
    stbSearch->setObjectName(QStringLiteral("stbSearch"));
    // Panels are addressed by these names in every later setPanelText call.
    stbSearch->addPanel(QStringLiteral("SearchStatus"), QStringLiteral("Ready"));
    stbSearch->addPanel(QStringLiteral("MatchesFound"));
    stbSearch->addPanel(QStringLiteral("DateFormat"), QStringLiteral("Date Format"));

    mnuPopUp = new QMenu(QStringLiteral("PopUp"), this);
    mnuPopUp->setObjectName(QStringLiteral("mnuPopUp"));
    const auto item = [this](const char *name, const char *caption, void (frmSearch::*handler)()) {
        auto *action = mnuPopUp->addAction(QLatin1String(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, handler);
    };
    item("mnuViewPup", "Vie&w", &frmSearch::mViewMember);
    item("mnuUpdatePup", "Updat&e", &frmSearch::mUpdateMember);
    item("mnuDeletePup", "&Delete", &frmSearch::mDeleteMember);

    auto *layout = new QVBoxLayout(this);
    // No bottom margin, so the status bar sits on the window's lower edge.
    layout->setContentsMargins(tx(120), ty(60), tx(120), 0);
    layout->addWidget(fraFullSearch);
    layout->addWidget(Label0);
    layout->addWidget(lvwSearch, 1);
    layout->addWidget(stbSearch);

    setMinimumSize(tx(kMinWidth), ty(kMinHeight));
    // Called last because mSetGUI writes to the status bar, which must already exist.
    Form_Load();
}

frmSearch::~frmSearch() = default;

int frmSearch::tx(int twips) const
{
    return platform::twipsToPixelsX(twips, this);
}

int frmSearch::ty(int twips) const
{
    return platform::twipsToPixelsY(twips, this);
}

void frmSearch::Form_Load()
{
    common::ignoringErrors([&] {
        patronstore::clsRegistry &registry = m_program.Globals().Registry();
        // The registry holds the size in twips, as written by done; height and width are set
        // separately.
        resize(width(), ty(registry.SearchHeight()));
        resize(tx(registry.SearchWidth()), height());
        mSetGUI();
    });
}

void frmSearch::mSetGUI()
{
    common::Procedure proc = kModule.procedure("mSetGUI");
    proc.run([&] {
        setCursor(Qt::WaitCursor);
        proc.step("00");
        m_datePattern = m_program.DatePattern();
        proc.step("01");
        stbSearch->setPanelText(QStringLiteral("DateFormat"), QStringLiteral("Date Format:") + m_datePattern);
        setEnabled(true);
    });
    // Outside the lambda, so the wait cursor is cleared whenever proc.run returns.
    unsetCursor();
}

void frmSearch::setFirstName(const QString &text)
{
    txtForename->setText(text);
}

void frmSearch::setLastName(const QString &text)
{
    txtSurname->setText(text);
}

void frmSearch::setMemberID(const QString &text)
{
    txtMemberID->setText(text);
}

// Lists the results the shared search service already holds, without running a search; the date
// pattern is read again first.
bool frmSearch::ShowResultsForTurret()
{
    mSetGUI();
    mShowResults(m_program.Globals().Search().SearchResultsCollection());
    stbSearch->setPanelText(QStringLiteral("SearchStatus"), QStringLiteral("Done"));
    return true;
}

void frmSearch::mShowResults(const patronstore::MemberCollection &results)
{
    // The count is the list's: a search that found nobody says so, never the count of the one
    // before.
    const int found = results ? results->count() : 0;
    stbSearch->setPanelText(QStringLiteral("MatchesFound"), QStringLiteral("Matches Found:") + QString::number(found));
    if (found == 0)
        return;
    // With no match, the list and m_listed are left as they are; cmdSearch_Click empties both
    // before searching.
    m_listed = results;
    gPopulateListView(*lvwSearch, results);
}

void frmSearch::mEnableSearch()
{
    bool any = false;
    // Whitespace counts as text, so a box holding only spaces enables Search.
    for (const QLineEdit *edit : std::as_const(m_criteriaBoxes))
        any = any || !edit->text().isEmpty();
    cmdSearch->setEnabled(any);
}

void frmSearch::cmdSearch_Click()
{
    common::Procedure proc = kModule.procedure("cmdSearch_Click");
    proc.run([&] {
        WindowBusy busy(this);
        proc.step("00");
        stbSearch->setPanelText(QStringLiteral("SearchStatus"), QStringLiteral("Searching..."));
        lvwSearch->clearItems();
        m_listed.reset();
        stbSearch->setPanelText(QStringLiteral("MatchesFound"), QString());
        proc.step("01");
        // The criteria member is created once and reused; all six fields are overwritten on every
        // search, so nothing carries over from the last one.
        if (!m_criteria)
            m_criteria = std::make_shared<patronstore::clsMemberItem>(m_program.Globals().host());
        m_criteria->setID(txtMemberID->text());
        m_criteria->setFirstName(txtForename->text());
        m_criteria->setLastName(txtSurname->text());
        m_criteria->setCreateDate(txtCreateDate->text());
        m_criteria->setDueDate(txtDueDate->text());
        m_criteria->setAddress(txtAddress->text());
        proc.step("02");
        patronstore::clsSerach &search = m_program.Globals().Search();
        // The service answers False also for an exact search that found nobody; only a search
        // that failed (and was reported) leaves the window at "Searching...".
        vbrt::Err().Clear();
        if (!search.Search(*m_criteria) && vbrt::Err().Number != 0)
            return;
        proc.step("03");
        mShowResults(search.SearchResultsCollection());
        stbSearch->setPanelText(QStringLiteral("SearchStatus"), QStringLiteral("Done"));
    });
}

void frmSearch::mClearAll()
{
    common::ignoringErrors([&] {
        // Each cleared box emits textChanged, so mEnableSearch disables Search again.
        for (QLineEdit *edit : std::as_const(m_criteriaBoxes))
            edit->clear();
        lvwSearch->clearItems();
        m_listed.reset();
        stbSearch->setPanelText(QStringLiteral("SearchStatus"), QStringLiteral("Ready"));
        stbSearch->setPanelText(QStringLiteral("MatchesFound"), QString());
    });
}

bool frmSearch::mbPopulateMember()
{
    common::Procedure proc = kModule.procedure("mbPopulateMember Method");
    bool result = false;
    proc.run([&] {
        setCursor(Qt::WaitCursor);
        proc.step("00");
        const QTreeWidgetItem *row = lvwSearch->selectedItem();
        if (!row)
            return;
        proc.step("01");
        // The member of the results the row shows, not one rebuilt from the shown cells: those
        // hold the address on one line and the minutes as a rounded time.
        if (!m_listed)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The first column holds the member ID, which is the key into the listed collection.
        m_selected = m_listed->item(row->text(0));
        proc.step("02");
        // The account is fetched by the ID with surrounding spaces trimmed.
        m_selected->Account()->FetchAccount(row->text(0).trimmed());
        result = true;
    });
    unsetCursor();
    return result;
}

void frmSearch::lvwSearch_MouseUp(Qt::MouseButton button)
{
    // An empty list or no selected row leaves m_selected unchanged.
    if (lvwSearch->itemCount() == 0 || !lvwSearch->selectedItem())
        return;
    if (!mbPopulateMember()) {
        // A failed lookup clears m_selected, so the menu entries and double-click do not act on
        // the previous member, and Delete reports that none is selected.
        m_selected.reset();
        return;
    }
    // A left release only selects; a right release also opens the menu at the pointer.
    if (button == Qt::RightButton)
        mnuPopUp->popup(QCursor::pos());
}

void frmSearch::mViewMember()
{
    common::Procedure proc = kModule.procedure("lvwSearch_DblClick");
    proc.run([&] { m_program.Show_MemberDetails(eView, m_selected); });
}

void frmSearch::mUpdateMember()
{
    m_program.Show_MemberDetails(eUpdate, m_selected);
}

void frmSearch::mDeleteMember()
{
    if (!m_selected) {
        platform::MsgBox(
            QStringLiteral("Please select member first."), platform::vb::Exclamation, QStringLiteral("Search"));
        return;
    }
    m_program.Globals().DBMember().Delete(m_selected);
}

// Errors while saving are ignored, so the dialog still closes. The size is stored in twips so that
// Form_Load can convert it back for any screen.
void frmSearch::done(int result)
{
    common::ignoringErrors([&] {
        patronstore::clsRegistry &registry = m_program.Globals().Registry();
        registry.setSearchHeight(platform::pixelsToTwipsY(height(), this));
        registry.setSearchWidth(platform::pixelsToTwipsX(width(), this));
        registry.SaveSettings();
    });
    QDialog::done(result);
}

} // namespace ovmemdb
