#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace ovlogimp {

// The progress window of an import (caption " Please Wait...", a bar and a note). The import
// only sees this interface; the window itself is ovlogimp_widgets' frmProgress. Errors inside
// these calls are the window's own business and never reach the import.
class IProgressWindow
{
public:
    virtual ~IProgressWindow() = default;
    // Bar range 0 to lMax (a range of 0 to 0 is not set); note "Processing " and the file name.
    virtual void Initilise(int lMax, const QString &sLogFilePath) = 0;
    virtual void UpdateProgress(int lCount) = 0;
    virtual void SetLabel(const QString &sNote) = 0;
    // Bar range 0 to 0, note empty.
    virtual void Reset() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

using ProgressWindowFactory = std::function<std::unique_ptr<IProgressWindow>()>;

// A window that shows nothing, for imports run without a screen.
std::unique_ptr<IProgressWindow> makeHiddenProgressWindow();

// "Processing " and the text after the last path separator.
QString processingNote(const QString &sLogFilePath);

} // namespace ovlogimp
