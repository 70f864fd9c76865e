/*
 * Keeps one station's session for the console: its times, totals, member, goods sold and the saved
 * panel state string. Clear resets these between sessions and advances the session counter. The
 * goods list is the station's own copy of the goods collection. Its quantities are saved and
 * restored by position as a comma-separated list (GetGoodsQty, SetGoodsQty, GoodsQtyFits), or as
 * sold lines (GoodsSold, TakeUpGoods). Minutes used come from a stored total time or, failing
 * that, from the start time and the clock. A guard's pre-paid report is screened by
 * WardenReportRefusal, and only an accepted one is turned into a panel state by
 * CreateB4StateFromWarden, which sets the start through StartMinutesAgo.
 */
#include "ovpro/core/clsOW_Member.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "panes/sessiontext/PanelState.h"
#include "panes/sessiontext/SessionText.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <QStringList>

#include <algorithm>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "clsOW_Member");

// Formats the current clock time with the given pattern and reads it back as minutes.
int32_t minutesNow(const char *pattern)
{
    return common::GetMinutesFromTime(vbrt::Format(platform::clock().now(), QLatin1String(pattern)));
}

} // namespace

QDateTime SessionBeganAt(
    const QString &sStartTime, const QString &sEndTime, const QDateTime &dStartedAt, const QDateTime &dEndedAt)
{
    // The end is dEndedAt only when an end time was typed and that moment is valid; otherwise it
    // is now. The end minute comes from the typed time when there is one, else from the clock time
    // of that end.
    const common::TypedTime start = common::TypedTime::read(sStartTime);
    const common::TypedTime end = common::TypedTime::read(sEndTime);
    const QDateTime ended = end.taken() && dEndedAt.isValid() ? dEndedAt : platform::clock().now();
    const int32_t endMinute = end.taken() ? end.minutes() : ended.time().hour() * 60 + ended.time().minute();
    return panes::sessionBegan(start.minutes(), endMinute, dStartedAt, ended);
}

QDateTime PrePaidSessionBeganAt(const QString &sState, const QDateTime &dStartedAt)
{
    // A pre-paid session has no end time, so its end is now.
    return SessionBeganAt(panes::panelStateField(sState, panes::StateStartTime), QString(), dStartedAt, {});
}

bool clsOW_Member::CanConnectToWarden() const
{
    // Only these two exact strings are refused; any other text, an empty one included, counts as
    // something to connect to.
    return m_connectionStr != QLatin1String("C:\\") && m_connectionStr != QLatin1String("000.000.000.000");
}

void clsOW_Member::Clear()
{
    // Three separate blocks, so an error while clearing one group does not skip the others. The
    // session counter changes on every Clear.
    common::ignoringErrors([&] {
        m_startTime.clear();
        m_endTime.clear();
        m_logString.clear();
        m_total.clear();
        m_totalGoods.clear();
        m_totalTime.clear();
        m_totalUser.clear();
        m_userName.clear();
        m_memberID.clear();
        m_startedAt = QDateTime();
        m_endedAt = QDateTime();
        m_inUse = false;
        ++m_session;
    });
    common::ignoringErrors([&] {
        if (m_POSs) {
            // Only the quantities are zeroed; the goods lines themselves stay.
            for (const auto &item : *m_POSs)
                item->setQty(0);
        }
    });
    common::ignoringErrors([&] {
        m_b4State.clear();
        m_wardenStatus = 0;
    });
}

void clsOW_Member::BuildPOSCollection(const vbrt::CollectionPtr<ovdblib::clsPOSItem> &colGoods)
{
    auto proc = common::Procedure(common::Deliverable::OVPro, common::Place("clsOW_Member", "mBuildPOSCollection"));
    proc.run([&] {
        proc.step("01");
        // A new list is made even when colGoods is null, so the station then holds an empty list
        // rather than none. The items are copies, so the station's quantities never touch the
        // shared goods.
        m_POSs = vbrt::makeCollection<ovdblib::clsPOSItem>();
        if (!colGoods)
            return;
        proc.step("02");
        for (const auto &item : *colGoods) {
            auto copy = std::make_shared<ovdblib::clsPOSItem>(*item);
            // A session's own line, off the goods list, has no number to be found by.
            m_POSs->add(copy, item->POS_NO() > 0 ? QString::number(item->POS_NO()) : QString());
        }
    });
}

