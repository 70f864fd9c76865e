/*
 * Builds the rate-plan editor's window from the controls of frmOV_RatesForm. Each widget comes
 * from a helper in make that is handed one control of the logic, and the window keeps no state but
 * its reference to the form. The constructor stacks three parts: the head row (minimum charge and
 * the charge-type options), the matrix beside its button column, and the test area from mTestArea.
 * create gives the logic a factory that wraps this window in a ParentedView, and ShowModal sets
 * the title from the form before the window shows.
 */
#include "ovpro/config/widgets/frmOV_Rates.h"

#include "ovpro/config/widgets/FormBinding.h"
#include "ovpro/config/widgets/FormWidgets.h"
#include "platform/widgets/FlexGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ovpro::config {

using namespace make;

namespace {

// A box that shows a result: as wide as the widest text it shows.
QLineEdit *resultBox(TextBox &control, int chars)
{
    QLineEdit *box = textBox(control, chars);
    // Click focus leaves the box out of the Tab order, so Tab moves only through the inputs, while
    // a click can still put the cursor in the result to select it.
    box->setFocusPolicy(Qt::ClickFocus);
    return box;
}

} // namespace

// FormDialog is given the Cancel and Help controls and a close hook; on closing, the form's
// QueryUnload gets the cancel flag and the unload mode to decide.
frmOV_Rates::frmOV_Rates(frmOV_RatesForm &form, QWidget *parent)
    : FormDialog(
        form.cmdCancel, form.cmdHelp,
        [&form](bool &cancel, int unloadMode) { form.Form_QueryUnload(cancel, unloadMode); }, parent)
    , m_form(form)
{
    setObjectName(QStringLiteral("frmOV_Rates"));

    auto *minCharge = textBox(m_form.txtMinCharge, 10);
    // Amounts line up on the right like the charge column of the matrix.
    minCharge->setAlignment(Qt::AlignRight);
    auto *minChargeCaption = caption(QStringLiteral("&Minimum charge:"), minCharge);
    minChargeCaption->setObjectName(QStringLiteral("Label2"));

    auto *models = frame(m_form.Frame1, QStringLiteral("Charge types:"));
    // The three options share the frame as parent, and Qt makes radio buttons with a common parent
    // exclusive, so only one charge type can be checked.
    auto *modelsLayout = new QHBoxLayout(models);
    modelsLayout->addWidget(option(m_form.optCalcType_0, QStringLiteral("&Simple")));
    modelsLayout->addWidget(option(m_form.optCalcType_1, QStringLiteral("Use &Day Time")));
    modelsLayout->addWidget(option(m_form.optCalcType_2, QStringLiteral("&Link Time Slices")));

    auto *head = new QHBoxLayout;
    head->addWidget(minChargeCaption);
    head->addWidget(minCharge);
    head->addSpacing(12);
    // Stretch 1 gives the options frame all the width the caption and the box leave.
    head->addWidget(models, 1);

    // The end column takes a time of day or a number of minutes: room for "Minutes" and
    // "24:00" alike.
    auto *matrix = grid(m_form.fgChargeMatrix, 8,
        { { frmOV_RatesForm::ColEnd, { QStringLiteral("Minutes"), QStringLiteral("00:00") } },
            { frmOV_RatesForm::ColCharge, { QStringLiteral("1,000.00") } } });

    auto *apply = button(m_form.cmdApply, QStringLiteral("&Apply"));
    // As default button, Apply takes Enter from any box of the window.
    apply->setDefault(true);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(button(m_form.cmdAddRow, QStringLiteral("&Add")));
    buttons->addWidget(button(m_form.cmdDelRow, QStringLiteral("D&elete")));
    // The stretch splits the column: Add and Delete stay at the top by the matrix rows, and the
    // dialog buttons sit at the bottom.
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(button(m_form.cmdCancel, QStringLiteral("&Cancel")));
    buttons->addWidget(button(m_form.cmdHelp, QStringLiteral("&Help")));
    buttons->addWidget(button(m_form.cmdTest, QStringLiteral("<< &Test ")));

    auto *body = new QHBoxLayout;
    // The matrix takes the spare width, and the button column keeps its natural width.
    body->addWidget(matrix, 1);
    body->addLayout(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(body);
    layout->addWidget(mTestArea());
    // A fixed-size layout sets the window to the layout's size hint, so the window grows or
    // shrinks as the test area is shown or hidden, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

frmOV_Rates::~frmOV_Rates() = default;

// Returns an unparented widget that becomes the window's child when the constructor adds it to its
// layout; the zero margins line it up with the parts above.
QWidget *frmOV_Rates::mTestArea()
{
    auto *area = new QWidget;
    auto *layout = new QGridLayout(area);
    layout->setContentsMargins(0, 0, 0, 0);

    auto *postPaid = frame(m_form.fraTest, QStringLiteral("Pay after test"));
    auto *postLayout = new QGridLayout(postPaid);
    postLayout->addWidget(button(m_form.cmdStart, QStringLiteral("Start")), 0, 0);
    postLayout->addWidget(textBox(m_form.txtStart_0, 5), 0, 1);
    postLayout->addWidget(button(m_form.cmdEnd, QStringLiteral("End")), 1, 0);
    postLayout->addWidget(textBox(m_form.txtEnd, 5), 1, 1);
    postLayout->addWidget(button(m_form.cmdTime, QStringLiteral("Time")), 2, 0);
    postLayout->addWidget(resultBox(m_form.txtTotalTime, 5), 2, 1);
    auto *charge = resultBox(m_form.txtCharge, 9);
    charge->setAlignment(Qt::AlignRight);
    auto *chargeCaption = caption(QStringLiteral("Charge:"), charge);
    chargeCaption->setObjectName(QStringLiteral("lblCharge"));
    postLayout->addWidget(chargeCaption, 3, 0);
    postLayout->addWidget(charge, 3, 1);
    // The empty row 4 takes the spare height, so the four rows stay at the top of the frame.
    postLayout->setRowStretch(4, 1);

    auto *prePaid = frame(m_form.fraPrePaidTest, QStringLiteral("Test Pre-Paid:"));
    auto *preLayout = new QGridLayout(prePaid);
    // Puts the caption at col and its box at col + 1. For example, "money:" at row 1, col 3 fills
    // columns 3 and 4, beside "Or" in column 2 and below Calculate in column 4.
    const auto labelled = [&](const char *name, const QString &text, QLineEdit *box, int row, int col) {
        auto *label = caption(text, box);
        label->setObjectName(QLatin1String(name));
        preLayout->addWidget(label, row, col);
        preLayout->addWidget(box, row, col + 1);
    };
    labelled("Label1_0", QStringLiteral("Start time:"), textBox(m_form.txtStart_1, 5), 0, 0);
    labelled("Label1_1", QStringLiteral("Enter time:"), textBox(m_form.txtTimeToUse, 5), 1, 0);
    auto *orLabel = note(QStringLiteral("Or"), QStringLiteral("Label1_6"));
    preLayout->addWidget(orLabel, 1, 2, Qt::AlignCenter);
    auto *money = textBox(m_form.txtMoneyToSpend, 9);
    money->setAlignment(Qt::AlignRight);
    labelled("Label1_2", QStringLiteral("money:"), money, 1, 3);
    preLayout->addWidget(button(m_form.cmdCalcPrePaid, QStringLiteral("Calculate")), 0, 4);
    labelled("Label1_4", QStringLiteral("Time to use:"), resultBox(m_form.txtPrePiadTime, 5), 2, 0);
    auto *toPay = resultBox(m_form.txtPrePaidMoney, 9);
    toPay->setAlignment(Qt::AlignRight);
    labelled("Label1_3", QStringLiteral("Money to Pay:"), toPay, 2, 3);
    labelled("Label1_5", QStringLiteral("End time:"), resultBox(m_form.txtEndTime, 5), 3, 0);
    // Empty column 5 takes the spare width, so columns 0 to 4 stay packed to the left.
    preLayout->setColumnStretch(5, 1);

    auto *formula = new QPlainTextEdit;
    bindTextArea(formula, m_form.txtFormula);
    formula->setFocusPolicy(Qt::ClickFocus);
    // Three lines plus 12 pixels for the frame: at a line spacing of 15 this is 3 × 15 + 12 = 57
    // pixels.
    formula->setFixedHeight(formula->fontMetrics().lineSpacing() * 3 + 12);

    layout->addWidget(postPaid, 0, 0);
    layout->addWidget(prePaid, 0, 1);
    // The trace spans both panels.
    layout->addWidget(formula, 1, 0, 1, 2);
    // Spare width goes to the pre-paid panel, the wider grid of the two.
    layout->setColumnStretch(1, 1);
    return area;
}

namespace {

using RatesView = ParentedView<frmOV_Rates, frmOV_RatesForm>;

} // namespace

std::unique_ptr<IRatesDialog> frmOV_Rates::create()
{
    // The caller owns the logic object, returned as IRatesDialog; the logic is given a factory
    // that builds a RatesView over it.
    return std::make_unique<frmOV_RatesForm>([](frmOV_RatesForm &form) { return std::make_unique<RatesView>(form); });
}

void frmOV_Rates::ShowModal()
{
    // The caption is the plan's name, known once the editor is initialised.
    setWindowTitle(m_form.Caption());
    FormDialog::ShowModal();
}

} // namespace ovpro::config
