/*
 * Shows a modal grid of the members a search found, one row per member under a fixed header row,
 * and marks due memberships and negative balances in light red. Initialise stores the results and
 * loads the grid. Enter, caught by an event filter on the grid, or a double click on its viewport
 * takes the ID from the current row. That member becomes the only one in FinalResults and the
 * dialog hides. A close from the close box sets Canceled, but Close() from code does not. Sizes
 * are given in twips and converted to pixels, the window keeps a minimum size, and column edges in
 * the header row can be dragged.
 */
#include "patronstore/widgets/frmSearchSelect.h"

#include "common/modErrorHandling.h"
#include "platform/VbColor.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/VbGraphics.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>

namespace patronstore {
namespace {

// The indexes below must match the order of kGridColumns and of the texts in mDisplayMember.
constexpr int kColumns = 10;
constexpr int kColID = 0;
constexpr int kColDueDate = 5;
constexpr int kColBallance = 7;
constexpr platform::OleColor kLightRed = platform::RGB(255, 128, 128);

// How close to a column's right edge in the header row a drag starts resizing.
constexpr int kGripPixels = 3;

struct Column
{
    const char *header;
    int width;
};
// Widths are in twips (1440 per inch), so 810 is 54 pixels at 96 dpi. They also serve as the least
// width in mFitColumns.
constexpr Column kGridColumns[kColumns] = {
    { "ID", 810 },
    { "First Name", 1365 },
    { "Last Name", 1425 },
    { "Address", 2175 },
    { "Start Date", 960 },
    { "Due Date", 960 },
    { "Email", 960 },
    { "Ballance", 960 },
    { "Minutes", 960 },
    { "Comment", 960 },
};

const common::Module kModule(common::Deliverable::PatronStore, "frmSearchSelect", ".", " ");

// Reports with the error's description as the text.
bool reportWithDescription(common::Procedure &proc, const vbrt::VbError &e)
{
    proc.report(e.number(), e.description());
    return true;
}

} // namespace

frmSearchSelect::frmSearchSelect(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSearchSelect"));
    setWindowTitle(QStringLiteral("Select"));
    setSizeGripEnabled(true);

    lblSelect = new QLabel(QStringLiteral("Press Enter key or Double click on the member  you wish to select."), this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->setGeometry(px(150), px(45), px(7770), px(285));

    fgMembers = new platform::FlexGrid(this);
    fgMembers->setObjectName(QStringLiteral("fgMembers"));
    fgMembers->setGeometry(px(135), px(345), px(10755), px(2550));
    // Clicks select whole rows, so the current row always names one member.
    fgMembers->setSelectionBehavior(QAbstractItemView::SelectRows);
    fgMembers->horizontalHeader()->setStretchLastSection(true);
    // The selection shows only while the list has the focus.
    QPalette palette = fgMembers->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Base));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText, palette.color(QPalette::Active, QPalette::Text));
    fgMembers->setPalette(palette);

    platform::FlexGridModel &grid = fgMembers->grid();
    grid.setCols(kColumns);
    // Only the header row exists until mbLoadGrid sizes the grid to the results.
    grid.setRows(1);
    grid.setFixedRows(1);
    grid.setFixedCols(0);
    for (int col = 0; col < kColumns; ++col) {
        grid.setTextMatrix(0, col, QLatin1String(kGridColumns[col].header));
        grid.setColWidth(col, kGridColumns[col].width);
    }

    // The grid itself receives the key presses, while its viewport receives the mouse events;
    // eventFilter tells the two apart.
    fgMembers->installEventFilter(this);
    fgMembers->viewport()->installEventFilter(this);
    // Tracking delivers moves with no button held, so the cursor can change over column edges
    // before a drag starts.
    fgMembers->viewport()->setMouseTracking(true);

    resize(px(11010), px(3030));
}

frmSearchSelect::~frmSearchSelect() = default;

int frmSearchSelect::px(int twips) const
{
    return platform::twipsToPixelsX(twips, this);
}

