#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinControllers.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinRules.h"
#include "panes/roles/MemberAccountPane.h"
#include "panes/roles/StationPanel.h"
#include "platform/SwitchDispatch.h"
#include "platform/grid/FlexGridModel.h"
#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/GuardPeer.h"

#include <QAction>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

// A hall whose main window is a small stand-in: the window's real controllers run over the real
// station records, the real station grid's model, the real root object and the real guard link
// on loopback, where each station's guard is a GuardPeer on an address of its own (station n on
// 127.0.0.10+n). The window's panels, member pane, switch and transfer list are stand-ins of the
// roles the real controls play; they note what the controllers asked of them in one log, so a
// test sees the order.
namespace onewinport {

using namespace ovpro;
using guardlink::clsWardenMsg;
using guardlink::EWardenMsg;
using ovpro::onewincols::ColCheck;
using ovpro::onewincols::ColName;
using ovpro::onewincols::ColPicture;
using ovpro::onewincols::ColTime;

// The post-paid panel: the session it shows is what the test sets.
class PostPaidPanel : public panes::IPostPaidPanel
{
public:
    explicit PostPaidPanel(QStringList &log)
        : record(log)
    { }

    bool inUse = false;
    QString logString = QStringLiteral("PC,postpaid");
    QString caption;
    QString endTime;
    QString totalTime;
    bool canStart = true;
    bool canEnd = false;
    bool saved = false;

    bool InUse() const override { return inUse; }
    QString LogString() const override { return logString; }
    QString Caption() const override { return caption; }
    bool CanStart() const override { return canStart; }
    bool CanEnd() const override { return canEnd; }
    bool Saved() const override { return saved; }
    bool Start() override
    {
        record << QStringLiteral("ovaScreen start");
        return true;
    }
    bool StopTime() override
    {
        record << QStringLiteral("ovaScreen press");
        return true;
    }
    void ClearAll() override { record << QStringLiteral("ovaScreen clear"); }
    void setVisible(bool bVisible) override { record << QStringLiteral("ovaScreen visible %1").arg(bVisible); }
    void ZOrder() override { record << QStringLiteral("ovaScreen front"); }
    void setCaption(const QString &sCaption) override
    {
        caption = sCaption;
        record << QStringLiteral("ovaScreen caption ") + sCaption;
    }
    void setInUse(bool bInUse) override { inUse = bInUse; }
    QString OW_StartTime() const override { return {}; }
    QString OW_EndTime() const override { return endTime; }
    QString OW_TotalTime() const override { return totalTime; }
    QDateTime OW_StartedAt() const override { return {}; }
    QDateTime OW_EndedAt() const override { return {}; }
    void setGoodsCollection(const vbrt::CollectionPtr<ovdblib::clsPOSItem> &) override
    {
        record << QStringLiteral("ovaScreen goods");
    }
    void ValidateGUI() override { record << QStringLiteral("ovaScreen validate"); }

private:
    QStringList &record;
};

// Pre-paid element `index` (station index + 1).
class PrePaidPanel : public panes::IPrePaidPanel
{
public:
    PrePaidPanel(int nIndex, QStringList &log)
        : index(nIndex)
        , record(log)
    { }

    QString chargeName;
    QString txt1 = QStringLiteral("0");
    QString txt2 = QStringLiteral("0");
    QString logString;
    bool canStart = true;
    bool canEnd = false;
    bool saved = false;
    bool inUse = false;
    bool visible = false;
    bool dontRunWarden = false;
    bool enableDontRunWarden = true;
    QString timeUsed;
    QString state;
    QDateTime startedAt;

    // The session running with h:mm left, under the rate plan `plan`.
    void run(const QString &plan, const QString &hours, const QString &minutes, const QString &log)
    {
        chargeName = plan;
        txt1 = hours;
        txt2 = minutes;
        logString = log;
        canStart = false;
        canEnd = true;
        inUse = true;
    }

