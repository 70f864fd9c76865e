#pragma once

#include "ovcalc/clsCalcMain.h"
#include "ovdblib/clsUserItem.h"
#include "ovpro/config/FormControls.h"
#include "platform/vbrt/Collection.h"

#include <QString>

#include <memory>

namespace ovpro::config {

class frmOV_OptionsForm;

// "2. Billing Options": the charge categories (each a named rate plan of the dialog's own
// charge engine, whose rates the rate-plan editor edits), the goods sold at the counter and the
// running total's place in the status bar. Each apply rebuilds the data service's goods list in
// memory and the categories handed back as Users; the console's live engine is not touched.
class BillingTab
{
public:
    // Columns of the two grids.
    static constexpr int ColCategoryName = 0;
    static constexpr int ColEditCharges = 1;
    static constexpr int ColGoodsNo = 0;
    static constexpr int ColGoodsName = 1;
    static constexpr int ColGoodsPrice = 2;

    explicit BillingTab(frmOV_OptionsForm &form);

    void mSetBilling();
    void mApplyBilling();

    // The dialog's own engine (null before the load step) and the categories handed back:
    // the data service's own collection until the first apply, then the one it built.
    std::shared_ptr<ovcalc::clsCalcMain> CalcMain() const { return mobjCalcMain; }
    vbrt::CollectionPtr<ovdblib::clsUserItem> Users() const { return mcolUsers; }
    bool HideTotal() const { return m_hideTotal; }
    // The plan of the category row being edited.
    ovcalc::CalcNamePtr CalcName() const { return mobjCalcName; }

    FormControl fraCPT_UserCaptions { QStringLiteral("fraCPT_UserCaptions") };
    GridControl fgCalcNames { QStringLiteral("fgCalcNames") };
    // Index 0 acts on the goods, index 1 on the categories.
    CommandButton cmdAddRow_0 { QStringLiteral("cmdAddRow_0") };
    CommandButton cmdAddRow_1 { QStringLiteral("cmdAddRow_1") };
    CommandButton cmdRemoveRow_0 { QStringLiteral("cmdRemoveRow_0") };
    CommandButton cmdRemoveRow_1 { QStringLiteral("cmdRemoveRow_1") };
    FormControl Frame5 { QStringLiteral("Frame5") };
    GridControl fgPointOfSales { QStringLiteral("fgPointOfSales") };
    CheckBox chkHideTotal { QStringLiteral("chkHideTotal") };

    void fgCalcNames_BeforeEdit(int Row, int Col, bool &Cancel);
    void fgCalcNames_AfterEdit(int Row, int Col);
    void fgCalcNames_CellButtonClick(int Row, int Col);
    void fgPointOfSales_AfterEdit(int Row, int Col);
    void cmdAddRow_Click(int Index);
    void cmdRemoveRow_Click(int Index);

private:
    void mLoadCalcNameGrid();
    bool mbLoadPOSGrid();
    void mSaveCalcNameGrid();
    bool mbValidateCalcNamesGrid();
    void mRemoveBlankCategoryRows();
    void mRemoveBlankGoodsRows();
    void mRenamePlan(const QString &sOldName, const QString &sNewName);
    QString mCalcData(ovcalc::ICalcName &plan) const;
    // The dialog's engine and its plans; 91 before the load step made them.
    ovcalc::clsCalcMain &engine() const;
    vbrt::Collection<ovcalc::ICalcName> &plans() const;

    frmOV_OptionsForm &m_form;
    std::shared_ptr<ovcalc::clsCalcMain> mobjCalcMain;
    ovcalc::CalcNamePtr mobjCalcName;
    vbrt::CollectionPtr<ovdblib::clsUserItem> mcolUsers;
    // The name the category row had when its edit began, and the goods cell's text.
    QString m_editedName;
    QString m_editedPrice;
    bool m_hideTotal = false;
    // An apply step has taken the tab.
    bool m_applied = false;
};

} // namespace ovpro::config
