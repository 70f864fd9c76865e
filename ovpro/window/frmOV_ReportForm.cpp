/*
 * Reads a session log into the report grid and runs the report's File menu. Initialise sorts the
 * log's lines into date, staff sign-on and session records. mBuildGrid then lays the grid out in a
 * fixed order: format, header, column titles, one row per session, totals. Each step relies on the
 * row numbers and running sums set before it. In end-of-shift mode the report saves itself beside
 * the log at once, Exit is off, and a user close is refused until a save attempt or a print ends
 * that mode. The logged-on account's rights for PROGRAM_ID also govern the menus.
 */
#include "ovpro/window/frmOV_ReportForm.h"

#include "common/LoggedMoney.h"
#include "common/ovComFuncs.h"
#include "ovlogon/clsLogonMain.h"
#include "platform/AppPaths.h"
#include "platform/Services.h"
#include "platform/VbColor.h"
#include "platform/files/FileFaults.h"
#include "platform/files/RecordReader.h"
#include "platform/grid/FlexGridModel.h"
#include "platform/vbrt/Convert.h"
#include "platform/vbrt/Format.h"
#include "platform/vbrt/VbError.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace ovpro {
namespace {

using namespace platform;

// Used both with and without its dot: the open box's default extension is "txt", and its filter
// pattern is "*.txt".
const QString LogExtension = QStringLiteral(".txt");
// Filter strings are name|pattern pairs ending in '|'. This one is appended to the open box's
// filter, and it is the only entry in the end-of-shift save box.
const QString SftFilter = QStringLiteral("End of Shift report (*.sft)|*.sft|");

// Grid columns of the report.
enum Column {
    // Columns 0 and 11 hold only the hover arrows; column 1 holds the session number but is
    // hidden.
    colMarkLeft = 0,
    colID = 1,
    colPicture = 2,
    colPCNo = 3,
    colChargeName = 4,
    colStart = 5,
    colEnd = 6,
    colTimeSpent = 7,
    colGoods = 8,
    colTimeCharge = 9,
    colTotalPaid = 10,
    colMarkRight = 11,
    colCount = 13,
};
// Fixed rows above the sessions hold the title picture, log date, creation time, staff list and
// column titles, so sessions start at row 6.
constexpr int rowTitle = 1;
constexpr int rowDate = 2;
constexpr int rowCreated = 3;
constexpr int rowStaff = 4;
constexpr int rowColumnTitles = 5;
// Width of each hover-marker column, in twips.
constexpr int MarkerWidthTwips = 300;
constexpr OleColor White = 0xFFFFFFu;

// The file's name found in its folder, without regard to case.
bool fileIsThere(const QString &fullPath)
{
    // Compares names from the folder listing instead of testing the path, so a name that differs
    // only in case still counts as present; hidden and system files are included.
    const QFileInfo info(fullPath);
    const QStringList names = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

frmOV_ReportForm::frmOV_ReportForm(platform::FlexGridModel &grid, IReportView &view, ReportHost host, QObject *parent)
    : QObject(parent)
    , m_grid(grid)
    , m_view(view)
    , m_host(std::move(host))
    , m_sessions(vbrt::makeCollection<clsItemSession>())
{
    // The column titles head every printed page.
    connect(&m_grid, &FlexGridModel::GetHeaderRow, this, [](int row, int &headerRow) {
        // Any row below the column titles asks for row 5 as its header, so printed pages after the
        // first repeat the titles; for rows up to 5, headerRow is left untouched.
        if (row > rowColumnTitles)
            headerRow = rowColumnTitles;
    });
}

frmOV_ReportForm::~frmOV_ReportForm() = default;

common::Procedure frmOV_ReportForm::procedure(const char *name) const
{
    // Every error raised in this class is reported under the host's deliverable, at the place
    // frmReport plus the method name.
    return common::Procedure(m_host.deliverable, common::Place("frmReport", name));
}

QString frmOV_ReportForm::Title() const
{
    return common::errorTitle(m_host.deliverable);
}

QString frmOV_ReportForm::mTimeStamp() const
{
    // Has no zero padding, so 9:05:07 gives "9h5m7s"; end-of-shift saves made at different seconds
    // therefore get different file names.
    const QTime now = platform::clock().now().time();
    return QString::number(now.hour()) + QLatin1Char('h') + QString::number(now.minute()) + QLatin1Char('m')
        + QString::number(now.second()) + QLatin1Char('s');
}

bool frmOV_ReportForm::LoadBlank(int lLogedOnID)
{
    // Drops any loaded sessions. With m_rowBase 1 the grid has rows 0 to 6, with column titles on
    // row 5 and zero totals on row 6.
    m_sessions = vbrt::makeCollection<clsItemSession>();
    m_logedOnID = lLogedOnID;
    m_rowBase = 1;
    mBuildGrid();
    mSetCaptionsAndRights();
    return true;
}

bool frmOV_ReportForm::Initialise(const QString &sFilePath, bool bEndOfShift, int lLogedOnID)
{
    m_saveFault.clear();
    // A blank path reads nothing and leaves the previous report in place.
    if (sFilePath.trimmed().isEmpty()) {
        pointer().setScreen(PointerDefault);
        return false;
    }
    auto proc = procedure("Initialise");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        m_endOfShift = bEndOfShift;
        m_staffList.clear();
        m_logedOnID = lLogedOnID;
        // Runs before reading, so the caption and menus show end-of-shift mode straight away.
        mSetCaptionsAndRights();

        proc.step("02");
        QString fileName, folder, drive;
        // Only the folder and file name are kept. The folder is where the end-of-shift report is
        // written and where Save As and Open start; the file name is the header's date when no
        // date line is read.
        common::ExtractAll(sFilePath, fileName, folder, drive, m_host.deliverable);
        m_logFolder = folder;
        m_logFileName = fileName;

        proc.step("03");
        m_sessions = vbrt::makeCollection<clsItemSession>();
        const QStringList records = RecordReader::readAll(sFilePath, RecordReader::Mode::Line);
        // lineNo counts only non-blank lines, so a session's line number skips the blank lines in
        // the file.
        int16_t lineNo = 0;
        int32_t sessionNo = 0;
        proc.step("04");
        for (const QString &record : records) {
            if (record.trimmed().isEmpty())
                continue;
            ++lineNo;
            // The order of the tests matters. A line starting with '#' that parses as a date is
            // the log date, shown as dd-mmm-yyyy, and a later one replaces an earlier one. Any
            // other line containing ">>" is staff. Every remaining line is tried as a session.
            if (mbIsDateLine(record)) {
                m_logDate = vbrt::Format(
                    vbrt::CDate(record.trimmed().remove(QLatin1Char('#'))), QStringLiteral("dd-mmm-yyyy"));
            } else if (record.contains(QLatin1String(">>"))) {
                mAddStaffName(record);
            } else {
                auto session = std::make_shared<clsItemSession>();
                // Lines that SetUp rejects are dropped without a session number, so session IDs
                // run 1, 2, 3 over accepted sessions only, each keyed by its ID as text.
                if (session->SetUp(record)) {
                    ++sessionNo;
                    session->setLineNo(lineNo);
                    session->setSession_ID(sessionNo);
                    m_sessions->add(session, QString::number(sessionNo));
                }
            }
        }

        proc.step("05");
        // Two more than the session count. With 3 sessions m_rowBase is 5 and the grid gets rows 0
        // to 10: sessions fill rows 6 to 8, row 9 stays blank and the totals go on row 10.
        m_rowBase = m_sessions->count() + 2;
        mBuildGrid();
        // Lets the window paint the finished grid before the end-of-shift save, which may ask an
        // overwrite question.
        DoEvents();

        proc.step("06");
        // The shift log is started afresh only when its report is safely on disk.
        result = m_endOfShift ? mbAutoSaveEndOfShift() : true;
    });
    // On failure the pointer is set back to default here; on success it is left as it is.
    if (!result)
        pointer().setScreen(PointerDefault);
    return result;
}

