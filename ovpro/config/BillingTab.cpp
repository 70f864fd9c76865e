#include "ovpro/config/BillingTab.h"

#include "common/ovComFuncs.h"
#include "common/ovGridCommon.h"
#include "ovdblib/clsMain.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovdblib/clsPOSItem.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "ovpro/core/clsOV_Main.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Currency.h"
#include "platform/vbrt/TypedMoney.h"

#include <utility>
#include <vector>

namespace ovpro::config {
namespace {

using platform::FlexGridModel;

// The money form a goods price takes once edited; the column's own "####.##" shows loaded
// prices.
const QString kMoneyFormat = QStringLiteral("#,##0.00");
// The tab's index among the dialog's tabs.
constexpr int BillingTabIndex = 1;

bool hasRows(const ovcalc::ICalcName &plan)
{
    return plan.CalcItems() && plan.CalcItems()->count() > 0;
}

// A goods price is typed money that may be below 0 (a refund item). Every named row needs one:
// a blank price would make the item free without a word, where "0" typed says so.
constexpr vbrt::MoneyForm PriceForm = vbrt::MoneyForm::SignedAmount;

QString priceField(int row)
{
    return QStringLiteral("Unit price in row %1").arg(row);
}

// The price the goods list carries: the amount rounded to cents, half to even, as the double
// of the goods item and of the Goods table.
double carriedPrice(vbrt::Currency amount)
{
    constexpr qint64 unitsPerCent = vbrt::Currency::kUnitsPerWhole / 100;
    qint64 cents = amount.units() / unitsPerCent;
    const qint64 rest = amount.units() % unitsPerCent;
    const qint64 half = unitsPerCent / 2;
    if (rest > half || (rest == half && cents % 2 != 0))
        ++cents;
    else if (rest < -half || (rest == -half && cents % 2 != 0))
        --cents;
    return vbrt::Currency::fromUnits(cents * unitsPerCent).toDouble();
}

// A goods price as typed, whether the cell is left or Apply reads it. A price whose carried
// double lies beyond the currency's range (922337203685477.58 is carried as .625) could never
// be added up or shown again: it is refused with the range message, as a typed amount beyond
// the range is.
vbrt::TypedMoney readPrice(const QString &typed)
{
    const vbrt::TypedMoney price = vbrt::TypedMoney::read(typed, PriceForm);
    if (price.taken() && !vbrt::Currency::fits(carriedPrice(price.amount())))
        return price.beyondRange();
    return price;
}

// Whether a row other than the given one names the category, as the engine finds names:
// without regard to letter case.
int rowNaming(const FlexGridModel &names, const QString &name, int exceptRow)
{
    for (int r = names.FixedRows(); r < names.Rows(); ++r) {
        if (r != exceptRow
            && names.TextMatrix(r, BillingTab::ColCategoryName).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return r;
    }
    return -1;
}

} // namespace

BillingTab::BillingTab(frmOV_OptionsForm &form)
    : m_form(form)
{
    fgCalcNames.setUp({ QStringLiteral(" Category Name"), QStringLiteral("Edit Charges ") }, { 2310, 960 });
    FlexGridModel &names = fgCalcNames.grid();
    names.setColComboList(ColEditCharges, QString::fromLatin1(platform::CellButtonList));

    // The goods number stands in a fixed column of its own.
    fgPointOfSales.setUp({ QString(), QStringLiteral("Name"), QStringLiteral("Unit price") }, { 330, 2295, 855 }, 1);
    FlexGridModel &goods = fgPointOfSales.grid();
    goods.setColFormat(ColGoodsPrice, QStringLiteral("####.##"));

    QObject::connect(&names, &FlexGridModel::BeforeEdit, &fgCalcNames,
        [this](int row, int col, bool &cancel) { fgCalcNames_BeforeEdit(row, col, cancel); });
    QObject::connect(
        &names, &FlexGridModel::AfterEdit, &fgCalcNames, [this](int row, int col) { fgCalcNames_AfterEdit(row, col); });
    QObject::connect(&names, &FlexGridModel::CellButtonClick, &fgCalcNames,
        [this](int row, int col) { fgCalcNames_CellButtonClick(row, col); });
    QObject::connect(&goods, &FlexGridModel::BeforeEdit, &fgPointOfSales,
        [this](int row, int col, bool &) { m_editedPrice = fgPointOfSales.grid().TextMatrix(row, col); });
    QObject::connect(&goods, &FlexGridModel::AfterEdit, &fgPointOfSales,
        [this](int row, int col) { common::ignoringErrors([&] { fgPointOfSales_AfterEdit(row, col); }); });
    cmdAddRow_0.Click = [this] { cmdAddRow_Click(0); };
    cmdAddRow_1.Click = [this] { cmdAddRow_Click(1); };
    cmdRemoveRow_0.Click = [this] { cmdRemoveRow_Click(0); };
    cmdRemoveRow_1.Click = [this] { cmdRemoveRow_Click(1); };
}

ovcalc::clsCalcMain &BillingTab::engine() const
{
    if (!mobjCalcMain)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *mobjCalcMain;
}

vbrt::Collection<ovcalc::ICalcName> &BillingTab::plans() const
{
    const auto all = engine().CalcNames();
    if (!all)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return *all;
}

void BillingTab::mSetBilling()
{
    auto proc = kOptionsModule.procedure("mSetBilling");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        mcolUsers = m_form.dataService().UsersCollection();

        proc.step("02");
        mobjCalcMain = std::make_shared<ovcalc::clsCalcMain>();
        m_form.host().main->PopulateCalculationObject(*mobjCalcMain);
        // A hall without any category still gets its list of plans, so one can be added.
        if (!mobjCalcMain->CalcNames())
            mobjCalcMain->CreateCalcElement(QString());

        proc.step("03");
        mLoadCalcNameGrid();

        proc.step("04");
        if (mbLoadPOSGrid() && m_form.settings().HideTotal())
            chkHideTotal.setValue(vbChecked);
    });
}

