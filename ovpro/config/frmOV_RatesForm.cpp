/*
 * Edits one charge plan (its model, minimum charge and rows of bands) in a grid and writes it back
 * to the charge engine. Initialise takes the plan and engine, sets the minimum charge and selects
 * the plan's model option; optCalcType_Click reloads the rows through mLoadGrid, which places each
 * row by its number, drops blank or repeated-end rows, renumbers them and computes the slice and
 * rate columns. Grid edits pass through BeforeEdit, KeyPressEdit and AfterEdit. An edited end is
 * copied into a hidden minute column, sorted on, checked for duplicates and recomputed, and the
 * current row is kept on the edited band. Apply checks that the plan is complete, that each charge
 * and the minimum charge can be read, then flattens the rows to text and has mbWritePlan try them
 * on a scratch engine before replacing the category's rows. The two try-out panels ask the plan
 * for a charge over a period or for the time a sum buys.
 */
#include "ovpro/config/frmOV_RatesForm.h"

#include "common/ovComFuncs.h"
#include "common/ovGridCommon.h"
#include "ovcalc/clsCalcMain.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/TypedMoney.h"

#include <QTime>

#include <algorithm>

namespace ovpro::config {
namespace {

using platform::FlexGridModel;

// The computed columns' colour, &HC0C000.
constexpr platform::OleColor ComputedColour = platform::RGB(0, 192, 192);
// Minutes in a day; a day-time plan's last band must end at this value, 24:00.
constexpr int MinutesPerDay = 1440;
// The help file's own first topic: the editor has no topic of its own.
constexpr int RatesHelpContext = 0;

// Rate text of a band that is not charged by the minute.
const QString kNotApplicable = QStringLiteral("n/a");
// The test button's caption holds the panel state: cmdTest_Click compares it with kTestShown to
// decide whether to show or hide.
const QString kTestHidden = QStringLiteral("<< Test");
const QString kTestShown = QStringLiteral(">> Test");

bool isDigit(int key)
{
    // ASCII digits only; the end column adds ':' for day-time plans.
    return key >= '0' && key <= '9';
}

QString nowHHMM()
{
    // The current time as "HH:mm", e.g. 09:05; the try-out panels use it as a default start or
    // end.
    return platform::clock().now().time().toString(QStringLiteral("HH:mm"));
}

int32_t minutesOf(const QString &time)
{
    return common::GetMinutesFromTime(time);
}

QString timeOf(int32_t minutes)
{
    return common::FormatMyTime(-1, minutes);
}

// A charge is typed money without a sign, read as a goods price is: a key the reader would not
// take is refused with the whole text, never dropped from the middle of a number. A band that
// ends somewhere needs a charge, as a goods row needs a price: a blank one would make the band
// free without a word, where "0" typed says so.
constexpr vbrt::MoneyForm ChargeForm = vbrt::MoneyForm::Amount;

// Names the field in a refusal message, e.g. row 3 gives "Charge in row 3".
QString chargeField(int row)
{
    return QStringLiteral("Charge in row %1").arg(row);
}

// A time of day past midnight comes round again.
int32_t wrapped(int32_t minutes)
{
    // Only one day is taken off: start 1400 plus 90 minutes gives 1490, which comes back as 50,
    // while exactly 1440 stays as 24:00.
    return minutes > MinutesPerDay ? minutes - MinutesPerDay : minutes;
}

} // namespace

frmOV_RatesForm::frmOV_RatesForm(RatesViewFactory makeView)
    : m_makeView(std::move(makeView))
    , m_options { &optCalcType_0, &optCalcType_1, &optCalcType_2 }
{
    // The time procedures read and write "HH:MM" with ":".
    common::InitTimeSeparator();

    // optCalcType_Click casts the clicked index straight to the model type, so option k must stand
    // for model value k.
    OptionButton::group({ &optCalcType_0, &optCalcType_1, &optCalcType_2 });
    for (int i = 0; i < int(m_options.size()); ++i)
        m_options[size_t(i)]->Click = [this, i] { optCalcType_Click(i); };

    fgChargeMatrix.setUp({ QString(), QStringLiteral("Minutes"), QStringLiteral("Charge"), QStringLiteral("By minute"),
                             QStringLiteral("Time slice"), QStringLiteral("Rate per minute"), QString() },
        { 435, 960, 1065, 900, 810, 1350, 960 }, 1);
    FlexGridModel &grid = fgChargeMatrix.grid();
    grid.setColFormat(ColCharge, QStringLiteral("#,###.##"));
    grid.setColAlignment(ColCharge, platform::flexAlignRightCenter);
    grid.setColAlignment(ColRate, platform::flexAlignRightCenter);
    // The hidden column holds each end as a plain minute count for every model, so sorting and
    // duplicate checks compare "08:30" and 510 alike.
    grid.setColHidden(ColEndMinutes, true);
    QObject::connect(&grid, &FlexGridModel::BeforeEdit, &fgChargeMatrix,
        [this](int row, int col, bool &cancel) { fgChargeMatrix_BeforeEdit(row, col, cancel); });
    QObject::connect(&grid, &FlexGridModel::KeyPressEdit, &fgChargeMatrix,
        [this](int row, int col, int &key) { fgChargeMatrix_KeyPressEdit(row, col, key); });
    QObject::connect(&grid, &FlexGridModel::AfterEdit, &fgChargeMatrix,
        [this](int row, int col) { fgChargeMatrix_AfterEdit(row, col); });
    QObject::connect(&grid, &FlexGridModel::EnterCell, &fgChargeMatrix, [this] { fgChargeMatrix_EnterCell(); });

    cmdAddRow.Click = [this] { cmdAddRow_Click(); };
    cmdDelRow.Click = [this] { cmdDelRow_Click(); };
    cmdApply.Click = [this] { cmdApply_Click(); };
    cmdCancel.Click = [this] { cmdCancel_Click(); };
    cmdHelp.Click = [this] { cmdHelp_Click(); };
    cmdTest.Click = [this] { cmdTest_Click(); };
    // Kept disabled until Initialise has a plan, because every try-out calls plan(), which raises
    // without one.
    cmdTest.setEnabled(false);

    cmdStart.Click = [this] { cmdStart_Click(); };
    cmdEnd.Click = [this] { cmdEnd_Click(); };
    cmdTime.Click = [this] { cmdTime_Click(); };
    cmdCalcPrePaid.Click = [this] { cmdCalcPrePaid_Click(); };
    txtStart_0.LostFocus = [this] { txtStart_Validate(0); };
    txtStart_1.LostFocus = [this] { txtStart_Validate(1); };
    txtEnd.LostFocus = [this] { txtEnd_LostFocus(); };
    txtTimeToUse.Change = [this] { txtTimeToUse_Change(); };
    txtTimeToUse.LostFocus = [this] { txtTimeToUse_LostFocus(); };
    txtMoneyToSpend.Change = [this] { txtMoneyToSpend_Change(); };
    txtMoneyToSpend.LostFocus = [this] { txtMoneyToSpend_LostFocus(); };
    // The results are shown, not typed.
    for (TextBox *result : { &txtTotalTime, &txtCharge, &txtPrePiadTime, &txtPrePaidMoney, &txtEndTime, &txtFormula })
        result->setLocked(true);
    mShowTestArea(false);

    if (m_makeView)
        m_view = m_makeView(*this);
}

frmOV_RatesForm::~frmOV_RatesForm()
{
    // The window is bound to the controls below: it goes first.
    m_view.reset();
}

ovcalc::ICalcName &frmOV_RatesForm::plan() const
{
    // Every use of the plan before Initialise raises ObjectNotSet instead of reading a null
    // pointer.
    if (!mobjCalcName)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *mobjCalcName;
}

int frmOV_RatesForm::dataRows() const
{
    const FlexGridModel &grid = fgChargeMatrix.grid();
    // Example: a header row plus three bands gives 3.
    return grid.Rows() - grid.FixedRows();
}

bool frmOV_RatesForm::Initialise(ovcalc::CalcNamePtr objCalcName, std::shared_ptr<ovcalc::clsCalcMain> objCalcMain)
{
    auto proc = kRatesModule.procedure("Initialise");
    bool result = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        mShowTestArea(false);

        proc.step("02");
        // Both are required; nothing is stored when either is missing.
        if (!objCalcName || !objCalcMain)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        mobjCalcName = std::move(objCalcName);
        mobjCalcMain = std::move(objCalcMain);
        // The name is kept so that mbWritePlan can build or re-add the plan under the same name.
        m_caption = mobjCalcName->Name();

        proc.step("03");
        txtMinCharge.setText(common::FormatMoney(mobjCalcName->MinCharge()));

        proc.step("04");
        FlexGridModel &grid = fgChargeMatrix.grid();
        const auto rows = mobjCalcName->CalcItems();
        // One grid row for each stored band plus the header; the first band's By-minute box starts
        // unchecked.
        grid.setRows((rows ? rows->count() : 0) + 1);
        if (grid.Rows() > grid.FixedRows())
            grid.setCell(platform::flexcpChecked, 1, ColByMinute, platform::flexUnchecked);

        proc.step("05");
        // Set before mSetGUI, which selects the option from this value.
        meCalcType = mobjCalcName->CalcType();

        // Choosing the model's option runs its click, which loads the grid.
        proc.step("06");
        mSetGUI();

        proc.step("07");
        // Reached only when every earlier step ran, so the try-outs open only with a plan in
        // place.
        cmdTest.setEnabled(true);
        result = true;
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void frmOV_RatesForm::ShowModal()
{
    if (m_view)
        m_view->ShowModal();
}

void frmOV_RatesForm::mShowTestArea(bool show)
{
    fraTest.setVisible(show);
    fraPrePaidTest.setVisible(show);
    txtFormula.setVisible(show);
    cmdTest.setCaption(show ? kTestShown : kTestHidden);
}

void frmOV_RatesForm::optCalcType_Click(int Index)
{
    // Index 0, 1 or 2 becomes the model value itself.
    meCalcType = static_cast<ovcalc::ECalcType>(Index);
    // The grid comes back as the engine holds the plan: unsaved edits go with the old model.
    mLoadGrid();
    mSetGUI();
    // Hidden so that results worked out under the old model are not left showing.
    if (TestAreaShown())
        mShowTestArea(false);
}

void frmOV_RatesForm::mLoadGrid()
{
    auto proc = kRatesModule.procedure("mLoadGrid");
    proc.run([&] {
        proc.step("01");
        FlexGridModel &grid = fgChargeMatrix.grid();
        const auto rows = plan().CalcItems();
        if (!rows)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // Each row goes to the grid row of its number; rows the numbers skip stay blank and go
        // below.
        int count = rows->count();
        // Example: bands numbered 1, 2 and 5 give 6 grid rows; rows 3 and 4 get no text and
        // mCheckForBlankRows removes them below.
        for (const auto &row : *rows)
            count = std::max<int>(count, row->RowNumber());
        // Shrinking to the header first drops every old row, so no text from the previous plan
        // remains in rows the new one leaves unfilled.
        grid.setRows(grid.FixedRows());
        grid.setRows(count + 1);

        proc.step("02");
        const bool dayTime = meCalcType == ovcalc::ctDayTime;
        for (const auto &row : *rows) {
            const int r = row->RowNumber();
            // A number of 0 or less would land on the header or outside the grid, so such a band
            // is skipped.
            if (r <= 0)
                continue;
            // Day-time plans show ends and slices as times; the other models show minute counts.
            grid.setTextMatrix(r, ColEnd, dayTime ? timeOf(row->EndMinutes()) : QString::number(row->EndMinutes()));
            grid.setTextMatrix(r, ColTimeSlice, dayTime ? timeOf(row->TimeSlice()) : QString::number(row->TimeSlice()));
            grid.setTextMatrix(r, ColCharge, vbrt::CStr(row->Charge()));
            grid.setTextMatrix(r, ColRow, QString::number(r));
            if (row->By1Minute()) {
                grid.setCell(platform::flexcpChecked, r, ColByMinute, platform::flexChecked);
                grid.setTextMatrix(r, ColRate, common::FormatMoney(row->RatePerMinute(), 3));
            } else {
                grid.setCell(platform::flexcpChecked, r, ColByMinute, platform::flexUnchecked);
                grid.setTextMatrix(r, ColRate, kNotApplicable);
            }
            grid.setTextMatrix(r, ColEndMinutes, QString::number(row->EndMinutes()));
        }

        proc.step("03");
        // With 0, every row without an end is removed, not just one row.
        mCheckForBlankRows(0);
        proc.step("04");
        // Drops a first band ending at 0 and any band whose end repeats the one above.
        mCheckTimeEntries();
        // The rows are numbered 1, 2, 3 ... whatever bands were left out.
        common::SetColumnForAllRows(grid, ColRow);
        proc.step("05");
        mRecalculateTimePeriods();
    });
}

void frmOV_RatesForm::mSetGUI()
{
    auto proc = kRatesModule.procedure("mSetGUI");
    proc.run([&] {
        proc.step("01");
        optCalcType(static_cast<int>(meCalcType)).setValue(true);

        proc.step("02");
        FlexGridModel &grid = fgChargeMatrix.grid();
        // The end column's heading tells which form of entry the model expects.
        grid.setTextMatrix(
            0, ColEnd, meCalcType == ovcalc::ctDayTime ? QStringLiteral("hh:mm") : QStringLiteral("Minutes"));

        proc.step("03");
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            // Slice through rate are tinted as computed; a band not charged by the minute shows
            // "n/a" as its rate.
            grid.setCell(platform::flexcpBackColor, r, ColTimeSlice, r, ColRate,
                QVariant::fromValue<platform::OleColor>(ComputedColour));
            if (grid.Cell(platform::flexcpChecked, r, ColByMinute).toInt() != platform::flexChecked)
                grid.setTextMatrix(r, ColRate, kNotApplicable);
        }
    });
}

void frmOV_RatesForm::mRecalculateTimePeriods()
{
    auto proc = kRatesModule.procedure("mRecalculateTimePeriods");
    proc.run([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            proc.step("01");
            // The ends are whole numbers of the 16-bit kind: a band ending from 32768 minutes
            // on overflows.
            const int16_t previousEnd
                = r == grid.FixedRows() ? int16_t(0) : vbrt::CInt(vbrt::Val(grid.TextMatrix(r - 1, ColEndMinutes)));
            const int16_t thisEnd = vbrt::CInt(vbrt::Val(grid.TextMatrix(r, ColEndMinutes)));

            proc.step("02");
            int32_t slice = 0;
            if (meCalcType == ovcalc::ctDayTime) {
                // Day-time slice is the gap between ends: ends 480 (08:00) and 750 (12:30) give a
                // second slice of 270 minutes; other models use the end itself.
                slice = thisEnd - previousEnd;
                grid.setTextMatrix(r, ColTimeSlice, timeOf(slice));
            } else {
                slice = thisEnd;
                grid.setTextMatrix(r, ColTimeSlice, QString::number(thisEnd));
            }

            proc.step("03");
            // A zero slice leaves the rate blank rather than showing a rate per minute of nothing.
            grid.setTextMatrix(r, ColRate, slice == 0 ? QString() : msRate(r));
        }
    });
}