    bool InUse() const override { return inUse; }
    QString LogString() const override { return logString; }
    QString Caption() const override { return QStringLiteral("PC %1").arg(index + 1); }
    bool CanStart() const override { return canStart; }
    bool CanEnd() const override { return canEnd; }
    bool Saved() const override { return saved; }
    bool Start() override
    {
        record << QStringLiteral("b4 %1 start").arg(index);
        return true;
    }
    bool StopTime() override
    {
        record << QStringLiteral("b4 %1 press").arg(index);
        return true;
    }
    void ClearAll() override { record << QStringLiteral("b4 %1 clear").arg(index); }
    void setVisible(bool bVisible) override
    {
        visible = bVisible;
        record << QStringLiteral("b4 %1 visible %2").arg(index).arg(bVisible);
    }
    void ZOrder() override { record << QStringLiteral("b4 %1 front").arg(index); }
    QString ChargeName() const override { return chargeName; }
    QString TxtValue1st() const override { return txt1; }
    QString TxtValue2nd() const override { return txt2; }
    QString TimeUsed() const override { return timeUsed; }
    bool DontRunWarden() const override { return dontRunWarden; }
    void setEnableDontRunWarden(bool bEnable) override { enableDontRunWarden = bEnable; }
    QString OW_GetState() override { return state; }
    bool OW_SetState(const QString &sState, const QDateTime &value) override
    {
        state = sState;
        startedAt = value;
        return true;
    }
    QDateTime OW_StartedAt() const override { return startedAt; }

    const int index;

private:
    QStringList &record;
};

// A member's debit that writes nothing: its commit and its roll-back are recorded, the commit with
// what it debits.
class RecordedDebit : public patronstore::SessionDebit
{
public:
    RecordedDebit(QStringList &log, patronstore::DebitNote note)
        : m_record(log)
        , m_note(std::move(note))
    { }
    bool Commit() override
    {
        m_record << QStringLiteral("pane debit %1: %2 minutes, %3, %4")
                        .arg(m_note.memberID)
                        .arg(m_note.minutes)
                        .arg(vbrt::CStr(m_note.amount), m_note.details);
        return true;
    }
    void RollBack() override { m_record << QStringLiteral("pane debit rolled back"); }
    patronstore::DebitNote Note() const override { return m_note; }

private:
    QStringList &m_record;
    patronstore::DebitNote m_note;
};

// The member account pane: the member it shows, and what was asked of it.
class MemberPane : public panes::IMemberAccountPane
{
public:
    explicit MemberPane(QStringList &log)
        : record(log)
    { }

    QString memberID;
    bool visible = false;

    void setVisible(bool bVisible) override { visible = bVisible; }
    void setEditMode(int value) override { record << QStringLiteral("pane EditMode %1").arg(value); }
    void setHideTransactions(bool value) override { record << QStringLiteral("pane HideTransactions %1").arg(value); }
    void setOCXBorderStyle(int value) override { record << QStringLiteral("pane OCXBorderStyle %1").arg(value); }
    void setHideSearch(bool value) override { record << QStringLiteral("pane HideSearch %1").arg(value); }
    void SetMemberIDsCombo(const patronstore::MemberCollection &colMembers) override
    {
        record << QStringLiteral("pane combo %1").arg(colMembers ? colMembers->count() : -1);
    }
    QString MemberID() const override { return memberID; }
    void ClearAll(int32_t lngWhatGrid) override
    {
        memberID.clear();
        record << QStringLiteral("pane clear %1").arg(lngWhatGrid);
    }
    panes::LookUp FetchMember(
        const QString &strMemID, const QString &, const QString &, qintptr, panes::LookUpCause) override
    {
        memberID = strMemID;
        record << QStringLiteral("pane fetch ") + strMemID;
        return strMemID.isEmpty() ? panes::LookUp::NotFound : panes::LookUp::Found;
    }
    // A session's debit: what it writes shows as the minutes and the balance asked of the pane,
    // once it is committed.
    std::unique_ptr<patronstore::SessionDebit> BeginSessionDebit(
        const QString &strMemberID, int32_t lMinutes, vbrt::Currency curCharge, const QString &strTransDetails) override
    {
        patronstore::DebitNote note;
        note.memberID = strMemberID;
        note.minutes = lMinutes;
        note.amount = curCharge;
        note.details = strTransDetails;
        return std::make_unique<RecordedDebit>(record, note);
    }

private:
    QStringList &record;
};

// The two-position switch: post-paid or pre-paid, and whether the operator may turn it.
class Switch : public platform::ISwitchDispatch
{
public:
    bool postPaid = true;
    bool enabled = true;

