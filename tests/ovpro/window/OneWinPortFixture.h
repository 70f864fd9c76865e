#pragma once

#include "guardlink/clsWardenMsg.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinConsoleCalls.h"
#include "ovpro/window/OneWinControlTimer.h"
#include "ovpro/window/OneWinMemberPane.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinSelection.h"
#include "ovpro/window/OneWinTraffic.h"
#include "tests/ovpro/core/ConsoleFixture.h"
#include "tests/support/GuardPeer.h"

#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTest>

#include <memory>

// A hall whose main window is a small recording stand-in: the controllers under test run over
// it, with the real station records, the real root object and the real guard link on loopback,
// where each station's guard is a GuardPeer on an address of its own (station n on 127.0.0.10+n).
namespace onewinport {

using namespace ovpro;
using guardlink::clsWardenMsg;
using guardlink::EWardenMsg;

// The stand-in window: state the tests set, and a log of what the controllers asked of it.
class FakeWindow : public OneWinPort
{
public:
    struct B4Element
    {
        QString chargeName;
        QString txt1 = QStringLiteral("0");
        QString txt2 = QStringLiteral("0");
        QString logString;
        bool canStart = true;
        bool canEnd = false;
        bool visible = false;
    };

    FakeWindow(clsOV_Main &objMain, clsOneWindow &oneWindow)
        : m_main(objMain)
        , m_oneWindow(oneWindow)
    { }

    // What the tests set.
    int16_t selected = 1;
    bool useWarden = true;
    int16_t connectionMode = 1;
    bool hidePatronAccnt = true;
    bool switchPostPaid = true;
    bool switchEnabled = true;
    bool fromOvanResult = true;
    bool forOvanResult = true;
    QMap<int, bool> checked;
    QMap<int, B4Element> b4;
    QStringList transferItems;
    QString transferText;
    QString paneMemberID;
    // Runs the selection handler when a controller moves the grid's current cell.
    std::function<void(int, int)> onSelect;

    // What the controllers did.
    QStringList log;
    QMap<int, QString> rowTime;
    QMap<int, int> rowState;
    QStringList statusBar;
    QMap<QString, bool> menuEnabled;
    bool formEnabled = true;
    int formDisabledCount = 0;

    bool logged(const QString &entry) const { return log.contains(entry); }

    clsOneWindow &m_objOneWindow() override { return m_oneWindow; }
    int16_t m_nPCCount() const override { return static_cast<int16_t>(m_oneWindow.OWMembers()->count()); }
    bool m_bUseWarden() const override { return useWarden; }
    int16_t m_nConnectionMode() const override { return connectionMode; }
    bool m_bHidePatronAccnt() const override { return hidePatronAccnt; }
    void setHidePatronAccnt(bool bHide) override { hidePatronAccnt = bHide; }
    QObject *Me() override { return &m_me; }
    void setFormEnabled(bool bEnabled) override
    {
        formEnabled = bEnabled;
        if (!bEnabled)
            ++formDisabledCount;
    }

    std::shared_ptr<clsOW_Member> mobjGetOWMember(int16_t n) override
    {
        if (n <= 0)
            return nullptr;
        return m_oneWindow.OWMembers()->item(static_cast<int>(n));
    }
    int16_t mnSelectedStation() override { return selected; }
    QString msSelectedStationKey() override { return QStringLiteral("PC ") + QString::number(selected); }
    void mSetRowState(int16_t nRow, int16_t nPicture) override { rowState[nRow] = nPicture; }
    void mSetRowTime(int16_t nRow, const QString &sText) override { rowTime[nRow] = sText; }
    void mSetStationInUse(int16_t n, bool bInUse) override
    {
        mobjGetOWMember(n)->setInUse(bInUse);
        if (bInUse)
            checked[n] = false;
    }
    void mSetTransferState(int16_t nPanel) override { log << QStringLiteral("transferState %1").arg(nPanel); }
    QString mBuildWardenMsgText(EWardenMsg eStatus, int32_t lMinutes, const QString &sPrePaidName, int32_t lTimeLimit,
        int16_t nStation) override
    {
        m_wm.Reset();
        m_wm.setPCNo(QString::number(nStation >= 1 ? nStation : selected));
        m_wm.setStatus(eStatus);
        m_wm.setMinutes(lMinutes);
        m_wm.setTimeLimit(lTimeLimit);
        if (!sPrePaidName.isEmpty())
            m_wm.setPrePaidName(sPrePaidName);
        m_wm.setHostName(QStringLiteral("counter"));
        m_wm.setIPAddress(QStringLiteral("127.0.0.1"));
        return m_wm.CreateDataForClient();
    }
    const clsWardenMsg &mobjWardenMsg() const override { return m_wm; }
    void mSetStatusBar(int16_t nPanel, const QString &sText) override
    {
        if (nPanel == 1)
            statusBar << sText;
    }
    void mShowPCsInUse() override { log << QStringLiteral("pcsInUse"); }
    bool mbIsPCFree(const std::shared_ptr<clsOW_Member> &objMember) override { return !objMember->InUse(); }
    bool mbLoadB4FromOWMember(int16_t n, const std::shared_ptr<clsOW_Member> &) override
    {
        log << QStringLiteral("loadB4 %1").arg(n);
        return true;
    }
    void mSetSystemIcon(const std::shared_ptr<clsOW_Member> &objMember) override
    {
        log << QStringLiteral("icon %1").arg(objMember->PCIndex());
    }
    bool mbGetOWDetailsForOvan(int16_t n) override
    {
        log << QStringLiteral("forOvan %1").arg(n);
        return forOvanResult;
    }
    bool mbGetOWDetailsFromOvan(int16_t n) override
    {
        log << QStringLiteral("fromOvan %1").arg(n);
        return fromOvanResult;
    }

