#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace ovpro {

// The Help menu's about box: name, version, notices, the system information tool and the
// vendor's contact page.
class frmOV_About : public QDialog
{
    Q_OBJECT

public:
    explicit frmOV_About(QWidget *parent = nullptr);

    void StartSysInfo();

private:
    void lblContact_Click();

    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QLabel *lblContact = nullptr;
    QLabel *picIcon = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};

// The vendor's contact page.
QString ContactPageAddress();

} // namespace ovpro
