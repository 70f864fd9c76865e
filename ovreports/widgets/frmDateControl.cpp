#include "ovreports/widgets/frmDateControl.h"

#include "platform/Services.h"

#include <QCalendarWidget>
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
    connect(calDate, &QCalendarWidget::activated, this, [this] {
        hide();
        emit CalendarDblCliked();
    });
}

} // namespace ovreports
