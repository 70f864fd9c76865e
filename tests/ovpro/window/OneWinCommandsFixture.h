#pragma once

#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinCommands.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/OneWinLayout.h"
#include "ovpro/window/OneWinMenus.h"
#include "ovpro/window/OneWinPort.h"
#include "panes/roles/StationPanel.h"
#include "platform/SwitchDispatch.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/widgets/FlexGrid.h"

#include "tests/ovpro/core/ConsoleFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QStatusBar>

#include <functional>
#include <map>
#include <memory>

// The main window as the commands and the layout see it: the real controllers over the real
// station grid, the real menus and layout, every control a plain widget or a recording stand-in
// of its role, and every procedure of the window and the start-up recorded in one list.
namespace onewincommands {

// Thrown by the fake QuitProgram when the exit goes through: the orderly exit never comes back.
struct ProgramEnded
{
};

// Twips to pixels at the offscreen screen's 96 dots to the inch.
inline int px(int twips)
{
    return qRound(twips / 15.0);
}

inline void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(px(left), px(top), px(width), px(height));
}

// What a stand-in panel of either kind was told and what it answers.
struct PanelState
{
    explicit PanelState(QWidget *parent, const QString &name)
        : w(new QWidget(parent))
    {
        w->setObjectName(name);
        w->setAutoFillBackground(true);
    }
    ~PanelState() { delete w; }
    PanelState(const PanelState &) = delete;
    PanelState &operator=(const PanelState &) = delete;

    bool inUse = false;
    QString logString;
    bool canStart = true;
    bool canEnd = false;
    bool saved = false;
    int cleared = 0;
    int started = 0;
    int stopped = 0;
    QWidget *w;
};

template <typename Role> class FakePanel : public Role, public PanelState
{
public:
    using PanelState::PanelState;
    bool InUse() const override { return inUse; }
    QString LogString() const override { return logString; }
    QString Caption() const override { return caption; }
    bool CanStart() const override { return canStart; }
    bool CanEnd() const override { return canEnd; }
    bool Saved() const override { return saved; }
    bool Start() override
    {
        ++started;
        return true;
    }
    bool StopTime() override
    {
        ++stopped;
        return true;
    }
    void ClearAll() override
    {
        ++cleared;
        inUse = false;
    }
    void setVisible(bool bVisible) override { w->setVisible(bVisible); }
    void ZOrder() override { w->raise(); }

    QString caption;
};

class FakePostPaid : public FakePanel<panes::IPostPaidPanel>
{
public:
    using FakePanel::FakePanel;
    void setCaption(const QString &sCaption) override { caption = sCaption; }
    void setInUse(bool bInUse) override { inUse = bInUse; }
    QString OW_StartTime() const override { return {}; }
    QString OW_EndTime() const override { return {}; }
    QString OW_TotalTime() const override { return {}; }
    QDateTime OW_StartedAt() const override { return {}; }
    QDateTime OW_EndedAt() const override { return {}; }
    void setGoodsCollection(const vbrt::CollectionPtr<ovdblib::clsPOSItem> &) override { }
    void ValidateGUI() override { }
};

class FakePrePaid : public FakePanel<panes::IPrePaidPanel>
{
public:
    using FakePanel::FakePanel;
    QString ChargeName() const override { return {}; }
    QString TxtValue1st() const override { return QStringLiteral("0"); }
    QString TxtValue2nd() const override { return QStringLiteral("0"); }
    QString TimeUsed() const override { return {}; }
    bool DontRunWarden() const override { return false; }
    void setEnableDontRunWarden(bool) override { }
    QString OW_GetState() override { return {}; }
    bool OW_SetState(const QString &, const QDateTime &) override { return true; }
    QDateTime OW_StartedAt() const override { return {}; }
};

// The two-position switch: its state, each change recorded.
class FakeSwitch : public platform::ISwitchDispatch
{
public:
    explicit FakeSwitch(QStringList &calls)
        : record(calls)
    { }
    bool dispGet(int dispId) const override
    {
        if (dispId == platform::switchdisp::IsPrePaid)
            return !postPaid;
        if (dispId == platform::switchdisp::IsPostPaid)
            return postPaid;
        return enabled;
    }
    void dispSet(int dispId, bool value) override
    {
        if (dispId == platform::switchdisp::IsPostPaid)
            postPaid = value;
        else if (dispId == platform::switchdisp::Enabled)
            enabled = value;
        record << QStringLiteral("ucSwitch.dispSet(%1,%2)").arg(dispId, 0, 16).arg(value);
    }

