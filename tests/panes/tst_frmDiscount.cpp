#include "PanesFixture.h"

#include "panes/discount/frmDiscount.h"
#include "panes/ovan21/ucB4Screen.h"
#include "platform/vbrt/FormatCurrency.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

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

// A pre-paid panel that sold one goods line of the given amount and ended before any time was
// spent: its Save, with "Add discount" ticked, shows the dialog on that amount.
struct SaleAtSave
{
    explicit SaleAtSave(double amount)
        : items(goods({ { 1, QStringLiteral("Pizza"), amount, 0 } }))
    {
        panel.setOVCalc(engine());
        panel.setAssignUsersCaptions({ QStringLiteral("Day") });
        panel.setGoodsCollection(items);
        panel.setCaption(QStringLiteral("PC 3"));
        panel.show();
        QObject::connect(
            &panel, &ovan21::ucB4Screen::SaveClick, &panel,
            [this](double total, double, double, const QString &) { saved = total; }, Qt::DirectConnection);
        auto *list = child<QComboBox>(&panel, "cboUser");
        list->setCurrentIndex(0);
        emit list->activated(0);
        sellGoods(*panel.goodsPane(), 1, QStringLiteral("1"));
        child<QPushButton>(&panel, "cmdReady")->click();
        child<QPushButton>(&panel, "cmdAction")->click();
        child<QPushButton>(&panel, "cmdAction")->click();
        QTest::mouseClick(child<QCheckBox>(&panel, "chkAddDiscount"), Qt::LeftButton);
    }

    // Save shows the dialog modally; the operator answers it from inside, once it is active.
    void saveAnswering(const std::function<void(frmDiscount *)> &answer)
    {
        QTimer::singleShot(0, &panel, [&] {
            frmDiscount *dialog = panel.discountDialog();
            QApplication::setActiveWindow(dialog);
            if (!QTest::qWaitForWindowActive(dialog)) {
                dialog->reject();
                return;
            }
            answer(dialog);
        });
        QTest::mouseClick(child<QPushButton>(&panel, "cmbSave"), Qt::LeftButton);
    }

    ovpos::POSItemsPtr items;
    ovan21::ucB4Screen panel;
    double saved = -1;
};

// The operator clicks into the box, selects its text, types over it and leaves it with Tab.
void typeOver(QLineEdit *box, const QString &text, Qt::Key done = Qt::Key_Tab)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, done);
}

// What the operator saw in the dialog after leaving the box.
struct Seen
{
    QString percentBox;
    QString amountBox;
    bool focusStayed = false;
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
    void exactToTheCent_data();
    void exactToTheCent();
    void zeroPercentLeavesOkDisabled();
    void cancelForgetsTheDiscount();
    void okReadsGroupedAmount();
    void boxesTakeWhatTheMoneyReaderTakes_data();
    void boxesTakeWhatTheMoneyReaderTakes();
    void bookedAsShown_data();
    void bookedAsShown();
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
    QCOMPARE(shown.dialog.DiscountAmnt().toDouble(), 2.0);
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
    QCOMPARE(shown.dialog.DiscountAmnt().toDouble(), 10.0);
    QCOMPARE(shown.dialog.DiscountPrcnt(), 10.0 * 100 / 30);
}

