#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

class QGridLayout;
class QLabel;
class QPushButton;

namespace common {

// The About box of every program of the suite: the program's picture and name, the lines a
// program adds below the name (version, notices, links), OK, which closes the box, and
// "System Info...", which starts the system information tool.
class AboutBox : public QDialog
{
    Q_OBJECT

public:
    AboutBox(const QString &programTitle, const QPixmap &picture, QWidget *parent = nullptr);

    void StartSysInfo();

protected:
    // A wrapped line of text below the last one.
    QLabel *addText(const char *name, const QString &text);
    // Any other widget below the last line.
    void addRow(QWidget *widget);

private:
    QGridLayout *m_grid = nullptr;
    int m_nextRow = 1;
    QLabel *picIcon = nullptr;
    QLabel *lblTitle = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdSysInfo = nullptr;
};

} // namespace common