void BillingTab::mLoadCalcNameGrid()
{
    auto proc = kOptionsModule.procedure("mLoadCalcNameGrid");
    proc.run([&] {
        const auto &all = plans();
        FlexGridModel &names = fgCalcNames.grid();
        names.setRows(all.count() + 1);
        for (int i = 1; i <= all.count(); ++i)
            names.setTextMatrix(i, ColCategoryName, all.item(i)->Name());
    });
}

bool BillingTab::mbLoadPOSGrid()
{
    auto proc = kOptionsModule.procedure("mbLoadPOSGrid");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const auto values = m_form.dataService().ValuesCollection();
        if (!values)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        FlexGridModel &goods = fgPointOfSales.grid();
        goods.setRows(values->count() + 1);
        proc.step("02");
        // A row for each line in the list's order: a gap in the numbers (a list edited in the
        // database) closes here, as Apply numbers the rows 1 to n.
        int row = 0;
        for (const auto &item : *values) {
            ++row;
            goods.setTextMatrix(row, ColGoodsNo, QString::number(row));
            goods.setTextMatrix(row, ColGoodsName, item->POSName());
            goods.setTextMatrix(row, ColGoodsPrice, vbrt::CStr(item->UnitPrice()));
        }
        result = true;
    });
    return result;
}

void BillingTab::fgCalcNames_BeforeEdit(int Row, int Col, bool &Cancel)
{
    auto proc = kOptionsModule.procedure("fgCalcNames_BeforeEdit");
    proc.run([&] {
        const QString name = fgCalcNames.grid().TextMatrix(Row, ColCategoryName).trimmed();
        if (Col == ColCategoryName) {
            m_editedName = name;
            if (!name.isEmpty())
                mobjCalcName = engine().GetCalcName(name);
        } else if (Col == ColEditCharges) {
            // No rate editor for a row without a name.
            if (name.isEmpty()) {
                Cancel = true;
                return;
            }
            mobjCalcName = engine().GetCalcName(name);
        }
    });
}