    bool dispGet(int dispId) const override
    {
        if (dispId == platform::switchdisp::Enabled)
            return enabled;
        return dispId == platform::switchdisp::IsPostPaid ? postPaid : !postPaid;
    }
    void dispSet(int dispId, bool value) override
    {
        (dispId == platform::switchdisp::Enabled ? enabled : postPaid) = value;
    }
};

class TransferList : public ITransferList
{
public:
    explicit TransferList(QStringList &log)
        : record(log)
    { }

    QStringList items;
    QString text;

    void Clear() override { items.clear(); }
    void AddItem(const QString &sItem) override { items << sItem; }
    QString Text() const override { return text; }
    void setListIndex(int nIndex) override { record << QStringLiteral("transfer index %1").arg(nIndex); }
    void EnableList(bool bEnabled) override { record << QStringLiteral("transfer enabled %1").arg(bEnabled); }

private:
    QStringList &record;
};

// The stand-in window: its controls as stand-ins, what only the window does noted in the log.
class FakeWindow : public OneWinPort
{
public:
    // What the controllers asked, in order.
    QStringList log;
    PostPaidPanel postPaid { log };
    MemberPane pane { log };
    Switch ucSwitch;
    TransferList transfer { log };
    // What moving a panel into its record (and back) answers.
    bool fromOvanResult = true;
    bool forOvanResult = true;
    // The texts shown on status bar panels 1 to 3, in order.
    QMap<int, QStringList> statusBar;
    bool formEnabled = true;
    int formDisabledCount = 0;
    int16_t mousePointer = 0;
    // The station records, once the start-up has made them.
    clsOneWindow *records = nullptr;

    bool logged(const QString &entry) const { return log.contains(entry); }
    // Element nIndex, made on first use as the window makes its elements at start.
    PrePaidPanel &b4(int nIndex)
    {
        auto &element = elements[nIndex];
        if (!element)
            element = std::make_unique<PrePaidPanel>(nIndex, log);
        return *element;
    }
    void forget()
    {
        log.clear();
        statusBar.clear();
        formDisabledCount = 0;
    }

    panes::IPostPaidPanel *ovaScreen() override { return &postPaid; }
    panes::IPrePaidPanel *ovaB4Screen(int16_t nIndex) override { return &b4(nIndex); }
    bool mbLoadControls(int16_t nIndex) override
    {
        log << QStringLiteral("loadControls %1").arg(nIndex);
        return true;
    }
    void mUnloadB4Element(int16_t nIndex) override { log << QStringLiteral("unload b4 %1").arg(nIndex); }
    bool mbLoadB4FromOWMember(int16_t nStation, clsOW_Member &objMember) override
    {
        log << QStringLiteral("loadB4 %1").arg(nStation);
        b4(nStation - 1).state = objMember.B4StateString();
        return true;
    }
    // The record's session into the post-paid panel, as far as the controllers read it back.
    bool mbGetOWDetailsForOvan(int16_t nStation, panes::LookUpCause) override
    {
        log << QStringLiteral("forOvan %1").arg(nStation);
        if (records) {
            const auto member = records->OWMembers()->item(nStation);
            postPaid.inUse = member->InUse();
            postPaid.endTime = member->EndTime();
        }
        return forOvanResult;
    }
    bool mbGetOWDetailsFromOvan(int16_t nStation) override
    {
        log << QStringLiteral("fromOvan %1").arg(nStation);
        return fromOvanResult;
    }
    bool mSet_OptionFlags() override { return true; }
    void setMousePointer(int16_t nPointer) override { mousePointer = nPointer; }
    void EnableForm(bool bEnabled) override
    {
        formEnabled = bEnabled;
        if (!bEnabled)
            ++formDisabledCount;
    }
    void showStatus(int16_t nPanel, const QString &sText) override { statusBar[nPanel] << sText; }
    ITransferList &cboTransfer() override { return transfer; }
    QObject *Me() override { return &owner; }
    bool mbWaitForWindow(std::function<void()>) override { return false; }

private:
    std::map<int, std::unique_ptr<PrePaidPanel>> elements;
    QObject owner;
};

// A hall of `stations` stations whose guards answer on loopback, and the window's controllers
// over the stand-in window, started as the window starts them: the grid filled and station 1
// selected. `pane` makes the member account pane the controllers use instead of the stand-in's.
class Hall
{
public:
    using PaneMaker = std::function<std::unique_ptr<panes::IMemberAccountPane>()>;