QList<ovdblib::clsPOSItem> clsOW_Member::GoodsSold() const
{
    QList<ovdblib::clsPOSItem> sold;
    if (m_POSs) {
        for (const auto &item : *m_POSs) {
            // Every line with a nonzero quantity is copied, negative quantities included.
            if (item->Qty() != 0)
                sold << *item;
        }
    }
    return sold;
}

void clsOW_Member::TakeUpGoods(const QList<ovdblib::clsPOSItem> &sold)
{
    if (!m_POSs)
        m_POSs = vbrt::makeCollection<ovdblib::clsPOSItem>();
    // All quantities are zeroed first, so lines absent from sold end at 0. A sold line fills the
    // first item with the same name and unit price that is still at 0. When there is none, a new
    // line is appended, and that line then also counts among the positions GetGoodsQty writes.
    for (const auto &item : *m_POSs)
        item->setQty(0);
    for (const ovdblib::clsPOSItem &line : sold) {
        std::shared_ptr<ovdblib::clsPOSItem> same;
        for (const auto &item : *m_POSs) {
            if (item->Qty() == 0 && item->POSName() == line.POSName() && item->UnitPrice() == line.UnitPrice()) {
                same = item;
                break;
            }
        }
        if (same) {
            same->setQty(line.Qty());
            continue;
        }
        auto own = std::make_shared<ovdblib::clsPOSItem>();
        own->SetValues(line.UnitPrice(), line.POSName(), 0);
        own->setQty(line.Qty());
        m_POSs->add(own);
    }
}

int32_t clsOW_Member::DeriveTotalMinutesUsed(const QString &sTime)
{
    int32_t result = 0;
    common::ignoringErrors([&] {
        // A non-empty sTime replaces the stored total time. With no total time the minutes are
        // derived from the start time instead.
        if (!sTime.isEmpty())
            m_totalTime = sTime;
        result = m_totalTime.isEmpty() ? DeriveMinutesUsedPAYG() : common::GetMinutesFromTime(m_totalTime);
    });
    return result;
}

QString clsOW_Member::GetGoodsQty() const
{
    QStringList quantities;
    if (m_POSs) {
        for (const auto &item : *m_POSs)
            quantities << QString::number(item->Qty());
    }
    // One quantity per line in list order: three lines sold 2, 0 and 1 give "2,0,1".
    return quantities.join(QLatin1Char(','));
}

void clsOW_Member::SetGoodsQty(const QString &sQuantities)
{
    auto proc = kModule.procedure("SetGoodsQty");
    proc.run([&] {
        proc.step("01");
        if (sQuantities.isEmpty())
            return;
        // Parts are applied by position; with fewer parts than lines, the later lines keep their
        // quantities.
        const QStringList parts = sQuantities.split(QLatin1Char(','));
        proc.step("02");
        for (int i = 0; i < parts.size(); ++i) {
            if (!m_POSs)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            const int32_t quantity = vbrt::CLng(parts.at(i));
            // An older file's record of a longer goods list: nothing was sold of the lines the
            // list no longer has.
            if (quantity == 0 && i >= m_POSs->count())
                continue;
            // With three lines, "1,0,2,0" skips the fourth part, but "1,0,2,5" reaches item(4),
            // which does not exist. GoodsQtyFits answers false for exactly such text.
            m_POSs->item(i + 1)->setQty(quantity);
        }
    });
}

bool clsOW_Member::GoodsQtyFits(const QString &sQuantities) const
{
    if (sQuantities.isEmpty())
        return true;
    const QStringList parts = sQuantities.split(QLatin1Char(','));
    const int lines = m_POSs ? m_POSs->count() : 0;
    // Only parts beyond the list's length are checked. With three lines, "1,0,2,0" fits and
    // "1,0,2,5" does not.
    for (int i = lines; i < parts.size(); ++i) {
        if (vbrt::CLng(parts.at(i)) != 0)
            return false;
    }
    return true;
}

int32_t clsOW_Member::DeriveMinutesUsedPAYG() const
{
    int32_t result = 0;
    common::ignoringErrors([&] {
        // No start time gives 0 minutes.
        if (m_startTime.isEmpty())
            return;
        const QDateTime now = platform::clock().now();
        result = static_cast<int32_t>(
            panes::minutesRun(common::GetMinutesFromTime(m_startTime), minutesNow("hh:mm"), m_startedAt, now));
    });
    return result;
}