    bool postPaid = true;
    bool enabled = true;

private:
    QStringList &record;
};

class FakeTransferList : public ovpro::ITransferList
{
public:
    void Clear() override { items.clear(); }
    void AddItem(const QString &sItem) override { items << sItem; }
    QString Text() const override { return {}; }
    void setListIndex(int) override { }
    void EnableList(bool bEnabled) override { enabled = bEnabled; }

    QStringList items;
    bool enabled = true;
};

// What only the window does: its panels made and dropped, sessions moved between records and
// panels (recorded), its status bar.
class FakeWindow : public ovpro::OneWinPort
{
public:
    FakeWindow(QWidget *client, QStringList &calls)
        : post(client, QStringLiteral("ovaScreen"))
        , surface(client)
        , record(calls)
    {
        place(post.w, 2085, 1080, 5580, 2880);
        makeElement(0);
    }

    FakePrePaid *element(int index)
    {
        auto it = b4.find(index);
        return it == b4.end() ? nullptr : it->second.get();
    }

    panes::IPostPaidPanel *ovaScreen() override { return &post; }
    panes::IPrePaidPanel *ovaB4Screen(int16_t nIndex) override { return element(nIndex); }
    bool mbLoadControls(int16_t nIndex) override
    {
        record << QStringLiteral("mbLoadControls(%1)").arg(nIndex);
        makeElement(nIndex);
        return true;
    }
    void mUnloadB4Element(int16_t nIndex) override
    {
        record << QStringLiteral("mUnloadB4Element(%1)").arg(nIndex);
        b4.erase(nIndex);
    }
    bool mbLoadB4FromOWMember(int16_t nStation, ovpro::clsOW_Member &) override
    {
        record << QStringLiteral("mbLoadB4FromOWMember(%1)").arg(nStation);
        makeElement(nStation - 1);
        return true;
    }
    bool mbGetOWDetailsForOvan(int16_t nStation, panes::LookUpCause) override
    {
        record << QStringLiteral("mbGetOWDetailsForOvan(%1)").arg(nStation);
        return true;
    }
    bool mbGetOWDetailsFromOvan(int16_t nStation) override
    {
        record << QStringLiteral("mbGetOWDetailsFromOvan(%1)").arg(nStation);
        return true;
    }
    bool mSet_OptionFlags() override
    {
        record << QStringLiteral("mSet_OptionFlags");
        return true;
    }
    void setMousePointer(int16_t) override { }
    void EnableForm(bool) override { }
    void showStatus(int16_t nPanel, const QString &sText) override { statusTexts[nPanel] << sText; }
    ovpro::ITransferList &cboTransfer() override { return transferList; }
    QObject *Me() override { return surface->window(); }
    bool mbWaitForWindow(std::function<void()>) override { return false; }

    FakePostPaid post;
    std::map<int, std::unique_ptr<FakePrePaid>> b4;
    // Every text each status bar panel was given, in order.
    QMap<int, QStringList> statusTexts;
    FakeTransferList transferList;

private:
    void makeElement(int index)
    {
        if (element(index))
            return;
        auto panel = std::make_unique<FakePrePaid>(surface, QStringLiteral("ovaB4Screen%1").arg(index));
        place(panel->w, 2100, 1125, 5580, 2880);
        b4[index] = std::move(panel);
    }

    QWidget *surface;
    QStringList &record;
};

