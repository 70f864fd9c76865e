/*
 * Drives the screen-warden tab: a master tick box, three connection-mode buttons, an entry-file
 * folder, a ping period and a dynamic address range. The buttons map to stored mode codes: _1
 * (static IP) is 1, _2 (network path) is 2, and _0 (dynamic IP) is 3. Click handlers enable and
 * disable control groups in a fixed chain: the master box runs the tips routine and then
 * chkUseWEF_Click, so the folder controls always end up matching the last state. Choosing a mode
 * writes its code into the form's settings at once. Apply copies the boxes into fields and checks
 * the address range.
 */
#include "ovpro/config/WardenTab.h"

#include "common/ovComFuncs.h"
#include "ovdblib/clsMain.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovpro/config/frmOV_OptionsForm.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/files/FileStatements.h"
#include "platform/files/VbFile.h"
#include "platform/vbrt/Convert.h"

#include <QFileInfo>

namespace ovpro::config {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kProposedName = QStringLiteral("clients.wlf");
constexpr int WardenTabIndex = 2;

} // namespace

WardenTab::WardenTab(frmOV_OptionsForm &form)
    : m_form(form)
{
    OptionButton::group({ &optConnectionMode_0, &optConnectionMode_1, &optConnectionMode_2 });
    lblScreenWarden_1.setCaption(
        QStringLiteral("Select 'Network Path' option if IP addresses of computers in network are not permanent"));

    chkUseOfWardenGeneral.Click = [this] { chkUseOfWardenGeneral_Click(); };
    for (int i = 0; i < 3; ++i)
        optConnectionMode(i).Click = [this, i] { optConnectionMode_Click(i); };
    chkUseWEF.Click = [this] { chkUseWEF_Click(); };
    cmdBrowseWEF.Click = [this] { cmdBrowseWEF_Click(); };
    cmdWardenConfig.Click = [this] { cmdWardenConfig_Click(); };
    txtAutoPing.Change = [this] { txtAutoPing_Change(); };
    txtAutoPing.KeyPress = [this](int16_t &key) { txtAutoPing_KeyPress(key); };
    for (int i = 0; i < 2; ++i) {
        txtDynamicIPRange(i).KeyPress = [this, i](int16_t &key) { txtDynamicIPRange_KeyPress(i, key); };
        txtDynamicIPRange(i).LostFocus = [this, i] { txtDynamicIPRange_LostFocus(i); };
    }
}

// Any index other than 0 or 1 gives the third button, so the 0..2 loops reach each button once.
OptionButton &WardenTab::optConnectionMode(int index)
{
    switch (index) {
    case 0:
        return optConnectionMode_0;
    case 1:
        return optConnectionMode_1;
    default:
        return optConnectionMode_2;
    }
}

// Gives the stored code of the chosen button, not its index: _1 gives 1, _2 gives 2, _0 gives 3,
// and no button gives 0.
int WardenTab::mSelectedMode() const
{
    if (optConnectionMode_1.Value())
        return 1;
    if (optConnectionMode_2.Value())
        return 2;
    if (optConnectionMode_0.Value())
        return 3;
    return 0;
}

void WardenTab::mSetScreenWarden()
{
    auto proc = kOptionsModule.procedure("mSetScreenWarden");
    platform::HourglassScope hourglass;
    proc.run([&] {
        const ovdblib::clsOVRegItem &settings = m_form.settings();
        proc.step("01");
        // A stored 1 or 3 selects its button; any other value, 0 included, falls to network path.
        switch (settings.NetworkConnectionMode()) {
        case 1:
            optConnectionMode_1.setValue(true);
            break;
        case 3:
            optConnectionMode_0.setValue(true);
            break;
        default:
            optConnectionMode_2.setValue(true);
            break;
        }
        proc.step("02");
        txtWardenEntryFile.setText(settings.WEFLocation());
        // A period below 1 leaves the box empty, and apply reads an empty box back as 0 through
        // Val.
        txtAutoPing.setText(settings.PingPeriod() >= 1 ? QString::number(settings.PingPeriod()) : QString());
        txtDynamicIPRange_0.setText(settings.DynamicIPStart());
        txtDynamicIPRange_1.setText(settings.DynamicIPEnd());
        proc.step("03");
        chkUseOfWardenGeneral.setValue(common::BoolToCheckValue(settings.UseWardenGeneral()));
        chkUseWEF.setValue(common::BoolToCheckValue(settings.UseWEF()));
        proc.step("04");
        // Sets the control groups to match the loaded state; this also enables Apply.
        chkUseOfWardenGeneral_Click();
    });
}