double frmOV_RatesForm::mdblGetChPerMin(int Row)
{
    auto proc = kRatesModule.procedure("mdblGetChPerMin");
    double result = 0.0;
    proc.run([&] {
        const FlexGridModel &grid = fgChargeMatrix.grid();
        const QString sliceText = grid.TextMatrix(Row, ColTimeSlice);
        const double slice
            = meCalcType == ovcalc::ctDayTime ? double(minutesOf(sliceText)) : vbrt::Round(vbrt::Val(sliceText));
        const double charge = vbrt::Val(grid.TextMatrix(Row, ColCharge));
        // Example: a charge of 5.40 over 270 minutes gives 0.02 per minute; a slice of 0 or less
        // gives 0 and is never divided by.
        result = slice > 0 ? charge / slice : 0.0;
    });
    return result;
}

QString frmOV_RatesForm::msRate(int Row)
{
    // The money form shows two decimals of the rate rounded to three.
    return common::FormatMoney(mdblGetChPerMin(Row), 3);
}

void frmOV_RatesForm::mSortRows()
{
    common::ignoringErrors([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        if (dataRows() < 1)
            return;
        // The sort works on the current column, so that column is moved to the hidden minute
        // column for the sort and then put back.
        const int col = grid.Col();
        grid.setCol(ColEndMinutes);
        grid.setSort(platform::flexSortNumericAscending);
        grid.setCol(col);
        platform::DoEvents();
        // Only the first data row is checked, and it is removed only when its end, charge and rate
        // are all empty; the rows are then renumbered in their new order.
        mCheckForBlankRows(grid.FixedRows());
        common::SetColumnForAllRows(grid, ColRow);
    });
}

