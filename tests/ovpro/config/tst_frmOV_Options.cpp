// The options dialog's window: every tab laid out whole with a hall's data (and drawn to a
// picture), the tabs an account has no right to, typing through the logic's rules, and the ways
// the window closes.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/ovpro/config/WindowChecks.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsHooks.h"
#include "ovdblib/clsRegMain.h"
#include "ovpro/config/widgets/frmOV_Options.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/widgets/Children.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

using optionstest::Hall;
using ovpro::config::frmOV_Options;

namespace {

// A hall with something in every tab, and the dialog's window over it.
struct Shown
{
    explicit Shown(int account = 1, const std::function<void(Hall &)> &prepare = {})
    {
        auto &settings = hall.settings();
        settings.setUseWardenGeneral(true);
        settings.setNetworkConnectionMode(3);
        settings.setDynamicIPStart(QStringLiteral("192.168.0.20"));
        settings.setDynamicIPEnd(QStringLiteral("192.168.0.60"));
        settings.setPingPeriod(5);
        settings.setUseHooks(true);
        settings.setUseBookmark(true);
        settings.setUsePrint(true);
        settings.setAutorecoveryMin(10);
        hall.console.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES "
                                         "(1,'Coffee',1.5),(2,'Printing',0.1),(3,'Sandwich',3.25)"));
        hall.data().Get_ValuesCollection();
        hall.console.root().Hooks()->CreateHookItem(QStringLiteral("1,/opt/orvane/hooks/open-hall.sh,1"));
        hall.data().PCItems()->item(QStringLiteral("PC 1"))->setBookmark(QStringLiteral("Window seat"));
        if (prepare)
            prepare(hall);
        hall.form = std::make_unique<optionstest::frmOV_OptionsForm>(
            hall.host(), [this](optionstest::frmOV_OptionsForm &form) {
                auto made = std::make_unique<frmOV_Options>(form);
                window = made.get();
                return made;
            });
        hall.loaded = hall.form->Initialise(account);
    }

    template <typename T> T *child(const char *name) const { return testsupport::child<T>(window, name); }

    Hall hall;
    frmOV_Options *window = nullptr;
};

// Tools > Options... as the console runs it for the administrator: the window, then after OK
// the console storing what the dialog hands back into the settings file and the main database.
// Every box that comes up is answered OK.
bool throughTheConsole(Hall &hall, const std::function<void(frmOV_Options *)> &action)
{
    hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
    ovpro::ConsoleForms forms;
    forms.make.createOptions = [&hall] { return frmOV_Options::create(hall.host()); };
    bool ran = false;
    auto driver = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
        const windowcheck::LeftOpen guard(dialog);
        QApplication::setActiveWindow(dialog);
        action(dialog);
        ran = true;
    });
    const bool stored = ovpro::ShowFormOptions(hall.console.root(), forms, 1);
    return ran && stored;
}

// A setting of the console as the settings file holds it.
QString fileSetting(Hall &hall, const QString &section, const QString &key)
{
    const QSettings file(hall.console.env.settingsFile(), QSettings::IniFormat);
    return file.value(QStringLiteral("Quenlaris/Orvane/P/") + section + QLatin1Char('/') + key).toString();
}

// Types over a text box's text as the operator does.
void retype(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

QString stringData(Hall &hall, int id)
{
    return hall.value(QStringLiteral("SELECT StringDesc FROM StringData WHERE StringID=?"), { id }).toString();
}

// Each category as a charge engine reads it back: its name, model, minimum charge and rates.
QStringList categoriesReadBack(const QList<QStringList> &rows)
{
    QStringList plans;
    for (const QStringList &row : rows) {
        ovcalc::clsCalcMain engine;
        engine.CreateCalcElement(row.at(0) + QLatin1Char(',') + row.at(1));
        const auto plan = engine.GetCalcName(row.at(0));
        plans << QStringLiteral("%1 %2 %3 %4")
                     .arg(plan->Name())
                     .arg(int(plan->CalcType()))
                     .arg(plan->MinCharge())
                     .arg(plan->GetCalcItemsValues());
    }
    return plans;
}

const QString kStationsRefused = QStringLiteral("\"Number of client systems\" must be a whole number from 1 to 999.");

QString priceRefused(int row)
{
    return QStringLiteral("\"Unit price\" in row %1 must be an amount written as in 1,234.50, from "
                          "-922,337,203,685,477 to 922,337,203,685,477.")
        .arg(row);
}

} // namespace