    int fgSystems_Rows() override { return m_nPCCount() + 1; }
    QString fgSystems_TextMatrix(int nRow, int nCol) override
    {
        return nCol == 2 ? QStringLiteral("PC ") + QString::number(nRow) : QString();
    }
    bool fgSystems_Checked(int nRow) override { return checked.value(nRow); }
    void fgSystems_SetChecked(int nRow, bool bChecked) override { checked[nRow] = bChecked; }
    void fgSystems_Select(int nRow, int) override
    {
        const int previous = selected;
        selected = static_cast<int16_t>(nRow);
        if (onSelect)
            onSelect(previous, nRow);
    }

    void ovaScreen_SetVisible(bool b) override { log << QStringLiteral("ovaScreen visible %1").arg(b); }
    void ovaScreen_ZOrder() override { log << QStringLiteral("ovaScreen front"); }
    void ovaScreen_SetCaption(const QString &s) override { log << QStringLiteral("ovaScreen caption ") + s; }
    void ovaScreen_ClearAll() override { log << QStringLiteral("ovaScreen clear"); }
    void ovaScreen_ValidateGUI() override { log << QStringLiteral("ovaScreen validate"); }
    bool ovaScreen_CanStart() override { return true; }
    bool ovaScreen_CanEnd() override { return false; }
    QString ovaScreen_LogString() override { return QStringLiteral("PC,postpaid"); }

    void ovaB4Screen_SetVisible(int16_t i, bool b) override
    {
        b4[i].visible = b;
        log << QStringLiteral("b4 %1 visible %2").arg(i).arg(b);
    }
    void ovaB4Screen_ZOrder(int16_t i) override { log << QStringLiteral("b4 %1 front").arg(i); }
    QString ovaB4Screen_ChargeName(int16_t i) override { return b4[i].chargeName; }
    QString ovaB4Screen_TxtValue1st(int16_t i) override { return b4[i].txt1; }
    QString ovaB4Screen_TxtValue2nd(int16_t i) override { return b4[i].txt2; }
    bool ovaB4Screen_StopTime(int16_t i) override
    {
        log << QStringLiteral("b4 %1 press").arg(i);
        return true;
    }
    bool ovaB4Screen_CanStart(int16_t i) override { return b4[i].canStart; }
    bool ovaB4Screen_CanEnd(int16_t i) override { return b4[i].canEnd; }
    void ovaB4Screen_ClearAll(int16_t i) override { log << QStringLiteral("b4 %1 clear").arg(i); }
    QString ovaB4Screen_LogString(int16_t i) override { return b4[i].logString; }

    bool ucSwitch_Get(int id) override
    {
        return id == platform::switchdisp::IsPostPaid ? switchPostPaid : switchEnabled;
    }
    void ucSwitch_Set(int id, bool b) override
    {
        (id == platform::switchdisp::IsPostPaid ? switchPostPaid : switchEnabled) = b;
    }

