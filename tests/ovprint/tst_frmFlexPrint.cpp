/*
 * Drives the receipt set-up dialog frmFlexPrint as an operator would. The dialog lists the
 * workbook templates in the library's folder, shows and edits the field-to-cell map for the chosen
 * template, and holds the layout, values-only, counter and prefix choices. Each test builds the
 * folder, opens the dialog on the fixture's settings with no spreadsheet application, and checks
 * widgets by object name, the map file on disk and the message boxes raised. Save writes the map
 * and hides the dialog, while Cancel or the close box write nothing. The last test runs the dialog
 * through clsPrintMain, which stores the choices in the settings that the dialog itself leaves
 * unchanged.
 */
#include "BillFixture.h"
#include "tests/support/PrintFakes.h"

#include "ovprint/clsPrintMain.h"
#include "ovprint/widgets/frmFlexPrint.h"
#include "platform/AppPaths.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ovprint;

namespace {

// Looks a widget up by object name and aborts the whole run on a miss, since every caller uses the
// result straight away.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

QString dllFile(const QString &name)
{
    return platform::joinPath(platform::dllFolder(), name);
}

void touch(const QString &name)
{
    // Opening for writing is enough to create an empty file; its content is never used.
    QFile file(dllFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Templates in the library's folder: two workbooks (one with its map) and a file that is not one.
void setUpFolder()
{
    touch(QStringLiteral("Bill.xls"));
    touch(QStringLiteral("alpha.xlsx"));
    touch(QStringLiteral("notes.txt"));
    platform::FlexGridModel map;
    // The map is built with the engine's own layout so that the row numbers match. Row 1 (PC No)
    // gets B2 and row 14 (Total) gets D20. It is saved as bill.fgt, the name MapFileName gives
    // Bill.xls, and alpha.xlsx is left without a map.
    FlexPrintEngine::SetUpMapGrid(map);
    map.setTextMatrix(1, 1, QStringLiteral("B2"));
    map.setTextMatrix(14, 1, QStringLiteral("D20"));
    map.SaveGrid(dllFile(QStringLiteral("bill.fgt")), platform::flexFileCommaText);
}

platform::FlexGridModel &mapOf(frmFlexPrint &dialog)
{
    // Returns the live model behind the dialog's map grid, so cells typed into the widget show
    // here at once.
    return child<platform::FlexGrid>(&dialog, "fgExcelMap")->grid();
}

// Types into the current cell as the operator does: the first key opens the editor, Enter ends it.
void typeInto(platform::FlexGrid *grid, const QString &text)
{
    grid->setFocus();
    // Each key goes to whichever widget has focus, because once the editor is open it takes focus
    // from the grid.
    for (const QChar c : text)
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The editor commits on the next turn of the event loop.
    QCoreApplication::processEvents();
}

void save(frmFlexPrint &dialog)
{
    // Calls the slot by name, so it runs even while the Save button is disabled. A missing slot
    // fails the test, but QVERIFY only returns from this helper.
    QVERIFY(QMetaObject::invokeMethod(&dialog, "cmdSave_Click"));
}

std::unique_ptr<QTimer> whenDialogShows(std::function<void(frmFlexPrint *)> action)
{
    // Polls every 10 ms for a visible, active modal frmFlexPrint, because the dialog is shown
    // modally and any action must come from the event loop. The timer stops itself before acting
    // so the action runs once. The caller must keep the returned timer, since dropping it deletes
    // the timer before it ever fires.
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(10);
    QTimer *t = timer.get();
    QObject::connect(t, &QTimer::timeout, t, [t, action] {
        auto *dialog = qobject_cast<frmFlexPrint *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            t->stop();
            action(dialog);
        }
    });
    timer->start();
    return timer;
}

} // namespace

class TestFlexPrintDialog : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheStoredTemplateAndCounter()
    {
        BillFixture f;
        setUpFolder();
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        // Passing false and true comes back as the Horizontaly option checked and the values-only
        // box ticked.
        QVERIFY(dialog.InitialisePageSetup(QStringLiteral("Bill.xls"), false, true));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Reciept Setup"));
        const QList<QPair<const char *, QString>> labels {
            { "lblReceiptNo", QStringLiteral("Receipt No :") },
            { "lblPrefix", QStringLiteral("(prefix)") },
            { "lblNumbersOnly", QStringLiteral("(numbers only)") },
            { "lblTemplate", QStringLiteral("Select Excel template:") },
            { "lblMap", QStringLiteral("Assign recipet's fileds to the Excel's cells:") },
            { "lblPosition", QStringLiteral("Print information for sub-sections for Time All and Goods :") },
            { "lblValuesOnly", QStringLiteral("Descriptions of Goods  from Orvane  will be ommited.") },
        };
        for (const auto &[name, text] : labels)
            QCOMPARE(child<QLabel>(&dialog, name)->text(), text);
        QCOMPARE(child<QRadioButton>(&dialog, "optPosition0")->text(), QStringLiteral("&Verticaly"));
        QCOMPARE(child<QRadioButton>(&dialog, "optPosition1")->text(), QStringLiteral("&Horizontaly"));
        QCOMPARE(child<QCheckBox>(&dialog, "chkValuesOnly")->text(), QStringLiteral("&Print goods values only"));
        QCOMPARE(child<QPushButton>(&dialog, "cmdSave")->text(), QStringLiteral("&Save"));
        QCOMPARE(child<QPushButton>(&dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));