// The window with its controls at their initial places, the stations in the grid with station
// 1 selected, the controllers, the menus, the layout and the commands.
class Hall
{
public:
    // prepare: what the root object is to be made with (guard endpoints and the like).
    explicit Hall(int stations = 6, const std::function<void(consoletest::Console &)> &prepare = {})
        : client(new QWidget(&window))
        , ucSwitch(calls)
        , port(client, calls)
    {
        if (prepare)
            prepare(console);
        window.setObjectName(QStringLiteral("frmOV_OneWin"));
        window.setWindowTitle(QStringLiteral("Orvane Pro"));
        window.setCentralWidget(client);
        window.setStatusBar(new QStatusBar(&window));
        consoleCalls = recordingCalls();
        menus = new ovpro::OneWinMenus(&window);
        // The grid's shape as the window makes it, before the selection follows its current cell.
        grid.setCols(5);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        controllers = std::make_unique<ovpro::OneWinControllers>(
            console.root(), port, ovpro::OneWinControls { grid, ucSwitch, nullptr, menus->popUpItems() }, consoleCalls);
        makeStations(stations);

        fgSystems = new platform::FlexGrid(grid, client);
        fgSystems->setObjectName(QStringLiteral("fgSystems"));
        place(fgSystems, 30, 645, 2430, 6135);
        controls.client = client;
        controls.fgSystems = fgSystems;
        controls.imgSplitter = make<QWidget>("imgSplitter", 2520, 630, 150, 4785);
        controls.picSplitter = make<QWidget>("picSplitter", 2565, 945, 72, 4800);
        controls.picSplitter->hide();
        controls.ucPatronAccnt1 = make<QLabel>("ucPatronAccnt1", 2055, 4080, 6945, 2445);
        controls.ucSwitch = make<QWidget>("ucSwitch", 2130, 750, 900, 300);
        auto *chk = make<QCheckBox>("chkDontPrintBills", 7740, 1260, 1725, 270);
        chk->setText(QStringLiteral("Don't print receipts"));
        controls.chkDontPrintBills = chk;
        auto *lbl = make<QLabel>("lblTransfer", 7710, 1665, 930, 225);
        lbl->setText(QStringLiteral("Transfer to:"));
        controls.lblTransfer = lbl;
        controls.cboTransfer = make<QComboBox>("cboTransfer", 7710, 1920, 1530, 315);
        controls.ovaScreen = port.post.w;
        controls.ovaB4Screen = [this](int16_t nIndex) -> QWidget * {
            FakePrePaid *element = port.element(nIndex);
            return element ? element->w : nullptr;
        };
        controls.fgSystemsColumnsWidth = [this] { return timeColumnEnd; };
        layout = new ovpro::OneWinLayout(&window, controls, this->stations(), port, ucSwitch, consoleCalls);
        commands = new ovpro::OneWinCommands(*controllers, port, commandControls(), consoleCalls,
            { QStringLiteral("https://home.example/"), QStringLiteral("https://home.example/contact") });
        calls.clear();
    }

    template <typename W> W *make(const char *name, int left, int top, int width, int height)
    {
        auto *w = new W(client);
        w->setObjectName(QString::fromLatin1(name));
        place(w, left, top, width, height);
        return w;
    }

    ovpro::OneWinStations &stations() { return controllers->stations; }
    std::shared_ptr<ovpro::clsOW_Member> member(int n) { return stations().oneWindow()->OWMembers()->item(n); }
    ovpro::OneWinCommandControls commandControls() { return { &window, menus, layout, fgSystems, &ucSwitch }; }

    // Makes station n the selected one, as a click on its row does; what the selection asked of
    // the window is not kept.
    void select(int n)
    {
        grid.Select(n, ovpro::onewincols::ColName);
        calls.clear();
    }
    void tick(int row, bool ticked = true)
    {
        grid.setCell(platform::flexcpChecked, row, ovpro::onewincols::ColCheck,
            ticked ? platform::flexChecked : platform::flexUnchecked);
    }
    bool ticked(int row) const
    {
        return grid.Cell(platform::flexcpChecked, row, ovpro::onewincols::ColCheck).toInt() == platform::flexChecked;
    }
    // The picture key drawn in the station's row.
    QString picture(int row) const
    {
        return grid.Cell(platform::flexcpPicture, row, ovpro::onewincols::ColPicture).toString();
    }
    // The guard address the console's settings give station n, the console reaching its guards
    // by address.
    void configureGuard(int n, const QString &address)
    {
        console.root().OV_RegSettings()->OVRegItem()->setNetworkConnectionMode(1);
        console.root().OV_Options()->OVDBLib()->PCItems()->item(QStringLiteral("PC %1").arg(n))->setIPAddress(address);
    }

    consoletest::Console console;
    // Every procedure of the window, the switch and the start-up that was asked for, in order.
    QStringList calls;
    platform::FlexGridModel grid;
    QMainWindow window;
    QWidget *client;
    FakeSwitch ucSwitch;
    FakeWindow port;
    ovpro::OneWinConsoleCalls consoleCalls;
    std::unique_ptr<ovpro::OneWinControllers> controllers;
    ovpro::OneWinLayoutControls controls;
    platform::FlexGrid *fgSystems = nullptr;
    ovpro::OneWinMenus *menus = nullptr;
    ovpro::OneWinLayout *layout = nullptr;
    ovpro::OneWinCommands *commands = nullptr;
    // Where the grid's time column ends as drawn, in twips.
    int timeColumnEnd = 1500 + 600;

