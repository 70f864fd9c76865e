#pragma once

#include "platform/widgets/FlexGrid.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QWidget>

// What the configuration dialogs' window tests check of a laid-out window.
namespace windowcheck {

// Every shown piece of text on the page gets the room it asks for: nothing cut off at the
// dialog's size.
inline QStringList clipped(QWidget *page)
{
    QStringList cut;
    for (auto *grid : page->findChildren<platform::FlexGrid *>()) {
        for (int c = 0; c < grid->grid().Cols(); ++c) {
            const QString header = grid->grid().TextMatrix(0, c);
            if (!grid->isColumnHidden(c) && grid->columnWidth(c) < grid->fontMetrics().horizontalAdvance(header) + 6)
                cut << grid->objectName() + QLatin1Char(' ') + header;
        }
    }
    for (QWidget *widget : page->findChildren<QWidget *>()) {
        if (!widget->isVisibleTo(page) || widget->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue;
        const auto *label = qobject_cast<QLabel *>(widget);
        const bool text = label || qobject_cast<QAbstractButton *>(widget) || qobject_cast<QLineEdit *>(widget)
            || qobject_cast<QComboBox *>(widget);
        if (!text)
            continue;
        const QSize need = widget->minimumSizeHint();
        bool fits = widget->width() >= need.width() && widget->height() >= need.height();
        if (label && label->wordWrap())
            fits = widget->height() >= label->heightForWidth(widget->width());
        // Inside its parent, so no neighbour or frame edge covers it.
        if (widget->parentWidget() && !widget->parentWidget()->rect().contains(widget->geometry()))
            fits = false;
        if (!fits)
            cut << widget->objectName() + QLatin1Char(' ') + (label ? label->text().left(30) : QString());
    }
    return cut;
}

// A check that fails while a modal dialog is up returns from the code driving it and leaves the
// dialog up, waiting for an answer: the dialog goes when this leaves scope, so that the failure is
// reported rather than waited on. left (when given) says whether it had to go.
class LeftOpen
{
public:
    explicit LeftOpen(QDialog *dialog, bool *left = nullptr)
        : m_dialog(dialog)
        , m_left(left)
    { }
    ~LeftOpen()
    {
        if (!m_dialog || !m_dialog->isVisible())
            return;
        if (m_left)
            *m_left = true;
        m_dialog->done(QDialog::Rejected);
    }
    LeftOpen(const LeftOpen &) = delete;
    LeftOpen &operator=(const LeftOpen &) = delete;

private:
    QPointer<QDialog> m_dialog;
    bool *m_left;
};

// Types into a grid cell as the operator does: the first key opens the cell's editor, Enter
// hands the text to the grid.
inline void typeIntoCell(platform::FlexGrid *view, int row, int col, const QString &text)
{
    view->setFocus();
    view->grid().setRow(row);
    view->grid().setCol(col);
    QTest::keyClick(view, text.at(0).toLatin1());
    auto *editor = view->findChild<QLineEdit *>();
    QVERIFY(editor);
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    // The grid has taken the text (or refused it) once the editor has closed.
    const QPointer<QLineEdit> open(editor);
    QTRY_VERIFY(!open || !open->isVisible());
}

} // namespace windowcheck
