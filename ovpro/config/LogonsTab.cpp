/*
 * Lets the operator edit the staff logon accounts in place. The account combo lists the logon
 * object's accounts, and choosing one fills the programs grid with every program of the suite,
 * ticked where the account has it. Moving the programs grid's current row fills the options grid
 * with that row's options. Ticks, option access and passwords (stored hashed on losing focus)
 * change the account objects at once, and apply writes every account in one transaction.
 * mSetLogonAccounts must run first: its selection of index 0 runs the combo's Click, which does
 * the first load. Three flags keep the handlers from treating their own updates as the operator's.
 */
#include "ovpro/config/LogonsTab.h"

#include "common/ovComFuncs.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovlogon/StaffPassword.h"
#include "ovlogon/clsLogonMain.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "platform/Services.h"
#include "platform/db/Transaction.h"

namespace ovpro::config {
namespace {

using platform::FlexGridModel;

// The colour of cells the operator cannot edit: the name column always, and an access column while
// it is locked.
constexpr platform::OleColor kAqua = platform::RGB(0, 255, 255);
// The Account_ID whose access cannot be changed; its tip below names it Admin.
constexpr int AdminAccount = 1;
const QString kCrLf = QStringLiteral("\r\n");
// Not a character the box lets anyone type (above code 126), so the stand-in is never taken
// for typed text.
constexpr QChar kStandInChar(0x2022);

// setCell takes a QVariant, so colours go in wrapped for flexcpBackColor.
QVariant colour(platform::OleColor c)
{
    return QVariant::fromValue<platform::OleColor>(c);
}

} // namespace

// MaxLength limits typing only, so a password set by code can be longer. Each grid has a name
// column and an access column, with no fixed column. The connections use the grid controls as
// context, so they end with them. BeforeEdit and EnterCell are wrapped in ignoringErrors, while
// AfterEdit and CellChanged catch or report their own errors.
LogonsTab::LogonsTab(frmOV_OptionsForm &form)
    : m_form(form)
{
    txtPassword.setMaxLength(10);
    fgPrograms.setUp({ QStringLiteral("Programs"), QStringLiteral("Access Allowed") }, { 1845, 1275 });
    fgOptions.setUp({ QStringLiteral("Program Options"), QStringLiteral("Access Allowed") }, { 1815, 1275 });

    FlexGridModel &programs = fgPrograms.grid();
    // The grids' own handlers that have no error handling of their own let nothing out.
    QObject::connect(&programs, &FlexGridModel::BeforeEdit, &fgPrograms, [this](int row, int col, bool &cancel) {
        common::ignoringErrors([&] { fgPrograms_BeforeEdit(row, col, cancel); });
    });
    QObject::connect(&programs, &FlexGridModel::AfterEdit, &fgPrograms,
        [this](int row, int col) { fgPrograms_AfterEdit(row, col); });
    QObject::connect(&programs, &FlexGridModel::CellChanged, &fgPrograms,
        [this](int row, int col) { fgPrograms_CellChanged(row, col); });
    QObject::connect(&programs, &FlexGridModel::EnterCell, &fgPrograms,
        [this] { common::ignoringErrors([&] { fgPrograms_EnterCell(); }); });
    FlexGridModel &options = fgOptions.grid();
    QObject::connect(&options, &FlexGridModel::BeforeEdit, &fgOptions, [this](int row, int col, bool &cancel) {
        common::ignoringErrors([&] { fgOptions_BeforeEdit(row, col, cancel); });
    });
    QObject::connect(
        &options, &FlexGridModel::AfterEdit, &fgOptions, [this](int row, int col) { fgOptions_AfterEdit(row, col); });

    cboLogonAccount.Click = [this] { cboLogonAccount_Click(); };
    txtPassword.Change = [this] { txtPassword_Change(); };
    txtPassword.KeyPress = [this](int16_t &key) { txtPassword_KeyPress(key); };
    txtPassword.LostFocus = [this] { txtPassword_LostFocus(); };
    chkForceSignOn.Click = [this] { chkForceSignOn_Click(); };
}

// Eight copies of a character that txtPassword_KeyPress never lets through, so txtPassword_Change
// can strip every copy from what is typed without losing typed text.
QString LogonsTab::storedPasswordStandIn()
{
    return QString(8, kStandInChar);
}

// The combo keeps each account's Account_ID as item data; with nothing chosen this gives 0, which
// no account key matches.
int16_t LogonsTab::mlGetSelectedAccountID() const
{
    const int index = cboLogonAccount.ListIndex();
    return index < 0 ? int16_t(0) : static_cast<int16_t>(cboLogonAccount.ItemData(index).toInt());
}

// The accounts are keyed by the ID's decimal text (ID 3: "3"). Null when the collection or that
// key is missing.
ovlogon::LogonAccountPtr LogonsTab::mChosenAccount() const
{
    const auto accounts = m_form.host().logons->Logons();
    const QString key = QString::number(mlGetSelectedAccountID());
    return accounts && accounts->contains(key) ? accounts->item(key) : nullptr;
}

// Reads the password stored on account "1", not the box, so text typed but not yet hashed by
// txtPassword_LostFocus does not count.
bool LogonsTab::mbAdminHasPassword() const
{
    const auto accounts = m_form.host().logons->Logons();
    return accounts && accounts->contains(QStringLiteral("1"))
        && !accounts->item(QStringLiteral("1"))->Password().isEmpty();
}

// After the operator's edit the box decides, otherwise the stored password does; blanks alone
// count as empty either way.
bool LogonsTab::mbPasswordEmpty() const
{
    if (m_passwordEdited)
        return txtPassword.Text().trimmed().isEmpty();
    const auto account = mChosenAccount();
    return !account || account->Password().trimmed().isEmpty();
}

// Each program row carries its options as RowData; fixed or out-of-range rows give a null
// ProgramOptions.
ProgramOptions LogonsTab::mRowOptions(int row) const
{
    const FlexGridModel &programs = fgPrograms.grid();
    if (row < programs.FixedRows() || row >= programs.Rows())
        return {};
    return programs.RowData(row).value<ProgramOptions>();
}

// The number and the description are joined with nothing between them.
void LogonsTab::mShowError(const vbrt::VbError &error) const
{
    platform::MsgBox(
        QString::number(error.number()) + error.description(), platform::vb::OKOnly, kOptionsModule.title());
}

// The combo is not cleared first; each account is added with its ID as item data.
void LogonsTab::mSetLogonAccounts()
{
    // Both the load and the apply report under the apply step's name.
    auto proc = kOptionsModule.procedure("mApplyLogonAccounts");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        const auto &root = m_form.host().logons;
        const auto accounts = root->Logons();
        if (!accounts)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The staff logon reads the accounts only; the grid lists every program of the suite.
        if (!root->Programs())
            root->GetPrograms();
        for (const auto &account : *accounts)
            cboLogonAccount.AddItem(account->AccountName(), account->Account_ID());
        proc.step("02");
        // Selecting index 0 runs cboLogonAccount_Click, which fills both grids. With no accounts
        // nothing is selected and the grids stay empty.
        if (cboLogonAccount.ListCount() > 0)
            cboLogonAccount.setListIndex(0);
        proc.step("03");
        chkForceSignOn.setValue(common::BoolToCheckValue(m_form.settings().ForceSignOnOff()));
    });
}

