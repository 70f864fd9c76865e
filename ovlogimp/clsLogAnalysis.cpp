#include "ovlogimp/clsLogAnalysis.h"

#include "common/modErrorHandling.h"
#include "ovlogimp/clsItemLogFile.h"
#include "platform/Services.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Currency.h"
#include "platform/vbrt/Format.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace ovlogimp {

using common::Deliverable;

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kKeyFormat = QStringLiteral("dd/mm/yyyy");
constexpr qint64 kEventsEveryMs = 40;
// How many of the lines that could not be read the report at the end of an import names.
constexpr int kShownLines = 5;
constexpr int kShownLength = 80;

// The errors of the database (its engine's, its connection's and its recordsets'), as against
// those of a line's own text: they say nothing about the line, and the lines after it would
// meet them again.
bool isDatabaseError(int number)
{
    return number < 0 || number == db::errnum::ObjectClosed || number == db::errnum::ObjectOpen
        || number == db::errnum::ConnectionNotOpen || number == db::errnum::NoCurrentRecord
        || number == db::errnum::ItemNotFound;
}

// Shows the reports as they would have been shown when they happened; true when one of them is
// the database's.
bool reportAll(const QList<common::ReportCollector::Report> &reports)
{
    bool database = false;
    for (const auto &report : reports) {
        common::HandleError(Deliverable::OVLogImp, report.number, report.place, report.step, report.text);
        database = database || isDatabaseError(report.number);
    }
    return database;
}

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
    // A database that did not open has no dates to list.
    if (!IsConnected())
        return;
    proc.run([&] {
        proc.step("01");
        db::Recordset rs = m_connection->DBConnection()->query(QStringLiteral("SELECT * FROM DateRange"));
        proc.step("02");
        while (!rs.Eof()) {
            auto item = std::make_shared<clsItemDateRange>();
            item->setDate_ID(rs.Fields(QStringLiteral("Date_ID")).Value().toLong());
            item->setDateTotal(vbrt::Currency::fromDouble(rs.Fields(QStringLiteral("DateTotal")).Value().toDouble()));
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
    m_updateDeclined = false;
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
            if (answer != platform::vb::ResultYes) {
                m_updateDeclined = true;
                return;
            }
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
        {
            // A database that cannot give the day's categories cannot take the day.
            QList<common::ReportCollector::Report> reports;
            {
                common::ReportCollector creation(Deliverable::OVLogImp);
                m_logFile = std::make_unique<clsItemLogFile>(*this);
                reports = creation.reports();
            }
            if (reportAll(reports))
                return;
        }

        proc.step("03");
        // One pass reads the file; its non-blank records are then taken from memory, numbered
        // from 1.
        QStringList records;
        {
            platform::VbFile input;
            input.openForInput(sFilePath);
            while (!input.eof()) {
                QString record = input.inputOnLine();
                if (record.trimmed().isEmpty())
                    continue;
                vbrt::toInt32(static_cast<qint64>(records.size()) + 1);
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
    qint32 lineNumber = 0;
    // A session or staff line that cannot be read is left out and listed with the uncategorised
    // lines; what its reading reported is kept, and all of it is reported once, at the end: a
    // log of thousands of bad lines is one box, not thousands.
    QStringList leftOut;
    int leftOutCount = 0;
    std::optional<common::ReportCollector::Report> firstReport;
    for (const QString &record : records) {
        ++lineNumber;
        if (!sinceEvents.isValid() || sinceEvents.elapsed() >= kEventsEveryMs) {
            platform::DoEvents();
            m_progress->UpdateProgress(lineNumber);
            sinceEvents.start();
        }
        QList<common::ReportCollector::Report> reports;
        bool taken = false;
        {
            common::ReportCollector lineReports(Deliverable::OVLogImp);
            taken = m_logFile->ProcessLine(record, lineNumber);
            reports = lineReports.reports();
        }
        // A date line or an end total that cannot be stored ends the reading, reported as it
        // happened; so does an error of the database, whatever line met it: it is no fault of
        // the line, and the day cannot be imported without the database.
        if ((!taken && m_logFile->BadLine().isEmpty())
            || std::any_of(reports.cbegin(), reports.cend(),
                [](const common::ReportCollector::Report &r) { return isDatabaseError(r.number); })) {
            reportAll(reports);
            return false;
        }
        if (!taken)
            m_uncategorised += kCrLf + m_logFile->BadLine();
        else if (m_logFile->LineLeftOut())
            m_uncategorised += kCrLf + record;
        if (!firstReport && !reports.isEmpty())
            firstReport = reports.first();
        if (taken && (m_logFile->LineLeftOut() || !reports.isEmpty())) {
            ++leftOutCount;
            if (leftOut.size() < kShownLines) {
                leftOut << QStringLiteral("Line %1: ").arg(lineNumber)
                        + (record.size() > kShownLength ? record.left(kShownLength) + QStringLiteral("...") : record);
            }
        }
    }
    m_progress->UpdateProgress(lineNumber);
    if (leftOutCount > 0) {
        QString text = QStringLiteral("%1 line(s) of the log could not be read; they are listed with the "
                                      "uncategorised lines.")
                           .arg(leftOutCount)
            + kCrLf + leftOut.join(kCrLf);
        int number = vbrt::errnum::InvalidProcedureCall;
        if (firstReport) {
            number = firstReport->number;
            text += kCrLf + QStringLiteral("The first error: ") + firstReport->step + QLatin1Char('/')
                + firstReport->place + QStringLiteral(": ") + firstReport->text;
        }
        common::HandleError(
            Deliverable::OVLogImp, number, QStringLiteral("clsLogAnalysis:ProcessLogFile"), QStringLiteral("04"), text);
    }
    return true;
}

} // namespace ovlogimp