bool frmOV_ReportForm::mbIsDateLine(const QString &sRecord)
{
    bool result = false;
    common::ignoringErrors([&] {
        // The first character must be '#'; every '#' is then removed, so a date wrapped as #...#
        // is tested without them.
        if (!sRecord.startsWith(QLatin1Char('#')))
            return;
        QString text = sRecord;
        text.remove(QLatin1Char('#'));
        result = vbrt::IsDate(text.trimmed());
    });
    return result;
}

void frmOV_ReportForm::mAddStaffName(const QString &sRecord)
{
    common::ignoringErrors([&] {
        QString text = sRecord;
        // Removes every ">>". The rest is used only if it contains "Sign On:", and what follows
        // those 8 characters is the comma-separated list of names.
        text.remove(QLatin1String(">>"), Qt::CaseInsensitive);
        text = text.trimmed();
        const qsizetype at = text.indexOf(QLatin1String("Sign On:"), 0, Qt::CaseInsensitive);
        if (at < 0)
            return;
        // Every sign-on line lists everyone signed on so far: each name goes in once.
        QStringList listed = m_staffList.split(QLatin1Char(','), Qt::SkipEmptyParts);
        // For example, "Sign On: X, Y" followed by "Sign On: X, Y, Z" leaves m_staffList as
        // "X,Y,Z,"; mAddHeader cuts off the trailing comma.
        const QStringList names = text.mid(at + 8).trimmed().split(QLatin1Char(','));
        for (const QString &raw : names) {
            const QString name = raw.trimmed();
            if (name.isEmpty() || listed.contains(name))
                continue;
            listed << name;
            m_staffList += name + QLatin1Char(',');
        }
    });
}

