/*
 * Lets tests drive a real Qt file dialog. One function switches the file-dialog service to the
 * real one while keeping the other services as they were. The other waits for the modal dialog,
 * then fills it in and accepts it through its own widgets, as a user would.
 */
#include "tests/support/widgets/FileDialogs.h"

#include "platform/Services.h"
#include "platform/widgets/WidgetServices.h"
#include "tests/support/widgets/ModalDriver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

namespace testsupport {

void useRealFileDialog()
{
    // Saves the current services, installs the widget services only to read their file dialog,
    // then restores the saved set and installs a set holding just that dialog.
    const platform::Services fakes = platform::services();
    platform::installWidgetServices();
    platform::Services dialog;
    dialog.fileDialog = platform::services().fileDialog;
    platform::install(fakes);
    platform::install(dialog);
}

std::unique_ptr<QTimer> typeIntoFileDialog(const QString &path, int type)
{
    return whenModalShows<QFileDialog>([path, type](QFileDialog *dialog) {
        const QFileInfo file(path);
        dialog->setDirectory(file.absolutePath());
        // type indexes the dialog's name filters; an index out of range gives an empty string from
        // value().
        dialog->selectNameFilter(dialog->nameFilters().value(type));
        auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>(QStringLiteral("buttonBox"));
        if (!edit || !buttons)
            qFatal("the file dialog has no name box or no buttons");
        // Replaces any name already in the box instead of appending to it.
        edit->selectAll();
        QTest::keyClicks(edit, file.fileName());
        // The names the box offers while typing stand over the dialog's buttons.
        if (edit->completer() && edit->completer()->popup()->isVisible())
            edit->completer()->popup()->hide();
        // Every button with the accept role is clicked.
        for (QAbstractButton *button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
        }
    });
}

} // namespace testsupport
