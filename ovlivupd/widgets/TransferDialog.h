#pragma once

#include "ovlivupd/ITransferView.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ovlivupd {

// The transfer window "Live update": the state icons and state line, the connection log
// (txtStatus), the information log (txtUpdateInfo) and the Install and Cancel buttons. Closing it
// from its title bar or with Escape counts as Cancel.
class TransferDialog : public QDialog, public ITransferView
{
    Q_OBJECT

public:
    explicit TransferDialog(QWidget *parent = nullptr);

    void setStatusLine(const QString &text) override;
    void setStatusLog(const QString &text) override;
    void setUpdateInfo(const QString &text) override;
    void setIcon(int index, const QString &key) override;
    void setInstallEnabled(bool enabled) override;
    void setCancelEnabled(bool enabled) override;
    void Show() override;
    void ShowModal() override;
    void Hide() override;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_imgState[2] = {};
    QLabel *m_lblStatus = nullptr;
    QPlainTextEdit *m_txtStatus = nullptr;
    QPlainTextEdit *m_txtUpdateInfo = nullptr;
    QPushButton *m_cmdInstall = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};

} // namespace ovlivupd
