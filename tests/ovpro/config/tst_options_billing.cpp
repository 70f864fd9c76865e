// "2. Billing Options": the categories grid over the dialog's own charge engine (names, the
// rate-plan editor's button, the categories handed back) and the goods grid (edits, rows, the
// goods list the apply step builds).
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsMain.h"

#include <QTest>

using optionstest::columnTexts;
using optionstest::editCell;
using optionstest::Hall;
using ovpro::config::BillingTab;

namespace {

// Puts goods into the Goods table and has the data service read them again.
void stockGoods(Hall &hall, const QList<QPair<int, QPair<QString, double>>> &goods)
{
    for (const auto &[id, item] : goods) {
        hall.console.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES (?,?,?)"),
            { id, item.first, item.second });
    }
    hall.data().Get_ValuesCollection();
}

QStringList userNames(const optionstest::frmOV_OptionsForm &form)
{
    QStringList names;
    for (const auto &user : *form.Users())
        names << user->CalcName();
    return names;
}

QString calcDataOf(const optionstest::frmOV_OptionsForm &form, const QString &name)
{
    return form.Users()->contains(name) ? form.Users()->item(name)->CalcData() : QString();
}

} // namespace

class TestOptionsBilling : public QObject
{
    Q_OBJECT

private slots:
    void loadsCategoriesGoodsAndHideTotal()
    {
        Hall hall;
        stockGoods(hall, { { 1, { "Coke", 1.5 } }, { 2, { "Crisps", 0.8 } } });
        hall.settings().setHideTotal(true);
        auto &form = hall.open();
        auto &tab = form.billing();
        QCOMPARE(columnTexts(tab.fgCalcNames.grid(), BillingTab::ColCategoryName),
            QStringList({ "Example1", "Example2", "Example3" }));
        const auto &goods = tab.fgPointOfSales.grid();
        QCOMPARE(goods.Rows(), 3);
        QCOMPARE(columnTexts(goods, BillingTab::ColGoodsNo), QStringList({ "1", "2" }));
        QCOMPARE(columnTexts(goods, BillingTab::ColGoodsName), QStringList({ "Coke", "Crisps" }));
        QCOMPARE(goods.TextDisplay(1, BillingTab::ColGoodsPrice), QStringLiteral("1.5"));
        QVERIFY(tab.chkHideTotal.Ticked());
        // Until the first apply the categories handed back are the data service's own.
        QCOMPARE(form.Users(), hall.data().UsersCollection());
    }

    // A gap in the goods numbers (a list edited in the database) is read as it stands: the goods
    // load in their order, numbered 1 to n as Apply stores them, without a word, and the Hide
    // Total box shows what is stored.
    void aGapInTheGoodsNumbersLoads()
    {
        Hall hall;
        stockGoods(hall, { { 1, { "Coke", 1.5 } }, { 5, { "Crisps", 0.8 } } });
        hall.settings().setHideTotal(true);
        auto &form = hall.open();
        QCOMPARE(hall.console.env.messageBox.calls.size(), 0);
        const auto &goods = form.billing().fgPointOfSales.grid();
        QCOMPARE(goods.Rows(), 3);
        QCOMPARE(goods.TextMatrix(2, BillingTab::ColGoodsNo), QStringLiteral("2"));
        QCOMPARE(goods.TextMatrix(2, BillingTab::ColGoodsName), QStringLiteral("Crisps"));
        QVERIFY(form.billing().chkHideTotal.Ticked());
    }

