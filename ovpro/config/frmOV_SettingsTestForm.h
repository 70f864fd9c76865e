#pragma once

#include "common/modErrorHandling.h"
#include "ovcalc/clsCalcMain.h"
#include "ovdblib/clsPOSItem.h"
#include "ovpro/config/FormControls.h"
#include "ovpro/config/IConfigDialogs.h"
#include "platform/vbrt/Collection.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace ovpro {

class clsOV_Main;

namespace config {

class frmOV_SettingsTestForm;

// What the bench gives one of its station panels, as the console gives its own. The post-paid
// panel takes the security flags, the pre-paid panel the don't-run-guard option.
struct BenchPanelSettings
{
    std::shared_ptr<ovcalc::clsCalcMain> OVCalc;
    vbrt::CollectionPtr<ovdblib::clsPOSItem> GoodsCollection;
    QString Sign;
    QStringList AssignUsersCaptions;
    QString Caption;
    bool DisableStartEnd = false;
    bool EnableClear = false;
    bool LockSartEndText = false;
    bool DisableStartAfterEnd = false;
    bool DisableStartAfterStart = false;
    bool EnableDontRunWarden = false;
};

// The bench's window: its two real station panels, which the logic sets up and whose session
// text it reads when a panel raises an event (the window hands the events to the logic's
// handlers). Exit unloads it.
class ISettingsTestView : public IFormView
{
public:
    virtual void setPostPaidPanel(const BenchPanelSettings &settings) = 0;
    virtual void setPrePaidPanel(const BenchPanelSettings &settings) = 0;
    virtual QString PostPaidLogString() const = 0;
    virtual QString PrePaidLogString() const = 0;
};

using SettingsTestViewFactory = std::function<std::unique_ptr<ISettingsTestView>(frmOV_SettingsTestForm &form)>;

inline constexpr common::Module kSettingsTestModule(common::Deliverable::OVPro, "frmOV_SettingsTest");

// frmOV_SettingsTest ("Configuration Test") without its window: one post-paid and one pre-paid
// station panel, one shown at a time as the switch chooses, set up with the options being
// edited (the options dialog's own charge engine, the goods, the category names, the currency
// sign and the panel flags), and two boxes that show the lines the console would write for
// what the operator does on them: the session lines of the daily log, and the comment lines
// that go only to its copy. It sends nothing to any guard and writes nothing anywhere.
class frmOV_SettingsTestForm : public ISettingsTest
{
public:
    // In twips: the least height of the window with the copy of the log, and its least width.
    static constexpr int HeightWithCopy = 7240;
    static constexpr int MinimumWidth = 6525;

    // makeView: the window; empty, the bench has none.
    explicit frmOV_SettingsTestForm(clsOV_Main &objMain, SettingsTestViewFactory makeView = {});
    ~frmOV_SettingsTestForm() override;
    frmOV_SettingsTestForm(const frmOV_SettingsTestForm &) = delete;
    frmOV_SettingsTestForm &operator=(const frmOV_SettingsTestForm &) = delete;

    // ---- ISettingsTest ------------------------------------------------------------------------
    bool Initialse(std::shared_ptr<ovcalc::clsCalcMain> objCalcMain, const IOptionsDialog &options) override;
    void ShowModal() override;

    // The least height of the window, in twips: shorter without the copy of the log.
    int MinimumHeight() const { return m_minimumHeight; }
    QStringList UserCaptions() const { return m_userCaptions; }

    // ---- controls -----------------------------------------------------------------------------
    SwitchControl ucSwitch { QStringLiteral("ucSwitch") };
    FormControl ovaScreen { QStringLiteral("ovaScreen") };
    FormControl ovaB4Screen { QStringLiteral("ovaB4Screen") };
    TextBox txtLog { QStringLiteral("txtLog") };
    FormControl fraCopyOfLogfile { QStringLiteral("fraCopyOfLogfile") };
    TextBox txtCopyOfLogFile { QStringLiteral("txtCopyOfLogFile") };
    CommandButton cmdExit { QStringLiteral("cmdExit") };

    // ---- handlers -----------------------------------------------------------------------------
    void ucSwitch_Click();
    void cmdExit_Click();
    void ovaScreen_StartCick();
    void ovaScreen_SaveClick();
    void ovaScreen_ClearClick();
    void ovaB4Screen_StartCick();
    void ovaB4Screen_SaveClick();
    void ovaB4Screen_ClearClick();

private:
    bool mbSetControl();
    void mFillUserCaptions();
    // A panel's Start (kind 1) or Clear (kind 2), in the copy of the log only.
    void mAppendComment(int16_t nKind, const QString &sLogString);
    void mAppendSaved(const QString &sLogString);
    ISettingsTestView &view() const;

    clsOV_Main &m_objMain;
    SettingsTestViewFactory m_makeView;
    std::unique_ptr<ISettingsTestView> m_view;

    std::shared_ptr<ovcalc::clsCalcMain> mobjCalcMain;
    const IOptionsDialog *mobjOptions = nullptr;
    QStringList m_userCaptions;
    int16_t m_nStation = 1;
    QString m_sign;
    bool m_useWarden = false;
    int m_minimumHeight = HeightWithCopy;
};

} // namespace config
} // namespace ovpro
