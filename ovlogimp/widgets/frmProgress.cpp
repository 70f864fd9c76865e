/*
 * Implements IProgressWindow over a QProgressDialog the object owns. The import calls Initilise
 * with the record count and file path, then Show, then UpdateProgress many times and SetLabel, and
 * finally Reset and Hide. The dialog is built hidden, with its own bar and label parented to it.
 */
#include "ovlogimp/widgets/frmProgress.h"

#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>

namespace ovlogimp {

frmProgress::frmProgress()
    : m_dialog(std::make_unique<QProgressDialog>())
{
    m_dialog->setObjectName(QStringLiteral("frmProgress"));
    m_dialog->setWindowTitle(QStringLiteral(" Please Wait..."));
    m_dialog->setWindowModality(Qt::NonModal);
    m_dialog->setCancelButton(nullptr);
    // The window is shown and hidden by the import alone, never by the dialog's own timer or
    // when the bar reaches its end.
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);

    auto *bar = new QProgressBar(m_dialog.get());
    bar->setObjectName(QStringLiteral("prgBar"));
    m_dialog->setBar(bar);
    auto *note = new QLabel(QStringLiteral("Please wait..."), m_dialog.get());
    note->setObjectName(QStringLiteral("lblNote"));
    m_dialog->setLabel(note);
    m_dialog->setMinimumWidth(360);
    m_dialog->reset();
    m_dialog->hide();
}

frmProgress::~frmProgress() = default;

void frmProgress::Initilise(int lMax, const QString &sLogFilePath)
{
    // A count of zero or less leaves the earlier range in place.
    if (lMax > 0)
        m_dialog->setRange(0, lMax);
    m_dialog->setLabelText(processingNote(sLogFilePath));
}

void frmProgress::UpdateProgress(int lCount)
{
    // Counts outside the current range are dropped, so a count past lMax never moves the bar.
    if (lCount >= m_dialog->minimum() && lCount <= m_dialog->maximum())
        m_dialog->setValue(lCount);
}

void frmProgress::SetLabel(const QString &sNote)
{
    m_dialog->setLabelText(sNote);
}

void frmProgress::Reset()
{
    m_dialog->setLabelText(QString());
    // With autoClose off, reset rewinds the bar without hiding the dialog; hiding is left to Hide.
    m_dialog->reset();
}

void frmProgress::Show()
{
    m_dialog->show();
}

void frmProgress::Hide()
{
    m_dialog->hide();
}

ProgressWindowFactory progressWindowFactory()
{
    // Each call of the returned factory makes a new window.
    return [] { return std::make_unique<frmProgress>(); };
}

} // namespace ovlogimp
