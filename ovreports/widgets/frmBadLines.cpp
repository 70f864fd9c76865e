#include "ovreports/widgets/frmBadLines.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace ovreports {

frmBadLines::frmBadLines(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBadLines"));
    setWindowTitle(QStringLiteral("Uncategorised lines"));
    txtBadLines = new QPlainTextEdit(this);
    txtBadLines->setObjectName(QStringLiteral("txtBadLines"));
    txtBadLines->setReadOnly(true);
    txtBadLines->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtBadLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 360);
}

void frmBadLines::Initialse(const QString &sBadLines)
{
    txtBadLines->setPlainText(sBadLines);
}

int frmBadLines::twips(int value, bool horizontal) const
{
    const int dpi = std::max(1, horizontal ? logicalDpiX() : logicalDpiY());
    return value * dpi / 1440;
}

void frmBadLines::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    if (isMinimized())
        return;
    // The layout's measures are of the window's outer size, which is the inside and the frame
    // (borders and caption, about 120 by 465 twips): the text box is 160 twips narrower and
    // 1200 lower than that, the button 180 twips below it and centred.
    const int outerWidth = event->size().width() + twips(120, true);
    const int outerHeight = event->size().height() + twips(465, false);
    const int width = std::max(0, outerWidth - twips(160, true));
    const int height = std::max(0, outerHeight - twips(1200, false));
    txtBadLines->setGeometry(0, 0, width, height);
    const QSize button = cmdOK->sizeHint().expandedTo(QSize(twips(1200, true), 0));
    cmdOK->setGeometry(
        outerWidth / 2 - button.width() / 2, height + twips(180, false), button.width(), button.height());
}

} // namespace ovreports