void frmOV_ReportForm::mSetCaptionsAndRights()
{
    common::ignoringErrors([&] {
        // End-of-shift mode turns off Exit and Open Log; Save As, Print and Print Setup are not
        // touched here.
        m_menus.exit = !m_endOfShift;
        m_menus.openLog = !m_endOfShift;
        m_caption = m_endOfShift ? QStringLiteral("End Of Shift report") : QStringLiteral("Daily report");
    });
    // Rights are read only with an account, meaning an ID of 0 or more; without one the flags keep
    // their values.
    if (m_logedOnID >= 0) {
        // Each lookup step raises when an object is missing; ignoringErrors absorbs the error and
        // program stays null.
        std::shared_ptr<ovlogon::clsProgram> program;
        common::ignoringErrors([&] {
            const auto root = m_host.LogonRoot ? m_host.LogonRoot() : nullptr;
            if (!root || !root->Logons())
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            const auto account = root->Logons()->item(QString::number(m_logedOnID));
            if (!account->Programs())
                vbrt::raise(vbrt::errnum::ObjectNotSet);
            program = account->Programs()->item(QString::number(PROGRAM_ID));
        });
        // Each right is read in its own error scope, so a missing program or a failed check leaves
        // only that menu flag as it was. Right 1 can turn Open Log back on in end-of-shift mode.
        // Option 3 governs both Print and Print Setup, and Exit has no right.
        const auto right = [&](bool &item, int16_t option) {
            common::ignoringErrors([&] {
                if (!program)
                    vbrt::raise(vbrt::errnum::ObjectNotSet);
                item = program->CanHaveAccess(option);
            });
        };
        right(m_menus.openLog, 1);
        right(m_menus.saveAs, 2);
        right(m_menus.print, 3);
        right(m_menus.printSetup, 3);
    }
    // Emitted on every call, even when nothing changed, so the window always resyncs.
    emit captionsChanged();
}

void frmOV_ReportForm::mBuildGrid()
{
    // The sums are reset first because mAddRow adds into them and mAddTotals prints them.
    HourglassScope hourglass;
    m_goodsSum = {};
    m_timeChargeSum = {};
    m_totalSum = {};
    m_minutesSum = 0;
    mFormatGrid();
    mAddHeader();
    mAddColumnTitles();
    for (const auto &session : *m_sessions)
        mAddRow(*session);
    mAddTotals();
    // Auto-sizing covers columns 3 to 10 only; the marker, ID and picture columns keep the widths
    // set in mFormatGrid.
    common::ignoringErrors([&] { m_grid.AutoSize(colPCNo, colTotalPaid); });
}

