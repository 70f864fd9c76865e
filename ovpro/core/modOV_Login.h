#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace ovlogon {
class clsLogonMain;
}

namespace ovpro {

class clsOV_Main;
class modOV_Login;

// Modes of the staff sign-on dialog.
inline constexpr int32_t SignOnMode = 2;
inline constexpr int32_t SignOffMode = 3;

// What the sign-on/off dialog decides, without its window: the texts it shows for a mode, the
// entries it offers for signing off, and what OK and Cancel do. The window (frmOV_Login in the
// widgets library) shows these and calls the handlers; tests drive the same object through a
// scripted view.
class frmOV_LoginForm
{
public:
    explicit frmOV_LoginForm(modOV_Login &module);

    // Mode 2 (sign on) or 3 (sign off); anything else gives False.
    bool Initialise(int32_t nMode);

    int32_t Mode() const { return m_mode; }
    bool Cancel() const { return m_cancel; }

    QString Caption() const;
    QString UserNameCaption() const;
    QString Note() const;
    // The signed-on entries offered for signing off, untrimmed.
    QStringList SignOffEntries() const { return m_signOffEntries; }

    // sText: the typed names (sign on) or the chosen entry (sign off). True when the dialog is
    // to close; False keeps it open (a message told the operator why).
    bool cmdOK_Click(const QString &sText);
    // Cancel, Esc and the close box: nothing changes, and the caller learns it was refused.
    void cmdCancel_Click();

private:
    modOV_Login &m_module;
    int32_t m_mode = 0;
    bool m_cancel = false;
    QStringList m_signOffEntries;
};

// Shows the dialog for a form modally and returns when it is closed.
class ISignOnOffView
{
public:
    virtual ~ISignOnOffView() = default;
    virtual void ShowModal(frmOV_LoginForm &form) = 0;
};

// Staff sign-on and sign-off, and the console's one entry to the staff logon. The signed-on
// list is the console setting SignOnStaff, stored at once on every change.
class modOV_Login
{
public:
    modOV_Login(clsOV_Main &objMain, ISignOnOffView &view);
    ~modOV_Login();

    // Shows the dialog; True unless it was cancelled (or closed with its close box).
    bool SignOnOff(int32_t nMode);
    // Logs a member of staff on to a program (1 console options, 3 daily report); True with the
    // account in accountID when accepted. Reconnects and reloads the accounts every time.
    bool Logon(int16_t nProgramID, int &accountID);

    bool SignOnMember(const QString &sNames);
    bool SignOffMember(const QString &sName);
    bool MultipleSignOn();

    // The staff logon service; kept across re-initialisations by whoever holds this module.
    std::shared_ptr<ovlogon::clsLogonMain> LogonMain() const { return m_objLogon; }
    void setLogonMain(std::shared_ptr<ovlogon::clsLogonMain> v) { m_objLogon = std::move(v); }

    clsOV_Main &Main() const { return m_objMain; }

private:
    QString mRemoveMember(const QString &sName);

    clsOV_Main &m_objMain;
    ISignOnOffView &m_view;
    std::shared_ptr<ovlogon::clsLogonMain> m_objLogon;
};

} // namespace ovpro
