#pragma once

#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"

#include <QPushButton>
#include <QTest>

// The operator clicks the station's row in the grid.
inline void selectStation(ovpro::frmOV_OneWin &window, int station)
{
    platform::FlexGrid *grid = window.fgSystems();
    const QPoint at = grid->visualRect(grid->model()->index(station, ovpro::onewincols::ColName)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
}

// The operator clicks one of the post-paid panel's buttons.
inline void clickOnThePanel(ovpro::frmOV_OneWin &window, const char *name)
{
    auto *button = window.ovaScreen()->findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button && button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}
