#include "ovpro/config/FormControls.h"

#include "common/modErrorHandling.h"
#include "platform/vbrt/Convert.h"

namespace ovpro::config {
namespace {

// A handler's run-time error goes no further than the handler: the procedures that report
// their errors have done so, and an event handler without a handler of its own must not take
// the window down with it.
template <typename Handler, typename... Args> void run(const Handler &handler, Args &...args)
{
    if (handler)
        common::ignoringErrors([&] { handler(args...); });
}

} // namespace

FormControl::FormControl(const QString &name, QObject *parent)
    : QObject(parent)
{
    setObjectName(name);
}

void FormControl::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    notify();
}

void FormControl::setVisible(bool visible)
{
    if (m_visible == visible)
        return;
    m_visible = visible;
    notify();
}

void Label::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    notify();
}

void CheckBox::setValue(int16_t value)
{
    // Values outside vbUnchecked..vbGrayed raise 380 and the box keeps its value.
    if (value < vbUnchecked || value > vbGrayed)
        vbrt::raise(380, QStringLiteral("Invalid property value"));
    if (m_value == value)
        return;
    m_value = value;
    notify();
    // Click runs after notify() on every change, including one made by code, not only by click().
    run(Click);
}

void CheckBox::click()
{
    // A disabled or hidden box ignores the click; a grayed box (vbGrayed) becomes checked, as does
    // an unchecked one.
    if (!Enabled() || !Visible())
        return;
    setValue(m_value == vbChecked ? vbUnchecked : vbChecked);
}

void OptionButton::group(std::initializer_list<OptionButton *> options)
{
    // The members share one list; grouping a button again replaces its old group.
    auto members = std::make_shared<std::vector<OptionButton *>>(options);
    for (OptionButton *option : options)
        option->m_group = members;
}

void OptionButton::setValue(bool value)
{
    if (m_value == value)
        return;
    m_value = value;
    if (value && m_group) {
        for (OptionButton *other : *m_group) {
            // The button that was on is cleared directly, so it gets notify() but no Click; only
            // the newly chosen button fires Click.
            if (other != this && other->m_value) {
                other->m_value = false;
                other->notify();
            }
        }
    }
    notify();
    if (value)
        run(Click);
}

void OptionButton::click()
{
    if (Enabled() && Visible())
        setValue(true);
}

void TextBox::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    notify();
    run(Change);
}

void TextBox::setLocked(bool locked)
{
    if (m_locked == locked)
        return;
    m_locked = locked;
    notify();
}

void TextBox::setBackColor(platform::OleColor color)
{
    if (m_backColor == color)
        return;
    m_backColor = color;
    notify();
}

int16_t TextBox::keyPress(int16_t keyAscii)
{
    // The key is handed to the handler as an lvalue and read back afterwards, so type() acts on
    // whatever the handler left in it.
    run(KeyPress, keyAscii);
    return keyAscii;
}

void TextBox::type(const QString &keys)
{
    for (const QChar ch : keys) {
        // Checked before every character, since a handler run for the previous key may disable or
        // lock the box.
        if (!Enabled() || m_locked)
            return;
        const int16_t key = keyPress(static_cast<int16_t>(ch.unicode()));
        // A key the handler turned into 0 is dropped.
        if (key == 0)
            continue;
        if (key == 8) {
            // Backspace (8) removes the last character; on an empty text the text stays empty.
            setText(m_text.left(m_text.size() - 1));
            continue;
        }
        // A MaxLength of 0 means no limit; at the limit further characters are dropped, but a
        // backspace still works.
        if (m_maxLength > 0 && m_text.size() >= m_maxLength)
            continue;
        setText(m_text + QChar(key));
    }
}

void TextBox::loseFocus()
{
    run(LostFocus);
}

void CommandButton::click()
{
    if (Enabled() && Visible())
        run(Click);
}

void CommandButton::setCaption(const QString &caption)
{
    if (m_caption == caption)
        return;
    m_caption = caption;
    notify();
}

void SwitchControl::setPostPaidSide(bool postPaid)
{
    if (m_postPaid == postPaid)
        return;
    m_postPaid = postPaid;
    notify();
}

