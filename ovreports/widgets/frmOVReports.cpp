/*
 * Builds the reports program's main window: a log import tab, a reports tab and a maintenance tab.
 * The widget code builds the pages and routes clicks, while the work goes to the three tab
 * members, each made on the shared clsRPTMain service object. OVReportsWindow wraps the widget for
 * modRPTMain. Its Load runs Form_Load, which reads the log import's connection and the logon
 * object, so the window is made only after the logon. Closing the window ends the program through
 * modRPTMain::gEndProgram.
 */
#include "ovreports/widgets/frmOVReports.h"

#include "common/modErrorHandling.h"
#include "common/widgets/ovComFuncsWidgets.h"
#include "ovlogimp/clsConnection.h"
#include "ovlogimp/clsLogAnalysis.h"
#include "ovlogon/clsLogonMain.h"
#include "ovreports/clsRPTMain.h"
#include "ovreports/widgets/frmBadLines.h"
#include "ovreports/widgets/frmDateControl.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/vbrt/Format.h"

#include <QButtonGroup>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ovreports {
namespace {

using common::Deliverable;

// Each handler's errors are placed as "frmOVReports" with the handler's name.
common::Procedure procedure(const char *name)
{
    return common::Procedure(Deliverable::OVReports, common::Place("frmOVReports", name));
}

// The two texts of the list's Status column.
const QString kDone = QStringLiteral("Done");
const QString kReady = QStringLiteral("Ready");

// The list's small icons: a green tick for an imported log, a blue arrow for one ready to go.
QIcon stateIcon(bool done)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (done) {
        p.setPen(QPen(QColor(30, 140, 60), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        path.moveTo(3, 8.5);
        path.lineTo(6.5, 12);
        path.lineTo(13, 4);
        p.drawPath(path);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(50, 110, 210));
        path.moveTo(4, 3);
        path.lineTo(13, 8);
        path.lineTo(4, 13);
        path.closeSubpath();
        p.drawPath(path);
    }
    return QIcon(pixmap);
}

// The picture of a report option: a page in the colour of its group with a short sign.
QIcon reportIcon(ReportsTab::OptionKind kind, const QString &sign)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour is chosen by the option's kind: purple for membership, grey for settings, blue
    // for the management reports.
    const QColor colour = kind == ReportsTab::OptionKind::Membership ? QColor(170, 70, 140)
        : kind == ReportsTab::OptionKind::Settings                   ? QColor(90, 110, 130)
                                                                     : QColor(30, 90, 170);
    p.setPen(QPen(colour.darker(130), 1));
    p.setBrush(Qt::white);
    // A white page outline, a coloured band at its top, and three grey lines at y 22, 24 and 26 as
    // text.
    p.drawRoundedRect(QRectF(5.5, 2.5, 21, 27), 2, 2);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(6, 3, 20, 7));
    p.setPen(QPen(QColor(170, 170, 170), 1));
    for (int y = 22; y <= 26; y += 2)
        p.drawLine(QPointF(9, y), QPointF(23, y));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(9);
    p.setFont(font);
    p.setPen(colour.darker(120));
    // The sign is centred in the 11-pixel strip between the band and the lines.
    p.drawText(QRectF(6, 10, 20, 11), Qt::AlignCenter, sign);
    return QIcon(pixmap);
}

} // namespace

void gPopulateListView(QTreeWidget &list, const vbrt::Collection<clsLogFileItem> &collection)
{
    // The hourglass is held for the whole refill.
    platform::HourglassScope hourglass;
    list.clear();
    // Drawn once on first use and shared by every later refill.
    static const QIcon done = stateIcon(true);
    static const QIcon ready = stateIcon(false);
    for (const auto &item : collection) {
        auto *row = new QTreeWidgetItem(&list);
        row->setData(0, Qt::UserRole, QStringLiteral("a") + item->FileName());
        row->setText(0, item->FileName());
        if (item->IsImported()) {
            row->setText(1, kDone);
            row->setText(2, item->ImportedDate());
            row->setIcon(0, done);
        } else {
            row->setText(1, kReady);
            row->setText(2, QStringLiteral("n/a"));
            row->setIcon(0, ready);
        }
    }
    // A raised error while sizing columns stays here, so the filled list is kept.
    common::ignoringErrors([&] {
        for (int column = 0; column < list.columnCount(); ++column)
            list.resizeColumnToContents(column);
    });
}

