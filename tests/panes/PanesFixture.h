#pragma once

#include "ovcalc/clsCalcMain.h"
#include "ovdblib/clsPOSItem.h"
#include "panes/ovpos/PosGrid.h"
#include "panes/ovpos/ucPOS.h"
#include "platform/grid/FlexGridModel.h"
#include "tests/support/TestEnvironment.h"

#include <QStringList>
#include <QTest>
#include <QWidget>

#include <memory>
#include <vector>

// Goods, rate plans and look-ups shared by the panes' tests.
namespace panestest {

struct Goods
{
    int no;
    QString name;
    double unitPrice;
    int qty;
};

// A host's goods collection, keyed by the goods number as text.
inline ovpos::POSItemsPtr goods(const std::vector<Goods> &lines)
{
    auto collection = vbrt::makeCollection<ovdblib::clsPOSItem>();
    for (const Goods &line : lines) {
        auto item = std::make_shared<ovdblib::clsPOSItem>();
        item->SetValues(line.unitPrice, line.name, line.no);
        item->setQty(line.qty);
        collection->add(item, QString::number(line.no));
    }
    return collection;
}

// "Day" charges 1.00 for up to 30 minutes, 1.80 for up to 60 (by the minute), 3.00 flat up to
// 120 and 5.00 up to 240 (by the minute); the minimum charge is 0.50.
inline const QString kDayPlan
    = QStringLiteral("Day,0,0.5=1I30I1I0I30I0.0333I30@2I60I1.8I1I60I0.03I60@3I120I3I0I120I0.025I120"
                     "@4I240I5I1I240I0.0208I240");

// "Link" charges 0.50 for up to 15 minutes, then 0.90 and 1.50 by the minute up to 30 and 60;
// the minimum charge is 0.50.
inline const QString kLinkPlan
    = QStringLiteral("Link,2,0.5=1I15I0.5I0I15I0I15@2I30I0.9I1I30I0.03I30@3I60I1.5I1I60I0.025I60");

inline std::shared_ptr<ovcalc::clsCalcMain> engine(const QStringList &plans = { kDayPlan })
{
    auto calc = std::make_shared<ovcalc::clsCalcMain>();
    for (const QString &plan : plans)
        calc->CreateCalcElement(plan);
    return calc;
}

template <typename T> T *child(const QWidget *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

// The operator types a quantity into a goods row of a panel's goods pane and confirms it with
// Return.
inline void sellGoods(ovpos::ucPOS &pane, int row, const QString &quantity)
{
    ovpos::PosGrid *view = pane.grid();
    view->grid().setRow(row);
    view->grid().setCol(2);
    view->setFocus();
    QTest::keyClicks(view, quantity.left(1));
    QVERIFY(view->isEditing());
    QTest::keyClicks(view->editor(), quantity.mid(1));
    QTest::keyClick(view->editor(), Qt::Key_Return);
}

// What the error boxes shown so far read: title, step and place.
struct Report
{
    QString title;
    QString step;
    QString place;
};

inline QList<Report> reports(const testsupport::TestEnvironment &env)
{
    QList<Report> out;
    for (const auto &call : env.messageBox.calls) {
        const QString stepLine = call.text.split(QStringLiteral("\r\n")).value(1);
        const qsizetype slash = stepLine.indexOf(QLatin1Char('/'));
        out.append({ call.title, stepLine.left(slash), stepLine.mid(slash + 1) });
    }
    return out;
}

} // namespace panestest
