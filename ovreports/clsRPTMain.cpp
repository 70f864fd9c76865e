/*
 * Holds the program's shared objects: the reports database path, the settings service, the log
 * import and the report factory, each created on first request and then reused. Construction reads
 * the saved path through the settings service. When no path is set, it uses the default location
 * and saves that. The log import and the factory are both initialized on m_dbPath.
 * ConnectToDatabase moves both to a new database only after a trial import connects, and
 * SaveDBPath writes the current path back to the settings.
 */
#include "ovreports/clsRPTMain.h"

#include "common/modErrorHandling.h"
#include "ovdblib/CurrencySign.h"
#include "ovdblib/clsMain.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovrptfct/clsRPTFactory.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileStatements.h"
#include "platform/vbrt/VbError.h"

#include <QDir>

namespace ovreports {
namespace {

using common::Deliverable;

const QString kProgramTitle = QStringLiteral("OVReports");
const QString kCrLf = QStringLiteral("\r\n");

common::Procedure procedure(const char *member)
{
    return common::Procedure(Deliverable::OVReports, common::Place("clsRPTMain", member));
}

} // namespace

clsRPTMain::clsRPTMain()
    : clsRPTMain(Setup())
{ }

clsRPTMain::clsRPTMain(Setup setup)
    : m_setup(std::move(setup))
{
    mInitialize();
}

clsRPTMain::~clsRPTMain() = default;

QString clsRPTMain::DefaultDBPath()
{
    // The program folder's Reports subfolder, joined with the fixed database file name.
    return platform::joinPath(platform::joinPath(platform::programFolder(), QStringLiteral("Reports")),
        QString::fromLatin1(ovlogimp::ReportsDatabaseFileName));
}

void clsRPTMain::mInitialize()
{
    platform::HourglassScope hourglass;
    auto proc = procedure("Class_Initialize");
    proc.run([&] {
        proc.step("01");
        const auto service = OV_DBService();
        // Without the service the path stays empty; OV_DBService has already dealt with the
        // failure.
        if (!service)
            return;
        m_dbPath = service->OVRegObj()->OVReport()->DBFilePath();
        proc.step("02");
        // A blank or whitespace-only saved path is replaced by the default and written back at
        // once.
        if (m_dbPath.trimmed().isEmpty()) {
            m_dbPath = DefaultDBPath();
            SaveDBPath();
            return;
        }
        proc.step("03");
        // Only the file of exactly this name counts: the folder's "OVRPT.MDB" is not it.
        if (platform::Dir(m_dbPath) == QString::fromLatin1(ovlogimp::ReportsDatabaseFileName))
            return;
        const int answer = platform::MsgBox(QStringLiteral("Reports database not be found at:") + kCrLf + m_dbPath
                + kCrLf + QStringLiteral("Try to connect to the database at default location?"),
            platform::vb::YesNo | platform::vb::Question, kProgramTitle);
        // On No the saved path is kept, even though its file was not found.
        if (answer == platform::vb::ResultYes) {
            proc.step("04");
            m_dbPath = DefaultDBPath();
            SaveDBPath();
        }
    });
}

std::unique_ptr<ovlogimp::clsLogAnalysis> clsRPTMain::mNewLogImport() const
{
    return std::make_unique<ovlogimp::clsLogAnalysis>(m_setup.progressWindow);
}

std::unique_ptr<ovrptfct::clsRPTFactory> clsRPTMain::mNewFactory() const
{
    return std::make_unique<ovrptfct::clsRPTFactory>(m_setup.viewer);
}

ovlogimp::clsConnection *clsRPTMain::DBConnection()
{
    return OVLogImport()->DBConnection();
}

std::shared_ptr<ovrptfct::clsRPTFactory> clsRPTMain::OVReportFactory()
{
    // Created and initialized on the current path once; ConnectToDatabase later re-initializes
    // this same object.
    if (!m_factory) {
        m_factory = mNewFactory();
        m_factory->Initialize(m_dbPath);
    }
    return m_factory;
}

std::shared_ptr<ovlogimp::clsLogAnalysis> clsRPTMain::OVLogImport()
{
    // The same lazy creation; ImportLogFile depends on this having run, because it does not create
    // the import itself.
    if (!m_logImport) {
        m_logImport = mNewLogImport();
        m_logImport->Initialize(m_dbPath);
    }
    return m_logImport;
}

std::shared_ptr<ovdblib::clsMain> clsRPTMain::OV_DBService()
{
    // A cached service is returned without any new attempt.
    if (m_dbService)
        return m_dbService;
    auto proc = procedure("OV_DBService");
    const bool made = proc.run([&] { m_dbService = std::make_shared<ovdblib::clsMain>(); },
        [&](const vbrt::VbError &e) {
            // Only the cannot-create error gets this message and counts as handled; any other
            // error is left to the procedure's usual handling.
            if (e.number() != vbrt::errnum::CannotCreateObject)
                return false;
            platform::MsgBox(QStringLiteral("Couldn't create reference to OVDBLib.dll"), platform::vb::Exclamation,
                common::errorTitle(common::Deliverable::OVReports));
            return true;
        });
    // When creation did not complete, the host's endProgram runs if one was given; m_dbService
    // stays empty, so a later call tries again.
    if (!made && m_setup.endProgram)
        m_setup.endProgram();
    return m_dbService;
}

clsRPTMain::ImportResult clsRPTMain::ImportLogFile(const QString &sFilePath, QString &sBadLines)
{
    platform::HourglassScope hourglass;
    auto proc = procedure("ImportLogFile");
    ImportResult result = ImportResult::Failed;
    proc.run([&] {
        proc.step("01");
        // Needs the import made by an earlier OVLogImport call; without it the raise leaves the
        // result Failed.
        if (!m_logImport)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        if (m_logImport->ProcessLogFile(sFilePath)) {
            proc.step("02");
            // The lines that fitted no line kind are handed back for the caller to offer.
            sBadLines = m_logImport->UncategorisedLines();
            result = ImportResult::Imported;
            return;
        }
        // A No to updating a day imported before is the operator's choice, not a failure.
        if (m_logImport->UpdateDeclined()) {
            result = ImportResult::Skipped;
            return;
        }
        proc.step("03");
        platform::MsgBox(QStringLiteral("Error importing log file ") + sFilePath, platform::vb::Critical,
            common::errorTitle(common::Deliverable::OVReports));
    });
    return result;
}

bool clsRPTMain::GetOVDBLibSettings()
{
    bool result = false;
    common::ignoringErrors([&] {
        const auto service = OV_DBService();
        if (!service || !service->Get_StringDataCollection())
            return;
        // The eighth settings string is the currency sign; one the sign rule refuses is none.
        m_moneySign = ovdblib::UsableCurrencySign(service->StringDataCollection()->item(8)->StringDesc());
        // Reached only when every step above ran without error; any failure is swallowed and the
        // result stays false.
        result = true;
    });
    return result;
}

bool clsRPTMain::ConnectToDatabase(const QString &sDBPath)
{
    platform::HourglassScope hourglass;
    auto proc = procedure("ConnectToDatabase");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The database is tried on a log import of its own first: one that does not open (the
        // sign-on has said why) leaves the factory and the log import on the database they had.
        auto import = std::shared_ptr<ovlogimp::clsLogAnalysis>(mNewLogImport());
        import->Initialize(sDBPath);
        // A database that does not connect returns here with the path, factory and import
        // unchanged, and the result false.
        if (!import->IsConnected())
            return;
        proc.step("02");
        if (!m_factory)
            m_factory = mNewFactory();
        // An existing factory is re-initialized rather than replaced, so holders of the shared
        // pointer see the new database.
        m_factory->Initialize(sDBPath);
        m_logImport = std::move(import);
        // The new path is kept in memory only; SaveDBPath must be called to make it the default.
        m_dbPath = sDBPath;
        result = true;
    });
    return result;
}