void BillingTab::fgCalcNames_AfterEdit(int Row, int Col)
{
    if (Col != ColCategoryName)
        return;
    auto proc = kOptionsModule.procedure("fgCalcNames_AfterEdit");
    proc.run([&] {
        FlexGridModel &names = fgCalcNames.grid();
        const QString oldName = std::exchange(m_editedName, QString());
        const QString newName = names.TextMatrix(Row, ColCategoryName).trimmed();
        const auto namedElsewhere = [&](const QString &name) { return rowNaming(names, name, Row) >= 0; };
        // The category the row named leaves with its name: the engine would otherwise hand it
        // back at the next apply though no row shows it any more.
        const auto dropOldPlan = [&] {
            if (!oldName.isEmpty() && oldName.compare(newName, Qt::CaseInsensitive) != 0 && !namedElsewhere(oldName))
                engine().RemoveCalcNameStr(oldName);
        };

        proc.step("01");
        if (newName.isEmpty()) {
            dropOldPlan();
            mRemoveBlankCategoryRows();
            return;
        }
        proc.step("02");
        // Names equal but for letter case are one category in the engine: another row's name
        // is refused, and the row keeps the name it had (a row that had none goes).
        if (const int other = rowNaming(names, newName, Row); other >= 0) {
            platform::MsgBox(QStringLiteral("There is already a category named \"")
                    + names.TextMatrix(other, ColCategoryName).trimmed() + QStringLiteral("\"."),
                platform::vb::Exclamation, kOptionsModule.title());
            if (oldName.isEmpty()) {
                names.RemoveItem(Row);
                return;
            }
            names.setTextMatrix(Row, ColCategoryName, oldName);
            mobjCalcName = engine().GetCalcName(oldName);
            return;
        }
        proc.step("03");
        if (!oldName.isEmpty() && oldName != newName && !namedElsewhere(oldName)) {
            if (plans().contains(newName) && oldName.compare(newName, Qt::CaseInsensitive) != 0)
                engine().RemoveCalcNameStr(oldName);
            else
                mRenamePlan(oldName, newName);
        }
        mobjCalcName = engine().GetCalcName(newName);
    });
}

void BillingTab::mRenamePlan(const QString &sOldName, const QString &sNewName)
{
    auto &all = plans();
    if (!all.contains(sOldName))
        return;
    // The category keeps its place among the others: the list is rebuilt in its order.
    std::vector<std::pair<ovcalc::CalcNamePtr, QString>> entries;
    for (int i = 1; i <= all.count(); ++i)
        entries.emplace_back(all.item(i), all.keyAt(i));
    const ovcalc::CalcNamePtr moved = all.item(sOldName);
    moved->setName(sNewName);
    all.clear();
    for (auto &[plan, key] : entries)
        all.add(plan, plan == moved ? sNewName : key);
}

void BillingTab::fgCalcNames_CellButtonClick(int Row, int)
{
    auto proc = kOptionsModule.procedure("fgCalcNames_CellButtonClick");
    proc.run([&] {
        FlexGridModel &names = fgCalcNames.grid();
        if (names.TextMatrix(Row, ColCategoryName).trimmed().isEmpty())
            return;
        proc.step("01");
        const RatesDialogFactory &make = m_form.host().createRates;
        if (!make)
            return;
        std::unique_ptr<IRatesDialog> editor = make();
        if (!editor->Initialise(mobjCalcName, mobjCalcMain))
            return;
        proc.step("02");
        editor->ShowModal();
        proc.step("03");
        const ovcalc::CalcNamePtr plan = editor->CalcName();
        editor.reset();
        if (!plan)
            return;
        mobjCalcName = plan;
        proc.step("04");
        if (!hasRows(*mobjCalcName)) {
            engine().RemoveCalcName(mobjCalcName);
            names.RemoveItem(Row);
        }
        proc.step("05");
        m_form.cmdApply(1).setEnabled(true);
    });
}

