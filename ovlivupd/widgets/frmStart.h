#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace ovlivupd {

// The stand-alone start window "Check for Updates": the user types the installed version
// (digits and "." only) and starts an interactive run for the console's install folder; the window
// waits for the run and then ends the program. Closing it ends the program as Exit does.
class frmStart : public QDialog
{
    Q_OBJECT

public:
    explicit frmStart(QWidget *parent = nullptr);

    void cmdSend_Click();
    void cmdExit_Click();
    // Escape ends the program as Exit does.
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void txtVersion_Change();

    QLineEdit *m_txtVersion = nullptr;
    QPushButton *m_cmdSend = nullptr;
    QPushButton *m_cmdExit = nullptr;
    bool m_bExiting = false;
};

} // namespace ovlivupd
