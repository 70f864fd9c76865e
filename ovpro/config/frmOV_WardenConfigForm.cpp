/*
 * Lets the operator set, for each PC record, how the console reaches its guard, then writes the
 * result back. The constructor lays out the grid and wires its events to the handlers. Initialise
 * must come before ShowModal: it reads the connection mode into m_mode, and m_mode decides the
 * heading, the column header, whether Browse shows, which record field is loaded and saved, and
 * which "not configured" value applies. BeforeEdit keeps a copy of the row, and AfterEdit checks
 * the edit against it and against the other rows. OK copies every row into its record by the PC
 * name in the first column.
 */
#include "ovpro/config/frmOV_WardenConfigForm.h"

#include "guardlink/clsSwitch.h"
#include "ovdblib/clsMain.h"
#include "ovdblib/clsOVRegItem.h"
#include "ovdblib/clsRegMain.h"
#include "ovpro/core/clsOV_Main.h"
#include "ovpro/core/clsOV_Options.h"
#include "ovpro/core/modOV_CodeShare.h"
#include "platform/Services.h"
#include "platform/net/UdpSocket.h"

#include <QUrl>

#include <algorithm>

namespace ovpro::config {
namespace {

using platform::FlexGridModel;

// The PC column's colour, cyan.
constexpr platform::OleColor PCColour = platform::RGB(0, 255, 255);
// The conventional guard file name, "guard.tmr": cut off to find the folder it lives in.
const QString kGuardFile = QStringLiteral("guard.tmr");

// Where a guard can be reached: four numbers and dots, as the link sends to them, or a host
// name. Digits and dots alone are an address or nothing ("10.0.0.300" names no host).
bool isGuardAddress(const QString &text)
{
    const QString address = text.trimmed();
    // Empty text counts as numeric here, since all_of over nothing is true; the one caller passes
    // only non-blank text.
    const bool numeric = std::all_of(address.cbegin(), address.cend(),
        [](QChar c) { return c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')); });
    if (numeric)
        return platform::UdpSocket::parseDottedIPv4(address).has_value();
    // QUrl::toAce gives an empty result for a name that is not a valid host name, so any other
    // text is taken as a host.
    return !QUrl::toAce(address).isEmpty();
}

} // namespace

frmOV_WardenConfigForm::frmOV_WardenConfigForm(clsOV_Main &objMain, WardenConfigViewFactory makeView)
    : m_objMain(objMain)
    , m_makeView(std::move(makeView))
{
    // The headers and widths are in column order, ColPC through ColBrowse.
    fgConfig.setUp(
        { QStringLiteral("PCs:"), QStringLiteral("Connection"), QStringLiteral("Skip"), QStringLiteral("Browse") },
        { 570, 3030, 465, 690 });
    FlexGridModel &grid = fgConfig.grid();
    // Each Browse cell gets a button, whose click reaches fgConfig_CellButtonClick.
    grid.setColComboList(ColBrowse, QString::fromLatin1(platform::CellButtonList));
    QObject::connect(&grid, &FlexGridModel::BeforeEdit, &fgConfig,
        [this](int row, int col, bool &cancel) { fgConfig_BeforeEdit(row, col, cancel); });
    QObject::connect(&grid, &FlexGridModel::AfterEdit, &fgConfig,
        [this](int row, int col) { common::ignoringErrors([&] { fgConfig_AfterEdit(row, col); }); });
    QObject::connect(&grid, &FlexGridModel::CellButtonClick, &fgConfig,
        [this](int row, int col) { fgConfig_CellButtonClick(row, col); });
    cmdOK.Click = [this] { cmdOK_Click(); };
    cmdCAnce.Click = [this] { cmdCAnce_Click(); };

    // The window is made last, after the controls above are set up, so it binds to finished
    // controls.
    if (m_makeView)
        m_view = m_makeView(*this);
}

frmOV_WardenConfigForm::~frmOV_WardenConfigForm()
{
    // The window is bound to the controls below: it goes first.
    m_view.reset();
}

QString frmOV_WardenConfigForm::msNotConfigured() const
{
    // Any mode other than StaticIP gives the network-path value, including mode 0 before
    // Initialise has run.
    return QString::fromLatin1(m_mode == StaticIP ? ovdblib::UnconfiguredIPAddress : ovdblib::UnconfiguredNetPath);
}

bool frmOV_WardenConfigForm::Initialse()
{
    auto proc = kWardenConfigModule.procedure("Intialise");
    bool result = false;
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        // The mode is read before mbSet_GUI because all the grid's layout and content depend on
        // it.
        m_mode = m_objMain.OV_RegSettings()->OVRegItem()->NetworkConnectionMode();
        proc.step("02");
        result = mbSet_GUI();
    });
    return result;
}

void frmOV_WardenConfigForm::ShowModal()
{
    if (m_view)
        m_view->ShowModal();
}

bool frmOV_WardenConfigForm::mbSet_GUI()
{
    auto proc = kWardenConfigModule.procedure("mbSet_GUI");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        lblHeading.setCaption(m_mode == StaticIP
                ? QStringLiteral("Enter IP address for each remote PC where you have Screen Warden installed.")
                : QStringLiteral("Select Network Path for each remote PC. Navigate to directory where you have "
                                 "Screen Warden installed and select 'guard.tmr' file."));
        proc.step("02");
        FlexGridModel &grid = fgConfig.grid();
        grid.setTextMatrix(
            0, ColConnection, m_mode == StaticIP ? QStringLiteral("IP Address:") : QStringLiteral("Network Path:"));
        // A static IP needs no file to browse for, so the Browse column is hidden in that mode.
        grid.setColHidden(ColBrowse, m_mode == StaticIP);
        proc.step("03");
        const auto records = m_objMain.OV_Options()->OVDBLib()->PCItems();
        if (!records)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        // One header row plus one row per PC. With 3 records there are 4 rows, and PCs fill rows 1
        // to 3.
        grid.setRows(records->count() + 1);
        proc.step("04");
        result = mbLoadGrid();
    });
    return result;
}