void WardenTab::mApplyScreenWarden()
{
    auto proc = kOptionsModule.procedure("mApplyScreenWarden");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        m_form.mShowProgress(30);
        m_useOfWardenGeneral = chkUseOfWardenGeneral.Ticked();
        // Val reads only leading digits, so "20s" becomes 20 and an empty box becomes 0.
        m_pingPeriod = vbrt::CLng(vbrt::Val(txtAutoPing.Text()));
        proc.step("02");
        m_form.mShowProgress(60);
        // Same mapping as mSelectedMode, except that no selected button gives 2.
        m_netConnectionMode = optConnectionMode_1.Value() ? 1 : (optConnectionMode_0.Value() ? 3 : 2);
        proc.step("03");
        m_form.mShowProgress(70);
        m_useWEF = chkUseWEF.Ticked();
        m_wefLocation = txtWardenEntryFile.Text().trimmed();
        m_dynamicIPStart = txtDynamicIPRange_0.Text();
        m_dynamicIPEnd = txtDynamicIPRange_1.Text();
        // The range the guards are looked for in, when they are: a range its boxes refuse with a
        // message is refused here too, so that no Apply or OK of another tab takes it. A range not
        // typed yet (a box empty or of zeros, as a new hall has it) the boxes refuse without a
        // word; it is taken as it stands.
        const bool typed = vbrt::Val(txtDynamicIPRange_0.Text()) != 0 && vbrt::Val(txtDynamicIPRange_1.Text()) != 0;
        // The range is checked only when the warden is on and dynamic mode is chosen. The first
        // box whose refusal has a message is reported, and the other box is not looked at.
        if (chkUseOfWardenGeneral.Ticked() && optConnectionMode_0.Value() && typed) {
            for (int i = 0; i < 2; ++i) {
                QString address;
                const std::optional<QString> refusal = mRangeRefusal(i, address);
                if (refusal && !refusal->isEmpty()) {
                    m_form.mRefuse(WardenTabIndex, txtDynamicIPRange(i), *refusal);
                    break;
                }
            }
        }
        proc.step("04");
        m_form.mShowProgress(90);
        m_form.mShowProgress(0);
    });
}

void WardenTab::chkUseOfWardenGeneral_Click()
{
    if (chkUseOfWardenGeneral.Ticked()) {
        EnableControls(true,
            { &cmdWardenConfig, &optConnectionMode_0, &optConnectionMode_1, &optConnectionMode_2, &fraWardenConfig,
                &lblScreenWarden_0, &lblScreenWarden_1, &lblScreenWarden_3 });
        imgWarden.setVisible(true);
        // The entry-file tick box is offered only in network-path mode.
        chkUseWEF.setEnabled(optConnectionMode_2.Value());
        EnableControls(true,
            { &fraConnectionMode, &Label3_0, &Label3_1, &txtDynamicIPRange_1, &txtDynamicIPRange_0, &txtAutoPing,
                &lblAutoPing, &Label9_2 });
        if (optConnectionMode_1.Value())
            mShowConnectionModeTips(1);
        else if (optConnectionMode_2.Value())
            mShowConnectionModeTips(2);
        else
            mShowConnectionModeTips(0);
    } else {
        EnableControls(false,
            { &fraWardenConfig, &cmdWardenConfig, &optConnectionMode_0, &optConnectionMode_1, &optConnectionMode_2,
                &lblScreenWarden_0, &lblScreenWarden_1, &lblScreenWarden_3 });
        imgWarden.setVisible(false);
        // Unticking the master box also clears the entry-file tick, so apply stores it as off.
        chkUseWEF.setValue(vbUnchecked);
        chkUseWEF.setEnabled(false);
        EnableControls(false,
            { &fraConnectionMode, &Label3_0, &Label3_1, &txtDynamicIPRange_1, &txtDynamicIPRange_0, &txtAutoPing,
                &lblAutoPing, &Label9_2 });
    }
    // Runs last so the folder controls follow the new state of chkUseWEF.
    chkUseWEF_Click();
    m_form.cmdApply(2).setEnabled(true);
}

