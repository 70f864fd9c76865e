/*
 * Runs the reports program's start-up and its end. Main goes through four steps in order (the
 * one-copy lock, the service object, the staff logon, the main window), and any failing step calls
 * gEndProgram instead of going on. gEndProgram lets go of the window, then the service object,
 * then the logon object, and calls the Setup's endProgram. m_ended makes it act only once, and
 * since the service object's end callback is routed to it, Main checks m_ended right after making
 * that object. InstallDefaults stands apart: main calls it before Main to make missing folders and
 * databases.
 */
#include "ovreports/modRPTMain.h"

#include "common/modErrorHandling.h"
#include "patronstore/MembersDatabase.h"
#include "ovdblib/clsMain.h"
#include "ovlogimp/ReportsDatabase.h"
#include "ovlogon/clsLogonMain.h"
#include "platform/InstanceLock.h"
#include "platform/Services.h"
#include "platform/db/CreateDatabase.h"
#include "platform/files/FileFaults.h"

#include <QFileInfo>

namespace ovreports {
namespace {

using common::Deliverable;

const QString kProgramTitle = QStringLiteral("OVReports");

} // namespace

modRPTMain::modRPTMain(Setup setup)
    : m_setup(std::move(setup))
{ }

modRPTMain::~modRPTMain()
{
    // The window first: it works on the service object and reads the logon object.
    m_window.reset();
    // Reset explicitly so the service object goes before the logon object; member destruction
    // alone would end the logon object first.
    m_rptMain.reset();
}

void modRPTMain::Main()
{
    common::Procedure proc(Deliverable::OVReports, common::Place("modRPTMain", "Main"));
    proc.run([&] {
        proc.step("01");
        // The lock is made once and kept as a member, so it is held for this object's whole life
        // and a repeated Main reuses it.
        if (!m_instanceLock)
            m_instanceLock
                = std::make_unique<platform::InstanceLock>(QStringLiteral("ovreports"), m_setup.instanceLockFolder);
        if (!m_instanceLock->tryLock()) {
            platform::MsgBox(QStringLiteral("Another instance of the program is running."), platform::vb::Information,
                kProgramTitle);
            gEndProgram();
            return;
        }

        proc.step("02");
        // A copy of the service setup whose end callback goes through gEndProgram, so a failure
        // inside the service object also lets go of everything here.
        clsRPTMain::Setup service = m_setup.service;
        service.endProgram = [this] { gEndProgram(); };
        auto rptMain = std::make_unique<clsRPTMain>(std::move(service));
        // When the constructor already ended the program through that callback, the half-made
        // object is dropped and not kept.
        if (m_ended)
            return;
        m_rptMain = std::move(rptMain);

        proc.step("03");
        if (!mbLogon()) {
            gEndProgram();
            return;
        }

        proc.step("04");
        // A missing factory, or one that returns null, raises ObjectNotSet for the procedure's
        // error handling.
        m_window = m_setup.createMainWindow ? m_setup.createMainWindow(*this) : nullptr;
        if (!m_window)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // When the window already ended the program itself, gEndProgram returns at once because
        // m_ended is set.
        if (!m_window->Load()) {
            gEndProgram();
            return;
        }
        m_window->Show();
    });
}

bool modRPTMain::mbLogon()
{
    const QString place = QStringLiteral("modRPTMain:mbLogon");
    common::Procedure proc(Deliverable::OVReports, place);
    bool result = false;
    proc.run(
        [&] {
            // Null either without a service object or when it could not make the main data
            // service.
            const auto service = m_rptMain ? m_rptMain->OV_DBService() : nullptr;
            if (!service)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            const QString path = service->OVRegObj()->OVRegItem()->DBFilePath();
            m_logon = ovlogon::clsLogonMain::create();
            if (!m_logon->DBConnect(path)) {
                platform::MsgBox(
                    QStringLiteral("Cannot connect to the database"), platform::vb::Critical, kProgramTitle);
                return;
            }
            if (!m_logon->GetAllLogons()) {
                platform::MsgBox(QStringLiteral("Can not collect logon information"), platform::vb::Critical,
                    common::errorTitle(common::Deliverable::OVReports));
                return;
            }
            int account = 0;
            // The account is kept only when DoLogon returned true; on failure m_logedOnID keeps
            // its earlier value.
            result = m_logon->DoLogon(PROGRAM_ID, account);
            if (result)
                m_logedOnID = account;
        },
        [&](const vbrt::VbError &e) {
            // This procedure keeps no step marker.
            common::HandleError(Deliverable::OVReports, e.number(), place, QString());
            return true;
        });
    // Runs after the procedure on every path, including a raised error.
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void modRPTMain::gEndProgram()
{
    if (m_ended)
        return;
    m_ended = true;
    // Errors while letting go are ignored so the end callback is still reached.
    common::ignoringErrors([&] {
        m_window.reset();
        m_rptMain.reset();
        m_logon.reset();
    });
    if (m_setup.endProgram)
        m_setup.endProgram();
}

bool InstallDefaults()
{
    if (!patronstore::InstallHallsDatabases(kProgramTitle))
        return false;
    const QString reports = clsRPTMain::DefaultDBPath();
    // An existing reports database is never remade.
    if (QFileInfo::exists(reports)) {
        db::removeLeftBeside(reports);
        return true;
    }
    const QString database = QStringLiteral("reports database");
    // MakeFolder returns a non-empty reason when the folder could not be made; that reason is what
    // the one box shows.
    if (const QString why = platform::MakeFolder(QFileInfo(reports).absolutePath()); !why.isEmpty()) {
        db::tellDatabaseNotMade(database, reports, why, kProgramTitle);
        return false;
    }
    try {
        // Failure arrives as a thrown VbError whose description is shown.
        ovlogimp::CreateNewReportsDatabase(reports);
    } catch (const vbrt::VbError &e) {
        db::tellDatabaseNotMade(database, reports, e.description(), kProgramTitle);
        return false;
    }
    return true;
}

} // namespace ovreports
