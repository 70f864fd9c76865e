#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace ovreports {

// "Uncategorised lines": the lines of a log that fitted no line kind, shown modally.
class frmBadLines : public QDialog
{
    Q_OBJECT

public:
    explicit frmBadLines(QWidget *parent = nullptr);

    void Initialse(const QString &sBadLines);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int twips(int value, bool horizontal) const;

    QPlainTextEdit *txtBadLines = nullptr;
    QPushButton *cmdOK = nullptr;
};

} // namespace ovreports