bool frmOV_WardenConfigForm::mbLoadGrid()
{
    auto proc = kWardenConfigModule.procedure("mbLoadGrid");
    bool result = false;
    proc.run([&] {
        const int count = m_objMain.OV_Options()->OVDBLib()->PCItems()->count();
        for (int i = 1; i <= count; ++i) {
            proc.step("01");
            // Row i holds the record of station i, found by the key GetPCKey gives for i.
            const auto record = mobjConnection(GetPCKey(m_objMain, static_cast<int16_t>(i)));
            if (!record)
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            proc.step("02");
            const QString connection = m_mode == NetworkPath ? record->NetPath() : record->IPAddress();
            // The PCID goes in the PC column, and cmdOK_Click later uses that text as the key to
            // find the record again.
            mSetCells(i, record->PCID(), connection.trimmed());
        }
        result = true;
    });
    return result;
}

void frmOV_WardenConfigForm::mSetCells(int nRow, const QString &sName, const QString &sConnection)
{
    auto proc = kWardenConfigModule.procedure("mSetCells");
    proc.run([&] {
        FlexGridModel &grid = fgConfig.grid();
        // The colour is set on every call; an empty sName keeps the row's existing name.
        grid.setCell(platform::flexcpBackColor, nRow, ColPC, QVariant::fromValue<platform::OleColor>(PCColour));
        if (!sName.isEmpty())
            grid.setTextMatrix(nRow, ColPC, sName);
        // An empty connection changes neither Connection nor Skip. For example, a cancelled Browse
        // that started with no file name leaves the row as it was.
        if (sConnection.isEmpty())
            return;
        grid.setTextMatrix(nRow, ColConnection, sConnection);
        // Skip is cleared first and set again only for either mode's "not configured" value.
        grid.setCell(platform::flexcpChecked, nRow, ColSkip, platform::flexUnchecked);
        // Either mode's "not configured" value is a PC whose guard is not contacted.
        if (sConnection == QLatin1String(ovdblib::UnconfiguredNetPath)
            || sConnection == QLatin1String(ovdblib::UnconfiguredIPAddress))
            grid.setCell(platform::flexcpChecked, nRow, ColSkip, platform::flexChecked);
    });
}