void frmOV_RatesForm::mCheckForBlankRows(int Row)
{
    auto proc = kRatesModule.procedure("mCheckForBlankRows");
    proc.run([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        // A positive row checks that row alone; 0 sweeps the whole grid for rows with no end.
        if (Row > 0) {
            if (Row < grid.Rows() && grid.TextMatrix(Row, ColEnd).isEmpty() && grid.TextMatrix(Row, ColCharge).isEmpty()
                && grid.TextMatrix(Row, ColRate).isEmpty())
                grid.RemoveItem(Row);
            return;
        }
        // From the last row up, starting again after each removal, so that no blank row is
        // passed over.
        bool removed = true;
        while (removed) {
            removed = false;
            for (int r = grid.Rows() - 1; r >= grid.FixedRows(); --r) {
                if (grid.TextMatrix(r, ColEnd).isEmpty()) {
                    grid.RemoveItem(r);
                    removed = true;
                    break;
                }
            }
        }
    });
}

void frmOV_RatesForm::mCheckTimeEntries()
{
    auto proc = kRatesModule.procedure("mCheckTimeEntries");
    proc.run([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        const auto end = [&](int r) { return vbrt::Val(grid.TextMatrix(r, ColEndMinutes)); };
        bool removed = true;
        while (removed) {
            removed = false;
            for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
                const bool first = r == grid.FixedRows();
                // Example: ends 0, 60, 60, 120 lose the 0 in the first pass and one 60 in the
                // next; a third pass finds nothing and ends the loop.
                if ((first && end(r) == 0) || (!first && end(r) == end(r - 1))) {
                    grid.RemoveItem(r);
                    removed = true;
                    break;
                }
            }
        }
    });
}

