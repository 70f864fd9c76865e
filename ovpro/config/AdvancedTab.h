#pragma once

#include "ovdblib/clsHookItem.h"
#include "ovpro/config/FormControls.h"
#include "platform/vbrt/Collection.h"

namespace ovpro::config {

class frmOV_OptionsForm;

// "5. Advanced": the daily log files (their folder, when a new one starts, and the copy in a
// second folder with the comment lines Start and Clear add to it), the station panel's security
// options, and the custom tools run at ten console events. The three log-folder strings go
// straight into the settings strings at each apply; the rest is handed back.
class AdvancedTab
{
public:
    static constexpr int ColHookID = 0;
    static constexpr int ColAction = 1;
    static constexpr int ColLocation = 2;
    static constexpr int ColWait = 3;

    explicit AdvancedTab(frmOV_OptionsForm &form);

    void mbGet_Advanced();
    void mApplyAdvanced();

    bool EnableClear() const { return m_enableClear; }
    bool DisableStartEnd() const { return m_disableStartEnd; }
    bool LockSartEndText() const { return m_lockSartEndText; }
    bool DisableStartAfterStart() const { return m_disableStartAfterStart; }
    bool DisableStartAfterEnd() const { return m_disableStartAfterEnd; }
    bool WriteLogOnClear() const { return m_writeLogOnClear; }
    bool WriteLogOnStart() const { return m_writeLogOnStart; }
    bool DisableDontRunWarden() const { return m_disableDontRunWarden; }
    bool ResetLogAtMidnight() const { return m_resetLogAtMidnight; }
    bool UseHooks() const { return m_useHooks; }
    // Built by an apply step run while custom tools are in use; null before.
    vbrt::CollectionPtr<ovdblib::clsHookItem> Hooks() const { return m_hooks; }

    FormControl fraLogFile { QStringLiteral("fraLogFile") };
    TextBox txtLogFileDefault { QStringLiteral("txtLogFileDefault") };
    FormControl Frame4 { QStringLiteral("Frame4") };
    // 0 "At midnight", 1 at the first start after it.
    OptionButton optResetLogFile_0 { QStringLiteral("optResetLogFile_0") };
    OptionButton optResetLogFile_1 { QStringLiteral("optResetLogFile_1") };
    CheckBox chkLogFileCopy { QStringLiteral("chkLogFileCopy") };
    TextBox txtLogFileCopy { QStringLiteral("txtLogFileCopy") };
    CommandButton cmdBrowse { QStringLiteral("cmdBrowse") };
    CheckBox chkWriteLogAfterStart { QStringLiteral("chkWriteLogAfterStart") };
    CheckBox chkWriteLogAfterClear { QStringLiteral("chkWriteLogAfterClear") };
    FormControl fraAdvanced { QStringLiteral("fraAdvanced") };
    CheckBox chkDisableStartAfterStart { QStringLiteral("chkDisableStartAfterStart") };
    CheckBox chkDisableStartAfterEnd { QStringLiteral("chkDisableStartAfterEnd") };
    CheckBox chkLockSatrtEndText { QStringLiteral("chkLockSatrtEndText") };
    CheckBox chkDisableStartEnd { QStringLiteral("chkDisableStartEnd") };
    CheckBox chkEnableClear { QStringLiteral("chkEnableClear") };
    CheckBox chkDisableDontRunWarden { QStringLiteral("chkDisableDontRunWarden") };
    FormControl Frame6 { QStringLiteral("Frame6") };
    CheckBox chkUseHooks { QStringLiteral("chkUseHooks") };
    GridControl fgHooks { QStringLiteral("fgHooks") };

    void cmdBrowse_Click();
    void chkLogFileCopy_Click();
    void chkDisableStartAfterStart_Click();
    void chkUseHooks_Click();
    void fgHooks_BeforeEdit(int Row, int Col, bool &Cancel);
    void fgHooks_CellButtonClick(int Row, int Col);

private:
    void mLoadHooksGrid();
    void mSaveHooksGrid();

    frmOV_OptionsForm &m_form;
    bool m_enableClear = false;
    bool m_disableStartEnd = false;
    bool m_lockSartEndText = false;
    bool m_disableStartAfterStart = false;
    bool m_disableStartAfterEnd = false;
    bool m_writeLogOnClear = false;
    bool m_writeLogOnStart = false;
    bool m_disableDontRunWarden = false;
    bool m_resetLogAtMidnight = false;
    bool m_useHooks = false;
    vbrt::CollectionPtr<ovdblib::clsHookItem> m_hooks;
};

} // namespace ovpro::config
