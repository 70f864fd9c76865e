#pragma once

#include "ovpro/config/FormControls.h"

#include <QApplication>
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStyle>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace platform {
class FlexGrid;
}

namespace ovpro::config {

// The window of a dialog whose logic has Cancel and Help buttons and a close-box check: Escape is
// Cancel, F1 is Help, and the close box asks the logic first (unload mode 0; 1 when the logic
// unloads the window itself). Hide keeps the window loaded; Unload closes it.
class FormDialog : public QDialog, public IFormView
{
public:
    using QueryUnload = std::function<void(bool &cancel, int unloadMode)>;

    FormDialog(CommandButton &cancel, CommandButton &help, QueryUnload queryUnload, QWidget *parent);

    void ShowModal() override;
    void Hide() override;
    void Unload() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    CommandButton &m_cancel;
    CommandButton &m_help;
    QueryUnload m_queryUnload;
    bool m_unloading = false;
};

} // namespace ovpro::config

// The widgets of the configuration dialogs' windows, each made and bound to its control
// (ovpro/config/widgets/FormBinding.h) in one step.
namespace ovpro::config::make {

// A label of fixed text that wraps; name: its objectName, when it has one.
QLabel *note(const QString &text, const QString &name = {});
// The same, shown and enabled as the control says.
QLabel *noteFor(FormControl &control, const QString &text);
// The caption of a box; its mnemonic goes to the box.
QLabel *caption(const QString &text, QWidget *buddy);
QCheckBox *check(CheckBox &control, const QString &text);
QRadioButton *option(OptionButton &control, const QString &text);
// minimumChars: room for that many digits at least.
QLineEdit *textBox(TextBox &control, int minimumChars = 0);
// Never the default button by itself: Enter belongs to the one the window names.
QPushButton *button(CommandButton &control, const QString &text);
QGroupBox *frame(FormControl &control, const QString &title = {});
// A picture of the style's own, in place of the form's.
QLabel *picture(FormControl &control, QStyle::StandardPixmap which);
// Widens a column (never narrows it) so that each of the texts fits in this font.
void fitColumn(platform::FlexGrid *view, int col, const QStringList &texts);
// A grid over the control's own grid, as wide as its shown columns and visibleRows rows high. The
// columns keep their designed widths, made wider where this font needs more room for a header
// or for the texts the caller names.
platform::FlexGrid *grid(GridControl &control, int visibleRows, const QList<QPair<int, QStringList>> &fits = {});

// A dialog's window over the console's active window (so it comes up centred on it): should that
// window go first and take the dialog with it, the dialog's logic is left without a window
// rather than with a dangling one. Window is made from the form and that parent, and offers
// ShowModal, Hide and Unload itself.
template <typename Window, typename Form, typename View = IFormView> class ParentedView : public View
{
public:
    explicit ParentedView(Form &form)
        : m_window(new Window(form, QApplication::activeWindow()))
    { }
    ~ParentedView() override { delete m_window.data(); }
    void ShowModal() override
    {
        if (m_window)
            m_window->ShowModal();
    }
    void Hide() override
    {
        if (m_window)
            m_window->Hide();
    }
    void Unload() override
    {
        if (m_window)
            m_window->Unload();
    }
    // Null once the window has gone.
    Window *window() const { return m_window.data(); }

private:
    QPointer<Window> m_window;
};

} // namespace ovpro::config::make
