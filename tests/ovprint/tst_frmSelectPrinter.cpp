/*
 * Exercises the printer-choice dialog frmSelectPrinter through its widgets, which are found by
 * object name, against a RecordingPrinter fake that reports the printers Office and Till. Each
 * test builds a TestEnvironment, constructs the dialog on the fake and calls Initialise with the
 * stored printer name. It then drives the combo box, buttons and keys, and checks the visible
 * texts, the Canceled flag and the DefaultPrinter result. The environment's message box and
 * pointer fakes record what the dialog reports when listing the printers fails. The last test
 * reaches the dialog through clsPrintMain::ShowPrinterSelect, which shows it modally, so a polling
 * timer has to act on it from inside that modal loop.
 */
#include "BillFixture.h"
#include "tests/support/PrintFakes.h"

#include "ovprint/clsPrintMain.h"
#include "ovprint/widgets/frmSelectPrinter.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace ovprint;
using printfakes::RecordingPrinter;

namespace {

// Looks the widget up by object name anywhere below the dialog. A missing name aborts the whole
// run with qFatal rather than returning null, so a renamed widget fails loudly instead of crashing
// later on a null pointer.
template <typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

std::shared_ptr<RecordingPrinter> twoPrinters()
{
    auto printer = std::make_shared<RecordingPrinter>();
    // The order matters: the tests rely on Office being item 0 and Till item 1 in the combo box.
    printer->installed = { QStringLiteral("Office"), QStringLiteral("Till") };
    return printer;
}

// Selects a printer as the operator would. setCurrentIndex does not emit activated, which Qt sends
// only for user interaction, so the signal is emitted by hand. A failing QVERIFY here returns only
// from this helper, not from the calling test.
void choose(frmSelectPrinter &dialog, const QString &name)
{
    auto *list = child<QComboBox>(&dialog, "cboPrinters");
    const int index = list->findText(name);
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// Acts on the printer dialog once it is shown modally.
std::unique_ptr<QTimer> whenDialogShows(std::function<void(frmSelectPrinter *)> action)
{
    auto timer = std::make_unique<QTimer>();
    // Polls every 10 ms because the action must run inside the modal event loop that the caller's
    // blocking call starts; the timer therefore has to be started before that call.
    timer->setInterval(10);
    QTimer *t = timer.get();
    // The timer is also the connection's context object, so the connection goes away with it. It
    // stops itself before running the action, so the action runs once even if the action processes
    // events.
    QObject::connect(t, &QTimer::timeout, t, [t, action] {
        // Until the dialog is up, activeModalWidget is null or some other window; in either case
        // the tick does nothing and waits for the next one.
        auto *dialog = qobject_cast<frmSelectPrinter *>(QApplication::activeModalWidget());
        if (dialog && dialog->isVisible()) {
            t->stop();
            action(dialog);
        }
    });
    timer->start();
    // The caller must keep the returned timer alive across the modal call; dropping it at once
    // deletes the timer and the action never runs.
    return timer;
}

} // namespace

class TestSelectPrinter : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheStoredPrinterAndNothingChosen()
    {
        testsupport::TestEnvironment env;
        frmSelectPrinter dialog(twoPrinters());
        // Initialise fills the list and the Default field but selects nothing, which is why
        // currentIndex stays -1 and Set default starts disabled.
        QVERIFY(dialog.Initialise(QStringLiteral("Office")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Printer"));
        QCOMPARE(child<QLabel>(&dialog, "lblSelectPrinter")->text(), QStringLiteral("Select &Printer:"));
        QCOMPARE(child<QLabel>(&dialog, "lblDefault")->text(), QStringLiteral("Default :"));
        QCOMPARE(child<QPushButton>(&dialog, "cmdSetDefault")->text(), QStringLiteral("Set &default"));
        QCOMPARE(child<QPushButton>(&dialog, "cmdCancel")->text(), QStringLiteral("&Cancel"));
        auto *list = child<QComboBox>(&dialog, "cboPrinters");
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->itemText(0), QStringLiteral("Office"));
        QCOMPARE(list->itemText(1), QStringLiteral("Till"));
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(child<QLineEdit>(&dialog, "txtDefault")->text(), QStringLiteral("Office"));
        auto *setDefault = child<QPushButton>(&dialog, "cmdSetDefault");
        QVERIFY(setDefault->isDefault());
        QVERIFY(!setDefault->isEnabled());

        // Enter before a printer is chosen does nothing.
        list->setFocus();
        // Return is routed to the default button, which is disabled, so nothing happens: the
        // dialog stays open, is not canceled, and has no result.
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.Canceled());
        QCOMPARE(dialog.DefaultPrinter(), QString());

        // A picture is taken only when OVPRINT_SHOT_DIR is set; otherwise the dialog is left as it
        // is.
        const QString shots = qEnvironmentVariable("OVPRINT_SHOT_DIR");
        if (!shots.isEmpty()) {
            choose(dialog, QStringLiteral("Till"));
            dialog.grab().save(QDir(shots).filePath(QStringLiteral("frmSelectPrinter.png")));
        }
    }

