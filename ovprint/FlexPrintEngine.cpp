/*
 * Prints a spreadsheet bill: it loads a template's cell map into the map grid, fills the grid's
 * hidden value column from the bill data string, writes the filled values into the template's
 * first worksheet, prints it and closes it. PrintExcel sets the order: it reads the settings, then
 * calls mLoadGrid, mbPopulateGrid and mbPopulateExcel, then PrintOut and mCloseExcel.
 * mbPopulateExcel reads only what mbPopulateGrid left in the value column. The spreadsheet
 * application and workbook stay in m_excel and m_workbook until mCloseExcel or the destructor
 * releases them. Each bool result is true only when its whole body ran to its last step.
 */
#include "ovprint/FlexPrintEngine.h"

#include "common/modErrorHandling.h"
#include "ovdblib/clsOVRegPrint.h"
#include "ovprint/modMain.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

namespace ovprint {
namespace {

// Names the procedures below and titles their message boxes.
const common::Module kModule(common::Deliverable::OVPrint, "frmFlexPrint");

} // namespace

// m_ownGrid is declared before m_grid, so it is built first and m_grid can take its pointer.
FlexPrintEngine::FlexPrintEngine(std::shared_ptr<ovdblib::clsOVRegPrint> settings, SpreadsheetFactory spreadsheets)
    : m_ownGrid(std::make_unique<platform::FlexGridModel>())
    , m_grid(m_ownGrid.get())
    , m_settings(std::move(settings))
    , m_spreadsheets(std::move(spreadsheets))
{
    SetUpMapGrid(*m_grid);
}

// m_ownGrid stays empty here. SetUpMapGrid rewrites the dialog grid's shape, its column 0 names
// and its header cell.
FlexPrintEngine::FlexPrintEngine(
    platform::FlexGridModel &grid, std::shared_ptr<ovdblib::clsOVRegPrint> settings, SpreadsheetFactory spreadsheets)
    : m_grid(&grid)
    , m_settings(std::move(settings))
    , m_spreadsheets(std::move(spreadsheets))
{
    SetUpMapGrid(*m_grid);
}

FlexPrintEngine::~FlexPrintEngine()
{
    // mCloseExcel resets both pointers, so it does nothing when PrintExcel has already closed the
    // workbook.
    mCloseExcel();
}

void FlexPrintEngine::SetUpMapGrid(platform::FlexGridModel &grid)
{
    grid.setRows(MapRows);
    grid.setCols(MapCols);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    // Entry i names map row i, matching MapRow (for example names[4] is rowTimeAll). The blank
    // entries are the separator rows that MapRowTakesCell rejects.
    static const char *const names[MapRows] = {
        "Receipt Fields:",
        "PC No",
        "Receipt No",
        "",
        "Time All",
        "[start time]",
        "[end time]",
        "[spent time]",
        "",
        "Goods",
        "",
        "User Name",
        "User Charge",
        "",
        "Total",
        "",
        "Date and Time",
    };
    for (int row = 0; row < MapRows; ++row)
        grid.setTextMatrix(row, 0, QString::fromLatin1(names[row]));
    grid.setTextMatrix(0, colCell, QStringLiteral("Excel Cells:"));
    grid.setColWidth(0, 1245);
    grid.setColWidth(colCell, 1365);
    grid.setColWidth(colValue, 1110);
    // The value column is filled only while a bill is printed, so it stays out of sight in the
    // set-up.
    grid.setColHidden(colValue, true);
}

QString FlexPrintEngine::MapFileName(const QString &templateName)
{
    // Lowering the name first lets ".XLS" match. A name without ".xls" comes back only lowered:
    // "Bill.ODS" gives "bill.ods".
    return templateName.toLower().replace(QStringLiteral(".xls"), QStringLiteral(".fgt"));
}

bool FlexPrintEngine::MapRowTakesCell(int row)
{
    // Row 0, the fixed header, also gives true.
    return row != 3 && row != 8 && row != 10 && row != 13 && row != 15;
}

void FlexPrintEngine::mLoadGrid(const QString &sFileName)
{
    common::Procedure proc = kModule.procedure("mLoadGrid");
    proc.run(
        [&] {
            platform::HourglassScope hourglass;
            proc.step("01");
            // The map is looked up in the library's folder, where mbPopulateExcel also opens the
            // template.
            m_grid->LoadGrid(platform::joinPath(platform::dllFolder(), sFileName), platform::flexFileCommaText);
        },
        [&](const vbrt::VbError &e) {
            // Only a missing file is handled here. For any other error the handler returns false.
            if (e.number() != vbrt::errnum::FileNotFound)
                return false;
            // Resets the pointer so the warning is not shown under the hourglass.
            platform::pointer().setScreen(platform::PointerDefault);
            platform::MsgBox(QStringLiteral("Could not locate file: ") + sFileName + QStringLiteral("\r\n in ")
                    + platform::dllFolder() + QStringLiteral(" directory.\r\n\r\n")
                    + QStringLiteral("Please setup template for the receipt again"),
                platform::vb::Exclamation, kModule.title());
            // No field is mapped until the template is set up again.
            m_grid->Clear(platform::flexClearScrollable, platform::flexClearText);
            return true;
        });
}

bool FlexPrintEngine::mbPopulateGrid(const QString &sData)
{
    common::Procedure proc = kModule.procedure("mbPopulateGrid");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        platform::FlexGridModel &g = *m_grid;
        // A field counts as mapped when column 1 names a cell. Unmapped rows get "" in the value
        // column, which also clears values left by an earlier bill on the same grid.
        const auto mapped = [&](int row) { return !g.TextMatrix(row, colCell).isEmpty(); };

        proc.step("01");
        const QStringList times = GetTimeArray(sData);
        const QStringList goods = GetGoodsArray(sData, m_onlyValues);
        const QStringList user = GetUserArray(sData);
        // m_vertical holds the truth value as text, so it is turned back into a bool here.
        const bool vertical = vbrt::CBool(m_vertical);

        proc.step("02");
        // Field 0 of the time data is the PC number.
        g.setTextMatrix(rowPCNo, colValue, mapped(rowPCNo) ? vbrt::field(times, 0).trimmed() : QString());
        proc.step("03");
        // The counter moves only for templates that show the receipt number.
        g.setTextMatrix(rowReceiptNo, colValue, mapped(rowReceiptNo) ? GetNextReceiptNo(m_settings.get()) : QString());

        proc.step("04");
        // With Time All mapped, the times from field 1 onward go aligned into its one cell.
        if (mapped(rowTimeAll)) {
            g.setTextMatrix(rowTimeAll, colValue, GetAllignedString(times, 1, vertical));
        } else {
            // Row 5 takes field 1, row 6 field 2 and row 7 field 3 (row - rowStartTime + 1).
            for (int row = rowStartTime; row <= rowSpentTime; ++row)
                g.setTextMatrix(
                    row, colValue, mapped(row) ? vbrt::field(times, row - rowStartTime + 1).trimmed() : QString());
        }

        proc.step("05");
        g.setTextMatrix(rowGoods, colValue, mapped(rowGoods) ? GetAllignedString(goods, 2, vertical) : QString());

        proc.step("06");
        QString category;
        QString charge;
        // Field 0 of the user data is split at ":" into the name and charge values.
        CetTwoFileds(vbrt::field(user, 0), category, charge, QStringLiteral(":"));
        g.setTextMatrix(rowUserName, colValue, mapped(rowUserName) ? category : QString());
        g.setTextMatrix(rowUserCharge, colValue, mapped(rowUserCharge) ? charge : QString());

        proc.step("07");
        g.setTextMatrix(rowTotal, colValue, mapped(rowTotal) ? vbrt::field(user, 1).trimmed() : QString());
        proc.step("08");
        // The date is taken when the grid is filled, not when the bill is printed.
        g.setTextMatrix(
            rowDateTime, colValue, mapped(rowDateTime) ? vbrt::GeneralDate(platform::clock().now()) : QString());
        result = true;
    });
    return result;
}

