#include "ovpro/config/widgets/FormBinding.h"

#include "platform/widgets/TwoPositionSwitch.h"
#include "platform/widgets/VbGraphics.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>

#include <algorithm>

namespace ovpro::config {
namespace {

// Connects the control's changes to a refresh of the widget, runs it once, and follows the
// control's focus requests. The widget is the connections' context: they end with it.
template <typename Refresh> void follow(QWidget *widget, FormControl &control, Refresh refresh)
{
    widget->setObjectName(control.objectName());
    QObject::connect(&control, &FormControl::changed, widget, refresh);
    QObject::connect(&control, &FormControl::focusRequested, widget, [widget] {
        if (widget->isVisible() && widget->isEnabled())
            widget->setFocus(Qt::OtherFocusReason);
    });
    refresh();
}

const char *const HiddenByControl = "ovHiddenByControl";

void showState(QWidget *widget, const FormControl &control)
{
    widget->setEnabled(control.Enabled());
    // Only what the logic hid is shown again: a widget never comes up ahead of its window.
    if (!control.Visible()) {
        // A widget not placed yet counts as hidden, but shows once it is placed, unless it was
        // hidden outright.
        if (!widget->isHidden() || !widget->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            widget->setHidden(true);
            widget->setProperty(HiddenByControl, true);
        }
    } else if (widget->property(HiddenByControl).toBool()) {
        widget->setProperty(HiddenByControl, false);
        widget->setHidden(false);
    }
}

// The keys and the focus of a text box, as the control sees them.
class TextBoxEvents : public QObject
{
public:
    TextBoxEvents(QLineEdit *edit, TextBox &control)
        : QObject(edit)
        , m_control(control)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box being destroyed is a line edit no more: the focus it gives up then is not the
        // operator's doing.
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return false;
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (text.size() != 1 || edit->isReadOnly())
                return false;
            const int16_t typed = static_cast<int16_t>(text.at(0).unicode());
            if (typed < 32 && typed != 8)
                return false;
            const int16_t kept = m_control.keyPress(typed);
            if (kept == typed)
                return false;
            if (kept == 8)
                edit->backspace();
            else if (kept != 0)
                edit->insert(QString(QChar(kept)));
            if (kept != 0)
                m_control.setText(edit->text());
            return true;
        }
        if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            // A box or window coming up over the dialog does not move the focus away in the
            // operator's eyes.
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                m_control.loseFocus();
        }
        return false;
    }

private:
    TextBox &m_control;
};

} // namespace

void bindControl(QWidget *widget, FormControl &control)
{
    follow(widget, control, [widget, &control] { showState(widget, control); });
}

void bindLabel(QLabel *label, Label &control)
{
    follow(label, control, [label, &control] {
        showState(label, control);
        label->setText(control.Caption());
    });
}