// The service object is dereferenced here, so it must exist before the window is made; the three
// tab members all work on it.
frmOVReports::frmOVReports(modRPTMain &start, QWidget *parent)
    : QWidget(parent)
    , m_start(start)
    , m_rptMain(*start.RPTMain())
    , m_importTab(m_rptMain)
    , m_reportsTab(m_rptMain)
    , m_maintenanceTab(m_rptMain)
{
    setObjectName(QStringLiteral("frmOVReports"));
    setWindowTitle(QStringLiteral("OV Reports"));

    // The icon at index i belongs to report option i, which mGetReportIcon relies on.
    for (int i = 0; i < ReportsTab::OptionCount; ++i) {
        static const char *const signs[ReportsTab::OptionCount]
            = { "SES", "PC", "CUS", "STAFF", "GDS", "INC", "MEM", "VAL", "EXP", "RATE", "WRD", "STM" };
        imlIcons.append(reportIcon(ReportsTab::Options()[static_cast<size_t>(i)].kind, QLatin1String(signs[i])));
    }

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(mBuildImportTab(), QStringLiteral("&Log files import"));
    SSTab1->addTab(mBuildReportsTab(), QStringLiteral("&Reports"));
    SSTab1->addTab(mBuildMaintenanceTab(), QStringLiteral("&Maintenance"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1);
    // Each change of tab refills that tab's contents.
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmOVReports::SSTab1_Click);

    resize(720, 520);
}

frmOVReports::~frmOVReports() = default;

QWidget *frmOVReports::mBuildImportTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabLogFilesImport"));
    Label1 = new QLabel(
        QStringLiteral("Before you can create reports you need to import information from log files to the report "
                       "database."),
        page);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);

    lstLogFiles = new QTreeWidget(page);
    lstLogFiles->setObjectName(QStringLiteral("lstLogFiles"));
    lstLogFiles->setHeaderLabels(
        { QStringLiteral("Log File"), QStringLiteral("Status"), QStringLiteral("Date last imported ") });
    lstLogFiles->setRootIsDecorated(false);
    // Extended selection lets several logs be imported in one go.
    lstLogFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstLogFiles->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstLogFiles->setUniformRowHeights(true);
    lstLogFiles->header()->setSectionsClickable(true);
    lstLogFiles->header()->setSortIndicatorShown(false);
    lstLogFiles->header()->setStretchLastSection(true);
    connect(lstLogFiles->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        // Each header click flips the one stored order, whatever the column. Example: after
        // ascending on column 0, a click on column 2 sorts column 2 descending.
        m_sortOrder = m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
        lstLogFiles->header()->setSortIndicatorShown(true);
        lstLogFiles->sortItems(column, m_sortOrder);
    });
    // Import is turned on by a click or a non-empty selection; each refill of the list turns it
    // off again.
    connect(lstLogFiles, &QTreeWidget::itemClicked, this, [this] { cmdImport->setEnabled(true); });
    connect(lstLogFiles, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!lstLogFiles->selectedItems().isEmpty())
            cmdImport->setEnabled(true);
    });

    optView[0] = new QRadioButton(QStringLiteral("Show &all  log files"), page);
    optView[0]->setObjectName(QStringLiteral("optView_0"));
    optView[1] = new QRadioButton(QStringLiteral("Show &not imported log files"), page);
    optView[1]->setObjectName(QStringLiteral("optView_1"));
    optView[0]->setChecked(true);
    for (int i = 0; i < 2; ++i) {
        connect(optView[static_cast<size_t>(i)], &QRadioButton::clicked, this, [this, i] {
            // The chosen view is stored in the import tab before the list is refilled by it.
            m_importTab.setViewOption(i == 0 ? LogImportTab::ShowAll : LogImportTab::ShowNotImported);
            mPopulateLogFilesList();
        });
    }
    chkDeleteAfterImport = new QCheckBox(QStringLiteral("&Delete log file after import. (Not recommended)"), page);
    chkDeleteAfterImport->setObjectName(QStringLiteral("chkDeleteAfterImport"));
    cmdImport = new QPushButton(QStringLiteral("&Import"), page);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setEnabled(false);
    connect(cmdImport, &QPushButton::clicked, this, &frmOVReports::cmdImport_Click);
    cmdBrowse = new QPushButton(QStringLiteral("&Browse"), page);
    cmdBrowse->setObjectName(QStringLiteral("cmdBrowse"));
    connect(cmdBrowse, &QPushButton::clicked, this, &frmOVReports::cmdBrowse_Click);

    auto *options = new QVBoxLayout;
    options->addWidget(optView[0]);
    options->addWidget(optView[1]);
    options->addWidget(chkDeleteAfterImport);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(cmdImport);
    buttons->addWidget(cmdBrowse);
    buttons->addStretch();
    auto *bottom = new QHBoxLayout;
    bottom->addLayout(options, 1);
    bottom->addLayout(buttons);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(Label1);
    layout->addWidget(lstLogFiles, 1);
    layout->addLayout(bottom);
    return page;
}