    // An edited price shows as money; the grouped money text the grid wrote reads back as the
    // same amount (an untouched re-edit keeps it); editing the last row's price adds a row.
    void editedPricesShowAsMoney_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("applied");
        QTest::newRow("2.5") << "2.5"
                             << "2.50" << 2.5;
        QTest::newRow("a thousand and more") << "1234.5"
                                             << "1,234.50" << 1234.5;
        QTest::newRow("the grid's own money text") << "1,234.50"
                                                   << "1,234.50" << 1234.5;
        QTest::newRow("three decimals") << "0.125"
                                        << "0.12" << 0.12;
    }
    void editedPricesShowAsMoney()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(double, applied);
        Hall hall;
        stockGoods(hall, { { 1, { "Coke", 1.5 } } });
        auto &form = hall.open();
        auto &goods = form.billing().fgPointOfSales.grid();
        QCOMPARE(goods.Rows(), 2);
        QVERIFY(editCell(goods, 1, BillingTab::ColGoodsPrice, typed));
        QCOMPARE(goods.TextDisplay(1, BillingTab::ColGoodsPrice), shown);
        QCOMPARE(goods.Rows(), 3);
        QVERIFY(editCell(goods, 2, BillingTab::ColGoodsName, QStringLiteral("Tea")));
        QVERIFY(editCell(goods, 2, BillingTab::ColGoodsPrice, QStringLiteral("1")));
        QCOMPARE(goods.Rows(), 4);

        hall.apply(1);
        const auto values = hall.data().ValuesCollection();
        QCOMPARE(values->count(), 2);
        QCOMPARE(values->item(QStringLiteral("1"))->UnitPrice(), applied);
        QCOMPARE(values->item(QStringLiteral("2"))->POSName(), QStringLiteral("Tea"));
    }

    // Apply drops every goods row without a name, side by side or not, and numbers the rest
    // 1, 2, ... as the goods list needs them.
    void applyDropsEveryGoodsRowWithoutAName()
    {
        Hall hall;
        stockGoods(hall, { { 1, { "Coke", 1.5 } }, { 2, { "Crisps", 0.8 } } });
        auto &form = hall.open();
        auto &tab = form.billing();
        tab.cmdAddRow_0.click();
        tab.cmdAddRow_0.click();
        auto &goods = tab.fgPointOfSales.grid();
        QCOMPARE(goods.Rows(), 5);
        QVERIFY(editCell(goods, 4, BillingTab::ColGoodsPrice, QStringLiteral("3")));
        QCOMPARE(goods.Rows(), 6);
        hall.apply(1);
        QCOMPARE(columnTexts(goods, BillingTab::ColGoodsName), QStringList({ "Coke", "Crisps" }));
        const auto values = hall.data().ValuesCollection();
        QCOMPARE(values->count(), 2);
        QCOMPARE(values->item(2)->POS_NO(), 2);
        QCOMPARE(values->item(2)->POSName(), QStringLiteral("Crisps"));
    }

    void goodsRowButtons()
    {
        Hall hall;
        stockGoods(hall, { { 1, { "Coke", 1.5 } }, { 2, { "Crisps", 0.8 } }, { 3, { "Tea", 1 } } });
        auto &form = hall.open();
        auto &tab = form.billing();
        auto &goods = tab.fgPointOfSales.grid();

        // A new row waits for an edit before the tab's Apply button comes back.
        tab.cmdAddRow_0.click();
        QVERIFY(!form.cmdApply(1).Enabled());
        QVERIFY(tab.cmdRemoveRow_0.Enabled());
        QVERIFY(editCell(goods, 4, BillingTab::ColGoodsName, QStringLiteral("Juice")));
        QVERIFY(form.cmdApply(1).Enabled());

        // Removing renumbers; the last data row cannot be removed.
        goods.setRow(1);
        tab.cmdRemoveRow_0.click();
        QCOMPARE(columnTexts(goods, BillingTab::ColGoodsName), QStringList({ "Crisps", "Tea", "Juice" }));
        QCOMPARE(columnTexts(goods, BillingTab::ColGoodsNo), QStringList({ "1", "2", "3" }));
        tab.cmdRemoveRow_0.click();
        tab.cmdRemoveRow_0.click();
        QVERIFY(!tab.cmdRemoveRow_0.Enabled());
    }

    // Editing a category's name: the row keeps naming its rates under the new name; a name
    // cleared takes the row away with its category; another row's name, in any letter case,
    // is refused and the row stays as it was.
    void categoryNameEdits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("users");
        QTest::newRow("renamed: the rates move with it") << "Night" << QStringList { "Example1", "Night", "Example3" }
                                                         << QStringList { "Example1", "Night", "Example3" };
        QTest::newRow("name cleared") << "" << QStringList { "Example1", "Example3" }
                                      << QStringList { "Example1", "Example3" };
        QTest::newRow("another row's name") << "Example1" << QStringList { "Example1", "Example2", "Example3" }
                                            << QStringList { "Example1", "Example2", "Example3" };
        QTest::newRow("only the letter case changed")
            << "EXAMPLE2" << QStringList { "Example1", "EXAMPLE2", "Example3" }
            << QStringList { "Example1", "EXAMPLE2", "Example3" };
        QTest::newRow("another category in other letters")
            << "example1" << QStringList { "Example1", "Example2", "Example3" }
            << QStringList { "Example1", "Example2", "Example3" };
    }
    void categoryNameEdits()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, users);
        Hall hall;
        const QString example2 = hall.data().UsersCollection()->item(QStringLiteral("Example2"))->CalcData();
        auto &form = hall.open();
        auto &names = form.billing().fgCalcNames.grid();
        QVERIFY(editCell(names, 2, BillingTab::ColCategoryName, name));
        QCOMPARE(columnTexts(names, BillingTab::ColCategoryName), rows);
        hall.apply(1);
        QCOMPARE(userNames(form), users);
        // The second category, renamed, still has Example2's rates.
        if (users.at(1) != QLatin1String("Example3")) {
            ovcalc::clsCalcMain engine;
            engine.CreateCalcElement(QStringLiteral("Example2,") + example2);
            const auto plan = engine.GetCalcName(QStringLiteral("Example2"));
            QCOMPARE(calcDataOf(form, users.at(1)), QStringLiteral("2,1=") + plan->GetCalcItemsValues());
        }
    }

    // The rate button of a named row opens the editor on that row's plan; what it leaves is
    // handed back as the category's rate-plan text, read back unchanged by an engine.
    void rateButtonEditsTheRowsPlan()
    {
        Hall hall;
        hall.rates = [](ovcalc::CalcNamePtr plan, ovcalc::clsCalcMain &) {
            plan->setMinCharge(2.25);
            plan->CreateCalcItems(QStringLiteral("1I30I2I0I30I0I30@2I60I3.5I1I30I0I60"));
            return plan;
        };
        auto &form = hall.open();
        auto &tab = form.billing();
        tab.cmdAddRow_1.click();
        auto &names = tab.fgCalcNames.grid();
        QVERIFY(editCell(names, 4, BillingTab::ColCategoryName, QStringLiteral(" VIP ")));
        names.clickCellButton(4, BillingTab::ColEditCharges);
        QCOMPARE(tab.CalcName()->Name(), QStringLiteral("VIP"));
        hall.apply(1);
        const QString data = calcDataOf(form, QStringLiteral("VIP"));
        QCOMPARE(data, QStringLiteral("0,2.25=1I30I2I0I30I0.0667I30@2I60I3.5I1I30I0.1167I60"));

        ovcalc::clsCalcMain engine;
        engine.CreateCalcElement(QStringLiteral("VIP,") + data);
        const auto plan = engine.GetCalcName(QStringLiteral("VIP"));
        QCOMPARE(plan->MinCharge(), 2.25);
        QCOMPARE(plan->GetCalcItemsValues(), data.section(QLatin1Char('='), 1));
    }

    // The editor left without rows takes the category away at once; a row without a name
    // opens no editor; a dialog given no editor opens nothing and changes nothing.
    void rateButtonCases_data()
    {
        QTest::addColumn<bool>("editor");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("left without rows") << true << 2 << QStringList { "Example1", "Example3", "" };
        QTest::newRow("a row without a name") << true << 4 << QStringList { "Example1", "Example2", "Example3", "" };
        QTest::newRow("no editor given") << false << 2 << QStringList { "Example1", "Example2", "Example3", "" };
    }
    void rateButtonCases()
    {
        QFETCH(bool, editor);
        QFETCH(int, row);
        QFETCH(QStringList, rows);
        Hall hall;
        int opened = 0;
        if (editor) {
            hall.rates = [&opened](ovcalc::CalcNamePtr plan, ovcalc::clsCalcMain &) {
                ++opened;
                plan->setCalcItems(vbrt::makeCollection<ovcalc::clsCalcItem>());
                return plan;
            };
        }
        auto &form = hall.open();
        form.billing().cmdAddRow_1.click();
        auto &names = form.billing().fgCalcNames.grid();
        names.clickCellButton(row, BillingTab::ColEditCharges);
        QCOMPARE(columnTexts(names, BillingTab::ColCategoryName), rows);
        QCOMPARE(opened, editor && row == 2 ? 1 : 0);
        QCOMPARE(
            form.billing().CalcMain()->CalcNames()->contains(QStringLiteral("Example2")), rows.contains("Example2"));
        QVERIFY(hall.console.env.messageBox.calls.isEmpty());
    }

    // A named row whose plan has no rates is dropped by the next Apply, with its row; the
    // remove button takes the current category away.
    void categoriesWithoutRatesAndRemove()
    {
        Hall hall;
        auto &form = hall.open();
        auto &tab = form.billing();
        auto &names = tab.fgCalcNames.grid();
        tab.cmdAddRow_1.click();
        QVERIFY(editCell(names, 4, BillingTab::ColCategoryName, QStringLiteral("VIP")));
        names.setRow(1);
        tab.cmdRemoveRow_1.click();
        hall.apply(1);
        QCOMPARE(columnTexts(names, BillingTab::ColCategoryName), QStringList({ "Example2", "Example3" }));
        QCOMPARE(userNames(form), QStringList({ "Example2", "Example3" }));
        QVERIFY(!tab.CalcMain()->CalcNames()->contains(QStringLiteral("VIP")));
    }

    // Remove takes away only its own row's category: another row that names it in other
    // letters (a grid given its names by code) keeps it.
    void removeTakesOnlyItsOwnRow()
    {
        Hall hall;
        auto &form = hall.open();
        auto &tab = form.billing();
        auto &names = tab.fgCalcNames.grid();
        tab.cmdAddRow_1.click();
        names.setTextMatrix(4, BillingTab::ColCategoryName, QStringLiteral("EXAMPLE1"));
        names.setRow(4);
        tab.cmdRemoveRow_1.click();
        hall.apply(1);
        QCOMPARE(columnTexts(names, BillingTab::ColCategoryName), QStringList({ "Example1", "Example2", "Example3" }));
        QCOMPARE(userNames(form), QStringList({ "Example1", "Example2", "Example3" }));
    }

    // A hall whose every category was deleted can add one again.
    void aHallWithoutCategoriesCanAddOne()
    {
        Hall hall;
        hall.data().setUsersCollection(vbrt::makeCollection<ovdblib::clsUserItem>());
        hall.rates = [](ovcalc::CalcNamePtr plan, ovcalc::clsCalcMain &) {
            plan->CreateCalcItems(QStringLiteral("1I60I2I0I60I0I60"));
            return plan;
        };
        auto &form = hall.open();
        auto &names = form.billing().fgCalcNames.grid();
        form.billing().cmdAddRow_1.click();
        QVERIFY(editCell(names, 1, BillingTab::ColCategoryName, QStringLiteral("Day")));
        names.clickCellButton(1, BillingTab::ColEditCharges);
        hall.apply(1);
        QCOMPARE(userNames(form), QStringList({ "Day" }));
    }
};

ORVANE_TEST_GUILESS_MAIN(TestOptionsBilling)
#include "tst_options_billing.moc"
