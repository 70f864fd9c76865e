#pragma once

#include <QVariant>

#include <cstdint>

namespace platform {
class FlexGridModel;
}

// The console's row procedures for its editable grids. Row 0 is the header row; data rows are
// 1 to Rows - 1. CheckForBlankRows and AddRowIfNeeded report their errors as
// "ovGridCommon:<name>"; the others ignore errors.
namespace common {

// row > 0: removes that row when its text in `column` is empty. row 0: one pass over the data
// rows that removes each row whose text in `column` is empty; after a removal the pass goes on
// with the next index, so of two adjacent blank rows only the first goes.
void CheckForBlankRows(platform::FlexGridModel &grid, int32_t column, int16_t row);

// Adds a row when `row` is the last one.
void AddRowIfNeeded(platform::FlexGridModel &grid, int32_t row);

// Each data row gets its own row number as its text in `column`.
void SetColumnForAllRows(platform::FlexGridModel &grid, int32_t column);

void AddGridRow(platform::FlexGridModel &grid);

// `row` may be any value that converts to a row number.
void RemoveGridRow(platform::FlexGridModel &grid, const QVariant &row);

} // namespace common
