/*
 * Implements FormDialog, the modal window that turns Escape into a click on the logic's Cancel
 * button and F1 into a click on its Help button, and sends every close through the logic's
 * QueryUnload check. Unload raises m_unloading around close() so that closeEvent reports unload
 * mode 1; a close from the close box reports 0. The make helpers each create one widget and bind
 * it to its control at once. grid widens columns in the grid's twips until headers and named texts
 * fit, then sizes the view from the shown columns' pixel widths.
 */
#include "ovpro/config/widgets/FormWidgets.h"

#include "ovpro/config/widgets/FormBinding.h"
#include "platform/widgets/FlexGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

namespace ovpro::config {

FormDialog::FormDialog(CommandButton &cancel, CommandButton &help, QueryUnload queryUnload, QWidget *parent)
    : QDialog(parent)
    , m_cancel(cancel)
    , m_help(help)
    , m_queryUnload(std::move(queryUnload))
{
    setModal(true);
    // F1 is routed to the logic's Help button in keyPressEvent, so the title bar's own help button
    // is removed.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}

void FormDialog::ShowModal()
{
    // m_unloading is true only inside Unload's close(); clearing it here means a close-box close
    // during this showing reports mode 0.
    m_unloading = false;
    // exec() blocks until closeEvent calls done(), or until the logic hides the window.
    exec();
}

void FormDialog::Hide()
{
    hide();
}

void FormDialog::Unload()
{
    // close() sends the close event at once, so closeEvent sees the flag and passes unload mode 1;
    // clearing it afterwards returns later close-box closes to mode 0.
    m_unloading = true;
    close();
    m_unloading = false;
}

// QDialog calls reject on Escape; clicking the Cancel control lets the logic's Cancel handler
// decide whether and how the window goes, rather than closing it here.
void FormDialog::reject()
{
    // Escape is the Cancel button.
    m_cancel.click();
}

void FormDialog::closeEvent(QCloseEvent *event)
{
    // The logic sets cancel to keep the window open; with no QueryUnload the close always goes
    // ahead.
    bool cancel = false;
    if (m_queryUnload)
        m_queryUnload(cancel, m_unloading ? 1 : 0);
    if (cancel) {
        event->ignore();
        return;
    }
    // Not QDialog's own close, which would press Cancel (reject) once more.
    event->accept();
    // done() ends the exec() started by ShowModal and hides the window.
    done(QDialog::Rejected);
}

void FormDialog::keyPressEvent(QKeyEvent *event)
{
    // Keys other than F1 reach QDialog, which turns Escape into reject and Enter into the default
    // button.
    if (event->key() == Qt::Key_F1) {
        m_help.click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ovpro::config

namespace ovpro::config::make {

QLabel *note(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

QLabel *noteFor(FormControl &control, const QString &text)
{
    QLabel *label = note(text);
    bindControl(label, control);
    return label;
}

QLabel *caption(const QString &text, QWidget *buddy)
{
    auto *label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

QCheckBox *check(CheckBox &control, const QString &text)
{
    auto *box = new QCheckBox(text);
    bindCheckBox(box, control);
    return box;
}

QRadioButton *option(OptionButton &control, const QString &text)
{
    auto *button = new QRadioButton(text);
    bindOption(button, control);
    return button;
}

QLineEdit *textBox(TextBox &control, int minimumChars)
{
    auto *edit = new QLineEdit;
    bindTextBox(edit, control);
    // One '0' digit's width times minimumChars, plus 12 pixels for the frame: at 7 px a digit, 5
    // chars give 47 px. Zero or a negative count keeps the default width.
    if (minimumChars > 0)
        edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('0')) * minimumChars + 12);
    return edit;
}

QPushButton *button(CommandButton &control, const QString &text)
{
    auto *push = new QPushButton(text);
    // A push button that is not auto-default never becomes the Enter target when it takes focus.
    push->setAutoDefault(false);
    bindButton(push, control);
    return push;
}

QGroupBox *frame(FormControl &control, const QString &title)
{
    auto *group = new QGroupBox(title);
    bindControl(group, control);
    return group;
}

QLabel *picture(FormControl &control, QStyle::StandardPixmap which)
{
    auto *label = new QLabel;
    label->setPixmap(QApplication::style()->standardIcon(which).pixmap(32, 32));
    label->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    bindControl(label, control);
    return label;
}

void fitColumn(platform::FlexGrid *view, int col, const QStringList &texts)
{
    platform::FlexGridModel &cells = view->grid();
    const QFontMetrics metrics = view->fontMetrics();
    for (const QString &text : texts) {
        const int pixels = metrics.horizontalAdvance(text) + 12;
        // The grid's column widths are in twips, 1440 to the inch, so pixels are converted at the
        // view's logical DPI: 84 px at 96 dpi gives 84 * 1440 / 96 = 1260 twips. std::max keeps a
        // zero DPI from dividing by zero.
        const int twips = pixels * 1440 / std::max(1, view->logicalDpiX());
        if (cells.ColWidth(col) < twips)
            cells.setColWidth(col, twips);
    }
}

platform::FlexGrid *grid(GridControl &control, int visibleRows, const QList<QPair<int, QStringList>> &fits)
{
    auto *view = new platform::FlexGrid(control.grid());
    bindControl(view, control);
    platform::FlexGridModel &cells = control.grid();
    for (int c = 0; c < cells.Cols(); ++c)
        fitColumn(view, c, { cells.TextMatrix(0, c) });
    for (const auto &[col, texts] : fits)
        fitColumn(view, col, texts);
    // 4 px of frame plus the vertical scroll bar's width, then each shown column's pixel width
    // from the view.
    int width = 4 + view->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < cells.Cols(); ++c) {
        if (!cells.ColHidden(c))
            width += view->columnWidth(c);
    }
    view->setMinimumWidth(width);
    // One row per visible row plus one for the header, plus 4 px of frame: at 20 px rows, 8
    // visible rows give 20 * 9 + 4 = 184 px.
    view->setMinimumHeight(view->verticalHeader()->defaultSectionSize() * (visibleRows + 1) + 4);
    return view;
}

} // namespace ovpro::config::make