    void mnuPopUpSwitchMode_SetEnabled(bool b) override { menuEnabled[QStringLiteral("Switch mode")] = b; }
    void mnuPopUpPing_SetEnabled(bool b) override { menuEnabled[QStringLiteral("Ping")] = b; }
    void mnuPopUpStart_SetEnabled(bool b) override { menuEnabled[QStringLiteral("Start")] = b; }
    void mnuPopUpEnd_SetEnabled(bool b) override { menuEnabled[QStringLiteral("End")] = b; }
    void mnuPopUpRestart_SetEnabled(bool b) override { menuEnabled[QStringLiteral("Restart")] = b; }
    void mnuPopUpShutdown_SetEnabled(bool b) override { menuEnabled[QStringLiteral("Shutdown")] = b; }

    void cboTransfer_Clear() override { transferItems.clear(); }
    void cboTransfer_AddItem(const QString &s) override { transferItems << s; }
    QString cboTransfer_Text() override { return transferText; }
    void cboTransfer_SetListIndex(int n) override { log << QStringLiteral("transfer index %1").arg(n); }

    void ucPatronAccnt1_SetVisible(bool b) override { log << QStringLiteral("pane visible %1").arg(b); }
    void ucPatronAccnt1_SetEditMode(int n) override { log << QStringLiteral("pane EditMode %1").arg(n); }
    void ucPatronAccnt1_SetHideTransactions(bool b) override
    {
        log << QStringLiteral("pane HideTransactions %1").arg(b);
    }
    void ucPatronAccnt1_SetOCXBorderStyle(int n) override { log << QStringLiteral("pane OCXBorderStyle %1").arg(n); }
    void ucPatronAccnt1_SetHideSearch(bool b) override { log << QStringLiteral("pane HideSearch %1").arg(b); }
    void ucPatronAccnt1_SetMemberIDsCombo(const patronstore::MemberCollection &c) override
    {
        log << QStringLiteral("pane combo %1").arg(c ? c->count() : -1);
    }
    void ucPatronAccnt1_ClearAll(int32_t n) override
    {
        paneMemberID.clear();
        log << QStringLiteral("pane clear %1").arg(n);
    }
    void ucPatronAccnt1_FetchMember(const QString &id) override
    {
        paneMemberID = id;
        log << QStringLiteral("pane fetch ") + id;
    }
    QString ucPatronAccnt1_MemberID() override { return paneMemberID; }

private:
    clsOV_Main &m_main;
    clsOneWindow &m_oneWindow;
    clsWardenMsg m_wm;
    QObject m_me;
};

// A hall of `stations` stations whose guards answer on loopback, and the window's controllers.
class Hall
{
public:
    explicit Hall(int stations = 4, bool withGuards = true)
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
        oneWindow = std::make_unique<clsOneWindow>(main(),
            [this](const QString &path) { return saveFile ? saveFile(path) : std::make_unique<QSaveFile>(path); });
        oneWindow->CreateOWMembers();
        window = std::make_unique<FakeWindow>(main(), *oneWindow);
        calls = OneWinConsoleCalls::over(main());
        // Every line to a guard passes here first, so a test sees the order of the sends.
        OneWinConsoleCalls recorded = calls;
        recorded.Updatewarden = [this](const QString &key, const QString &line) {
            sent << key + QLatin1Char('=') + line;
            calls.Updatewarden(key, line);
        };
        traffic = std::make_unique<OneWinTraffic>(*window, main(), recorded);
        QObject::connect(&main(), &clsOV_Main::WardenMsgArrived, traffic.get(), &OneWinTraffic::ProcessWardenMsg,
            Qt::DirectConnection);
        timer = std::make_unique<OneWinControlTimer>(*window, main(), *traffic);
        members = std::make_unique<OneWinMemberPane>(*window, main(), recorded);
        selection = std::make_unique<OneWinSelection>(*window, main(), *traffic, *members, recorded);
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
    std::shared_ptr<clsOW_Member> station(int n) { return oneWindow->OWMembers()->item(n); }
    testsupport::GuardPeer &guard(int n) { return *guards.at(static_cast<size_t>(n - 1)); }

    // One line from station n's guard to the console, applied once it has arrived.
    bool report(int n, const QString &line, const std::function<bool()> &applied)
    {
        if (!guard(n).send(line, consolePort))
            return false;
        return QTest::qWaitFor(applied, 3000);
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
    std::unique_ptr<clsOneWindow> oneWindow;
    std::unique_ptr<FakeWindow> window;
    OneWinConsoleCalls calls;
    QStringList sent;
    std::vector<std::unique_ptr<testsupport::GuardPeer>> guards;
    std::unique_ptr<OneWinTraffic> traffic;
    std::unique_ptr<OneWinControlTimer> timer;
    std::unique_ptr<OneWinMemberPane> members;
    std::unique_ptr<OneWinSelection> selection;
};

} // namespace onewinport
