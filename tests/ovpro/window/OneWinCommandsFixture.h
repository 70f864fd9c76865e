#pragma once

#include "guardlink/clsSwitch.h"
#include "guardlink/clsWardenMsg.h"
#include "ovpro/core/clsOW_Member.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinCommands.h"
#include "ovpro/window/OneWinCommandsPort.h"
#include "ovpro/window/OneWinLayout.h"
#include "ovpro/window/OneWinMenus.h"

#include "tests/ovpro/core/ConsoleFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

#include <functional>
#include <map>
#include <memory>

// The main window as the commands and the layout see it, with every control a plain widget and
// every procedure of the window and the start-up recorded.
namespace onewincommands {

// Thrown by the fake QuitProgram when the exit goes through: the orderly exit never comes back.
struct ProgramEnded
{
};

class FakePanel : public ovpro::IStationPanel
{
public:
    FakePanel(QWidget *parent, const QString &name)
        : w(new QWidget(parent))
    {
        w->setObjectName(name);
        w->setAutoFillBackground(true);
    }
    ~FakePanel() override { delete w; }
    bool InUse() const override { return inUse; }
    QString LogString() const override { return logString; }
    void ClearAll() override
    {
        ++cleared;
        inUse = false;
    }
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
    QWidget *widget() const override { return w; }

    bool inUse = false;
    QString logString;
    int cleared = 0;
    int started = 0;
    int stopped = 0;
    QWidget *w;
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

class FakePort : public ovpro::OneWinCommandsPort
{
public:
    FakePort(ovpro::clsOV_Main &root, QWidget *client, int stations)
        : oneWindow(root)
        , pcCount(static_cast<int16_t>(stations))
        , post(client, QStringLiteral("ovaScreen"))
        , m_client(client)
    {
        auto members = vbrt::makeCollection<ovpro::clsOW_Member>();
        for (int n = 1; n <= stations; ++n) {
            auto member = std::make_shared<ovpro::clsOW_Member>();
            member->setPCIndex(static_cast<int16_t>(n));
            member->setConnectionStr(QStringLiteral("127.0.0.%1").arg(n));
            members->add(member, QString::number(n));
        }
        oneWindow.setOWMembers(members);
        place(post.w, 2085, 1080, 5580, 2880);
        mbLoadControls(0);
        calls.clear();
        gridChecked.assign(static_cast<size_t>(stations + 1), 0);
    }

    std::shared_ptr<ovpro::clsOW_Member> member(int n) { return oneWindow.OWMembers()->item(n); }
    FakePanel *element(int index)
    {
        auto it = b4.find(index);
        return it == b4.end() ? nullptr : it->second.get();
    }

    ovpro::clsOneWindow &m_objOneWindow() override { return oneWindow; }
    int16_t m_nPCCount() const override { return pcCount; }
    bool m_bUseWarden() const override { return useWarden; }
    bool m_bHidePatronAccnt() const override { return hidePatronAccnt; }
    void setM_nScreenMode(int16_t nMode) override { screenMode = nMode; }

    int fgSystems_Rows() const override { return static_cast<int>(gridChecked.size()); }
    int fgSystems_CellChecked(int nRow, int nCol) const override
    {
        return nCol == 1 ? gridChecked.at(static_cast<size_t>(nRow)) : 0;
    }
    int fgSystems_MouseRow() const override { return mouseRow; }
    void fgSystems_Select(int nRow, int nCol) override
    {
        calls << QStringLiteral("fgSystems_Select(%1,%2)").arg(nRow).arg(nCol);
        selected = static_cast<int16_t>(nRow);
    }
    int fgSystems_ColPos(int nCol) const override { return nCol == 4 ? timeColPos : 0; }
    int fgSystems_ColWidth(int nCol) const override { return nCol == 4 ? timeColWidth : 0; }

    ovpro::IStationPanel &ovaScreen() override { return post; }
    ovpro::IStationPanel *ovaB4Screen(int16_t nIndex) override { return element(nIndex); }
    void ovaB4Screen_Unload(int16_t nIndex) override
    {
        calls << QStringLiteral("ovaB4Screen_Unload(%1)").arg(nIndex);
        b4.erase(nIndex);
    }
    bool ucSwitch_dispGet(int32_t nDispId) const override
    {
        if (nDispId == platform::switchdisp::IsPrePaid)
            return !switchPostPaid;
        if (nDispId == platform::switchdisp::IsPostPaid)
            return switchPostPaid;
        return switchEnabled;
    }
    void ucSwitch_dispSet(int32_t nDispId, bool bValue) override
    {
        if (nDispId == platform::switchdisp::IsPostPaid)
            switchPostPaid = bValue;
        else if (nDispId == platform::switchdisp::Enabled)
            switchEnabled = bValue;
        calls << QStringLiteral("ucSwitch_dispSet(%1,%2)").arg(nDispId, 0, 16).arg(bValue);
    }

