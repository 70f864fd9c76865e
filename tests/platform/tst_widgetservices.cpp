/*
 * Checks the widget-backed platform services against the real Qt dialogs they open. Each test
 * registers a handler with testsupport::whenModalShows before calling the service, because the
 * service does not return until the dialog is answered. The handler reads what the dialog shows
 * and clicks or accepts it. The test then compares the value the service returned with what the
 * handler did. initTestCase installs the services once, and every later slot uses them.
 */
#include "platform/widgets/WidgetServices.h"
#include "tests/support/TestMain.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Gives the box's button for that standard button, so a data row's int can be turned back into a
// button to click.
QAbstractButton *buttonWithRole(QMessageBox *box, QMessageBox::StandardButton which)
{
    return box->button(which);
}

} // namespace

class TestWidgetServices : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { platform::installWidgetServices(); }

    void answersMapToVbResults_data()
    {
        // The style mixes a button set with an icon. The button is the one the user clicks. The
        // result is the value the service must return for that click.
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("result");
        QTest::newRow("yes") << (platform::vb::YesNo | platform::vb::Question) << int(QMessageBox::Yes)
                             << platform::vb::ResultYes;
        QTest::newRow("no") << (platform::vb::YesNo | platform::vb::Question) << int(QMessageBox::No)
                            << platform::vb::ResultNo;
        // For example, an OKCancel box with the Information icon that is answered with Cancel must
        // give ResultCancel.
        QTest::newRow("cancel") << (platform::vb::OKCancel | platform::vb::Information) << int(QMessageBox::Cancel)
                                << platform::vb::ResultCancel;
        QTest::newRow("ok") << (platform::vb::OKOnly | platform::vb::Critical) << int(QMessageBox::Ok)
                            << platform::vb::ResultOK;
    }

    void answersMapToVbResults()
    {
        QFETCH(int, style);
        QFETCH(int, button);
        QFETCH(int, result);
        QString seenTitle;
        QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
        // The handler keeps the title and icon it saw, because the box is gone once MsgBox
        // returns.
        const auto answer = testsupport::whenModalShows<QMessageBox>([&](QMessageBox *box) {
            seenTitle = box->windowTitle();
            seenIcon = box->icon();
            buttonWithRole(box, QMessageBox::StandardButton(button))->click();
        });
        QCOMPARE(platform::MsgBox(QStringLiteral("Question?"), style, QStringLiteral("Orvane Pro")), result);
        QCOMPARE(seenTitle, QStringLiteral("Orvane Pro"));
        // IconMask keeps only the icon bits of the style, and only the Critical row has its icon
        // checked.
        if ((style & platform::vb::IconMask) == platform::vb::Critical)
            QCOMPARE(seenIcon, QMessageBox::Critical);
    }

    void helpKeepsTheBoxOpen()
    {
        // The count becomes 1 when the first showing is seen and 2 when the second is seen. The
        // test expects 2, meaning Help did not end the call.
        int opened = 0;
        std::function<void(QMessageBox *)> second = [&](QMessageBox *box) {
            ++opened;
            box->button(QMessageBox::Ok)->click();
        };
        std::unique_ptr<QTimer> answerSecond;
        const auto answerFirst = testsupport::whenModalShows<QMessageBox>([&](QMessageBox *box) {
            ++opened;
            // The second handler is armed before Help is clicked, so the showing that follows the
            // click is caught. It is kept outside the lambda so that it outlives it.
            answerSecond = testsupport::whenModalShows(second);
            box->button(QMessageBox::Help)->click();
        });
        QCOMPARE(platform::MsgBox(QStringLiteral("Fatal"), platform::vb::Critical | platform::vb::HelpButton,
                     QStringLiteral("Orvane Pro")),
            platform::vb::ResultOK);
        QCOMPARE(opened, 2);
    }

    // A question asked without a title ("Do you wish to exit?") bears the program's name.
    void aBoxWithoutTitleBearsTheProgramsName()
    {
        // The application name is still set for the slots that run after this one.
        QCoreApplication::setApplicationName(QStringLiteral("Orvane Pro"));
        QString seenTitle;
        const auto answer = testsupport::whenModalShows<QMessageBox>([&](QMessageBox *box) {
            seenTitle = box->windowTitle();
            box->button(QMessageBox::Yes)->click();
        });
        QCOMPARE(platform::MsgBox(QStringLiteral("Do you wish to exit?"), platform::vb::YesNo | platform::vb::Question),
            platform::vb::ResultYes);
        QCOMPARE(seenTitle, QStringLiteral("Orvane Pro"));
    }

    // A box shows its text as it is, whatever it holds.
    void textIsNeverMarkup()
    {
        // The value starts at something other than PlainText, so a handler that never ran fails
        // the comparison.
        Qt::TextFormat seen = Qt::AutoText;
        const auto answer = testsupport::whenModalShows<QMessageBox>([&](QMessageBox *box) {
            seen = box->textFormat();
            box->button(QMessageBox::Ok)->click();
        });
        platform::MsgBox(
            QStringLiteral("<b>Bob</b> is on PC 3"), platform::vb::Exclamation, QStringLiteral("Orvane Pro"));
        QCOMPARE(seen, Qt::PlainText);
    }

    // The pointer is absolute, not a stack: two hourglasses need one reset.
    void pointerIsAbsolute()
    {
        // Two hourglasses in a row must not need two resets: a single PointerDefault clears the
        // override cursor.
        platform::pointer().setScreen(platform::PointerHourglass);
        platform::pointer().setScreen(platform::PointerHourglass);
        QVERIFY(QGuiApplication::overrideCursor());
        platform::pointer().setScreen(platform::PointerDefault);
        QVERIFY(!QGuiApplication::overrideCursor());
        QCOMPARE(platform::pointer().screen(), platform::PointerDefault);
    }

    void shellOpensOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("url");
        // Every row must be refused: an empty address, a file or javascript scheme, and text with
        // no scheme at all.
        QTest::newRow("empty") << "";
        QTest::newRow("file scheme") << "file:///etc/passwd";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("no scheme") << "rm -rf /";
    }

    void shellOpensOnlyWebAddresses()
    {
        QFETCH(QString, url);
        QVERIFY(!platform::shell().openWebAddress(url));
    }

    void fileFiltersInQtForm_data()
    {
        QTest::addColumn<QString>("vb");
        QTest::addColumn<QString>("qt");
        // Each description|pattern pair becomes "description (pattern)", and the pairs are joined
        // by ";;". A pattern already written inside the description is not repeated.
        QTest::newRow("guard file") << "Guard File(*.tmr)|*.tmr"
                                    << "Guard File (*.tmr)";
        QTest::newRow("two filters") << "Text|*.txt|All|*.*"
                                     << "Text (*.txt);;All (*.*)";
        // Patterns for executable and batch files become a bare "*".
        QTest::newRow("windows programs") << "Application(*.exe)|*.exe|Batch file(*.bat)|*.bat"
                                          << "Application (*);;Batch file (*)";
        QTest::newRow("trailing blank") << "Rich text|*.rtf "
                                        << "Rich text (*.rtf)";
        // Words in parentheses stay in the description, and a trailing "|" adds no empty filter.
        QTest::newRow("words in parentheses stay")
            << "CSV (Comma delimited) (*.csv)|*.csv|Text (Tab delimited) (*.txt)|*.txt|"
            << "CSV (Comma delimited) (*.csv);;Text (Tab delimited) (*.txt)";
    }

    void fileFiltersInQtForm()
    {
        QFETCH(QString, vb);
        QFETCH(QString, qt);
        QCOMPARE(platform::qtFileFilter(vb), qt);
    }

    // The type picked in the real dialog is told back by its place in the request's filter.
    void saveDialogTellsTheChosenType_data()
    {
        QTest::addColumn<int>("picked");
        QTest::newRow("the first type") << 0;
        QTest::newRow("the third type") << 2;
    }
    void saveDialogTellsTheChosenType()
    {
        QFETCH(int, picked);
        QTemporaryDir folder;
        platform::FileDialogRequest request;
        // The blank after the first "*.rtf" checks that the types are still counted correctly, so
        // that index 2 is still the text type.
        request.filter = QStringLiteral("Rich Text Format (*.rtf)|*.rtf |Excel Format (*.xls)|*.xls|Text Format "
                                        "(*.txt)|*.txt");
        request.initialDir = folder.path();
        const auto answer = testsupport::whenModalShows<QFileDialog>([&](QFileDialog *dialog) {
            // nameFilters() holds the converted types in request order, so `picked` is also the
            // index that chosenFilter() must report.
            dialog->selectNameFilter(dialog->nameFilters().at(picked));
            dialog->selectFile(folder.filePath(QStringLiteral("march")));
            static_cast<QDialog *>(dialog)->accept();
        });
        const QString chosen = platform::fileDialog().showSave(request);
        QCOMPARE(QFileInfo(chosen).fileName(), QStringLiteral("march"));
        QCOMPARE(platform::fileDialog().chosenFilter(), picked);
    }
};

ORVANE_TEST_MAIN(TestWidgetServices)
#include "tst_widgetservices.moc"