    void choosingAPrinterAndSettingItAsDefault()
    {
        testsupport::TestEnvironment env;
        frmSelectPrinter dialog(twoPrinters());
        QVERIFY(dialog.Initialise(QStringLiteral("Office")));
        dialog.show();
        choose(dialog, QStringLiteral("Till"));
        QCOMPARE(child<QLineEdit>(&dialog, "txtDefault")->text(), QStringLiteral("Till"));
        QVERIFY(child<QPushButton>(&dialog, "cmdSetDefault")->isEnabled());

        // With a printer chosen, Return reaches the now enabled default button, which closes the
        // dialog with Till as its result.
        QTest::keyClick(child<QComboBox>(&dialog, "cboPrinters"), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.Canceled());
        QCOMPARE(dialog.DefaultPrinter(), QStringLiteral("Till"));
    }

    void cancelling_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Cancel button") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("close box") << 2;
    }

    void cancelling()
    {
        QFETCH(int, how);
        testsupport::TestEnvironment env;
        frmSelectPrinter dialog(twoPrinters());
        QVERIFY(dialog.Initialise(QStringLiteral("Office")));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // A printer is chosen first, so each way of cancelling must also throw away a pending
        // choice and leave DefaultPrinter empty.
        choose(dialog, QStringLiteral("Till"));
        // how picks the way out: 0 the Cancel button, 1 Escape on the combo box, 2 close() as the
        // window's close box would do.
        if (how == 0)
            QTest::mouseClick(child<QPushButton>(&dialog, "cmdCancel"), Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(child<QComboBox>(&dialog, "cboPrinters"), Qt::Key_Escape);
        else
            dialog.close();
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.Canceled());
        QCOMPARE(dialog.DefaultPrinter(), QString());
    }

    void noPrinterInstalled()
    {
        testsupport::TestEnvironment env;
        // A fake with nothing installed: an empty list is not an error, so Initialise succeeds and
        // shows no message.
        frmSelectPrinter dialog(std::make_shared<RecordingPrinter>());
        QVERIFY(dialog.Initialise(QString()));
        QCOMPARE(child<QComboBox>(&dialog, "cboPrinters")->count(), 0);
        QVERIFY(!child<QPushButton>(&dialog, "cmdSetDefault")->isEnabled());
        QVERIFY(env.messageBox.calls.isEmpty());
    }

    void printersThatCannotBeCollected()
    {
        testsupport::TestEnvironment env;
        auto printer = twoPrinters();
        // failToCollect makes the fake fail while listing printers. The dialog then shows two
        // messages, a critical one naming frmSelectPrinter:Get_Printers and then the warning to
        // the operator. Initialise returns false and the pointer is back to default.
        printer->failToCollect = true;
        frmSelectPrinter dialog(printer);
        QVERIFY(!dialog.Initialise(QStringLiteral("Office")));
        QCOMPARE(env.messageBox.calls.size(), 2);
        QCOMPARE(env.messageBox.calls.at(0).icon(), platform::vb::Critical);
        QVERIFY(env.messageBox.calls.at(0).text.contains(QStringLiteral("frmSelectPrinter:Get_Printers")));
        QCOMPARE(env.messageBox.calls.at(1).text, QStringLiteral("Couldn't detect insatlled printers."));
        QCOMPARE(env.messageBox.calls.at(1).title, QStringLiteral("OVPrint"));
        QCOMPARE(env.messageBox.calls.at(1).style, platform::vb::Exclamation | platform::vb::OKOnly);
        QCOMPARE(env.pointer.screen(), platform::PointerDefault);
    }

    void billPrinterStoresTheChosenPrinter()
    {
        BillFixture f;
        auto printer = twoPrinters();
        PrintServices services;
        services.printer = printer;
        // clsPrintMain makes its dialog through this factory, so the dialog it shows uses the same
        // fake printer as the test.
        services.printerSelect = [printer] { return std::make_unique<frmSelectPrinter>(printer); };
        clsPrintMain main(services);
        main.setPrintSettings(f.settings);

        // Armed before ShowPrinterSelect, which blocks in the dialog's modal loop until this
        // action clicks Set default.
        auto timer = whenDialogShows([](frmSelectPrinter *dialog) {
            choose(*dialog, QStringLiteral("Till"));
            QTest::mouseClick(child<QPushButton>(dialog, "cmdSetDefault"), Qt::LeftButton);
        });
        QVERIFY(main.ShowPrinterSelect());
        // The choice reaches both the live settings object and the copy that reloaded returns.
        QCOMPARE(f.settings->DefaultPrinter(), QStringLiteral("Till"));
        QCOMPARE(f.reloaded()->DefaultPrinter(), QStringLiteral("Till"));
    }
};

ORVANE_TEST_MAIN(TestSelectPrinter)
#include "tst_frmSelectPrinter.moc"