void LogonsTab::cboLogonAccount_Click()
{
    // The setListIndex(0) below runs this handler again; the flag makes that inner run return at
    // once.
    if (m_reselecting)
        return;
    auto proc = kOptionsModule.procedure("cboLogonAccount_Click");
    proc.run([&] {
        proc.step("01");
        // While account "1" has no stored password, every choice snaps back to index 0 and the
        // grids keep the account shown before.
        if (!mbAdminHasPassword()) {
            platform::MsgBox(QStringLiteral("You need to specify a password for Admin account."),
                platform::vb::Exclamation, kOptionsModule.title());
            m_reselecting = true;
            cboLogonAccount.setListIndex(0);
            m_reselecting = false;
            // The grids keep what they showed; the box, now Admin's, waits for its password.
            mShowPassword(AdminAccount);
            txtPassword.setFocus();
            return;
        }
        proc.step("02");
        mLoadProgramsGrid();
        mShowPassword(mlGetSelectedAccountID());
        proc.step("03");
        // Moving the current row refills the options grid for the new current row.
        FlexGridModel &programs = fgPrograms.grid();
        const int row = programs.Row();
        programs.setRow(row >= programs.Rows() - 1 ? row - 1 : row + 1);
        proc.step("04");
        mValidateGrids();
        mShowLogonTips();
    });
}

