#include "panes/discount/frmDiscount.h"

#include "common/ovComFuncs.h"
#include "common/widgets/ovComFuncsWidgets.h"
#include "platform/Services.h"
#include "platform/vbrt/FormatCurrency.h"
#include "platform/vbrt/TypedMoney.h"
#include "platform/vbrt/VbError.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace panes {
namespace {

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("Label1"));
    return label;
}

// The boxes are named by their headings in a refusal.
const QString kPercentBox = QStringLiteral("Disc %");
const QString kAmountBox = QStringLiteral("Amount");

const vbrt::Currency kHundred = vbrt::Currency::fromUnits(100 * vbrt::Currency::kUnitsPerWhole);

// Both boxes are read as amounts by the one money reader, so that "2,5" or "1e1" is refused
// here as in every other box where money is typed, not taken as some other number.
vbrt::TypedMoney typedValue(const QLineEdit *box)
{
    return vbrt::TypedMoney::read(box->text(), vbrt::MoneyForm::Amount);
}

// A box left empty holds no number, which counts 0; any other text the reader does not take is
// refused.
bool refused(const vbrt::TypedMoney &typed)
{
    return !typed.taken() && typed.outcome() != vbrt::TypedMoney::Outcome::Empty;
}

// An entry beyond what its box takes: the box and its limit named, the text quoted as typed.
QString aboveLimit(const QString &box, const QString &typed, const QString &limit)
{
    return box + QStringLiteral(": \"") + typed + QStringLiteral("\" is more than ") + limit
        + QStringLiteral(". Type 0 to ") + limit + QLatin1Char('.');
}

// amount x part / whole, worked out in whole ten-thousandths and rounded once to the given
// number of decimal places (0 to 4), a half going to the even neighbour as Round does. The
// amount off a percentage is rounded to the cent here, so that the amount box shows it, "Out"
// is what is left of the amount to pay after it and OK books it: one figure, exact however
// large the amount, where a double gives out after fifteen digits.
vbrt::Currency share(vbrt::Currency amount, vbrt::Currency part, vbrt::Currency whole, int decimals)
{
    __int128 step = 1;
    for (int place = decimals; place < 4; ++place)
        step *= 10;
    __int128 numerator = static_cast<__int128>(amount.units()) * part.units();
    __int128 denominator = static_cast<__int128>(whole.units()) * step;
    // No share is taken of nothing (the amount box refuses every amount above an amount to pay
    // of 0); should one be, it is no number.
    if (denominator == 0)
        vbrt::raise(vbrt::errnum::Overflow);
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    __int128 quotient = numerator / denominator;
    const __int128 rest = numerator % denominator;
    const __int128 twice = 2 * (rest < 0 ? -rest : rest);
    if (twice > denominator || (twice == denominator && quotient % 2 != 0))
        quotient += numerator < 0 ? -1 : 1;
    const __int128 units = quotient * step;
    if (units > std::numeric_limits<qint64>::max() || units < std::numeric_limits<qint64>::min())
        vbrt::raise(vbrt::errnum::Overflow);
    return vbrt::Currency::fromUnits(static_cast<qint64>(units));
}

vbrt::Currency toTheCent(vbrt::Currency amount)
{
    return share(amount, kHundred, kHundred, 2);
}

QString shown(vbrt::Currency amount)
{
    return vbrt::Format(amount, QStringLiteral("#,##0.00"));
}

} // namespace

