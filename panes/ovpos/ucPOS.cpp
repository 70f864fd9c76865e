/*
 * Shows a host's collection of goods lines in a four-column grid (number, name, quantity, price)
 * and keeps the quantities and the items in step. The cell model mCells is made with the pane. The
 * PosGrid view over it is built on the first show or grid() call and wired to the private
 * handlers. Initialize fills one row per item below the header row. Edits are limited to the
 * quantity column and to digits; AfterEdit, or a click on the current amount cell, writes the
 * quantity into the item, recomputes the row's amount and raises GridChanged. GetTotal, GetPOSs
 * and GetLogString read the cells back.
 */
#include "panes/ovpos/ucPOS.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "panes/ovpos/PosGrid.h"
#include "platform/Services.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"

#include <QResizeEvent>

#include <algorithm>

namespace ovpos {
namespace {

using common::Deliverable;

// Column indexes. Row 0 holds the captions, so goods rows start at 1.
constexpr int ColNo = 0;
constexpr int ColName = 1;
constexpr int ColQty = 2;
constexpr int ColAmount = 3;

// Design widths of the grid's columns, in twips.
constexpr int32_t DesignWidths[] = { 330, 1335, 645, 960 };

// Defaults of the property bag.
constexpr int32_t DefaultWidth1 = 1700;
constexpr int32_t DefaultWidth2 = 400;
constexpr int32_t DefaultWidth3 = 500;

const common::Module kModule(common::Deliverable::OVPos, "ucPOS");

} // namespace

ucPOS::ucPOS(QWidget *parent)
    : QWidget(parent)
    , mCells(new platform::FlexGridModel(this))
{
    platform::FlexGridModel &grid = *mCells;
    grid.setCols(4);
    grid.setRows(1);
    // One fixed row and one fixed column: the caption row and the number column, which
    // PosGrid::EditCell never opens.
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setTextMatrix(0, ColNo, QStringLiteral("No"));
    grid.setTextMatrix(0, ColName, QStringLiteral("Name"));
    grid.setTextMatrix(0, ColQty, QStringLiteral("Qty"));
    grid.setTextMatrix(0, ColAmount, QStringLiteral("Price"));
    for (int col = 0; col < 4; ++col)
        grid.setColWidth(col, DesignWidths[col]);
    grid.setColFormat(ColAmount, QStringLiteral("#,###.##"));
    // A direct connection, so the column is corrected inside the call that moved the cell.
    connect(
        &grid, &platform::FlexGridModel::RowColChange, this, &ucPOS::fgPointOfSales_RowColChange, Qt::DirectConnection);
}

PosGrid *ucPOS::grid() const
{
    // Built on demand even from a const call, so a caller asking for the grid always gets one.
    return fgPointOfSales ? fgPointOfSales : const_cast<ucPOS *>(this)->mBuildGrid();
}

PosGrid *ucPOS::mBuildGrid()
{
    fgPointOfSales = new PosGrid(*mCells, this);
    fgPointOfSales->setObjectName(QStringLiteral("fgPointOfSales"));
    // The panels give the amount column a narrow width: a small type keeps "Price" and the
    // amounts readable in it.
    QFont small = fgPointOfSales->font();
    small.setPointSizeF(std::min<qreal>(small.pointSizeF(), 7.5));
    fgPointOfSales->setFont(small);
    // An enabled state set before the grid existed lives only in mbEnabled; the new grid takes it
    // here.
    fgPointOfSales->setEnabled(mbEnabled);
    fgPointOfSales->setGeometry(0, 0, width(), height());
    // Direct connections: BeforeEdit and KeyPressEdit pass cancel and keyAscii by reference, and
    // the handlers' writes reach the grid only if they run inside the emit.
    connect(fgPointOfSales, &PosGrid::BeforeEdit, this, &ucPOS::fgPointOfSales_BeforeEdit, Qt::DirectConnection);
    connect(fgPointOfSales, &PosGrid::KeyPressEdit, this, &ucPOS::fgPointOfSales_KeyPressEdit, Qt::DirectConnection);
    connect(fgPointOfSales, &PosGrid::AfterEdit, this, &ucPOS::fgPointOfSales_AfterEdit, Qt::DirectConnection);
    connect(fgPointOfSales, &PosGrid::MouseDown, this, &ucPOS::fgPointOfSales_MouseDown, Qt::DirectConnection);
    return fgPointOfSales;
}

void ucPOS::showEvent(QShowEvent *event)
{
    // A grid not yet built is made and shown here, before the pane's own show handling.
    if (!fgPointOfSales)
        mBuildGrid()->show();
    QWidget::showEvent(event);
}

// The items belong to the host; only the reference goes. The grid goes before the cells it shows.
ucPOS::~ucPOS()
{
    delete fgPointOfSales;
}

int ucPOS::goodsRows() const
{
    // One header row: a collection of 3 lines gives 4 rows and 3 goods rows, and before Initialize
    // this is 0.
    return mCells->Rows() - 1;
}

void ucPOS::setColWidth(int col, int32_t twips)
{
    mCells->setColWidth(col, twips);
}

int32_t ucPOS::ColWidth_1() const
{
    return mCells->ColWidth(ColName);
}

void ucPOS::setColWidth_1(int32_t twips)
{
    setColWidth(ColName, twips);
}

int32_t ucPOS::ColWidth_2() const
{
    return mCells->ColWidth(ColQty);
}

void ucPOS::setColWidth_2(int32_t twips)
{
    setColWidth(ColQty, twips);
}

int32_t ucPOS::ColWidth_3() const
{
    return mCells->ColWidth(ColAmount);
}

void ucPOS::setColWidth_3(int32_t twips)
{
    setColWidth(ColAmount, twips);
}

void ucPOS::Initialize(const POSItemsPtr &colPOSs)
{
    common::Procedure proc = kModule.procedure("Initialize");
    proc.run([&] {
        // A null pointer raises ObjectNotSet before any row changes.
        mcolPOSs = colPOSs;
        if (!mcolPOSs)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        platform::FlexGridModel &grid = *mCells;
        proc.step("01");
        // Sized once before filling: 5 items give rows 0 to 5.
        grid.setRows(mcolPOSs->count() + 1);
        proc.step("02");
        // A row for each line in the collection's order, whatever the numbers (a list with a gap
        // in them, a session's own lines after the list's, which have none).
        int row = 0;
        for (const auto &item : *mcolPOSs) {
            proc.step("03");
            ++row;
            grid.setTextMatrix(row, ColNo, item->POS_NO() > 0 ? QString::number(item->POS_NO()) : QString());
            proc.step("04");
            grid.setTextMatrix(row, ColName, item->POSName());
            // Name and amount cells get the button-face back colour; ChangeDisabledColor later
            // recolours the same two columns.
            grid.setCell(platform::flexcpBackColor, row, ColAmount, QVariant::fromValue(platform::vbcolor::ButtonFace));
            grid.setCell(platform::flexcpBackColor, row, ColName, QVariant::fromValue(platform::vbcolor::ButtonFace));
            // A quantity below 1 leaves both cells empty rather than showing 0. Otherwise the
            // amount is the item's Calculate for that quantity.
            if (item->Qty() < 1) {
                proc.step("07");
                grid.setTextMatrix(row, ColQty, QString());
                grid.setTextMatrix(row, ColAmount, QString());
            } else {
                proc.step("05");
                grid.setTextMatrix(row, ColQty, QString::number(item->Qty()));
                grid.setTextMatrix(row, ColAmount, vbrt::CStr(item->Calculate(item->Qty())));
            }
        }
        platform::DoEvents();
        unsetCursor();
    });
}

void ucPOS::GetPOSs(const POSItems &colCol)
{
    common::Procedure proc = kModule.procedure("GetPOSs");
    proc.run([&] {
        const platform::FlexGridModel &grid = *mCells;
        int row = 0;
        for (const auto &item : colCol) {
            // Row n pairs with the n-th item. Items beyond the last goods row keep their
            // quantities, and rows beyond the last item are not read.
            if (++row > goodsRows())
                break;
            item->setQty(vbrt::CLng(vbrt::Val(grid.TextMatrix(row, ColQty))));
        }
    });
}

double ucPOS::GetTotal()
{
    // Added as currency: a sale of 12.30 and a refund of 12.10 come to 0.2, where doubles give
    // the panels 0.200000000000001 to log.
    vbrt::Currency total;
    common::Procedure proc = kModule.procedure("GetTotal");
    // done is false when proc.run stopped on an error; the total is then reported as 0, not as a
    // partial sum.
    const bool done = proc.run([&] {
        const platform::FlexGridModel &grid = *mCells;
        // The amount cell of every goods row, empty ones included, is read with ValMoney.
        for (int row = 1; row <= goodsRows(); ++row)
            total += common::ValMoney(grid.TextMatrix(row, ColAmount));
    });
    return done ? total.toDouble() : 0.0;
}

bool ucPOS::Enabled() const
{
    return mbEnabled;
}

void ucPOS::setEnabled(bool enabled)
{
    mbEnabled = enabled;
    // Stored even with no grid yet, for mBuildGrid to apply.
    if (fgPointOfSales)
        fgPointOfSales->setEnabled(enabled);
}

bool ucPOS::FixedColIsHidden() const
{
    return mCells->ColHidden(ColNo);
}

void ucPOS::setFixedColIsHidden(bool hidden)
{
    mCells->setColHidden(ColNo, hidden);
}

QVariant ucPOS::ChangeDisabledColor(platform::OleColor vdata)
{
    platform::FlexGridModel &grid = *mCells;
    // Each row on its own: a failure on one row still leaves the others recoloured.
    for (int row = 1; row <= goodsRows(); ++row) {
        common::ignoringErrors([&] {
            grid.setCell(platform::flexcpBackColor, row, ColName, QVariant::fromValue(vdata));
            grid.setCell(platform::flexcpBackColor, row, ColAmount, QVariant::fromValue(vdata));
        });
    }
    // Always an empty QVariant.
    return {};
}

void ucPOS::Clear()
{
    platform::FlexGridModel &grid = *mCells;
    // The rows stay; only the quantity and amount cells of each goods row are emptied.
    for (int row = 1; row <= goodsRows(); ++row) {
        common::ignoringErrors([&] {
            grid.setTextMatrix(row, ColQty, QString());
            grid.setTextMatrix(row, ColAmount, QString());
        });
    }
}

void ucPOS::ClearQuantities()
{
    Clear();
    // With no collection yet, only the cells are emptied.
    if (mcolPOSs) {
        for (const auto &item : *mcolPOSs)
            item->setQty(0);
    }
}

QString ucPOS::GetLogString() const
{
    const platform::FlexGridModel &grid = *mCells;
    QStringList amounts;
    // An empty amount still takes its place: amounts "12.3", empty and "5" give "12.3,,5".
    for (int row = 1; row <= goodsRows(); ++row)
        amounts << grid.TextMatrix(row, ColAmount);
    return amounts.join(QLatin1Char(','));
}

void ucPOS::ReadProperties(const QVariantMap &bag)
{
    // Each value sits in its own guard, so one that fails leaves the others read. A missing key
    // takes its default: with no "2", the quantity column gets 400 twips.
    common::ignoringErrors([&] { setColWidth_1(bag.value(QStringLiteral("1"), DefaultWidth1).toInt()); });
    common::ignoringErrors([&] { setColWidth_2(bag.value(QStringLiteral("2"), DefaultWidth2).toInt()); });
    common::ignoringErrors([&] { setColWidth_3(bag.value(QStringLiteral("3"), DefaultWidth3).toInt()); });
    common::ignoringErrors([&] { setFixedColIsHidden(bag.value(QStringLiteral("FixedColIsHidden"), false).toBool()); });
}

void ucPOS::WriteProperties(QVariantMap &bag) const
{
    // The keys mirror ReadProperties, so a bag written here reads back to the same widths and
    // hidden state.
    common::ignoringErrors([&] { bag.insert(QStringLiteral("1"), ColWidth_1()); });
    common::ignoringErrors([&] { bag.insert(QStringLiteral("2"), ColWidth_2()); });
    common::ignoringErrors([&] { bag.insert(QStringLiteral("3"), ColWidth_3()); });
    common::ignoringErrors([&] { bag.insert(QStringLiteral("FixedColIsHidden"), FixedColIsHidden()); });
}

void ucPOS::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The grid always fills the pane.
    if (fgPointOfSales)
        fgPointOfSales->setGeometry(0, 0, width(), height());
}

