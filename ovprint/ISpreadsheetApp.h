#pragma once

#include <QString>

#include <functional>
#include <memory>

// The spreadsheet application driven by automation for template bills: open a workbook, write
// cells of its first worksheet, print it, close it without saving, quit.
namespace ovprint {

class ISpreadsheetWorksheet
{
public:
    virtual ~ISpreadsheetWorksheet() = default;
    // Range(address).Value = value; an address the sheet does not accept raises an error.
    virtual void setRangeValue(const QString &address, const QString &value) = 0;
};

class ISpreadsheetWorkbook
{
public:
    virtual ~ISpreadsheetWorkbook() = default;
    // Worksheets(index), counted from 1.
    virtual std::shared_ptr<ISpreadsheetWorksheet> Worksheets(int index) = 0;
    virtual void PrintOut() = 0;
    virtual void Close(bool saveChanges) = 0;
};

class ISpreadsheetApp
{
public:
    virtual ~ISpreadsheetApp() = default;
    // Workbooks.Open(path); a missing or unreadable file raises an error.
    virtual std::shared_ptr<ISpreadsheetWorkbook> WorkbooksOpen(const QString &path) = 0;
    virtual void Quit() = 0;
};

// CreateObject for a programmatic identifier ("Excel.Application").
using SpreadsheetFactory = std::function<std::unique_ptr<ISpreadsheetApp>(const QString &progId)>;

inline constexpr const char *ExcelProgId = "Excel.Application";

// The factory where no spreadsheet application is to be driven: always raises 429 ("ActiveX
// component can't create object"), so the console prints text bills. The program's own factory,
// over LibreOffice Calc, is calcSpreadsheets (CalcSpreadsheetApp.h).
std::unique_ptr<ISpreadsheetApp> NoSpreadsheetApp(const QString &progId);

} // namespace ovprint