void frmOV_ReportForm::mFormatGrid()
{
    auto proc = procedure("mFormatGrid");
    proc.run([&] {
        proc.step("01");
        // Clears contents and formatting so a rebuild starts from an empty grid; the row count
        // comes from m_rowBase, which the caller must set first.
        m_grid.Clear(flexClearEverywhere, flexClearEverything);
        m_grid.setCols(colCount);
        m_grid.setRows(m_rowBase + 6);
        const int last = m_grid.Rows() - 1;

        proc.step("02");
        // Alignments span from the column titles down to the last row: times are centred and money
        // is right-aligned.
        m_grid.setCell(flexcpAlignment, rowColumnTitles, colStart, last, colTimeSpent, flexAlignCenterCenter);
        m_grid.setCell(flexcpAlignment, rowColumnTitles, colGoods, last, colTotalPaid, flexAlignRightCenter);
        for (int col = colGoods; col <= colTotalPaid; ++col)
            m_grid.setColFormat(col, QStringLiteral("####.##"));
        // The thousands format applies from row 6, below the column titles, to the last row.
        if (last >= rowColumnTitles + 1)
            m_grid.setCell(flexcpFormat, rowColumnTitles + 1, colGoods, last, colTotalPaid, QStringLiteral("#,###.##"));

        proc.step("03");
        // Sizes come in twips: a 240-twip PC picture gives a 360-twip picture column and rows of
        // 280 twips.
        const QSize pc = m_view.PictureSize(QStringLiteral("imgPCBlue"));
        m_grid.setColWidth(colMarkLeft, MarkerWidthTwips);
        m_grid.setColWidth(colPicture, static_cast<int>(std::lround(1.5 * pc.width())));
        m_grid.setColWidth(colMarkRight, MarkerWidthTwips);
        m_grid.setColHidden(colID, true);

        proc.step("04");
        const int rowHeight = static_cast<int>(std::lround(pc.height() * 7.0 / 6.0));
        for (int row = 0; row <= last; ++row) {
            m_grid.setRowHeight(row, rowHeight);
            m_grid.setMergeRow(row, false);
        }
        // Set after the loop so that only the title row takes the title picture's height.
        m_grid.setRowHeight(rowTitle, m_view.PictureSize(QStringLiteral("imgTitle")).height());
    });
}

void frmOV_ReportForm::mAddHeader()
{
    common::ignoringErrors([&] {
        // The same text in columns 1 to 7 of the title row lets the free merge join them into one
        // cell, which the title picture then fills from the left.
        m_grid.setMergeCells(flexMergeFree);
        m_grid.setMergeRow(rowTitle, true);
        for (int col = 1; col <= 7; ++col)
            m_grid.setTextMatrix(rowTitle, col, QStringLiteral(" "));
        m_grid.setCell(flexcpPicture, rowTitle, 1, rowTitle, 7, QStringLiteral("imgTitle"));
        m_grid.setCell(flexcpPictureAlignment, rowTitle, 1, rowTitle, 7, flexAlignLeftCenter);

        m_grid.setTextMatrix(rowDate, colPCNo, QStringLiteral("Date:"));
        QString date = m_logDate;
        // Without a date line, the file name minus its last four characters is used, so "name.txt"
        // shows as "name".
        if (date.isEmpty() && !m_logFileName.isEmpty())
            date = m_logFileName.left(std::max<qsizetype>(0, m_logFileName.size() - 4));
        m_grid.setTextMatrix(rowDate, colChargeName, date);
        m_grid.setCell(flexcpFontBold, rowDate, colPCNo, rowDate, colChargeName, true);

        m_grid.setTextMatrix(rowCreated, colPCNo, QStringLiteral("Created:"));
        m_grid.setTextMatrix(rowCreated, colChargeName, vbrt::GeneralDate(platform::clock().now()));

        if (!m_staffList.isEmpty()) {
            m_grid.setTextMatrix(rowStaff, colPCNo, QStringLiteral("Staff:"));
            // Drops the trailing comma that mAddStaffName leaves after the last name.
            m_grid.setTextMatrix(rowStaff, colChargeName, m_staffList.left(m_staffList.size() - 1));
        }
    });
}