void clsRPTMain::SaveDBPath()
{
    auto proc = procedure("SaveDBPath");
    proc.run([&] {
        proc.step("01");
        const auto service = OV_DBService();
        if (!service)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        const auto settings = service->OVRegObj();
        // The path is set on the settings object before the save, so the save writes it.
        settings->OVReport()->setDBFilePath(m_dbPath);
        proc.step("02");
        try {
            // A write failure is caught here and reported, so the procedure goes on and m_dbPath
            // keeps the path already in use.
            settings->SaveRegSettings(ovdblib::eReports);
        } catch (const vbrt::VbError &e) {
            // The settings file is the hall's to put right: told in words, with what it costs. The
            // program goes on with the database it has, as the suite's other programs go on
            // without the settings they could not write.
            platform::MsgBox(QStringLiteral("The settings cannot be written to ")
                    + QDir::toNativeSeparators(platform::settingsFile()) + QStringLiteral(": ")
                    + platform::writeFailureWords(e.number()) + QStringLiteral(".") + kCrLf
                    + QStringLiteral("OVReports goes on with the reports database at ")
                    + QDir::toNativeSeparators(m_dbPath)
                    + QStringLiteral("; its next start does not find that path in the settings."),
                platform::vb::Exclamation, kProgramTitle);
        }
    });
}

} // namespace ovreports