QWidget *frmOVReports::mBuildReportsTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabReports"));
    auto *fraReports = new QGroupBox(QStringLiteral("Orvane and Memberships reports:"), page);
    fraReports->setObjectName(QStringLiteral("fraReports"));

    // Each button's id is its option number, matching optReportType's index.
    m_reportOptions = new QButtonGroup(this);
    for (int i = 0; i < ReportsTab::OptionCount; ++i) {
        auto *option
            = new QRadioButton(QString::fromLatin1(ReportsTab::Options()[static_cast<size_t>(i)].caption), fraReports);
        option->setObjectName(QStringLiteral("optReportType_%1").arg(i));
        m_reportOptions->addButton(option, i);
        optReportType[static_cast<size_t>(i)] = option;
        connect(option, &QRadioButton::clicked, this, &frmOVReports::optReportType_Click);
    }
    // Only the check is set here; the sort list for type 0 is filled when the Reports tab is
    // shown.
    optReportType[0]->setChecked(true);

    Label4[1] = new QLabel(QStringLiteral("Orvane Management reports"), fraReports);
    Label4[1]->setObjectName(QStringLiteral("Label4_1"));
    Label4[0] = new QLabel(QStringLiteral("OV Memberships reports"), fraReports);
    Label4[0]->setObjectName(QStringLiteral("Label4_0"));
    for (QLabel *heading : Label4) {
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
    }
    imgOV = new QLabel(fraReports);
    imgOV->setObjectName(QStringLiteral("imgOV"));
    imgMembers = new QLabel(fraReports);
    imgMembers->setObjectName(QStringLiteral("imgMembers"));
    for (QLabel *picture : { imgOV, imgMembers }) {
        picture->setFixedSize(36, 36);
        picture->setAlignment(Qt::AlignCenter);
    }

    // The management reports in two columns, the membership reports below them.
    auto *grid = new QGridLayout(fraReports);
    grid->addWidget(Label4[1], 0, 0, 1, 2);
    grid->addWidget(imgOV, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    // The nine management options fill column 0 rows 1 to 5, then column 1 from row 1: n is row 1
    // + n % 5, column n / 5. Example: n 7 (option 9) goes to row 3, column 1.
    const int management[] = { 0, 1, 2, 3, 4, 5, 6, 9, 10 };
    for (int n = 0; n < 9; ++n)
        grid->addWidget(optReportType[static_cast<size_t>(management[n])], 1 + n % 5, n / 5);
    grid->addWidget(Label4[0], 6, 0, 1, 2);
    grid->addWidget(imgMembers, 6, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(optReportType[7], 7, 0);
    grid->addWidget(optReportType[8], 8, 0);
    grid->addWidget(optReportType[11], 7, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowMinimumHeight(5, 12);
    // The empty row under the options takes the spare height, so the options stay at the top.
    grid->setRowStretch(9, 1);

    fraSortOrder = new QGroupBox(QStringLiteral("Sort by:"), page);
    fraSortOrder->setObjectName(QStringLiteral("fraSortOrder"));
    cmbSortOrder = new QComboBox(fraSortOrder);
    cmbSortOrder->setObjectName(QStringLiteral("cmbSortOrder"));
    auto *sortLayout = new QVBoxLayout(fraSortOrder);
    sortLayout->addWidget(cmbSortOrder);

    fraReportRange = new QGroupBox(QStringLiteral("Report range:"), page);
    fraReportRange->setObjectName(QStringLiteral("fraReportRange"));
    auto *range = new QGridLayout(fraReportRange);
    const QString labels[] = { QStringLiteral("From:"), QStringLiteral("To:") };
    for (int i = 0; i < 2; ++i) {
        const auto at = static_cast<size_t>(i);
        Label2[at] = new QLabel(labels[i], fraReportRange);
        Label2[at]->setObjectName(QStringLiteral("Label2_%1").arg(i));
        txtLogDate[at] = new QLineEdit(fraReportRange);
        txtLogDate[at]->setObjectName(QStringLiteral("txtLogDate_%1").arg(i));
        txtLogDate[at]->setMinimumWidth(110);
        // Any change in either date box re-checks whether View Report may be used.
        connect(txtLogDate[at], &QLineEdit::textChanged, this, &frmOVReports::mEnableViewReport);
        cmdSelectDate[at] = new QPushButton(QStringLiteral("..."), fraReportRange);
        cmdSelectDate[at]->setObjectName(QStringLiteral("cmdSelectDate_%1").arg(i));
        cmdSelectDate[at]->setToolTip(QStringLiteral("Select Date"));
        cmdSelectDate[at]->setFixedWidth(32);
        // The index is captured so both buttons share cmdSelectDate_Click.
        connect(cmdSelectDate[at], &QPushButton::clicked, this, [this, i] { cmdSelectDate_Click(i); });
        range->addWidget(Label2[at], i, 0);
        range->addWidget(txtLogDate[at], i, 1);
        range->addWidget(cmdSelectDate[at], i, 2);
    }

    cmdOVReportView = new QPushButton(QStringLiteral("Vie&w Report"), page);
    cmdOVReportView->setObjectName(QStringLiteral("cmdOVReportView"));
    // Stays off until mEnableViewReport allows it.
    cmdOVReportView->setEnabled(false);
    connect(cmdOVReportView, &QPushButton::clicked, this, &frmOVReports::cmdOVReportView_Click);
    cmdSaveRPT = new QPushButton(QStringLiteral("&Save As..."), page);
    cmdSaveRPT->setObjectName(QStringLiteral("cmdSaveRPT"));
    connect(cmdSaveRPT, &QPushButton::clicked, this, &frmOVReports::cmdSaveRPT_Click);

    auto *side = new QVBoxLayout;
    side->addWidget(fraSortOrder);
    side->addWidget(fraReportRange);
    side->addStretch();
    side->addWidget(cmdOVReportView);
    side->addWidget(cmdSaveRPT);
    auto *layout = new QHBoxLayout(page);
    layout->addWidget(fraReports, 1);
    layout->addLayout(side);
    return page;
}

QWidget *frmOVReports::mBuildMaintenanceTab()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabMaintenance"));
    auto *fraReportDB = new QGroupBox(QStringLiteral("Database location:"), page);
    fraReportDB->setObjectName(QStringLiteral("fraReportDB"));
    lblDBLocation = new QLabel(fraReportDB);
    lblDBLocation->setObjectName(QStringLiteral("lblDBLocation"));
    lblDBLocation->setFrameShape(QFrame::StyledPanel);
    lblDBLocation->setFrameShadow(QFrame::Sunken);
    lblDBLocation->setWordWrap(true);
    lblDBLocation->setTextInteractionFlags(Qt::TextSelectableByMouse);
    cmdDBBrowse = new QPushButton(QStringLiteral("&Browse"), fraReportDB);
    cmdDBBrowse->setObjectName(QStringLiteral("cmdDBBrowse"));
    connect(cmdDBBrowse, &QPushButton::clicked, this, &frmOVReports::cmdDBBrowse_Click);
    cmdSaveDBPath = new QPushButton(QStringLiteral("Set As Default"), fraReportDB);
    cmdSaveDBPath->setObjectName(QStringLiteral("cmdSaveDBPath"));
    connect(cmdSaveDBPath, &QPushButton::clicked, this, &frmOVReports::cmdSaveDBPath_Click);
    auto *dbButtons = new QHBoxLayout;
    dbButtons->addStretch();
    dbButtons->addWidget(cmdDBBrowse);
    dbButtons->addWidget(cmdSaveDBPath);
    auto *dbLayout = new QVBoxLayout(fraReportDB);
    dbLayout->addWidget(lblDBLocation);
    dbLayout->addLayout(dbButtons);

    auto *Frame8 = new QGroupBox(QStringLiteral("Delete Log dates:"), page);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    Label3[0] = new QLabel(
        QStringLiteral("Select Log Date for wich you wish to remove all information from a report database."), Frame8);
    Label3[0]->setObjectName(QStringLiteral("Label3_0"));
    Label3[1] = new QLabel(QStringLiteral("IMPORTANT: This action can not be undone. To recreate the deleted "
                                          "information, please import the Log file for this date again."),
        Frame8);
    Label3[1]->setObjectName(QStringLiteral("Label3_1"));
    for (QLabel *hint : Label3)
        hint->setWordWrap(true);
    cboDelLogDate = new QComboBox(Frame8);
    cboDelLogDate->setObjectName(QStringLiteral("cboDelLogDate"));
    cboDelLogDate->setMinimumWidth(140);
    // Any change of choice re-checks whether Delete may be used.
    connect(cboDelLogDate, &QComboBox::currentIndexChanged, this, &frmOVReports::cboDelLogDate_Click);
    cmdDeleteLogDate = new QPushButton(QStringLiteral("&Delete"), Frame8);
    cmdDeleteLogDate->setObjectName(QStringLiteral("cmdDeleteLogDate"));
    cmdDeleteLogDate->setEnabled(false);
    connect(cmdDeleteLogDate, &QPushButton::clicked, this, &frmOVReports::cmdDeleteLogDate_Click);
    auto *pick = new QHBoxLayout;
    pick->addWidget(cboDelLogDate);
    pick->addWidget(cmdDeleteLogDate);
    pick->addStretch();
    auto *deleteLayout = new QVBoxLayout(Frame8);
    deleteLayout->addWidget(Label3[0]);
    deleteLayout->addLayout(pick);
    deleteLayout->addWidget(Label3[1]);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fraReportDB);
    layout->addWidget(Frame8);
    layout->addStretch();
    return page;
}