bool FlexPrintEngine::mbPopulateExcel()
{
    common::Procedure proc = kModule.procedure("mbPopulateExcel");
    bool result = false;
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        // The application is created once per engine and reused for later bills. An empty factory
        // raises 429.
        if (!m_excel) {
            if (!m_spreadsheets)
                vbrt::raise(vbrt::errnum::CannotCreateObject);
            m_excel = m_spreadsheets(QLatin1String(ExcelProgId));
        }
        proc.step("02");
        m_workbook = m_excel->WorkbooksOpen(platform::joinPath(platform::dllFolder(), m_template));
        // Worksheets are counted from 1, so this is the first sheet.
        const std::shared_ptr<ISpreadsheetWorksheet> sheet = m_workbook->Worksheets(1);

        const platform::FlexGridModel &g = *m_grid;
        // The address comes from column 1 and the text from the value column.
        const auto write
            = [&](int row) { sheet->setRangeValue(g.TextMatrix(row, colCell), g.TextDisplay(row, colValue)); };
        // Fields without a value leave whatever the template already holds in their cell.
        const auto writeFilled = [&](int row) {
            if (!g.TextMatrix(row, colValue).isEmpty())
                write(row);
        };

        proc.step("03");
        writeFilled(rowPCNo);
        writeFilled(rowReceiptNo);
        proc.step("04");
        // The choice follows the value, not the mapping, so a mapped Time All with an empty value
        // falls back to the three separate times.
        if (!g.TextMatrix(rowTimeAll, colValue).isEmpty()) {
            write(rowTimeAll);
        } else {
            writeFilled(rowStartTime);
            writeFilled(rowEndTime);
            writeFilled(rowSpentTime);
        }
        proc.step("05");
        // A mapped goods cell is written also when empty, so a bill without goods blanks it.
        if (!g.TextMatrix(rowGoods, colCell).isEmpty())
            write(rowGoods);
        proc.step("06");
        writeFilled(rowUserName);
        writeFilled(rowUserCharge);
        writeFilled(rowTotal);
        writeFilled(rowDateTime);
        result = true;
    });
    return result;
}