// Raises ObjectNotSet without the program list or a chosen account. One row per master program
// plus the header row: the ID goes into the name cell's data, where CellChanged reads it back.
void LogonsTab::mLoadProgramsGrid()
{
    const auto masters = m_form.host().logons->Programs();
    const auto account = mChosenAccount();
    if (!masters || !account)
        vbrt::raise(vbrt::errnum::ObjectNotSet);
    FlexGridModel &programs = fgPrograms.grid();
    programs.setRows(masters->count() + 1);
    int row = programs.FixedRows();
    for (const auto &program : *masters) {
        const int16_t id = program->Program_ID();
        programs.setCell(platform::flexcpData, row, ColName, int(id));
        programs.setTextMatrix(row, ColName, program->ProgramName());
        programs.setCell(platform::flexcpBackColor, row, ColName, colour(kAqua));
        // A program the account has shows the account's own options, so option edits land on the
        // account. Any other program shows the master's options.
        if (account->IsLogonProgram(id)) {
            programs.setRowData(row, QVariant::fromValue(account->Programs()->item(QString::number(id))->Options()));
            programs.setCell(platform::flexcpChecked, row, ColAccess, platform::flexChecked);
        } else {
            programs.setRowData(row, QVariant::fromValue(program->Options()));
            programs.setCell(platform::flexcpChecked, row, ColAccess, platform::flexUnchecked);
        }
        ++row;
    }
}

void LogonsTab::mLoadOptionsGrid(const ProgramOptions &options)
{
    FlexGridModel &grid = fgOptions.grid();
    // Null options leave the header row alone.
    grid.setRows((options ? options->count() : 0) + 1);
    if (!options)
        return;
    int row = grid.FixedRows();
    for (const auto &option : *options) {
        grid.setTextMatrix(row, ColName, option->OptionName());
        grid.setCell(platform::flexcpBackColor, row, ColName, colour(kAqua));
        grid.setCell(platform::flexcpChecked, row, ColAccess,
            option->AccessOK() ? platform::flexChecked : platform::flexUnchecked);
        // The Option_ID is kept as row data; fgOptions_AfterEdit finds the option by it.
        grid.setRowData(row, int(option->Option_ID()));
        ++row;
    }
}

// A stored password shows as the mask and no password as empty; the real text never reaches the
// box. m_fillingPassword keeps the Change this runs from counting as typing. Clearing
// m_passwordEdited afterwards drops any unhashed edit of the previous account.
void LogonsTab::mShowPassword(int accountID)
{
    const auto accounts = m_form.host().logons->Logons();
    const QString key = QString::number(accountID);
    const bool stored = accounts && accounts->contains(key) && !accounts->item(key)->Password().isEmpty();
    m_fillingPassword = true;
    txtPassword.setText(stored ? storedPasswordStandIn() : QString());
    m_fillingPassword = false;
    m_passwordEdited = false;
}

// Tips follow the chosen Account_ID; any ID other than 1 to 4 clears the label.
void LogonsTab::mShowLogonTips()
{
    const QString blank = QStringLiteral("Leave password field blank if you do not want to use this account.");
    switch (mlGetSelectedAccountID()) {
    case 1:
        lblLogonTips.setCaption(QStringLiteral("'Admin' account must have access to all programs and options. You "
                                               "cannot modify its access options.")
            + kCrLf + QStringLiteral("Use 'Manager' account to create account with top-level logon access rights."));
        break;
    case 2:
        lblLogonTips.setCaption(
            QStringLiteral("'Manager' account is intended to have a top-level logon access.") + kCrLf + kCrLf + blank);
        break;
    case 3:
        lblLogonTips.setCaption(QStringLiteral("'Supervisor' account is intended to have a middle-level logon access.")
            + kCrLf + kCrLf + blank);
        break;
    case 4:
        lblLogonTips.setCaption(QStringLiteral("'User' account should have a low-level logon access. It is not "
                                               "recomended to give 'User' account access to important programs and "
                                               "options")
            + kCrLf + kCrLf + blank);
        break;
    default:
        lblLogonTips.setCaption(QString());
        break;
    }
}