class TestFrmOVOptions : public QObject
{
    Q_OBJECT

private slots:
    void everyTabShowsWhole_data()
    {
        QTest::addColumn<int>("tab");
        for (int tab = 0; tab < 6; ++tab)
            QTest::addRow("tab %d", tab + 1) << tab;
    }
    void everyTabShowsWhole()
    {
        QFETCH(int, tab);
        Shown shown;
        QVERIFY(shown.hall.loaded);
        frmOV_Options &window = *shown.window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.windowTitle(), QStringLiteral("OV Configuration"));
        window.tabs()->setCurrentIndex(tab);
        QCOMPARE(shown.hall.form->HelpContextID(), 2001 + tab);
        QWidget *page = window.tabs()->widget(tab);
        QTest::qWait(20);
        QCOMPARE(windowcheck::clipped(page), QStringList());
        const QString picture = QDir::current().filePath(QStringLiteral("options_tab_%1.png").arg(tab + 1));
        QVERIFY(window.grab().save(picture));
    }

    void tabsWithoutTheRightAreDisabled()
    {
        Shown shown(2, [](Hall &hall) {
            const auto manager = hall.logons->Logons()->item(QStringLiteral("2"));
            manager->setPassword(QStringLiteral("boss"));
            for (const auto &option : *manager->AddProgram(1)->Options())
                option->setAccessOK(option->InternalID() == 1 || option->InternalID() == 6);
        });
        QVERIFY(shown.hall.loaded);
        QTabWidget *tabs = shown.window->tabs();
        QList<bool> enabled;
        for (int i = 0; i < tabs->count(); ++i)
            enabled << tabs->isTabEnabled(i);
        QCOMPARE(enabled, QList<bool>({ true, false, false, false, false, true }));
        QVERIFY(!tabs->widget(1)->isEnabled());
        QVERIFY(!shown.child<QPushButton>("cmdConfigurationTest")->isEnabled());
        QVERIFY(shown.child<QPushButton>("cmdCancel")->isEnabled());
        QVERIFY(!shown.child<QPushButton>("cmdOK")->isEnabled());
    }

    // Typing goes through the tab's key rules: the ping box takes digits only and turns 60 into
    // 15; the password box is masked and takes no blank.
    void typingFollowsTheRules()
    {
        Shown shown;
        shown.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.window));
        shown.window->tabs()->setCurrentIndex(2);
        auto *ping = shown.child<QLineEdit>("txtAutoPing");
        ping->clear();
        QTest::keyClicks(ping, QStringLiteral("6x0"));
        QCOMPARE(ping->text(), QStringLiteral("15"));
        QCOMPARE(shown.hall.form->warden().txtAutoPing.Text(), QStringLiteral("15"));

        shown.window->tabs()->setCurrentIndex(3);
        auto *password = shown.child<QLineEdit>("txtPassword");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto *accounts = shown.child<QComboBox>("cboLogonAccount");
        accounts->setCurrentIndex(2);
        emit accounts->activated(2);
        QTest::keyClicks(password, QStringLiteral("a b"));
        QCOMPARE(password->text(), QStringLiteral("ab"));
        QCOMPARE(shown.hall.console.env.shell.beeps, 1);
        // The programs grid follows the typed password: ticks can now be given.
        auto *programs = shown.child<platform::FlexGrid>("fgPrograms");
        QVERIFY(programs->model()->setData(programs->model()->index(1, 1), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(shown.hall.logons->Logons()->item(QStringLiteral("3"))->IsLogonProgram(1));
    }

    // Escape and the close box leave with UpdateCancel; OK after Apply hides the window.
    void leavingTheWindow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("Escape") << "escape" << true;
        QTest::newRow("the close box") << "close" << true;
        QTest::newRow("Apply, then OK") << "ok" << false;
    }
    void leavingTheWindow()
    {
        QFETCH(QString, how);
        QFETCH(bool, cancelled);
        Shown shown;
        shown.hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
        auto driver = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *window) {
            if (how == QLatin1String("escape")) {
                QTest::keyClick(window, Qt::Key_Escape);
            } else if (how == QLatin1String("close")) {
                window->close();
            } else {
                shown.child<QPushButton>("cmdApply_0")->click();
                shown.child<QPushButton>("cmdOK")->click();
            }
        });
        shown.hall.form->ShowModal();
        QCOMPARE(shown.hall.form->UpdateCancel(), cancelled);
        QVERIFY(!shown.window->isVisible());
    }

    // One value the General tab cannot take, then OK: the operator is told which field and
    // what it takes, the focus waits in it, and nothing of the tab is stored: neither the
    // values changed beside it nor blanks for the values the tab never applied.
    void aRefusedValueLeavesItsTabAsStored()
    {
        Hall hall;
        auto &settings = hall.settings();
        settings.setUsePrint(true);
        settings.setAskBeforePrint(true);
        settings.OVPrint()->setDontUseExcel(true);
        settings.setAutorecoveryMin(5);
        settings.setHidePatronAccnt(true);
        settings.setBlueDefault(false);
        hall.console.root().OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        const QString sign = stringData(hall, 8);
        bool focused = false;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            retype(testsupport::child<QLineEdit>(dialog, "txtCurrencySign"), QStringLiteral("USD"));
            testsupport::child<QCheckBox>(dialog, "chkAskBeforePrint")->click();
            auto *stations = testsupport::child<QLineEdit>(dialog, "txtArrMax");
            retype(stations, QStringLiteral("9e9"));
            dialog->tabs()->setCurrentIndex(5);
            testsupport::child<QPushButton>(dialog, "cmdApply_5")->click();
            focused = dialog->tabs()->currentIndex() == 0 && stations->hasFocus();
            testsupport::child<QPushButton>(dialog, "cmdOK")->click();
        }));
        const auto &boxes = hall.console.env.messageBox.calls;
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first().text, kStationsRefused);
        QCOMPARE(boxes.first().title, QStringLiteral("Orvane Pro"));
        QCOMPARE(boxes.first().icon(), platform::vb::Exclamation);
        QVERIFY(focused);
        for (const char *key : { "UsePrint", "AskBeforePrint", "HidePatronAccnt" })
            QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QLatin1String(key)), QStringLiteral("True"));
        QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("BlueDefault")), QStringLiteral("False"));
        QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("Autorecovery")), QStringLiteral("5"));
        QCOMPARE(fileSetting(hall, QStringLiteral("OVPrint"), QStringLiteral("DontUseExcel")), QStringLiteral("True"));
        QCOMPARE(stringData(hall, 9), QStringLiteral("12"));
        QCOMPARE(stringData(hall, 8), sign);
    }

    // The station count is a whole number from 1 to 999 in digits; anything else is refused
    // whichever Apply button runs, and the box shows what is stored after an apply.
    void stationCountTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1e3, an exponent form") << "1e3" << true << "12"
                                               << "1e3";
        QTest::newRow("9e9, beyond any count") << "9e9" << true << "12"
                                               << "9e9";
        QTest::newRow("a trailing letter") << "12x" << true << "12"
                                           << "12x";
        QTest::newRow("a fraction") << "1.5" << true << "12"
                                    << "1.5";
        QTest::newRow("below zero") << "-5" << true << "12"
                                    << "-5";
        QTest::newRow("no station") << "0" << true << "12"
                                    << "0";
        QTest::newRow("empty") << "" << true << "12"
                               << "";
        QTest::newRow("a leading zero") << "016" << false << "16"
                                        << "16";
        QTest::newRow("the most") << "999" << false << "999"
                                  << "999";
        QTest::newRow("one keeps the count the tab's own button refuses") << "1" << false << "12"
                                                                          << "12";
    }
    void stationCountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Hall hall;
        QString after;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            auto *stations = testsupport::child<QLineEdit>(dialog, "txtArrMax");
            retype(stations, typed);
            dialog->tabs()->setCurrentIndex(5);
            testsupport::child<QPushButton>(dialog, "cmdApply_5")->click();
            after = stations->text();
            testsupport::child<QPushButton>(dialog, "cmdOK")->click();
        }));
        const auto &boxes = hall.console.env.messageBox.calls;
        QCOMPARE(boxes.size(), refused ? 2 : 1);
        if (refused)
            QCOMPARE(boxes.first().text, kStationsRefused);
        QCOMPARE(after, shown);
        QCOMPARE(stringData(hall, 9), stored);
    }

    // A count stored beyond what the box takes by typing is shown whole, and refused by Apply.
    void theBoxShowsTheStoredCount()
    {
        Shown shown(1, [](Hall &hall) { hall.console.root().OV_Options()->Strings()->setArrMax(1000); });
        QCOMPARE(shown.child<QLineEdit>("txtArrMax")->text(), QStringLiteral("1000"));
        shown.child<QPushButton>("cmdApply_0")->click();
        QCOMPARE(shown.hall.console.env.messageBox.last().text, kStationsRefused);
        QCOMPARE(int(shown.hall.console.root().OV_Options()->Strings()->ArrMax()), 1000);
    }

    // A goods price is an amount as the hall writes numbers, within the currency's range;
    // anything else is refused when typed, the row named, and the cell keeps its price.
    void goodsPriceTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("stored");
        QTest::newRow("beyond the currency's range") << "1e300" << true << 0.1;
        QTest::newRow("not a number") << "abc" << true << 0.1;
        QTest::newRow("groups that are not thousands") << "1,50" << true << 0.1;
        QTest::newRow("an exponent form") << "1e3" << true << 0.1;
        QTest::newRow("grouped in thousands") << "1,234.50" << false << 1234.5;
        QTest::newRow("a refund item") << "-2.5" << false << -2.5;
    }
    void goodsPriceTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(double, stored);
        Hall hall;
        hall.console.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES "
                                         "(1,'Coffee',1.5),(2,'Printing',0.1),(3,'Sandwich',3.25)"));
        hall.data().Get_ValuesCollection();
        QString after;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            dialog->tabs()->setCurrentIndex(1);
            auto *goods = testsupport::child<platform::FlexGrid>(dialog, "fgPointOfSales");
            windowcheck::typeIntoCell(goods, 2, 2, typed);
            after = goods->grid().TextMatrix(2, 2);
            testsupport::child<QPushButton>(dialog, "cmdApply_1")->click();
            testsupport::child<QPushButton>(dialog, "cmdOK")->click();
        }));
        const auto &boxes = hall.console.env.messageBox.calls;
        QCOMPARE(boxes.size(), refused ? 2 : 1);
        if (refused) {
            QCOMPARE(boxes.first().text, priceRefused(2));
            QCOMPARE(after, QStringLiteral("0.1"));
        }
        QCOMPARE(hall.value(QStringLiteral("SELECT Goods_Rate FROM Goods WHERE Goods_ID=2")).toDouble(), stored);
        QCOMPARE(hall.rows(QStringLiteral("SELECT Goods_Caption FROM Goods ORDER BY Goods_ID")),
            QList<QStringList>({ { "Coffee" }, { "Printing" }, { "Sandwich" } }));
    }

    // A price stored before prices were checked: the next Apply refuses it, the focus waits on
    // it, and nothing of the tab is taken.
    void aStoredPriceOutOfRangeIsRefusedByApply()
    {
        Hall hall;
        hall.console.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES "
                                         "(1,'Coffee',1.5),(2,'Printing',1e300)"));
        hall.data().Get_ValuesCollection();
        bool focused = false;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            dialog->tabs()->setCurrentIndex(1);
            auto *goods = testsupport::child<platform::FlexGrid>(dialog, "fgPointOfSales");
            windowcheck::typeIntoCell(goods, 1, 1, QStringLiteral("Tea"));
            QCOMPARE(goods->grid().TextMatrix(1, 1), QStringLiteral("Tea"));
            testsupport::child<QPushButton>(dialog, "cmdApply_1")->click();
            focused = goods->hasFocus() && goods->grid().Row() == 2 && goods->grid().Col() == 2;
            testsupport::child<QPushButton>(dialog, "cmdOK")->click();
        }));
        QCOMPARE(hall.console.env.messageBox.calls.first().text, priceRefused(2));
        QVERIFY(focused);
        QCOMPARE(hall.rows(QStringLiteral("SELECT Goods_Caption FROM Goods ORDER BY Goods_ID")),
            QList<QStringList>({ { "Coffee" }, { "Printing" } }));
    }

    // Category names equal but for letter case are one category: a second one is refused when
    // typed, with a message, and every category keeps its rates.
    void aCategoryNameTakenInOtherLetters_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::newRow("a new row in capitals") << 4 << "EXAMPLE1";
        QTest::newRow("a new row, the very name") << 4 << "Example1";
        QTest::newRow("Example2 renamed in other letters") << 2 << "example1";
    }
    void aCategoryNameTakenInOtherLetters()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        Hall hall;
        const QString categories = QStringLiteral("SELECT CalcName, CalcData FROM CalcNames ORDER BY CalcName");
        const QStringList before = categoriesReadBack(hall.rows(categories));
        QCOMPARE(before.size(), 3);
        QStringList shown;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            dialog->tabs()->setCurrentIndex(1);
            if (row == 4)
                testsupport::child<QPushButton>(dialog, "cmdAddRow_1")->click();
            auto *names = testsupport::child<platform::FlexGrid>(dialog, "fgCalcNames");
            windowcheck::typeIntoCell(names, row, 0, typed);
            shown = optionstest::columnTexts(names->grid(), 0);
            testsupport::child<QPushButton>(dialog, "cmdApply_1")->click();
            testsupport::child<QPushButton>(dialog, "cmdOK")->click();
        }));
        const auto &boxes = hall.console.env.messageBox.calls;
        QCOMPARE(boxes.size(), 2);
        QCOMPARE(boxes.first().text, QStringLiteral("There is already a category named \"Example1\"."));
        QCOMPARE(boxes.first().icon(), platform::vb::Exclamation);
        QCOMPARE(shown, QStringList({ "Example1", "Example2", "Example3" }));
        QCOMPARE(categoriesReadBack(hall.rows(categories)), before);
    }
};

ORVANE_TEST_MAIN(TestFrmOVOptions)
#include "tst_frmOV_Options.moc"
