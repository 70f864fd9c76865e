/*
 * Holds the logon root. It opens the main database through a dbgate sign-on object, loads every
 * account and every program into keyed collections, and runs the logon dialog for one program.
 * create() stores each new root as the current one in the program's Context. Once per application
 * object, it also registers a post routine that drops that root when the application ends.
 * DBConnect must run before DBConnection, which raises until a sign-on object exists. DoLogon
 * loads the accounts on first use, hands them to the dialog made by the installed factory, and
 * after a proven logon replaces a clear legacy password.
 */
#include "ovlogon/clsLogonMain.h"

#include "common/modErrorHandling.h"
#include "dbgate/clsSignOn.h"
#include "ovlogon/ILogonDialog.h"
#include "ovlogon/StaffPassword.h"
#include "ovlogon/modLogon.h"
#include "platform/AppPaths.h"
#include "platform/Context.h"
#include "platform/Services.h"

#include <QCoreApplication>

namespace ovlogon {
namespace {

using common::Deliverable;

// The root reports under the name halls' support notes quote.
common::Place place(const char *procedure)
{
    return common::Place("clsMainLogons", procedure);
}

// The library's current root, one per program (kept in its Context, which releases it when
// it goes).
struct LogonRoots
{
    std::shared_ptr<clsLogonMain> current;
    // The application object the post routine was last registered for. A later application object
    // gets a registration of its own.
    const QCoreApplication *releasedWith = nullptr;
};

LogonRoots &roots()
{
    return platform::Context::current().shared<LogonRoots>();
}

std::shared_ptr<clsLogonMain> &currentRoot()
{
    return roots().current;
}

// The library's reference also goes when the application ends, while the database layer can
// still close the connection cleanly.
void releaseAtApplicationEnd()
{
    LogonRoots &r = roots();
    const QCoreApplication *app = QCoreApplication::instance();
    // Comparing against releasedWith stops repeated create() calls from registering the routine
    // twice for the same application. With no application object, nothing is registered and only
    // the Context releases the root.
    if (app && app != r.releasedWith) {
        r.releasedWith = app;
        qAddPostRoutine([] { clsLogonMain::releaseCurrent(); });
    }
}

bool hasRows(const db::Recordset &rs)
{
    return !(rs.Eof() || rs.Bof());
}

// An older main database has no staff tables: the operator gets words instead of a report.
void showMissingTable(const QString &what)
{
    platform::MsgBox(QStringLiteral("Cannot locate ") + what + QStringLiteral(" information.\r\n")
            + QStringLiteral("Possible reason - old version of the database file.\r\n")
            + QStringLiteral("Please use database file provided with the application or re-install Orvane."),
        platform::vb::Exclamation | platform::vb::OKOnly, QStringLiteral("OV Logon"));
}

} // namespace

std::shared_ptr<clsLogonMain> clsLogonMain::create()
{
    std::shared_ptr<clsLogonMain> root(new clsLogonMain);
    // Replacing the current root drops the library's reference to the previous one. That root is
    // destroyed here, closing its connection, unless something else still holds it.
    currentRoot() = root;
    releaseAtApplicationEnd();
    return root;
}

std::shared_ptr<clsLogonMain> clsLogonMain::current()
{
    return currentRoot();
}

void clsLogonMain::releaseCurrent()
{
    // Moved out first, so a destructor that looks for the current root finds none.
    std::shared_ptr<clsLogonMain> released = std::move(currentRoot());
}

clsLogonMain::~clsLogonMain()
{
    // Closing is best effort: an error from the connection is swallowed, so destruction always
    // reaches the resets below.
    common::ignoringErrors([&] {
        if (m_objSignOn) {
            const std::shared_ptr<db::Connection> connection = m_objSignOn->DBConnection();
            // Only an open connection is closed, so a root whose sign-on never connected is torn
            // down without a database call.
            if (connection && connection->State() == db::adStateOpen)
                connection->Close();
        }
    });
    m_objSignOn.reset();
    m_Logons.reset();
    m_Programs.reset();
}

QString clsLogonMain::defaultDatabaseFile()
{
    return platform::joinPath(platform::dllFolder(), QStringLiteral("ovdb21.mdb"));
}

std::shared_ptr<dbgate::clsSignOn> clsLogonMain::DBConnection()
{
    if (!m_objSignOn)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    // A sign-on that is not connected is pointed at the default file, even when DBConnect was
    // given another path. The caller gets the object whether or not that opening worked.
    if (!m_objSignOn->IsConnectedOK())
        m_objSignOn->setDBPath(defaultDatabaseFile());
    return m_objSignOn;
}

bool clsLogonMain::DBConnect(const QString &sDBFilePath)
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("DBConnect"));
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // An empty argument selects ovdb21.mdb in the library's folder.
        const QString path = sDBFilePath.isEmpty() ? defaultDatabaseFile() : sDBFilePath;
        proc.step("02");
        // Each call makes a new sign-on object, so any previous connection goes with the old
        // object rather than being reused.
        m_objSignOn = std::make_shared<dbgate::clsSignOn>();
        m_objSignOn->setDBPath(path);
        result = m_objSignOn->IsConnectedOK();
    });
    return result;
}