// Each entry taken first as "box=text": "%" for "Disc %", "Amount" for the amount box.
void tst_frmDiscount::refusedEntries_data()
{
    QTest::addColumn<double>("toPay");
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QStringList>("shown"); // Disc %, Amount, Out, OK
    QTest::addColumn<int>("done"); // the key the entry is finished with
    const QStringList untouched { "0.00", "0.00", "0.0", "OK greyed" };
    QTest::newRow("150 % is more than 100")
        << 20.0 << QStringList() << "txtDiscount"
        << "150" << QStringLiteral("Disc %: \"150\" is more than 100. Type 0 to 100.") << untouched << int(Qt::Key_Tab);
    QTest::newRow("100.01 % is more than 100")
        << 20.0 << QStringList() << "txtDiscount"
        << "100.01" << QStringLiteral("Disc %: \"100.01\" is more than 100. Type 0 to 100.") << untouched
        << int(Qt::Key_Tab);
    QTest::newRow("a negative percentage is no amount")
        << 20.0 << QStringList() << "txtDiscount"
        << "-5"
        << QStringLiteral("Disc %: \"-5\" is not an amount. Type digits with \".\" before the decimals, as in "
                          "1,234.50 or .5, without a sign.")
        << untouched << int(Qt::Key_Tab);
    QTest::newRow("31 is more than the 30.00 to pay")
        << 30.0 << QStringList() << "txtDiscAmt"
        << "31" << QStringLiteral("Amount: \"31\" is more than 30.00. Type 0 to 30.00.") << untouched
        << int(Qt::Key_Tab);
    QTest::newRow("any amount is more than nothing to pay")
        << 0.0 << QStringList() << "txtDiscAmt"
        << "0.01" << QStringLiteral("Amount: \"0.01\" is more than 0.00. Type 0 to 0.00.") << untouched
        << int(Qt::Key_Tab);
    QTest::newRow("after 50 %, Amount 11 over In 10.00: the 50 % shows again, OK books it")
        << 10.0 << QStringList { "%=50" } << "txtDiscAmt"
        << "11" << QStringLiteral("Amount: \"11\" is more than 10.00. Type 0 to 10.00.")
        << QStringList { "50", "5.00", "5.00", "OK" } << int(Qt::Key_Tab);
    QTest::newRow("after 2.00 off, 150 %: the 2.00 shows again, OK books it")
        << 20.0 << QStringList { "Amount=2" } << "txtDiscount"
        << "150" << QStringLiteral("Disc %: \"150\" is more than 100. Type 0 to 100.")
        << QStringList { "10.00", "2.00", "18.00", "OK" } << int(Qt::Key_Tab);
    // Return, with OK still off or on, checks the entry as Tab does.
    QTest::newRow("100.01 % finished with Return, OK still off")
        << 20.0 << QStringList() << "txtDiscount"
        << "100.01" << QStringLiteral("Disc %: \"100.01\" is more than 100. Type 0 to 100.") << untouched
        << int(Qt::Key_Return);
    QTest::newRow("after 50 %, Amount 11 finished with Return")
        << 10.0 << QStringList { "%=50" } << "txtDiscAmt"
        << "11" << QStringLiteral("Amount: \"11\" is more than 10.00. Type 0 to 10.00.")
        << QStringList { "50", "5.00", "5.00", "OK" } << int(Qt::Key_Return);
}

// The operator selects a box's text, types over it and leaves it with Tab, or finishes it with
// Return. An entry the box does not take is refused with a message naming the box and what it
// takes; the boxes, "Out" and OK show the last entry taken again, and the focus stays in the box
// with its text selected for the next try. What OK books then is what the boxes show.
void tst_frmDiscount::refusedEntries()
{
    QFETCH(double, toPay);
    QFETCH(QStringList, taken);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QStringList, shown);
    QFETCH(int, done);
    testsupport::TestEnvironment env;
    ShownDialog at(toPay);
    auto *ok = at.ok();
    for (const QString &entry : taken) {
        const char *name = entry.section(QLatin1Char('='), 0, 0) == QLatin1String("%") ? "txtDiscount" : "txtDiscAmt";
        typeOver(child<QLineEdit>(&at.dialog, name), entry.section(QLatin1Char('='), 1));
        QTRY_COMPARE(QApplication::focusWidget(), ok);
    }
    auto *refused = child<QLineEdit>(&at.dialog, box.toLatin1().constData());
    typeOver(refused, typed, static_cast<Qt::Key>(done));

    QTRY_COMPARE(env.messageBox.calls.size(), 1);
    QCOMPARE(env.messageBox.last().text, refusal);
    QCOMPARE(env.messageBox.last().icon(), int(platform::vb::Exclamation));
    QCOMPARE(env.messageBox.last().title, QStringLiteral("Apply discount:"));
    QTRY_COMPARE(QApplication::focusWidget(), refused);
    QCOMPARE(refused->selectedText(), refused->text());
    QCOMPARE((QStringList { at.text("txtDiscount"), at.text("txtDiscAmt"), at.text("lblTotal"),
                 ok->isEnabled() ? QStringLiteral("OK") : QStringLiteral("OK greyed") }),
        shown);
    if (!ok->isEnabled())
        return;
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!at.dialog.isVisible());
    QCOMPARE(vbrt::Format(at.dialog.DiscountAmnt(), QStringLiteral("#,##0.00")), shown.at(1));
}

// The amounts are worked out in the currency's whole ten-thousandths: in doubles, 50.0001 % of
// 20,000,000.01 comes out a cent short (10,000,020.00), and 12,250,000,000,000.01 off
// 100,000,000,000,000.00 shows as 12.20 % with 87,750,000,000,000.00 out.
void tst_frmDiscount::exactToTheCent_data()
{
    QTest::addColumn<double>("toPay");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("shown"); // Disc %, Amount, Out
    QTest::newRow("50.0001 % of 20,000,000.01 is 10,000,020.01 off")
        << 20000000.01 << "txtDiscount"
        << "50.0001" << QStringList { "50.0001", "10,000,020.01", "9,999,980.00" };
    QTest::newRow("12,250,000,000,000.01 off 100,000,000,000,000.00 is 12.30 %")
        << 1e14 << "txtDiscAmt"
        << "12,250,000,000,000.01" << QStringList { "12.30", "12,250,000,000,000.01", "87,749,999,999,999.99" };
}

