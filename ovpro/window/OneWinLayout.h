#pragma once

#include "ovpro/window/OneWinConsoleCalls.h"

#include <QObject>

#include <cstdint>
#include <functional>

class QWidget;

namespace platform {
class ISwitchDispatch;
}

namespace ovpro {

class OneWinPort;
class OneWinStations;
class clsOV_Main;

// The controls the main window lays out, all children of one surface. The toolbar and the status
// bar count only when they sit on that surface; when the window keeps them outside it (a
// QMainWindow's own bars) pass nullptr and they take no room.
struct OneWinLayoutControls
{
    QWidget *client = nullptr;
    QWidget *tbrOV_Main = nullptr;
    QWidget *sbStatusBar = nullptr;
    QWidget *fgSystems = nullptr;
    QWidget *imgSplitter = nullptr;
    QWidget *picSplitter = nullptr;
    QWidget *ucPatronAccnt1 = nullptr;
    QWidget *ucSwitch = nullptr;
    QWidget *chkDontPrintBills = nullptr;
    QWidget *lblTransfer = nullptr;
    QWidget *cboTransfer = nullptr;
    QWidget *ovaScreen = nullptr;
    // Pre-paid element nIndex as a control of the window; null while it is not loaded.
    std::function<QWidget *(int16_t nIndex)> ovaB4Screen;
    // Where the station grid's last column (the time) ends as drawn, in twips from the grid's
    // left edge.
    std::function<int()> fgSystemsColumnsWidth;
    // Run before a free station changes kind (a new session begins there); may be empty.
    std::function<void(int16_t nStation)> startAfresh;
};

// The main window's layout, splitter, panel switch, grid edit rule, close box and saved position.
// Positions are in twips, as the window's settings keep them.
class OneWinLayout : public QObject
{
    Q_OBJECT

public:
    // The window is the top-level widget whose outer size the limits apply to; calls: the
    // console's exit, which the close box runs.
    OneWinLayout(QWidget *window, const OneWinLayoutControls &controls, OneWinStations &stations, OneWinPort &port,
        platform::ISwitchDispatch &ucSwitch, OneWinConsoleCalls calls, QObject *parent = nullptr);

    // Routes the window's resize and close and the splitter's mouse to the handlers below.
    void installEventFilters();

    void Form_Resize();
    // X: the splitter position (the grid's width); may be changed.
    void SizeControls(float &X);

    void imgSplitter_MouseDown(int Button, int Shift, float X, float Y);
    void imgSplitter_MouseMove(int Button, int Shift, float X, float Y);
    void imgSplitter_MouseUp(int Button, int Shift, float X, float Y);
    void fgSystems_DragDrop(QObject *Source, float X, float Y);
    void fgSystems_BeforeEdit(int Row, int Col, bool &Cancel);

    void ucSwitch_Click();

    // UnloadMode 0: closed from the close box or the system menu.
    void Form_QueryUnload(bool &Cancel, int UnloadMode);

    void mSaveWindowPosition();

    bool m_bSplitterMoving() const { return m_splitterMoving; }

    // Twips of a widget's geometry, and the conversion the layout uses.
    int toTwipsX(int pixels) const;
    int toTwipsY(int pixels) const;
    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int Left(const QWidget *w) const;
    int Top(const QWidget *w) const;
    int Width(const QWidget *w) const;
    int Height(const QWidget *w) const;
    void setLeft(QWidget *w, double twips);
    void setTop(QWidget *w, double twips);
    void setWidth(QWidget *w, double twips);
    void setHeight(QWidget *w, double twips);
    int ScaleWidth() const;
    int ScaleHeight() const;
    int barHeight(const QWidget *bar) const;

    QWidget *m_window;
    OneWinLayoutControls m_c;
    OneWinStations &m_stations;
    OneWinPort &m_port;
    platform::ISwitchDispatch &m_ucSwitch;
    OneWinConsoleCalls m_calls;
    bool m_splitterMoving = false;
};

} // namespace ovpro