bool frmOVReports::Form_Load()
{
    // Returns false, with nothing filled, when the log import has no connected database; the
    // pointers are reset either way.
    auto proc = procedure("Form_Load");
    bool loaded = false;
    proc.run([&] {
        proc.step("01");
        const ovlogimp::clsConnection *connection = m_rptMain.DBConnection();
        if (!connection || !connection->IsConnected())
            return;
        loaded = true;

        proc.step("02");
        // The log list starts from the program folder until Browse picks another.
        m_importTab.setLogFolder(platform::programFolder());

        proc.step("03");
        // Both lookups are by number as text: the logged-on account, then its rights for program
        // number 2.
        const auto account = m_start.LogonMain()->Logons()->item(QString::number(m_start.LogedOnID()));
        const auto program = account->Programs()->item(QString::number(modRPTMain::PROGRAM_ID));
        // Tab i is enabled by right i + 1, so rights 1, 2 and 3 stand for import, reports and
        // maintenance.
        for (int i = 0; i < 3; ++i)
            SSTab1->setTabEnabled(i, program->CanHaveAccess(static_cast<int16_t>(i + 1)));

        proc.step("04");
        mPopulateLogFilesList();

        proc.step("05");
        imgOV->setPixmap(mGetReportIcon(0).pixmap(32, 32));
        cmdSaveDBPath->setEnabled(false);
        lblDBLocation->setText(m_rptMain.DBPath());
        // Disabled boxes cannot be typed in, so dates reach them only through the calendar; From
        // starts at today.
        common::EnableControls(false, { txtLogDate[0], txtLogDate[1] });
        txtLogDate[0]->setText(ReportsTab::DateBoxText(platform::clock().today()));
    });
    mResetPointers();
    return loaded;
}

