/*
 * Keeps the staff sign-on list, the SignOnStaff setting, as comma-separated names and drives the
 * sign-on/off dialog logic. SignOnOff builds a frmOV_LoginForm, initialises it for a mode and
 * hands it to the view to show modally. The form's OK handler calls back into SignOnMember or
 * SignOffMember, which change the setting and save it straight away. Each accepted change is then
 * logged through AppendData. Logon is separate: it lazily creates the shared logon service and
 * reconnects to the database on every call.
 */
#include "ovpro/core/modOV_Login.h"

#include "common/modErrorHandling.h"
#include "ovlogon/clsLogonMain.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"

namespace ovpro {
namespace {

const common::Module kModule(common::Deliverable::OVPro, "modOV_Login");

const common::Module kForm(common::Deliverable::OVPro, "frmOV_Login");

QString staffList(clsOV_Main &main)
{
    // The raw setting, untrimmed. An empty string means nobody is signed on.
    return main.OV_RegSettings()->OVRegItem()->SignOnStaff();
}

} // namespace

frmOV_LoginForm::frmOV_LoginForm(modOV_Login &module)
    : m_module(module)
{ }

bool frmOV_LoginForm::Initialise(int32_t nMode)
{
    auto proc = kForm.procedure("mbSet_GUI");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // A rejected mode leaves m_mode and the entries as they were, and the caller gets False.
        if (nMode != SignOnMode && nMode != SignOffMode)
            return;
        m_mode = nMode;
        m_signOffEntries.clear();
        if (nMode == SignOffMode) {
            proc.step("02");
            const QString list = staffList(m_module.Main());
            // Without a comma, the whole list is a single entry. An empty list therefore still
            // offers one empty entry.
            if (m_module.MultipleSignOn())
                m_signOffEntries = list.split(QLatin1Char(','));
            else
                m_signOffEntries << list;
        }
        result = true;
    });
    // Runs after proc.run whatever the outcome, so the pointer is reset even on a rejected mode.
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

QString frmOV_LoginForm::Caption() const
{
    return m_mode == SignOffMode ? QStringLiteral("Staff Sign Off") : QStringLiteral("Staff Sign On");
}

QString frmOV_LoginForm::UserNameCaption() const
{
    return m_mode == SignOffMode ? QStringLiteral("Sign O&ff:") : QStringLiteral("Sign &O&n:");
}

QString frmOV_LoginForm::Note() const
{
    return m_mode == SignOffMode ? QStringLiteral("Select name you wish to sign off and click OK.")
                                 : QStringLiteral("For multiple signon use comma \",\" as a separator between names.");
}

