#pragma once

#include "ovpro/config/FormControls.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ovpro::config {

class frmOV_OptionsForm;

// "3. Screen Warden": whether the console drives the guards at all, how it reaches them, the
// folder of the guards' entry files, the auto-ping period and the dynamic address range. The
// connection mode chosen goes into the settings object at once (the guard connection dialog
// reads it from there); the other values are handed back.
class WardenTab
{
public:
    explicit WardenTab(frmOV_OptionsForm &form);

    void mSetScreenWarden();
    void mApplyScreenWarden();

    bool UseOfWardenGeneral() const { return m_useOfWardenGeneral; }
    int32_t NetConnectionMode() const { return m_netConnectionMode; }
    bool UseWEF() const { return m_useWEF; }
    QString WEFLocation() const { return m_wefLocation; }
    int32_t PingPeriod() const { return m_pingPeriod; }
    QString DynamicIPStart() const { return m_dynamicIPStart; }
    QString DynamicIPEnd() const { return m_dynamicIPEnd; }

    // The dotted address normalised in place (each number as its value, above 255 as 255);
    // False, and the text as it was, when it has not four parts.
    static bool mbIsValidIPAddress(QString &sAddress);

    CheckBox chkUseOfWardenGeneral { QStringLiteral("chkUseOfWardenGeneral") };
    FormControl fraWardenConfig { QStringLiteral("fraWardenConfig") };
    CheckBox chkUseWEF { QStringLiteral("chkUseWEF") };
    FormControl fraAllowWardenConnection { QStringLiteral("fraAllowWardenConnection") };
    TextBox txtWardenEntryFile { QStringLiteral("txtWardenEntryFile") };
    CommandButton cmdBrowseWEF { QStringLiteral("cmdBrowseWEF") };
    FormControl lblScreenWarden_0 { QStringLiteral("lblScreenWarden_0") };
    // The tip of the selected connection mode.
    Label lblScreenWarden_1 { QStringLiteral("lblScreenWarden_1") };
    FormControl lblScreenWarden_2 { QStringLiteral("lblScreenWarden_2") };
    FormControl lblScreenWarden_3 { QStringLiteral("lblScreenWarden_3") };
    FormControl fraConnectionMode { QStringLiteral("fraConnectionMode") };
    // 0 dynamic IP (mode 3), 1 static IP (mode 1), 2 network path (mode 2).
    OptionButton optConnectionMode_0 { QStringLiteral("optConnectionMode_0") };
    OptionButton optConnectionMode_1 { QStringLiteral("optConnectionMode_1") };
    OptionButton optConnectionMode_2 { QStringLiteral("optConnectionMode_2") };
    FormControl Label3_0 { QStringLiteral("Label3_0") };
    FormControl Label3_1 { QStringLiteral("Label3_1") };
    // 0 "From:", 1 "To:".
    TextBox txtDynamicIPRange_0 { QStringLiteral("txtDynamicIPRange_0") };
    TextBox txtDynamicIPRange_1 { QStringLiteral("txtDynamicIPRange_1") };
    FormControl lblAutoPing { QStringLiteral("lblAutoPing") };
    TextBox txtAutoPing { QStringLiteral("txtAutoPing") };
    FormControl Label9_2 { QStringLiteral("Label9_2") };
    CommandButton cmdWardenConfig { QStringLiteral("cmdWardenConfig") };
    FormControl imgWarden { QStringLiteral("imgWarden") };

    OptionButton &optConnectionMode(int index);
    TextBox &txtDynamicIPRange(int index) { return index == 0 ? txtDynamicIPRange_0 : txtDynamicIPRange_1; }
    const TextBox &txtDynamicIPRange(int index) const { return index == 0 ? txtDynamicIPRange_0 : txtDynamicIPRange_1; }

    void chkUseOfWardenGeneral_Click();
    void optConnectionMode_Click(int index);
    void chkUseWEF_Click();
    void cmdBrowseWEF_Click();
    void cmdWardenConfig_Click();
    void txtAutoPing_Change();
    void txtAutoPing_KeyPress(int16_t &KeyAscii);
    void txtDynamicIPRange_KeyPress(int index, int16_t &KeyAscii);
    void txtDynamicIPRange_LostFocus(int index);

private:
    void mShowConnectionModeTips(int index);
    // Creates (or empties) one entry file per PC in the folder; False after a reported error.
    bool cmdBrowseS_Click(const QString &sPath);
    // Range box index as leaving it judges it, the other box as it stands: nothing when the range
    // is taken, otherwise the refusal's message (empty for a refusal without a word). A valid
    // address comes back normalised in sAddress.
    std::optional<QString> mRangeRefusal(int index, QString &sAddress) const;
    // The mode of the selected option: 1, 2 or 3; 0 when none is selected.
    int mSelectedMode() const;

    frmOV_OptionsForm &m_form;
    bool m_useOfWardenGeneral = false;
    int32_t m_netConnectionMode = 0;
    bool m_useWEF = false;
    QString m_wefLocation;
    int32_t m_pingPeriod = 0;
    QString m_dynamicIPStart;
    QString m_dynamicIPEnd;
};

} // namespace ovpro::config