// Account 1: the access column is aqua and its ticks stay. With a password: the access column is
// white, and the current program loses its tick when its options grid has rows but none is ticked.
// Without one: every program is unticked and the column is aqua.
void LogonsTab::mValidateGrids()
{
    FlexGridModel &programs = fgPrograms.grid();
    if (programs.Rows() <= programs.FixedRows())
        return;
    const int first = programs.FixedRows();
    const int last = programs.Rows() - 1;
    if (mlGetSelectedAccountID() == AdminAccount) {
        programs.setCell(platform::flexcpBackColor, first, ColAccess, last, ColAccess, colour(kAqua));
        return;
    }
    if (!mbPasswordEmpty()) {
        programs.setCell(
            platform::flexcpBackColor, first, ColAccess, last, ColAccess, colour(platform::vbcolor::WindowBackground));
        const FlexGridModel &options = fgOptions.grid();
        int ticked = 0;
        for (int r = options.FixedRows(); r < options.Rows(); ++r) {
            if (options.Cell(platform::flexcpChecked, r, ColAccess).toInt() == platform::flexChecked)
                ++ticked;
        }
        // For example, a program whose three options are all cleared loses its own tick.
        if (options.Rows() > options.FixedRows() && ticked == 0 && programs.Row() >= first)
            programs.setCell(platform::flexcpChecked, programs.Row(), ColAccess, platform::flexUnchecked);
        return;
    }
    // Without a password the account keeps no program: each cleared tick takes one away.
    for (int r = first; r <= last; ++r)
        programs.setCell(platform::flexcpChecked, r, ColAccess, platform::flexUnchecked);
    programs.setCell(platform::flexcpBackColor, first, ColAccess, last, ColAccess, colour(kAqua));
}

// The options' access column follows the current program row: editable colours when it is ticked,
// cleared and aqua when not.
void LogonsTab::mColourOptionsGrid()
{
    const FlexGridModel &programs = fgPrograms.grid();
    FlexGridModel &options = fgOptions.grid();
    if (options.Rows() <= options.FixedRows())
        return;
    const int first = options.FixedRows();
    const int last = options.Rows() - 1;
    const int row = programs.Row();
    const bool ticked = row >= programs.FixedRows() && row < programs.Rows()
        && programs.Cell(platform::flexcpChecked, row, ColAccess).toInt() == platform::flexChecked;
    if (ticked) {
        const platform::OleColor back
            = mlGetSelectedAccountID() == AdminAccount ? kAqua : platform::vbcolor::WindowBackground;
        options.setCell(platform::flexcpBackColor, first, ColAccess, last, ColAccess, colour(back));
        return;
    }
    // Only the cells are cleared; no options-grid handler writes these ticks back to the option
    // objects.
    options.setCell(platform::flexcpChecked, first, ColAccess, last, ColAccess, platform::flexUnchecked);
    options.setCell(platform::flexcpBackColor, first, ColAccess, last, ColAccess, colour(kAqua));
}

void LogonsTab::fgPrograms_EnterCell()
{
    mLoadOptionsGrid(mRowOptions(fgPrograms.grid().Row()));
    mColourOptionsGrid();
}

// Program ticks cannot be edited on the name column, for account 1, or while the password counts
// as empty.
void LogonsTab::fgPrograms_BeforeEdit(int, int Col, bool &Cancel)
{
    if (Col == ColName || mbPasswordEmpty() || mlGetSelectedAccountID() == AdminAccount)
        Cancel = true;
}

void LogonsTab::fgOptions_BeforeEdit(int, int Col, bool &Cancel)
{
    const FlexGridModel &programs = fgPrograms.grid();
    const int row = programs.Row();
    const bool programTicked = row >= programs.FixedRows() && row < programs.Rows()
        && programs.Cell(platform::flexcpChecked, row, ColAccess).toInt() == platform::flexChecked;
    // The option names are shown only: nothing typed there would be kept.
    if (Col == ColName || !programTicked || mlGetSelectedAccountID() == AdminAccount)
        Cancel = true;
}

// A tick change adds or removes the program on the account, and the row's options then come from
// the account's copy or the master's. DuplicateKey errors, as when adding a program the account
// already has, are dropped silently.
void LogonsTab::fgPrograms_CellChanged(int Row, int Col)
{
    if (Col != ColAccess)
        return;
    try {
        FlexGridModel &programs = fgPrograms.grid();
        const auto account = mChosenAccount();
        // An ID of 0 means a row never filled by mLoadProgramsGrid.
        const int16_t id = static_cast<int16_t>(programs.Cell(platform::flexcpData, Row, ColName).toInt());
        if (!account || id == 0)
            return;
        switch (programs.Cell(platform::flexcpChecked, Row, ColAccess).toInt()) {
        case platform::flexChecked:
            if (const auto program = account->AddProgram(id))
                programs.setRowData(Row, QVariant::fromValue(program->Options()));
            break;
        case platform::flexUnchecked:
            account->RemoveProgram(id);
            programs.setRowData(
                Row, QVariant::fromValue(m_form.host().logons->Programs()->item(QString::number(id))->Options()));
            break;
        default:
            break;
        }
    } catch (const vbrt::VbError &error) {
        if (error.number() != vbrt::errnum::DuplicateKey)
            mShowError(error);
    }
}

