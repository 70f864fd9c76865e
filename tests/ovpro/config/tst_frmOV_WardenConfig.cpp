// The guard connection dialog's window: laid out whole in each connection mode (and drawn to a
// picture), an address typed and confirmed through the window, and the ways it closes as the
// console's procedure reads them.
#include "tests/ovpro/config/OptionsFixture.h"
#include "tests/ovpro/config/WindowChecks.h"
#include "tests/support/TestMain.h"

#include "ovdblib/clsMain.h"
#include "ovpro/config/widgets/frmOV_WardenConfig.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/widgets/Children.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using ovpro::config::frmOV_WardenConfig;
using ovpro::config::frmOV_WardenConfigForm;
using testsupport::child;

namespace {

// Eight stations, each with its guard's address and file; the dialog as the console makes it.
class Hall
{
public:
    explicit Hall(int mode)
    {
        console.setString(9, QStringLiteral("8"));
        // The guard endpoints sit on the loopback address with ports from GuardPeer::freePort, so
        // whatever the dialog or console sends stays on this machine.
        console.setup.guardEndpoints
            = { QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(), testsupport::GuardPeer::freePort() };
        console.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(mode);
        const auto records = console.root().OV_Options()->OVDBLib()->PCItems();
        for (int i = 1; i <= 8; ++i) {
            const auto record = records->item(QStringLiteral("PC %1").arg(i));
            record->setIPAddress(i == 4 ? QString() : QStringLiteral("192.168.10.%1").arg(100 + i));
            record->setNetPath(i == 4
                    ? QString()
                    : QStringLiteral("\\\\hall-pc%1\\ScreenWarden\\guard.tmr").arg(i, 2, 10, QLatin1Char('0')));
        }
        // ShowWardenConfig builds the dialog through forms.make.createWardenConfig; this factory
        // keeps a raw pointer to the view in window so tests can reach the dialog the console
        // made.
        forms.make.createWardenConfig = [this] {
            auto made = std::make_unique<frmOV_WardenConfigForm>(console.root(), [this](frmOV_WardenConfigForm &form) {
                auto view = std::make_unique<frmOV_WardenConfig>(form);
                window = view.get();
                return view;
            });
            return made;
        };
    }

    // The console's procedure, with the action run while the dialog is up.
    bool show(const std::function<void(frmOV_WardenConfig *)> &action)
    {
        // ran becomes true only if the modal handler fired; if the dialog never showed, action is
        // skipped, only a warning is printed, and the procedure's result is still returned.
        bool ran = false;
        // The handler is held in driver for the whole ShowWardenConfig call and runs action once a
        // frmOV_WardenConfig modal appears.
        auto driver = testsupport::whenModalShows<frmOV_WardenConfig>([&](frmOV_WardenConfig *dialog) {
            // The LeftOpen guard writes into leftOpen, which every test then expects to be false
            // after the dialog has closed.
            const windowcheck::LeftOpen guard(dialog, &leftOpen);
            // Key clicks and the picture grab need the dialog actually exposed, not just created.
            QVERIFY(QTest::qWaitForWindowExposed(dialog));
            action(dialog);
            ran = true;
        });
        // ShowWardenConfig blocks in the dialog's modal loop until action closes it; its bool is
        // what the OK and closing tests compare.
        const bool result = ovpro::ShowWardenConfig(forms);
        if (!ran)
            qWarning("the dialog was not shown");
        return result;
    }

    consoletest::Console console;
    ovpro::ConsoleForms forms;
    frmOV_WardenConfig *window = nullptr;
    bool leftOpen = false;
};

} // namespace