void ucPOS::fgPointOfSales_BeforeEdit(int row, int col, bool &cancel)
{
    common::Procedure proc = kModule.procedure("fgPointOfSales_BeforeEdit");
    proc.run([&] {
        // Only quantity cells of goods rows open. Name and amount are refused outright, and so is
        // a quantity outside rows 1 to goodsRows().
        if (col == ColName || col == ColAmount)
            cancel = true;
        else if (col == ColQty && (row < 1 || row > goodsRows()))
            cancel = true;
    });
}

void ucPOS::fgPointOfSales_KeyPressEdit(int, int col, int &keyAscii)
{
    // Only the quantity column filters keys. There '7' (55) passes, 'a' (97) and '-' (45) become 0
    // and are dropped, and codes up to 10 pass.
    if (col != ColQty)
        return;
    // Digits only; control codes (backspace among them) pass.
    if (keyAscii > 10 && (keyAscii < '0' || keyAscii > '9'))
        keyAscii = 0;
}

void ucPOS::fgPointOfSales_RowColChange()
{
    // Cols() > ColQty keeps setCol off a grid with fewer columns. A move to column 0 or 1 lands on
    // ColQty; a move to ColQty or ColAmount stays.
    platform::FlexGridModel &grid = *mCells;
    // A click on a name lands on that row's quantity; the amount column keeps the cursor so
    // that clicks there count.
    if (grid.Col() != ColAmount && grid.Col() != ColQty && grid.Cols() > ColQty)
        grid.setCol(ColQty);
}