void tst_frmDiscount::exactToTheCent()
{
    QFETCH(double, toPay);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QStringList, shown);
    testsupport::TestEnvironment env;
    ShownDialog at(toPay);
    typeOver(child<QLineEdit>(&at.dialog, box.toLatin1().constData()), typed);
    QTRY_COMPARE(QApplication::focusWidget(), at.ok());
    QCOMPARE((QStringList { at.text("txtDiscount"), at.text("txtDiscAmt"), at.text("lblTotal") }), shown);
    QTest::mouseClick(at.ok(), Qt::LeftButton);
    QCOMPARE(vbrt::Format(at.dialog.DiscountAmnt(), QStringLiteral("#,##0.00")), shown.at(1));
    QVERIFY(env.messageBox.calls.isEmpty());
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
    QCOMPARE(shown.dialog.DiscountAmnt().toDouble(), 0.0);
    QCOMPARE(shown.dialog.DiscountPrcnt(), 0.0);
}

void tst_frmDiscount::okReadsGroupedAmount()
{
    testsupport::TestEnvironment env;
    ShownDialog shown(2000);
    shown.enter("txtDiscount", QStringLiteral("62.5"));
    QCOMPARE(shown.text("txtDiscAmt"), QStringLiteral("1,250.00"));
    QTest::mouseClick(shown.ok(), Qt::LeftButton);
    QCOMPARE(shown.dialog.DiscountAmnt().toDouble(), 1250.0);
}

void tst_frmDiscount::boxesTakeWhatTheMoneyReaderTakes_data()
{
    QTest::addColumn<double>("sale");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<double>("saved");
    QTest::addColumn<QString>("logged");
    const auto notAnAmount = [](const QString &box, const QString &typed) {
        return box + QStringLiteral(": \"") + typed
            + QStringLiteral("\" is not an amount. Type digits with \".\" before the decimals, as in 1,234.50 or .5, "
                             "without a sign.");
    };
    const QString amount = QStringLiteral("txtDiscAmt");
    const QString percent = QStringLiteral("txtDiscount");
    const QString undiscounted = QStringLiteral("|10|Day:£0, £10");
    QTest::newRow("Amount 0,5 is refused, not 5.00 off")
        << 10.0 << amount << "0,5" << notAnAmount(QStringLiteral("Amount"), QStringLiteral("0,5")) << 10.0
        << undiscounted;
    QTest::newRow("Amount 1,0 is refused, not all 10.00 off")
        << 10.0 << amount << "1,0" << notAnAmount(QStringLiteral("Amount"), QStringLiteral("1,0")) << 10.0
        << undiscounted;
    QTest::newRow("Amount 1e1 is refused, not all 10.00 off")
        << 10.0 << amount << "1e1" << notAnAmount(QStringLiteral("Amount"), QStringLiteral("1e1")) << 10.0
        << undiscounted;
    QTest::newRow("Amount 2.5abc is refused, not 2.50 off")
        << 10.0 << amount << "2.5abc" << notAnAmount(QStringLiteral("Amount"), QStringLiteral("2.5abc")) << 10.0
        << undiscounted;
    QTest::newRow("Disc % 2,5 is refused, not 25 %")
        << 10.0 << percent << "2,5" << notAnAmount(QStringLiteral("Disc %"), QStringLiteral("2,5")) << 10.0
        << undiscounted;
    QTest::newRow("Disc % -5 is refused")
        << 10.0 << percent << "-5" << notAnAmount(QStringLiteral("Disc %"), QStringLiteral("-5")) << 10.0
        << undiscounted;
    QTest::newRow("Amount .5 takes 0.50 off")
        << 10.0 << amount << ".5" << QString() << 9.5 << QStringLiteral("|10|Day%5:£0, £9.5");
    QTest::newRow("Amount 1,234.50 takes that much off 2,000.00")
        << 2000.0 << amount << "1,234.50" << QString() << 765.5 << QStringLiteral("|2000|Day%61.725:£0, £765.5");
    QTest::newRow("Disc % 2.5 takes 0.25 off")
        << 10.0 << percent << "2.5" << QString() << 9.75 << QStringLiteral("|10|Day%2.5:£0, £9.75");
}

