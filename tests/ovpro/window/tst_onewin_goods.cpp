// The goods a running session sold, through every road that rebuilds the session while the goods
// list changes under it: the console started as the program starts it, with its real main window
// and configuration dialogs. Goods 1 Coffee 1.50, 2 Cola 2, 3 Tea 2, 4 Sandwich 3.75; PC 3
// post-paid with a Tea, PC 5 with a Sandwich, PC 1 with nothing sold, PC 4 pre-paid with a
// Sandwich; the list changed (in the Options, by a second connection to the main database, by an
// older main database put back before a start); then each session is ended, priced and saved on
// its panel, and is booked and billed with what it sold.
#include "tests/ovpro/core/StartupFixture.h"

#include "platform/grid/FlexGridModel.h"
#include "tests/ovpro/config/WindowChecks.h"

#include "ovdblib/MainDatabase.h"
#include "ovlogon/StaffPassword.h"
#include "ovlogon/frmOV_ProgramLogin.h"
#include "ovpro/ConsoleDialogs.h"
#include "ovpro/ConsoleWindows.h"
#include "ovpro/config/widgets/frmOV_Options.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOV_Options.h"
#include "ovpro/core/clsOV_Strings.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "ovprint/widgets/QtPrintServices.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovpos/PosGrid.h"
#include "panes/ovpos/ucPOS.h"
#include "platform/AppPaths.h"
#include "platform/files/RecordReader.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/settings/SettingsStore.h"
#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/ConsoleFakes.h"
#include "tests/support/DatabasePeek.h"
#include "tests/support/FileLines.h"
#include "tests/support/PdfText.h"
#include "tests/support/TestMain.h"
#include "tests/support/widgets/Children.h"
#include "tests/support/widgets/ModalDriver.h"
#include "tests/ovpro/window/WindowClicks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace platform::vb;
using ovpro::config::frmOV_Options;
using testsupport::child;