QString clsOW_Member::WardenReportRefusal(const guardlink::clsWardenMsg &objWM, const ovcalc::clsCalcMain &plans)
{
    // An empty result means the report is accepted. A report with no time limit is accepted
    // without any plan checks; a plan past MaxPanelMinutes, a name with "~", an empty name or an
    // unknown plan are refused, in that order.
    if (objWM.Minutes() < 0)
        return QStringLiteral("a session cannot have run %1 minutes").arg(objWM.Minutes());
    if (objWM.TimeLimit() <= 0)
        return {};
    if (objWM.TimeLimit() > panes::MaxPanelMinutes)
        return QStringLiteral("a plan of %1 minutes is more than a pre-paid panel counts (%2)")
            .arg(objWM.TimeLimit())
            .arg(panes::MaxPanelMinutes);
    const QString plan = objWM.PrePaidName();
    // The state string's fields are joined with it and never escaped.
    if (plan.contains(QLatin1Char('~')))
        return QStringLiteral("a plan's name cannot hold \"~\" (\"%1\")").arg(plan);
    // A plan the console lacks would price the whole session at nothing.
    if (plan.isEmpty())
        return QStringLiteral("a pre-paid report names no rate plan");
    const auto all = plans.CalcNames();
    if (!all || !all->contains(plan))
        return QStringLiteral("the console has no rate plan \"%1\"").arg(plan);
    return {};
}

void clsOW_Member::CreateB4StateFromWarden(const guardlink::clsWardenMsg &objWM, const ovcalc::clsCalcMain &plans)
{
    if (!WardenReportRefusal(objWM, plans).isEmpty())
        return;
    auto proc = kModule.procedure("CreateB4StateFromWarden");
    proc.run([&] {
        proc.step("01");
        const int32_t minutes = objWM.Minutes();
        const int32_t limit = objWM.TimeLimit();
        // The time left is the plan's limit less the minutes already run.
        const QString left = common::FormatMyTime(-1, limit - minutes);
        proc.step("02");
        const int32_t start = StartMinutesAgo(minutes);
        proc.step("03");
        m_endTime = common::MinutesToTimeString(limit);
        // The panel counts the time run from the moment the session began, whole days included,
        // so that a report of as many minutes as the plan, a day and more included, ends at once.
        proc.step("04");
        QStringList fields = panes::emptyPanelState();
        fields[panes::StateCategory] = objWM.PrePaidName();
        fields[panes::StateTimeMode] = QStringLiteral("True");
        // The minutes run are split into hours and minutes: 135 gives "2" and "15".
        fields[panes::StateFirstValue] = QString::number(minutes / 60);
        fields[panes::StateSecondValue] = QString::number(minutes % 60);
        fields[panes::StateStartTick] = QString::number(start);
        // Widened before multiplying by 60000, so a large limit does not overflow a 32-bit
        // product: 90 minutes gives 5400000.
        fields[panes::StateLimitMs] = QString::number(qint64(limit) * 60000);
        fields[panes::StateTimeSpent] = left;
        fields[panes::StateTimeBought] = m_endTime;
        fields[panes::StateDontWarden] = QStringLiteral("0");
        fields[panes::StateReady] = QStringLiteral("False");
        fields[panes::StateAction] = QStringLiteral("End");
        fields[panes::StateStartTime] = m_startTime;
        m_b4State = panes::joinPanelState(fields);
    });
}

int32_t clsOW_Member::StartMinutesAgo(int32_t nMinutes)
{
    constexpr qint64 day = 1440;
    // The double modulo keeps the start within 0..1439 when the difference is negative, since C++
    // % keeps the sign. For example, now 00:30 (30) with 90 minutes gives (-60 % 1440 + 1440) %
    // 1440 = 1380, which is 23:00; 3000 minutes gives 1350.
    const auto start = static_cast<int32_t>(((minutesNow("HH:mm") - qint64(nMinutes)) % day + day) % day);
    m_startTime = common::FormatMyTime(-1, start);
    // To the minute the start's time of day names, so the whole days count from there.
    QDateTime now = platform::clock().now();
    // Seconds are dropped, so that m_startedAt lies on the minute that m_startTime names.
    now.setTime(QTime(now.time().hour(), now.time().minute()));
    m_startedAt = now.addSecs(-qint64(nMinutes) * 60);
    // The end moment is cleared, so the session reads as still running.
    m_endedAt = QDateTime();
    return start;
}

} // namespace ovpro
