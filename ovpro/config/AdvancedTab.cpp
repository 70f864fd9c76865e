/*
 * Runs the Advanced page of the options dialog: the log file's copy, the start and end switches,
 * the midnight reset of the log and the hooks grid. mbGet_Advanced fills the controls from the
 * registry item and the strings, then runs the click handlers, which set which dependent controls
 * are enabled. mApplyAdvanced writes the copy settings straight into the strings and keeps the
 * other choices in the tab's own fields, with the hooks rebuilt from the grid when they are on.
 * Most controls turn on cmdApply(4), and the hooks grid puts each hook in the row numbered by its
 * ID.
 */
#include "ovpro/config/AdvancedTab.h"

#include "common/ovComFuncs.h"
#include "ovdblib/clsHooks.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOV_Strings.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"

namespace ovpro::config {
namespace {

using platform::FlexGridModel;

const QString kCrLf = QStringLiteral("\r\n");
// The copy's folder is written into a settings string of at most this length.
constexpr int MaxCopyFolderLength = 50;

} // namespace

AdvancedTab::AdvancedTab(frmOV_OptionsForm &form)
    : m_form(form)
{
    OptionButton::group({ &optResetLogFile_0, &optResetLogFile_1 });
    // Shown, not typed into.
    txtLogFileDefault.setLocked(true);
    txtLogFileDefault.setBackColor(platform::vbcolor::ButtonFace);

    // Column 0 holds the hook's ID; the widths follow the headers in order.
    fgHooks.setUp({ QString(), QStringLiteral("Action"), QStringLiteral("Location..."), QStringLiteral("Wait?") },
        { 270, 1320, 4605, 915 });
    FlexGridModel &hooks = fgHooks.grid();
    hooks.setColComboList(ColLocation, QString::fromLatin1(platform::CellButtonList));
    // Errors in the edit check are dropped; only a Cancel set by fgHooks_BeforeEdit stops the
    // edit.
    QObject::connect(&hooks, &FlexGridModel::BeforeEdit, &fgHooks, [this](int row, int col, bool &cancel) {
        common::ignoringErrors([&] { fgHooks_BeforeEdit(row, col, cancel); });
    });
    // A click on a location cell's button opens the program picker for that row.
    QObject::connect(&hooks, &FlexGridModel::CellButtonClick, &fgHooks,
        [this](int row, int col) { fgHooks_CellButtonClick(row, col); });

    cmdBrowse.Click = [this] { cmdBrowse_Click(); };
    chkLogFileCopy.Click = [this] { chkLogFileCopy_Click(); };
    chkDisableStartAfterStart.Click = [this] { chkDisableStartAfterStart_Click(); };
    chkUseHooks.Click = [this] { chkUseHooks_Click(); };
    // The other boxes and the copy folder only enable the tab's Apply button.
    const auto enableApply = [this] { m_form.cmdApply(4).setEnabled(true); };
    for (CheckBox *box : { &chkDisableDontRunWarden, &chkDisableStartEnd, &chkEnableClear, &chkLockSatrtEndText,
             &chkDisableStartAfterEnd, &chkWriteLogAfterClear, &chkWriteLogAfterStart })
        box->Click = enableApply;
    txtLogFileCopy.Change = enableApply;
}

void AdvancedTab::mbGet_Advanced()
{
    auto proc = kOptionsModule.procedure("mbGet_Advanced");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        const ovdblib::clsOVRegItem &settings = m_form.settings();
        // Only ever ticks a box, so a setting that is off leaves the box as it already stood.
        const auto tick = [](CheckBox &box, bool on) {
            if (on)
                box.setValue(vbChecked);
        };
        proc.step("01");
        tick(chkDisableStartEnd, settings.DisableStartEnd());
        tick(chkEnableClear, settings.EnableClear());
        tick(chkLockSatrtEndText, settings.LockSartEndText());
        tick(chkDisableStartAfterStart, settings.DisableStartAfterStart());
        tick(chkDisableStartAfterEnd, settings.DisableStartAfterEnd());
        // Runs after the loaded values so that after-start forces after-end ticked and locked;
        // like the other handlers called here, it also enables Apply.
        chkDisableStartAfterStart_Click();

        proc.step("02");
        chkWriteLogAfterClear.setValue(common::BoolToCheckValue(settings.WriteLogOnClear()));
        chkWriteLogAfterStart.setValue(common::BoolToCheckValue(settings.WriteLogOnStart()));
        chkDisableDontRunWarden.setValue(common::BoolToCheckValue(settings.DisableDontRunWarden()));

        proc.step("03");
        // Option 0 means reset at midnight and option 1 means no reset; mApplyAdvanced reads
        // option 0 back the same way.
        if (settings.ResetLogAtMidnight())
            optResetLogFile_0.setValue(true);
        else
            optResetLogFile_1.setValue(true);

        proc.step("04");
        chkUseHooks.setValue(common::BoolToCheckValue(settings.UseHooks()));
        // Loads the grid only when hooks are on, and sets whether the grid can be used.
        chkUseHooks_Click();

        proc.step("05");
        const clsOV_Strings &strings = m_form.strings();
        txtLogFileDefault.setText(strings.LogFileDefault());
        txtLogFileCopy.setText(strings.LogFileCopy());
        // A stored 1 ticks the box; any other value leaves it unticked.
        chkLogFileCopy.setValue(strings.CreateLogFileCopy() == 1 ? vbChecked : vbUnchecked);
        // Sets the state of the copy controls; ticked with no folder leaves Apply off.
        chkLogFileCopy_Click();
    });
}