void frmOV_ReportForm::mAddColumnTitles()
{
    auto proc = procedure("mAddColumnTitles");
    proc.run([&] {
        proc.step("01");
        m_grid.setTextMatrix(rowColumnTitles, colID, QStringLiteral("ID"));
        m_grid.setTextMatrix(rowColumnTitles, colPCNo, QStringLiteral("PC No"));
        m_grid.setTextMatrix(rowColumnTitles, colChargeName, QStringLiteral("Charge Name"));
        m_grid.setTextMatrix(rowColumnTitles, colStart, QStringLiteral("Start"));
        m_grid.setTextMatrix(rowColumnTitles, colEnd, QStringLiteral("End"));
        m_grid.setTextMatrix(rowColumnTitles, colTimeSpent, QStringLiteral("Time Spent"));
        m_grid.setTextMatrix(rowColumnTitles, colGoods, QStringLiteral("Goods"));
        m_grid.setTextMatrix(rowColumnTitles, colTimeCharge, QStringLiteral("Time Charge"));
        m_grid.setTextMatrix(rowColumnTitles, colTotalPaid, QStringLiteral("Total Paid"));
        proc.step("02");
        // Gives the column titles row white text on the title-bar colour.
        m_grid.setCell(flexcpForeColor, rowColumnTitles, 0, rowColumnTitles, 12, White);
        m_grid.setCell(flexcpFontBold, rowColumnTitles, 0, rowColumnTitles, colMarkRight, true);
        m_grid.setCell(flexcpBackColor, rowColumnTitles, 0, rowColumnTitles, colMarkRight, vbcolor::ActiveTitleBar);
    });
}

void frmOV_ReportForm::mAddRow(const clsItemSession &objSession)
{
    auto proc = procedure("mAddRow");
    proc.run([&] {
        proc.step("01");
        // Session IDs start at 1, so session 1 lands on row 6, just below the column titles; a
        // row's position comes from its ID, not from the loop order.
        const int row = objSession.Session_ID() + rowColumnTitles;
        m_grid.setTextMatrix(row, colID, QString::number(objSession.Session_ID()));
        proc.step("02");
        // Prepaid sessions show the pink PC, and all others the blue one.
        const bool prePaid = vbrt::CBool(objSession.IsPrePaid());
        m_grid.setCell(
            flexcpPicture, row, colPicture, prePaid ? QStringLiteral("imgPCPink") : QStringLiteral("imgPCBlue"));
        m_grid.setCell(flexcpPictureAlignment, row, colPicture, flexAlignCenterCenter);
        proc.step("03");
        m_grid.setTextMatrix(row, colPCNo, objSession.PC_No());
        m_grid.setTextMatrix(row, colChargeName, objSession.ChargeName());
        m_grid.setTextMatrix(row, colStart, objSession.StartTime());
        m_grid.setTextMatrix(row, colEnd, objSession.EndTime());
        m_grid.setTextMatrix(row, colTimeSpent, objSession.TotalTime());
        m_grid.setTextMatrix(row, colGoods, vbrt::CStr(objSession.TotalGoods()));
        m_grid.setTextMatrix(row, colTimeCharge, vbrt::CStr(objSession.UserCharge()));
        m_grid.setTextMatrix(row, colTotalPaid, vbrt::CStr(objSession.Total()));
        proc.step("04");
        // Time is summed as whole minutes parsed from the session's time text, while the money
        // sums stay in currency.
        m_minutesSum += common::GetMinutesFromTime(objSession.TotalTime(), m_host.deliverable);
        m_goodsSum += objSession.TotalGoods();
        m_timeChargeSum += objSession.UserCharge();
        m_totalSum += objSession.Total();
    });
}

void frmOV_ReportForm::mAddTotals()
{
    auto proc = procedure("mAddTotals");
    proc.run([&] {
        proc.step("01");
        // This is the last grid row, since mFormatGrid made m_rowBase + 6 rows.
        const int row = m_rowBase + 5;
        // The minutes are formatted back into time text; the money sums pass through double only
        // for formatting.
        m_grid.setTextMatrix(row, colTimeSpent, common::FormatMyTime(-1, m_minutesSum, m_host.deliverable));
        m_grid.setTextMatrix(row, colGoods, common::FormatMoney(m_goodsSum.toDouble(), 0));
        m_grid.setTextMatrix(row, colTimeCharge, common::FormatMoney(m_timeChargeSum.toDouble(), 0));
        m_grid.setTextMatrix(row, colTotalPaid, common::FormatMoney(m_totalSum.toDouble(), 0));
        proc.step("02");
        m_grid.setCell(flexcpFontBold, row, colTimeSpent, row, colTotalPaid, true);
        m_grid.setCell(flexcpFontSize, row, colTimeSpent, row, colTotalPaid, 10.0);
        m_grid.setCell(flexcpBackColor, row, colTimeSpent, row, colTotalPaid, vbcolor::InfoBackground);
    });
}

