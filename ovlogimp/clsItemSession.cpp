/*
 * Parses one session line into a Session row and its Goods row. A line without "|" is the older
 * all-comma form and is first rewritten as "times | goods | category and money"; SetUp then fills
 * the fields, resolves the category through the log file (which may add a User row) and lets
 * clsItemGoods split and total the goods. DBUpdate writes the Session row and, only when that
 * succeeded, the Goods row under the same identifiers.
 */
#include "ovlogimp/clsItemSession.h"

#include "common/LoggedMoney.h"
#include "common/modErrorHandling.h"
#include "ovlogimp/ImportStatements.h"
#include "ovlogimp/clsItemLogFile.h"
#include "ovlogimp/modMainLog.h"
#include "platform/vbrt/Convert.h"

namespace ovlogimp {

using common::Deliverable;

QString clsItemSession::msConvertToNewFormat(const QString &line)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemSession:msConvertToNewFormat"));
    QString result;
    proc.run([&] {
        proc.step("01");
        const QStringList fields = line.split(QLatin1Char(','));
        // u is the index of the last field.
        const int u = static_cast<int>(fields.size()) - 1;
        QString text;
        // Fields 0 to 3 (PC, start, end, time used) form the times part.
        for (int i = 0; i <= 3; ++i)
            text += vbrt::field(fields, i) + QLatin1Char(',');
        text.chop(1);
        text += QLatin1Char('|');
        proc.step("02");
        // Amounts go back as plain number text, whatever currency sign the old line carried.
        for (int i = 4; i <= 12; ++i)
            text += vbrt::CStr(CleanUpMoney(vbrt::field(fields, i))) + QLatin1Char(',');
        text.chop(1);
        text += QLatin1Char('|');
        proc.step("03");
        // Fields 13 onward are joined with commas into the third part.
        for (int i = 13; i <= u; ++i)
            text += fields.at(i) + QLatin1Char(',');
        if (u > 14)
            text.chop(1);
        result = text;
    });
    return result;
}

QString clsItemSession::msCheckForCorrectTime(const QString &text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("0:00");
    for (const QChar c : text) {
        // Only the code points '0' to ':' pass, that is digits and the colon: "1:30" is kept,
        // "1h30" gives "0:00".
        if (c.unicode() < '0' || c.unicode() > ':')
            return QStringLiteral("0:00");
    }
    return text.trimmed();
}

bool clsItemSession::SetUp(const QString &line, clsItemLogFile &logFile)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemSession:SetUp"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Example of the current form: "3,10:00,11:00,1:00|1.50,2|Normal:2.00,3.50,M12".
        const QString text = line.contains(QLatin1Char('|')) ? line : msConvertToNewFormat(line);
        const QStringList parts = text.split(QLatin1Char('|'));
        proc.step("02");
        // A goods failure ends SetUp with false before any other field is set.
        if (!m_goods.SetUp(vbrt::field(parts, 1), logFile.goodsColumns()))
            return;
        proc.step("03");
        const QStringList times = vbrt::field(parts, 0).split(QLatin1Char(','));
        m_pcNo = vbrt::field(times, 0);
        m_startTime = vbrt::field(times, 1).trimmed();
        m_endTime = vbrt::field(times, 2).trimmed();
        m_totalTime = msCheckForCorrectTime(vbrt::field(times, 3));
        m_totalGoods = m_goods.TotalGoods();
        proc.step("04");
        const QStringList money = vbrt::field(parts, 2).split(QLatin1Char(','));
        const QString &categoryAndCharge = vbrt::field(money, 0);
        // The category is the text before the first colon and the charge the text after it;
        // without a colon both are empty, and CreateUser gives 0 for an empty name, failing SetUp
        // unless the list already holds an empty name.
        const qsizetype colon = categoryAndCharge.indexOf(QLatin1Char(':'));
        const QString category = colon >= 0 ? categoryAndCharge.left(colon).trimmed() : QString();
        const QString charge = colon >= 0 ? categoryAndCharge.mid(colon + 1) : QString();
        proc.step("05");
        qint32 userId = logFile.GetUserID(category);
        if (userId == -1)
            return;
        if (userId == 0)
            userId = logFile.CreateUser(category);
        // A zero or negative identifier from CreateUser ends SetUp with false.
        if (userId < 1)
            return;
        m_userId = userId;
        proc.step("06");
        m_userCharge = CleanUpMoney(charge);
        // Field 1 of the money part is the session total, field 2 the member ID.
        m_total = CleanUpMoney(vbrt::field(money, 1).trimmed());
        proc.step("07");
        m_memberId = money.size() > 2 ? money.at(2).trimmed() : QString();
        // An absent member ID is stored as one space, never as empty text.
        if (m_memberId.isEmpty())
            m_memberId = QStringLiteral(" ");
        result = true;
    });
    return result;
}

bool clsItemSession::DBUpdate(oveDBAction action, ImportStatements &statements)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsItemSession:mbDBUpdate15"));
    bool written = false;
    proc.run([&] {
        proc.step("01");
        statements.insertSession(
            { m_sessionId, m_dateId, static_cast<int>(m_lineNo), m_pcNo, m_startTime, m_endTime, m_totalTime,
                MoneyColumn(m_totalGoods), m_userId, MoneyColumn(m_userCharge), MoneyColumn(m_total), m_memberId });
        written = true;
    });
    // When the Session insert raised, the Goods row is not attempted.
    if (!written)
        return false;
    // The goods row takes the session's identifiers at write time, so those set after SetUp, such
    // as the Date_ID from DBUpdateALL, reach it.
    m_goods.setSession_ID(m_sessionId);
    m_goods.setDate_ID(m_dateId);
    return m_goods.DBUpdate(action, statements);
}

} // namespace ovlogimp
