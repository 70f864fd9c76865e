#pragma once

#include <QDialog>

class QCalendarWidget;

namespace ovreports {

// "Select Date": a month calendar; a double click on a date picks it. The window opens on
// today's date when it is made and then keeps the date last shown.
class frmDateControl : public QDialog
{
    Q_OBJECT

public:
    explicit frmDateControl(QWidget *parent = nullptr);

    QCalendarWidget *Calendar() const { return calDate; }

    // The window's frame shows with its right edge at anchor's x and its top at anchor's y.
    void placeRightEdgeAt(const QPoint &anchor);

protected:
    void showEvent(QShowEvent *event) override;

signals:
    // A date was double clicked; the window is hidden already.
    void CalendarDblCliked();

private:
    void mPlace();

    QCalendarWidget *calDate = nullptr;
    QPoint m_anchor;
    bool m_anchored = false;
};

} // namespace ovreports