namespace {

struct Offline : testsupport::FakeNetworkState
{
    Offline() { connected = false; }
};

QString mainDatabase()
{
    return platform::joinPath(platform::dllFolder(), QLatin1String(ovdblib::MainDatabaseFileName));
}

// The goods list of the main database at path, as (number, name, price) rows.
void stock(const QString &path, const QList<std::tuple<int, QString, double>> &goods)
{
    testsupport::dbpeek::exec(path, QStringLiteral("DELETE FROM Goods"), {});
    for (const auto &[number, name, price] : goods)
        testsupport::dbpeek::exec(path, QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"), { number, name, price });
}

// The operator types a quantity of one goods line into a panel's goods pane and confirms it with
// Return: the line of that name, or the line after it of the same name.
void sell(ovpos::ucPOS &pane, const QString &goods, int sameNameBefore = 0)
{
    ovpos::PosGrid *view = pane.grid();
    platform::FlexGridModel &cells = view->grid();
    int row = cells.FixedRows();
    for (int passed = -1; row < cells.Rows(); ++row) {
        if (cells.TextMatrix(row, 1) == goods && ++passed == sameNameBefore)
            break;
    }
    QVERIFY2(row < cells.Rows(), qPrintable(goods));
    cells.setRow(row);
    cells.setCol(2);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_1);
    QVERIFY(view->isEditing());
    QTest::keyClick(view->editor(), Qt::Key_Return);
}

// The logon dialog: the administrator with his password.
std::unique_ptr<QTimer> logOnAsAdmin()
{
    return testsupport::whenModalShows<ovlogon::frmOV_ProgramLogin>([](ovlogon::frmOV_ProgramLogin *dialog) {
        auto *accounts = child<QComboBox>(dialog, "cboLogonAccount");
        accounts->setCurrentIndex(accounts->findText(QStringLiteral("Admin")));
        QTest::keyClicks(child<QLineEdit>(dialog, "txtPassword"), QStringLiteral("secret"));
        child<QPushButton>(dialog, "cmdOK")->click();
    });
}

// Tools > OV Configurations, Billing Options: the change made on the goods grid, Apply, OK.
void changeTheGoodsInTheOptions(ovpro::frmOV_OneWin &window, const std::function<void(QDialog *)> &change)
{
    auto logon = logOnAsAdmin();
    bool done = false;
    auto options = testsupport::whenModalShows<frmOV_Options>([&](frmOV_Options *dialog) {
        const windowcheck::LeftOpen guard(dialog);
        QApplication::setActiveWindow(dialog);
        dialog->tabs()->setCurrentIndex(1);
        change(dialog);
        auto *apply = child<QPushButton>(dialog, "cmdApply_1");
        QVERIFY(apply && apply->isEnabled());
        QTest::mouseClick(apply, Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(dialog, "cmdOK"), Qt::LeftButton);
        done = true;
    });
    window.menus()->mnuOptions->trigger();
    QVERIFY(done);
}

// The goods grid's row of that name clicked, then Remove.
void removeGoodsRow(QDialog *dialog, const QString &name)
{
    auto *goods = child<platform::FlexGrid>(dialog, "fgPointOfSales");
    int row = 1;
    while (row < goods->grid().Rows() && goods->grid().TextMatrix(row, 1) != name)
        ++row;
    QVERIFY2(row < goods->grid().Rows(), qPrintable(name));
    QTest::mouseClick(goods->viewport(), Qt::LeftButton, {}, goods->visualRect(goods->model()->index(row, 1)).center());
    QCOMPARE(goods->grid().Row(), row);
    QTest::mouseClick(child<QPushButton>(dialog, "cmdRemoveRow_0"), Qt::LeftButton);
}

// The amounts of the goods part and the plan part of the day's log line of the station.
QStringList bookedParts(const QString &dailyLog, int station)
{
    QStringList parts;
    for (const QString &line : testsupport::fileLines(dailyLog)) {
        const QString text = platform::RecordReader::unquoteLine(line);
        if (text.startsWith(QStringLiteral("PC %1, ").arg(station)))
            parts << text.section(QLatin1Char('|'), 1, 1) << text.section(QLatin1Char('|'), 2);
    }
    return parts;
}

// The goods lines of the one bill printed since the last one was taken; the bill is taken away.
QStringList takeBillsGoods(const QString &folder)
{
    const QStringList bills = QDir(folder).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    if (bills.size() != 1)
        return { QStringLiteral("%1 bills").arg(bills.size()) };
    const QString pdf = QDir(folder).filePath(bills.first());
    const QStringList lines = testsupport::pdfLines(pdf);
    QFile::remove(pdf);
    const QString rule = QStringLiteral("--------------");
    const qsizetype from = lines.indexOf(rule);
    const qsizetype to = lines.indexOf(rule, from + 1);
    if (from < 0 || to < 0)
        return lines;
    return lines.mid(from + 1, to - from - 1);
}

// The bill's line of each goods sold, at the price it was sold for.
QStringList billed(const QStringList &sold, const QString &sign)
{
    const QHash<QString, QString> prices { { QStringLiteral("Tea"), QStringLiteral("2.00") },
        { QStringLiteral("Sandwich"), QStringLiteral("3.75") } };
    QStringList lines;
    for (const QString &name : sold)
        lines << name + QLatin1Char(':') + sign + prices.value(name);
    return lines;
}

// What the goods part of a day's log line adds up to.
double goodsTotal(const QString &goodsPart)
{
    double total = 0;
    for (const QString &amount : goodsPart.split(QLatin1Char(',')))
        total += amount.toDouble();
    return total;
}

} // namespace