void frmOV_RatesForm::fgChargeMatrix_BeforeEdit(int Row, int Col, bool &Cancel)
{
    const FlexGridModel &grid = fgChargeMatrix.grid();
    if (Col == ColCharge) {
        // A charge belongs to a band that ends somewhere.
        const QString end = grid.TextMatrix(Row, ColEnd);
        // An empty or zero end cancels the edit; otherwise the old charge is saved so that
        // AfterEdit can put it back if the new text is refused.
        if (end.isEmpty() || vbrt::Val(end) == 0)
            Cancel = true;
        else
            m_editedCharge = grid.TextMatrix(Row, ColCharge);
    } else if (Col == ColTimeSlice) {
        // The slice is always computed, never typed.
        Cancel = true;
    }
}

void frmOV_RatesForm::fgChargeMatrix_KeyPressEdit(int, int Col, int &KeyAscii)
{
    // Control codes up to 10, backspace among them, always pass.
    if (KeyAscii <= 10)
        return;
    // A charge takes every key: its reader refuses what is no amount once the cell is left.
    if (Col == ColEnd) {
        // Any other key is swallowed by setting it to 0.
        if (!isDigit(KeyAscii) && !(meCalcType == ovcalc::ctDayTime && KeyAscii == ':'))
            KeyAscii = 0;
    }
}

