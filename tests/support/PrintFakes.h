/*
 * Fakes for a printer, a spreadsheet application and two dialogs. Tests set their public fields
 * beforehand and read them afterwards. RecordingPrinter gives each line the cursor position, the
 * document number and the printer current when it was printed. The spreadsheet fakes (factory,
 * application, workbook, worksheet) all hold one SpreadsheetScript, so every call from Create
 * through Open, Worksheets and Range lands in a single ordered log. Both dialog fakes read their
 * answers from, and record into, one shared DialogScript.
 */
#pragma once

#include "ovprint/IPrintDialogs.h"
#include "ovprint/IPrinterDevice.h"
#include "ovprint/ISpreadsheetApp.h"
#include "platform/vbrt/VbError.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

// Recording fakes of the bill printer's printer and of the spreadsheet application, shared by
// the printing library's tests and the console's.
namespace printfakes {

// A printer that records each printed line with its position, and every document event.
class RecordingPrinter : public ovprint::IPrinterDevice
{
public:
    // One printed line, with the cursor position and the printer that were current when it was
    // printed.
    struct Line
    {
        int x = 0;
        int y = 0;
        QString text;
        int document = 0; // 1 for the first document begun
        QString printer;
    };

    QStringList installed;
    QString current;
    // Each printed line moves the cursor down by this many twips and back to x 0: "a\nb" printed
    // at y 0 lands at y 0 and 240 and leaves y at 480.
    int lineHeight = 240;
    // Raise "Printer error" when printing this line (1-based, counted over the whole run).
    int failAtLine = 0;
    // Makes printerNames raise error 482 instead of returning the installed list.
    bool failToCollect = false;

    QList<Line> lines;
    QStringList events; // "StartDoc <printer>", "EndDoc", "KillDoc"
    // Every name passed to selectPrinter, in order, including names that are not installed.
    QStringList selected;

    QStringList printerNames() override
    {
        if (failToCollect)
            vbrt::raise(482, QStringLiteral("Printer error"));
        return installed;
    }
    QString currentPrinter() const override { return current; }
    bool selectPrinter(const QString &deviceName) override
    {
        selected.append(deviceName);
        // An unknown name leaves the current printer unchanged.
        if (!installed.contains(deviceName))
            return false;
        current = deviceName;
        return true;
    }
    int currentX() const override { return m_x; }
    void setCurrentX(int twips) override { m_x = twips; }
    int currentY() const override { return m_y; }
    void setCurrentY(int twips) override { m_y = twips; }

    void printText(const QString &text) override
    {
        // The first printText after construction, endDoc or killDoc opens a new document, so
        // document numbers start at 1 and the StartDoc event names the printer current at that
        // moment.
        if (!m_open) {
            m_open = true;
            ++m_documents;
            events.append(QStringLiteral("StartDoc ") + current);
        }
        // Split on line feed, so an empty text still prints one empty line, and a trailing line
        // feed prints an extra empty one.
        for (const QString &line : text.split(QChar(10))) {
            // Lines are counted only while failAtLine is set; the failing line is not recorded,
            // but earlier lines of the same text are, and the document stays open.
            if (failAtLine > 0 && ++m_printed == failAtLine)
                vbrt::raise(482, QStringLiteral("Printer error"));
            lines.append({ m_x, m_y, line, m_documents, current });
            m_x = 0;
            m_y += lineHeight;
        }
    }
    void endDoc() override
    {
        events.append(QStringLiteral("EndDoc"));
        m_open = false;
        // Both endDoc and killDoc put the cursor back at 0,0, so the next document starts at the
        // top.
        m_x = m_y = 0;
    }
    void killDoc() override
    {
        events.append(QStringLiteral("KillDoc"));
        m_open = false;
        m_x = m_y = 0;
    }

