#pragma once

#include "common/modErrorHandling.h"
#include "ovcalc/ECalcType.h"
#include "ovpro/config/FormControls.h"
#include "ovpro/config/IConfigDialogs.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace ovpro::config {

class frmOV_RatesForm;

// The editor's window: Apply and Cancel hide it.
using RatesViewFactory = std::function<std::unique_ptr<IFormView>(frmOV_RatesForm &form)>;

// The editor reports as "frmRates" (the place its error reports name), with the console's title.
inline constexpr common::Module kRatesModule(common::Deliverable::OVPro, "frmRates");

// frmOV_Rates without its window: the editor of one rate plan of the options dialog's own
// charge engine. The grid shows the plan's rows in the chosen model; Apply builds the new plan
// (model, minimum charge, rows) apart and puts it into the engine only once the engine has
// taken its rows, so a plan the engine cannot build leaves the category with its old rates.
// Below the editor, hidden at first, two try-out panels price sessions with the plan as the
// engine holds it.
class frmOV_RatesForm : public IRatesDialog
{
public:
    // Columns of fgChargeMatrix.
    static constexpr int ColRow = 0;
    static constexpr int ColEnd = 1;
    static constexpr int ColCharge = 2;
    static constexpr int ColByMinute = 3;
    static constexpr int ColTimeSlice = 4;
    static constexpr int ColRate = 5;
    static constexpr int ColEndMinutes = 6;

    // makeView: the window; empty, the editor has none (ShowModal returns at once).
    explicit frmOV_RatesForm(RatesViewFactory makeView = {});
    ~frmOV_RatesForm() override;
    frmOV_RatesForm(const frmOV_RatesForm &) = delete;
    frmOV_RatesForm &operator=(const frmOV_RatesForm &) = delete;

    // ---- IRatesDialog -------------------------------------------------------------------------
    bool Initialise(ovcalc::CalcNamePtr objCalcName, std::shared_ptr<ovcalc::clsCalcMain> objCalcMain) override;
    void ShowModal() override;
    ovcalc::CalcNamePtr CalcName() const override { return mobjCalcName; }

    // The editor's caption: the plan's name.
    QString Caption() const { return m_caption; }
    ovcalc::ECalcType CalcType() const { return meCalcType; }
    // Whether the try-out panels are shown.
    bool TestAreaShown() const { return fraTest.Visible(); }

    // ---- controls -----------------------------------------------------------------------------
    TextBox txtMinCharge { QStringLiteral("txtMinCharge") };
    FormControl Frame1 { QStringLiteral("Frame1") };
    OptionButton optCalcType_0 { QStringLiteral("optCalcType_0") };
    OptionButton optCalcType_1 { QStringLiteral("optCalcType_1") };
    OptionButton optCalcType_2 { QStringLiteral("optCalcType_2") };
    OptionButton &optCalcType(int index) { return *m_options.at(size_t(index)); }
    GridControl fgChargeMatrix { QStringLiteral("fgChargeMatrix") };
    CommandButton cmdAddRow { QStringLiteral("cmdAddRow") };
    CommandButton cmdDelRow { QStringLiteral("cmdDelRow") };
    CommandButton cmdApply { QStringLiteral("cmdApply") };
    CommandButton cmdCancel { QStringLiteral("cmdCancel") };
    CommandButton cmdHelp { QStringLiteral("cmdHelp") };
    CommandButton cmdTest { QStringLiteral("cmdTest") };

    // The try-out panels: "Pay after test" and "Test Pre-Paid:".
    FormControl fraTest { QStringLiteral("fraTest") };
    TextBox txtStart_0 { QStringLiteral("txtStart_0") };
    TextBox txtEnd { QStringLiteral("txtEnd") };
    TextBox txtTotalTime { QStringLiteral("txtTotalTime") };
    TextBox txtCharge { QStringLiteral("txtCharge") };
    CommandButton cmdStart { QStringLiteral("cmdStart") };
    CommandButton cmdEnd { QStringLiteral("cmdEnd") };
    CommandButton cmdTime { QStringLiteral("cmdTime") };
    FormControl fraPrePaidTest { QStringLiteral("fraPrePaidTest") };
    TextBox txtStart_1 { QStringLiteral("txtStart_1") };
    TextBox txtTimeToUse { QStringLiteral("txtTimeToUse") };
    TextBox txtMoneyToSpend { QStringLiteral("txtMoneyToSpend") };
    CommandButton cmdCalcPrePaid { QStringLiteral("cmdCalcPrePaid") };
    TextBox txtPrePiadTime { QStringLiteral("txtPrePiadTime") };
    TextBox txtPrePaidMoney { QStringLiteral("txtPrePaidMoney") };
    TextBox txtEndTime { QStringLiteral("txtEndTime") };
    TextBox txtFormula { QStringLiteral("txtFormula") };

    // ---- handlers -----------------------------------------------------------------------------
    void optCalcType_Click(int Index);
    void fgChargeMatrix_BeforeEdit(int Row, int Col, bool &Cancel);
    void fgChargeMatrix_KeyPressEdit(int Row, int Col, int &KeyAscii);
    void fgChargeMatrix_AfterEdit(int Row, int Col);
    void fgChargeMatrix_EnterCell();
    void cmdAddRow_Click();
    void cmdDelRow_Click();
    void cmdApply_Click();
    void cmdCancel_Click();
    void cmdHelp_Click();
    void cmdTest_Click();
    // unloadMode 0: the close box.
    void Form_QueryUnload(bool &Cancel, int UnloadMode);

    void cmdStart_Click();
    void cmdEnd_Click();
    void cmdTime_Click();
    void cmdCalcPrePaid_Click();
    void txtStart_Validate(int Index);
    void txtEnd_LostFocus();
    void txtTimeToUse_Change();
    void txtTimeToUse_LostFocus();
    void txtMoneyToSpend_Change();
    void txtMoneyToSpend_LostFocus();

    bool mbValidate();

private:
    void mShowTestArea(bool show);
    void mLoadGrid();
    void mSetGUI();
    void mRecalculateTimePeriods();
    double mdblGetChPerMin(int Row);
    QString msRate(int Row);
    void mSortRows();
    void mFollowEditedRow(const QString &sEnd);
    void mCheckForBlankRows(int Row);
    void mCheckTimeEntries();
    QString msGetGridRow(int Row);
    QString msGetRowsText();
    // Every charge of the grid is one the editor takes; the first that is not is refused.
    bool mbChargesTaken();
    // The plan the model and rows stand for, in the engine: the plan handed in, or a new plan
    // of the chosen model in its place.
    bool mbWritePlan(const QString &sRows, double dMinCharge);
    int dataRows() const;
    ovcalc::ICalcName &plan() const;

    RatesViewFactory m_makeView;
    std::unique_ptr<IFormView> m_view;
    std::array<OptionButton *, 3> m_options;

    ovcalc::CalcNamePtr mobjCalcName;
    std::shared_ptr<ovcalc::clsCalcMain> mobjCalcMain;
    ovcalc::ECalcType meCalcType = ovcalc::ctSimple;
    QString m_caption;
    // The charge cell's text when its edit began.
    QString m_editedCharge;
};

} // namespace ovpro::config