class TestOneWinGoods : public QObject
{
    Q_OBJECT

private slots:
    void aRunningSaleKeepsItsGoods_data()
    {
        QTest::addColumn<QString>("road");
        // The goods PC 3 sells, a line each, in the order of the list.
        QTest::addColumn<QStringList>("pc3Sells");
        // The goods parts PC 3 and PC 5 (and PC 4, pre-paid, its Sandwich as PC 5) are booked with.
        QTest::addColumn<QString>("pc3Goods");
        QTest::addColumn<QString>("pc5Goods");
        const QStringList tea { QStringLiteral("Tea") };
        // The Tea stays on the list's Tea line, the Sandwich on the Sandwich line.
        QTest::newRow("Cola removed in the Options, then File > Refresh") << "options remove" << tea << ",2,"
                                                                          << ",,3.75";
        QTest::newRow("Cola removed by a second connection, then File > Refresh") << "database" << tea << ",2,"
                                                                                  << ",,3.75";
        QTest::newRow("Save and Exit, an older main database without Cola put back, a start")
            << "older database" << tea << ",2,"
            << ",,3.75";
        // The Tea sold at 2 stays at 2 beside the list's Tea of 2.50.
        QTest::newRow("Tea priced 2.50 in the Options, then File > Refresh") << "options price" << tea << ",,,,2"
                                                                             << ",,,3.75";
        QTest::newRow("goods numbered 1, 2, 3, 5") << "gap" << tea << ",,2,"
                                                   << ",,,3.75";
        // Each Tea line sold goes back onto a Tea line of its own.
        QTest::newRow("two Tea lines of one price, one sold on each, then File > Refresh")
            << "two teas" << tea + tea << ",,2,,2"
            << ",,,3.75,";
        // The sessions still hold the list they sold from: booked by it, and billed by it.
        QTest::newRow("Cola removed in the Options, the sessions saved before a Refresh")
            << "options remove, no refresh" << tea << ",,2,"
            << ",,,3.75";
        // Controls: a line added after the others moves nothing; nothing changed.
        QTest::newRow("Crisps added in the Options, then File > Refresh") << "options add" << tea << ",,2,,"
                                                                          << ",,,3.75,";
        QTest::newRow("nothing changed, File > Refresh") << "refresh" << tea << ",,2,"
                                                         << ",,,3.75";
    }
    void aRunningSaleKeepsItsGoods()
    {
        QFETCH(QString, road);
        QFETCH(QStringList, pc3Sells);
        QFETCH(QString, pc3Goods);
        QFETCH(QString, pc5Goods);
        startuptest::Console c;
        Offline network;
        ovpro::OneWinWindow *made = nullptr;
        c.setup.createMainWindow = [&](ovpro::modOV_Main &start) {
            auto window = std::make_unique<ovpro::OneWinWindow>(start, nullptr, network);
            made = window.get();
            return window;
        };
        const QString database = mainDatabase();
        testsupport::dbpeek::exec(database, QStringLiteral("UPDATE Account SET Password=? WHERE Account_ID=1"),
            { ovlogon::hashPassword(QStringLiteral("secret")) });
        QList<std::tuple<int, QString, double>> goods { { 1, "Coffee", 1.5 }, { 2, "Cola", 2.0 }, { 3, "Tea", 2.0 },
            { road == QLatin1String("gap") ? 5 : 4, "Sandwich", 3.75 } };
        if (road == QLatin1String("two teas"))
            goods << std::tuple<int, QString, double> { 5, "Tea", 2.0 };
        stock(database, goods);
        // Each Save prints its bill, without a question, on the printer there is: a PDF in a folder
        // of its own.
        const QString bills = c.env.path(QStringLiteral("bills"));
        c.setup.rootSetup.createPrintServices = [bills] { return ovprint::makeQtPrintServices(bills); };
        for (const auto &[section, key, value] :
            { std::tuple { "Settings", "UsePrint", "True" }, std::tuple { "Settings", "AskBeforePrint", "False" },
                std::tuple { "OVPrint", "DefaultPrinter", "Counter printer" } })
            platform::SaveSetting(QStringLiteral("Quenlaris\\Orvane\\P"), QLatin1String(section), QLatin1String(key),
                QLatin1String(value));
        const QString older = c.env.path(QStringLiteral("older.mdb"));
        if (road == QLatin1String("older database")) {
            QVERIFY(QFile::copy(database, older));
            stock(older, { { 1, "Coffee", 1.5 }, { 2, "Tea", 2.0 }, { 3, "Sandwich", 3.75 } });
        }
        ovlogon::installProgramLogin();
        ovpro::installConfigurationDialogs(c.start());
        c.start().Sub_Main();
        QVERIFY(!c.start().Ended() && made && made->window());
        QPointer<ovpro::frmOV_OneWin> window = made->window();

        selectStation(*window, 1);
        clickOnThePanel(*window, "cmbStart");
        selectStation(*window, 3);
        clickOnThePanel(*window, "cmbStart");
        for (int i = 0; i < pc3Sells.size(); ++i)
            sell(*window->ovaScreen()->goodsPane(), pc3Sells.at(i), int(pc3Sells.mid(0, i).count(pc3Sells.at(i))));
        selectStation(*window, 5);
        clickOnThePanel(*window, "cmbStart");
        sell(*window->ovaScreen()->goodsPane(), QStringLiteral("Sandwich"));
        selectStation(*window, 4);
        QTest::mouseClick(window->ucSwitch(), Qt::LeftButton);
        QVERIFY(window->ucSwitch()->isPrePaid());
        startPrePaidByHand(*window, 4, QStringLiteral("30"));
        if (QTest::currentTestFailed())
            return;
        sell(*window->ovaB4Screen(3)->goodsPane(), QStringLiteral("Sandwich"));
        if (QTest::currentTestFailed())
            return;

        QStringList boxes;
        const auto refresh = [&] {
            window->menus()->mnuRefresh->trigger();
            QTRY_VERIFY(made->window() && made->window() != window.data());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        if (road.startsWith(QLatin1String("options"))) {
            // "Some changes will take effect ..."
            c.env.messageBox.expect(ResultOK);
            boxes << QStringLiteral("Some changes will take effect");
            changeTheGoodsInTheOptions(*window, [&](QDialog *dialog) {
                auto *goods = child<platform::FlexGrid>(dialog, "fgPointOfSales");
                if (road.startsWith(QLatin1String("options remove"))) {
                    removeGoodsRow(dialog, QStringLiteral("Cola"));
                } else if (road == QLatin1String("options price")) {
                    windowcheck::typeIntoCell(goods, 3, 2, QStringLiteral("2.5"));
                } else {
                    child<QPushButton>(dialog, "cmdAddRow_0")->click();
                    windowcheck::typeIntoCell(goods, 5, 1, QStringLiteral("Crisps"));
                    windowcheck::typeIntoCell(goods, 5, 2, QStringLiteral("0.9"));
                }
            });
            if (!road.endsWith(QLatin1String("no refresh")))
                refresh();
        } else if (road == QLatin1String("database")) {
            testsupport::dbpeek::exec(database, QStringLiteral("DELETE FROM Goods WHERE Goods_ID=2"), {});
            testsupport::dbpeek::exec(
                database, QStringLiteral("UPDATE Goods SET Goods_ID=Goods_ID-1 WHERE Goods_ID>2"), {});
            refresh();
        } else if (road == QLatin1String("refresh") || road == QLatin1String("two teas")) {
            refresh();
        } else if (road == QLatin1String("older database")) {
            // "Do you wish to save active sessions and exit?"
            c.env.messageBox.expect(ResultYes);
            boxes << QStringLiteral("Do you wish to save active sessions and exit?");
            window->menus()->mnuFileSaveExit->trigger();
            QVERIFY(c.start().Ended());
            c.dropStart();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QVERIFY(QFile::remove(database));
            QVERIFY(QFile::copy(older, database));
            c.start().Sub_Main();
            QVERIFY(!c.start().Ended());
        }
        if (QTest::currentTestFailed())
            return;
        window = made->window();
        QVERIFY(window);

        // Each session shows what it sold, and is booked and billed with it at its price; the
        // session that sold nothing runs on with nothing.
        const QString sign = c.start().Main()->OV_Options()->CurrencySign();
        selectStation(*window, 1);
        QVERIFY(window->controllers().stations.oneWindow()->OWMembers()->item(1)->InUse());
        QCOMPARE(window->ovaScreen()->goodsPane()->GetTotal(), 0.0);
        selectStation(*window, 3);
        QCOMPARE(window->ovaScreen()->goodsPane()->GetTotal(), goodsTotal(pc3Goods));
        endAndPrice(*window);
        clickOnThePanel(*window, "cmbSave");
        QCOMPARE(takeBillsGoods(bills), billed(pc3Sells, sign));
        selectStation(*window, 5);
        QCOMPARE(window->ovaScreen()->goodsPane()->GetTotal(), 3.75);
        endAndPrice(*window);
        clickOnThePanel(*window, "cmbSave");
        QCOMPARE(takeBillsGoods(bills), billed({ QStringLiteral("Sandwich") }, sign));
        selectStation(*window, 4);
        QCOMPARE(window->ovaB4Screen(3)->goodsPane()->GetTotal(), 3.75);
        payPrePaidByHand(*window, 4);
        QCOMPARE(takeBillsGoods(bills), billed({ QStringLiteral("Sandwich") }, sign));
        QCOMPARE(bookedParts(c.dailyLog(), 4).value(0), pc5Goods);
        QCOMPARE(bookedParts(c.dailyLog(), 3),
            QStringList({ pc3Goods,
                QStringLiteral("Example1:%1%2, %1%3,").arg(sign, "0", QString::number(goodsTotal(pc3Goods))) }));
        QCOMPARE(bookedParts(c.dailyLog(), 5),
            QStringList({ pc5Goods, QStringLiteral("Example1:%1%2, %1%3,").arg(sign, "0", "3.75") }));
        // The boxes expected are told by their first words; any other box, whole.
        QStringList shown;
        for (const auto &call : c.env.messageBox.calls) {
            const QString expected = boxes.value(shown.size());
            shown << (expected.isEmpty() ? call.text : call.text.left(expected.size()));
        }
        QCOMPARE(shown.join(QLatin1String(" | ")), boxes.join(QLatin1String(" | ")));
    }
};

ORVANE_TEST_MAIN(TestOneWinGoods)
#include "tst_onewin_goods.moc"