void SwitchControl::click()
{
    if (!Enabled() || !Visible())
        return;
    setPostPaidSide(!m_postPaid);
    run(Click);
}

void ComboBox::Clear()
{
    m_items.clear();
    // The selection goes back to -1 without firing Click.
    m_listIndex = -1;
    notify();
}

void ComboBox::AddItem(const QString &text, const QVariant &itemData)
{
    m_items.push_back({ text, itemData });
    notify();
}

QString ComboBox::List(int index) const
{
    if (index < 0 || index >= ListCount())
        vbrt::raise(381, QStringLiteral("Invalid property array index"));
    return m_items[size_t(index)].text;
}

QVariant ComboBox::ItemData(int index) const
{
    if (index < 0 || index >= ListCount())
        vbrt::raise(381, QStringLiteral("Invalid property array index"));
    return m_items[size_t(index)].data;
}

void ComboBox::setListIndex(int index)
{
    // -1 (no selection) is allowed; any other index outside the list raises 380.
    if (index < -1 || index >= ListCount())
        vbrt::raise(380, QStringLiteral("Invalid property value"));
    if (m_listIndex == index)
        return;
    m_listIndex = index;
    notify();
    run(Click);
}

TabStrip::TabStrip(const QString &name, const QStringList &captions, QObject *parent)
    : FormControl(name, parent)
    , m_captions(captions)
{
    // Every tab starts enabled; TabEnabled gives false for an index outside the strip instead of
    // raising.
    for (int i = 0; i < captions.size(); ++i)
        m_enabled.append(true);
}

bool TabStrip::TabEnabled(int index) const
{
    return m_enabled.value(index, false);
}

void TabStrip::setTabEnabled(int index, bool enabled)
{
    if (index < 0 || index >= Tabs())
        vbrt::raise(381, QStringLiteral("Invalid property array index"));
    if (m_enabled[index] == enabled)
        return;
    m_enabled[index] = enabled;
    notify();
}

void TabStrip::setTab(int index)
{
    if (index < 0 || index >= Tabs())
        vbrt::raise(380, QStringLiteral("Invalid property value"));
    if (m_tab == index)
        return;
    m_tab = index;
    notify();
    run(Click);
}

void ProgressBar::setValue(int value)
{
    if (m_value == value)
        return;
    m_value = value;
    notify();
}

GridControl::GridControl(const QString &name, QObject *parent)
    : FormControl(name, parent)
    , m_grid(new platform::FlexGridModel(this))
{ }

void GridControl::setUp(const QStringList &headers, const QList<int> &widths, int fixedCols)
{
    // Leaves only the header row; a column with no width given gets -1.
    m_grid->setCols(static_cast<int>(headers.size()));
    m_grid->setFixedCols(fixedCols);
    m_grid->setRows(1);
    for (int c = 0; c < headers.size(); ++c) {
        m_grid->setTextMatrix(0, c, headers.at(c));
        m_grid->setColWidth(c, widths.value(c, -1));
    }
    m_grid->setEditable(platform::flexEDKbdMouse);
}

void EnableControls(bool enable, std::initializer_list<FormControl *> controls)
{
    // Enabled controls take the window background colour, disabled ones the button-face colour.
    const platform::OleColor colour = enable ? platform::vbcolor::WindowBackground : platform::vbcolor::ButtonFace;
    for (FormControl *control : controls) {
        if (!control)
            continue;
        // Errors are ignored one control at a time, so one failing control does not stop the rest.
        common::ignoringErrors([&] {
            control->setEnabled(enable);
            if (auto *box = qobject_cast<TextBox *>(control)) {
                box->setLocked(!enable);
                box->setBackColor(colour);
            } else if (auto *grid = qobject_cast<GridControl *>(control)) {
                platform::FlexGridModel &cells = grid->grid();
                // Only a grid with body cells is coloured, from its first non-fixed cell to its
                // last; header cells keep their colour.
                if (cells.Rows() > cells.FixedRows() && cells.Cols() > cells.FixedCols()) {
                    cells.setCell(platform::flexcpBackColor, cells.FixedRows(), cells.FixedCols(), cells.Rows() - 1,
                        cells.Cols() - 1, QVariant::fromValue<platform::OleColor>(colour));
                }
            }
        });
    }
}

} // namespace ovpro::config