void bindCheckBox(QCheckBox *box, CheckBox &control)
{
    follow(box, control, [box, &control] {
        showState(box, control);
        const QSignalBlocker quiet(box);
        if (control.Value() == vbGrayed)
            box->setTristate(true);
        box->setCheckState(control.Value() == vbChecked ? Qt::Checked
                : control.Value() == vbGrayed           ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    });
    QObject::connect(box, &QCheckBox::clicked, &control, [box, &control](bool checked) {
        box->setTristate(false);
        control.setValue(checked ? vbChecked : vbUnchecked);
    });
}

void bindOption(QRadioButton *option, OptionButton &control)
{
    // The control keeps its group exclusive; the button only shows it.
    option->setAutoExclusive(false);
    const auto refresh = [option, &control] {
        showState(option, control);
        const QSignalBlocker quiet(option);
        option->setChecked(control.Value());
    };
    follow(option, control, refresh);
    QObject::connect(option, &QRadioButton::clicked, &control, [refresh, &control] {
        control.click();
        // A click on the chosen option changes nothing, though the button itself toggled.
        refresh();
    });
}

void bindTextBox(QLineEdit *edit, TextBox &control)
{
    follow(edit, control, [edit, &control] {
        showState(edit, control);
        edit->setReadOnly(control.Locked());
        // The limit holds for typing only: a longer text the logic sets shows whole.
        if (control.MaxLength() > 0)
            edit->setMaxLength(std::max(control.MaxLength(), int(control.Text().size())));
        if (const auto back = control.BackColor()) {
            QPalette palette = edit->palette();
            palette.setColor(QPalette::Base, platform::toQColor(*back, palette));
            edit->setPalette(palette);
        }
        if (edit->text() != control.Text()) {
            const QSignalBlocker quiet(edit);
            edit->setText(control.Text());
        }
    });
    QObject::connect(
        edit, &QLineEdit::textEdited, &control, [&control](const QString &text) { control.setText(text); });
    edit->installEventFilter(new TextBoxEvents(edit, control));
}

void bindButton(QAbstractButton *button, CommandButton &control)
{
    follow(button, control, [button, &control] {
        showState(button, control);
        if (!control.Caption().isEmpty())
            button->setText(control.Caption());
    });
    QObject::connect(button, &QAbstractButton::clicked, &control, [&control] { control.click(); });
}

void bindComboBox(QComboBox *combo, ComboBox &control)
{
    follow(combo, control, [combo, &control] {
        showState(combo, control);
        const QSignalBlocker quiet(combo);
        bool same = combo->count() == control.ListCount();
        for (int i = 0; same && i < combo->count(); ++i)
            same = combo->itemText(i) == control.List(i);
        if (!same) {
            combo->clear();
            for (int i = 0; i < control.ListCount(); ++i)
                combo->addItem(control.List(i), control.ItemData(i));
        }
        combo->setCurrentIndex(control.ListIndex());
    });
    QObject::connect(combo, &QComboBox::activated, &control, [combo, &control](int index) {
        control.setListIndex(index);
        // The choice may have been taken back (the list returns to Admin).
        const QSignalBlocker quiet(combo);
        combo->setCurrentIndex(control.ListIndex());
    });
}

void bindTabs(QTabWidget *tabs, TabStrip &control)
{
    follow(tabs, control, [tabs, &control] {
        showState(tabs, control);
        for (int i = 0; i < tabs->count() && i < control.Tabs(); ++i)
            tabs->setTabEnabled(i, control.TabEnabled(i));
        const QSignalBlocker quiet(tabs);
        tabs->setCurrentIndex(control.Tab());
    });
    QObject::connect(tabs, &QTabWidget::currentChanged, &control, [&control](int index) {
        if (index >= 0)
            control.setTab(index);
    });
}

void bindProgress(QProgressBar *bar, ProgressBar &control)
{
    bar->setRange(0, 100);
    bar->setTextVisible(false);
    follow(bar, control, [bar, &control] {
        showState(bar, control);
        bar->setValue(control.Value());
    });
}

void bindTextArea(QPlainTextEdit *edit, TextBox &control)
{
    follow(edit, control, [edit, &control] {
        showState(edit, control);
        edit->setReadOnly(control.Locked());
        if (edit->toPlainText() != control.Text()) {
            const QSignalBlocker quiet(edit);
            edit->setPlainText(control.Text());
            // The newest lines are the ones to see.
            edit->moveCursor(QTextCursor::End);
            edit->ensureCursorVisible();
        }
    });
    QObject::connect(edit, &QPlainTextEdit::textChanged, &control, [edit, &control] {
        if (edit->toPlainText() != control.Text())
            control.setText(edit->toPlainText());
    });
}

void bindSwitch(platform::TwoPositionSwitch *lever, SwitchControl &control)
{
    follow(lever, control, [lever, &control] {
        showState(lever, control);
        lever->setPostPaid(control.PostPaidSide());
    });
    // The lever has moved itself: the control takes the new side and runs its Click.
    QObject::connect(lever, &platform::TwoPositionSwitch::clicked, &control, [lever, &control] {
        if (lever->isPostPaid() != control.PostPaidSide())
            control.click();
    });
}

} // namespace ovpro::config
