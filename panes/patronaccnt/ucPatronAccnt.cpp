/*
 * Shows one member of the members database in three grids: his record, his account and its
 * transactions. It lets the host or the operator look him up, change his balance and follow
 * session debits. mbSerach finds a member from what row 1 of the member grid holds, filled by
 * FetchMember, the Search button or an edited identifier. A found member goes into the shared
 * current() holder and mPopulateGrids writes the grids from it; ClearAll(0) empties them and drops
 * him, while msHeldID keeps an identifier the database could not answer for. Balance changes go
 * through UpdateBallance and BeginSessionDebit, which let the host veto through
 * BeforeBallanceChanged, and database faults are gathered by ReportCollector and told in one
 * message box.
 */
#include "panes/patronaccnt/ucPatronAccnt.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "patronstore/MembersDatabase.h"
#include "patronstore/SessionDebit.h"
#include "patronstore/clsAccountItem.h"
#include "patronstore/clsSerach.h"
#include "patronstore/clsTransactionItem.h"
#include "platform/Services.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/FormatCurrency.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/vbrt/VbError.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbGraphics.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <limits>
#include <utility>

namespace patronaccnt {
namespace {

using common::Deliverable;
using patronstore::AccountPtr;
using patronstore::MemberCollection;
using patronstore::MemberPtr;
using platform::FlexGrid;
using platform::FlexGridModel;
using platform::OleColor;

constexpr Deliverable kLib = Deliverable::PatronAccnt;
// Back colours of the filled time, due-date and balance cells; LightRed marks a due date that
// IsDue reports, or a negative balance.
const OleColor Cyan = 0xFFFF00u;
const OleColor LightRed = 0x8080FFu;

// Columns of the account grid.
constexpr int ColViewTrans = 0;
constexpr int ColAccountNo = 1;
constexpr int ColBallance = 2;
constexpr int ColAmount = 3;
constexpr int ColComment = 4;

// Columns of the member grid.
constexpr int ColMemberID = 0;
constexpr int ColFirstName = 1;
constexpr int ColLastName = 2;
constexpr int ColTimeUsed = 3;
constexpr int ColDueDate = 4;

const QString MoneyFormat = QStringLiteral("#,###.##");

const common::Module kModule(kLib, "ucPatronAccnt");

// A caption and its width in twips, for setUpGrid.
struct Column
{
    const char *caption;
    int width;
};

// Gives a grid its captions in row 0 and rows - 1 data rows beneath, with no fixed column. Every
// grid here passes 2, a header and one data row; only fgTrans grows later.
void setUpGrid(FlexGrid *grid, const std::initializer_list<Column> &columns, int rows)
{
    FlexGridModel &model = grid->grid();
    model.setCols(static_cast<int>(columns.size()));
    model.setRows(rows);
    model.setFixedRows(1);
    model.setFixedCols(0);
    int col = 0;
    for (const Column &column : columns) {
        model.setTextMatrix(0, col, QString::fromLatin1(column.caption));
        model.setColWidth(col, column.width);
        ++col;
    }
    // The current cell shows by its focus frame only, as in the grids of the other panes.
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->clearSelection();
    // As the goods grid: the widths are narrow, a small type keeps the headers readable.
    QFont small = grid->font();
    small.setPointSizeF(std::min<qreal>(small.pointSizeF(), 7.5));
    grid->setFont(small);
    // Scroll bars are off so the grids sized by twoRowHeight show no bar; fgTrans turns its
    // vertical bar back on.
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void setGridBackColour(FlexGrid *grid, OleColor colour)
{
    QPalette palette = grid->palette();
    const QColor c = platform::toQColor(colour, palette);
    palette.setColor(QPalette::Base, c);
    // The area beyond the cells takes the same colour, so a short row shows no band.
    palette.setColor(QPalette::Window, c);
    grid->setPalette(palette);
}

// The height of the header and the one data row.
int twoRowHeight(const FlexGrid *grid)
{
    // Both rows plus the frame at top and bottom, so the member and account grids fit their two
    // rows exactly.
    return grid->rowHeight(0) + grid->rowHeight(1) + 2 * grid->frameWidth();
}

// What the members database met while the pane read or wrote it (the reports collected), told
// in words in one box: the database held by another program or a full disk is the hall's to put
// right, no fault of the program. False when nothing was met.
bool toldInWords(const common::ReportCollector &reports, const QString &sWhat)
{
    // Nothing collected means nothing shown. Otherwise only the first report is put into words,
    // after sWhat and ": ", and ended with a full stop.
    if (reports.reports().isEmpty())
        return false;
    platform::MsgBox(sWhat + QStringLiteral(": ") + patronstore::MembersFaultReason(reports.reports().constFirst().text)
            + QLatin1Char('.'),
        platform::vb::Exclamation, kModule.title());
    return true;
}

} // namespace

// A session's debit that the pane shows once it is in the file.
class ucPatronAccnt::ShownDebit : public patronstore::SessionDebit
{
public:
    ShownDebit(patronstore::HostPtr host, ucPatronAccnt *pane)
        : SessionDebit(std::move(host))
        , m_pane(pane)
    { }