void frmOVReports::mResetPointers()
{
    platform::pointer().setScreen(platform::PointerDefault);
    unsetCursor();
    SSTab1->unsetCursor();
}

void frmOVReports::SSTab1_Click(int tab)
{
    switch (tab) {
    case 0:
        mPopulateLogFilesList();
        break;
    case 1:
        // The history dates are fetched before the sort list is filled for report type 0.
        m_rptMain.OVLogImport()->GetHistoryDates();
        mPopulateSortCombo(0);
        break;
    case 2:
        // Tab 2 is the only one for which the date list is filled.
        mPopulateHistoryCombos(2);
        break;
    default:
        break;
    }
    mResetPointers();
}

// --- Log files import -------------------------------------------------------------------------

void frmOVReports::mPopulateLogFilesList()
{
    // The import tab rebuilds its collection first and the list is drawn from it; the refill
    // clears any selection, so Import goes off.
    m_importTab.mPopulateLogFilesList();
    gPopulateListView(*lstLogFiles, m_importTab.LogFiles());
    mResetPointers();
    cmdImport->setEnabled(false);
}

void frmOVReports::cmdImport_Click()
{
    setCursor(Qt::WaitCursor);
    auto proc = procedure("cmdImport_Click");
    proc.run([&] {
        proc.step("01");
        QStringList chosen;
        // Files are taken in the list's shown order, possibly sorted, by the name in column 0.
        for (int row = 0; row < lstLogFiles->topLevelItemCount(); ++row) {
            const QTreeWidgetItem *item = lstLogFiles->topLevelItem(row);
            if (item->isSelected())
                chosen.append(item->text(0));
        }
        // The import tab calls back with the lines to show in the bad-lines dialog.
        m_importTab.mImportLogFile(
            chosen, chkDeleteAfterImport->isChecked(), [this](const QString &lines) { mShowBadLines(lines); });
        proc.step("02");
        // Reached only when the import raised no error; the refill then shows the new statuses.
        mPopulateLogFilesList();
    });
    mResetPointers();
}