void BillingTab::fgPointOfSales_AfterEdit(int Row, int Col)
{
    FlexGridModel &goods = fgPointOfSales.grid();
    m_form.cmdApply(1).setEnabled(true);
    if (Col == ColGoodsName) {
        common::CheckForBlankRows(goods, ColGoodsName, 0);
    } else if (Col == ColGoodsPrice) {
        const vbrt::TypedMoney price = readPrice(goods.TextMatrix(Row, ColGoodsPrice));
        if (price.outcome() != vbrt::TypedMoney::Outcome::Empty) {
            if (!price.taken()) {
                // The cell keeps the price it had.
                goods.setTextMatrix(Row, ColGoodsPrice, m_editedPrice);
                platform::MsgBox(price.refusal(priceField(Row)), platform::vb::Exclamation, kOptionsModule.title());
                return;
            }
            // A blank price stays blank, for Apply to ask for.
            goods.setTextMatrix(Row, ColGoodsPrice, common::FormatMoney(carriedPrice(price.amount())));
            goods.setCell(platform::flexcpFormat, Row, ColGoodsPrice, kMoneyFormat);
        }
        common::AddRowIfNeeded(goods, Row);
    }
    common::SetColumnForAllRows(goods, ColGoodsNo);
}

void BillingTab::cmdAddRow_Click(int Index)
{
    if (Index == 0) {
        FlexGridModel &goods = fgPointOfSales.grid();
        cmdRemoveRow_0.setEnabled(true);
        m_form.cmdApply(1).setEnabled(false);
        common::AddGridRow(goods);
        common::SetColumnForAllRows(goods, ColGoodsNo);
        return;
    }
    common::AddGridRow(fgCalcNames.grid());
}

void BillingTab::cmdRemoveRow_Click(int Index)
{
    if (Index == 0) {
        FlexGridModel &goods = fgPointOfSales.grid();
        common::RemoveGridRow(goods, goods.Row());
        common::SetColumnForAllRows(goods, ColGoodsNo);
        if (goods.Rows() == 2)
            cmdRemoveRow_0.setEnabled(false);
        return;
    }
    FlexGridModel &names = fgCalcNames.grid();
    const int row = names.Row();
    if (row < names.FixedRows())
        return;
    // The plan's name is the row's text without its outer blanks. Only the row's own category
    // goes: one that another row names (in any letter case) is that row's.
    const QString name = names.TextMatrix(row, ColCategoryName).trimmed();
    if (!name.isEmpty() && rowNaming(names, name, row) < 0)
        engine().RemoveCalcNameStr(name);
    common::RemoveGridRow(names, row);
}

void BillingTab::mApplyBilling()
{
    auto proc = kOptionsModule.procedure("mApplyBilling");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        FlexGridModel &goods = fgPointOfSales.grid();
        // Every price is checked before anything is taken: a refused one (a blank one, one stored
        // before the check, or one the grid was given by code) leaves the whole tab as it was.
        std::vector<double> prices;
        for (int i = goods.FixedRows(); i < goods.Rows(); ++i) {
            if (goods.TextMatrix(i, ColGoodsName).isEmpty())
                continue;
            const vbrt::TypedMoney price = readPrice(goods.TextMatrix(i, ColGoodsPrice));
            if (!price.taken()) {
                goods.setRow(i);
                goods.setCol(ColGoodsPrice);
                m_form.mRefuse(BillingTabIndex, fgPointOfSales, price.refusal(priceField(i)));
                // Never applied, the tab hands back what is stored (the goods and categories
                // are the data service's own until then).
                if (!m_applied)
                    m_hideTotal = m_form.settings().HideTotal();
                return;
            }
            prices.push_back(carriedPrice(price.amount()));
        }
        const auto values = vbrt::makeCollection<ovdblib::clsPOSItem>();
        m_form.dataService().setValuesCollection(values);

        proc.step("02");
        mRemoveBlankGoodsRows();
        common::SetColumnForAllRows(goods, ColGoodsNo);

        proc.step("03");
        for (int i = goods.FixedRows(); i < goods.Rows(); ++i) {
            m_form.mShowProgress(5 * i);
            auto item = std::make_shared<ovdblib::clsPOSItem>();
            const int32_t number = vbrt::CLng(vbrt::Val(goods.TextMatrix(i, ColGoodsNo)));
            item->SetValues(prices.at(size_t(i - goods.FixedRows())), goods.TextMatrix(i, ColGoodsName), number);
            values->add(item, QString::number(number));
        }

        proc.step("04");
        m_hideTotal = chkHideTotal.Ticked();
        m_applied = true;
        m_form.mShowProgress(100);

        proc.step("05");
        mSaveCalcNameGrid();
        platform::DoEvents();

        proc.step("06");
        m_form.mShowProgress(0);
    });
}

