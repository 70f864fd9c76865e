#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovdblib/clsHookItem.h"
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

namespace common {
class Procedure;
}
namespace panes {
class IPrePaidPanel;
}
namespace platform {
class FlexGridModel;
}

namespace ovpro {

class OneWinPort;
class clsOV_Main;

// The station grid's columns.
namespace onewincols {
constexpr int ColPicture = 0;
constexpr int ColCheck = 1;
constexpr int ColName = 2;
constexpr int ColBookmark = 3;
constexpr int ColTime = 4;
} // namespace onewincols

// The main window's own state and the station procedures every part of the window shares: the
// station records, the option copies the window keeps, the station grid (row n is station n)
// and the window's one outgoing guard message. It needs no window: the grid is the grid's model,
// and the window's own controls are reached through its port.
class OneWinStations
{
public:
    // The option copies, taken from the console's settings at start-up and after the options
    // dialog.
    struct Options
    {
        bool UseWarden = false;
        bool UseBookmark = false;
        bool HidePatronAccnt = true;
        bool DisableDontRunWarden = false;
        bool UseHooks = false;
        int16_t ConnectionMode = 0;
    };

    OneWinStations(clsOV_Main &objMain, platform::FlexGridModel &fgSystems, OneWinPort &port);
    ~OneWinStations();

    clsOV_Main &root() const { return m_objMain; }
    platform::FlexGridModel &fgSystems() const { return m_fgSystems; }

    // The station records; null until the start-up makes them.
    clsOneWindow *oneWindow() const { return m_objOneWindow.get(); }
    void setOneWindow(std::unique_ptr<clsOneWindow> objOneWindow);
    int16_t PCCount() const { return m_nPCCount; }
    void setPCCount(int16_t nCount) { m_nPCCount = nCount; }
    Options &options() { return m_options; }
    const Options &options() const { return m_options; }
    // 1 while the post-paid panel is in front, 2 while a pre-paid one is.
    int32_t ScreenMode() const { return m_nScreenMode; }
    void setScreenMode(int32_t nMode) { m_nScreenMode = nMode; }
    // The rate-plan captions every panel lists.
    const QStringList &UserCaptions() const { return m_vUserCaptions; }
    void setUserCaptions(const QStringList &vCaptions) { m_vUserCaptions = vCaptions; }
    // The window's one outgoing guard message, as the last build left it.
    const guardlink::clsWardenMsg &WardenMsg() const { return m_objWardenMsg; }

    // 0, or a number without a station (reported), gives no station.
    std::shared_ptr<clsOW_Member> mobjGetOWMember(int16_t nStation);
    // The station's record, for procedures that cannot go on without it (error 91 otherwise).
    std::shared_ptr<clsOW_Member> mobjOWMemberOrRaise(int16_t nStation);
    // Pre-paid element nIndex, for procedures that cannot go on without it (error 340 while it is
    // not loaded).
    panes::IPrePaidPanel &b4Element(int16_t nIndex);
    int16_t mnSelectedStation() const;
    QString msSelectedStationKey() const;
    // A picture of the image list into column 0 of the row; -1 turns the row light red instead.
    void mSetRowState(int16_t nRow, int16_t nPicture);
    void mSetRowTime(int16_t nRow, const QString &sText);
    void mRunHook(ovdblib::EHookID eHook);
    // In use begins a session on the station and clears the row's check box.
    void mSetStationInUse(int16_t nStation, bool bInUse);
    // -1: the post-paid panel; otherwise a pre-paid element's index.
    void mSetTransferState(int16_t nPanel);
    // Whether the session the panel shows may be moved to another station (-1: the post-paid
    // panel; otherwise a pre-paid element's index): the transfer list is offered by it, and a
    // transfer asks it again once its question is answered.
    bool mbTransferable(int16_t nPanel);
    bool mbEnableDontRunWarden() const;
    // Fills the window's guard message and gives the line for the guard; a station number of 0
    // names the selected station.
    QString mBuildWardenMsgText(
        guardlink::EWardenMsg eStatus, int32_t lMinutes, const QString &sPrePaidName, int32_t lTimeLimit, int16_t nPC);
    // The station's grid row drawn from its record.
    void mSetSystemIcon(const clsOW_Member &objMember);
    void mSetStatusBar(int16_t nPanel, const QString &sText);
    void mShowPCsInUse();
    // The question Exit and the window's close box ask: "Do you wish to exit?", and with stations
    // in use, which they are and that their sessions go (Save and exit keeps them). Its Yes
    // answers only the stations it named: when those in use change while it is open (a guard
    // begins a session), Yes asks again, naming those in use then. True for a Yes to the stations
    // in use as they stand.
    bool ExitConfirmed() const;
    bool mbIsPCFree(const clsOW_Member &objMember) const;
    // The grid's rows, one per station, filled from the records; a pre-paid session the recovery
    // file brought back gets its element.
    bool mbLoadGridSystems();

    // What a handler of the window shows while it runs.
    enum class StepShows {
        // Nothing; the window's pointer is put back should the handler fail.
        Nothing,
        // The window's hourglass.
        Hourglass,
        // The window disabled under the screen's hourglass, both taken back before a failure is
        // reported.
        BusyWindow,
    };
    // Every handler of the window's stations (a panel's event, the selection, the transfer list)
    // runs through here: as a step of the window for as long as it runs, with every window it
    // opens. It works on the station it began on, as that station stood: what the console does by
    // itself meanwhile waits (mWhenNoStepOpen). A failure is reported under the handler's label.
    void mRunStep(const char *label, StepShows eShows, const std::function<void(common::Procedure &)> &body);
    // What the console does by itself for station nStation to the selection or the shared panels
    // (the station brought forward once its pre-paid time ran out, a guard's report shown on its
    // panel while it is selected): at once while no step is under way and no window is open over
    // the console, otherwise once the last of them is over, in the order asked. It meets the
    // station as it stands then: it is done only while the station still holds the session it
    // held when asked, so one saved, cleared, transferred or begun again meanwhile takes nothing
    // of it.
    void mWhenNoStepOpen(int16_t nStation, std::function<void(clsOW_Member &objMember)> action);

private:
    QString ExitQuestion() const;

    clsOV_Main &m_objMain;
    platform::FlexGridModel &m_fgSystems;
    OneWinPort &m_port;
    std::unique_ptr<clsOneWindow> m_objOneWindow;
    int16_t m_nPCCount = 0;
    Options m_options;
    int32_t m_nScreenMode = 1;
    QStringList m_vUserCaptions;
    guardlink::clsWardenMsg m_objWardenMsg;

    // A step of the window under way for as long as it lives (mRunStep).
    class Step
    {
    public:
        explicit Step(OneWinStations &stations);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        OneWinStations &m_stations;
    };
    // An action of mWhenNoStepOpen, with the session it was asked for.
    struct Waiting
    {
        int16_t station = 0;
        uint32_t session = 0;
        std::function<void(clsOW_Member &)> action;
    };
    void mRunWaiting();
    int m_nStepsUnderway = 0;
    bool m_bRunningWaiting = false;
    std::deque<Waiting> m_waiting;
};

// A pre-paid session passes between its panel and its station's record whole: the panel's state
// and the moment its countdown began, which counts the whole days it ran.
void TakePrePaidSession(clsOW_Member &objMember, panes::IPrePaidPanel &element);
bool LoadPrePaidSession(panes::IPrePaidPanel &element, const clsOW_Member &objMember);

} // namespace ovpro