class TestFrmOVWardenConfig : public QObject
{
    Q_OBJECT

private slots:
    // Mode 1 (static IP) hides the browse column, mode 2 (network path) shows it; each row saves
    // its own picture file.
    void showsWhole_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("browse");
        QTest::addColumn<QString>("picture");
        QTest::newRow("static IP") << 1 << false << "warden_config_static.png";
        QTest::newRow("network path") << 2 << true << "warden_config_path.png";
    }
    void showsWhole()
    {
        QFETCH(int, mode);
        QFETCH(bool, browse);
        QFETCH(QString, picture);
        Hall hall(mode);
        hall.show([&](frmOV_WardenConfig *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Warden Config"));
            auto *grid = child<platform::FlexGrid>(dialog, "fgConfig");
            QCOMPARE(grid->isColumnHidden(frmOV_WardenConfigForm::ColBrowse), !browse);
            // A hidden column has no cell button, so the button rectangle is empty exactly when
            // browse is off.
            QCOMPARE(grid->cellButtonRect(1, frmOV_WardenConfigForm::ColBrowse).isEmpty(), !browse);
            QCOMPARE(child<QLabel>(dialog, "lblHeading")->text().startsWith(mode == 1 ? "Enter IP" : "Select Network"),
                true);
            QCOMPARE(windowcheck::clipped(dialog), QStringList());
            QVERIFY(dialog->grab().save(QDir::current().filePath(picture)));
            // Escape closes the dialog so show returns; leftOpen is checked afterwards.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        QVERIFY(!hall.leftOpen);
    }

    // An address typed into the grid and OK: the console's procedure answers True and the
    // record holds the address.
    void anAddressTypedAndConfirmed()
    {
        Hall hall(1);
        const bool result = hall.show([&](frmOV_WardenConfig *dialog) {
            auto *grid = child<platform::FlexGrid>(dialog, "fgConfig");
            // Row 4 is PC 4, whose address the constructor left empty.
            grid->grid().setRow(4);
            grid->grid().setCol(frmOV_WardenConfigForm::ColConnection);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_1);
            auto *editor = grid->findChild<QLineEdit *>();
            QVERIFY(editor);
            QTest::keyClicks(editor, QStringLiteral("27.0.0.44"));
            QTest::keyClick(editor, Qt::Key_Return);
            // QTRY because the grid takes the editor's text only after the editor has closed.
            QTRY_COMPARE(
                grid->grid().TextMatrix(4, frmOV_WardenConfigForm::ColConnection), QStringLiteral("127.0.0.44"));
            QCOMPARE(grid->grid().Cell(platform::flexcpChecked, 4, frmOV_WardenConfigForm::ColSkip).toInt(),
                int(platform::flexUnchecked));
            child<QPushButton>(dialog, "cmdOK")->click();
        });
        QVERIFY(result);
        QVERIFY(!hall.leftOpen);
        // OK writes the typed address back into PC 4's record.
        QCOMPARE(hall.console.root().OV_Options()->OVDBLib()->PCItems()->item(QStringLiteral("PC 4"))->IPAddress(),
            QStringLiteral("127.0.0.44"));
    }

    // In static-IP mode a typed connection is a dotted address or a host name: anything else
    // is refused with a message, the row keeps its address, and OK stores that one.
    void aTypedAddressIsChecked_data()
    {
        // Refused cases: plain words, a part above 255, and only three parts; a dotted host name
        // and leading-zero parts are both accepted.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("words") << "not an ip" << true;
        QTest::newRow("a number above 255") << "10.0.0.300" << true;
        QTest::newRow("three numbers") << "10.0.1" << true;
        QTest::newRow("a host name") << "pc-3.hall.lan" << false;
        QTest::newRow("numbers with leading zeros") << "010.000.001.002" << false;
    }
    void aTypedAddressIsChecked()
    {
        QFETCH(QString, typed);
        QFETCH(bool, refused);
        Hall hall(1);
        // Every message box is answered OK, so a refusal does not stall the test.
        hall.console.env.messageBox.answerAllWith(platform::vb::ResultOK);
        QString after;
        QVERIFY(hall.show([&](frmOV_WardenConfig *dialog) {
            auto *grid = child<platform::FlexGrid>(dialog, "fgConfig");
            grid->grid().setRow(3);
            grid->grid().setCol(frmOV_WardenConfigForm::ColConnection);
            grid->setFocus();
            // The first character opens the editor; selectAll then makes the typed text replace
            // it, so the editor ends holding exactly typed.
            QTest::keyClick(grid, typed.at(0).toLatin1());
            auto *editor = grid->findChild<QLineEdit *>();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            // The grid takes the text once the editor has closed.
            const QPointer<QLineEdit> open(editor);
            // The editor may be deleted as it closes, hence the QPointer check before reading the
            // cell.
            QTRY_VERIFY(!open || !open->isVisible());
            after = grid->grid().TextMatrix(3, frmOV_WardenConfigForm::ColConnection);
            child<QPushButton>(dialog, "cmdOK")->click();
        }));
        // On refusal, row 3 keeps PC 3's address from the constructor, 192.168.10.103.
        const QString kept = refused ? QStringLiteral("192.168.10.103") : typed;
        QCOMPARE(after, kept);
        const auto &boxes = hall.console.env.messageBox.calls;
        QCOMPARE(boxes.size(), refused ? 1 : 0);
        if (refused) {
            QCOMPARE(boxes.first().text,
                QLatin1Char('"') + typed
                    + QStringLiteral(
                        "\" is neither an IP address (four numbers such as 192.168.1.20) nor a host name."));
            QCOMPARE(boxes.first().title, QStringLiteral("Orvane Pro"));
        }
        // Reading the database confirms OK stored the value the row kept.
        QCOMPARE(testsupport::dbpeek::value(
                     hall.console.dbPath, QStringLiteral("SELECT IPAddress FROM PCItems WHERE PC_ID='PC 3'"), {})
                     .toString(),
            kept);
    }

    // Escape is Cancel (False); the close box is not (True).
    void closing_data()
    {
        // The procedure answers False for Escape, which acts as Cancel, but True when the close
        // box is used.
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("result");
        QTest::newRow("Escape") << true << false;
        QTest::newRow("the close box") << false << true;
    }
    void closing()
    {
        QFETCH(bool, escape);
        QFETCH(bool, result);
        Hall hall(1);
        QCOMPARE(hall.show([&](frmOV_WardenConfig *dialog) {
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                dialog->close();
        }),
            result);
        QVERIFY(!hall.leftOpen);
    }
};

ORVANE_TEST_MAIN(TestFrmOVWardenConfig)
#include "tst_frmOV_WardenConfig.moc"