void LogonsTab::fgPrograms_AfterEdit(int Row, int Col)
{
    if (Col != ColAccess)
        return;
    try {
        // Ticking a program allows all of its options; clearing it withdraws them.
        const ProgramOptions options = mRowOptions(Row);
        const bool ticked
            = fgPrograms.grid().Cell(platform::flexcpChecked, Row, ColAccess).toInt() == platform::flexChecked;
        if (options) {
            for (const auto &option : *options)
                option->setAccessOK(ticked);
        }
        mLoadOptionsGrid(options);
        mColourOptionsGrid();
    } catch (const vbrt::VbError &error) {
        mShowError(error);
    }
}

void LogonsTab::fgOptions_AfterEdit(int Row, int Col)
{
    if (Col != ColAccess)
        return;
    auto proc = kOptionsModule.procedure("fgOptions_AfterEdit");
    proc.run([&] {
        const FlexGridModel &options = fgOptions.grid();
        const ProgramOptions shown = mRowOptions(fgPrograms.grid().Row());
        if (!shown)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // The option is found by its Option_ID key and takes the cell's tick as AccessOK.
        shown->item(QString::number(options.RowData(Row).toInt()))
            ->setAccessOK(options.Cell(platform::flexcpChecked, Row, ColAccess).toInt() == platform::flexChecked);
        mValidateGrids();
    });
}

void LogonsTab::txtPassword_KeyPress(int16_t &KeyAscii)
{
    // Spaces and codes above 126 are swallowed with a beep; the mask character falls in that
    // range.
    if (KeyAscii == 32 || KeyAscii > 126) {
        KeyAscii = 0;
        platform::shell().beep();
    }
}

void LogonsTab::txtPassword_Change()
{
    if (!m_fillingPassword) {
        // Typing over the stand-in starts a new password: the stand-in is never part of it.
        QString typed = txtPassword.Text();
        typed.remove(kStandInChar);
        m_passwordEdited = true;
        // The text is reset only when the mask was in it. Typing "a" after the mask gives "a"; a
        // backspace on the mask leaves "".
        if (typed != txtPassword.Text()) {
            m_fillingPassword = true;
            txtPassword.setText(typed);
            m_fillingPassword = false;
        }
    }
    // This also runs for fills by code, so the grids follow every shown password.
    mValidateGrids();
    mColourOptionsGrid();
}

void LogonsTab::txtPassword_LostFocus()
{
    // Only the operator's edit is hashed; a shown mask never reaches the account.
    if (!m_passwordEdited)
        return;
    const auto account = mChosenAccount();
    if (!account)
        return;
    auto proc = kOptionsModule.procedure("txtPassword_LostFocus");
    proc.run([&] {
        const QString typed = txtPassword.Text().trimmed();
        // The account object is the console's own: it never holds the password in clear.
        account->setPassword(typed.isEmpty() ? QString() : ovlogon::hashPassword(typed));
        m_passwordEdited = false;
    });
}

void LogonsTab::chkForceSignOn_Click()
{
    CommandButton &apply = m_form.cmdApply(3);
    // The grey state always enables the button; otherwise it is enabled only when the tick differs
    // from the stored setting.
    if (chkForceSignOn.Value() == vbGrayed) {
        apply.setEnabled(true);
        return;
    }
    apply.setEnabled(chkForceSignOn.Ticked() != m_form.settings().ForceSignOnOff());
}

void LogonsTab::mApplyLogonAccounts()
{
    auto proc = kOptionsModule.procedure("mApplyLogonAccounts");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        const auto root = m_form.host().logons;
        const auto accounts = root->Logons();
        const auto connection = root->DBConnection()->DBConnection();
        if (!accounts || !connection)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // Every account is written whole or not at all: any failure or error in the loop
        // rolls the lot back (the transaction's scope ends without its commit).
        db::Transaction transaction(*connection);
        m_form.mShowProgress(50);

        proc.step("02");
        bool written = true;
        for (const auto &account : *accounts) {
            // The loop stops at the first account whose write fails, so later accounts are not
            // attempted and the transaction ends without its commit.
            if (!account->UpdateAccount() || !account->UpdateAccountPrograms(account->Account_ID())) {
                written = false;
                break;
            }
        }
        proc.step("03");
        m_form.mShowProgress(100);
        if (written)
            transaction.commit();
        m_form.mShowProgress(100);
        proc.step("04");
        // The sign-on choice is handed back whether or not the accounts were written.
        m_forceSignOnOff = chkForceSignOn.Ticked();
        m_form.mShowProgress(0);
    });
}

} // namespace ovpro::config
