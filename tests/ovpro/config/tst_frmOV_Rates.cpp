// The rate-plan editor's window: laid out whole in each model with and without its try-out
// panels (and drawn to a picture), typing into the rate matrix through its key rules, and the
// ways the window closes.
#include "tests/ovpro/config/RatesFixture.h"
#include "tests/ovpro/config/WindowChecks.h"
#include "tests/support/TestMain.h"

#include "ovpro/config/widgets/frmOV_Rates.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/widgets/Children.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using ovpro::config::frmOV_Rates;
using ratestest::frmOV_RatesForm;
using testsupport::child;

namespace {

// The editor on one plan of its own engine, with its real window.
class Shown
{
public:
    explicit Shown(const QString &line)
    {
        engine->CreateCalcElement(line);
        plan = engine->GetCalcName(line.section(QLatin1Char(','), 0, 0));
        form = std::make_unique<frmOV_RatesForm>([this](frmOV_RatesForm &f) {
            auto made = std::make_unique<frmOV_Rates>(f);
            window = made.get();
            return made;
        });
        opened = form->Initialise(plan, engine);
    }

    // Shows the editor modally and runs the action while it is up.
    void show(const std::function<void()> &action)
    {
        bool ran = false;
        auto driver = testsupport::whenModalShows<frmOV_Rates>([&](frmOV_Rates *) {
            const windowcheck::LeftOpen guard(window, &leftOpen);
            QVERIFY(QTest::qWaitForWindowExposed(window));
            action();
            ran = true;
        });
        form->ShowModal();
        QVERIFY(ran);
    }

    platform::FlexGrid *matrix() const { return child<platform::FlexGrid>(window, "fgChargeMatrix"); }

    // Types into a cell as the operator does: the first key opens the cell's editor, Enter
    // hands the text to the grid.
    void typeIntoCell(int row, int col, const QString &keys)
    {
        platform::FlexGrid *view = matrix();
        view->grid().setRow(row);
        view->grid().setCol(col);
        view->setFocus();
        QTest::keyClick(view, keys.at(0).toLatin1());
        auto *editor = view->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, keys.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor hands its text over once the event loop runs.
        QTRY_VERIFY(!view->findChild<QLineEdit *>() || !view->findChild<QLineEdit *>()->isVisible());
    }

    testsupport::TestEnvironment env;
    std::shared_ptr<ovcalc::clsCalcMain> engine = std::make_shared<ovcalc::clsCalcMain>();
    ovcalc::CalcNamePtr plan;
    std::unique_ptr<frmOV_RatesForm> form;
    frmOV_Rates *window = nullptr;
    bool opened = false;
    bool leftOpen = false;
};

} // namespace

class TestFrmOVRates : public QObject
{
    Q_OBJECT

private slots:
    // Captioned with the plan's name; every text has its room with the try-out area hidden and
    // shown; Test makes the window taller and shorter again.
    void showsWhole_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("picture");
        QTest::newRow("simple") << ratestest::kStd << "rates_simple.png";
        QTest::newRow("day time") << ratestest::kDay << "rates_daytime.png";
        QTest::newRow("linked") << ratestest::kLink << "rates_linked.png";
    }
    void showsWhole()
    {
        QFETCH(QString, plan);
        QFETCH(QString, picture);
        Shown shown(plan);
        QVERIFY(shown.opened);
        shown.show([&] {
            frmOV_Rates *window = shown.window;
            QCOMPARE(window->windowTitle(), plan.section(QLatin1Char(','), 0, 0));
            QCOMPARE(windowcheck::clipped(window), QStringList());
            const int closedHeight = window->height();
            QVERIFY(window->grab().save(QDir::current().filePath(picture)));

            auto *test = child<QPushButton>(window, "cmdTest");
            QCOMPARE(test->text(), QStringLiteral("<< Test"));
            test->click();
            QTRY_VERIFY(window->height() > closedHeight);
            QCOMPARE(test->text(), QStringLiteral(">> Test"));
            shown.form->txtStart_0.setText(QStringLiteral("10:00"));
            shown.form->txtEnd.setText(QStringLiteral("11:30"));
            shown.form->cmdTime.click();
            shown.form->txtStart_1.setText(QStringLiteral("23:00"));
            shown.form->txtTimeToUse.setText(QStringLiteral("02:00"));
            shown.form->cmdCalcPrePaid.click();
            QTest::qWait(20);
            QCOMPARE(windowcheck::clipped(window), QStringList());
            QVERIFY(window->grab().save(QDir::current().filePath(QStringLiteral("tryout_") + picture)));
            test->click();
            QTRY_COMPARE(window->height(), closedHeight);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        QVERIFY(!shown.leftOpen);
    }

    // Keys the matrix does not take never reach the cell; a typed end sorts its band into
    // place; Enter is Apply.
    void typingIntoTheMatrix()
    {
        Shown shown(ratestest::kStd);
        shown.show([&] {
            child<QPushButton>(shown.window, "cmdAddRow")->click();
            shown.typeIntoCell(4, frmOV_RatesForm::ColEnd, QStringLiteral("4x5"));
            QCOMPARE(optionstest::columnTexts(shown.matrix()->grid(), frmOV_RatesForm::ColEnd),
                QStringList({ "30", "45", "60", "120" }));
            QCOMPARE(shown.matrix()->currentIndex().row(), 2);
            shown.typeIntoCell(2, frmOV_RatesForm::ColCharge, QStringLiteral("1.5"));
            QTest::keyClick(shown.window, Qt::Key_Return);
        });
        QVERIFY(!shown.leftOpen);
        QCOMPARE(shown.plan->GetCalcItemsValues(),
            QStringLiteral(
                "1I30I1I0I30I0.0333I30@2I45I1.5I0I45I0.0333I45@3I60I1.8I1I60I0.03I60@4I120I3I0I120I0.025I120"));
    }

    // The close box of a day-time plan that does not end at 24:00 is refused with the message;
    // Escape leaves without writing; F1 is help.
    void closingTheWindow()
    {
        Shown shown(ratestest::kDay);
        const QString before = shown.plan->GetCalcItemsValues();
        shown.show([&] {
            shown.matrix()->grid().setRow(3);
            child<QPushButton>(shown.window, "cmdDelRow")->click();
            shown.window->close();
            QVERIFY(shown.window->isVisible());
            QCOMPARE(shown.env.messageBox.last().text,
                QStringLiteral("Incomplete settings. Last entry should be for 24:00"));
            QTest::keyClick(shown.window, Qt::Key_F1);
            QCOMPARE(shown.env.help.calls.size(), 1);
            QTest::keyClick(shown.window, Qt::Key_Escape);
        });
        QVERIFY(!shown.leftOpen);
        QCOMPARE(shown.plan->GetCalcItemsValues(), before);
        QCOMPARE(shown.engine->GetCalcName(QStringLiteral("Day")), shown.plan);
    }
};

ORVANE_TEST_MAIN(TestFrmOVRates)
#include "tst_frmOV_Rates.moc"
