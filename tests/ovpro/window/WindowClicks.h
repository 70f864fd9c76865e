#pragma once

#include "ovpro/window/OneWinStations.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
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

// The box's text selected and typed over, then left with Tab.
inline void typeOver(QLineEdit *box, const QString &text)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Tab);
}

// A pre-paid session on the station's own panel: the first rate plan picked from the keyboard,
// that many minutes typed over the time boxes, Ready and Start pressed.
inline void startPrePaidByHand(ovpro::frmOV_OneWin &window, int station, const QString &minutes)
{
    ovan21::ucB4Screen *panel = window.ovaB4Screen(static_cast<int16_t>(station - 1));
    QVERIFY(panel && panel->isVisible());
    auto *plans = panel->findChild<QComboBox *>(QStringLiteral("cboUser"));
    QVERIFY(plans && plans->isEnabled());
    plans->setFocus();
    QTest::keyClick(plans, Qt::Key_Down);
    QTest::mouseClick(panel->findChild<QRadioButton *>(QStringLiteral("optTime")), Qt::LeftButton);
    typeOver(panel->findChild<QLineEdit *>(QStringLiteral("txt1stValue")), QStringLiteral("0"));
    typeOver(panel->findChild<QLineEdit *>(QStringLiteral("txt2ndValue")), minutes);
    for (const char *name : { "cmdReady", "cmdAction" }) {
        auto *button = panel->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QVERIFY(panel->CanEnd());
}

// The pre-paid session on the station's own panel ended and paid with the panel's buttons.
inline void payPrePaidByHand(ovpro::frmOV_OneWin &window, int station)
{
    ovan21::ucB4Screen *panel = window.ovaB4Screen(static_cast<int16_t>(station - 1));
    QVERIFY(panel);
    for (const char *name : { "cmdAction", "cmbSave" }) {
        auto *button = panel->findChild<QPushButton *>(QLatin1String(name));
        QVERIFY2(button && button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }
}
