#pragma once

#include "ovprint/ISpreadsheetApp.h"

#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>

class QProcess;
class QTemporaryDir;

// LibreOffice Calc as the spreadsheet application of template bills. Calc runs headless and is
// driven through UNO by a small Python bridge (calcbridge.py, built into this library), which the
// library talks to over a pipe, one JSON line each way. Calc and the bridge run as child
// processes, so a crash of either never takes the console with it, and every call waits only so
// long: a dead or hung application is a failed call, never a hung console.
namespace ovprint {

// One Calc for a whole run: started by the first workbook a bill opens (or by start(), which the
// program's template set-up calls), started again by the next one after it crashed, hung or was
// killed, and ended with this object. The program's own lives in its context (shared()); a test
// may hold its own.
class CalcApplication
{
public:
    struct TimeOuts
    {
        // Calc's first start sets up a new profile; on a busy machine that takes a while.
        int startMs = 120000;
        // A bill is a few cells and one print; a call this long means the application hangs.
        int callMs = 60000;
    };

    CalcApplication();
    explicit CalcApplication(TimeOuts timeOuts);
    ~CalcApplication();
    CalcApplication(const CalcApplication &) = delete;
    CalcApplication &operator=(const CalcApplication &) = delete;

    // The application of the running program, ended when the program's context goes.
    static std::shared_ptr<CalcApplication> shared();

    // Makes sure the application runs and answers; raises 429 ("ActiveX component can't create
    // object") when it is not installed or cannot be started.
    void start();
    // One request to the bridge, answered within the call time-out. Raises the error the
    // application gave, or 462 when it is gone or did not answer (then it is ended, and the next
    // start() begins a new one).
    QJsonObject call(const QJsonObject &request);

    void setCallTimeout(int ms) { m_timeOuts.callMs = ms; }
    // The Calc process serving now (0 when none).
    qint64 applicationPid() const { return m_applicationPid; }

private:
    void launchBridge();
    QJsonObject exchange(const QJsonObject &request, int timeoutMs);
    // Ends what is left of the bridge and raises 462; why, when given, goes to the log.
    [[noreturn]] void lost(const QString &why);
    void endBridge();
    void removeLeftovers();

    TimeOuts m_timeOuts;
    std::unique_ptr<QTemporaryDir> m_workDir;
    QString m_pipeBase;
    std::unique_ptr<QProcess> m_bridge;
    qint64 m_applicationPid = 0;
};

// Where a template bill is printed: the installed printer named by printer(), or, when that
// gives "" (no printer set up), a new PDF file in pdfFolder, as text bills are.
struct SpreadsheetOutput
{
    std::function<QString()> printer;
    QString pdfFolder;
};

// CreateObject("Excel.Application") over the given Calc: raises 429 when Calc or its UNO module
// is not installed, and otherwise starts nothing: the application starts with the first workbook
// opened. Every object made shares the one application; its Quit closes what that object still
// has open and leaves the application running for the next bill.
SpreadsheetFactory calcSpreadsheets(std::shared_ptr<CalcApplication> calc, SpreadsheetOutput output);

} // namespace ovprint