// The operator ticks "Add discount" and presses Save; in the dialog he selects the box's text,
// types over it and leaves it with Tab; then he presses OK when it is enabled, Escape otherwise.
void tst_frmDiscount::boxesTakeWhatTheMoneyReaderTakes()
{
    QFETCH(double, sale);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(double, saved);
    QFETCH(QString, logged);
    testsupport::TestEnvironment env;
    SaleAtSave at(sale);
    Seen seen;
    const QByteArray boxName = box.toLatin1();
    at.saveAnswering([&](frmDiscount *dialog) {
        auto *typedInto = child<QLineEdit>(dialog, boxName.constData());
        typeOver(typedInto, typed);
        auto *ok = child<QPushButton>(dialog, "cmdOK");
        if (refusal.isEmpty()) {
            seen.focusStayed = !QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; });
        } else {
            seen.focusStayed = QTest::qWaitFor(
                [&] { return !env.messageBox.calls.isEmpty() && QApplication::focusWidget() == typedInto; });
        }
        seen.percentBox = child<QLineEdit>(dialog, "txtDiscount")->text();
        seen.amountBox = child<QLineEdit>(dialog, "txtDiscAmt")->text();
        if (ok->isEnabled())
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
    });

    QCOMPARE(at.saved, saved);
    QVERIFY2(at.panel.LogString().endsWith(logged), qPrintable(at.panel.LogString()));
    if (refusal.isEmpty()) {
        QVERIFY(env.messageBox.calls.isEmpty());
        QVERIFY(!seen.focusStayed);
        return;
    }
    // A rejected entry: the kept values are back, the refusal names the box, the focus stays.
    QCOMPARE(env.messageBox.calls.size(), 1);
    QCOMPARE(env.messageBox.last().text, refusal);
    QCOMPARE(env.messageBox.last().icon(), int(platform::vb::Exclamation));
    QCOMPARE(env.messageBox.last().title, QStringLiteral("Apply discount:"));
    QCOMPARE(seen.percentBox, QStringLiteral("0.00"));
    QCOMPARE(seen.amountBox, QStringLiteral("0.00"));
    QVERIFY(seen.focusStayed);
}

// Each entry as "box=text": "%" for "Disc %", "Amount" for the amount box.
void tst_frmDiscount::bookedAsShown_data()
{
    QTest::addColumn<double>("sale");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("percentBox");
    QTest::addColumn<QString>("amountBox");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("logged");
    const QString undiscounted = QStringLiteral("|10|Day:£0, £10");
    QTest::newRow("Disc % 50, then 0: no discount, 10.00 out")
        << 10.0 << QStringList { "%=50", "%=0" } << QStringLiteral("0") << QStringLiteral("0.00")
        << QStringLiteral("10.00") << undiscounted;
    QTest::newRow("10 % of 3.75: 0.38 off and the 3.37 out shown booked")
        << 3.75 << QStringList { "%=10" } << QStringLiteral("10") << QStringLiteral("0.38") << QStringLiteral("3.37")
        << QStringLiteral("|3.75|Day%10:£0, £3.37");
    QTest::newRow("Amount 5, then 0: no discount, 10.00 out")
        << 10.0 << QStringList { "Amount=5", "Amount=0" } << QStringLiteral("0.00") << QStringLiteral("0.00")
        << QStringLiteral("10.00") << undiscounted;
    QTest::newRow("Amount 4, then 2.5: 2.50 off, 25 %")
        << 10.0 << QStringList { "Amount=4", "Amount=2.5" } << QStringLiteral("25.00") << QStringLiteral("2.50")
        << QStringLiteral("7.50") << QStringLiteral("|10|Day%25:£0, £7.5");
}

// What the dialog books when OK is pressed is what its boxes show at that moment: the amount off
// and "Out" of the last entry, each box recomputed from the other.
void tst_frmDiscount::bookedAsShown()
{
    QFETCH(double, sale);
    QFETCH(QStringList, entries);
    QFETCH(QString, percentBox);
    QFETCH(QString, amountBox);
    QFETCH(QString, out);
    QFETCH(QString, logged);
    testsupport::TestEnvironment env;
    SaleAtSave at(sale);
    QStringList seen;
    at.saveAnswering([&](frmDiscount *dialog) {
        auto *ok = child<QPushButton>(dialog, "cmdOK");
        for (const QString &entry : entries) {
            const char *box
                = entry.section(QLatin1Char('='), 0, 0) == QLatin1String("%") ? "txtDiscount" : "txtDiscAmt";
            typeOver(child<QLineEdit>(dialog, box), entry.section(QLatin1Char('='), 1));
            if (!QTest::qWaitFor([ok] { return QApplication::focusWidget() == ok; }))
                seen << QStringLiteral("the focus stayed after ") + entry;
        }
        seen << child<QLineEdit>(dialog, "txtDiscount")->text() << child<QLineEdit>(dialog, "txtDiscAmt")->text()
             << child<QLabel>(dialog, "lblTotal")->text();
        if (ok->isEnabled())
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            dialog->reject();
    });

    QCOMPARE(seen, (QStringList { percentBox, amountBox, out }));
    QCOMPARE(QString::number(at.saved, 'f', 2), out);
    QVERIFY2(at.panel.LogString().endsWith(logged), qPrintable(at.panel.LogString()));
    QVERIFY(env.messageBox.calls.isEmpty());
}

ORVANE_TEST_MAIN(tst_frmDiscount)
#include "tst_frmDiscount.moc"
