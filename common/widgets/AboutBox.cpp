/*
 * Builds the About dialog: a picture in column 0, the program title in 16-point bold, and a button
 * box with OK and System Info. Programs add their own lines through addText or addRow, which fill
 * column 1 from m_nextRow downward while the buttons stay on row 99. OK accepts the dialog, and
 * System Info calls the free common::StartSysInfo.
 */
#include "common/widgets/AboutBox.h"

#include "common/SysInfo.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace common {
namespace {

// The buttons stay below every line a program adds.
constexpr int kButtonsRow = 99;

} // namespace

AboutBox::AboutBox(const QString &programTitle, const QPixmap &picture, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About ") + programTitle);

    picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    picIcon->setPixmap(picture);

    lblTitle = new QLabel(programTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont title = lblTitle->font();
    title.setPointSize(16);
    title.setBold(true);
    lblTitle->setFont(title);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { StartSysInfo(); });

    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(18, 18, 18, 12);
    m_grid->setHorizontalSpacing(16);
    // The picture spans four rows of column 0 from row 0 and keeps to the top.
    m_grid->addWidget(picIcon, 0, 0, 4, 1, Qt::AlignTop);
    m_grid->addWidget(lblTitle, 0, 1);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(cmdOK, QDialogButtonBox::AcceptRole);
    buttons->addButton(cmdSysInfo, QDialogButtonBox::ActionRole);
    // Row 99, spanning both columns, keeps the buttons below the rows that programs fill.
    m_grid->addWidget(buttons, kButtonsRow, 0, 1, 2);
    setMinimumWidth(420);
}

QLabel *AboutBox::addText(const char *name, const QString &text)
{
    auto *label = new QLabel(text, this);
    // The object name lets a program find the line again by name.
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    addRow(label);
    return label;
}

void AboutBox::addRow(QWidget *widget)
{
    // Each added widget takes the next row of column 1; the counter only grows.
    m_grid->addWidget(widget, m_nextRow++, 1);
}

void AboutBox::StartSysInfo()
{
    // The qualified name reaches the free function rather than this member of the same name, which
    // would call itself.
    common::StartSysInfo();
}

} // namespace common