// Here the index is the button's index (0 dynamic, 1 static, 2 network). The matching stored code
// is written into the form's settings straight away, before any apply.
void WardenTab::mShowConnectionModeTips(int index)
{
    ovdblib::clsOVRegItem &settings = m_form.settings();
    const auto entryFiles
        = { static_cast<FormControl *>(&txtWardenEntryFile), static_cast<FormControl *>(&lblScreenWarden_2),
              static_cast<FormControl *>(&cmdBrowseWEF), static_cast<FormControl *>(&chkUseWEF) };
    const auto range
        = { static_cast<FormControl *>(&txtDynamicIPRange_1), static_cast<FormControl *>(&txtDynamicIPRange_0),
              static_cast<FormControl *>(&Label3_0), static_cast<FormControl *>(&Label3_1) };
    // Each mode enables only its own controls: static turns off both folder and range, network
    // turns on the folder, and dynamic turns on the range but turns off the warden config button.
    switch (index) {
    case 1:
        settings.setNetworkConnectionMode(1);
        lblScreenWarden_1.setCaption(QStringLiteral(
            "Select 'Static IP Address' option if you have permanent IP addresses for client computers."));
        EnableControls(false, entryFiles);
        EnableControls(true, { &cmdWardenConfig });
        EnableControls(false, range);
        break;
    case 2:
        settings.setNetworkConnectionMode(2);
        lblScreenWarden_1.setCaption(
            QStringLiteral("Select 'Network Path' option if you do not use TCP/IP protocol in your network"));
        EnableControls(true, entryFiles);
        EnableControls(true, { &cmdWardenConfig });
        EnableControls(false, range);
        break;
    case 0:
        settings.setNetworkConnectionMode(3);
        lblScreenWarden_1.setCaption(QStringLiteral(
            "Select 'Dynamic IP Address' option if IP addresses are allocated dynamicaly by network router/server"));
        EnableControls(false, entryFiles);
        EnableControls(false, { &cmdWardenConfig });
        EnableControls(true, range);
        break;
    default:
        break;
    }
}

void WardenTab::optConnectionMode_Click(int index)
{
    if (!chkUseOfWardenGeneral.Ticked())
        return;
    m_form.cmdApply(2).setEnabled(true);
    mShowConnectionModeTips(index);
    // Resets the entry-file tick from the stored setting, dropping a tick made under the previous
    // mode.
    chkUseWEF.setValue(common::BoolToCheckValue(m_form.settings().UseWEF()));
    chkUseWEF_Click();
}

void WardenTab::chkUseWEF_Click()
{
    platform::HourglassScope hourglass;
    const auto folder = { static_cast<FormControl *>(&txtWardenEntryFile),
        static_cast<FormControl *>(&lblScreenWarden_2), static_cast<FormControl *>(&cmdBrowseWEF) };
    if (!chkUseWEF.Ticked()) {
        EnableControls(false, folder);
        return;
    }
    EnableControls(true, { &txtAutoPing });
    // Only network path (code 2) uses a folder; static (1) and dynamic (3) keep the folder
    // controls off.
    switch (mSelectedMode()) {
    case 1:
    case 3:
        EnableControls(false, folder);
        break;
    case 2: {
        EnableControls(true, folder);
        const QString saved = m_form.settings().WEFLocation();
        txtWardenEntryFile.setText(saved);
        // An empty path or an existing folder needs nothing made; any other path is created as a
        // folder and filled with files.
        if (saved.isEmpty() || QFileInfo(saved).isDir())
            break;
        // The folder the guards' replies are to go to is made now, with a file for every PC.
        auto proc = kOptionsModule.procedure("chkUseWEF_Click");
        proc.run([&] {
            proc.step("01");
            platform::MkDir(saved);
            proc.step("02");
            platform::DoEvents();
            txtWardenEntryFile.setText(saved);
            // If making the files fails, the box is cleared.
            if (!cmdBrowseS_Click(saved))
                txtWardenEntryFile.setText(QString());
        });
        break;
    }
    default:
        break;
    }
}

bool WardenTab::cmdBrowseS_Click(const QString &sPath)
{
    auto proc = kOptionsModule.procedure("cmdBrowseS_Click");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        const auto pcs = m_form.dataService().PCItems();
        if (!pcs)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // Makes one empty file in the folder for each PC, named after its ID plus ".wlf"; a PC
        // with ID PC01 gives PC01.wlf.
        for (const auto &pc : *pcs) {
            proc.step("02");
            platform::VbFile file;
            file.openForOutput(platform::joinPath(sPath, pc->PCID() + QStringLiteral(".wlf")));
            file.close();
        }
        // True only once the loop has made a file for every PC.
        result = true;
    });
    return result;
}