void frmOV_RatesForm::fgChargeMatrix_EnterCell()
{
    common::ignoringErrors([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        // The computed columns are passed by: the rate to the charge, the slice to the end.
        if (grid.Col() == ColRate)
            grid.setCol(ColCharge);
        else if (grid.Col() == ColTimeSlice)
            grid.setCol(ColEnd);
    });
}

void frmOV_RatesForm::fgChargeMatrix_AfterEdit(int Row, int Col)
{
    auto proc = kRatesModule.procedure("fgChargeMatrix_AfterEdit");
    proc.run([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        if (Col == ColEnd) {
            proc.step("01");
            if (meCalcType == ovcalc::ctDayTime) {
                // A day-time entry is tidied into a time first, and its minute count is taken from
                // the tidied text.
                grid.setTextMatrix(Row, ColEnd, common::FormatTimeEntry(grid.TextMatrix(Row, ColEnd)));
                grid.setTextMatrix(Row, ColEndMinutes, QString::number(minutesOf(grid.TextMatrix(Row, ColEnd))));
            } else {
                grid.setTextMatrix(Row, ColEndMinutes, grid.TextMatrix(Row, ColEnd));
            }
            grid.setTextMatrix(Row, ColRate, msRate(Row));
            proc.step("02");
            // The current row follows the edited band to its place (or, when it went as a
            // second band of one end, to the band that ends there).
            const QString end = grid.TextMatrix(Row, ColEndMinutes);
            // The edited row is marked before the sort moves it. mFollowEditedRow looks for the
            // mark, and if mCheckTimeEntries removed the row as a duplicate, it falls back to the
            // saved end.
            grid.setRowData(Row, true);
            mSortRows();
            mCheckTimeEntries();
            common::SetColumnForAllRows(grid, ColRow);
            mRecalculateTimePeriods();
            mFollowEditedRow(end);
        } else if (Col == ColCharge) {
            proc.step("03");
            const vbrt::TypedMoney charge = vbrt::TypedMoney::read(grid.TextMatrix(Row, ColCharge), ChargeForm);
            // A charge that can be read is rewritten in its plain form; an unreadable one puts the
            // saved charge back and tells why.
            if (charge.taken()) {
                grid.setTextMatrix(Row, ColCharge, vbrt::CStr(charge.amount()));
            } else if (charge.outcome() != vbrt::TypedMoney::Outcome::Empty) {
                // The cell keeps the charge it had.
                grid.setTextMatrix(Row, ColCharge, m_editedCharge);
                platform::MsgBox(charge.refusal(chargeField(Row)), platform::vb::Exclamation, kRatesModule.title());
            }
            // A blank charge stays blank, for Apply to ask for.
            grid.setTextMatrix(Row, ColRate, msRate(Row));
        } else if (Col == ColByMinute) {
            proc.step("04");
            const bool byMinute = grid.Cell(platform::flexcpChecked, Row, ColByMinute).toInt() == platform::flexChecked;
            // Ticking the box shows the computed rate; unticking it shows "n/a".
            grid.setTextMatrix(Row, ColRate, byMinute ? msRate(Row) : kNotApplicable);
        }
        proc.step("05");
        // Re-tints the computed columns of every row and sets "n/a" where needed, after every kind
        // of edit.
        mSetGUI();
    });
}