bool frmSearchSelect::Initialise(MemberCollection colSearchResults)
{
    common::Procedure proc = kModule.procedure("Initialise");
    bool result = false;
    proc.run(
        [&] {
            // Null results leave the previous results in place, and the method returns false.
            if (!colSearchResults)
                return;
            m_results = colSearchResults;
            // Until a row is chosen, FinalResults holds every result the search found.
            m_FinalResults = colSearchResults;
            result = mbLoadGrid();
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
    return result;
}

bool frmSearchSelect::mbLoadGrid()
{
    common::Procedure proc = kModule.procedure("mbLoadGrid");
    bool result = false;
    proc.run(
        [&] {
            platform::FlexGridModel &grid = fgMembers->grid();
            // Row 0 is the header, so member i goes to row i, matching the collection's 1-based
            // index.
            grid.setRows(m_results->count() + 1);
            for (int i = 1; i <= m_results->count(); ++i)
                mDisplayMember(i, m_results->item(i));
            mFitColumns();
            // The first member is the current row, so Enter at once chooses it.
            if (grid.Rows() > 1)
                grid.setRow(1);
            result = true;
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
    return result;
}

// The widths of the list are its smallest; a column whose texts need more room (this screen's
// font is wider than the one the widths were chosen for) grows until nothing is cut off.
void frmSearchSelect::mFitColumns()
{
    platform::FlexGridModel &grid = fgMembers->grid();
    const int dpi = std::max(1, logicalDpiX());
    // The last column stretches to fill the grid, so it is not measured.
    for (int col = 0; col < kColumns - 1; ++col) {
        int needed = 0;
        for (int row = 0; row < grid.Rows(); ++row)
            needed = std::max(needed, fgMembers->fontMetrics().horizontalAdvance(grid.TextDisplay(row, col)));
        // The measured text width gets the style's focus-frame margin plus 3 pixels added on each
        // side.
        needed += 2 * (fgMembers->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, fgMembers) + 3);
        // Converts pixels to twips; 120 pixels at 96 dpi gives 1800.
        const int twips = needed * 1440 / dpi;
        // Columns only grow. A width the user dragged larger, or the designed width, is never
        // narrowed.
        if (twips > std::max(grid.ColWidth(col), kGridColumns[col].width))
            grid.setColWidth(col, twips);
    }
}

void frmSearchSelect::mDisplayMember(int row, const MemberPtr &member)
{
    common::Procedure proc = kModule.procedure("mDisplayMember");
    proc.run(
        [&] {
            platform::FlexGridModel &grid = fgMembers->grid();
            // The balance is read once and used both for its text and for its sign test.
            const double ballance = member->Account()->Ballance();
            const QString texts[kColumns] = {
                member->ID(),
                member->FirstName(),
                member->LastName(),
                member->Address(),
                member->CreateDate(),
                member->DueDate(),
                member->E_mail(),
                vbrt::CStr(ballance),
                QString::number(member->MinutesUsed()),
                member->Comments(),
            };
            for (int col = 0; col < kColumns; ++col)
                grid.setTextMatrix(row, col, texts[col]);

            const QVariant red = QVariant::fromValue<qlonglong>(kLightRed);
            // A due member with a negative balance is marked across the whole row; a due member
            // only on the ID and due date; a negative balance only on the balance cell.
            if (member->IsDue() && ballance < 0) {
                grid.setCell(platform::flexcpBackColor, row, 0, row, kColumns - 1, red);
            } else if (member->IsDue()) {
                grid.setCell(platform::flexcpBackColor, row, kColID, red);
                grid.setCell(platform::flexcpBackColor, row, kColDueDate, red);
            } else if (ballance < 0) {
                grid.setCell(platform::flexcpBackColor, row, kColBallance, red);
            }
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
}

void frmSearchSelect::fgMembers_DblClick()
{
    common::Procedure proc = kModule.procedure("fgMembers_DblClick");
    proc.run([&] { mExtractMember(fgMembers->grid().Row()); },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
}

void frmSearchSelect::fgMembers_KeyPress(int keyAscii)
{
    common::Procedure proc = kModule.procedure("fgMembers_KeyPress");
    proc.run(
        [&] {
            // 13 is the carriage-return code that eventFilter passes for both Enter keys.
            if (keyAscii == 13)
                mExtractMember(fgMembers->grid().Row());
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
}

void frmSearchSelect::mExtractMember(int row)
{
    common::Procedure proc = kModule.procedure("mExtractMember");
    proc.run(
        [&] {
            // Row 0 is the header and a negative row means no current row, so neither chooses
            // anything.
            if (row <= 0)
                return;
            const QString id = fgMembers->grid().TextDisplay(row, kColID);
            // The dialog hides rather than closes, so Canceled stays false; hiding also ends
            // exec() in ShowModal.
            if (mbCleanUpCollection(id))
                hide();
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
}

bool frmSearchSelect::mbCleanUpCollection(const QString &id)
{
    common::Procedure proc = kModule.procedure("mbCleanUpCollection");
    bool result = false;
    proc.run(
        [&] {
            // The member is found by the ID text shown in the grid, which must match the
            // collection's key.
            const MemberPtr member = m_results->item(id);
            auto chosen = vbrt::makeCollection<clsMemberItem>();
            chosen->add(member, member->ID());
            m_FinalResults = chosen;
            result = true;
        },
        [&](const vbrt::VbError &e) { return reportWithDescription(proc, e); });
    return result;
}

void frmSearchSelect::ShowModal(QObject *FormOwner)
{
    // The current flags are passed along because setParent with a parent alone would reset them
    // and turn the dialog into a child widget.
    if (auto *owner = qobject_cast<QWidget *>(FormOwner))
        setParent(owner, windowFlags());
    setWindowModality(Qt::ApplicationModal);
    // Blocks until the dialog is hidden or closed.
    exec();
}

void frmSearchSelect::Close()
{
    // The flag holds only during this close, so closeEvent can tell a close from code from the
    // user's close.
    m_closingByCode = true;
    close();
    m_closingByCode = false;
}

void frmSearchSelect::closeEvent(QCloseEvent *event)
{
    // Only the user's close (close box or window menu) means "nothing chosen".
    if (!m_closingByCode)
        m_Canceled = true;
    QDialog::closeEvent(event);
}

void frmSearchSelect::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The keys go to the list from the start: Enter chooses its current row.
    fgMembers->setFocus(Qt::OtherFocusReason);
}

void frmSearchSelect::keyPressEvent(QKeyEvent *event)
{
    // Escape has no function of its own here; only the close box cancels.
    if (event->key() == Qt::Key_Escape) {
        // Without this, QDialog would reject on Escape and hide the dialog without setting
        // Canceled.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmSearchSelect::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    common::ignoringErrors([&] {
        // The resize sends another resize event, so the width is corrected first and the height on
        // the next event. For example, 9000 twips wide becomes 10000, and the following event
        // checks the height.
        if (width() < px(10000)) {
            resize(px(10000), height());
            return;
        }
        if (height() < px(3000)) {
            resize(width(), px(3000));
            return;
        }
        if (!isMinimized()) {
            const int left = px(135);
            const int top = px(345);
            // The grid keeps a 135-twip margin on the left, right and bottom, and sits 345 twips
            // from the top to leave room for the label.
            fgMembers->setGeometry(left, top, width() - 2 * left, height() - top - left);
        }
    });
}

bool frmSearchSelect::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fgMembers && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Consumed so the grid does not act on Enter itself, for example by moving to another row.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            fgMembers_KeyPress(13);
            return true;
        }
        if (key->key() == Qt::Key_Escape)
            return true;
    }
    if (watched == fgMembers->viewport()) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            fgMembers_DblClick();
            return true;
        }
        // Any other mouse events on the viewport go to the column drag.
        if (mResizeColumns(event))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The user may drag a column's right edge in the header row to widen or narrow it.
bool frmSearchSelect::mResizeColumns(QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::MouseMove && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const QPoint pos = mouse->position().toPoint();

    // During a drag every mouse event is consumed, so the grid does not select rows under the
    // pointer.
    if (m_dragCol >= 0) {
        if (type == QEvent::MouseMove) {
            // The new width is the start width plus the distance moved, and never less than 6
            // pixels. For example, a width of 100 pressed at x 200 and moved to x 170 becomes 70.
            const int width = std::max(kGripPixels * 2, m_dragStartWidth + pos.x() - m_dragStartX);
            fgMembers->setColumnWidth(m_dragCol, width);
        } else if (type == QEvent::MouseButtonRelease) {
            // On release the width is stored in the grid's twips, so mFitColumns later keeps it as
            // the column's least width.
            const int widthTwips = fgMembers->columnWidth(m_dragCol) * 1440 / std::max(1, logicalDpiX());
            const int col = m_dragCol;
            m_dragCol = -1;
            fgMembers->grid().setColWidth(col, widthTwips);
        }
        return true;
    }

    int edgeCol = -1;
    // Drags start only from the header row.
    if (fgMembers->rowAt(pos.y()) == 0) {
        for (int col = 0; col < kColumns - 1; ++col) {
            const int right = fgMembers->columnViewportPosition(col) + fgMembers->columnWidth(col);
            // When two edges lie within the grip distance, the later column wins.
            if (std::abs(pos.x() - right) <= kGripPixels)
                edgeCol = col;
        }
    }
    if (type == QEvent::MouseMove) {
        if (edgeCol >= 0)
            fgMembers->viewport()->setCursor(Qt::SplitHCursor);
        else
            fgMembers->viewport()->unsetCursor();
        // Moves are not consumed, so the grid still sees the hover.
        return false;
    }
    if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton && edgeCol >= 0) {
        m_dragCol = edgeCol;
        m_dragStartX = pos.x();
        m_dragStartWidth = fgMembers->columnWidth(edgeCol);
        // The press is consumed so that starting a drag does not also select a row.
        return true;
    }
    return false;
}

void installSearchSelect(PatronStoreHost &host)
{
    // Each search gets a new dialog.
    host.setSearchSelectDialogFactory([] { return std::make_unique<frmSearchSelect>(); });
}

} // namespace patronstore
