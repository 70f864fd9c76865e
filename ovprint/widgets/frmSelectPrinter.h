#pragma once

#include "ovprint/IPrintDialogs.h"
#include "ovprint/IPrinterDevice.h"
#include "platform/vbrt/Collection.h"

#include <QDialog>
#include <QString>

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ovprint {

// The small modal dialog in which the operator picks the printer for bills: the installed
// printers in a list, the printer currently chosen in a text box, and "Set &default".
class frmSelectPrinter : public QDialog, public IPrinterSelectDialog
{
    Q_OBJECT

public:
    explicit frmSelectPrinter(std::shared_ptr<IPrinterDevice> printer, QWidget *parent = nullptr);
    ~frmSelectPrinter() override;

    bool Initialise(const QString &sDefaultPrinter) override;
    void ShowModal() override;
    bool Canceled() const override { return m_Canceled; }
    QString DefaultPrinter() const override { return m_DefaultPrinter; }

    // Escape ends the dialog as Cancel does.
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void cboPrinters_Click();
    void cmdSetDefault_Click();
    void cmdCancel_Click();

private:
    bool Get_Printers();

    QLabel *lblSelectPrinter = nullptr;
    QComboBox *cboPrinters = nullptr;
    QLabel *lblDefault = nullptr;
    QLineEdit *txtDefault = nullptr;
    QPushButton *cmdSetDefault = nullptr;
    QPushButton *cmdCancel = nullptr;

    std::shared_ptr<IPrinterDevice> m_printer;
    // Device names of the installed printers, keyed "1", "2", ... in the system's order.
    vbrt::Collection<QString> m_printers;
    bool m_Canceled = false;
    QString m_DefaultPrinter;
};

} // namespace ovprint