bool frmOV_ReportForm::mbSaveReport(const QString &sFullPath, bool bTabs)
{
    m_saveFault.clear();
    // Declining the overwrite returns false with SaveFault empty, which Save As treats as no
    // error, and it leaves end-of-shift mode on.
    if (fileIsThere(sFullPath)
        && MsgBox(QStringLiteral("File exist. Overwrite?"), vb::YesNo + vb::Question, Title()) == vb::ResultNo)
        return false;
    bool written = false;
    try {
        // End-of-shift mode writes the whole grid, which Open Log can load back from an .sft file;
        // otherwise the grid is written as tab or comma text.
        m_grid.SaveGrid(sFullPath, m_endOfShift ? flexFileAll : bTabs ? flexFileTabText : flexFileCommaText);
        written = true;
    } catch (const vbrt::VbError &e) {
        // A report that did not reach the disk is the hall's to put right: the file and why, in
        // words, never a number.
        m_saveFault = QDir::toNativeSeparators(sFullPath) + QStringLiteral(" cannot be written: ")
            + WriteFaultWords(sFullPath, e.number()) + QLatin1Char('.');
    }
    // Reached after any write attempt, successful or not: end-of-shift mode ends, and
    // mSetCaptionsAndRights sets Exit and Open Log again.
    if (m_endOfShift) {
        m_endOfShift = false;
        mSetCaptionsAndRights();
    }
    return written;
}

bool frmOV_ReportForm::mbAutoSaveEndOfShift()
{
    auto proc = procedure("mbAutoSaveEndOfShift");
    bool result = false;
    proc.run([&] {
        proc.step("01");
        // Uses the same rule as Save As: the host's current log file name minus its four-character
        // extension.
        if (m_logDate.isEmpty() && m_host.GetLogFileName) {
            const QString name = m_host.GetLogFileName();
            m_logDate = name.left(std::max<qsizetype>(0, name.size() - 4));
        }
        proc.step("02");
        // Writes the report beside the log under a name like EOS_<date>_14h3m9s.sft;
        // EndOfShiftRptFullPath returns this path afterwards.
        m_eosPath = joinPath(
            m_logFolder, QStringLiteral("EOS_") + m_logDate + QLatin1Char('_') + mTimeStamp() + QStringLiteral(".sft"));
        proc.step("03");
        result = mbSaveReport(m_eosPath, false);
    });
    return result;
}

void frmOV_ReportForm::mnuFileOpenLog_Click()
{
    auto proc = procedure("mnuFileOpenLog_Click");
    pointer().setScreen(PointerHourglass);
    proc.run([&] {
        proc.step("01");
        FileDialogRequest request;
        request.title = QStringLiteral("Select file to view");
        request.defaultExt = LogExtension.mid(1);
        request.filter = QStringLiteral("Log File (*") + LogExtension + QStringLiteral(")|*") + LogExtension
            + QStringLiteral("|") + SftFilter;
        // Starts in the last log's folder, or in the program folder before any log has been read.
        request.initialDir = m_logFolder.isEmpty() ? programFolder() : m_logFolder;
        proc.step("02");
        const QString path = fileDialog().showOpen(request);
        // A cancelled box returns an empty path and changes nothing.
        if (path.isEmpty())
            return;
        proc.step("03");
        // Any path containing ".sft", in any case, loads the saved grid as it was written, without
        // re-reading sessions or totals. Other files are read as a daily log with no account, so
        // rights are not read again.
        if (path.contains(QLatin1String(".sft"), Qt::CaseInsensitive))
            m_grid.LoadGrid(path, flexFileAll);
        else
            Initialise(path, false, -1);
        proc.step("04");
        // Recomputes the caption and menus after either kind of load.
        mSetCaptionsAndRights();
    });
    pointer().setScreen(PointerDefault);
}