void ucPOS::fgPointOfSales_AfterEdit(int row, int col)
{
    common::Procedure proc = kModule.procedure("fgPointOfSales_AfterEdit");
    proc.run([&] {
        platform::FlexGridModel &grid = *mCells;
        // Val then CLng turn the quantity text into the whole number the item and Calculate
        // receive.
        const int32_t q = vbrt::CLng(vbrt::Val(grid.TextMatrix(row, ColQty)));
        if (col == ColQty && row >= 1 && row <= goodsRows()) {
            proc.step("01");
            if (!mcolPOSs)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            // The row is the line's place in the collection.
            const auto &item = mcolPOSs->item(row);
            item->setQty(q);
            proc.step("02");
            const double amount = item->Calculate(q);
            proc.step("03");
            grid.setTextMatrix(row, ColAmount, vbrt::CStr(amount));
            // GridChanged goes out only once the item and the amount cell agree.
            emit GridChanged();
        }
    });
    // The pointer goes back to its default shape after proc.run returns, whatever the edit did.
    platform::pointer().setScreen(platform::PointerDefault);
}

void ucPOS::fgPointOfSales_MouseDown(int button, int row, int col)
{
    platform::FlexGridModel &grid = *mCells;
    // Only a press on the amount cell where the cursor stands counts. A press anywhere else
    // moves the cursor and sells nothing: the cursor left on one row's amount would otherwise
    // sell that row again at the first click on any other goods.
    if (grid.Col() != ColAmount || grid.Row() < grid.FixedRows() || row != grid.Row() || col != ColAmount)
        return;
    // ignoringErrors reports whether the step ran through; only then is the row recomputed through
    // AfterEdit.
    const bool counted = common::ignoringErrors([&] {
        int32_t q = vbrt::CLng(vbrt::Val(grid.TextMatrix(row, ColQty)));
        // Left adds one and right takes one away. Middle (4) writes the quantity back unchanged. A
        // right click on 0 stays at 0 after the clamp.
        if (button == 1)
            ++q;
        else if (button == 2)
            --q;
        if (q < 0)
            q = 0;
        grid.setTextMatrix(row, ColQty, QString::number(q));
    });
    if (counted)
        fgPointOfSales_AfterEdit(row, ColQty);
}

} // namespace ovpos