    bool Commit() override
    {
        // The pane is told only after the base Commit succeeds, and only while it still exists.
        // The debit goes to the host and can outlive the pane, and QPointer then reads as null.
        if (!SessionDebit::Commit())
            return false;
        if (m_pane)
            m_pane->mShowDebited(Note());
        return true;
    }

private:
    QPointer<ucPatronAccnt> m_pane;
};

// The editors of the two cells the user types into: the identifier, offered from the list
// when there is one, and the amount, which takes every key; the money reader judges its text
// when the edit ends.
class ucPatronAccnt::CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(bool amount, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_amount(amount)
    { }

    // Set by mSetMemIDComboList and read each time an identifier editor is made, so a new list
    // applies from the next edit on.
    QString comboList;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The identifier editor is a combo box. "|A1|B2" gives an editable box offering A1 and B2,
        // "A1|B2" a pick-only box with the same two, and an empty list an editable box with none.
        if (!m_amount) {
            auto *combo = new QComboBox(parent);
            combo->setObjectName(QStringLiteral("idEditor"));
            // A list beginning with "|" lets the user type an identifier as well as pick one; with
            // no list he types it.
            combo->setEditable(comboList.isEmpty() || comboList.startsWith(QLatin1Char('|')));
            QStringList items = comboList.split(QLatin1Char('|'), Qt::SkipEmptyParts);
            combo->addItems(items);
            return combo;
        }
        // The amount cell keeps the standard editor, with only its object name set.
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (m_amount)
            editor->setObjectName(QStringLiteral("amountEditor"));
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // setEditText rather than a list index, so a cell text not in the list still shows.
            combo->setEditText(index.data(Qt::EditRole).toString());
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // currentText gives the typed text in an editable box, or the picked item otherwise.
            model->setData(index, combo->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    bool m_amount;
};

ucPatronAccnt::ucPatronAccnt(patronstore::HostPtr host, std::shared_ptr<CurrentMember> current, QWidget *parent)
    : QWidget(parent)
    , mHost(std::move(host))
    , mCurrent(current ? std::move(current) : std::make_shared<CurrentMember>())
{
    // The small type of the station panes: the grids' column widths are made for it.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    // The controls must exist before mSetGUI, which sets their visibility, colours and edit modes.
    mBuildControls();
    mSetGUI();
    resize(platform::twipsToPixelsX(8400, this), platform::twipsToPixelsY(3600, this));
    // Laid out at once from the new size, with no wait for a resize event.
    UserControl_Resize();
}

ucPatronAccnt::~ucPatronAccnt()
{
    // An edit still open is committed when the window closes, after this object is gone.
    fgMemDetails->grid().disconnect(this);
    // Both edit models are cut off from this pane, so no BeforeEdit or AfterEdit reaches its
    // handlers during teardown.
    fgAccnt->grid().disconnect(this);
}

void ucPatronAccnt::mBuildControls()
{
    fraMemDetails = new QFrame(this);
    fraMemDetails->setObjectName(QStringLiteral("fraMemDetails"));

    fraSearch = new QGroupBox(fraMemDetails);
    fraSearch->setObjectName(QStringLiteral("fraSearch"));
    fgMemDetails = new FlexGrid(fraSearch);
    fgMemDetails->setObjectName(QStringLiteral("fgMemDetails"));
    setUpGrid(fgMemDetails,
        { { "Member ID", 960 }, { "First Name", 1380 }, { "Last Name", 1410 }, { "Time Used", 960 },
            { "Date Expired", 1305 } },
        2);

    fraButtons = new QFrame(fraMemDetails);
    fraButtons->setObjectName(QStringLiteral("fraButtons"));
    cmdSearch = new QPushButton(QStringLiteral("&Search"), fraButtons);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdClear = new QPushButton(QStringLiteral("&Clear"), fraButtons);
    cmdClear->setObjectName(QStringLiteral("cmdClear"));

    fgAccnt = new FlexGrid(fraMemDetails);
    fgAccnt->setObjectName(QStringLiteral("fgAccnt"));
    setUpGrid(fgAccnt,
        { { "", 300 }, { "Accnt No", 840 }, { "Balance", 855 }, { "Amount +/-", 990 }, { "Comment", 960 } }, 2);
    fgAccnt->grid().setColAlignment(ColViewTrans, platform::flexAlignCenterCenter);
    fgAccnt->grid().setColAlignment(ColBallance, platform::flexAlignRightCenter);
    fgAccnt->grid().setColFormat(ColAmount, MoneyFormat);

    fgTrans = new FlexGrid(fraMemDetails);
    fgTrans->setObjectName(QStringLiteral("fgTrans"));
    setUpGrid(fgTrans, { { "No", 435 }, { "Date", 1485 }, { "Credit", 960 }, { "Debit", 960 }, { "Details", 960 } }, 2);
    // Only the transactions grid scrolls, as it grows by a row per transaction.
    fgTrans->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The member identifier and the account amount are the two typed cells; mIdDelegate gets its
    // combo list later, through mSetMemIDComboList.
    mIdDelegate = new CellDelegate(false, this);
    fgMemDetails->setItemDelegateForColumn(ColMemberID, mIdDelegate);
    mAmountDelegate = new CellDelegate(true, this);
    fgAccnt->setItemDelegateForColumn(ColAmount, mAmountDelegate);

    // Sizes that do not follow the control.
    const int buttonWidth = platform::twipsToPixelsX(1000, this);
    const int gap = platform::twipsToPixelsY(80, this);
    const int buttonHeight = cmdSearch->sizeHint().height();
    cmdSearch->setGeometry(0, 0, buttonWidth, buttonHeight);
    cmdClear->setGeometry(0, buttonHeight + gap / 2, buttonWidth, buttonHeight);
    fraButtons->resize(buttonWidth, 2 * buttonHeight + gap / 2);
    fraSearch->move(platform::twipsToPixelsX(80, this), platform::twipsToPixelsY(40, this));
    // The width of 100 here, and fgTrans's height, are placeholders that UserControl_Resize
    // replaces; the heights of the member and account grids stay as set here.
    fgMemDetails->setGeometry(
        platform::twipsToPixelsX(80, this), platform::twipsToPixelsY(80, this), 100, twoRowHeight(fgMemDetails));
    fgAccnt->setGeometry(platform::twipsToPixelsX(80, this), 0, 100, twoRowHeight(fgAccnt));
    fgTrans->setGeometry(platform::twipsToPixelsX(80, this), 0, 100, 100);
    fraMemDetails->move(platform::twipsToPixelsX(40, this), 0);

    connect(cmdSearch, &QPushButton::clicked, this, &ucPatronAccnt::cmdSearch_Click);
    // Clear takes the member off and tells the host, not just the cells.
    connect(cmdClear, &QPushButton::clicked, this, &ucPatronAccnt::mTakeMemberOff);
    // Direct connections: BeforeEdit passes cancel by reference, and the handler's write must land
    // within the emit.
    connect(&fgMemDetails->grid(), &FlexGridModel::BeforeEdit, this, &ucPatronAccnt::fgMemDetails_BeforeEdit,
        Qt::DirectConnection);
    connect(&fgMemDetails->grid(), &FlexGridModel::AfterEdit, this, &ucPatronAccnt::fgMemDetails_AfterEdit,
        Qt::DirectConnection);
    connect(
        &fgAccnt->grid(), &FlexGridModel::BeforeEdit, this, &ucPatronAccnt::fgAccnt_BeforeEdit, Qt::DirectConnection);
    connect(&fgAccnt->grid(), &FlexGridModel::AfterEdit, this, &ucPatronAccnt::fgAccnt_AfterEdit, Qt::DirectConnection);
    // A click on any account cell comes here; fgAccnt_Click acts only on row 1 of the toggle
    // column.
    connect(fgAccnt, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { fgAccnt_Click(index.row(), index.column()); });
}

QString ucPatronAccnt::MemberID() const
{
    // The found member's identifier, else a held one the database could not answer for, else
    // empty.
    return current() ? current()->ID() : msHeldID;
}

void ucPatronAccnt::setOCXBorderStyle(int value)
{
    meOCXBorderStyle = value;
    mSetGUI();
}

void ucPatronAccnt::setHideSearch(bool value)
{
    mbHideSearch = value;
    mSetGUI();
    UserControl_Resize();
}

void ucPatronAccnt::setEditMode(int value)
{
    // Only stored: the new mode applies at the next mSetGUI, such as from ClearAll(0) or another
    // property setter.
    meEditMode = value;
}

void ucPatronAccnt::setHideTransactions(bool value)
{
    mbHideTransactions = value;
    mSetGUI();
}

void ucPatronAccnt::mSetGUI()
{
    common::Procedure proc = kModule.procedure("mSetGUI");
    proc.run([&] {
        proc.step("00");
        fraSearch->setVisible(!mbHideSearch);
        proc.step("01");
        fgTrans->setVisible(!mbHideTransactions);
        proc.step("02");
        // Each run starts from the same state: account background InactiveBorder and the amount
        // column hidden, which the edit mode below may open again. mPopulateAccntGrid turns the
        // background Cyan once an account is shown.
        setGridBackColour(fgAccnt, platform::vbcolor::InactiveBorder);
        fgAccnt->grid().setColHidden(ColAmount, true);
        proc.step("03");
        mSetMemIDComboList();
        proc.step("04");
        // Each mode sets only the grids it names. enuEditAccount and enuEditTransactions leave the
        // other grid's editability as it was, and an unknown mode changes nothing.
        switch (meEditMode) {
        case enuEditNone:
            proc.step("05");
            fgTrans->grid().setEditable(platform::flexEDNone);
            fgAccnt->grid().setEditable(platform::flexEDNone);
            break;
        case enuEditAccount:
            proc.step("06");
            fgAccnt->grid().setEditable(platform::flexEDKbdMouse);
            fgAccnt->grid().setColHidden(ColAmount, false);
            break;
        case enuEditTransactions:
            proc.step("07");
            fgTrans->grid().setEditable(platform::flexEDKbdMouse);
            break;
        case enuEditAll:
            proc.step("08");
            fgTrans->grid().setEditable(platform::flexEDKbdMouse);
            fgAccnt->grid().setEditable(platform::flexEDKbdMouse);
            fgAccnt->grid().setColHidden(ColAmount, false);
            break;
        default:
            break;
        }
        // Other border values leave the frame style as it is.
        if (meOCXBorderStyle == enuBorderFixed) {
            proc.step("09");
            fraMemDetails->setFrameStyle(QFrame::Box | QFrame::Plain);
        } else if (meOCXBorderStyle == enuBorderNone) {
            proc.step("10");
            fraMemDetails->setFrameStyle(QFrame::NoFrame);
        }
    });
}

void ucPatronAccnt::mSetMemIDComboList()
{
    // Stored in the delegate only; an editor already open keeps its list.
    mIdDelegate->comboList = msMemIDComboList;
}

void ucPatronAccnt::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void ucPatronAccnt::UserControl_Resize()
{
    const auto tx = [this](int twips) { return platform::twipsToPixelsX(twips, this); };
    const auto ty = [this](int twips) { return platform::twipsToPixelsY(twips, this); };
    // Each step on its own: a size that comes out negative leaves that one control as it was.
    const auto stepRun = [](auto &&body) { common::ignoringErrors(body); };
    // Read before any step moves fgTrans, so its height comes from where it stood at the last
    // layout; its move to the new top comes last.
    const int oldTransTop = fgTrans->y();
    // The order matters. The frame width places the buttons, whose x bounds the search box, the
    // member grid and the account grid; heights follow once the widths are known.
    stepRun([&] { fraMemDetails->resize(std::max(0, width() - tx(80)), fraMemDetails->height()); });
    // The buttons sit 40 twips in from the frame's right edge and 80 twips below the search box's
    // top.
    stepRun([&] { fraButtons->move(fraMemDetails->width() - fraButtons->width() - tx(40), fraSearch->y() + ty(80)); });
    stepRun([&] { fraSearch->resize(std::max(0, fraButtons->x() - fraSearch->x()), fraSearch->height()); });
    stepRun([&] {
        fgMemDetails->resize(std::max(0, fraSearch->width() - fgMemDetails->x() - tx(80)), fgMemDetails->height());
    });
    stepRun([&] { fgAccnt->resize(std::max(0, fraButtons->x() - fgAccnt->x() - tx(80)), fgAccnt->height()); });
    stepRun([&] { fgTrans->resize(std::max(0, fraMemDetails->width() - fgTrans->x() - tx(80)), fgTrans->height()); });
    stepRun([&] { fgTrans->resize(fgTrans->width(), std::max(0, height() - oldTransTop - ty(80))); });
    stepRun([&] {
        // The frame ends 80 twips under the last visible grid: fgTrans when shown, else fgAccnt.
        const int bottom
            = fgTrans->isVisibleTo(this) ? fgTrans->y() + fgTrans->height() : fgAccnt->y() + fgAccnt->height();
        fraMemDetails->resize(fraMemDetails->width(), bottom + ty(80));
    });
    // The search box closes 80 twips under the member grid.
    stepRun([&] { fraSearch->resize(fraSearch->width(), fgMemDetails->y() + fgMemDetails->height() + ty(80)); });
    stepRun([&] {
        // With the search hidden, the account grid takes the search box's top; the transactions
        // grid always sits directly under the account grid.
        const int accountTop = mbHideSearch ? fraSearch->y() : fraSearch->y() + fraSearch->height();
        fgAccnt->move(fgAccnt->x(), accountTop);
        fgTrans->move(fgTrans->x(), accountTop + fgAccnt->height());
    });
}

bool ucPatronAccnt::Initialise(const MemberPtr &objMember)
{
    common::Procedure proc = kModule.procedure("Initialise");
    bool result = false;
    proc.run([&] {
        proc.step("00");
        // Replaces the member in the shared holder and drops any held identifier.
        current() = objMember;
        msHeldID.clear();
        proc.step("01");
        mPopulateGrids(0);
        result = true;
    });
    return result;
}

panes::LookUp ucPatronAccnt::FetchMember(const QString &strMemID, const QString &strFirstName,
    const QString &strLastName, qintptr, panes::LookUpCause eCause)
{
    common::Procedure proc = kModule.procedure("FetchMember");
    panes::LookUp result = panes::LookUp::NotFound;
    proc.run([&] {
        FlexGridModel &grid = fgMemDetails->grid();
        bool any = false;
        // Only the parts passed non-empty are written. The cells of the other parts keep what they
        // held, and mbSerach reads those too.
        if (!strMemID.isEmpty()) {
            proc.step("00");
            grid.setTextMatrix(1, ColMemberID, strMemID);
            any = true;
        }
        if (!strFirstName.isEmpty()) {
            proc.step("01");
            grid.setTextMatrix(1, ColFirstName, strFirstName);
            any = true;
        }
        if (!strLastName.isEmpty()) {
            proc.step("02");
            grid.setTextMatrix(1, ColLastName, strLastName);
            any = true;
        }
        // With nothing to look for, the pane is emptied and NotFound returned.
        if (!any) {
            ClearAll(0);
            return;
        }
        // The cause lets mbSerach stay silent about database faults unless the operator asked.
        result = mbSerach(false, eCause);
        if (result == panes::LookUp::Found) {
            mPopulateGrids(0);
            return;
        }
        // The host's member whom the database cannot show now stays the pane's member (the one
        // his station's Save charges, or is refused for), shown by his identifier alone.
        if (!current() && !strMemID.trimmed().isEmpty())
            msHeldID = strMemID.trimmed();
        // Shows the current member in full, else only the held identifier, else empty grids.
        mShowHeldMember();
    });
    return result;
}

void ucPatronAccnt::cmdSearch_Click()
{
    common::Procedure proc = kModule.procedure("cmdSearch_Click");
    proc.run([&] {
        proc.step("00");
        // Taken before the search, which may rewrite the cells, so the message names what the
        // operator typed.
        const QString searched = msSearchedFor(false);
        switch (mbSerach(false)) {
        case panes::LookUp::Found:
            mPopulateGrids(0);
            return;
        case panes::LookUp::Unanswered:
            mShowHeldMember();
            return;
        case panes::LookUp::NotFound:
            break;
        }
        // Nobody held and nobody found: the cells the operator typed are cleared.
        if (MemberID().isEmpty()) {
            proc.step("01");
            ClearAll(0);
            return;
        }
        // A search that finds nobody leaves the member the pane holds where he is, his session's
        // included: only the operator takes him off.
        platform::MsgBox(QStringLiteral("Member ") + searched + QStringLiteral(" is not in the members database."),
            platform::vb::Exclamation, kModule.title());
        mShowHeldMember();
    });
}

void ucPatronAccnt::mShowHeldMember()
{
    if (current()) {
        mPopulateGrids(0);
        return;
    }
    // ClearAll(0) clears msHeldID, so the identifier is kept across it and written back, and the
    // grid shows it alone.
    const QString held = msHeldID;
    ClearAll(0);
    msHeldID = held;
    fgMemDetails->grid().setTextMatrix(1, ColMemberID, held);
}

void ucPatronAccnt::mTakeMemberOff()
{
    // MemberChanged with an empty identifier goes out only when a member or a held identifier was
    // there, so clearing an empty pane tells the host nothing.
    const bool held = !MemberID().isEmpty();
    ClearAll(0);
    if (held)
        emit MemberChanged(QString());
}

QString ucPatronAccnt::msSearchedFor(bool bIDOnly) const
{
    const FlexGridModel &grid = fgMemDetails->grid();
    // The identifier wins; otherwise the first and last names are joined. An empty first name with
    // "Smith" as last name gives "Smith" after the trim. With bIDOnly the identifier comes back
    // even when empty.
    const QString id = grid.TextDisplay(1, ColMemberID).trimmed();
    if (!id.isEmpty() || bIDOnly)
        return id;
    return QStringList { grid.TextDisplay(1, ColFirstName).trimmed(), grid.TextDisplay(1, ColLastName).trimmed() }
        .join(QLatin1Char(' '))
        .trimmed();
}

panes::LookUp ucPatronAccnt::mbSerach(bool bIDOnly, panes::LookUpCause eCause)
{
    common::Procedure proc = kModule.procedure("mbSerach");
    panes::LookUp result = panes::LookUp::NotFound;
    proc.run([&] {
        proc.step("01");
        // An empty pattern is filled from row 1, and a part left empty adds nothing to it; bIDOnly
        // leaves the names out.
        patronstore::clsMemberItem pattern(mHost);
        const FlexGridModel &grid = fgMemDetails->grid();
        QString firstName;
        QString lastName;
        if (!bIDOnly) {
            proc.step("02");
            firstName = grid.TextDisplay(1, ColFirstName).trimmed();
            proc.step("03");
            lastName = grid.TextDisplay(1, ColLastName).trimmed();
        }
        const QString id = grid.TextDisplay(1, ColMemberID).trimmed();
        proc.step("04");
        if (!id.isEmpty())
            pattern.setID(id);
        proc.step("05");
        if (!firstName.isEmpty())
            pattern.setFirstName(firstName);
        proc.step("06");
        if (!lastName.isEmpty())
            pattern.setLastName(lastName);
        proc.step("07");
        patronstore::clsSerach search(mHost);
        proc.step("08");
        bool found = false;
        {
            // Collects only the reports raised inside this block, around Search.
            common::ReportCollector reports(common::Deliverable::PatronStore);
            found = search.Search(pattern);
            // Any report makes the answer Unanswered, whatever Search returned; only a search the
            // operator asked for is told in a message.
            if (!reports.reports().isEmpty()) {
                if (eCause == panes::LookUpCause::Operator)
                    toldInWords(reports,
                        QStringLiteral("Member ") + msSearchedFor(bIDOnly) + QStringLiteral(" cannot be looked up"));
                result = panes::LookUp::Unanswered;
                return;
            }
        }
        if (!found)
            return;
        const MemberCollection results = search.SearchResultsCollection();
        proc.step("09");
        if (!results || results->count() < 1)
            return;
        proc.step("10");
        bool bolShowSelect = true;
        QObject *YourHandle = nullptr;
        // Handlers may clear bolShowSelect to skip the pick list, and may give a window for it in
        // YourHandle.
        emit SerachResults(results, bolShowSelect, YourHandle);
        // A single match becomes the member at once; several go to the pick list.
        if (results->count() == 1) {
            proc.step("13");
            current() = results->item(1);
        } else {
            proc.step("11");
            // With the list skipped or declined, the lookup still counts as Found, with current()
            // unchanged and no MemberChanged.
            if (!bolShowSelect || !search.ShowSearchSelect(YourHandle)) {
                result = panes::LookUp::Found;
                return;
            }
            proc.step("12");
            // The first item of the search's collection as it reads after the pick list.
            current() = search.SearchResultsCollection()->item(1);
        }
        // The host hears the new identifier whether one match came back or the pick list chose.
        emit MemberChanged(current()->ID());
        result = panes::LookUp::Found;
    });
    return result;
}

void ucPatronAccnt::fgMemDetails_BeforeEdit(int, int col, bool &cancel)
{
    // Time used and due date are only shown; the identifier and names are typed.
    if (col == ColTimeUsed || col == ColDueDate)
        cancel = true;
}

void ucPatronAccnt::fgMemDetails_AfterEdit(int row, int col)
{
    common::Procedure proc = kModule.procedure("fgMemDetails_AfterEdit");
    proc.run([&] {
        // Only an edited identifier starts a lookup; edited names are used at the next Search.
        if (col != ColMemberID)
            return;
        FlexGridModel &grid = fgMemDetails->grid();
        // An emptied identifier takes the member off, and the host is told only when one was held.
        if (grid.TextDisplay(row, ColMemberID).trimmed().isEmpty()) {
            if (!MemberID().isEmpty())
                mTakeMemberOff();
            return;
        }
        proc.step("02");
        // Looks up by the identifier alone, ignoring the name cells.
        switch (mbSerach(true)) {
        case panes::LookUp::Found:
            proc.step("03");
            mPopulateGrids(0);
            return;
        case panes::LookUp::Unanswered:
            // An identifier the database cannot answer for is no member the Save could charge:
            // the pane goes back to the member it holds, or to none.
            mShowHeldMember();
            return;
        case panes::LookUp::NotFound:
            break;
        }
        proc.step("04");
        // Not found: the previous names and due date go, the typed identifier stays, and the
        // account row is emptied.
        grid.setTextMatrix(1, ColFirstName, QString());
        proc.step("05");
        grid.setTextMatrix(1, ColLastName, QString());
        proc.step("06");
        grid.setTextMatrix(1, ColDueDate, QString());
        proc.step("07");
        ClearAll(2);
    });
}

void ucPatronAccnt::fgAccnt_BeforeEdit(int, int col, bool &cancel)
{
    // Only the amount is typed, and only while the pane shows a member's account: an amount
    // typed with none shown would have nobody, or a member the pane no longer shows, to go to.
    if (col != ColAmount || !current() || fgAccnt->grid().TextMatrix(1, ColAccountNo).isEmpty())
        cancel = true;
}

void ucPatronAccnt::fgAccnt_AfterEdit(int, int col)
{
    if (col != ColAmount)
        return;
    FlexGridModel &grid = fgAccnt->grid();
    // Read before the cell is emptied. The cell is cleared whatever the outcome, so the next edit
    // starts empty.
    const vbrt::TypedMoney amount
        = vbrt::TypedMoney::read(grid.TextMatrix(1, ColAmount), vbrt::MoneyForm::SignedAmount);
    grid.setTextMatrix(1, ColAmount, QString());
    // An empty cell is an amount of 0; a text that is no amount credits nothing and says what
    // was typed.
    if (amount.taken() || amount.outcome() == vbrt::TypedMoney::Outcome::Empty)
        UpdateBallance(amount.amount(), QString());
    else
        platform::MsgBox(amount.refusal(QStringLiteral("Amount +/-")), platform::vb::Exclamation, kModule.title());
}

void ucPatronAccnt::fgAccnt_Click(int row, int col)
{
    common::Procedure proc = kModule.procedure("fgAccnt_Click");
    proc.run([&] {
        // Only row 1 of the toggle column acts; other clicks pass.
        if (row != 1 || col != ColViewTrans)
            return;
        FlexGridModel &grid = fgAccnt->grid();
        // "+" means the transactions are hidden: it turns to "-" with them shown, and back.
        if (grid.TextMatrix(1, ColViewTrans) == QLatin1String("+")) {
            proc.step("02");
            grid.setTextMatrix(1, ColViewTrans, QStringLiteral("-"));
            proc.step("03");
            fgTrans->setVisible(true);
            proc.step("05");
        } else {
            proc.step("06");
            grid.setTextMatrix(1, ColViewTrans, QStringLiteral("+"));
            fgTrans->setVisible(false);
            proc.step("08");
        }
        // Laid out again because the frame's height follows whether the transactions grid is
        // visible.
        UserControl_Resize();
    });
}

void ucPatronAccnt::mPopulateGrids(int32_t lngWhatGrid)
{
    common::Procedure proc = kModule.procedure("mPopulateGrids");
    proc.run([&] {
        proc.step("00");
        const MemberPtr member = current();
        if (!member)
            return;
        // 0 fills all three grids, 1 the member, 2 the account and 3 the transactions. Any other
        // value does nothing, and so does an empty holder.
        switch (lngWhatGrid) {
        case 0:
            proc.step("01");
            mPopulateMemberGrid(member);
            proc.step("02");
            mPopulateAccntGrid(member->Account());
            proc.step("03");
            mPopulateTransactionsGrid(member->Account());
            break;
        case 1:
            proc.step("04");
            mPopulateMemberGrid(member);
            break;
        case 2:
            proc.step("05");
            mPopulateAccntGrid(member->Account());
            break;
        case 3:
            proc.step("06");
            mPopulateTransactionsGrid(member->Account());
            break;
        default:
            break;
        }
    });
}

void ucPatronAccnt::mPopulateMemberGrid(const MemberPtr &objMember)
{
    common::Procedure proc = kModule.procedure("mPopulateMemberGrid");
    proc.run([&] {
        if (!objMember)
            return;
        FlexGridModel &grid = fgMemDetails->grid();
        proc.step("01");
        grid.setTextMatrix(1, ColMemberID, objMember->ID());
        proc.step("02");
        grid.setTextMatrix(1, ColFirstName, objMember->FirstName());
        proc.step("03");
        grid.setTextMatrix(1, ColLastName, objMember->LastName());
        proc.step("04");
        // Minutes are shown as a colon time string. Both cells turn Cyan once filled, and the due
        // date turns LightRed when IsDue.
        grid.setTextMatrix(1, ColTimeUsed, common::MinutesToTimeStringColon(objMember->MinutesUsed(), kLib));
        grid.setCell(platform::flexcpBackColor, 1, ColTimeUsed, Cyan);
        proc.step("05");
        grid.setTextMatrix(1, ColDueDate, objMember->DueDate());
        proc.step("06");
        grid.setCell(platform::flexcpBackColor, 1, ColDueDate, objMember->IsDue() ? LightRed : Cyan);
    });
}

void ucPatronAccnt::mPopulateAccntGrid(const AccountPtr &objAccount)
{
    common::Procedure proc = kModule.procedure("mPopulateAccntGrid");
    proc.run([&] {
        if (!objAccount)
            return;
        FlexGridModel &grid = fgAccnt->grid();
        proc.step("01");
        // A Cyan background marks an account on show; mSetGUI puts InactiveBorder back.
        setGridBackColour(fgAccnt, Cyan);
        proc.step("02");
        // Set only when empty, so a "-" from an earlier click, with the transactions shown, stays.
        if (grid.TextMatrix(1, ColViewTrans).isEmpty())
            grid.setTextMatrix(1, ColViewTrans, QStringLiteral("+"));
        proc.step("04");
        grid.setTextMatrix(1, ColAccountNo, QString::number(objAccount->AccountNo()));
        proc.step("05");
        // The text in the pane's pattern from every digit the file holds: the grid's own
        // formatting goes through a double, which keeps 15 of them.
        const patronstore::StoredMoney balance = objAccount->BallanceStored();
        // When fits() is false, the double is formatted instead of the stored amount.
        grid.setTextMatrix(1, ColBallance,
            balance.fits() ? vbrt::Format(balance.amount(), MoneyFormat)
                           : vbrt::Format(balance.toDouble(), MoneyFormat));
        // Below 0 the balance cell is LightRed, otherwise Cyan.
        if (balance.toDouble() < 0) {
            proc.step("06");
            grid.setCell(platform::flexcpBackColor, 1, ColBallance, LightRed);
        } else {
            proc.step("07");
            grid.setCell(platform::flexcpBackColor, 1, ColBallance, Cyan);
        }
        proc.step("08");
        grid.setTextMatrix(1, ColComment, objAccount->Comment());
        proc.step("09");
        // Once a balance shows, the amount cell takes the window background, apart from the Cyan
        // row around it.
        if (!grid.TextDisplay(1, ColBallance).isEmpty())
            grid.setCell(platform::flexcpBackColor, 1, ColAmount, platform::vbcolor::WindowBackground);
    });
}

void ucPatronAccnt::mPopulateTransactionsGrid(const AccountPtr &objAccount)
{
    common::Procedure proc = kModule.procedure("mPopulateTransactionsGrid");
    proc.run([&] {
        proc.step("00");
        if (!objAccount)
            return;
        const patronstore::TransactionCollection transactions = objAccount->Transactions();
        if (!transactions || transactions->count() < 1)
            return;
        // The cells of every data row are emptied first; no rows are removed.
        ClearAll(3);
        FlexGridModel &grid = fgTrans->grid();
        for (int i = 1; i <= transactions->count(); ++i) {
            proc.step("02");
            const auto &item = transactions->item(i);
            // The grid grows as needed and, after each row, to i + 2 rows. Three transactions on a
            // grid of 2 rows end with 5 rows: the header, three filled and one empty.
            if (grid.Rows() <= i)
                grid.setRows(i + 1);
            proc.step("03");
            grid.setTextMatrix(i, 0, QString::number(item->TransactionID()));
            proc.step("04");
            grid.setTextMatrix(i, 1, vbrt::GeneralDate(item->TransactionDate()));
            proc.step("05");
            grid.setTextMatrix(i, 2, vbrt::CStr(item->Credit()));
            proc.step("06");
            grid.setTextMatrix(i, 3, vbrt::CStr(item->Debit()));
            proc.step("07");
            grid.setTextMatrix(i, 4, item->Comment());
            proc.step("08");
            grid.setRows(i + 2);
        }
        // Dates and details are wider in this type than the columns were made for; the
        // columns grow to show them whole, and never shrink below their set widths.
        for (const int col : { 1, 4 }) {
            const int width = grid.ColWidth(col);
            grid.AutoSize(col);
            // The auto size gets 120 twips of margin and never goes below the width before. A
            // 1485-twip column that autosizes to 1700 becomes 1820; one that autosizes to 1000
            // stays 1485. Widths only grow across calls.
            grid.setColWidth(col, std::max(width, grid.ColWidth(col) + 120));
        }
    });
}

void ucPatronAccnt::ClearAll(int32_t lngWhatGrid)
{
    common::Procedure proc = kModule.procedure("ClearAll");
    proc.run([&] {
        proc.step("00");
        FlexGridModel &members = fgMemDetails->grid();
        FlexGridModel &account = fgAccnt->grid();
        FlexGridModel &transactions = fgTrans->grid();
        // Empties the text of every column in one row; the cell colours stay.
        const auto emptyRow = [](FlexGridModel &grid, int row) {
            for (int col = 0; col < grid.Cols(); ++col)
                grid.setTextMatrix(row, col, QString());
        };
        const auto emptyDataRows = [&](FlexGridModel &grid) {
            // From the first data row to the last; the row count stays.
            for (int row = grid.FixedRows(); row < grid.Rows(); ++row)
                emptyRow(grid, row);
        };
        switch (lngWhatGrid) {
        // 0 empties all three grids, restores the member cells' colours and reruns mSetGUI to
        // return the account grid to its starting look. It then drops the member and the held
        // identifier. 1, 2 and 3 each empty one grid and keep the member.
        case 0:
            proc.step("01");
            emptyRow(members, 1);
            proc.step("02");
            members.setCell(platform::flexcpBackColor, 1, ColTimeUsed, platform::vbcolor::WindowBackground);
            members.setCell(platform::flexcpBackColor, 1, ColDueDate, platform::vbcolor::WindowBackground);
            proc.step("03");
            emptyRow(account, 1);
            proc.step("04");
            emptyDataRows(transactions);
            proc.step("09");
            mSetGUI();
            current().reset();
            msHeldID.clear();
            break;
        case 1:
            proc.step("05");
            emptyRow(members, 1);
            proc.step("06");
            members.setCell(platform::flexcpBackColor, 1, ColDueDate, platform::vbcolor::WindowBackground);
            break;
        case 2:
            proc.step("07");
            emptyRow(account, 1);
            break;
        case 3:
            proc.step("08");
            emptyDataRows(transactions);
            break;
        default:
            break;
        }
    });
}

void ucPatronAccnt::SetMemberIDsCombo(const MemberCollection &colMembers)
{
    common::Procedure proc = kModule.procedure("SetMemberIDsCombo");
    proc.run([&] {
        proc.step("00");
        // Ignored while the search is hidden or with no collection. Otherwise the member grid
        // becomes editable, so the identifier cell can open its combo.
        if (mbHideSearch || !colMembers)
            return;
        proc.step("01");
        fgMemDetails->grid().setEditable(platform::flexEDKbdMouse);
        proc.step("02");
        msMemIDComboList = msCreateMemIDComboString(colMembers);
        proc.step("03");
        mSetMemIDComboList();
    });
}

QString ucPatronAccnt::msCreateMemIDComboString(const MemberCollection &colMembers)
{
    common::Procedure proc = kModule.procedure("msCreateMemIDComboString");
    QString result;
    proc.run([&] {
        QString list;
        // A bar goes before each identifier: A1 and B2 give "|A1|B2", whose leading bar makes the
        // combo editable. No members give an empty string, which is editable too.
        for (const MemberPtr &member : *colMembers)
            list += QLatin1Char('|') + member->ID();
        result = list;
    });
    return result;
}

bool ucPatronAccnt::UpdateBallance(vbrt::Currency curDCAmount, const QString &strTransDetails)
{
    common::Procedure proc = kModule.procedure("UpdateBallance");
    bool result = false;
    proc.run([&] {
        proc.step("00");
        // No member raises ObjectNotSet, which stops the procedure with result false.
        const MemberPtr member = current();
        if (!member)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // What the members database meets is told in words, naming the member and the amount.
        common::ReportCollector reports(common::Deliverable::PatronStore);
        // The collector spans the whole call, so a fault from FetchAccount or Update is the one
        // told, as in "The balance of member A1 cannot be changed by 5.00".
        const auto toldFault = [&] {
            toldInWords(reports,
                QStringLiteral("The balance of member ") + member->ID() + QStringLiteral(" cannot be changed by ")
                    + vbrt::Format(curDCAmount, QStringLiteral("0.00")));
        };
        // A top-up made meanwhile in the members program must not be written over.
        if (!member->FetchAccount()) {
            toldFault();
            return;
        }
        const AccountPtr account = member->Account();
        // Added in whole ten-thousandths to the balance the file holds, so that a large balance
        // keeps its last digits. A result the account cannot hold is refused before anyone is
        // asked about it, as the members program refuses it.
        const patronstore::StoredMoney before = account->BallanceStored();
        // An overflow in reading the stored amount or in adding is caught and refused with one
        // message; any other error goes on up.
        vbrt::Currency balance;
        vbrt::Currency after;
        try {
            balance = before.amount();
            after = balance + curDCAmount;
        } catch (const vbrt::VbError &e) {
            if (e.number() != vbrt::errnum::Overflow)
                throw;
            platform::MsgBox(patronstore::BallanceBeyondRange, platform::vb::Exclamation, kModule.title());
            return;
        }
        bool bolCancel = false;
        // Handlers get the change and the balance before it, and may veto through bolCancel, in
        // which case nothing is written.
        emit BeforeBallanceChanged(curDCAmount, balance, bolCancel);
        proc.step("01");
        if (bolCancel)
            return;
        proc.step("02");
        account->setBallanceAmount(after);
        proc.step("04");
        account->setTransactDetails(strTransDetails);
        proc.step("05");
        if (!account->Update()) {
            // The record keeps showing what the file holds.
            account->setBallanceAmount(balance);
            toldFault();
            return;
        }
        proc.step("06");
        proc.step("07");
        // Read back after the write, so the grids show what the file now holds, the new
        // transaction included.
        member->FetchAccount();
        proc.step("08");
        mPopulateAccntGrid(member->Account());
        proc.step("09");
        mPopulateTransactionsGrid(member->Account());
        // result is true only when this line is reached.
        result = true;
    });
    return result;
}

std::unique_ptr<patronstore::SessionDebit> ucPatronAccnt::BeginSessionDebit(
    const QString &strMemberID, int32_t lMinutes, vbrt::Currency curCharge, const QString &strTransDetails)
{
    // The debit is returned in every case but begun only when the balance was read; the caller
    // holds it and commits it.
    auto debit = std::make_unique<ShownDebit>(mHost, this);
    vbrt::Currency balance;
    // With no readable balance, the debit goes back unbegun.
    if (!debit->ReadBallance(strMemberID, balance))
        return debit;
    patronstore::DebitNote note;
    note.memberID = strMemberID;
    note.details = strTransDetails;
    bool bCancel = false;
    // A veto here leaves note.minutes at the note's default, so no minutes go into the note; the
    // amount is judged apart.
    emit BeforeMinutesChanged(lMinutes, bCancel);
    if (!bCancel)
        note.minutes = lMinutes;
    // The charge is taken off only when the account can hold the result (as UpdateBallance refuses
    // it, before anyone is asked) and the host lets it.
    const vbrt::Currency change = vbrt::Currency() - curCharge;
    // A charge of 12.50 becomes a change of -12.50. The sum is only tried, to see whether it
    // overflows.
    bool fits = true;
    try {
        static_cast<void>(balance + change);
    } catch (const vbrt::VbError &e) {
        if (e.number() != vbrt::errnum::Overflow)
            throw;
        fits = false;
        platform::MsgBox(patronstore::BallanceBeyondRange, platform::vb::Exclamation, kModule.title());
    }
    // A zero charge asks nobody and leaves the amount out. A vetoed or overflowing charge leaves
    // it out too, yet the debit still begins with the minutes.
    if (fits && change != vbrt::Currency()) {
        bool bolCancel = false;
        emit BeforeBallanceChanged(change, balance, bolCancel);
        if (!bolCancel)
            note.amount = curCharge;
    }
    debit->Begin(note);
    return debit;
}

void ucPatronAccnt::mShowDebited(const patronstore::DebitNote &note)
{
    const MemberPtr member = current();
    // Only the member on show is refreshed; identifiers compare without case, so "a1" matches
    // "A1".
    if (!member || member->ID().compare(note.memberID, Qt::CaseInsensitive) != 0)
        return;
    // What cannot be read back now shows at the member's next look-up.
    common::ReportCollector reports(common::Deliverable::PatronStore);
    // The minutes are added to the record held in memory. The account is fetched again, and the
    // grids redrawn, only when that read succeeds.
    member->setMinutesUsed(member->MinutesUsed() + note.minutes);
    if (member->FetchAccount())
        mPopulateGrids(0);
}

void ucPatronAccnt::ReadProperties(const QVariantMap &bag)
{
    // A missing key takes its default: transactions hidden, search shown, edit mode 0 and border
    // style 1. Nothing is redrawn here; the values apply at the next mSetGUI.
    mbHideTransactions = bag.value(QStringLiteral("HideTransactions"), true).toBool();
    mbHideSearch = bag.value(QStringLiteral("HideSearch"), false).toBool();
    meEditMode = bag.value(QStringLiteral("EditMode"), 0).toInt();
    meOCXBorderStyle = bag.value(QStringLiteral("OCXBorderStyle"), 1).toInt();
}

void ucPatronAccnt::WriteProperties(QVariantMap &bag) const
{
    bag.insert(QStringLiteral("HideTransactions"), mbHideTransactions);
    bag.insert(QStringLiteral("HideSearch"), mbHideSearch);
    bag.insert(QStringLiteral("EditMode"), meEditMode);
    bag.insert(QStringLiteral("OCXBorderStyle"), meOCXBorderStyle);
}

} // namespace patronaccnt
