/*
 * Runs the log viewer's start-up. Main makes the report window through the Setup factory, logs a
 * member of staff on, loads a blank report for that account and shows the window. mbLogon reads
 * the main database path, connects a new logon root, loads the accounts and shows the logon dialog
 * for PROGRAM_ID. A failure at either of those steps ends the program through EndProgram, which
 * runs at most once.
 */
#include "ovlogview/modMain.h"

#include "common/modErrorHandling.h"
#include "common/ovComFuncs.h"
#include "patronstore/MembersDatabase.h"
#include "ovdblib/clsMain.h"
#include "ovlogon/clsLogonMain.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"

namespace ovlogview {
namespace {

using common::Deliverable;

const QString kProgramTitle = QStringLiteral("OVLogView");

} // namespace

modMain::modMain(Setup setup)
    : m_setup(std::move(setup))
{ }

modMain::~modMain() = default;

QString modMain::GetLogFileName()
{
    return vbrt::Format(platform::clock().today(), QStringLiteral("DD-MM-YYYY")) + QStringLiteral(".txt");
}

ovpro::ReportHost modMain::Host() const
{
    ovpro::ReportHost host;
    host.GetLogFileName = &modMain::GetLogFileName;
    // The lambda reads m_logon when it is called, not when Host is built. So the window, made
    // before mbLogon runs, still sees the logon root that mbLogon creates later.
    host.LogonRoot = [this] { return m_logon; };
    host.deliverable = Deliverable::OVLogView;
    return host;
}

void modMain::Main()
{
    common::Procedure proc(Deliverable::OVLogView, common::Place("modMain", "Main"));
    proc.run([&] {
        proc.step("01");
        m_window = m_setup.createReportWindow ? m_setup.createReportWindow(Host()) : nullptr;
        // With no factory, or a factory that gives no window, this raises, and the logon and later
        // steps never run.
        if (!m_window)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        proc.step("02");
        common::InitTimeSeparator();
        proc.step("03");
        // A refused or failed logon ends the program before the window is ever loaded or shown.
        if (!mbLogon()) {
            EndProgram();
            return;
        }
        proc.step("04");
        if (!m_window->LoadBlank(m_logedOnID)) {
            EndProgram();
            return;
        }
        m_window->Show();
    });
}

bool modMain::mbLogon()
{
    common::Procedure proc(Deliverable::OVLogView, common::Place("modMain", "mbLogon"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        QString path;
        {
            // The data service is made only to read where the console's main database is.
            ovdblib::clsMain service;
            path = service.OVRegObj()->OVRegItem()->DBFilePath();
        }
        proc.step("02");
        m_logon = ovlogon::clsLogonMain::create();
        if (!m_logon->DBConnect(path)) {
            platform::MsgBox(QStringLiteral("Cannot connect to the database"), platform::vb::Critical, kProgramTitle);
            return;
        }
        proc.step("03");
        if (!m_logon->GetAllLogons()) {
            platform::MsgBox(QStringLiteral("Can not collect logon information"), platform::vb::Critical,
                common::errorTitle(common::Deliverable::OVLogView));
            return;
        }
        proc.step("04");
        int account = 0;
        // The dialog's account number is kept only when the logon succeeded, so m_logedOnID stays
        // 0 otherwise.
        result = m_logon->DoLogon(PROGRAM_ID, account);
        if (result)
            m_logedOnID = account;
    });
    // This runs after every path through the steps, so the pointer is set back to the default even
    // after a failure.
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

void modMain::EndProgram()
{
    // The window's close callback in main() also calls EndProgram, so this guard keeps endProgram
    // from being called a second time.
    if (m_ended)
        return;
    m_ended = true;
    // Errors raised while the window is released are ignored, so the program still goes on to end.
    common::ignoringErrors([&] { m_window.reset(); });
    if (m_setup.endProgram)
        m_setup.endProgram();
}

bool InstallDefaults()
{
    return patronstore::InstallHallsDatabases(kProgramTitle);
}

} // namespace ovlogview
