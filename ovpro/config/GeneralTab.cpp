#include "ovpro/config/GeneralTab.h"

#include "common/ovComFuncs.h"
#include "ovdblib/CurrencySign.h"
#include "ovdblib/clsMain.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOV_Options.h"
#include "ovpro/core/clsOV_Strings.h"
#include "platform/Services.h"

#include <QStringList>

#include <optional>

namespace ovpro::config {
namespace {

// The tab's index among the dialog's tabs.
constexpr int GeneralTabIndex = 0;
// What the boxes take: a station count the console starts with, and the auto-recovery minutes
// while auto-recovery is ticked (unticked, the box stays empty and the period is 0: off).
constexpr int MinStations = ovdblib::clsMain::MinStations;
constexpr int MaxStations = ovdblib::clsMain::MaxStations;
constexpr int MinAutorecoveryMinutes = 1;
constexpr int MaxAutorecoveryMinutes = 59;
const QString kStationsCaption = QStringLiteral("Number of client systems");
const QString kMinutesCaption = QStringLiteral("Save information every ... minutes");
const QString kStationsTaken = QStringLiteral("a whole number from %1 to %2").arg(MinStations).arg(MaxStations);
const QString kMinutesTaken
    = QStringLiteral("a whole number from %1 to %2").arg(MinAutorecoveryMinutes).arg(MaxAutorecoveryMinutes);

// A whole number written in digits alone (blanks around them aside) within low..high; no sign,
// point, grouping or exponent, so that what is stored is what the box shows.
std::optional<int> wholeNumberIn(const QString &text, int low, int high)
{
    const QString digits = text.trimmed();
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const int value = digits.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// A stored period: 0 is auto-recovery off.
bool minutesTaken(int minutes)
{
    return minutes == 0 || (minutes >= MinAutorecoveryMinutes && minutes <= MaxAutorecoveryMinutes);
}

} // namespace

GeneralTab::GeneralTab(frmOV_OptionsForm &form)
    : m_form(form)
{
    OptionButton::group({ &optMoneyB4, &optMoneyAfter });
    txtArrMax.setMaxLength(3);
    txtArrMax.setText(QStringLiteral(" "));
    txtCurrencySign.setText(QStringLiteral(" "));

    chkAutorecovery.Click = [this] { chkAutorecovery_Click(); };
    chkHidePatronAccnt.Click = [this] { chkHidePatronAccnt_Click(); };
    chkUsePrint.Click = [this] { chkUsePrint_Click(); };
    txtArrMax.Change = [this] { txtArrMax_Change(); };
    txtAutorecovery.Change = [this] { txtAutorecovery_Change(); };
    txtCurrencySign.Change = [this] { txtCurrencySign_Change(); };
    cmdPageSetup.Click = [this] { cmdPageSetup_Click(); };
    cmdSelectPrinter.Click = [this] { cmdSelectPrinter_Click(); };
}

ovprint::clsPrintMain *GeneralTab::billPrinter() const
{
    return m_form.host().main->OVPrint().get();
}

void GeneralTab::mSetGeneral()
{
    auto proc = kOptionsModule.procedure("mSetGeneral");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        const clsOV_Strings &strings = m_form.strings();
        // A stored sign the rule refuses is shown as stored, and reported below.
        txtCurrencySign.setText(strings.StoredSign());
        txtArrMax.setText(QString::number(strings.ArrMax()));

        proc.step("02");
        ovdblib::clsOVRegItem &settings = m_form.settings();
        chkHidePatronAccnt.setValue(common::BoolToCheckValue(settings.HidePatronAccnt()));

        // A period stored beyond what the box takes (below 0 too) is shown as it is, not taken
        // for none, and reported below.
        const int16_t minutes = settings.AutorecoveryMin();
        proc.step("03");
        chkAutorecovery.setValue(minutes != 0 ? vbChecked : vbUnchecked);
        chkAutorecovery_Click();

        proc.step("04");
        txtAutorecovery.setText(minutes != 0 ? QString::number(minutes) : QString());

        proc.step("05");
        chkAskBeforePrint.setValue(common::BoolToCheckValue(settings.AskBeforePrint()));
        chkUsePrint.setValue(common::BoolToCheckValue(settings.UsePrint()));
        chkDontUseExcel.setValue(common::BoolToCheckValue(settings.OVPrint()->DontUseExcel()));
        chkHideDontPrintReciept.setValue(common::BoolToCheckValue(settings.HideDontPrintReciept()));
        chkUsePrint_Click();

        proc.step("06");
        if (!settings.BlueDefault())
            optMoneyB4.setValue(true);
        else
            optMoneyAfter.setValue(true);

        proc.step("07");
        mReportStoredValues(strings.ArrMax(), minutes, strings.StoredSign());
    });
}

void GeneralTab::mReportStoredValues(int nStations, int nMinutes, const QString &sSign)
{
    // Nobody could put right what a tab the account cannot use holds.
    if (!m_form.SSTabOptions.TabEnabled(GeneralTabIndex))
        return;
    QStringList outside;
    if (nStations < MinStations || nStations > MaxStations)
        outside << RefusedValueText(kStationsCaption, QStringLiteral("(stored: %1)").arg(nStations), kStationsTaken);
    if (!minutesTaken(nMinutes))
        outside << RefusedValueText(kMinutesCaption, QStringLiteral("(stored: %1)").arg(nMinutes), kMinutesTaken);
    if (!ovdblib::CurrencySignTaken(sSign))
        outside << RefusedValueText(
            ovdblib::CurrencySignField(), QStringLiteral("(stored: %1)").arg(sSign), ovdblib::CurrencySignRule());
    if (!outside.isEmpty())
        platform::MsgBox(outside.join(QStringLiteral("\r\n")), platform::vb::Exclamation, kOptionsModule.title());
}