bool frmOV_LoginForm::cmdOK_Click(const QString &sText)
{
    auto proc = kForm.procedure("cmdOK_Click");
    bool close = false;
    platform::pointer().setScreen(platform::PointerHourglass);
    proc.run([&] {
        clsOV_Main &main = m_module.Main();
        // A form whose Initialise was never accepted has mode 0, matches neither branch and
        // returns False.
        if (m_mode == SignOnMode) {
            proc.step("01");
            // Empty input shows a message and keeps the dialog open, with nothing saved or logged.
            if (sText.isEmpty()) {
                platform::pointer().setScreen(platform::PointerDefault);
                platform::MsgBox(QStringLiteral("Please enter a name(s) to sign on."), platform::vb::Information,
                    QStringLiteral("Staff Sign On"));
                return;
            }
            proc.step("02");
            if (!m_module.SignOnMember(sText))
                return;
            proc.step("03");
            // The log line shows the whole list after the append. For example, "Ann" then signing
            // on "Bob" logs "Sign On: Ann,Bob".
            AppendData(main,
                QStringLiteral(">> ") + vbrt::GeneralDate(platform::clock().now()) + QStringLiteral(" Sign On: ")
                    + staffList(main) + QStringLiteral(" >>"),
                0);
            close = true;
        } else if (m_mode == SignOffMode) {
            proc.step("04");
            if (sText.isEmpty()) {
                platform::pointer().setScreen(platform::PointerDefault);
                platform::MsgBox(QStringLiteral("Please select a name to sign off."), platform::vb::Information,
                    QStringLiteral("Staff Sign Off"));
                return;
            }
            proc.step("05");
            if (!m_module.SignOffMember(sText))
                return;
            proc.step("06");
            // For sign-off, the log line shows only the chosen entry, because the list has already
            // been rewritten without it.
            AppendData(main,
                QStringLiteral("<< ") + vbrt::GeneralDate(platform::clock().now()) + QStringLiteral(" Sign Off: ")
                    + sText + QStringLiteral(" <<"),
                0);
            close = true;
        }
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return close;
}

void frmOV_LoginForm::cmdCancel_Click()
{
    // Only sets the flag. SignOnOff reads it after the view returns and reports a refusal.
    m_cancel = true;
}

modOV_Login::modOV_Login(clsOV_Main &objMain, ISignOnOffView &view)
    : m_objMain(objMain)
    , m_view(view)
{ }

modOV_Login::~modOV_Login() = default;

bool modOV_Login::SignOnOff(int32_t nMode)
{
    auto proc = kModule.procedure("SignOnOff");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // The form lives only for this call, and its callbacks reach back through *this.
        frmOV_LoginForm form(*this);
        if (!form.Initialise(nMode))
            return;
        proc.step("02");
        platform::pointer().setScreen(platform::PointerDefault);
        m_view.ShowModal(form);
        proc.step("03");
        // The result depends only on the Cancel flag. A form closed without OK or Cancel counts as
        // accepted.
        result = !form.Cancel();
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool modOV_Login::Logon(int16_t nProgramID, int &accountID)
{
    auto proc = kModule.procedure("Logon");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const QString path = m_objMain.OV_RegSettings()->OVRegItem()->DBFilePath();
        proc.step("02");
        // The service is created once and then reused, whether it was injected through
        // setLogonMain or made here.
        if (!m_objLogon)
            m_objLogon = ovlogon::clsLogonMain::create();
        proc.step("03");
        // The connection and the account list are set up again on every logon, so changes made to
        // the accounts since the last logon are picked up.
        if (!m_objLogon->DBConnect(path)) {
            platform::MsgBox(QStringLiteral("Cannot connect to the database at \r\n") + path, platform::vb::Critical,
                kModule.title());
            return;
        }
        proc.step("04");
        if (!m_objLogon->GetAllLogons()) {
            platform::MsgBox(
                QStringLiteral("Cannot collect logon information."), platform::vb::Critical, kModule.title());
            return;
        }
        proc.step("05");
        result = m_objLogon->DoLogon(nProgramID, accountID);
    });
    platform::pointer().setScreen(platform::PointerDefault);
    return result;
}

bool modOV_Login::SignOnMember(const QString &sNames)
{
    auto proc = kModule.procedure("SignOnMember");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
        const QString list = settings->SignOnStaff();
        // The names are appended as typed, with no trimming or duplicate check. Input that itself
        // contains commas adds several members at once.
        settings->setSignOnStaff(list.isEmpty() ? sNames : list + QLatin1Char(',') + sNames);
        proc.step("02");
        m_objMain.OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        result = true;
    });
    return result;
}

bool modOV_Login::SignOffMember(const QString &sName)
{
    auto proc = kModule.procedure("SignOffMember");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const auto settings = m_objMain.OV_RegSettings()->OVRegItem();
        // With a single member, the list is cleared whatever sName holds. With several, only the
        // matching entries are removed.
        settings->setSignOnStaff(MultipleSignOn() ? mRemoveMember(sName) : QString());
        proc.step("02");
        m_objMain.OV_RegSettings()->SaveRegSettings(ovdblib::eOrvane);
        result = true;
    });
    return result;
}

bool modOV_Login::MultipleSignOn()
{
    // Two or more members are signed on exactly when the stored list contains a comma.
    return staffList(m_objMain).contains(QLatin1Char(','));
}

QString modOV_Login::mRemoveMember(const QString &sName)
{
    QStringList kept;
    const QString wanted = sName.trimmed();
    // The match compares trimmed text but keeps the other entries untrimmed, and it drops every
    // entry that matches. For example, "Ann, Bob,Ann" minus "Ann" leaves " Bob".
    for (const QString &entry : staffList(m_objMain).split(QLatin1Char(','))) {
        if (entry.trimmed() != wanted)
            kept << entry;
    }
    return kept.join(QLatin1Char(','));
}

} // namespace ovpro