    void mSet_OptionFlags() override { calls << QStringLiteral("mSet_OptionFlags"); }
    bool mbLoadControls(int16_t nIndex) override
    {
        calls << QStringLiteral("mbLoadControls(%1)").arg(nIndex);
        if (!element(nIndex)) {
            auto panel = std::make_unique<FakePanel>(m_client, QStringLiteral("ovaB4Screen%1").arg(nIndex));
            place(panel->w, 2100, 1125, 5580, 2880);
            b4[nIndex] = std::move(panel);
        }
        return true;
    }

    int16_t mnSelectedStation() const override { return selected; }
    QString msSelectedStationKey() const override { return QStringLiteral("PC %1").arg(selected); }
    void mPingAll() override { calls << QStringLiteral("mPingAll"); }
    void mDoWardenUpdateForCheckedSystems(int32_t nStatus) override
    {
        calls << QStringLiteral("mDoWardenUpdateForCheckedSystems(%1)").arg(nStatus);
        if (!guardLink)
            return;
        // As the window does it: the status to every ticked station, and the ticks cleared.
        for (size_t row = 1; row < gridChecked.size(); ++row) {
            if (gridChecked[row] != 1)
                continue;
            guardlink::clsWardenMsg message;
            message.setPCNo(QString::number(row));
            message.setStatus(static_cast<guardlink::EWardenMsg>(nStatus));
            guardLink->UpdateWardenStatus(QStringLiteral("PC %1").arg(row), message.CreateDataForClient());
            gridChecked[row] = 0;
        }
    }
    void mSetStationInUse(int16_t nPCIndex, bool bInUse) override
    {
        calls << QStringLiteral("mSetStationInUse(%1,%2)").arg(nPCIndex).arg(bInUse);
        member(nPCIndex)->setInUse(bInUse);
    }
    void mSetPopUpState() override { calls << QStringLiteral("mSetPopUpState"); }
    QString mBuildWardenMsgText(
        int32_t nStatus, int32_t lMinutes, const QString &sRatePlan, int32_t lTimeLimit, int16_t nStation) override
    {
        if (guardLink) {
            guardlink::clsWardenMsg message;
            message.setPCNo(QString::number(nStation ? nStation : selected));
            message.setStatus(static_cast<guardlink::EWardenMsg>(nStatus));
            message.setMinutes(lMinutes);
            message.setTimeLimit(lTimeLimit);
            message.setPrePaidName(sRatePlan);
            return message.CreateDataForClient();
        }
        return QStringLiteral("msg(%1,%2,%3,%4,%5)")
            .arg(nStatus)
            .arg(lMinutes)
            .arg(sRatePlan)
            .arg(lTimeLimit)
            .arg(nStation);
    }

    bool mbGetOWDetailsFromOvan(int16_t nStation) override
    {
        calls << QStringLiteral("mbGetOWDetailsFromOvan(%1)").arg(nStation);
        return true;
    }
    void mShowPCsInUse() override { calls << QStringLiteral("mShowPCsInUse"); }
    void mSetSystemIcon(ovpro::clsOW_Member &objMember) override
    {
        calls << QStringLiteral("mSetSystemIcon(%1)").arg(objMember.PCIndex());
    }
    std::shared_ptr<ovpro::clsOW_Member> mobjGetOWMember(int16_t nStation) override { return member(nStation); }
    void mUpdatePCConnections() override { calls << QStringLiteral("mUpdatePCConnections"); }