void BillingTab::mRemoveBlankGoodsRows()
{
    // From the last row up, so that of two blank rows side by side neither is passed over.
    FlexGridModel &goods = fgPointOfSales.grid();
    for (int r = goods.Rows() - 1; r >= goods.FixedRows(); --r) {
        if (goods.TextMatrix(r, ColGoodsName).isEmpty())
            goods.RemoveItem(r);
    }
}

void BillingTab::mRemoveBlankCategoryRows()
{
    FlexGridModel &names = fgCalcNames.grid();
    for (int r = names.Rows() - 1; r >= names.FixedRows(); --r) {
        if (names.TextMatrix(r, ColCategoryName).trimmed().isEmpty())
            names.RemoveItem(r);
    }
}

bool BillingTab::mbValidateCalcNamesGrid()
{
    auto proc = kOptionsModule.procedure("mbValidateCalcNamesGrid");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        mRemoveBlankCategoryRows();
        proc.step("02");
        FlexGridModel &names = fgCalcNames.grid();
        std::vector<ovcalc::CalcNamePtr> empty;
        for (const auto &plan : plans()) {
            if (!hasRows(*plan))
                empty.push_back(plan);
        }
        for (const auto &plan : empty) {
            engine().RemoveCalcName(plan);
            for (int r = names.FixedRows(); r < names.Rows(); ++r) {
                if (names.TextMatrix(r, ColCategoryName).trimmed() == plan->Name()) {
                    names.RemoveItem(r);
                    break;
                }
            }
        }
    });
    return true;
}

QString BillingTab::mCalcData(ovcalc::ICalcName &plan) const
{
    // The minimum charge as plain number text ("." whatever the locale), so the engine reads
    // the line back unchanged.
    return QString::number(static_cast<int>(plan.CalcType())) + engine().TOKEN_CalcName() + vbrt::CStr(plan.MinCharge())
        + engine().TOKEN_CalcType() + plan.GetCalcItemsValues();
}

void BillingTab::mSaveCalcNameGrid()
{
    auto proc = kOptionsModule.procedure("mSaveCalcNameGrid");
    proc.run([&] {
        proc.step("01");
        mbValidateCalcNamesGrid();
        proc.step("02");
        mcolUsers = vbrt::makeCollection<ovdblib::clsUserItem>();
        std::vector<ovcalc::CalcNamePtr> kept;
        for (const auto &plan : plans())
            kept.push_back(plan);
        proc.step("03");
        for (const auto &plan : kept) {
            if (hasRows(*plan)) {
                auto user = std::make_shared<ovdblib::clsUserItem>();
                user->setCalcName(plan->Name());
                user->setCalcData(mCalcData(*plan));
                mcolUsers->add(user, user->CalcName());
            } else {
                common::ignoringErrors([&] {
                    engine().RemoveCalcNameStr(plan->Name());
                    mcolUsers->remove(plan->Name());
                });
            }
        }
    });
}

} // namespace ovpro::config
