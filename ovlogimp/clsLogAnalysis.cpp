#include "ovlogimp/clsLogAnalysis.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsItemLogFile.h"
#include "platform/Services.h"
#include "platform/db/Recordset.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"

#include <QElapsedTimer>
#include <QFileInfo>

namespace ovlogimp {

using common::Deliverable;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kKeyFormat = QStringLiteral("dd/mm/yyyy");
constexpr qint64 kEventsEveryMs = 40;

QString dateKey(const QDate &date)
{
    return vbrt::Format(date, kKeyFormat);
}

// The file's name without folder and without its last four characters.
QString logName(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(cut + 1);
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

} // namespace

clsLogAnalysis::clsLogAnalysis(ProgressWindowFactory progressWindow)
    : m_progressFactory(std::move(progressWindow))
{ }

clsLogAnalysis::~clsLogAnalysis()
{
    m_logFile.reset();
    if (m_connection) {
        if (const auto connection = m_connection->DBConnection(); connection && connection->State() == db::adStateOpen)
            common::ignoringErrors([&] { connection->Close(); });
    }
}

bool clsLogAnalysis::IsConnected() const
{
    return m_connection && m_connection->IsConnected();
}

void clsLogAnalysis::Initialize(const QString &sDBPath)
{
    platform::HourglassScope hourglass;
    m_connection = std::make_unique<clsConnection>(Deliverable::OVLogImp);
    m_connection->SignOn(sDBPath);
    if (m_connection->IsConnected())
        GetHistoryDates();
    m_progress = m_progressFactory ? m_progressFactory() : makeHiddenProgressWindow();
}

void clsLogAnalysis::GetHistoryDates()
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsLogAnalysis:GetHistoryDates"));
    m_history.clear();
    proc.run([&] {
        proc.step("01");
        db::Recordset rs = m_connection->DBConnection()->query(QStringLiteral("SELECT * FROM DateRange"));
        proc.step("02");
        while (!rs.Eof()) {
            auto item = std::make_shared<clsItemDateRange>();
            item->setDate_ID(rs.Fields(QStringLiteral("Date_ID")).Value().toLong());
            item->setDateTotal(rs.Fields(QStringLiteral("DateTotal")).Value().toDouble());
            item->setLogDate(vbrt::CDate(rs.Fields(QStringLiteral("LogDate")).Value().toString()).date());
            item->setImportedDate(vbrt::CDate(rs.Fields(QStringLiteral("DateImported")).Value().toString()));
            m_history.add(item, dateKey(item->LogDate()));
            rs.MoveNext();
        }
    });
}

bool clsLogAnalysis::IsAlreadyImported(const QString &sFileName, QString *sDateImported)
{
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsLogAnalysis:IsAlreadyImported"));
    bool result = false;
    proc.run(
        [&] {
            proc.step("01");
            if (m_history.isEmpty())
                return;
            proc.step("02");
            const QString key = dateKey(vbrt::CDate(sFileName).date());
            if (!m_history.contains(key))
                return;
            proc.step("03");
            const auto &entry = m_history.item(key);
            if (dateKey(entry->LogDate()) == key) {
                m_matchedLogDate = entry->LogDate();
                if (sDateImported)
                    *sDateImported = vbrt::GeneralDate(entry->ImportedDate());
                result = true;
            }
        },
        [&](const vbrt::VbError &e) {
            proc.report(e.number(), QStringLiteral("Cannot find match for the log date.") + kCrLf + e.description());
            return true;
        });
    return result;
}

bool clsLogAnalysis::DeleteLogDate(const QString &sDate)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsLogAnalysis:DeleteLogDate"));
    bool result = false;
    db::Connection *database = nullptr;
    proc.run([&] {
        proc.step("01");
        const QString key = dateKey(vbrt::CDate(QString(sDate).replace(QLatin1Char('.'), QLatin1Char('/'))).date());
        proc.step("02");
        const qint32 dateId = m_history.item(key)->Date_ID();
        database = m_connection->DBConnection().get();
        // All four tables or none: a day is never left half removed.
        database->BeginTrans();
        proc.step("03");
        database->Execute(QStringLiteral("DELETE FROM Goods WHERE Date_ID=?"), { dateId });
        proc.step("04");
        database->Execute(QStringLiteral("DELETE FROM Session WHERE Date_ID=?"), { dateId });
        database->Execute(QStringLiteral("DELETE FROM Shift WHERE Date_ID=?"), { dateId });
        proc.step("05");
        database->Execute(QStringLiteral("DELETE FROM DateRange WHERE Date_ID=?"), { dateId });
        database->CommitTrans();
        result = true;
    });
    if (!result && database && database->inTransaction())
        common::ignoringErrors([&] { database->RollbackTrans(); });
    return result;
}

