#include "ovpro/window/OneWinMemberPane.h"

#include "common/modErrorHandling.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOneWindow.h"
#include "ovpro/window/OneWinPort.h"
#include "ovpro/window/OneWinStations.h"
#include "panes/roles/MemberAccountPane.h"
#include "patronstore/clsMemberItem.h"
#include "platform/Services.h"
#include "platform/vbrt/VbError.h"

#include <QMetaObject>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "frmOV_OneWin");

// The pane's settings for the console: the account editable, no transactions, a fixed border,
// the search shown.
constexpr int enuEditAccount = 1;
constexpr int enuBorderFixed = 1;

// The members service is bound by name only.
bool callFactory(QObject *factory, const char *member)
{
    bool result = false;
    if (!QMetaObject::invokeMethod(factory, member, Qt::DirectConnection, Q_RETURN_ARG(bool, result)))
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    return result;
}

} // namespace

OneWinMemberPane::OneWinMemberPane(clsOV_Main &objMain, OneWinStations &stations, OneWinPort &port,
    panes::IMemberAccountPane *pane, OneWinConsoleCalls calls)
    : m_objMain(objMain)
    , m_stations(stations)
    , m_port(port)
    , m_pane(pane)
    , m_calls(std::move(calls))
{ }

void OneWinMemberPane::mSetPatronAccnt()
{
    if (!m_pane) {
        m_stations.options().HidePatronAccnt = true;
        return;
    }
    auto proc = kModule.procedure("mSetPatronAccnt");
    proc.run([&] {
        proc.step("00");
        const bool hide = m_objMain.OV_RegSettings()->OVRegItem()->HidePatronAccnt();
        m_stations.options().HidePatronAccnt = hide;
        if (hide) {
            m_pane->setVisible(false);
            return;
        }
        proc.step("01");
        m_pane->setEditMode(enuEditAccount);
        m_pane->setHideTransactions(true);
        m_pane->setOCXBorderStyle(enuBorderFixed);
        m_pane->setHideSearch(false);
        proc.step("02");
        const auto factory = m_objMain.DBMember();
        if (!factory)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // A members database that cannot be read now (another program holds it) leaves the list
        // empty, and identifiers are typed: the service opens the database at the look-up.
        const auto noList = [&] { m_pane->SetMemberIDsCombo(vbrt::makeCollection<patronstore::clsMemberItem>()); };
        if (!callFactory(factory.get(), "ConnectTo"))
            return noList();
        proc.step("03");
        if (!callFactory(factory.get(), "CollectAll"))
            return noList();
        proc.step("04");
        patronstore::MemberCollection all;
        if (!QMetaObject::invokeMethod(factory.get(), "AllMemebersCollection", Qt::DirectConnection,
                Q_RETURN_ARG(patronstore::MemberCollection, all)))
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        m_pane->SetMemberIDsCombo(all);
    });
    m_pane->setVisible(!m_stations.options().HidePatronAccnt);
}

void OneWinMemberPane::mDisplayMemberAccnt(int16_t nStation, panes::LookUpCause eCause)
{
    auto proc = kModule.procedure("mDisplayMemberAccnt");
    proc.run([&] {
        if (nStation <= 0)
            return;
        proc.step("00");
        const auto station = m_stations.mobjOWMemberOrRaise(nStation);
        // Taken before the pane is emptied: the pane's own events may change the record.
        const QString memberID = station->MemberID();
        if (!m_pane)
            return;
        m_pane->ClearAll(0);
        proc.step("04");
        // A member the database does not hold (deleted meanwhile, or a database without him)
        // stays the station's: the sale is his until he is found again, or the operator takes
        // him off. The operator is told so; the network is never answered with a box.
        if (m_pane->FetchMember(memberID, {}, {}, 0, eCause) == panes::LookUp::NotFound && !memberID.isEmpty()
            && eCause == panes::LookUpCause::Operator) {
            platform::MsgBox(QStringLiteral("Member ") + memberID
                    + QStringLiteral(" is not in the members database. PC ") + QString::number(nStation)
                    + QStringLiteral(" keeps him: its Save is refused until he is found again, or until the Member ID "
                                     "cell is emptied to sell the session without a member."),
                platform::vb::Exclamation, kModule.title());
        }
    });
}

void OneWinMemberPane::mClearStation(clsOW_Member &objMember)
{
    objMember.Clear();
    if (m_pane && !m_stations.options().HidePatronAccnt && objMember.PCIndex() == m_stations.mnSelectedStation())
        m_pane->ClearAll(0);
}

void OneWinMemberPane::ucPatronAccnt1_SerachResults(
    const patronstore::MemberCollection &colMembers, bool &bolShowSelect, QObject *&YourHandle)
{
    auto proc = kModule.procedure("ucPatronAccnt1_SerachResults");
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        proc.step("01");
        if (colMembers && colMembers->count() > 1) {
            proc.step("02");
            bolShowSelect = true;
            YourHandle = m_port.Me();
        }
    });
    platform::pointer().setScreen(platform::PointerDefault);
}

void OneWinMemberPane::ucPatronAccnt1_BeforeBallanceChanged(
    vbrt::Currency curAmount, vbrt::Currency curCurrentBallance, bool &bolCancel)
{
    if (curAmount != vbrt::Currency() && curAmount + curCurrentBallance < vbrt::Currency()) {
        const int answer
            = platform::MsgBox(QStringLiteral("Are you sure you want to create negative balance for this member?"),
                platform::vb::YesNo + platform::vb::Question, kModule.title());
        if (answer == platform::vb::ResultNo)
            bolCancel = true;
    }
}

void OneWinMemberPane::ucPatronAccnt1_MemberChanged(const QString &strMemberID)
{
    auto proc = kModule.procedure("ucPatronAccnt1_MemberChanged");
    proc.run([&] {
        proc.step("00");
        const int16_t n = m_stations.mnSelectedStation();
        proc.step("01");
        const auto station = m_stations.mobjOWMemberOrRaise(n);
        int16_t p = 0;
        if (strMemberID != station->MemberID() && !strMemberID.isEmpty()
            && m_calls.IsMemberUsed(m_stations.oneWindow()->OWMembers(), strMemberID, p)) {
            proc.step("02");
            const int answer
                = platform::MsgBox(QStringLiteral("This member is used already on PC ") + QString::number(p)
                        + QStringLiteral(". Do you want to assgin his membership account on PC ") + QString::number(n),
                    platform::vb::YesNo + platform::vb::Question, kModule.title());
            if (answer != platform::vb::ResultYes) {
                // The pane goes back to the station's own member, so that what the pane shows
                // is what the session's save will charge.
                mDisplayMemberAccnt(n);
                return;
            }
        }
        proc.step("03");
        station->setMemberID(strMemberID);
    });
}

} // namespace ovpro
