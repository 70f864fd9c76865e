#pragma once

#include "ovpro/config/FormControls.h"

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace platform {
class TwoPositionSwitch;
}

// Keeps a widget and its window-free control (ovpro/config/FormControls.h) in step: what the
// logic sets shows at once, and what the operator does goes to the control, which runs its
// handler. The widget takes the control's name as its objectName. Every bind also follows the
// control's enabled and shown state and its focus requests.
namespace ovpro::config {

void bindControl(QWidget *widget, FormControl &control);
void bindLabel(QLabel *label, Label &control);
void bindCheckBox(QCheckBox *box, CheckBox &control);
void bindOption(QRadioButton *option, OptionButton &control);
// Typed keys go through KeyPress before the box takes them; leaving the box (not for a box or
// a window that comes up over it) runs LostFocus.
void bindTextBox(QLineEdit *edit, TextBox &control);
// The button shows the control's caption once the logic gives it one.
void bindButton(QAbstractButton *button, CommandButton &control);
void bindComboBox(QComboBox *combo, ComboBox &control);
void bindTabs(QTabWidget *tabs, TabStrip &control);
void bindProgress(QProgressBar *bar, ProgressBar &control);
// A box of many lines that shows the control's text; what the operator types there goes to the
// control as well.
void bindTextArea(QPlainTextEdit *edit, TextBox &control);
void bindSwitch(platform::TwoPositionSwitch *lever, SwitchControl &control);

} // namespace ovpro::config