void FlexPrintEngine::mCloseExcel()
{
    // Each step has its own ignoringErrors, so a failing Close still lets Quit run. Both pointers
    // are reset either way.
    common::ignoringErrors([&] {
        if (m_workbook)
            m_workbook->Close(false);
    });
    m_workbook.reset();
    common::ignoringErrors([&] {
        if (m_excel)
            m_excel->Quit();
    });
    m_excel.reset();
}

void FlexPrintEngine::PrintExcel(const QString &sData)
{
    common::Procedure proc = kModule.procedure("PrintExcel");
    proc.run([&] {
        platform::HourglassScope hourglass;
        proc.step("01");
        // Without settings the template is empty, the layout is the text of false, and only-values
        // is off.
        m_template = m_settings ? m_settings->Template() : QString();
        m_vertical = vbrt::CStr(m_settings && m_settings->IsVertical());
        m_onlyValues = m_settings && m_settings->OnlyValues();
        proc.step("02");
        // "Bill.xls" gives the map "bill.fgt".
        mLoadGrid(MapFileName(m_template));
        proc.step("03");
        // The && stops at the first failure, so the template is not opened when the grid could not
        // be filled. After a failure in mbPopulateExcel, the workbook stays open until the
        // destructor.
        if (mbPopulateGrid(sData) && mbPopulateExcel()) {
            proc.step("04");
            m_workbook->PrintOut();
            // For the Calc factory, Quit closes this object's workbooks and leaves Calc running
            // for the next bill.
            mCloseExcel();
        }
    });
}

} // namespace ovprint
