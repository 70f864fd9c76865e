#include "platform/widgets/WidgetServices.h"

#include "platform/AppPaths.h"
#include "platform/Context.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include <algorithm>

namespace platform {
namespace {

class QtMessageBox : public IMessageBox
{
public:
    int show(const QString &text, int style, const QString &title) override
    {
        QMessageBox box(QApplication::activeWindow());
        // A box given no title bears the program's, as VB's MsgBox did.
        box.setWindowTitle(title.isEmpty() ? QCoreApplication::applicationName() : title);
        // The original boxes showed their text as it is; a name or an error text holding "<b>"
        // must not turn into markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(text);
        switch (style & vb::IconMask) {
        case vb::Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vb::Question:
            box.setIcon(QMessageBox::Question);
            break;
        case vb::Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vb::Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            box.setIcon(QMessageBox::NoIcon);
            break;
        }
        switch (style & vb::ButtonsMask) {
        case vb::OKCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case vb::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        default:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        }
        QAbstractButton *helpButton = nullptr;
        if (style & vb::HelpButton)
            helpButton = box.addButton(QMessageBox::Help);
        int answer = 0;
        // Help shows the help and keeps the box open: QMessageBox closes on every button, so it
        // is shown again until another button is pressed.
        for (;;) {
            answer = box.exec();
            if (!helpButton || box.clickedButton() != helpButton)
                break;
            platform::help().show(QString(), 0);
        }
        switch (answer) {
        case QMessageBox::Cancel:
            return vb::ResultCancel;
        case QMessageBox::Yes:
            return vb::ResultYes;
        case QMessageBox::No:
            return vb::ResultNo;
        default:
            return vb::ResultOK;
        }
    }
};

class QtInputBox : public IInputBox
{
public:
    QString ask(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        bool ok = false;
        const QString text
            = QInputDialog::getText(QApplication::activeWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
        return ok ? text : QString();
    }
};

class QtPointer : public IPointer
{
public:
    void setScreen(int pointer) override
    {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        if (pointer == PointerHourglass)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_value = pointer;
    }
    int screen() const override { return m_value; }

private:
    int m_value = PointerDefault;
};

class QtShell : public IShell
{
public:
    bool openWebAddress(const QString &url) override
    {
        const QUrl u(url.trimmed());
        if (url.trimmed().isEmpty() || !u.isValid())
            return false;
        const QString scheme = u.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
            return false;
        return QDesktopServices::openUrl(u);
    }
    bool openDocument(const QString &path) override
    {
        if (path.trimmed().isEmpty())
            return false;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    void beep() override { QApplication::beep(); }
};

class QtFileDialog : public IFileDialog
{
public:
    QString showOpen(const FileDialogRequest &r) override { return run(r, QFileDialog::AcceptOpen); }
    QString showSave(const FileDialogRequest &r) override { return run(r, QFileDialog::AcceptSave); }
    int chosenFilter() const override { return m_chosenFilter; }

private:
    QString run(const FileDialogRequest &r, QFileDialog::AcceptMode mode)
    {
        m_chosenFilter = 0;
        QFileDialog dialog(QApplication::activeWindow(), r.title);
        dialog.setAcceptMode(mode);
        // Whether a file that is there is replaced is the writing program's to ask: it knows the
        // name it ends up writing (an extension added to the one typed), and a question from the
        // dialog too would ask twice.
        if (mode == QFileDialog::AcceptSave)
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilter(qtFileFilter(r.filter));
        if (!r.initialDir.isEmpty())
            dialog.setDirectory(r.initialDir);
        if (!r.fileName.trimmed().isEmpty())
            dialog.selectFile(r.fileName);
        QString ext = r.defaultExt;
        if (ext.startsWith(QLatin1Char('.')))
            ext.remove(0, 1);
        if (!ext.isEmpty())
            dialog.setDefaultSuffix(ext);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        // One Qt filter stands for each pair of the request's filter, in its order.
        m_chosenFilter = std::max<int>(0, static_cast<int>(dialog.nameFilters().indexOf(dialog.selectedNameFilter())));
        return dialog.selectedFiles().constFirst();
    }

    int m_chosenFilter = 0;
};

class QtHelp : public IHelp
{
public:
    void show(const QString &helpFile, int) override
    {
        // No compiled-help viewer exists here: the file opens through the desktop when present.
        const QString file = helpFile.isEmpty() ? joinPath(installFolder(), QStringLiteral("OVHelp.chm")) : helpFile;
        if (QFileInfo::exists(file))
            QDesktopServices::openUrl(QUrl::fromLocalFile(file));
    }
};

struct WidgetServices
{
    QtMessageBox messageBox;
    QtInputBox inputBox;
    QtPointer pointer;
    QtShell shell;
    QtFileDialog fileDialog;
    QtHelp help;
};

} // namespace

void installWidgetServices()
{
    // Kept by the context whose bundle they join, so they go when it goes.
    WidgetServices &w = Context::current().shared<WidgetServices>();
    Services s;
    s.messageBox = &w.messageBox;
    s.inputBox = &w.inputBox;
    s.pointer = &w.pointer;
    s.shell = &w.shell;
    s.fileDialog = &w.fileDialog;
    s.help = &w.help;
    install(s);
}

QString qtFileFilter(const QString &vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        QString pattern = parts.at(i + 1).trimmed();
        const QString lower = pattern.toLower();
        if (lower == QLatin1String("*.exe") || lower == QLatin1String("*.bat"))
            pattern = QStringLiteral("*");
        // Qt reads the pattern from the last parentheses: drop the pattern the description
        // already shows at its end, but keep words in parentheses ("CSV (Comma delimited)").
        const qsizetype paren = description.lastIndexOf(QLatin1Char('('));
        if (paren > 0 && description.endsWith(QLatin1Char(')'))) {
            const QString shown = description.mid(paren);
            if (shown.contains(QLatin1Char('*')) || shown.contains(QLatin1Char('?')))
                description = description.left(paren).trimmed();
        }
        filters << QStringLiteral("%1 (%2)").arg(description, pattern);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace platform
