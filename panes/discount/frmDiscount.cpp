#include "panes/discount/frmDiscount.h"

#include "common/ovComFuncs.h"
#include "common/widgets/ovComFuncsWidgets.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/FormatCurrency.h"
#include "platform/vbrt/TypedMoney.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>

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

// The amount off is rounded once, here, to the cent: the amount box shows it, "Out" is what is
// left of the amount to pay after it, and OK books it, so that what is shown and what is booked
// are one figure. Nothing when the currency cannot hold it.
std::optional<vbrt::Currency> toTheCent(double amount)
{
    const double rounded = vbrt::Round(amount, 2);
    if (!vbrt::Currency::fits(rounded))
        return std::nullopt;
    return vbrt::Currency::fromDouble(rounded);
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
    m_toPay = dToPay;
    refresh();
}

void frmDiscount::Reset()
{
    m_toPay = 0.0;
    m_discountAmount = {};
    m_discountPercent = 0.0;
    refresh();
}

void frmDiscount::refresh()
{
    cmdOK->setEnabled(false);
    txtDiscount->setText(common::FormatMoney(m_discountPercent));
    txtDiscAmt->setText(shown(m_discountAmount));
    lblToPay->setText(common::FormatMoney(m_toPay));
    lblTotal->setText(QStringLiteral("0.0"));
    txtDiscount->selectAll();
    txtDiscAmt->selectAll();
}

void frmDiscount::refuse(QLineEdit *box, const QString &refusal)
{
    refresh();
    // The focus is on its way elsewhere while a box validates: the box is called back once the
    // move has finished, and only then is the refusal shown, so that closing it gives the focus
    // back to the box.
    QTimer::singleShot(0, box, [this, box, refusal] {
        if (!box->isVisible())
            return;
        box->setFocus(Qt::OtherFocusReason);
        if (refusal.isEmpty())
            return;
        platform::MsgBox(refusal, platform::vb::Exclamation, windowTitle());
        // The box's text is selected again, as the refresh left it, so that what is typed next
        // replaces it.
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
    const double p = typed.amount().toDouble();
    const std::optional<vbrt::Currency> amount = p > 100 ? std::nullopt : toTheCent(m_toPay * p / 100);
    if (!amount) {
        refuse(txtDiscount);
        return false;
    }
    // OK is enabled while an earlier entry shows an amount off: 0 % takes it back.
    if (p > 0 || cmdOK->isEnabled()) {
        m_discountPercent = p;
        showAmountOff(*amount);
    }
    if (p > 0)
        cmdOK->setEnabled(true);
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
    const double a = typed.amount().toDouble();
    const std::optional<vbrt::Currency> amount = a > m_toPay ? std::nullopt : toTheCent(a);
    if (!amount) {
        refuse(txtDiscAmt);
        return false;
    }
    // OK is enabled while an earlier entry shows an amount off: an amount of 0 takes it back, in
    // both boxes.
    const bool off = *amount > vbrt::Currency();
    if (off || cmdOK->isEnabled()) {
        m_discountPercent = off ? amount->toDouble() * 100 / m_toPay : 0.0;
        txtDiscount->setText(common::FormatMoney(m_discountPercent, 1));
        showAmountOff(*amount);
    }
    if (off)
        cmdOK->setEnabled(true);
    common::SafeSetFocus(cmdOK);
    return true;
}

void frmDiscount::showAmountOff(vbrt::Currency amount)
{
    txtDiscAmt->setText(shown(amount));
    lblTotal->setText(common::FormatMoney(m_toPay - amount.toDouble()));
}

bool frmDiscount::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtDiscount && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, txtDiscount, [this] { txtDiscount->selectAll(); });
    if (event->type() == QEvent::FocusOut && !m_validating) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Switching to another window or opening a menu is no leaving of the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && isVisible()) {
            m_validating = true;
            if (watched == txtDiscount)
                txtDiscount_Validate();
            else if (watched == txtDiscAmt)
                txtDiscAmt_Validate();
            m_validating = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmDiscount::cmdOK_Click()
{
    // Enter reaches the default button without the focus leaving the box: the entry is checked
    // here as leaving it would have.
    QWidget *focus = focusWidget();
    m_validating = true;
    bool accepted = true;
    if (focus == txtDiscount)
        accepted = txtDiscount_Validate();
    else if (focus == txtDiscAmt)
        accepted = txtDiscAmt_Validate();
    m_validating = false;
    if (!accepted || !cmdOK->isEnabled())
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
