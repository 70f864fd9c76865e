#pragma once

#include "platform/VbColor.h"
#include "platform/grid/FlexGridModel.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The controls of the console's configuration dialogs as their logic sees them, without a
// window: what the forms' code sets and reads (values, texts, enabled, locked, colours) and the
// handler each control runs. Setting a value or a text by code runs the control's handler just
// as the operator's input does; the dialogs' load steps rely on it. A handler's run-time error
// stops the handler and goes no further (handlers that report theirs have done so). The windows
// bind their widgets to these objects (ovpro/config/widgets/FormBinding.h); tests drive them
// directly.
namespace ovpro::config {

// A dialog's window as its logic drives it.
class IFormView
{
public:
    virtual ~IFormView() = default;
    // Shows the window modally; returns once it is hidden or unloaded.
    virtual void ShowModal() = 0;
    // The window hides itself and stays loaded.
    virtual void Hide() = 0;
    // The window closes, unloaded by code (not from its close box).
    virtual void Unload() = 0;
};

class FormControl : public QObject
{
    Q_OBJECT

public:
    // name: the control's name on its form (also its objectName and its widget's).
    explicit FormControl(const QString &name, QObject *parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    // Asks the window to put the focus into the control.
    void setFocus() { emit focusRequested(); }

signals:
    // Something the window shows of the control changed.
    void changed();
    // The logic asks for the keyboard focus on this control.
    void focusRequested();

protected:
    void notify() { emit changed(); }

private:
    bool m_enabled = true;
    bool m_visible = true;
};

// A label whose text the logic sets (tips that follow a choice).
class Label : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

private:
    QString m_caption;
};

// Check box values.
enum CheckValue : int16_t {
    vbUnchecked = 0,
    vbChecked = 1,
    vbGrayed = 2,
};

class CheckBox : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;

    int16_t Value() const { return m_value; }
    // Runs Click when the value changes.
    void setValue(int16_t value);
    // Only a value of 1 counts as ticked; the grey state does not.
    bool Ticked() const { return m_value == vbChecked; }
    // The operator's click (on an enabled box): a ticked box clears, any other ticks.
    void click();

    std::function<void()> Click;

private:
    int16_t m_value = vbUnchecked;
};

// One option of a group: choosing it clears the others of its group.
class OptionButton : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;

    // The options that exclude each other.
    static void group(std::initializer_list<OptionButton *> options);

    bool Value() const { return m_value; }
    // True clears the group's other options and, when this one was not chosen, runs Click.
    void setValue(bool value);
    // The operator's click on an enabled option.
    void click();

    std::function<void()> Click;

private:
    bool m_value = false;
    std::shared_ptr<std::vector<OptionButton *>> m_group;
};

class TextBox : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;

    QString Text() const { return m_text; }
    // Runs Change when the text changes (MaxLength limits typing only, as it always did).
    void setText(const QString &text);

    // A locked box takes no typing but keeps its focus and its text.
    bool Locked() const { return m_locked; }
    void setLocked(bool locked);
    // None: the window's own colour.
    std::optional<platform::OleColor> BackColor() const { return m_backColor; }
    void setBackColor(platform::OleColor color);
    // 0: no limit.
    int MaxLength() const { return m_maxLength; }
    void setMaxLength(int length) { m_maxLength = length; }

    // What KeyPress makes of a key the operator typed (0: swallowed).
    int16_t keyPress(int16_t keyAscii);
    // The operator typing: each character goes through KeyPress, then into the end of the text
    // (backspace, 8, takes the last character away); nothing while the box is locked or
    // disabled.
    void type(const QString &keys);
    // The focus leaves the box.
    void loseFocus();

    std::function<void()> Change;
    std::function<void(int16_t &keyAscii)> KeyPress;
    std::function<void()> LostFocus;

private:
    QString m_text;
    bool m_locked = false;
    std::optional<platform::OleColor> m_backColor;
    int m_maxLength = 0;
};

class CommandButton : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;
    // The operator's click: runs Click when the button is enabled and shown.
    void click();
    std::function<void()> Click;

    // A caption the logic sets; empty: the one the window gives the button.
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

private:
    QString m_caption;
};

// The two-position switch that chooses the kind of station panel shown: one position, read as
// the pre-paid side and written as the post-paid side. Setting it by code runs no Click; only
// the operator's click does.
class SwitchControl : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;

    bool PrePaidSide() const { return !m_postPaid; }
    bool PostPaidSide() const { return m_postPaid; }
    void setPostPaidSide(bool postPaid);
    // The operator moving the switch (when enabled): the other side, then Click.
    void click();

    std::function<void()> Click;

private:
    bool m_postPaid = true;
};

// A drop-down list with a number kept for each entry.
class ComboBox : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;

    void Clear();
    void AddItem(const QString &text, const QVariant &itemData = {});
    int ListCount() const { return static_cast<int>(m_items.size()); }
    QString List(int index) const;
    QVariant ItemData(int index) const;
    // -1: nothing chosen.
    int ListIndex() const { return m_listIndex; }
    // Runs Click when the choice changes.
    void setListIndex(int index);
    QString Text() const { return m_listIndex < 0 ? QString() : List(m_listIndex); }

    std::function<void()> Click;

private:
    struct Item
    {
        QString text;
        QVariant data;
    };
    std::vector<Item> m_items;
    int m_listIndex = -1;
};

// The tabbed control: the current tab, and which tabs can be chosen.
class TabStrip : public FormControl
{
    Q_OBJECT

public:
    TabStrip(const QString &name, const QStringList &captions, QObject *parent = nullptr);

    int Tabs() const { return static_cast<int>(m_captions.size()); }
    QString TabCaption(int index) const { return m_captions.value(index); }
    bool TabEnabled(int index) const;
    void setTabEnabled(int index, bool enabled);
    int Tab() const { return m_tab; }
    // Runs Click when the tab changes.
    void setTab(int index);

    std::function<void()> Click;

private:
    QStringList m_captions;
    QList<bool> m_enabled;
    int m_tab = 0;
};

// A bar that shows a percentage.
class ProgressBar : public FormControl
{
    Q_OBJECT

public:
    using FormControl::FormControl;
    int Value() const { return m_value; }
    void setValue(int value);

private:
    int m_value = 0;
};

// A grid control: the grid itself (platform::FlexGridModel) with the control's enabled state.
class GridControl : public FormControl
{
    Q_OBJECT

public:
    explicit GridControl(const QString &name, QObject *parent = nullptr);
    // The shape the dialogs give their grids: the header row with these captions over columns of
    // these widths (twips), the first fixedCols columns fixed, no data row yet, editable.
    void setUp(const QStringList &headers, const QList<int> &widths, int fixedCols = 0);
    platform::FlexGridModel &grid() { return *m_grid; }
    const platform::FlexGridModel &grid() const { return *m_grid; }

private:
    platform::FlexGridModel *m_grid;
};

// The shared helper's EnableControls on these controls: every control gets the flag as its
// Enabled state; a text box is also locked while disabled and takes the window colour
// when enabled, the button face when not; a grid's scrollable cells take the same colours.
void EnableControls(bool enable, std::initializer_list<FormControl *> controls);

} // namespace ovpro::config
