#pragma once

#include "ovdblib/MainDatabase.h"
#include "ovdblib/clsStringData.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOV_Options.h"
#include "ovpro/core/clsOV_Strings.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "ovpro/window/OneWinControlTimer.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/frmOV_OneWin.h"
#include "panes/ovan14/ctlOvan14.h"
#include "panes/ovan21/ucB4Screen.h"
#include "panes/ovpos/PosGrid.h"
#include "panes/ovpos/ucPOS.h"
#include "platform/AppPaths.h"
#include "platform/db/Connection.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"
#include "tests/support/GuardPeer.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

// A hall whose console is the real main window over the real root object, on whatever program
// folder and settings file are current: the crash-recovery child, the test that restarts after
// it, and the README's picture all build it the same way.
namespace recoveryhall {

// The main database of a hall with that many stations, made when there is none yet.
inline void prepareDatabase(int stations)
{
    const QString path = platform::joinPath(platform::dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName));
    if (!QFile::exists(path))
        ovdblib::CreateNewMainDatabase(path);
    db::Connection connection;
    connection.Open(path);
    // StringID 9 is the number of stations.
    connection.Execute(
        QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=?"), { QString::number(stations), 9 });
}

// The daily log copied into that folder, as the Advanced tab stores it.
inline void switchLogCopyOn(const QString &folder)
{
    const QString path = platform::joinPath(platform::dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName));
    db::Connection connection;
    connection.Open(path);
    const auto set = [&](int id, const QString &text) {
        connection.Execute(QStringLiteral("UPDATE StringData SET StringDesc=? WHERE StringID=?"), { text, id });
    };
    set(ovdblib::eLogCopyPath, folder);
    set(ovdblib::eCreateLogCopy, QStringLiteral("1"));
}

// A small bar's goods list.
inline void stockGoods()
{
    const QString path = platform::joinPath(platform::dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName));
    db::Connection connection;
    connection.Open(path);
    const QList<QPair<QString, double>> goods
        = { { QStringLiteral("Coffee"), 1.2 }, { QStringLiteral("Cola"), 1.5 }, { QStringLiteral("Crisps"), 0.9 },
              { QStringLiteral("Printing (page)"), 0.1 }, { QStringLiteral("Headset hire"), 2.0 } };
    int id = 0;
    for (const auto &item : goods)
        connection.Execute(QStringLiteral("INSERT INTO Goods VALUES (?, ?, ?)"), { ++id, item.first, item.second });
}

// Station n's guard on loopback: 127.0.0.11 for station 1, 127.0.0.12 for station 2, ...
inline QString guardAddress(int station)
{
    return QStringLiteral("127.0.0.%1").arg(10 + station);
}

// The PC records of a hall with that many stations, each naming its guard's loopback address.
inline void placeGuards(int stations)
{
    const QString path = platform::joinPath(platform::dllFolder(), QString::fromLatin1(ovdblib::MainDatabaseFileName));
    db::Connection connection;
    connection.Open(path);
    for (int n = 1; n <= stations; ++n)
        connection.Execute(QStringLiteral("INSERT OR REPLACE INTO PCItems VALUES (?, ?, '', ' ')"),
            { QStringLiteral("PC %1").arg(n), guardAddress(n) });
}

// The root object of a console without guards or hooks, saving for recovery every minute, and
// its daily log opened as the start-up opens it.
inline std::unique_ptr<ovpro::clsOV_Main> makeRoot(ovpro::ComponentRegistry &components)
{
    ovpro::clsOV_Main::Setup setup;
    setup.guardEndpoints = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), testsupport::GuardPeer::freePort(),
        testsupport::GuardPeer::freePort() };
    auto root = std::make_unique<ovpro::clsOV_Main>(components, setup);
    const auto settings = root->OV_RegSettings()->OVRegItem();
    settings->setUseWardenGeneral(false);
    settings->setUseHooks(false);
    settings->setUsePrint(false);
    settings->setHidePatronAccnt(true);
    settings->setAutorecoveryMin(1);
    settings->setFormWidth(13500);
    settings->setFormHeight(9000);
    auto strings = root->OV_Options()->Strings();
    strings->setLogFileDefault(platform::programFolder());
    root->StartLogFile();
    ovpro::AppendData(*root, QString(), 0);
    return root;
}

// The helpers below that work a window's controls say why they could not (a control missing, a
// pane that takes nothing typed), or nothing when they did: a test fails its own row with it, the
// child process its step, and neither takes down the rest of the suite.

// The control of that name on the panel, or null.
template <typename T> T *child(const QWidget *parent, const char *name)
{
    return parent->findChild<T *>(QLatin1String(name));
}

// A click on the panel's button of that name.
inline QString click(const QWidget *panel, const char *name)
{
    auto *button = child<QPushButton>(panel, name);
    if (!button)
        return QStringLiteral("no button %1").arg(QLatin1String(name));
    button->click();
    return {};
}