void GeneralTab::mRefuse(TextBox &box, const QString &sMessage)
{
    m_form.mRefuse(GeneralTabIndex, box, sMessage);
    if (m_applied)
        return;
    // Nothing of the tab was ever applied: it hands back what is stored, so that OK stores
    // nothing the operator did not apply.
    ovdblib::clsOVRegItem &settings = m_form.settings();
    m_hideMemDBAccount = settings.HidePatronAccnt();
    m_autorecoveryMin = settings.AutorecoveryMin();
    m_b4AsDefault = !settings.BlueDefault();
    m_askBeforePrint = settings.AskBeforePrint();
    m_usePrint = settings.UsePrint();
    m_dontUseExcel = settings.OVPrint()->DontUseExcel();
    m_hideDontPrintReciept = settings.HideDontPrintReciept();
}

void GeneralTab::mApplyGeneral()
{
    auto proc = kOptionsModule.procedure("mApplyGeneral");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        m_form.mShowProgress(30);
        // Every value is checked before any is taken: a refused one leaves the whole tab as it
        // was, whichever Apply button runs the step.
        const std::optional<int> stations = wholeNumberIn(txtArrMax.Text(), MinStations, MaxStations);
        if (!stations) {
            mRefuse(txtArrMax, RefusedValueText(kStationsCaption, QString(), kStationsTaken));
            return;
        }
        // Ticked, the box holds the period, and an empty one is no period: it is refused rather
        // than stored as off while the box says on.
        std::optional<int> minutes = 0;
        if (chkAutorecovery.Ticked())
            minutes = wholeNumberIn(txtAutorecovery.Text(), MinAutorecoveryMinutes, MaxAutorecoveryMinutes);
        if (!minutes) {
            mRefuse(txtAutorecovery, RefusedValueText(kMinutesCaption, QString(), kMinutesTaken));
            return;
        }
        const QString sign = txtCurrencySign.Text().trimmed();
        if (!ovdblib::CurrencySignTaken(sign)) {
            mRefuse(txtCurrencySign,
                RefusedValueText(ovdblib::CurrencySignField(), QString(), ovdblib::CurrencySignRule()));
            return;
        }

        clsOV_Strings &strings = m_form.strings();
        strings.setArrMax(static_cast<int16_t>(*stations));
        // The box shows the count as it is stored.
        txtArrMax.setText(QString::number(strings.ArrMax()));
        strings.setSign(sign);

        proc.step("02");
        m_form.mShowProgress(60);
        m_hideMemDBAccount = chkHidePatronAccnt.Ticked();
        m_autorecoveryMin = static_cast<int16_t>(*minutes);
        m_b4AsDefault = optMoneyB4.Value();

        proc.step("03");
        m_form.mShowProgress(100);
        m_askBeforePrint = chkAskBeforePrint.Ticked();
        m_usePrint = chkUsePrint.Ticked();
        m_dontUseExcel = chkDontUseExcel.Ticked();
        m_hideDontPrintReciept = chkHideDontPrintReciept.Ticked();
        m_applied = true;

        proc.step("04");
        m_form.mShowProgress(0);
    });
}

void GeneralTab::chkAutorecovery_Click()
{
    if (chkAutorecovery.Ticked()) {
        txtAutorecovery.setLocked(false);
        txtAutorecovery.setBackColor(platform::vbcolor::WindowBackground);
        return;
    }
    txtAutorecovery.setLocked(true);
    txtAutorecovery.setText(QString());
    txtAutorecovery.setBackColor(platform::vbcolor::ButtonFace);
}

void GeneralTab::chkHidePatronAccnt_Click()
{
    m_form.cmdApply(0).setEnabled(chkHidePatronAccnt.Ticked() != m_form.settings().HidePatronAccnt());
}

void GeneralTab::chkUsePrint_Click()
{
    const bool on = chkUsePrint.Ticked();
    if (on) {
        const ovprint::clsPrintMain *printer = billPrinter();
        cmdPageSetup.setEnabled(printer && printer->IsExcelInstalled());
    }
    EnableControls(on,
        { &lblReceiptTab_0, &lblReceiptTab_1, &fraPrint, &cmdSelectPrinter, &chkAskBeforePrint, &chkDontUseExcel,
            &imgSelectPrinter, &imgPageSetup, &lblDefaultAlignment, &chkHideDontPrintReciept });
    if (!on)
        EnableControls(false, { &cmdPageSetup });
}

void GeneralTab::txtArrMax_Change()
{
    // A count the tab does not take ("1", "0") leaves the button pressable, so that Apply says
    // what the count must be; only an empty box has nothing to apply.
    CommandButton &apply = m_form.cmdApply(0);
    apply.setEnabled(!txtArrMax.Text().isEmpty());
}

void GeneralTab::txtAutorecovery_Change()
{
    // The text stays as typed: Apply takes the period or refuses it with what the box takes.
    m_form.mValidateGeneral();
}

void GeneralTab::txtCurrencySign_Change()
{
    m_form.mValidateGeneral();
}

void GeneralTab::cmdPageSetup_Click()
{
    // The set-up dialog stores its own choices; a failure in it is not the options dialog's.
    common::ignoringErrors([&] {
        if (auto *printer = billPrinter())
            printer->ShowPageSetup();
    });
}

void GeneralTab::cmdSelectPrinter_Click()
{
    if (auto *printer = billPrinter())
        printer->ShowPrinterSelect();
}

} // namespace ovpro::config
