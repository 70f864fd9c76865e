#pragma once

#include "platform/widgets/FlexGrid.h"

#include <QLineEdit>
#include <QPointer>

namespace ovpos {

// The goods grid with the in-cell editing of the original control: an edit starts on a typed
// character, F2, Enter or a double click, asks BeforeEdit first, passes every typed character
// through KeyPressEdit, and ends with AfterEdit once the text is in the cell (Enter, Tab, a
// click elsewhere or the focus leaving). Escape drops the edit. MouseDown is raised before a
// press moves the current cell, as the control did.
class PosGrid : public platform::FlexGrid
{
    Q_OBJECT

public:
    explicit PosGrid(QWidget *parent = nullptr);
    ~PosGrid() override;

    // Starts editing the current cell; false when BeforeEdit refused or no cell is current.
    // initialText replaces the cell's text in the editor when given.
    bool EditCell(const QString *initialText = nullptr);
    bool isEditing() const { return m_editor != nullptr; }
    QLineEdit *editor() const { return m_editor; }

signals:
    void BeforeEdit(int row, int col, bool &cancel);
    void KeyPressEdit(int row, int col, int &keyAscii);
    void AfterEdit(int row, int col);
    // 1 left, 2 right, 4 middle, as VB numbered the buttons; row and col: the cell under the
    // pointer (-1 outside the cells).
    void MouseDown(int button, int row, int col);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void finishEdit(bool keep);
    // Runs the typed text through KeyPressEdit; what is left is inserted into the editor.
    void typeInto(const QString &text);

    QPointer<QLineEdit> m_editor;
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_finishing = false;
};

} // namespace ovpos