std::shared_ptr<ovdblib::clsIPCItem> frmOV_WardenConfigForm::mobjConnection(const QString &sKey)
{
    auto proc = kWardenConfigModule.procedure("mobjConnection");
    std::shared_ptr<ovdblib::clsIPCItem> result;
    proc.run([&] { result = m_objMain.OV_Options()->OVDBLib()->PCItems()->item(sKey); });
    return result;
}

void frmOV_WardenConfigForm::fgConfig_BeforeEdit(int Row, int Col, bool &Cancel)
{
    // The PC column is never editable, because its text is the key OK uses to find each record.
    if (Col == ColPC) {
        Cancel = true;
        return;
    }
    const FlexGridModel &grid = fgConfig.grid();
    // The row is saved before the edit so a refused address can be put back.
    m_editedConnection = grid.TextMatrix(Row, ColConnection);
    m_editedSkip = grid.Cell(platform::flexcpChecked, Row, ColSkip);
}

void frmOV_WardenConfigForm::fgConfig_AfterEdit(int Row, int Col)
{
    FlexGridModel &grid = fgConfig.grid();
    // In any other mode, edits are accepted as typed and nothing is checked.
    const bool known = m_mode == StaticIP || m_mode == NetworkPath;
    if (Col == ColSkip) {
        // Ticking Skip takes the connection away; unticking leaves the cell as it is.
        if (known && grid.Cell(platform::flexcpChecked, Row, ColSkip).toInt() == platform::flexChecked)
            mSetCells(Row, QString(), msNotConfigured());
    } else if (Col == ColConnection && known) {
        const QString typed = grid.TextMatrix(Row, ColConnection);
        // Typing the "not configured" value itself is kept as typed; Skip and the duplicate check
        // are left alone.
        if (typed == msNotConfigured())
            return;
        // An address no guard can have is refused: the row keeps the connection it had.
        if (m_mode == StaticIP && !typed.trimmed().isEmpty() && !isGuardAddress(typed)) {
            grid.setTextMatrix(Row, ColConnection, m_editedConnection);
            grid.setCell(platform::flexcpChecked, Row, ColSkip, m_editedSkip);
            platform::MsgBox(QLatin1Char('"') + typed.trimmed()
                    + QStringLiteral(
                        "\" is neither an IP address (four numbers such as 192.168.1.20) nor a host name."),
                platform::vb::Exclamation, kWardenConfigModule.title());
            return;
        }
        // A connection that was just entered is one to contact, so Skip is cleared.
        grid.setCell(platform::flexcpChecked, Row, ColSkip, platform::flexUnchecked);
        // Two PCs with one guard: the row typed last falls back to "not configured".
        if (mbIsDuplicateConnection(typed, Row))
            mSetCells(Row, QString(), msNotConfigured());
    }
}

bool frmOV_WardenConfigForm::mbIsDuplicateConnection(const QString &sConnection, int nRow)
{
    const FlexGridModel &grid = fgConfig.grid();
    // The match ignores case. For example, "\\SRV\guard.tmr" and "\\srv\GUARD.TMR" count as the
    // same connection.
    const QString wanted = sConnection.toUpper();
    // The search starts after the fixed header rows and skips the edited row itself.
    for (int r = grid.FixedRows(); r < grid.Rows(); ++r) {
        if (r == nRow || grid.TextMatrix(r, ColConnection).toUpper() != wanted)
            continue;
        // Row r holds the PC of station r.
        platform::MsgBox(QStringLiteral("You already have this connection for PC ") + QString::number(r),
            platform::vb::Exclamation, kWardenConfigModule.title());
        return true;
    }
    return false;
}

