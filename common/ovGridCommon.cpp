/*
 * Implements the grid row helpers on platform::FlexGridModel. CheckForBlankRows and AddRowIfNeeded
 * run under OVPro Procedures placed "ovGridCommon:<name>"; the other three swallow errors through
 * ignoringErrors. rowNumber turns RemoveGridRow's QVariant into a row index.
 */
#include "common/ovGridCommon.h"

#include "common/modErrorHandling.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"

namespace common {
namespace {

int32_t rowNumber(const QVariant &row)
{
    // Text goes through CLng; any other value must convert to a number, or a type mismatch is
    // raised and RemoveGridRow drops it.
    if (row.typeId() == QMetaType::QString)
        return vbrt::CLng(row.toString());
    bool ok = false;
    const double value = row.toDouble(&ok);
    if (!ok)
        vbrt::raise(vbrt::errnum::TypeMismatch);
    return vbrt::CLng(value);
}

} // namespace

void CheckForBlankRows(platform::FlexGridModel &grid, int32_t column, int16_t row)
{
    Procedure proc(Deliverable::OVPro, QStringLiteral("ovGridCommon:CheckForBlankRows"));
    proc.run([&] {
        if (row > 0) {
            proc.step("01");
            if (grid.TextMatrix(row, column).isEmpty())
                grid.RemoveItem(row);
        } else if (row == 0) {
            proc.step("02");
            // The bound is fixed at the start while removals shrink the grid; the i < Rows() test
            // stops reads past the end.
            const int rowsAtStart = grid.Rows();
            for (int i = 1; i < rowsAtStart; ++i) {
                if (i < grid.Rows() && grid.TextMatrix(i, column).isEmpty())
                    grid.RemoveItem(i);
            }
        }
    });
}

void AddRowIfNeeded(platform::FlexGridModel &grid, int32_t row)
{
    Procedure proc(Deliverable::OVPro, QStringLiteral("ovGridCommon:AddRowIfNeeded"));
    proc.run([&] {
        proc.step("01");
        // Grows only when row is the last index: with 5 rows, only row 4 adds a sixth. qint64
        // keeps row + 1 from overflowing.
        if (grid.Rows() == qint64(row) + 1)
            grid.setRows(grid.Rows() + 1);
    });
}

void SetColumnForAllRows(platform::FlexGridModel &grid, int32_t column)
{
    ignoringErrors([&] {
        // Row 0, the header, is left alone.
        for (int row = 1; row < grid.Rows(); ++row)
            grid.setTextMatrix(row, column, QString::number(row));
    });
}

void AddGridRow(platform::FlexGridModel &grid)
{
    ignoringErrors([&] { grid.setRows(grid.Rows() + 1); });
}

void RemoveGridRow(platform::FlexGridModel &grid, const QVariant &row)
{
    ignoringErrors([&] { grid.RemoveItem(rowNumber(row)); });
}

} // namespace common