// The panel's combo box of that name set to "Example1", as the operator picks it.
inline QString pickExample1(const QWidget *panel, const char *name)
{
    auto *list = child<QComboBox>(panel, name);
    const int index = list ? list->findText(QStringLiteral("Example1")) : -1;
    if (index < 0)
        return QStringLiteral("no Example1 in %1").arg(QLatin1String(name));
    list->setCurrentIndex(index);
    emit list->activated(index);
    return {};
}

// The window's own state and station procedures.
inline ovpro::OneWinStations &stations(ovpro::frmOV_OneWin &w)
{
    return w.controllers().stations;
}

// The operator's click on a station's row: the panel in front goes back into the record of the
// station left, and a post-paid station's record comes onto the shared panel.
inline void select(ovpro::frmOV_OneWin &w, int station)
{
    w.mbGetOWDetailsFromOvan(stations(w).mnSelectedStation());
    w.fgSystems()->grid().setRow(station);
    if (!stations(w).oneWindow()->OWMembers()->item(station)->LocalDefault())
        w.mbGetOWDetailsForOvan(static_cast<int16_t>(station));
}

// A post-paid session started on the shared panel for that station.
inline void startPostPaid(ovpro::frmOV_OneWin &w, int station)
{
    // The rate plan is chosen at the end of a post-paid session (the list is locked until then).
    select(w, station);
    w.ovaScreen()->Start();
}

// A pre-paid session of "Example1" for h:mm bought by time on that station's own panel.
inline QString startPrePaid(ovpro::frmOV_OneWin &w, int station, const QString &hours, const QString &minutes)
{
    const auto element = static_cast<int16_t>(station - 1);
    w.mbLoadControls(element);
    stations(w).oneWindow()->OWMembers()->item(station)->setLocalDefault(true);
    select(w, station);
    auto *panel = w.ovaB4Screen(element);
    // The operator sees the panel (which builds its controls when first shown).
    panel->show();
    QString why = pickExample1(panel, "cboUser");
    auto *byTime = child<QRadioButton>(panel, "optTime");
    auto *first = child<QLineEdit>(panel, "txt1stValue");
    auto *second = child<QLineEdit>(panel, "txt2ndValue");
    if (why.isEmpty() && !(byTime && first && second))
        why = QStringLiteral("the pre-paid panel has no time to type");
    if (!why.isEmpty())
        return why;
    byTime->click();
    first->setText(hours);
    second->setText(minutes);
    why = click(panel, "cmdReady");
    return why.isEmpty() ? click(panel, "cmdAction") : why;
}

// A post-paid session on that station ended and paid: its amount goes into the takings.
inline void paidSession(ovpro::frmOV_OneWin &w, int station, double amount)
{
    startPostPaid(w, station);
    w.ovaScreen()->StopTime();
    w.ovaScreen()->setLogString(
        QStringLiteral("PC %1, 10:00,10:30,0:30||Example1:\u00a3%2, \u00a3%2").arg(station).arg(amount, 0, 'f', 2));
    // The panel's own Save frees it before it raises the event.
    w.ovaScreen()->setInUse(false);
    w.controllers().sessions.ovaScreen_SaveClick(amount, amount, 0, QString());
}

// Ends the post-paid session the shared panel shows, times it, prices it at "Example1" and saves
// it with the panel's own buttons, as the operator does.
inline QString endAndSaveOnThePanel(ovpro::frmOV_OneWin &w)
{
    auto *panel = w.ovaScreen();
    QString why = click(panel, "cmbFinish");
    if (why.isEmpty())
        why = click(panel, "cmbTime");
    if (why.isEmpty())
        why = pickExample1(panel, "cboUser");
    return why.isEmpty() ? click(panel, "cmbSave") : why;
}

// The operator types a quantity of one goods line into a panel's goods pane and confirms it with
// Return.
inline QString sellGoods(ovpos::ucPOS &pane, const QString &goods, const QString &quantity)
{
    ovpos::PosGrid *view = pane.grid();
    platform::FlexGridModel &cells = view->grid();
    int row = cells.FixedRows();
    while (row < cells.Rows() && cells.TextMatrix(row, 1) != goods)
        ++row;
    if (row >= cells.Rows())
        return QStringLiteral("no goods %1").arg(goods);
    cells.setRow(row);
    cells.setCol(2);
    view->setFocus();
    QTest::keyClicks(view, quantity.left(1));
    if (!view->isEditing())
        return QStringLiteral("the goods pane does not take a quantity");
    QTest::keyClicks(view->editor(), quantity.mid(1));
    QTest::keyClick(view->editor(), Qt::Key_Return);
    return {};
}

// The window's control timer, ticked by hand: the hall runs on a fake clock, so the tests and
// the benches choose the moment of each tick instead of waiting for the window's timer.
class ControlTimer
{
public:
    explicit ControlTimer(ovpro::frmOV_OneWin &w)
        : m_w(w)
    { }

    void tick() { m_w.controllers().timer.tmrControl_Timer(); }
    ovpro::OneWinControlTimer &controller() { return m_w.controllers().timer; }

private:
    ovpro::frmOV_OneWin &m_w;
};

} // namespace recoveryhall