    explicit Hall(int stations = 4, bool withGuards = true, const PaneMaker &makePane = {})
    {
        console.env.pump.processRealEvents = true;
        console.setString(9, QString::number(stations));
        guardPort = testsupport::GuardPeer::freePort();
        consolePort = testsupport::GuardPeer::freePort();
        console.setup.guardEndpoints
            = guardlink::GuardEndpoints { QStringLiteral("127.0.0.1"), consolePort, guardPort };
        const auto records = main().OV_Options()->OVDBLib()->PCItems();
        for (int n = 1; n <= stations; ++n)
            records->item(QStringLiteral("PC %1").arg(n))->setIPAddress(guardAddress(n));
        settings()->setNetworkConnectionMode(1);
        settings()->setUseWardenGeneral(true);
        auto oneWindow = std::make_unique<clsOneWindow>(main(),
            [this](const QString &path) { return saveFile ? saveFile(path) : std::make_unique<QSaveFile>(path); });
        oneWindow->CreateOWMembers();

        grid.setCols(5);
        grid.setRows(1);
        grid.setFixedRows(1);
        grid.setFixedCols(0);
        for (QAction *item : { &popUpSwitchMode, &popUpPing, &popUpStart, &popUpEnd, &popUpRestart, &popUpShutdown })
            item->setEnabled(false);
        if (makePane)
            ownPane = makePane();
        calls = OneWinConsoleCalls::over(main());
        // Every line to a guard passes here first, so a test sees the order of the sends.
        OneWinConsoleCalls recorded = calls;
        recorded.Updatewarden = [this](const QString &key, const QString &line) {
            sent << key + QLatin1Char('=') + line;
            calls.Updatewarden(key, line);
        };
        controllers = std::make_unique<OneWinControllers>(main(), window,
            OneWinControls { grid, window.ucSwitch, ownPane ? ownPane.get() : &window.pane,
                OneWinPopUpItems {
                    &popUpSwitchMode, &popUpPing, &popUpStart, &popUpEnd, &popUpRestart, &popUpShutdown } },
            recorded);
        // Runs after the traffic's own handler: a line counts as applied once it is through.
        QObject::connect(
            &main(), &clsOV_Main::WardenMsgArrived, &main(), [this] { ++applied; }, Qt::DirectConnection);

        this->stations().setPCCount(static_cast<int16_t>(stations));
        this->stations().setOneWindow(std::move(oneWindow));
        window.records = this->stations().oneWindow();
        options().UseWarden = true;
        options().ConnectionMode = 1;
        this->stations().mbLoadGridSystems();
        grid.Select(1, ColName);
        window.forget();
        if (withGuards) {
            for (int n = 1; n <= stations; ++n)
                guards.push_back(std::make_unique<testsupport::GuardPeer>(guardAddress(n), guardPort));
            main().GuardLink();
        }
    }

