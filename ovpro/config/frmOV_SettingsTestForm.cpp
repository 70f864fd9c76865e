/*
 * Runs the open options dialog's settings on a bench of two session panels, post-paid and
 * pre-paid, and shows the log lines those panels produce. Initialse keeps the charge engine and a
 * pointer to the dialog, picks the starting panel and sizes the window according to whether a copy
 * of the log is kept. It then calls mbSetControl, which hands each panel its settings through the
 * view. The panels' start, save and clear events come back to the ovaScreen and ovaB4Screen
 * handlers, which append to the log boxes. The dialog is held by pointer only, and every call
 * through view() raises ObjectNotSet when the form has no window.
 */
#include "ovpro/config/frmOV_SettingsTestForm.h"

#include "ovdblib/clsMain.h"
#include "ovpro/core/IOptionsDialog.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOV_Options.h"
#include "ovpro/core/clsOV_Strings.h"
#include "ovpro/core/modOV_CodeShare.h"

namespace ovpro::config {
namespace {

// The designed layout in twips: without the copy of the log the Exit button moves up under
// the log box, and the window ends below it.
constexpr int LogBoxTop = 3705;
constexpr int LogBoxHeight = 1230;
constexpr int ExitHeight = 360;
constexpr int Gap = 120;
constexpr int BottomMargin = 480;

// Kinds passed to CommentLogEntry to mark an entry as written on start or on clear.
constexpr int16_t CommentStarted = 1;
constexpr int16_t CommentCleared = 2;

const QString kLineEnd = QStringLiteral("\r\n");

} // namespace

frmOV_SettingsTestForm::frmOV_SettingsTestForm(clsOV_Main &objMain, SettingsTestViewFactory makeView)
    : m_objMain(objMain)
    , m_makeView(std::move(makeView))
{
    ucSwitch.Click = [this] { ucSwitch_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
    // The boxes show what the console would write; nothing is typed there.
    txtLog.setLocked(true);
    txtCopyOfLogFile.setLocked(true);
    // With no factory the form has no window: ShowModal returns at once and view() raises.
    if (m_makeView)
        m_view = m_makeView(*this);
}

frmOV_SettingsTestForm::~frmOV_SettingsTestForm()
{
    // The window is bound to the controls below: it goes first.
    m_view.reset();
}

ISettingsTestView &frmOV_SettingsTestForm::view() const
{
    if (!m_view)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *m_view;
}

bool frmOV_SettingsTestForm::Initialse(std::shared_ptr<ovcalc::clsCalcMain> objCalcMain, const IOptionsDialog &options)
{
    auto proc = kSettingsTestModule.procedure("Initialse");
    bool result = false;
    proc.run([&] {
        // Each step names the point reached, for the procedure's error report.
        proc.step("01");
        mobjCalcMain = std::move(objCalcMain);
        mobjOptions = &options;

        proc.step("02");
        // The switch starts on the post-paid side unless the dialog makes pre-paid the default.
        ucSwitch.setPostPaidSide(!options.B4AsDefault());
        m_useWarden = options.UseOfWardenGeneral();
        // Called directly so that the panels' visibility follows the side just set.
        ucSwitch_Click();

        proc.step("03");
        // The bench stands for a single station, so the panel caption reads "PC 1".
        m_nStation = 1;
        const auto strings = m_objMain.OV_Options()->Strings();
        if (!strings)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (strings->CreateLogFileCopy() == 0) {
            fraCopyOfLogfile.setVisible(false);
            // Example: 3705 + 1230 + 120 puts Exit at 5055, and 5055 + 360 + 480 gives a minimum
            // height of 5895.
            const int exitTop = LogBoxTop + LogBoxHeight + Gap;
            m_minimumHeight = exitTop + ExitHeight + BottomMargin;
        } else {
            m_minimumHeight = HeightWithCopy;
        }

        proc.step("04");
        m_sign = strings->Sign();
        txtLog.setText(QString());
        txtCopyOfLogFile.setText(QString());

        proc.step("05");
        mFillUserCaptions();

        proc.step("06");
        // Runs last because it needs mobjOptions, m_sign and m_userCaptions, all set above.
        result = mbSetControl();
    });
    return result;
}

void frmOV_SettingsTestForm::ShowModal()
{
    if (m_view)
        m_view->ShowModal();
}

void frmOV_SettingsTestForm::mFillUserCaptions()
{
    // The categories as the data service holds them: one added or renamed in the open options
    // dialog is not among them.
    m_userCaptions.clear();
    const auto users = m_objMain.OV_Options()->OVDBLib()->UsersCollection();
    // With no collection the panels get an empty caption list.
    if (!users)
        return;
    for (const auto &user : *users)
        m_userCaptions << user->CalcName();
}

bool frmOV_SettingsTestForm::mbSetControl()
{
    auto proc = kSettingsTestModule.procedure("mbSetControl");
    bool result = false;
    proc.run([&] {
        // Raised when Initialse has not yet stored the dialog.
        if (!mobjOptions)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const IOptionsDialog &options = *mobjOptions;
        BenchPanelSettings panel;
        panel.OVCalc = mobjCalcMain;
        panel.GoodsCollection = m_objMain.OV_Options()->OVDBLib()->ValuesCollection();
        panel.Sign = m_sign;
        panel.AssignUsersCaptions = m_userCaptions;
        panel.Caption = QStringLiteral("PC ") + QString::number(m_nStation);

        proc.step("01");
        // Each panel gets its own copy of the shared settings: post-paid adds the start and end
        // options, and pre-paid adds the warden option.
        BenchPanelSettings postPaid = panel;
        postPaid.DisableStartEnd = options.DisableStartEnd();
        postPaid.EnableClear = options.EnableClear();
        postPaid.LockSartEndText = options.LockSartEndText();
        postPaid.DisableStartAfterEnd = options.DisableStartAfterEnd();
        postPaid.DisableStartAfterStart = options.DisableStartAfterStart();
        view().setPostPaidPanel(postPaid);

        proc.step("02");
        BenchPanelSettings prePaid = panel;
        // Example: with warden use on and DisableDontRunWarden false, the pre-paid panel offers
        // not running the warden. If either condition fails, it does not.
        prePaid.EnableDontRunWarden = m_useWarden && !options.DisableDontRunWarden();
        view().setPrePaidPanel(prePaid);
        result = true;
    });
    return result;
}

void frmOV_SettingsTestForm::ucSwitch_Click()
{
    auto proc = kSettingsTestModule.procedure("ucSwitch_Click");
    proc.run([&] {
        // One panel at a time, at the same place.
        const bool prePaid = ucSwitch.PrePaidSide();
        ovaB4Screen.setVisible(prePaid);
        ovaScreen.setVisible(!prePaid);
    });
}

void frmOV_SettingsTestForm::cmdExit_Click()
{
    // The captions are cleared even when there is no window to unload.
    m_userCaptions.clear();
    if (m_view)
        m_view->Unload();
}

void frmOV_SettingsTestForm::mAppendSaved(const QString &sLogString)
{
    // The panel's own text: the daily log file would hold it quoted and followed by the
    // member, which the bench has none of.
    txtLog.setText(txtLog.Text() + sLogString + kLineEnd);
    // A saved line goes to both boxes, while start and clear comments go only to the copy.
    txtCopyOfLogFile.setText(txtCopyOfLogFile.Text() + sLogString + kLineEnd);
}

void frmOV_SettingsTestForm::mAppendComment(int16_t nKind, const QString &sLogString)
{
    // Comment lines carry the station and kind prefix from CommentLogEntry before the panel's
    // text.
    txtCopyOfLogFile.setText(
        txtCopyOfLogFile.Text() + CommentLogEntry(QString::number(m_nStation), nKind) + sLogString + kLineEnd);
}

void frmOV_SettingsTestForm::ovaScreen_StartCick()
{
    common::ignoringErrors([&] {
        // Start entries appear only after Initialse has set the dialog and only when the dialog
        // asks for them.
        if (mobjOptions && mobjOptions->WriteLogOnStart())
            mAppendComment(CommentStarted, view().PostPaidLogString());
    });
}

void frmOV_SettingsTestForm::ovaScreen_SaveClick()
{
    // A save is appended every time, with no option check.
    common::ignoringErrors([&] { mAppendSaved(view().PostPaidLogString()); });
}

void frmOV_SettingsTestForm::ovaScreen_ClearClick()
{
    common::ignoringErrors([&] {
        if (mobjOptions && mobjOptions->WriteLogOnClear())
            mAppendComment(CommentCleared, view().PostPaidLogString());
    });
}

void frmOV_SettingsTestForm::ovaB4Screen_StartCick()
{
    common::ignoringErrors([&] {
        if (mobjOptions && mobjOptions->WriteLogOnStart())
            mAppendComment(CommentStarted, view().PrePaidLogString());
    });
}

void frmOV_SettingsTestForm::ovaB4Screen_SaveClick()
{
    common::ignoringErrors([&] { mAppendSaved(view().PrePaidLogString()); });
}

void frmOV_SettingsTestForm::ovaB4Screen_ClearClick()
{
    common::ignoringErrors([&] {
        if (mobjOptions && mobjOptions->WriteLogOnClear())
            mAppendComment(CommentCleared, view().PrePaidLogString());
    });
}

} // namespace ovpro::config