void frmOVReports::cmdBrowse_Click()
{
    // The list is refilled only when a folder was chosen.
    if (m_importTab.mbBrowseLogFolder())
        mPopulateLogFilesList();
}

void frmOVReports::mShowBadLines(const QString &sBadLines)
{
    setCursor(Qt::WaitCursor);
    auto proc = procedure("mShowBadLines");
    proc.run([&] {
        proc.step("01");
        frmBadLines window(this);
        window.Initialse(sBadLines);
        // The wait cursor is cleared before the modal wait so the operator does not read the lines
        // under it; it is cleared again below in case of an error.
        unsetCursor();
        window.exec();
    });
    unsetCursor();
}

// --- Reports ----------------------------------------------------------------------------------

QIcon frmOVReports::mGetReportIcon(int option) const
{
    // An option outside the list, such as -1 when none is checked, gives an empty icon.
    return option >= 0 && option < imlIcons.size() ? imlIcons.at(option) : QIcon();
}

int frmOVReports::mChosenOption() const
{
    // Options are looked at in ExamineOrder and the first checked one wins; -1 when none is
    // checked.
    for (int option : ReportsTab::ExamineOrder()) {
        if (optReportType[static_cast<size_t>(option)]->isChecked())
            return option;
    }
    return -1;
}

