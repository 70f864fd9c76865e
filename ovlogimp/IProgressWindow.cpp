/*
 * Supplies the progress window that shows nothing, for imports without a screen, and the
 * "Processing" note text that a progress window shows for a log file.
 */
#include "ovlogimp/IProgressWindow.h"

namespace ovlogimp {
namespace {

class HiddenProgressWindow : public IProgressWindow
{
public:
    void Initilise(int, const QString &) override { }
    void UpdateProgress(int) override { }
    void SetLabel(const QString &) override { }
    void Reset() override { }
    void Show() override { }
    void Hide() override { }
};

} // namespace

std::unique_ptr<IProgressWindow> makeHiddenProgressWindow()
{
    return std::make_unique<HiddenProgressWindow>();
}

QString processingNote(const QString &sLogFilePath)
{
    // Takes the later of the last backslash and the last slash, so both kinds of separator cut.
    // With neither, cut is -1 and mid(0) keeps the whole text. For example "C:\logs\day.log" gives
    // "Processing day.log".
    const qsizetype cut
        = std::max(sLogFilePath.lastIndexOf(QLatin1Char('\\')), sLogFilePath.lastIndexOf(QLatin1Char('/')));
    return QStringLiteral("Processing ") + sLogFilePath.mid(cut + 1);
}

} // namespace ovlogimp