void AdvancedTab::mApplyAdvanced()
{
    auto proc = kOptionsModule.procedure("mApplyAdvanced");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        clsOV_Strings &strings = m_form.strings();
        // Cleared first so the flag ends up 1 only on the path below.
        strings.setCreateLogFileCopy(0);
        // Ticked with no folder: no copy, and the folder kept before stays.
        if (chkLogFileCopy.Ticked() && !txtLogFileCopy.Text().isEmpty()) {
            strings.setLogFileCopy(txtLogFileCopy.Text());
            strings.setCreateLogFileCopy(1);
        }
        strings.setLogFileDefault(txtLogFileDefault.Text());

        proc.step("02");
        // Here these choices are only kept in the tab's fields, not written to the settings.
        m_enableClear = chkEnableClear.Ticked();
        m_disableStartEnd = chkDisableStartEnd.Ticked();
        m_lockSartEndText = chkLockSatrtEndText.Ticked();
        m_disableStartAfterStart = chkDisableStartAfterStart.Ticked();
        m_disableStartAfterEnd = chkDisableStartAfterEnd.Ticked();
        m_disableDontRunWarden = chkDisableDontRunWarden.Ticked();
        m_form.mShowProgress(50);

        proc.step("03");
        const bool copy = chkLogFileCopy.Ticked();
        // The write-after options count only with the copy ticked: with the copy off, both come
        // out false even if ticked.
        m_writeLogOnClear = copy && chkWriteLogAfterClear.Ticked();
        m_writeLogOnStart = copy && chkWriteLogAfterStart.Ticked();

        proc.step("04");
        m_resetLogAtMidnight = optResetLogFile_0.Value();
        m_useHooks = chkUseHooks.Ticked();
        // With hooks off the grid isn't read, and m_hooks keeps what the last save built.
        if (m_useHooks)
            mSaveHooksGrid();
        m_form.mShowProgress(100);
        m_form.mShowProgress(0);
    });
}

void AdvancedTab::chkLogFileCopy_Click()
{
    common::ignoringErrors([&] {
        CommandButton &apply = m_form.cmdApply(4);
        apply.setEnabled(true);
        // A grayed value falls to default and changes nothing beyond the Apply button set above.
        switch (chkLogFileCopy.Value()) {
        case vbChecked:
            EnableControls(true, { &chkWriteLogAfterClear, &chkWriteLogAfterStart, &txtLogFileCopy, &cmdBrowse });
            if (txtLogFileCopy.Text().isEmpty()) {
                // A copy with no folder can't be applied; the folder box gets the normal input
                // colour.
                apply.setEnabled(false);
                txtLogFileCopy.setBackColor(platform::vbcolor::WindowBackground);
            }
            break;
        case vbUnchecked:
            txtLogFileCopy.setBackColor(platform::vbcolor::ButtonFace);
            txtLogFileCopy.setEnabled(false);
            cmdBrowse.setEnabled(false);
            // Unticking forgets the typed folder, so ticking again starts from an empty box.
            txtLogFileCopy.setText(QString());
            chkWriteLogAfterClear.setEnabled(false);
            chkWriteLogAfterStart.setEnabled(false);
            break;
        default:
            break;
        }
    });
}

void AdvancedTab::chkDisableStartAfterStart_Click()
{
    common::ignoringErrors([&] {
        m_form.cmdApply(4).setEnabled(true);
        // Ticking after-start forces after-end ticked and locked; unticking unlocks it but leaves
        // it ticked.
        if (chkDisableStartAfterStart.Ticked()) {
            chkDisableStartAfterEnd.setValue(vbChecked);
            chkDisableStartAfterEnd.setEnabled(false);
        } else {
            chkDisableStartAfterEnd.setEnabled(true);
        }
    });
}

void AdvancedTab::chkUseHooks_Click()
{
    common::ignoringErrors([&] {
        m_form.cmdApply(4).setEnabled(true);
        if (chkUseHooks.Ticked()) {
            m_useHooks = true;
            // Each tick reloads the grid from the root object's hooks, replacing edits made there
            // since the last load.
            mLoadHooksGrid();
        } else {
            m_useHooks = false;
        }
        EnableControls(m_useHooks, { &fgHooks });
    });
}

