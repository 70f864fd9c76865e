#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace ovmemdb {

// The members program's About box: name, version and notices; OK closes it, "System Info..."
// starts the system information tool.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    explicit frmAbout(QWidget *parent = nullptr);

    void StartSysInfo();

private:
    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *lblVersion = nullptr;
    QLabel *lblDescription = nullptr;
    QLabel *lblDisclaimer = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};

// "major.minor.revision" of the program.
QString ProgramVersion();

} // namespace ovmemdb
