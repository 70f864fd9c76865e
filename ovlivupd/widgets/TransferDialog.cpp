/*
 * Builds the "Live update" window and carries out ITransferView by passing each setter to one
 * widget, so the update run drives the window only through those calls. Install and Cancel clicks,
 * Escape and the title bar's close all go to the onInstall and onCancel callbacks when they are
 * set, so the run decides what each means. With no onCancel, closing only hides the window. Show
 * opens it modeless and raised, and ShowModal blocks in the dialog's own loop until the window is
 * hidden or ended.
 */
#include "ovlivupd/widgets/TransferDialog.h"

#include "ovlivupd/widgets/TransferIcons.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ovlivupd {
namespace {

QPlainTextEdit *logBox(const QString &name, QWidget *parent)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return box;
}

// Replaces the whole text instead of appending, then scrolls to the bottom so the last line of a
// log stays in view.
void showText(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
}

} // namespace

TransferDialog::TransferDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTransfer"));
    setWindowTitle(QStringLiteral("Live update"));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);

    auto *icons = new QHBoxLayout;
    icons->setSpacing(2);
    // Two icon slots, indexed 0 and 1 by setIcon. Keeping their size when hidden stops the status
    // line from shifting left whenever an icon is hidden.
    for (int i = 0; i < 2; ++i) {
        m_imgState[i] = new QLabel(frame);
        m_imgState[i]->setObjectName(QStringLiteral("imgState_%1").arg(i));
        m_imgState[i]->setFixedSize(32, 32);
        QSizePolicy keepPlace = m_imgState[i]->sizePolicy();
        keepPlace.setRetainSizeWhenHidden(true);
        m_imgState[i]->setSizePolicy(keepPlace);
        icons->addWidget(m_imgState[i]);
    }
    m_lblStatus = new QLabel(frame);
    m_lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont bold = m_lblStatus->font();
    bold.setBold(true);
    m_lblStatus->setFont(bold);
    m_lblStatus->setMinimumHeight(40);
    m_lblStatus->setWordWrap(true);

    auto *top = new QHBoxLayout;
    top->addLayout(icons);
    top->addSpacing(8);
    top->addWidget(m_lblStatus, 1);

    m_txtStatus = logBox(QStringLiteral("txtStatus"), frame);
    m_txtStatus->setFixedHeight(90);
    m_txtUpdateInfo = logBox(QStringLiteral("txtUpdateInfo"), frame);
    m_txtUpdateInfo->setMinimumHeight(130);

    auto *inside = new QVBoxLayout(frame);
    inside->addLayout(top);
    inside->addWidget(m_txtStatus);
    inside->addWidget(m_txtUpdateInfo, 1);

    m_cmdInstall = new QPushButton(QStringLiteral("&Install"), this);
    m_cmdInstall->setObjectName(QStringLiteral("cmdInstall"));
    m_cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // With autoDefault off, neither button becomes the default when it takes focus, so Enter does
    // not press Install or Cancel by accident.
    m_cmdInstall->setAutoDefault(false);
    m_cmdCancel->setAutoDefault(false);
    // The callbacks are checked at click time, not at connect time, so they can be set or replaced
    // after the window is built.
    connect(m_cmdInstall, &QPushButton::clicked, this, [this] {
        if (onInstall)
            onInstall();
    });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdInstall);
    buttons->addWidget(m_cmdCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);
    setTabOrder(m_cmdInstall, m_cmdCancel);
    resize(460, 380);
}

void TransferDialog::setStatusLine(const QString &text)
{
    m_lblStatus->setText(text);
}

void TransferDialog::setStatusLog(const QString &text)
{
    showText(m_txtStatus, text);
}

void TransferDialog::setUpdateInfo(const QString &text)
{
    showText(m_txtUpdateInfo, text);
}

// index must be 0 or 1, because the array has two slots and is not range-checked here. An empty
// key only hides the slot, and the slot keeps its place. The "key" property records the last key
// shown.
void TransferDialog::setIcon(int index, const QString &key)
{
    QLabel *image = m_imgState[index];
    if (key.isEmpty()) {
        image->hide();
        return;
    }
    image->setPixmap(TransferIcon(key));
    image->setProperty("key", key);
    image->show();
}

void TransferDialog::setInstallEnabled(bool enabled)
{
    m_cmdInstall->setEnabled(enabled);
}

void TransferDialog::setCancelEnabled(bool enabled)
{
    m_cmdCancel->setEnabled(enabled);
}

void TransferDialog::Show()
{
    // Show is modeless even after an earlier ShowModal, so it does not block the other windows.
    setModal(false);
    show();
    raise();
}

void TransferDialog::ShowModal()
{
    // exec returns when the dialog is hidden or ended. Because reject defers to onCancel when it
    // is set, the modal showing ends only when the cancel handler hides the window.
    exec();
}

void TransferDialog::Hide()
{
    hide();
}

// Escape and the title bar's close both arrive here. With a handler set, the window stays up until
// the handler acts. Without one it is just hidden, never destroyed.
void TransferDialog::reject()
{
    if (onCancel)
        onCancel();
    else
        hide();
}

// Ignoring the event keeps the window from closing by itself, even when installProgramWindows'
// unloadForms calls close() on it. That close is turned into the Cancel path.
void TransferDialog::closeEvent(QCloseEvent *event)
{
    event->ignore();
    reject();
}

} // namespace ovlivupd