    bool QuitProgram() override
    {
        calls << QStringLiteral("QuitProgram(arf %1)")
                     .arg(QFile::exists(ovpro::clsOneWindow::ARFilePath()) ? QStringLiteral("kept")
                                                                           : QStringLiteral("deleted"));
        if (!quitDeclined)
            throw ProgramEnded();
        return false;
    }
    void Re_Initialise() override { calls << QStringLiteral("Re_Initialise"); }
    void ShowFile(int16_t nWhat, const QString &sTarget) override
    {
        calls << QStringLiteral("ShowFile(%1,%2)").arg(nWhat).arg(sTarget);
    }
    void CreateDailyReport() override { calls << QStringLiteral("CreateDailyReport"); }
    void CreateEndOfShiftReport() override { calls << QStringLiteral("CreateEndOfShiftReport"); }
    bool SignOnOff(int32_t nMode) override
    {
        calls << QStringLiteral("SignOnOff(%1)").arg(nMode);
        if (onSignOnOff)
            onSignOnOff(nMode);
        return signOnOffResult;
    }
    bool Logon(int16_t nProgramID, int &accountID) override
    {
        calls << QStringLiteral("Logon(%1)").arg(nProgramID);
        accountID = logonAccount;
        return logonResult;
    }
    bool ShowFormOptions(int accountID) override
    {
        calls << QStringLiteral("ShowFormOptions(%1)").arg(accountID);
        return optionsResult;
    }
    bool ShowWardenConfig() override
    {
        calls << QStringLiteral("ShowWardenConfig");
        return wardenConfigResult;
    }
    int16_t PingPC(const QString &sPCName, QString &sNetworkPath) override
    {
        calls << QStringLiteral("PingPC(%1,%2)").arg(sPCName, sNetworkPath);
        return 5;
    }
    void Updatewarden(const QString &sPCName, const QString &sData) override
    {
        calls << QStringLiteral("Updatewarden(%1,%2)").arg(sPCName, sData);
        if (guardLink && guardLink->DoNeedToConnect(sPCName))
            guardLink->UpdateWardenStatus(sPCName, sData);
    }
    bool LiveUPDService() override
    {
        calls << QStringLiteral("LiveUPDService");
        return true;
    }

    ovpro::clsOneWindow oneWindow;
    int16_t pcCount;
    bool useWarden = true;
    bool hidePatronAccnt = false;
    int16_t screenMode = 0;
    std::vector<int> gridChecked;
    int mouseRow = 0;
    int timeColPos = 1500;
    int timeColWidth = 600;
    FakePanel post;
    std::map<int, std::unique_ptr<FakePanel>> b4;
    bool switchPostPaid = true;
    bool switchEnabled = true;
    int16_t selected = 1;
    bool quitDeclined = true;
    bool signOnOffResult = true;
    std::function<void(int)> onSignOnOff;
    int logonAccount = 7;
    bool logonResult = true;
    bool optionsResult = true;
    bool wardenConfigResult = true;
    QStringList calls;
    // When set, guard commands really go out on this link.
    std::shared_ptr<guardlink::clsSwitch> guardLink;

private:
    QWidget *m_client;
};

// The window with its controls at their initial places, the menus, the layout and the commands.
class Hall
{
public:
    // prepare: what the root object is to be made with (guard endpoints and the like).
    explicit Hall(int stations = 6, const std::function<void(consoletest::Console &)> &prepare = {})
        : client(new QWidget(&window))
        , port(preparedRoot(prepare), client, stations)
    {
        window.setObjectName(QStringLiteral("frmOV_OneWin"));
        window.setWindowTitle(QStringLiteral("Orvane Pro"));
        window.setCentralWidget(client);
        window.setStatusBar(new QStatusBar(&window));
        controls.client = client;
        controls.fgSystems = make<QLabel>("fgSystems", 30, 645, 2430, 6135);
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
        menus = new ovpro::OneWinMenus(&window);
        layout = new ovpro::OneWinLayout(&window, controls, port, console.root());
        commands = new ovpro::OneWinCommands(port, console.root(), *menus, *layout, &window,
            { QStringLiteral("https://home.example/"), QStringLiteral("https://home.example/contact") });
    }

    ovpro::clsOV_Main &preparedRoot(const std::function<void(consoletest::Console &)> &prepare)
    {
        if (prepare)
            prepare(console);
        return console.root();
    }

    template <typename W> W *make(const char *name, int left, int top, int width, int height)
    {
        auto *w = new W(client);
        w->setObjectName(QString::fromLatin1(name));
        place(w, left, top, width, height);
        return w;
    }

    consoletest::Console console;
    QMainWindow window;
    QWidget *client;
    FakePort port;
    ovpro::OneWinLayoutControls controls;
    ovpro::OneWinMenus *menus = nullptr;
    ovpro::OneWinLayout *layout = nullptr;
    ovpro::OneWinCommands *commands = nullptr;
};

} // namespace onewincommands
