#pragma once

#include "ovprint/ISpreadsheetApp.h"

#include <QString>

#include <memory>

namespace ovdblib {
class clsOVRegPrint;
}
namespace platform {
class FlexGridModel;
}

namespace ovprint {

// The map grid of the receipt set-up and the spreadsheet bill printed through it: the part of
// frmFlexPrint that needs no window. The set-up dialog runs it over its own grid; the bill
// printer creates one for each spreadsheet bill and lets it go afterwards, which closes the
// workbook and quits the spreadsheet application.
//
// The map grid has 17 rows and 3 columns, row 0 and column 0 fixed: column 0 names the bill
// field, column 1 holds the cell of the template that receives it, and the hidden column 2
// receives the field's value while a bill is printed.
class FlexPrintEngine
{
public:
    enum MapRow {
        rowPCNo = 1,
        rowReceiptNo = 2,
        rowTimeAll = 4,
        rowStartTime = 5,
        rowEndTime = 6,
        rowSpentTime = 7,
        rowGoods = 9,
        rowUserName = 11,
        rowUserCharge = 12,
        rowTotal = 14,
        rowDateTime = 16,
    };
    static constexpr int MapRows = 17;
    static constexpr int MapCols = 3;
    static constexpr int colCell = 1;
    static constexpr int colValue = 2;

    // Works on a grid of its own.
    FlexPrintEngine(std::shared_ptr<ovdblib::clsOVRegPrint> settings, SpreadsheetFactory spreadsheets);
    // Works on the dialog's grid, which must outlive it.
    FlexPrintEngine(platform::FlexGridModel &grid, std::shared_ptr<ovdblib::clsOVRegPrint> settings,
        SpreadsheetFactory spreadsheets);
    // Closes the workbook and quits the spreadsheet application, if they are still held.
    ~FlexPrintEngine();
    FlexPrintEngine(const FlexPrintEngine &) = delete;
    FlexPrintEngine &operator=(const FlexPrintEngine &) = delete;

    platform::FlexGridModel &grid() { return *m_grid; }

    // Shape, field names, column widths and the hidden value column of a new map grid.
    static void SetUpMapGrid(platform::FlexGridModel &grid);
    // The template's cell map: its name in lower case with every ".xls" turned into ".fgt"
    // ("Bill.XLS" -> "bill.fgt", "bill.xlsx" -> "bill.fgtx").
    static QString MapFileName(const QString &templateName);
    // Column 1 of the blank separator rows (3, 8, 10, 13, 15) takes no cell.
    static bool MapRowTakesCell(int row);

    // Loads the map from the printing library's folder. A missing file is a warning to set the
    // template up again, and leaves no field mapped.
    void mLoadGrid(const QString &sFileName);
    // Fills the value column from the bill data string.
    bool mbPopulateGrid(const QString &sData);
    // Opens the template and writes the mapped values into its first worksheet.
    bool mbPopulateExcel();
    // Closes the workbook without saving and quits the application; failures are ignored.
    void mCloseExcel();

    // Prints one bill through the template named in the print settings.
    void PrintExcel(const QString &sData);

private:
    std::unique_ptr<platform::FlexGridModel> m_ownGrid;
    platform::FlexGridModel *m_grid;
    std::shared_ptr<ovdblib::clsOVRegPrint> m_settings;
    SpreadsheetFactory m_spreadsheets;

    std::unique_ptr<ISpreadsheetApp> m_excel;
    std::shared_ptr<ISpreadsheetWorkbook> m_workbook;
    QString m_template;
    // The layout choice is held as the text of a truth value, as the set-up keeps it.
    QString m_vertical;
    bool m_onlyValues = false;
};

} // namespace ovprint