void frmOV_RatesForm::cmdAddRow_Click()
{
    common::ignoringErrors([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        // The new row goes at the bottom with its By-minute box unchecked.
        grid.setRows(grid.Rows() + 1);
        grid.setCell(platform::flexcpChecked, grid.Rows() - 1, ColByMinute, platform::flexUnchecked);
        mSetGUI();
    });
}

void frmOV_RatesForm::cmdDelRow_Click()
{
    common::ignoringErrors([&] {
        FlexGridModel &grid = fgChargeMatrix.grid();
        if (dataRows() < 1)
            return;
        // Removes the current row, then re-sorts and renumbers the rest.
        grid.RemoveItem(grid.Row());
        mSortRows();
    });
}

void frmOV_RatesForm::mFollowEditedRow(const QString &sEnd)
{
    FlexGridModel &grid = fgChargeMatrix.grid();
    int found = -1;
    // Every mark is cleared, so none stays for a later edit; if several are found, the last one
    // wins.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (grid.RowData(r).toBool()) {
            found = r;
            grid.setRowData(r, QVariant());
        }
    }
    // Used only when no mark survived: the first row with the same minute end.
    for (int r = grid.FixedRows(); found < 0 && r < grid.Rows(); ++r) {
        if (vbrt::Val(grid.TextMatrix(r, ColEndMinutes)) == vbrt::Val(sEnd))
            found = r;
    }
    if (found >= 0)
        grid.setRow(found);
}

bool frmOV_RatesForm::mbValidate()
{
    auto proc = kRatesModule.procedure("mbValidate");
    bool result = false;
    proc.run([&] {
        // Only day-time plans must reach 24:00; other models are always accepted.
        if (meCalcType != ovcalc::ctDayTime) {
            result = true;
            return;
        }
        proc.step("01");
        // A day ends at 24:00: a day-time plan must price every minute of it. Without rows the
        // last row is the header, whose empty end is no number.
        const FlexGridModel &grid = fgChargeMatrix.grid();
        if (vbrt::CInt(grid.TextMatrix(grid.Rows() - 1, ColEndMinutes)) == MinutesPerDay) {
            result = true;
            return;
        }
        proc.step("02");
        platform::MsgBox(QStringLiteral("Incomplete settings. Last entry should be for 24:00"),
            platform::vb::Exclamation, kRatesModule.title());
        // The band to mend is the last one.
        common::ignoringErrors([&] {
            FlexGridModel &cells = fgChargeMatrix.grid();
            cells.setRow(cells.Rows() - 1);
            cells.setCol(ColEnd);
            // The grid's row and column are set here; this signal asks the window to move the
            // focus to the grid.
            emit fgChargeMatrix.focusRequested();
        });
    });
    return result;
}

QString frmOV_RatesForm::msGetGridRow(int Row)
{
    auto proc = kRatesModule.procedure("msGetGridRow");
    QString result;
    proc.run([&] {
        const FlexGridModel &grid = fgChargeMatrix.grid();
        const QString slice = grid.TextMatrix(Row, ColTimeSlice);
        // Field order: row number, end as shown, charge, 1 or 0 for by-minute, slice in minutes (a
        // day-time slice of 270 minutes is written as 270, not as a time), rate text, end minutes.
        const QStringList fields {
            grid.TextMatrix(Row, ColRow),
            grid.TextMatrix(Row, ColEnd),
            grid.TextMatrix(Row, ColCharge),
            grid.Cell(platform::flexcpChecked, Row, ColByMinute).toInt() == platform::flexChecked ? QStringLiteral("1")
                                                                                                  : QStringLiteral("0"),
            meCalcType == ovcalc::ctDayTime ? QString::number(minutesOf(slice)) : slice,
            grid.TextMatrix(Row, ColRate),
            grid.TextMatrix(Row, ColEndMinutes),
        };
        result = fields.join(QLatin1Char('I'));
    });
    return result;
}

