#include "ovpro/core/clsOW_Member.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "platform/Services.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <QStringList>

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "clsOW_Member");

int32_t minutesNow(const char *pattern)
{
    return common::GetMinutesFromTime(vbrt::Format(platform::clock().now(), QLatin1String(pattern)));
}

} // namespace

bool clsOW_Member::CanConnectToWarden() const
{
    return m_connectionStr != QLatin1String("C:\\") && m_connectionStr != QLatin1String("000.000.000.000");
}

void clsOW_Member::Clear()
{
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
        m_inUse = false;
    });
    common::ignoringErrors([&] {
        if (m_POSs) {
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
        m_POSs = vbrt::makeCollection<ovdblib::clsPOSItem>();
        if (!colGoods)
            return;
        proc.step("02");
        for (const auto &item : *colGoods) {
            auto copy = std::make_shared<ovdblib::clsPOSItem>();
            copy->SetValues(item->UnitPrice(), item->POSName(), item->POS_NO());
            copy->setQty(item->Qty());
            m_POSs->add(copy, QString::number(item->POS_NO()));
        }
    });
}

int32_t clsOW_Member::DeriveTotalMinutesUsed(const QString &sTime)
{
    int32_t result = 0;
    common::ignoringErrors([&] {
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
    return quantities.join(QLatin1Char(','));
}

void clsOW_Member::SetGoodsQty(const QString &sQuantities)
{
    auto proc = kModule.procedure("SetGoodsQty");
    proc.run([&] {
        proc.step("01");
        if (sQuantities.isEmpty())
            return;
        const QStringList parts = sQuantities.split(QLatin1Char(','));
        proc.step("02");
        for (int i = 0; i < parts.size(); ++i) {
            if (!m_POSs)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            m_POSs->item(i + 1)->setQty(vbrt::CLng(parts.at(i)));
        }
    });
}

int32_t clsOW_Member::DeriveMinutesUsedPAYG() const
{
    int32_t result = 0;
    common::ignoringErrors([&] {
        if (m_startTime.isEmpty())
            return;
        const int32_t start = common::GetMinutesFromTime(m_startTime);
        int32_t now = minutesNow("hh:mm");
        if (now < start)
            now += 1440;
        result = now - start;
    });
    return result;
}

void clsOW_Member::CreateB4StateFromWarden(const guardlink::clsWardenMsg &objWM)
{
    auto proc = kModule.procedure("CreateB4StateFromWarden");
    proc.run([&] {
        proc.step("01");
        const int32_t minutes = objWM.Minutes();
        const int32_t limit = objWM.TimeLimit();
        const QString left = common::FormatMyTime(-1, limit - minutes);
        proc.step("02");
        const int32_t start = StartMinutesAgo(minutes);
        proc.step("03");
        const QString used = common::MinutesToTimeString(minutes);
        m_endTime = common::MinutesToTimeString(limit);
        // The panel reads the used time back as a clock time: a day or more is none.
        const QStringList usedParts = used.split(common::TimeSeparator());
        const int32_t usedHours = vbrt::CLng(vbrt::field(usedParts, 0));
        const int32_t usedMinutes = vbrt::CLng(vbrt::field(usedParts, 1));
        if (usedHours > 23 || usedMinutes > 59 || usedHours < 0 || usedMinutes < 0)
            vbrt::raise(vbrt::errnum::TypeMismatch);
        proc.step("04");
        const QStringList fields { objWM.PrePaidName(), QStringLiteral("True"), QString::number(usedHours),
            QString::number(usedMinutes), QString::number(start), QString::number(qint64(limit) * 60000), left,
            m_endTime, QString(), QString(), QString(), QString(), QStringLiteral("0"), QStringLiteral("False"),
            QStringLiteral("End"), m_startTime };
        m_b4State = fields.join(QLatin1Char('~'));
    });
}

int32_t clsOW_Member::StartMinutesAgo(int32_t nMinutes)
{
    constexpr qint64 day = 1440;
    const auto start = static_cast<int32_t>(((minutesNow("HH:mm") - qint64(nMinutes)) % day + day) % day);
    m_startTime = common::FormatMyTime(-1, start);
    return start;
}

} // namespace ovpro