QString frmOV_WardenConfigForm::msInitDir(const QString &sPath, bool &bNoFile)
{
    auto proc = kWardenConfigModule.procedure("msInitDir");
    QString result;
    proc.run([&] {
        if (sPath.contains(kGuardFile, Qt::CaseInsensitive)) {
            // A path ending in the guard file loses that name and keeps its folder. For example,
            // "\\srv\ovpro\guard.tmr" becomes "\\srv\ovpro\".
            result = sPath.left(sPath.size() - kGuardFile.size());
            bNoFile = false;
        } else {
            result = sPath;
            // Any other text is passed on whole as the folder, and the caller is told there is no
            // file to preselect.
            bNoFile = true;
        }
    });
    return result;
}

void frmOV_WardenConfigForm::fgConfig_CellButtonClick(int Row, int)
{
    auto proc = kWardenConfigModule.procedure("fgConfig_CellButtonClick");
    platform::HourglassScope hourglass;
    proc.run([&] {
        const FlexGridModel &grid = fgConfig.grid();
        platform::FileDialogRequest request;
        request.defaultExt = QStringLiteral(".tmr");
        request.title = QStringLiteral("Select Network path for ") + grid.TextDisplay(Row, ColPC);
        request.fileName = grid.TextDisplay(Row, ColConnection).trimmed();
        request.filter = QStringLiteral("Guard File(*.tmr)|*.tmr");
        bool noFile = true;
        // When the cell holds no guard file path, such as the "not configured" value, the dialog
        // opens with an empty file name.
        request.initialDir = msInitDir(request.fileName, noFile);
        if (noFile)
            request.fileName.clear();
        // A cancelled choice gives back the name the dialog was given.
        const QString chosen = platform::fileDialog().showOpen(request);
        // After a cancel, request.fileName may be empty, and mSetCells then leaves the row
        // unchanged.
        mSetCells(Row, QString(), chosen.isEmpty() ? request.fileName : chosen);
    });
}

void frmOV_WardenConfigForm::cmdOK_Click()
{
    auto proc = kWardenConfigModule.procedure("cmdOK_Click");
    platform::HourglassScope hourglass;
    proc.run([&] {
        proc.step("01");
        ovdblib::clsMain &data = *m_objMain.OV_Options()->OVDBLib();
        const FlexGridModel &grid = fgConfig.grid();
        if (m_mode == StaticIP || m_mode == NetworkPath) {
            const int count = data.PCItems()->count();
            for (int i = 1; i <= count; ++i) {
                // Each record is found by the PC name in its row and changed in place. Only the
                // field of the current mode is written.
                const auto record = data.PCItems()->item(grid.TextDisplay(i, ColPC));
                if (m_mode == StaticIP)
                    record->setIPAddress(grid.TextDisplay(i, ColConnection));
                else
                    record->setNetPath(grid.TextDisplay(i, ColConnection));
            }
        }

        proc.step("02");
        // A failed save only warns: the records are still handed to the link and the window still
        // unloads.
        if (!data.Update_PCItems()) {
            platform::MsgBox(QStringLiteral("Could not update Data Base with new Connections"),
                platform::vb::Exclamation, QStringLiteral("Warden Config"));
        }

        // The link sends to the records themselves from now on.
        proc.step("03");
        const auto link = m_objMain.GuardLink();
        if (!link)
            vbrt::raise(vbrt::errnum::ObjectNotSet);
        link->setPCItems(data.PCItems());

        proc.step("04");
        // OK unloads the window, while Cancel only hides it.
        if (m_view)
            m_view->Unload();
    });
}

void frmOV_WardenConfigForm::cmdCAnce_Click()
{
    // Only Cancel sets this flag; OK leaves it false.
    m_canceled = true;
    if (m_view)
        m_view->Hide();
}

} // namespace ovpro::config