    // What the start-up's procedures answer.
    bool quitDeclined = true;
    bool signOnOffResult = true;
    std::function<void(int)> onSignOnOff;
    int logonAccount = 7;
    bool logonResult = true;
    bool optionsResult = true;
    bool wardenConfigResult = true;

private:
    // Station n on 127.0.0.n, free, post-paid; the grid filled as the window's start fills it.
    void makeStations(int count)
    {
        auto oneWindow = std::make_unique<ovpro::clsOneWindow>(console.root());
        auto members = vbrt::makeCollection<ovpro::clsOW_Member>();
        for (int n = 1; n <= count; ++n) {
            auto member = std::make_shared<ovpro::clsOW_Member>();
            member->setPCIndex(static_cast<int16_t>(n));
            member->setConnectionStr(QStringLiteral("127.0.0.%1").arg(n));
            members->add(member, QString::number(n));
        }
        oneWindow->setOWMembers(members);
        ovpro::OneWinStations &s = stations();
        s.setOneWindow(std::move(oneWindow));
        s.setPCCount(static_cast<int16_t>(count));
        s.options().UseWarden = true;
        s.options().HidePatronAccnt = false;
        s.mbLoadGridSystems();
        select(1);
    }

    // The console's procedures, recorded; a guard line goes out as the console sends it, and
    // the rest answer what the test set.
    ovpro::OneWinConsoleCalls recordingCalls()
    {
        ovpro::OneWinConsoleCalls real = ovpro::OneWinConsoleCalls::over(console.root());
        ovpro::OneWinConsoleCalls c = real;
        c.Updatewarden = [this, send = real.Updatewarden](const QString &sPCName, const QString &sData) {
            // The station number and the status the guard reads.
            calls << QStringLiteral("Updatewarden(%1,%2)").arg(sPCName, sData.section(QLatin1Char('|'), 0, 1));
            send(sPCName, sData);
        };
        c.PingPC = [this](const QString &sPCName, QString &sNetworkPath) -> int16_t {
            calls << QStringLiteral("PingPC(%1,%2)").arg(sPCName, sNetworkPath);
            return 5;
        };
        c.ShowFile = [this](int16_t nWhat, const QString &sTarget) {
            calls << QStringLiteral("ShowFile(%1,%2)").arg(nWhat).arg(sTarget);
        };
        c.QuitProgram = [this] {
            calls << QStringLiteral("QuitProgram(arf %1)")
                         .arg(QFile::exists(ovpro::clsOneWindow::ARFilePath()) ? QStringLiteral("kept")
                                                                               : QStringLiteral("deleted"));
            if (!quitDeclined) {
                // The orderly exit writes its "End Total" line before it ends.
                console.root().WriteEndTotal(false);
                throw ProgramEnded();
            }
            return false;
        };
        c.Re_Initialise = [this] { calls << QStringLiteral("Re_Initialise"); };
        c.CreateDailyReport = [this] { calls << QStringLiteral("CreateDailyReport"); };
        c.CreateEndOfShiftReport = [this] { calls << QStringLiteral("CreateEndOfShiftReport"); };
        c.SignOnOff = [this](int32_t nMode) {
            calls << QStringLiteral("SignOnOff(%1)").arg(nMode);
            if (onSignOnOff)
                onSignOnOff(nMode);
            return signOnOffResult;
        };
        c.Logon = [this](int16_t nProgramID, int &accountID) {
            calls << QStringLiteral("Logon(%1)").arg(nProgramID);
            accountID = logonAccount;
            return logonResult;
        };
        c.ShowFormOptions = [this](int accountID) {
            calls << QStringLiteral("ShowFormOptions(%1)").arg(accountID);
            return optionsResult;
        };
        c.ShowWardenConfig = [this] {
            calls << QStringLiteral("ShowWardenConfig");
            return wardenConfigResult;
        };
        c.LiveUPDService = [this] {
            calls << QStringLiteral("LiveUPDService");
            return true;
        };
        return c;
    }
};

} // namespace onewincommands
