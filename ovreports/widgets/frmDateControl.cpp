/*
 * Shows a calendar dialog that its owner places by an anchor point and that reports a picked date
 * by a signal. Activating a date hides the window before CalendarDblCliked is emitted, so the slot
 * finds it closed. Placing runs both when the anchor is set and on every show, because the frame's
 * width is only settled once the window is on screen.
 */
#include "ovreports/widgets/frmDateControl.h"

#include "platform/Services.h"

#include <QCalendarWidget>
#include <QShowEvent>
#include <QVBoxLayout>

namespace ovreports {

frmDateControl::frmDateControl(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDateControl"));
    setWindowTitle(QStringLiteral("Select Date"));
    calDate = new QCalendarWidget(this);
    calDate->setObjectName(QStringLiteral("calDate"));
    calDate->setGridVisible(true);
    calDate->setFirstDayOfWeek(Qt::Monday);
    calDate->setSelectedDate(platform::clock().today());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(calDate);
    // QCalendarWidget emits activated on a double click and on Return or Enter.
    connect(calDate, &QCalendarWidget::activated, this, [this] {
        hide();
        emit CalendarDblCliked();
    });
}

void frmDateControl::placeRightEdgeAt(const QPoint &anchor)
{
    m_anchor = anchor;
    m_anchored = true;
    mPlace();
}

void frmDateControl::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame's size is known only once the window is on the screen.
    mPlace();
}

void frmDateControl::mPlace()
{
    // Example: anchor x 800 with a frame 250 wide puts the left edge at 550. Without an anchor the
    // window keeps its own place.
    if (m_anchored)
        move(m_anchor.x() - frameGeometry().width(), m_anchor.y());
}

} // namespace ovreports