void AdvancedTab::mLoadHooksGrid()
{
    auto proc = kOptionsModule.procedure("mLoadHooksGrid");
    proc.run([&] {
        proc.step("01");
        const auto list = m_form.host().main->Hooks();
        const int count = list->Count();
        FlexGridModel &grid = fgHooks.grid();
        // One row per hook, plus row 0 for the headers.
        grid.setRows(count + 1);
        proc.step("02");
        const auto hooks = list->Hooks();
        for (int i = 1; i <= count; ++i) {
            const auto hook = hooks->item(QString::number(i));
            // The row is the hook's ID, not its place in the collection: with three hooks, the one
            // with ID 2 fills row 2 whatever its key.
            const int row = hook->HookID();
            grid.setTextMatrix(row, ColHookID, QString::number(row));
            grid.setTextMatrix(row, ColAction, hook->Description());
            grid.setTextMatrix(row, ColLocation, hook->AppExecPath());
            grid.setCell(platform::flexcpChecked, row, ColWait,
                hook->Wait() == 1 ? platform::flexChecked : platform::flexUnchecked);
        }
    });
}

void AdvancedTab::mSaveHooksGrid()
{
    auto proc = kOptionsModule.procedure("mSaveHooksGrid");
    proc.run([&] {
        // Makes a new collection each time, with one hook per row below the fixed rows, keyed by
        // its ID.
        m_hooks = vbrt::makeCollection<ovdblib::clsHookItem>();
        const FlexGridModel &grid = fgHooks.grid();
        for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
            auto hook = std::make_shared<ovdblib::clsHookItem>();
            // The ID is read back from the text in column 0; text that isn't a number gives 0.
            hook->setHookID(static_cast<ovdblib::EHookID>(vbrt::CLng(vbrt::Val(grid.TextMatrix(r, ColHookID)))));
            hook->setDescription(grid.TextMatrix(r, ColAction));
            hook->setAppExecPath(grid.TextMatrix(r, ColLocation));
            hook->setWait(grid.Cell(platform::flexcpChecked, r, ColWait).toInt() == platform::flexChecked ? 1 : 0);
            m_hooks->add(hook, QString::number(hook->HookID()));
        }
    });
}

void AdvancedTab::fgHooks_BeforeEdit(int Row, int Col, bool &Cancel)
{
    FlexGridModel &grid = fgHooks.grid();
    const bool hasProgram = !grid.TextMatrix(Row, ColLocation).trimmed().isEmpty();
    // Location is always editable, and Wait only in a row with a program; the ID and Action
    // columns never are. For example, editing Action in a row with a program is cancelled and
    // leaves Wait alone.
    if (Col == ColLocation || (Col == ColWait && hasProgram))
        return;
    Cancel = true;
    // Nothing to wait for in a row without a program.
    if (!hasProgram)
        grid.setCell(platform::flexcpChecked, Row, ColWait, platform::flexUnchecked);
}

void AdvancedTab::fgHooks_CellButtonClick(int Row, int)
{
    auto proc = kOptionsModule.procedure("fgHooks_CellButtonClick");
    platform::HourglassScope hourglass;
    proc.run([&] {
        platform::FileDialogRequest request;
        request.defaultExt = QStringLiteral(".exe");
        request.title = QStringLiteral("Select a program or a batch file.");
        // Pairs of description and pattern, separated by bars.
        request.filter = QStringLiteral("Application(*.exe)|*.exe|Batch file(*.bat)|*.bat");
        request.initialDir = platform::programFolder();
        // Cancelling gives back the empty name it was given, which empties the cell.
        fgHooks.grid().setTextMatrix(Row, ColLocation, platform::fileDialog().showOpen(request));
    });
}

void AdvancedTab::cmdBrowse_Click()
{
    auto proc = kOptionsModule.procedure("cmdBrowse_Click");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        // The copy's file of the records written now; asking rolls no day.
        const QString logName = LineLogFileName(*m_form.host().main);
        proc.step("02");
        platform::FileDialogRequest request;
        request.title = QStringLiteral("Where would you like to create a copy of log files?");
        request.defaultExt = QStringLiteral("txt");
        request.filter = QStringLiteral("Log File (*.txt)|*.txt|");
        // Starts in the folder already chosen, or else in the program's folder.
        request.initialDir = txtLogFileCopy.Text().isEmpty() ? platform::programFolder() : txtLogFileCopy.Text();
        request.fileName = logName;
        const QString chosen = platform::fileDialog().showSave(request);
        proc.step("03");
        // A cancelled dialog gives back the suggested name: nothing changes.
        if (chosen.isEmpty() || chosen.toUpper() == logName.toUpper())
            return;
        // The folder the file would go into, whatever name the operator typed.
        const QString folder = common::ExtractFilePath(chosen);
        // For example, a 60-character folder brings the message and empties the folder box instead
        // of filling it.
        if (folder.size() > MaxCopyFolderLength) {
            platform::MsgBox(folder + kCrLf + kCrLf + QStringLiteral("Path must be less than 50 charcters long.")
                    + kCrLf + QStringLiteral("Please select Path for the copy of Log File again."),
                platform::vb::Information, kOptionsModule.title());
            txtLogFileCopy.setText(QString());
            return;
        }
        txtLogFileCopy.setText(folder);
    });
    // Outside run, so the form is re-enabled whether or not the dialog step failed.
    m_form.Me.setEnabled(true);
}

} // namespace ovpro::config
