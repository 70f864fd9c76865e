// The options dialog's window: every tab laid out whole with a hall's data (and drawn to a
// picture), the tabs an account has no right to, typing through the logic's rules, and the ways
// the window closes.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/ovpro/config/WindowChecks.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsHooks.h"
#include "ovdblib/clsRegMain.h"
#include "ovpro/config/widgets/frmOV_Options.h"
#include "ovpro/config/widgets/frmOV_Rates.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/vbrt/TypedMoney.h"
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
#include <QRadioButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>

using optionstest::Hall;
using ovpro::config::frmOV_Options;
using ovpro::config::frmOV_Rates;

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
// Every box that comes up is answered OK. False when nothing was stored, and when the action
// left the window open.
bool throughTheConsole(Hall &hall, const std::function<void(frmOV_Options *)> &action)
{
    hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
    ovpro::ConsoleForms forms;
    forms.make.createOptions = [&hall] { return frmOV_Options::create(hall.host()); };
    bool ran = false;
    bool leftOpen = false;
    auto driver = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
        const windowcheck::LeftOpen guard(dialog, &leftOpen);
        QApplication::setActiveWindow(dialog);
        action(dialog);
        ran = true;
    });
    const bool stored = ovpro::ShowFormOptions(hall.console.root(), forms, 1);
    return ran && stored && !leftOpen;
}