void WardenTab::cmdBrowseWEF_Click()
{
    auto proc = kOptionsModule.procedure("cmdBrowseWEF_Click");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        platform::FileDialogRequest request;
        request.defaultExt = QStringLiteral(".wlf");
        request.title = QStringLiteral("Select folder");
        request.fileName = kProposedName;
        request.filter = QStringLiteral("Warden Entry Files(*.wlf)|*.wlf");
        request.initialDir = txtWardenEntryFile.Text();
        const QString chosen = platform::fileDialog().showSave(request);
        proc.step("02");
        // A cancelled dialog gives back the name it was given.
        if (chosen.isEmpty() || chosen == kProposedName) {
            txtWardenEntryFile.setText(QString());
            return;
        }
        // Only the folder part of the chosen path is kept; the file name typed in the dialog is
        // dropped.
        const QString folder = common::ExtractFilePath(chosen);
        txtWardenEntryFile.setText(folder);
        if (!cmdBrowseS_Click(folder))
            txtWardenEntryFile.setText(QString());
    });
}

void WardenTab::cmdWardenConfig_Click()
{
    // The host may leave this callback empty, in which case the button does nothing.
    if (m_form.host().showWardenConfig)
        m_form.host().showWardenConfig();
}

void WardenTab::txtAutoPing_Change()
{
    // A period of 60 or more is replaced with 15; typing 75, for example, leaves 15 in the box.
    if (vbrt::Val(txtAutoPing.Text()) >= 60)
        txtAutoPing.setText(QStringLiteral("15"));
    m_form.cmdApply(2).setEnabled(true);
}

void WardenTab::txtAutoPing_KeyPress(int16_t &KeyAscii)
{
    common::NumericKeyFilter(nullptr, KeyAscii);
}

void WardenTab::txtDynamicIPRange_KeyPress(int, int16_t &KeyAscii)
{
    const bool digit = KeyAscii >= '0' && KeyAscii <= '9';
    // Only digits, dots and backspace (code 8) get through; any other key is set to 0, which drops
    // it.
    if (!digit && KeyAscii != '.' && KeyAscii != 8)
        KeyAscii = 0;
}

bool WardenTab::mbIsValidIPAddress(QString &sAddress)
{
    QStringList parts = sAddress.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (QString &part : parts) {
        const double value = vbrt::Val(part);
        part = value <= 255 ? vbrt::CStr(value) : QStringLiteral("255");
    }
    sAddress = parts.join(QLatin1Char('.'));
    return true;
}

// There are three outcomes: nullopt when the range is well formed; an empty text when the box is
// refused without a message (empty, or no complete range yet); a message otherwise. sAddress
// receives the rewritten address only once the syntax check passes.
std::optional<QString> WardenTab::mRangeRefusal(int index, QString &sAddress) const
{
    const QString text = txtDynamicIPRange(index).Text();
    const QString other = txtDynamicIPRange(1 - index).Text();
    if (text.trimmed().isEmpty())
        return QString();
    if (text.trimmed() == other.trimmed())
        return QStringLiteral("Same IP Address entered. Please enter range of addresses");
    QString address = text;
    if (!mbIsValidIPAddress(address))
        return QStringLiteral("Incorrect IP address syntax");
    sAddress = address;
    // The other box still empty, or an address of zeros: no range yet.
    if (vbrt::Val(address) == 0 || vbrt::Val(other) == 0)
        return QString();
    const QStringList from = (index == 0 ? address : other).split(QLatin1Char('.'));
    const QStringList to = (index == 0 ? other : address).split(QLatin1Char('.'));
    // Text left behind by a refused address has not four numbers to compare: no range.
    if (from.size() < 4 || to.size() < 4)
        return QString();
    for (int i = 0; i < 4; ++i) {
        if (vbrt::Val(to.at(i)) - vbrt::Val(from.at(i)) < 0)
            return QStringLiteral("Incorrect range of dynamic IP Addresses!") + kCrLf + to.at(i)
                + QStringLiteral(" should be before ") + from.at(i);
    }
    return std::nullopt;
}

void WardenTab::txtDynamicIPRange_LostFocus(int index)
{
    CommandButton &apply = m_form.cmdApply(2);
    apply.setEnabled(true);
    QString address;
    const std::optional<QString> refusal = mRangeRefusal(index, address);
    // The rewritten address goes back into the box even when the range is then refused.
    if (!address.isEmpty())
        txtDynamicIPRange(index).setText(address);
    // A well-formed range leaves Apply enabled.
    if (!refusal)
        return;
    if (!refusal->isEmpty())
        platform::MsgBox(*refusal, platform::vb::Exclamation, kOptionsModule.title());
    // Any refusal, with or without a message, disables both Apply and OK.
    apply.setEnabled(false);
    m_form.cmdOK.setEnabled(false);
}

} // namespace ovpro::config
