#pragma once

#include <QString>

#include <cstdint>

namespace guardlink {

// What a guard message says or asks. The console sends 1-5 and 12; the guard answers with
// 1, 2, 5 and 8. The names are the protocol's own.
enum EWardenMsg : int32_t {
    wmUndefined = 0,
    wmActive = 1,
    wmDeactive = 2,
    wmRestart = 3,
    wmShutdown = 4,
    wmPing = 5,
    wmSwithOff = 6,
    wmValidatePass = 7,
    wmAdminDeactive = 8,
    wmMessage = 9,
    wmLoginOK = 10,
    wmLoginFailed = 11,
    wmDeactiveNoLock = 12,
};

// One guard message line: nine "|"-separated fields, "-" where a field has no value. The
// line is what Screen Warden speaks, so nothing in it is escaped: a "|" inside a text shifts
// every later field, exactly as the guard would read it.
class clsWardenMsg
{
public:
    // How a parse failure is dealt with: code that builds or checks lines itself wants the
    // report; lines from the network or from files are outside input and are dropped quietly.
    enum class ParseErrors { Report, Quiet };

    clsWardenMsg();

    QString PCNo() const { return m_PCNo; }
    void setPCNo(const QString &v) { m_PCNo = v; }

    EWardenMsg Status() const { return m_Status; }
    void setStatus(EWardenMsg v) { m_Status = v; }

    int32_t Minutes() const { return m_Minutes; }
    void setMinutes(int32_t v) { m_Minutes = v; }

    QString TimeCode() const { return m_TimeCode; }
    void setTimeCode(const QString &v) { m_TimeCode = v; }

    QString PrePaidName() const { return m_PrePaidName; }
    void setPrePaidName(const QString &v) { m_PrePaidName = v; }

    int32_t TimeLimit() const { return m_TimeLimit; }
    void setTimeLimit(int32_t v) { m_TimeLimit = v; }

    QString Message() const { return m_Message; }
    void setMessage(const QString &v) { m_Message = v; }

    // Empty is held as the placeholder "-" and read back as empty.
    QString HostName() const;
    void setHostName(const QString &v);

    QString IPAddress() const;
    void setIPAddress(const QString &v);

    void Reset();

    // The line the console sends to a guard; empty for statuses the console never sends.
    QString CreateDataForClient() const;
    // The line a guard sends back; empty for statuses a guard never sends.
    QString CreateDataForServer() const;

    // True when the line was taken. A line without "|" changes nothing; any other line starts
    // from the reset state.
    bool TranslateData(const QString &sData, ParseErrors errors = ParseErrors::Report);

private:
    QString line(const QString &field3, const QString &field7, bool extraField = false) const;

    QString m_PCNo;
    EWardenMsg m_Status = wmUndefined;
    int32_t m_Minutes = 0;
    QString m_TimeCode;
    QString m_PrePaidName;
    int32_t m_TimeLimit = 0;
    QString m_Message;
    QString m_HostName;
    QString m_IPAddress;
};

} // namespace guardlink