void frmOVReports::mPopulateSortCombo(int reportType)
{
    cmbSortOrder->clear();
    cmbSortOrder->addItems(ReportsTab::SortList(reportType));
    // An empty list leaves no current entry.
    if (cmbSortOrder->count() > 0)
        cmbSortOrder->setCurrentIndex(0);
}

void frmOVReports::optReportType_Click()
{
    // Everything is enabled and both pictures cleared first; then the chosen kind disables what it
    // does not use.
    common::EnableControls(true, { cmdSelectDate[0], cmdSelectDate[1], fraReportRange, cmbSortOrder });
    imgOV->clear();
    imgMembers->clear();
    mEnableViewReport();
    const int option = mChosenOption();
    // With no option checked everything stays enabled and no sort list is filled.
    if (option < 0)
        return;
    const ReportsTab::Option &chosen = ReportsTab::Options()[static_cast<size_t>(option)];
    switch (chosen.kind) {
    case ReportsTab::OptionKind::Management:
        mPopulateSortCombo(chosen.reportType);
        imgOV->setPixmap(mGetReportIcon(option).pixmap(32, 32));
        break;
    case ReportsTab::OptionKind::Membership:
        mPopulateSortCombo(chosen.reportType);
        // Membership reports keep the sort list but take no date range.
        common::EnableControls(false, { cmdSelectDate[0], cmdSelectDate[1], fraReportRange });
        imgMembers->setPixmap(mGetReportIcon(option).pixmap(32, 32));
        break;
    case ReportsTab::OptionKind::Settings:
        // Settings reports take neither dates nor a sort order, and their picture goes in the
        // management slot.
        common::EnableControls(false, { cmdSelectDate[0], cmdSelectDate[1], fraReportRange, cmbSortOrder });
        imgOV->setPixmap(mGetReportIcon(option).pixmap(32, 32));
        break;
    }
}

void frmOVReports::cmdSelectDate_Click(int index)
{
    // Remembered so the double-click slot knows which date box gets the date.
    m_dateIndex = index;
    // The dialog is made once and reused, so it keeps the date last shown; the direct connection
    // runs the slot inside the signal, while exec is still on the stack.
    if (!m_objCalendar) {
        m_objCalendar = new frmDateControl(this);
        connect(m_objCalendar, &frmDateControl::CalendarDblCliked, this, &frmOVReports::m_objCalendar_CalendarDblCliked,
            Qt::DirectConnection);
    }
    // The window hangs from the range frame's top, its right edge on the button's.
    const QPushButton *button = cmdSelectDate[static_cast<size_t>(index)];
    // Example: the button's right edge at screen x 600 and the range frame's top at y 300 put the
    // dialog at x 600 minus its frame width, y 300.
    m_objCalendar->placeRightEdgeAt(
        QPoint(button->mapToGlobal(QPoint(button->width(), 0)).x(), fraReportRange->mapToGlobal(QPoint(0, 0)).y()));
    m_objCalendar->exec();
}

void frmOVReports::m_objCalendar_CalendarDblCliked()
{
    // The date is formatted before the procedure so an error report can include it.
    const QString date = ReportsTab::DateBoxText(m_objCalendar->Calendar()->selectedDate());
    auto proc = procedure("m_objCalendar_CalendarDblCliked");
    proc.run([&] { txtLogDate[static_cast<size_t>(m_dateIndex)]->setText(date); },
        [&](const vbrt::VbError &e) {
            // The date text is added to the error's description.
            proc.report(e.number(), e.description() + QStringLiteral("\r\n Date=") + date);
            return true;
        });
}

void frmOVReports::mEnableViewReport()
{
    // Example: From filled, To empty and a report type that uses dates leaves View Report off; a
    // type that uses no dates turns it on whatever the boxes hold.
    const bool datesGiven = !txtLogDate[0]->text().isEmpty() && !txtLogDate[1]->text().isEmpty();
    cmdOVReportView->setEnabled(datesGiven || !ReportsTab::UsesDates(ReportsTab::mGetReportType(mChosenOption())));
}