    // Document numbers start at 1, so texts(0) is always empty.
    QStringList texts(int document) const
    {
        QStringList result;
        for (const Line &line : lines)
            if (line.document == document)
                result.append(line.text);
        return result;
    }

private:
    bool m_open = false;
    int m_documents = 0;
    int m_printed = 0;
    int m_x = 0;
    int m_y = 0;
};

// The spreadsheet application: records every call in one log and rejects chosen addresses.
struct SpreadsheetScript
{
    bool installed = true;
    QSet<QString> rejectedAddresses;
    QStringList log;
};

class FakeWorksheet : public ovprint::ISpreadsheetWorksheet
{
public:
    explicit FakeWorksheet(std::shared_ptr<SpreadsheetScript> script)
        : m_script(std::move(script))
    { }
    void setRangeValue(const QString &address, const QString &value) override
    {
        // A blank address, or one that is exactly in rejectedAddresses (untrimmed), raises 1004
        // and is not logged.
        if (address.trimmed().isEmpty() || m_script->rejectedAddresses.contains(address))
            vbrt::raise(1004, QStringLiteral("Method 'Range' of object '_Worksheet' failed"));
        m_script->log.append(QStringLiteral("Range(%1)=%2").arg(address, value));
    }

private:
    std::shared_ptr<SpreadsheetScript> m_script;
};

class FakeWorkbook : public ovprint::ISpreadsheetWorkbook
{
public:
    explicit FakeWorkbook(std::shared_ptr<SpreadsheetScript> script)
        : m_script(std::move(script))
    { }
    // The index is only logged, not checked; each call returns a new worksheet sharing the same
    // script.
    std::shared_ptr<ovprint::ISpreadsheetWorksheet> Worksheets(int index) override
    {
        m_script->log.append(QStringLiteral("Worksheets(%1)").arg(index));
        return std::make_shared<FakeWorksheet>(m_script);
    }
    void PrintOut() override { m_script->log.append(QStringLiteral("PrintOut")); }
    void Close(bool saveChanges) override
    {
        m_script->log.append(saveChanges ? QStringLiteral("Close(True)") : QStringLiteral("Close(False)"));
    }

private:
    std::shared_ptr<SpreadsheetScript> m_script;
};

class FakeSpreadsheetApp : public ovprint::ISpreadsheetApp
{
public:
    explicit FakeSpreadsheetApp(std::shared_ptr<SpreadsheetScript> script)
        : m_script(std::move(script))
    { }
    std::shared_ptr<ovprint::ISpreadsheetWorkbook> WorkbooksOpen(const QString &path) override
    {
        const QFileInfo file(path);
        // The path must be an existing regular file; the error and the log use only its file name,
        // not the folder.
        if (!file.isFile())
            vbrt::raise(1004, QStringLiteral("'%1' could not be found.").arg(file.fileName()));
        m_script->log.append(QStringLiteral("Open ") + file.fileName());
        return std::make_shared<FakeWorkbook>(m_script);
    }
    void Quit() override { m_script->log.append(QStringLiteral("Quit")); }

private:
    std::shared_ptr<SpreadsheetScript> m_script;
};

inline ovprint::SpreadsheetFactory spreadsheetFactory(std::shared_ptr<SpreadsheetScript> script)
{
    // The lambda holds the script, so the script lives as long as the factory; when installed is
    // false, error 429 is raised before anything is logged.
    return [script](const QString &progId) -> std::unique_ptr<ovprint::ISpreadsheetApp> {
        if (!script->installed)
            vbrt::raise(429);
        script->log.append(QStringLiteral("Create ") + progId);
        return std::make_unique<FakeSpreadsheetApp>(script);
    };
}

// Scripted stand-ins for the two dialogs.
struct DialogScript
{
    // Both dialog fakes share this script, so initialisedWith holds the argument of whichever
    // Initialise ran last and shown counts the ShowModal calls of both.
    bool initialiseResult = true;
    bool cancel = false;
    QString chosenPrinter;
    QString initialisedWith;
    int shown = 0;
    // Page set-up answers.
    QString templateName;
    bool isVertical = true;
    bool onlyValues = false;
    int32_t receiptNo = 0;
    QString receiptPrefix;
};

class FakePrinterSelect : public ovprint::IPrinterSelectDialog
{
public:
    explicit FakePrinterSelect(std::shared_ptr<DialogScript> s)
        : m_s(std::move(s))
    { }
    bool Initialise(const QString &sDefaultPrinter) override
    {
        m_s->initialisedWith = sDefaultPrinter;
        return m_s->initialiseResult;
    }
    void ShowModal() override { ++m_s->shown; }
    bool Canceled() const override { return m_s->cancel; }
    QString DefaultPrinter() const override { return m_s->chosenPrinter; }

private:
    std::shared_ptr<DialogScript> m_s;
};

class FakePageSetup : public ovprint::IPageSetupDialog
{
public:
    explicit FakePageSetup(std::shared_ptr<DialogScript> s)
        : m_s(std::move(s))
    { }
    // The two flags are ignored; only the template name is recorded.
    bool InitialisePageSetup(const QString &sTempalte, bool, bool) override
    {
        m_s->initialisedWith = sTempalte;
        return m_s->initialiseResult;
    }
    void ShowModal() override { ++m_s->shown; }
    bool Canceled() const override { return m_s->cancel; }
    QString ReceiptPrefix() const override { return m_s->receiptPrefix; }
    int32_t ReceiptNo() const override { return m_s->receiptNo; }
    bool IsVertical() const override { return m_s->isVertical; }
    bool OnlyValues() const override { return m_s->onlyValues; }
    QString Template() const override { return m_s->templateName; }

private:
    std::shared_ptr<DialogScript> m_s;
};

} // namespace printfakes
