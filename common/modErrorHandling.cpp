/*
 * Reports a procedure's error for whichever program of the suite raised it. HandleError first
 * offers the report to the innermost live ReportCollector for the same deliverable. Without one,
 * it builds the report text and either appends it to the live-update log and ends the program
 * (OVLivUPD) or shows a critical message box titled by errorTitle. The end hook, the log path and
 * the stack of collectors live in one ReporterState per platform Context, so collectors must
 * register and unregister through their constructor and destructor.
 */
#include "common/modErrorHandling.h"

#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <vector>

namespace common {
namespace {

// What the reporter keeps for the whole program (in its Context): how OVLivUPD's reporter ends
// the program, and OVLivUPD's log path once it has been worked out.
struct ReporterState
{
    // The default end leaves the event loop with code 0, and only when an application object
    // exists; setProgramEnd replaces it.
    std::function<void()> programEnd = [] {
        if (QCoreApplication::instance())
            QCoreApplication::exit(0);
    };
    QString liveUpdateLogPath;
    // The collectors alive, innermost last.
    std::vector<ReportCollector *> collectors;
};

ReporterState &reporter()
{
    return platform::Context::current().shared<ReporterState>();
}

std::function<void()> &programEnd()
{
    return reporter().programEnd;
}

QString &liveUpdateLogPath()
{
    return reporter().liveUpdateLogPath;
}

void appendLiveUpdateReport(const QString &message)
{
    QString &path = liveUpdateLogPath();
    // The path is worked out on the first report and then kept, so later reports go to the same
    // file.
    if (path.isEmpty())
        path = platform::joinPath(platform::programFolder(), QStringLiteral("ovluelog.dat"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        // The message already holds CRLFs, so a single record spans three lines: number 13, step
        // "Load", place "frmOptions" gives "13\r\nLoad/frmOptions\r\n…" inside the quotes.
        const QString record = QLatin1Char('"') + message + QStringLiteral("\"\r\n");
        file.write(record.toUtf8());
        file.close();
    }
}

} // namespace

QString errorTitle(Deliverable deliverable)
{
    switch (deliverable) {
    case Deliverable::OVPro:
        return QStringLiteral("Orvane Pro");
    case Deliverable::OVRptFct:
        return QStringLiteral("OV Reports Factory");
    case Deliverable::OVMemDB:
        return QStringLiteral("OV Membership database");
    case Deliverable::PatronStore:
        return QStringLiteral("Membership DB Service");
    case Deliverable::OVLivUPD:
        // OVLivUPD's reports go to its log file, never to a box, so no title is needed.
        return QString();
    case Deliverable::OVReports:
        return QStringLiteral("OV Reports");
    case Deliverable::OVDBLib:
        return QStringLiteral("OV DB Server.dll");
    case Deliverable::OVLogImp:
        return QStringLiteral("OV Log Process");
    case Deliverable::OVLogView:
        return QStringLiteral("OVPro Log file viewer");
    case Deliverable::Ovan21:
        return QStringLiteral("PC panel");
    case Deliverable::OVPrint:
        return QStringLiteral("OVPrint");
    case Deliverable::OVCalc:
        return QStringLiteral("OV Calculation Lib.");
    case Deliverable::OVLogon:
        return QStringLiteral("OV Logon");
    case Deliverable::Ovan14:
        return QStringLiteral("PC Panel");
    case Deliverable::GuardLink:
        return QStringLiteral("GuardLink");
    case Deliverable::PatronAccnt:
        return QStringLiteral("PatronAccnt.ocx");
    case Deliverable::OVPos:
        return QStringLiteral("OV PointOfSales");
    case Deliverable::DbGate:
        return QStringLiteral("DbGate");
    }
    return QString();
}

QString errorReportText(int number, const QString &place, const QString &step, const QString &text)
{
    // An empty text falls back to the description of the error current at this moment.
    const QString shown = text.isEmpty() ? vbrt::Err().Description : text;
    return QString::number(number) + QStringLiteral("\r\n") + step + QLatin1Char('/') + place + QStringLiteral("\r\n")
        + shown;
}

void HandleError(Deliverable deliverable, int number, const QString &place, const QString &step, const QString &text)
{
    if (ReportCollector *collector = ReportCollector::active(deliverable)) {
        // The description is resolved now, while Err still holds it, rather than when the
        // collector reads the report.
        collector->take({ number, place, step, text.isEmpty() ? vbrt::Err().Description : text });
        return;
    }

    const QString message = errorReportText(number, place, step, text);

    if (deliverable == Deliverable::OVLivUPD) {
        try {
            appendLiveUpdateReport(message);
            programEnd()();
        } catch (...) {
            // Any failure inside the live-update reporter is ignored.
        }
        return;
    }

    // OVMemDB leaves the pointer as it is; every other program resets it before the box.
    if (deliverable != Deliverable::OVMemDB)
        platform::pointer().setScreen(platform::PointerDefault);
    platform::MsgBox(message, platform::vb::Critical | platform::vb::OKOnly, errorTitle(deliverable));
}

void setProgramEnd(std::function<void()> end)
{
    programEnd() = std::move(end);
}

ReportCollector::ReportCollector(Deliverable deliverable)
    : m_deliverable(deliverable)
{
    reporter().collectors.push_back(this);
}

ReportCollector *ReportCollector::active(Deliverable deliverable)
{
    const auto &collectors = reporter().collectors;
    // The search runs from the back so that, with nested collectors for one deliverable, the
    // innermost gets the report.
    for (auto it = collectors.rbegin(); it != collectors.rend(); ++it) {
        if ((*it)->deliverable() == deliverable)
            return *it;
    }
    return nullptr;
}

ReportCollector::~ReportCollector()
{
    auto &collectors = reporter().collectors;
    // Removal matches this exact object, so collectors destroyed out of order still leave the
    // others in place.
    collectors.erase(std::remove(collectors.begin(), collectors.end(), this), collectors.end());
}

} // namespace common
