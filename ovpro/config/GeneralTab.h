#pragma once

#include "ovpro/config/FormControls.h"

#include <cstdint>

namespace ovprint {
class clsPrintMain;
}

namespace ovpro::config {

class frmOV_OptionsForm;

// "1. General": the default payment mode, the currency sign, the number of stations, the member
// pane, bill printing and the auto-recovery period. The sign and the station count go straight
// into the console's settings strings at each apply; the rest is handed back.
class GeneralTab
{
public:
    explicit GeneralTab(frmOV_OptionsForm &form);

    // Load and apply steps.
    void mSetGeneral();
    void mApplyGeneral();

    // Handed back.
    bool HideDontPrintReciept() const { return m_hideDontPrintReciept; }
    bool B4AsDefault() const { return m_b4AsDefault; }
    bool UsePrint() const { return m_usePrint; }
    bool AskBeforePrint() const { return m_askBeforePrint; }
    bool DontUseExcel() const { return m_dontUseExcel; }
    int16_t AutorecoveryMin() const { return m_autorecoveryMin; }
    bool HideMemDBAccount() const { return m_hideMemDBAccount; }

    // Every control of the tab sits in this frame.
    FormControl fraTabGeneral { QStringLiteral("fraTabGeneral") };
    CheckBox chkAutorecovery { QStringLiteral("chkAutorecovery") };
    FormControl Frame1_0 { QStringLiteral("Frame1_0") };
    OptionButton optMoneyB4 { QStringLiteral("optMoneyB4") };
    OptionButton optMoneyAfter { QStringLiteral("optMoneyAfter") };
    CheckBox chkHidePatronAccnt { QStringLiteral("chkHidePatronAccnt") };
    CheckBox chkUsePrint { QStringLiteral("chkUsePrint") };
    TextBox txtCurrencySign { QStringLiteral("txtCurrencySign") };
    TextBox txtArrMax { QStringLiteral("txtArrMax") };
    FormControl fraPrint { QStringLiteral("fraPrint") };
    CheckBox chkAskBeforePrint { QStringLiteral("chkAskBeforePrint") };
    CommandButton cmdPageSetup { QStringLiteral("cmdPageSetup") };
    CommandButton cmdSelectPrinter { QStringLiteral("cmdSelectPrinter") };
    CheckBox chkDontUseExcel { QStringLiteral("chkDontUseExcel") };
    CheckBox chkHideDontPrintReciept { QStringLiteral("chkHideDontPrintReciept") };
    FormControl lblReceiptTab_0 { QStringLiteral("lblReceiptTab_0") };
    FormControl lblReceiptTab_1 { QStringLiteral("lblReceiptTab_1") };
    FormControl lblDefaultAlignment { QStringLiteral("lblDefaultAlignment") };
    FormControl imgSelectPrinter { QStringLiteral("imgSelectPrinter") };
    FormControl imgPageSetup { QStringLiteral("imgPageSetup") };
    FormControl fraAutorecovery { QStringLiteral("fraAutorecovery") };
    TextBox txtAutorecovery { QStringLiteral("txtAutorecovery") };

    void chkAutorecovery_Click();
    void chkHidePatronAccnt_Click();
    void chkUsePrint_Click();
    void txtArrMax_Change();
    void txtAutorecovery_Change();
    void txtCurrencySign_Change();
    void cmdPageSetup_Click();
    void cmdSelectPrinter_Click();

private:
    ovprint::clsPrintMain *billPrinter() const;
    // The apply step refuses the box's value (the frame's mRefuse).
    void mRefuse(TextBox &box, const QString &sMessage);
    // Once, as the dialog opens: stored values the boxes would not take. They are shown as
    // stored, and Apply refuses them until they are put right.
    void mReportStoredValues(int nStations, int nMinutes, const QString &sSign);

    frmOV_OptionsForm &m_form;
    bool m_hideDontPrintReciept = false;
    bool m_b4AsDefault = false;
    bool m_usePrint = false;
    bool m_askBeforePrint = false;
    bool m_dontUseExcel = false;
    int16_t m_autorecoveryMin = 0;
    bool m_hideMemDBAccount = false;
    // An apply step has taken the tab.
    bool m_applied = false;
};

} // namespace ovpro::config