bool clsLogAnalysis::ProcessLogFile(const QString &sFilePath)
{
    platform::HourglassScope hourglass;
    m_uncategorised.clear();
    if (!IsConnected()) {
        platform::MsgBox(QStringLiteral("Not connected"), platform::vb::Critical | platform::vb::OKOnly,
            common::errorTitle(common::Deliverable::OVLogImp));
        return false;
    }

    common::Procedure proc(Deliverable::OVLogImp, QStringLiteral("clsLogAnalysis:ProcessLogFile"));
    db::Connection &database = *m_connection->DBConnection();
    bool result = false;
    proc.run([&] {
        proc.step("01");
        if (sFilePath.isEmpty())
            return;
        if (IsAlreadyImported(logName(sFilePath))) {
            const int answer = platform::MsgBox(
                QStringLiteral("Records are already imported.") + kCrLf + QStringLiteral("Do you wish to update?"),
                platform::vb::YesNo | platform::vb::Question, common::errorTitle(common::Deliverable::OVLogImp));
            if (answer != platform::vb::ResultYes)
                return;
            m_action = enuUpdate;
        } else {
            m_action = enuInsert;
        }
        // Hidden and read-only logs count: the console keeps its logs so between writes.
        const QFileInfo file(sFilePath.trimmed());
        if (sFilePath.trimmed().isEmpty() || !file.isFile())
            return;

        proc.step("02");
        // The day is one transaction from its first row to its last, so an import that fails
        // or is cut short leaves nothing of itself behind, and a re-import that fails leaves
        // the day as it was imported before.
        database.BeginTrans();
        m_logFile = std::make_unique<clsItemLogFile>(*this);

        proc.step("03");
        // One pass reads the file; its non-blank records are then taken from memory, numbered
        // from 1 in 16 bits.
        QStringList records;
        {
            platform::VbFile input;
            input.openForInput(sFilePath);
            while (!input.eof()) {
                QString record = input.input();
                if (record.trimmed().isEmpty())
                    continue;
                vbrt::toInt16(static_cast<qint64>(records.size()) + 1);
                records.append(std::move(record));
            }
            input.close();
        }
        m_progress->Initilise(static_cast<int>(records.size()), sFilePath);
        m_progress->Show();

        proc.step("04");
        if (!mbReadRecords(records))
            return;

        proc.step("05");
        m_progress->SetLabel(QStringLiteral("Updating database ..."));

        proc.step("06");
        if (!m_logFile->DBUpdateALL(m_action))
            return;
        proc.step("07");
        database.CommitTrans();
        GetHistoryDates();
        m_progress->Reset();
        m_progress->Hide();
        m_logFile.reset();
        result = true;
    });

    if (!result) {
        if (database.State() == db::adStateOpen && database.inTransaction()) {
            common::ignoringErrors([&] { database.RollbackTrans(); });
            GetHistoryDates();
        }
        m_logFile.reset();
        m_action = enuUnspecified;
        if (m_progress)
            m_progress->Hide();
    }
    return result;
}

bool clsLogAnalysis::mbReadRecords(const QStringList &records)
{
    // The host's windows get their turn and the bar moves a few dozen times a second, which
    // looks the same as after every record but leaves the time to the import on a big day.
    QElapsedTimer sinceEvents;
    qint16 lineNumber = 0;
    for (const QString &record : records) {
        ++lineNumber;
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= kEventsEveryMs) {
            platform::DoEvents();
            m_progress->UpdateProgress(lineNumber);
            sinceEvents.start();
        }
        if (!m_logFile->ProcessLine(record, lineNumber)) {
            if (m_logFile->BadLine().isEmpty())
                return false;
            m_uncategorised += kCrLf + m_logFile->BadLine();
        }
    }
    m_progress->UpdateProgress(lineNumber);
    return true;
}

} // namespace ovlogimp