QString frmOV_RatesForm::msGetRowsText()
{
    const FlexGridModel &grid = fgChargeMatrix.grid();
    QString text;
    // Rows are joined with '@', fields within a row with 'I'.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r)
        text += msGetGridRow(r) + QLatin1Char('@');
    // Without a row there is no final "@" to drop.
    if (text.isEmpty())
        vbrt::raise(vbrt::errnum::InvalidProcedureCall);
    text.chop(1);
    return text;
}

bool frmOV_RatesForm::mbChargesTaken()
{
    // A charge the editor did not type itself (one stored before charges were read so) is read
    // here as if typed: the first one not taken, or left blank in a band with an end, is
    // refused, and the plan stays as it is.
    FlexGridModel &grid = fgChargeMatrix.grid();
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        const vbrt::TypedMoney charge = vbrt::TypedMoney::read(grid.TextMatrix(r, ColCharge), ChargeForm);
        const bool hasEnd = !grid.TextMatrix(r, ColEnd).trimmed().isEmpty();
        // A charge passes when it can be read, or when it is blank in a row that has no end.
        if (charge.taken() || (charge.outcome() == vbrt::TypedMoney::Outcome::Empty && !hasEnd))
            continue;
        platform::MsgBox(charge.refusal(chargeField(r)), platform::vb::Exclamation, kRatesModule.title());
        grid.setRow(r);
        grid.setCol(ColCharge);
        emit fgChargeMatrix.focusRequested();
        return false;
    }
    return true;
}

bool frmOV_RatesForm::mbWritePlan(const QString &sRows, double dMinCharge)
{
    if (!mobjCalcMain)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    // The new plan is built on its own first: only rows the engine takes may replace those of
    // the category, whose rows, minimum charge and model otherwise stay as they were.
    ovcalc::clsCalcMain trial;
    trial.CreateCalcElement(QString());
    const ovcalc::CalcNamePtr built = trial.AddCalcName(m_caption, meCalcType);
    if (!built || !built->CreateCalcItems(sRows))
        return false;

    ovcalc::CalcNamePtr target = mobjCalcName;
    // When the model has changed, the old plan is removed and a new one is added under the same
    // name; mobjCalcName then points to the new plan.
    if (meCalcType != plan().CalcType()) {
        mobjCalcMain->RemoveCalcName(mobjCalcName);
        platform::DoEvents();
        target = mobjCalcMain->AddCalcName(m_caption, meCalcType);
        if (!target)
            return false;
        mobjCalcName = target;
    }
    // The minimum charge is set before the rows, and the result is whether the engine took the
    // rows.
    target->setMinCharge(dMinCharge);
    return target->CreateCalcItems(sRows);
}

void frmOV_RatesForm::cmdApply_Click()
{
    auto proc = kRatesModule.procedure("cmdApply_Click");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        // Checks in order: completeness, each charge, then the minimum charge; the first failure
        // leaves the dialog open.
        if (!mbValidate())
            return;
        proc.step("02");
        if (!mbChargesTaken())
            return;
        const vbrt::TypedMoney minCharge = vbrt::TypedMoney::read(txtMinCharge.Text(), ChargeForm);
        // A blank minimum charge passes; only text that cannot be read as an amount is refused.
        if (!minCharge.taken() && minCharge.outcome() != vbrt::TypedMoney::Outcome::Empty) {
            platform::MsgBox(
                minCharge.refusal(QStringLiteral("Minimum charge")), platform::vb::Exclamation, kRatesModule.title());
            txtMinCharge.setFocus();
            return;
        }
        proc.step("03");
        const QString rows = msGetRowsText();
        proc.step("04");
        // The dialog hides only once the plan is written.
        if (mbWritePlan(rows, minCharge.amount().toDouble()) && m_view)
            m_view->Hide();
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void frmOV_RatesForm::cmdCancel_Click()
{
    common::ignoringErrors([&] {
        if (m_view)
            m_view->Hide();
    });
}

void frmOV_RatesForm::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    common::ignoringErrors([&] {
        // Only the close box is checked: an incomplete day-time plan cancels the close, while a
        // close by code is never blocked here.
        if (UnloadMode == 0 && !mbValidate())
            Cancel = true;
    });
}

void frmOV_RatesForm::cmdHelp_Click()
{
    platform::help().show(QString(), RatesHelpContext);
}

void frmOV_RatesForm::cmdTest_Click()
{
    // Shows the panel when the caption says it is hidden, and hides it otherwise.
    mShowTestArea(cmdTest.Caption() != kTestShown);
}

// ---- the try-out panels -------------------------------------------------------------------------

void frmOV_RatesForm::cmdStart_Click()
{
    txtStart_0.setText(nowHHMM());
}

