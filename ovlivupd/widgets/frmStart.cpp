/*
 * The stand-alone start window. The version box accepts only digits, dots and Backspace, and Start
 * is enabled only while the box holds text. Start hands the version to the program's clsUPDMain,
 * runs an interactive update for the install path, and waits until that object is no longer busy.
 * Every way out ends in cmdExit_Click: Start finishing, Exit, Escape or closing. cmdExit_Click
 * ends the program once, through the main object's Quit, or through UnloadAllForms when there is
 * no main object.
 */
#include "ovlivupd/widgets/frmStart.h"

#include "common/modErrorHandling.h"
#include "ovlivupd/clsUPDMain.h"
#include "ovlivupd/modFunctions.h"
#include "ovlivupd/widgets/TransferIcons.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ovlivupd {

frmStart::frmStart(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStart"));
    setWindowTitle(QStringLiteral("Check for Updates"));

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::StyledPanel);

    auto *image = new QLabel(frame);
    image->setObjectName(QStringLiteral("Image1"));
    image->setPixmap(TransferIcon(QStringLiteral("netblue")));
    image->setFixedSize(32, 32);

    auto *label = new QLabel(QStringLiteral("Type Orvane Pro version number in format #.#.# and click Start"), frame);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);

    m_txtVersion = new QLineEdit(frame);
    m_txtVersion->setObjectName(QStringLiteral("txtVersion"));
    // The filter sits on the line edit itself, so each key is checked before the edit can insert
    // it.
    m_txtVersion->installEventFilter(this);
    label->setBuddy(m_txtVersion);

    auto *inside = new QGridLayout(frame);
    // The picture spans both rows, beside the prompt and the version box.
    inside->addWidget(image, 0, 0, 2, 1, Qt::AlignTop);
    inside->addWidget(label, 0, 1);
    inside->addWidget(m_txtVersion, 1, 1);
    inside->setColumnStretch(1, 1);

    m_cmdSend = new QPushButton(QStringLiteral("Start"), this);
    m_cmdSend->setObjectName(QStringLiteral("cmdSend"));
    m_cmdSend->setToolTip(QStringLiteral("Start live update"));
    // Start is the default button, so Enter in the version box starts the run once Start is
    // enabled.
    m_cmdSend->setDefault(true);
    m_cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    m_cmdExit->setObjectName(QStringLiteral("cmdExit"));
    m_cmdExit->setToolTip(QStringLiteral("Quit live update"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSend);
    buttons->addWidget(m_cmdExit);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setTabOrder(m_txtVersion, m_cmdSend);
    setTabOrder(m_cmdSend, m_cmdExit);
    setMinimumWidth(380);

    connect(m_txtVersion, &QLineEdit::textChanged, this, &frmStart::txtVersion_Change);
    connect(m_cmdSend, &QPushButton::clicked, this, &frmStart::cmdSend_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &frmStart::cmdExit_Click);
    // The box starts empty and no textChanged fires for that, so Start's first state has to be set
    // here.
    m_cmdSend->setEnabled(false);
}

bool frmStart::eventFilter(QObject *watched, QEvent *event)
{
    // Only digits, "." and Backspace are typed into the version; keys that type nothing (the
    // arrows, Delete) still move and edit, and Enter and Escape still reach the window's buttons.
    if (watched == m_txtVersion && event->type() == QEvent::KeyPress) {
        // Returning true swallows the key. For example "1.2.3" types through, while "a" or a
        // multi-character text is dropped.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool windowKey = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter
            || key->key() == Qt::Key_Escape || key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        const QString text = key->text();
        if (!windowKey && !text.isEmpty()) {
            const QChar c = text.at(0);
            const bool allowed = text.size() == 1
                && ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.')
                    || c == QLatin1Char('\b'));
            if (!allowed)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Any non-empty text enables Start. The #.#.# format is not checked here, so "1..2" also enables
// it.
void frmStart::txtVersion_Change()
{
    m_cmdSend->setEnabled(false);
    if (!m_txtVersion->text().isEmpty())
        m_cmdSend->setEnabled(true);
}

void frmStart::cmdSend_Click()
{
    // With no main object, Start does nothing and the window stays open.
    clsUPDMain *objMain = program().mainObject;
    if (!objMain)
        return;
    objMain->setCurrentVersion(m_txtVersion->text());
    objMain->StartLiveUpdate(GetInstallPath(), true);
    // Returns only once the run is no longer busy, so the program ends after the run and not in
    // the middle of it.
    WaitWhile([objMain] { return objMain->IsBusy(); });
    cmdExit_Click();
}

void frmStart::cmdExit_Click()
{
    // Quit or UnloadAllForms closes the visible windows, including this one. Its closeEvent calls
    // back into this method, and the flag turns that second call into a no-op instead of a
    // recursion.
    if (m_bExiting)
        return;
    m_bExiting = true;
    common::ignoringErrors([] {
        if (clsUPDMain *objMain = program().mainObject)
            objMain->Quit();
        else
            UnloadAllForms();
    });
}

// Escape goes through close(), so it takes the same path as the title bar's close.
void frmStart::reject()
{
    close();
}

void frmStart::closeEvent(QCloseEvent *event)
{
    // The close is accepted, so the window goes even while the program's end is being asked for.
    event->accept();
    cmdExit_Click();
}

} // namespace ovlivupd