    ~Hall()
    {
        // The guard link goes first, so no line arrives at controllers that are gone.
        console.dropRoot();
    }
    Hall(const Hall &) = delete;
    Hall &operator=(const Hall &) = delete;

    static QString guardAddress(int n) { return QStringLiteral("127.0.0.%1").arg(10 + n); }

    clsOV_Main &main() { return console.root(); }
    std::shared_ptr<ovdblib::clsOVRegItem> settings() { return main().OV_RegSettings()->OVRegItem(); }
    OneWinStations &stations() { return controllers->stations; }
    OneWinStations::Options &options() { return stations().options(); }
    OneWinTraffic &traffic() { return controllers->traffic; }
    OneWinControlTimer &timer() { return controllers->timer; }
    OneWinMemberPane &members() { return controllers->memberPane; }
    OneWinSelection &selection() { return controllers->selection; }
    OneWinSessions &sessions() { return controllers->sessions; }
    std::shared_ptr<clsOW_Member> station(int n) { return stations().oneWindow()->OWMembers()->item(n); }
    testsupport::GuardPeer &guard(int n) { return *guards.at(static_cast<size_t>(n - 1)); }

    // The operator selects station n in the grid; what the selection did is forgotten.
    void select(int n)
    {
        grid.Select(n, ColName);
        window.forget();
    }
    bool isChecked(int n) const { return grid.Cell(platform::flexcpChecked, n, ColCheck) == platform::flexChecked; }
    void check(int n) { grid.setCell(platform::flexcpChecked, n, ColCheck, platform::flexChecked); }
    // The key of the state picture on station n's row.
    QString picture(int n) const { return grid.Cell(platform::flexcpPicture, n, ColPicture).toString(); }
    static QString pictureKey(int16_t nPicture) { return onewin::StationPictureKey(nPicture); }
    QStringList pictures() const
    {
        QStringList all;
        for (int n = 1; n < grid.Rows(); ++n)
            all << picture(n);
        return all;
    }
    // The time column's texts by row, where there are any.
    QMap<int, QString> rowTimes() const
    {
        QMap<int, QString> times;
        for (int n = 1; n < grid.Rows(); ++n)
            if (!grid.TextMatrix(n, ColTime).isEmpty())
                times[n] = grid.TextMatrix(n, ColTime);
        return times;
    }

    // One line from station n's guard to the console, applied once it has arrived.
    bool report(int n, const QString &line, const std::function<bool()> &done)
    {
        if (!guard(n).send(line, consolePort))
            return false;
        return QTest::qWaitFor(done, 3000);
    }
    // One line from station n's guard, once the console has applied it.
    bool report(int n, const QString &line)
    {
        const int before = applied;
        return report(n, line, [&] { return applied > before; });
    }

    // The fields of the lines station n's guard received.
    QList<QStringList> receivedBy(int n, int atLeast)
    {
        guard(n).waitForLines(atLeast, 2000);
        QList<QStringList> result;
        for (const QString &line : guard(n).lines())
            result << line.split(QLatin1Char('|'));
        return result;
    }

    void setClock(const QString &hhmm, int dayOffset = 0)
    {
        console.env.clock.set(QDateTime(QDate(2026, 12, 14).addDays(dayOffset), QTime::fromString(hhmm, "HH:mm")));
    }

    consoletest::Console console;
    quint16 guardPort = 0;
    quint16 consolePort = 0;
    clsOneWindow::SaveFileFactory saveFile;
    FakeWindow window;
    platform::FlexGridModel grid;
    QAction popUpSwitchMode;
    QAction popUpPing;
    QAction popUpStart;
    QAction popUpEnd;
    QAction popUpRestart;
    QAction popUpShutdown;
    std::unique_ptr<panes::IMemberAccountPane> ownPane;
    OneWinConsoleCalls calls;
    QStringList sent;
    // Guard lines the traffic has been handed.
    int applied = 0;
    std::unique_ptr<OneWinControllers> controllers;
    std::vector<std::unique_ptr<testsupport::GuardPeer>> guards;
};

} // namespace onewinport