void frmOV_RatesForm::cmdEnd_Click()
{
    txtEnd.setText(nowHHMM());
}

void frmOV_RatesForm::txtStart_Validate(int Index)
{
    TextBox &box = Index == 0 ? txtStart_0 : txtStart_1;
    common::ignoringErrors(
        [&] { box.setText(box.Text().isEmpty() ? nowHHMM() : common::FormatTimeEntry(box.Text())); });
}

void frmOV_RatesForm::txtEnd_LostFocus()
{
    common::ignoringErrors([&] { txtEnd.setText(common::FormatTimeEntry(txtEnd.Text())); });
}

void frmOV_RatesForm::cmdTime_Click()
{
    common::ignoringErrors([&] {
        const int32_t start = minutesOf(txtStart_0.Text());
        const int32_t end = minutesOf(txtEnd.Text());
        int32_t duration = 0;
        // Example: start 22:00 (1320) and end 01:30 (90) give 90 + 1440 − 1320 = 210 minutes;
        // equal times give 0 and no charge is asked for.
        if (end > start)
            duration = end - start;
        else if (end < start)
            duration = end + MinutesPerDay - start;
        txtTotalTime.setText(timeOf(duration));
        double charge = duration > 0 ? plan().Calculate(start, end) : 0.0;
        // The charge never falls below the plan's minimum, even for a period of 0.
        if (charge < plan().MinCharge())
            charge = plan().MinCharge();
        txtCharge.setText(common::FormatMoney(charge));
        txtFormula.setText(plan().Formula());
    });
}

void frmOV_RatesForm::cmdCalcPrePaid_Click()
{
    common::ignoringErrors([&] {
        txtFormula.setText(QString());
        if (txtStart_1.Text().isEmpty())
            txtStart_1.setText(nowHHMM());
        const int32_t start = minutesOf(txtStart_1.Text());
        int32_t time = 0;
        int32_t end = 0;
        double amount = 0.0;
        // A time, when given, takes priority; money is read only when no time was typed.
        if (!txtTimeToUse.Text().isEmpty()) {
            time = minutesOf(txtTimeToUse.Text());
            end = wrapped(start + time);
            amount = plan().Calculate(start, end);
            if (amount < plan().MinCharge())
                amount = plan().MinCharge();
        } else if (!txtMoneyToSpend.Text().isEmpty()) {
            amount = vbrt::TypedMoney::read(txtMoneyToSpend.Text(), vbrt::MoneyForm::Amount).amount().toDouble();
            if (amount < plan().MinCharge())
                amount = plan().MinCharge();
            // With a sum below the minimum charge, the time is worked out for the minimum instead.
            time = plan().DeriveTime(amount, start);
            end = wrapped(start + time);
        }
        txtPrePiadTime.setText(timeOf(time));
        txtPrePaidMoney.setText(common::FormatMoney(amount));
        txtEndTime.setText(timeOf(end));
        txtFormula.setText(plan().Formula());
    });
}

void frmOV_RatesForm::txtTimeToUse_Change()
{
    // The time and the money to buy it with exclude each other.
    const bool typed = !txtTimeToUse.Text().isEmpty();
    // Locked and greyed while a time is typed, so only one of the two inputs is in use.
    txtMoneyToSpend.setLocked(typed);
    txtMoneyToSpend.setBackColor(typed ? platform::vbcolor::ButtonFace : platform::vbcolor::WindowBackground);
}

void frmOV_RatesForm::txtMoneyToSpend_Change()
{
    const bool typed = !txtMoneyToSpend.Text().isEmpty();
    txtTimeToUse.setLocked(typed);
    txtTimeToUse.setBackColor(typed ? platform::vbcolor::ButtonFace : platform::vbcolor::WindowBackground);
}

void frmOV_RatesForm::txtTimeToUse_LostFocus()
{
    common::ignoringErrors([&] {
        if (!txtTimeToUse.Text().isEmpty())
            txtTimeToUse.setText(common::FormatTimeEntry(txtTimeToUse.Text()));
    });
}

void frmOV_RatesForm::txtMoneyToSpend_LostFocus()
{
    common::ignoringErrors([&] {
        const QString text = txtMoneyToSpend.Text();
        if (text.isEmpty())
            return;
        // A text that is no amount is taken away rather than read as some number ("2,5" as 25).
        const vbrt::TypedMoney money = vbrt::TypedMoney::read(text, vbrt::MoneyForm::Amount);
        txtMoneyToSpend.setText(money.taken() ? common::FormatMoney(money.amount().toDouble()) : QString());
    });
}

} // namespace ovpro::config
