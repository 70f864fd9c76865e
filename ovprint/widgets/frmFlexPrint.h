#pragma once

#include "ovprint/FlexPrintEngine.h"
#include "ovprint/IPrintDialogs.h"
#include "ovprint/ISpreadsheetApp.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ovdblib {
class clsOVRegPrint;
}
namespace platform {
class FlexGrid;
}

namespace ovprint {

// "Reciept Setup": the receipt counter and prefix, the spreadsheet template of the bill, the
// cells its fields go to, and how the lists are laid out. Save writes the template's cell map
// and hides the dialog; the bill printer then takes the choices into the print settings.
class frmFlexPrint : public QDialog, public IPageSetupDialog
{
    Q_OBJECT

public:
    frmFlexPrint(
        std::shared_ptr<ovdblib::clsOVRegPrint> settings, SpreadsheetFactory spreadsheets, QWidget *parent = nullptr);
    ~frmFlexPrint() override;

    bool Canceled() const override { return m_canceled; }
    QString ReceiptPrefix() const override { return m_receiptPrefix; }
    int32_t ReceiptNo() const override { return m_receiptNo; }
    bool IsVertical() const override;
    bool OnlyValues() const override { return m_onlyValues; }
    QString Template() const override { return m_template; }

    bool InitialisePageSetup(const QString &sTempalte, bool bolIsVertical, bool bolOnlyValues) override;
    void ShowModal() override;

    // The engine behind the map grid.
    FlexPrintEngine &engine() { return *m_engine; }

    // Escape ends the dialog as Cancel does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void cboTemplate_Click();
    void cmdSave_Click();
    void cmdCancel_Click();
    void fgExcelMap_BeforeEdit(int Row, int Col, bool &Cancel);

private:
    void mPopulateTemplateCombo(const QString &sTemplate);
    void mEnableSave();
    void mFitGrid();

    QLabel *lblReceiptNo = nullptr;
    QLineEdit *txtReceiptPrefix = nullptr;
    QLabel *lblPrefix = nullptr;
    QLineEdit *txtReceiptNo = nullptr;
    QLabel *lblNumbersOnly = nullptr;
    QLabel *lblTemplate = nullptr;
    QComboBox *cboTemplate = nullptr;
    QLabel *lblMap = nullptr;
    platform::FlexGrid *fgExcelMap = nullptr;
    QLabel *lblPosition = nullptr;
    QRadioButton *optPosition0 = nullptr;
    QRadioButton *optPosition1 = nullptr;
    QCheckBox *chkValuesOnly = nullptr;
    QLabel *lblValuesOnly = nullptr;
    QPushButton *cmdSave = nullptr;
    QPushButton *cmdCancel = nullptr;

    std::shared_ptr<ovdblib::clsOVRegPrint> m_settings;
    std::unique_ptr<FlexPrintEngine> m_engine;

    bool m_canceled = false;
    QString m_template;
    // Held as the text of a truth value, as the set-up keeps it.
    QString m_vertical;
    bool m_onlyValues = false;
    int32_t m_receiptNo = 0;
    QString m_receiptPrefix;
};

} // namespace ovprint
