#include "PanesFixture.h"

#include "panes/discount/frmDiscount.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace panestest;
using panes::frmDiscount;

namespace {

// The dialog as the panel shows it, with the focus in the box the test types into.
struct ShownDialog
{
    explicit ShownDialog(double toPay)
    {
        dialog.Initialsie(toPay);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("discount dialog not active");
    }

    // Types the text into the box and leaves it for the other box.
    void enter(const char *boxName, const QString &text)
    {
        auto *box = child<QLineEdit>(&dialog, boxName);
        box->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), box);
        box->selectAll();
        QTest::keyClicks(box, text);
        auto *other = child<QLineEdit>(&dialog, qstrcmp(boxName, "txtDiscount") == 0 ? "txtDiscAmt" : "txtDiscount");
        other->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
    }

    QString text(const char *name)
    {
        return dialog.findChild<QWidget *>(QLatin1String(name))->property("text").toString();
    }
    QPushButton *ok() { return child<QPushButton>(&dialog, "cmdOK"); }

    frmDiscount dialog;
};

} // namespace

class tst_frmDiscount : public QObject
{
    Q_OBJECT

private slots:
    void freshDialogShowsZeros();
    void percentageGivesAmount();
    void amountGivesPercentageKeptUnrounded();
    void refusedEntries_data();
    void refusedEntries();
    void zeroPercentLeavesOkDisabled();
    void cancelForgetsTheDiscount();
    void okReadsGroupedAmount();
};

void tst_frmDiscount::freshDialogShowsZeros()
{
    testsupport::TestEnvironment env;
    frmDiscount dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Apply discount:"));
    dialog.Initialsie(1234.5);
    QCOMPARE(child<QLabel>(&dialog, "lblToPay")->text(), QStringLiteral("1,234.50"));
    QCOMPARE(child<QLineEdit>(&dialog, "txtDiscount")->text(), QStringLiteral("0.00"));
    QCOMPARE(child<QLineEdit>(&dialog, "txtDiscAmt")->text(), QStringLiteral("0.00"));
    QCOMPARE(child<QLabel>(&dialog, "lblTotal")->text(), QStringLiteral("0.0"));
    QVERIFY(!child<QPushButton>(&dialog, "cmdOK")->isEnabled());
}

void tst_frmDiscount::percentageGivesAmount()
{
    testsupport::TestEnvironment env;
    ShownDialog shown(20);
    shown.enter("txtDiscount", QStringLiteral("10"));
    QCOMPARE(shown.text("txtDiscAmt"), QStringLiteral("2.00"));
    QCOMPARE(shown.text("lblTotal"), QStringLiteral("18.00"));
    QVERIFY(shown.ok()->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), shown.ok());
    QTest::mouseClick(shown.ok(), Qt::LeftButton);
    QVERIFY(!shown.dialog.isVisible());
    QCOMPARE(shown.dialog.DiscountAmnt(), 2.0);
    QCOMPARE(shown.dialog.DiscountPrcnt(), 10.0);
}

void tst_frmDiscount::amountGivesPercentageKeptUnrounded()
{
    testsupport::TestEnvironment env;
    ShownDialog shown(30);
    shown.enter("txtDiscAmt", QStringLiteral("10"));
    QCOMPARE(shown.text("txtDiscount"), QStringLiteral("33.30"));
    QCOMPARE(shown.text("lblTotal"), QStringLiteral("20.00"));
    QTest::mouseClick(shown.ok(), Qt::LeftButton);
    QCOMPARE(shown.dialog.DiscountAmnt(), 10.0);
    QCOMPARE(shown.dialog.DiscountPrcnt(), 10.0 * 100 / 30);
}

void tst_frmDiscount::refusedEntries_data()
{
    QTest::addColumn<double>("toPay");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::newRow("150 %") << 20.0 << QStringLiteral("txtDiscount") << QStringLiteral("150");
    QTest::newRow("a negative percentage") << 20.0 << QStringLiteral("txtDiscount") << QStringLiteral("-5");
    QTest::newRow("an amount above the amount to pay") << 30.0 << QStringLiteral("txtDiscAmt") << QStringLiteral("31");
    QTest::newRow("any amount when nothing is to pay") << 0.0 << QStringLiteral("txtDiscAmt") << QStringLiteral("0.01");
}

void tst_frmDiscount::refusedEntries()
{
    QFETCH(double, toPay);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    testsupport::TestEnvironment env;
    ShownDialog shown(toPay);
    const QByteArray name = box.toLatin1();
    shown.enter(name.constData(), typed);
    // Both boxes are back to the kept values and the refused box has the focus again.
    QCOMPARE(shown.text("txtDiscount"), QStringLiteral("0.00"));
    QCOMPARE(shown.text("txtDiscAmt"), QStringLiteral("0.00"));
    QCOMPARE(shown.text("lblTotal"), QStringLiteral("0.0"));
    QVERIFY(!shown.ok()->isEnabled());
    QTRY_COMPARE(QApplication::focusWidget(), shown.dialog.findChild<QWidget *>(box));
}

void tst_frmDiscount::zeroPercentLeavesOkDisabled()
{
    testsupport::TestEnvironment env;
    ShownDialog shown(20);
    shown.enter("txtDiscount", QStringLiteral("0"));
    QVERIFY(!shown.ok()->isEnabled());
    QCOMPARE(shown.dialog.DiscountPrcnt(), 0.0);
}

void tst_frmDiscount::cancelForgetsTheDiscount()
{
    testsupport::TestEnvironment env;
    ShownDialog shown(20);
    shown.enter("txtDiscount", QStringLiteral("25"));
    QCOMPARE(shown.dialog.DiscountPrcnt(), 25.0);
    QTest::keyClick(&shown.dialog, Qt::Key_Escape);
    QVERIFY(!shown.dialog.isVisible());
    QCOMPARE(shown.dialog.DiscountAmnt(), 0.0);
    QCOMPARE(shown.dialog.DiscountPrcnt(), 0.0);
}

void tst_frmDiscount::okReadsGroupedAmount()
{
    testsupport::TestEnvironment env;
    ShownDialog shown(2000);
    shown.enter("txtDiscount", QStringLiteral("62.5"));
    QCOMPARE(shown.text("txtDiscAmt"), QStringLiteral("1,250.00"));
    QTest::mouseClick(shown.ok(), Qt::LeftButton);
    QCOMPARE(shown.dialog.DiscountAmnt(), 1250.0);
    QCOMPARE(frmDiscount::boxValue(QStringLiteral("1,250.00")), 1250.0);
}

ORVANE_TEST_MAIN(tst_frmDiscount)
#include "tst_frmDiscount.moc"