// The operator presses OK; when the dialog refuses a value and stays, he leaves it with Cancel.
// Whether OK closed it.
bool okOrCancel(frmOV_Options *dialog)
{
    QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
    if (!dialog->isVisible())
        return true;
    QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdCancel"), Qt::LeftButton);
    return false;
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

const QString kStationsRefused = QStringLiteral("\"Number of client systems\" must be a whole number from 2 to 999.");
const QString kMinutesRefused
    = QStringLiteral("\"Save information every ... minutes\" must be a whole number from 1 to 59.");
const QString kSignRefused
    = QStringLiteral("\"Currency sign\" must be at most 8 characters, with no digit and none of \" . , - + | @.");
const QString kRefreshNote = QStringLiteral(
    "Some changes will take effect only after you select Refresh from File menu\r\nor restart the program.");

// What the dialog says of a goods price or a rate-plan charge it does not take: the suite's one
// reading of typed money, the row named.
QString priceRefused(int row, const QString &typed)
{
    return vbrt::TypedMoney::read(typed, vbrt::MoneyForm::SignedAmount)
        .refusal(QStringLiteral("Unit price in row %1").arg(row));
}
QString chargeRefused(int row, const QString &typed)
{
    return vbrt::TypedMoney::read(typed, vbrt::MoneyForm::Amount).refusal(QStringLiteral("Charge in row %1").arg(row));
}

QStringList boxTexts(const Hall &hall)
{
    QStringList texts;
    for (const auto &call : hall.console.env.messageBox.calls)
        texts << call.text;
    return texts;
}

const QString kCategories = QStringLiteral("SELECT CalcName, CalcData FROM CalcNames ORDER BY CalcName");

// The charge of one band of a stored category, as an engine reads it.
double storedCharge(Hall &hall, const QString &category, int band)
{
    ovcalc::clsCalcMain engine;
    engine.CreateCalcElement(category + QLatin1Char(',')
        + hall.value(QStringLiteral("SELECT CalcData FROM CalcNames WHERE CalcName=?"), { category }).toString());
    return engine.GetCalcName(category)->CalcItems()->item(QString::number(band))->Charge();
}

// Opens the rate-plan editor of a category row with a click on its button, and runs the action
// while the editor is up.
void inTheRateEditor(frmOV_Options *dialog, int row, const std::function<void(frmOV_Rates *)> &action)
{
    dialog->tabs()->setCurrentIndex(1);
    auto *names = testsupport::child<platform::FlexGrid>(dialog, "fgCalcNames");
    bool ran = false;
    auto editor = testsupport::whenModalShows<frmOV_Rates>([&](frmOV_Rates *rates) {
        const windowcheck::LeftOpen guard(rates);
        QApplication::setActiveWindow(rates);
        action(rates);
        ran = true;
    });
    QTest::mouseClick(names->viewport(), Qt::LeftButton, {}, names->cellButtonRect(row, 1).center());
    QVERIFY(ran);
    QApplication::setActiveWindow(dialog);
}

// Types over a grid cell's text as the operator does: a click on the cell, F2 to edit it, its
// text selected and overwritten (or only cleared), and Tab to leave it.
void retypeCell(platform::FlexGrid *view, int row, int col, const QString &text)
{
    view->setFocus();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, col)).center());
    QCOMPARE(view->grid().Row(), row);
    QCOMPARE(view->grid().Col(), col);
    QTest::keyClick(view, Qt::Key_F2);
    auto *editor = view->findChild<QLineEdit *>();
    QVERIFY(editor && editor->isVisible());
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Tab);
    const QPointer<QLineEdit> open(editor);
    QTRY_VERIFY(!open || !open->isVisible());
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

    // One value the General tab cannot take, then OK, then Cancel: the operator is told which
    // field and what it takes, by Apply and again by OK, the focus waits in it, and nothing of
    // the tab is stored: neither the values changed beside it nor blanks for the values the tab
    // never applied, and there is no note of changes to come.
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
        QVERIFY(!throughTheConsole(hall, [&](frmOV_Options *dialog) {
            retype(testsupport::child<QLineEdit>(dialog, "txtCurrencySign"), QStringLiteral("USD"));
            testsupport::child<QCheckBox>(dialog, "chkAskBeforePrint")->click();
            auto *stations = testsupport::child<QLineEdit>(dialog, "txtArrMax");
            retype(stations, QStringLiteral("9e9"));
            dialog->tabs()->setCurrentIndex(5);
            testsupport::child<QPushButton>(dialog, "cmdApply_5")->click();
            focused = dialog->tabs()->currentIndex() == 0 && stations->hasFocus();
            QVERIFY(!okOrCancel(dialog));
        }));
        const auto &boxes = hall.console.env.messageBox.calls;
        QCOMPARE(boxTexts(hall), QStringList({ kStationsRefused, kStationsRefused }));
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

    // The station count is a whole number from 2 to 999 in digits; anything else is refused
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
        QTest::newRow("one station, below what a hall has") << "1" << true << "12"
                                                            << "1";
    }
    // The tab's own Apply button takes the same: "1" leaves it pressable, and it says why the
    // count is refused.
    void stationCountTypedOnItsOwnTab_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one station: refused with the message") << "1"
                                                               << "12";
        QTest::newRow("no station: refused with the message") << "0"
                                                              << "12";
        QTest::newRow("two stations") << "2"
                                      << "2";
    }
    void stationCountTypedOnItsOwnTab()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        Hall hall;
        bool pressable = false;
        const bool taken = stored == typed;
        QCOMPARE(throughTheConsole(hall,
                     [&](frmOV_Options *dialog) {
                         retype(testsupport::child<QLineEdit>(dialog, "txtArrMax"), typed);
                         auto *apply = testsupport::child<QPushButton>(dialog, "cmdApply_0");
                         pressable = apply->isEnabled();
                         apply->click();
                         okOrCancel(dialog);
                     }),
            taken);
        QVERIFY(pressable);
        QCOMPARE(
            boxTexts(hall), taken ? QStringList { kRefreshNote } : QStringList({ kStationsRefused, kStationsRefused }));
        QCOMPARE(stringData(hall, 9), stored);
    }
    void stationCountTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        Hall hall;
        QString after;
        QCOMPARE(throughTheConsole(hall,
                     [&](frmOV_Options *dialog) {
                         auto *stations = testsupport::child<QLineEdit>(dialog, "txtArrMax");
                         retype(stations, typed);
                         dialog->tabs()->setCurrentIndex(5);
                         testsupport::child<QPushButton>(dialog, "cmdApply_5")->click();
                         after = stations->text();
                         okOrCancel(dialog);
                     }),
            !refused);
        QCOMPARE(boxTexts(hall),
            refused ? QStringList({ kStationsRefused, kStationsRefused }) : QStringList { kRefreshNote });
        QCOMPARE(after, shown);
        QCOMPARE(stringData(hall, 9), stored);
    }

    // A count stored beyond what the box takes by typing is shown whole, reported as the dialog
    // opens, and refused by Apply.
    void theBoxShowsTheStoredCount()
    {
        Shown shown(1, [](Hall &hall) { hall.console.root().OV_Options()->Strings()->setArrMax(1000); });
        QCOMPARE(shown.child<QLineEdit>("txtArrMax")->text(), QStringLiteral("1000"));
        QCOMPARE(boxTexts(shown.hall),
            QStringList {
                QStringLiteral("\"Number of client systems\" (stored: 1000) must be a whole number from 2 to 999.") });
        shown.child<QPushButton>("cmdApply_0")->click();
        QCOMPARE(shown.hall.console.env.messageBox.last().text, kStationsRefused);
        QCOMPARE(int(shown.hall.console.root().OV_Options()->Strings()->ArrMax()), 1000);
    }

    // A goods price is an amount as the hall writes numbers, within the currency's range as the
    // goods list carries it; anything else is refused when typed, the row named, and the cell
    // keeps its price.
    void goodsPriceTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const auto beyond = [](const QString &typed) {
            return QStringLiteral("Unit price in row 2: \"%1\" is beyond the largest amount, 922,337,203,685,477.5807 "
                                  "either way.")
                .arg(typed);
        };
        QTest::newRow("beyond the currency's range") << "1e300" << true << 0.1 << priceRefused(2, "1e300") << "0.1";
        QTest::newRow("not a number") << "abc" << true << 0.1 << priceRefused(2, "abc") << "0.1";
        QTest::newRow("groups that are not thousands") << "1,50" << true << 0.1 << priceRefused(2, "1,50") << "0.1";
        QTest::newRow("an exponent form") << "1e3" << true << 0.1 << priceRefused(2, "1e3") << "0.1";
        QTest::newRow("a price whose double leaves the range: the range message")
            << "922337203685477.58" << true << 0.1 << beyond(QStringLiteral("922337203685477.58")) << "0.1";
        QTest::newRow("a refund whose double leaves the range: the range message")
            << "-922337203685477.58" << true << 0.1 << beyond(QStringLiteral("-922337203685477.58")) << "0.1";
        QTest::newRow("grouped in thousands") << "1,234.50" << false << 1234.5 << QString() << "1,234.50";
        QTest::newRow("a refund item") << "-2.5" << false << -2.5 << QString() << "-2.50";
    }
    void goodsPriceTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(double, stored);
        QFETCH(QString, message);
        QFETCH(QString, shown);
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
        QCOMPARE(boxTexts(hall), refused ? QStringList({ message, kRefreshNote }) : QStringList { kRefreshNote });
        QCOMPARE(after, shown);
        QCOMPARE(hall.value(QStringLiteral("SELECT Goods_Rate FROM Goods WHERE Goods_ID=2")).toDouble(), stored);
        QCOMPARE(hall.rows(QStringLiteral("SELECT Goods_Caption FROM Goods ORDER BY Goods_ID")),
            QList<QStringList>({ { "Coffee" }, { "Printing" }, { "Sandwich" } }));
    }

    // A price stored before prices were checked: the next Apply refuses it, and OK after it, the
    // focus waits on it, and nothing of the tab is taken.
    void aStoredPriceOutOfRangeIsRefusedByApply()
    {
        Hall hall;
        hall.console.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES "
                                         "(1,'Coffee',1.5),(2,'Printing',1e300)"));
        hall.data().Get_ValuesCollection();
        bool focused = false;
        QVERIFY(!throughTheConsole(hall, [&](frmOV_Options *dialog) {
            dialog->tabs()->setCurrentIndex(1);
            auto *goods = testsupport::child<platform::FlexGrid>(dialog, "fgPointOfSales");
            windowcheck::typeIntoCell(goods, 1, 1, QStringLiteral("Tea"));
            QCOMPARE(goods->grid().TextMatrix(1, 1), QStringLiteral("Tea"));
            testsupport::child<QPushButton>(dialog, "cmdApply_1")->click();
            focused = goods->hasFocus() && goods->grid().Row() == 2 && goods->grid().Col() == 2;
            QVERIFY(!okOrCancel(dialog));
        }));
        QCOMPARE(hall.console.env.messageBox.calls.first().text, priceRefused(2, QStringLiteral("1E+300")));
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

    // The currency sign stands beside every amount of the daily log and the recovery file: a
    // sign that could be read as part of an amount or of the line around it, or longer than 8
    // characters, is refused as the tab's other values are (the field named, the focus in it,
    // nothing of the tab stored); any other is taken.
    void currencySignTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a digit") << "1" << true << "";
        QTest::newRow("a digit after letters") << "US1" << true << "";
        QTest::newRow("a point") << "L." << true << "";
        QTest::newRow("a comma") << "," << true << "";
        QTest::newRow("a minus") << "-" << true << "";
        QTest::newRow("a plus") << "+" << true << "";
        QTest::newRow("the bar between a line's parts") << "|" << true << "";
        QTest::newRow("the at between rates") << "@" << true << "";
        QTest::newRow("a double quote") << "\"" << true << "";
        QTest::newRow("nine characters") << "ABCDEFGHI" << true << "";
        QTest::newRow("a pound sign") << "\u00a3" << false << "\u00a3";
        QTest::newRow("eight characters") << "ABCDEFGH" << false << "ABCDEFGH";
        QTest::newRow("a blank inside") << "US $" << false << "US $";
        QTest::newRow("blanks only: no sign") << "   " << false << "";
    }
    void currencySignTyped()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        Hall hall;
        hall.settings().setHidePatronAccnt(false);
        hall.console.root().OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        const QString before = stringData(hall, 8);
        bool focused = false;
        QCOMPARE(throughTheConsole(hall,
                     [&](frmOV_Options *dialog) {
                         auto *sign = testsupport::child<QLineEdit>(dialog, "txtCurrencySign");
                         retype(sign, typed);
                         testsupport::child<QCheckBox>(dialog, "chkHidePatronAccnt")->click();
                         dialog->tabs()->setCurrentIndex(4);
                         testsupport::child<QPushButton>(dialog, "cmdApply_4")->click();
                         focused = dialog->tabs()->currentIndex() == 0 && sign->hasFocus();
                         okOrCancel(dialog);
                     }),
            !refused);
        QCOMPARE(boxTexts(hall), refused ? QStringList({ kSignRefused, kSignRefused }) : QStringList { kRefreshNote });
        QCOMPARE(focused, refused);
        QCOMPARE(stringData(hall, 8), refused ? before : stored);
        QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("HidePatronAccnt")),
            refused ? QStringLiteral("False") : QStringLiteral("True"));
    }

    // With "Enable Autorecovery" ticked the period is what its message says, 1 to 59 minutes: a
    // text the box does not take, an emptied box too, stays as typed and is refused by Apply with
    // that message, the focus in the box and nothing of the tab taken; never turned into another
    // period, nor into none while the box stays ticked. Unticked, auto-recovery is off.
    void autorecoveryTyped_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<bool>("clickTheBox");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0 is refused") << 5 << false << "0" << true << "5";
        QTest::newRow("60 is past the hour: refused") << 5 << false << "60" << true << "5";
        QTest::newRow("1e3 is no count of minutes: refused") << 5 << false << "1e3" << true << "5";
        QTest::newRow("75 is past the hour: refused") << 5 << false << "75" << true << "5";
        QTest::newRow("1 is taken") << 5 << false << "1" << false << "1";
        QTest::newRow("15 is taken") << 5 << false << "15" << false << "15";
        QTest::newRow("59 is taken") << 5 << false << "59" << false << "59";
        QTest::newRow("ticked with the box emptied is refused, not stored as off") << 5 << false << "" << true << "5";
        QTest::newRow("ticked from off with the box left empty is refused") << 0 << true << "" << true << "0";
        QTest::newRow("ticked from off with 20 minutes") << 0 << true << "20" << false << "20";
        QTest::newRow("unticked: off") << 5 << true << "" << false << "0";
    }
    void autorecoveryTyped()
    {
        QFETCH(int, before);
        QFETCH(bool, clickTheBox);
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, stored);
        Hall hall;
        hall.settings().setAutorecoveryMin(int16_t(before));
        hall.settings().setHidePatronAccnt(false);
        hall.console.root().OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        QString left;
        bool focused = false;
        QCOMPARE(throughTheConsole(hall,
                     [&](frmOV_Options *dialog) {
                         auto *minutes = testsupport::child<QLineEdit>(dialog, "txtAutorecovery");
                         if (clickTheBox)
                             testsupport::child<QCheckBox>(dialog, "chkAutorecovery")->click();
                         retype(minutes, typed);
                         QTest::keyClick(minutes, Qt::Key_Tab);
                         left = minutes->text();
                         testsupport::child<QCheckBox>(dialog, "chkHidePatronAccnt")->click();
                         dialog->tabs()->setCurrentIndex(5);
                         testsupport::child<QPushButton>(dialog, "cmdApply_5")->click();
                         focused = dialog->tabs()->currentIndex() == 0 && minutes->hasFocus();
                         okOrCancel(dialog);
                     }),
            !refused);
        QCOMPARE(left, typed);
        QCOMPARE(
            boxTexts(hall), refused ? QStringList({ kMinutesRefused, kMinutesRefused }) : QStringList { kRefreshNote });
        QCOMPARE(focused, refused);
        QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("Autorecovery")), stored);
        QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("HidePatronAccnt")),
            refused ? QStringLiteral("False") : QStringLiteral("True"));
    }

    // A value stored outside what its box takes (a period of 100 minutes; a sign stored as a
    // digit) is reported once as the dialog opens and shown as stored; Apply and OK refuse it
    // until it is put right, and Cancel leaves it as stored.
    void aStoredValueOutsideItsBoxIsReportedOnce_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("stations");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("report");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("100 minutes") << "txtAutorecovery" << 12 << 100 << "\u00a3"
                                     << "100"
                                     << "\"Save information every ... minutes\" (stored: 100) must be a whole number "
                                        "from 1 to 59."
                                     << kMinutesRefused;
        QTest::newRow("a sign stored as a digit") << "txtCurrencySign" << 12 << 5 << "1"
                                                  << "1"
                                                  << "\"Currency sign\" (stored: 1) must be at most 8 characters, "
                                                     "with no digit and none of \" . , - + | @."
                                                  << kSignRefused;
    }
    void aStoredValueOutsideItsBoxIsReportedOnce()
    {
        QFETCH(QString, box);
        QFETCH(int, stations);
        QFETCH(int, minutes);
        QFETCH(QString, sign);
        QFETCH(QString, shown);
        QFETCH(QString, report);
        QFETCH(QString, refusal);
        Hall hall(stations);
        hall.settings().setAutorecoveryMin(int16_t(minutes));
        hall.console.root().OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        // Stored, and loaded by the console as it starts.
        hall.console.exec(QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=8"), { sign });
        hall.console.root().OV_Options()->Strings()->setSign(sign);
        QStringList atOpen;
        QString inTheBox;
        QVERIFY(!throughTheConsole(hall, [&](frmOV_Options *dialog) {
            atOpen = boxTexts(hall);
            inTheBox = testsupport::child<QLineEdit>(dialog, box.toLatin1().constData())->text();
            dialog->tabs()->setCurrentIndex(5);
            testsupport::child<QPushButton>(dialog, "cmdApply_5")->click();
            QVERIFY(!okOrCancel(dialog));
        }));
        QCOMPARE(atOpen, QStringList { report });
        QCOMPARE(inTheBox, shown);
        QCOMPARE(boxTexts(hall), QStringList({ report, refusal, refusal }));
        QCOMPARE(stringData(hall, 9), QString::number(stations));
        QCOMPARE(stringData(hall, 8), sign);
        QCOMPARE(
            fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("Autorecovery")), QString::number(minutes));
    }

    // OK takes the tabs by Apply's own step: a value Apply refuses, OK refuses with the same
    // message and stays open, the focus in the field, whether the refusal came at an Apply before
    // or the value was changed after one; put right, OK stores it. With auto-recovery off
    // ("Autorecovery=0" stored), the operator ticks "Enable Autorecovery" and types the minutes.
    void okRefusesWhatApplyRefuses_data()
    {
        QTest::addColumn<QString>("applied"); // typed before Apply
        QTest::addColumn<QString>("changed"); // typed after Apply; null for nothing
        QTest::addColumn<QStringList>("boxesAtOK");
        QTest::newRow("the minutes emptied and refused by Apply, then OK")
            << "" << QString() << QStringList { kMinutesRefused, kMinutesRefused };
        QTest::newRow("20 minutes applied, then emptied, then OK") << "20"
                                                                   << "" << QStringList { kMinutesRefused };
        QTest::newRow("75 minutes refused by Apply, then 90 typed, then OK")
            << "75"
            << "90" << QStringList { kMinutesRefused, kMinutesRefused };
    }
    void okRefusesWhatApplyRefuses()
    {
        QFETCH(QString, applied);
        QFETCH(QString, changed);
        QFETCH(QStringList, boxesAtOK);
        Hall hall;
        hall.settings().setAutorecoveryMin(0);
        hall.console.root().OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        bool stayed = false;
        bool focused = false;
        QStringList atOK;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            auto *minutes = testsupport::child<QLineEdit>(dialog, "txtAutorecovery");
            testsupport::child<QCheckBox>(dialog, "chkAutorecovery")->click();
            retype(minutes, applied);
            QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdApply_0"), Qt::LeftButton);
            if (!changed.isNull())
                retype(minutes, changed);
            dialog->tabs()->setCurrentIndex(5);
            QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
            stayed = dialog->isVisible();
            focused = dialog->tabs()->currentIndex() == 0 && minutes->hasFocus();
            atOK = boxTexts(hall);
            retype(minutes, QStringLiteral("25"));
            QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        }));
        QCOMPARE(atOK, boxesAtOK);
        QVERIFY(stayed);
        QVERIFY(focused);
        QCOMPARE(boxTexts(hall), boxesAtOK + QStringList { kRefreshNote });
        QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("Autorecovery")), QStringLiteral("25"));
    }

    // A dynamic range its boxes refuse is refused by every Apply, another tab's included, with the
    // boxes' own message and the focus in the box, and OK does not close the dialog over it.
    void aRangeTheBoxesRefuseIsNotStored_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("To before From") << "10.0.0.200"
                                        << "10.0.0.1"
                                        << "Incorrect range of dynamic IP Addresses!\r\n1 should be before 200";
        QTest::newRow("the same address") << "10.0.0.5"
                                          << "10.0.0.5"
                                          << "Same IP Address entered. Please enter range of addresses";
        QTest::newRow("three numbers") << "10.0.0.1"
                                       << "10.0.2"
                                       << "Incorrect IP address syntax";
    }
    void aRangeTheBoxesRefuseIsNotStored()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        Hall hall;
        hall.settings().setUseWardenGeneral(true);
        hall.settings().setNetworkConnectionMode(3);
        hall.settings().setDynamicIPStart(QStringLiteral("10.0.0.1"));
        hall.settings().setDynamicIPEnd(QStringLiteral("10.0.0.250"));
        hall.console.root().OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        QStringList typed;
        QStringList applied;
        QStringList atOK;
        bool stayed = false;
        bool focused = false;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            dialog->tabs()->setCurrentIndex(2);
            auto *fromBox = testsupport::child<QLineEdit>(dialog, "txtDynamicIPRange_0");
            auto *toBox = testsupport::child<QLineEdit>(dialog, "txtDynamicIPRange_1");
            retype(fromBox, from);
            QTest::keyClick(fromBox, Qt::Key_Tab);
            retype(toBox, to);
            QTest::keyClick(toBox, Qt::Key_Tab);
            typed = boxTexts(hall);
            // A change on the General tab, applied there.
            dialog->tabs()->setCurrentIndex(0);
            testsupport::child<QCheckBox>(dialog, "chkHidePatronAccnt")->click();
            QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdApply_0"), Qt::LeftButton);
            applied = boxTexts(hall).mid(typed.size());
            focused = dialog->tabs()->currentIndex() == 2 && (fromBox->hasFocus() || toBox->hasFocus());
            QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
            atOK = boxTexts(hall).mid(typed.size() + applied.size());
            stayed = dialog->isVisible();
            retype(fromBox, QStringLiteral("10.0.0.1"));
            retype(toBox, QStringLiteral("10.0.0.20"));
            QTest::keyClick(toBox, Qt::Key_Tab);
            QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdApply_2"), Qt::LeftButton);
            QTest::mouseClick(testsupport::child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        }));
        QCOMPARE(typed, QStringList { refusal });
        QCOMPARE(applied, QStringList { refusal });
        QCOMPARE(atOK, QStringList { refusal });
        QVERIFY(stayed);
        QVERIFY(focused);
        QCOMPARE(fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("DynamicIPStart")),
            QStringLiteral("10.0.0.1"));
        QCOMPARE(
            fileSetting(hall, QStringLiteral("Settings"), QStringLiteral("DynamicIPEnd")), QStringLiteral("10.0.0.20"));
    }

    // OK's note that the changes wait for Refresh comes only when the dialog's values were taken,
    // not with an OK that refuses one (the dialog then stays, and Cancel leaves it).
    void theRefreshNoteFollowsAnApply_data()
    {
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<bool>("note");
        QTest::newRow("a refused Apply") << QStringList { "9e9" } << false;
        QTest::newRow("refused, then put right and applied") << QStringList { "9e9", "16" } << true;
        QTest::newRow("applied, then refused") << QStringList { "16", "9e9" } << false;
    }
    void theRefreshNoteFollowsAnApply()
    {
        QFETCH(QStringList, counts);
        QFETCH(bool, note);
        Hall hall;
        QCOMPARE(throughTheConsole(hall,
                     [&](frmOV_Options *dialog) {
                         for (const QString &count : counts) {
                             retype(testsupport::child<QLineEdit>(dialog, "txtArrMax"), count);
                             testsupport::child<QPushButton>(dialog, "cmdApply_0")->click();
                         }
                         okOrCancel(dialog);
                     }),
            note);
        QCOMPARE(boxTexts(hall).contains(kRefreshNote), note);
        QCOMPARE(stringData(hall, 9), note ? QStringLiteral("16") : QStringLiteral("12"));
    }

    // A goods row needs a price: one whose price was never typed is refused by Apply, its row
    // named, and the goods stay as stored; a price of 0 typed makes a free item.
    void aGoodsRowNeedsAPrice_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("refused");
        QTest::newRow("the price never typed") << "" << true;
        QTest::newRow("0 typed: a free item") << "0" << false;
    }
    void aGoodsRowNeedsAPrice()
    {
        QFETCH(QString, price);
        QFETCH(bool, refused);
        Hall hall;
        hall.console.exec(QStringLiteral("INSERT INTO Goods (Goods_ID,Goods_Caption,Goods_Rate) VALUES "
                                         "(1,'Coffee',1.5),(2,'Printing',0.1),(3,'Sandwich',3.25)"));
        hall.data().Get_ValuesCollection();
        bool focused = false;
        QCOMPARE(throughTheConsole(hall,
                     [&](frmOV_Options *dialog) {
                         dialog->tabs()->setCurrentIndex(1);
                         testsupport::child<QPushButton>(dialog, "cmdAddRow_0")->click();
                         auto *goods = testsupport::child<platform::FlexGrid>(dialog, "fgPointOfSales");
                         windowcheck::typeIntoCell(goods, 4, 1, QStringLiteral("Tea"));
                         if (!price.isEmpty())
                             windowcheck::typeIntoCell(goods, 4, 2, price);
                         testsupport::child<QPushButton>(dialog, "cmdApply_1")->click();
                         focused = goods->hasFocus() && goods->grid().Row() == 4 && goods->grid().Col() == 2;
                         okOrCancel(dialog);
                     }),
            !refused);
        QCOMPARE(boxTexts(hall),
            refused ? QStringList({ priceRefused(4, price), priceRefused(4, price) }) : QStringList { kRefreshNote });
        QCOMPARE(focused, refused);
        QList<QStringList> stored { { "Coffee", "1.5" }, { "Printing", "0.1" }, { "Sandwich", "3.25" } };
        if (!refused)
            stored << QStringList { "Tea", "0" };
        QCOMPARE(hall.rows(QStringLiteral("SELECT Goods_Caption, Goods_Rate FROM Goods ORDER BY Goods_ID")), stored);
    }

    // A charge typed into the rate-plan editor is read as a goods price is, without a sign: text
    // that is no such amount is refused as the cell is left, its row named, the cell keeps its
    // charge and the category its rates; "2.5", ".5" and "2" are taken. A band with an end needs a
    // charge, as a goods row needs a price: a cell cleared and left is refused by the editor's
    // Apply, which stays open; "0" typed makes a free band.
    void aChargeTypedInTheRateEditor_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("cellAfter");
        QTest::addColumn<bool>("stayedOpen");
        QTest::addColumn<double>("charge");
        QTest::newRow("a comma for the point") << "2,5" << true << "1" << false << 1.0;
        QTest::newRow("below zero") << "-3" << true << "1" << false << 1.0;
        QTest::newRow("an exponent form") << "1e300" << true << "1" << false << 1.0;
        QTest::newRow("letters") << "abc" << true << "1" << false << 1.0;
        QTest::newRow("2.5") << "2.5" << false << "2.5" << false << 2.5;
        QTest::newRow(".5") << ".5" << false << "0.5" << false << 0.5;
        QTest::newRow("2") << "2" << false << "2" << false << 2.0;
        QTest::newRow("cleared: refused at Apply") << "" << true << "" << true << 1.0;
        QTest::newRow("0 typed: a free band") << "0" << false << "0" << false << 0.0;
    }
    void aChargeTypedInTheRateEditor()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        QFETCH(QString, cellAfter);
        QFETCH(bool, stayedOpen);
        QFETCH(double, charge);
        Hall hall;
        hall.ratesEditor = [] { return frmOV_Rates::create(); };
        const QStringList before = categoriesReadBack(hall.rows(kCategories));
        QString cell;
        bool open = false;
        QStringList inTheEditor;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            inTheRateEditor(dialog, 1, [&](frmOV_Rates *rates) {
                auto *matrix = testsupport::child<platform::FlexGrid>(rates, "fgChargeMatrix");
                retypeCell(matrix, 2, 2, typed);
                cell = matrix->grid().TextMatrix(2, 2);
                testsupport::child<QPushButton>(rates, "cmdApply")->click();
                open = rates->isVisible();
                inTheEditor = boxTexts(hall);
                if (open)
                    testsupport::child<QPushButton>(rates, "cmdCancel")->click();
            });
            testsupport::child<QPushButton>(dialog, "cmdApply_1")->click();
            testsupport::child<QPushButton>(dialog, "cmdOK")->click();
        }));
        QCOMPARE(cell, cellAfter);
        QCOMPARE(open, stayedOpen);
        QCOMPARE(inTheEditor, refused ? QStringList { chargeRefused(2, typed) } : QStringList());
        if (refused)
            QCOMPARE(categoriesReadBack(hall.rows(kCategories)), before);
        QCOMPARE(storedCharge(hall, QStringLiteral("Example1"), 2), charge);
    }

    // The editor's Apply reads every charge and the minimum charge as they were typed: a plan
    // holding one it cannot take (a charge below 0 stored before charges were read so, a minimum
    // charge typed with a comma) is refused, the field named and the focus in it; the editor
    // stays open, and the category keeps its model, minimum charge and rates.
    void theRateEditorsApplyRefuses_data()
    {
        QTest::addColumn<QString>("storedCharge");
        QTest::addColumn<QString>("minimum");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("a stored charge below 0") << "-3"
                                                 << "" << chargeRefused(2, QStringLiteral("-3")) << "fgChargeMatrix";
        QTest::newRow("a minimum charge with a comma")
            << "1"
            << "2,5"
            << vbrt::TypedMoney::read(QStringLiteral("2,5"), vbrt::MoneyForm::Amount)
                   .refusal(QStringLiteral("Minimum charge"))
            << "txtMinCharge";
    }
    void theRateEditorsApplyRefuses()
    {
        QFETCH(QString, storedCharge);
        QFETCH(QString, minimum);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Hall hall;
        hall.console.exec(QStringLiteral("UPDATE CalcNames SET CalcData=? WHERE CalcName='Example1'"),
            { QStringLiteral("0,1=1I5I0I0I5I0I5@2I10I%1I1I10I0I10@3I20I2I1I20I0.1I20").arg(storedCharge) });
        hall.data().Get_UsersCollection();
        hall.ratesEditor = [] { return frmOV_Rates::create(); };
        const QStringList before = categoriesReadBack(hall.rows(kCategories));
        bool stayedOpen = false;
        QString focused;
        bool onTheCharge = false;
        QVERIFY(throughTheConsole(hall, [&](frmOV_Options *dialog) {
            inTheRateEditor(dialog, 1, [&](frmOV_Rates *rates) {
                testsupport::child<QRadioButton>(rates, "optCalcType_2")->click();
                auto *matrix = testsupport::child<platform::FlexGrid>(rates, "fgChargeMatrix");
                auto *minCharge = testsupport::child<QLineEdit>(rates, "txtMinCharge");
                if (!minimum.isEmpty())
                    retype(minCharge, minimum);
                // The focus and the current cell are elsewhere when Apply is pressed.
                matrix->grid().setRow(1);
                matrix->grid().setCol(1);
                if (focus == QLatin1String("fgChargeMatrix"))
                    minCharge->setFocus();
                else
                    matrix->setFocus();
                testsupport::child<QPushButton>(rates, "cmdApply")->click();
                stayedOpen = rates->isVisible();
                focused = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
                onTheCharge = matrix->grid().Row() == 2 && matrix->grid().Col() == 2;
                testsupport::child<QPushButton>(rates, "cmdCancel")->click();
            });
            testsupport::child<QPushButton>(dialog, "cmdApply_1")->click();
            testsupport::child<QPushButton>(dialog, "cmdOK")->click();
        }));
        QCOMPARE(boxTexts(hall).value(0), message);
        QVERIFY(stayedOpen);
        QCOMPARE(focused, focus);
        if (focus == QLatin1String("fgChargeMatrix"))
            QVERIFY(onTheCharge);
        QCOMPARE(categoriesReadBack(hall.rows(kCategories)), before);
    }
};

ORVANE_TEST_MAIN(TestFrmOVOptions)
#include "tst_frmOV_Options.moc"
