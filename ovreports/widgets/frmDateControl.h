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

signals:
    // A date was double clicked; the window is hidden already.
    void CalendarDblCliked();

private:
    QCalendarWidget *calDate = nullptr;
};

} // namespace ovreports
