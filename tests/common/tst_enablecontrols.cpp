/*
 * Tests EnableControls and SafeSetFocus on one form that holds a line edit, a text edit, a combo
 * box, a button and a grid. Form creates every widget as a child of one window, and controls()
 * hands the same five to each call in a fixed order. The checks read the effects back from the
 * widgets: enabled and read-only flags, the combo's locked mark, the Base palette colour compared
 * with the application palette, and the back colour of the grid's scrollable cells through
 * scrollableColour. Each slot builds its own Form, so no widget state carries over between tests.
 */
#include "common/widgets/ovComFuncsWidgets.h"

#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

using common::TextControlRule;
using platform::FlexGridModel;
using platform::OleColor;

namespace {

struct Form
{
    // Declared before the pointers so that it already exists when their initialisers pass &window,
    // and its destructor then deletes every child.
    QWidget window;
    QLineEdit *line = new QLineEdit(&window);
    QTextEdit *text = new QTextEdit(&window);
    QComboBox *combo = new QComboBox(&window);
    QPushButton *button = new QPushButton(QStringLiteral("OK"), &window);
    platform::FlexGrid *grid = new platform::FlexGrid(&window);

    Form()
    {
        // Parented to the window, so it becomes the window's layout and stacks the controls in
        // controls() order.
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : controls())
            layout->addWidget(w);
        // Three items let a locked combo be seen staying at index 0 and an unlocked one moving to
        // index 1.
        combo->addItems({ QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") });
        // A 3 by 3 grid has scrollable cells beside its header row and column, and
        // aFailingControlDoesNotStopTheOthers cuts it to one row to leave none.
        grid->grid().setRows(3);
        grid->grid().setCols(3);
    }

    // Callers that need a different set or order, such as the failing-control test, pass their own
    // list instead.
    QList<QWidget *> controls() const { return { line, text, combo, button, grid }; }
};

// Base is the role the controls paint their editing area with, and a disabled control is expected
// to switch it to the application's Button colour.
QColor base(const QWidget *w)
{
    return w->palette().color(QPalette::Base);
}

QColor appColor(QPalette::ColorRole role)
{
    return QApplication::palette().color(role);
}

// Every scrollable cell's colour, or 0 where none is set; -1 when the cells disagree.
qint64 scrollableColour(const FlexGridModel &grid)
{
    // -2 means no cell has been seen yet, so a grid without scrollable cells returns -2, apart
    // from 0 for unset and -1 for mixed.
    qint64 seen = -2;
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        for (int c = grid.FixedCols(); c < grid.Cols(); ++c) {
            const QVariant v = grid.Cell(platform::flexcpBackColor, r, c);
            // An unset cell counts as 0, so a mix of unset and coloured cells gives -1.
            const qint64 colour = v.isValid() ? qint64(v.value<OleColor>()) : 0;
            // Example: colours 5, 5, 7 match for the first two cells, and the third returns -1.
            if (seen != -2 && seen != colour)
                return -1;
            seen = colour;
        }
    }
    return seen;
}

} // namespace

class TestEnableControls : public QObject
{
    Q_OBJECT

private slots:
    void disablingLocksAndGreysEveryKindOfControl()
    {
        Form form;
        common::EnableControls(false, form.controls());

        for (QWidget *w : form.controls())
            QVERIFY2(!w->isEnabled(), w->metaObject()->className());
        QVERIFY(form.line->isReadOnly());
        QVERIFY(form.text->isReadOnly());
        QVERIFY(common::isLocked(form.combo));
        QCOMPARE(base(form.line), appColor(QPalette::Button));
        QCOMPARE(base(form.combo), appColor(QPalette::Button));
        QCOMPARE(scrollableColour(form.grid->grid()), qint64(platform::vbcolor::ButtonFace));
        // Header cells keep their own look.
        QVERIFY(!form.grid->grid().Cell(platform::flexcpBackColor, 0, 1).isValid());
        QVERIFY(!form.grid->grid().Cell(platform::flexcpBackColor, 1, 0).isValid());

        // Enabling gives the scrollable cells WindowBackground rather than clearing them, so
        // scrollableColour returns that colour and not 0.
        common::EnableControls(true, form.controls());
        for (QWidget *w : form.controls())
            QVERIFY(w->isEnabled());
        QVERIFY(!form.line->isReadOnly());
        QVERIFY(!common::isLocked(form.combo));
        QCOMPARE(base(form.text), appColor(QPalette::Base));
        QCOMPARE(scrollableColour(form.grid->grid()), qint64(platform::vbcolor::WindowBackground));
    }

    void membersProgramRuleKeepsTextControlsEnabled()
    {
        Form form;
        // Shown and exposed so that the simulated keys and clicks below reach real widgets.
        form.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form.window));
        // Under KeepEnabled the line and combo stay enabled but read-only or locked, while the
        // button is still disabled.
        common::EnableControls(false, form.controls(), TextControlRule::KeepEnabled);

        QVERIFY(form.line->isEnabled());
        QVERIFY(form.combo->isEnabled());
        QVERIFY(!form.button->isEnabled());
        QVERIFY(form.line->isReadOnly());
        QCOMPARE(base(form.line), appColor(QPalette::Button));

        // A locked combo box is enabled but does not change its choice.
        form.combo->setFocus();
        // Both the Down key and a click are tried, and neither may move the locked combo off item
        // 0.
        QTest::keyClick(form.combo, Qt::Key_Down);
        QTest::mouseClick(form.combo, Qt::LeftButton);
        QCOMPARE(form.combo->currentIndex(), 0);
        // A keystroke into the read-only line adds no text.
        QTest::keyClick(form.line, Qt::Key_A);
        QCOMPARE(form.line->text(), QString());

        common::EnableControls(true, form.controls(), TextControlRule::KeepEnabled);
        form.combo->setFocus();
        QTest::keyClick(form.combo, Qt::Key_Down);
        // Unlocked, the same Down key moves the combo from item 0 to item 1.
        QCOMPARE(form.combo->currentIndex(), 1);
    }

    void aFailingControlDoesNotStopTheOthers()
    {
        Form form;
        // No scrollable row: colouring the grid fails, the controls after it still follow.
        form.grid->grid().setRows(1);
        QWidget *missing = nullptr;
        // The null entry comes first and the failing grid second, so the line, last in the list,
        // shows that processing continues past both.
        common::EnableControls(false, { missing, form.grid, form.line });
        QVERIFY(!form.grid->isEnabled());
        QVERIFY(!form.line->isEnabled());
        QVERIFY(form.line->isReadOnly());
    }

    void safeSetFocusSkipsWhatCannotTakeIt()
    {
        Form form;
        form.window.show();
        // Focus is only given inside the active window, so the window is activated before any
        // focus check.
        QApplication::setActiveWindow(&form.window);
        QVERIFY(QTest::qWaitForWindowActive(&form.window));

        common::SafeSetFocus(form.line);
        // QTRY polls because the focus change can arrive through queued events.
        QTRY_VERIFY(form.line->hasFocus());

        form.button->setEnabled(false);
        common::SafeSetFocus(form.button);
        form.combo->hide();
        common::SafeSetFocus(form.combo);
        common::SafeSetFocus(nullptr);
        // The disabled button, the hidden combo and the null pointer each leave focus on the line,
        // so SafeSetFocus skips them without failing.
        QVERIFY(form.line->hasFocus());
    }
};

ORVANE_TEST_MAIN(TestEnableControls)
#include "tst_enablecontrols.moc"