frmDiscount::frmDiscount(QWidget *parent)
    : QDialog(parent)
    , lblToPay(new QLabel(QStringLiteral("ToPay"), this))
    , txtDiscount(new QLineEdit(QStringLiteral("%"), this))
    , txtDiscAmt(new QLineEdit(QStringLiteral("0.00"), this))
    , lblTotal(new QLabel(QStringLiteral("Total"), this))
    , cmdOK(new QPushButton(QStringLiteral("&OK"), this))
    , cmdCancel(new QPushButton(QStringLiteral("&Cancel"), this))
{
    setObjectName(QStringLiteral("frmDiscount"));
    setWindowTitle(QStringLiteral("Apply discount:"));
    lblToPay->setObjectName(QStringLiteral("lblToPay"));
    txtDiscount->setObjectName(QStringLiteral("txtDiscount"));
    txtDiscAmt->setObjectName(QStringLiteral("txtDiscAmt"));
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    for (QLabel *amount : { lblToPay, lblTotal }) {
        amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        amount->setFrameShape(QFrame::Panel);
        amount->setFrameShadow(QFrame::Sunken);
    }
    for (QLineEdit *box : { txtDiscount, txtDiscAmt }) {
        box->setAlignment(Qt::AlignRight);
        box->installEventFilter(this);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(heading(QStringLiteral("In"), this), 0, 0);
    grid->addWidget(lblToPay, 0, 1);
    grid->addWidget(heading(QStringLiteral("Disc %"), this), 1, 0);
    grid->addWidget(txtDiscount, 1, 1);
    grid->addWidget(heading(QStringLiteral("Amount"), this), 2, 0);
    grid->addWidget(txtDiscAmt, 2, 1);
    grid->addWidget(heading(QStringLiteral("Out"), this), 3, 0);
    grid->addWidget(lblTotal, 3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(1, fontMetrics().horizontalAdvance(QStringLiteral("000,000.00")) + 16);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    cmdOK->setDefault(true);
    cmdOK->setAutoDefault(true);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &frmDiscount::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmDiscount::reject);
}

frmDiscount::~frmDiscount() = default;

void frmDiscount::Initialsie(double dToPay)
{
    // The panel's total is read into the currency once; everything the dialog works out from
    // it is exact.
    m_toPay = vbrt::Currency::fromDouble(dToPay);
    refresh();
}

void frmDiscount::Reset()
{
    m_toPay = {};
    m_discountAmount = {};
    m_discountPercent = 0.0;
    refresh();
}

void frmDiscount::refresh()
{
    cmdOK->setEnabled(false);
    txtDiscount->setText(common::FormatMoney(m_discountPercent));
    txtDiscAmt->setText(shown(m_discountAmount));
    lblToPay->setText(shown(m_toPay));
    lblTotal->setText(QStringLiteral("0.0"));
    txtDiscount->selectAll();
    txtDiscAmt->selectAll();
    keepShown();
}

void frmDiscount::keepShown()
{
    m_kept = { txtDiscount->text(), txtDiscAmt->text(), lblTotal->text(), cmdOK->isEnabled() };
}

void frmDiscount::showKept()
{
    txtDiscount->setText(m_kept.percent);
    txtDiscAmt->setText(m_kept.amount);
    lblTotal->setText(m_kept.out);
    cmdOK->setEnabled(m_kept.okEnabled);
}

void frmDiscount::refuse(QLineEdit *box, const QString &refusal)
{
    // The boxes, "Out" and OK agree again, on the last entry taken: what OK would book is what
    // they show.
    showKept();
    // The focus is on its way elsewhere while a box validates: the box is called back once the
    // move has finished, and only then is the refusal shown, so that closing it gives the focus
    // back to the box.
    QTimer::singleShot(0, box, [this, box, refusal] {
        if (!box->isVisible())
            return;
        // The box the focus had moved on to shows the last entry taken again and is not left by
        // the operator: it is not checked on the way back.
        m_validating = true;
        box->setFocus(Qt::OtherFocusReason);
        m_validating = false;
        platform::MsgBox(refusal, platform::vb::Exclamation, windowTitle());
        // The box's text is selected, so that what is typed next replaces it.
        box->selectAll();
    });
}

bool frmDiscount::txtDiscount_Validate()
{
    const vbrt::TypedMoney typed = typedValue(txtDiscount);
    if (refused(typed)) {
        refuse(txtDiscount, typed.refusal(kPercentBox));
        return false;
    }
    const vbrt::Currency p = typed.amount();
    if (p > kHundred) {
        refuse(txtDiscount, aboveLimit(kPercentBox, txtDiscount->text(), QStringLiteral("100")));
        return false;
    }
    // OK is enabled while an earlier entry shows an amount off: 0 % takes it back.
    if (p > vbrt::Currency() || cmdOK->isEnabled()) {
        m_discountPercent = p.toDouble();
        showAmountOff(share(m_toPay, p, kHundred, 2));
    }
    if (p > vbrt::Currency())
        cmdOK->setEnabled(true);
    keepShown();
    common::SafeSetFocus(cmdOK);
    return true;
}

bool frmDiscount::txtDiscAmt_Validate()
{
    const vbrt::TypedMoney typed = typedValue(txtDiscAmt);
    if (refused(typed)) {
        refuse(txtDiscAmt, typed.refusal(kAmountBox));
        return false;
    }
    if (typed.amount() > m_toPay) {
        refuse(txtDiscAmt, aboveLimit(kAmountBox, txtDiscAmt->text(), shown(m_toPay)));
        return false;
    }
    const vbrt::Currency amount = toTheCent(typed.amount());
    // OK is enabled while an earlier entry shows an amount off: an amount of 0 takes it back, in
    // both boxes.
    const bool off = amount > vbrt::Currency();
    if (off || cmdOK->isEnabled()) {
        // The percentage is kept unrounded, as a double (the session text carries it so); its
        // box shows it rounded to one place, worked out exactly.
        m_discountPercent
            = off ? static_cast<double>(amount.units()) * 100 / static_cast<double>(m_toPay.units()) : 0.0;
        txtDiscount->setText(shown(off ? share(kHundred, amount, m_toPay, 1) : vbrt::Currency()));
        showAmountOff(amount);
    }
    if (off)
        cmdOK->setEnabled(true);
    keepShown();
    common::SafeSetFocus(cmdOK);
    return true;
}

void frmDiscount::showAmountOff(vbrt::Currency amount)
{
    txtDiscAmt->setText(shown(amount));
    lblTotal->setText(shown(m_toPay - amount));
}

bool frmDiscount::mValidate(const QObject *box)
{
    // The check moves the focus itself: that move is no leaving of a box to check again.
    m_validating = true;
    bool taken = true;
    if (box == txtDiscount)
        taken = txtDiscount_Validate();
    else if (box == txtDiscAmt)
        taken = txtDiscAmt_Validate();
    m_validating = false;
    return taken;
}

bool frmDiscount::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && !cmdOK->isEnabled() && (watched == txtDiscount || watched == txtDiscAmt)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return with OK still off reaches no button: the entry is checked as leaving the box
        // checks it, so that one refused is told at once and one taken moves on to OK.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            mValidate(watched);
            return true;
        }
    }
    if (watched == txtDiscount && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtDiscount, [this] { txtDiscount->selectAll(); });
    if (event->type() == QEvent::FocusOut && !m_validating) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a menu is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()) {
            mValidate(watched);
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDiscount::cmdOK_Click()
{
    // Enter reaches the default button without the focus leaving the box: the entry is checked
    // here as leaving it would have.
    if (!mValidate(focusWidget()) || !cmdOK->isEnabled())
        return;
    // What the amount box shows is what is booked.
    m_discountAmount = typedValue(txtDiscAmt).amount();
    accept();
}

void frmDiscount::reject()
{
    m_discountAmount = {};
    m_discountPercent = 0.0;
    QDialog::reject();
}

} // namespace panes
