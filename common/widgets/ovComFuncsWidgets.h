#pragma once

#include <QList>

class QWidget;

// The procedures of the shared helper module that work on controls.
namespace common {

// How text boxes and combo boxes take the flag: the suite's rule sets their Enabled state too;
// the members program's copy leaves it as it was and only locks them.
enum class TextControlRule {
    SetEnabled,
    KeepEnabled,
};

// For each control, each on its own and with errors ignored:
//  - Enabled = enable (text and combo boxes: see the rule);
//  - a text box (QLineEdit, QTextEdit, QPlainTextEdit) or combo box: locked (read only) when not
//    enabled, background the window colour when enabled, the button face when not;
//  - a FlexGrid: every scrollable cell gets that same back colour.
void EnableControls(bool enable, const QList<QWidget *> &controls, TextControlRule rule = TextControlRule::SetEnabled);

// Whether EnableControls has locked a text box or combo box.
bool isLocked(const QWidget *control);

// Gives the control the keyboard focus; a missing, hidden or disabled control is skipped.
void SafeSetFocus(QWidget *control);

} // namespace common