bool clsLogonMain::GetAllLogons()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("GetAllLogons"));
    proc.step("");
    bool result = false;
    proc.run(
        [&] {
            db::Recordset rs = openLogonRecordset(QStringLiteral("SELECT * FROM Account;"));
            if (!hasRows(rs))
                return;
            // The collection is built only when Account has rows. An empty table leaves m_Logons
            // as it was, which is null on the first call.
            m_Logons = vbrt::makeCollection<clsLogonAccount>();
            while (!rs.Eof()) {
                auto account = std::make_shared<clsLogonAccount>();
                // An account whose programs failed to load is listed all the same.
                account->FetchAccount(rs.Fields(QStringLiteral("Account_ID")).Value().toInt());
                m_Logons->add(account, QString::number(account->Account_ID()));
                rs.MoveNext();
            }
            result = true;
        },
        [](const vbrt::VbError &e) {
            // Only a missing table gets the message and the answer true; every other error number
            // is answered false.
            if (e.number() != vbrt::errnum::TableNotFound)
                return false;
            showMissingTable(QStringLiteral("LogonAccounts"));
            return true;
        });
    return result;
}

bool clsLogonMain::GetPrograms()
{
    platform::HourglassScope hourglass;
    common::Procedure proc(Deliverable::OVLogon, place("GetPrograms"));
    proc.step("");
    bool result = false;
    proc.run(
        [&] {
            db::Recordset rs = openLogonRecordset(QStringLiteral("SELECT * FROM Program;"));
            if (!hasRows(rs))
                return;
            m_Programs = vbrt::makeCollection<clsProgram>();
            while (!rs.Eof()) {
                auto program = std::make_shared<clsProgram>();
                program->setProgram_ID(rs.Fields(QStringLiteral("Program_ID")).Value().toInt());
                program->setProgramName(rs.Fields(QStringLiteral("ProgramName")).Value().toString());
                // Account 0 fills each program with its full list of rights, with AccessOK false
                // on every one.
                program->FetchProgramOptions(program->Program_ID(), 0);
                m_Programs->add(program, QString::number(program->Program_ID()));
                rs.MoveNext();
            }
            result = true;
        },
        [](const vbrt::VbError &e) {
            if (e.number() != vbrt::errnum::TableNotFound)
                return false;
            showMissingTable(QStringLiteral("LogonPrograms"));
            return true;
        });
    return result;
}

bool clsLogonMain::DoLogon(int16_t intProgramID, int &intLogedOnID_OUT)
{
    common::Procedure proc(Deliverable::OVLogon, place("DoLogon"));
    bool result = false;
    std::unique_ptr<ILogonDialog> dialog;
    proc.run([&] {
        proc.step("01");
        // Accounts are read once per root, and later calls reuse the loaded collection. Account
        // rows changed in the table since then are not seen.
        if (!m_Logons)
            GetAllLogons();

        proc.step("02");
        const LogonDialogFactory &factory = logonDialogFactory();
        // An empty factory means no dialog was ever registered with setLogonDialogFactory.
        if (!factory)
            vbrt::raise(vbrt::errnum::CannotCreateObject);
        dialog = factory();
        dialog->Initialise(m_Logons, intProgramID);

        proc.step("03");
        dialog->ShowModal();

        proc.step("04");
        result = dialog->Valid();
        intLogedOnID_OUT = dialog->LogedOnID();

        proc.step("05");
        // A password still kept in clear from an older database is replaced by its hash on
        // the first logon that proves it.
        if (result && m_Logons) {
            // Account 4, for example, is found under the key "4". UpdateAccount then replaces its
            // clear text with the stored form, in the object and in the table.
            const QString key = QString::number(intLogedOnID_OUT);
            if (m_Logons->contains(key)) {
                const LogonAccountPtr account = m_Logons->item(key);
                if (isLegacyClearPassword(account->Password()))
                    account->UpdateAccount();
            }
        }
    });
    // The dialog is destroyed after the procedure ends, whether or not the body finished. An error
    // in its destructor does not change the result.
    common::ignoringErrors([&] { dialog.reset(); });
    return result;
}

} // namespace ovlogon
