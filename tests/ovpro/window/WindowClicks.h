#pragma once

#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"

#include <QComboBox>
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

// Ends the post-paid session on the panel (unless it is ended already), times it and picks the
// first rate plan from the keyboard, with the panel's own buttons.
inline void endAndPrice(ovpro::frmOV_OneWin &window, bool ended = false)
{
    if (!ended)
        clickOnThePanel(window, "cmbFinish");
    clickOnThePanel(window, "cmbTime");
    auto *plans = window.ovaScreen()->findChild<QComboBox *>(QStringLiteral("cboUser"));
    QVERIFY(plans && plans->isEnabled());
    plans->setFocus();
    QTest::keyClick(plans, Qt::Key_Down);
    QCOMPARE(plans->currentText(), QStringLiteral("Example1"));
}