void frmOVReports::cmdOVReportView_Click()
{
    setCursor(Qt::WaitCursor);
    // The dates go to the reports tab as the boxes' text, with the sort entry's text.
    m_reportsTab.mViewReport(txtLogDate[0]->text(), txtLogDate[1]->text(), ReportsTab::mGetReportType(mChosenOption()),
        cmbSortOrder->currentText());
    mResetPointers();
}

void frmOVReports::cmdSaveRPT_Click()
{
    m_reportsTab.mSaveReport();
    mResetPointers();
}

// --- Maintenance ------------------------------------------------------------------------------

void frmOVReports::mPopulateHistoryCombos(int tab)
{
    // The list is cleared in every case but filled only for tab 2 when there are dates.
    const QStringList dates = m_maintenanceTab.mPopulateHistoryCombos(tab);
    cboDelLogDate->clear();
    if (tab != 2 || dates.isEmpty())
        return;
    cboDelLogDate->addItems(dates);
    // No date is preselected, and the direct call then turns Delete off to match the empty choice.
    cboDelLogDate->setCurrentIndex(-1);
    cboDelLogDate_Click();
}

void frmOVReports::cboDelLogDate_Click()
{
    cmdDeleteLogDate->setEnabled(!cboDelLogDate->currentText().isEmpty());
}

void frmOVReports::cmdDeleteLogDate_Click()
{
    // The date list is refilled only after a successful delete.
    if (m_maintenanceTab.mbDeleteLogDate(cboDelLogDate->currentText()))
        mPopulateHistoryCombos(2);
    unsetCursor();
    platform::pointer().setScreen(platform::PointerDefault);
}

void frmOVReports::cmdDBBrowse_Click()
{
    QString location = lblDBLocation->text();
    bool picked = false;
    // location goes in as the shown path and comes back as the chosen one; picked tells whether
    // the operator chose anything at all.
    const bool connected = m_maintenanceTab.mbBrowseDatabase(location, &picked);
    lblDBLocation->setText(location);
    if (connected) {
        // Set As Default is offered only after a database connected.
        cmdSaveDBPath->setEnabled(true);
        mPopulateHistoryCombos(2);
    } else if (picked) {
        // The place chosen holds no database to list dates of.
        cboDelLogDate->clear();
        cboDelLogDate_Click();
    }
    unsetCursor();
}

void frmOVReports::cmdSaveDBPath_Click()
{
    m_maintenanceTab.mSaveDBPath();
    // Stays off until the next successful browse.
    cmdSaveDBPath->setEnabled(false);
}

void frmOVReports::closeEvent(QCloseEvent *event)
{
    // Errors while letting go of the calendar are ignored so the close always reaches the
    // program's end.
    common::ignoringErrors([&] {
        if (m_objCalendar) {
            m_objCalendar->hide();
            m_objCalendar->deleteLater();
            m_objCalendar = nullptr;
        }
    });
    QWidget::closeEvent(event);
    // gEndProgram resets the window wrapper, whose destructor hides this widget and deletes it
    // later, while this closeEvent is still running.
    m_start.gEndProgram();
}

// --- The window as the start-up holds it ------------------------------------------------------

OVReportsWindow::OVReportsWindow(modRPTMain &start)
    : m_window(new frmOVReports(start))
{ }

// The widget has no parent, so this wrapper owns it. deleteLater lets a running closeEvent finish
// before the widget goes, and main flushes the posted deletes after the event loop.
OVReportsWindow::~OVReportsWindow()
{
    if (m_window) {
        m_window->hide();
        m_window->deleteLater();
    }
}

bool OVReportsWindow::Load()
{
    // False without a widget or when Form_Load found no connected database.
    return m_window && m_window->Form_Load();
}

void OVReportsWindow::Show()
{
    if (!m_window)
        return;
    // Raised and activated so the window comes in front once the logon dialog is gone.
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace ovreports