        // Only the two workbooks are listed and notes.txt is left out. alpha.xlsx comes before
        // Bill.xls, an order a case-sensitive sort would reverse.
        auto *list = child<QComboBox>(&dialog, "cboTemplate");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("alpha.xlsx"));
        QCOMPARE(list->itemText(1), QStringLiteral("Bill.xls"));
        QCOMPARE(list->currentText(), QStringLiteral("Bill.xls"));
        // Selecting Bill.xls loads its saved bill.fgt into the map.
        QCOMPARE(mapOf(dialog).TextMatrix(1, 1), QStringLiteral("B2"));
        QCOMPARE(mapOf(dialog).TextMatrix(14, 1), QStringLiteral("D20"));
        QVERIFY(child<QRadioButton>(&dialog, "optPosition1")->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "chkValuesOnly")->isChecked());
        // The counter 41 and the prefix A- come from the fixture's settings.
        QCOMPARE(child<QLineEdit>(&dialog, "txtReceiptNo")->text(), QStringLiteral("41"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtReceiptPrefix")->text(), QStringLiteral("A-"));
        QVERIFY(child<QPushButton>(&dialog, "cmdSave")->isEnabled());
        QVERIFY(f.env.messageBox.calls.isEmpty());

        // Setting OVPRINT_SHOT_DIR saves a picture of the dialog into that folder; otherwise
        // nothing is written.
        const QString shots = qEnvironmentVariable("OVPRINT_SHOT_DIR");
        if (!shots.isEmpty())
            dialog.grab().save(QDir(shots).filePath(QStringLiteral("frmFlexPrint.png")));
    }

    void templateNameInAnotherCaseSelectsNothing()
    {
        BillFixture f;
        setUpFolder();
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        // The template name must match an entry exactly. bill.xls matches none, so nothing is
        // selected, Save is disabled and no map is loaded.
        QVERIFY(dialog.InitialisePageSetup(QStringLiteral("bill.xls"), true, false));
        QCOMPARE(child<QComboBox>(&dialog, "cboTemplate")->currentIndex(), -1);
        QVERIFY(!child<QPushButton>(&dialog, "cmdSave")->isEnabled());
        QCOMPARE(mapOf(dialog).TextMatrix(1, 1), QString());

        // Should Save run all the same, it warns and writes nothing.
        QVERIFY(QFile::remove(dllFile(QStringLiteral("bill.fgt"))));
        dialog.show();
        // The slot is called directly because the button is disabled. bill.fgt was removed first,
        // so its absence afterwards shows that nothing was written.
        save(dialog);
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QCOMPARE(f.env.messageBox.last().text, QStringLiteral("Please select Excel file first."));
        QCOMPARE(f.env.messageBox.last().icon(), platform::vb::Exclamation);
        QVERIFY(dialog.isVisible());
        QVERIFY(!QFile::exists(dllFile(QStringLiteral("bill.fgt"))));
    }

    void missingMapShowsAnEmptyMap()
    {
        BillFixture f;
        setUpFolder();
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        QVERIFY(dialog.InitialisePageSetup(QString(), true, false));
        // Earlier messages are cleared so that only the warning caused by choosing a template is
        // counted.
        f.env.messageBox.calls.clear();
        auto *list = child<QComboBox>(&dialog, "cboTemplate");
        list->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, so the test emits it by hand. The dialog then
        // looks for alpha.fgtx, the map name derived from alpha.xlsx.
        emit list->activated(0);
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QVERIFY(f.env.messageBox.last().text.startsWith(QStringLiteral("Could not locate file: alpha.fgtx\r\n")));
        for (int row = 1; row < 17; ++row)
            QCOMPARE(mapOf(dialog).TextMatrix(row, 1), QString());
        // A missing map leaves every field row empty but still lets the operator save a new map.
        QVERIFY(child<QPushButton>(&dialog, "cmdSave")->isEnabled());
    }

    void savingWritesTheMapAndHoldsTheChoices()
    {
        BillFixture f;
        setUpFolder();
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        QVERIFY(dialog.InitialisePageSetup(QStringLiteral("Bill.xls"), true, false));
        dialog.show();
        // The window must be active so that the typed keys reach the grid.
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        // The operator types a cell into the "Total" row and "Goods" row.
        auto *grid = child<platform::FlexGrid>(&dialog, "fgExcelMap");
        // Rows 14 and 9 take new cells, while row 1 keeps the B2 loaded from bill.fgt.
        for (const auto &[row, cell] :
            { std::pair { 14, QStringLiteral("E7") }, std::pair { 9, QStringLiteral("A9") } }) {
            grid->setCurrentIndex(grid->model()->index(row, 1));
            typeInto(grid, cell);
            QCOMPARE(mapOf(dialog).TextMatrix(row, 1), cell);
        }
        // A separator row takes no cell.
        grid->setCurrentIndex(grid->model()->index(3, 1));
        typeInto(grid, QStringLiteral("Z1"));
        QCOMPARE(mapOf(dialog).TextMatrix(3, 1), QString());

        child<QRadioButton>(&dialog, "optPosition1")->setChecked(true);
        child<QCheckBox>(&dialog, "chkValuesOnly")->setChecked(true);
        child<QLineEdit>(&dialog, "txtReceiptNo")->setText(QStringLiteral("500"));
        child<QLineEdit>(&dialog, "txtReceiptPrefix")->setText(QStringLiteral("B/"));
        // A real click goes through the button, unlike save(), and closes the dialog.
        QTest::mouseClick(child<QPushButton>(&dialog, "cmdSave"), Qt::LeftButton);

        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.Canceled());
        QCOMPARE(dialog.Template(), QStringLiteral("Bill.xls"));
        QCOMPARE(dialog.IsVertical(), false);
        QCOMPARE(dialog.OnlyValues(), true);
        QCOMPARE(dialog.ReceiptNo(), 500);
        QCOMPARE(dialog.ReceiptPrefix(), QStringLiteral("B/"));
        // Reading the file back shows the loaded B2 kept alongside the typed cells, and the
        // separator row still empty.
        platform::FlexGridModel saved;
        saved.LoadGrid(dllFile(QStringLiteral("bill.fgt")), platform::flexFileCommaText);
        QCOMPARE(saved.TextMatrix(1, 1), QStringLiteral("B2"));
        QCOMPARE(saved.TextMatrix(9, 1), QStringLiteral("A9"));
        QCOMPARE(saved.TextMatrix(14, 1), QStringLiteral("E7"));
        QCOMPARE(saved.TextMatrix(3, 1), QString());
        // The dialog itself changes no settings; the bill printer takes them over.
        QCOMPARE(f.reloaded()->ReceiptNo(), 41);
    }

    void separatorRowsRefuseEditing()
    {
        BillFixture f;
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        // No folder is needed here, because the map layout exists from construction.
        platform::FlexGridModel &map = mapOf(dialog);
        for (int row = 1; row < 17; ++row)
            QCOMPARE(map.requestEdit(row, 1), row != 3 && row != 8 && row != 10 && row != 13 && row != 15);
        QVERIFY(!map.requestEdit(0, 1));
        QVERIFY(!map.requestEdit(4, 0));
    }

    void receiptNumberField_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("saved");
        // Only digits are kept as they are typed, and an emptied field is saved as 0.
        QTest::newRow("digits") << QStringLiteral("1234") << QStringLiteral("1234") << 1234;
        QTest::newRow("letters, blanks and signs are dropped")
            << QStringLiteral("1a2 -3.") << QStringLiteral("123") << 123;
        QTest::newRow("emptied field saves 0") << QString() << QString() << 0;
    }

    void receiptNumberField()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, saved);
        BillFixture f;
        setUpFolder();
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        QVERIFY(dialog.InitialisePageSetup(QStringLiteral("Bill.xls"), true, false));
        dialog.show();
        auto *number = child<QLineEdit>(&dialog, "txtReceiptNo");
        number->setFocus();
        // Selecting all the text and pressing Backspace clears the stored 41 before the new value
        // is typed.
        number->selectAll();
        QTest::keyClick(number, Qt::Key_Backspace); // code 8 passes
        QTest::keyClicks(number, typed);
        QTest::keyClick(number, Qt::Key_Return); // code 13 is dropped: no button takes it
        QCOMPARE(number->text(), shown);
        // Return neither saves nor closes the dialog.
        QVERIFY(dialog.isVisible());
        save(dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.ReceiptNo(), saved);
    }

    void receiptNumberTooLargeKeepsTheDialogOpen()
    {
        BillFixture f;
        setUpFolder();
        // bill.fgt is removed first, so finding it again afterwards proves Save wrote the map
        // before the counter failed.
        QVERIFY(QFile::remove(dllFile(QStringLiteral("bill.fgt"))));
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        QVERIFY(dialog.InitialisePageSetup(QStringLiteral("Bill.xls"), true, false));
        // Set-up looked for the missing map, so the messages are cleared to leave only Save's
        // error to count.
        f.env.messageBox.calls.clear();
        dialog.show();
        // 2147483648 is one past the largest 32-bit int. Converting it fails, the message starts
        // with error 6 and names the routine, and the dialog stays open.
        child<QLineEdit>(&dialog, "txtReceiptNo")->setText(QStringLiteral("2147483648"));
        save(dialog);
        QCOMPARE(f.env.messageBox.calls.size(), 1);
        QVERIFY(f.env.messageBox.last().text.startsWith(QStringLiteral("6\r\n")));
        QVERIFY(f.env.messageBox.last().text.contains(QStringLiteral("frmFlexPrint:cmdSave_Click")));
        QVERIFY(dialog.isVisible());
        QVERIFY(QFile::exists(dllFile(QStringLiteral("bill.fgt"))));
    }

    void cancellingWritesNothing_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }

    void cancellingWritesNothing()
    {
        QFETCH(bool, closeBox);
        BillFixture f;
        setUpFolder();
        // The map is removed first so that its absence afterwards shows a cancel writes nothing,
        // even after the counter has been edited.
        QVERIFY(QFile::remove(dllFile(QStringLiteral("bill.fgt"))));
        frmFlexPrint dialog(f.settings, ovprint::NoSpreadsheetApp);
        QVERIFY(dialog.InitialisePageSetup(QStringLiteral("Bill.xls"), true, false));
        dialog.show();
        child<QLineEdit>(&dialog, "txtReceiptNo")->setText(QStringLiteral("7"));
        if (closeBox)
            dialog.close();
        else
            QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        // The close box and Cancel both mark the dialog as cancelled.
        QVERIFY(dialog.Canceled());
        QVERIFY(!QFile::exists(dllFile(QStringLiteral("bill.fgt"))));
    }

    void billPrinterTakesOverTheSetUp()
    {
        BillFixture f;
        setUpFolder();
        PrintServices services;
        services.printer = std::make_shared<printfakes::RecordingPrinter>();
        // pageSetup is the factory handed to clsPrintMain for its set-up dialog. Here it makes the
        // real frmFlexPrint with no spreadsheet application.
        services.pageSetup = [](std::shared_ptr<ovdblib::clsOVRegPrint> settings) {
            return std::make_unique<frmFlexPrint>(std::move(settings), ovprint::NoSpreadsheetApp);
        };
        clsPrintMain main(services);
        main.setPrintSettings(f.settings);

        // The timer must be running before ShowPageSetup, which shows the dialog modally and
        // blocks until the dialog is closed.
        auto timer = whenDialogShows([](frmFlexPrint *dialog) {
            auto *list = child<QComboBox>(dialog, "cboTemplate");
            list->setCurrentIndex(list->findText(QStringLiteral("Bill.xls")));
            emit list->activated(list->currentIndex());
            // Counter 0 and prefix T differ from the fixture's 41 and A-, so the reloaded settings
            // show what was stored.
            child<QLineEdit>(dialog, "txtReceiptNo")->setText(QStringLiteral("0"));
            child<QLineEdit>(dialog, "txtReceiptPrefix")->setText(QStringLiteral("T"));
            QTest::mouseClick(child<QPushButton>(dialog, "cmdSave"), Qt::LeftButton);
        });
        QVERIFY(main.ShowPageSetup());
        const auto stored = f.reloaded();
        QCOMPARE(stored->Template(), QStringLiteral("Bill.xls"));
        QCOMPARE(stored->ReceiptNo(), 0);
        QCOMPARE(stored->ReceiptPrefix(), QStringLiteral("T"));
        // The layout option was left untouched in the dialog and is stored as vertical.
        QCOMPARE(stored->IsVertical(), true);
    }
};

// These tests need real windows, focus and key events.
ORVANE_TEST_MAIN(TestFlexPrintDialog)
#include "tst_frmFlexPrint.moc"
