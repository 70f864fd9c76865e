/*
 * Puts a line editor over the current cell of a flex grid and runs an edit through signals.
 * EditCell opens the editor once BeforeEdit allows it, typeInto passes each typed character
 * through KeyPressEdit, and finishEdit closes the editor, writing the text and raising AfterEdit
 * when the edit is kept. While the editor is open, its keys and focus come back through
 * eventFilter. m_editor, m_editRow and m_editCol carry the open edit between these calls, and a
 * mouse press commits it before MouseDown is raised.
 */
#include "panes/ovpos/PosGrid.h"

#include "platform/grid/FlexGridModel.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace ovpos {
namespace {

// Left gives 1, right 2 and middle 4; any other button gives 0.
int vbButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// Text a key press types: printable characters and backspace, not navigation or Enter.
bool typesText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    // Enter (13), Tab (9) and Escape (27) fall below 32 and give false; backspace (8) is kept for
    // typeInto.
    const char16_t first = text.at(0).unicode();
    return first >= 32 || first == 8;
}

} // namespace

PosGrid::PosGrid(QWidget *parent)
    : platform::FlexGrid(parent)
{ }

PosGrid::~PosGrid() = default;

bool PosGrid::EditCell(const QString *initialText)
{
    if (m_editor)
        return true;
    const int row = grid().Row();
    const int col = grid().Col();
    if (row < grid().FixedRows() || col < grid().FixedCols() || row >= grid().Rows() || col >= grid().Cols())
        return false;
    bool cancel = false;
    emit BeforeEdit(row, col, cancel);
    if (cancel)
        return false;
    m_editRow = row;
    m_editCol = col;
    // The editor sits in the viewport, whose coordinates visualRect gives, so it lands on the
    // cell.
    auto *editor = new QLineEdit(viewport());
    editor->setObjectName(QStringLiteral("cellEditor"));
    editor->setFrame(false);
    editor->setText(initialText ? *initialText : grid().TextMatrix(row, col));
    editor->setGeometry(visualRect(model()->index(row, col)));
    editor->installEventFilter(this);
    m_editor = editor;
    editor->show();
    editor->setFocus(Qt::OtherFocusReason);
    // When opened on the cell's own text, all of it is selected so the first typed key replaces
    // it.
    if (!initialText)
        editor->selectAll();
    return true;
}

void PosGrid::finishEdit(bool keep)
{
    if (!m_editor || m_finishing)
        return;
    m_finishing = true;
    const QString text = m_editor->text();
    QLineEdit *editor = m_editor;
    // Cleared before hide, so a FocusOut that hiding raises finds no edit left to close.
    m_editor = nullptr;
    const bool hadFocus = editor->hasFocus();
    editor->removeEventFilter(this);
    editor->hide();
    // Deleted later, not now, because this can run inside the editor's own event filter.
    editor->deleteLater();
    const int row = m_editRow;
    const int col = m_editCol;
    m_finishing = false;
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    // A cell removed while editing, by a grid that shrank, drops the text.
    if (!keep || row >= grid().Rows() || col >= grid().Cols())
        return;
    grid().setTextMatrix(row, col, text);
    emit AfterEdit(row, col);
}

void PosGrid::typeInto(const QString &text)
{
    for (const QChar ch : text) {
        int keyAscii = ch.unicode();
        emit KeyPressEdit(m_editRow, m_editCol, keyAscii);
        // A handler may end the edit, or set the code to 0, which drops the character.
        if (!m_editor || keyAscii == 0)
            continue;
        if (keyAscii == 8)
            m_editor->backspace();
        else
            m_editor->insert(QString(QChar(keyAscii)));
    }
}

void PosGrid::keyPressEvent(QKeyEvent *event)
{
    if (!isEnabled())
        return;
    if (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        EditCell();
        return;
    }
    // Backspace starts no edit; any other printable key opens an empty editor and is typed into
    // it.
    if (typesText(event) && event->text().at(0).unicode() != 8) {
        // A key the cell refuses starts no edit: the cell keeps what it held.
        const QString empty;
        if (EditCell(&empty)) {
            typeInto(event->text());
            if (m_editor && m_editor->text().isEmpty())
                finishEdit(false);
        }
        return;
    }
    platform::FlexGrid::keyPressEvent(event);
}

bool PosGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return platform::FlexGrid::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            finishEdit(true);
            return true;
        case Qt::Key_Escape:
            finishEdit(false);
            return true;
        default:
            break;
        }
        // Typed here rather than by the editor, so KeyPressEdit sees each character; other keys,
        // such as arrows, reach the editor.
        if (typesText(key)) {
            typeInto(key->text());
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        finishEdit(true);
    }
    return false;
}

void PosGrid::mousePressEvent(QMouseEvent *event)
{
    // An open edit is committed first, so MouseDown handlers read the cell's new text.
    finishEdit(true);
    const QPoint at = event->position().toPoint();
    emit MouseDown(vbButton(event->button()), rowAt(at.y()), columnAt(at.x()));
    platform::FlexGrid::mousePressEvent(event);
}

void PosGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base runs first, so the double-clicked cell is current when EditCell reads Row and Col.
    platform::FlexGrid::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton)
        EditCell();
}

void PosGrid::scrollContentsBy(int dx, int dy)
{
    platform::FlexGrid::scrollContentsBy(dx, dy);
    if (m_editor)
        m_editor->setGeometry(visualRect(model()->index(m_editRow, m_editCol)));
}

} // namespace ovpos
