#pragma once

#include "platform/vbrt/Currency.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace panes {

// The discount a station panel grants at Save: a percentage or an amount of the total, each
// worked out from the other. The panel keeps one dialog for its lifetime, shows it modally
// after Initialsie, and reads the result after it hides.
class frmDiscount : public QDialog
{
    Q_OBJECT

public:
    explicit frmDiscount(QWidget *parent = nullptr);
    ~frmDiscount() override;

    vbrt::Currency DiscountAmnt() const { return m_discountAmount; }
    double DiscountPrcnt() const { return m_discountPercent; }

    // Keeps the amount to pay and shows the kept discount against it.
    void Initialsie(double dToPay);
    // Forgets everything for the next session.
    void Reset();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();
    // False when the entry was refused (the box keeps the focus).
    bool txtDiscount_Validate();
    bool txtDiscAmt_Validate();
    // The entry of the box given checked as leaving it checks it; true for any other widget.
    bool mValidate(const QObject *box);
    // Shows an entry taken: the amount off in its box and what is left to pay beside it.
    void showAmountOff(vbrt::Currency amount);
    void cmdOK_Click();
    // What the dialog shows once an entry is taken (or the refresh has run), and showing it again.
    void keepShown();
    void showKept();
    // A rejected entry: the boxes show the last entry taken again, the refusal is shown, and the
    // box keeps the focus.
    void refuse(QLineEdit *box, const QString &refusal);

    QLabel *lblToPay;
    QLineEdit *txtDiscount;
    QLineEdit *txtDiscAmt;
    QLabel *lblTotal;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

    vbrt::Currency m_toPay;
    vbrt::Currency m_discountAmount;
    double m_discountPercent = 0.0;
    bool m_validating = false;

    // The last entry taken, as the boxes, "Out" and OK showed it.
    struct Shown
    {
        QString percent;
        QString amount;
        QString out;
        bool okEnabled = false;
    };
    Shown m_kept;
};

} // namespace panes