void frmOV_ReportForm::mnuFileSaveAs_Click()
{
    auto proc = procedure("mnuFileSaveAs_Click");
    pointer().setScreen(PointerHourglass);
    proc.run([&] {
        proc.step("01");
        FileDialogRequest request;
        if (m_endOfShift) {
            // In end-of-shift mode the default name carries a time stamp and the .sft type;
            // otherwise it is DR_ plus the log date.
            if (m_logDate.isEmpty() && m_host.GetLogFileName) {
                const QString name = m_host.GetLogFileName();
                m_logDate = name.left(std::max<qsizetype>(0, name.size() - 4));
            }
            request.fileName = QStringLiteral("EOS_") + m_logDate + QLatin1Char('_') + mTimeStamp();
            request.filter = SftFilter;
        } else {
            request.fileName = QStringLiteral("DR_") + m_logDate;
            request.filter = QStringLiteral("CSV (Comma delimited) (*.csv)|*.csv|Text (Tab delimited) (*.txt)|*.txt|");
        }
        proc.step("02");
        request.title = QStringLiteral("Save report as:");
        request.initialDir = m_logFolder.isEmpty() ? programFolder() : m_logFolder;
        QString path = fileDialog().showSave(request);
        proc.step("03");
        if (path.isEmpty())
            return;
        // The type chosen in the box decides the separator, and its extension goes to a name
        // typed without one.
        const bool tabs = !m_endOfShift && fileDialog().chosenFilter() == 1;
        // For example, "report" saved as tab text becomes "report.txt".
        if (QFileInfo(path).suffix().isEmpty())
            path += m_endOfShift ? QStringLiteral(".sft") : tabs ? QStringLiteral(".txt") : QStringLiteral(".csv");
        // Only a real write failure is reported; a declined overwrite leaves SaveFault empty and
        // shows nothing.
        if (!mbSaveReport(path, tabs) && !m_saveFault.isEmpty())
            MsgBox(QStringLiteral("The report is not saved: ") + m_saveFault, vb::Exclamation, Title());
    });
    pointer().setScreen(PointerDefault);
}

void frmOV_ReportForm::mnuFilePrint_Click()
{
    mPrint(false);
}

void frmOV_ReportForm::mnuFilePrintSetup_Click()
{
    mPrint(true);
}

void frmOV_ReportForm::mPrint(bool bShowDialog)
{
    bool printed = true;
    common::ignoringErrors([&] {
        printed
            = m_view.PrintGrid(QStringLiteral("Printed at ") + vbrt::GeneralDate(platform::clock().now()), bShowDialog);
    });
    // A print that failed (no printer, say) is said once and counts as no print: an
    // end-of-shift report still waits to be saved or printed.
    if (!printed) {
        MsgBox(QStringLiteral("The report could not be printed."), vb::Exclamation, Title());
        return;
    }
    // A print that does not fail, a cancelled dialog included, ends end-of-shift mode and lets the
    // user close the window.
    m_endOfShift = false;
    mSetCaptionsAndRights();
}

void frmOV_ReportForm::mnuFileExit_Click()
{
    // Goes through the view's Unload, so this close skips the QueryUnload check.
    m_view.Unload();
}

bool frmOV_ReportForm::QueryUnload()
{
    // Outside end-of-shift mode the user may close; inside it, the close is refused with a
    // reminder.
    if (!m_endOfShift)
        return false;
    MsgBox(QStringLiteral("Please Save or Print report before you can exit."), vb::Information, Title());
    return true;
}

void frmOV_ReportForm::fgReport_MouseMove(int mouseRow)
{
    // A repeat of the same row, or the mouse leaving the rows, changes nothing, so the last
    // markers stay in place.
    if (mouseRow == m_hoverRow || mouseRow == -1)
        return;
    m_hoverRow = mouseRow;
    common::ignoringErrors([&] {
        const int last = m_grid.Rows() - 1;
        if (last >= rowColumnTitles) {
            // Wipes both marker columns from the column titles down before marking the new row.
            m_grid.setCell(flexcpPicture, rowColumnTitles, colMarkLeft, last, colMarkLeft, QStringLiteral("imgClear"));
            m_grid.setCell(
                flexcpPicture, rowColumnTitles, colMarkRight, last, colMarkRight, QStringLiteral("imgClear"));
        }
        // Only rows below the titles with text in Total Paid get arrows: the session rows and the
        // totals row, but not empty rows.
        if (mouseRow >= rowColumnTitles + 1 && !m_grid.TextMatrix(mouseRow, colTotalPaid).isEmpty()) {
            m_grid.setCell(flexcpPicture, mouseRow, colMarkLeft, QStringLiteral("Image3"));
            m_grid.setCell(flexcpPicture, mouseRow, colMarkRight, QStringLiteral("Image1"));
        }
    });
}

} // namespace ovpro
