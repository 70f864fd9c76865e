/*
 * Builds and parses guard message lines of "|"-separated fields. Reset fills every text field with
 * the "-" placeholder and zeroes the numbers. The host and address accessors map between empty and
 * that placeholder. The two Create methods pick the third and seventh fields by status and join
 * them through line(). TranslateData splits an incoming line, resets, then fills the fields in
 * turn.
 */
#include "guardlink/clsWardenMsg.h"

#include "common/modErrorHandling.h"
#include "platform/vbrt/Convert.h"

#include <QStringList>

namespace guardlink {
namespace {

const QString &placeholder()
{
    static const QString dash = QStringLiteral("-");
    return dash;
}

} // namespace

clsWardenMsg::clsWardenMsg()
{
    Reset();
}

QString clsWardenMsg::HostName() const
{
    // A host name received as a literal "-" also reads back as empty.
    return m_HostName == placeholder() ? QString() : m_HostName;
}

void clsWardenMsg::setHostName(const QString &v)
{
    m_HostName = v.isEmpty() ? placeholder() : v;
}

QString clsWardenMsg::IPAddress() const
{
    return m_IPAddress == placeholder() ? QString() : m_IPAddress;
}

void clsWardenMsg::setIPAddress(const QString &v)
{
    m_IPAddress = v.isEmpty() ? placeholder() : v;
}

void clsWardenMsg::Reset()
{
    common::ignoringErrors([&] {
        m_PCNo = placeholder();
        m_TimeCode = placeholder();
        m_Message = placeholder();
        m_PrePaidName = placeholder();
        m_HostName = placeholder();
        m_IPAddress = placeholder();
        m_Status = wmUndefined;
        m_Minutes = 0;
        m_TimeLimit = 0;
    });
}

QString clsWardenMsg::line(const QString &field3, const QString &field7, bool extraField) const
{
    QStringList fields;
    fields << m_PCNo << QString::number(m_Status) << field3;
    if (extraField)
        fields << QString();
    fields << m_TimeCode << m_PrePaidName << QString::number(m_TimeLimit) << field7 << m_HostName << m_IPAddress;
    return fields.join(QLatin1Char('|'));
}

QString clsWardenMsg::CreateDataForClient() const
{
    // The status decides whether the third field carries the minutes or "-", and whether the
    // seventh carries the message or "-".
    switch (m_Status) {
    case wmActive:
    case wmRestart:
    case wmShutdown:
        return line(placeholder(), m_Message);
    case wmDeactive:
    case wmDeactiveNoLock:
        return line(QString::number(m_Minutes), placeholder());
    case wmPing:
    case wmMessage:
    case wmLoginOK:
        return line(QString::number(m_Minutes), m_Message);
    case wmLoginFailed:
        // The guard expects one more, empty field after the third for this status.
        return line(placeholder(), m_Message, true);
    default:
        return QString();
    }
}

QString clsWardenMsg::CreateDataForServer() const
{
    switch (m_Status) {
    case wmActive:
    case wmRestart:
    case wmShutdown:
    case wmSwithOff:
    case wmValidatePass:
    case wmMessage:
        return line(placeholder(), m_Message);
    case wmDeactive:
    case wmPing:
    case wmAdminDeactive:
    case wmDeactiveNoLock:
        return line(QString::number(m_Minutes), m_Message);
    default:
        return QString();
    }
}

bool clsWardenMsg::TranslateData(const QString &sData, ParseErrors errors)
{
    common::Procedure proc(common::Deliverable::GuardLink, QStringLiteral("clsWardenMsg:TranslateData"));
    bool result = false;
    const auto body = [&] {
        proc.step("01");
        // This return comes before Reset, so the object keeps whatever it held from the previous
        // line.
        if (!sData.contains(QLatin1Char('|')))
            return;

        proc.step("02");
        const QStringList fields = sData.split(QLatin1Char('|'));
        // Resetting after the split means fields a short or failing line never reaches keep their
        // defaults.
        Reset();

        proc.step("03");
        // An empty PC number or status field returns with result still false, though m_PCNo may
        // already be set.
        if (vbrt::field(fields, 0).trimmed().isEmpty())
            return;
        m_PCNo = vbrt::field(fields, 0);
        if (vbrt::field(fields, 1).trimmed().isEmpty())
            return;

        proc.step("04");
        // The status is stored unchecked; the switch drops values outside the range it accepts.
        m_Status = static_cast<EWardenMsg>(vbrt::CLng(vbrt::field(fields, 1)));

        proc.step("05");
        m_Minutes = vbrt::CLng(vbrt::Val(vbrt::field(fields, 2)));

        // Field 7 is taken first: a line of fewer than seven fields fails here and leaves
        // the remaining fields at their reset values.
        proc.step("06");
        m_Message = vbrt::field(fields, 6);
        m_PrePaidName = vbrt::field(fields, 4);
        m_TimeLimit = vbrt::CLng(vbrt::Val(vbrt::field(fields, 5)));
        m_TimeCode = vbrt::field(fields, 3);

        proc.step("07");
        // The host and address fields are optional, so a line of seven fields keeps the
        // placeholders for both.
        if (fields.size() >= 8)
            setHostName(fields.at(7));
        if (fields.size() >= 9)
            setIPAddress(fields.at(8));
        result = true;
    };
    // In Quiet mode the handler accepts every run-time error, so a bad line returns false with no
    // report.
    if (errors == ParseErrors::Quiet)
        proc.run(body, [](const vbrt::VbError &) { return true; });
    else
        proc.run(body);
    return result;
}

} // namespace guardlink
